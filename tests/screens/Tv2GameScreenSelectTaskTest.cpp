// The task map: the labels and their counts, starting tasks through their start screens
// and the scene picker, and the story moving on when the play screen closes.

#include <algorithm>
#include <optional>

#include "foundation/MultiLanguages.h"
#include "gameplay/Tv2UserGameData.h"
#include "screens/Tv2GameScreenSelectTask.h"
#include "tests/screens/MenuScreensFixture.h"
#include "tests/support/WarningCapture.h"

namespace {

// A task of the given type with show_start_screen set to no, followed by the given parameter
// elements.
std::string Task(const std::string& name, const std::string& params, int kind = 0) {
  return R"(<task name=")" + name + R"(" tasktype=")" + std::to_string(kind) +
         R"("><params><param name="show_start_screen" value="no"/>)" + params + "</params></task>";
}
std::string P(const std::string& name, const std::string& value) {
  return R"(<param name=")" + name + R"(" value=")" + value + R"("/>)";
}
// A stage with show_start_screen set to no, so starting its tasks skips that screen.
std::string Stage(const std::string& name, const std::string& tasks,
                  const std::string& params = {}) {
  return R"(<stage name=")" + name + R"("><params>)" + P("show_start_screen", "no") + params +
         "</params><tasks>" + tasks + "</tasks></stage>";
}
std::string Case(const std::string& name, const std::string& stages,
                 const std::string& params = {}) {
  return R"(<case name=")" + name + R"("><params>)" + params + "</params><stages>" + stages +
         "</stages></case>";
}
// Every story has the one scene room, whose counts differ by kind (ho 5, io 7, do 9) so the count
// tests can tell which one was read. The attributes default to Level="1".
std::string Story(const std::string& cases, const std::string& attrs = R"(Level="1")") {
  return "<usergamedata " + attrs + R"(><scenes><scene name="room"><params>)" +
         P("scenename", "room") + P("ho_count", "5") + P("io_count", "7") + P("do_count", "9") +
         "</params></scene></scenes><cases>" + cases + "</cases></usergamedata>";
}

class TaskMap : public MenuScreensFixture {
 protected:
  // The default scenario, case fresh with stage f1 and task ft1, is what a new or restarted story
  // is built from.
  TaskMap() {
    engine->preferenceFolder = preferences.Path().string() + "/";
    WriteData("data\\scenes\\room.xml", "<scene_def/>");
    WriteData("data\\ini\\scenarios\\default.ini",
              "<scenario>" + Case("fresh", Stage("f1", Task("ft1", P("scenename", "room")))) +
                  "</scenario>");
  }

