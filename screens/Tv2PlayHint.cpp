/*
 * Runs the hint button. Charge builds up in ms, and the button is enabled once the charge reaches
 * the requirement. Update runs each frame and keeps the front, back and after images in step with
 * the button: they spin and then point at a target while the button's "image_selected" child
 * shows. Use plays a scenario toward the target, zeroes the charge and raises the requirement by
 * kCost. Idle counts time without a find and makes a hint object shine once that time passes
 * kIdleShineMs. Reset must be called when the scene is cleared, because the target and the shine
 * belong to that scene.
 */
#include "screens/Tv2PlayHint.h"

#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/Params.h"

namespace {

// Sets how long the scenario takes to travel: 300 px at this speed gives 500 ms.
constexpr double kHintSpeed = 600;  // px/s
// Within this many degrees the turning hint images count as pointing at the target.
constexpr double kPointingTolerance = 4;

// A widget with no angle property counts as 0.
double Angle(const Ref<IWidget>& widget) {
  return widget->GetPropertyDef("angle", Variant(0)).ToDouble();
}

// fmod keeps the sign of its input, so negatives are moved up: -90 becomes 270 and 450 becomes 90.
double Normalised(double degrees) {
  double value = std::fmod(degrees, 360.0);
  return value < 0 ? value + 360 : value;
}

// Returns a raw pointer, which Aim compares against the group widgets by their get().
IWidget* OwnerWidget(const Ref<IWidget>& widget) {
  return InterfaceCast<IWidget>(widget->GetOwner());
}

}  // namespace

void TPlayHint::Reset() {
  requirement_ = kClearRequirement;
  ready_ = false;
  charge_ = -1;
  used_ = 0;
  pointingAngle_ = 0;
  // Any shine still on screen is killed with the scene.
  if (Ref<IWidget> shine = std::move(shineWidget_)) shine->SetDead(true);
  shineWidget_ = nullptr;
  shineObject_ = nullptr;
  scenario_ = nullptr;
  // The target belongs to the scene just cleared.
  target_ = nullptr;
}

void TPlayHint::Start() {
  requirement_ = kStartRequirement;
  // Starts 500 ms short of the requirement, so the first hint is ready after 500 ms of charge.
  charge_ = kStartRequirement - 500;
  ready_ = false;
}

void TPlayHint::Charge(int32_t ms) {
  // The charge saturates instead of overflowing on very long sessions.
  charge_ = SaturatingAdd(charge_, ms);
}

void TPlayHint::SetImages(bool visible, bool rotate, double angle) {
  for (const Ref<IWidget>& image : {widgets_.hintFront, widgets_.hintBack}) {
    if (!image) continue;
    image->SetVisible(visible);
    image->SetProperty("rotate", Variant(rotate));
    image->SetProperty("angle", Variant(angle));
  }
}

