/*
 * A hint as a chain of states. On "enter" it hides a button and finds the hinted widget. An arrow
 * then flies to the widget's centre with a trail of stars, the widget is faded into view, and
 * zoomed by the base class. Finish puts the widget's visibility and transparency and the button
 * back, once, whether the chain ends at "exit" or the scenario is set dead earlier.
 */
#include "gameplay/Tv2StateScenariosHint.h"

#include <algorithm>
#include <cmath>

#include "foundation/CheckedMath.h"
#include "shell/WidgetFactories.h"

void TStateScenarioHint::Init() {
  TStateScenarioZoomRotateWidget::Init();
  // Each state names the next; those with a Leave condition move on only once it holds.
  AddState("enter", "release_arrow", TStateCallbacks().Enter([this](TState&) { SetUp(); }));
  AddState("release_arrow", "activation_hint",
           TStateCallbacks()
               .Enter([this](TState&) { LaunchArrow(); })
               .Leave(When(&TStateScenario::TimerElapsed)));
  AddState("activation_hint", "zoom_in_obj",
           TStateCallbacks()
               .Enter([this](TState&) { Activate(); })
               .Leave(When(&TStateScenario::TimerElapsed)));
  // "activation_hint" leads to "zoom_in_obj", and the zoom states added here are given
  // "after_hint" to go on to.
  AddZoomStates("after_hint");
  AddState("after_hint", "exit", TStateCallbacks().Leave(When(&TStateScenario::WaitListDone)));
  AddState("exit", "", TStateCallbacks().Enter([this](TState&) { SetDead(true); }));
}

const TPropertyTable& TStateScenarioHint::Properties() {
  using S = TStateScenarioHint;
  static const TPropertyTable table(TStateScenarioZoomRotateWidget::Properties(),
                                    {
                                        Attr("duration", &S::duration_).Str(),
                                        Attr("hint_object_widgetname", &S::hintedName_).Str(),
                                        Attr("button_widgetname", &S::buttonName_).Str(),
                                        Attr("angle", &S::angle_).Str(),
                                    });
  return table;
}

void TStateScenarioHint::SetUp() {
  if (!gameOwner_) return;
  // The button stays hidden until Activate or Finish shows it again.
  button_ = gameOwner_->FindWidget(buttonName_);
  if (button_) button_->SetVisible(false);
  // A widget already set is kept; the name is looked up only when there is none.
  if (!widget_) widget_ = gameOwner_->FindWidget(hintedName_);
  if (!widget_) return;
  // Kept for Finish and for the fade back in ZoomOut.
  visibleAtStart_ = widget_->IsVisible();
  savedTransparency_ = widget_->GetTransparentLevel();
}

std::string TStateScenarioHint::StarName(int n) {
  // Stars 0 to 4 are the arrow's trail and 5 is the circle in ZoomIn, each named
  // "<widget>_hint<n>" inside the animation group's path.
  std::string base = (widget_ ? widget_->GetName() : std::string()) + "_hint" + std::to_string(n);
  return gameOwner_ ? gameOwner_->GetAnimationGroupPath(base) : base;
}

void TStateScenarioHint::AddToAnimationGroup(const Ref<IWidget>& widget) {
  if (!widget || !gameOwner_) return;
  if (Ref<IWidget> group = gameOwner_->GetWidgetGroup(gkAnimation))
    if (Ref<IWidgetCollection> children = group->GetChildren()) children->Add(widget);
}

TPoint TStateScenarioHint::TargetCentre() {
  if (!widget_) return TPoint{};
  // The widget's place is its owner's: a half of a two-part scene or an open close-up
  // stands away from the screen's corner, where the arrow and the stars are drawn.
  const TPoint local{RoundHalfEven(widget_->GetLeft() + widget_->GetWidth() / 2.0),
                     RoundHalfEven(widget_->GetTop() + widget_->GetHeight() / 2.0)};
  const TPoint screen = LocalToScreen(widget_.get(), local);
  Ref<IWidget> group = gameOwner_ ? gameOwner_->GetWidgetGroup(gkAnimation) : nullptr;
  auto* space = dynamic_cast<IWidgetOwner*>(group.get());
  // Stars and arrow are added to the animation group, so the centre is given in its space when it
  // is a widget owner.
  return space ? space->ScreenToLocal(screen) : screen;
}

