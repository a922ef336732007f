// The play screen's mini-games, approaches, amulet and level end.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Params.h"
#include "tests/support/PlayScreenFixture.h"

namespace {

using Ids = std::vector<std::string>;

// Fixture for the level tests: every level starts timed with 300000 ms and a participant and scene
// set, and helpers add mini-game widgets, count sounds by exact name and read what an opened
// screen was shown with.
class GameScreenGameLevel : public PlayScreenFixture {
 protected:
  void StartWith(const std::string& params = {}, int type = 0,
                 const std::string& attrs = "play_mode=\"0\"") {
    // The participant given here is "bastien", yet the statistics test expects "odile" from the
    // show parameters, so this value must lose to them; "room" is the scene the half-played-level
    // tests look up.
    Progress(type, Param("given_time", "300000") + params, attrs,
             Param("participant", "bastien") + Param("scenename", "room"));
    ASSERT_TRUE(StartLevel());
  }
  // A mini-game stand-in with the protocol's properties.
  Ref<IWidget> AddMiniGame(const std::string& group, const std::string& name,
                           const std::string& hint, bool win = false) {
    Ref<IWidget> game = AddObject(group, name, 5, 20, 20, 100, 100);
    // The empty object-definition value, need_skip=1 and win are what the screen reads from a
    // mini-game; need_skip=1 is what makes the skip button appear, and win=true marks the game
    // solved, so the hint goes past it.
    game->SetExtraParam(TTv2GameplayScreen::kObjectDefParam, Variant());
    game->SetExtraParam("need_skip", Variant(1));
    game->SetExtraParam("win", Variant(win));
    // An empty hint leaves instance_hint unset rather than set to "", which is the case the
    // no-quest test relies on.
    if (!hint.empty()) game->SetExtraParam("instance_hint", Variant(hint));
    return game;
  }
  // Counts exact names, unlike the prefix count in the clicks tests, so "sound_level_complete"
  // does not also match "sound_level_complete_voodoo".
  int Count(const std::string& sound) {
    return int(std::count(engine->playedSounds.begin(), engine->playedSounds.end(), sound));
  }
  // Null when no screen with that id is open, so an ASSERT_TRUE on the result catches a statistics
  // screen that never opened.
  Ref<IParamCollection> Shown(const std::string& id) {
    TestGameScreen* shown = Screen(id);
    return shown ? shown->GetShowParams() : nullptr;
  }
};

// The text is 100 wide and the left border 8, so the button starts at -50 - 8 = -58 and its text
// at 8 inside it, which is -50, level with the middle pieces; the bar is 143 wide and half of
// that, 71.5, is kept as -71.
TEST_F(GameScreenGameLevel, SkipButtonIsLaidOutAroundItsText) {
  StartWith();
  AddMiniGame("objects_group", "minigame_pick", "mg_hint_pick");
  screen->Features().miniGames.UpdateSkipButtons();
  Ref<IWidget> skip = W("ui_group/button_skip");
  ASSERT_TRUE(skip->IsVisible());
  EXPECT_FALSE(W("ui_group/button_skip_level")->IsVisible());
  struct Case {
    const char* child;
    double left;
  };
  const Case cases[] = {
      {"button", -58},  // -w/2 less the left border's width
      {"middle_background", -50},
      {"middle_border", -50},
      {"left_background", -62},
      {"left_border", -58},
      {"right_background", 49},
      {"right_border", 49},
      {"bar", -71},
      {"bar_fin", -71},
  };
  for (const Case& c : cases)
    EXPECT_EQ(skip->FindWidget(c.child)->GetAnchorLeft(), c.left) << c.child;
  EXPECT_EQ(skip->FindWidget("button/text")->GetAnchorLeft(), 8);
  EXPECT_EQ(skip->FindWidget("button/text")->GetWidth(), 100);
  EXPECT_EQ(skip->FindWidget("middle_border")->GetWidth(), 100);
  EXPECT_EQ(skip->FindWidget("bar_fin")->GetWidth(), 143);
  EXPECT_EQ(skip->FindWidget("akkumulate")->GetProperty("value").ToDouble(), 143);
  // Three "../" climb from the button to the screen root; the list then clears the game's
  // need_skip and hides the button itself.
  EXPECT_EQ(skip->FindWidget("button")->GetProperty("props_to_change").ToString(),
            "\\../../../objects_group/minigame_pick/need_skip=0;\\visible=0");
}

// A paused game offers no skip at all, while need_skip_level swaps the game's skip button for the
// level's.
TEST_F(GameScreenGameLevel, PausedOrSolvedGamesOfferNoSkip) {
  StartWith();
  Ref<IWidget> game = AddMiniGame("objects_group", "minigame_pick", "mg_hint_pick");
  game->SetPaused(true);
  screen->Features().miniGames.UpdateSkipButtons();
  EXPECT_FALSE(W("ui_group/button_skip")->IsVisible());
  game->SetPaused(false);
  game->SetExtraParam("need_skip_level", Variant(1));
  screen->Features().miniGames.UpdateSkipButtons();
  EXPECT_FALSE(W("ui_group/button_skip")->IsVisible());
  EXPECT_TRUE(W("ui_group/button_skip_level")->IsVisible());
}

// The skip control sends a plain click: the screen applies its list as the button
// would, then hides the skip buttons.
TEST_F(GameScreenGameLevel, SkipPressSkipsTheGameInTheOpenApproach) {
  StartWith();
  AddApproach("cupboard");
  Ref<IWidget> game = AddMiniGame("approaches_group/cupboard", "minigame_pick", "mg_hint_pick");
  screen->OpenApproach("cupboard", 0);
  ASSERT_EQ(screen->GetOpenApproach(), W("approaches_group/cupboard"));
  Ref<IWidget> button = W("ui_group/button_skip/button");
  EXPECT_EQ(button->GetProperty("props_to_change").ToString(),
            "\\../../../../approaches_group/cupboard/minigame_pick/need_skip=0;\\visible=0");
  // Event 1 is the plain click; the screen applies the list itself, so the game's value keeps the
  // list's trailing separator, "0;".
  screen->OnWidgetEvent(button.get(), 1, 0);
  EXPECT_EQ(game->GetProperty("need_skip").ToString(), "0;");
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(W("ui_group/button_skip")->IsVisible());
}

// The quest caption is the hint key wrapped in % for translation; the scene stays paused while it
// shows, and the key is kept in the in-memory list with its separator, which is what stops a
// second showing.
TEST_F(GameScreenGameLevel, QuestShowsOncePerPlayAndAgainAfterARestart) {
  StartWith();
  AddApproach("cupboard");
  AddMiniGame("approaches_group/cupboard", "minigame_pick", "mg_hint_pick");
  screen->OpenApproach("cupboard", 0);
  Ref<IWidget> quest = W("animation_group/task_quest");
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->GetProperty("caption").ToString(), "%mg_hint_pick%");
  EXPECT_TRUE(W("objects_group")->IsPaused());
  EXPECT_EQ(progress->GetTempList(), "mg_hint_pick;");
  // The quest widget is killed and a frame run so the screen sees it gone before the close-up is
  // toggled.
  quest->SetDead(true);
  Frame(16);
  screen->OpenApproach("cupboard", 0);  // closes it
  EXPECT_FALSE(screen->GetOpenApproach());
  screen->OpenApproach("cupboard", 0);
  EXPECT_FALSE(W("animation_group/task_quest")) << "once per play";
  // Emptying the list and reopening the close-up is what lets the quest show again.
  screen->ResetTaskProgress();
  EXPECT_EQ(progress->GetTempList(), "");
  screen->Features().approaches.Close();
  screen->OpenApproach("cupboard", 0);
  EXPECT_TRUE(W("animation_group/task_quest")) << "after a restart it shows again";
}

