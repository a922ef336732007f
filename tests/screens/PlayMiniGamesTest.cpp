// The play screen's mini-games: their hints, the skip control, the whole level skipped,
// and the quest text that pauses the scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/WidgetClasses.h"
#include "tests/support/PlayScreenFixture.h"
#include "widgets/FlashScenario.h"
#include "widgets/TextWidget.h"

namespace {

// Mini-games are objects of type 5, 100 by 100 at (20, 20), in the scene's group. The manager
// records each call it gets as text.
class PlayMiniGames : public PlayScreenFixture {
 protected:
  void StartTimed() {
    Progress(0, Param("given_time", "300000"));
    ASSERT_TRUE(StartLevel());
  }
  TPlayMiniGames& Games() { return screen->Features().miniGames; }
  // The "win" param marks a game solved. An empty hint leaves instance_hint unset, and that param
  // is the key the hint looks for.
  Ref<IWidget> AddGame(const std::string& name, const std::string& hint, bool win) {
    Ref<IWidget> game = AddObject("objects_group", name, 5, 20, 20, 100, 100);
    game->SetExtraParam("win", Variant(win));
    if (!hint.empty()) game->SetExtraParam("instance_hint", Variant(hint));
    return game;
  }
  std::vector<std::string> Calls(const std::string& prefix) {
    // Since rfind searches from position 0 only, it keeps just the calls that begin with the
    // prefix.
    std::vector<std::string> found;
    for (const std::string& call : manager->calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
};

// With only a solved game, the hint has nothing to show. Afterwards each unsolved game with a key
// gets ShowHintText, in the order added. The one without a key is passed over.
TEST_F(PlayMiniGames, EveryUnsolvedGameWithAKeyTakesTheHint) {
  StartTimed();
  AddGame("minigame_solved", "mg_solved", true);
  EXPECT_FALSE(Games().Hint());
  AddGame("minigame_a", "mg_a", false);
  AddGame("minigame_nokey", "", false);
  AddGame("minigame_b", "mg_b", false);
  EXPECT_TRUE(Games().Hint());
  EXPECT_EQ(Calls("ShowHintText"),
            (std::vector<std::string>{"ShowHintText(mg_a)", "ShowHintText(mg_b)"}));
}

// The menu button is not the skip's control, so its press falls through. The skip group's own
// button answers and writes the group's name into the out parameter.
TEST_F(PlayMiniGames, OnlyTheSkipButtonsOwnControlSkips) {
  StartTimed();
  std::string group;
  Ref<IWidget> menu = W("ui_group/buttons/button_menu");
  EXPECT_FALSE(Games().SkipPress(menu.get(), group));
  Ref<IWidget> control = W("ui_group/button_skip_level/button");
  // A props_to_change entry is a path and a value after a backslash. Here it hides the control
  // itself.
  control->SetProperty("props_to_change", Variant("\\visible=0"));
  EXPECT_TRUE(Games().SkipPress(control.get(), group));
  EXPECT_EQ(group, "button_skip_level");
  EXPECT_FALSE(control->IsVisible()) << "its list of changes is applied";
}

// The skip's list solves the game (here its "win" set straight); its win feedback then
// shows the skip's own text and door frame, while a game already solved keeps its own.
TEST_F(PlayMiniGames, AGameTheSkipSolvesTakesItsSkippedFeedback) {
  StartTimed();
  // This generic lambda builds a widget of the class the null pointer stands for, adds it under
  // the owner's path and returns it as an IWidget.
  auto add = [&]<class Widget>(Widget*, const std::string& owner, const std::string& name) {
    Ref<Widget> widget = TAbstractObject::Create<Widget>();
    widget->SetName(name);
    W(owner)->GetChildren()->Add(Ref<IWidget>(widget.get()));
    return Ref<IWidget>(widget.get());
  };
  auto addGroup = [&](const std::string& owner, const std::string& name) {
    return add(static_cast<TGroupWidget*>(nullptr), owner, name);
  };
  // The two games differ only in "win": minigame_done is solved before the press, minigame_skipped
  // is not. Each win group has a door scenario with skipped_value, a text with skipped_text, and a
  // show scenario with neither.
  for (const char* name : {"minigame_skipped", "minigame_done"}) {
    Ref<IWidget> game = addGroup("objects_group", name);
    game->SetExtraParam("win", Variant(std::string(name) == "minigame_done"));
    const std::string win = std::string("objects_group/") + name;
    addGroup(win, "win");
    add(static_cast<TFlashScenario*>(nullptr), win + "/win", "door")
        ->SetExtraParam("skipped_value", Variant("str:96;str:0"));
    add(static_cast<TTextWidget*>(nullptr), win + "/win", "text")
        ->SetExtraParam("skipped_text", Variant("Skipped"));
    add(static_cast<TFlashScenario*>(nullptr), win + "/win", "show");
  }
  Ref<IWidget> control = W("ui_group/button_skip/button");
  // The change reaches the skipped game by a path relative to the control and sets its win.
  control->SetProperty("props_to_change",
                       Variant("\\../../../objects_group/minigame_skipped/win=1"));
  std::string group;
  ASSERT_TRUE(Games().SkipPress(control.get(), group));
  ASSERT_TRUE(
      W("objects_group/minigame_skipped")->GetPropertyDef("win", Variant(false)).ToBool(false));
  // The door's value is skipped_value with each "str:" prefix dropped, so "str:96;str:0" reads
  // "96;0".
  EXPECT_EQ(
      W("objects_group/minigame_skipped/win/door")->GetPropertyDef("value", Variant("")).ToString(),
      "96;0");
  EXPECT_EQ(
      W("objects_group/minigame_skipped/win/text")->GetPropertyDef("text", Variant("")).ToString(),
      "Skipped");
  EXPECT_EQ(
      W("objects_group/minigame_skipped/win/show")->GetPropertyDef("value", Variant("")).ToString(),
      "")
      << "a part with neither keeps its own";
  for (const char* part : {"door", "text"})
    EXPECT_EQ(W(std::string("objects_group/minigame_done/win/") + part)
                  ->GetPropertyDef(part == std::string("door") ? "value" : "text", Variant(""))
                  .ToString(),
              "")
        << "a game solved before the press is not marked skipped";
}

// There is one object in each of the three object groups. The AfterActivation calls follow the
// order main, left, right.
TEST_F(PlayMiniGames, SkippingTheLevelActivatesEveryObjectInEveryGroup) {
  StartTimed();
  AddObject("objects_group", "cup", 0, 20, 20);
  AddObject("left_part/objects_group", "fork", 0, 20, 20);
  AddObject("right_part/objects_group", "knife", 0, 20, 20);
  Games().ActivateAll();
  std::vector<std::string> calls = Calls("AfterActivation");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("cup"), std::string::npos);
  EXPECT_NE(calls[1].find("fork"), std::string::npos);
  EXPECT_NE(calls[2].find("knife"), std::string::npos);
}

// While the quest text shows, the objects are paused, the close-ups stop taking the mouse, and the
// timer stands still.
TEST_F(PlayMiniGames, AQuestTextPausesTheSceneUntilItIsGone) {
  StartTimed();
  Ref<IWidget> quest = screen->CreateWidget("task_quest", nullptr);
  Games().ShowQuest(quest);
  EXPECT_TRUE(Games().IsQuestShowing());
  EXPECT_TRUE(W("objects_group")->IsPaused());
  EXPECT_FALSE(W("approaches_group")->IsMouseStop());
  const int32_t timer = screen->Features().timer.Value();
  screen->TickTimer(500);
  EXPECT_EQ(screen->Features().timer.Value(), timer) << "the time stands while it shows";
  Games().WatchQuest();
  EXPECT_TRUE(Games().IsQuestShowing());
  // WatchQuest ends the quest only once it is marked dead and removed from the animation group.
  // While it lives, a watch leaves it showing.
  quest->SetDead(true);
  W("animation_group")->GetChildren()->RemoveDead();
  Games().WatchQuest();
  EXPECT_FALSE(Games().IsQuestShowing());
  EXPECT_FALSE(W("objects_group")->IsPaused());
  EXPECT_TRUE(W("approaches_group")->IsMouseStop());
}

}  // namespace
