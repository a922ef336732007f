// The parlour: damask, wainscot, a fireplace, the places of the gifts.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen::place {

namespace {

constexpr float kPi = 3.14159265f;

// ---- the parlour: damask, wainscot, a fireplace, the places of the gifts ----

Canvas ParlourPictureBack() {
  Canvas c(1024, 768);
  c.Fill([](float x, float y) {  // green damask
    const float u = std::fmod(x, 64.0f) - 32, v = std::fmod(y, 80.0f) - 40;
    const float motif = std::fabs(u) * 0.9f + std::fabs(v) * 0.6f;
    const Rgba base = Hex(0x3e5e4a);
    return motif < 18 && motif > 12 ? Shade(base, 1.25f) : Shade(base, 0.95f + 0.002f * y * 0.1f);
  });
  c.FillShape(Rect(0, 0, 1024, 26), Solid(Hex(0xe8dcc0)));
  // The wainscot and the floor.
  c.FillShape(Rect(0, 400, 1024, 560), Linear(0, 400, Hex(0x6a3e24), 0, 560, Hex(0x4a2a18)));
  for (float x = 20; x < 1024; x += 120)
    c.FillShape(Subtract(Rect(x, 420, x + 100, 540), Rect(x + 4, 424, x + 96, 536)),
                Solid(Hex(0x8a5a38)));
  c.FillShape(Rect(0, 396, 1024, 404), Solid(Hex(0x9a6a44)));
  c.FillShape(Rect(0, 560, 1024, 768), Linear(0, 560, Hex(0x5a3420), 0, 768, Hex(0x3a2014)));
  c.FillShape(Ellipse(520, 690, 380, 70), Solid(Hex(0x7a2a34)));  // the carpet
  c.FillShape(Subtract(Ellipse(520, 690, 350, 58), Ellipse(520, 690, 336, 52)),
              Solid(Hex(0xd8b060, 0.8f)));
  // The portrait's place: a paler square where a picture hung, and its nail.
  c.FillShape(Rect(476, 114, 548, 186), Solid(Hex(0x5e7e66)), 4);
  c.FillShape(Capsule(494, 114, 512, 96, 1.5f), Solid(Hex(0x2a2a2a)));
  c.FillShape(Capsule(530, 114, 512, 96, 1.5f), Solid(Hex(0x2a2a2a)));
  c.FillShape(Circle(512, 96, 4), Solid(Hex(0xc8a040)));
  // Two round tables on single legs, waiting for the vase.
  for (float x : {300.0f, 700.0f}) {
    c.FillShape(Ellipse(x, 500, 60, 10), Solid(Hex(0x000000, 0.35f)), 10);
    c.FillShape(Rect(x - 6, 338, x + 6, 492), Solid(Hex(0x5a3018)));
    c.FillShape(Polygon({x - 40, 500, x + 40, 500, x + 8, 470, x - 8, 470}), Solid(Hex(0x5a3018)));
    Raised(c, Ellipse(x, 336, 54, 10), Linear(0, 326, Hex(0xa06a40), 0, 346, Hex(0x6a3e22)), 4);
  }
  // The fireplace on the right, the candlestick's place on its mantel.
  c.FillShape(Rect(770, 452, 930, 640), Solid(Hex(0xd8ccb8)));
  c.FillShape(RoundRect(800, 490, 900, 640, 40), Solid(Hex(0x1a1210)));
  c.FillShape(Ellipse(850, 630, 40, 18), Radial(850, 630, 44, Hex(0xffc040), Hex(0xc03a10, 0)), 10);
  c.FillShape(Star(850, 612, 26, 10, 5, 0.2f), Solid(Hex(0xffa030, 0.85f)), 6);
  Plank(c, 756, 452, 944, 466, Hex(0xe8e0d0));
  // A tall window at the left with drawn curtains and the evening behind it.
  c.FillShape(Rect(120, 70, 240, 300), Linear(0, 70, Hex(0x2a3a6a), 0, 300, Hex(0xd08a60)));
  c.FillShape(Rect(176, 70, 184, 300), Solid(Hex(0xe8dcc0)));
  c.FillShape(Rect(120, 180, 240, 188), Solid(Hex(0xe8dcc0)));
  for (float x : {96.0f, 222.0f})
    c.FillShape(RoundRect(x, 56, x + 42, 320, 6), [=](float px, float) {
      return Shade(Hex(0x8a2a3a), 0.75f + 0.25f * std::sin((px - x) / 5));
    });
  // The sewing cabinet whose drawer (the game's) slides out of it, and a footstool for the
  // thimble.
  Raised(c, Rect(90, 440, 210, 600), Linear(90, 0, Hex(0x8a5a34), 210, 0, Hex(0x5a3620)));
  c.FillShape(Rect(100, 552, 200, 590), Solid(Hex(0x4a2a16)));
  c.FillShape(Circle(150, 571, 4), Solid(Hex(0xc8a040)));
  Plank(c, 84, 432, 216, 442, Hex(0x9a6a40));
  Raised(c, RoundRect(370, 534, 470, 566, 10), Solid(Hex(0x7a2a44)), 5);
  for (float x : {380.0f, 452.0f}) c.FillShape(Rect(x, 566, x + 8, 590), Solid(Hex(0x3a2010)));
  return c;
}

}  // namespace

Canvas ParlourPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front"});
  if (layer == "front") return Canvas(1024, 768);
  return ParlourPictureBack();
}

}  // namespace assetgen::place
