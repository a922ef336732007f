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

// The watchmaker's bench at the left: files in a pot, jars of screws, a lamp, a rag; the
// gearbox stands at its right end (its door), the blued wheel lies by the oil can.
void Workbench(Canvas& c) {
  const Rgba oak = Hex(0x8a6038);
  for (float x : {70.0f, 310.0f})
    Raised(c, Rect(x, 494, x + 16, 560), Linear(x, 0, oak, x + 16, 0, Shade(oak, 0.5f)), 5);
  c.FillShape(Rect(86, 520, 310, 528), Solid(Shade(oak, 0.55f)));
  Plank(c, 56, 480, 340, 494, Hex(0xa07040));
  BrushPot(c, 96, 480, 20, 24, Hex(0x6a6a5e), 11u);
  Jar(c, 118, 480, 16, 18, Hex(0x7a7a6a));
  place::Tin(c, 226, 480, 18, 16, Hex(0x6a3a2a), Hex(0xc8b888));
  c.FillShape(Capsule(200, 478, 246, 472, 2), Solid(Hex(0x4a3a2a)));  // a file
  LyingBook(c, 232, 270, 478, 6, Hex(0x3a3a5a));
  // Spectacles folded on the book.
  for (float x : {244.0f, 256.0f})
    c.FillShape(Subtract(Circle(x, 468, 5), Circle(x, 468, 3.8f)), Solid(Hex(0x3a3028)));
  Put(c, item::Lantern, 334, 447, 26, 36, Hex(0x6a5a3a), kLamp);
  // The rack of files and pliers on the post above it.
  Plank(c, 96, 400, 200, 408, oak);
  for (float x : {108.0f, 126.0f, 144.0f, 162.0f})
    c.FillShape(Capsule(x, 408, x + 2, 436 + std::fmod(x, 7.0f) * 2, 2), Solid(Shade(kIron, 0.9f + std::fmod(x, 3.0f) * 0.1f)));
  // Under the bench: a tool chest and a basket of rags in its shadow.
  Box(c, 96, 516, 170, 548, Hex(0x4a3a2a));
  place::Basket(c, 240, 548, 44, 24, Hex(0x8a6a3a));
  c.FillShape(Rect(86, 494, 310, 548), Solid(Hex(0x000000, 0.28f)), 8);
}

// On the tie beam, either side of the dial: boxes, jars, bottles, books, tins, a cup, a rag
// hanging over its edge and two roosting pigeons.
void Beam(Canvas& c) {
  Box(c, 140, 196, 176, 218, Hex(0x4a3a2a));
  Jar(c, 180, 218, 14, 18, Hex(0x5a6a5a));
  LyingBook(c, 252, 300, 218, 7, Hex(0x5a2a22));
  LyingBook(c, 256, 296, 211, 6, Hex(0x2e4a3a));
  place::Tin(c, 316, 218, 14, 14, Hex(0x3a4a5a), Hex(0xb8a878));
  place::Bottle(c, 390, 218, 10, 26, Hex(0x3a5a3a));
  Put(c, item::Teacup, 628, 218, 18, 14, Hex(0x8a6a5a), kLamp);
  place::Tin(c, 652, 218, 16, 20, Hex(0x7a2a1a), Hex(0xd8c898));
  Box(c, 730, 198, 770, 218, Hex(0x5a4a3a));
  place::Bottle(c, 786, 218, 9, 22, Hex(0x5a3a2a));
  Cloth(c, 660, 694, 236, 30, Hex(0x8a7a5a));
  auto pigeon = [&](float x, float y, float s) {
    c.FillShape(Ellipse(x, y, 20 * s, 12 * s), Linear(0, y - 12 * s, Hex(0x8a8a94), 0, y + 12 * s, Hex(0x4a4a54)));
    c.FillShape(Circle(x + 18 * s, y - 12 * s, 7 * s), Solid(Hex(0x7a7a84)));
    c.FillShape(Polygon({x + 24 * s, y - 13 * s, x + 32 * s, y - 11 * s, x + 24 * s, y - 9 * s}), Solid(Hex(0x3a3030)));
    c.FillShape(Polygon({x - 20 * s, y - 4 * s, x - 34 * s, y + 2 * s, x - 20 * s, y + 6 * s}), Solid(Hex(0x4a4a54)));
    c.FillShape(Circle(x + 20 * s, y - 14 * s, 1.4f * s), Solid(Hex(0x1a1010)));
  };
  pigeon(880, 204, 1);
  pigeon(20, 206, 0.8f);
  // A lantern on a hook under the beam, unlit by day.
  c.FillShape(Capsule(362, 240, 362, 252, 1.2f), Solid(kIron));
  Put(c, item::Lantern, 362, 292, 24, 40, Hex(0x5a5a4a), kLamp);
}

