// The widget base: clock, properties, aliases, paths, sounds and the function widget.

#include <climits>

#include "foundation/XMLStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"
#include "tests/support/WidgetFixture.h"

namespace {

// The empty body adds nothing to WidgetFixture. That fixture supplies Load, Show, Frame, Box,
// window and engine, which the tests below use.
class WidgetBase : public WidgetFixture {};

// Root holds group a (anchor_left 10) with child b, and the sibling c at z 2. The path test walks
// this tree starting from b.
const char* kTree = R"(<widget type="group_widget" name="root" visible="yes">
  <widgets>
    <widget type="group_widget" name="a" visible="yes" anchor_left="10">
      <widgets><widget type="test_box" name="b" width="10" height="4" visible="yes"/></widgets>
    </widget>
    <widget type="test_box" name="c" width="3" height="3" visible="yes" z="2"/>
  </widgets>
</widget>)";

// Each case gives a time_rate, a frame dt and the value expected both as currenttime and as the dt
// that Update received.
TEST_F(WidgetBase, ClockAdvancesByTimeRateTruncatedTowardZero) {
  struct Case {
    const char* rate;
    int32_t dt;
    int32_t expected;
  } cases[] = {
      {"0.5", 15, 7},
      {"1", 15, 15},
      {"0.25", 3, 0},
      {"-0.5", 15, -7},
      {"1e12", 1000, INT32_MAX},  // saturates instead of overflowing
  };
  // Traced: 0.5 * 15 = 7.5 becomes 7, and -0.5 * 15 = -7.5 becomes -7, not -8, so rounding is
  // toward zero. 0.25 * 3 = 0.75 becomes 0. 1e12 * 1000 clamps to INT32_MAX.
  for (const Case& c : cases) {
    Ref<IWidget> w =
        Load(std::string(R"(<widget type="test_box" time_rate=")") + c.rate + R"("/>)");
    w->Process(c.dt);
    EXPECT_EQ(w->GetProperty("currenttime").ToInt(), c.expected) << c.rate;
    // lastDt shows that the scaled dt, not the raw one, is what Update receives.
    EXPECT_EQ(Box(w)->lastDt, c.expected) << c.rate;
  }
}

TEST_F(WidgetBase, ClockSaturatesOnLongRuns) {
  // 2147483000 + 1000 = 2147484000 is more than INT32_MAX (2147483647), so the sum clamps.
  Ref<IWidget> w = Load(R"(<widget type="test_box" currenttime="2147483000"/>)");
  w->Process(1000);
  EXPECT_EQ(w->GetProperty("currenttime").ToInt(), INT32_MAX);
}

TEST_F(WidgetBase, TimeToLiveEndsTheWidget) {
  Ref<IWidget> w = Load(R"(<widget type="test_box" timetolive="1000"/>)");
  w->Process(999);
  EXPECT_FALSE(w->IsDead());
  // The widget dies when its accumulated time reaches timetolive exactly (999 + 1 = 1000), not
  // only after passing it.
  w->Process(1);
  EXPECT_TRUE(w->IsDead());

  // Without timetolive, no amount of time ends the widget.
  Ref<IWidget> forever = Load(R"(<widget type="test_box"/>)");
  forever->Process(1000000);
  EXPECT_FALSE(forever->IsDead());
}

TEST_F(WidgetBase, PropertiesAnswerInTheirOrder) {
  // Aliases are entries of the form \name=target[,target...]. "alpha" writes to two targets, one
  // of which, beta, is also an extra parameter. The extra parameter z shadows the widget's z of 3.
  Ref<IWidget> w = Load(R"(<widget type="test_box" name="w" width="5" z="3"
      aliases="\left=anchor_top\alpha=transparentlevel,beta"
      extraparams="z=7\beta=4\gamma=x"/>)");
  // Built-in names come before aliases, aliases before extra parameters, extra
  // parameters before "z" and the other flags.
  EXPECT_EQ(w->GetProperty("left").ToDouble(), 0.0);
  // Reading an alias with several targets answers from its first target, transparentlevel, whose
  // default is 255.
  EXPECT_EQ(w->GetProperty("alpha").ToInt(), 255);
  EXPECT_EQ(w->GetProperty("z").ToString(), "7");
  EXPECT_EQ(w->GetProperty("gamma").ToString(), "x");
  EXPECT_EQ(w->GetProperty("name").ToString(), "w");
  EXPECT_TRUE(w->GetProperty("nothing").IsNull());

  // Writing the alias sets every target, so the extra parameter beta changes from 4 to 100 along
  // with transparentlevel.
  w->SetProperty("alpha", Variant(100));
  EXPECT_EQ(w->GetTransparentLevel(), 100);
  EXPECT_EQ(w->GetProperty("beta").ToInt(), 100);
  // The write lands on the extra parameter z, so the widget's own z stays 3.
  w->SetProperty("z", Variant(9));
  EXPECT_EQ(w->GetZ(), 3);  // the extra parameter took it
  // A value that cannot be read as a number is ignored, and width keeps 5.
  w->SetProperty("width", Variant("not a number"));
  EXPECT_EQ(w->GetWidth(), 5);
}

TEST_F(WidgetBase, AliasesThatLeadBackToThemselvesEndAtOnce) {
  // a and b point at each other. c, d and e point among themselves, and e also points at width.
  Ref<IWidget> w = Load(R"(<widget type="test_box" aliases="\a=b\b=a\c=d,e\d=c,e\e=c,d,width"/>)");
  // A pure loop answers null, and the write below changes nothing and returns.
  EXPECT_TRUE(w->GetProperty("a").IsNull());
  w->SetProperty("a", Variant(1));
  // "e" reaches "width" after its looping aliases are cut.
  EXPECT_EQ(w->GetProperty("c").ToInt(), 0);
  // The write through c also goes past the loops to width.
  w->SetProperty("c", Variant(6));
  EXPECT_EQ(w->GetWidth(), 6);
}

TEST_F(WidgetBase, PathsReachOwnersSiblingsAndTheWindow) {
  // The root is shown in the window so that "window:" paths resolve.
  Ref<IWidget> root = Show(kTree);
  Ref<IWidget> b = root->FindWidget("a/b");
  ASSERT_TRUE(b);
  Ref<IWidget> a = root->FindWidget("a");
  Ref<IWidget> c = root->FindWidget("c");
  struct Case {
    const char* path;
    IWidget* expected;
  } cases[] = {
      {"", b.get()},          {".", b.get()},           {"..", a.get()},
      {"../..", root.get()},  {"../../c", c.get()},     {"window:", root.get()},
      {"window:/c", c.get()}, {"window:/a/b", b.get()}, {"../x", nullptr},
  };
  // From b, "" and "." mean b itself, ".." goes to the owner, "window:" goes to the window's root,
  // and a missing segment gives null.
  for (const Case& k : cases) EXPECT_EQ(b->FindWidget(k.path).get(), k.expected) << k.path;

  // The last segment of a path names a property, so "a/b/width" reads b's width of 10.
  EXPECT_EQ(root->GetProperty("a/b/width").ToInt(), 10);
  EXPECT_TRUE(root->GetProperty("x/width").IsNull());
  root->SetProperty("a/b/anchor_left", Variant(5));
  EXPECT_EQ(b->GetAnchorLeft(), 5.0);
  // The path starts at "screen", above the window's root.
  EXPECT_EQ(b->GetPath(), "screen/root/a/b");
}

// dst copies src's width into anchor_top. height=nothing has no source and is skipped.
// width=height copies its own height.
TEST_F(WidgetBase, RedefinedParametersCopyOnOwnerAndRestart) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="src" width="12"/>
      <widget type="test_box" name="dst" redefinedparams="anchor_top=../src/width\height=nothing\width=height"/>
    </widgets></widget>)");
  Ref<IWidget> dst = root->FindWidget("dst");
  EXPECT_EQ(dst->GetAnchorTop(), 12.0);
  // Changing the source does not reach dst until Restart applies the copies again.
  root->FindWidget("src")->SetProperty("width", Variant(20));
  dst->Restart();
  EXPECT_EQ(dst->GetAnchorTop(), 20.0);
}

