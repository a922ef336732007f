// The sample game's gameplay documents, read by the game's own loaders from the built
// program folder: the scene list and the atelier, the participants, the categories, the
// scenario of a new story, and the play screen's window the game file reaches through
// "_outstorage". The atelier is generated for the first task as the play screen does it,
// and its pictures load at the objects' sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <set>

#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Random.h"
#include "foundation/ResourceReader.h"
#include "foundation/Routines.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2PanelManagers.h"
#include "gameplay/Tv2Participants.h"
#include "gameplay/Tv2SceneDefs.h"
#include "gameplay/Tv2UserGameData.h"
#include "tests/e2e/SampleGameFixture.h"
#include "tests/support/EngineHarness.h"

namespace {

std::set<std::string> Names(const std::string& list) {
  std::set<std::string> names;
  for (const std::string& entry : SplitString(list, ';'))
    names.insert(entry.substr(0, entry.find('/')));
  return names;
}

class GameplayData : public SampleGameFixture {};

bool HasActionOf(const Ref<ISceneObjectActionCollection>& actions, uint8_t type) {
  for (int i = 0; actions && i < actions->Count(); ++i)
    if (actions->GetItem(Variant(i))->GetActionType() == type) return true;
  return false;
}

bool OpensAnApproach(const Ref<ISceneObjectDef>& object) {
  if (HasActionOf(object->GetActions(), atOpenApproach)) return true;
  Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
  for (int i = 0; locations && i < locations->Count(); ++i)
    if (HasActionOf(locations->GetItem(Variant(i))->GetActions(), atOpenApproach)) return true;
  return false;
}

// An active area with no action of its own or of its places: a piece before objects.
bool IsCover(const Ref<ISceneObjectDef>& object) {
  if (object->GetObjectType() != otActiveArea || object->GetActions()->Count() > 0) return false;
  Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
  for (int i = 0; locations && i < locations->Count(); ++i)
    if (locations->GetItem(Variant(i))->GetActions()->Count() > 0) return false;
  return true;
}

}  // namespace

TEST_F(GameplayData, DocumentsLoadThroughTheGamesLoaders) {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  Ref<ISceneDefRef> atelierRef = scenes->GetItem(Variant("atelier"));
  ASSERT_TRUE(atelierRef);
  Ref<ISceneDef> atelier = atelierRef->LoadSceneDef();
  EXPECT_EQ(atelier->GetObjectDefs()->Count(), 19);
  EXPECT_EQ(atelier->GetSceneApproaches()->Count(), 3);
  EXPECT_EQ(atelier->GetResourceDefs()->GetGroup(), "scene");

  Ref<IParticipantCollection> participants = LoadParticipants(ParticipantsFileName);
  ASSERT_TRUE(participants);
  ASSERT_EQ(participants->Count(), 3);
  EXPECT_TRUE(participants->GetItem(Variant("odile"))->IsClient());
  EXPECT_EQ(participants->GetItem(Variant("odile"))->GetCategories(), "light;tea");
  EXPECT_TRUE(participants->GetItem(Variant("bastien"))->IsIdealMatch());
  EXPECT_TRUE(participants->GetItem(Variant("milo"))->IsIdealMatch());

  Ref<ICategoryCollection> categories = LoadCategories(CategoriesFileName);
  ASSERT_TRUE(categories);
  std::vector<std::string> names;
  for (int i = 0; i < categories->Count(); ++i)
    names.push_back(categories->GetItem(Variant(i))->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"light", "tea", "sea", "books", "clocks", "fruit"}));

  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  Ref<IHierStorageRoot> scenario = LoadDataDocument(DefaultScenarioFileName);
  ASSERT_TRUE(scenario);
  progress->LoadCases(Ref<IHierStorage>(scenario.get()));
  struct Case {
    const char* caseName;
    const char* task;
    int kind;
  };
  const Case tasks[] = {{"c1_lantern", "t1", 0},        {"c1_lantern", "t2", 1},
                        {"c1_lantern", "t3", 2},        {"stylist_case", "t4", 3},
                        {"stylist_case", "t5_gift", 4}, {"stylist_case", "t6", 5}};
  for (const Case& c : tasks) {
    Ref<IUGDCase> found = progress->GetCases()->GetItem(Variant(c.caseName));
    ASSERT_TRUE(found) << c.caseName;
    Ref<IUGDTask> task = found->CurrentStage()->GetTasks()->GetItem(Variant(c.task));
    ASSERT_TRUE(task) << c.task;
    EXPECT_EQ(task->GetTaskType(), c.kind) << c.task;
  }
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
}

