#pragma once
// The play screen's presses: a press, a release and a move routed to the scene, an open
// approach, the two halves of a kind-2 level and the item panel; a press that just misses
// an object retried at twenty points around it; the level manager judging the click;
// finds rewarded and misses punished. The cursor follows what lies under the mouse.

#include <cstdint>

#include "gameplay/Tv2GameplayScreen.h"

struct TPlayFeatures;

class TPlayPresses {
 public:
  TPlayPresses(TTv2GameplayScreen& screen, TPlayFeatures& features)
      : screen_(screen), f_(features) {}

  // A mouse event the screen's controls left (Handled: what they answered).
  bool Handle(uint32_t message, const TPoint& point, uint32_t keys, bool handled);
  // Button 0 left, 1 right, 2 middle.
  bool Press(const TPoint& point, uint32_t keys, int button);
  bool Release(const TPoint& point, uint32_t keys, int button);
  bool Move(const TPoint& point, uint32_t keys);

 private:
  static Ref<IWidget> HitAt(const Ref<IWidget>& container, const TPoint& point, bool skipSelf);
  static Ref<IWidget> HitWithRetries(const Ref<IWidget>& container, const TPoint& point,
                                     bool skipSelf);
  bool AnimationUnderMouse();
  void FindAttempt(const Ref<IWidget>& hit, const TPoint& point);
  bool PanelPress(const TPoint& point);
  void Found(const TPoint& point);
  void Missed(const TPoint& point);

  TTv2GameplayScreen& screen_;
  TPlayFeatures& f_;
  // The press under way missed, or took an item from the panel.
  bool miss_ = false;
  bool fromPanel_ = false;
  bool carriedAtPress_ = false;  // the press found something in hand already
  // Where the press under way was made: a miss let go over the interface is answered there.
  TPoint pressPoint_{};
};