// A crate on the floor; the hour hand lies on its lid, the crank stands against it.
void Crate(Canvas& c) {
  Raised(c, Rect(640, 527, 790, 604), Linear(640, 0, Hex(0x9a7448), 790, 0, Hex(0x5a4028)), 8);
  for (float y : {546.0f, 566.0f, 586.0f}) c.FillShape(Rect(640, y, 790, y + 2), Solid(Hex(0x3a2a18)));
  c.FillShape(Polygon({646, 533, 660, 533, 784, 598, 770, 598}), Solid(Hex(0x7a5a36)));
  c.FillShape(Rect(640, 524, 790, 530), Solid(Hex(0xb08a58)));
  c.FillShape(Capsule(650, 523, 664, 520, 1.8f), Solid(kIron));         // a screwdriver
  c.FillShape(Capsule(664, 520, 668, 519, 2.6f), Solid(Hex(0x8a3a2a)));
  Box(c, 740, 508, 764, 524, Hex(0x5a4a3a));  // a box of pins, not a dark bar like the hour hand
  place::Tin(c, 770, 524, 14, 16, Hex(0x4a5a4a), Hex(0xc8b888));
  // The box the mantel clock stands on.
  Box(c, 800, 560, 860, 604, Hex(0x6a5a44));
}

// The bracket shelf the long hand lies on: boxes and tins behind it (nothing standing thin and
// straight, which a player would take for the hand).
void Shelf(Canvas& c) {
  Box(c, 814, 262, 846, 298, Hex(0x5a4a3a));
  Box(c, 872, 282, 906, 298, Hex(0x6a4a3a));
  place::Tin(c, 900, 282, 10, 12, Hex(0x8a6a3a), Hex(0xc8b888));
  place::Tin(c, 858, 298, 14, 18, Hex(0x4a5a4a), Hex(0xc8b888));
}

