#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/tools/AssetGenTestSupport.h"
#include "tools/assetgen/AssetArgs.h"

namespace {

using assetgen::AssetError;

// Every picture kind, small where the kind allows, with the size its file must have.
struct PictureCase {
  std::vector<std::string> words;
  int width, height;
  bool sprite;  // partial alpha expected (else an opaque RGB picture)
};

const PictureCase kPictures[] = {
    {{"a.png", "gradient", "w=64", "h=48"}, 64, 48, false},
    {{"a.png", "gradient", "w=64", "h=48", "style=radial"}, 64, 48, false},
    {{"a.png", "pattern", "w=80", "h=60", "style=dots", "cell=16"}, 80, 60, false},
    {{"a.png", "pattern", "w=80", "h=60", "style=waves", "cell=16"}, 80, 60, false},
    {{"a.png", "shapes", "w=96", "h=72", "count=12"}, 96, 72, false},
    {{"a.png", "room", "w=256", "h=192"}, 256, 192, false},
    {{"a.png", "nightsky", "w=256", "h=192", "stars=50"}, 256, 192, false},
    {{"a.png", "logo", "w=256", "h=96", "text=Sample_Game"}, 256, 96, true},
    {{"a.png", "orb", "size=32"}, 32, 32, true},
    {{"a.png", "star", "size=40", "points=6"}, 40, 40, true},
    {{"a.png", "key"}, 96, 48, true},
    {{"a.png", "cup", "size=48"}, 48, 48, true},
    {{"a.png", "strip", "w=16", "h=20", "frames=6", "columns=4"}, 64, 40, true},
    {{"a.png", "strip", "style=spinner", "w=16", "h=16", "frames=3", "columns=3"}, 48, 16, true},
    {{"a.png", "cursor", "state=pressed"}, 32, 32, true},
    {{"a.png", "button", "w=120", "h=40", "state=selected"}, 120, 40, true},
    {{"a.png", "button", "w=120", "h=40", "state=disabled"}, 120, 40, true},
    {{"a.png", "checkbox", "size=24", "state=selected", "checked=yes"}, 24, 24, true},
    {{"a.png", "checkbox", "state=disabled"}, 32, 32, true},
    {{"a.png", "slider", "style=track", "w=100", "h=20"}, 100, 20, true},
    {{"a.png", "slider", "style=knob", "state=pressed"}, 20, 36, true},
    {{"a.png", "frame", "style=edit", "w=120", "h=40"}, 120, 40, true},
    {{"a.png", "frame", "style=list", "w=80", "h=60"}, 80, 60, true},
    {{"a.png", "frame", "style=highlight", "w=80", "h=20"}, 80, 20, true},
    {{"a.png", "arrow", "dir=down", "state=selected"}, 32, 32, true},
    {{"a.png", "arrow", "style=pointer", "w=24", "h=40"}, 24, 40, true},
    {{"a.png", "frame", "style=panel", "part=glass", "w=60", "h=24"}, 60, 24, true},
    {{"a.png", "frame", "style=panel", "part=rim", "w=60", "h=24"}, 60, 24, true},
    {{"a.png", "page", "w=200", "h=120", "title=One", "text=a_b|c", "size=12"}, 200, 120, true},
    {{"a.png", "object", "w=40", "h=30"}, 40, 30, true},
    {{"a.png", "object", "w=20", "h=60", "shape=tall"}, 20, 60, true},
    {{"a.png", "object", "w=90", "h=20", "shape=box", "color=4caf50"}, 90, 20, true},
    {{"a.png", "object", "w=60", "h=44", "shape=frame"}, 60, 44, false},
    {{"a.png", "pipe", "size=40", "sides=1001"}, 40, 40, true},
    {{"a.png", "gull", "style=flap", "frames=3"}, 192, 48, true},
    {{"a.png", "gull", "style=look", "w=32", "h=24", "frames=2"}, 64, 24, true},
    {{"a.png", "comic", "w=120", "h=80", "panel=3"}, 120, 80, false},
    {{"a.png", "comic", "w=120", "h=80", "panel=2", "story=match"}, 120, 80, false},
    {{"a.png", "portrait", "size=48", "hair=cap"}, 48, 48, false},
    {{"a.png", "door", "size=24"}, 48, 24, true},
    {{"a.png", "door", "size=24", "frames=1"}, 24, 24, true},
    {{"a.png", "clock", "size=40"}, 40, 40, true},
    {{"a.png", "item", "item=teapot", "w=56", "h=44"}, 56, 44, true},
    {{"a.png", "item", "item=doll", "w=28", "h=36", "color=4fa3d9", "light=dim"}, 28, 36, true},
    {{"a.png", "comic", "w=120", "h=80", "panels=3", "story=match"}, 120, 240, false},
    {{"a.png", "person", "size=48", "who=ysolde"}, 48, 48, false},
    {{"a.png", "book", "w=256", "h=256"}, 256, 256, false},
    {{"a.png", "bookmark", "w=60", "h=24", "state=selected"}, 60, 24, true},
    {{"a.png", "diaryentry", "w=120", "h=30", "state=lit", "done=yes"}, 120, 30, true},
    {{"a.png", "diarycard", "w=80", "h=100"}, 80, 100, true},
    {{"a.png", "diarychip", "w=60", "h=16"}, 60, 16, true},
    {{"a.png", "diarymap", "w=80", "h=100", "places=no"}, 80, 100, false},
    {{"a.png", "mapplace", "w=100", "h=100", "place=cellar", "state=done"}, 100, 100, true},
    {{"a.png", "townmap", "w=128", "h=96", "margin=8"}, 128, 96, false},
    {{"a.png", "mapscroll", "w=100", "h=30", "state=lit"}, 100, 30, true},
    {{"a.png", "letterpaper", "w=120", "h=100", "fold=down"}, 120, 100, true},
    {{"a.png", "desk", "w=128", "h=96"}, 128, 96, false},
};

TEST(AssetGenImage, EveryPictureDecodesToItsSizeAndAlpha) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.words[1] + " " + (c.words.size() > 2 ? c.words.back() : ""));
    ScratchDir dir;
    const std::vector<std::string> written = Generate("image", dir.Path(), c.words);
    ASSERT_EQ(written, std::vector<std::string>{dir.File("a.png")});
    const DecodedImage image = DecodePng(ReadBytes(written[0]));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    const AlphaCounts alpha = CountAlpha(image);
    if (c.sprite) {
      EXPECT_EQ(image.channels, 4);
      EXPECT_GT(alpha.partial, 0u) << "soft or anti-aliased edges";
      EXPECT_GT(alpha.clear, 0u) << "a sprite has a transparent surround";
      EXPECT_GT(alpha.opaque + alpha.partial, alpha.partial / 2) << "and something to see";
    } else {
      EXPECT_EQ(image.channels, 3) << "an opaque picture is stored without alpha";
    }
  }
}

