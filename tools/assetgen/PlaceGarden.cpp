// The garden: one hedge before the trees in both halves, but two gardens below it, kept by
// different hands. The left is a family's lawn (a bench, a laid table, a picnic, a
// wheelbarrow, tools and tulips); the right a quieter one (a stone wall, a pedestal, a
// deckchair, a beehive, croquet hoops, a lily pond, sunflowers). Only the twins to find
// stand in both: nothing painted in one half (a pot, a jar, a lantern on a stake, a book, a
// butterfly) has its like in the other, and no painted thing is of a kind the level asks
// for. Each half lays the settings of its own twins: a bed the lamp post stands in, a seat
// the books lie on, a stand the candle is on. What stands before an object is a piece of
// its own ("part="), and each half has its own pieces: a shrub, a flower pot, a cushion and
// a picnic basket's rim on the left; a fern, a straw hat, a rock and ivy on the right.
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen {

namespace {

using namespace place;

bool ReadPoint(const AssetArgs& args, const std::string& key, float& x, float& y) {
  if (!args.Has(key)) return false;
  const std::string text = args.Text(key, "");
  int px = 0, py = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d%c", &px, &py, &tail) != 2)
    throw AssetError("'" + key + "' must be X,Y, not '" + text + "'");
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  return true;
}

void FlowerPot(Canvas& c, float cx, float base, float w, float h, Rgba bloom, uint32_t seed) {
  Flowers(c, cx, base - h * 0.55f, w * 1.1f, h * 0.7f, bloom, seed);
  Footing(c, cx, base, w * 0.5f);
  const Shape pot = Polygon({cx - w / 2, base - h * 0.55f, cx + w / 2, base - h * 0.55f,
                             cx + w * 0.36f, base, cx - w * 0.36f, base});
  item::Turned(c, pot, Hex(0xc0683a), cx - w / 2, cx + w / 2);
  item::Lit(c, Rect(cx - w / 2 - 1, base - h * 0.6f, cx + w / 2 + 1, base - h * 0.5f), Hex(0xc8764a), 1.5f);
}

void Cushion(Canvas& c, float cx, float cy, float w, float h, Rgba cloth) {
  c.FillShape(Ellipse(cx + 3, cy + 4, w / 2, h / 2), Solid(Hex(0x000000, 0.3f)), 5);
  const Shape body = RoundRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h * 0.42f);
  item::Lit(c, body, cloth, 5);
  for (float k : {-0.25f, 0.0f, 0.25f})
    c.FillShape(Intersect(body, Rect(cx + k * w - 1, cy - h, cx + k * w + 1, cy + h)),
                Solid(Fade(Shade(cloth, 1.4f), 0.5f)));
  c.FillShape(Circle(cx, cy, 2), Solid(Shade(cloth, 0.5f)));
}

void StrawHat(Canvas& c, float cx, float cy, float w) {
  c.FillShape(Ellipse(cx + 3, cy + 3, w / 2, w * 0.16f), Solid(Hex(0x000000, 0.3f)), 4);
  item::Lit(c, Ellipse(cx, cy, w / 2, w * 0.15f), Hex(0xe0c080), 3);
  item::Lit(c, RoundRect(cx - w * 0.24f, cy - w * 0.22f, cx + w * 0.24f, cy + 1, w * 0.1f), Hex(0xd8b470), 3);
  c.FillShape(Rect(cx - w * 0.24f, cy - w * 0.08f, cx + w * 0.24f, cy - w * 0.02f), Solid(Hex(0x3a5a9a)));
}

void Birdbath(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 22);
  item::Turned(c, Polygon({cx - 8, base, cx + 8, base, cx + 5, base - 40, cx - 5, base - 40}),
               Hex(0xb8b0a0), cx - 8, cx + 8);
  item::Lit(c, Ellipse(cx, base - 44, 28, 9), Hex(0xc8c0b0), 3);
  c.FillShape(Ellipse(cx, base - 46, 22, 5), Solid(Hex(0x8ab8d8)));
  c.FillShape(Ellipse(cx - 6, base - 47, 6, 1.5f), Solid(Hex(0xffffff, 0.6f)));
}

void Table(Canvas& c, float cx, float top, float w) {
  // A round garden table in a white cloth, its iron foot below.
  c.FillShape(Ellipse(cx + 8, top + 76, w * 0.5f, 10), Solid(Hex(0x000000, 0.3f)), 8);
  c.FillShape(Capsule(cx, top + 10, cx, top + 70, 3), Solid(Hex(0x2a2a2a)));
  for (float s : {-1.0f, 1.0f}) c.FillShape(Capsule(cx, top + 66, cx + s * 18, top + 76, 2.5f), Solid(Hex(0x2a2a2a)));
  const Shape cloth = Union(Ellipse(cx, top, w / 2, w * 0.12f),
                            Polygon({cx - w / 2, top, cx + w / 2, top, cx + w / 2 + 4, top + 30, cx - w / 2 - 4, top + 30}));
  c.FillShape(cloth, [=](float x, float y) {
    const float fold = 0.9f + 0.1f * std::sin((x - cx) / 5);
    return Shade(Hex(0xf4f0e4), fold * (1.08f - 0.3f * (x - cx + w / 2) / w) * (y > top + 4 ? 0.9f : 1.0f));
  });
  for (float x = cx - w / 2; x < cx + w / 2; x += 8)
    c.FillShape(Circle(x + 4, top + 30, 3), Solid(Hex(0xe8e2d4)));
}

