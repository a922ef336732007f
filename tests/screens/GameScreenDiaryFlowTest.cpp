// The diary's story flow: starting tasks, settling them, stages and cases, the reset, and
// the results of the screens it opens.

#include <gtest/gtest.h>

#include <climits>

#include "foundation/MultiLanguages.h"
#include "tests/screens/DiaryTestSupport.h"
#include "tests/support/WarningCapture.h"

using namespace diary_test;

namespace {

// The score the story's screens tell is grouped as the game's language groups it.
class DiaryFlow : public DiaryFixture {
 protected:
  // Grouping with "," makes the final comic's score of 43210 read "43,210".
  DiaryFlow() { MultiLanguages()->SetString("thousand_separator", ","); }
};

// One case, one stage, three open tasks. Their scenes, market, garden and atelier, all lie in
// OpenDiary's default scene list, so the first press of "button_start" closes the diary with t1
// and needs no picker or start screen.
const std::string kPlain =
    Story(Case("c1", Stage("s1", Task("t1", {{"scenename", "market"}}) +
                                     Task("t2", {{"scenename", "garden"}}) +
                                     Task("t3", {{"scenename", "atelier"}}))));

}  // namespace

// Table-driven: each row builds a fresh game whose stage holds the row's t1 followed by a
// completed t9, so t1 is the only task left open.
TEST_F(DiaryFlow, StartTaskOpensAStartScreenOnceAndClosesWithTheTaskToPlay) {
  struct Row {
    const char* what;
    // The XML of t1, built with Task.
    std::string task;
    // What one press of "button_start" leads to: the screen shown over the diary, or the
    // diary's result ("-" while it stays).
    const char* shown;
    // "" is an empty result, which GameResult gives once the diary has closed with nothing to
    // describe.
    const char* result;
  };
  // In the "no scene" row, t1 has no scenename and t9 is done, so the diary closes with an empty
  // result. In the last row both tasks are done, so the press changes nothing and the diary stays.
  const Row cases[] = {
      {"a start screen opens first",
       Task("t1", {{"scenename", "market"}, {"start_screen_name", "GS_TaskStart"}}), "GS_TaskStart",
       "-"},
      {"no start screen named: the task starts", Task("t1", {{"scenename", "market"}}), "",
       "case=c1;stage=s1;task=t1;participant=Bastien;play_mode=0;"},
      {"start screen switched off",
       Task("t1", {{"scenename", "market"},
                   {"show_start_screen", "no"},
                   {"start_screen_name", "GS_TaskStart"}}),
       "", "case=c1;stage=s1;task=t1;participant=Bastien;play_mode=0;"},
      {"the scene is picked first",
       Task("t1", {{"scenename", "market"}, {"select_scene_names", "garden;atelier;"}}),
       "GS_SelectScene", "-"},
      {"no scene: done without play (and said)", Task("t1", {{"caption", "Letter"}}), "", ""},
      {"every task done: nothing selected", Task("t1", {{"scenename", "market"}}, true), "", "-"},
  };
  for (const Row& c : cases) {
    TestParticipantPage::taskParticipants["t1"] = "Bastien";
    ASSERT_TRUE(OpenDiary(
        Story(Case("c1", Stage("s1", c.task + Task("t9", {{"scenename", "garden"}}, true))))));
    // Empties the log of the opening, so Shown below counts only what this press opened.
    TakeLog();
    Click("button_start");
    EXPECT_EQ(GameResult(), c.result) << c.what;
    // An empty shown string means the press must open neither the start screen nor the scene
    // picker.
    if (*c.shown) {
      EXPECT_EQ(Stack().back(), c.shown) << c.what;
      // Only the start screen is remembered as pending; the scene picker is not, so its row
      // expects "".
      EXPECT_EQ(diary->GetPendingScreenName(),
                std::string(c.shown == std::string("GS_TaskStart") ? "GS_TaskStart" : ""))
          << c.what;
    } else {
      EXPECT_EQ(Shown("GS_TaskStart") + Shown("GS_SelectScene"), 0) << c.what;
    }
    // Dropping the game makes the next OpenDiary start a new one with the next row's story.
    game->Done();
    game = nullptr;
  }
}