// With no key there is no quest to wait for, so the close-ups take the mouse at once and nothing
// is recorded or hinted.
TEST_F(GameScreenGameLevel, GameWithoutHintKeyShowsNoQuest) {
  StartWith();
  AddApproach("chest");
  AddMiniGame("approaches_group/chest", "minigame_jigsaw", "");
  screen->OpenApproach("chest", 0);
  EXPECT_FALSE(W("animation_group/task_quest"));
  EXPECT_TRUE(W("approaches_group")->IsMouseStop()) << "nothing waits for a quest";
  EXPECT_EQ(progress->GetTempList(), "");
  EXPECT_FALSE(screen->Features().miniGames.Hint());
}

// The unsolved game's hint text is shown instead of a scene hint, and the hint counter stays at 0.
TEST_F(GameScreenGameLevel, HintButtonFirstHintsTheUnsolvedGame) {
  StartWith();
  AddMiniGame("objects_group", "minigame_pick", "mg_hint_pick");
  AddMiniGame("objects_group", "minigame_done", "mg_hint_done", true);
  screen->UseHint();
  EXPECT_EQ(manager->calls.back(), "ShowHintText(mg_hint_pick)");
  EXPECT_EQ(screen->Features().hint.Used(), 0);
}

// With a 1500 ms delay, 1000 + 499 ms is still 1 ms short; the next 1 ms opens it.
TEST_F(GameScreenGameLevel, DelayedApproachOpensOnce) {
  StartWith();
  AddApproach("cupboard");
  screen->OpenApproach("cupboard", 1500);
  Frame(1000);
  Frame(499);
  EXPECT_FALSE(screen->GetOpenApproach());
  Frame(1);
  ASSERT_TRUE(screen->GetOpenApproach());
  EXPECT_TRUE(W("approach_obscuring_widget")->IsVisible());
  screen->Features().approaches.Close();
  EXPECT_FALSE(screen->GetOpenApproach());
  EXPECT_FALSE(W("approaches_group")->IsVisible());
  // Three more seconds pass after the close and it stays closed, while the queue still holds its
  // one entry.
  for (int i = 0; i < 3; ++i) Frame(1000);
  EXPECT_FALSE(screen->GetOpenApproach()) << "entries stay queued but run once";
  EXPECT_EQ(screen->Features().delayed.Count(), 1);
}

