// The repeat-the-sequence game: drawing, showing, repeating, wrong clicks, stages,
// shootout removals and per-stage subsets.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Random.h"
#include "minigames/MiniGameSimon.h"
#include "minigames/MiniGamesRegistration.h"
#include "tests/minigames/FeedbackFactories.h"
#include "tests/support/WidgetFixture.h"

namespace {

// clang-format off
const std::string kFactories = FeedbackFactories({
    {.factory = "show", .params = "element"},
    {.factory = "pick", .params = "element,mx=mouse_x"},
    {.factory = "remove", .params = "element"},
    {.factory = "wrong", .widget = "wrong"},
    {.factory = "next", .widget = "next_%stage_num%"},
    {.factory = "watch", .params = "round,rounds", .chained = false},
    {.factory = "your_turn", .params = "round,rounds", .chained = false},
    {.factory = "win", .chained = false}
});
// clang-format on

class Simon : public WidgetFixture {
 protected:
  // Classes are registered before anything is shown, so the "simon_widget" type in the markup
  // below can be built in every test.
  Simon() { RegisterMiniGamesClasses(); }
  // Elements a, b, c, d at x = 0, 20, 40, 60 (10 x 10), a background "bg" below them.
  TSimonWidget* ShowGame(const std::string& attributes) {
    // The given attributes go straight into the game's opening tag, and the shared feedback
    // factories come before its children; "bg" spans x 0 to 80 and y 20 to 30, a row below the
    // four elements.
    Ref<IWidget> w = Show(R"(<widget type="simon_widget" name="minigame_simon" visible="yes"
        mousestop="yes" )" +
                          attributes + ">" + kFactories + R"(<widgets>
        <widget type="test_box" name="bg" anchor_top="20" width="80" height="10" visible="yes" mousestop="yes"/>
        <widget type="test_box" name="a" width="10" height="10" visible="yes" mousestop="yes"/>
        <widget type="test_box" name="b" anchor_left="20" width="10" height="10" visible="yes" mousestop="yes"/>
        <widget type="test_box" name="c" anchor_left="40" width="10" height="10" visible="yes" mousestop="yes"/>
        <widget type="test_box" name="d" anchor_left="60" width="10" height="10" visible="yes" mousestop="yes"/>
      </widgets></widget>)");
    // The game is the shown root itself; the cast gives null for any other widget type.
    return dynamic_cast<TSimonWidget*>(w.get());
  }
  void Click(const std::string& element) {
    // One-letter names map to the centre of their box, e.g. "c" at 40 to 50 gives 45; any other
    // name gives 75, past "d" (60 to 70) yet inside the background's width of 80.
    int x = element == "a"   ? 5
            : element == "b" ? 25
            : element == "c" ? 45
            : element == "d" ? 65
                             : 75;
    // One-letter names click the element row at y 5; longer names, "bg" or an empty name, land at
    // y 25, inside the background.
    int y = element.size() == 1 ? 5 : 25;
    window->mouse = {x, y};
    // The window's pointer is moved to the point before the event is sent with it, so both agree
    // on where the click is.
    window->HandleMouse(513, {x, y}, 0);
  }
  // Every feedback widget ends; the next update moves the state on.
  void Settle(TSimonWidget* game) {
    Ref<IWidgetCollection> children = game->GetChildren();
    for (int i = 0; i < children->Count(); ++i) {
      Ref<IWidget> child = children->GetByIndex(i);
      // Names longer than two characters are the feedback widgets (show_, pick_, wrong, next_,
      // watch_, your_turn_, win); the elements a to d and "bg" have one or two characters and stay
      // alive.
      if (child->GetName().size() > 2) child->SetDead(true);
    }
    // One frame lets the game see its ended feedback and move to its next state.
    Frame(16);
  }
  std::vector<std::string> Named(TSimonWidget* game, const std::string& prefix) {
    std::vector<std::string> names;
    Ref<IWidgetCollection> children = game->GetChildren();
    for (int i = 0; i < children->Count(); ++i) {
      std::string name = children->GetByIndex(i)->GetName();
      // rfind from position 0 can only match at the start, so this is a prefix test; names keep
      // the collection's order.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }
  void Repeat(TSimonWidget* game) {
    // Clicks every element of the current sequence in order, the answer the game expects.
    for (const std::string& element : game->SequenceNames()) Click(element);
  }
};

TEST_F(Simon, SequencesKeepNeighboursApart) {
  // Ten seeds test the neighbour rule over many draws: with three items, each of the eight picks
  // must differ from the one before it.
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SetRandomSeed(seed);
    TSimonWidget* game = ShowGame(R"(items="a;b;c" start_task_size="8" tasks_count="1")");
    std::vector<std::string> sequence = game->SequenceNames();
    ASSERT_EQ(sequence.size(), 8u);
    for (size_t i = 1; i < sequence.size(); ++i) EXPECT_NE(sequence[i], sequence[i - 1]);
  }
  // With a single item the rule cannot hold, so that item fills the whole sequence: four "b".
  TSimonWidget* game = ShowGame(R"(items="b" start_task_size="4" tasks_count="1")");
  EXPECT_EQ(game->SequenceNames(), (std::vector<std::string>(4, "b")));
}

// Stage lengths here: 2 at the start, then increase 1 makes stage 2 three long, and tasks_count 2
// makes stage 2 the last.
TEST_F(Simon, ShowsChainThenClicksRepeatThemStageByStage) {
  TSimonWidget* game =
      ShowGame(R"(items="a;b;c" start_task_size="2" increase="1" tasks_count="2")");
  EXPECT_EQ(game->State(), TSimonWidget::kShow);
  // The first show plays, the second waits in its "next".
  std::vector<std::string> shows = Named(game, "show_");
  ASSERT_EQ(shows.size(), 2u);
  Ref<IWidget> first = game->FindWidget(shows[0]);
  EXPECT_FALSE(first->IsPaused());
  EXPECT_TRUE(game->FindWidget(shows[1])->IsPaused());
  // The first show names the paused second one as its "next", so the shows play one after another
  // rather than together.
  EXPECT_EQ(first->GetProperty("next").ToString(), shows[1]);
  EXPECT_EQ(first->GetProperty("element").ToString(), game->SequenceNames()[0]);
  Frame(16);
  EXPECT_EQ(game->State(), TSimonWidget::kShow);  // busy while the shows play
  // Ending both shows lets the game take clicks.
  Settle(game);
  EXPECT_EQ(game->State(), TSimonWidget::kInput);

  // Kept to check later that stage 2 extends this sequence rather than drawing a new one.
  std::vector<std::string> kept = game->SequenceNames();
  Repeat(game);
  EXPECT_EQ(game->Matched(), 2);
  std::vector<std::string> picks = Named(game, "pick_");
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(game->FindWidget(picks[0])->GetProperty("next").ToString(), picks[1]);
  // A click while the last pick plays is passed over: the stage stands.
  Click("d");
  // Items are a;b;c, so "d" is never in a sequence and would be a wrong click if the game judged
  // it.
  EXPECT_EQ(game->State(), TSimonWidget::kInput);
  EXPECT_TRUE(Named(game, "wrong").empty());

  Settle(game);  // stage complete: longer, the kept sequence grows
  EXPECT_EQ(game->Stage(), 2);
  EXPECT_TRUE(game->GetChildren()->GetByName("next_2"));
  // 2 + increase 1 = 3 elements, the first two as before.
  std::vector<std::string> grown = game->SequenceNames();
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), grown.begin()));
  // Two more settles carry stage 2 through its feedback to input.
  Settle(game);
  Settle(game);
  EXPECT_EQ(game->State(), TSimonWidget::kInput);
  Repeat(game);
  Settle(game);
  // Stage 2 was the last of tasks_count 2, so completing it wins and starts the "win" widget.
  EXPECT_TRUE(game->IsWon());
  EXPECT_TRUE(game->GetChildren()->GetByName("win"));
}

