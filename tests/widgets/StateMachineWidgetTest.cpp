// The state-machine widget: weighted picks, the action cycle and its XML.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/XMLStorage.h"
#include "tests/support/WidgetFixture.h"
#include "widgets/StateMachineWidget.h"
#include "widgets/WidgetsRegistration.h"

namespace {

// Fixture for the state-machine tests; the constructor registers the widget classes before any
// test builds a machine from XML.
class StateMachines : public WidgetFixture {
 protected:
  StateMachines() { RegisterWidgetsClasses(); }

  // A machine with the children "a", "b", "c" and the given "actiondef" elements.
  TStateMachineWidget* Build(const std::string& defs, bool show = true) {
    // The three children are always named a, b and c, so the action definitions a test passes in
    // can refer to them by name; defs is spliced verbatim between the actiondefs tags.
    std::string xml = R"(<widget type="statemachine_widget" name="m" visible="yes"><widgets>
                           <widget type="test_box" name="a" visible="yes"/>
                           <widget type="test_box" name="b" visible="yes"/>
                           <widget type="test_box" name="c" visible="yes"/></widgets>
                         <actiondefs>)" +
                      defs + "</actiondefs></widget>";
    // With show false the machine is only loaded: ChildrenWaitUntilTheOwnerStartsTheFirstAction
    // shows that nothing runs until the test makes it the window's root itself.
    machine = show ? Show(xml) : Load(xml);
    // The fixture's machine keeps the widget alive; the returned pointer stays valid until the
    // next Build replaces it, and is null if the XML built some other widget type.
    return dynamic_cast<TStateMachineWidget*>(machine.get());
  }

  // Def(0, 3, 120, 1, "a") gives an actiondef with state "0", probability "3", duration "120",
  // nextstate "1" and widgetname "a"; the weight goes into the probability attribute.
  static std::string Def(int state, int weight, int duration, int next, const char* widget) {
    return "<actiondef state=\"" + std::to_string(state) + "\" probability=\"" +
           std::to_string(weight) + "\" duration=\"" + std::to_string(duration) +
           "\" nextstate=\"" + std::to_string(next) + "\" widgetname=\"" + widget + "\"/>";
  }

  // The visible children.
  std::string Running() {
    // Concatenates the visible children's names in a, b, c order, so "" means none runs and "b"
    // means only b.
    std::string shown;
    for (const char* name : {"a", "b", "c"}) {
      Ref<IWidget> child = machine->FindWidget(name);
      // Each child must be visible exactly when it is not paused; a child that is hidden but still
      // running, or the reverse, fails here.
      EXPECT_EQ(child->IsVisible(), !child->IsPaused()) << name;
      if (child->IsVisible()) shown += name;
    }
    return shown;
  }

  // Holds the widget built by the last Build call.
  Ref<IWidget> machine;
};

// The cases pin down the walk: a definition is picked when its weight is at least the draw still
// left, else its weight is taken off the draw. For weights b 1, a 3 and draw 2: b fails (1 < 2), 1
// is left, a takes it (3 >= 1).
TEST_F(StateMachines, PickActionByWalksTheWeightsInOrder) {
  struct Case {
    std::vector<std::pair<int, const char*>> weights;  // of state 0, in file order
    std::vector<const char*> byDraw;                   // the pick for draws 0, 1, ...
  } cases[] = {
      {{{3, "a"}, {1, "b"}}, {"a", "a", "a", "a"}},  // "at least what is left" favours A
      {{{1, "b"}, {3, "a"}}, {"b", "b", "a", "a"}},
      {{{0, "a"}, {2, "b"}}, {"a", "b"}},  // weight 0 wins a draw of 0
      {{{0, "a"}, {0, "b"}}, {"a"}},       // sum 0: the first
      {{{1, "a"}}, {"a", "a", ""}},        // past the sum: none
  };
  // Each case builds a fresh machine, so definitions never carry over from one case to the next.
  for (const Case& c : cases) {
    // State 1's definition comes first in the file, so a pick for state 0 that ignored the state
    // would return c.
    std::string defs = Def(1, 5, 10, 0, "c");  // another state is never looked at
    for (const auto& [weight, widget] : c.weights) defs += Def(0, weight, 10, 0, widget);
    TStateMachineWidget* m = Build(defs, false);
    for (size_t draw = 0; draw < c.byDraw.size(); ++draw) {
      SCOPED_TRACE(defs + " draw " + std::to_string(draw));
      // The draw is passed in directly, so these picks do not depend on the random generator.
      Ref<IActionDef> pick = m->PickActionBy(0, int32_t(draw));
      // A null pick is compared as the empty string, which is what the "past the sum" case
      // expects.
      EXPECT_EQ(pick ? pick->GetWidgetName() : std::string(), c.byDraw[draw]);
    }
  }
  // SumProbability adds the weights of one state only; a state with no definitions sums to 0, and
  // PickActionBy returns null for it.
  TStateMachineWidget* m =
      Build(Def(0, 3, 1, 0, "a") + Def(0, 1, 1, 0, "b") + Def(2, 9, 1, 0, "c"), false);
  EXPECT_EQ(m->SumProbability(0), 4);
  EXPECT_EQ(m->SumProbability(2), 9);
  EXPECT_EQ(m->SumProbability(7), 0);
  EXPECT_EQ(m->PickActionBy(7, 0), nullptr);
}