// The player leaves a level for the menu, wins the task on the town map, then opens the
// diary again: what the map stored stands; the diary's older copy is not written over it.
TEST_F(DiaryFlow, ATaskWonOnTheTownMapStaysDoneWhenTheDiaryOpensAgain) {
  // Runs twice: once with the game's "user_game_data" parameter cleared after the map stored, once
  // with the diary's copy still held by the game.
  for (bool mapTookOver : {true, false}) {
    SCOPED_TRACE(mapTookOver ? "the map withdrew the progress" : "the diary's is still out");
    ASSERT_TRUE(OpenDiary(kPlain));
    Click("button_start");
    ASSERT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
    // The player quits the level for the menu.
    ASSERT_TRUE(game->CloseScreen(Slave("GS_Game"), ParamsFromString("user_quit=yes")));
    // A second progress object, attached to the same profile, stands for the town map: it marks t1
    // done and stores that into the profile.
    Ref<TUserGameData> map = TAbstractObject::Create<TUserGameData>();
    map->AttachProfile(game->GetUserProfiles()->GetCurrent());
    map->GetCases()->GetItem(Variant("c1"))->GetStages()->GetItem(Variant("s1"))
        ->GetTasks()->GetItem(Variant("t1"))->SetCompleted(true);
    map->StoreToProfile(game.get());
    if (mapTookOver) game->SetParamValue("user_game_data", Variant::Null());
    ASSERT_TRUE(game->ShowScreen("GS_Game", nullptr));
    game->ShowScreen("GS_Diary", ParamsFromString("show_diary=1"));
    ASSERT_TRUE(FindTask("c1", "s1", "t1"));
    // Still out, the diary's copy is the newest one the game knows and is stored first.
    EXPECT_EQ(FindTask("c1", "s1", "t1")->IsCompleted(), mapTookOver);
    // With the map's record standing, t1 is done and the diary moves on to t2.
    EXPECT_EQ(diary->GetCurrentTaskName(), mapTookOver ? "t2" : "t1");
    // The map's object is released before the game is torn down.
    map->ReleaseLinks();
    game->Done();
    game = nullptr;
  }
}

// A level the town map started has no diary of its own: the diary button shows the story
// that level plays, its places and its Play, instead of an empty page.
TEST_F(DiaryFlow, TheDiaryOverALevelOfTheTownMapShowsThatStory) {
  // Opened with "tab=3" and no "user_game_data" in the game, the diary has no progress of its own.
  ASSERT_TRUE(OpenDiary(kPlain, "tab=3"));
  EXPECT_FALSE(Progress());
  game->CloseScreen(diary, nullptr);
  Ref<TUserGameData> map = TAbstractObject::Create<TUserGameData>();
  map->AttachProfile(game->GetUserProfiles()->GetCurrent());
  // The map's progress object itself is handed to the game, and the check below expects the diary
  // to use that same object rather than a copy.
  game->SetParamValue("user_game_data", Variant(Ref<IInterface>(map.get())));
  game->ShowScreen("GS_Diary", ParamsFromString("tab=3"));
  EXPECT_EQ(Progress().get(), static_cast<IUserGameData*>(map.get()));
  EXPECT_EQ(diary->GetCurrentTaskName(), "t1");
  // The current task is built by the "selected_task_label" factory and the others by "task_label",
  // hence selected_t1 and label_t2.
  EXPECT_TRUE(Find("GS_Diary", "page_tasks/labels_group/selected_t1"));
  EXPECT_TRUE(Find("GS_Diary", "page_tasks/labels_group/label_t2"));
  Click("button_start");
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
}

TEST_F(DiaryFlow, ClosingTheStartScreenStartsTheTaskAndItIsNotShownAgain) {
  ASSERT_TRUE(OpenDiary(
      Story(Case("c1", Stage("s1", Task("t1", {{"scenename", "market"},
                                               {"start_screen_name", "GS_TaskStart"},
                                               {"journal_note_on_start_task", "note_garden"}}) +
                                       Task("t2") + Task("t3"))))));
  Click("button_start");
  ASSERT_EQ(Stack().back(), "GS_TaskStart");
  // Closed without a result, the start screen lets the task start.
  CloseTop();
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
  // The progress the game holds after the diary closed carries t1's "journal_note_on_start_task"
  // as a ";"-ended journal entry.
  Ref<IUserGameData> progress =
      Supports<IUserGameData>(game->GetParamValue("user_game_data").RawInterface());
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->GetJournal(), "note_garden;");

  // Reopened with show_diary=0, the same task starts at once, because its start screen has already
  // been shown.
  game->ShowScreen("GS_Diary", ParamsFromString("show_diary=0"));
  TakeLog();
  Click("button_start");
  EXPECT_EQ(Shown("GS_TaskStart"), 0);
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
}

