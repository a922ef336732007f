// Scene actions: when a condition holds, and what each kind of action does, live and
// replayed at level start.

#include <gtest/gtest.h>

#include "gameplay/Tv2LevelManagers.h"
#include "gameplay/Tv2SceneDefs.h"
#include "tests/gameplay/GameplayTestSupport.h"
#include "tests/support/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Each test gets an owner whose play window declares a "diary_shine" factory, empty progress, a
// started level manager, and a scene with a "bats" factory and an object "key" at places l1 and
// l2. The objects group holds "shown" (visible), "hidden", and "key_l1", which is tied to the key.
class SceneActions : public GameplayFixture {
 protected:
  SceneActions() {
    Tv2DeclarationsInit();
    StartOwner(PlayWindow({}, R"(<widgetfactory type="WidgetFactory" name="diary_shine">
        <widgetstring><widget type="test_box" name="diary_shine"/></widgetstring>
        </widgetfactory>)"));
    // Journal notes written by actions end up in progress, which Journals reads back.
    progress = PublishProgress("<usergamedata/>");
    owner->SetProgress(progress, nullptr, nullptr, nullptr);
    manager = TAbstractObject::Create<THiddenShapesLevelManager>();
    // Init binds the manager to the owner before any ExecuteAction; the destructor pairs it with
    // Done.
    manager->Init(owner);
    sceneDef = LoadRecord<TSceneDef>(
        R"(<scene_def><widgetfactories>
             <widgetfactory type="WidgetFactory" name="bats"><widgetstring>
               <widget type="test_box" name="bats" visible="yes"/></widgetstring></widgetfactory>
           </widgetfactories>
           <object_defs>
             <object_def name="key" objecttype="4" width="10" height="10"><locations>
               <location name="l1" anchor_left="10" anchor_top="10"/>
               <location name="l2" anchor_left="90" anchor_top="10"/></locations></object_def>
           </object_defs></scene_def>)");
    key = sceneDef->GetObjectDefs()->GetItem(Variant("key"));
    AddBox("shown", true);
    AddBox("hidden", false);
    Ref<IWidget> keyWidget = AddBox("key_l1", true);
    // The "sceneobjectdef" link lets a take action on the widget name "key_l1" reach the key's
    // def, which is why the owner then records EnableSceneObject(key,...).
    keyWidget->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(key.get())));
  }
  ~SceneActions() override { manager->Done(); }

  // Widget conditions and show/hide actions find these boxes by name in the gkObjects group.
  Ref<IWidget> AddBox(const std::string& name, bool visible) {
    Ref<IWidget> box = Supports<IWidget>(CreateNamedObject("test_box", name));
    box->SetVisible(visible);
    owner->GetWidgetGroup(gkObjects)->GetChildren()->Add(box);
    return box;
  }

  // An action from its attributes.
  Ref<ISceneObjectAction> Action(const std::string& attrs) {
    return Ref<ISceneObjectAction>(LoadRecord<TSceneObjectAction>("<action " + attrs + "/>").get());
  }
  // activating tells a live run from a replay at level start; byDefault marks a run reached by
  // name. usedList names the object/location pairs already taken, for example ";key/l2;", and ";"
  // means none.
  void Run(const Ref<ISceneObjectAction>& action, bool activating, bool byDefault = false,
           const std::string& used = ";") {
    TActionContext context;
    context.sceneDef = sceneDef.get();
    context.activating = activating;
    context.byDefault = byDefault;
    context.usedList = used;
    manager->ExecuteAction(action.get(), context);
  }
  // The journal is a list of notes, each followed by ";", for example "note_cellar;". Prefixing
  // ";" lets the first note match too, and the surrounding separators keep "n3a" from matching
  // inside "n3ad".
  bool Journals(const std::string& note) {
    return (";" + progress->GetJournal()).find(";" + note + ";") != std::string::npos;
  }

  Ref<IUserGameData> progress;
  Ref<THiddenShapesLevelManager> manager;
  Ref<TSceneDef> sceneDef;
  Ref<ISceneObjectDef> key;
};

}  // namespace