void Bench(Canvas& c, float cx, float seat) {
  c.FillShape(Ellipse(cx + 6, seat + 44, 76, 10), Solid(Hex(0x000000, 0.3f)), 8);
  const Rgba iron = Hex(0x2e3a30), wood = Hex(0x8b5a2b);
  for (float lx : {cx - 62, cx + 54}) {
    c.FillShape(Rect(lx, seat, lx + 8, seat + 40), Solid(iron));
    c.FillShape(Rect(lx, seat - 50, lx + 8, seat), Solid(iron));
  }
  for (float y : {seat - 48, seat - 34, seat - 20}) Plank(c, cx - 66, y, cx + 66, y + 8, Shade(wood, 0.9f));
  Plank(c, cx - 70, seat, cx + 70, seat + 10, wood);
}

void Hedge(Canvas& c, float w, bool left) {
  const Shape hedge = BelowCurve([](float x) { return 70 + 14 * std::sin(x / 37) + 8 * std::sin(x / 11); }, 0, w, 262);
  c.FillShape(hedge, [](float x, float y) {
    const float n = Fbm(x / 9, y / 9, 5u, 4);
    const float lit = 1.1f - 0.35f * (y - 60) / 200;
    return Shade(Hex(0x3f6e35), (0.55f + 0.7f * n) * lit);
  });
  Rng rng(left ? 23 : 29);
  for (int i = 0; i < 260; ++i) {  // leaves catching the light
    const float x = static_cast<float>(rng.Range(0, w)), y = static_cast<float>(rng.Range(84, 250));
    c.FillShape(Ellipse(x, y, 3.5f, 2), Solid(Hex(0x9ac070, 0.3f)), 1.5f);
  }
  // Climbing roses on the hedge.
  const Rgba roses[] = {left ? Hex(0xe05a6a) : Hex(0xf4d070), Hex(0xf0a0b0), Hex(0xffffff)};
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(rng.Range(4, w - 4)), y = static_cast<float>(rng.Range(100, 236));
    const Rgba r = roses[rng.Below(3)];
    c.FillShape(Circle(x, y, 4), Radial(x - 1, y - 1, 5, Shade(r, 1.2f), Shade(r, 0.7f)));
  }
}

void Wheelbarrow(Canvas& c, float cx, float base, bool facingLeft) {
  const float s = facingLeft ? -1.0f : 1.0f;
  Footing(c, cx, base, 46);
  c.FillShape(Capsule(cx - s * 10, base - 22, cx - s * 62, base - 40, 2.5f), Solid(Hex(0x6a4a2a)));
  c.FillShape(Capsule(cx - s * 20, base - 18, cx - s * 26, base, 2), Solid(Hex(0x3a3a3a)));
  Leaves(c, Ellipse(cx, base - 36, 34, 12), Hex(0x5a9a40), 101u);  // the clippings
  const Shape tray = Polygon({cx - 38, base - 36, cx + 38, base - 36, cx + 26, base - 14, cx - 26, base - 14});
  item::Lit(c, tray, Hex(0x4a7a9a), 3);
  c.FillShape(Circle(cx + s * 30, base - 10, 10), Solid(Hex(0x2a2a2a)));
  c.FillShape(Circle(cx + s * 30, base - 10, 3), Solid(Hex(0x8a8a8a)));
}

void Tools(Canvas& c, float x, float base) {
  // A rake and a twig broom leant on the hedge. Not a spade: the other half has one standing
  // in its lawn, and a thing in both halves that is not a twin reads as one.
  c.FillShape(Capsule(x, base, x + 14, base - 96, 1.8f), Solid(Hex(0x8a5a30)));
  c.FillShape(Rect(x + 6, base - 104, x + 26, base - 100), Solid(Hex(0x4a4a4a)));
  for (float t = x + 7; t < x + 26; t += 4) c.FillShape(Rect(t, base - 100, t + 1.4f, base - 94), Solid(Hex(0x4a4a4a)));
  c.FillShape(Capsule(x + 20, base - 90, x + 28, base - 26, 1.8f), Solid(Hex(0x7a4a26)));
  for (int i = 0; i < 9; ++i) {
    const float spread = static_cast<float>(i - 4);
    c.FillShape(Capsule(x + 28 + spread * 0.6f, base - 30, x + 29 + spread * 3.2f, base + 1, 0.9f),
                Solid(Shade(Hex(0x8a6a3a), i % 2 ? 0.8f : 1.1f)));
  }
  c.FillShape(Rect(x + 24, base - 26, x + 33, base - 22), Solid(Hex(0x4a3a24)));  // the binding
}

