// Groups and their child lists: z order, the update loop, dead children, caching and the
// mouse modes.

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/XMLStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"
#include "tests/support/WidgetFixture.h"

namespace {

// Test helpers: Box makes a visible 4x4 test box with the given name and z, plus any extra
// attributes.
class WidgetGroup : public WidgetFixture {
 protected:
  Ref<IWidget> Box(const std::string& name, int z, const std::string& extra = {}) {
    return Load("<widget type=\"test_box\" name=\"" + name + "\" z=\"" + std::to_string(z) +
                "\" width=\"4\" height=\"4\" visible=\"yes\" " + extra + "/>");
  }
  // Concatenates the child names in index order, so an order reads as a short string such as
  // "abdc".
  static std::string Names(const Ref<IWidgetCollection>& children) {
    std::string names;
    for (int i = 0; i < children->Count(); ++i) names += children->GetByIndex(i)->GetName();
    return names;
  }
};

TEST_F(WidgetGroup, ChildrenAreInsertedInZOrderAfterTheirEquals) {
  struct Case {
    int z;
    const char* order;
  } cases[] = {{5, "abdc"}, {0, "dabc"}, {9, "abcd"}, {10, "abcd"}, {1, "adbc"}};
  // a, b and c sit at z 1, 5 and 9, and d goes after any child of equal z. Traced: 5 gives "abdc",
  // 0 gives "dabc", 1 gives "adbc", and both 9 and 10 give "abcd".
  for (const Case& c : cases) {
    Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"/>)");
    Ref<IWidgetCollection> children = root->GetChildren();
    children->Add(Box("a", 1));
    children->Add(Box("b", 5));
    children->Add(Box("c", 9));
    ASSERT_TRUE(children->Add(Box("d", c.z)));
    EXPECT_EQ(Names(children), c.order) << "z " << c.z;
    // Lookup by name ignores case, and lookup by key finds the same widget.
    EXPECT_EQ(children->GetByName("D").get(), children->GetByKey(Variant("d")).get());
  }
}

TEST_F(WidgetGroup, ASecondChildOfTheSameNameIsRefused) {
  // "b" and "B" count as the same name, so only the first is loaded.
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="b"/><widget type="test_box" name="B"/></widgets></widget>)");
  Ref<IWidgetCollection> children = root->GetChildren();
  EXPECT_EQ(children->Count(), 1);
  Ref<IWidget> other = Box("b", 0);
  // A refused Add returns false and leaves the widget without an owner.
  EXPECT_FALSE(children->Add(other));
  EXPECT_EQ(other->GetOwner(), nullptr);
  EXPECT_EQ(children->Count(), 1);
}

// A child of a type nobody registered is skipped, and its file says so once: the author
// learns why the widget is missing.
TEST_F(WidgetGroup, AChildOfAnUnregisteredTypeIsSkippedWithOneWarningNamingTheFile) {
  TempFolder folder;
  folder.Write("screen.xml", R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="no_such_widget" name="ghost"/>
      <widget type="test_box" name="box"/>
    </widgets></widget>)");
  std::string path = folder / "screen.xml";
  WarningCapture warnings;
  Ref<IHierStorageRoot> storage = LoadXmlStorageFromFile(path);
  // The load goes on past the unregistered child, and the registered sibling is still created.
  Ref<IWidget> root = Supports<IWidget>(CreateObjectFromXml(Ref<IHierStorage>(storage.get())));
  ASSERT_TRUE(root);
  EXPECT_EQ(Names(root->GetChildren()), "box");
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: " + path +
                                     ": line 2, column 7: widget \"ghost\": type "
                                     "\"no_such_widget\" is not registered; the element is "
                                     "skipped"});
}