// A sack, planks, a barrel, a broom, a basket on the floorboards; a coat on the left post.
void Floor(Canvas& c) {
  Raised(c, Ellipse(200, 582, 44, 30), Linear(0, 550, Hex(0xb8a07a), 0, 612, Hex(0x7a6444)), 6);
  c.FillShape(Capsule(176, 556, 226, 556, 3), Solid(Hex(0x6a5a3a)));
  place::Sack(c, 130, 600, 46, 44, Hex(0x9a8460));
  place::Barrel(c, 570, 606, 50, 62, Hex(0x7a5632));
  Plank(c, 470, 596, 620, 604, Hex(0x8a6a44));
  c.FillShape(Capsule(850, 330, 880, 600, 3), Solid(Hex(0x8a6a40)));
  place::Basket(c, 990, 606, 44, 30, Hex(0x9a7a4a));
  Cloth(c, 40, 70, 300, 90, Hex(0x3a3a4a));  // a coat hung on a peg
  // A saw and a coil of wire on nails, a tool box on the boards.
  c.FillShape(Circle(150, 296, 2), Solid(kIron));
  c.FillShape(Polygon({120, 300, 186, 300, 186, 314, 126, 322}), Linear(0, 300, Hex(0xb8b8b8), 0, 322, Hex(0x6a6a6a)));
  c.FillShape(RoundRect(104, 298, 124, 322, 4), Solid(Hex(0x7a4a28)));
  place::RopeCoil(c, 836, 408, 22, 16, Hex(0x8a8a80));
  Box(c, 270, 574, 336, 606, Hex(0x5a3a2a));
  c.FillShape(Capsule(286, 574, 320, 574, 2.5f), Solid(kIron));
  c.FillShape(Circle(56, 298, 3), Solid(Hex(0x3a2a1a)));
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
    // The hour hand to the nine with a spade at its tip; the blued long hand to the twelve,
    // its arrow tip up and its counterweight below the pin, as it lay on the shelf.
    const Rgba blued = Hex(0x3a5a8a);
    c.FillShape(
        Offset(Union(Union(Capsule(cx, cy, cx - 64, cy, 4), Capsule(cx, cy, cx, cy - 92, 3)),
                     Circle(cx, cy + 26, 9)),
               2, 3),
        Solid(Hex(0x000000, 0.3f)), 3);
    c.FillShape(Capsule(cx + 12, cy, cx - 60, cy, 4), Linear(0, cy - 4, Shade(iron, 1.8f), 0, cy + 4, iron));
    c.FillShape(Polygon({cx - 56, cy - 8, cx - 72, cy, cx - 56, cy + 8, cx - 50, cy}), Solid(iron));
    c.FillShape(Capsule(cx, cy + 22, cx, cy - 84, 3),
                Linear(cx - 3, 0, Shade(blued, 1.6f), cx + 3, 0, Shade(blued, 0.6f)));
    c.FillShape(Polygon({cx - 9, cy - 80, cx, cy - 102, cx + 9, cy - 80, cx, cy - 84}),
                Solid(blued));
    c.FillShape(Circle(cx, cy + 26, 9),
                Radial(cx - 3, cy + 23, 10, Shade(blued, 1.5f), Shade(blued, 0.6f)));
    c.FillShape(Subtract(Circle(cx, cy + 26, 6.5f), Circle(cx, cy + 26, 5)),
                Solid(Shade(blued, 0.5f)));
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
  Gear(c, 438, 372, 52, 12, Hex(0xa8783a), 0.3f);
  Gear(c, 720, 330, 90, 20, Hex(0xa8783a), 0.2f);
  Gear(c, 620, 450, 40, 10, Hex(0xa8783a), 0.0f);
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
  // The pendulum's rod hanging from the clock (its bob is the pendulum's door) and its
  // shadow on the wall; and the rope of the bell.
  c.FillShape(Offset(Rect(509, 286, 515, 470), 6, 8), Solid(Hex(0x000000, 0.3f)), 8);
  c.FillShape(Rect(509, 286, 515, 470), Linear(509, 0, Hex(0x6a6a6a), 515, 0, Hex(0x2a2a2a)));
  c.FillShape(Rect(510, 286, 511, 470), Solid(Hex(0xffffff, 0.18f)));
  c.FillShape(Capsule(780, 0, 780, 500, 3), Solid(Hex(0xc8b088)));
  Window(c);
  Ladder(c);
  Workbench(c);
  Beam(c);
  Crate(c);
  Shelf(c);
  Floor(c);
  room::Glow(c, 512, 160, 420, Hex(0xffe0a0), 0.12f);
  room::Vignette(c, 512, 300, 620, 0.55f);
  return c;
}

