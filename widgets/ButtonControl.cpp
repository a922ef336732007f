// The push button: pictures for its states, the click and the built-in actions.

#include "widgets/ButtonControl.h"

#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "shell/GameScreenInterfaces.h"

namespace {

// Names of the picture children that Child() looks up.
constexpr std::string_view kNormal = "image_normal";
constexpr std::string_view kSelected = "image_selected";
constexpr std::string_view kDisabled = "image_disabled";
constexpr std::string_view kHighlighter = "highlighter";

}  // namespace

void TButtonControl::Init() {
  TControlWidget::Init();
  // isNone means the first SetImageState call with a real state is not skipped by its equality
  // check.
  imageState_ = isNone;
}

// The action words are compared as they are: only the file's value is lower-cased.
const TPropertyTable& TButtonControl::Properties() {
  using B = TButtonControl;
  // Built once, on top of the base table. "check_images" and "highlighted" are read but never
  // written back.
  static const TPropertyTable table(
      TControlWidget::Properties(),
      {
          Prop("actiontype", &B::actionType_).Str(),
          Prop("GSParams", &B::gsParams_).Str(),
          Prop("gamescreenname", &B::gameScreenName_).Str(),
          Prop("url", &B::url_).Str(),
          Prop("file_to_run", &B::fileToRun_).Str(),
          Prop("props_to_change", &B::propsToChange_).Str(),
          Prop("check_images", &B::checkImages_).Bool().NotSaved(),
          Prop("highlighted", &B::highlighted_, &B::SetHighlighted).Bool().NotSaved(),
      });
  return table;
}

void TButtonControl::LoadFromXml(const Ref<IHierStorage>& node) {
  TControlWidget::LoadFromXml(node);
  // Plain ASCII lower-casing, so "ShowGameScreen" in XML matches "showgamescreen" in RunAction.
  for (char& c : actionType_)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

void TButtonControl::SetOwner(IWidgetOwner* owner) {
  TControlWidget::SetOwner(owner);
  // A new owner re-arms the picture check for the next Update. Resetting to isNone makes
  // RefreshImage apply the pictures again, even in the same state.
  imageCheckPending_ = true;
  imageState_ = isNone;
  RefreshImage();
}

void TButtonControl::SetEnabled(bool value) {
  TControlWidget::SetEnabled(value);
  RefreshImage();
}

// ---------------------------------------------------------------------------------------
// Pictures

void TButtonControl::SetImageState(uint8_t state) {
  if (state == imageState_) return;
  imageState_ = state;
  IWidget* normal = Child(kNormal);
  IWidget* selected = Child(kSelected);
  IWidget* disabled = Child(kDisabled);
  // All three pictures are hidden first, so exactly one is shown afterwards, or none for isNone or
  // any other value.
  HideChild(normal);
  HideChild(selected);
  HideChild(disabled);
  switch (state) {
    case isNormal:
      ShowChild(normal);
      break;
    case isSelected:
      ShowChild(selected ? selected : normal);
      break;
    case isDisabled:
      ShowChild(disabled ? disabled : normal);
      break;
    default:
      break;
  }
  // Recomputed because entering or leaving isDisabled changes whether the highlighter shows.
  ShowHighlighter();
}

void TButtonControl::ShowHighlighter() {
  IWidget* highlighter = Child(kHighlighter);
  if (imageState_ != isDisabled && highlighted_)
    ShowChild(highlighter);
  else
    HideChild(highlighter);
}

void TButtonControl::SetHighlighted(bool value) {
  highlighted_ = value;
  ShowHighlighter();
}

void TButtonControl::RefreshImage() {
  // Disabled wins over hovered: a disabled button under the cursor shows isDisabled.
  SetImageState(!enabled_ ? isDisabled : hovered_ ? isSelected : isNormal);
}

void TButtonControl::CheckImages() {
  IEngine* engine = Engine();
  // When a picture is empty, the button is hidden and imageCheckPending_ stays true, so the check
  // repeats on every Update. It clears only when no picture is empty or the check is off.
  if (checkImages_ && engine) {
    // A picture that is not there yet (an empty image) hides the button until it is.
    for (int i = 0; i < children_->WidgetCount(); ++i) {
      std::string name = children_->WidgetAt(i)->GetProperty("resourcename").ToString();
      Ref<IImageResource> image = Supports<IImageResource>(engine->GetResource(name));
      if (image && image->GetWidth() < 1 && image->GetHeight() < 1) {
        SetVisible(false);
        return;
      }
    }
  }
  imageCheckPending_ = false;
}

void TButtonControl::Update(int32_t dt) {
  if (imageCheckPending_) CheckImages();
  TControlWidget::Update(dt);
  if (!Engine()) return;
  bool inside = CursorInside();
  // Acts only when the cursor crosses the edge, so a resting cursor causes no redraw.
  if (inside == hovered_) return;
  hovered_ = inside;
  RefreshImage();
  SetNeedsRedraw(true);
}

// ---------------------------------------------------------------------------------------
// The click

bool TButtonControl::MouseDown(const TPoint&, uint32_t, int button) {
  return PressForClick(button);
}

bool TButtonControl::MouseUp(const TPoint& point, uint32_t, int button) {
  return ReleaseForClick(point, button);
}

void TButtonControl::Click() {
  if (!enabled_) return;
  // The click may close the screen or change the tree: the button stays until done.
  Ref<IWidget> self(this);
  PlayEffectSound();
  Clicked();
}

void TButtonControl::Clicked() {
  // A known action type replaces the click event. The picture is refreshed afterwards because the
  // action may have changed enabled or hover state.
  if (!RunAction()) SendEvent(control_event::kButtonClick);
  RefreshImage();
}

bool TButtonControl::RunAction() {
  IEventHandler* handler = owner_ ? owner_->GetEventHandler() : nullptr;
  // Built only when an action uses it; an empty GSParams gives no parameters.
  auto params = [this] { return gsParams_.empty() ? nullptr : ParamsFromString(gsParams_); };
  if (actionType_ == "closegamescreen") {
    IGameScreenOwner* screens = handler ? handler->GetGameScreenOwner() : nullptr;
    auto* screen = InterfaceCast<IGameScreenSlave>(handler);
    if (screens && screen) screens->CloseScreen(screen, params());
  } else if (actionType_ == "showgamescreen") {
    IGameScreenOwner* screens = handler ? handler->GetGameScreenOwner() : nullptr;
    if (!gameScreenName_.empty() && screens) screens->ShowScreen(gameScreenName_, params());
  } else if (actionType_ == "url") {
    if (IEngine* engine = Engine()) engine->RunProgram(url_);
  } else if (actionType_ == "run_file") {
    if (IEngine* engine = Engine()) engine->OpenFile(fileToRun_);
  } else if (actionType_ == "change_props") {
    ApplyPropsToChange();
  } else {
    return false;
  }
  // True for every known action type, even when it did nothing (no screen owner, or an empty
  // screen name), so no event is sent then either.
  return true;
}

void TButtonControl::ApplyPropsToChange() {
  // A copy: a pair may set "props_to_change" itself.
  std::string props = propsToChange_;
  // Pairs are applied left to right, and pairs with an empty name are skipped.
  for (const TNameValuePair& pair : SplitNameValuePairs(props, '\\', '='))
    if (!pair.Name.empty()) SetProperty(pair.Name, Variant(pair.Value));
}