void Butterfly(Canvas& c, float cx, float cy, Rgba wing) {
  for (float s : {-1.0f, 1.0f}) {
    item::Lit(c, Ellipse(cx + s * 4, cy - 2, 4, 3.2f), wing, 1.5f);
    item::Lit(c, Ellipse(cx + s * 3, cy + 2.5f, 2.6f, 2.2f), Shade(wing, 0.85f), 1.2f);
  }
  c.FillShape(Capsule(cx, cy - 4, cx, cy + 4, 0.8f), Solid(Hex(0x2a2018)));
}

// A checked picnic cloth on the lawn with a hamper, cups, a plate of apples and a book.
void Picnic(Canvas& c, float x0, float y0, float w, float h) {
  const Shape cloth = Polygon({x0 + 16, y0, x0 + w, y0, x0 + w - 16, y0 + h, x0, y0 + h});
  c.FillShape(Offset(cloth, 3, 4), Solid(Hex(0x102008, 0.3f)), 6);
  c.FillShape(cloth, [=](float x, float y) {
    const bool a = static_cast<int>((x - x0 + (y - y0) * 0.3f) / 12) % 2 == 0;
    const bool b = static_cast<int>((y - y0) / 9) % 2 == 0;
    const Rgba red = Hex(0xb05a50), white = Hex(0xece4d2);
    const Rgba base = a == b ? white : red;
    return Shade(base, (a && b) ? 0.95f : 1.0f);
  });
  Basket(c, x0 + w * 0.25f, y0 + h * 0.55f, 34, 22, Hex(0xc8a060));
  c.FillShape(Subtract(Ellipse(x0 + w * 0.25f, y0 + h * 0.55f - 22, 15, 10),
                       Ellipse(x0 + w * 0.25f, y0 + h * 0.55f - 22, 12, 7.5f)),
              Solid(Hex(0x8a6a3a)));  // its handle
  Ware(c, item::Teacup, x0 + w * 0.55f, y0 + h * 0.45f, 16, 12, Hex(0x5b9bd5));
  Ware(c, item::Teacup, x0 + w * 0.68f, y0 + h * 0.7f, 16, 12, Hex(0x5b9bd5));
  item::Lit(c, Ellipse(x0 + w * 0.5f, y0 + h * 0.8f, 16, 6), Hex(0xf0f0f0), 2);
  FruitHeap(c, x0 + w * 0.5f - 12, x0 + w * 0.5f + 12, y0 + h * 0.8f, y0 + h * 0.8f - 10, Hex(0xc62828), 5, 121);
}


// A low wall of dressed stone with a coping, for sitting on.
void StoneWall(Canvas& c, float cx, float top) {
  c.FillShape(Ellipse(cx + 6, top + 44, 80, 9), Solid(Hex(0x000000, 0.3f)), 8);
  c.FillShape(Rect(cx - 74, top + 6, cx + 74, top + 42), [=](float x, float y) {
    const int row = static_cast<int>((y - top - 6) / 12);
    const float u = std::fmod(x - cx + 74 + (row % 2 ? 14.0f : 0.0f), 28.0f), v = std::fmod(y - top - 6, 12.0f);
    const float tone = 0.85f + 0.25f * Fbm(x / 7, y / 7, 171u, 2);
    const float lit = 1.05f - 0.25f * (x - cx + 74) / 148;
    Rgba stone = Shade(Hex(0xb8ac98), tone * lit);
    if (u < 1.5f || v < 1.5f) stone = Shade(stone, 0.62f);
    return stone;
  });
  item::Lit(c, RoundRect(cx - 80, top, cx + 80, top + 9, 3), Hex(0xc8bca8), 2);
  // Moss at its foot.
  Leaves(c, Ellipse(cx - 50, top + 40, 22, 5), Hex(0x5a8a3a), 173u);
  Leaves(c, Ellipse(cx + 40, top + 41, 18, 4), Hex(0x5a8a3a), 174u);
}