  // The map over the main menu, for the player Ann whose storage holds Story.
  // Shown with the play mode given (the main menu's map gives none).
  void StartMap(const std::string& story, const std::string& extraScreens = {},
                std::optional<int> playMode = 1) {
    // The plain label keeps whether its task is done, as the map's labels draw it.
    std::string plain = BoxFactory("task_label");
    // BoxFactory's output must contain visible=; the complete flag is inserted just before it so
    // each plain label carries it.
    plain.insert(plain.find("visible="), R"(extraparams="\complete=%complete%" )");
    // The selected factory adds a second widget named after the label with _selected, at the same
    // anchors, so a selected t1 gives the children t1 and t1_selected.
    std::string window = "<widgetfactories>" + plain +
                         R"(<widgetfactory type="WidgetFactory" name="selected_task_label">
                              <widgetstring><widget type="test_box" name="%name%_selected"
                              visible="yes" mousestop="yes" anchor_left="%anchor_left%" anchor_top="%anchor_top%"
                              width="100" height="20"/></widgetstring></widgetfactory>
                            </widgetfactories><widgets>)" +
                         Group("labels_group") + Group("animation_group") +
                         R"(<widget type="text_widget" name="current_level_caption"/>)" +
                         Button("button_start") + "</widgets>";
    StartScreens(ScreenXml("GS_SelectTask", window, "Tavelor2GameScreenSelectTask") +
                 ScreenXml("GS_Game") + ScreenXml("GS_SelectScene") + ScreenXml("GS_SelectCase") +
                 ScreenXml("start_t1") + extraScreens);
    // Only room is in the scene list, so a task on any other scene has no playable scene.
    PublishSceneDefs(R"(<scene_defs><scene_def name="room" filename="data\scenes\room.xml"/>
                        </scene_defs>)");
    // The story is Ann's stored data, and she is made current before the map shows, which is where
    // the map reads its progress from.
    Ref<IUserProfile> ann = game->GetUserProfiles()->GetOrCreate("Ann");
    ann->SetDataStorage(story);
    game->GetUserProfiles()->SetCurrent("Ann");
    // With no play mode given, the map is shown with null parameters, as the main menu shows it.
    ShowAndSettle("GS_SelectTask",
                  playMode ? SingleParam("play_mode", Variant(*playMode)) : nullptr);
  }
  TTavelor2GameScreenSelectTask* Map() {
    return ScreenAs<TTavelor2GameScreenSelectTask>("GS_SelectTask");
  }
  Ref<IUserGameData> Progress() { return Map()->GetProgress(); }
  // Returns null when the case or the stage is missing, and then no task lookup is made.
  Ref<IUGDTask> TaskOf(const std::string& caseName, const std::string& stage,
                       const std::string& task) {
    Ref<IUGDCase> c = Progress()->GetCases()->GetItem(Variant(caseName));
    Ref<IUGDStage> s = c ? c->GetStages()->GetItem(Variant(stage)) : nullptr;
    return s ? s->GetTasks()->GetItem(Variant(task)) : nullptr;
  }
  // The play screen finishes the task it was started on.
  void PlayAndWin(const std::string& caseName, const std::string& stage, const std::string& task) {
    // The start must reach the play screen; the task is marked done before the screen closes,
    // because the map acts on that close.
    Send("GS_SelectTask", "button_start");
    ASSERT_EQ(game->GetTopScreenName(), "GS_Game");
    TaskOf(caseName, stage, task)->SetCompleted(true);
    game->CloseScreen(Slave("GS_Game"), nullptr);
  }
};

// A place played is marked done on the map, as the diary's list ticks it: every label
// hears whether its task is completed.
TEST_F(TaskMap, ALabelSaysWhetherItsPlaceIsDone) {
  // Labels read False until t1 is won; then t1 reads True and the selection moves to t2, the next
  // task not done.
  StartMap(Story(Case(
      "c1", Stage("s1", Task("t1", P("scenename", "room")) + Task("t2", P("scenename", "room"))))));
  auto done = [&](const char* label) {
    Ref<IWidget> group = Find("GS_SelectTask", "labels_group");
    Ref<IWidget> widget = group ? group->GetChildren()->GetByName(label) : nullptr;
    return widget ? widget->GetProperty("complete").ToString() : std::string("none");
  };
  EXPECT_EQ(done("t1"), "False");
  PlayAndWin("c1", "s1", "t1");
  EXPECT_EQ(done("t1"), "True");
  EXPECT_EQ(done("t2"), "False");
  EXPECT_EQ(Map()->GetSelectedTask(), "t2");
}

// 25 reads the 5 key and 21 reads as 1 does. For these a missing key leaves the placeholder
// unchanged, while 7 falls back to the n_ key. A count of 0 or below gives no text.
TEST_F(TaskMap, ASelectedLabelSaysHowManyObjectsAreLeft) {
  MultiLanguages()->SetString("3_label_objects_left_count", "three to find");
  MultiLanguages()->SetString("5_label_objects_left_count", "five to find");
  MultiLanguages()->SetString("n_label_objects_left_count", "some to find");
  struct Row {
    int32_t count;
    std::string text;
  } rows[] = {
      {3, "three to find"},
      {21, "%label_objects_left_count%"},
      {1, "%label_objects_left_count%"},
      {25, "five to find"},
      {7, "some to find"},  // no key of its own
      {0, ""},
      {-1, ""},
  };
  for (const Row& c : rows)
    EXPECT_EQ(TTavelor2GameScreenSelectTask::ObjectsLeftText(c.count), c.text) << c.count;

  // The selected task's own count of 25 becomes the shared label text, and a _selected copy is
  // added next to its label.
  StartMap(Story(
      Case("c1", Stage("s1", Task("t1", P("scenename", "room") + P("objects_left_count", "25"))))));
  EXPECT_EQ(Map()->GetSelectedTask(), "t1");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("label_objects_left_count").ToString(),
            "five to find");
  EXPECT_EQ(Children("GS_SelectTask", "labels_group"), (Ids{"t1", "t1_selected"}));
  // Clears the strings, so the next test starts without the count texts.
  MultiLanguages()->ClearStrings();
}

