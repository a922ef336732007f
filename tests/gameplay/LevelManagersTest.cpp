// The level managers: building a level from a player's scene, finds, scores, hits of
// carried objects, hints, the amulet and the pairs of find-identical levels.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Random.h"
#include "gameplay/Tv2LevelManagers.h"
#include "gameplay/Tv2PanelManagers.h"
#include "gameplay/Tv2SceneDefs.h"
#include "tests/gameplay/GameplayTestSupport.h"
#include "tests/support/FactoryXml.h"
#include "tests/support/GameplayFixture.h"
#include "tests/support/PanelFactories.h"

using namespace gameplay_test;

namespace {

// An object with a location "l1" at (X, 100), Extra attributes, Inner elements and
// More locations after "l1".
std::string Obj(const std::string& name, int type, int x, const std::string& extra = {},
                const std::string& inner = {}, const std::string& more = {}) {
  // Caption "%<name>%", size 20 by 10, Extra attributes in the opening tag, Inner elements before
  // the locations, and l1 at anchor (X, 100); the click points in the tests use 100 as y.
  return "<object_def name=\"" + name + "\" objecttype=\"" + std::to_string(type) +
         "\" caption=\"%" + name + "%\" width=\"20\" height=\"10\" " + extra + ">" + inner +
         "<locations><location name=\"l1\" anchor_left=\"" + std::to_string(x) +
         "\" anchor_top=\"100\"/>" + more + "</locations></object_def>";
}

// Fixture for the managers: Open starts the owner, Scene and Progress publish a scene and a
// player's progress, and Level makes and starts the manager; tests call them in this order, and
// Progress uses the owner Open made.
class Levels : public GameplayFixture {
 protected:
  // Declarations are set up before any record is loaded.
  Levels() { Tv2DeclarationsInit(); }

  // A play window whose owner makes what the managers ask of it.
  void Open(const std::string& factories = {}, const std::string& ui = {}) {
    // Every play window gets factories for the dialog, diary and background widgets the managers
    // make; a test's own factories are appended after them.
    StartOwner(PlayWindow(ui, Factory("voodoo_dialog", R"(<widget type="test_box"
                                          name="voodoo_dialog" timetolive="100"/>)") +
                                  Factory("blink_diary", R"(<widget type="test_box"
                                          name="blink_diary"/>)") +
                                  Factory("diary_shine", R"(<widget type="test_box"
                                          name="diary_shine"/>)") +
                                  Factory("background_widget", R"(<widget type="test_box"
                                          name="background_widget"/>)") +
                                  factories));
  }

  // Scene document Name with Objects (and anything else inside the scene_def).
  void Scene(const std::string& name, const std::string& objects, const std::string& more = {},
             const std::string& attrs = {}) {
    // The document is written under data\scenes and the list of every scene so far is republished,
    // so earlier scenes stay listed; sceneList grows with each call until a test clears it.
    WriteData("data\\scenes\\" + name + ".xml", "<scene_def " + attrs + ">" + more +
                                                    "<object_defs>" + objects +
                                                    "</object_defs></scene_def>");
    sceneList += "<scene_def name=\"" + name + "\" filename=\"data\\scenes\\" + name + ".xml\"/>";
    PublishSceneDefs("<scene_defs>" + sceneList + "</scene_defs>");
  }

  // The progress with the scenes (name, params) and task t of Kind with TaskParams.
  void Progress(int kind, const std::vector<std::pair<std::string, std::string>>& scenes,
                const std::string& taskParams, const std::string& attrs = {}) {
    // One generated scene element per (name, params) pair, each with its params inline.
    std::string sceneXml;
    for (auto& [name, params] : scenes)
      sceneXml +=
          "<scene name=\"" + name + "\" generated=\"yes\"><params>" + params + "</params></scene>";
    // The progress always holds case "c", stage "s" and task "t" of Kind; Attrs go on the
    // usergamedata element, as play_mode does in one test.
    progress = PublishProgress("<usergamedata " + attrs + "><scenes>" + sceneXml +
                               "</scenes><cases><case name=\"c\"><stages><stage name=\"s\"><tasks>"
                               "<task name=\"t\" tasktype=\"" +
                               std::to_string(kind) + "\"><params>" + taskParams +
                               "</params></task></tasks></stage></stages></case></cases>"
                               "</usergamedata>");
    Ref<IUGDCase> c = progress->GetCases()->GetItem(Variant("c"));
    Ref<IUGDStage> s = c->GetStages()->GetItem(Variant("s"));
    // The owner gets this progress, case, stage and task, replacing whatever an earlier call set.
    owner->SetProgress(progress, c, s, s->GetTasks()->GetItem(Variant("t")));
  }

  static std::string Param(const std::string& name, const std::string& value) {
    return "<param name=\"" + name + "\" value=\"" + value + "\"/>";
  }

  // The manager of Kind made by its name, loaded and started.
  Ref<TAbstractLevelManager> Level(int kind, bool start = true) {
    // The class is named from the kind tables, and the manager is given to the owner before Init,
    // LoadScene and StartLevel run in that order.
    manager =
        Supports<TAbstractLevelManager>(CreateNamedObject(LevelManagerName(TLevelKind(kind))));
    EXPECT_TRUE(manager) << kind;
    if (!manager) return nullptr;
    owner->SetLevelManager(Ref<ILevelManager>(manager.get()));
    manager->Init(owner);
    manager->LoadScene();
    // With start false the manager stops after LoadScene, so a test can change scene parameters
    // before StartLevel.
    if (start) manager->StartLevel();
    return manager;
  }

  // "button_amulet" with its hidden "sign" in the interface group.
  void AddAmuletButton() {
    // A visible button with a child "sign" left at its default; the doll tests expect the sign
    // hidden until only dolls remain.
    Ref<IWidget> button = Supports<IWidget>(CreateNamedObject("group_widget", "button_amulet"));
    button->SetVisible(true);
    Ref<IWidget> sign = Supports<IWidget>(CreateNamedObject("test_box", "sign"));
    button->GetChildren()->Add(sign);
    owner->GetWidgetGroup(gkInterface)->GetChildren()->Add(button);
  }

