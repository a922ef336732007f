// The play screen's timer: the level's time moved by a second at most per step, the rest
// banked, and the clock face that follows it in timed play.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/support/PlayScreenFixture.h"

namespace {

// Fixture for the timer tests; Angle reads a clock hand's angle property as a double.
class PlayTimer : public PlayScreenFixture {
 protected:
  // Gives the level 300000 ms, so the level is timed and its timer counts down.
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayTimer& Timer() { return screen->Features().timer; }
  double Angle(const std::string& path) { return W(path)->GetProperty("angle").ToDouble(); }
};

// Each step moves the timer by at most 1000 ms and banks the rest. Timed 5000 minus 1500 gives
// 4000 with 500 banked; untimed 0 plus 2500 gives 1000 with 1500 banked. A timed timer at 0
// returns no charge, which means the level is lost.
TEST_F(PlayTimer, StepsMoveTheTimerBySecondsAndSayWhenTimeIsOut) {
  StartTimed();
  struct Case {
    bool timed;
    int32_t start, elapsed;
    int32_t timer;                  // after the step
    std::optional<int32_t> charge;  // nothing: the level is lost
    int32_t banked;
  };
  const Case cases[] = {
      {true, 5000, 16, 4984, 16, 0},
      {true, 5000, 1500, 4000, 0, 500},  // a long step charges nothing
      {false, 5000, 16, 5016, 16, 0},
      {false, 0, 2500, 1000, 0, 1500},
      {true, 10, 16, -6, 16, 0},  // a timer of 1 or more still falls
      {true, 0, 16, 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // Reset, then SetTimed, then Start, so each row begins with an empty bank and a pending first
    // step.
    Timer().Reset();
    Timer().SetTimed(c.timed);
    Timer().Start(c.start);
    EXPECT_EQ(Timer().Step(16), 16) << "the first step charges but does not move";
    EXPECT_EQ(Timer().Value(), c.start);
    EXPECT_EQ(Timer().Step(c.elapsed), c.charge) << c.start << " " << c.elapsed;
    EXPECT_EQ(Timer().Value(), c.timer) << c.start << " " << c.elapsed;
    EXPECT_EQ(Timer().Banked(), c.banked);
  }
}

// One tick of 3500 moves the timer 1000 and banks 2500, and it turns the second hand. Reset must
// put both hands back at 180, empty the text, make it opaque again (255), drop the bank and the
// pending first step.
TEST_F(PlayTimer, ResetPutsTheClockFaceBackAndDropsTheBank) {
  StartTimed();
  screen->TickTimer(3500);
  EXPECT_NE(Angle("ui_group/clock_second_arrow"), 180);
  EXPECT_EQ(Timer().Banked(), 2500);
  Ref<IWidget> text = W("ui_group/ui_level_timer/timer");
  text->SetTransparentLevel(100);
  Timer().Reset();
  EXPECT_EQ(Angle("ui_group/clock_second_arrow"), 180);
  EXPECT_EQ(Angle("ui_group/clock_minute_arrow"), 180);
  EXPECT_EQ(text->GetProperty("text").ToString(), "");
  EXPECT_EQ(text->GetTransparentLevel(), 255);
  EXPECT_EQ(Timer().Banked(), 0);
  const int32_t before = Timer().Value();
  Timer().Step(16);
  EXPECT_EQ(Timer().Value(), before - 16) << "no first step is pending after a reset";
}

// play_mode="1" gives an untimed level. Three ticks of 1000 each add 3000 with nothing banked, and
// the face, text and accent sound stay untouched.
TEST_F(PlayTimer, UntimedPlayLeavesTheFaceAlone) {
  Progress(0, {}, R"(play_mode="1")");
  ASSERT_TRUE(StartLevel());
  EXPECT_FALSE(Timer().IsTimed());
  engine->playedSounds.clear();
  const int32_t before = Timer().Value();
  for (int i = 0; i < 3; ++i) screen->TickTimer(1000);
  EXPECT_EQ(Timer().Value(), before + 3000);
  EXPECT_EQ(Angle("ui_group/clock_second_arrow"), 180);
  EXPECT_EQ(W("ui_group/ui_level_timer/timer")->GetProperty("text").ToString(), "");
  EXPECT_EQ(
      std::count(engine->playedSounds.begin(), engine->playedSounds.end(), "sound_accent_time"), 0);
}

// Clock counts frame time from the level's start: a 40 ms frame adds 40, and StartClock sets it
// back to 0.
TEST_F(PlayTimer, TheLevelClockRunsFromTheStart) {
  StartTimed();
  const int32_t clock = Timer().Clock();
  Frame(40);
  EXPECT_EQ(Timer().Clock(), clock + 40);
  Timer().StartClock();
  EXPECT_EQ(Timer().Clock(), 0);
}

}  // namespace