// A place of the map is drawn where it stands less the picture's own corner: the picture a
// label of a lower row brings is drawn that much higher. Done places carry a red seal; the
// plain and lit ones do not.
TEST(AssetGenImage, MapPlaceStandsWhereItsPictureIsLaidAndShowsItsState) {
  auto place = [](const std::string& originY, const std::string& state) {
    ScratchDir dir;
    return DecodePng(ReadBytes(Generate(
        "image", dir.Path(),
        {"p.png", "mapplace", "place=cellar", "state=" + state, "w=200", "h=300", "map_w=200",
         "map_h=300", "origin_y=" + originY})[0]));
  };
  auto topRow = [](const DecodedImage& image) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.Alpha(x, y) > 0) return y;
    return -1;
  };
  // Pixels where `image` adds a strong red over `plain`: a seal of red wax.
  auto redAdded = [](const DecodedImage& image, const DecodedImage& plain) {
    size_t count = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
      const bool same = std::equal(&image.rgba[i], &image.rgba[i] + 4, &plain.rgba[i]);
      if (!same && image.rgba[i + 3] > 200 && r > 100 && r > 2 * g && r > 2 * b) ++count;
    }
    return count;
  };
  const DecodedImage plain = place("0", "plain"), lower = place("50", "plain");
  ASSERT_TRUE(plain.ok && lower.ok);
  ASSERT_GT(topRow(plain), 50);
  EXPECT_EQ(topRow(lower), topRow(plain) - 50);
  const DecodedImage done = place("0", "done"), lit = place("0", "lit");
  ASSERT_TRUE(done.ok && lit.ok);
  EXPECT_GT(redAdded(done, plain), 40u);
  EXPECT_EQ(redAdded(lit, plain), 0u);
  EXPECT_LT(topRow(lit), topRow(plain)) << "the lit place's glow reaches above it";
}

