// The market's crowd of wares: what fills the stalls' shelves, counters and posts and the
// street round the things the player seeks, so that each of those stands among many things
// of its trade, not alone on a bare board. Drawn over the stalls' first wares, overlapping
// them. Nothing here is a shell, an anchor, a kettle, a lamp glass, an apple, a teacup, a
// candle, a lantern or an oil can: the one to find is never in doubt.
#include <cmath>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen {

namespace {

using namespace place;

// A branch of red coral standing on its foot.
void Coral(Canvas& c, float cx, float base, float h, Rgba colour) {
  const float arms[][4] = {{0, 0, 0, -0.7f},
                           {0, -0.35f, -0.3f, -0.8f},
                           {0, -0.3f, 0.32f, -0.95f},
                           {-0.15f, -0.55f, -0.45f, -1},
                           {0.16f, -0.6f, 0.2f, -1}};
  for (const auto& a : arms)
    c.FillShape(
        Capsule(cx + a[0] * h, base + a[1] * h, cx + a[2] * h, base + a[3] * h, h * 0.06f),
        Linear(cx - h * 0.5f, 0, Shade(colour, 1.2f), cx + h * 0.5f, 0, Shade(colour, 0.6f)));
}

// A sea urchin: a dark round body bristling with spines.
void Urchin(Canvas& c, float cx, float cy, float r, Rgba colour) {
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * kPi / 8;
    c.FillShape(Capsule(cx, cy, cx + std::cos(a) * r * 1.5f, cy + std::sin(a) * r * 1.3f, 0.6f),
                Solid(Shade(colour, 0.7f)));
  }
  c.FillShape(Circle(cx, cy, r), Radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.4f, Shade(colour, 1.3f),
                                        Shade(colour, 0.5f)));
}

// A sponge, a soft yellow lump pitted with holes.
void Sponge(Canvas& c, float cx, float base, float w, float h) {
  const Shape body = Union(Ellipse(cx, base - h * 0.45f, w * 0.5f, h * 0.45f),
                           Ellipse(cx - w * 0.2f, base - h * 0.7f, w * 0.3f, h * 0.3f));
  c.FillShape(body, [=](float x, float y) {
    const float pit = ValueNoise(x / 2.2f, y / 2.2f, 83u);
    return Shade(Hex(0xd8b860),
                 (pit > 0.72f ? 0.6f : 1.0f) * (1.15f - 0.4f * (x - cx + w / 2) / w));
  });
}

// A dried fish hung by its tail, silver-brown, head down.
void DriedFish(Canvas& c, float x, float top, float len) {
  Cord(c, x, top, top + 6);
  c.FillShape(Polygon({x - 5, top + 6, x + 5, top + 6, x, top + 12}), Solid(Hex(0x8a7a5a)));
  c.FillShape(Ellipse(x, top + 12 + len / 2, len * 0.16f, len / 2),
              Linear(x - len * 0.16f, 0, Hex(0xc8c0a8), x + len * 0.16f, 0, Hex(0x6a5e48)));
  c.FillShape(Circle(x - 1, top + 8 + len, 1.2f), Solid(Hex(0x1a1a1a)));
}

// A shallow bowl seen a little from above, heaped with small things of one kind.
void HeapedBowl(Canvas& c, float cx, float base, float w, Rgba bowl, Rgba heap, uint32_t seed) {
  FruitHeap(c, cx - w * 0.42f, cx + w * 0.42f, base - w * 0.18f, base - w * 0.4f, heap, w * 0.09f,
            seed);
  c.FillShape(Intersect(Ellipse(cx, base - w * 0.2f, w * 0.5f, w * 0.24f),
                        Rect(cx - w, base - w * 0.2f, cx + w, base + 2)),
              Linear(cx - w / 2, 0, Shade(bowl, 1.2f), cx + w / 2, 0, Shade(bowl, 0.55f)));
}

// A funnel of tin, spout down.
void Funnel(Canvas& c, float cx, float base, float w, float h, Rgba metal) {
  c.FillShape(Polygon({cx - w / 2, base - h, cx + w / 2, base - h, cx + w * 0.1f, base - h * 0.4f,
                       cx - w * 0.1f, base - h * 0.4f}),
              Linear(cx - w / 2, 0, Shade(metal, 1.3f), cx + w / 2, 0, Shade(metal, 0.55f)));
  c.FillShape(Rect(cx - w * 0.08f, base - h * 0.4f, cx + w * 0.08f, base),
              Solid(Shade(metal, 0.7f)));
  c.FillShape(Ellipse(cx, base - h, w / 2, 2), Solid(Shade(metal, 0.45f)));
}