// Types 0–11 repeat a pattern of four. Type 0 mod 4 always runs, 1 runs only when activating, 2
// only when replayed, and 3 only by name. Types 12–14 run only when activating, with their empty
// condition string holding; 15 and above never run.
TEST_F(SceneActions, GateByConditionTypeActivatingAndDefault) {
  // Whether the action runs: replayed or activated, each directly or by name.
  struct Case {
    int type;
    bool replayed, replayedByName, activated, activatedByName;
  } cases[] = {
      {0, true, true, true, true},      {1, false, false, true, true},
      {2, true, true, false, false},    {3, false, true, false, true},
      {4, true, true, true, true},      {5, false, false, true, true},
      {6, true, true, false, false},    {7, false, true, false, true},
      {8, true, true, true, true},      {9, false, false, true, true},
      {10, true, true, false, false},   {11, false, true, false, true},
      {12, false, false, true, true},   {13, false, false, true, true},
      {14, false, false, true, true},   {15, false, false, false, false},
      {16, false, false, false, false}, {255, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The order is (activating, byDefault), matching the order of the expected flags on the next
    // lines.
    const std::pair<bool, bool> runs[] = {
        {false, false}, {false, true}, {true, false}, {true, true}};
    const bool expected[] = {c.replayed, c.replayedByName, c.activated, c.activatedByName};
    for (int i = 0; i < 4; ++i) {
      const auto [activating, byDefault] = runs[i];
      // Each note is unique to a type and run, for example type 3 activated by name gives "n3ad",
      // so one result cannot satisfy another's check.
      const std::string note =
          "n" + std::to_string(c.type) + (activating ? "a" : "r") + (byDefault ? "d" : "");
      Run(Action("condition_type=\"" + std::to_string(c.type) +
                 "\" action_type=\"12\" action_string=\"" + note + "\""),
          activating, byDefault);
      EXPECT_EQ(Journals(note), expected[i]) << note;
    }
  }
}

// Type 4 holds when every named widget exists and is shown, and an empty list holds. Type 8 holds
// when every named widget is hidden or missing. Types 5 and 11 act like 4 and 8 here, because each
// run activates by name, which passes their gates.
TEST_F(SceneActions, WidgetConditionsOnShownHiddenAndMissingWidgets) {
  struct Case {
    int type;
    const char* names;
    bool holds;
  } cases[] = {
      {4, "shown", true},
      {4, "hidden", false},
      {4, "missing", false},
      {4, "shown;hidden", false},
      {4, "", true},
      {5, "shown", true},
      {8, "hidden", true},
      {8, "missing", true},
      {8, "shown", false},
      {8, "hidden;missing", true},
      {8, "missing;shown", false},
      {11, "hidden", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string note = "w" + std::to_string(n++);
    Run(Action("condition_type=\"" + std::to_string(c.type) + "\" condition_string=\"" + c.names +
               "\" action_type=\"12\" action_string=\"" + note + "\""),
        /*activating=*/true, /*byDefault=*/true);
    EXPECT_EQ(Journals(note), c.holds) << c.type << " " << c.names;
  }
}

// Type 12 compares the carried widget's name with the list, and an empty list holds only when
// nothing is carried. Type 13 needs the carried def's name in the list, or an empty list. Type 14
// holds when nothing is carried or the carried def is not listed.
TEST_F(SceneActions, CarriedItemAndCurrentObjectConditions) {
  Ref<IWidget> copy = Supports<IWidget>(CreateNamedObject("test_box", "key_copy"));
  struct Case {
    int type;
    const char* names;
    bool carrying;
    bool holds;
  } cases[] = {
      {12, "", false, true},     {12, "", true, false},          {12, "key_copy;lamp", true, true},
      {12, "lamp", true, false}, {12, "key_copy", false, false}, {13, "key", true, true},
      {13, "lamp", true, false}, {13, "", true, true},           {13, "key", false, false},
      {14, "key", true, false},  {14, "lamp", true, true},       {14, "key", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The widget and its def are set or cleared together, so both sides of a condition see the
    // same carrying state.
    owner->SetCarried(c.carrying ? copy : nullptr, c.carrying ? key : nullptr);
    const std::string note = "c" + std::to_string(n++);
    Run(Action("condition_type=\"" + std::to_string(c.type) + "\" condition_string=\"" + c.names +
               "\" action_type=\"12\" action_string=\"" + note + "\""),
        true);
    EXPECT_EQ(Journals(note), c.holds) << c.type << " '" << c.names << "' " << c.carrying;
  }
}

TEST_F(SceneActions, TakeAnObjectLiveReplayedAndTakenElsewhere) {
  auto take = Action("condition_type=\"0\" action_type=\"2\" action_string=\"key_l1\"");
  // TakeCalls empties the recorded owner calls, so each check below sees only the calls made since
  // the last one.
  owner->TakeCalls();
  Run(take, true);
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"EnableSceneObject(key,1)"});
  // Replayed: the scene widget comes back whatever the used list says.
  Run(take, false);
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"EnableSceneObject(key,1)"});
  // Taken at another place already: nothing, unless every place counts.
  Run(take, true, false, ";key/l2;");
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{});
  key->SetLocationsAllEnabled(true);
  Run(take, true, false, ";key/l2;");
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"EnableSceneObject(key,1)"});
  // Type 6 leaves the scene widget as it is.
  Run(Action("condition_type=\"0\" action_type=\"6\" action_string=\"key_l1\""), true);
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{});
}