// The scene picker takes "select_scene_names" away and writes "scenename" when the player
// picks a place; the diary waits on its map until the player starts the task again, which
// then plays in the place picked. Without a pick, starting again opens the picker again.
TEST_F(DiaryFlow, APlacePickedOnTheScenePickerWaitsForTheNextStart) {
  for (bool picked : {true, false}) {
    ASSERT_TRUE(OpenDiary(Story(Case(
        "c1", Stage("s1", Task("t1", {{"scenename", "garden"}, {"select_scene_names", "market"}}) +
                              Task("t2"))))));
    Click("button_start");
    ASSERT_EQ(Stack().back(), "GS_SelectScene");
    if (picked) {
      // Stands for the picker: the place list is taken away and the picked scene is written.
      Ref<IParamCollection> task = FindTask("c1", "s1", "t1")->GetParams();
      task->Delete(Variant("select_scene_names"));
      task->SetValue("scenename", Variant("market"));
    }
    // Closing the picker leaves the diary on top; the task waits for the next press.
    CloseTop();
    EXPECT_EQ(GameResult(), "-") << picked;
    EXPECT_EQ(Stack().back(), "GS_Diary");
    Click("button_start");
    EXPECT_EQ(GameResult(), picked ? "case=c1;stage=s1;task=t1;participant=;play_mode=0;" : "-")
        << picked;
    if (!picked) {
      EXPECT_EQ(Stack().back(), "GS_SelectScene");
    }
    game->Done();
    game = nullptr;
  }
}

// The capture starts before OpenDiary, so the game's refusal to show GS_Missing, which is not
// among OtherScreens, is caught.
TEST_F(DiaryFlow, AScreenTheGameRefusesIsNamedAndTheStoryGoesOn) {
  WarningCapture warnings;
  ASSERT_TRUE(OpenDiary(Story(Case(
      "c1", Stage("s1", Task("t1", {{"scenename", "market"}, {"start_screen_name", "GS_Missing"}}) +
                            Task("t2") + Task("t3"))))));
  Click("button_start");
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
  // Exactly one warning: the refused screen is named once and the task starts anyway.
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_NE(warnings.Lines()[0].find("screen \"GS_Missing\" not shown"), std::string::npos)
      << warnings.Lines()[0];
}

TEST_F(DiaryFlow, ATaskWhoseSceneIsNotReadyIsDoneWithoutPlay) {
  // "nowhere" is not in the default scene list "market;garden;atelier;".
  ASSERT_TRUE(OpenDiary(Story(Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}}) +
                                                         Task("t2", {{"scenename", "market"}}) +
                                                         Task("t3", {{"scenename", "garden"}}))))));
  // The capture starts after opening, so it holds only what the press causes.
  WarningCapture warnings;
  Click("button_start");
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: data\\ini\\scenarios\\default.ini: task \"t1\": "
                                     "scene \"nowhere\" is not in the scene list "
                                     "(data\\ini\\scenes.ini); the task is done without play"});
  EXPECT_EQ(GameResult(), "-");
  EXPECT_TRUE(FindTask("c1", "s1", "t1")->IsCompleted());
  EXPECT_EQ(diary->GetCurrentTaskName(), "t2");
  // Settling t1 without play raises the level to 2.
  EXPECT_EQ(Progress()->GetLevel(), 2);
  // The diary makes a scene record named after the task's own scene, even though that scene is not
  // in the list.
  Ref<IUGDScene> own = Progress()->GetScenes()->GetItem(Variant("nowhere"));
  ASSERT_TRUE(own) << "the task's own scene is made";
  EXPECT_EQ(own->GetParamValue("scenename").ToString(), "nowhere");
  // The next press plays t2, whose scene is ready.
  Click("button_start");
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t2;participant=;play_mode=0;");
}

