// The market: three stalls under awnings before the harbour's houses, crowded with the wares
// of their trade. The hidden objects (drawn by the game) stand among wares of their kind:
// the shell among the sea stall's wares, the charm on the trinket tray, the kettle among the
// ironmonger's pots, the lamp glass among bottles and jars, the apples in the fruit seller's
// crate and basket. No other shell, kettle, anchor or lamp glass is drawn: the one to find
// is never in doubt.
// What stands before an object is a scenery piece of its own ("part="), so the object is
// partly behind it. The strip along the right edge is a notice board the doors hang on.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen {

namespace {

using namespace place;

void Awning(Canvas& c, float x0, float x1, float y0, float y1, Rgba stripe) {
  // Whole scallops only: a part of one at the end reads as a flat block.
  const float w = (x1 - x0 + 20) / std::round((x1 - x0 + 20) / 28);
  const Shape cloth = Union(Polygon({x0 - 10, y1, x0 + 14, y0, x1 - 14, y0, x1 + 10, y1}),
                            Shape{[=](float x, float y) {
                                    // scallops hanging below the straight edge
                                    const float u = std::fmod(x - x0 + 10, w) - w / 2;
                                    return std::sqrt(u * u + (y - y1) * (y - y1)) - w / 2;
                                  },
                                  {x0 - 10, y1, x1 + 10, y1 + w / 2}});
  c.FillShape(Offset(cloth, 0, 8), Solid(Hex(0x000000, 0.3f)), 12);
  c.FillShape(cloth, [=](float x, float y) {
    const bool dark = static_cast<int>(std::floor((x - x0 + 10) / w)) % 2 == 0;
    const float fold = 0.92f + 0.08f * std::sin((x - x0) / w * kPi * 2);
    return Shade(dark ? stripe : Hex(0xf4ecd8), fold * (0.85f + 0.2f * (y1 - y) / (y1 - y0)));
  });
}

void Stall(Canvas& c, float x0, float x1, float awningTop, float shelf, float counter,
           Rgba stripe, Rgba wood) {
  for (float x : {x0 + 6, x1 - 20})
    Raised(c, Rect(x, awningTop + 40, x + 14, counter + 110),
           Linear(x, 0, Shade(wood, 1.1f), x + 14, 0, Shade(wood, 0.6f)), 4);
  // The stall's back boards, darker so the wares on it read.
  c.FillShape(Rect(x0 + 20, awningTop + 40, x1 - 20, counter), [=](float x, float y) {
    const int board = static_cast<int>((x - x0) / 26);
    const float grain = 0.9f + 0.15f * ValueNoise(x / 30, y / 4, 19u);
    const float t = (y - awningTop) / (counter - awningTop);
    return Shade(wood, (0.55f - 0.15f * t) * grain * (board % 2 ? 0.94f : 1.0f));
  });
  Plank(c, x0 + 14, shelf, x1 - 14, shelf + 10, wood);
  // The counter: its top and a boarded front.
  c.FillShape(Rect(x0, counter + 12, x1, counter + 110), [=](float x, float y) {
    const int board = static_cast<int>((x - x0) / 34);
    const float grain = 0.92f + 0.12f * ValueNoise(x / 6, y / 40, 23u);
    return Shade(wood, (0.7f + 0.15f * static_cast<float>(board % 2)) * grain);
  });
  Plank(c, x0 - 8, counter, x1 + 8, counter + 12, Shade(wood, 1.15f));
  Awning(c, x0 - 6, x1 + 6, awningTop, awningTop + 50, stripe);
}

void Houses(Canvas& c) {
  c.Fill(Linear(0, 0, Hex(0x8fc3e8), 0, 300, Hex(0xdcecf4)));
  c.FillShape(Ellipse(200, 40, 90, 18), Solid(Hex(0xffffff, 0.8f)), 14);
  c.FillShape(Ellipse(640, 28, 120, 16), Solid(Hex(0xffffff, 0.7f)), 14);
  const Rgba plaster[] = {Hex(0xe3c9a0), Hex(0xc98f6a), Hex(0xd9d1b8), Hex(0xa9b9a0),
                          Hex(0xe0b080), Hex(0xc7a98d)};
  float x = -20;
  for (int i = 0; x < 1024; ++i) {
    const float w = 150 + 30 * static_cast<float>(i % 3), top = 40 + 22 * static_cast<float>(i % 4);
    const Rgba wall = plaster[i % 6];
    c.FillShape(Rect(x, top, x + w, 520), [=](float px, float py) {
      const float stain = 0.9f + 0.14f * Fbm(px / 25, py / 25, 41u + static_cast<uint32_t>(i), 3);
      return Shade(Mix(wall, Shade(wall, 0.75f), (py - top) / (520 - top)), stain);
    });
    c.FillShape(Rect(x + w - 10, top, x + w, 520), Solid(Hex(0x000000, 0.12f)), 6);
    c.FillShape(Polygon({x - 8, top + 2, x + w / 2, top - 46, x + w + 8, top + 2}),
                [=](float px, float py) {
                  const bool seam = std::fmod(py - top + 60, 8.0f) < 1.4f;
                  return Shade(Hex(0x8a4a36), seam ? 0.7f : 0.95f + 0.1f * ValueNoise(px / 6, py / 6, 3u));
                });
    c.FillShape(Rect(x - 8, top + 2, x + w + 8, top + 8), Solid(Hex(0x000000, 0.2f)), 5);
    for (float wy = top + 30; wy < 330; wy += 80)
      for (float wx = x + 24; wx + 30 < x + w; wx += 52) {
        c.FillShape(Rect(wx - 3, wy - 3, wx + 33, wy + 47), Solid(Hex(0xf2ece0)));
        c.FillShape(Rect(wx, wy, wx + 30, wy + 44), Linear(0, wy, Hex(0x5a7a94), 0, wy + 44, Hex(0x33485c)));
        c.FillShape(Rect(wx + 14, wy, wx + 16, wy + 44), Solid(Hex(0xf2ece0)));
        c.FillShape(Rect(wx - 5, wy + 45, wx + 35, wy + 50), Solid(Hex(0xd8d0c0)));
        // A window box of red flowers under every other window.
        if ((static_cast<int>(wx) / 52 + i) % 2 == 0)
          for (float fx = wx + 2; fx < wx + 30; fx += 6)
            c.FillShape(Circle(fx, wy + 42, 3), Solid(Hex(0xc84040)));
      }
    x += w;
  }
}

void Cobbles(Canvas& c, float top) {
  c.FillShape(Rect(0, top, 1024, 768), [=](float x, float y) {
    const float rowH = 18 + (y - top) * 0.05f;
    const int row = static_cast<int>((y - top) / rowH);
    const float shift = row % 2 ? 17.0f : 0.0f;
    const float u = std::fmod(x + shift, 34.0f), v = std::fmod(y - top, rowH);
    const float tone = 0.85f + 0.25f * Fbm(x / 30, y / 20, 61u, 2);
    Rgba stone = Shade(Hex(0x9a8f82), tone * (0.7f + 0.3f * (y - top) / (768 - top)));
    if (u < 2 || v < 2) stone = Shade(stone, 0.6f);
    else if (u < 5 && v < 5) stone = Shade(stone, 1.15f);
    return stone;
  });
  // The stalls' shade on the street.
  c.FillShape(Rect(0, top, 1024, top + 24), Solid(Hex(0x000000, 0.25f)), 16);
}

void Pan(Canvas& c, float cx, float top, float r, Rgba metal) {
  Cord(c, cx, top, top + 8);
  c.FillShape(Capsule(cx, top + 8, cx, top + 8 + r * 1.4f, r * 0.14f), Solid(Shade(metal, 0.5f)));
  const float cy = top + 8 + r * 1.4f + r;
  c.FillShape(Circle(cx + 3, cy + 3, r), Solid(Hex(0x000000, 0.35f)), 5);
  c.FillShape(Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, Shade(metal, 1.25f), Shade(metal, 0.5f)));
  c.FillShape(Subtract(Circle(cx, cy, r - 2), Circle(cx, cy, r - 4)), Solid(Hex(0x000000, 0.2f)));
}