// A close-up its own data hides (a won game's feedback) is closed at the next update: the
// scene takes the presses again, with nothing left paused or darkened and no skip offered.
TEST_F(GameScreenGameLevel, HiddenApproachIsClosedAtTheNextUpdate) {
  // The game's skip button shows once the quest is gone; hiding the close-up's own widget must
  // then undo all of it at the next frame, not just the open state.
  StartWith();
  AddApproach("cupboard");
  AddApproach("chest");
  AddMiniGame("approaches_group/cupboard", "minigame_pick", "mg_hint_pick");
  screen->OpenApproach("cupboard", 0);
  W("animation_group/task_quest")->SetDead(true);
  Frame(16);
  ASSERT_TRUE(W("ui_group/button_skip")->IsVisible());
  W("approaches_group/cupboard")->SetVisible(false);
  Frame(16);
  EXPECT_FALSE(screen->GetOpenApproach());
  EXPECT_FALSE(W("approaches_group")->IsVisible());
  EXPECT_FALSE(W("approach_obscuring_widget")->IsVisible());
  EXPECT_FALSE(W("objects_group")->IsPaused());
  EXPECT_FALSE(W("ui_group/button_skip")->IsVisible());
  screen->OpenApproach("chest", 0);
  Frame(16);
  EXPECT_EQ(screen->GetOpenApproach(), W("approaches_group/chest")) << "a shown one stays";
}