void TPlayHint::Update() {
  const Ref<IWidget>& button = widgets_.hintButton;
  const Ref<IWidget>& front = widgets_.hintFront;
  const Ref<IWidget>& back = widgets_.hintBack;
  const Ref<IWidget>& after = widgets_.hintAfter;
  if (!button || !button->IsVisible()) return;
  // Use shows the after image; the next Update hides it and plays the activation ring.
  if (after && after->IsVisible()) {
    after->SetVisible(false);
    PlayActivation();
  }
  // While input is blocked, the button is disabled and the images hidden. Once unblocked, the
  // check below finds the charge and the button differ, and enables it again.
  if (screen_.IsInputBlocked()) {
    if (button->IsEnabled()) {
      if (back) back->SetVisible(false);
      if (after) after->SetVisible(false);
      button->SetEnabled(false);
    }
    if (front) front->SetVisible(false);
    return;
  }
  // Decided only when the state changes: the ready sparkle must not restart each frame
  // while the charge stands at the requirement.
  const bool ready = charge_ >= requirement_;
  // Becoming ready with the group visible shows both images upright and calls OnReady. Any other
  // change, including ready with the group hidden, hides them.
  if (ready != button->IsEnabled()) {
    button->SetEnabled(ready);
    if (ready && widgets_.hintGroup && widgets_.hintGroup->IsVisible()) {
      SetImages(true, false, 0);
      if (after) {
        after->SetVisible(false);
        after->SetProperty("rotate", Variant(false));
        after->SetProperty("angle", Variant(0));
      }
      OnReady();
    } else {
      if (front) front->SetVisible(false);
      if (back) back->SetVisible(false);
    }
    pointingAngle_ = 0;
  }
  if (!button->IsEnabled() || !front) return;
  Ref<IWidget> selected = button->FindWidget("image_selected");
  if (!selected) return;
  const Ref<IWidget> images[] = {front, back, after};
  // While the selected image shows, the images first start spinning and then stop once they point
  // at the target.
  if (selected->IsVisible()) {
    const bool rotating = front->GetPropertyDef("rotate", Variant(false)).ToBool();
    // A new spin starts only when the images are not rotating and nothing has been aimed at. Aim
    // sets pointingAngle_, so when no target is found, the spin goes on without a place to stop.
    if (!rotating && pointingAngle_ == 0) {
      for (const Ref<IWidget>& image : images) {
        if (!image) continue;
        image->SetProperty("rotationtime", Variant(-2000));
        image->SetProperty("currenttime", Variant(0));
        image->SetProperty("rotate", Variant(true));
      }
      target_ = FindTarget();
      if (target_) Aim(target_);
    } else if (pointingAngle_ != 0 && std::abs(Normalised(Angle(front)) -
                                               Normalised(pointingAngle_)) < kPointingTolerance) {
      for (const Ref<IWidget>& image : images) {
        if (!image) continue;
        image->SetProperty("rotate", Variant(false));
        image->SetProperty("angle", Variant(pointingAngle_));
      }
    }
  } else if (Angle(front) != 0) {
    for (const Ref<IWidget>& image : images) {
      if (!image) continue;
      image->SetProperty("currenttime", Variant(0));
      image->SetProperty("angle", Variant(0));
      image->SetProperty("rotate", Variant(false));
    }
    pointingAngle_ = 0;
  }
}

void TPlayHint::PlayActivation() {
  // The previous ring is killed first, so only one plays. Its duration equals the current
  // requirement.
  widgets_.KillAnimation("hint_activation");
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("angle", Variant(-90));
  params->SetValue("duration", Variant(requirement_));
  params->SetValue("anchor_left", Variant(20));
  params->SetValue("anchor_top", Variant(693));
  params->SetValue("radius", Variant(35));
  if (Ref<IWidget> activation = MakePlayWidget(screen_, "hint_activation", params)) {
    // The ring stays paused while input is blocked.
    activation->SetPaused(screen_.IsInputBlocked());
    widgets_.AddToAnimations(activation);
  }
  // ready_ lets OnReady play the ready sound once. Charging starts again from zero.
  ready_ = true;
  charge_ = 0;
}

void TPlayHint::OnReady() {
  // The sound plays only after an activation; because Start clears ready_, the first ready after
  // Start is silent. The star circle plays every time.
  if (ready_) {
    ready_ = false;
    screen_.PlaySound("sound_hint_ready");
  }
  widgets_.KillAnimation("hint_activationps_star_circle");
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("name", Variant("hint_activationps_star_circle"));
  params->SetValue("radius", Variant(35));
  params->SetValue("duration", Variant(2500));
  params->SetValue("x", Variant(widgets_.layout.hintButton.X));
  params->SetValue("y", Variant(widgets_.layout.hintButton.Y));
  widgets_.AddToAnimations(MakePlayWidget(screen_, "ps_star_circle", params));
}