TEST_F(DiaryFlow, TheLastOpenTaskOfAStageStartsByItselfUnlessTheDiaryIsForced) {
  // "forsed_show_diary" is spelled as the diary reads it; "yes" keeps the diary open instead of
  // starting the last task.
  for (const char* forced : {"no", "yes"}) {
    ASSERT_TRUE(OpenDiary(Story(Case(
        "c1",
        Stage("s1", Task("t1", {{"scenename", "nowhere"}}) +
                        Task("t2", {{"scenename", "market"}, {"forsed_show_diary", forced}}))))));
    // t1 is settled without play, which leaves t2 as the stage's last open task.
    Click("button_start");
    // forced is compared as a string because it is a const char*.
    EXPECT_EQ(GameResult(), forced == std::string("no")
                                ? "case=c1;stage=s1;task=t2;participant=;play_mode=0;"
                                : "-")
        << forced;
    game->Done();
    game = nullptr;
  }
}

TEST_F(DiaryFlow, ATaskWithAPositionStartsByItselfOnceItsTurnComes) {
  const std::string story = Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "market"}}, true) +
                                 Task("t2", {{"scenename", "market"}, {"pos_in_stage", "3"}}) +
                                 Task("t3", {{"scenename", "garden"}}, true) +
                                 Task("t4", {{"scenename", "atelier"}}) +
                                 Task("t5", {{"scenename", "atelier"}}))));
  ASSERT_TRUE(OpenDiary(story));
  // t2 has pos_in_stage 3 and two tasks of the stage are done; the diary closes with t2 as it
  // opens, before any press.
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t2;participant=;play_mode=0;");

  // Shown again with the same progress, t2 does not start by itself a second time.
  game->ShowScreen("GS_Diary", ParamsFromString("show_diary=1"));
  EXPECT_EQ(GameResult(), "-") << "only once";
}

TEST_F(DiaryFlow, TheEndOfACaseMovesToTheNextOneAndItsLevels) {
  struct Row {
    const char* level;
    int32_t expected;
  };
  // Level 17 ends at 21. Level 2147483640 ends at INT_MAX, saturating rather than wrapping.
  for (const Row& c : {Row{"17", 21}, Row{"2147483640", INT_MAX}}) {
    ASSERT_TRUE(
        OpenDiary(Story(Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}}))) +
                            Case("c2", Stage("s1", Task("t1", {{"scenename", "market"}}) +
                                                       Task("t2", {{"scenename", "garden"}}))),
                        std::string("Level=\"") + c.level + "\"")));
    // c1's only task is settled without play, which ends c1 and moves the story to c2.
    Click("button_start");
    EXPECT_EQ(GameResult(), "-");
    EXPECT_EQ(Progress()->GetLevel(), c.expected) << c.level;
    EXPECT_EQ(Progress()->CurrentCase()->GetName(), "c2");
    // The new case's current stage is its first one, s1.
    EXPECT_EQ(Progress()->CurrentCase()->GetParamValue("currentstage").ToString(), "s1");
    EXPECT_TRUE(Progress()->GetCases()->GetItem(Variant("c1"))->IsCompleted());
    game->Done();
    game = nullptr;
  }
}

TEST_F(DiaryFlow, NextCaseLevelSaturates) {
  struct Row {
    int32_t level, next;
  };
  // Each expected value equals the level, less its C++ remainder by ten, plus ten: 17-7+10=20, and
  // INT_MIN-(-8)+10=-2147483630. Sums past INT_MAX give INT_MAX, so INT_MAX-3 maps to INT_MAX.
  for (const Row& c :
       {Row{17, 20}, Row{0, 10}, Row{20, 30}, Row{INT_MAX - 3, INT_MAX}, Row{INT_MIN, -2147483630}})
    EXPECT_EQ(TTavelor2GameScreenDiary::NextCaseLevel(c.level), c.next) << c.level;
}

