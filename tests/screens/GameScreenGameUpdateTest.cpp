// The play screen's frame: timer bank, pulse and hands, score count-up, hints and the
// completion of a level.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineRoutines.h"
#include "foundation/MultiLanguages.h"
#include "tests/support/PlayScreenFixture.h"

namespace {

using Ids = std::vector<std::string>;

// Adds helpers on top of the play-screen fixture: starting a timed level, counting requested
// sounds, reading a clock hand's angle and staging a level whose objects are all found while a
// completion widget is still alive.
class GameScreenGameUpdate : public PlayScreenFixture {
 protected:
  // Writes level 0's given_time in milliseconds and starts the level; as an ASSERT inside a
  // helper, a failed start returns only from this helper, so the calling test goes on with a
  // screen that never started.
  void StartTimed(int32_t given) {
    Progress(0, Param("given_time", std::to_string(given)));
    ASSERT_TRUE(StartLevel());
  }
  // Counts every request of the named sound since the list was last cleared, repeated requests
  // included.
  int Count(const std::string& sound) {
    return int(std::count(engine->playedSounds.begin(), engine->playedSounds.end(), sound));
  }
  double Angle(const std::string& path) { return W(path)->GetProperty("angle").ToDouble(); }
  // Every object found, with the scene's completion scenario to play before the win.
  Ref<IWidget> AllFoundWithFinale() {
    // The finale stands for the scene's completion: the manager hands it out when the completion
    // action runs, and the level waits until a test marks it dead.
    Ref<IWidget> finale = screen->CreateWidget("shine_effect", nullptr);
    manager->completeScene = finale;
    manager->allFound = true;
    return finale;
  }
};

TEST_F(GameScreenGameUpdate, LongFramesAreBankedAndPaidOutBySeconds) {
  StartTimed(300000);
  // 3500 ms against 300000: one second comes off at once and the other 2500 go to the bank.
  screen->TickTimer(3500);
  EXPECT_EQ(screen->Features().timer.Value(), 299000);
  EXPECT_EQ(screen->Features().timer.Banked(), 2500);
  const int32_t charge = screen->Features().hint.Charged();
  // A 16 ms update adds to the bank and pays out one second: 2500 + 16 − 1000 leaves 1516.
  screen->TickTimer(16);
  EXPECT_EQ(screen->Features().timer.Value(), 298000);
  EXPECT_EQ(screen->Features().timer.Banked(), 1516);
  // 1532 pays 1000 and leaves 532; the next update pays all 548, less than a second, so the value
  // reaches 298000 − 1548 = 296452.
  screen->TickTimer(16);
  screen->TickTimer(16);
  EXPECT_EQ(screen->Features().timer.Value(), 296452);
  EXPECT_EQ(screen->Features().timer.Banked(), 0);
  EXPECT_EQ(screen->Features().hint.Charged(), charge) << "banked updates charge nothing";
  // With the bank empty, an update charges the timer and the hint by its own 16 ms.
  screen->TickTimer(16);
  EXPECT_EQ(screen->Features().timer.Value(), 296436);
  EXPECT_EQ(screen->Features().hint.Charged(), charge + 16);
}

TEST_F(GameScreenGameUpdate, HandsAndTextFollowTheRemainingTime) {
  StartTimed(125000);
  // A zero-length update redraws the hands and the text from the 125000 ms given without spending
  // any of it.
  screen->TickTimer(0);
  EXPECT_EQ(Angle("ui_group/clock_second_arrow"), 210);
  EXPECT_EQ(Angle("ui_group/clock_minute_arrow"), 192);
  EXPECT_EQ(W("ui_group/ui_level_timer/timer")->GetProperty("text").ToString(),
            FormatMinSec(125, TranslateText("%time_separator%")));
}

TEST_F(GameScreenGameUpdate, LastTenSecondsPulseAndTheAccentStops) {
  StartTimed(10500);
  Ref<IWidget> text = W("ui_group/ui_level_timer/timer");
  // Only the sounds of the updates below are counted.
  engine->playedSounds.clear();
  screen->TickTimer(16);
  EXPECT_EQ(Count("sound_accent_time"), 1) << "asked for at every update before the pulse";
  screen->TickTimer(600);  // 9884 ms left: starts the pulse
  EXPECT_EQ(Count("sound_accent_time"), 2);
  EXPECT_EQ(text->GetTransparentLevel(), 255);
  // Once the pulse has started the accent is asked for no more, while the text's transparency
  // moves each update.
  screen->TickTimer(16);
  screen->TickTimer(16);
  EXPECT_EQ(Count("sound_accent_time"), 2);
  EXPECT_EQ(text->GetTransparentLevel(), 241) << "reversed above 248, then 7 per update";
}

TEST_F(GameScreenGameUpdate, TimeRunningOutLosesTheLevel) {
  // Level 0 gives 1500 ms and is worth 200 points; the player is timed with 700 stored.
  Progress(0, Param("given_time", "1500") + Param("scores", "200"),
           R"(play_mode="0" scores="700")");
  ASSERT_TRUE(StartLevel());
  // At most five one-second frames, stopping at the first that ends the level, which 1500 ms
  // cannot outlast.
  for (int i = 0; i < 5 && !screen->Features().level.over; ++i) Frame(1000);
  EXPECT_TRUE(screen->Features().level.over);
  EXPECT_FALSE(screen->Features().level.completion);
  EXPECT_EQ(screen->Features().timer.Value(), 0);
  EXPECT_TRUE(W("animation_group/loose_level_anim"));
  EXPECT_EQ(Count("sound_level_failed"), 1);
  // 700 stored less the level's 200 gives 500.
  EXPECT_EQ(progress->GetScores(), 500) << "the task's points leave the total";
  EXPECT_TRUE(screen->IsInputBlocked());
}

TEST_F(GameScreenGameUpdate, ScoreCountsUpWithoutPassingTheTarget) {
  StartTimed(300000);
  int32_t start = screen->Features().scores.Shown();
  // The first call already shows 1 point of the 300; each AddScores(0) below moves the display on
  // by a step one larger than the last.
  screen->AddScores(300);
  std::vector<int32_t> steps;
  int32_t last = screen->Features().scores.Shown();
  steps.push_back(last - start);
  // The cap of 100 steps ends the loop should Pending never reach zero.
  while (screen->Features().scores.Pending() > 0 && steps.size() < 100) {
    screen->AddScores(0);
    steps.push_back(screen->Features().scores.Shown() - last);
    last = screen->Features().scores.Shown();
  }
  EXPECT_EQ(screen->Features().scores.Shown(), start + 300);
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 5),
            (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(W("ui_group/ui_scores_text")->GetProperty("text").ToString(), "300");
}

TEST_F(GameScreenGameUpdate, FirstHintIsReadyAfterHalfASecondThenNeedsThirty) {
  StartTimed(300000);
  Ref<IWidget> button = W("ui_group/hint_group/button_hint");
  Ref<IWidget> cup = AddObject("objects_group", "cup", 0, 400, 300);
  // wantedHint is the object the hint points to; AddObject placed it at (400, 300).
  manager->wantedHint = cup;
  // 22500 at the start, 250 ms of it spent past the input guard.
  ASSERT_EQ(screen->Features().hint.Charged(), 22750);
  Frame(16);
  EXPECT_FALSE(button->IsEnabled());
  // 16 + 234 more bring the charge from 22750 to 23000, and the button turns on.
  Frame(234);
  EXPECT_TRUE(button->IsEnabled());
  Ref<IWidget> sparkle = W("animation_group/hint_activationps_star_circle");
  ASSERT_TRUE(sparkle);
  EXPECT_TRUE(W("ui_group/hint_group/image_hint_front")->IsVisible());
  // Two more updates at the full charge must not start a second sparkle widget.
  Frame(0);
  Frame(0);
  EXPECT_EQ(W("animation_group/hint_activationps_star_circle"), sparkle)
      << "the sparkle starts once while the charge stands at the requirement";

  // Pressing the button uses the hint: a scenario named after the object plays, the use count
  // rises, the charge empties and the requirement becomes 30000.
  screen->OnWidgetEvent(button.get(), 1, 0);
  Ref<IWidget> hint = W("animation_group/hint_scenario_cup");
  ASSERT_TRUE(hint);
  // (410 - 55, 310 - 728) is 548.3 px from the button: 914 ms at 600 px/s.
  EXPECT_EQ(hint->GetProperty("caption").ToString().substr(0, 8), "400,300,");
  EXPECT_EQ(hint->GetProperty("widget").RawInterface(), Ref<IInterface>(cup.get()))
      << "the scenario is handed the widget it points at: the parameters hold no path to it";
  EXPECT_EQ(screen->Features().hint.Used(), 1);
  EXPECT_EQ(screen->Features().hint.Requirement(), 30000);
  EXPECT_EQ(screen->Features().hint.Charged(), 0);
  Frame(16);  // the after-image starts a new activation
  EXPECT_TRUE(W("animation_group/hint_activation"));
  EXPECT_FALSE(button->IsEnabled());
  // 16 + 59 × 500 = 29516 ms stays below 30000; the next 500 bring the charge to 30016.
  for (int i = 0; i < 59; ++i) Frame(500);
  EXPECT_FALSE(button->IsEnabled());
  Frame(500);
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_EQ(Count("sound_hint_ready"), 1) << "only after a used hint recharged";
}

TEST_F(GameScreenGameUpdate, HintWithoutTargetShowsTheOutOfHintsText) {
  StartTimed(300000);
  // With no wanted object set, using a hint shows the out-of-hints text and counts nothing.
  screen->UseHint();
  EXPECT_EQ(manager->calls.back(), "ShowHintText(hint_cupidon_out_of_cash)");
  EXPECT_EQ(screen->Features().hint.Used(), 0);
}

TEST_F(GameScreenGameUpdate, AllFoundRunsTheCompletionThenWins) {
  StartTimed(300000);
  Ref<IWidget> finale = AllFoundWithFinale();
  // The first update after every object is found starts the scene's completion action.
  Frame(16);
  EXPECT_EQ(manager->calls.back(), "RunSceneAction(complete_scene)");
  Frame(16);
  EXPECT_FALSE(task->IsCompleted()) << "while the completion plays";
  // Marking the finale dead ends the completion; the level is won within the next two updates.
  finale->SetDead(true);
  Frame(16);
  Frame(16);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(screen->Features().level.over);
  EXPECT_TRUE(W("animation_group/win_level_anim"));
  EXPECT_EQ(Count("sound_level_complete"), 1);
}

// The scene's ending may wait for the player (a letter read at leisure): the clock stands
// still under it, so a level whose every object is found is won, not lost to the time it
// took to read, nor charged for it.
TEST_F(GameScreenGameUpdate, TheClockStandsStillWhileTheCompletionShows) {
  StartTimed(3000);
  Ref<IWidget> finale = AllFoundWithFinale();
  Frame(16);
  const int32_t left = screen->Features().timer.Value();
  // 8000 ms against the 3000 given: a running clock would have lost the level.
  for (int i = 0; i < 8; ++i) Frame(1000);
  EXPECT_EQ(screen->Features().timer.Value(), left);
  EXPECT_FALSE(screen->Features().level.over) << "neither won nor lost while it shows";
  finale->SetDead(true);
  Frame(16);
  Frame(16);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(Count("sound_level_complete"), 1);
}

TEST_F(GameScreenGameUpdate, DebugModeNeverEndsTheLevel) {
  // A timed player in debug mode; even with every object found, five updates neither win nor end
  // the level.
  Progress(0, {}, R"(play_mode="0" debug_mode="1")");
  ASSERT_TRUE(StartLevel());
  manager->allFound = true;
  for (int i = 0; i < 5; ++i) Frame(16);
  EXPECT_FALSE(task->IsCompleted());
  EXPECT_FALSE(screen->Features().level.over);
}

TEST_F(GameScreenGameUpdate, LoadingPictureFadesOutOnceInputFlows) {
  StartTimed(300000);
  Ref<IWidget> loading = W("loading_screen");
  // The loading picture hides within ten 16 ms updates once input flows.
  for (int i = 0; i < 10 && loading->IsVisible(); ++i) Frame(16);
  EXPECT_FALSE(loading->IsVisible());
  screen->SetBlackScreen(true);
  EXPECT_TRUE(W("black_screen")->IsVisible());
  // One update after it is turned on, the black screen stands at transparency 40.
  Frame(16);
  EXPECT_EQ(W("black_screen")->GetTransparentLevel(), 40);
  screen->SetBlackScreen(false);
  Frame(16);
  EXPECT_FALSE(W("black_screen")->IsVisible());
}

TEST_F(GameScreenGameUpdate, IdleShineFollowsSixSecondsWithoutAFind) {
  StartTimed(300000);
  Ref<IWidget> cup = AddObject("objects_group", "cup", 0, 400, 300);
  // hintObject is the object the idle shine picks; it stands at left 400.
  manager->hintObject = cup;
  // 250 ms idle already from the start.
  for (int i = 0; i < 5; ++i) Frame(1000);
  // 250 + 5000 + 700 = 5950 ms idle, under six seconds; the next 100 bring it to 6050, and the
  // shine appears at the cup.
  Frame(700);
  EXPECT_FALSE(W("animation_group/shine_effect"));
  Frame(100);
  Ref<IWidget> shine = W("animation_group/shine_effect");
  ASSERT_TRUE(shine);
  EXPECT_EQ(shine->GetAnchorLeft(), 400);
  // Seven more idle seconds leave the same shine widget in the animation group.
  for (int i = 0; i < 7; ++i) Frame(1000);
  EXPECT_EQ(W("animation_group/shine_effect"), shine) << "not the object that shone last";
}

}  // namespace