void Ladle(Canvas& c, float cx, float top, float len, Rgba metal) {
  Cord(c, cx, top, top + 6);
  c.FillShape(Capsule(cx, top + 6, cx, top + len, 1.6f), Solid(Shade(metal, 0.8f)));
  item::Lit(c, Ellipse(cx, top + len + 5, 7, 6), metal, 2);
}

void ShellStall(Canvas& c) {
  // The shelf: the shell the player seeks among jars of sea glass, floats and starfish.
  Jar(c, 62, 200, 26, 40, Hex(0xd8f0f0), Hex(0x5ab0a8));
  Float(c, 94, 190, 10, Hex(0x6a8ab0));
  Jar(c, 182, 200, 24, 34, Hex(0xe0f0f0), Hex(0x7aa890));
  Starfish(c, 216, 188, 13, Hex(0xe07a4a), 0.3f);
  Bottle(c, 246, 200, 18, 50, Hex(0x4a8a6a));
  Float(c, 276, 189, 11, Hex(0x8aa05a));
  Jar(c, 316, 200, 26, 36, Hex(0xe0f0f8), Hex(0xd0a070));
  // The back board: a net hung with floats and starfish.
  c.FillShape(Rect(64, 222, 318, 380), [](float x, float y) {
    const float u = std::fmod(x + y * 0.5f, 14.0f), v = std::fmod(x - y * 0.5f + 400, 14.0f);
    return (u < 1.2f || v < 1.2f) ? Hex(0xc8b890, 0.75f) : Hex(0, 0);
  });
  c.FillShape(Rect(60, 218, 322, 224), Solid(Hex(0x8a6a40)));
  Float(c, 96, 262, 15, Hex(0x3a8a6a));
  Float(c, 150, 300, 12, Hex(0x5a7ab0));
  Float(c, 276, 270, 14, Hex(0x6aa070));
  Float(c, 230, 330, 11, Hex(0xa0b040));
  Starfish(c, 196, 258, 16, Hex(0xd86a3a), 1.0f);
  Starfish(c, 110, 340, 12, Hex(0xc89050), 0.4f);
  // Sea-glass chimes hung from the net's rail, and a ship's lantern.
  for (float x : {128.0f, 246.0f}) {
    Cord(c, x, 224, 330);
    const Rgba tones[] = {Hex(0x5a9a8a), Hex(0x7a8ab8), Hex(0x8ab07a), Hex(0x6a9ab0)};
    for (int i = 0; i < 4; ++i)
      Float(c, x + (i % 2 ? 2.0f : -2.0f), 244 + static_cast<float>(i) * 24, 6, tones[i]);
  }
  // The cord a ship's lantern hangs from (the lantern is one of the things sought).
  Cord(c, 300, 224, 292);
  // The counter: mussels in a basket, a tray of charms with the anchor among them, a crate
  // of floats, a coil of rope at the front (its own piece).
  Basket(c, 90, 446, 64, 28, Hex(0xc8a060));
  FruitHeap(c, 62, 118, 420, 404, Hex(0x2a3450), 6, 7);
  c.FillShape(RoundRect(196, 436, 356, 448, 3), Solid(Hex(0x000000, 0.3f)), 6);
  item::Lit(c, RoundRect(192, 432, 352, 446, 3), Hex(0x6a3a24), 2);
  // No other anchor among them: the one charm of its kind is the one sought.
  Ware(c, item::CellarKey, 212, 438, 30, 18, Hex(0xb89048), 0.95f);
  Starfish(c, 256, 428, 9, Hex(0xc87a4a), 0.6f);
  Float(c, 340, 430, 7, Hex(0x4a8aa0));
  c.FillShape(Circle(236, 428, 7), Radial(234, 425, 10, Hex(0xf0d890), Hex(0x8a6a20)));  // a bell
  c.FillShape(Rect(235, 418, 237, 422), Solid(Hex(0x5a4a20)));
  Crate(c, 140, 416, 186, 446, Hex(0x9a7048));
  Float(c, 152, 412, 9, Hex(0x4a9a8a));
  Float(c, 172, 410, 8, Hex(0x8a6ab0));
}