  Ref<IUGDScene> SceneOf(const std::string& name) {
    return progress->GetScenes()->GetItem(Variant(name));
  }
  Ref<ISceneObjectDef> Def(const std::string& name) {
    // Used only while the current manager is a single-scene one; the cast's result is not checked.
    auto* single = dynamic_cast<TSingleSceneLevelManager*>(manager.get());
    return single->GetSceneDef()->GetObjectDefs()->GetItem(Variant(name));
  }
  Ref<IWidget> Widget(const std::string& path) { return owner->FindWidget(path); }
  int LevelObjectCount() {
    int count = 0;
    // Entries may be null, so only the set ones are counted.
    for (auto& object : manager->GetLevelObjects()) count += bool(object);
    return count;
  }

  // Done is called on whatever manager is left; tests that already called Done set manager to null
  // so it is not called twice.
  void TearDown() override {
    if (manager) manager->Done();
    manager = nullptr;
  }

  std::string sceneList;
  Ref<IUserGameData> progress;
  Ref<TAbstractLevelManager> manager;
};

}  // namespace

// The score is sqrt(50,000,000 / ms) cut to an integer: 5000 ms gives sqrt(10000) = 100, 1 ms
// gives 7071.07 → 7071, 50,000,000 ms gives 1 and 2,000,000,000 ms gives 0.158 → 0. Zero and
// negative times score as 1 ms does.
TEST(LevelScores, SquareRootOfFiftyMillionOverTheTimeSinceTheLastFind) {
  struct Case {
    int32_t ms, points;
  } cases[] = {{50000000, 1}, {1, 7071}, {0, 7071}, {-5, 7071}, {5000, 100}, {2000000000, 0}};
  for (const Case& c : cases) EXPECT_EQ(TAbstractLevelManager::FindScore(c.ms), c.points) << c.ms;
}

TEST_F(Levels, EachKindHasItsClassModeAndScenarios) {
  Open();
  struct Case {
    int kind;
    uint8_t mode;
    const char* find;
    const char* score;
  } cases[] = {
      {0, 0, "gamefield_find_obj_offset", "focus_object_find_score"},
      {1, 0, "gamefield_find_obj_offset", "focus_object_find_score"},
      {2, 1, "gamefield_find_obj_offset", "focus_object_find_score"},
      {3, 2, "gamefield_find_obj", "focus_object_find_score"},
      {4, 4, "", ""},
      {5, 4, "gamefield_find_obj_offset", "focus_object_find_score"},
  };
  Scene("room", Obj("cup", 0, 100));
  for (const Case& c : cases) {
    // Both scene names are the same room, so the double-scene kind can load too; the scene's
    // params are empty, so no object is listed.
    Progress(c.kind, {{"room", ""}}, Param("scenename", "room") + Param("scenename2", "room"));
    Ref<TAbstractLevelManager> level = Level(c.kind);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetMode(), c.mode) << c.kind;
    EXPECT_EQ(level->GetFindScenario(), c.find) << c.kind;
    EXPECT_EQ(level->GetScoreScenario(), c.score) << c.kind;
    // Only find identical (2) is a double-scene manager.
    EXPECT_EQ(c.kind == 2, bool(dynamic_cast<TDoubleSceneLevelManager*>(level.get())));
    EXPECT_TRUE(level->AllObjectsFound()) << "nothing listed, nothing to find";
    // Each pass makes a new manager, so Done is called here; manager is cleared after the loop so
    // TearDown does not call it again.
    level->Done();
  }
  manager = nullptr;
}

TEST_F(Levels, ListedObjectsByTypeUsedDisabledAndMode) {
  Open();
  // One object for each type 0 to 7 plus "extra" of type 6; carry, shut and extra start disabled.
  Scene("room", Obj("shape", 0, 100) + Obj("twin", 1, 120) + Obj("part", 2, 140) +
                    Obj("whole", 3, 160) + Obj("carry", 4, 180, "disabled_on_start=\"yes\"") +
                    Obj("bag", 4, 200) + Obj("prop", 5, 220) +
                    Obj("shut", 5, 240, "disabled_on_start=\"yes\"") + Obj("door", 6, 260) +
                    Obj("doll", 7, 280) + Obj("extra", 6, 300, "disabled_on_start=\"yes\""));
  // Each list holds ";"-separated name/location entries of the scene's objects; the vd list also
  // names "ghost", which the scene does not have.
  const std::string lists =
      Param("ho_names", ";shape/l1;") + Param("io_names", ";twin/l1;") +
      Param("hp_names", ";part/l1;") + Param("co_names", ";whole/l1;") +
      Param("do_names", ";carry/l1;bag/l1;") + Param("ip_names", ";prop/l1;shut/l1;") +
      Param("aa_names", ";door/l1;") + Param("vd_names", ";doll/l1;ghost/l1;") +
      Param("ng_names", ";extra/l1;");
  struct Case {
    int kind;
    int levelObjects;
    std::vector<std::string> visible, hidden, missing;
  } cases[] = {
      // Hidden shapes: the shape, both disposables and the doll are in the level.
      {0,
       4,
       {"shape_l1", "twin_l1", "part_l1", "prop_l1", "door_l1", "doll_l1", "extra_l1"},
       {"carry_l1", "bag_l1", "shut_l1"},
       {"whole_l1"}},
      // Hidden parts: the part is wanted; the complete object's widget stays hidden.
      {3, 3, {"part_l1", "shape_l1"}, {"whole_l1", "carry_l1"}, {"doll_l1"}},
      // Quest: disposables and the doll.
      {5, 3, {"shape_l1", "part_l1", "door_l1"}, {"carry_l1", "bag_l1"}, {"whole_l1"}},
  };
  for (const Case& c : cases) {
    // Widgets from the previous case stay in the owner's groups, so these are cleared before each
    // level is built.
    for (const char* group : {"objects_group", "approaches_group", "background_group"})
      Widget(group)->GetChildren()->Clear();
    Progress(c.kind, {{"room", lists}}, Param("scenename", "room"));
    Level(c.kind);
    // In each case the count of set level objects and TotalCount agree.
    EXPECT_EQ(LevelObjectCount(), c.levelObjects) << c.kind;
    EXPECT_EQ(manager->TotalCount(), c.levelObjects) << c.kind;
    for (auto& name : c.visible) {
      Ref<IWidget> w = Widget("objects_group/" + name);
      EXPECT_TRUE(w && w->IsVisible()) << c.kind << " " << name;
    }
    for (auto& name : c.hidden) {
      Ref<IWidget> w = Widget("objects_group/" + name);
      EXPECT_TRUE(w && !w->IsVisible()) << c.kind << " " << name;
    }
    // Kind 0 and kind 5 place no widget for the complete object, and kind 3 places none for the
    // doll.
    for (auto& name : c.missing) EXPECT_FALSE(Widget("objects_group/" + name)) << c.kind << name;
    // Every level makes the background widget in background_group and starts the scene's used list
    // as ";".
    EXPECT_TRUE(Widget("background_group/background_widget"));
    EXPECT_EQ(SceneOf("room")->GetParamValue("names_activate_sequence").ToString(), ";");
    // The no-game list turns its objects into scenery.
    EXPECT_EQ(Def("extra")->GetObjectType(), otInactiveProp);
    manager->Done();
  }
  manager = nullptr;
}