TEST_F(DiaryFlow, TheLastCaseResetsTheStoryOnceAndTheDiaryClosesWithoutResult) {
  // No scene list at all: every task is done without play, and the new story's one task
  // would start again at once.
  const std::string cases = Case("c1", Stage("s1", Task("t1", {{"scenename", "market"}})));
  // The reset rebuilds the story from this scenario file.
  WriteData(TTavelor2GameScreenDiary::kScenarioFile, Scenario(cases));
  ASSERT_TRUE(OpenDiary(Story(cases,
                              "journal=\"note_a;\" finded_voodoo=\"doll;\" scores=\"19051\" "
                              "Level=\"23\""),
                        "show_diary=1", ""));
  Click("button_start");
  // The diary closes with an empty result after resetting.
  EXPECT_EQ(GameResult(), "");
  EXPECT_EQ(diary->GetResetCount(), 1);
  Ref<IUserGameData> progress =
      Supports<IUserGameData>(game->GetParamValue("user_game_data").RawInterface());
  ASSERT_TRUE(progress);
  // The journal, the found dolls, the score and the level all go back to their starting values.
  EXPECT_EQ(progress->GetJournal(), "");
  EXPECT_EQ(progress->GetFindedVoodoo(), "");
  EXPECT_EQ(progress->GetScores(), 0) << "the new story earns its own score";
  EXPECT_EQ(progress->GetLevel(), 1);
  EXPECT_FALSE(progress->CurrentCase()->IsCompleted()) << "the story starts anew";
}

// A story whose current case has no stage to play (none stored, or "currentcase" naming a
// case gone and the case it falls back to without stages) starts from the scenario; a
// story with a stage keeps its own cases.
TEST_F(DiaryFlow, AStoryWithoutACurrentStageStartsFromTheScenario) {
  // The scenario holds only c2 with the task "fresh", so landing on c2 shows the story came from
  // the scenario.
  WriteData(TTavelor2GameScreenDiary::kScenarioFile,
            Scenario(Case("c2", Stage("s1", Task("fresh", {{"scenename", "market"}})))));
  // A "currentcase" parameter naming a case the story does not hold.
  const std::string gone = R"(<params><param name="currentcase" value="gone"/></params>)";
  struct Row {
    const char* what;
    std::string story;
    const char* currentCase;
    const char* currentTask;
  } rows[] = {
      {"no cases", "<usergamedata/>", "c2", "fresh"},
      {"a case gone, the first without stages",
       "<usergamedata>" + gone + "<cases>" + Case("old", "") + "</cases></usergamedata>", "c2",
       "fresh"},
      {"a case gone, the first with a stage",
       "<usergamedata>" + gone + "<cases>" +
           Case("old", Stage("s1", Task("kept", {{"scenename", "market"}}))) +
           "</cases></usergamedata>",
       "old", "kept"},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.what);
    // Each row starts a fresh game, which is dropped at the end of the row.
    ASSERT_TRUE(OpenDiary(c.story));
    ASSERT_TRUE(Progress()->CurrentCase());
    EXPECT_EQ(Progress()->CurrentCase()->GetName(), c.currentCase);
    EXPECT_EQ(diary->GetCurrentTaskName(), c.currentTask);
    game->Done();
    game = nullptr;
  }
}

// The final comic ends on the player's score: the diary tells it as it opens the screen,
// before the story is reset.
TEST_F(DiaryFlow, ClosingTheFinalComicResetsOnce) {
  // The stage's end screen is the final comic; t1 is settled without play, so the press ends the
  // stage and the story.
  const std::string cases = Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}}),
                                             {{"end_screen_name", "GS_Comics_final"}}));
  WriteData(TTavelor2GameScreenDiary::kScenarioFile, Scenario(cases));
  // Cleared first, so the value read below can only be the one the diary set.
  SetLanguageVariable("player_scores", "");
  ASSERT_TRUE(OpenDiary(Story(cases, "scores=\"43210\"")));
  Click("button_start");
  ASSERT_EQ(Stack().back(), "GS_Comics_final");
  // 43210 grouped with the fixture's "," separator.
  EXPECT_EQ(TranslateText("%player_scores%"), "43,210");
  // No reset while the comic is up; closing it resets exactly once.
  EXPECT_EQ(diary->GetResetCount(), 0);
  CloseTop();
  EXPECT_EQ(diary->GetResetCount(), 1);
  EXPECT_EQ(GameResult(), "");
}