void Ironmonger(Canvas& c) {
  // The shelf: pots, tins and jugs, the one kettle and the one oil can among them (both
  // sought, neither painted).
  Pot(c, 426, 274, 38, 30, Hex(0x5a5a60));
  Tin(c, 530, 274, 22, 32, Hex(0x7a3a30), Hex(0xe0d0a0));
  Tin(c, 552, 274, 18, 24, Hex(0x2a5a7a), Hex(0xf0e0c0));
  Jug(c, 648, 274, 30, 40, Hex(0xc89a6a));
  Tin(c, 684, 274, 22, 28, Hex(0x4a6a3a), Hex(0xe8d8b0));
  // Pans and ladles hung from the shelf.
  Pan(c, 440, 286, 16, Hex(0x4a4a50));
  Ladle(c, 520, 286, 36, Hex(0x9a9aa0));
  Ladle(c, 540, 286, 28, Hex(0xb87333));
  Pan(c, 590, 286, 13, Hex(0xa86a3a));
  Pan(c, 690, 286, 15, Hex(0x5a5a62));
  // The counter: a tool box, nails in a jar; bottles, jars and a copper pot about the lamp
  // glass, the one glass chimney in the market (no lamp stands there to carry another).
  Crate(c, 420, 376, 500, 406, Hex(0x3a4a5a));
  c.FillShape(Capsule(432, 372, 470, 366, 2.2f), Solid(Hex(0x6a4a2a)));  // a hammer's haft
  item::Lit(c, RoundRect(466, 360, 482, 372, 2), Hex(0x5a5a60), 2);
  Jar(c, 520, 406, 24, 30, Hex(0xe0e8e8), Hex(0x6a6a70));
  Bottle(c, 550, 406, 16, 44, Hex(0x2a6a4a));
  Jar(c, 580, 406, 24, 34, Hex(0xe8e0c8), Hex(0xb89a5a));
  Bottle(c, 608, 406, 14, 38, Hex(0x7a4a2a));
  Jug(c, 700, 406, 26, 36, Hex(0xd8c8a8));
  Pot(c, 624, 406, 22, 18, Hex(0xb87333));
}

