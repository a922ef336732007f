// Image, animation, sequence, blink and sound widgets over the shared widget fixture.

#include <string>
#include <vector>

#include "foundation/XMLStorage.h"
#include "tests/support/FakeResources.h"
#include "tests/support/WidgetFixture.h"
#include "widgets/ResourceWidgets.h"
#include "widgets/WidgetsRegistration.h"

namespace {

// Pixel (x, y) of the test image: opaque, and telling its own place.
uint32_t ImagePixel(int32_t x, int32_t y) {
  // x goes into the third byte and y into the second, above full alpha and a low byte of 1, so (2,
  // 1) gives 0xFF020101. Coordinates must stay below 256 to keep the bytes apart.
  return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x01u;
}

// Each test gets the widget classes registered and an 8 x 4 resource "picture" whose opaque pixels
// encode their own position through ImagePixel. It has one transparent hole at (3, 1), which the
// drawing, fill and hit tests check stays unseen.
class ResourceWidgets : public WidgetFixture {
 protected:
  ResourceWidgets() {
    RegisterWidgetsClasses();
    Ref<TSurface> image = NewAlphaSurface(kImageWidth, kImageHeight);
    for (int32_t y = 0; y < kImageHeight; ++y)
      for (int32_t x = 0; x < kImageWidth; ++x) image->SetPixel(x, y, ImagePixel(x, y));
    // Set after the loop so it replaces ImagePixel(3, 1). Its colour channels are nonzero, so a
    // draw that ignored alpha would show up as white there.
    image->SetPixel(3, 1, 0x00FFFFFF);  // a hole: white, but transparent
    engine->resources->Put("picture", MakeImage(Ref<ISurface>(image.get())));
  }

  template <class T>
  static T* As(const Ref<IWidget>& widget) {
    // A wrong type records a failed expectation and yields null. Callers dereference the result
    // without checking, so the type must match.
    auto* concrete = dynamic_cast<T*>(widget.get());
    EXPECT_TRUE(concrete);
    return concrete;
  }

  // A strip of Columns x Rows frames of W x H, frame n filled with FramePixel(n).
  void AddStrip(const std::string& name, int32_t columns, int32_t rows, int32_t w, int32_t h) {
    // Frame n sits at column n % columns and row n / columns. With 4 columns of 5 x 3 frames,
    // frame 5 fills x 5..9, y 3..5.
    Ref<TSurface> strip = NewAlphaSurface(columns * w, rows * h);
    for (int32_t n = 0; n < columns * rows; ++n)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          strip->SetPixel(n % columns * w + x, n / columns * h + y, FramePixel(n));
    engine->resources->Put(name, MakeImage(Ref<ISurface>(strip.get())));
  }
  // Each frame adds 0x11 to the third byte, so pixels stay distinct and fully opaque for n up to
  // 14; the tests use at most 7.
  static uint32_t FramePixel(int32_t n) { return 0xFF102030u + uint32_t(n) * 0x00110000u; }

  // A frame shown, then three more, each posting Posted: the frame redrawn only there is
  // the frame drawn whole.
  void ExpectFramesRedrawnOnlyWherePosted(const std::vector<TRect>& posted,
                                          const std::string& what) {
    // The first frame and render give the picture taken as already on screen. It is drawn over the
    // same fixed background colour that every later render uses.
    Frame(16);
    TSurfacePtr shown = Render(64, 64, 0xFF204060u);
    for (int frame = 0; frame < 3; ++frame) {
      Frame(16);
      // The posted rectangles are compared as an ordered vector, so expected lists must follow the
      // order in which the window collects them.
      EXPECT_EQ(window->dirtyRects, posted) << what << " frame " << frame;
      TSurfacePtr now = Render(64, 64, 0xFF204060u);
      // Only posted pixels are copied from the new render into the old one. Any change drawn
      // outside them would leave the two images different in the full comparison below.
      for (const TRect& r : window->dirtyRects)
        for (int32_t y = r.Top; y < r.Bottom; ++y)
          for (int32_t x = r.Left; x < r.Right; ++x) shown->SetPixel(x, y, now->GetPixel(x, y));
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
          ASSERT_EQ(shown->GetPixel(x, y), now->GetPixel(x, y)) << what << " " << x << "," << y;
    }
  }

  static constexpr int32_t kImageWidth = 8;
  static constexpr int32_t kImageHeight = 4;
};

// ---------------------------------------------------------------------------------------
// Image

TEST_F(ResourceWidgets, ImageDrawsItsSourceRectangle) {
  // The widget at (5, 6) shows a 3 x 2 window of the image starting at (2, 1), so widget pixel (x,
  // y) is image pixel (2 + x, 1 + y).
  Show(R"(<widget type="image_widget" resourcename="picture" visible="yes" anchor_left="5"
          anchor_top="6" resourceleft="2" resourcetop="1" width="3" height="2"/>)");
  TSurfacePtr frame = Render();
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x)
      if (!(x == 1 && y == 0)) {  // the hole
        EXPECT_EQ(frame->GetPixel(5 + x, 6 + y), ImagePixel(2 + x, 1 + y)) << x << "," << y;
      }
  // (8, 6) is the first column past 5 + 3 and (5, 8) the first row past 6 + 2, so nothing spills
  // outside the 3 x 2 rectangle.
  EXPECT_EQ(frame->GetPixel(8, 6), 0u);  // right of the widget
  EXPECT_EQ(frame->GetPixel(5, 8), 0u);  // below it
}

