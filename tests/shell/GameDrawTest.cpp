// What the game draws and invalidates: stacked screens not hidden by an opaque screen above,
// then the border screen, then the cursor; and the cursor's life with the mouse.

#include "platform/InputConstants.h"
#include "tests/support/FakeResources.h"
#include "tests/support/GameFixture.h"
#include "widgets/WidgetsRegistration.h"

namespace {

using Ids = std::vector<std::string>;

// Fully opaque 32-bit colors with alpha in the top byte. Color writes them into widget markup in
// this form, and the frames' GetPixel answers are compared against them in this form.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kYellow = 0xFFFFFF00,
                   kWhite = 0xFFFFFFFF;

class GameDraw : public GameFixture {
 protected:
  // Builds a color attribute in the form the widget markup reads. For example, Color(kRed) yields
  // color="$FFFF0000"; %08X keeps all eight hex digits, so alpha is never dropped.
  static std::string Color(uint32_t color) {
    char text[32];
    std::snprintf(text, sizeof text, "color=\"$%08X\"", color);
    return text;
  }
  // Loads four screens and one cursor, then runs a frame; no screen is shown yet. The cursor group
  // holds a white unpressed box, visible at start, and a green pressed box, hidden.
  void StartScreens() {
    // B's rectangle holds A's wholly, though B draws only two pixels of it.
    std::string b = R"(<widgets>
        <widget type="test_box" name="b1" visible="yes" width="1" height="1" )" +
                    Color(kBlue) + R"(/>
        <widget type="test_box" name="b2" visible="yes" anchor_left="39" anchor_top="39" width="1" height="1" )" +
                    Color(kBlue) + R"(/></widgets>)";
    // Layout the tests rely on. A fills 0..39. B's two pixels sit at 0,0 and 39,39. C at 50..53
    // lies outside B's rectangle. The border frame covers 20..29 and so overlaps A.
    Start(GameXml(ScreenXml("A", Box("a", 0, 0, 40, 40, Color(kRed))) + ScreenXml("B", b) +
                      ScreenXml("C", Box("c", 50, 50, 4, 4, Color(kGreen))) +
                      ScreenXml("GS_Border", Box("frame", 20, 20, 10, 10, Color(kYellow))),
                  {},
                  R"(<cursors><cursor name="arrow" hotspotx="1" hotspoty="1">
                     <widget type="group_widget" name="arrow"><widgets>
                       <widget type="test_box" name="unpressed" visible="yes" width="4" height="4" )" +
                      Color(kWhite) + R"(/>
                       <widget type="test_box" name="pressed" width="4" height="4" )" +
                      Color(kGreen) + R"(/>
                     </widgets></widget></cursor></cursors>)"));
    // One update after Start, so the loaded screens and cursor have a frame behind them before any
    // screen is shown.
    Frame(16);
  }
};

TEST_F(GameDraw, CoveredScreensAreSkippedAndBorderAndCursorComeLast) {
  StartScreens();
  // With hot spot 1,1 the cursor's box starts at 25,25 and covers 25..28, inside the border frame
  // at 20..29.
  engine->cursor = {26, 26};
  game->ShowScreen("A", nullptr);
  Frame(16);
  TSurfacePtr frame = Render();
  // 10,10 lies inside A's box but outside the border frame, so only A shows there.
  EXPECT_EQ(frame->GetPixel(10, 10), kRed);
  EXPECT_EQ(frame->GetPixel(22, 22), kYellow) << "the border above the screens";
  EXPECT_EQ(frame->GetPixel(26, 26), kWhite) << "the cursor above the border, at its hot spot";
  // 24,24 is one pixel up and left of the cursor's corner at 25,25, so the border shows through.
  EXPECT_EQ(frame->GetPixel(24, 24), kYellow);

  // B goes above A, then C above B; A must still be drawn beneath both.
  game->ShowScreen("B", nullptr);
  game->ShowScreen("C", nullptr);
  frame = Render();
  EXPECT_EQ(frame->GetPixel(10, 10), kRed) << "B's rectangle holds A's, but B hides little of it";
  // The pixel of b2, B's second one-pixel box.
  EXPECT_EQ(frame->GetPixel(39, 39), kBlue);
  EXPECT_EQ(frame->GetPixel(51, 51), kGreen) << "C covers nothing of B and is drawn";

  // Closed in reverse order of showing; A, left alone, draws as before.
  game->CloseScreen(Screen("C"), nullptr);
  game->CloseScreen(Screen("B"), nullptr);
  EXPECT_EQ(Render()->GetPixel(10, 10), kRed);
}