TEST_F(Simon, SaysWhenToWatchAndWhenToRepeatWhichRoundOfHowMany) {
  // One element in stage 1, two in stage 2, two stages in all.
  TSimonWidget* game = ShowGame(R"(items="a;b;c" start_task_size="1" increase="1" tasks_count="2")");
  // Each is started at once beside the queue, which it neither joins nor holds up.
  auto said = [&](const std::string& factory) {
    // Gives "-" when nothing was said, else the last said widget's round and total as
    // "round/rounds", checking that widget was not left paused.
    std::vector<std::string> names = Named(game, factory + "_");
    if (names.empty()) return std::string("-");
    Ref<IWidget> last = game->FindWidget(names.back());
    EXPECT_FALSE(last->IsPaused()) << factory;
    return last->GetProperty("round").ToString() + "/" + last->GetProperty("rounds").ToString();
  };
  EXPECT_EQ(said("watch"), "1/2");
  EXPECT_EQ(said("your_turn"), "-");
  Settle(game);
  EXPECT_EQ(game->State(), TSimonWidget::kInput);
  EXPECT_EQ(said("your_turn"), "1/2");
  Repeat(game);
  // Repeat and two settles finish stage 1 and begin stage 2's show.
  Settle(game);
  Settle(game);
  EXPECT_EQ(game->Stage(), 2);
  EXPECT_EQ(said("watch"), "2/2");
  Settle(game);
  EXPECT_EQ(game->State(), TSimonWidget::kInput);
  EXPECT_EQ(said("your_turn"), "2/2");
}