TEST_F(Levels, DisabledDisposablesAreWantedWithoutAPanelAndUsedOnesAreSkipped) {
  Open();
  Scene("room", Obj("key", 4, 100, "disabled_on_start=\"yes\"") +
                    Obj("lamp", 4, 200, "disabled_on_start=\"yes\"") +
                    Obj("coin", 4, 300, "disabled_on_start=\"yes\" locations_all_enabled=\"yes\""));
  // Kind 5 is the quest, the kind with no panel manager.
  Progress(5, {{"room", Param("do_names", ";key/l1;lamp/l1;coin/l1;")}},
           Param("scenename", "room"));
  Level(5, false);
  // Used at level start: a used list written before the start is reset first.
  SceneOf("room")->SetParamValue("names_activate_sequence", Variant(";key/l1;"));
  // After StartLevel all three disabled disposables are in the level, key included despite the
  // used list written before it.
  manager->StartLevel();
  EXPECT_EQ(LevelObjectCount(), 3);
  EXPECT_TRUE(manager->IsWantedObject(Def("key")));
  Ref<IWidget> key = Widget("objects_group/key_l1");
  ASSERT_TRUE(key);
  // The disabled key's widget is paused and takes no mouse, though the key is wanted.
  EXPECT_TRUE(key->IsPaused());
  EXPECT_FALSE(key->IsMouseStop());
}

// A scene left half-played by the task goes on with the finds of its used list: found
// shapes and caught dolls are not asked for again. Left by another task, or by none, the
// level starts afresh.
TEST_F(Levels, ALevelLeftHalfPlayedByItsTaskGoesOnWithItsFinds) {
  Open();
  AddAmuletButton();
  Scene("room", Obj("shape", 0, 100) + Obj("cup", 0, 140) + Obj("doll", 7, 180) +
                    Obj("doll2", 7, 220));
  const std::string lists = Param("ho_names", ";shape/l1;cup/l1;") +
                            Param("vd_names", ";doll/l1;doll2/l1;") +
                            Param("names_activate_sequence", ";doll/l1;shape/l1;");
  struct Case {
    const char* leftBy;
    int levelObjects;
    const char* used;
    std::vector<std::string> shown, missing;
  } cases[] = {
      {"t", 2, ";doll/l1;shape/l1;", {"cup_l1", "doll2_l1"}, {"shape_l1", "doll_l1"}},
      {"other", 4, ";", {"shape_l1", "cup_l1", "doll_l1", "doll2_l1"}, {}},
      {"", 4, ";", {"shape_l1", "cup_l1", "doll_l1", "doll2_l1"}, {}},
  };
  // Case "t" matches the task's name: shape and doll stay found and are not placed, leaving cup
  // and doll2. Any other value, the empty one too, resets the list to ";" and places all four.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftBy);
    // Widgets from the previous case are cleared so the absence checks see only this level's.
    Widget("objects_group")->GetChildren()->Clear();
    Progress(0, {{"room", lists + Param("unfinished_task", c.leftBy)}},
             Param("scenename", "room"));
    Level(0);
    EXPECT_EQ(LevelObjectCount(), c.levelObjects);
    EXPECT_EQ(SceneOf("room")->GetParamValue("names_activate_sequence").ToString(), c.used);
    for (auto& name : c.shown) EXPECT_TRUE(Widget("objects_group/" + name)) << name;
    for (auto& name : c.missing) EXPECT_FALSE(Widget("objects_group/" + name)) << name;
    manager->Done();
  }
  manager = nullptr;
}

