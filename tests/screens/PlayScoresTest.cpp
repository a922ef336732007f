// The play screen's scores: the count-up, the combo, the careless clicks and their
// penalty, and what a cleared scene keeps.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/PlayScreenFixture.h"

namespace {

// Fixture for the scores tests; its helpers reach the live scores object of the started screen and
// count the sounds the engine recorded.
class PlayScores : public PlayScreenFixture {
 protected:
  // Gives the level 300000 ms through given_time, so the timer counts down and a penalty shows as
  // a drop in its value.
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  // Returns a reference, so every call acts on the screen's own scores rather than a copy.
  TPlayScores& Scores() { return screen->Features().scores; }
  // Counts exact matches of the name in the engine's played list; the tests clear that list first
  // so earlier sounds are not counted.
  int Count(const std::string& sound) {
    return int(std::count(engine->playedSounds.begin(), engine->playedSounds.end(), sound));
  }
};

// Each miss adds 2000 to the accumulator, so five hasty timed misses make 10000; the sixth passes
// it, plays the penalty sound and sets the accumulator back to 0. Untimed, the same six leave
// 12000 and no penalty, and non-hasty misses add nothing.
TEST_F(PlayScores, EveryMissCountsOnlyHastyOnesAddUpAndOnlyTimedPlayPays) {
  StartTimed();
  struct Case {
    bool hastens, timed;
    int misses;
    int32_t accumulator, wrongClicks;
    int penalties;
  };
  const Case cases[] = {
      {true, true, 5, 10000, 5, 0},
      {true, true, 6, 0, 6, 1},  // past 10000: thirty seconds, and the count starts again
      {true, false, 6, 12000, 6, 0},
      {false, true, 6, 0, 6, 0},  // a try for a place counts, and costs no time
  };
  for (const Case& c : cases) {
    // Reset and the cleared sound list keep one row's misses from reaching the next row.
    Scores().Reset();
    engine->playedSounds.clear();
    // The value before the misses, so the row can check that the penalty took exactly 1000 in this
    // call.
    const int32_t timer = screen->Features().timer.Value();
    // Every miss is at time 1000 and the same place, so only hastens and timed differ between
    // rows.
    for (int i = 0; i < c.misses; ++i) Scores().Missed({300, 200}, 1000, c.hastens, c.timed);
    EXPECT_EQ(Scores().WrongAccumulator(), c.accumulator) << c.hastens << c.timed << c.misses;
    EXPECT_EQ(Scores().WrongClicks(), c.wrongClicks);
    EXPECT_EQ(Count("sound_wrong_clicks_penalty"), c.penalties);
    EXPECT_EQ(Count("sound_wrong_click"), c.misses) << "every miss is heard";
    EXPECT_EQ(screen->Features().timer.Value(), timer - (c.penalties ? 1000 : 0))
        << "the penalty is paid out a second at a time";
    EXPECT_EQ(Scores().Combo(), 0);
  }
}

// Finds at 1000 and 2000: at 5999 only 3999 ms have passed and the combo of 2 stays; at 6000 the
// gap is 4000 and the combo ends.
TEST_F(PlayScores, TheComboEndsFourSecondsAfterTheLastClick) {
  StartTimed();
  Scores().Found({100, 100}, 1000);
  Scores().Found({100, 100}, 2000);
  Scores().Decay(16, 5999);
  EXPECT_EQ(Scores().Combo(), 2);
  Scores().Decay(16, 6000);
  EXPECT_EQ(Scores().Combo(), 0);
  EXPECT_EQ(Scores().SinceLastFind(6000), 4000);
  // The untimed hasty miss puts 2000 in the accumulator, and a step of 1500 ms takes 1500 of it,
  // leaving 500. The next two steps bring it to 0, and it goes no lower.
  Scores().Missed({100, 100}, 6000, true, false);
  Scores().Decay(1500, 6016);
  EXPECT_EQ(Scores().WrongAccumulator(), 500) << "careless clicks fade with the time played";
  Scores().Decay(1500, 6032);
  Scores().Decay(1500, 6048);
  EXPECT_EQ(Scores().WrongAccumulator(), 0);
}

// Three finds in a row make a combo, and the miss and the objects-left count add more state. Reset
// must clear all of it and the two texts, but not the shown score.
TEST_F(PlayScores, ResetClearsTheLevelsCountsButKeepsTheShownScore) {
  StartTimed();
  Scores().SetShown(500);
  for (int i = 0; i < 3; ++i) Scores().Found({100, 100}, 1000);  // the combo pays 300
  Scores().Missed({100, 100}, 1000, true, false);
  Scores().ShowObjectsLeft(4);
  const int32_t shown = Scores().Shown();
  EXPECT_GT(Scores().Pending(), 0);
  Scores().Reset();
  EXPECT_EQ(Scores().Shown(), shown);
  EXPECT_EQ(Scores().Pending(), 0);
  EXPECT_EQ(Scores().Combo(), 0);
  EXPECT_EQ(Scores().WrongAccumulator(), 0);
  EXPECT_EQ(Scores().WrongClicks(), 0);
  // With no find known, the time since the last find is one more than the time given, 1001 for
  // 1000.
  EXPECT_EQ(Scores().SinceLastFind(1000), 1001) << "no find is known";
  EXPECT_EQ(W("ui_group/ui_scores_text")->GetProperty("text").ToString(), "");
  EXPECT_EQ(W("ui_group/ui_objects_count_text")->GetProperty("text").ToString(), "");
  EXPECT_EQ(W("ui_group/ui_objects_count_text")->GetProperty("Count").ToInt(), 0);
}

// Add moves part of the 700 into the shown score at once and leaves the rest pending. Settle moves
// the rest, so 1000 + 700 gives 1700 with nothing pending.
TEST_F(PlayScores, SettleJoinsThePendingPointsAtOnce) {
  StartTimed();
  Scores().SetShown(1000);
  Scores().Add(700);
  const int32_t moved = Scores().Shown() - 1000;
  EXPECT_EQ(Scores().Pending(), 700 - moved);
  Scores().Settle();
  EXPECT_EQ(Scores().Shown(), 1700);
  EXPECT_EQ(Scores().Pending(), 0);
}

}  // namespace