// A bunch of herbs hung head down from a hook: stalks tied with twine above, the leaves
// spreading below, lit from the left.
void HerbBunch(Canvas& c, float x, float top, Rgba leaf, uint32_t seed) {
  Cord(c, x, top, top + 10);
  for (float dx : {-3.0f, 0.0f, 3.0f})
    c.FillShape(Capsule(x + dx * 0.4f, top + 10, x + dx, top + 20, 0.9f), Solid(Hex(0x6a7a3a)));
  const Shape bunch = Union(Union(Ellipse(x, top + 30, 9, 13), Ellipse(x - 5, top + 36, 6, 9)),
                            Ellipse(x + 5, top + 37, 6, 9));
  c.FillShape(Offset(bunch, 3, 3), Solid(Hex(0x000000, 0.35f)), 4);
  Leaves(c, bunch, leaf, seed);
  c.FillShape(bunch, [=](float px, float py) {
    const float t = (px - x + 10) / 20;  // dark on the side away from the light
    return Hex(0x000000, std::clamp(0.35f * t + 0.12f * (py - top - 20) / 26, 0.0f, 0.5f));
  });
  c.FillShape(Ellipse(x - 4, top + 26, 3, 6), Solid(Fade(Shade(leaf, 1.6f), 0.35f)), 2);
  item::Lit(c, RoundRect(x - 4, top + 14, x + 4, top + 18, 1.5f), Hex(0xc8a870), 1);
}