TEST_F(Levels, ObjectFoundKeepsOneEntryPerPlaceAndShowsTheAmuletSignForTheLastDoll) {
  Open();
  AddAmuletButton();
  // key has a second location l2 at (500, 5); the doll is the other wanted object.
  Scene("room", Obj("key", 4, 100, "disabled_on_start=\"yes\"", {},
                    "<location name=\"l2\" anchor_left=\"500\" anchor_top=\"5\"/>") +
                    Obj("doll", 7, 300));
  Progress(5, {{"room", Param("do_names", ";key/l1;") + Param("vd_names", ";doll/l1;")}},
           Param("scenename", "room"));
  Level(5);
  auto* single = dynamic_cast<TSingleSceneLevelManager*>(manager.get());
  Ref<IUGDScene> scene = single->GetLevelScene();
  Ref<ISceneObjectDef> key = Def("key");
  Ref<ISceneObjectLocation> l1 = key->GetLocations()->GetItem(Variant("l1"));
  Ref<ISceneObjectLocation> l2 = key->GetLocations()->GetItem(Variant("l2"));
  Ref<IWidget> sign = Widget("ui_group/button_amulet/sign");
  ASSERT_TRUE(sign);
  EXPECT_FALSE(sign->IsVisible());
  // The amulet button takes the mouse from level start.
  EXPECT_TRUE(Widget("ui_group/button_amulet")->IsMouseStop());

  // Calls made while the level started are dropped so the next check sees only the find's.
  owner->TakeCalls();
  // Finding the key at l1 leaves only the doll: remaining 1, the sign shows, and the owner's count
  // is updated once.
  EXPECT_TRUE(manager->ObjectFound(scene, key, l1));
  EXPECT_EQ(manager->RemainingCount(), 1);
  EXPECT_TRUE(sign->IsVisible()) << "only the doll is left";
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"UpdateObjectsLeftCount()"});
  // The object is no longer in the level: nothing changes but the answer.
  EXPECT_TRUE(manager->ObjectFound(scene, key, l1));
  EXPECT_EQ(manager->RemainingCount(), 1);
  EXPECT_EQ(manager->GetActivateSequence(scene), ";key/l1;");
  // The same place twice adds nothing; another place adds an entry.
  EXPECT_FALSE(manager->AddToActivateSequence(scene, "names_activate_sequence", "key/l1"));
  EXPECT_TRUE(manager->AddToActivateSequence(scene, "names_activate_sequence", "key/l2"));
  // A new entry goes at the front of the list: key/l2 before key/l1.
  EXPECT_EQ(manager->GetActivateSequence(scene), ";key/l2;key/l1;");
  // A null definition is not a find.
  EXPECT_FALSE(manager->ObjectFound(scene, nullptr, l1));
}

TEST_F(Levels, PlacementHitTestIsStrictAndKeepsToItsApproach) {
  Open();
  // key has l1 in the open scene with zoomx -2, and l2 at the same point but inside approach
  // "chest"; width and height are odd numbers.
  Scene("room",
        "<object_def name=\"key\" objecttype=\"4\" width=\"21\" height=\"11\" "
        "disabled_on_start=\"yes\"><locations>"
        "<location name=\"l1\" anchor_left=\"100\" anchor_top=\"100\" zoomx=\"-2\"/>"
        "<location name=\"l2\" anchor_left=\"100\" anchor_top=\"100\" approach_name=\"chest\"/>"
        "</locations></object_def>");
  Progress(5, {{"room", Param("do_names", ";key/l1;")}}, Param("scenename", "room"));
  Level(5);
  Ref<ISceneObjectDef> key = Def("key");
  Ref<IWidget> widget = Widget("objects_group/key_l1");
  ASSERT_TRUE(widget);
  widget->SetMouseStop(true);
  // |zoomx| 2 x half width 10 + 10 = 30 across, 1 x 5 + 10 = 15 down; strict.
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{100, 100, true},  {71, 100, true}, {70, 100, false}, {129, 100, true},
               {130, 100, false}, {100, 86, true}, {100, 85, false}, {100, 115, false}};
  // Points exactly 30 across or 15 down miss: 70 and 130 lie 30 from 100, 85 and 115 lie 15 from
  // 100, while 71, 129 and 86 are inside.
  for (const Case& c : cases)
    EXPECT_EQ(bool(manager->PlacementHitTest(key, TPoint{c.x, c.y}, "", nullptr)), c.hit)
        << c.x << "," << c.y;
  // Approach "other" holds neither location, so nothing matches.
  EXPECT_FALSE(manager->PlacementHitTest(key, TPoint{100, 100}, "other", nullptr));
  // A place already used is no target.
  dynamic_cast<TSingleSceneLevelManager*>(manager.get())
      ->AddToActivateSequence(SceneOf("room"), "names_activate_sequence", "key/l1");
  // With l1 used, the point hits nothing, so l2, at the same point but in "chest", is no match for
  // the open scene.
  EXPECT_FALSE(manager->PlacementHitTest(key, TPoint{100, 100}, "", nullptr));
}

TEST_F(Levels, HintChoiceClearsTheMarksWhenEveryCandidateIsMarked) {
  Open();
  // door and gate carry the same action naming "chest"; wall has no action.
  const std::string opens =
      "<actions><action condition_type=\"1\" action_type=\"1\" action_string=\"chest\"/>"
      "</actions>";
  Scene("room",
        Obj("door", 6, 100, {}, opens) + Obj("gate", 6, 200, {}, opens) + Obj("wall", 6, 300));
  Progress(0, {{"room", Param("aa_names", ";door/l1;gate/l1;wall/l1;")}},
           Param("scenename", "room"));
  Level(0);
  // Every candidate is marked not_shine, the case in which the marks get cleared.
  for (const char* name : {"door_l1", "gate_l1", "wall_l1"})
    Widget(std::string("objects_group/") + name)->SetExtraParam("not_shine", Variant(1));
  SetRandomSeed(7);
  // Seed 7 fixes which of door and gate is drawn; the test accepts either.
  Ref<IWidget> chosen = manager->ChooseHintObject();
  ASSERT_TRUE(chosen);
  EXPECT_NE(chosen->GetName(), "wall_l1") << "a wall has nothing to hint at";
  // After the choice the marks on door and gate are back to 0.
  for (const char* name : {"door_l1", "gate_l1"})
    EXPECT_EQ(Widget(std::string("objects_group/") + name)->GetPropertyDef("not_shine", 0).ToInt(),
              0);
  // Nothing to hint at: nothing.
  for (const char* name : {"door_l1", "gate_l1"})
    Widget(std::string("objects_group/") + name)->SetVisible(false);
  // With door and gate hidden only the wall remains, which has nothing to hint at, so no object is
  // chosen.
  EXPECT_FALSE(manager->ChooseHintObject());
}