TEST_F(ResourceWidgets, ImageFillColorTintsTheShape) {
  // In fill-colour mode every shown pixel takes the fill colour, while the image's alpha still
  // decides where it shows.
  Show(R"(<widget type="image_widget" resourcename="picture" visible="yes" width="8" height="4"
          drawmode="fillcolor" fillcolor="$FF00C000"/>)");
  TSurfacePtr frame = Render();
  EXPECT_EQ(frame->GetPixel(0, 0), 0xFF00C000u);
  EXPECT_EQ(frame->GetPixel(7, 3), 0xFF00C000u);
  EXPECT_EQ(frame->GetPixel(3, 1), 0u);  // the shape's hole stays clear
}

TEST_F(ResourceWidgets, ImageWithoutResourceDrawsNothing) {
  // Both an unknown resource name and an empty one must leave the frame clear.
  for (const char* name : {"missing", ""}) {
    Show(std::string(
             R"(<widget type="image_widget" visible="yes" width="8" height="4" resourcename=")") +
         name + R"("/>)");
    TSurfacePtr frame = Render();
    EXPECT_EQ(frame->GetPixel(0, 0), 0u) << name;
  }
}

// A picture is drawn at its anchor's nearest pixel: a move within that pixel draws the same
// pixels, so it posts nothing; a move to another pixel posts the old and the new place.
TEST_F(ResourceWidgets, ImageMovedWithinItsPixelPostsNothing) {
  // Drawing rounds each anchor to the nearest pixel, and the steps apply in order. 5.3 and then
  // (5.49, 5.6) still land on (5, 6). (5.6, 5.6) lands on (6, 6) and posts the old {5, 6, 8, 8}
  // and the new {6, 6, 9, 8}. (6.4, 6.2) stays on (6, 6), and (6.4, 6.6) moves to (6, 7).
  Ref<IWidget> w = Show(R"(<widget type="image_widget" resourcename="picture" visible="yes"
                            anchor_left="5" anchor_top="6" width="3" height="2"/>)");
  DirtyPass();
  const TSurfacePtr before = Render();
  struct Step {
    double left, top;
    std::vector<TRect> posted;
  } steps[] = {
      {5.3, 6.0, {}},
      {5.49, 5.6, {}},
      {5.6, 5.6, {{5, 6, 8, 8}, {6, 6, 9, 8}}},
      {6.4, 6.2, {}},
      {6.4, 6.6, {{6, 6, 9, 8}, {6, 7, 9, 9}}},
  };
  for (const Step& step : steps) {
    w->SetAnchorLeft(step.left);
    w->SetAnchorTop(step.top);
    // Cleared before each pass so that only the posts of this step are compared.
    window->dirtyRects.clear();
    DirtyPass();
    EXPECT_EQ(window->dirtyRects, step.posted) << step.left << "," << step.top;
    // Only the 5.49 step, which moved both anchors within their pixels, is also compared pixel by
    // pixel against the first render over a 12 x 10 area.
    if (step.left == 5.49) {
      const TSurfacePtr within = Render();
      for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x)
          ASSERT_EQ(within->GetPixel(x, y), before->GetPixel(x, y)) << x << "," << y;
    }
  }
}

// A blink changes only its transparency, which leaves pixels of alpha 0 as they were: it
// posts the bands of rows where its picture shows, each cut to the columns it covers, and
// the frame redrawn there alone is the frame drawn whole. A picture that shows almost
// everywhere posts its whole rectangle.
TEST_F(ResourceWidgets, BlinkPostsOnlyWhereItsPictureShows) {
  // The spot picture is a half-alpha 10 x 7 block at x 5..14, y 2..8, plus one faint pixel at (30,
  // 45); all other pixels have alpha 0. The expected posts are widget rows 0..20 over columns
  // 5..15 and rows 40..50 over column 30, each shifted by the anchor (3, 3).
  Ref<TSurface> spot = NewAlphaSurface(40, 50);
  for (int32_t y = 2; y < 9; ++y)
    for (int32_t x = 5; x < 15; ++x) spot->SetPixel(x, y, 0x80FF8040u);
  spot->SetPixel(30, 45, 0x10FFFFFFu);
  engine->resources->Put("spot", MakeImage(Ref<ISurface>(spot.get())));
  // Alpha 0x40 on every pixel, so the blink changes the whole 40 x 50 rectangle.
  Ref<TSurface> full = NewAlphaSurface(40, 50, 0x40FFFFFFu);
  engine->resources->Put("full", MakeImage(Ref<ISurface>(full.get())));
  struct Case {
    const char* picture;
    std::vector<TRect> posted;
  } cases[] = {
      {"spot", {{8, 3, 18, 23}, {33, 43, 34, 53}}},
      {"full", {{3, 3, 43, 53}}},
  };
  for (const Case& c : cases) {
    Show(std::string(R"(<widget type="blink_widget" resourcename=")") + c.picture +
         R"(" visible="yes" anchor_left="3" anchor_top="3" width="40" height="50" loop="yes"
            firstperiod="400" secondperiod="400" start_transparentlevel="0"
            peak_transparentlevel="255"/>)");
    ExpectFramesRedrawnOnlyWherePosted(c.posted, c.picture);
  }
}