// What stands before the parts, drawn over them and taking the presses there: an oil can
// before the blued wheel, a coil of chain before the steel one, a bottle at the numeral's
// edge, an oil can at the pinion's end, one on the crate at the hour hand's tip, a jar at
// the long hand's boss, the rope before the mainspring, the bucket before the weight.
Canvas ClockTowerFront() {
  Canvas c(1024, 618);
  Put(c, item::OilCan, 192, 486, 34, 34, Hex(0x6a5a4a), kLamp);
  Chain(c, 346, 222);
  place::Bottle(c, 236, 219, 11, 26, Hex(0x4a5a3a));
  Put(c, item::OilCan, 698, 220, 26, 26, Hex(0x6a6a5a), kLamp);
  Put(c, item::OilCan, 722, 532, 30, 30, Hex(0x5a6a6a), kLamp);
  Jar(c, 838, 300, 20, 24, Hex(0x6a5a3a));
  c.FillShape(Offset(Ellipse(400, 590, 40, 14), 4, 4), Solid(Hex(0x000000, 0.3f)), 6);
  for (int i = 0; i < 4; ++i)
    c.FillShape(Subtract(Ellipse(400, 586 - i * 5.0f, 38 - i * 3.0f, 12), Ellipse(400, 586 - i * 5.0f, 28 - i * 3.0f, 7)),
                Solid(Shade(Hex(0xb89a6a), 0.8f + 0.08f * static_cast<float>(i))));
  Raised(c, Polygon({880, 560, 930, 560, 924, 610, 886, 610}), Linear(880, 0, Shade(kIron, 1.3f), 930, 0, Shade(kIron, 0.6f)), 5);
  c.FillShape(Subtract(Ellipse(905, 556, 26, 22), Ellipse(905, 556, 23, 19)), Solid(kIron));
  return c;
}

// The clock's loose parts: how each is drawn, its size, and the corner of its recess in the
// parts tray (the panel's complete object, 600 x 56). The scene document gives each part the
// same size and its "spec" place at that corner.
struct TrayPart {
  item::Drawing draw;
  int w, h;
  uint32_t colour;
  int x, y;
};
const TrayPart kTrayParts[] = {
    {item::Gear, 52, 52, 0x5a6a8a, 14, 2},
    {item::Gear, 34, 34, 0xc8ccd0, 76, 11},
    {item::HourHand, 56, 14, 0x212121, 122, 8},
    {item::CounterweightHand, 84, 20, 0x3a5a8a, 110, 33},
    {item::WindingKey, 44, 24, 0xc8a050, 204, 16},
    {item::Bell, 34, 38, 0x8a8270, 258, 9},
    {item::ClockWeight, 22, 48, 0x4a4a50, 304, 4},
    {item::Mainspring, 40, 40, 0x3a5a9a, 338, 8},
    {item::Escapement, 46, 36, 0x8a8a94, 390, 10},
    {item::NumeralPlate, 42, 24, 0xf4eee0, 448, 16},
    {item::Crank, 40, 36, 0x3a3a40, 502, 10},
    {item::Pinion, 34, 26, 0xc09048, 552, 15},
};

// The watchmaker's tray the parts go back into: oak round dark baize, a recess of each
// part's own outline pressed into the baize, so that the panel tells what is sought.
Canvas PartsTray() {
  Canvas c(600, 56);
  c.FillShape(RoundRect(0, 0, 600, 56, 6), Linear(0, 0, Hex(0xa07848), 0, 56, Hex(0x5a3e22)));
  c.FillShape(RoundRect(5, 4, 595, 52, 4), [](float x, float y) {
    return Shade(Hex(0x2e4a36), 0.9f + 0.15f * Fbm(x / 6, y / 6, 57u, 2));
  });
  c.FillShape(Rect(5, 4, 595, 8), Solid(Hex(0x000000, 0.35f)), 3);
  for (const TrayPart& p : kTrayParts) {
    const Canvas art = item::ItemArt(p.draw, p.w, p.h, Hex(p.colour), kLamp);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const float a = art.Pixel(x, y).a;
        if (a <= 0) continue;
        // Darker toward the upper left, where the recess's wall shades it.
        const float lip = art.Pixel(x - 2, y - 2).a < 0.5f ? 0.75f : 0.55f;
        c.Blend(p.x + x, p.y + y, Hex(0x0c140e), a * lip);
      }
  }
  return c;
}