// Find places: the drawer that gives the thimble is hinted at until the thimble is taken;
// with the thimble in hand the hint points at its place, and once it is placed the drawer
// has nothing more to give.
TEST_F(Levels, FindPlacesHintsAtTheGiverThenAtThePlaceOfWhatIsCarried) {
  Open();
  // The drawer's action names "thimble_l1", the thimble's place.
  const std::string carries =
      "<actions><action condition_type=\"1\" action_type=\"5\" action_string=\"thimble_l1\"/>"
      "</actions>";
  Scene("room", Obj("thimble", 4, 400, "disabled_on_start=\"yes\"") +
                    Obj("vase", 4, 200) + Obj("drawer", 6, 100, {}, carries));
  Progress(4, {{"room", Param("do_names", ";thimble/l1;vase/l1;") +
                            Param("aa_names", ";drawer/l1;")}},
           Param("scenename", "room"));
  Level(4);
  Ref<IWidget> thimblePlace = Widget("objects_group/thimble_l1");
  ASSERT_TRUE(thimblePlace);
  // Before anything is carried the hint goes to the drawer.
  EXPECT_EQ(manager->ChooseWantedHintObject()->GetName(), "drawer_l1");
  thimblePlace->SetMouseStop(true);  // the drawer's action lets its place take it
  owner->SetCarried(thimblePlace, Def("thimble"));
  // While the thimble is carried the hint is its place on every call.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->ChooseWantedHintObject(), thimblePlace);
  owner->SetCarried(nullptr, nullptr);
  // The thimble's placing is written to the used list by hand, with nothing carried.
  manager->AddToActivateSequence(SceneOf("room"), "names_activate_sequence", "thimble/l1");
  Ref<IWidget> next = manager->ChooseWantedHintObject();
  EXPECT_TRUE(!next || next->GetName() != "drawer_l1") << "the drawer has given all it had";
}

TEST_F(Levels, AmuletCatchesOnlyDollsAndTheDollWaitsForItsDialog) {
  Open();
  Scene("room", Obj("cup", 0, 100) + Obj("doll", 7, 300));
  Progress(0, {{"room", Param("ho_names", ";cup/l1;") + Param("vd_names", ";doll/l1;")}},
           Param("scenename", "room"));
  Level(0);
  Ref<IWidget> doll = Widget("objects_group/doll_l1");
  Ref<IWidget> cup = Widget("objects_group/cup_l1");
  ASSERT_TRUE(doll && cup);
  // This test has no amulet button; the only call from level start enables the amulet on the doll.
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"EnableAmulet(doll_l1)"});
  owner->amuletActive = true;
  Ref<ISceneObjectDef> cupDef = Def("cup"), dollDef = Def("doll");
  auto l1 = [](const Ref<ISceneObjectDef>& d) { return d->GetLocations()->GetItem(Variant(0)); };
  // The active amulet ignores the cup: no call, no find, and both objects remain.
  EXPECT_FALSE(manager->ObjectClicked(cup, cupDef, l1(cupDef), TPoint{100, 100}));
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{});
  EXPECT_EQ(manager->RemainingCount(), 2);

  // 1 ms since the last find scores 7071, as FindScore gives for 1 ms.
  owner->timeSinceLastFind = 1;
  EXPECT_FALSE(manager->ObjectClicked(doll, dollDef, l1(dollDef), TPoint{300, 100}));
  // ObjectClicked returns false for the doll as it did for the cup, and the owner gets these four
  // calls in this order; GetFindedVoodoo then lists the doll.
  EXPECT_EQ(owner->TakeCalls(),
            (std::vector<std::string>{"DisableAmulet()", "UpdateObjectsLeftCount()",
                                      "AddScores(7071)", "StopAmulet()"}));
  EXPECT_EQ(progress->GetFindedVoodoo(), "doll;");
  // The doll's widget dies, and the diary widgets and the dialog are made from the play window's
  // factories.
  EXPECT_TRUE(doll->IsDead());
  EXPECT_TRUE(Widget("ui_group/blink_diary"));
  EXPECT_TRUE(Widget("ui_group/diary_shine"));
  Ref<IWidget> dialog = Widget("animation_group/voodoo_dialog");
  ASSERT_TRUE(dialog);
  // The doll stays in the level while its dialog shows.
  manager->Update();
  EXPECT_EQ(manager->RemainingCount(), 2);
  dialog->SetDead(true);
  // Once the dialog is dead, Update takes the doll out of the level and adds it to the used list.
  manager->Update();
  EXPECT_EQ(manager->RemainingCount(), 1);
  EXPECT_EQ(manager->GetActivateSequence(SceneOf("room")), ";doll/l1;");
}


