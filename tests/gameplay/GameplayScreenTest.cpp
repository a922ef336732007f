// The gameplay screen base as the managers use it: its groups, the scene-object widgets
// and their definitions, the search for scene widgets, hint targets, effects, switches and
// the current scene.

#include <gtest/gtest.h>

#include "foundation/Random.h"
#include "gameplay/Tv2SceneDefs.h"
#include "gameplay/Tv2UserGameData.h"
#include "tests/gameplay/GameplayTestSupport.h"
#include "tests/support/FakeLevelManager.h"
#include "tests/support/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Chair definition shared by the tests: 40 by 20, location l1 at (100, 200) in the open scene and
// l2 at (50, 60) inside the approach "chest". The tests rely on these numbers: a widget made for
// l1 with a shift of 30 is expected at anchor left 100 - 30 = 70, while a widget for l2 keeps 50.
constexpr const char* kChair = R"(<object_def name="chair" objecttype="0" caption="%c%"
    resourcename="img_chair" width="40" height="20">
  <locations>
    <location name="l1" anchor_left="100" anchor_top="200"/>
    <location name="l2" anchor_left="50" anchor_top="60" approach_name="chest"/>
  </locations></object_def>)";

// Each test starts with a started owner screen and the chair record loaded; owner and game come
// from GameplayFixture, and tests that need other factories call StartOwner again with their own
// play window.
class GameplayScreen : public GameplayFixture {
 protected:
  GameplayScreen() {
    // Declarations are set up before the owner starts and before the chair record is loaded, so
    // both find them ready.
    Tv2DeclarationsInit();
    StartOwner();
    chair = LoadRecord<TSceneObjectDef>(kChair);
  }

  // Looks a location of the chair up by name in its location collection; the widget names the
  // tests expect join the object name and this location name, as in "chair_l1".
  Ref<ISceneObjectLocation> Location(const std::string& name) {
    return chair->GetLocations()->GetItem(Variant(name));
  }
  // A child widget (a "test_box") named Name added to the widget at Path.
  Ref<IWidget> AddBox(const std::string& path, const std::string& name, bool mouseStop = true) {
    // The widget at Path must already exist, since FindWidget's result is used without a check.
    // Boxes take the mouse unless told otherwise, which matters to the searches below that pass
    // over widgets with mouse stop off.
    Ref<IWidget> box = Supports<IWidget>(CreateNamedObject("test_box", name));
    box->SetMouseStop(mouseStop);
    owner->FindWidget(path)->GetChildren()->Add(box);
    return box;
  }
  // Approaches are made as "group_widget" so they can hold the boxes added under
  // "approaches_group/<name>"; adding one is what lets the owner find or place widgets for a
  // location in that approach.
  Ref<IWidget> AddApproach(const std::string& name) {
    Ref<IWidget> approach = Supports<IWidget>(CreateNamedObject("group_widget", name));
    owner->GetWidgetGroup(gkApproaches)->GetChildren()->Add(approach);
    return approach;
  }
  // Null becomes "(none)" so an absent widget shows as a readable mismatch in a failed check
  // instead of a call on null.
  static std::string Path(const Ref<IWidget>& widget) {
    return widget ? widget->GetPath() : std::string("(none)");
  }

  // One test adds a location to this definition's collection, which is why Location looks each
  // name up afresh.
  Ref<TSceneObjectDef> chair;
};

}  // namespace