// Timed play gives every level of a new story the time a first player needs to find
// everything and play the games behind its doors: two minutes at the least (the play
// screen gives 10 minutes to a task that names none), so that six careless clicks (30 s)
// cost a share of it and never the level.
TEST_F(GameplayData, EveryTimedLevelGivesAFirstPlayerTime) {
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  progress->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  constexpr int kPenalty = 30000;
  int tasks = 0;
  Ref<IUGDCaseCollection> cases = progress->GetCases();
  for (int c = 0; c < cases->Count(); ++c) {
    Ref<IUGDStageCollection> stages = cases->GetItem(Variant(c))->GetStages();
    for (int s = 0; s < stages->Count(); ++s) {
      Ref<IUGDTaskCollection> stageTasks = stages->GetItem(Variant(s))->GetTasks();
      for (int t = 0; t < stageTasks->Count(); ++t, ++tasks) {
        Ref<IUGDTask> task = stageTasks->GetItem(Variant(t));
        const int given = task->GetParamValueDef("given_time", Variant(600000)).ToInt(0);
        EXPECT_GE(given, 120000) << task->GetName();
        EXPECT_LE(kPenalty * 8, given) << task->GetName() << ": six careless clicks cost too much";
      }
    }
  }
  EXPECT_EQ(tasks, 6);
}

TEST_F(GameplayData, AtelierGeneratedForTheFirstTask) {
  ASSERT_TRUE(LoadPlayScreen());
  Ref<IHierStorage> window = GameScreenNode()->GetChild("window", 0);
  ASSERT_TRUE(window);
  EXPECT_NE(ReadXmlStr(window, "_outstorage").find("data\\screens\\game.xml"), std::string::npos);
  for (uint8_t kind = gkAnimation; kind <= gkInterface; ++kind)
    EXPECT_TRUE(owner->GetWidgetGroup(kind)) << int(kind);

  Ref<TUserGameData> progress = PublishDocumentsAndNewStory();
  Ref<IUGDCase> lantern = progress->GetCases()->GetItem(Variant("c1_lantern"));
  Ref<IUGDStage> stage = lantern->CurrentStage();
  Ref<IUGDTask> t1 = stage->GetTasks()->GetItem(Variant("t1"));
  Ref<TUGDScene> scene = AddTaskScene(*progress, *t1, t1->GetParamValue("scenename").ToString());
  owner->SetProgress(Ref<IUserGameData>(progress.get()), lantern, stage, t1);

  SetRandomSeed(1);
  ASSERT_TRUE(owner->SetCurrentScene(Ref<IUGDScene>(scene.get())));
  EXPECT_EQ(
      Names(scene->GetParamValue("ho_names").ToString()),
      (std::set<std::string>{"lantern", "oil_can", "teacup", "teapot", "wick_spool", "sugar_tin",
                             "candle", "candlestick", "oil_lamp", "lamp_glass", "kettle"}));
  EXPECT_EQ(Names(scene->GetParamValue("vd_names").ToString()),
            (std::set<std::string>{"doll_moth", "doll_rose_a", "doll_rose_b"}));
  EXPECT_EQ(Names(scene->GetParamValue("aa_names").ToString()),
            (std::set<std::string>{"door_cupboard", "door_chest", "door_easel", "atelier_front"}));
  EXPECT_EQ(Names(scene->GetParamValue("ip_names").ToString()),
            (std::set<std::string>{"workbench"}));
  // Every listed object stands in the scene at its place.
  Ref<IWidget> lanternWidget = owner->FindWidget("objects_group/lantern_l1");
  ASSERT_TRUE(lanternWidget);
  EXPECT_EQ(lanternWidget->GetAnchorLeft(), 150);
  EXPECT_EQ(lanternWidget->GetAnchorTop(), 200);
  // What stands in front of the objects is drawn over them.
  Ref<IWidget> front = owner->FindWidget("objects_group/atelier_front_l1");
  ASSERT_TRUE(front);
  EXPECT_GT(front->GetZ(), lanternWidget->GetZ());
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
}