// A stone pedestal with a square cap, a thing's stand in a garden.
void Pedestal(Canvas& c, float cx, float top) {
  Footing(c, cx, top + 84, 30);
  item::Lit(c, Rect(cx - 24, top + 72, cx + 24, top + 84), Hex(0xb0a690), 2);
  item::Turned(c, Polygon({cx - 14, top + 72, cx + 14, top + 72, cx + 10, top + 10, cx - 10, top + 10}),
               Hex(0xc0b6a0), cx - 14, cx + 14);
  for (float y : {top + 24, top + 58})
    c.FillShape(Rect(cx - 13, y, cx + 13, y + 2), Solid(Hex(0x000000, 0.18f)));
  item::Lit(c, Rect(cx - 30, top, cx + 30, top + 10), Hex(0xc8bea8), 2);
  c.FillShape(Rect(cx - 30, top + 10, cx + 30, top + 13), Solid(Hex(0x000000, 0.25f)), 2);
  Leaves(c, Polygon({cx + 8, top + 14, cx + 16, top + 20, cx + 12, top + 70, cx + 6, top + 60}), Hex(0x4a7a34), 175u);
}

// A striped canvas deckchair seen from its side, facing the path.
void Deckchair(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 38);
  const Rgba wood = Hex(0x9a6a3a);
  c.FillShape(Capsule(cx - 30, base, cx + 22, base - 70, 2.4f), Solid(wood));
  c.FillShape(Capsule(cx + 28, base, cx - 14, base - 34, 2.4f), Solid(Shade(wood, 0.8f)));
  const Shape sling = Polygon({cx - 22, base - 30, cx + 18, base - 64, cx + 24, base - 58, cx - 4, base - 22});
  c.FillShape(Offset(sling, 3, 4), Solid(Hex(0x000000, 0.25f)), 4);
  c.FillShape(sling, [=](float x, float y) {
    const bool stripe = static_cast<int>(std::floor((x + y * 0.8f) / 6)) % 2 == 0;
    const float lit = 1.1f - 0.3f * (y - base + 64) / 44;
    return Shade(stripe ? Hex(0x3a6ab0) : Hex(0xf2ead8), lit);
  });
  c.FillShape(Capsule(cx - 26, base - 14, cx + 30, base - 14, 2), Solid(Shade(wood, 1.1f)));
}

// A straw beehive on a stool.
void Skep(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 26);
  for (float s : {-1.0f, 1.0f}) c.FillShape(Capsule(cx + s * 14, base, cx + s * 10, base - 18, 2.2f), Solid(Hex(0x6a4a2a)));
  item::Lit(c, Rect(cx - 22, base - 22, cx + 22, base - 16), Hex(0x8a5a30), 2);
  const Shape dome = Union(Ellipse(cx, base - 40, 20, 24), Rect(cx - 20, base - 40, cx + 20, base - 22));
  c.FillShape(dome, [=](float x, float y) {
    const float band = 0.8f + 0.2f * std::fabs(std::sin((y - base) / 3.2f));
    const float lit = 1.2f - 0.45f * (x - cx + 20) / 40;
    return Shade(Hex(0xd8b060), band * lit);
  });
  c.FillShape(Ellipse(cx, base - 26, 4, 3), Solid(Hex(0x2a1a08)));
  for (float dx : {-26.0f, 22.0f, 30.0f})  // bees about it
    c.FillShape(Ellipse(cx + dx, base - 50 + dx * 0.3f, 2, 1.4f), Solid(Hex(0x3a2a08)));
}

// Croquet: two hoops in the lawn, a mallet laid down and its balls.
void Croquet(Canvas& c, float x, float y) {
  for (auto [hx, hy] : {std::pair{x, y}, std::pair{x + 70, y + 40}}) {
    c.FillShape(Rect(hx - 8, hy + 1, hx + 12, hy + 4), Solid(Hex(0x2a4a18, 0.4f)), 2);
    const Shape hoop = Union(Intersect(Subtract(Ellipse(hx, hy - 6, 9, 12), Ellipse(hx, hy - 6, 7, 10)),
                                       Rect(hx - 10, hy - 20, hx + 10, hy - 6)),
                             Union(Rect(hx - 9, hy - 6, hx - 7, hy + 2), Rect(hx + 7, hy - 6, hx + 9, hy + 2)));
    item::Lit(c, hoop, Hex(0xe8e8e8), 1);
  }
  c.FillShape(Capsule(x + 10, y + 60, x + 56, y + 54, 1.8f), Solid(Hex(0x8a5a30)));
  item::Lit(c, RoundRect(x + 52, y + 46, x + 64, y + 62, 2), Hex(0x3a6ab0), 2);
  for (auto [bx, by, col] : {std::tuple{x + 34, y + 24, 0xf0c040u}, std::tuple{x + 96, y + 62, 0x3a6ab0u}}) {
    Footing(c, bx, by + 5, 7);
    c.FillShape(Circle(bx, by, 6), Radial(bx - 2, by - 2, 8, Shade(Hex(col), 1.3f), Shade(Hex(col), 0.6f)));
  }
}