// Manager class names are looked up by level kind: six level managers for kinds 0 to 5 and five
// panel managers for 0 to 4, so the quest (5) has a level manager but no panel manager. Any kind
// outside its table, negative or too large, yields the empty name.
TEST(ManagerNames, TablesAreIndexedByLevelKindAndBoundsChecked) {
  const char* levels[] = {"LevelManagerHiddenShapes",  "LevelManagerHiddenNames",
                          "LevelManagerFindIdentical", "LevelManagerHiddenParts",
                          "LevelManagerFindPlaces",    "LevelManagerQuest"};
  const char* panels[] = {"PanelManagerHiddenShapes", "PanelManagerHiddenNames",
                          "PanelManagerFindIdentical", "PanelManagerHiddenParts",
                          "PanelManagerFindPlaces"};
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(LevelManagerName(TLevelKind(kind)), levels[kind]);
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(PanelManagerName(TLevelKind(kind)), panels[kind]);
  for (int kind : {-1, 6, 7, 127, 255}) EXPECT_EQ(LevelManagerName(TLevelKind(kind)), "") << kind;
  for (int kind : {-1, 5, 6, 127, 255}) EXPECT_EQ(PanelManagerName(TLevelKind(kind)), "") << kind;
}

// Task types with the top bit set play as the kind below it: 0x82 plays as 2 (find identical) and
// 0x85 as 5 (quest).
TEST(LevelKinds, ATaskTypeIsPlayedWithoutItsTopBit) {
  struct Case {
    int64_t taskType;
    TLevelKind kind;
  } cases[] = {
      {0, TLevelKind::HiddenShapes},     {1, TLevelKind::HiddenNames},
      {2, TLevelKind::FindIdentical},    {3, TLevelKind::HiddenParts},
      {4, TLevelKind::FindPlaces},       {5, TLevelKind::Quest},
      {0x82, TLevelKind::FindIdentical}, {0x85, TLevelKind::Quest},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelKindOfType(c.taskType), c.kind) << c.taskType;
}

TEST_F(GameplayScreen, GroupsByKind) {
  // Index 0 is a placeholder so that paths[kind] lines up with the group kind; kinds 1 to 7 are
  // the ones with groups.
  const char* paths[] = {"",
                         "animation_group",
                         "objects_group",
                         "approaches_group",
                         "left_part/objects_group",
                         "right_part/objects_group",
                         "background_group",
                         "ui_group"};
  // Each kind from 1 to 7 has a group, and it is the very widget FindWidget returns for the
  // matching path.
  for (int kind = 1; kind <= 7; ++kind) {
    Ref<IWidget> group = owner->GetWidgetGroup(uint8_t(kind));
    ASSERT_TRUE(group) << kind;
    EXPECT_EQ(group.get(), owner->FindWidget(paths[kind]).get()) << kind;
  }
  // Kinds 0, 8 and above have no group and give null.
  EXPECT_FALSE(owner->GetWidgetGroup(0));
  EXPECT_FALSE(owner->GetWidgetGroup(8));
  EXPECT_FALSE(owner->GetWidgetGroup(255));
  // The screen's owner is the fixture's game object.
  EXPECT_EQ(owner->GetOwner(), game.get());
}

// The path is the name itself while no child of animation_group has it; once taken, the lowest
// free numbered form follows: "spark" taken gives "spark1", and with "spark1" taken as well,
// "spark2". An empty name stays empty.
TEST_F(GameplayScreen, AnimationGroupPathTakesTheFirstFreeName) {
  EXPECT_EQ(owner->GetAnimationGroupPath(""), "");
  EXPECT_EQ(owner->GetAnimationGroupPath("spark"), "spark");
  AddBox("animation_group", "spark");
  EXPECT_EQ(owner->GetAnimationGroupPath("spark"), "spark1");
  AddBox("animation_group", "spark1");
  EXPECT_EQ(owner->GetAnimationGroupPath("spark"), "spark2");
}