// Each level opens under the name of its own place: the start's title is the task's
// caption, as the task map names the task, and no two tasks share one.
TEST_F(GameplayData, EachLevelOpensUnderItsOwnPlacesName) {
  ASSERT_TRUE(LoadPlayScreen());
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  progress->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  std::set<std::string> titles;
  int tasksSeen = 0;
  for (const char* caseName : {"c1_lantern", "stylist_case"}) {
    Ref<IUGDTaskCollection> tasks =
        progress->GetCases()->GetItem(Variant(caseName))->CurrentStage()->GetTasks();
    for (int i = 0; i < tasks->Count(); ++i) {
      Ref<IUGDTask> task = tasks->GetItem(Variant(i));
      SCOPED_TRACE(task->GetName());
      Ref<IWidget> start = owner->CreateWidget("start_level_anim", task->GetParams());
      ASSERT_TRUE(start);
      Ref<IWidget> title = start->FindWidget("title_plate/title");
      ASSERT_TRUE(title);
      const std::string shown = title->GetProperty("text").ToString();
      EXPECT_EQ(shown, TranslateText(task->GetParamValue("caption").ToString()));
      EXPECT_EQ(shown.find('%'), std::string::npos) << shown;
      EXPECT_FALSE(shown.empty());
      titles.insert(shown);
      ++tasksSeen;
    }
  }
  EXPECT_EQ(int(titles.size()), tasksSeen) << "a place named twice";
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
}