TEST_F(Levels, AmuletTakesTheNextDollOnceADollsDialogIsGone) {
  Open();
  AddAmuletButton();
  Scene("room", Obj("cup", 0, 100) + Obj("doll", 7, 300) + Obj("doll2", 7, 500));
  Progress(0,
           {{"room", Param("ho_names", ";cup/l1;") + Param("vd_names", ";doll/l1;doll2/l1;")}},
           Param("scenename", "room"));
  Level(0);
  Ref<IWidget> doll = Widget("objects_group/doll_l1");
  Ref<IWidget> doll2 = Widget("objects_group/doll2_l1");
  ASSERT_TRUE(doll && doll2);
  owner->TakeCalls();
  owner->amuletActive = true;
  Ref<ISceneObjectDef> dollDef = Def("doll");
  manager->ObjectClicked(doll, dollDef, dollDef->GetLocations()->GetItem(Variant(0)),
                         TPoint{300, 100});
  // With the amulet off, the button takes no mouse while the dialog shows.
  owner->amuletActive = false;
  Ref<IWidget> button = Widget("ui_group/button_amulet");
  EXPECT_FALSE(button->IsMouseStop()) << "no second catch while the dialog shows";
  owner->TakeCalls();
  // Killing the dialog lets the next Update update the count and hand the amulet on to doll2.
  Widget("animation_group/voodoo_dialog")->SetDead(true);
  manager->Update();
  // Without a new target the second doll could never be caught and the level never end.
  EXPECT_EQ(owner->TakeCalls(),
            (std::vector<std::string>{"UpdateObjectsLeftCount()", "EnableAmulet(doll2_l1)"}));
  EXPECT_TRUE(button->IsMouseStop());
  // The cup and doll2 remain.
  EXPECT_EQ(manager->RemainingCount(), 2);

  // The last doll caught: no doll is left to hand on.
  owner->amuletActive = true;
  Ref<ISceneObjectDef> doll2Def = Def("doll2");
  manager->ObjectClicked(doll2, doll2Def, doll2Def->GetLocations()->GetItem(Variant(0)),
                         TPoint{500, 100});
  // The last doll's dialog gone: Update only updates the count, with no EnableAmulet, and the cup
  // remains.
  Widget("animation_group/voodoo_dialog")->SetDead(true);
  owner->TakeCalls();
  manager->Update();
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"UpdateObjectsLeftCount()"});
  EXPECT_EQ(manager->RemainingCount(), 1);
}
// The counter asks for what the panel shows: the dolls, hidden in the scene and absent from
// the panel, count only once nothing else is left; the remaining count keeps them all.
TEST_F(Levels, LeftToFindCountLeavesTheHiddenDollsOutUntilOnlyTheyRemain) {
  Open();
  AddAmuletButton();
  Scene("room",
        Obj("cup", 0, 100) + Obj("pot", 0, 200) + Obj("doll", 7, 300) + Obj("doll2", 7, 500));
  Progress(
      0, {{"room", Param("ho_names", ";cup/l1;pot/l1;") + Param("vd_names", ";doll/l1;doll2/l1;")}},
      Param("scenename", "room"));
  Level(0);
  Ref<IUGDScene> scene = dynamic_cast<TSingleSceneLevelManager*>(manager.get())->GetLevelScene();
  struct Step {
    const char* found;
    int32_t left, remaining;
  };
  // Each step names what was found, then the expected LeftToFindCount and RemainingCount: at start
  // both dolls are left out, 2 of 4; after the cup 1 of 3; after the pot only dolls remain and
  // both count, 2 of 2; then 1 and 0.
  const Step steps[] = {
      {nullptr, 2, 4}, {"cup", 1, 3}, {"pot", 2, 2}, {"doll", 1, 1}, {"doll2", 0, 0}};
  for (const Step& step : steps) {
    if (step.found) {
      Ref<ISceneObjectDef> object = Def(step.found);
      // ObjectFound is called directly, so a doll leaves both counts at once, with no dialog in
      // between.
      manager->ObjectFound(scene, object, object->GetLocations()->GetItem(Variant(0)));
    }
    const std::string after = step.found ? step.found : "the start";
    EXPECT_EQ(manager->LeftToFindCount(), step.left) << "after " << after;
    EXPECT_EQ(manager->RemainingCount(), step.remaining) << "after " << after;
  }
}

TEST_F(Levels, FindIdenticalPairsNamesakesAndCountsPairs) {
  Open();
  // Listed first; the documents follow with their resources.
  Scene("left", {});
  Scene("right", {});
  // The documents are rewritten after listing, now with resources: both scenes define
  // "img_SceneBackground" and "img_shared", each with its own file.
  WriteData("data\\scenes\\left.xml",
            "<scene_def><resource_defs resourcegroup=\"scene\">"
            "<resource_def name=\"img_SceneBackground\" type=\"ImageResource\" file=\"l.png\"/>"
            "<resource_def name=\"img_shared\" type=\"ImageResource\" file=\"s.png\"/>"
            "</resource_defs><object_defs>" +
                Obj("lamp", 1, 100) + Obj("book", 1, 120) + Obj("cup", 1, 140) +
                Obj("lonely", 1, 160) + "</object_defs></scene_def>");
  WriteData("data\\scenes\\right.xml",
            "<scene_def><resource_defs resourcegroup=\"scene\">"
            "<resource_def name=\"img_SceneBackground\" type=\"ImageResource\" file=\"r.png\"/>"
            "<resource_def name=\"img_shared\" type=\"ImageResource\" file=\"x.png\"/>"
            "</resource_defs><object_defs>" +
                Obj("lamp", 1, 100) + Obj("book", 1, 120) + Obj("cup", 1, 140) +
                Obj("other", 1, 160) + "</object_defs></scene_def>");
  // Both scenes get the same list of five names; each scene holds four of them.
  const std::string io = Param("io_names", ";lamp/l1;book/l1;cup/l1;lonely/l1;other/l1;");
  Progress(2, {{"left", io}, {"right", io}},
           Param("scenename", "left") + Param("scenename2", "right"));
  // Made by hand rather than by Level so the resources LoadScene returns can be checked before
  // StartLevel.
  manager = Supports<TAbstractLevelManager>(CreateNamedObject("LevelManagerFindIdentical"));
  owner->SetLevelManager(Ref<ILevelManager>(manager.get()));
  manager->Init(owner);
  // The merged resources keep the left scene's names; the right's background is added as
  // "img_SceneBackground_right", and for "img_shared" the left's file is kept.
  Ref<IResourceDefCollection> resources = manager->LoadScene();
  ASSERT_TRUE(resources);
  EXPECT_EQ(resources->Find(Variant("img_SceneBackground"))->GetFile(), "l.png");
  EXPECT_EQ(resources->Find(Variant("img_SceneBackground_right"))->GetFile(), "r.png");
  EXPECT_EQ(resources->Find(Variant("img_shared"))->GetFile(), "s.png");
  manager->StartLevel();
  // Lamp, book and cup are namesakes in both scenes, three pairs; "lonely" and "other" have no
  // twin, and the level holds the six paired objects.
  EXPECT_EQ(manager->RemainingCount(), 3);
  EXPECT_EQ(manager->TotalCount(), 4) << "eight read, halved";
  EXPECT_EQ(manager->GetLevelObjects().size(), 6u);

  // A pair found: both twins leave the level, one pair counts.
  Ref<IWidget> left = Widget("left_part/objects_group/lamp_l1");
  Ref<IWidget> right = Widget("right_part/objects_group/lamp_l1");
  ASSERT_TRUE(left && right);
  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  // Each twin is activated with the definition and location read back from its widget.
  owner->GetObjectDefs(left, object, location);
  manager->AfterActivation(left, object, location);
  owner->GetObjectDefs(right, object, location);
  manager->AfterActivation(right, object, location);
  // Both lamps activated take one pair off the count, and each scene's used list gets lamp/l1.
  EXPECT_EQ(manager->RemainingCount(), 2);
  EXPECT_EQ(manager->LeftToFindCount(), 2) << "pairs, as the remaining count";
  EXPECT_EQ(manager->GetActivateSequence(SceneOf("left")), ";lamp/l1;");
  EXPECT_EQ(manager->GetActivateSequence(SceneOf("right")), ";lamp/l1;");
}