// A copper mould, fluted, standing on its rim.
void Mould(Canvas& c, float cx, float base, float w, float h, Rgba metal) {
  const Shape body = Intersect(Ellipse(cx, base, w / 2, h), Rect(cx - w, base - h, cx + w, base));
  c.FillShape(body, [=](float x, float) {
    const float flute = 0.85f + 0.2f * std::cos((x - cx) / w * kPi * 6);
    return Shade(metal, flute * (1.25f - 0.6f * (x - cx + w / 2) / w));
  });
  c.FillShape(Circle(cx, base - h + 2, 2.5f), Solid(Shade(metal, 1.4f)));
}

// A padlock, its shackle up.
void Padlock(Canvas& c, float cx, float base, float w) {
  c.FillShape(Subtract(Ellipse(cx, base - w * 0.9f, w * 0.32f, w * 0.4f),
                       Ellipse(cx, base - w * 0.9f, w * 0.2f, w * 0.28f)),
              Solid(Hex(0x8a8a90)));
  item::Lit(c, RoundRect(cx - w / 2, base - w * 0.75f, cx + w / 2, base, 2), Hex(0x5a5a62), 1.5f);
  c.FillShape(Circle(cx, base - w * 0.4f, 1.5f), Solid(Hex(0x101010)));
}

// A coil of wire: loops of thin grey round a hollow.
void WireCoil(Canvas& c, float cx, float cy, float r) {
  for (int i = 0; i < 6; ++i) {
    const float o = static_cast<float>(i) * 0.8f;
    c.FillShape(
        Subtract(Ellipse(cx + o, cy, r, r * 0.45f), Ellipse(cx + o, cy, r - 1, r * 0.45f - 1)),
        Solid(Shade(Hex(0x9a9aa0), 0.7f + 0.06f * static_cast<float>(i))));
  }
}

// A string of red peppers or garlic bulbs down a post.
void Strand(Canvas& c, float x, float top, int count, float step, Rgba colour, bool long_) {
  Cord(c, x, top, top + step * static_cast<float>(count));
  for (int i = 0; i < count; ++i) {
    const float y = top + 6 + step * static_cast<float>(i), dx = i % 2 ? 3.0f : -3.0f;
    const Shape s = long_ ? Capsule(x + dx, y - 4, x + dx * 2, y + 7, 2.4f) : Circle(x + dx, y, 5);
    c.FillShape(s, Radial(x + dx - 2, y - 2, 9, Shade(colour, 1.25f), Shade(colour, 0.55f)));
  }
}

// Leeks or carrots lying in a bundle, green or feathery tops to one side.
void Bundle(Canvas& c, float x0, float y, float len, Rgba root, Rgba top, float slope) {
  for (int i = 0; i < 5; ++i) {
    const float dy = static_cast<float>(i) * 3, dx = static_cast<float>(i % 2) * 3;
    c.FillShape(Capsule(x0 + dx, y + dy, x0 + dx + len * 0.55f, y + dy + slope, 2.4f),
                Solid(Shade(root, 0.8f + 0.08f * static_cast<float>(i))));
    c.FillShape(
        Capsule(x0 + dx + len * 0.55f, y + dy + slope, x0 + dx + len, y + dy + slope * 2 - 4, 1.8f),
        Solid(Shade(top, 0.8f + 0.07f * static_cast<float>(i))));
  }
}

// A cartwheel leaning on something: rim, hub and spokes.
void Wheel(Canvas& c, float cx, float cy, float r, Rgba wood) {
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 6;
    c.FillShape(Capsule(cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r,
                        cy + std::sin(a) * r, 1.6f),
                Solid(Shade(wood, 0.8f)));
  }
  c.FillShape(Subtract(Circle(cx, cy, r), Circle(cx, cy, r - 4)),
              Linear(cx - r, 0, Shade(wood, 1.2f), cx + r, 0, Shade(wood, 0.55f)));
  c.FillShape(Circle(cx, cy, 4), Solid(Shade(wood, 0.6f)));
}