TEST_F(GameplayScreen, FindsObjectWidgetsByObjectAndLocation) {
  // Nothing named after the chair exists yet, so the search gives null.
  EXPECT_FALSE(owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), nullptr, gkObjects));
  // Only a widget named plainly "chair" exists, and it is returned when asked for location l1.
  Ref<IWidget> plain = AddBox("objects_group", "chair");
  EXPECT_EQ(
      owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), Location("l1"), gkObjects),
      plain);
  // With chair_l1 present the located name is returned instead of the plain one; its mouse stop is
  // off, which the visible search below depends on.
  Ref<IWidget> atL1 = AddBox("objects_group", "chair_l1", false);
  EXPECT_EQ(
      owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), Location("l1"), gkObjects),
      atL1);
  // A kind without a group looks in "objects_group".
  EXPECT_EQ(owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), Location("l1"), 0),
            atL1);
  // A location in an approach is looked for there only.
  EXPECT_FALSE(
      owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), Location("l2"), gkObjects));
  // The plain "chair" in objects_group was not returned for l2 just above, so only the approach is
  // searched; adding "chest" is what makes chair_l2 findable.
  AddApproach("chest");
  Ref<IWidget> inChest = AddBox("approaches_group/chest", "chair_l2");
  EXPECT_EQ(
      owner->FindSceneObjectWidget(Ref<ISceneObjectDef>(chair.get()), Location("l2"), gkObjects),
      inChest);
  // Without a location: the first that takes the mouse (chair_l1 does not).
  EXPECT_EQ(owner->FindVisibleObjectWidget(Ref<ISceneObjectDef>(chair.get()), gkObjects, nullptr),
            inChest);
  // With chair_l2's mouse stop off the answer is null even though the plain "chair" still takes
  // the mouse, so the plain name is no candidate in this search.
  inChest->SetMouseStop(false);
  EXPECT_FALSE(
      owner->FindVisibleObjectWidget(Ref<ISceneObjectDef>(chair.get()), gkObjects, nullptr));
}

TEST_F(GameplayScreen, CreatesObjectWidgetsThatKnowTheirDefinitions) {
  Ref<ISceneObjectDef> object(chair.get());
  // Without a location no widget is made.
  EXPECT_FALSE(owner->CreateSceneObjectWidget(object, nullptr, 0, gkObjects));
  // Kind 0 (the generator's) puts the widget into "objects_group".
  Ref<IWidget> widget = owner->CreateSceneObjectWidget(object, Location("l1"), 30, 0);
  ASSERT_TRUE(widget);
  // The name joins object and location, and the path runs from the screen "GS_Game" through
  // objects_group, the group kind 0 falls back to.
  EXPECT_EQ(Path(widget), "GS_Game/objects_group/chair_l1");
  // Anchor left is the location's 100 minus the shift of 30; the width is the definition's 40.
  EXPECT_EQ(widget->GetAnchorLeft(), 70);
  EXPECT_EQ(widget->GetWidth(), 40);
  Ref<ISceneObjectDef> foundObject;
  Ref<ISceneObjectLocation> foundLocation;
  // GetObjectDefs reads both the definition and the location back from the widget that was just
  // made.
  EXPECT_TRUE(owner->GetObjectDefs(widget, foundObject, foundLocation));
  EXPECT_EQ(foundObject.get(), object.get());
  EXPECT_EQ(foundLocation.get(), Location("l1").get());
  EXPECT_EQ(owner->GetWidgetObjectDef(widget).get(), object.get());
  // Asked again: the same widget.
  EXPECT_EQ(owner->CreateSceneObjectWidget(object, Location("l1"), 30, 0), widget);

  // A location in an approach not made yet: the widget is made, but added nowhere.
  Ref<IWidget> loose = owner->CreateSceneObjectWidget(object, Location("l2"), 30, gkObjects);
  // With no "chest" approach yet, the widget is still made but has no owner, and its anchor is the
  // location's 50 with the shift of 30 not applied.
  ASSERT_TRUE(loose);
  EXPECT_FALSE(loose->GetOwner());
  EXPECT_EQ(loose->GetAnchorLeft(), 50);
  AddApproach("chest");
  Ref<IWidget> inChest = owner->CreateSceneObjectWidget(object, Location("l2"), 30, gkObjects);
  // Once the approach exists a new widget is made under it; the loose one is not reused.
  EXPECT_NE(inChest, loose);
  EXPECT_EQ(Path(inChest), "GS_Game/approaches_group/chest/chair_l2");
  EXPECT_EQ(inChest->GetAnchorLeft(), 50);  // no shift inside an approach
  // Into the left half: kind 4.
  chair->GetLocations()->AddLocation("", 10, 10, 0, 255, 1, 1, 0);
  EXPECT_EQ(Path(owner->CreateSceneObjectWidget(object, Location("l3"), 0, gkLeftPart)),
            "GS_Game/left_part/objects_group/chair_l3");
}