// A widget that changes under a picture of full strength posts only what shows around
// the picture's opaque middle, and the frame redrawn there alone is the frame drawn
// whole. A picture drawn below it, translucent or hidden, hides nothing.
TEST_F(ResourceWidgets, ChangesUnderAnOpaquePictureAreNotRedrawn) {
  // The wash blinks over (2, 2)..(62, 52) at z 1. The board's 2-pixel border has alpha 0x80 and
  // its inner 26 x 26 is opaque, which at anchor (20, 10) covers (22, 12)..(48, 38). around is the
  // wash rectangle minus that block: bands above and below, and strips left and right.
  engine->resources->Put("wash",
                         MakeImage(Ref<ISurface>(NewAlphaSurface(60, 50, 0x40FFFFFFu).get())));
  Ref<TSurface> board = NewAlphaSurface(30, 30, 0x80402010u);
  for (int32_t y = 2; y < 28; ++y)
    for (int32_t x = 2; x < 28; ++x) board->SetPixel(x, y, 0xFF000000u | uint32_t(x * 7 + y));
  engine->resources->Put("board", MakeImage(Ref<ISurface>(board.get())));
  const std::vector<TRect> whole = {{2, 2, 62, 52}};
  const std::vector<TRect> around = {
      {2, 2, 62, 12}, {2, 38, 62, 52}, {2, 12, 22, 38}, {48, 12, 62, 38}};
  // Only the first case, the board above the wash with no other attribute, hides its middle.
  // Setting transparentlevel 200, placing it below, hiding it or using additive blending each post
  // the whole wash.
  struct Case {
    const char* board;
    std::vector<TRect> posted;
  } cases[] = {
      {R"(z="2")", around},
      {R"(z="2" transparentlevel="200")", whole},
      {R"(z="0")", whole},
      {R"(z="2" visible="no")", whole},
      {R"(z="2" blendingmode="addition")", whole},
  };
  for (const Case& c : cases) {
    Show(std::string(R"(<widget type="group_widget" visible="yes"><widgets>
        <widget type="blink_widget" name="beam" resourcename="wash" visible="yes" z="1"
            anchor_left="2" anchor_top="2" width="60" height="50" loop="yes"
            firstperiod="400" secondperiod="400" start_transparentlevel="0"
            peak_transparentlevel="255"/>
        <widget type="image_widget" name="board" resourcename="board" visible="yes"
            anchor_left="20" anchor_top="10" width="30" height="30" )") +
         c.board + "/></widgets></widget>");
    ExpectFramesRedrawnOnlyWherePosted(c.posted, c.board);
  }
}

TEST_F(ResourceWidgets, ImagePropertiesMarkRedrawOnlyWhenChanged) {
  // fillcolor starts as "$10", so setting the same text again does not ask for a redraw;
  // resourceleft likewise starts at 0.
  Ref<IWidget> w = Show(R"(<widget type="image_widget" resourcename="picture" visible="yes"
                            width="3" height="2" fillcolor="$10"/>)");
  // Each case's expected flag assumes a pass has taken the previous change, so a pass runs first
  // and after every case.
  DirtyPass();
  struct Case {
    const char* name;
    Variant value;
    bool redraw;
  } cases[] = {
      {"fillcolor", Variant("$10"), false},     {"fillcolor", Variant("$FF0000FF"), true},
      {"fillcolor", Variant("nonsense"), true},  // bad text is 0
      {"drawmode", Variant(0), false},          {"drawmode", Variant(1), true},
      {"blendingmode", Variant(4), true},       {"resourcename", Variant("picture"), false},
      {"resourceleft", Variant(0), false},      {"resourceleft", Variant(2), true},
      {"resourcetop", Variant(1), true},
  };
  for (const Case& c : cases) {
    w->SetProperty(c.name, c.value);
    EXPECT_EQ(w->NeedsRedraw(), c.redraw) << c.name << " " << c.value.ToString();
    DirtyPass();
  }
  // The "nonsense" text left fillcolor at 0, and blending mode 4 stayed because no later case
  // changed it.
  EXPECT_EQ(w->GetProperty("fillcolor").ToInt(), 0);
  EXPECT_EQ(w->GetProperty("blendingmode").ToInt(), 4);
  // The source moved to (2, 1): the widget's first pixel is the image's.
  w->SetProperty("drawmode", Variant(0));
  // Plain draw and blending modes make the rendered pixel the image's own colour rather than a
  // fill or a blend.
  w->SetProperty("blendingmode", Variant(0));
  EXPECT_EQ(Render()->GetPixel(0, 0), ImagePixel(2, 1));
}

TEST_F(ResourceWidgets, ImageHitTestFollowsAlpha) {
  // (11, 21) maps to image (11 - 10 + 1, 21 - 20) = (2, 1), which is opaque, while (12, 21) maps
  // to the hole.
  Ref<IWidget> w = Show(R"(<widget type="image_widget" resourcename="picture" visible="yes"
                            anchor_left="10.75" anchor_top="20" resourceleft="1" width="5" height="3"/>)");
  // Anchors truncate: local x = point.x - 10 + resourceleft.
  EXPECT_TRUE(w->ContainsPoint({11, 21}, false));
  EXPECT_FALSE(w->ContainsPoint({12, 21}, false));  // over the hole at (3, 1)
  EXPECT_FALSE(w->ContainsPoint({30, 21}, false));  // outside the rectangle
  // Hidden, the widget misses unless the second argument is true, in which case the pixel is still
  // tested.
  w->SetVisible(false);
  EXPECT_FALSE(w->ContainsPoint({11, 21}, false));
  EXPECT_TRUE(w->ContainsPoint({11, 21}, true));

  // Without a resource the rectangle decides.
  Ref<IWidget> bare = Show(R"(<widget type="image_widget" resourcename="none" visible="yes"
                               width="5" height="3"/>)");
  // The bare widget sits at (0, 0) with a 5 x 3 rectangle, so (2, 1) is inside and (6, 1) past its
  // right edge.
  EXPECT_TRUE(bare->ContainsPoint({2, 1}, false));
  EXPECT_FALSE(bare->ContainsPoint({6, 1}, false));
}