void SeaWares(Canvas& c) {
  // The shelf: coral, urchins and a sponge about the shell, bottles and a rolled chart about
  // the candle, the second row behind the first.
  Bottle(c, 104, 200, 12, 30, Hex(0x6a5a3a));
  Coral(c, 160, 200, 34, Hex(0xd0604a));
  Urchin(c, 112, 194, 5, Hex(0x5a3a6a));
  Sponge(c, 170, 200, 22, 18);
  Ware(c, item::Scroll, 262, 200, 34, 14, Hex(0xd8c8a0), 0.9f);
  Urchin(c, 232, 195, 4, Hex(0x3a4a5a));
  Coral(c, 294, 200, 24, Hex(0xe8a080));
  Float(c, 330, 192, 8, Hex(0x8ab0a0));
  RopeCoil(c, 84, 194, 10, 6, Hex(0xb89868));
  // The net: more floats, dried fish and a net bag of corks about the lantern's cord.
  for (float x : {170.0f, 190.0f, 212.0f}) DriedFish(c, x, 226, 30 + std::fmod(x, 7.0f));
  const float floats[][3] = {{264, 300, 9}, {318, 324, 10}, {284, 352, 8}, {70, 300, 9},
                             {180, 360, 9}, {330, 270, 7},  {258, 340, 6}};
  const Rgba tones[] = {Hex(0x6a9a8a), Hex(0x7a8ab0), Hex(0x9ab07a), Hex(0x5a8aa0)};
  for (int i = 0; i < 7; ++i) Float(c, floats[i][0], floats[i][1], floats[i][2], tones[i % 4]);
  Cord(c, 322, 224, 276);
  FruitHeap(c, 306, 338, 300, 278, Hex(0xb08a58), 5, 57);  // a net bag of corks
  c.FillShape(Rect(306, 278, 338, 300), [](float x, float y) {
    const float u = std::fmod(x + y, 6.0f), v = std::fmod(x - y + 600, 6.0f);
    return (u < 0.8f || v < 0.8f) ? Hex(0x6a5a3a, 0.8f) : Hex(0, 0);
  });
  Starfish(c, 240, 290, 10, Hex(0xc86a4a), 0.7f);
  // The counter: a box of hooks and a tall bottle behind the charms' tray; on it a compass,
  // sea glass, a reel of line and a tin of hooks.
  Crate(c, 262, 400, 306, 434, Hex(0x7a5a3a));
  Bottle(c, 324, 434, 14, 44, Hex(0x3a6a5a));
  Jar(c, 244, 434, 18, 26, Hex(0xd8e8e8), Hex(0x7a8a9a));
  HeapedBowl(c, 262, 444, 26, Hex(0x7a5a3a), Hex(0x8ab8a8), 61u);
  c.FillShape(Circle(282, 436, 8), Radial(280, 434, 9, Hex(0xe8d090), Hex(0x7a5a20)));
  c.FillShape(Circle(282, 436, 5.5f), Solid(Hex(0xf0ece0)));
  c.FillShape(Capsule(279, 439, 285, 433, 0.8f), Solid(Hex(0xb03030)));
  Tin(c, 200, 446, 16, 14, Hex(0x5a6a7a), Hex(0xd8c8a0));
  c.FillShape(Circle(338, 440, 7), Radial(336, 438, 8, Hex(0x9a7a5a), Hex(0x4a3a2a)));
  c.FillShape(Circle(338, 440, 3), Solid(Hex(0xd8c8a0)));
  Coral(c, 316, 444, 20, Hex(0xc84a4a));
  Urchin(c, 300, 440, 4, Hex(0x6a4a3a));
  Sponge(c, 128, 446, 20, 14);
  FruitHeap(c, 46, 70, 446, 436, Hex(0x3a3a4a), 4, 67);  // more mussels
}