// Twenty queued entries leave the store at 22 slots; the show asked for with a 100 ms delay makes
// the hidden widget visible after a 100 ms frame.
TEST_F(GameScreenGameLevel, DelayedQueueGrowsBeforeItFills) {
  StartWith();
  Ref<IWidget> bats = AddObject("objects_group", "bats", 5, 10, 10);
  for (int i = 0; i < 20; ++i) screen->QueueDelayedAction(bats, true, false, 100);
  EXPECT_EQ(screen->Features().delayed.Entries().size(), 22u);
  bats->SetVisible(false);
  Frame(100);
  EXPECT_TRUE(bats->IsVisible());
}

// Hiding also pauses the widget, and showing a hidden kind-4 widget only gives it the mouse;
// SwitchWidget finds "door" by name with no parent passed.
TEST_F(GameScreenGameLevel, SceneWidgetSwitches) {
  StartWith();
  Ref<IWidget> door = AddObject("objects_group", "door", 5, 10, 10);
  Ref<IWidget> key = AddObject("objects_group", "key", 4, 50, 10);
  key->SetVisible(false);
  key->SetMouseStop(false);
  screen->ShowSceneWidget(door, false);
  EXPECT_FALSE(door->IsVisible());
  EXPECT_TRUE(door->IsPaused());
  screen->ShowSceneWidget(key, true);
  EXPECT_FALSE(key->IsVisible()) << "a hidden disposable object only takes the mouse";
  EXPECT_TRUE(key->IsMouseStop());
  screen->SwitchWidget(nullptr, "door", false, true, 0, "");
  EXPECT_TRUE(door->IsVisible());
}

// The level falls linearly from 255 at the target to 0 at 110 px: at 55 px it is 255 × (1 −
// 55/110) = 127.5, kept as 128, and anything past 110 stays 0.
TEST_F(GameScreenGameLevel, AmuletDarknessFollowsTheDistance) {
  struct Case {
    int dx;
    double level;
  };
  // The widget keeps whole levels: 127.5 is kept as 128.
  const Case cases[] = {{0, 255}, {55, 128}, {110, 0}, {200, 0}};
  StartWith("", 0);
  Ref<IWidget> mask = AddObject("ui_group", "color_mask", 5, 0, 0, 100, 4);
  Ref<IWidget> doll = AddObject("objects_group", "doll", 7, 300, 300);
  screen->EnableAmulet(doll);
  EXPECT_TRUE(W("ui_group/button_amulet")->IsEnabled());
  screen->StartAmulet();
  EXPECT_TRUE(screen->IsAmuletActive());
  EXPECT_FALSE(W("ui_group/button_amulet")->IsVisible());
  EXPECT_TRUE(W("ui_group/button_amulet_return")->IsVisible());
  for (const Case& c : cases) {
    screen->Features().amulet.UpdateDarkness({300 + c.dx, 300});
    EXPECT_DOUBLE_EQ(doll->GetProperty("transparentlevel").ToDouble(), c.level) << c.dx;
  }
  // After the last case the press was at x 500, so the darkness sits 100 left and 50 above it:
  // 400, 250.
  Ref<IWidget> darkness = W("amulet_darkness");
  EXPECT_EQ(darkness->GetAnchorLeft(), 500 - 100);
  EXPECT_EQ(darkness->GetAnchorTop(), 300 - 50);
  // A press far outside is clamped to x -421 and y 768 + 282 = 1050 before the same 100 and 50
  // offsets are taken.
  screen->Features().amulet.UpdateDarkness({-900, 5000});
  EXPECT_EQ(darkness->GetAnchorLeft(), -421 - 100);
  EXPECT_EQ(darkness->GetAnchorTop(), 768 + 282 - 50);

  // A target outside the view counts as 1310 away: the mask, 100 px wide, is read at its
  // last column.
  Ref<IWidget> away = AddObject("left_part/objects_group", "doll_away", 7, 300, 300);
  // The new target lies under left_part, which is hidden in a kind-0 level, so it counts as 1310
  // away and reads 0.
  screen->EnableAmulet(away);
  screen->Features().amulet.UpdateDarkness({300, 300});
  EXPECT_EQ(away->GetProperty("transparentlevel").ToDouble(), 0);
  EXPECT_TRUE(screen->Features().amulet.IsMode());
  screen->StopAmulet();
  EXPECT_FALSE(screen->Features().amulet.IsMode());
  EXPECT_TRUE(W("ui_group/button_amulet")->IsVisible());
}