// A level left with only its voodoo dolls to catch: its label says dolls, in their own
// words, not objects.
TEST_F(TaskMap, ASelectedLabelSaysDollsWhenOnlyDollsAreLeft) {
  // The dolls keys follow the same scheme as the object keys; dolls set to false reads the object
  // keys.
  MultiLanguages()->SetString("3_label_objects_left_count", "three to find");
  MultiLanguages()->SetString("3_label_dolls_left_count", "three dolls left");
  MultiLanguages()->SetString("n_label_dolls_left_count", "dolls left");
  struct Row {
    int32_t count;
    bool dolls;
    std::string text;
  } rows[] = {
      {3, true, "three dolls left"},
      {3, false, "three to find"},
      {1, true, "%label_dolls_left_count%"},
      {7, true, "dolls left"},
      {0, true, ""},
  };
  for (const Row& c : rows)
    EXPECT_EQ(TTavelor2GameScreenSelectTask::ObjectsLeftText(c.count, c.dolls), c.text)
        << c.count << " " << c.dolls;

  // objects_left_dolls set to yes makes the map's shared label use the dolls text for the count of
  // 3.
  StartMap(Story(
      Case("c1", Stage("s1", Task("t1", P("scenename", "room") + P("objects_left_count", "3") +
                                            P("objects_left_dolls", "yes"))))));
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("label_objects_left_count").ToString(),
            "three dolls left");
  MultiLanguages()->ClearStrings();
}

// Without its own count, a task reads its scene's count by kind: kinds 0 and 1 read ho_count (5),
// 2 reads io_count (7) and 4 reads do_count (9). Kinds 3 and 5 give -1. A count of its own wins,
// and a scene not in the story gives -1.
TEST_F(TaskMap, TasksWithoutACountShowTheirScenesCountForTheirKind) {
  std::string tasks;
  // "high" tasks carry the task type's top bit, which is no part of the level kind.
  for (int kind = 0; kind <= 5; ++kind) {
    tasks += Task("k" + std::to_string(kind), P("scenename", "room"), kind);
    tasks += Task("high" + std::to_string(kind), P("scenename", "room"), 128 | kind);
  }
  tasks += Task("own", P("scenename", "room") + P("objects_left_count", "4"), 2);
  tasks += Task("elsewhere", P("scenename", "nowhere") + P("enable_own_scene", "no"), 0);
  StartMap(Story(Case("c1", Stage("s1", tasks))));
  struct Row {
    const char* task;
    int32_t count;
  } rows[] = {{"k0", 5}, {"k1", 5},  {"k2", 7},  {"k3", -1},
              {"k4", 9}, {"k5", -1}, {"own", 4}, {"elsewhere", -1}};
  for (const Row& c : rows) {
    EXPECT_EQ(Map()->CountObjectsLeft(TaskOf("c1", "s1", c.task)), c.count) << c.task;
    if (c.task[0] == 'k') {
      // For example high2 has type 130 (128 | 2) and must read the same 7 as k2.
      EXPECT_EQ(Map()->CountObjectsLeft(TaskOf("c1", "s1", "high" + std::string(c.task + 1))),
                c.count)
          << c.task << " with the top bit";
    }
  }
}

// The task's start screen opens first, and only its closing opens the play screen. The map shares
// the task, case, stage, participant and the play mode it was shown with (1), which wins over the
// story's 0. Neither case nor stage has a caption, so both texts read "c1 - s1".
TEST_F(TaskMap, AStartScreenOpensFirstAndItsClosingStartsTheTask) {
  MultiLanguages()->SetString("task_t1", "The workshop");
  StartMap(Story(
      Case("c1", Stage("s1", R"(<task name="t1" tasktype="0"><params>)" + P("scenename", "room") +
                                 P("start_screen_name", "start_t1") + P("caption", "%task_t1%") +
                                 P("participant", "odile") + "</params></task>")),
      R"(Level="1" play_mode="0")"));
  Send("GS_SelectTask", "button_start");
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask", "start_t1"}));
  game->CloseScreen(Slave("start_t1"), nullptr);
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask", "GS_Game"}));
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("task").ToString(), "t1");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("case").ToString(), "c1");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("stage").ToString(), "s1");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("play_mode").ToInt(), 1);
  // The results show the person played for, as after the diary's start.
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("participant").ToString(), "odile");
  // The play screen names the level as the map's caption does.
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("text").ToString(), "c1 - s1");
  EXPECT_EQ(Find("GS_SelectTask", "current_level_caption")->GetProperty("text_utf8").ToString(),
            "c1 - s1");
}