TEST_F(WidgetGroup, ChildrenDrawInAscendingZ) {
  // Root is moved 2 to the right. "high" (4x4, z 9) lies over "low" (6x6, z 1). "hidden" has the
  // highest z but is not visible.
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes" anchor_left="2">
    <widgets>
      <widget type="test_box" name="high" z="9" width="4" height="4" visible="yes" color="$FF0000FF"/>
      <widget type="test_box" name="low" z="1" width="6" height="6" visible="yes" color="$FFFF0000"/>
      <widget type="test_box" name="hidden" z="20" width="6" height="6" color="$FF00FF00"/>
    </widgets></widget>)");
  // Draw order follows z only after a pass has sorted the children.
  DirtyPass();  // sorts
  TSurfacePtr frame = Render(16, 16);
  // Both boxes and the hidden one cover (3, 3); the color of high shows there, so high drew over
  // low and hidden did not draw.
  EXPECT_EQ(frame->GetPixel(3, 3), 0xFF0000FFu);
  // x 7 is outside high (x 2 to 6) but inside low (x 2 to 8), so low's color shows.
  EXPECT_EQ(frame->GetPixel(7, 5), 0xFFFF0000u);
  EXPECT_EQ(frame->GetPixel(1, 1), 0u);
  // The group's rectangle is low's rectangle, moved right by 2 through the root's anchor.
  EXPECT_EQ(root->GetRect(), (TRect{2, 0, 8, 6}));

  // A child that changes its z moves before the next pass.
  root->FindWidget("high")->SetZ(0);
  // After z goes to 0, high is behind low at the next pass.
  DirtyPass();
  EXPECT_EQ(Render(16, 16)->GetPixel(3, 3), 0xFFFF0000u);
}

// The order is kept up to date by the pass after any change of a z: a property, SetZ or a
// broadcast; equal z keep the order they had.
TEST_F(WidgetGroup, ChildrenAreSortedAgainAfterEveryKindOfZChange) {
  // The tests below show that each kind of z change moves a child only at the next pass.
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"/>)");
  Ref<IWidgetCollection> children = root->GetChildren();
  children->Add(Box("a", 1));
  children->Add(Box("b", 5));
  children->Add(Box("c", 9));
  DirtyPass();
  EXPECT_EQ(Names(children), "abc");
  // A property write records the change, and DirtyPass reorders the children.
  root->FindWidget("c")->SetProperty("z", Variant(0));
  EXPECT_EQ(Names(children), "abc");  // not before the pass
  DirtyPass();
  EXPECT_EQ(Names(children), "cab");
  // Giving every child z 3 makes them all equal, so the stable order "cab" is kept.
  children->Broadcast("z", Variant(3));
  DirtyPass();
  EXPECT_EQ(Names(children), "cab");
  // a at 4 now sorts after c and b, which are both at 3.
  root->FindWidget("a")->SetZ(4);
  DirtyPass();
  EXPECT_EQ(Names(children), "cba");
  // A child added out of order by its key alone takes its place at the next pass.
  Ref<IWidget> d = Box("d", 1);
  // Insert with a key puts d at the end without sorting, and the next pass moves it to the front
  // for its z of 1.
  d->SetOwner(dynamic_cast<IWidgetOwner*>(root.get()));
  ASSERT_TRUE(children->Insert(d, "d"));
  DirtyPass();
  EXPECT_EQ(Names(children), "dcba");
}

// Large groups in every starting order: the sort is stable, and each child stays
// reachable by its key and by its new position.
TEST_F(WidgetGroup, SortingKeepsEqualZInTheirOrderAndKeysWithTheirWidgets) {
  // Each case gives z as a function of the index and the child count, covering reversed order,
  // ties, negative values, the int32 extremes and an order that is already sorted.
  struct Case {
    const char* what;
    int (*z)(int index, int count);
  } cases[] = {
      {"reverse", [](int i, int n) { return n - i; }},
      {"reverse with ties", [](int i, int n) { return (n - i) / 3; }},
      {"shuffled with negatives", [](int i, int) { return (i * 37) % 11 - 5; }},
      {"limits", [](int i, int) { return i % 3 == 0   ? INT32_MIN
                                         : i % 3 == 1 ? INT32_MAX
                                                      : 0; }},
      {"in order", [](int i, int) { return i / 4; }},
  };
  constexpr int kCount = 300;
  for (const Case& c : cases) {
    Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"/>)");
    Ref<IWidgetCollection> children = root->GetChildren();
    // All children start at z 0, so they are added in index order.
    for (int i = 0; i < kCount; ++i) children->Add(Box("w" + std::to_string(i), 0));
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 0; i < kCount; ++i) {
      children->GetByIndex(i)->SetZ(c.z(i, kCount));
      expected.emplace_back(c.z(i, kCount), "w" + std::to_string(i));
    }
    // std::stable_sort on (z, name) pairs gives the order SortByZ must reproduce, with ties kept
    // in their original order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    children->SortByZ();
    ASSERT_EQ(children->Count(), kCount) << c.what;
    for (int i = 0; i < kCount; ++i) {
      Ref<IWidget> widget = children->GetByIndex(i);
      ASSERT_EQ(widget->GetName(), expected[size_t(i)].second) << c.what << " at " << i;
      // After sorting, each key still finds its own widget.
      EXPECT_EQ(children->GetByKey(Variant(widget->GetName())).get(), widget.get()) << c.what;
    }
    // The pass after the sort walks the new order.
    DirtyPass();
    // The pass that follows does not undo the sorted order.
    EXPECT_EQ(children->GetByIndex(0)->GetName(), expected[0].second) << c.what;
  }
}