TEST_F(ResourceWidgets, XmlRoundTripKeepsTheKeys) {
  // loops_count is not among the compared keys; the copy's loops left, 3, shows that it was saved
  // too.
  Ref<IWidget> w =
      Load(R"(<widget type="blink_widget" name="b" resourcename="picture" resourceleft="2"
      drawmode="fillcolor" blendingmode="addition" fillcolor="$FF112233" loop="yes"
      loops_count="3" firstperiod="100" secondperiod="50" start_transparentlevel="10"
      peak_transparentlevel="200" end_transparentlevel="30" startdelaytime="5"/>)");
  // A fresh storage root named "widget" receives the save, and its XML text is loaded as a new
  // widget.
  Ref<IHierStorageRoot> saved = CreateXmlStorage("widget");
  As<TPersistObject>(w)->SaveToXml(Ref<IHierStorage>(saved.get()));
  Ref<IWidget> copy = Load(saved->GetXmlText());
  for (const char* key : {"resourcename", "resourceleft", "drawmode", "blendingmode", "fillcolor",
                          "loop", "firstperiod", "secondperiod", "start_transparentlevel",
                          "peak_transparentlevel", "end_transparentlevel", "startdelaytime"})
    EXPECT_EQ(copy->GetProperty(key).ToString(), w->GetProperty(key).ToString()) << key;
  EXPECT_EQ(As<TBlinkWidget>(copy)->GetLoopsLeft(), 3);
}

// ---------------------------------------------------------------------------------------
// Animation

TEST_F(ResourceWidgets, AnimationClock) {
  // From the cases: state 0 waits in the start delay, 1 plays, 2 waits in the cycle delay and 3
  // has ended. Four frames over 1000 ms give 250 ms each, so 550 ms shows frame 2, and a loop at
  // 1300 ms is 300 ms into the next cycle, on frame 1. With a cycle delay of 200, 1000 + 250 is 50
  // ms into the new cycle.
  struct Case {
    const char* attrs;
    std::vector<int32_t> steps;
    uint8_t state;
    int32_t time;
    int32_t frame;
    bool visible;
  } cases[] = {
      // The time past the start delay is played at once.
      {R"(loop="yes" startdelaytime="100")", {150}, 1, 50, 0, true},
      {R"(loop="yes" startdelaytime="100")", {50}, 0, 50, 0, true},
      {R"(loop="yes" startdelaytime="100")", {150, 500}, 1, 550, 2, true},
      {"", {600}, 1, 600, 2, true},
      {"", {0, 999}, 1, 999, 3, true},
      // The end without loop: the last frame, or the first with stoponfirst.
      {"", {1000}, 3, 1000, 3, true},
      {R"(stoponfirst="yes")", {600, 400}, 3, 1000, 0, true},
      {R"(hide_on_end="yes")", {1200}, 3, 1200, 3, false},
      // Reversed, frame n shows picture count - n - 1.
      {R"(reverse="yes")", {600}, 1, 600, 1, true},
      {R"(reverse="yes")", {1000}, 3, 1000, 0, true},
      {R"(reverse="yes" stoponfirst="yes")", {1000}, 3, 1000, 3, true},
      // A loop goes through the cycle delay back to the first frame.
      {R"(loop="yes" cycledelaytime="200")", {1000}, 2, 0, 0, true},
      {R"(loop="yes" cycledelaytime="200")", {1000, 150}, 2, 150, 0, true},
      {R"(loop="yes" cycledelaytime="200")", {1000, 250}, 1, 50, 0, true},
      {R"(loop="yes" cycledelaytime="200")", {1000, 250, 500}, 1, 550, 2, true},
      {R"(loop="yes")", {1300}, 2, 300, 1, true},
      {R"(loop="yes")", {1300, 0}, 1, 300, 1, true},
  };
  for (const Case& c : cases) {
    Ref<IWidget> w = Load(std::string(R"(<widget type="animation_widget" resourcename="picture"
        visible="yes" framescount="4" resourcewidth="8" width="2" height="4" animationtime="1000" )") +
                          c.attrs + "/>");
    // Each step is a separate Process call, so the cases show how time left over after one delay
    // carries into the next phase.
    for (int32_t dt : c.steps) w->Process(dt);
    auto* a = As<TAnimationWidget>(w);
    std::string label =
        std::string(c.attrs) + " after " + std::to_string(c.steps.size()) + " steps";
    EXPECT_EQ(a->GetState(), c.state) << label;
    EXPECT_EQ(a->GetCurrentTime(), c.time) << label;
    EXPECT_EQ(a->GetImageIndex(), c.frame) << label;
    EXPECT_EQ(w->IsVisible(), c.visible) << label;
    EXPECT_EQ(a->IsRunning(), c.state != 3) << label;
    EXPECT_EQ(w->GetProperty("playing").ToBool(), c.state == 1) << label;
  }
}