// The second case's data keeps what its authors must keep: the case the case picker
// clears and its letter and final comic; every task with its statistics and no screens of
// its own; the cellar chosen on the scene picker; the scenes' resources in the scene group;
// the cellar's music known to the play screen; and every object that shows only when
// something gives it is given by a forced enable (the quest's key and lamp, the thimble).
TEST_F(GameplayData, SecondCaseKeepsTheAuthorsTraps) {
  ASSERT_TRUE(LoadPlayScreen());
  Ref<TUserGameData> progress = TAbstractObject::Create<TUserGameData>();
  progress->LoadCases(Ref<IHierStorage>(LoadDataDocument(DefaultScenarioFileName).get()));
  Ref<IUGDCase> stylist = progress->GetCases()->GetItem(Variant("stylist_case"));
  ASSERT_TRUE(stylist);
  EXPECT_EQ(stylist->GetParamValue("select_case_names").ToString(), "stylist_case");
  Ref<IParamCollection> stage = stylist->CurrentStage()->GetStageParams();
  const std::pair<const char*, const char*> stageParams[] = {
      {"show_start_screen", "yes"},
      {"start_screen_name", "GS_Letter2"},
      {"show_end_screen", "yes"},
      {"end_screen_name", "GS_Comics_final"}};
  for (auto [name, value] : stageParams) EXPECT_EQ(stage->GetValue(name).ToString(), value) << name;
  Ref<IUGDTaskCollection> tasks = stylist->CurrentStage()->GetTasks();
  ASSERT_EQ(tasks->Count(), 3);
  for (int i = 0; i < tasks->Count(); ++i) {
    Ref<IUGDTask> task = tasks->GetItem(Variant(i));
    SCOPED_TRACE(task->GetName());
    // The cellar finds no one's things: its results show the rosette, not an empty half.
    EXPECT_EQ(task->GetParamValue("level_statistic").ToString(),
              task->GetName() == "t6" ? "empty" : "normal");
    EXPECT_EQ(task->GetParamValue("show_start_screen").ToString(), "no");
    EXPECT_FALSE(task->GetParamValue("scenename").ToString().empty());
  }
  Ref<IUGDTask> t6 = tasks->GetItem(Variant("t6"));
  EXPECT_EQ(t6->GetParamValue("select_scene_names").ToString(), "cellar");
  EXPECT_EQ(t6->GetParamValue("task_quest").ToString(), "quest_cellar");
  EXPECT_NE(TranslateText("%quest_cellar%"), "%quest_cellar%");
  EXPECT_NE(tasks->GetItem(Variant("t5_gift"))->GetName().find("gift"), std::string::npos);

  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  for (const char* name : {"clocktower", "parlour", "cellar"}) {
    SCOPED_TRACE(name);
    Ref<ISceneDef> scene = scenes->GetItem(Variant(name))->LoadSceneDef();
    EXPECT_EQ(scene->GetResourceDefs()->GetGroup(), "scene");
    const std::string music = scene->GetSceneMusicName();
    EXPECT_TRUE(owner->GetMusics()->FindMusic(Variant(music))) << music;
    // What forced enables give: "object_location" of every action of type 5.
    std::set<std::string> given;
    auto collect = [&](const Ref<ISceneObjectActionCollection>& actions) {
      for (int i = 0; actions && i < actions->Count(); ++i)
        if (Ref<ISceneObjectAction> action = actions->GetItem(Variant(i));
            action->GetActionType() == 5)
          given.insert(action->GetActionString());
    };
    Ref<ISceneObjectDefCollection> objects = scene->GetObjectDefs();
    for (int i = 0; i < objects->Count(); ++i) {
      Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
      collect(object->GetActions());
      Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
      for (int j = 0; j < locations->Count(); ++j)
        collect(locations->GetItem(Variant(j))->GetActions());
    }
    for (int i = 0; i < objects->Count(); ++i) {
      Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
      if (object->GetObjectType() != otDisposable || !object->GetDisabledOnStart()) continue;
      EXPECT_TRUE(given.count(object->GetName() + "_l1")) << object->GetName();
    }
  }
  EXPECT_EQ(scenes->GetItem(Variant("cellar"))->LoadSceneDef()->GetSceneMusicName(),
            "music_cellar");
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
}

// The play screen's status board hides the scene's foot, from y 619 down: everything a
// player looks for or uses (every object but the props of type 5, at every place but the
// panel's own "spec" one) ends above it, zoom and all (its anchor is its centre).
TEST_F(GameplayData, NothingToFindLiesUnderTheStatusBoard) {
  constexpr double kBoardTop = 619;
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  for (int s = 0; s < scenes->Count(); ++s) {
    Ref<ISceneDef> scene = scenes->GetItem(Variant(s))->LoadSceneDef();
    SCOPED_TRACE(scenes->GetItem(Variant(s))->GetName());
    Ref<ISceneObjectDefCollection> objects = scene->GetObjectDefs();
    for (int i = 0; i < objects->Count(); ++i) {
      Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
      if (object->GetObjectType() == 5) continue;
      Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
      for (int j = 0; locations && j < locations->Count(); ++j) {
        Ref<ISceneObjectLocation> place = locations->GetItem(Variant(j));
        if (place->GetName() == "spec") continue;
        const double zoom = place->GetZoomY() > 0 ? place->GetZoomY() : 1;
        EXPECT_LE(place->GetAnchorTop() + (object->GetHeight() - object->GetCenterY()) * zoom, kBoardTop)
            << object->GetName() << "/" << place->GetName();
      }
    }
  }
}