TEST_F(Levels, FindIdenticalWithoutNamesakesIsCompleteAtOnce) {
  Open();
  Scene("left", Obj("lamp", 1, 100));
  Scene("right", Obj("book", 1, 100));
  Progress(2, {{"left", Param("io_names", ";lamp/l1;")}, {"right", Param("io_names", ";book/l1;")}},
           Param("scenename", "left") + Param("scenename2", "right"));
  Level(2);
  // Lamp and book have no namesake across the two scenes, so no pair is wanted and the level is
  // complete once started.
  EXPECT_EQ(manager->RemainingCount(), 0);
  EXPECT_TRUE(manager->AllObjectsFound());
}

TEST_F(Levels, FindPlacesRewritesTheListedPlaceToTheUsedOne) {
  Open();
  // vase has a second place l2 at (300, 5) that is not listed; both objects start disabled.
  Scene("room", Obj("vase", 4, 100, "disabled_on_start=\"yes\"", {},
                    "<location name=\"l2\" anchor_left=\"300\" anchor_top=\"5\"/>") +
                    Obj("clock", 4, 200, "disabled_on_start=\"yes\""));
  Progress(4, {{"room", Param("do_names", ";vase/l1;clock/l1;")}}, Param("scenename", "room"));
  Level(4);
  Ref<IUGDScene> scene = SceneOf("room");
  Ref<ISceneObjectDef> vase = Def("vase");
  Ref<ISceneObjectLocation> l2 = vase->GetLocations()->GetItem(Variant("l2"));
  // Finding the vase at l2 removes vase/l1 from the listed names and appends vase/l2, and the used
  // list gets vase/l2.
  EXPECT_TRUE(manager->ObjectFound(scene, vase, l2));
  EXPECT_EQ(scene->GetParamValue("do_names").ToString(), ";clock/l1;vase/l2;");
  EXPECT_EQ(manager->GetActivateSequence(scene), ";vase/l2;");
  EXPECT_EQ(manager->RemainingCount(), 1);
  // The listed place itself changes nothing.
  Ref<ISceneObjectDef> clock = Def("clock");
  // The clock found at its listed place l1 leaves the listed names as they were.
  EXPECT_TRUE(manager->ObjectFound(scene, clock, clock->GetLocations()->GetItem(Variant("l1"))));
  EXPECT_EQ(scene->GetParamValue("do_names").ToString(), ";clock/l1;vase/l2;");
  // Without a location nothing is found.
  EXPECT_FALSE(manager->ObjectFound(scene, vase, nullptr));
}

TEST_F(Levels, SceneWidgetsComeFromTheSceneFactoriesAndApproaches) {
  Open();
  // The scene brings its own factories, "candle" and "game" whose widget name takes %play_mode%,
  // and an approach "chest" at (212, 90) that shows "game".
  Scene("room", Obj("cup", 0, 100),
        "<widgetfactories>" +
            Factory("candle", R"(<widget type="test_box" name="candle" anchor_left="40"/>)") +
            Factory("game", R"(<widget type="test_box" name="game_%play_mode%"/>)") +
            "</widgetfactories><scene_approaches><scene_approach name=\"chest\" "
            "anchor_left=\"212\" anchor_top=\"90\" approach_show_factories=\"game\"/>"
            "</scene_approaches>",
        "scene_show_factories=\"candle;missing\"");
  // play_mode="1" on the usergamedata element is what the game factory's name receives, giving
  // "game_1".
  Progress(1, {{"room", Param("ho_names", ";cup/l1;")}}, Param("scenename", "room"),
           "play_mode=\"1\"");
  Level(1);
  // "candle" from scene_show_factories is made in objects_group; the level still loads with
  // "missing" listed, a name no factory has.
  EXPECT_TRUE(Widget("objects_group/candle"));
  EXPECT_TRUE(Widget("approaches_group/chest"));
  EXPECT_TRUE(Widget("approaches_group/chest/game_1"));
}

TEST_F(Levels, ShuffleKeepsTheGeneratedOrderWithoutFirstGeneration) {
  // The play window has panel item factories and shapes panel settings for the hidden shapes panel
  // bound in each run.
  StartOwner(PlayWindow({}, panel_support::kPanelItemFactories,
                        panel_support::PanelUi(
                            R"(\shapes_items_interval=10\shapes_all_items_max_width=700)"
                            R"(\shapes_max_height=60\shapes_max_width=100)"
                            R"(\shapes_items_add_type=1\shapes_items_move_speed=2)")));
  const std::vector<std::string> names = {"fan", "cup", "bell", "key", "owl", "jar"};
  std::string list = ";";
  for (const std::string& name : names) list += name + "/l1;";
  // The generator's order, then the same objects with one placed first.
  for (bool firstGeneration : {false, true}) {
    // First pass: the objects in the generator's order; second pass: the same objects with bell
    // (index 2) marked first_generation.
    std::string objects;
    for (size_t i = 0; i < names.size(); ++i)
      objects += Obj(names[i], 0, 100 + 40 * int(i),
                     firstGeneration && i == 2 ? "first_generation=\"yes\"" : "");
    // sceneList is cleared so "room" is listed once, with this pass's document.
    sceneList.clear();
    Scene("room", objects);
    bool reordered = false;
    // Eight seeds per pass; without first_generation no seed changes the order, with it at least
    // one does.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      for (const char* group : {"objects_group", "background_group"})
        Widget(group)->GetChildren()->Clear();
      // Each run starts with an empty panel and a fresh hidden shapes panel manager bound to the
      // owner.
      Ref<IItemListPanelWidget> panel = owner->GetPanelManager();
      ASSERT_TRUE(panel);
      panel->GetChildren()->Clear();
      Ref<IPanelManager> shapes =
          Supports<IPanelManager>(CreateNamedObject("PanelManagerHiddenShapes"));
      ASSERT_TRUE(shapes);
      shapes->Bind(owner, -1);
      panel->SetPanelManager(shapes);
      Progress(0, {{"room", Param("ho_names", list)}}, Param("scenename", "room"));
      // The seed is set just before the level is built, so the draws made while building it come
      // from this seed.
      SetRandomSeed(seed);
      Level(0);
      std::vector<std::string> order;
      for (auto& object : manager->GetLevelObjects())
        if (object) order.push_back(object->GetName());
      // Sorted copies check that each name is in the level exactly once, whatever the order.
      std::vector<std::string> sorted = order, expected = names;
      std::sort(sorted.begin(), sorted.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(sorted, expected) << "every object once, seed " << seed;
      if (!firstGeneration) {
        // Without first_generation the order is exactly the generator's for every seed.
        EXPECT_EQ(order, names) << "seed " << seed;
      }
      reordered = reordered || order != names;
      manager->Done();
    }
    EXPECT_EQ(reordered, firstGeneration);
  }
  manager = nullptr;
}