TEST_F(ResourceWidgets, AnimationRestartsAndLoopsAgainAfterTheEnd) {
  Ref<IWidget> w = Load(R"(<widget type="animation_widget" framescount="4" resourcewidth="8"
                           width="2" animationtime="1000"/>)");
  auto* a = As<TAnimationWidget>(w);
  // Even without a resource the clock runs, and 1000 ms ends it on frame 3.
  w->Process(1000);
  ASSERT_EQ(a->GetState(), 3);
  w->Process(500);
  EXPECT_EQ(a->GetImageIndex(), 3);  // the end holds
  // Turning loop on after the end puts the clock back to state 0, running again.
  w->SetProperty("loop", Variant(true));
  EXPECT_EQ(a->GetState(), 0);
  EXPECT_TRUE(a->IsRunning());

  w->SetProperty("loop", Variant(false));
  w->Process(2000);
  ASSERT_EQ(a->GetState(), 3);
  w->Restart();
  EXPECT_EQ(a->GetState(), 1);  // the restart's own update leaves the start delay of 0
  EXPECT_EQ(a->GetCurrentTime(), 0);
  EXPECT_EQ(a->GetImageIndex(), 0);
}

TEST_F(ResourceWidgets, AnimationFramesComeFromAMultiRowStrip) {
  // Four columns by two rows of 5 x 3 frames, and resourcewidth 20 holds the 4 columns. Eight
  // frames over 800 ms give 100 ms each, so picking frame n sets the time to n * 100.
  AddStrip("strip", 4, 2, 5, 3);
  Ref<IWidget> w = Show(R"(<widget type="animation_widget" resourcename="strip" visible="yes"
      framescount="8" resourcewidth="20" resourceheight="6" width="5" height="3"
      animationtime="800"/>)");
  for (int32_t n = 0; n < 8; ++n) {
    w->SetProperty("currentframe", Variant(n));
    EXPECT_EQ(w->GetProperty("currentframe").ToInt(), n);
    EXPECT_EQ(w->GetProperty("currenttime").ToInt(), n * 100);  // the clock follows the frame
    TSurfacePtr frame = Render();
    EXPECT_EQ(frame->GetPixel(0, 0), FramePixel(n)) << n;  // frame 5: row 1, column 1
    EXPECT_EQ(frame->GetPixel(4, 2), FramePixel(n)) << n;
    EXPECT_EQ(frame->GetPixel(5, 0), 0u) << n;
  }
  // Frames count 4 over the same strip: frames 10 wide, 2 columns.
  w->SetProperty("framescount", Variant(2));
  // The width follows the new count: resourcewidth 20 over 2 frames is 10.
  EXPECT_EQ(w->GetWidth(), 10);
  // A count of 0 or below is refused, leaving both the count and the width as they were.
  w->SetProperty("framescount", Variant(0));
  w->SetProperty("framescount", Variant(-3));
  EXPECT_EQ(w->GetWidth(), 10);  // ignored
  EXPECT_EQ(w->GetProperty("framescount").ToInt(), 2);
}

TEST_F(ResourceWidgets, AnimationStripOriginAndColumns) {
  AddStrip("strip", 4, 2, 5, 3);
  // A strip of 2 frames starting at the third frame of the picture.
  Ref<IWidget> w = Show(R"(<widget type="animation_widget" resourcename="strip" visible="yes"
      framescount="2" resourceleft="10" resourcetop="3" resourcewidth="10" width="5" height="3"
      animationtime="200"/>)");
  // The strip starts at (10, 3), the third column of the second row, which is picture frame 6. Two
  // 5-wide frames across its width of 10 make its frame 1 picture frame 7; moving the top to 0
  // makes it frame 3.
  w->SetProperty("currentframe", Variant(1));
  EXPECT_EQ(Render()->GetPixel(0, 0), FramePixel(7));
  w->SetProperty("resourcetop", Variant(0));
  EXPECT_EQ(Render()->GetPixel(0, 0), FramePixel(3));
  EXPECT_EQ(w->GetProperty("resourcetop").ToInt(), 0);
  // A strip narrower than one frame has no columns: nothing is drawn.
  w->SetProperty("resourcewidth", Variant(4));
  EXPECT_EQ(Render()->GetPixel(0, 0), 0u);
}

TEST_F(ResourceWidgets, AnimationHitTestUsesTheShownFrame) {
  // A 4 x 2 strip holding two 2 x 2 frames, clear except where set.
  Ref<TSurface> strip = NewAlphaSurface(4, 2);
  strip->SetPixel(0, 0, 0xFF0000FFu);  // frame 0 opaque at (0, 0); frame 1 clear there
  engine->resources->Put("strip", MakeImage(Ref<ISurface>(strip.get())));
  Ref<IWidget> w = Show(R"(<widget type="animation_widget" resourcename="strip" visible="yes"
      framescount="2" resourcewidth="4" width="2" height="2" animationtime="100"/>)");
  EXPECT_TRUE(w->ContainsPoint({0, 0}, false));
  w->SetProperty("currentframe", Variant(1));
  EXPECT_FALSE(w->ContainsPoint({0, 0}, false));
  // The right edge belongs to the rectangle test, but its pixel to the next frame.
  w->SetProperty("currentframe", Variant(0));
  // Pixel (2, 0) is frame 1's first column, so making it opaque must not make frame 0's edge point
  // hit.
  strip->SetPixel(2, 0, 0xFF0000FFu);
  EXPECT_FALSE(w->ContainsPoint({2, 0}, false));
}