// Each kind's panel of the play window holds its sample scene's objects, as a level adds
// them: within the panel's extent, one line for the market's two apples, the identical
// objects of both garden halves as pairs, the clock's parts at their places on the face.
TEST_F(GameplayData, PanelsHoldTheSampleScenesObjects) {
  ASSERT_TRUE(LoadPlayScreen());
  Ref<IItemListPanelWidget> panel = owner->GetPanelManager();
  ASSERT_TRUE(panel);
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  struct Case {
    int kind;
    std::vector<std::string> scenes;
    std::vector<int> types;  // in the order a level adds them
    int items;
  } cases[] = {
      {0, {"atelier"}, {otHiddenObject}, 11},
      {1, {"market"}, {otHiddenObject}, 9},
      {2, {"garden_left", "garden_right"}, {otIdentical}, 11},
      {3, {"clocktower"}, {otComplete, otHiddenPart}, 12},
      {4, {"parlour"}, {otDisposable}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenes.front());
    Ref<IPanelManager> manager =
        Supports<IPanelManager>(CreateNamedObject(PanelManagerName(TLevelKind(c.kind))));
    auto* framework = dynamic_cast<TAbstractPanelManager*>(manager.get());
    ASSERT_TRUE(framework);
    manager->Bind(owner.get(), -1);
    panel->SetPanelManager(manager);
    std::map<std::string, Ref<ISceneObjectDef>> objects;
    for (int type : c.types)
      for (const std::string& name : c.scenes) {
        Ref<ISceneObjectDefCollection> defs =
            scenes->GetItem(Variant(name))->LoadSceneDef()->GetObjectDefs();
        for (int i = 0; i < defs->Count(); ++i) {
          Ref<ISceneObjectDef> object = defs->GetItem(Variant(i));
          if (object->GetObjectType() != type) continue;
          manager->AddItem(object);
          objects[name + "/" + object->GetName()] = object;
        }
      }
    ASSERT_EQ(framework->GetCount(), c.items);
    for (int i = 0; i < framework->GetCount(); ++i) {
      const Ref<IWidget>& widget = framework->ItemAt(i).widget;
      ASSERT_TRUE(widget) << i;
      EXPECT_GE(widget->GetLeft(), 0) << widget->GetName();
      EXPECT_LE(widget->GetLeft() + widget->GetWidth(), 724) << widget->GetName();
    }
    if (c.kind == 1) {
      Ref<IWidget> apples = manager->GetItemWidget(objects["market/apple_a"]);
      EXPECT_EQ(apples.get(), manager->GetItemWidget(objects["market/apple_b"]).get());
      EXPECT_EQ(apples->GetProperty("text_utf8").ToString(), "2 Apples");
    }
    if (c.kind == 2) {
      for (const char* name : {"lamp_post", "book_stack", "candle"})
        EXPECT_EQ(manager->GetPairedObject(objects[std::string("garden_left/") + name]).get(),
                  objects[std::string("garden_right/") + name].get());
    }
    if (c.kind == 3) {
      auto* parts = dynamic_cast<THiddenPartsPanelManager*>(manager.get());
      ASSERT_TRUE(parts && parts->GetCompleteWidget());
      // The 600 x 56 tray lies (56 + 32 is below 600) and fits the lying maxima (600 x 58)
      // as it stands: all but unscaled (the zoom widget keeps the scale as near as it can),
      // at the panel's first place (1, 1), the whole lying width its own, so nothing
      // shifts it; the parts land in it at their places.
      EXPECT_NEAR(parts->GetScale(), 1.0, 0.005);
      const Ref<IWidget>& tray = parts->GetCompleteWidget();
      EXPECT_EQ(tray->GetWidth(), 600);
      EXPECT_EQ(tray->GetHeight(), 56);
      EXPECT_EQ(tray->GetAnchorLeft(), 1);
      EXPECT_EQ(tray->GetAnchorTop(), 1);
      int placed = 0;
      for (const auto& [name, part] : objects) {
        if (part->GetObjectType() != otHiddenPart) continue;
        Ref<ISceneObjectLocation> spec = part->GetLocations()->GetItem(Variant("spec"));
        Ref<IWidget> widget = manager->GetItemWidget(part);
        ASSERT_TRUE(spec && widget) << name;
        EXPECT_NEAR(widget->GetAnchorLeft(), spec->GetAnchorLeft() + 1, 1.5) << name;
        EXPECT_NEAR(widget->GetAnchorTop(), spec->GetAnchorTop() + 1, 1.5) << name;
        EXPECT_LE(spec->GetAnchorLeft() + part->GetWidth(), tray->GetWidth()) << name;
        EXPECT_LE(spec->GetAnchorTop() + part->GetHeight(), tray->GetHeight()) << name;
        ++placed;
      }
      EXPECT_EQ(placed, 12);
    }
    manager->Unbind();
    panel->SetPanelManager(nullptr);
  }
  EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
}