// A close-up's door in its three frames, as the scenes shift it: found, done, skipped. The
// done frame is not the found one again, and the skipped frame is the done one under the
// skip's small round mark.
TEST(AssetGenImage, DoorFramesShowFoundDoneAndSkipped) {
  const std::vector<std::vector<std::string>> doors = {
      {"d.png", "doorthing", "thing=cupboard", "h=64"},
      {"d.png", "doorthing", "thing=keg", "h=56"},
      {"d.png", "place", "place=clocktower", "layer=door_tiles"},
      {"d.png", "place", "place=clocktower", "layer=door_gearbox"},
      {"d.png", "place", "place=parlour", "layer=door_sewing_box"},
      {"d.png", "place", "place=cellar", "layer=door_pipes"},
  };
  for (const auto& words : doors) {
    ScratchDir dir;
    const DecodedImage door = DecodePng(ReadBytes(Generate("image", dir.Path(), words).at(0)));
    ASSERT_TRUE(door.ok) << words[3];
    ASSERT_EQ(door.width, 3 * 48) << words[3];
    // Pixels of frame B that differ from the same pixel of frame A.
    auto differing = [&](int a, int b) {
      int count = 0;
      for (int y = 0; y < door.height; ++y)
        for (int x = 0; x < 48; ++x) {
          const uint8_t* p = &door.rgba[(static_cast<size_t>(y) * door.width + a * 48 + x) * 4];
          const uint8_t* q = &door.rgba[(static_cast<size_t>(y) * door.width + b * 48 + x) * 4];
          int most = 0;
          for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(p[k] - q[k]));
          if (most > 24) ++count;
        }
      return count;
    };
    const int markArea = 18 * 18;  // the skip's mark, a circle 15 pixels across
    // The smallest change a door shows done (the keg's tap running) is some two hundred.
    EXPECT_GT(differing(0, 1), 100) << words[3] << ": the done frame is the found one";
    EXPECT_LE(differing(1, 2), markArea) << words[3] << ": the skipped frame is not the done one";
  }
}

// The garden's two halves share their hedge and nothing below it: the right is neither the
// left again nor its mirror, so a player looking for what both hold finds only the twins.
TEST(AssetGenImage, GardenHalvesAreTwoGardensBelowOneHedge) {
  auto half = [](const std::string& places) {
    ScratchDir dir;
    std::vector<std::string> words = {"g.png", "place", "place=garden", "w=512", "h=620"};
    for (size_t at = 0; at < places.size();) {
      const size_t space = std::min(places.find(' ', at), places.size());
      words.push_back(places.substr(at, space - at));
      at = space + 1;
    }
    return DecodePng(ReadBytes(Generate("image", dir.Path(), words).at(0)));
  };
  const DecodedImage left = half("post=100,240 bench=300,442 plinth=400,178");
  const DecodedImage right = half("post=420,420 bench=120,182 plinth=250,508");
  ASSERT_TRUE(left.ok && right.ok);
  // The front of the lawn holds different things in each half, not the same things moved
  // about: their colours, counted in coarse bins, differ for a good share of the pixels.
  auto colours = [](const DecodedImage& image) {
    std::vector<double> bins(512, 0.0);
    for (int y = 540; y < 620; ++y)
      for (int x = 0; x < 512; ++x) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 512 + x) * 4];
        bins[(p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5)] += 1.0 / (80.0 * 512);
      }
    return bins;
  };
  // The lawn's and the path's own colours (bins holding a twentieth of either half) left out.
  std::vector<double> a = colours(left), b = colours(right);
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] > 0.05 || b[i] > 0.05) a[i] = b[i] = 0;
  double sumA = 0, sumB = 0, moved = 0;
  for (size_t i = 0; i < a.size(); ++i) sumA += a[i], sumB += b[i];
  for (size_t i = 0; i < a.size(); ++i) moved += std::abs(a[i] / sumA - b[i] / sumB) / 2;
  EXPECT_GT(moved, 0.3) << "the share of the things' colours not found in the other half";
}

// The market's street wares stand whole above the status board (its top at y 619): the
// rows just above it are bare cobbles, grey stone with no barrel, sack or fruit cut there.
TEST(AssetGenImage, MarketStreetWaresEndAboveTheBoard) {
  ScratchDir dir;
  const DecodedImage market =
      DecodePng(ReadBytes(Generate("image", dir.Path(), {"m.png", "place", "place=market"}).at(0)));
  ASSERT_TRUE(market.ok);
  int coloured = 0;
  for (int y = 614; y < 620; ++y)
    for (int x = 0; x < 960; ++x) {  // left of the notice board's post
      const uint8_t* p = &market.rgba[(static_cast<size_t>(y) * market.width + x) * 4];
      const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
      if (spread > 40) ++coloured;  // the cobbles' own tint stays below
    }
  EXPECT_EQ(coloured, 0);
}

