// The shell game: its states, the moves that carry the ball, wrong and right guesses and
// the data it cannot play.
#include <gtest/gtest.h>

#include "foundation/Random.h"
#include "minigames/MiniGameThimble.h"
#include "minigames/MiniGamesRegistration.h"
#include "tests/minigames/ChildClicks.h"
#include "tests/minigames/FeedbackFactories.h"
#include "tests/support/WarningCapture.h"
#include "tests/support/WidgetFixture.h"

namespace {

using child_clicks::Finish;
using child_clicks::Named;

// clang-format off
const std::string kFactories = FeedbackFactories({
    {.factory = "begin_animation", .widget = "begin_%id%", .chained = false},
    {.factory = "show_ball_anim", .params = "cup=elem_widget,v=show_ball_1", .widget = "ball_%id%",
     .chained = false},
    {.factory = "swapA", .widget = "mv_%id%", .chained = false,
     .attrs = R"(extraparams="\kind=A\e0=%elem_0%\e1=%elem_1%\e2=%elem_2%")"},
    {.factory = "swapB", .widget = "mv_%id%", .chained = false,
     .attrs = R"(extraparams="\kind=B\e0=%elem_0%\e1=%elem_1%\e2=%elem_2%")"},
    {.factory = "fail", .params = "cup=elem_widget,ball=ball_widget,v=fail_1", .chained = false},
    {.factory = "success",
     .params = "cup=elem_widget,v=fail_1,curr=curr_task,count=task_count,need=task_need",
     .widget = "ok_%id%"},
    {.factory = "watch", .params = "round,rounds", .widget = "say_watch_%id%", .chained = false},
    {.factory = "your_turn", .params = "round,rounds", .widget = "say_turn_%id%",
     .chained = false},
    {.factory = "win", .chained = false}
});
// clang-format on

const std::vector<std::string> kFeedback = {"begin_", "ball_", "mv_", "fail_", "ok_"};

class Thimble : public WidgetFixture {
 protected:
  Thimble() { RegisterMiniGamesClasses(); }
  // Cups c0, c1, c2 at x = 0, 20, 40; move A swaps positions 0 and 1, move B 1 and 2.
  TThimbleWidget* ShowGame(
      const std::string& tasks,
      const std::string& moves = R"(<game_action anim_name="swapA" order="1;0;2"/>
                                                        <game_action anim_name="swapB" order="0;2;1"/>)",
      int cups = 3) {
    // Each cup cN is an element of the game and a 10 x 10 box at x = 20N, carrying show_ball_1 = N
    // + 10 and fail_1 = N + 20; e.g. c1 holds 11 and 21, which the show_ball and fail factories
    // read back as "v".
    std::string elements, children;
    for (int i = 0; i < cups; ++i) {
      std::string n = "c" + std::to_string(i);
      elements += "<element widget=\"" + n + "\"/>";
      children += "<widget type=\"test_box\" name=\"" + n + "\" anchor_left=\"" +
                  std::to_string(i * 20) +
                  "\" width=\"10\" height=\"10\" visible=\"yes\" mousestop=\"yes\" "
                  "extraparams=\"\\show_ball_1=" +
                  std::to_string(i + 10) + "\\fail_1=" + std::to_string(i + 20) + "\"/>";
    }
    // The markup runs: factories, elements, game_actions, tasks, then the children; "table" sits
    // at y 40 below the cups and is no element.
    Ref<IWidget> w = Show(
        R"(<widget type="mg_thimble_widget" name="minigame_cups" visible="yes" mousestop="yes">)" +
        std::string(kFactories) + "<elements>" + elements + "</elements><game_actions>" + moves +
        "</game_actions><tasks>" + tasks + "</tasks><widgets>" + children +
        R"(<widget type="test_box" name="table" anchor_top="40" width="10" height="10" visible="yes" mousestop="yes"/>)" +
        "</widgets></widget>");
    return dynamic_cast<TThimbleWidget*>(w.get());
  }
  // The feedback ends; one frame moves the game on.
  void Advance(TThimbleWidget* game) {
    // kFeedback holds the prefixes passed to Finish; say_watch_, say_turn_ and win are not among
    // them, so what the game said stays readable.
    Finish(*game, kFeedback);
    Frame(16);
  }
  void AdvanceTo(TThimbleWidget* game, TThimbleWidget::TState state) {
    // At most five advances; if the state is still not reached, the assert fails the test and
    // returns from this helper only.
    for (int i = 0; i < 5 && game->State() != state; ++i) Advance(game);
    ASSERT_EQ(game->State(), state);
  }
  void ToWait(TThimbleWidget* game) { AdvanceTo(game, TThimbleWidget::kWait); }
  void Click(const std::string& name) { child_clicks::Press(*window, *window->root, name); }
  // What the game last said for Factory's prefix: "round/rounds", "-" for nothing.
  std::string Said(TThimbleWidget* game, const std::string& prefix) {
    // The latest thing said is the last child with this prefix.
    auto said = Named(*game, prefix);
    if (said.empty()) return "-";
    EXPECT_FALSE(said.back()->IsPaused()) << prefix;  // started at once, beside the queue
    return said.back()->GetProperty("round").ToString() + "/" +
           said.back()->GetProperty("rounds").ToString();
  }
  std::string BallCup(TThimbleWidget* game) {
    // Cups() is in position order, so the ball's position indexes the cup that holds it.
    return game->Cups()[size_t(game->BallPosition())].widget;
  }
  std::string EmptyCup(TThimbleWidget* game) {
    // The cup after the ball's, wrapping round: with the ball at position 2 it is position 0. This
    // assumes three cups.
    return game->Cups()[size_t((game->BallPosition() + 1) % 3)].widget;
  }
};