// What a screen above A must draw over the whole of A for A to be left undrawn.
TEST_F(GameDraw, OnlyAnOpaqueScreenAboveSparesDrawingTheScreenBelow) {
  // Registers the rect, image and group widget types the cases below use.
  RegisterWidgetsClasses();
  const std::string rect = R"(<widget type="rect_widget" name="top" visible="yes" width="64"
                               height="64" )";
  const std::string image = R"(<widget type="image_widget" name="top" visible="yes" width="64"
                                height="64" )";
  // Each case names the widgets of the single screen B shown over A. The hidden field holds when A
  // should not be drawn at all beneath B.
  struct Case {
    const char* what;
    std::string widgets;
    bool hidden;
  } cases[] = {
      {"a dimming layer", rect + R"(color="$80000000"/>)", false},
      {"an opaque fill", rect + R"(color="$FF000000"/>)", true},
      {"an opaque fill made translucent", rect + R"(color="$FF000000" transparentlevel="200"/>)",
       false},
      {"an opaque fill short of A's edge", rect + R"(color="$FF000000" anchor_left="1"/>)", false},
      {"a picture without alpha", image + R"(resourcename="solid"/>)", true},
      {"a picture without alpha, added on", image + R"(resourcename="solid" blendingmode="addition"/>)",
       false},
      {"a picture with partial alpha", image + R"(resourcename="veiled"/>)", false},
      {"a picture cut past its edge", image + R"(resourcename="solid" resourceleft="30"/>)", false},
      {"an opaque fill in a translucent group",
       R"(<widget type="group_widget" name="top" visible="yes" transparentlevel="128"><widgets>)" +
           rect + R"(color="$FF000000"/></widgets></widget>)",
       false},
      {"an opaque fill in a group", R"(<widget type="group_widget" name="top" visible="yes"><widgets>)" +
                                        rect + R"(color="$FF000000"/></widgets></widget>)",
       true},
  };
  // A 64x64 picture flagged as having no alpha counts as opaque. "veiled" has alpha 0xC0 in every
  // pixel, so it can never hide A.
  Ref<TSurface> solid = NewAlphaSurface(64, 64, 0xFF203040);
  solid->SetHasAlpha(false);
  engine->resources->Put("solid", MakeImage(Ref<ISurface>(solid.get())));
  engine->resources->Put("veiled", MakeImage(Ref<ISurface>(NewAlphaSurface(64, 64, 0xC0203040).get())));
  // Every case starts a fresh game, so no case's screens outlive it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(GameXml(ScreenXml("A", Box("a", 0, 0, 40, 40, Color(kRed))) +
                  ScreenXml("B", "<widgets>" + c.widgets + "</widgets>")));
    Frame(16);
    game->ShowScreen("A", nullptr);
    game->ShowScreen("B", nullptr);
    Frame(16);
    // The test box records each draw in drawnAt; comparing its size before and after the second
    // Draw shows whether A was drawn.
    auto* a = dynamic_cast<TestBoxWidget*>(Screen("A")->FindWidget("a").get());
    ASSERT_TRUE(a);
    // Drawn twice over one frame, as the engine does from frame to frame: where A is not
    // drawn again, B's layer would be blended over its own last picture.
    TSurfacePtr frame(new TSurface());
    frame->SetSize(64, 64);
    game->Draw(frame.get(), 0, 0);
    uint32_t first = frame->GetPixel(10, 10);
    size_t drawsBefore = a->drawnAt.size();
    game->Draw(frame.get(), 0, 0);
    // A's draw count stays the same exactly in the cases where B hides it.
    EXPECT_EQ(a->drawnAt.size() == drawsBefore, c.hidden);
    if (!c.hidden) {
      // A translucent layer over a redrawn A gives the same pixel each time; if A were skipped,
      // the layer would blend over its own last result and this pixel would change.
      EXPECT_EQ(frame->GetPixel(10, 10), first) << "the layer over A darkened again";
    }
    // Ends the game and drops it before the next case's Start.
    game->Done();
    game = nullptr;
  }
}

