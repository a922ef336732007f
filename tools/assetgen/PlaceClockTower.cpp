// The clock tower: stone, beams and the works of the clock.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/RoomParts.h"

namespace assetgen::room {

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

const std::string kLamp = "lamp";
const Rgba kIron = Hex(0x5a5a5e);
const Rgba kBrass = Hex(0xa8843e);

// A coil of chain lying on a beam, its end hanging over the edge.
void Chain(Canvas& c, float cx, float y) {
  for (int i = 0; i < 9; ++i) {
    const float a = static_cast<float>(i) * 0.8f;
    const float x = cx + std::cos(a) * 12, ly = y - 7 + std::sin(a) * 4;
    c.FillShape(Subtract(Ellipse(x, ly, 5, 3.5f), Ellipse(x, ly, 3, 1.8f)), Solid(Shade(kIron, 0.9f + 0.1f * std::cos(a))));
  }
  for (int i = 0; i < 5; ++i)
    c.FillShape(Subtract(Ellipse(cx - 14, y + 2 + i * 7.0f, 3, 4.5f), Ellipse(cx - 14, y + 2 + i * 7.0f, 1.5f, 2.8f)),
                Solid(kIron));
}

// A narrow arched window high in the left wall, the day's light falling from it.
void Window(Canvas& c) {
  c.FillShape(RoundRect(130, 40, 190, 170, 30), Solid(Hex(0x2a2420)));
  c.FillShape(RoundRect(138, 48, 182, 166, 22), Linear(0, 48, Hex(0xb8d0e0), 0, 166, Hex(0xe8e0c8)));
  c.FillShape(Rect(158, 48, 162, 166), Solid(Hex(0x2a2420)));
  c.FillShape(Rect(138, 104, 182, 108), Solid(Hex(0x2a2420)));
  c.FillShape(Polygon({138, 166, 182, 166, 300, 470, 200, 470}), Solid(Hex(0xfff4d8, 0.07f)), 24);
}

// A ladder up to the bell, leaning on the right post.
void Ladder(Canvas& c) {
  const Rgba wood = Hex(0x7a5a36);
  for (float dx : {0.0f, 40.0f})
    Raised(c, Polygon({904 + dx, 548, 914 + dx, 548, 954 + dx, 0, 944 + dx, 0}),
           Solid(Shade(wood, dx > 0 ? 0.8f : 1.0f)), 4);
  for (float y = 520; y > 0; y -= 44) {
    const float x = 909 + (548 - y) * 40 / 548;
    c.FillShape(Rect(x, y, x + 40, y + 6), Linear(0, y, Shade(wood, 1.1f), 0, y + 6, Shade(wood, 0.6f)));
  }
}

// The watchmaker's bench at the left: a vise, spare wheels, files, a lamp; the big gear lies
// on it (120..180 above 480).
void Workbench(Canvas& c) {
  const Rgba oak = Hex(0x8a6038);
  for (float x : {70.0f, 310.0f})
    Raised(c, Rect(x, 494, x + 16, 560), Linear(x, 0, oak, x + 16, 0, Shade(oak, 0.5f)), 5);
  c.FillShape(Rect(86, 520, 310, 528), Solid(Shade(oak, 0.55f)));
  Plank(c, 56, 480, 340, 494, Hex(0xa07040));
  Put(c, item::Gear, 88, 481, 40, 40, kBrass, kLamp);
  Put(c, item::Gear, 214, 481, 30, 30, Hex(0x7a6a5a), kLamp);
  Put(c, item::Gear, 240, 481, 22, 22, kBrass, kLamp);
  // The vise at the bench's end.
  c.FillShape(Rect(276, 456, 322, 480), Linear(276, 0, Shade(kIron, 1.2f), 322, 0, Shade(kIron, 0.6f)));
  c.FillShape(Rect(270, 448, 290, 462), Solid(Shade(kIron, 1.1f)));
  c.FillShape(Capsule(296, 452, 336, 446, 2.2f), Solid(Shade(kIron, 1.3f)));
  c.FillShape(Capsule(258, 478, 210, 472, 2), Solid(Hex(0x4a3a2a)));  // a file
  Put(c, item::Lantern, 330, 447, 30, 40, Hex(0x6a5a3a), kLamp);
  // The rack of files and pliers on the post above it.
  Plank(c, 96, 400, 200, 408, oak);
  for (float x : {108.0f, 126.0f, 144.0f, 162.0f, 180.0f})
    c.FillShape(Capsule(x, 408, x + 2, 436 + std::fmod(x, 7.0f) * 2, 2), Solid(Shade(kIron, 0.9f + std::fmod(x, 3.0f) * 0.1f)));
}

// On the tie beam by the small gear (334..370 above 218), either side of the dial:
// pinions, a box, a can, a roosting pigeon.
void Beam(Canvas& c) {
  Put(c, item::Gear, 312, 219, 24, 24, kIron, kLamp);
  Box(c, 236, 200, 264, 218, Hex(0x5a4a3a));
  Put(c, item::Gear, 664, 219, 20, 20, kBrass, kLamp);
  Put(c, item::OilCan, 692, 219, 26, 26, Hex(0x6a6a5a), kLamp);
  // A pigeon at the beam's far end.
  c.FillShape(Ellipse(880, 204, 20, 12), Linear(0, 192, Hex(0x8a8a94), 0, 216, Hex(0x4a4a54)));
  c.FillShape(Circle(898, 192, 7), Solid(Hex(0x7a7a84)));
  c.FillShape(Polygon({904, 191, 912, 193, 904, 195}), Solid(Hex(0x3a3030)));
  c.FillShape(Polygon({860, 200, 846, 206, 860, 210}), Solid(Hex(0x4a4a54)));
  c.FillShape(Circle(900, 190, 1.4f), Solid(Hex(0x1a1010)));
  Box(c, 140, 196, 176, 218, Hex(0x4a3a2a));
  Jar(c, 182, 218, 16, 20, Hex(0x5a6a5a));
}

// A crate on the floor; the hour hand lies on its lid (672..728 above 527).
void Crate(Canvas& c) {
  Raised(c, Rect(640, 527, 790, 604), Linear(640, 0, Hex(0x9a7448), 790, 0, Hex(0x5a4028)), 8);
  for (float y : {546.0f, 566.0f, 586.0f}) c.FillShape(Rect(640, y, 790, y + 2), Solid(Hex(0x3a2a18)));
  c.FillShape(Polygon({646, 533, 660, 533, 784, 598, 770, 598}), Solid(Hex(0x7a5a36)));
  c.FillShape(Rect(640, 524, 790, 530), Solid(Hex(0xb08a58)));
  c.FillShape(Capsule(650, 523, 664, 520, 1.8f), Solid(kIron));         // a screwdriver
  c.FillShape(Capsule(664, 520, 668, 519, 2.6f), Solid(Hex(0x8a3a2a)));
  c.FillShape(Capsule(744, 522, 780, 518, 2), Solid(Hex(0x4a4a4a)));    // a rod
  Box(c, 800, 560, 860, 604, Hex(0x6a5a44));
  Put(c, item::Candle, 830, 561, 14, 30, Hex(0xe8dcc0), kLamp);
}

// The bracket shelf; the minute hand stands on it (854..866 above 298) among rods and files.
void Shelf(Canvas& c) {
  for (float x : {820.0f, 834.0f, 884.0f, 896.0f})
    c.FillShape(Capsule(x, 298, x + 3, 300 - 50 - std::fmod(x, 5.0f) * 4, 2), Solid(Shade(kIron, 0.8f + std::fmod(x, 3.0f) * 0.12f)));
  Box(c, 872, 282, 906, 298, Hex(0x6a4a3a));
}

// Rope, a bucket, a sack and a broom on the floorboards.
void Floor(Canvas& c) {
  c.FillShape(Offset(Ellipse(400, 590, 40, 14), 4, 4), Solid(Hex(0x000000, 0.3f)), 6);
  for (int i = 0; i < 4; ++i)
    c.FillShape(Subtract(Ellipse(400, 586 - i * 5.0f, 38 - i * 3.0f, 12), Ellipse(400, 586 - i * 5.0f, 28 - i * 3.0f, 7)),
                Solid(Shade(Hex(0xb89a6a), 0.8f + 0.08f * static_cast<float>(i))));
  Raised(c, Polygon({880, 560, 930, 560, 924, 610, 886, 610}), Linear(880, 0, Shade(kIron, 1.3f), 930, 0, Shade(kIron, 0.6f)), 5);
  c.FillShape(Subtract(Ellipse(905, 556, 26, 22), Ellipse(905, 556, 23, 19)), Solid(kIron));
  Raised(c, Ellipse(200, 582, 44, 30), Linear(0, 550, Hex(0xb8a07a), 0, 612, Hex(0x7a6444)), 6);
  c.FillShape(Capsule(176, 556, 226, 556, 3), Solid(Hex(0x6a5a3a)));
  c.FillShape(Capsule(850, 330, 880, 600, 3), Solid(Hex(0x8a6a40)));
}

// The clock's dial seen from inside the tower, its middle at (cx, cy): light through its
// glass, the hour marks, the pin. Mended, it has its wheels below the pin and its hands
// back, telling nine o'clock, as the panel's face shows them.
void Dial(Canvas& c, float cx, float cy, bool mended) {
  c.FillShape(Offset(Circle(cx, cy, 130), 4, 6), Solid(Hex(0x000000, 0.35f)), 10);
  c.FillShape(Circle(cx, cy, 130), Radial(cx - 40, cy - 50, 200, Hex(0x5a4634), Hex(0x2a2018)));
  c.FillShape(Subtract(Circle(cx, cy, 128), Circle(cx, cy, 125)), Solid(Hex(0xa8843e, 0.6f)));
  c.FillShape(Circle(cx, cy, 118), Radial(cx, cy - 30, 130, Hex(0xf4e4b8), Hex(0xc8a870)));
  c.FillShape(Subtract(Circle(cx, cy, 118), Circle(cx, cy, 112)), Solid(Hex(0x000000, 0.12f)), 4);
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    c.FillShape(Capsule(cx + std::cos(a) * 92, cy + std::sin(a) * 92, cx + std::cos(a) * 108,
                        cy + std::sin(a) * 108, 4),
                Solid(Hex(0x3a2e24)));
  }
  if (mended) {
    Gear(c, cx - 30, cy + 50, 34, 12, kBrass, 0.2f);
    Gear(c, cx + 30, cy + 58, 20, 9, Hex(0x8a7a6a), 0.1f);
    const Rgba iron = Hex(0x2a221c);
    // The hour hand to the nine, the minute hand to the twelve, each with a spade at its tip.
    c.FillShape(Offset(Union(Capsule(cx, cy, cx - 64, cy, 4), Capsule(cx, cy, cx, cy - 92, 3)), 2, 3),
                Solid(Hex(0x000000, 0.3f)), 3);
    c.FillShape(Capsule(cx + 12, cy, cx - 60, cy, 4), Linear(0, cy - 4, Shade(iron, 1.8f), 0, cy + 4, iron));
    c.FillShape(Polygon({cx - 56, cy - 8, cx - 72, cy, cx - 56, cy + 8, cx - 50, cy}), Solid(iron));
    c.FillShape(Capsule(cx, cy + 16, cx, cy - 88, 3), Linear(cx - 3, 0, Shade(iron, 1.8f), cx + 3, 0, iron));
    c.FillShape(Polygon({cx - 7, cy - 82, cx, cy - 100, cx + 7, cy - 82, cx, cy - 76}), Solid(iron));
    c.FillShape(Circle(cx, cy, 9), Radial(cx - 3, cy - 3, 10, Shade(kBrass, 1.4f), Shade(kBrass, 0.6f)));
  }
  c.FillShape(Circle(cx, cy, mended ? 4.0f : 10.0f), Solid(Hex(0x3a2e24)));
}