// A value that cannot be copied or passed is skipped and the rest goes on; the author hears
// of it once, with the widget and its file, however many frames fail the same way.
TEST_F(WidgetBase, FailedCopiesAndFunctionValuesAreSkippedAndSaidOnce) {
  // The screen is loaded from a real file so that the warnings carry its path.
  TempFolder folder;
  folder.Write("screen.xml", R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="src" width="12"/>
      <widget type="test_box" name="dst" redefinedparams="refusing=../src/width\anchor_top=../src/width"/>
      <widget type="test_box" name="f" visible="yes">
        <function_widget type="test_function" output="anchor_left" input="currenttime"
                         offset="3" fails="yes"/></widget>
    </widgets></widget>)");
  const std::string path = folder / "screen.xml";
  WarningCapture warnings;
  Ref<IHierStorageRoot> storage = LoadXmlStorageFromFile(path);
  // In the file, "refusing" is a property the test box will not set, and fails="yes" makes the
  // function's input fail.
  Ref<IWidget> root = Supports<IWidget>(CreateObjectFromXml(Ref<IHierStorage>(storage.get())));
  ASSERT_TRUE(root);
  window->SetRoot(root);
  // Five frames and a restart give the same failures several chances to repeat, yet each warning
  // appears once.
  for (int i = 0; i < 5; ++i) Frame(16);
  root->FindWidget("dst")->Restart();

  EXPECT_EQ(root->FindWidget("dst")->GetAnchorTop(), 12.0) << "the next pair is still copied";
  // 0 + offset 3: the failing input does not stop the output from being written.
  EXPECT_EQ(root->FindWidget("f")->GetAnchorLeft(), 3.0) << "the function still runs";
  EXPECT_EQ(warnings.Lines(),
            (std::vector<std::string>{
                "warning: " + path +
                    ": widget \"dst\": redefinedparams \"refusing=../src/width\" "
                    "cannot be copied (refused); skipped",
                "warning: " + path +
                    ": widget \"f\": property \"currenttime\" cannot be passed to "
                    "its function_widget (no such input); skipped",
            }));
}