TEST_F(WidgetGroup, DeadChildrenLeaveInTheUpdateTheyDieIn) {
  // brief lives 30 time units, while stays lies elsewhere and lives on.
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="brief" width="2" height="2" visible="yes" timetolive="30"/>
      <widget type="test_box" name="stays" width="2" height="2" visible="yes" anchor_left="5"/>
    </widgets></widget>)");
  Frame(20);
  EXPECT_EQ(root->GetChildren()->Count(), 2);
  window->dirtyRects.clear();
  // 20 + 10 reaches the 30 of timetolive, so brief dies and is removed in this same update.
  root->Process(10);
  EXPECT_EQ(root->GetChildren()->Count(), 1);
  // The area brief covered, {0, 0, 2, 2}, is posted as the only dirty rectangle.
  EXPECT_EQ(window->dirtyRects, (std::vector<TRect>{{0, 0, 2, 2}}));
}

TEST_F(WidgetGroup, PausedOrAlreadyUpdatedChildrenAreNotUpdated) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="p" paused="yes"/><widget type="test_box" name="u"/>
      <widget type="test_box" name="n"/></widgets></widget>)");
  // Marked as already updated, u is skipped like a paused child.
  root->FindWidget("u")->SetUpdated(true);
  root->Process(10);
  EXPECT_EQ(WidgetFixture::Box(root->FindWidget("p"))->updates, 0);
  EXPECT_EQ(WidgetFixture::Box(root->FindWidget("u"))->updates, 0);
  EXPECT_EQ(WidgetFixture::Box(root->FindWidget("n"))->updates, 1);
  // Without a pass in between, n keeps its updated mark and is not updated again.
  root->Process(10);
  EXPECT_EQ(WidgetFixture::Box(root->FindWidget("n"))->updates, 1);  // no pass between
  // The pass clears the marks, so the next Process updates n again.
  DirtyPass();
  root->Process(10);
  EXPECT_EQ(WidgetFixture::Box(root->FindWidget("n"))->updates, 2);
}

// Removes the siblings it names and adds one, from inside its update.
class SiblingRemover : public TestBoxWidget {
 public:
  // Names of the siblings to delete in Update.
  std::vector<std::string> victims;
  // Added in the first Update only, because std::exchange leaves the field null.
  Ref<IWidget> newcomer;
  void Update(int32_t dt) override {
    TestBoxWidget::Update(dt);
    // FindWidget("") on the owner gives the owner itself, whose children are this widget's
    // siblings.
    Ref<IWidgetCollection> siblings = owner_ ? owner_->FindWidget("")->GetChildren() : nullptr;
    if (!siblings) return;
    for (const std::string& v : victims)
      if (siblings->Contains(v)) siblings->Delete(Variant(v));
    if (newcomer) siblings->Add(std::exchange(newcomer, nullptr));
  }
};

TEST_F(WidgetGroup, UpdateLoopSurvivesChildrenRemovingSiblings) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="x" z="1"/><widget type="test_box" name="y" z="2"/>
      </widgets></widget>)");
  // The remover has z 0 and is added in front of x (z 1) and y (z 2), so it updates first and
  // removes both before the loop reaches them.
  Ref<SiblingRemover> remover = TAbstractObject::Create<SiblingRemover>();
  remover->SetName("remover");
  remover->victims = {"x", "y"};
  remover->newcomer = Box("late", 5);
  Ref<IWidget> late = remover->newcomer;
  root->GetChildren()->Add(Ref<IWidget>(remover.get()));
  ASSERT_EQ(root->GetChildren()->GetByIndex(0).get(), static_cast<IWidget*>(remover.get()));

  root->Process(10);
  // What remains is the remover and late: x and y went out and one child came in.
  EXPECT_EQ(root->GetChildren()->Count(), 2);
  EXPECT_EQ(remover->updates, 1);
  // A child added during the loop is not updated in that loop.
  EXPECT_EQ(WidgetFixture::Box(late)->updates, 0);  // waits for the next frame
  // Frame(0) runs between the two updates, so late is updated by the next Process.
  Frame(0);
  root->Process(10);
  EXPECT_EQ(WidgetFixture::Box(late)->updates, 1);
}

