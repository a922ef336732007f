// The places of the sample game, each at the size its scene document gives it. The hidden
// objects are drawn by the game, not here: each place only lays the furniture they sit on
// (a stall's shelf under a kettle, a hook for a lamp), at the objects' centres as the scene
// documents give them, so that an object belongs where it lies yet stands out.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/PlaceParts.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Shape Rect(float x0, float y0, float x1, float y1) { return RoundRect(x0, y0, x1, y1, 0); }

// A soft shadow, then the shape: furniture that stands off the wall behind it.
void Raised(Canvas& c, const Shape& s, const Paint& p, float drop = 6) {
  c.FillShape(Offset(s, drop, drop), Solid(Hex(0x000000, 0.35f)), drop * 2);
  c.FillShape(s, p);
}

// A plank, lit along its top edge.
void Plank(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood) {
  Raised(c, Rect(x0, y0, x1, y1), Linear(0, y0, Shade(wood, 1.2f), 0, y1, Shade(wood, 0.7f)), 5);
  c.FillShape(Rect(x0, y0, x1, y0 + 2), Solid(Hex(0xffffff, 0.2f)));
}

// ---- the market: three stalls under awnings before the harbour's houses ----

void Awning(Canvas& c, float x0, float x1, float y0, float y1, Rgba stripe) {
  const float w = 28;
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
    return Shade(dark ? stripe : Hex(0xf4ecd8), 0.85f + 0.2f * (y1 - y) / (y1 - y0));
  });
}

void Stall(Canvas& c, float x0, float x1, float awningTop, float shelf, float counter,
           Rgba stripe, Rgba wood) {
  for (float x : {x0 + 6, x1 - 20})
    Raised(c, Rect(x, awningTop + 40, x + 14, counter + 110),
           Linear(x, 0, Shade(wood, 1.1f), x + 14, 0, Shade(wood, 0.6f)), 4);
  // The stall's back board, darker so the wares on it read.
  c.FillShape(Rect(x0 + 20, awningTop + 40, x1 - 20, counter),
              Linear(0, awningTop, Shade(wood, 0.55f), 0, counter, Shade(wood, 0.4f)));
  Plank(c, x0 + 14, shelf, x1 - 14, shelf + 10, wood);
  // The counter: its top and a boarded front.
  c.FillShape(Rect(x0, counter + 12, x1, counter + 110), [=](float x, float) {
    const int board = static_cast<int>((x - x0) / 34);
    return Shade(wood, 0.7f + 0.15f * static_cast<float>(board % 2));
  });
  Plank(c, x0 - 8, counter, x1 + 8, counter + 12, Shade(wood, 1.15f));
  Awning(c, x0 - 6, x1 + 6, awningTop, awningTop + 50, stripe);
}

void MarketHouses(Canvas& c) {
  c.Fill(Linear(0, 0, Hex(0x8fc3e8), 0, 300, Hex(0xdcecf4)));
  c.FillShape(Ellipse(200, 40, 90, 18), Solid(Hex(0xffffff, 0.8f)), 14);
  c.FillShape(Ellipse(640, 28, 120, 16), Solid(Hex(0xffffff, 0.7f)), 14);
  const Rgba plaster[] = {Hex(0xe3c9a0), Hex(0xc98f6a), Hex(0xd9d1b8), Hex(0xa9b9a0),
                          Hex(0xe0b080), Hex(0xc7a98d)};
  float x = -20;
  for (int i = 0; x < 1024; ++i) {
    const float w = 150 + 30 * static_cast<float>(i % 3), top = 40 + 22 * static_cast<float>(i % 4);
    const Rgba wall = plaster[i % 6];
    c.FillShape(Rect(x, top, x + w, 520), Linear(0, top, wall, 0, 520, Shade(wall, 0.75f)));
    c.FillShape(Polygon({x - 8, top + 2, x + w / 2, top - 46, x + w + 8, top + 2}),
                Solid(Hex(0x8a4a36)));
    for (float wy = top + 30; wy < 330; wy += 80)
      for (float wx = x + 24; wx + 30 < x + w; wx += 52) {
        c.FillShape(Rect(wx - 3, wy - 3, wx + 33, wy + 47), Solid(Hex(0xf2ece0)));
        c.FillShape(Rect(wx, wy, wx + 30, wy + 44), Solid(Hex(0x4a6a84)));
        c.FillShape(Rect(wx + 14, wy, wx + 16, wy + 44), Solid(Hex(0xf2ece0)));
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
    return stone;
  });
}

void Fruit(Canvas& c, float x0, float x1, float y, Rgba colour, float r) {
  for (float x = x0 + r; x <= x1 - r; x += r * 1.9f)
    c.FillShape(Circle(x, y - r, r), Radial(x - r * 0.4f, y - r * 1.4f, r * 1.8f,
                                            Shade(colour, 1.3f), Shade(colour, 0.7f)));
}