// GetObjectDefs works from the widget's extra parameters "sceneobjectdef" and "location"; the
// steps below show which values it accepts.
TEST_F(GameplayScreen, ObjectDefinitionsOfWidgetsByTheirParameters) {
  Ref<IWidget> widget = AddBox("objects_group", "w");
  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  // A null widget fails, and so does a widget with neither parameter.
  EXPECT_FALSE(owner->GetObjectDefs(nullptr, object, location));
  EXPECT_FALSE(owner->GetObjectDefs(widget, object, location));
  widget->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(chair.get())));
  EXPECT_TRUE(owner->GetObjectDefs(widget, object, location));  // no location: still true
  EXPECT_FALSE(location);
  // An empty string as location still counts as success.
  widget->SetExtraParam("location", Variant(""));
  EXPECT_TRUE(owner->GetObjectDefs(widget, object, location));
  // A location parameter holding an object that is not a location, here the chair definition,
  // makes the call fail.
  widget->SetExtraParam("location", Variant(Ref<IInterface>(chair.get())));  // no location
  EXPECT_FALSE(owner->GetObjectDefs(widget, object, location));
  // A definition given as a plain string is not accepted, and GetWidgetObjectDef then gives null
  // too.
  widget->SetExtraParam("sceneobjectdef", Variant("chair"));
  EXPECT_FALSE(owner->GetObjectDefs(widget, object, location));
  EXPECT_FALSE(owner->GetWidgetObjectDef(widget));

  // A widget named "background_widget" gives no definition even with a valid "sceneobjectdef"
  // parameter.
  Ref<IWidget> background = AddBox("objects_group", "background_widget");
  background->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(chair.get())));
  EXPECT_FALSE(owner->GetWidgetObjectDef(background));
  EXPECT_FALSE(owner->GetWidgetObjectDef(nullptr));
}

TEST_F(GameplayScreen, AddWidgetToGroupReplacesANamesake) {
  Ref<IWidget> old = AddBox("ui_group", "label");
  Ref<IWidget> fresh = Supports<IWidget>(CreateNamedObject("test_box", "label"));
  // Adding to a group that already has a child of the same name leaves one child, the new widget,
  // and the old one is marked dead.
  owner->AddWidgetToGroup(fresh, gkInterface, "");
  Ref<IWidgetCollection> children = owner->GetWidgetGroup(gkInterface)->GetChildren();
  EXPECT_EQ(children->Count(), 1);
  EXPECT_EQ(children->GetByName("label"), fresh);
  EXPECT_TRUE(old->IsDead());

  AddBox("ui_group", "panel");
  owner->GetWidgetGroup(gkInterface)->GetChildren()->Delete(Variant("panel"));
  // "panel" is made as a group widget so it can hold children; the last argument of
  // AddWidgetToGroup names a child of the group to add into, giving ui_group/panel/item.
  Ref<IWidget> panel = Supports<IWidget>(CreateNamedObject("group_widget", "panel"));
  owner->AddWidgetToGroup(panel, gkInterface, "");
  owner->AddWidgetToGroup(Supports<IWidget>(CreateNamedObject("test_box", "item")), gkInterface,
                          "panel");
  EXPECT_TRUE(owner->FindWidget("ui_group/panel/item"));
  // A null widget and group kind 9, which has no group, are calls the test only expects to return
  // without adding anything.
  owner->AddWidgetToGroup(nullptr, gkInterface, "");
  owner->AddWidgetToGroup(fresh, 9, "");  // no such group: nothing
}

