/*
 * Two state scenarios: a flying bonus text and a penalty. The fly bonus reads its look from a
 * "fly_bonus" node. On entry it makes a text widget and a moving "gamefield_fly_bonus" widget from
 * one set of parameters, and hands the text's image to the mover as its surface. The penalty turns
 * the black screen on for its duration and turns it off on exit.
 */
#include "gameplay/Tv2StateScenariosBonuses.h"

#include "foundation/CheckedMath.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/XmlAttributes.h"

// The listed names are read by LoadLook, not bound to fields as rows of the table, so "width" and
// "height" cannot reach the base rows of the same name.
const TPropertyTable& TStateScenarioFlyBonus::Properties() {
  using S = TStateScenarioFlyBonus;
  static const TPropertyTable table(
      TStateScenarioWaitWidgetsGameManager::Properties(),
      {
          Custom<S>("fly_bonus", &S::LoadLook, nullptr),
      },
      ReadByHand{"width", "height", "textalign", "push_down_in_right", "endposx", "endposy", "text",
                 "font", "drawmode", "color"});
  return table;
}

// Read apart from the group's own rows: "width" and "height" here size the text, not
// the group.
void TStateScenarioFlyBonus::LoadLook(const Ref<IHierStorage>& node) {
  width_ = ReadXmlInt(node, "width", 400);
  height_ = ReadXmlInt(node, "height", 40);
  textAlign_ = ReadXmlStr(node, "textalign", "");
  pushDownInRight_ = ReadXmlBool(node, "push_down_in_right", false);
  endPosX_ = ReadXmlStr(node, "endposx", "");
  endPosY_ = ReadXmlStr(node, "endposy", "");
  text_ = ReadXmlStr(node, "text", "");
  font_ = ReadXmlStr(node, "font", "");
  drawMode_ = ReadXmlStr(node, "drawmode", "copyrect");
  color_ = ReadXmlHex(node, "color", 0);
}

void TStateScenarioFlyBonus::OnEnterHook() {
  int32_t x = 0, y = -50;
  std::string align = textAlign_;
  const TPoint onScreen = GetSurfaceOffset(this, TPoint{0, 0});
  // Text that would pass kRightEdge from where this widget sits on screen starts its own width to
  // the left, is right-aligned unless "textalign" says otherwise, and with "push_down_in_right"
  // starts 40 lower: a width of 400 gives x -400 and y -10.
  if (int64_t(width_) + onScreen.X > kRightEdge) {
    if (align.empty()) align = "right";
    x = SaturateInt32(int64_t(x) - width_);
    if (pushDownInRight_) y += 40;
  } else if (align.empty()) {
    align = "left";
  }
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("x1", Variant(x));
  // A non-empty "endposx" or "endposy" is passed as its text; without one, x stays put and y rises
  // 50, so y1 -50 ends at y2 -100.
  params->SetValue("x2", endPosX_.empty() ? Variant(x) : Variant(endPosX_));
  params->SetValue("width", Variant(width_));
  params->SetValue("height", Variant(height_));
  params->SetValue("y1", Variant(y));
  params->SetValue("y2", endPosY_.empty() ? Variant(y - 50) : Variant(endPosY_));
  params->SetValue("text", Variant(text_));
  params->SetValue("font", Variant(font_));
  params->SetValue("drawmode", Variant(drawMode_));
  params->SetValue("color", Variant(int32_t(color_)));
  params->SetValue("textalign", Variant(align));

  Ref<IWidget> text = CreateChildWidget("gamefield_fly_bonus_text", params, false);
  Ref<IWidget> fly = CreateChildWidget("gamefield_fly_bonus", params, true);
  if (fly) {
    fly->SetProperty("currenttime", Variant(-1000));
    // The surface is set only when both widgets were made; the mover draws the text widget's
    // image.
    if (text) fly->SetProperty("surface", Variant(Ref<IInterface>(text->GetImage().get())));
  }
  if (!text) return;
  // The text is moved its width plus a 20 margin to the left if its right side would pass
  // DesignWidth.
  if (text->GetAnchorLeft() + width_ + 20 > DesignWidth)
    text->SetAnchorLeft(text->GetAnchorLeft() - (width_ + 20));
  text->SetDead(true);
}

const TPropertyTable& TStateScenarioPenalty::Properties() {
  using S = TStateScenarioPenalty;
  static const TPropertyTable table(TStateScenarioWaitWidgetsGameManager::Properties(),
                                    {
                                        Attr("duration", &S::duration_).Int(0),
                                    });
  return table;
}

void TStateScenarioPenalty::OnEnterHook() {
  // Without a game owner the timer still runs, with no black screen; "duration" defaults to 0.
  if (gameOwner_) gameOwner_->SetBlackScreen(true);
  RestartTimer(duration_);
}

void TStateScenarioPenalty::OnExitHook() {
  if (gameOwner_) gameOwner_->SetBlackScreen(false);
  // The black screen is cleared before the base exit hook runs.
  TStateScenarioWaitWidgetsGameManager::OnExitHook();
}