// A slate of prices in a wooden frame, chalk smudged over it.
void Chalkboard(Canvas& c, float x0, float y0, float x1, float y1) {
  c.FillShape(Rect(x0 + 4, y0 + 5, x1 + 4, y1 + 5), Solid(Hex(0x000000, 0.4f)), 5);
  item::Lit(c, RoundRect(x0, y0, x1, y1, 3), Hex(0x7a5432), 2);
  c.FillShape(Rect(x0 + 6, y0 + 6, x1 - 6, y1 - 6), [=](float x, float y) {
    const float smudge = 0.8f + 0.5f * Fbm(x / 9, y / 5, 151u, 3);
    const float lit = 1.15f - 0.3f * (x - x0) / (x1 - x0);
    return Shade(Hex(0x2a3430), smudge * lit);
  });
  c.FillShape(Rect(x0 + 6, y0 + 6, x1 - 6, y0 + 9), Solid(Hex(0x000000, 0.35f)), 2);  // the frame's shade
  // Prices in chalk: a word and a figure on each line.
  float y = y0 + 14;
  for (int i = 0; i < 3; ++i, y += 12) {
    const float len = i == 1 ? 26.0f : 34.0f;
    for (float t = 0; t < len; t += 1.5f)
      c.FillShape(Circle(x0 + 12 + t, y + 1.2f * std::sin(t * 0.9f + static_cast<float>(i)), 0.9f),
                  Solid(Hex(0xe8e8e0, 0.75f)));
    c.FillShape(Subtract(Circle(x1 - 18, y, 3), Circle(x1 - 18, y, 1.8f)), Solid(Hex(0xe8e8e0, 0.75f)));
  }
  c.FillShape(Rect(x0 + 8, y1 - 10, x1 - 8, y1 - 7), Solid(Hex(0x5a3a20)));  // the chalk ledge
  c.FillShape(RoundRect(x0 + 16, y1 - 12, x0 + 26, y1 - 9, 1.2f), Solid(Hex(0xf4f0e8)));
}

void FruitStall(Canvas& c) {
  // The shelf: a crate heaped with oranges (the apple among them; its front boards are a
  // piece of their own), pears and plums beside.
  c.FillShape(Rect(756, 182, 856, 220), Solid(Shade(Hex(0xa07448), 0.5f)));
  FruitHeap(c, 758, 854, 216, 170, Hex(0xe89030), 9, 11);
  FruitHeap(c, 858, 934, 220, 196, Hex(0x8a6a48), 7, 13);  // walnuts
  FruitHeap(c, 870, 920, 196, 180, Hex(0x6a3a6a), 8, 17);
  // Onions and garlic hung from the stall's posts.
  for (float x : {770.0f, 924.0f})
    for (int i = 0; i < 5; ++i) {
      const float y = 246 + static_cast<float>(i) * 13;
      c.FillShape(Circle(x + (i % 2 ? 4.0f : -4.0f), y, 7),
                  Radial(x - 3, y - 3, 10, Hex(0xe0a860), Hex(0x8a5a2a)));
    }
  // The counter: a basket of plums, a scale with lemons, cabbages. Plums, not apples: the
  // one apple among them is the one sought, never one of a heap.
  FruitHeap(c, 846, 914, 488, 448, Hex(0x4a2a5a), 8, 19);
  c.FillShape(Rect(796, 452, 798, 490), Solid(Hex(0x3a3a3a)));  // the scale
  item::Lit(c, Ellipse(797, 452, 22, 5), Hex(0xb89048), 2);
  FruitHeap(c, 780, 814, 450, 438, Hex(0xc8a040), 5, 23);
  for (float x : {776.0f, 820.0f}) Leaves(c, Circle(x, 478, 12), Hex(0x7aa848), 29u + static_cast<uint32_t>(x));
  // The back boards: a slate of prices, bunches of herbs and dried flowers.
  Chalkboard(c, 800, 300, 880, 356);
  for (float x : {806.0f, 838.0f, 870.0f})
    HerbBunch(c, x, 246, x == 838.0f ? Hex(0x9a6ab0) : Hex(0x6a9a4a), 111u + static_cast<uint32_t>(x));

}

