#pragma once
// The play screen's timer: the level clock, and the level's time counting down in timed
// play (up otherwise). A long frame or a time penalty is banked and paid out 1000 ms per
// step, so that nothing jumps; the text and the clock hands follow the seconds, and the
// last ten seconds pulse.

#include <cstdint>
#include <optional>
#include <string>

#include "screens/Tv2PlayParts.h"

class TPlayTimer {
 public:
  static constexpr int32_t kMaxStep = 1000;

  TPlayTimer(TGameScreen& screen, const TPlayWidgets& widgets)
      : screen_(screen), widgets_(widgets) {}

  // The timer text's accent, found once: it is asked for at every timed update.
  void Attach();
  void Release() { accentSound_ = nullptr; }
  // Hands at 180 degrees, an empty opaque text, nothing banked, no pulse.
  void Reset();
  // The level starts with Time on the timer; its first step does not move it.
  void Start(int32_t time);
  // The level clock from 0 again.
  void StartClock();
  void Advance(int32_t dt);

  // One step of Elapsed ms: the timer moves by at most a second, the rest is banked.
  // Gives what the step charges (the hint, the click counters: nothing while the bank
  // pays out), or nothing when a timed level's time has run out.
  std::optional<int32_t> Step(int32_t elapsed);
  // The text, its pulse and the hands, in timed play.
  void Show();

  bool IsTimed() const { return timed_; }
  void SetTimed(bool timed) { timed_ = timed; }
  int32_t Value() const { return timer_; }
  void Set(int32_t value) { timer_ = value; }
  int32_t Banked() const { return banked_; }
  int32_t Clock() const { return clock_; }

 private:
  void PlayAccent();

  TGameScreen& screen_;
  const TPlayWidgets& widgets_;
  bool timed_ = true;
  bool firstTick_ = false;
  int32_t timer_ = 0, banked_ = 0, pulseStep_ = 0;
  int32_t clock_ = 0;
  int32_t lastSecondShown_ = -1;
  Ref<ISound> accentSound_;
  std::string timeSeparator_;
};