TEST_F(GameDraw, TheBorderScreenKeepsUpdatingAndPostsItsChanges) {
  StartScreens();
  Ref<IWidget> frame = Screen("GS_Border")->FindWidget("frame");
  ASSERT_TRUE(frame);
  auto* box = dynamic_cast<TestBoxWidget*>(frame.get());
  ASSERT_TRUE(box);
  // The border screen receives Update on every frame, so three 16 ms frames add exactly three.
  int before = box->updates;
  for (int i = 0; i < 3; ++i) Frame(16);
  EXPECT_EQ(box->updates, before + 3);

  // A property change on the border's box must post the box's whole rectangle, 20,20 to 30,30, to
  // the engine's redraw list in the next frame.
  frame->SetProperty("color", Variant(int32_t(kGreen)));
  Frame(16);
  EXPECT_NE(
      std::find(engine->redrawRects.begin(), engine->redrawRects.end(), TRect{20, 20, 30, 30}),
      engine->redrawRects.end());
  EXPECT_EQ(Render()->GetPixel(25, 25), kGreen);
}

TEST_F(GameDraw, TheCursorFollowsTheMouseAndShowsPresses) {
  // The button at 0..9 handles mouse input. The box at 20..29 stops the mouse but does not handle
  // it, which the right-button cases use.
  Start(GameXml(ScreenXml("A", R"(<widgets>
                    <widget type="test_box" name="button" visible="yes" mousestop="yes" handles="yes"
                            width="10" height="10"/>
                    <widget type="test_box" name="back" visible="yes" mousestop="yes"
                            anchor_left="20" width="10" height="10"/></widgets>)"),
                {}, R"(<cursors><cursor name="arrow" hotspotx="1" hotspoty="2">
                   <widget type="group_widget" name="arrow"><widgets>
                     <widget type="test_box" name="unpressed" visible="yes" width="4" height="4"/>
                     <widget type="test_box" name="pressed" width="4" height="4"/>
                   </widgets></widget></cursor></cursors>)"));
  Frame(16);
  game->ShowScreen("A", nullptr);
  Frame(250);  // past the input guard
  Ref<IWidget> cursor = game->GetCursors()->GetCurrentCursor()->GetWidget();
  Ref<IWidget> pressed = cursor->FindWidget("pressed");
  Ref<IWidget> unpressed = cursor->FindWidget("unpressed");

  // Anchor is mouse minus hot spot: 30-1 = 29 and 40-2 = 38.
  engine->cursor = {30, 40};
  Frame(16);
  EXPECT_EQ(cursor->GetAnchorLeft(), 29);
  EXPECT_EQ(cursor->GetAnchorTop(), 38);

  // handled is HandleMouse's answer. restarted means the cursor's currenttime dropped to 0.
  // pressedShown means the pressed box is visible and running while the unpressed one is hidden
  // and paused.
  struct Case {
    uint32_t message;
    TPoint point;
    bool handled, restarted, pressedShown;
  } cases[] = {
      {input::kLeftButtonDown, {5, 5}, true, true, true},
      {input::kLeftButtonUp, {5, 5}, true, false, false},
      {input::kRightButtonDown, {25, 5}, false, false, true},  // not handled: no restart
      {input::kRightButtonUp, {25, 5}, false, false, false},
      {input::kMiddleButtonDown, {5, 5}, true, true, true},
      {input::kMouseMove, {5, 5}, true, false, true},  // moves change nothing
      {input::kMiddleButtonUp, {5, 5}, true, false, false},
  };
  for (const Case& c : cases) {
    // A frame before each case makes currenttime positive, so a reset to 0 can be seen.
    Frame(16);
    int32_t timeBefore = cursor->GetProperty("currenttime").ToInt();
    ASSERT_GT(timeBefore, 0);
    EXPECT_EQ(game->HandleMouse(c.message, c.point, 0), c.handled) << c.message;
    EXPECT_EQ(cursor->GetProperty("currenttime").ToInt() == 0, c.restarted) << c.message;
    EXPECT_EQ(pressed->IsVisible(), c.pressedShown) << c.message;
    EXPECT_EQ(pressed->IsPaused(), !c.pressedShown) << c.message;
    EXPECT_EQ(unpressed->IsVisible(), !c.pressedShown) << c.message;
    EXPECT_EQ(unpressed->IsPaused(), c.pressedShown) << c.message;
  }
}

}  // namespace
