// The clock tower: stone, beams and the works of the clock.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen::place {

namespace {

constexpr float kPi = 3.14159265f;

// A toothed wheel with a hub and spokes cut out.
void Gear(Canvas& c, float cx, float cy, float r, int teeth, Rgba metal, float turn) {
  const Shape body =
      Union(Circle(cx, cy, r * 0.86f), Star(cx, cy, r, r * 0.8f, teeth, turn));
  Shape cut = Subtract(Circle(cx, cy, r * 0.66f), Circle(cx, cy, r * 0.2f));
  for (int i = 0; i < 5; ++i) {
    const float a = turn + i * 2 * kPi / 5;
    cut = Subtract(cut, Capsule(cx, cy, cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f,
                                r * 0.08f));
  }
  Raised(c, Subtract(body, cut),
         Radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f, Shade(metal, 1.3f), Shade(metal, 0.6f)),
         std::max(3.0f, r * 0.06f));
  c.FillShape(Circle(cx, cy, r * 0.12f), Solid(Shade(metal, 0.4f)));
}

// ---- the clock tower: stone, beams, and the works of the clock ----

Canvas ClockTowerPictureBack() {
  Canvas c(1024, 768);
  c.Fill([](float x, float y) {  // stone blocks
    const int row = static_cast<int>(y / 48);
    const float u = std::fmod(x + (row % 2 ? 40.0f : 0.0f), 80.0f), v = std::fmod(y, 48.0f);
    Rgba stone = Shade(Hex(0x6a6058), 0.8f + 0.35f * Fbm(x / 40, y / 40, 31u, 3));
    if (u < 3 || v < 3) stone = Shade(stone, 0.55f);
    return stone;
  });
  // The back of the dial: light through its glass numbers.
  c.FillShape(Circle(512, 160, 200), Radial(512, 160, 200, Hex(0xfff0c0, 0.35f), Hex(0xfff0c0, 0)));
  c.FillShape(Circle(512, 160, 130), Solid(Hex(0x3a2e24)));
  c.FillShape(Circle(512, 160, 118), Radial(512, 130, 130, Hex(0xf4e4b8), Hex(0xc8a870)));
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    c.FillShape(Capsule(512 + std::cos(a) * 92, 160 + std::sin(a) * 92, 512 + std::cos(a) * 108,
                        160 + std::sin(a) * 108, 4),
                Solid(Hex(0x3a2e24)));
  }
  c.FillShape(Circle(512, 160, 10), Solid(Hex(0x3a2e24)));
  // The works: big bronze wheels turning on the wall, their teeth meshed.
  Gear(c, 300, 290, 110, 24, Hex(0xa8783a), 0.1f);
  Gear(c, 438, 372, 52, 12, Hex(0x9a6a30), 0.3f);
  Gear(c, 720, 330, 90, 20, Hex(0xa8783a), 0.2f);
  Gear(c, 620, 450, 40, 10, Hex(0x8a5a28), 0.0f);
  // The shaft from the works up to the hands.
  c.FillShape(Rect(506, 160, 518, 440), Solid(Hex(0x4a4038)));
  // Beams: two posts, a tie beam under the small gear, a brace, the floor joists.
  const Rgba oak = Hex(0x8a6038);
  for (float x : {60.0f, 930.0f})
    Raised(c, Rect(x, 0, x + 34, 768), Linear(x, 0, Shade(oak, 1.1f), x + 34, 0, Shade(oak, 0.6f)));
  Plank(c, 0, 218, 940, 240, oak);  // the small gear lies on it
  Raised(c, Polygon({94, 560, 120, 560, 360, 240, 334, 240}), Solid(Shade(oak, 0.9f)));
  // A shelf on brackets for the minute hand, a workbench for the big gear.
  Plank(c, 810, 298, 910, 308, Hex(0xa07040));
  c.FillShape(Polygon({830, 308, 846, 308, 830, 330}), Solid(Hex(0x5a3a20)));
  c.FillShape(Polygon({874, 308, 890, 308, 890, 330}), Solid(Hex(0x5a3a20)));
  // The floor: boards from 548, where the hour hand leans; a bench for the big gear.
  c.FillShape(Rect(0, 548, 1024, 768), [](float x, float y) {
    const int row = static_cast<int>((y - 548) / 30);
    const float seam = std::fmod(y - 548, 30.0f);
    Rgba wood = Shade(Hex(0x7a5a3a), 0.75f + 0.3f * Fbm(x / 120, y / 6, 7u + row, 2));
    if (seam < 2) wood = Shade(wood, 0.5f);
    return wood;
  });
  c.FillShape(Rect(0, 544, 1024, 550), Solid(Hex(0x2a1e14)));
  Plank(c, 90, 480, 250, 494, Hex(0xa07040));
  for (float x : {100.0f, 226.0f}) c.FillShape(Rect(x, 494, x + 14, 548), Solid(Hex(0x5a3a20)));
  // The pendulum swinging down the middle, and the rope of the bell.
  c.FillShape(Rect(509, 440, 515, 640), Solid(Hex(0x3a3a3a)));
  c.FillShape(Circle(512, 650, 30), Radial(502, 640, 40, Hex(0xe8c060), Hex(0x8a6020)));
  c.FillShape(Capsule(780, 0, 780, 500, 3), Solid(Hex(0xc8b088)));
  return c;
}

}  // namespace

Canvas ClockTowerPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front"});
  if (layer == "front") return Canvas(1024, 768);
  return ClockTowerPictureBack();
}

}  // namespace assetgen::place