TEST_F(Thimble, EachAttemptShowsTheBallThenShufflesThenWaits) {
  SetRandomSeed(3);
  TThimbleWidget* game = ShowGame("<task/>");
  // A new game starts in kBegin with one begin_ widget playing.
  EXPECT_EQ(game->State(), TThimbleWidget::kBegin);
  ASSERT_EQ(Named(*game, "begin_").size(), 1u);
  Frame(16);  // the queue plays: nothing moves on
  EXPECT_EQ(game->State(), TThimbleWidget::kBegin);

  Advance(game);
  EXPECT_EQ(game->State(), TThimbleWidget::kShowBall);
  auto ball = Named(*game, "ball_");
  ASSERT_EQ(ball.size(), 1u);
  // ballCup is a name like "c2"; its digit picks the value, e.g. 10 + 2 = 12 from ShowGame's
  // show_ball_1.
  std::string ballCup = ball[0]->GetProperty("cup").ToString();
  EXPECT_EQ(ballCup, BallCup(game));
  EXPECT_EQ(ball[0]->GetProperty("v").ToInt(), 10 + (ballCup[1] - '0'));  // the cup's own values

  Advance(game);
  EXPECT_EQ(game->State(), TThimbleWidget::kShuffle);
  auto moves = Named(*game, "mv_");
  ASSERT_EQ(moves.size(), 4u);  // size 3 gives four moves
  // Each move names the cups as they stand before it; the ball travels with its cup.
  std::vector<std::string> cups = {"c0", "c1", "c2"};
  // The moves are replayed on a local copy: A swaps positions 0 and 1, B swaps 1 and 2; the final
  // copy must equal Cups(), and the ball must still lie under the cup it was shown in.
  for (const Ref<IWidget>& move : moves) {
    EXPECT_EQ(move->GetProperty("e0").ToString(), cups[0]);
    EXPECT_EQ(move->GetProperty("e1").ToString(), cups[1]);
    EXPECT_EQ(move->GetProperty("e2").ToString(), cups[2]);
    if (move->GetProperty("kind").ToString() == "A")
      std::swap(cups[0], cups[1]);
    else
      std::swap(cups[1], cups[2]);
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(game->Cups()[i].widget, cups[i]);
  EXPECT_EQ(BallCup(game), ballCup);

  Click(ballCup);  // no guess while the moves play
  EXPECT_EQ(game->State(), TThimbleWidget::kShuffle);
  Advance(game);
  // Ending the moves leaves the game waiting for a guess.
  EXPECT_EQ(game->State(), TThimbleWidget::kWait);
  Frame(16);
  EXPECT_EQ(game->State(), TThimbleWidget::kWait);  // it waits for a guess
}

TEST_F(Thimble, WrongGuessReplaysTheTaskRightGuessesWin) {
  SetRandomSeed(5);
  // Two tasks, of size 0 and 1; a task's size sets its move count, one and two here.
  TThimbleWidget* game = ShowGame(R"(<task size="0"/><task size="1"/>)");
  ToWait(game);
  // Watch while the ball is shown, then your turn: round 1 of 2.
  EXPECT_EQ(Said(game, "say_watch_"), "1/2");
  EXPECT_EQ(Said(game, "say_turn_"), "1/2");
  std::string ball = BallCup(game), wrong = EmptyCup(game);
  Click("table");  // not a cup
  EXPECT_EQ(game->State(), TThimbleWidget::kWait);
  // A wrong cup starts one fail widget naming the picked cup, the ball's cup and that cup's
  // fail_1, e.g. 20 + 1 = 21 for "c1".
  Click(wrong);
  auto fails = Named(*game, "fail_");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0]->GetProperty("cup").ToString(), wrong);
  EXPECT_EQ(fails[0]->GetProperty("ball").ToString(), ball);
  EXPECT_EQ(fails[0]->GetProperty("v").ToInt(), 20 + (wrong[1] - '0'));
  // The same task again: the ball is placed anew.
  EXPECT_EQ(game->State(), TThimbleWidget::kShowBall);
  EXPECT_EQ(game->CurrentTask(), 0);
  EXPECT_EQ(Named(*game, "ball_").size(), 1u);

  AdvanceTo(game, TThimbleWidget::kShuffle);
  EXPECT_EQ(Named(*game, "mv_").size(), 1u);  // size 0: one move
  Advance(game);
  // With the moves ended, this guess is right.
  Click(BallCup(game));
  auto oks = Named(*game, "ok_");
  ASSERT_EQ(oks.size(), 1u);
  // curr is the task just solved, count all tasks, need the tasks left counting this one: 2 here,
  // 1 on the last.
  EXPECT_EQ(oks[0]->GetProperty("curr").ToInt(), 0);
  EXPECT_EQ(oks[0]->GetProperty("count").ToInt(), 2);
  EXPECT_EQ(oks[0]->GetProperty("need").ToInt(), 2);
  // A right guess moves on to the next task and shows the ball again.
  EXPECT_EQ(game->CurrentTask(), 1);
  EXPECT_EQ(game->State(), TThimbleWidget::kShowBall);
  EXPECT_EQ(Said(game, "say_watch_"), "2/2");

  AdvanceTo(game, TThimbleWidget::kShuffle);
  EXPECT_EQ(Named(*game, "mv_").size(), 2u);
  Advance(game);
  Click(BallCup(game));
  oks = Named(*game, "ok_");
  ASSERT_EQ(oks.size(), 1u);
  EXPECT_EQ(oks[0]->GetProperty("curr").ToInt(), 1);
  EXPECT_EQ(oks[0]->GetProperty("need").ToInt(), 1);
  // The second right guess finishes both tasks and wins.
  EXPECT_TRUE(game->IsWon());
  EXPECT_EQ(game->State(), TThimbleWidget::kWon);
  EXPECT_EQ(oks[0]->GetProperty("next").ToString(), ";win");  // the win follows the success
}