TEST_F(Simon, AWrongClickDrawsAgainAtTheSameLength) {
  TSimonWidget* game =
      ShowGame(R"(items="a;b;c;d" start_task_size="3" tasks_count="3" snowball="no")");
  // The first click is right, so the wrong one comes after a partial match.
  Settle(game);
  std::vector<std::string> sequence = game->SequenceNames();
  Click(sequence[0]);
  // Anything but the next element is wrong, the background too.
  Click("bg");
  EXPECT_EQ(game->State(), TSimonWidget::kWrong);
  EXPECT_TRUE(game->GetChildren()->GetByName("wrong"));
  EXPECT_FALSE(game->GetChildren()->GetByName("wrong")->IsPaused());
  // A wrong click keeps the length: still three.
  EXPECT_EQ(game->SequenceNames().size(), 3u);
  Settle(game);
  // Once the wrong feedback ends, the game shows a sequence again.
  EXPECT_EQ(game->State(), TSimonWidget::kShow);
  Settle(game);
  EXPECT_EQ(game->Matched(), 0);  // the clicks made before are gone
  EXPECT_EQ(game->Stage(), 1);
}

TEST_F(Simon, OneStageWinsAfterTheFirstSequence) {
  // One element and one stage: a single right click completes the game.
  TSimonWidget* game = ShowGame(R"(items="a;b" start_task_size="1" tasks_count="1")");
  Settle(game);
  Repeat(game);
  Settle(game);
  EXPECT_TRUE(game->IsWon());
  // A normal win leaves need_skip false.
  EXPECT_FALSE(game->GetProperty("need_skip").ToBool());
}

TEST_F(Simon, ShootoutNeverRemovesLockedElements) {
  // Each case lists the elements shootout may never take out; with all three locked nothing can
  // go.
  struct Case {
    const char* locked;
    bool removesSomething;  // when an unlocked element is in the sequence
  } cases[] = {{"a", true}, {"a;b", true}, {"a;b;c", false}};
  for (const Case& c : cases)
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      SetRandomSeed(seed);
      // Eight seeds vary which elements the first sequence holds.
      TSimonWidget* game = ShowGame(
          std::string(
              R"(items="a;b;c" shootout="yes" start_task_size="3" tasks_count="2" locked=")") +
          c.locked + "\"");
      Settle(game);
      std::vector<std::string> sequence = game->SequenceNames();
      // Element names are one letter, so a substring search in the locked list works as a
      // membership test; e.g. "c" is not in "a;b", so a sequence with "c" has a free element.
      bool freeInSequence = std::any_of(
          sequence.begin(), sequence.end(),
          [&](const std::string& e) { return std::string(c.locked).find(e) == std::string::npos; });
      Repeat(game);
      Settle(game);
      const std::vector<std::string>& active = game->ActiveElements();
      for (const char* locked : {"a", "b", "c"}) {
        if (std::string(c.locked).find(locked) == std::string::npos) continue;
        EXPECT_NE(std::find(active.begin(), active.end(), locked), active.end()) << c.locked;
      }
      // An element goes out only when one can: e.g. locked "a;b" with a "c" in the sequence leaves
      // two of three; locked "a;b;c" always leaves three.
      EXPECT_EQ(active.size(), c.removesSomething && freeInSequence ? 2u : 3u) << c.locked << seed;
      // Exactly one "remove_" widget when an element went out, none otherwise.
      EXPECT_EQ(Named(game, "remove_").size(), active.size() == 2u ? 1u : 0u);
      // The kept sequence names only elements still in play.
      for (const std::string& e : game->SequenceNames())
        EXPECT_NE(std::find(active.begin(), active.end(), e), active.end());
    }
}