// The pictures of every sample scene's objects, through a real engine.
TEST(GameplayDataPictures, ScenePicturesHaveTheObjectsSizes) {
  EngineHarness h;
  ASSERT_TRUE(h.Start());
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(SAMPLE_GAME_DIR);
  SetProgramFolder(std::string(SAMPLE_GAME_DIR) + "/");
  ClearResourceCache();

  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_EQ(scenes->Count(), 7);
  for (int s = 0; s < scenes->Count(); ++s) {
    Ref<ISceneDef> scene = scenes->GetItem(Variant(s))->LoadSceneDef();
    SCOPED_TRACE(scenes->GetItem(Variant(s))->GetName());
    scene->SetEngine(h.engine.get());
    scene->LoadResources();
    Ref<ISceneObjectDefCollection> objects = scene->GetObjectDefs();
    ASSERT_GT(objects->Count(), 0);
    int doors = 0;
    for (int i = 0; i < objects->Count(); ++i) {
      Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
      SCOPED_TRACE(object->GetName());
      Ref<IImageResource> image =
          Supports<IImageResource>(h.engine->GetResource(object->GetResourceName()));
      ASSERT_TRUE(image);
      ASSERT_TRUE(image->GetSurface());
      EXPECT_EQ(image->GetHeight(), object->GetHeight());
      if (OpensAnApproach(object)) {
        // A close-up's door (a thing of the room): its picture holds the thing as found and,
        // beside it, the thing of a game solved (with its tick) and of a game skipped (with
        // the skip's mark), which the game's end shows by shifting the picture 48 or 96
        // pixels.
        ++doors;
        EXPECT_EQ(object->GetWidth(), 48);
        ASSERT_EQ(image->GetWidth(), 3 * object->GetWidth());
        for (const auto& [frame, shift] : {std::pair{"the solved frame", 48},
                                           std::pair{"the skipped frame", 96}}) {
          SCOPED_TRACE(frame);
          int differ = 0;
          for (int32_t y = 0; y < image->GetHeight(); ++y)
            for (int32_t x = 0; x < object->GetWidth(); ++x)
              differ += image->GetSurface()->GetPixel(x, y) !=
                        image->GetSurface()->GetPixel(x + shift, y);
          EXPECT_GT(differ, 100) << "it shows no mark of its own";
        }
      } else {
        EXPECT_EQ(image->GetWidth(), object->GetWidth());
      }
      // Presses are judged on the picture's own pixels: what the player clicks, and where
      // the scripts click (its centre), must be opaque. Plain scenery takes no presses.
      // What stands before objects only to take the presses on them has nothing to click.
      const int type = object->GetObjectType();
      if (type != otInactiveProp && type != otComplete && !IsCover(object)) {
        EXPECT_GT(image->GetSurface()->GetPixel(int32_t(object->GetCenterX()),
                                                int32_t(object->GetCenterY())) >> 24,
                  0u)
            << "a clear centre";
      }
    }
    EXPECT_EQ(doors, scene->GetSceneApproaches()->Count()) << "a door to each close-up";
    EXPECT_TRUE(Supports<IImageResource>(h.engine->GetResource("img_SceneBackground")));
    scene->RemoveResources();
    scene->ReleaseEngine();
  }
  std::filesystem::current_path(before);
  SetProgramFolder("");
  ClearResourceCache();
}