TEST_F(ResourceWidgets, AnimationDivisionsByDataNeverTrap) {
  // Each case sets a count, time, width or current time that could divide by zero or overflow. The
  // loop then renders, jumps to frame 3 and sets 100 frames over a resource width of 8, and checks
  // only that nothing traps and the state stays in range.
  struct Case {
    const char* attrs;
  } cases[] = {
      {R"(framescount="0" resourcewidth="8" width="2" animationtime="1000" loop="yes")"},
      {R"(framescount="4" resourcewidth="8" width="2" animationtime="0" loop="yes")"},
      {R"(framescount="4" resourcewidth="8" width="2" animationtime="0" loop="yes" cycledelaytime="10")"},
      {R"(framescount="4" resourcewidth="8" width="0" animationtime="100")"},
      {R"(framescount="4" resourcewidth="1" width="2" animationtime="-100" loop="yes")"},
      {R"(framescount="4" resourcewidth="8" width="2" animationtime="100" currenttime="-2147483648")"},
  };
  for (const Case& c : cases) {
    Ref<IWidget> w = Show(std::string(R"(<widget type="animation_widget" resourcename="picture"
        visible="yes" height="4" )") +
                          c.attrs + "/>");
    for (int i = 0; i < 5; ++i) {
      Frame(16);
      Render();
    }
    w->SetProperty("currentframe", Variant(3));
    w->SetProperty("framescount", Variant(100));  // frames of width 0
    Render();
    w->ContainsPoint({0, 0}, false);
    auto* a = As<TAnimationWidget>(w);
    EXPECT_LE(a->GetState(), 3) << c.attrs;
  }
  // A zero-time loop shows its first frame.
  Ref<IWidget> w = Load(R"(<widget type="animation_widget" framescount="4" resourcewidth="8"
      width="2" animationtime="0" loop="yes"/>)");
  // With animationtime 0 the loop is still on frame 0 after 50 ms.
  w->Process(50);
  EXPECT_EQ(As<TAnimationWidget>(w)->GetImageIndex(), 0);
}

// ---------------------------------------------------------------------------------------
// Sequence

const char* kSequence = R"(<widget type="sequence_animation_widget" resourcename="strip"
    visible="yes" resourcewidth="20" width="5" height="3" default_duration="100" %s>
    <frame subimage_index="4"/><frame subimage_index="6"/><frame subimage_index="1" duration="100"/>
  </widget>)";

// Puts attrs in place of the first %s. The list has three frames, pictures 4, 6 and 1, each 100 ms
// long, the first two through default_duration.
std::string Sequence(const std::string& attrs) {
  std::string xml = kSequence;
  xml.replace(xml.find("%s"), 2, attrs);
  return xml;
}

// A boundary belongs to the earlier frame: t 100 still shows frame 0 and t 101 shows frame 1.
// Reversed, the list plays from its end, so t 0..100 shows index 2 and t 201 shows index 0.
TEST_F(ResourceWidgets, SequenceBoundariesBelongToTheEarlierFrame) {
  struct Case {
    bool reverse;
    int32_t t;
    int32_t index;
  } cases[] = {
      {false, 0, 0},   {false, 1, 0},   {false, 99, 0},  {false, 100, 0}, {false, 101, 1},
      {false, 200, 1}, {false, 201, 2}, {false, 299, 2}, {true, 0, 2},    {true, 100, 2},
      {true, 101, 1},  {true, 200, 1},  {true, 201, 0},  {true, 299, 0},
  };
  for (const Case& c : cases) {
    Ref<IWidget> w = Load(Sequence(c.reverse ? R"(reverse="yes")" : ""));
    auto* s = As<TSequenceAnimationWidget>(w);
    s->ShowTime(c.t);
    EXPECT_EQ(s->GetSequenceIndex(), c.index) << c.reverse << " t=" << c.t;
    const int32_t pictures[] = {4, 6, 1};
    EXPECT_EQ(s->GetImageIndex(), pictures[c.index]) << c.reverse << " t=" << c.t;
  }
  Ref<IWidget> w = Load(Sequence(""));
  EXPECT_EQ(w->GetProperty("animationtime").ToInt(), 300);
  w->SetProperty("animationtime", Variant(5));  // the sum of the durations: read only
  EXPECT_EQ(w->GetProperty("animationtime").ToInt(), 300);
}

TEST_F(ResourceWidgets, SequencePlaysItsFramesByTheClock) {
  AddStrip("strip", 4, 2, 5, 3);
  Ref<IWidget> w = Show(Sequence(""));
  auto* s = As<TSequenceAnimationWidget>(w);
  EXPECT_EQ(s->GetSequenceIndex(), 0);  // shown when it got its owner
  struct Step {
    int32_t dt;
    int32_t index;
    uint8_t state;
  } steps[] = {{0, 0, 1}, {100, 0, 1}, {50, 1, 1}, {100, 2, 1}, {50, 2, 3}, {100, 2, 3}};
  // The clock moves by the running sum of the steps: 150 ms reaches frame 1, 250 ms frame 2, and
  // 300 ms ends the sequence in state 3 on its last frame, picture 1.
  for (const Step& step : steps) {
    w->Process(step.dt);
    EXPECT_EQ(s->GetSequenceIndex(), step.index) << s->GetCurrentTime();
    EXPECT_EQ(s->GetState(), step.state) << s->GetCurrentTime();
  }
  EXPECT_EQ(Render()->GetPixel(0, 0), FramePixel(1));

  Ref<IWidget> first = Show(Sequence(R"(stoponfirst="yes")"));
  // With stoponfirst, the sequence that ended after 350 ms shows its first frame.
  first->Process(250);
  first->Process(100);
  EXPECT_EQ(As<TSequenceAnimationWidget>(first)->GetSequenceIndex(), 0);

  // "currentframe" picks a frame of the list; outside it nothing changes.
  w->SetProperty("currentframe", Variant(1));
  EXPECT_EQ(s->GetImageIndex(), 6);
  // Indices 3 and -1 lie outside the three frames and leave frame 1 selected.
  w->SetProperty("currentframe", Variant(3));
  w->SetProperty("currentframe", Variant(-1));
  EXPECT_EQ(w->GetProperty("currentframe").ToInt(), 1);
}