// Each order gives, per position, the old position its cup comes from; the dropped cases are
// repeats, short or trailing lists, letters, out-of-range numbers and empty text.
TEST_F(Thimble, MovesAreArrangementsDrawnWithRepetition) {
  WarningCapture warnings;
  struct Case {
    const char* order;
    std::vector<std::string> after;  // empty: the move is dropped
  } cases[] = {
      {"1;0;2", {"c1", "c0", "c2"}},
      {"2;0;1", {"c2", "c0", "c1"}},  // new[i] = old[order[i]]
      {"0;1;2", {"c0", "c1", "c2"}},
      {"1;1;0", {}},
      {"0;1", {}},
      {"0;1;2;", {}},
      {"a;b;c", {}},
      {"0;1;5", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    warnings.Clear();
    ResetWarnings();  // each case says its lines again
    TThimbleWidget* game =
        ShowGame(R"(<task size="0"/>)",
                 std::string("<game_action anim_name=\"swapA\" order=\"") + c.order + "\"/>");
    // A kept order becomes the game's one move; a dropped one leaves none.
    EXPECT_EQ(game->Moves().size(), c.after.empty() ? 0u : 1u) << c.order;
    if (c.after.empty()) {
      EXPECT_EQ(warnings.Lines().size(), 2u) << c.order;  // the move, then the game
      continue;
    }
    // Size 0 draws one move, so at the wait the cups show the order applied once: "2;0;1" turns
    // c0,c1,c2 into c2,c0,c1.
    ToWait(game);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(game->Cups()[i].widget, c.after[i]) << c.order;
  }
  // One move, drawn four times.
  TThimbleWidget* game = ShowGame("<task/>", R"(<game_action anim_name="swapB" order="0;2;1"/>)");
  AdvanceTo(game, TThimbleWidget::kShuffle);
  // A task with no size still draws four moves, all of them swapB here.
  EXPECT_EQ(Named(*game, "mv_").size(), 4u);
}

// No tasks, no moves or no cups: the game stays in kBegin, warns and asks to be skipped.
TEST_F(Thimble, WithoutCupsMovesOrTasksOnlySkipEnds) {
  WarningCapture warnings;
  struct Case {
    const char* tasks;
    const char* moves;
    int cups;
  } cases[] = {
      {"", R"(<game_action anim_name="swapA" order="1;0;2"/>)", 3},
      {"<task/>", "", 3},
      {"<task/>", "", 0},
  };
  for (const Case& c : cases) {
    warnings.Clear();
    ResetWarnings();  // each case says its lines again
    TThimbleWidget* game = ShowGame(c.tasks, c.moves, c.cups);
    // Four advances are more than a playable game needs, since three take it from kBegin to kWait.
    for (int i = 0; i < 4; ++i) Advance(game);
    EXPECT_EQ(game->State(), TThimbleWidget::kBegin) << c.tasks << c.moves;
    EXPECT_FALSE(warnings.Lines().empty());
    EXPECT_TRUE(game->GetProperty("need_skip").ToBool());
    // Clearing need_skip, with 0 here, counts as a win.
    game->SetProperty("need_skip", Variant(0));
    EXPECT_TRUE(game->IsWon());
  }
}

TEST_F(Thimble, SkipEndsPlay) {
  TThimbleWidget* game = ShowGame("<task/>");
  ToWait(game);
  // Setting need_skip to false in mid-game counts as a win.
  game->SetProperty("need_skip", Variant(false));
  EXPECT_TRUE(game->IsWon());
  // Once the game is won, a right guess starts no success and the state stays put.
  Click(BallCup(game));
  EXPECT_TRUE(Named(*game, "ok_").empty());
  Advance(game);
  EXPECT_EQ(game->State(), TThimbleWidget::kWait);
}

}  // namespace