// With the win factory set, winning completes the task, plays the voodoo completion sound and
// blocks input, but the obscuring widget stays hidden.
TEST_F(GameScreenGameLevel, WonLevelOpensTheStatisticsAfterTheWinAnimation) {
  StartWith(Param("level_statistic", "normal") +
            Param("ingame_win_factory", "win_first_date_level_anim"));
  Ref<IWidget> doll = AddObject("objects_group", "doll", 7, 300, 300);
  screen->EnableAmulet(doll);
  screen->LevelWon();
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_TRUE(W("animation_group/win_level_anim"));
  EXPECT_EQ(Count("sound_level_complete_voodoo"), 1);
  EXPECT_TRUE(screen->IsInputBlocked());
  EXPECT_FALSE(W("obscuring_widget")->IsVisible()) << "the obscuring switch is off";

  // The 250 points are handed to the statistics screen, so the shown score is 0 once they are
  // written.
  screen->AddScores(250);
  screen->WriteLevelStatistics(true);
  ASSERT_EQ(Stack(), (Ids{"GS_Game", "GS_LevelStat"}));
  Ref<IParamCollection> stat = Shown("GS_LevelStat");
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->GetValue("scores").ToInt(), 250);
  EXPECT_EQ(stat->GetValue("time").ToInt(), 0);
  EXPECT_TRUE(stat->GetValue("complete").ToBool());
  EXPECT_EQ(stat->GetValue("level_statistic").ToString(), "normal");
  EXPECT_EQ(stat->GetValue("tasktype").ToInt(), 0);
  EXPECT_EQ(stat->GetValue("task").ToString(), "t");
  EXPECT_EQ(stat->GetValue("participant").ToString(), "odile") << "the show parameter wins";
  EXPECT_EQ(stat->GetValue("object_names").ToString(), ";");
  EXPECT_EQ(stat->GetValue("hints_used").ToInt(), 0);
  EXPECT_EQ(stat->GetValue("wrong_clicks").ToInt(), 0);
  EXPECT_EQ(screen->Features().scores.Shown(), 0);

  // Closing the statistics either starts the close animation or, once its scenario has run,
  // empties the stack; either outcome passes.
  CloseTop();
  Frame(16);
  // The first close plays the close animation; its scenario closes for good.
  ASSERT_TRUE(W("animation_group/close_gamescreen_anim") || Stack() == Ids{});
}

// The statistics screen is already on the stack, so the show is refused; shown plus pending, less
// the saved total, must still be the 250, with the sum widened to 64 bits before it is clamped.
TEST_F(GameScreenGameLevel, RefusedStatisticsKeepThePoints) {
  StartWith();
  screen->AddScores(250);
  game->ShowScreen("GS_LevelStat", nullptr);  // already on the stack: the next show is refused
  Frame(16);
  screen->WriteLevelStatistics(true);
  EXPECT_EQ(SaturateInt32(int64_t(screen->Features().scores.Shown()) +
                          screen->Features().scores.Pending()) -
                progress->GetScores(),
            250);
}