void TStateScenarioHint::LaunchArrow() {
  if (!widget_) return;
  Ref<IParamCollection> arrowParams = NewParamCollection();
  arrowParams->SetValue("angle", Variant(angle_));
  Ref<IWidget> arrow = CreateChildWidget("hint_arrow", arrowParams, false);

  const TPoint target = TargetCentre();
  const int32_t targetX = target.X, targetY = target.Y;
  const double distance = std::hypot(double(targetX - kArrowX), double(targetY - kArrowY));
  // A target on the arrow's start still takes a moment: the star steps divide by it.
  flightTime_ = std::max(1, RoundHalfEven(distance / kArrowSpeed));

  if (arrow) {
    const int32_t halfW = arrow->GetWidth() / 2, halfH = arrow->GetHeight() / 2;
    Ref<IParamCollection> moveParams = NewParamCollection();
    moveParams->SetValue("duration", Variant(flightTime_));
    // Positions are top-left corners, so offsetting by half the arrow's size moves its centre from
    // the start point to the target.
    moveParams->SetValue("x1", Variant(kArrowX - halfW));
    moveParams->SetValue("y1", Variant(kArrowY - halfH));
    moveParams->SetValue("x2", Variant(targetX - halfW));
    moveParams->SetValue("y2", Variant(targetY - halfH));
    Ref<IWidget> mover = CreateChildWidget("hint_arrow_move", moveParams, true);
    if (mover) mover->SetProperty("surface", Variant(Ref<IInterface>(arrow->GetImage().get())));
    arrow->SetDead(true);
    if (mover) mover->Process(60);
  }

  const double stepX = double(targetX - kArrowX) / flightTime_;
  const double stepY = double(targetY - kArrowY) / flightTime_;
  for (int n = 0; n < 5; ++n) {
    Ref<IParamCollection> params = NewParamCollection();
    // Stars stand behind the start, against the flight: with a step of (0.5, 0), star n sits 5·n
    // to the left of kArrowX.
    params->SetValue("x", Variant(RoundHalfEven(kArrowX - 10.0 * n * stepX)));
    params->SetValue("y", Variant(RoundHalfEven(kArrowY - 10.0 * n * stepY)));
    params->SetValue("name", Variant(StarName(n)));
    AddToAnimationGroup(CreateWidgetFromFactory("ps_star_line", params));
  }
  // The release and activation timers split the flight: 1000 gives 700 then 300; 400 gives 400
  // then 0.
  RestartTimer(std::min(700, flightTime_));
}

void TStateScenarioHint::Activate() {
  if (button_) button_->SetVisible(true);
  if (!widget_) return;
  // Rest and target zoom start equal, from the widget's "zoomx" and "zoomy" (1 if unset);
  // zoomFactor_ is the zoom the base class works toward.
  restZoomX_ = targetZoomX_ = WidgetNumber("zoomx", 1);
  restZoomY_ = targetZoomY_ = WidgetNumber("zoomy", 1);
  zoomFactor_ = 1.2;
  savedTransparency_ = widget_->GetTransparentLevel();
  // A widget visible at start fades from level 1 to 255; a hidden one is shown at 0 and fades to
  // its saved level.
  if (visibleAtStart_) {
    widget_->SetTransparentLevel(1);
    targetTransparency_ = 255;
  } else {
    targetTransparency_ = savedTransparency_;
    widget_->SetTransparentLevel(0);
    widget_->SetVisible(true);
  }
  RestartTimer(std::max(0, flightTime_ - 700));
}

void TStateScenarioHint::ZoomIn() {
  if (widget_) {
    Ref<IParamCollection> params = NewParamCollection();
    params->SetValue("radius", Variant(70));
    params->SetValue("duration", Variant(2000));
    const TPoint target = TargetCentre();
    params->SetValue("x", Variant(target.X));
    params->SetValue("y", Variant(target.Y));
    params->SetValue("name", Variant(StarName(5)));
    AddToAnimationGroup(CreateWidgetFromFactory("ps_star_circle_wide", params));
  }
  TStateScenarioZoomRotateWidget::ZoomIn();
  PlaySound("sound_hint_indicate", true, 100);
}

void TStateScenarioHint::ZoomOut() {
  TStateScenarioZoomRotateWidget::ZoomOut();
  // The fade runs back toward where it began, with the step's sign flipped; if the widget is
  // already there, nothing fades.
  targetTransparency_ = visibleAtStart_ ? savedTransparency_ : 0;
  transparencyStep_ = -transparencyStep_;
  if (widget_) fading_ = widget_->GetTransparentLevel() != targetTransparency_;
}

void TStateScenarioHint::Finish() {
  // Finish runs once; it calls the base SetDead directly, so it does not come back through this
  // class's SetDead.
  if (finished_) return;
  finished_ = true;
  if (widget_) {
    widget_->SetTransparentLevel(savedTransparency_);
    widget_->SetVisible(visibleAtStart_);
  }
  if (button_) button_->SetVisible(true);
  TStateScenarioZoomRotateWidget::SetDead(true);
}

void TStateScenarioHint::SetDead(bool value) {
  // Being set dead before Finish has run goes through Finish, so the widget and button are
  // restored.
  if (value && !finished_)
    Finish();
  else
    TStateScenarioZoomRotateWidget::SetDead(value);
}