TEST_F(WidgetBase, CurrentTimeMarksRedrawOnlyWhenItChanges) {
  Ref<IWidget> w = Load(R"(<widget type="test_box" currenttime="40"/>)");
  // Setting the value currenttime already has does not mark the widget for redraw.
  w->SetProperty("currenttime", Variant(40));
  EXPECT_FALSE(w->NeedsRedraw());
  w->SetProperty("currenttime", Variant(41));
  EXPECT_TRUE(w->NeedsRedraw());
}

TEST_F(WidgetBase, FunctionWidgetDrivesItsProperties) {
  // The function computes anchor_left = currenttime * 0.5 + 10.
  Ref<IWidget> w = Show(R"(<widget type="test_box" name="w" width="4" height="4" visible="yes">
      <function_widget type="test_function" name="f" output="anchor_left" input="currenttime"
                       scale="0.5" offset="10"/></widget>)");
  auto* f =
      dynamic_cast<TestFunction*>(static_cast<TAbstractWidget*>(Box(w))->GetFunctionWidget().get());
  ASSERT_TRUE(f);
  // Getting the owner restarts the function once and evaluates it once.
  EXPECT_EQ(f->executes, 1);
  EXPECT_EQ(f->calculates, 1);
  // 0 * 0.5 + 10 = 10, from the single evaluation made when the widget got its owner.
  EXPECT_EQ(w->GetAnchorLeft(), 10.0);

  // Traced: time 20 gives 20, time 40 gives 30, a 0 frame keeps 30, and time 140 gives 80.
  struct Step {
    int32_t dt;
    double left;
  } steps[] = {{20, 20}, {20, 30}, {0, 30}, {100, 80}};
  for (const Step& s : steps) {
    // Each frame advances currenttime by dt and then evaluates the function.
    Frame(s.dt);
    EXPECT_EQ(w->GetAnchorLeft(), s.left);
  }
  // The property's value is pushed in as the output's start value before each run.
  EXPECT_EQ(f->pushedOutputs.back(), 30.0f);
  // Moving posts the old and the new rectangle.
  EXPECT_EQ(window->dirtyRects, (std::vector<TRect>{{30, 0, 34, 4}, {80, 0, 84, 4}}));

  // Restart resets currenttime, so anchor_left goes back to 0 * 0.5 + 10 = 10 and the function is
  // executed again.
  w->Restart();
  EXPECT_EQ(f->executes, 2);
  EXPECT_EQ(w->GetAnchorLeft(), 10.0);
  // Releasing the owner clears the function once.
  w->ReleaseOwner();
  EXPECT_EQ(f->clears, 1);
}

// A bound property is read and written through its rows: a frame looks up no name.
TEST_F(WidgetBase, BoundPropertiesAreNotLookedUpByNameEachFrame) {
  // No offset this time, so anchor_left = currenttime * 0.5.
  Ref<IWidget> w = Show(R"(<widget type="test_box" width="4" height="4" visible="yes">
      <function_widget type="test_function" output="anchor_left" input="currenttime"
                       scale="0.5"/></widget>)");
  // The first frame is left out of the count because it makes the bindings.
  Frame(16);
  uint64_t before = TPropertyTable::LookupCount();
  for (int i = 0; i < 50; ++i) Frame(16);
  // Fifty more frames look up no property name.
  EXPECT_EQ(TPropertyTable::LookupCount(), before);
  // 51 frames of 16 make a currenttime of 816, and half of that is 408.
  EXPECT_EQ(w->GetAnchorLeft(), 0.5 * 16 * 51);
}