// Given 2147483647 with 1000 paid and 29000 banked: (2147483647 + 29000 − 2147482647) / 1000 = 30,
// and the first sum overflows 32 bits.
TEST_F(GameScreenGameLevel, StatisticsTimeCountsTheBankInSixtyFourBits) {
  StartWith(Param("given_time", "2147483647"));
  screen->TickTimer(30000);  // 1000 paid, 29000 banked
  screen->WriteLevelStatistics(false);
  Ref<IParamCollection> stat = Shown("GS_LevelStat");
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->GetValue("time").ToInt(), 30) << "(given + bank - timer) / 1000";
  EXPECT_FALSE(stat->GetValue("complete").ToBool());
}

// With no statistics the win goes straight to the close animation and the scene's own completion
// sound; the second phase closes the screen with a copy, so "show_diary" never reaches the saved
// task.
TEST_F(GameScreenGameLevel, TaskWithoutStatisticsClosesInTwoPhasesWithACopy) {
  StartWith(Param("levelstat_after_task", "no") + Param("end_screen_name", "GS_Comics_match") +
            Param("sound_complete_scene", "sound_special_win"));
  screen->LevelWon();
  EXPECT_EQ(Stack(), (Ids{"GS_Game"})) << "no statistics screen";
  EXPECT_TRUE(W("animation_group/close_gamescreen_anim"));
  EXPECT_EQ(Count("sound_special_win"), 1);
  screen->CloseGameScreen(task->GetParams());
  Frame(16);
  EXPECT_EQ(Stack(), (Ids{}));
  EXPECT_FALSE(task->GetParams()->FindParam(Variant("show_diary")))
      << "the saved task keeps its own parameters";
}

// A find-places win plays its animation and blocks input with no factory set.
TEST_F(GameScreenGameLevel, FindPlacesWinBlocksInputDirectly) {
  StartWith({}, 4);
  screen->LevelWon();
  EXPECT_TRUE(W("animation_group/win_first_date_level_anim"));
  EXPECT_TRUE(screen->IsInputBlocked());
  EXPECT_EQ(Count("sound_level_complete"), 1);
}

TEST_F(GameScreenGameLevel, StatisticsClosedCompletedClosesNotCompletedRestarts) {
  // On a completed close the journal note is added, the chosen gifts are cleared and the diary
  // shines.
  StartWith(Param("journal_note_on_end_task", "note_lantern") + Param("select_scene", "gift"));
  progress->SetChosenGifts("ring");
  screen->LevelWon();
  screen->WriteLevelStatistics(true);
  CloseTop();
  EXPECT_EQ(progress->GetJournal(), "note_lantern;");
  EXPECT_EQ(progress->GetChosenGifts(), "");
  EXPECT_TRUE(W("ui_group/diary_shine"));
  EXPECT_TRUE(W("animation_group/close_gamescreen_anim") || Stack().empty());

  // A fresh manager is needed because the next start creates a new screen; a lost level's
  // statistics then lead to loading it again.
  manager = TAbstractObject::Create<PlayLevelManager>();
  TestPlayScreen::nextLevelManager = Ref<ILevelManager>(manager.get());
  StartGame();
  StartWith();
  screen->LevelFailed();
  screen->WriteLevelStatistics(false);
  CloseTop();
  EXPECT_EQ(Stack(), (Ids{"GS_Game", "GS_LevelLoading"})) << "played again";
}

// Skipping activates each object, including the one under left_part (two activations in all), and
// then wins the level.
TEST_F(GameScreenGameLevel, SkipLevelActivatesEverythingAndWins) {
  StartWith();
  AddObject("objects_group", "cup", 0, 100, 100);
  AddObject("left_part/objects_group", "lamp", 1, 100, 100);
  screen->OnWidgetEvent(W("ui_group/button_skip_level/button").get(), 1, 0);
  EXPECT_EQ(std::count_if(manager->calls.begin(), manager->calls.end(),
                          [](const std::string& c) { return c.rfind("AfterActivation", 0) == 0; }),
            2);
  EXPECT_TRUE(task->IsCompleted());
}

}  // namespace