// A replay writes the note without creating the shine, a live run adds "diary_shine" under
// ui_group, and the journal still holds the note only once afterwards.
TEST_F(SceneActions, JournalOnReplayWithoutAShine) {
  auto note = Action("condition_type=\"0\" action_type=\"12\" action_string=\"note_cellar\"");
  Run(note, false);
  EXPECT_TRUE(Journals("note_cellar"));
  EXPECT_FALSE(owner->FindWidget("ui_group/diary_shine"));
  Run(note, true);
  EXPECT_TRUE(owner->FindWidget("ui_group/diary_shine"));
  EXPECT_EQ(progress->GetJournal(), "note_cellar;");
}

// Without a delay, "bats" is created from the scene's factory in objects_group, visible, with no
// owner call. With startdelaytime, it is created hidden and paused, and a delayed show is queued
// with the delay in milliseconds.
TEST_F(SceneActions, ShowAWidgetAtOnceOrQueuedForLater) {
  owner->TakeCalls();
  Run(Action("condition_type=\"0\" action_type=\"0\" action_string=\"bats\""), false);
  Ref<IWidget> bats = owner->FindWidget("objects_group/bats");
  ASSERT_TRUE(bats);
  EXPECT_TRUE(bats->IsVisible());
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{});

  Run(Action("condition_type=\"0\" action_type=\"0\" action_string=\"bats\" "
             "startdelaytime=\"3000\""),
      false);
  bats = owner->FindWidget("objects_group/bats");
  ASSERT_TRUE(bats);
  EXPECT_FALSE(bats->IsVisible());
  EXPECT_TRUE(bats->IsPaused());
  EXPECT_EQ(owner->TakeCalls(), std::vector<std::string>{"QueueDelayedAction(bats,1,0,3000)"});
}

// Type 3 shows each listed widget that exists and skips "missing". Type 4 hides even on replay,
// and queues the hide when delayed. Type 1 opens an approach only when activating. Types 5 and 7
// take the object and differ only in the third argument; 5 does nothing on replay, and 13 records
// no call.
TEST_F(SceneActions, SwitchesApproachesAndCarrying) {
  struct Case {
    const char* attrs;
    bool activating;
    std::vector<std::string> calls;
  } cases[] = {
      {R"(action_type="3" action_string="hidden;missing")", true, {"ShowSceneWidget(hidden,1)"}},
      {R"(action_type="4" action_string="shown")", false, {"ShowSceneWidget(shown,0)"}},
      {R"(action_type="4" action_string="hidden" startdelaytime="500")",
       true,
       {"QueueDelayedAction(hidden,0,0,500)"}},
      {R"(action_type="1" action_string="chest" startdelaytime="250")",
       true,
       {"OpenApproach(chest,250)"}},
      {R"(action_type="1" action_string="chest")", false, {}},
      {R"(action_type="5" action_string="key_l1")", true, {"TakeSceneObject(key_l1,-,1,0,0,0,0)"}},
      {R"(action_type="7" action_string="key_l1")", true, {"TakeSceneObject(key_l1,-,0,0,0,0,0)"}},
      {R"(action_type="5" action_string="key_l1")", false, {}},
      {R"(action_type="13" action_string="key_l1")", true, {}},
  };
  for (const Case& c : cases) {
    owner->TakeCalls();
    Run(Action(std::string("condition_type=\"0\" ") + c.attrs), c.activating);
    EXPECT_EQ(owner->TakeCalls(), c.calls) << c.attrs;
  }
}

// In this list, loaded1 calls itself, while loaded2 calls loaded3, which calls loaded2 back. The
// test only returns if both loops stop. The fifth action, with condition type 3, is "loaded5", and
// loaded4 calls it by name.
TEST_F(SceneActions, NamedActionsHoldByDefaultAndACycleEnds) {
  // A scene's actions are named by their place when loaded: loaded1, loaded2, ...
  sceneDef = LoadRecord<TSceneDef>(
      R"(<scene_def><actions>
           <action condition_type="0" action_type="9" action_string="loaded1"/>
           <action condition_type="0" action_type="9" action_string="loaded3"/>
           <action condition_type="0" action_type="9" action_string="loaded2"/>
           <action condition_type="0" action_type="9" action_string="loaded5"/>
           <action condition_type="3" action_type="12" action_string="note_9"/>
         </actions></scene_def>)");
  Ref<ISceneObjectActionCollection> actions = sceneDef->GetActions();
  ASSERT_TRUE(actions->GetItem(Variant("loaded5")));
  for (const char* name : {"loaded1", "loaded2"}) Run(actions->GetItem(Variant(name)), true);
  // Condition type 3 holds through a named call, not directly.
  Run(actions->GetItem(Variant("loaded5")), true);
  EXPECT_FALSE(Journals("note_9"));
  Run(actions->GetItem(Variant("loaded4")), true);
  EXPECT_TRUE(Journals("note_9"));
  // A name that matches no action must run nothing and return.
  Run(Action(R"(condition_type="0" action_type="9" action_string="nowhere")"), true);
}