// The close-ups' doors, each a thing of the tower: its shut look, then beside it (48 pixels
// on, where a won game shifts the picture) the same thing done.
Canvas GearboxDoor() {  // a wall cabinet of wheels on the bench, 48 x 64
  Canvas c(96, 64);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    Raised(c, RoundRect(x + 3, 4, x + 45, 62, 3), Linear(x, 0, Hex(0x8a6038), x + 48, 0, Hex(0x4a3018)), 3);
    c.FillShape(RoundRect(x + 8, 10, x + 40, 50, 2), Solid(Hex(0x1a120a)));
    const Rgba brass = f == 0 ? Hex(0x6a5430) : Hex(0xd8b050);
    Gear(c, x + 19, 24, 11, 10, brass, 0.2f);
    Gear(c, x + 30, 38, 9, 8, brass, 0.0f);
    Gear(c, x + 16, 43, 6, 7, brass, 0.4f);
    if (f == 0) {  // shut: dusty glass in the door
      c.FillShape(RoundRect(x + 8, 10, x + 40, 50, 2), Solid(Hex(0xc8c0a8, 0.35f)));
      c.FillShape(Capsule(x + 12, 44, x + 28, 14, 2), Solid(Hex(0xffffff, 0.18f)));
    } else {  // done: the door swung open to the left
      Raised(c, Polygon({x + 2, 8, x + 8, 10, x + 8, 50, x + 2, 54}), Solid(Hex(0x6a4828)), 2);
    }
    c.FillShape(Circle(x + 42, 30, 2.2f), Solid(Hex(0xc8a050)));
  }
  return c;
}

Canvas DialDoor() {  // the rosette of rings at the dial's middle, 48 x 48
  Canvas c(96, 48);
  for (int f = 0; f < 2; ++f) {
    const float cx = 48.0f * f + 24, cy = 24;
    c.FillShape(Offset(Circle(cx, cy, 21), 2, 3), Solid(Hex(0x000000, 0.35f)), 4);
    const float turns[3] = {f == 0 ? 0.9f : 0.0f, f == 0 ? -1.7f : 0.0f, f == 0 ? 2.6f : 0.0f};
    const float radii[3] = {21, 15, 9};
    for (int i = 0; i < 3; ++i) {
      const Rgba metal = i % 2 ? Hex(0x8a6a30) : Hex(0xb89048);
      c.FillShape(Circle(cx, cy, radii[i]),
                  Radial(cx - 6, cy - 6, radii[i] * 1.6f, Shade(metal, f ? 1.45f : 1.1f), Shade(metal, 0.55f)));
      const float a = turns[i] - 1.5708f, r0 = radii[i] - 5.5f, r1 = radii[i] - 1;
      c.FillShape(Capsule(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
                          cy + std::sin(a) * r1, 1.4f),
                  Solid(Hex(0x1a120a)));
    }
    c.FillShape(Circle(cx, cy, 3.5f), Solid(Hex(0x3a2e24)));
  }
  return c;
}

Canvas PendulumDoor() {  // the pendulum's bob on its rod, 48 x 64
  Canvas c(96, 64);
  for (int f = 0; f < 2; ++f) {
    const float cx = 48.0f * f + 24, cy = 36;
    c.FillShape(Rect(cx - 3, 0, cx + 3, 14), Linear(cx - 3, 0, Hex(0x6a6a6a), cx + 3, 0, Hex(0x2a2a2a)));
    c.FillShape(Offset(Ellipse(cx, cy, 20, 25), 3, 4), Solid(Hex(0x000000, 0.3f)), 4);
    c.FillShape(Ellipse(cx, cy, 21, 26), Solid(Hex(0x5a3e14)));
    const Rgba hi = f ? Hex(0xfff0b0) : Hex(0xa89050), lo = f ? Hex(0x9a6a20) : Hex(0x4a3818);
    c.FillShape(Ellipse(cx, cy, 19, 24), Radial(cx - 7, cy - 10, 30, hi, lo));
    c.FillShape(Subtract(Ellipse(cx, cy, 13, 17), Ellipse(cx, cy, 11.5f, 15.5f)), Solid(Hex(0x4a3010, 0.6f)));
    c.FillShape(Circle(cx, cy, 2.5f), Solid(Hex(0x4a3010)));
    if (f) c.FillShape(Ellipse(cx - 7, cy - 10, 5, 8), Solid(Hex(0xffffff, 0.5f)), 3);
    else c.FillShape(Ellipse(cx + 4, cy + 6, 12, 14), Solid(Hex(0x2a3a20, 0.25f)), 6);  // tarnish
  }
  return c;
}

