#pragma once
// The play screen's scores: the points shown and those still counting up, the combo of
// finds in a row with its bonuses, and the careless clicks that cost time in timed play.
// Also the objects-left counter beside the score.

#include <cstdint>

#include "gameplay/Tv2GameplayScreen.h"
#include "screens/Tv2PlayParts.h"

class TPlayScores {
 public:
  static constexpr int32_t kComboWindowMs = 4000;
  static constexpr int32_t kPenaltyMs = 30000;

  TPlayScores(TTv2GameplayScreen& screen, const TPlayWidgets& widgets)
      : screen_(screen), widgets_(widgets) {}

  // Empty texts, no combo, no clicks counted, nothing counting up (the shown score stays).
  void Reset();
  // Points join the pending score, and one step of the count-up moves them to the shown.
  void Add(int32_t points);
  void ShowText();
  void ShowObjectsLeft(int32_t count);
  // A find at Clock: the combo grows, its steps pay a bonus, the find is marked.
  void Found(const TPoint& point, int32_t clock);
  // A miss at Clock: it always counts; one that Hastens the penalty adds to the careless
  // clicks, and in timed play enough of them cost time.
  void Missed(const TPoint& point, int32_t clock, bool hastens, bool timed);
  // The combo ends when no click followed in time; the careless clicks fade by Elapsed.
  void Decay(int32_t elapsed, int32_t clock);
  int32_t SinceLastFind(int32_t clock) const;
  // The pending points joined to the shown ones at once.
  void Settle();

  int32_t Shown() const { return shown_; }
  void SetShown(int32_t value) { shown_ = value; }
  int32_t Pending() const { return pending_; }
  void ClearPending() { pending_ = 0; }
  int32_t Combo() const { return combo_; }
  int32_t WrongAccumulator() const { return wrongAccumulator_; }
  int32_t WrongClicks() const { return wrongClicks_; }
  int32_t SuccessClicks() const { return successClicks_; }
  // The task's counters carried over from its earlier plays.
  void SetClicks(int32_t success, int32_t wrong) {
    successClicks_ = success;
    wrongClicks_ = wrong;
  }

 private:
  TTv2GameplayScreen& screen_;
  const TPlayWidgets& widgets_;
  int32_t shown_ = 0, pending_ = 0, countStep_ = 0;
  int32_t combo_ = 0, wrongAccumulator_ = 0;
  int32_t wrongClicks_ = 0, successClicks_ = 0;
  int32_t lastClick_ = -1, lastFind_ = -1;
};