TEST_F(DiaryFlow, TheEndScreenOfTheShowParametersOpensOnce) {
  const std::string story = Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "market"}, {"end_screen_name", "GS_End"}}) +
                                 Task("t2", {{"scenename", "garden"}}) +
                                 Task("t3", {{"scenename", "garden"}}))));
  // With a show effect the diary is shown only once the end screen has closed.
  for (bool effect : {false, true}) {
    // The third argument leaves atelier out of the scene list; the effect, when given, delays the
    // diary's showing by frames.
    ASSERT_TRUE(OpenDiary(story, "show_diary=1", "market;garden;",
                          effect ? ShowEffect(100) : std::string()));
    // Three frames of 100 let any show effect run out before the press.
    for (int i = 0; i < 3; ++i) Frame(100);
    Click("button_start");
    ASSERT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;") << effect;
    // The level is won: the play screen marks the task and asks for the diary again.
    FindTask("c1", "s1", "t1")->SetCompleted(true);
    // Show parameters are separated by a backslash; this one names the end screen to open.
    game->ShowScreen("GS_Diary", ParamsFromString("show_diary=1\\end_screen_name=GS_End"));
    ASSERT_EQ(Stack().back(), "GS_End") << effect;
    for (int i = 0; i < 3; ++i) Frame(100);
    CloseTop();
    for (int i = 0; i < 3; ++i) Frame(100);
    // GS_End opens once, although the task's own "end_screen_name" names it too.
    EXPECT_EQ(Shown("GS_End"), 1) << effect;
    EXPECT_EQ(Stack().back(), "GS_Diary") << effect;
    // The task's end screen entry is cleared after it has been shown.
    EXPECT_EQ(FindTask("c1", "s1", "t1")->GetParamValue("end_screen_name").ToString(), "")
        << effect;
    EXPECT_EQ(diary->GetCurrentTaskName(), "t2") << effect;
    EXPECT_EQ(Progress()->GetLevel(), 2) << effect << ": the task was settled once";
    game->Done();
    game = nullptr;
  }
}

TEST_F(DiaryFlow, ChildResults) {
  ASSERT_TRUE(OpenDiary(kPlain));
  // The letter is opened directly over the diary, so its close result goes to the diary.
  ASSERT_TRUE(game->ShowScreen("GS_Letter", nullptr));
  // "enable_scene_name" makes a scene record of that name in the progress.
  CloseTop("enable_scene_name=garden_right");
  Ref<IUGDScene> scene = Progress()->GetScenes()->GetItem(Variant("garden_right"));
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->GetParamValue("scenename").ToString(), "garden_right");

  TakeLog();
  ASSERT_TRUE(game->ShowScreen("GS_Letter", nullptr));
  // "show_end_screen=yes" opens the named end screen, and the diary keeps it as pending.
  CloseTop("show_end_screen=yes\\end_screen_name=GS_End");
  EXPECT_EQ(Stack().back(), "GS_End");
  EXPECT_EQ(diary->GetPendingScreenName(), "GS_End");
  EXPECT_EQ(Shown("GS_End"), 1);
  CloseTop();

  ASSERT_TRUE(game->ShowScreen("GS_Letter", nullptr));
  // A "user_quit" close passes every parameter on as the diary's own result.
  CloseTop("user_quit=yes\\x=1");
  EXPECT_EQ(GameResult(), "user_quit=yes;x=1;");
}

TEST_F(DiaryFlow, OutParameterNamesReadTheNamedRecord) {
  // Each level, case, stage and task, carries its own "letter" parameter, so each path resolves to
  // a different record.
  ASSERT_TRUE(OpenDiary(Story(Case(
      "c1",
      Stage("s1",
            Task("t1", {{"scenename", "market"}, {"letter", "GS_Task"}}) + Task("t2") + Task("t3"),
            {{"letter", "GS_Stage"}}),
      {{"letter", "GS_Letter"}}))));
  struct Row {
    const char* text;
    const char* resolved;
  };
  // A path resolves only as case/name, case/stage/name or case/stage/task/name over records that
  // exist. Any other text is returned unchanged.
  const Row cases[] = {
      {"out_param:c1/letter", "GS_Letter"},
      {"out_param:c1/s1/letter", "GS_Stage"},
      {"out_param:c1/s1/t1/letter", "GS_Task"},
      {"out_param:c1/s1/t1/none", "out_param:c1/s1/t1/none"},
      {"out_param:c9/letter", "out_param:c9/letter"},
      {"out_param:c1/s9/letter", "out_param:c1/s9/letter"},
      {"out_param:c1/s1/t9/letter", "out_param:c1/s1/t9/letter"},
      {"out_param:c1", "out_param:c1"},
      {"out_param:c1/s1/t1/letter/x", "out_param:c1/s1/t1/letter/x"},
      {"GS_Plain", "GS_Plain"},
  };
  for (const Row& c : cases) EXPECT_EQ(diary->ResolveOutParam(c.text), c.resolved) << c.text;
}