TEST_F(GameplayScreen, PlayEffectNamesTheEffectByAFreeName) {
  // The restarted owner has a factory "spark" whose widget takes its name from %name% and its
  // caption from %tone%.
  StartOwner(PlayWindow({}, R"(<widgetfactory type="WidgetFactory" name="spark"><widgetstring>
      <widget type="test_box" name="%name%" caption="%tone%"/></widgetstring></widgetfactory>)"));
  // With null params the effect is made under the free name "spark".
  owner->PlayEffect("spark", nullptr);
  Ref<IParamCollection> params(TAbstractObject::Create<TParamCollection>().get());
  params->SetValue("tone", Variant("blue"));
  // The second play takes the next free name, "spark1", fills its caption from "tone", and writes
  // the chosen name back into params as "name".
  owner->PlayEffect("spark", params);
  owner->PlayEffect("smoke", nullptr);  // no such factory: nothing
  Ref<IWidgetCollection> effects = owner->GetWidgetGroup(gkAnimation)->GetChildren();
  ASSERT_EQ(effects->Count(), 2);
  EXPECT_TRUE(effects->GetByName("spark"));
  ASSERT_TRUE(effects->GetByName("spark1"));
  EXPECT_EQ(effects->GetByName("spark1")->GetProperty("caption").ToString(), "blue");
  EXPECT_EQ(params->GetValue("name").ToString(), "spark1");
}

TEST_F(GameplayScreen, FindSceneWidgetLooksInItsOrder) {
  // Namesakes everywhere; each step of the order is seen by taking the earlier ones away.
  Ref<IWidget> chest = AddApproach("chest");
  Ref<IWidget> attic = AddApproach("attic");
  Ref<IWidget> inChest = AddBox("approaches_group/chest", "lamp");
  Ref<IWidget> inAttic = AddBox("approaches_group/attic", "lamp");
  Ref<IWidget> inObjects = AddBox("objects_group", "lamp");
  Ref<IWidget> inLeft = AddBox("left_part/objects_group", "lamp");
  Ref<IWidget> inRight = AddBox("right_part/objects_group", "lamp");
  Ref<IWidget> caller = AddBox("ui_group", "caller");
  Ref<IWidget> uiLamp = AddBox("ui_group", "lamp");

  // With "attic" open, its lamp is taken even though "chest" is the approach named.
  owner->SetOpenApproach(attic);
  EXPECT_EQ(owner->FindSceneWidget(caller, "lamp", "chest"), inAttic);
  attic->GetChildren()->Clear();
  // Attic emptied but still open: objects_group's lamp comes next, ahead of the named chest.
  EXPECT_EQ(owner->FindSceneWidget(caller, "lamp", "chest"), inObjects);
  owner->SetOpenApproach(nullptr);
  // With no approach open the named chest is searched before objects_group, whose lamp is still
  // there.
  EXPECT_EQ(owner->FindSceneWidget(caller, "lamp", "chest"), inChest);
  // No approach named: the caller's owner looks.
  EXPECT_EQ(owner->FindSceneWidget(caller, "lamp", ""), uiLamp);
  // Without a caller, and no approach named, the search falls to objects_group.
  EXPECT_EQ(owner->FindSceneWidget(nullptr, "lamp", ""), inObjects);
  owner->FindWidget("objects_group")->GetChildren()->Clear();
  owner->FindWidget("ui_group")->GetChildren()->Clear();
  // Nothing so far: every approach, then the halves.
  EXPECT_EQ(owner->FindSceneWidget(nullptr, "lamp", ""), inChest);
  // Chest and attic both empty now: the left half is next, then the right.
  chest->GetChildren()->Clear();
  EXPECT_EQ(owner->FindSceneWidget(nullptr, "lamp", ""), inLeft);
  owner->FindWidget("left_part/objects_group")->GetChildren()->Clear();
  EXPECT_EQ(owner->FindSceneWidget(nullptr, "lamp", ""), inRight);
  owner->FindWidget("right_part/objects_group")->GetChildren()->Clear();
  // Everything emptied: null, even with "chest" named.
  EXPECT_FALSE(owner->FindSceneWidget(nullptr, "lamp", "chest"));
}

TEST_F(GameplayScreen, SwitchWidgetAtOnceLaterOrFading) {
  Ref<IWidget> lamp = AddBox("objects_group", "lamp");
  lamp->SetVisible(false);
  // A name no widget has ("ghost") records no call.
  owner->SwitchWidget(nullptr, "ghost", false, true, 0, "");
  // Not fading and no delay: the owner is asked to show lamp at once, and lamp becomes visible.
  owner->SwitchWidget(nullptr, "lamp", false, true, 0, "");
  // A delay of 3000 without fading queues a delayed action instead of switching now; lamp stays
  // visible meanwhile.
  owner->SwitchWidget(nullptr, "lamp", false, false, 3000, "");
  EXPECT_EQ(owner->TakeCalls(), (std::vector<std::string>{"ShowSceneWidget(lamp,1)",
                                                          "QueueDelayedAction(lamp,0,0,3000)"}));
  EXPECT_TRUE(lamp->IsVisible());

  // Fading in over 500: the owner is still asked to show lamp at once, but its transparent level
  // is set to 0 and a fade widget named "lamp" is put into animation_group.
  owner->SwitchWidget(nullptr, "lamp", true, true, 500, "");
  EXPECT_EQ(owner->TakeCalls(), (std::vector<std::string>{"ShowSceneWidget(lamp,1)"}));
  EXPECT_EQ(lamp->GetTransparentLevel(), 0);
  Ref<IWidget> fadeIn = owner->FindWidget("animation_group/lamp");
  ASSERT_TRUE(fadeIn);
  EXPECT_EQ(fadeIn->GetProperty("caption").ToString(), "transparentlevel=255/500");

  // Fading out over 400 records no call; its fade widget takes the name "lamp" in animation_group,
  // and the earlier fade is killed rather than the new one given a numbered name.
  owner->SwitchWidget(nullptr, "lamp", true, false, 400, "");
  EXPECT_TRUE(owner->TakeCalls().empty());
  Ref<IWidget> fadeOut = owner->FindWidget("animation_group/lamp");
  ASSERT_TRUE(fadeOut);
  EXPECT_EQ(fadeOut->GetProperty("caption").ToString(), "transparentlevel=0/400");
  EXPECT_TRUE(fadeIn->IsDead());  // the running fade is replaced
}

TEST_F(GameplayScreen, HintTargetsAreWantedAndNotAlreadyHinted) {
  Ref<FakeLevelManager> manager = TAbstractObject::Create<FakeLevelManager>();
  manager->wanted = {"cup", "jar", "bell"};
  std::string prefix;
  // With no level manager nothing is wanted, so there is no target.
  EXPECT_FALSE(owner->ResolveWidgetPath(false, prefix));  // no level manager
  owner->SetLevelManager(Ref<ILevelManager>(manager.get()));
  Ref<IWidget> boxes[4];
  const char* names[] = {"vase", "cup", "jar", "bell"};
  for (int i = 0; i < 4; ++i) {
    // Four boxes in objects_group, each with its own definition; "vase" is not in the wanted list,
    // so it is never chosen.
    boxes[i] = AddBox("objects_group", std::string(names[i]) + "_l1");
    boxes[i]->SetExtraParam(
        "sceneobjectdef",
        Variant(Ref<IInterface>(
            LoadRecord<TSceneObjectDef>(std::string("<object_def name=\"") + names[i] + "\"/>")
                .get())));
  }
  // Not random: the first wanted widget in child order, the cup, and the prefix is the searched
  // group's path with a trailing slash.
  EXPECT_EQ(owner->ResolveWidgetPath(false, prefix), boxes[1]);
  EXPECT_EQ(prefix, "objects_group/");
  // A widget "hint_scenario_cup_l1" in animation_group marks the cup as already hinted, so the
  // next wanted one, the jar, is chosen.
  AddBox("animation_group", "hint_scenario_cup_l1");
  EXPECT_EQ(owner->ResolveWidgetPath(false, prefix), boxes[2]);
  // Random: uniform over the two left.
  int seen[4] = {};
  // Seed 7 fixes the draws; the 200 picks fall only on jar and bell, each more than 60 times.
  SetRandomSeed(7);
  for (int i = 0; i < 200; ++i) {
    Ref<IWidget> target = owner->ResolveWidgetPath(true, prefix);
    for (int b = 0; b < 4; ++b) seen[b] += target == boxes[b];
  }
  EXPECT_EQ(seen[0] + seen[1], 0);
  EXPECT_GT(seen[2], 60);
  EXPECT_GT(seen[3], 60);
  EXPECT_EQ(seen[2] + seen[3], 200);

  Ref<IWidget> chest = AddApproach("chest");
  owner->SetOpenApproach(chest);
  // An open approach is searched instead: the empty chest gives no target but sets the prefix to
  // its path.
  EXPECT_FALSE(owner->ResolveWidgetPath(false, prefix));
  EXPECT_EQ(prefix, "approaches_group/chest/");
}

TEST_F(GameplayScreen, HintTargetsOfFindPlacesAreHiddenOnesAndOfIdenticalOnTheLeft) {
  Ref<FakeLevelManager> manager = TAbstractObject::Create<FakeLevelManager>();
  manager->wanted = {"vase"};
  owner->SetLevelManager(Ref<ILevelManager>(manager.get()));
  Ref<TSceneObjectDef> vase = LoadRecord<TSceneObjectDef>(R"(<object_def name="vase"/>)");
  // Three vase widgets: one visible, one hidden, one in the left half.
  Ref<IWidget> shown = AddBox("objects_group", "vase_l1");
  shown->SetVisible(true);
  shown->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(vase.get())));
  Ref<IWidget> hidden = AddBox("objects_group", "vase_l2");
  hidden->SetVisible(false);
  hidden->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(vase.get())));
  Ref<IWidget> left = AddBox("left_part/objects_group", "vase_l3");
  left->SetExtraParam("sceneobjectdef", Variant(Ref<IInterface>(vase.get())));

  struct Case {
    int tasktype;
    Ref<IWidget> target;
    const char* prefix;
  };
  // The task type picks the rule: hidden shapes (0) take the visible vase, find places (4) the
  // hidden one, and find identical (2) the one in left_part. 132 is 0x84, which plays as 4.
  const Case cases[] = {{0, shown, "objects_group/"},
                        {4, hidden, "objects_group/"},
                        {132, hidden, "objects_group/"},  // the top bit is not the kind
                        {2, left, "left_part/objects_group/"}};
  for (const Case& c : cases) {
    Ref<IUGDTask> task = Ref<IUGDTask>(
        LoadRecord<TUGDTask>("<task name=\"t\" tasktype=\"" + std::to_string(c.tasktype) + "\"/>")
            .get());
    // Only the task is set; progress, case and stage stay null for this lookup.
    owner->SetProgress(nullptr, nullptr, nullptr, task);
    std::string prefix;
    EXPECT_EQ(owner->ResolveWidgetPath(false, prefix), c.target) << c.tasktype;
    EXPECT_EQ(prefix, c.prefix) << c.tasktype;
  }
}