// A case or stage that has a caption is named by it, on the map and in the level it
// starts; one without keeps its name.
TEST_F(TaskMap, TheLevelCaptionReadsTheCaptionsOfCaseAndStage) {
  // The case caption goes through the language string and the stage caption is used as written.
  // Both are joined with " - " on the map and in the text handed to the level.
  MultiLanguages()->SetString("case_c1", "Odile's lantern");
  StartMap(
      Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room")), P("caption", "Her letter")),
                 P("caption", "%case_c1%"))));
  EXPECT_EQ(Find("GS_SelectTask", "current_level_caption")->GetProperty("text_utf8").ToString(),
            "Odile's lantern - Her letter");
  Send("GS_SelectTask", "button_start");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("text").ToString(), "Odile's lantern - Her letter");
}

// The picker writes the choice into the task's own parameters; the map waits, and the next
// start plays the task there.
TEST_F(TaskMap, ATaskOfferingScenesGoesThroughTheScenePickerThenStartsAgain) {
  // With no scene name, the scene offer opens the picker. Closing it without a pick returns to the
  // map and starts nothing, and the next start offers the scenes again.
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("select_scene_names", "room;attic"))))));
  Send("GS_SelectTask", "button_start");
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectScene");
  // Closed without a pick: the map waits, and the next start offers the places again.
  game->CloseScreen(Slave("GS_SelectScene"), nullptr);
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectTask");
  Send("GS_SelectTask", "button_start");
  ASSERT_EQ(game->GetTopScreenName(), "GS_SelectScene");
  Ref<IParamCollection> task = TaskOf("c1", "s1", "t1")->GetParams();
  // Does in the task what the picker does when it confirms: the offer is removed and a scenename
  // is written.
  task->Delete(Variant("select_scene_names"));
  task->SetValue("scenename", Variant("room"));
  game->CloseScreen(Slave("GS_SelectScene"), nullptr);
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectTask");
  Send("GS_SelectTask", "button_start");
  EXPECT_EQ(game->GetTopScreenName(), "GS_Game");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("task").ToString(), "t1");
}

// t2 is second, and places step 250 right and 50 down. The first press only selects t2, and a
// press on the selected label starts it.
TEST_F(TaskMap, ClicksSelectALabelThenStartIt) {
  StartMap(Story(Case(
      "c1", Stage("s1", Task("t1", P("scenename", "room")) + Task("t2", P("scenename", "room"))))));
  EXPECT_EQ(Map()->GetSelectedTask(), "t1");
  Press(255, 55);  // t2 at 250 x 1, 50 x 1
  EXPECT_EQ(Map()->GetSelectedTask(), "t2");
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectTask");
  Press(255, 55);
  EXPECT_EQ(game->GetTopScreenName(), "GS_Game");
  EXPECT_EQ(Map()->GetSharedParams()->GetValue("task").ToString(), "t2");
}

// Level 17 with c1's last task won: the next ten is 20 and the task adds one, giving 21. c2
// becomes current with t2 selected, and the map stays open.
TEST_F(TaskMap, AFinishedCaseStartsTheNextAtTheNextTenAndTheTaskAddsOne) {
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room")))) +
                     Case("c2", Stage("s2", Task("t2", P("scenename", "room")))),
                 R"(Level="17")"));
  PlayAndWin("c1", "s1", "t1");
  EXPECT_EQ(Progress()->GetLevel(), 21);
  EXPECT_EQ(Param(Progress(), "currentcase"), "c2");
  EXPECT_EQ(Map()->GetSelectedTask(), "t2");
  EXPECT_TRUE(Progress()->GetCases()->GetItem(Variant("c1"))->IsCompleted());
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask"}));
}