Canvas MarketPicture() {
  Canvas c(1024, 768);
  MarketHouses(c);
  Cobbles(c, 520);
  // The shell's stall (shell on its shelf, the charm on its counter), the kettle and lamp
  // glass's ironmonger, the apples' fruit stall; the doors' strip along the right edge stays
  // plain wall.
  Stall(c, 40, 340, 70, 200, 446, Hex(0xb03a3a), Hex(0x8b5a2b));
  Stall(c, 400, 720, 150, 274, 406, Hex(0x3a7a4a), Hex(0x7a5232));
  Stall(c, 756, 940, 110, 220, 490, Hex(0x2e5e9e), Hex(0x9a6438));
  // Wares that keep the shelves busy but look unlike what is hidden.
  for (float x : {200.0f, 244.0f, 288.0f})
    c.FillShape(RoundRect(x, 168, x + 30, 200, 8), Solid(Hex(0x5c8a9e)));
  c.FillShape(Rect(60, 416, 150, 446), Solid(Hex(0xd8c8a0)));  // folded nets
  c.FillShape(Rect(70, 424, 140, 428), Solid(Hex(0x8a7a5a)));
  for (float x : {560.0f, 610.0f})
    c.FillShape(Rect(x, 240, x + 34, 274), Solid(Hex(0x6a5a4a)));  // tins
  c.FillShape(Rect(440, 378, 560, 406), Solid(Hex(0x3a4a5a)));     // a tool box
  c.FillShape(Rect(444, 382, 556, 386), Solid(Hex(0x6a7a8a)));
  Fruit(c, 776, 776 + 80, 220, Hex(0xe8a030), 11);   // oranges beside the apple
  Fruit(c, 800, 930, 490, Hex(0x9ac040), 12);        // pears beside the other
  // Barrels and sacks on the cobbles.
  for (float x : {120.0f, 600.0f}) {
    Raised(c, RoundRect(x, 560, x + 80, 660, 14),
           Linear(x, 0, Hex(0x9a6a3a), x + 80, 0, Hex(0x5a3a1a)), 8);
    for (float y : {580.0f, 636.0f}) c.FillShape(Rect(x, y, x + 80, y + 6), Solid(Hex(0x3a3a3a)));
  }
  Raised(c, Ellipse(300, 616, 46, 40), Solid(Hex(0xcdb58a)), 8);
  Raised(c, Ellipse(360, 626, 40, 34), Solid(Hex(0xbfa57a)), 8);
  return c;
}

// ---- the garden: one hedge, lawn and path in both halves; each half's furniture lies
// under its own twins of the objects ----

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

Canvas GardenPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 512, 64, 2048), args.Int("h", 620, 64, 2048));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill(Linear(0, 0, Hex(0x9cd0f0), 0, 120, Hex(0xe8f4f0)));
  // The back hedge, a wall of leaves.
  c.FillShape(BelowCurve([](float x) { return 70 + 14 * std::sin(x / 37) + 8 * std::sin(x / 11); },
                         0, w, 260),
              [](float x, float y) {
                return Shade(Hex(0x3f6e35), 0.75f + 0.45f * Fbm(x / 14, y / 14, 5u, 3));
              });
  // The lawn, striped by the mower.
  c.FillShape(Rect(0, 240, w, h), [](float x, float y) {
    const bool light = static_cast<int>(x / 64) % 2 == 0;
    const float grain = 0.85f + 0.2f * Fbm(x / 8, y / 8, 9u, 2);
    return Shade(light ? Hex(0x7fb24e) : Hex(0x6da043), grain);
  });
  // A gravel path winding down the half.
  c.FillShape(Shape{[=](float x, float y) {
                      const float mid = w * 0.5f + 70 * std::sin((y - 240) / 90);
                      return std::fabs(x - mid) - (26 + (y - 240) * 0.08f);
                    },
                    {0, 240, w, h}},
              [](float x, float y) {
                return Shade(Hex(0xd8c8a4), 0.85f + 0.25f * Fbm(x / 3, y / 3, 13u, 2));
              });
  // Flower beds along the hedge.
  const Rgba petals[] = {Hex(0xe05a6a), Hex(0xf4d35e), Hex(0xffffff), Hex(0xb07ad0)};
  Rng rng(17);
  for (int i = 0; i < 70; ++i) {
    const float x = static_cast<float>(rng.Range(0, w)), y = static_cast<float>(rng.Range(228, 262));
    c.FillShape(Circle(x, y, 4), Solid(petals[rng.Below(4)]));
  }
  // Each object's setting: a stone footing for the lamp post, a bench for the books, a
  // plinth for the candle.
  float x = 0, y = 0;
  if (ReadPoint(args, "post", x, y)) {
    c.FillShape(Ellipse(x, y, 30, 9), Solid(Hex(0x000000, 0.3f)), 6);
    c.FillShape(RoundRect(x - 20, y - 8, x + 20, y + 4, 3), Solid(Hex(0x9a968c)));
  }
  if (ReadPoint(args, "bench", x, y)) {
    c.FillShape(Ellipse(x, y + 40, 70, 10), Solid(Hex(0x000000, 0.3f)), 8);
    for (float lx : {x - 52, x + 44}) c.FillShape(Rect(lx, y, lx + 8, y + 38), Solid(Hex(0x3a2a1c)));
    for (float lx : {x - 52, x + 44}) c.FillShape(Rect(lx, y - 44, lx + 8, y), Solid(Hex(0x3a2a1c)));
    Raised(c, Rect(x - 60, y - 44, x + 60, y - 36), Solid(Hex(0x8b5a2b)), 3);
    Plank(c, x - 62, y, x + 62, y + 10, Hex(0x9a6438));
  }
  if (ReadPoint(args, "plinth", x, y)) {
    Raised(c, Rect(x - 18, y, x + 18, y + 70), Linear(x - 18, 0, Hex(0xc8c0b0), x + 18, 0,
                                                        Hex(0x8a8478)), 5);
    c.FillShape(Rect(x - 24, y - 2, x + 24, y + 8), Solid(Hex(0xd8d0c0)));
  }
  return c;
}

}  // namespace

Canvas PlacePicture(const AssetArgs& args) {
  const std::string place =
      args.Choice("place", {"market", "garden", "clocktower", "parlour", "cellar", "atelier"});
  if (place == "garden") return GardenPicture(args);
  if (place == "clocktower") return place::ClockTowerPicture(args);
  if (place == "parlour") return place::ParlourPicture(args);
  if (place == "cellar") return place::CellarPicture(args);
  if (place == "atelier") return place::AtelierPicture(args);
  return MarketPicture();
}

}  // namespace assetgen