void IronWares(Canvas& c) {
  // The shelf: a copper mould and pans about the oil can, tin pots and a funnel about the
  // kettle, stacked plates, a mortar.
  Pot(c, 500, 274, 26, 22, Hex(0x4a4a52));
  Mould(c, 574, 274, 26, 18, Hex(0xb06a36));
  Pot(c, 622, 274, 24, 20, Hex(0x9a5a2a));
  Funnel(c, 450, 274, 18, 24, Hex(0x9aa0a6));
  Jug(c, 704, 274, 16, 22, Hex(0x8a6a4a));
  for (int i = 0; i < 5; ++i)  // a stack of tin plates
    c.FillShape(Ellipse(668, 272 - static_cast<float>(i) * 3, 14, 3.5f),
                Linear(654, 0, Hex(0xc8ccd0), 682, 0, Hex(0x6a6e74)));
  Tin(c, 418, 274, 14, 20, Hex(0x3a5a4a), Hex(0xe0d0a0));
  Mould(c, 540, 274, 18, 12, Hex(0x9a6a3a));
  // Hung from the shelf: a sieve, a skimmer, tongs and a small copper pan.
  for (float x : {470.0f, 612.0f, 660.0f}) {
    c.FillShape(Capsule(x, 286, x, 292, 0.8f), Solid(Hex(0x3a2a1a)));
    c.FillShape(Circle(x, 286, 2), Solid(Hex(0x6a6a6a)));
  }
  c.FillShape(Capsule(470, 292, 470, 306, 1.4f), Solid(Hex(0x7a7a80)));
  c.FillShape(Circle(470, 318, 12), [](float x, float y) {
    return (std::fmod(x + 200, 3.0f) < 1 || std::fmod(y, 3.0f) < 1) ? Hex(0x8a8a90)
                                                                    : Hex(0x2a2a2e, 0.6f);
  });
  c.FillShape(Capsule(612, 292, 612, 322, 1.2f), Solid(Hex(0x9a9aa0)));
  c.FillShape(Ellipse(612, 328, 7, 5), Solid(Hex(0xa0a0a6)));
  c.FillShape(Union(Capsule(660, 292, 655, 330, 1.3f), Capsule(660, 292, 666, 330, 1.3f)),
              Solid(Hex(0x5a5a60)));
  // The counter: a bowl of nails, a padlock, wire, tins and a funnel about the cup and the
  // lamp glass.
  HeapedBowl(c, 492, 406, 30, Hex(0x6a6a70), Hex(0x8a8a8a), 71u);
  Padlock(c, 474, 404, 14);
  WireCoil(c, 536, 398, 10);
  Tin(c, 640, 406, 16, 22, Hex(0x2a4a6a), Hex(0xe8d8b0));
  Funnel(c, 688, 406, 20, 26, Hex(0xa0a6ac));
  Jar(c, 652, 406, 18, 24, Hex(0xe0e8e8), Hex(0x8a7a5a));
  Bottle(c, 596, 406, 12, 32, Hex(0x3a5a3a));
  Tin(c, 712, 406, 14, 18, Hex(0x7a3a30), Hex(0xe0d0a0));
  c.FillShape(Capsule(440, 402, 470, 396, 1.6f), Solid(Hex(0x7a7a80)));  // a file
}

void FruitWares(Canvas& c) {
  // The shelf: pears and grapes beside the oranges, peppers and garlic down the posts.
  FruitHeap(c, 880, 932, 220, 202, Hex(0xc8c050), 7, 73);
  for (float dx : {0.0f, 5.0f, 10.0f, 2.0f, 8.0f, 5.0f})
    c.FillShape(Circle(860 + dx, 204 + (dx > 6 ? 6.0f : 0.0f) + (dx == 5 ? 10.0f : 0.0f), 3.4f),
                Radial(858 + dx, 202, 5, Hex(0x9a7ab0), Hex(0x3a2a4a)));
  Strand(c, 784, 236, 6, 11, Hex(0xc83a2a), true);
  Strand(c, 910, 236, 5, 12, Hex(0xe8e0c8), false);
  // The counter: leeks, carrots, mushrooms in a bowl, more plums and figs about the apple in
  // the basket, a pumpkin at the end.
  Bundle(c, 764, 470, 50, Hex(0xe8e8d0), Hex(0x4a8a3a), -3);
  Bundle(c, 812, 482, 40, Hex(0xe07a2a), Hex(0x5a9a3a), 2);
  HeapedBowl(c, 832, 490, 28, Hex(0x8a6a48), Hex(0xc8b090), 79u);
  FruitHeap(c, 896, 936, 490, 462, Hex(0x6a2a4a), 7, 89);  // figs
  FruitHeap(c, 856, 900, 478, 456, Hex(0x5a2a5a), 7, 97);
  c.FillShape(Ellipse(930, 478, 14, 11), Radial(926, 474, 16, Hex(0xe89040), Hex(0x8a4a1a)));
  c.FillShape(Capsule(930, 467, 932, 462, 1.5f), Solid(Hex(0x4a6a2a)));
}