// From 2147483645 the next ten would pass 2147483647, so the level stops there, and a further win
// still leaves it at 2147483647.
TEST_F(TaskMap, TheLevelCounterSaturates) {
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room")))) +
                     Case("c2", Stage("s2", Task("t2", P("scenename", "room")) +
                                                Task("t3", P("scenename", "room")))),
                 R"(Level="2147483645")"));
  PlayAndWin("c1", "s1", "t1");
  EXPECT_EQ(Progress()->GetLevel(), 2147483647);
  PlayAndWin("c2", "s2", "t2");
  EXPECT_EQ(Progress()->GetLevel(), 2147483647);
}

// With the last task won the map closes and the published progress is cleared. The stored data
// holds the fresh scenario, with no trace of c1.
TEST_F(TaskMap, FinishingTheLastTaskStartsTheStoryAnewAndCloses) {
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room"))))));
  PlayAndWin("c1", "s1", "t1");
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
  EXPECT_EQ(game->GetParamValue("user_game_data").IsClear(), true);
  // A new data object is read from the profile's storage, so the check covers what was stored
  // rather than the map's copy.
  Ref<TUserGameData> stored = TAbstractObject::Create<TUserGameData>();
  stored->AttachProfile(game->GetUserProfiles()->GetCurrent());
  EXPECT_EQ(Param(stored, "currentcase"), "fresh");
  EXPECT_FALSE(stored->GetCases()->GetItem(Variant("c1")));
}

// The main menu opens the map without a play mode: the player's own choice stands, and is
// what the map stores back and hands to the level.
TEST_F(TaskMap, WithoutAGivenPlayModeThePlayersOwnStands) {
  struct Row {
    int stored;
    std::optional<int> given;
    int played;
  };
  // No given mode keeps the stored one (1 stays 1, 0 stays 0), while a given mode wins. The mode
  // played is also what the level gets and what is stored back.
  const Row rows[] = {{1, std::nullopt, 1}, {0, std::nullopt, 0}, {1, 0, 0}, {0, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.stored) + " given " +
                 (row.given ? std::to_string(*row.given) : "none"));
    StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room")))),
                   R"(Level="1" play_mode=")" + std::to_string(row.stored) + R"(")"),
             {}, row.given);
    EXPECT_EQ(Progress()->GetPlayMode(), row.played);
    Send("GS_SelectTask", "button_start");
    EXPECT_EQ(Map()->GetSharedParams()->GetValue("play_mode").ToInt(), row.played);
    game->CloseScreen(Slave("GS_Game"), nullptr);
    // Closing the map stores the progress back into the profile, which the next lines read.
    game->CloseScreen(Slave("GS_SelectTask"), nullptr);
    Ref<TUserGameData> stored = TAbstractObject::Create<TUserGameData>();
    stored->AttachProfile(game->GetUserProfiles()->GetCurrent());
    EXPECT_EQ(stored->GetPlayMode(), row.played);
    game->Done();
    game = nullptr;
  }
}

// The last stage's end screen (the end of the story, with the player's score on it) is
// waited for; only its closing starts the story anew, and the new story keeps nothing of
// the old one: its score starts from 0 and its level from 1, as the first story's did.
TEST_F(TaskMap, TheStoryEndsOnItsEndScreenThenStartsAnewWithNothingOfTheOld) {
  // Sets the thousands separator so the score shows as 12,345, and empties player_scores so the
  // check reads the value the map set.
  MultiLanguages()->SetString("thousand_separator", ",");
  SetLanguageVariable("player_scores", "");
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room")),
                                  P("show_end_screen", "yes") + P("end_screen_name", "end_s1"))),
                 R"(Level="7" scores="12345" journal="note_a;" finded_voodoo="doll_a;" )"
                 R"(matched_clients="odile;")"),
           ScreenXml("end_s1"));
  Progress()->SetParamValue("voodoo_minigame", Variant("won"));
  PlayAndWin("c1", "s1", "t1");
  // Winning the last stage shows its end screen and leaves the story as it is until that screen
  // closes. After it closes the stored story starts from the scenario, with journal, dolls,
  // clients and minigame empty, score 0 and level 1.
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask", "end_s1"}));
  EXPECT_EQ(TranslateText("%player_scores%"), "12,345");
  EXPECT_EQ(Param(Progress(), "currentcase"), "c1");
  game->CloseScreen(Slave("end_s1"), nullptr);
  EXPECT_EQ(Stack(), (Ids{"GS_Main"}));
  Ref<TUserGameData> stored = TAbstractObject::Create<TUserGameData>();
  stored->AttachProfile(game->GetUserProfiles()->GetCurrent());
  EXPECT_EQ(Param(stored, "currentcase"), "fresh");
  EXPECT_EQ(stored->GetJournal(), "");
  EXPECT_EQ(stored->GetFindedVoodoo(), "");
  EXPECT_EQ(stored->GetMatchedClients(), "");
  EXPECT_EQ(Param(stored, "voodoo_minigame"), "");
  EXPECT_EQ(stored->GetScores(), 0);
  EXPECT_EQ(stored->GetLevel(), 1);
}