TEST_F(Levels, AFindCountsOnceWhereItsFlightOrItsFindScenarioEnds) {
  // Hidden parts count a part when its find scenario has flown it onto the picture; hidden
  // shapes count a shape when its flight to the panel lands, and play no find scenario.
  const std::string findScenarios =
      Factory("gamefield_find_obj", R"(<widget type="state_scenario_find_obj"
              name="find_%widgetname%" widgetname="%widgetname%" play_sound="no"/>)") +
      Factory("gamefield_find_obj_offset", R"(<widget type="state_scenario_find_obj"
              name="find_%widgetname%" widgetname="%widgetname%" play_sound="no"/>)");
  // Both scenario names make a state_scenario_find_obj widget named find_<widget> with sound off;
  // panel settings for complete objects and for shapes are given as well.
  StartOwner(PlayWindow(
      {}, panel_support::kPanelItemFactories + findScenarios,
      panel_support::PanelUi(R"(\complete_vertical_obj_max_width=80)"
                             R"(\complete_vertical_obj_max_height=84)"
                             R"(\complete_horizontal_obj_max_width=160)"
                             R"(\complete_horizontal_obj_max_height=70)"
                             R"(\complete_horizontal_obj_top_shift=8\complete_obj_left_shift=20)"
                             R"(\shapes_items_interval=10\shapes_all_items_max_width=700)"
                             R"(\shapes_max_height=60\shapes_max_width=100)")));
  // "face" (type 3) is the complete object, with location "spec" at (0, 0); "gear" (type 2) has l1
  // at (300, 100) and a "spec" location at (40, 30); "cup" is a type 0 shape.
  Scene("room",
        "<object_def name=\"face\" objecttype=\"3\" width=\"80\" height=\"80\">"
        "<locations><location name=\"spec\" anchor_left=\"0\" anchor_top=\"0\"/>"
        "</locations></object_def>" +
            Obj("gear", 2, 300, {}, {},
                "<location name=\"spec\" anchor_left=\"40\" anchor_top=\"30\"/>") +
            Obj("cup", 0, 500));
  struct Case {
    int kind;
    const char* panel;
    std::string lists;
    const char* found;
    bool scenario;
  } cases[] = {
      {3, "PanelManagerHiddenParts",
       Param("co_names", ";face/spec;") + Param("hp_names", ";gear/l1;"), "gear", true},
      {0, "PanelManagerHiddenShapes", Param("ho_names", ";cup/l1;"), "cup", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Widgets from the previous case are cleared from the groups the level fills.
    for (const char* group : {"objects_group", "animation_group", "background_group"})
      Widget(group)->GetChildren()->Clear();
    Ref<IItemListPanelWidget> panel = owner->GetPanelManager();
    ASSERT_TRUE(panel);
    panel->GetChildren()->Clear();
    // Each case binds its own panel manager to the owner's panel, as the shuffle test does.
    Ref<IPanelManager> kindPanel = Supports<IPanelManager>(CreateNamedObject(c.panel));
    ASSERT_TRUE(kindPanel);
    kindPanel->Bind(owner, -1);
    panel->SetPanelManager(kindPanel);
    Progress(c.kind, {{"room", c.lists}}, Param("scenename", "room"));
    Level(c.kind);
    ASSERT_EQ(manager->RemainingCount(), 1);
    Ref<IWidget> widget = Widget(std::string("objects_group/") + c.found + "_l1");
    ASSERT_TRUE(widget);
    Ref<ISceneObjectDef> object = Def(c.found);
    // The click lands at the widget's anchor left and y 100, the location's top.
    EXPECT_TRUE(manager->ObjectClicked(widget, object,
                                       object->GetLocations()->GetItem(Variant("l1")),
                                       TPoint{int32_t(widget->GetAnchorLeft()), 100}));
    // Only the hidden parts case starts a find scenario in animation_group.
    EXPECT_EQ(bool(Widget(std::string("animation_group/find_") + c.found + "_l1")), c.scenario);
    Ref<IWidget> animations = owner->GetWidgetGroup(gkAnimation);
    // Frames of 16 ms run the animation group and then Update, until the level reports all found
    // or 500 frames (8 seconds) have passed.
    for (int frame = 0; frame < 500 && !manager->AllObjectsFound(); ++frame) {
      animations->Process(16);
      animations->UpdateDirtyRects(false, false);
      manager->Update();
    }
    EXPECT_TRUE(manager->AllObjectsFound());
    EXPECT_EQ(manager->RemainingCount(), 0);
    EXPECT_EQ(manager->GetActivateSequence(SceneOf("room")), std::string(";") + c.found + "/l1;");
    // For hidden parts the panel item of the gear is expected visible once the find has counted.
    Ref<IWidget> item = kindPanel->GetItemWidget(object);
    if (c.kind == 3) {
      EXPECT_TRUE(item && item->IsVisible()) << "the part shows on the face";
    }
    manager->Done();
  }
  manager = nullptr;
}