TEST_F(DiaryFlow, AStageStartScreenOpensOnItsFirstEntryOnly) {
  // The stage's start screen is named through an out_param path and resolves to the case's letter,
  // GS_Letter.
  ASSERT_TRUE(OpenDiary(
      Story(Case("c1",
                 Stage("s1", Task("t1", {{"scenename", "market"}}) + Task("t2") + Task("t3"),
                       {{"start_screen_name", "out_param:c1/letter"}}),
                 {{"letter", "GS_Letter"}}))));
  // The start screen opens as the diary opens, before any press.
  ASSERT_EQ(Stack().back(), "GS_Letter");
  EXPECT_EQ(diary->GetPendingScreenName(), "GS_Letter");
  CloseTop("enable_scene_name=garden_right");
  EXPECT_EQ(Stack().back(), "GS_Diary");
  EXPECT_TRUE(Progress()->GetScenes()->GetItem(Variant("garden_right")));

  // Closing and showing the diary again does not open the letter again: the log, not taken since
  // opening, still counts one show.
  game->CloseScreen(diary, nullptr);
  game->ShowScreen("GS_Diary", ParamsFromString("show_diary=1"));
  EXPECT_EQ(Shown("GS_Letter"), 1);
}

TEST_F(DiaryFlow, AStageWithoutMapStartsItsTaskAfterTheStartScreen) {
  ASSERT_TRUE(OpenDiary(Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "market"}}) + Task("t2"),
                       {{"start_screen_name", "GS_Letter"}, {"no_map_after_screen", "yes"}})))));
  ASSERT_EQ(Stack().back(), "GS_Letter");
  CloseTop();
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t1;participant=;play_mode=0;");
}

TEST_F(DiaryFlow, AStageThatSkipsTheMapStartsItsFirstOpenTask) {
  ASSERT_TRUE(
      OpenDiary(Story(Case("c1", Stage("s1",
                                       Task("t1", {{"scenename", "market"}}, true) +
                                           Task("t2", {{"scenename", "garden"}}) + Task("t3"),
                                       {{"no_map_on_stage", "yes"}})))));
  EXPECT_EQ(GameResult(), "case=c1;stage=s1;task=t2;participant=;play_mode=0;");
}

TEST_F(DiaryFlow, AClientReadyToBeMatchedTakesOverTheStagesEnd) {
  TestParticipantPage::matchReady = true;
  ASSERT_TRUE(OpenDiary(
      Story(Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}})) +
                           Stage("s2", Task("t1", {{"scenename", "market"}}) + Task("t2"))),
            "matched_clients=\"odile;\"")));
  TestParticipantPage::calls.clear();
  // t1 of s1 is settled without play, which ends s1; the participant page is asked with the stored
  // clients, then told to match.
  Click("button_start");
  EXPECT_EQ(TestParticipantPage::calls,
            (std::vector<std::string>{"IsMatchReady(odile;)", "MatchClient"}));
  EXPECT_EQ(diary->GetCurrentTab(), 1);
  // The diary sits on tab 1 and cannot leave it while matching.
  EXPECT_TRUE(diary->IsTabLocked());

  TestParticipantPage::matchReady = false;
  // Only the first name of the reply, bastien, is added to the stored list.
  diary->ClientMatched("bastien;x;");
  EXPECT_EQ(Progress()->GetMatchedClients(), "odile;bastien;");
  EXPECT_EQ(Progress()->CurrentCase()->GetParamValue("currentstage").ToString(), "s2");
  EXPECT_FALSE(diary->IsTabLocked());
  // The existing message applies: the stage has moved to s2, yet the tab stays 1.
  EXPECT_EQ(diary->GetCurrentTab(), 1) << "the lock holds until the new stage's map is built";
}