void StreetWares(Canvas& c) {
  // On the cobbles: a cartwheel, sacks, a crate of fish, nets, a broom, a pail of flowers.
  Wheel(c, 704, 570, 28, Hex(0x7a5232));
  Sack(c, 262, 612, 50, 44, Hex(0xb8a070));
  Crate(c, 680, 584, 740, 612, Hex(0x6a5a48));
  for (float x : {690.0f, 706.0f, 722.0f})
    c.FillShape(Ellipse(x, 582, 8, 3), Linear(x - 8, 0, Hex(0xd0d4d8), x + 8, 0, Hex(0x6a7078)));
  RopeCoil(c, 130, 598, 22, 9, Hex(0x8a7a5a));
  c.FillShape(Polygon({846, 572, 874, 572, 870, 600, 850, 600}),
              Linear(846, 0, Hex(0xb0b8c0), 874, 0, Hex(0x5a6068)));
  Flowers(c, 860, 574, 34, 30, Hex(0xd04a6a), 101u);
  Basket(c, 780, 612, 40, 22, Hex(0xa08050));
  FruitHeap(c, 764, 796, 594, 582, Hex(0x8a6a3a), 5, 103);  // potatoes
}

// A lobster pot: a wicker dome on a flat base, its mouth dark.
void LobsterPot(Canvas& c, float cx, float base, float w, float h) {
  const Shape dome = Intersect(Ellipse(cx, base, w / 2, h), Rect(cx - w, base - h, cx + w, base));
  c.FillShape(Offset(dome, 3, 2), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(dome, [=](float x, float y) {
    const bool rib = std::fmod(x - cx + w, w / 6) < 1.6f || std::fmod(base - y, 5.0f) < 1.0f;
    return Shade(Hex(0xb08850), (rib ? 0.6f : 1.0f) * (1.2f - 0.5f * (x - cx + w / 2) / w));
  });
  c.FillShape(Ellipse(cx - w * 0.12f, base - h * 0.45f, w * 0.14f, h * 0.18f),
              Solid(Hex(0x2a1a0a, 0.85f)));
}

// Under the counters and between the stalls: a net draped with floats over the sea stall's
// front, crates stacked in the gap, a saw, a chain and a washboard on the ironmonger's.
void CounterFronts(Canvas& c) {
  c.FillShape(Polygon({128, 452, 336, 452, 330, 492, 240, 506, 134, 488}), [](float x, float y) {
    const float u = std::fmod(x + y * 0.6f, 9.0f), v = std::fmod(x - y * 0.6f + 900, 9.0f);
    return (u < 1.1f || v < 1.1f) ? Hex(0xc8b890, 0.8f) : Hex(0, 0);
  });
  for (float x : {160.0f, 236.0f, 300.0f}) Float(c, x, 480 + std::fmod(x, 11.0f), 8, Hex(0x7aa090));
  Crate(c, 346, 556, 398, 612, Hex(0x8a6a44));
  Crate(c, 350, 506, 394, 556, Hex(0x7a5a3a));
  Basket(c, 372, 506, 40, 20, Hex(0xb89858));
  FruitHeap(c, 356, 388, 490, 478, Hex(0xc8a860), 5, 109);  // bread rolls
  LobsterPot(c, 408, 612, 40, 30);
  // The ironmonger's front: a saw hung by its handle, a chain in loops, a washboard.
  c.FillShape(Polygon({560, 430, 612, 430, 612, 444, 560, 452}),
              Linear(0, 430, Hex(0xc8ccd0), 0, 452, Hex(0x6a6e74)));
  item::Lit(c, RoundRect(608, 424, 626, 450, 4), Hex(0x8a5a30), 1.5f);
  for (int i = 0; i < 12; ++i) {
    const float y = 428 + static_cast<float>(i) * 5;
    c.FillShape(Subtract(Ellipse(420 + (i % 2 ? 1.0f : 0.0f), y, 3, 3.5f),
                         Ellipse(420 + (i % 2 ? 1.0f : 0.0f), y, 1.5f, 2)),
                Solid(Hex(0x5a5a60)));
  }
  item::Lit(c, RoundRect(680, 430, 708, 486, 3), Hex(0x9a7048), 1.5f);
  for (float y = 440; y < 480; y += 4)
    c.FillShape(Rect(684, y, 704, y + 1.6f), Solid(Hex(0xb8bcc0)));
}

}  // namespace

void place::MarketWares(Canvas& c) {
  SeaWares(c);
  IronWares(c);
  FruitWares(c);
  CounterFronts(c);
  StreetWares(c);
}

}  // namespace assetgen