// Held by nothing but its group, a child that removes itself while it updates lives until
// the loop is done with it (AddressSanitizer watches), and is released afterwards.
TEST_F(WidgetGroup, AChildRemovingItselfInItsUpdateIsReleasedAfterTheLoop) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="after" z="9"/></widgets></widget>)");
  Ref<SiblingRemover> remover = TAbstractObject::Create<SiblingRemover>();
  remover->SetName("self");
  remover->victims = {"self"};
  root->GetChildren()->Add(Ref<IWidget>(remover.get()));
  // The raw pointer is kept only to compare identity; it holds no reference.
  IWidget* self = remover.get();
  // Dropping the test's reference leaves the group as the only holder.
  remover = nullptr;
  ASSERT_EQ(root->GetChildren()->GetByIndex(0).get(), self);

  // The remover deletes itself during its own update, and the loop still goes on to "after".
  root->Process(10);
  EXPECT_EQ(root->GetChildren()->Count(), 1);
  EXPECT_TRUE(root->FindWidget("after"));
}

// The mouse modes over a child, over an empty area of the group and outside.
TEST_F(WidgetGroup, MouseModesRouteHitsAndEvents) {
  // Geometry: top (0 to 10, z 2, mouse stop, handles events) lies over under (5 to 15, z 1, mouse
  // stop). deco (x 20 to 30, z 0) is no mouse stop. So (7, 7) hits top and under, (25, 5) hits
  // only deco, and (50, 50) is outside everything.
  struct Case {
    const char* mode;
    const char* atChild;  // WidgetAtPos at (7, 7): "" none, else the name
    const char* atEmpty;  // at (25, 5), over a child that is no mouse stop
    bool handled;         // the group's HandleMouse at (7, 7), when the group was hit
    const char* got;      // boxes that got the event, in order
  } cases[] = {
      {"top_by_pos", "top", "", false, ""},
      {"top_or_self_by_pos", "top", "root", false, ""},
      {"self_by_pos", "root", "root", false, ""},
      {"give_to_all", "root", "root", true, "top,under,deco,"},
      {"give_to_all_by_pos", "root", "root", false, "top,under,"},
      {"give_until_process_by_pos", "root", "root", true, "top,"},
  };
  for (const Case& c : cases) {
    Ref<IWidget> root = Show(std::string(R"(<widget type="group_widget" name="root" visible="yes"
        mousestop="yes" process_mouse_type=")") +
                             c.mode + R"("><widgets>
        <widget type="test_box" name="deco" z="0" width="10" height="10" anchor_left="20" visible="yes"/>
        <widget type="test_box" name="under" z="1" width="10" height="10" anchor_left="5" anchor_top="5"
                visible="yes" mousestop="yes"/>
        <widget type="test_box" name="top" z="2" width="10" height="10" visible="yes" mousestop="yes"
                handles="yes"/></widgets></widget>)");
    auto nameAt = [&](TPoint p) {
      Ref<IWidget> w = root->WidgetAtPos(p);
      return w ? w->GetName() : std::string();
    };
    // The by_pos modes return a child at (7, 7), and the self modes return the group itself.
    EXPECT_EQ(nameAt({7, 7}), c.atChild) << c.mode;
    // Over deco, which is no mouse stop, top_by_pos finds nothing, while the modes that can answer
    // with the group give root.
    EXPECT_EQ(nameAt({25, 5}), c.atEmpty) << c.mode;
    EXPECT_EQ(nameAt({50, 50}), "") << c.mode;

    Ref<IWidget> hit = root->WidgetAtPos({7, 7});
    // The events are checked only for modes in which the group itself was hit.
    if (hit.get() != root.get()) continue;
    // give_to_all delivers to all three children, deco included. give_to_all_by_pos delivers only
    // to the children under the point. give_until_process_by_pos stops at top because top handles
    // the event, and it then returns true.
    EXPECT_EQ(root->HandleMouse(513, {7, 7}, 0), c.handled) << c.mode;
    std::string got;
    // Each box is named if its message list is not empty, in the fixed order top, under, deco.
    for (const char* name : {"top", "under", "deco"})
      if (!WidgetFixture::Box(root->FindWidget(name))->mouseMessages.empty())
        got += std::string(name) + ",";
    EXPECT_EQ(got, c.got) << c.mode;
  }
}