// Action b runs for 100 and leads to state 1, whose action c runs for 50 and leads back to state
// 0.
TEST_F(StateMachines, ChildrenWaitUntilTheOwnerStartsTheFirstAction) {
  Build(Def(0, 1, 100, 1, "b") + Def(1, 1, 50, 0, "c"), false);
  EXPECT_EQ(Running(), "");
  window->SetRoot(machine);
  EXPECT_EQ(Running(), "b");
  // The two frames add up to exactly b's duration of 100, so reaching it exactly is enough to move
  // on to state 1.
  Frame(60);
  Frame(40);  // 100: state 1
  EXPECT_EQ(Running(), "c");
  Frame(50);
  EXPECT_EQ(Running(), "b");
  // A current time of 0 shows that b started over when state 0 came back, rather than resuming
  // from where it was paused.
  EXPECT_EQ(machine->FindWidget("b")->GetProperty("currenttime").ToInt(), 0);  // restarted
}

// Both actions have duration 0, so each frame ends the current action and starts the next, and the
// state alternates 0, 1, 0.
TEST_F(StateMachines, AnActionOfNoDurationIsReplacedAtEveryUpdate) {
  TStateMachineWidget* m = Build(Def(0, 1, 0, 1, "a") + Def(1, 1, 0, 0, "b"));
  EXPECT_EQ(Running(), "a");
  Frame(16);
  EXPECT_EQ(Running(), "b");
  Frame(16);
  EXPECT_EQ(Running(), "a");
  EXPECT_EQ(m->GetState(), 0);
}

// Next state 5 has no definitions, so the machine holds no action and keeps the previous duration
// of 100 before starting from state 0.
TEST_F(StateMachines, ANextStateWithoutDefinitionsPausesForOneDuration) {
  TStateMachineWidget* m = Build(Def(0, 1, 100, 5, "a"));
  EXPECT_EQ(Running(), "a");
  Frame(100);  // state 5 has nothing: no action, the last duration again
  EXPECT_EQ(Running(), "");
  EXPECT_EQ(m->GetCurrentAction(), nullptr);
  EXPECT_EQ(m->GetActionDuration(), 100);
  Frame(99);
  EXPECT_EQ(Running(), "");
  Frame(1);  // from state 0 again
  EXPECT_EQ(Running(), "a");
}

// Both states name child a, so the switch at 100 starts a again instead of hiding it.
TEST_F(StateMachines, TwoDefinitionsOfOneChildRestartIt) {
  Build(Def(0, 1, 100, 1, "a") + Def(1, 1, 100, 0, "a"));
  Frame(60);  // the child was updated by its restart in this frame already
  Frame(30);
  EXPECT_EQ(machine->FindWidget("a")->GetProperty("currenttime").ToInt(), 30);
  Frame(10);
  // a stays visible across the switch, and its time of 0 shows it was restarted rather than
  // continued.
  EXPECT_EQ(Running(), "a");
  EXPECT_EQ(machine->FindWidget("a")->GetProperty("currenttime").ToInt(), 0);
}

// A fixed seed keeps the 400 draws the same on every run; with durations of 0 each frame draws a
// new action.
TEST_F(StateMachines, DrawsFollowTheWeightsOverManyActions) {
  SetRandomSeed(11);
  TStateMachineWidget* m =
      Build(Def(0, 1, 0, 0, "a") + Def(0, 2, 0, 0, "b") + Def(0, 1, 0, 0, "c"));
  int counts[3] = {};
  for (int i = 0; i < 400; ++i) {
    Frame(1);
    // Maps the picked child's name a, b or c to index 0, 1 or 2.
    counts[m->GetCurrentAction()->GetWidgetName()[0] - 'a']++;
  }
  // Draws 0..3: a takes 0 and 1, b takes 2 and 3, c never.
  EXPECT_GT(counts[0], 150);
  EXPECT_GT(counts[1], 150);
  // c could only win a draw past 3, and the draws never go beyond the sum of the weights minus
  // one.
  EXPECT_EQ(counts[2], 0);
}

// Saving writes one actiondef element per definition, in file order, with every field stored as
// its decimal text.
TEST_F(StateMachines, DefinitionsAreSavedBack) {
  Build(Def(0, 3, 120, 1, "a") + Def(1, 1, 40, 0, "b"), false);
  Ref<IHierStorageRoot> saved = CreateXmlStorage("widget");
  // Saves the whole machine into an XML storage root named "widget"; the definitions land in its
  // actiondefs child.
  SaveObject(Ref<IInterface>(machine.get()), Ref<IHierStorage>(saved.get()));
  Ref<IHierStorage> defs = saved->GetChildByName("actiondefs");
  ASSERT_TRUE(defs);
  ASSERT_EQ(defs->GetChildCount("actiondef"), 2);
  Ref<IHierStorage> first = defs->GetChild("actiondef", 0);
  EXPECT_EQ(first->GetAttr("state").ToString(), "0");
  EXPECT_EQ(first->GetAttr("probability").ToString(), "3");
  EXPECT_EQ(first->GetAttr("duration").ToString(), "120");
  EXPECT_EQ(first->GetAttr("nextstate").ToString(), "1");
  EXPECT_EQ(first->GetAttr("widgetname").ToString(), "a");
  EXPECT_EQ(defs->GetChild("actiondef", 1)->GetAttr("widgetname").ToString(), "b");
}

// A machine without definitions still writes its (empty) table.
TEST_F(StateMachines, NoDefinitionsAreSavedAsAnEmptyTable) {
  // An empty defs string leaves the actiondefs element with nothing inside it.
  Build("", false);
  Ref<IHierStorageRoot> saved = CreateXmlStorage("widget");
  SaveObject(Ref<IInterface>(machine.get()), Ref<IHierStorage>(saved.get()));
  Ref<IHierStorage> defs = saved->GetChildByName("actiondefs");
  ASSERT_TRUE(defs);
  EXPECT_EQ(defs->GetChildCount("actiondef"), 0);
}

}  // namespace