Canvas MantelClockDoor() {  // the mantel clock on its box, its face in tiles, 48 x 56
  Canvas c(96, 56);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f, cx = x + 24;
    const Shape cased = Union(RoundRect(x + 4, 20, x + 44, 56, 3), Circle(cx, 22, 20));
    Raised(c, cased, Linear(x, 0, Hex(0x7a4a28), x + 48, 0, Hex(0x3a2010)), 3);
    c.FillShape(Circle(cx, 24, 15), Solid(Hex(0xb08d57)));
    c.FillShape(Circle(cx, 24, 13), Solid(Hex(0xeee6d0)));
    if (f == 0) {  // the face in nine squares, jumbled, one gone dark
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const float l = cx - 9 + i * 6.0f, t = 15 + j * 6.0f;
          c.FillShape(Intersect(Circle(cx, 24, 13), Rect(l, t, l + 6, t + 6)),
                      Solid((i + j) % 2 ? Hex(0xd8ccb0) : Hex(0xf0e8d0)));
          c.FillShape(Intersect(Circle(cx, 24, 13), Subtract(Rect(l, t, l + 6, t + 6), Rect(l + 0.6f, t + 0.6f, l + 5.4f, t + 5.4f))),
                      Solid(Hex(0x5a4a3a)));
        }
      c.FillShape(Intersect(Circle(cx, 24, 13), Rect(cx + 3, 27, cx + 9, 33)), Solid(Hex(0x2a1e14)));
      c.FillShape(Capsule(cx - 7, 18, cx - 3, 19, 1), Solid(Hex(0x1a120a)));
      c.FillShape(Capsule(cx + 2, 22, cx + 4, 27, 1), Solid(Hex(0x1a120a)));
    } else {  // whole again, telling nine o'clock
      for (int h = 0; h < 12; ++h) {
        const float a = h * kPi / 6;
        c.FillShape(Circle(cx + std::sin(a) * 10.5f, 24 - std::cos(a) * 10.5f, 0.9f), Solid(Hex(0x2a1a0a)));
      }
      c.FillShape(Union(Capsule(cx, 24, cx - 7, 24, 1.2f), Capsule(cx, 24, cx, 14, 0.9f)), Solid(Hex(0x1a120a)));
    }
    c.FillShape(RoundRect(x + 10, 44, x + 38, 52, 2), Solid(Hex(0x2a1a0e)));
  }
  return c;
}

}  // namespace

Canvas ClockTowerPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front", "mended", "tray", "door_gearbox",
                                                  "door_dial", "door_pendulum", "door_tiles"});
  if (layer == "mended") return MendedClock();
  if (layer == "tray") return PartsTray();
  if (layer == "door_gearbox") return WithSkippedFrame(GearboxDoor());
  if (layer == "door_dial") return WithSkippedFrame(DialDoor());
  if (layer == "door_pendulum") return WithSkippedFrame(PendulumDoor());
  if (layer == "door_tiles") return WithSkippedFrame(MantelClockDoor());
  // The whole scene above the panel; the scene document centres it there.
  if (layer == "front") return ClockTowerFront();
  return ClockTowerPictureBack();
}

}  // namespace assetgen::room