// The mended clock alone, the size of the dial and its case, for the scene to show over
// the dial once every part is back.
Canvas MendedClock() {
  Canvas c(280, 280);
  Dial(c, 130, 130, true);
  return c;
}

Canvas ClockTowerPictureBack() {
  Canvas c(1024, 768);
  c.Fill([](float x, float y) {  // stone blocks
    const int row = static_cast<int>(y / 48);
    const float u = std::fmod(x + (row % 2 ? 40.0f : 0.0f), 80.0f), v = std::fmod(y, 48.0f);
    Rgba stone = Shade(Hex(0x6a6058), 0.8f + 0.35f * Fbm(x / 40, y / 40, 31u, 3));
    if (u < 3 || v < 3) stone = Shade(stone, 0.55f);
    return stone;
  });
  // The light through the dial's glass on the stone round it.
  c.FillShape(Circle(512, 160, 200), Radial(512, 160, 200, Hex(0xfff0c0, 0.35f), Hex(0xfff0c0, 0)));
  // The works: big bronze wheels turning on the wall, their teeth meshed.
  Gear(c, 300, 290, 110, 24, Hex(0xa8783a), 0.1f);
  Gear(c, 438, 372, 52, 12, Hex(0x9a6a30), 0.3f);
  Gear(c, 720, 330, 90, 20, Hex(0xa8783a), 0.2f);
  Gear(c, 620, 450, 40, 10, Hex(0x8a5a28), 0.0f);
  // The shaft from the works up to the hands, behind the dial.
  c.FillShape(Rect(506, 280, 518, 440), Linear(506, 0, Hex(0x5a5048), 518, 0, Hex(0x2a221c)));
  // Beams: two posts, a tie beam under the small gear, a brace, the floor joists.
  const Rgba oak = Hex(0x8a6038);
  for (float x : {60.0f, 930.0f})
    Raised(c, Rect(x, 0, x + 34, 768), Linear(x, 0, Shade(oak, 1.1f), x + 34, 0, Shade(oak, 0.6f)));
  Plank(c, 0, 218, 940, 240, oak);  // the small gear lies on it, left of the clock
  Raised(c, Polygon({94, 560, 120, 560, 360, 240, 334, 240}), Solid(Shade(oak, 0.9f)));
  // A shelf on brackets for the minute hand, a workbench for the big gear.
  Plank(c, 810, 298, 910, 308, Hex(0xa07040));
  c.FillShape(Polygon({830, 308, 846, 308, 830, 330}), Solid(Hex(0x5a3a20)));
  c.FillShape(Polygon({874, 308, 890, 308, 890, 330}), Solid(Hex(0x5a3a20)));
  // The dial before the tie beam: the beam runs into the wall behind it.
  Dial(c, 512, 160, false);
  // The floor: boards from 548, where the hour hand leans; a bench for the big gear.
  c.FillShape(Rect(0, 548, 1024, 768), [](float x, float y) {
    const int row = static_cast<int>((y - 548) / 30);
    const float seam = std::fmod(y - 548, 30.0f);
    Rgba wood = Shade(Hex(0x7a5a3a), 0.75f + 0.3f * Fbm(x / 120, y / 6, 7u + row, 2));
    if (seam < 2) wood = Shade(wood, 0.5f);
    return wood;
  });
  c.FillShape(Rect(0, 544, 1024, 550), Solid(Hex(0x2a1e14)));
  // The pendulum hanging from the clock, its brass bob well clear of the floor, its shadow
  // on the wall; and the rope of the bell.
  c.FillShape(Offset(Union(Rect(509, 286, 515, 470), Ellipse(512, 490, 24, 30)), 6, 8), Solid(Hex(0x000000, 0.3f)), 8);
  c.FillShape(Rect(509, 286, 515, 470), Linear(509, 0, Hex(0x6a6a6a), 515, 0, Hex(0x2a2a2a)));
  c.FillShape(Rect(510, 286, 511, 470), Solid(Hex(0xffffff, 0.18f)));
  c.FillShape(Ellipse(512, 490, 24, 30), Solid(Hex(0x5a3e14)));
  c.FillShape(Ellipse(512, 490, 22, 28), Radial(503, 478, 34, Hex(0xf0cc70), Hex(0x7a5418)));
  c.FillShape(Subtract(Ellipse(512, 490, 16, 21), Ellipse(512, 490, 14.5f, 19.5f)), Solid(Hex(0x6a4a18, 0.6f)));
  c.FillShape(Ellipse(504, 478, 6, 9), Solid(Hex(0xfff0c0, 0.45f)), 4);
  c.FillShape(Circle(512, 490, 2.5f), Solid(Hex(0x4a3010)));
  c.FillShape(Capsule(780, 0, 780, 500, 3), Solid(Hex(0xc8b088)));
  Window(c);
  Ladder(c);
  Workbench(c);
  Beam(c);
  Crate(c);
  Shelf(c);
  Floor(c);
  room::DoorCase(c, 4, Hex(0x5a4232), Hex(0xa8843e), 37u);
  room::Glow(c, 512, 160, 420, Hex(0xffe0a0), 0.12f);
  room::Vignette(c, 512, 300, 620, 0.55f);
  return c;
}

// What stands before the parts: a tin before the big gear, a coil of chain on the beam before
// the small one, an oil can on the crate at the hour hand's tip, a jar at the minute hand's foot.
Canvas ClockTowerFront() {
  Canvas c(1024, 768);
  Put(c, item::OilCan, 174, 486, 34, 34, Hex(0x6a5a4a), kLamp);
  Chain(c, 346, 222);
  Put(c, item::OilCan, 722, 532, 30, 30, Hex(0x5a6a6a), kLamp);
  Jar(c, 848, 300, 20, 24, Hex(0x6a5a3a));
  return c;
}

}  // namespace

Canvas ClockTowerPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front", "closeup", "mended"});
  if (layer == "mended") return MendedClock();
  if (layer == "closeup") return CloseUp(args, {Hex(0x4a4a50), Hex(0xcfc8b8), 0.0f, Hex(0x000000, 0), Hex(0xa8843e)});
  // Cut to the box the scene document gives its front (150, 195, 730 x 346).
  if (layer == "front") return Crop(ClockTowerFront(), 150, 195, 730, 346);
  return ClockTowerPictureBack();
}

}  // namespace assetgen::room