TEST_F(WidgetGroup, GroupWithoutVisibleChildrenIsEmptyAndNeverHit) {
  // process_mouse_type is set as a number, from 0 to 5.
  for (int mode = 0; mode <= 5; ++mode) {
    Ref<IWidget> root =
        Show(R"(<widget type="group_widget" name="root" visible="yes" mousestop="yes"
        anchor_left="4" anchor_top="6"><widgets><widget type="test_box" name="h" width="5" height="5"
        mousestop="yes"/></widgets></widget>)");
    root->SetProperty("process_mouse_type", Variant(mode));
    // With no visible child the rectangle has no size and sits at the group's anchor (4, 6).
    EXPECT_EQ(root->GetRect(), (TRect{4, 6, 4, 6}));
    // Neither the anchor nor a point over the hidden child hits, even though both the group and
    // the child are mouse stops.
    EXPECT_FALSE(root->WidgetAtPos({4, 6})) << mode;
    EXPECT_FALSE(root->WidgetAtPos({6, 8})) << mode;
  }
}

TEST_F(WidgetGroup, TranslucentGroupIsDrawnFromOneCachedImage) {
  Ref<IWidget> root =
      Show(R"(<widget type="group_widget" name="root" visible="yes" transparentlevel="128">
    <widgets>
      <widget type="test_box" name="red" z="1" width="6" height="4" visible="yes" color="$FFFF0000"/>
      <widget type="test_box" name="blue" z="2" width="4" height="4" anchor_left="4" visible="yes"
              color="$FF0000FF"/>
    </widgets></widget>)");
  // A transparentlevel below 255 at load turns caching on.
  EXPECT_TRUE(root->GetProperty("caching").ToBool());
  Frame(0);
  // The picture is drawn over opaque black, so the group's transparency shows as a darker channel.
  TSurfacePtr frame = Render(16, 8, 0xFF000000);
  // Index 0 is bits 16 to 23, index 1 is bits 8 to 15, and index 2 is bits 0 to 7.
  auto channels = [](uint32_t p) {
    return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
  };
  // Allows 3 steps of rounding in the blend.
  auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
  // Red alone, half covered; where blue lies over red only blue shows, at half strength:
  // the children were merged before the group's transparency applied.
  auto red = channels(frame->GetPixel(1, 1));
  // At (1, 1) only red lies, and its channel comes out near 128 of 255.
  EXPECT_TRUE(near(red[0], 128) && red[1] == 0 && red[2] == 0) << std::hex << frame->GetPixel(1, 1);
  // At (5, 1), blue over red shows no trace of red. The children were merged opaque in the cache
  // before the group's 128 applied.
  auto overlap = channels(frame->GetPixel(5, 1));
  EXPECT_TRUE(overlap[0] == 0 && overlap[1] == 0 && near(overlap[2], 128))
      << std::hex << frame->GetPixel(5, 1);
  // x 9 lies beyond both children, so the background stays.
  EXPECT_EQ(frame->GetPixel(9, 1), 0xFF000000u);
  // The cache image exists after the first frame.
  EXPECT_TRUE(root->GetProperty("cachesurface").RawInterface());

  // A child that changes is seen in the next picture.
  root->FindWidget("blue")->SetProperty("color", Variant(int32_t(0xFF00FF00)));
  // The frame after the child's color change refreshes the cache.
  Frame(16);
  auto green = channels(Render(16, 8, 0xFF000000)->GetPixel(5, 1));
  EXPECT_TRUE(green[0] == 0 && near(green[1], 128) && green[2] == 0);
}