// A small pond edged with stones, lily pads on it.
void LilyPond(Canvas& c, float cx, float cy) {
  c.FillShape(Ellipse(cx, cy, 64, 20), [=](float x, float y) {
    return Shade(Hex(0x9a9080), 0.85f + 0.3f * Fbm(x / 4, y / 4, 181u, 2));
  });
  c.FillShape(Ellipse(cx, cy, 56, 15), Linear(0, cy - 15, Hex(0x3a6a7a), 0, cy + 15, Hex(0x6aa0b0)));
  c.FillShape(Ellipse(cx - 18, cy - 4, 16, 2), Solid(Hex(0xffffff, 0.35f)), 2);
  for (auto [px, py] : {std::pair{cx - 30, cy + 3}, std::pair{cx + 8, cy - 5}, std::pair{cx + 30, cy + 5}}) {
    c.FillShape(Subtract(Ellipse(px, py, 9, 4), Polygon({px, py, px + 10, py - 2, px + 10, py + 2})),
                Linear(px - 9, 0, Hex(0x6ab048), px + 9, 0, Hex(0x3a7a2a)));
  }
  c.FillShape(Circle(cx + 10, cy - 7, 3), Radial(cx + 9, cy - 8, 4, Hex(0xffffff), Hex(0xf0a0c0)));
}

// A bird box on a post.
void BirdBox(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 8);
  c.FillShape(Rect(cx - 2.5f, base - 90, cx + 2.5f, base), Linear(cx - 3, 0, Hex(0x8a6a40), cx + 3, 0, Hex(0x4a3418)));
  item::Lit(c, Rect(cx - 12, base - 118, cx + 12, base - 90), Hex(0xa07a4a), 2);
  c.FillShape(Polygon({cx - 16, base - 116, cx, base - 132, cx + 16, base - 116}), Linear(cx - 16, 0, Hex(0x5a7a4a), cx + 16, 0, Hex(0x2a4a24)));
  c.FillShape(Circle(cx, base - 106, 4), Solid(Hex(0x1a1208)));
  c.FillShape(Capsule(cx, base - 97, cx, base - 94, 1), Solid(Hex(0x3a2a14)));
}

// A stone urn spilling ivy.
void Urn(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 20);
  item::Turned(c, Polygon({cx - 8, base, cx + 8, base, cx + 5, base - 10, cx - 5, base - 10}), Hex(0xb8ae98), cx - 8, cx + 8);
  item::Turned(c, Union(Ellipse(cx, base - 22, 18, 12), Rect(cx - 20, base - 36, cx + 20, base - 26)), Hex(0xc4baa4),
               cx - 20, cx + 20);
  Leaves(c, Ellipse(cx, base - 40, 20, 9), Hex(0x3f7a32), 191u);
  Leaves(c, Polygon({cx + 12, base - 36, cx + 24, base - 34, cx + 22, base - 6, cx + 16, base - 12}), Hex(0x3f7a32), 192u);
  Flowers(c, cx - 4, base - 38, 26, 16, Hex(0xb07ad0), 193u);
}

void Sunflowers(Canvas& c, float x0, float base, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = x0 + static_cast<float>(i) * 18, top = base - 70 - static_cast<float>(i % 2) * 12;
    c.FillShape(Capsule(x, base, x, top, 1.6f), Solid(Hex(0x3f7a32)));
    for (float s : {-1.0f, 1.0f}) Leaves(c, Ellipse(x + s * 7, top + 34, 7, 4), Hex(0x4a8a3a), 201u + static_cast<uint32_t>(i));
    for (int k = 0; k < 10; ++k) {
      const float a = static_cast<float>(k) * kPi / 5;
      c.FillShape(Ellipse(x + 8 * std::cos(a), top + 8 * std::sin(a), 4, 4), Solid(Hex(0xf0c030)));
    }
    c.FillShape(Circle(x, top, 5), Radial(x - 1, top - 1, 6, Hex(0x8a5a20), Hex(0x3a2410)));
  }
}

