#pragma once
// The play screen's hint: the button's charge (its activation effect running for the
// requirement's time, then ready with a sound and sparkles), the images that turn to
// point at a target while the mouse is over the button, the hint scenario that flies to
// the target, and the idle shine on an object after a while without a find.

#include <cstdint>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayParts.h"

class TPlayHint {
 public:
  static constexpr int32_t kStartRequirement = 23000;
  static constexpr int32_t kClearRequirement = 30000;
  static constexpr int32_t kCost = 7000;
  static constexpr int32_t kIdleShineMs = 6000;

  TPlayHint(TTv2GameplayScreen& screen, const TPlayWidgets& widgets)
      : screen_(screen), widgets_(widgets) {}

  // No charge, the requirement after a clear, no target, no shine.
  void Reset();
  // A level's first hint is ready after half a second of play.
  void Start();
  void Charge(int32_t ms);
  // The button's state and images for this update.
  void Update();
  // The hint button pressed (no mini-game took it): the scenario flies to a target.
  void Use();
  // The idle time grows; past its limit an object shines.
  void Idle(int32_t elapsed, bool amuletMode);
  // A find: the idle time starts again and the shine goes.
  void OnFind();

  int32_t Charged() const { return charge_; }
  int32_t Requirement() const { return requirement_; }
  int32_t Used() const { return used_; }
  void SetUsed(int32_t value) { used_ = value; }
  const Ref<IWidget>& Target() const { return target_; }

 private:
  void PlayActivation();
  void OnReady();
  Ref<IWidget> FindTarget();
  // The scenario's parameters; sets the pointing angle.
  Ref<IParamCollection> Aim(const Ref<IWidget>& target);
  void SetImages(bool visible, bool rotate, double angle);
  void Shine(bool amuletMode);

  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  int32_t charge_ = -1, requirement_ = kClearRequirement, used_ = 0;
  bool ready_ = false;
  double pointingAngle_ = 0;
  Ref<IWidget> target_, scenario_;
  int32_t idle_ = 0;
  Ref<IWidget> shineObject_, shineWidget_;
};