// index_buffer lists each stage's elements: semicolons part the stages and commas the names within
// one, so stage 1 gets "c" and stage 2 gets "zz,b".
TEST_F(Simon, EachStageDrawsFromItsList) {
  TSimonWidget* game =
      ShowGame(R"(items="a;b;c;d" start_task_size="4" tasks_count="3" index_buffer="c;zz,b")");
  EXPECT_EQ(game->ActiveElements(), (std::vector<std::string>{"c"}));
  // A one-element stage repeats that element for its whole length.
  EXPECT_EQ(game->SequenceNames(), (std::vector<std::string>(4, "c")));
  Settle(game);
  Repeat(game);
  Settle(game);
  // A name that is no item stands for the first item.
  EXPECT_EQ(game->ActiveElements(), (std::vector<std::string>{"a", "b"}));
  // Two settles bring stage 2 to input.
  Settle(game);
  Settle(game);
  Repeat(game);
  Settle(game);
  // Past the lists, the stage keeps its elements.
  EXPECT_EQ(game->Stage(), 3);
  EXPECT_EQ(game->ActiveElements(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Simon, EmptyAndOversizedDataStayPlayable) {
  // No items at all: the sequence holds three empty names, which no element click matches.
  TSimonWidget* game = ShowGame(R"(items="" start_task_size="3" tasks_count="1")");
  EXPECT_EQ(game->SequenceNames(), (std::vector<std::string>(3, "")));
  Settle(game);
  // Clicking "a" cannot match an empty name, so it is wrong.
  Click("a");
  EXPECT_EQ(game->State(), TSimonWidget::kWrong);
  game =
      ShowGame(R"(items="a;b" start_task_size="2000000000" increase="2000000000" tasks_count="2")");
  EXPECT_EQ(game->SequenceNames().size(), size_t(TSimonWidget::kMaxLength));
  // Zero length and zero stages: two settles end play with a win.
  game = ShowGame(R"(items="a;b" start_task_size="0" tasks_count="0")");
  Settle(game);
  Settle(game);
  EXPECT_TRUE(game->IsWon());
}

// A stage's growth at the integer limits: the next stage still waits for its clicks, its
// sequence as long as a sequence can be, or as long as before.
TEST_F(Simon, GrowthAtTheLimitsStillAsksForTheClicks) {
  // INT_MAX as increase clamps stage 2 to kMaxLength; INT_MIN leaves it at 2, the first stage's
  // length.
  struct Case {
    const char* increase;
    size_t length;  // of the second stage
  } cases[] = {{"2147483647", size_t(TSimonWidget::kMaxLength)}, {"-2147483648", 2u}};
  for (const Case& c : cases) {
    TSimonWidget* game =
        ShowGame(std::string(R"(items="a;b" start_task_size="2" tasks_count="3" increase=")") +
                 c.increase + "\"");
    Settle(game);
    Repeat(game);
    Settle(game);
    EXPECT_EQ(game->Stage(), 2) << c.increase;
    EXPECT_EQ(game->SequenceNames().size(), c.length) << c.increase;
    // Two settles with no clicks: stage 2 must still wait, neither completed nor won.
    Settle(game);
    Settle(game);
    EXPECT_EQ(game->Stage(), 2) << c.increase;
    EXPECT_FALSE(game->IsWon()) << c.increase;
  }
}

}  // namespace