TEST(AssetGenImage, CursorTipIsItsHotSpot) {
  ScratchDir dir;
  const DecodedImage cursor =
      DecodePng(ReadBytes(Generate("image", dir.Path(), {"c.png", "cursor"})[0]));
  ASSERT_TRUE(cursor.ok);
  EXPECT_GT(cursor.Alpha(2, 2), 128) << "the arrow's tip covers the hot spot (2, 2)";
  EXPECT_EQ(cursor.Alpha(30, 2), 0) << "top right is outside the arrow";
}

// A radial gradient given a radius holds its outer colour beyond it: the middles of the
// edges are as dark as the corners, and the centre is clear.
TEST(AssetGenImage, RadialGradientHoldsItsOuterColourBeyondItsRadius) {
  ScratchDir dir;
  const DecodedImage hole = DecodePng(ReadBytes(Generate(
      "image", dir.Path(),
      {"h.png", "gradient", "style=radial", "w=64", "h=64", "radius=30", "top=00000000",
       "bottom=000000f0"})[0]));
  ASSERT_TRUE(hole.ok);
  EXPECT_LT(hole.Alpha(32, 32), 8);
  for (auto [x, y] : {std::pair{0, 32}, std::pair{32, 0}, std::pair{63, 32}, std::pair{0, 0}})
    EXPECT_NEAR(hole.Alpha(x, y), 0xf0, 2) << x << "," << y;
  EXPECT_NEAR(hole.Alpha(47, 32), 0x78, 8) << "half way out, half as dark";
  // With "inner", the inner colour holds out to it: a clear core, then the ramp.
  const DecodedImage core = DecodePng(ReadBytes(Generate(
      "image", dir.Path(),
      {"c.png", "gradient", "style=radial", "w=64", "h=64", "inner=10", "radius=30",
       "top=00000000", "bottom=000000f0"})[0]));
  ASSERT_TRUE(core.ok);
  EXPECT_EQ(core.Alpha(40, 32), 0) << "within the core";
  EXPECT_NEAR(core.Alpha(52, 32), 0x78, 8) << "half way from the core to the radius";
  EXPECT_NEAR(core.Alpha(63, 32), 0xf0, 2);
}

// The rim of a panel frame is its ring alone: clear inside, where the glass goes.
TEST(AssetGenImage, PanelRimIsClearInside) {
  ScratchDir dir;
  const DecodedImage rim = DecodePng(ReadBytes(Generate(
      "image", dir.Path(), {"r.png", "frame", "style=panel", "part=rim", "w=60", "h=24"})[0]));
  ASSERT_TRUE(rim.ok);
  EXPECT_EQ(rim.Alpha(30, 12), 0);
  EXPECT_GT(rim.Alpha(30, 2), 128) << "the rim along the top";
}

TEST(AssetGenImage, JpegAndJpngPair) {
  ScratchDir dir;
  const auto jpg =
      Generate("image", dir.Path(), {"photo.jpg", "room", "w=128", "h=96", "quality=80"});
  ASSERT_EQ(jpg, std::vector<std::string>{dir.File("photo.jpg")});
  const DecodedImage photo = DecodeJpeg(ReadBytes(jpg[0]));
  ASSERT_TRUE(photo.ok);
  EXPECT_EQ(photo.width, 128);
  EXPECT_EQ(photo.height, 96);
  EXPECT_EQ(photo.channels, 3) << "the image resource accepts 24-bit JPEGs only";

  // jpng: the resource names the PNG; the colour is the same name with ".jpg".
  const auto pair = Generate("image", dir.Path(), {"badge.jpng", "star", "size=48"});
  ASSERT_EQ(pair, (std::vector<std::string>{dir.File("badge.png"), dir.File("badge.jpg")}));
  const DecodedImage alpha = DecodePng(ReadBytes(pair[0]));
  const DecodedImage colour = DecodeJpeg(ReadBytes(pair[1]));
  ASSERT_TRUE(alpha.ok);
  ASSERT_TRUE(colour.ok);
  EXPECT_EQ(alpha.channels, 1) << "the alpha of a jpng is a greyscale PNG";
  EXPECT_EQ(colour.channels, 3);
  EXPECT_EQ(alpha.width, colour.width);
  EXPECT_EQ(alpha.height, colour.height);
  // Grey carries the alpha: the star's middle is opaque, its corners clear, edges between.
  EXPECT_EQ(alpha.rgba[(24 * 48 + 24) * 4], 255);
  EXPECT_EQ(alpha.rgba[0], 0);
  size_t partial = 0;
  for (size_t i = 0; i < alpha.rgba.size(); i += 4)
    partial += alpha.rgba[i] > 0 && alpha.rgba[i] < 255;
  EXPECT_GT(partial, 0u);
  // The colour under the star's soft edge is the star's, not black: no dark fringe.
  const size_t edge = (24 * 48 + 3) * 4;  // left of the glow, inside the bled border
  EXPECT_GT(colour.rgba[edge] + colour.rgba[edge + 1] + colour.rgba[edge + 2], 200);
}