void Street(Canvas& c) {
  // Barrels, sacks, crates and baskets on the cobbles, back to front; each stands whole
  // above the status board's edge.
  Barrel(c, 160, 612, 70, 84, Hex(0x8a5a2e));
  Sack(c, 300, 612, 80, 72, Hex(0xcdb58a));
  Sack(c, 362, 612, 66, 56, Hex(0xbfa57a));
  FruitHeap(c, 426, 514, 578, 548, Hex(0x5a8a3a), 11, 31);  // cabbages
  Crate(c, 420, 568, 520, 612, Hex(0x9a7048));
  Barrel(c, 640, 612, 70, 84, Hex(0x7a4a26));
  Basket(c, 716, 612, 60, 30, Hex(0xb89050));
  FruitHeap(c, 692, 740, 588, 572, Hex(0xc89050), 7, 37);  // bread rolls
  Flowers(c, 880, 612, 50, 56, Hex(0xe8c040), 41u);
  Jug(c, 926, 612, 30, 40, Hex(0xa86a40));
  Basket(c, 60, 612, 62, 32, Hex(0xc0a060));
  FruitHeap(c, 36, 84, 586, 572, Hex(0xc8a070), 7, 43);  // onions
}

// Flags on a string strung across the street above the stalls.
void Bunting(Canvas& c, float x0, float y0, float x1, float y1, float sag) {
  const Rgba flags[] = {Hex(0xc84040), Hex(0xf0c040), Hex(0x3a7ab0), Hex(0x4a9a5a), Hex(0xf4ece0)};
  auto at = [=](float t) {
    return std::pair<float, float>{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)};
  };
  for (int i = 0; i < 40; ++i) {
    const auto [ax, ay] = at(static_cast<float>(i) / 40);
    const auto [bx, by] = at(static_cast<float>(i + 1) / 40);
    c.FillShape(Capsule(ax, ay, bx, by, 0.8f), Solid(Hex(0x4a3a2a)));
  }
  for (int i = 1; i < 20; ++i) {
    const auto [ax, ay] = at((static_cast<float>(i) - 0.3f) / 20);
    const auto [bx, by] = at((static_cast<float>(i) + 0.3f) / 20);
    const Shape flag = Polygon({ax, ay, bx, by, (ax + bx) / 2, (ay + by) / 2 + 20});
    c.FillShape(Offset(flag, 2, 3), Solid(Hex(0x000000, 0.2f)), 3);
    item::Lit(c, flag, flags[i % 5], 2);
  }
}

// A life ring hung on a nail.
void LifeRing(Canvas& c, float cx, float cy, float r) {
  c.FillShape(Circle(cx + 3, cy + 4, r), Solid(Hex(0x000000, 0.3f)), 5);
  const Shape ring = Subtract(Circle(cx, cy, r), Circle(cx, cy, r * 0.55f));
  c.FillShape(ring, [=](float x, float y) {
    const float a = std::atan2(y - cy, x - cx);
    const bool red = static_cast<int>(std::floor((a + kPi) / (kPi / 2))) % 2 == 0;
    const float lit = 1.15f - 0.35f * ((x - cx) + (y - cy)) / (2 * r);
    return Shade(red ? Hex(0xc83a32) : Hex(0xf0ece0), lit);
  });
  c.FillShape(Subtract(Circle(cx, cy, r * 0.8f), Circle(cx, cy, r * 0.76f)), Solid(Hex(0x8a7a5a, 0.6f)));
}

void Bucket(Canvas& c, float cx, float top, float w, float h) {
  Cord(c, cx, top - 10, top - 2);
  c.FillShape(Subtract(Ellipse(cx, top, w * 0.5f, h * 0.4f), Ellipse(cx, top, w * 0.44f, h * 0.34f)),
              Solid(Hex(0x5a5a5a)));
  item::Turned(c, Polygon({cx - w / 2, top, cx + w / 2, top, cx + w * 0.38f, top + h, cx - w * 0.38f, top + h}),
               Hex(0xa0a8b0), cx - w / 2, cx + w / 2);
  for (float v : {0.3f, 0.75f})
    c.FillShape(Rect(cx - w * (0.5f - 0.12f * v), top + h * v, cx + w * (0.5f - 0.12f * v), top + h * v + 1.5f),
                Solid(Hex(0x707880)));
}