void TPlayHint::Use() {
  // A target already found during the spin is reused.
  if (!target_) target_ = FindTarget();
  if (!target_) {
    // The hint knows only what the panel wants: with dolls left to the amulet it says so,
    // rather than that nothing is left.
    Ref<IWidget> amulet = widgets_.Ui("button_amulet");
    // The amulet button being enabled is taken to mean dolls are left.
    const bool dollsLeft = amulet && amulet->IsEnabled();
    if (Ref<ILevelManager> manager = screen_.GetLevelManager())
      manager->ShowHintText(dollsLeft ? "hint_dolls_amulet" : "hint_cupidon_out_of_cash");
    return;
  }
  // Aim also updates pointingAngle_, which the after image takes up below.
  scenario_ = MakePlayWidget(screen_, "hint_scenario", Aim(target_));
  // The parameters give the target's place but no path to it: the scenario that zooms it
  // is handed the widget itself, before it joins the group and looks for one by name.
  if (scenario_) scenario_->SetProperty("widget", Variant(Ref<IInterface>(target_.get())));
  widgets_.AddToAnimations(scenario_);
  // A target once shown is found or known: the next hint chooses again.
  target_ = nullptr;
  charge_ = 0;
  // The after image is left pointing at the target; the next Update hides it and plays the
  // activation ring.
  if (const Ref<IWidget>& after = widgets_.hintAfter) {
    after->SetProperty("rotate", Variant(false));
    after->SetProperty("angle", Variant(pointingAngle_));
    after->SetVisible(true);
  }
  // Each use raises the next requirement by kCost.
  used_ = SaturatingAdd(used_, 1);
  requirement_ = SaturatingAdd(requirement_, kCost);
}

Ref<IWidget> TPlayHint::FindTarget() {
  Ref<IWidget> open = screen_.GetOpenApproach();
  // The open close-up is searched when there is one; otherwise the scene's objects group is.
  Ref<IWidget> container = open ? open : widgets_.objects;
  Ref<IWidget> target;
  if (Ref<IWidgetCollection> children = container ? container->GetChildren() : nullptr) {
    // The loop does not stop at a match, so the last child marked hint wins: with A and B both
    // marked, B is chosen. "hint_target" may name an inner widget to aim at instead.
    for (int i = 0; i < children->Count(); ++i) {
      Ref<IWidget> child = children->GetByIndex(i);
      if (!child || child->GetPropertyDef("hint", Variant(0)).ToInt() == 0) continue;
      target = child;
      std::string inner = child->GetPropertyDef("hint_target", Variant("")).ToString();
      if (!inner.empty())
        if (Ref<IWidget> named = child->FindWidget(inner)) target = named;
    }
  }
  // The level manager chooses a wanted object only when no child is marked.
  if (!target)
    if (Ref<ILevelManager> manager = screen_.GetLevelManager())
      target = manager->ChooseWantedHintObject();
  return target;
}

Ref<IParamCollection> TPlayHint::Aim(const Ref<IWidget>& target) {
  // The target's anchor is local to its owner, so the owner's offset is added below.
  double x = target->GetAnchorLeft();
  double y = target->GetAnchorTop();
  IWidget* owner = OwnerWidget(target);
  auto byHalf = [&](const Ref<IWidget>& half) {
    // A half's offset is its left and anchor top, less its shiftleft and shifttop properties.
    x += half->GetLeft() - half->GetPropertyDef("shiftleft", Variant(0)).ToDouble();
    y += half->GetAnchorTop() - half->GetPropertyDef("shifttop", Variant(0)).ToDouble();
  };
  const TPlayWidgets& w = widgets_;
  // FindIdentical levels place objects inside a left or a right half. Other levels add the owner's
  // offset unless the owner is "objects_group".
  if (screen_.LevelKind() == TLevelKind::FindIdentical) {
    if (owner && w.leftObjects && owner == w.leftObjects.get() && w.leftPart) {
      byHalf(w.leftPart);
    } else if (owner && w.rightObjects && owner == w.rightObjects.get() && w.rightPart) {
      byHalf(w.rightPart);
    } else if (owner) {
      x += owner->GetLeft();
      y += owner->GetAnchorTop();
    }
  } else if (owner && owner->GetName() != "objects_group") {
    x += owner->GetLeft();
    y += owner->GetAnchorTop();
  }
  const TPoint button = widgets_.layout.hintButton;
  // The angle is measured clockwise from straight up, in degrees: a target right above the button
  // gives 0, and one level with it to the right gives 90.
  pointingAngle_ = std::atan2(x - button.X, button.Y - y) * 180 / M_PI;
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("target_x", Variant(x));
  params->SetValue("target_y", Variant(y));
  params->SetValue("target_angle", Variant(pointingAngle_));
  double distance = std::hypot(x - button.X, y - button.Y);
  // Travel time in ms is rounded half to even: 300 px gives 500.
  params->SetValue("distance_duration", Variant(RoundHalfEven(distance * 1000 / kHintSpeed)));
  params->SetValue("button_widgetname", Variant("ui_group/hint_group/button_hint"));
  params->SetValue("name", Variant("hint_scenario_" + target->GetName()));
  return params;
}