TEST_F(TaskMap, ANewPlayerWithOnlyAPlayModeGetsTheScenario) {
  // Storage with only a play mode gets a progress built from the default scenario, with ft1
  // selected.
  StartMap(R"(<gamescreen play_mode="1"/>)");
  ASSERT_TRUE(Progress());
  EXPECT_EQ(Param(Progress(), "currentcase"), "fresh");
  EXPECT_EQ(Map()->GetSelectedTask(), "ft1");
  EXPECT_EQ(Children("GS_SelectTask", "labels_group"), (Ids{"ft1", "ft1_selected"}));
  // Published for the screens above, stored back when the map closes.
  EXPECT_EQ(game->GetParamValue("user_game_data").RawInterface().get(),
            Ref<IInterface>(Progress().get()).get());
  // Closing the map writes the progress to Ann's storage, which then contains ft1.
  game->CloseScreen(Slave("GS_SelectTask"), nullptr);
  EXPECT_NE(game->GetUserProfiles()->GetCurrent()->GetDataStorage().find("ft1"), std::string::npos);
}

// t1's scene attic is not in the scene list, so starting it marks t1 done without play, gives the
// warning below and selects t2.
TEST_F(TaskMap, ATaskWithoutAPlayableSceneCountsAsPlayedUnlessNoSceneListIsThere) {
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "attic")) +
                                            Task("t2", P("scenename", "room"))))));
  WarningCapture warnings;
  Send("GS_SelectTask", "button_start");
  EXPECT_TRUE(TaskOf("c1", "s1", "t1")->IsCompleted());
  EXPECT_EQ(Map()->GetSelectedTask(), "t2");
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask"}));
  const std::string said =
      "warning: data\\ini\\scenarios\\default.ini: task \"t1\": scene \"attic\" is not in the "
      "scene list (data\\ini\\scenes.ini); the task is done without play";
  EXPECT_NE(std::find(warnings.Lines().begin(), warnings.Lines().end(), said),
            warnings.Lines().end());
  warnings.Clear();

  // With no scene list at all, the start neither completes t2 nor opens a screen, and gives
  // exactly one warning.
  game->SetParamValue("scene_defs", Variant::Null());
  Send("GS_SelectTask", "button_start");
  EXPECT_FALSE(TaskOf("c1", "s1", "t2")->IsCompleted());
  EXPECT_EQ(Stack(), (Ids{"GS_Main", "GS_SelectTask"}));
  EXPECT_EQ(warnings.Lines().size(), 1u);
}

TEST_F(TaskMap, ACaseOfferingCasesOpensTheCasePicker) {
  // The case's offer is moved to the progress, where the case picker reads it, and the case's own
  // offer is emptied. The picker opens as soon as the map shows, and closing it returns to the map
  // with t1 selected.
  StartMap(Story(Case("c1", Stage("s1", Task("t1", P("scenename", "room"))),
                      P("select_case_names", "c2;c3"))));
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectCase");
  EXPECT_EQ(Param(Progress(), "select_case_names"), "c2;c3");
  EXPECT_EQ(Param(Progress()->GetCases()->GetItem(Variant("c1")), "select_case_names"), "");
  game->CloseScreen(Slave("GS_SelectCase"), nullptr);
  EXPECT_EQ(game->GetTopScreenName(), "GS_SelectTask");
  EXPECT_EQ(Map()->GetSelectedTask(), "t1");
}

}  // namespace