// The left garden's things about the lawn.
void LeftLawn(Canvas& c, float w) {
  (void)w;
  const Rgba petals[] = {Hex(0xe05a6a), Hex(0xf4d35e)};
  FlowerPot(c, 40, 600, 36, 46, Hex(0xe05a6a), 81u);
  FlowerPot(c, 78, 606, 28, 38, Hex(0xf4d35e), 82u);
  // A sack of bulbs: a watering can here would read as one more of the oil can beside it.
  Sack(c, 474, 320, 34, 34, Hex(0x9a8460));
  FlowerPot(c, 200, 320, 30, 40, Hex(0xffffff), 83u);
  Picnic(c, 24, 340, 130, 56);
  Wheelbarrow(c, 420, 560, false);
  Tools(c, 28, 258);
  // A child's kite dropped on the lawn, its tail of bows, and a zinc pail.
  c.FillShape(Offset(Polygon({455, 386, 478, 410, 455, 440, 434, 410}), 3, 3), Solid(Hex(0x102008, 0.3f)), 4);
  c.FillShape(Polygon({455, 386, 478, 410, 455, 440, 434, 410}), Linear(434, 386, Hex(0xe0503a), 478, 440, Hex(0xf0c040)));
  c.FillShape(Capsule(455, 386, 455, 440, 0.8f), Solid(Hex(0x6a4a2a)));
  c.FillShape(Capsule(434, 410, 478, 410, 0.8f), Solid(Hex(0x6a4a2a)));
  for (int i = 0; i < 4; ++i) {
    const float tx = 452 - i * 10.0f, ty = 446 + i * 6.0f;
    c.FillShape(Capsule(tx + 4, ty - 4, tx, ty, 0.6f), Solid(Hex(0x4a3a2a)));
    c.FillShape(Ellipse(tx, ty, 3, 1.6f), Solid(i % 2 ? Hex(0x3a6ab0) : Hex(0xe0503a)));
  }
  Footing(c, 478, 476, 12);
  item::Turned(c, Polygon({467, 452, 489, 452, 486, 476, 470, 476}), Hex(0x9aa4a8), 467, 489);
  c.FillShape(Subtract(Ellipse(478, 449, 11, 6), Ellipse(478, 452, 10, 4)), Solid(Hex(0x6a6a6a)));
  // A wooden trug of seedlings waiting by the path.
  Basket(c, 230, 500, 46, 16, Hex(0xa07040));
  Leaves(c, Ellipse(230, 486, 20, 7), Hex(0x6ab048), 141u);
  Butterfly(c, 250, 300, Hex(0xf0a030));
  Butterfly(c, 120, 420, Hex(0x6a9ad8));
  // Gloves and a trowel by the pots.
  item::Lit(c, RoundRect(110, 596, 132, 606, 4), Hex(0xc8a060), 2);
  item::Lit(c, RoundRect(116, 604, 140, 613, 4), Hex(0xb89050), 2);
  c.FillShape(Capsule(150, 606, 172, 600, 2), Solid(Hex(0x7a4a26)));
  item::Lit(c, Ellipse(180, 598, 9, 4), Hex(0x9aa0a8), 1.5f);
  // Tulips by the path.
  for (int i = 0; i < 6; ++i) {
    const float tx = 150 + static_cast<float>(i) * 12, ty = 560 + static_cast<float>(i % 2) * 6;
    c.FillShape(Capsule(tx, ty, tx, ty - 22, 1.2f), Solid(Hex(0x3f7a32)));
    item::Lit(c, Ellipse(tx, ty - 26, 5, 7), petals[i % 2], 2);
  }
}

// The right garden's: nothing here stands in the left one.
void RightLawn(Canvas& c, float w) {
  Deckchair(c, 70, 360);
  Skep(c, w - 36, 320);
  BirdBox(c, 200, 340);
  LilyPond(c, 100, 440);
  Croquet(c, 40, 500);
  Sunflowers(c, 300, 612, 5);
  Urn(c, w - 40, 612);
  // A sundial on its column beside the path, and a pile of logs by the croquet lawn.
  Footing(c, 440, 540, 16);
  item::Turned(c, Rect(433, 492, 447, 538), Hex(0xb8ae98), 433, 447);
  item::Lit(c, Ellipse(440, 490, 16, 5), Hex(0xc8bca8), 2);
  c.FillShape(Polygon({440, 488, 452, 488, 440, 478}), Solid(Hex(0x8a7040)));
  for (int i = 0; i < 5; ++i) {
    const float lx = 40 + (i % 3) * 20.0f + (i >= 3 ? 10.0f : 0.0f), ly = 600 - (i >= 3 ? 16.0f : 0.0f);
    item::Lit(c, Ellipse(lx, ly, 10, 8), Hex(0x8a5a30), 2);
    c.FillShape(Ellipse(lx, ly, 6, 5), Solid(Hex(0xc8a070)));
    c.FillShape(Subtract(Ellipse(lx, ly, 4, 3), Ellipse(lx, ly, 3, 2)), Solid(Hex(0x9a7040)));
  }
  // A bird on the bird box's roof, a hedgehog by the hive (the left half has no animal but
  // its butterflies).
  c.FillShape(Ellipse(420, 362, 13, 7), Solid(Hex(0x000000, 0.25f)), 3);
  Leaves(c, Ellipse(416, 354, 13, 8), Hex(0x6a5238), 241u);
  c.FillShape(Ellipse(430, 357, 5, 4), Solid(Hex(0x8a6a4a)));
  c.FillShape(Circle(434, 356, 1.2f), Solid(Hex(0x1a1008)));
  item::Lit(c, Ellipse(206, 204, 7, 5), Hex(0x6a5040), 1.5f);
  c.FillShape(Polygon({212, 202, 218, 204, 212, 206}), Solid(Hex(0xe0a030)));
  // Box balls clipped round, one either side of the path's foot.
  for (float x : {128.0f, 282.0f}) {
    Footing(c, x, 560, 16);
    Leaves(c, Circle(x, 546, 15), Hex(0x3a7030), 211u + static_cast<uint32_t>(x));
    c.FillShape(Circle(x, 546, 15), Radial(x - 6, 540, 22, Hex(0xffffff, 0.0f), Hex(0x000000, 0.35f)));
  }
}

}  // namespace