TEST_F(ResourceWidgets, SequenceWithoutFramesStaysQuiet) {
  // With no frame list the current frame reads -1, and frames and a render must still run.
  Ref<IWidget> w = Show(R"(<widget type="sequence_animation_widget" resourcename="picture"
      visible="yes" resourcewidth="8" width="2" height="2" loop="yes"/>)");
  for (int i = 0; i < 4; ++i) Frame(16);
  EXPECT_EQ(w->GetProperty("currentframe").ToInt(), -1);
  Render();
}

// ---------------------------------------------------------------------------------------
// Blink

TEST_F(ResourceWidgets, BlinkRampAndLoops) {
  // Levels rise from 0 to 200 over the first period and fall to 50 over the second. Step times add
  // up: 50 ms gives 100, 200 ms gives 200 - 150 * 100 / 200 = 125, and 299 and 300 ms give 51 and
  // 50. A cycle delay of 40 holds 0 until 340 ms, and 10 ms later the level is 20.
  struct Case {
    const char* attrs;
    std::vector<int32_t> steps;
    std::vector<int32_t> levels;  // after each step
    uint8_t state;
    bool dead;
  } cases[] = {
      // Up from 0 to 200 over 100 ms, down to 50 over 200 ms.
      {R"(loop="no")", {0, 50, 50, 100, 99, 1}, {0, 100, 200, 125, 51, 50}, 3, false},
      {R"(loop="no" stoponfirst="yes")", {150, 150}, {163, 0}, 3, false},
      // Two loops: the second's end kills the widget at its end level.
      {R"(loop="yes" loops_count="2")", {150, 150, 0, 50, 250}, {163, 0, 0, 100, 50}, 3, true},
      {R"(loop="yes" loops_count="2" stoponfirst="yes")", {300, 300}, {0, 0}, 3, true},
      // Endless: the cycle delay holds the start level.
      {R"(loop="yes" cycledelaytime="40")", {300, 30, 20, 40}, {0, 0, 20, 100}, 1, false},
      {R"(startdelaytime="100")", {60, 90}, {0, 100}, 1, false},
  };
  for (const Case& c : cases) {
    Ref<IWidget> w = Load(std::string(R"(<widget type="blink_widget" resourcename="picture"
        firstperiod="100" secondperiod="200" start_transparentlevel="0"
        peak_transparentlevel="200" end_transparentlevel="50" )") +
                          c.attrs + "/>");
    for (size_t i = 0; i < c.steps.size(); ++i) {
      w->Process(c.steps[i]);
      EXPECT_EQ(w->GetTransparentLevel(), c.levels[i]) << c.attrs << " step " << i;
    }
    EXPECT_EQ(As<TBlinkWidget>(w)->GetState(), c.state) << c.attrs;
    EXPECT_EQ(w->IsDead(), c.dead) << c.attrs;
  }
}

TEST_F(ResourceWidgets, BlinkDefaultsAndRestart) {
  // The second period defaults to the first, the end level to the start level.
  Ref<IWidget> w = Load(R"(<widget type="blink_widget" firstperiod="100" loop="yes" loops_count="1"
                           start_transparentlevel="20" peak_transparentlevel="220"/>)");
  EXPECT_EQ(w->GetProperty("secondperiod").ToInt(), 100);
  EXPECT_EQ(w->GetProperty("end_transparentlevel").ToInt(), 20);
  // Levels go 20, then 220, then 20, over 100 ms each, so 150 ms gives 220 - 200 * 50 / 100 = 120.
  // The single loop ends at 200 ms and kills the widget.
  w->Process(150);
  EXPECT_EQ(w->GetTransparentLevel(), 120);
  w->Process(50);
  EXPECT_TRUE(w->IsDead());
  // A restart plays its loops again.
  w->SetDead(false);
  w->Restart();
  EXPECT_EQ(As<TBlinkWidget>(w)->GetLoopsLeft(), 1);
  w->Process(199);
  EXPECT_FALSE(w->IsDead());
  w->Process(1);
  EXPECT_TRUE(w->IsDead());
}

TEST_F(ResourceWidgets, BlinkZeroPeriodsNeverTrap) {
  // Zero, negative and mixed periods, with and without a loop or cycle delay. The check is only
  // that the level stays within 0..255 after frames and after moving the clock before the start.
  struct Case {
    const char* attrs;
  } cases[] = {
      {R"(firstperiod="0" secondperiod="0" loop="yes")"},
      {R"(firstperiod="50" secondperiod="0" loop="yes")"},
      {R"(firstperiod="0" secondperiod="0" loop="yes" cycledelaytime="7")"},
      {R"(firstperiod="-20" secondperiod="10" loop="yes")"},
      {R"(firstperiod="0" secondperiod="0")"},
  };
  for (const Case& c : cases) {
    Ref<IWidget> w = Load(std::string(R"(<widget type="blink_widget" peak_transparentlevel="255"
        start_transparentlevel="10" )") +
                          c.attrs + "/>");
    for (int i = 0; i < 5; ++i) w->Process(16);
    // A clock before the start with a first period of 0.
    w->SetProperty("currenttime", Variant(-50));
    w->Process(0);
    int32_t level = w->GetTransparentLevel();
    EXPECT_GE(level, 0) << c.attrs;
    EXPECT_LE(level, 255) << c.attrs;
  }
}

// ---------------------------------------------------------------------------------------
// Sound