void TPlayHint::Idle(int32_t elapsed, bool amuletMode) {
  // The idle time saturates, and after each shine it starts from zero again.
  idle_ = SaturatingAdd(idle_, elapsed);
  if (idle_ <= kIdleShineMs) return;
  idle_ = 0;
  Shine(amuletMode);
}

void TPlayHint::OnFind() {
  idle_ = 0;
  // The shine object is forgotten, so the same object may shine again after a find.
  shineObject_ = nullptr;
  if (Ref<IWidget> shine = std::move(shineWidget_)) shine->SetDead(true);
  shineWidget_ = nullptr;
}

void TPlayHint::Shine(bool amuletMode) {
  Ref<ILevelManager> manager = screen_.GetLevelManager();
  // There is no shine in amulet mode, without a task, in FindIdentical levels or without a level
  // manager.
  if (amuletMode || !screen_.GetTask() || screen_.LevelKind() == TLevelKind::FindIdentical ||
      !manager)
    return;
  // One child with dont_shine_areas set to 1, in the animations group or in the current container,
  // stops the shine.
  auto noShine = [](const Ref<IWidget>& group) {
    Ref<IWidgetCollection> children = group ? group->GetChildren() : nullptr;
    if (!children) return false;
    for (int i = 0; i < children->Count(); ++i)
      if (Ref<IWidget> child = children->GetByIndex(i))
        if (child->GetPropertyDef("dont_shine_areas", Variant(0)).ToInt() == 1) return true;
    return false;
  };
  Ref<IWidget> open = screen_.GetOpenApproach();
  if (noShine(widgets_.animations) || noShine(open ? open : widgets_.objects)) return;
  Ref<IWidget> target = manager->ChooseHintObject();
  // The same object never shines twice in a row.
  if (!target || target == shineObject_) return;
  Ref<IParamCollection> params = NewParamCollection();
  double left = target->GetLeft(), top = target->GetTop();
  // Inside an open close-up, the target's position is shifted by the close-up's anchor.
  if (open) {
    left += open->GetAnchorLeft();
    top += open->GetAnchorTop();
  }
  params->SetValue("anchor_left", Variant(left));
  params->SetValue("anchor_top", Variant(top));
  // With no image, nothing is drawn; still, the object is stored below and is not chosen again on
  // the next turn.
  if (Ref<ISurface> image = target->GetImage()) {
    if (Ref<IWidget> old = std::move(shineWidget_)) old->SetDead(true);
    if (widgets_.animations) widgets_.animations->GetChildren()->RemoveDead();
    shineWidget_ = MakePlayWidget(screen_, "shine_effect", params);
    if (shineWidget_) {
      // The new shine is paused while its surface is set and resumed once it has joined the
      // animations group.
      shineWidget_->SetPaused(true);
      shineWidget_->SetProperty("surface", Variant(Ref<IInterface>(image.get())));
      widgets_.AddToAnimations(shineWidget_);
      shineWidget_->SetPaused(false);
    }
  }
  shineObject_ = target;
}