Canvas GardenPicture(const AssetArgs& args) {
  if (args.Has("part")) {
    const std::string part = args.Choice("part", {"shrub", "pot", "cushion", "basket", "fern", "hat", "rock", "ivy"});
    return place::GardenPart(part, args.Int("w", 64, 8, 512), args.Int("h", 64, 8, 512));
  }
  Canvas c(args.Int("w", 512, 64, 2048), args.Int("h", 620, 64, 2048));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  float x = 0, y = 0;
  const bool left = !args.Has("post") || (ReadPoint(args, "post", x, y) && x < w / 2);
  c.Fill(Linear(0, 0, Hex(0x9cd0f0), 0, 120, Hex(0xe8f4f0)));
  c.FillShape(Ellipse(left ? w * 0.3f : w * 0.7f, 30, 70, 12), Solid(Hex(0xffffff, 0.8f)), 12);
  // Trees beyond the hedge.
  for (float tx : {60.0f, 230.0f, 420.0f})
    Leaves(c, Ellipse(tx, 70, 70, 44), Hex(0x4f7e45), 3u + static_cast<uint32_t>(tx));
  Hedge(c, w, left);
  // The lawn: one green, its grain and the light falling off towards the front.
  c.FillShape(Rect(0, 240, w, h), [h](float x, float y) {
    const float grain = 0.85f + 0.2f * Fbm(x / 8, y / 8, 9u, 2) + 0.06f * Fbm(x / 40, y / 30, 12u, 2);
    return Shade(Hex(0x76a948), grain * (0.9f + 0.15f * (y - 240) / (h - 240)));
  });
  c.FillShape(Rect(0, 236, w, 256), Solid(Hex(0x1a3010, 0.35f)), 10);  // the hedge's shade
  // A gravel path winding down the half.
  c.FillShape(Shape{[=](float x, float y) {
                      const float mid = w * 0.5f + 70 * std::sin((y - 240) / 90);
                      return std::fabs(x - mid) - (26 + (y - 240) * 0.08f);
                    },
                    {0, 240, w, h}},
              [](float x, float y) {
                return Shade(Hex(0xd8c8a4), 0.85f + 0.25f * Fbm(x / 3, y / 3, 13u, 2));
              });
  LawnClutter(c, w, h, left);
  // The beds along the hedge's foot: mixed flowers on the left, lavender and clipped box on
  // the right.
  if (left) {
    const Rgba petals[] = {Hex(0xe05a6a), Hex(0xf4d35e), Hex(0xffffff), Hex(0xb07ad0)};
    for (int i = 0; i < 8; ++i)
      Flowers(c, 32 + static_cast<float>(i) * 64, 262, 52, 34, petals[i % 4], 50u + static_cast<uint32_t>(i));
  } else {
    for (int i = 0; i < 6; ++i) {
      const float bx = 20 + static_cast<float>(i) * 94;
      Footing(c, bx, 268, 18);
      Leaves(c, Ellipse(bx, 254, 20, 16), Hex(0x3a7030), 221u + static_cast<uint32_t>(i));
      Flowers(c, bx + 47, 266, 58, 30, Hex(0x8a78c8), 231u + static_cast<uint32_t>(i));
    }
  }

  // Each object's setting; the things about it are the garden's whatever was found there.
  if (ReadPoint(args, "post", x, y)) {
    c.FillShape(Ellipse(x, y, 44, 12), Solid(Hex(0x5a3a22)), 3);
    if (left) {  // a bed of marigolds and asters, a birdbath beside it
      Flowers(c, x - 30, y + 6, 36, 30, Hex(0xf0a040), 61u);
      Flowers(c, x + 32, y + 6, 34, 28, Hex(0xb07ad0), 62u);
      Birdbath(c, x + 90, y + 30);
    } else {  // a bed of white daisies and red geraniums
      Flowers(c, x - 30, y + 6, 36, 26, Hex(0xffffff), 64u);
      Flowers(c, x + 30, y + 6, 30, 24, Hex(0xd04040), 65u);
    }
  }
  if (ReadPoint(args, "bench", x, y)) {
    if (left) {
      Bench(c, x, y);
      // On it beside the books: a cushion, a straw hat, a single book; below it a basket.
      Cushion(c, x - 44, y - 8, 36, 18, Hex(0x4a7ab0));
      Ware(c, item::Teacup, x + 48, y, 16, 12, Hex(0xd9534f));
      Basket(c, x + 40, y + 40, 40, 20, Hex(0xc8a060));
      Flowers(c, x + 40, y + 22, 36, 20, Hex(0xf0f0f0), 63u);
    } else {
      // A stone wall to sit on, a pair of secateurs and a ball of twine on it.
      StoneWall(c, x, y);
      c.FillShape(Capsule(x + 40, y - 3, x + 56, y - 6, 1.6f), Solid(Hex(0xb02a2a)));
      c.FillShape(Capsule(x + 56, y - 6, x + 64, y - 3, 1.2f), Solid(Hex(0x9aa0a8)));
      c.FillShape(Circle(x - 50, y - 6, 6), Radial(x - 52, y - 8, 7, Hex(0xe0c890), Hex(0x9a7a48)));
    }
  }
  if (ReadPoint(args, "plinth", x, y)) {
    if (left) {
      // A garden table: candles in glass jars, a teapot, cups, a bowl of fruit; the candle
      // stands among them.
      Table(c, x, y, 120);
      Ware(c, item::Teapot, x - 40, y + 2, 30, 24, Hex(0x5b9bd5), 0.95f);
      Ware(c, item::Teacup, x + 26, y + 2, 18, 14, Hex(0xd9534f));
      Ware(c, item::Teacup, x + 46, y + 2, 16, 12, Hex(0x5b9bd5));
      FruitHeap(c, x - 58, x - 44, y + 2, y - 10, Hex(0xc62828), 5, 71);
    } else {
      // A stone pedestal, ivy up its shaft, a shell and a pebble on its cap.
      Pedestal(c, x, y);
      Ware(c, item::Shell, x - 20, y + 1, 14, 10, Hex(0xe8d8c0), 0.95f);
      c.FillShape(Ellipse(x + 22, y - 2, 5, 3), Radial(x + 21, y - 3, 6, Hex(0xa0a0a0), Hex(0x5a5a5a)));
    }
  }
  if (left) LeftLawn(c, w);
  else RightLawn(c, w);
  return c;
}