TEST_F(WidgetGroup, GroupMadeTranslucentAfterLoadingIsDrawnTranslucent) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="red" width="4" height="4" visible="yes" color="$FFFF0000"/>
    </widgets></widget>)");
  // Fully opaque at load, so no caching.
  EXPECT_FALSE(root->GetProperty("caching").ToBool());
  struct Case {
    int32_t level, red;
  } cases[] = {{255, 255}, {128, 128}, {2, 2}, {0, 0}, {255, 255}};
  // Each level must come through as the red channel over black, within 3: 255, 128, 2 and 0, then
  // full again at 255.
  for (const Case& c : cases) {
    // The level is changed after loading, yet the next frame draws it.
    root->SetTransparentLevel(c.level);
    Frame(16);
    const uint32_t pixel = Render(8, 8, 0xFF000000)->GetPixel(1, 1);
    EXPECT_NEAR(int(pixel >> 16 & 255), c.red, 3) << c.level << " " << std::hex << pixel;
  }
}

TEST_F(WidgetGroup, CachingGroupWithoutEngineDrawsNothing) {
  Ref<IWidget> group =
      Load(R"(<widget type="group_widget" name="g" visible="yes" caching="yes"><widgets>
      <widget type="test_box" name="b" width="2" height="2" visible="yes"/></widgets></widget>)");
  // A fresh surface reads 0 at (0, 0) before drawing.
  TSurfacePtr frame = NewSurface(4, 4);
  group->Draw(frame.get(), 0, 0);  // no owner, so no engine to render the cache with
  EXPECT_EQ(frame->GetPixel(0, 0), 0u);
  // No cache surface was made.
  EXPECT_TRUE(group->GetProperty("cachesurface").RawInterface() == nullptr);
}

TEST_F(WidgetGroup, BroadcastAndPauseReachEveryChild) {
  Ref<IWidget> root = Show(R"(<widget type="group_widget" name="root" visible="yes"><widgets>
      <widget type="test_box" name="a"/><widget type="test_box" name="b"/></widgets></widget>)");
  // Broadcast sets the property on each child.
  root->GetChildren()->Broadcast("caption", Variant("hi"));
  EXPECT_EQ(root->GetProperty("a/caption").ToString(), "hi");
  EXPECT_EQ(root->GetProperty("b/caption").ToString(), "hi");
  // Pausing the group pauses its children, and resuming resumes them.
  root->Pause();
  EXPECT_TRUE(root->FindWidget("a")->IsPaused());
  root->Resume();
  EXPECT_FALSE(root->FindWidget("b")->IsPaused());
  // After deletion by name, the child can no longer be found.
  root->GetChildren()->Delete(Variant("a"));
  EXPECT_EQ(root->GetChildren()->Count(), 1);
  EXPECT_FALSE(root->FindWidget("a"));
}

}  // namespace

// This test runs without the fixture, so it registers the test widget classes itself.
TEST(SurfaceOffset, AnchorsUpToTheNearestCachingGroupOrTheScreen) {
  RegisterWidgetTestClasses();
  Ref<IHierStorageRoot> xml = LoadXmlStorageFromText(
      R"(<widget type="group_widget" name="root" anchor_left="1000" anchor_top="2000"><widgets>
         <widget type="group_widget" name="outer" anchor_left="100" anchor_top="200"><widgets>
           <widget type="group_widget" name="inner" anchor_left="10" anchor_top="20"><widgets>
             <widget type="test_box" name="box" anchor_left="1" anchor_top="2"/>
           </widgets></widget></widgets></widget></widgets></widget>)");
  Ref<IWidget> root = Supports<IWidget>(CreateObjectFromXml(Ref<IHierStorage>(xml.get())));
  ASSERT_TRUE(root);
  Ref<IWidget> box = root->FindWidget("outer/inner/box");
  ASSERT_TRUE(box);
  // Each case names the group that draws into its own surface, or none.
  struct Case {
    const char* caching;  // the group drawing into its own surface, if any
    TPoint expected;
  } cases[] = {{"", {1116, 2227}}, {"outer", {16, 27}}, {"inner", {6, 7}}};
  for (const Case& c : cases) {
    // Caching is turned on for the named group and off for the other, so "" leaves both off and
    // the offset runs up to the screen.
    for (const char* name : {"outer", "inner"})
      root->FindWidget(name == std::string("outer") ? "outer" : "outer/inner")
          ->SetProperty("caching", Variant(name == std::string(c.caching)));
    TPoint at = GetSurfaceOffset(box.get(), TPoint{5, 5});
    EXPECT_EQ(at.X, c.expected.X) << c.caching;
    EXPECT_EQ(at.Y, c.expected.Y) << c.caching;
  }
  // A null widget returns the point unchanged.
  EXPECT_EQ(GetSurfaceOffset(nullptr, TPoint{3, 4}).X, 3);
}