TEST_F(DiaryFlow, TheVoodooGamesResultIsKeptAndTheGameIsNotStartedAgain) {
  const std::string story = Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}, {"finded_voodoo", "doll_b"}}) +
                                 Task("t2", {{"scenename", "market"}}) + Task("t3"))),
      "finded_voodoo=\"doll_a;\"");
  // From here on, Case inside this test names this row type and no longer the XML builder, so the
  // story is built above it.
  struct Case {
    const char* how;
    const char* result;
  };
  for (const Case& c : {Case{"won", "won"}, Case{"skip", "skipped"}}) {
    ASSERT_TRUE(OpenDiary(story));
    Ref<IWidget> page = diary->GetRootWidget()->FindWidget("page_voodoo");
    Ref<IWidget> miniGame = page->FindWidget("minigame");
    ASSERT_TRUE(miniGame);
    // One frame lets the diary look at the minigame before any result exists.
    Frame(16);
    EXPECT_EQ(Progress()->GetParamValue("voodoo_minigame").ToString(), "") << "not played yet";
    if (c.how == std::string("won")) {
      miniGame->SetProperty("win", Variant(true));
    } else {
      // Skipping passes the request on to the minigame's "need_skip" property.
      Click("button_skip_voodoo");
      EXPECT_TRUE(miniGame->GetProperty("need_skip").ToBool()) << "a skip is the game's own";
    }
    Frame(16);
    // The diary copies the minigame's outcome into the progress and onto the page.
    EXPECT_EQ(Progress()->GetParamValue("voodoo_minigame").ToString(), c.result);
    EXPECT_EQ(page->GetProperty("minigame_result").ToString(), c.result);
    // Stored at once: the player's file has it before the diary closes.
    EXPECT_NE(game->GetUserProfiles()->GetCurrent()->GetDataStorage().find(
                  std::string("voodoo_minigame\" value=\"") + c.result),
              std::string::npos);
    // The last doll comes with t1: the game played already is not started again.
    Click("button_start");
    // t1 adds doll_b to the found dolls, completing the list.
    EXPECT_EQ(Progress()->GetFindedVoodoo(), "doll_a;doll_b;");
    // The voodoo tab, 2, is not opened again, because the game has been played.
    EXPECT_NE(diary->GetCurrentTab(), 2) << c.how;
    game->Done();
    game = nullptr;
  }
}

TEST_F(DiaryFlow, TheVoodooGameWaitsOnItsPageWhileTheStoryGoesOn) {
  // Nothing in the story resumes it once the game has taken over: the game is offered on
  // its page, and the task after the end screen is settled as without dolls.
  ASSERT_TRUE(OpenDiary(Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"},
                                         {"finded_voodoo", "doll_b"},
                                         {"end_screen_name", "GS_End"}})) +
                     Stage("s2", Task("t2", {{"scenename", "market"}}))),
      "finded_voodoo=\"doll_a;\"")));
  Click("button_start");
  ASSERT_EQ(Stack().back(), "GS_End");
  // Finding the last doll moves the diary to the voodoo tab, even though an end screen is on top.
  EXPECT_EQ(diary->GetCurrentTab(), 2) << "the game is offered";
  CloseTop();
  // Closing the end screen still moves the story to s2.
  EXPECT_EQ(Progress()->CurrentCase()->GetParamValue("currentstage").ToString(), "s2");
}

TEST_F(DiaryFlow, AllDollsFoundStartTheVoodooMiniGame) {
  ASSERT_TRUE(OpenDiary(Story(
      Case("c1", Stage("s1", Task("t1", {{"scenename", "nowhere"}, {"finded_voodoo", "doll_b"}}) +
                                 Task("t2", {{"scenename", "market"}}) + Task("t3"))),
      "finded_voodoo=\"doll_a;\"")));
  Click("button_start");
  EXPECT_EQ(Progress()->GetFindedVoodoo(), "doll_a;doll_b;");
  // Tab 2 holds the voodoo game.
  EXPECT_EQ(diary->GetCurrentTab(), 2);
  EXPECT_EQ(TestVoodooPage::counted, (std::vector<std::string>{"doll_a;"}));
}