Canvas place::GardenPart(const std::string& part, int w, int h) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (part == "shrub") {
    Leaves(c, Union(Ellipse(fw * 0.35f, fh * 0.6f, fw * 0.32f, fh * 0.38f), Ellipse(fw * 0.64f, fh * 0.56f, fw * 0.32f, fh * 0.42f)),
           Hex(0x4a8a3a), 91u);
    Rng rng(92);
    for (int i = 0; i < 10; ++i) {
      const float x = static_cast<float>(rng.Range(fw * 0.12, fw * 0.88)), y = static_cast<float>(rng.Range(fh * 0.3, fh * 0.8));
      c.FillShape(Circle(x, y, 3), Radial(x - 1, y - 1, 4, Hex(0xffe080), Hex(0xe0a030)));
    }
  } else if (part == "pot") {
    FlowerPot(c, fw / 2, fh - 3, fw * 0.7f, fh - 4, Hex(0xe05a6a), 93u);
  } else if (part == "basket") {  // a picnic hamper's near side, its lid up
    Basket(c, fw / 2, fh - 2, fw - 4, fh * 0.7f, Hex(0xc8a060));
  } else if (part == "fern") {
    for (int i = 0; i < 7; ++i) {
      const float a = -2.6f + static_cast<float>(i) * 0.36f;
      const float tx = fw / 2 + std::cos(a) * fw * 0.48f, ty = fh - 2 + std::sin(a) * fh * 0.95f;
      Leaves(c, Capsule(fw / 2, fh - 2, tx, ty, fh * 0.1f), Hex(0x4a8a34), 94u + static_cast<uint32_t>(i));
    }
  } else if (part == "hat") {
    StrawHat(c, fw / 2, fh * 0.65f, fw - 4);
  } else if (part == "rock") {
    item::Lit(c, Union(Ellipse(fw * 0.45f, fh * 0.6f, fw * 0.42f, fh * 0.38f), Ellipse(fw * 0.65f, fh * 0.7f, fw * 0.3f, fh * 0.28f)),
              Hex(0x9a9488), 4);
    Leaves(c, Ellipse(fw * 0.3f, fh * 0.88f, fw * 0.2f, fh * 0.1f), Hex(0x5a8a3a), 95u);
  } else if (part == "ivy") {
    Leaves(c, Polygon({fw * 0.1f, 0, fw * 0.9f, fh * 0.1f, fw * 0.8f, fh, fw * 0.3f, fh * 0.8f}), Hex(0x3f7a32), 96u);
  } else {
    Cushion(c, fw / 2 - 2, fh / 2 - 2, fw - 8, fh - 8, Hex(0xc05a4a));
  }
  return c;
}

}  // namespace assetgen
