#pragma once
// The play screen's amulet: a manager hands it the widget of a voodoo doll to find; the
// player then switches amulet mode on, and the scene darkens around the mouse while the
// doll shows more the closer the mouse comes, the cursor's shine taking its colour from
// a colour mask by the distance.

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayParts.h"

class TPlayAmulet {
 public:
  // The target starts to show within this distance; further than any target.
  static constexpr int32_t kNear = 110, kFar = 1310;

  TPlayAmulet(TTv2GameplayScreen& screen, const TPlayWidgets& widgets, TPlayCursor& cursor)
      : screen_(screen), widgets_(widgets), cursor_(cursor) {}

  // Amulet mode ended while its target is still known, then no target and no mode.
  void Reset();
  // A level starts with the amulet not yet used.
  void NewLevel() {
    enabled_ = false;
    queued_ = false;
  }
  void Enable(const Ref<IWidget>& target);
  void Disable();
  // Amulet mode on; false without a target (the screen then has no mouse move to replay).
  bool Start();
  void Stop();
  // The darkness and the target's visibility for the mouse at Point (in the scene shown).
  void UpdateDarkness(const TPoint& point);

  bool IsActive() const { return mode_ && target_; }
  bool IsMode() const { return mode_; }
  // Whether a target was given in this level: its win sounds the voodoo way.
  bool WasEnabled() const { return enabled_; }
  const Ref<IWidget>& Target() const { return target_; }
  // Whether a doll handed over in this level is still to be caught.
  bool HasWaitingDoll() const;
  // A press on the amulet's button while it is out of use between two dolls (the last
  // catch's sparkle still plays): kept, so that the hunt goes on once the next doll is
  // handed over rather than the press being lost. True when the press was kept.
  bool QueuePress(const TPoint& point);
  // The kept press, taken once: whether amulet mode is to start now.
  bool TakeQueuedPress();

 private:
  // While the amulet is active its button gives way to the return button, the scene
  // darkens and the help text plays its "start" step; "stop" when it ends.
  void ShowControls(bool active);
  // Whether the doll is still in the level (not caught, still in a group).
  static bool Waiting(const Ref<IWidget>& doll);
  // The distance from Point to the doll when it lies in the scene shown, else kFar.
  double DistanceTo(const Ref<IWidget>& doll, const TPoint& point) const;

  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  TPlayCursor& cursor_;
  bool mode_ = false;
  bool enabled_ = false;
  bool queued_ = false;
  Ref<IWidget> target_;
  // Every doll handed over in this level: the crystal answers to the nearest, and each
  // shows by its own distance, not only the one the amulet was last given.
  std::vector<Ref<IWidget>> dolls_;
  std::string cursorBefore_;
};