// Names that an alias or an extra parameter may answer are asked by name; a new extra
// parameter makes the bindings again.
TEST_F(WidgetBase, BindingsFollowAliasesAndNewExtraParameters) {
  // The alias on visible makes the function ask for names through lookups, not through bound rows.
  Ref<IWidget> w = Show(R"(<widget type="test_box" visible="yes" aliases="\visible=tabstop">
      <function_widget type="test_function" output="z" offset="5"/></widget>)");
  // The function's output went to z: 0 + 5 = 5.
  EXPECT_EQ(w->GetZ(), 5);
  w->SetZ(2);
  // A new extra parameter named z makes the bindings again, and from now on it answers for z.
  w->SetExtraParam("z", Variant(1));
  uint64_t before = TPropertyTable::LookupCount();
  Frame(16);
  EXPECT_GT(TPropertyTable::LookupCount(), before);
  // The frame wrote 5 into the extra parameter, not into the widget's z, which keeps the 2 set
  // just before.
  EXPECT_EQ(w->GetZ(), 2) << "the extra parameter answers before the widget's z";
  EXPECT_EQ(w->GetProperty("z").ToInt(), 5);

  // Here z is an alias for width, so the output meant for z lands on width.
  Ref<IWidget> aliased = Show(R"(<widget type="test_box" visible="yes" aliases="\z=width">
      <function_widget type="test_function" output="z" offset="7"/></widget>)");
  EXPECT_EQ(aliased->GetZ(), 0);
  EXPECT_EQ(aliased->GetProperty("width").ToInt(), 7) << "the alias took the output";
}

TEST_F(WidgetBase, PausedWidgetIsNotEvaluatedOnGettingItsOwner) {
  // A paused widget still executes its function on getting an owner but does not evaluate it.
  Ref<IWidget> w = Show(R"(<widget type="test_box" paused="yes">
      <function_widget type="test_function" output="anchor_top" offset="3"/></widget>)");
  auto* f =
      dynamic_cast<TestFunction*>(static_cast<TAbstractWidget*>(Box(w))->GetFunctionWidget().get());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->executes, 1);
  EXPECT_EQ(f->calculates, 0);
}

TEST_F(WidgetBase, PlaySoundWithGivenValuesRestoresTheDescription) {
  Ref<IWidget> w = Show(R"(<widget type="test_box"><sounds>
      <sound name="click" resourcename="click.wav" volume="50" pan="0"/></sounds></widget>)");
  // The game's sound collection is put on the window so that sound lookups can climb past the
  // widget.
  auto game = TAbstractObject::Create<TestSoundCollection>();
  game->AddSound("theme", "theme.ogg");
  window->gameSounds = Ref<ISoundCollection>(game.get());

  // The given volume 80 and pan -20 go to the engine for this one play.
  EXPECT_NE(w->PlaySound("click", true, 80, -20), 0u);
  ASSERT_EQ(engine->playedVolumePan.size(), 1u);
  EXPECT_EQ(engine->playedVolumePan[0], std::make_pair(80, -20));
  // The sound description keeps its own values, 50 and 0.
  Ref<ISound> click = w->FindSound("click");
  EXPECT_EQ(click->GetVolume(), 50);
  EXPECT_EQ(click->GetPan(), 0);

  // Not among its own sounds: the owner chain's.
  EXPECT_NE(w->PlaySound("theme"), 0u);
  // A name found nowhere plays nothing and returns 0.
  EXPECT_EQ(w->PlaySound("missing"), 0u);
  w->StopSound("click");
  // Only the two sounds that were found reached the engine, in the order they were played.
  EXPECT_EQ(engine->playedSounds, (std::vector<std::string>{"click.wav", "theme.ogg"}));
  EXPECT_EQ(engine->stoppedSounds, (std::vector<std::string>{"click.wav"}));

  // Load, unlike Show, gives the widget no owner, so there is no engine to play through and the
  // call returns 0.
  Ref<IWidget> orphan = Load(R"(<widget type="test_box"><sounds>
      <sound name="click" resourcename="click.wav"/></sounds></widget>)");
  EXPECT_EQ(orphan->PlaySound("click"), 0u);
}

TEST_F(WidgetBase, SavesOnlyWhatDiffersFromDefaults) {
  Ref<IWidget> w = Load(R"(<widget type="surface_widget" name="s" currenttime="5" time_rate="2"
      aliases="\a=b" extraparams="k=v" visible="yes"/>)");
  // Process runs with time_rate 2, yet the saved currenttime below is still the loaded 5.
  w->Process(100);
  Ref<IHierStorageRoot> out = CreateXmlStorage("widget");
  ASSERT_TRUE(SaveObject(w, Ref<IHierStorage>(out.get())));
  // Extra parameters are saved with a leading backslash, "\k=v", although they were read without
  // one.
  EXPECT_EQ(out->GetXmlText(),
            R"(<widget name="s" type="surface_widget" paused="no" currenttime="5" time_rate="2" )"
            R"(aliases="\a=b" extraparams="\k=v" visible="yes" fillcolor="$00000000"/>)");
}

}  // namespace