TEST(AssetGenImage, BadLinesAreRefusedWithoutWritingAnything) {
  struct Case {
    std::vector<std::string> words;
    const char* why;
  };
  const Case cases[] = {
      {{"a.png", "teapot"}, "unknown picture kind"},
      {{"a.png", "orb", "sise=20"}, "unknown parameter (a typo)"},
      {{"a.png", "orb", "size=20", "size=30"}, "a repeated parameter"},
      {{"a.png", "orb", "size"}, "not key=value"},
      {{"a.png", "orb", "size=big"}, "not a number"},
      {{"a.png", "orb", "size=100000"}, "too large"},
      {{"a.png", "orb", "color=blue"}, "not a colour"},
      {{"a.png", "button", "state=pressed"}, "not one of the states"},
      {{"a.png", "orb", "quality=50"}, "quality is for JPEG only"},
      {{"a.gif", "orb"}, "unknown image format"},
      {{"../a.png", "orb"}, "a name that leaves the output folder"},
      {{"sub/a.png", "orb"}, "a name with a folder"},
      {{"a.png"}, "no picture kind"},
      {{"a.png", "strip", "w=1024", "h=1024", "frames=64", "columns=64"}, "a strip too large"},
      {{"a.png", "logo", "face=NoSuchFont.ttf"}, "a missing font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDir dir;
    EXPECT_THROW(Generate("image", dir.Path(), c.words), AssetError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  ScratchDir dir;
  EXPECT_THROW(Generate("texture", dir.Path(), {"a.png", "orb"}), AssetError);
}

TEST(AssetGenArgs, ReadersCheckTheirValues) {
  const assetgen::AssetArgs args({"n=12", "neg=-3", "x=0.5", "c=ff8000", "ca=ff800040", "f=yes"});
  EXPECT_EQ(args.Int("n", 0, 0, 100), 12);
  EXPECT_EQ(args.Int("neg", 0, -5, 5), -3);
  EXPECT_EQ(args.Int("absent", 7, 0, 100), 7);
  EXPECT_THROW(args.Int("n", 0, 0, 10), AssetError);
  EXPECT_DOUBLE_EQ(args.Real("x", 0, 0, 1), 0.5);
  const assetgen::Rgba c = args.Colour("c", {});
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f) << "six digits are opaque";
  EXPECT_FLOAT_EQ(args.Colour("ca", {}).a, 64 / 255.0f);
  EXPECT_TRUE(args.Flag("f", false));
  EXPECT_NO_THROW(args.CheckAllUsed());

  const assetgen::AssetArgs unused({"a=1", "b=2"});
  unused.Int("a", 0, 0, 9);
  EXPECT_THROW(unused.CheckAllUsed(), AssetError);
  EXPECT_THROW(assetgen::AssetArgs({"=1"}), AssetError);
  EXPECT_THROW(assetgen::AssetArgs({"n=99999999999999999999"}).Int("n", 0, 0, 1 << 30), AssetError);
  EXPECT_THROW(assetgen::AssetArgs({"x=nan"}).Real("x", 0, 0, 1), AssetError);
  EXPECT_THROW(assetgen::AssetArgs({"c=ff80zz"}).Colour("c", {}), AssetError);
  EXPECT_THROW(assetgen::AssetArgs({"f=maybe"}).Flag("f", false), AssetError);
}

}  // namespace