// The notice board at the right edge that the four doors hang on.
void Board(Canvas& c) {
  Raised(c, Rect(972, 30, 990, 700), Linear(972, 0, Hex(0x8a5a30), 990, 0, Hex(0x4a2a14)), 5);
  Raised(c, RoundRect(950, 62, 1014, 372, 4), Linear(0, 62, Hex(0x7a5232), 0, 372, Hex(0x5a3a20)), 6);
  c.FillShape(Subtract(RoundRect(950, 62, 1014, 372, 4), RoundRect(956, 68, 1008, 366, 2)),
              Solid(Hex(0x3a2412)));
  // Faded bills pinned between the doors.
  for (float y : {150.0f, 230.0f, 310.0f})
    c.FillShape(Rect(960, y - 6, 1004, y - 2), Solid(Hex(0xe8dcc0, 0.5f)));
}

}  // namespace

Canvas MarketPicture(const AssetArgs& args) {
  if (args.Has("part")) {
    const std::string part = args.Choice(
        "part", {"rope", "crate_front", "basket_front", "jar", "bottle", "tin", "float", "jug"});
    return place::MarketPart(part, args.Int("w", 64, 8, 512), args.Int("h", 64, 8, 512));
  }
  Canvas c(1024, 768);
  Houses(c);
  Bunting(c, -10, 30, 1030, 22, 26);
  Cobbles(c, 520);
  Stall(c, 40, 340, 70, 200, 446, Hex(0xb03a3a), Hex(0x8b5a2b));
  Stall(c, 400, 720, 150, 274, 406, Hex(0x3a7a4a), Hex(0x7a5232));
  Stall(c, 756, 940, 110, 220, 490, Hex(0x2e5e9e), Hex(0x9a6438));
  ShellStall(c);
  Ironmonger(c);
  FruitStall(c);
  Street(c);
  MarketWares(c);
  // The counters' fronts: a life ring, pails and a broom, crates of lemons at the foot.
  LifeRing(c, 96, 504, 24);
  Cord(c, 200, 470, 484);
  Float(c, 200, 494, 10, Hex(0x4a9a8a));
  Bucket(c, 470, 444, 34, 36);
  Bucket(c, 520, 450, 28, 30);
  c.FillShape(Capsule(676, 420, 650, 516, 2), Solid(Hex(0x8a5a30)));  // a broom
  c.FillShape(Polygon({640, 488, 664, 488, 662, 518, 636, 518}), Solid(Hex(0xc8a868)));
  FruitHeap(c, 766, 838, 574, 550, Hex(0xf0d040), 6, 131);
  Crate(c, 760, 564, 844, 600, Hex(0xa07448));
  Board(c);
  return c;
}

Canvas place::MarketPart(const std::string& part, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (part == "rope") {
    RopeCoil(c, fw / 2 - 2, fh * 0.56f, fw / 2 - 4, fh * 0.4f, Hex(0xc8a870));
  } else if (part == "crate_front") {
    // The fruit crate's front boards, the apple heaped behind them.
    Crate(c, 0, 0, fw - 5, fh - 5, Hex(0xa07448));
  } else if (part == "basket_front") {
    Basket(c, fw / 2, fh - 2, fw - 4, fh - 6, Hex(0xc8a060));
  } else if (part == "jar") {
    Jar(c, fw / 2, fh - 3, fw - 6, fh - 6, Hex(0xd8f0f0), Hex(0x6ab8c0));
  } else if (part == "bottle") {
    Bottle(c, fw / 2, fh - 3, fw - 6, fh - 4, Hex(0x3a7a5a));
  } else if (part == "float") {
    Float(c, fw / 2 - 1, fh / 2 - 1, std::min(fw, fh) / 2 - 2, Hex(0x6a9a8a));
  } else if (part == "jug") {
    Jug(c, fw / 2, fh - 2, fw - 4, fh - 4, Hex(0xb07a4a));
  } else {
    Tin(c, fw / 2, fh - 2, fw - 4, fh - 4, Hex(0x8a3a2a), Hex(0xe8d8b0));
  }
  return c;
}

}  // namespace assetgen