TEST_F(ResourceWidgets, SoundReplaysAfterPauseAndResume) {
  // One play after two frames; pausing stops the sound by its resource name.
  Ref<IWidget> w = Show(R"(<widget type="sound_widget" resourcename="ding">
      <sounds><sound name="ding" resourcename="ding.wav"/></sounds></widget>)");
  Frame(16);
  Frame(16);
  EXPECT_EQ(engine->playedSounds, (std::vector<std::string>{"ding.wav"}));
  w->SetPaused(true);
  EXPECT_TRUE(w->IsPaused());
  EXPECT_EQ(engine->stoppedSounds, (std::vector<std::string>{"ding.wav"}));
  Frame(16);  // paused: not updated
  // Resuming makes the widget play the sound once more over the next frames.
  w->SetPaused(false);
  Frame(16);
  Frame(16);
  EXPECT_EQ(engine->playedSounds, (std::vector<std::string>{"ding.wav", "ding.wav"}));
  // Setting the same flag again does nothing more.
  w->SetPaused(false);
  Frame(16);
  EXPECT_EQ(engine->playedSounds.size(), 2u);
}

TEST_F(ResourceWidgets, SoundStartsPausedAndRestartsOnce) {
  // This widget names its sound through sound_effect_name rather than resourcename, and it starts
  // paused.
  Ref<IWidget> w = Show(R"(<widget type="sound_widget" sound_effect_name="ding" paused="yes">
      <sounds><sound name="ding" resourcename="ding.wav"/></sounds></widget>)");
  w->Process(16);
  EXPECT_TRUE(engine->playedSounds.empty());
  // A restart before the first play starts the sound once.
  Ref<IWidget> fresh = Show(R"(<widget type="sound_widget" resourcename="ding">
      <sounds><sound name="ding" resourcename="ding.wav"/></sounds></widget>)");
  fresh->Restart();
  fresh->Process(16);
  fresh->Process(16);
  EXPECT_EQ(engine->playedSounds, (std::vector<std::string>{"ding.wav"}));
}

TEST_F(ResourceWidgets, SoundOfItsOwn) {
  struct Case {
    const char* attrs;
    const char* resource;  // played
    int32_t volume;
    int32_t pan;
    bool loop;
  } cases[] = {
      // Found nowhere: a description of its own for the named resource, with the keys.
      {R"(resourcename="bell.wav" pan="30" loop="yes" startdelaytime="5")", "bell.wav", -1, 30,
       true},
      {R"(resourcename="bell.wav" pan="-101" loop="maybe")", "bell.wav", -1, -101, false},
      // With a guid the description is the widget's element (over the guid's values); the
      // widget's own keys are not copied again.
      {R"(resourcename="bell.wav" sound_object_guid="g-1" volume="40" pan="-20" loop="yes")",
       "bell.wav", 40, -20, true},
  };
  // The widget's own description is named "sound" whatever resource it plays. With no volume
  // given, the play gets volume -1. Pan -101 is passed on as written, and the loop text "maybe"
  // gives no loop.
  for (const Case& c : cases) {
    engine->playedSounds.clear();
    engine->playedVolumePan.clear();
    Ref<IWidget> w = Show(std::string(R"(<widget type="sound_widget" )") + c.attrs + "/>");
    auto* s = As<TSoundWidget>(w);
    EXPECT_EQ(s->GetSoundName(), "sound") << c.attrs;
    Frame(16);
    EXPECT_EQ(engine->playedSounds, (std::vector<std::string>{c.resource})) << c.attrs;
    ASSERT_EQ(engine->playedVolumePan.size(), 1u);
    EXPECT_EQ(engine->playedVolumePan[0], (std::pair<int32_t, int32_t>{c.volume, c.pan}))
        << c.attrs;
    Ref<ISound> sound = w->FindSound("sound");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetLoop(), c.loop) << c.attrs;
  }
  // window->root is the last widget shown, the guid case, and its sound carries the guid under
  // _object_guid.
  Ref<ISound> guided = window->root->FindSound("sound");
  EXPECT_EQ(Supports<IPropertyObject>(guided)->GetProperty("_object_guid").ToString(), "g-1");

  // Nothing named: silent.
  engine->playedSounds.clear();
  Show(R"(<widget type="sound_widget"/>)");
  Frame(16);
  EXPECT_TRUE(engine->playedSounds.empty());
}

TEST_F(ResourceWidgets, SoundPropertiesReachTheDescription) {
  // Unset pan reads -101. Setting startdelaytime sets both the minimum and the maximum start delay
  // of the description.
  Ref<IWidget> w = Show(R"(<widget type="sound_widget" resourcename="bell.wav" startdelaytime="7"
                            cycledelaytime="9"/>)");
  EXPECT_EQ(w->GetProperty("startdelaytime").ToInt(), 7);
  EXPECT_EQ(w->GetProperty("cycledelaytime").ToInt(), 9);
  EXPECT_EQ(w->GetProperty("pan").ToInt(), -101);
  w->SetProperty("pan", Variant(45));
  w->SetProperty("startdelaytime", Variant(100));
  Ref<ISound> sound = w->FindSound("sound");
  EXPECT_EQ(sound->GetPan(), 45);
  EXPECT_EQ(sound->GetStartDelayMin(), 100);
  EXPECT_EQ(sound->GetStartDelayMax(), 100);

  Ref<IWidget> silent = Show(R"(<widget type="sound_widget"/>)");
  // Without a resource name there is no description: pan reads 0 and setting it has no target.
  EXPECT_EQ(silent->GetProperty("pan").ToInt(), 0);
  silent->SetProperty("pan", Variant(3));  // no description: nothing to set
}

}  // namespace
