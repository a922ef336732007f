// The garden's lawn as it is lived in: tufts of longer grass, daisies and clover all over
// it, and in each half things of its own lying about (the left's rake, clay pots, seed
// trays, trowels and gloves; the right's molehills, stepping stones, cut grass, a fork and a
// spade left in the ground), so that no twin stands alone on bare green. Nothing here is one
// of the twins, and nothing lying about stands in both halves.
#include <cmath>
#include <utility>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen::place {

namespace {

// Whether (x, y) lies on the gravel path (with a margin) that winds down each half.
bool OnPath(float w, float x, float y) {
  const float mid = w * 0.5f + 70 * std::sin((y - 240) / 90);
  return std::fabs(x - mid) < 30 + (y - 240) * 0.08f;
}

void Tuft(Canvas& c, float x, float y, float size, Rng& rng) {
  const int blades = 4 + rng.Below(4);
  for (int i = 0; i < blades; ++i) {
    const float lean = static_cast<float>(rng.Range(-0.6, 0.6));
    const float len = size * static_cast<float>(rng.Range(0.6, 1.0));
    const Rgba green = Shade(Hex(0x5a9a38), static_cast<float>(rng.Range(0.65, 1.2)));
    c.FillShape(Capsule(x + static_cast<float>(i - blades / 2) * 1.2f, y, x + lean * len, y - len,
                        0.5f + size * 0.04f),
                Solid(green));
  }
}

void Daisy(Canvas& c, float x, float y, float r) {
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 1.047f;
    c.FillShape(Ellipse(x + std::cos(a) * r, y + std::sin(a) * r * 0.6f, r * 0.7f, r * 0.4f),
                Solid(Hex(0xf8f8f0)));
  }
  c.FillShape(Circle(x, y, r * 0.5f), Solid(Hex(0xf0c030)));
}

void Rake(Canvas& c, float x0, float y0, float x1, float y1) {
  c.FillShape(Offset(Capsule(x0, y0, x1, y1, 2), 2, 3), Solid(Hex(0x102008, 0.3f)), 3);
  c.FillShape(Capsule(x0, y0, x1, y1, 2), Linear(x0, y0, Hex(0xb08050), x1, y1, Hex(0x7a5030)));
  const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  const float nx = -dy / len, ny = dx / len;
  c.FillShape(Capsule(x1 - nx * 16, y1 - ny * 16, x1 + nx * 16, y1 + ny * 16, 2.2f),
              Solid(Hex(0x5a5a5e)));
  for (float t = -14; t <= 14; t += 4)
    c.FillShape(Capsule(x1 + nx * t, y1 + ny * t, x1 + nx * t + dx / len * 7,
                        y1 + ny * t + dy / len * 7, 0.9f),
                Solid(Hex(0x6a6a70)));
}

void PotStack(Canvas& c, float cx, float base) {
  Footing(c, cx, base, 16);
  for (int i = 0; i < 3; ++i) {
    const float b = base - static_cast<float>(i) * 7;
    const Shape pot = Polygon({cx - 14, b - 14, cx + 14, b - 14, cx + 10, b, cx - 10, b});
    item::Turned(c, pot, Shade(Hex(0xc0683a), 1 - 0.08f * static_cast<float>(i)), cx - 14, cx + 14);
    item::Lit(c, Rect(cx - 15, b - 16, cx + 15, b - 12), Hex(0xc8764a), 1.5f);
  }
  // One more lying on its side.
  item::Turned(c,
               Polygon({cx + 20, base - 18, cx + 34, base - 14, cx + 34, base - 2, cx + 20, base}),
               Hex(0xb05a30), cx + 20, cx + 34);
}

void SeedTray(Canvas& c, float x0, float y0) {
  Footing(c, x0 + 22, y0 + 12, 24);
  item::Lit(c, Rect(x0, y0, x0 + 44, y0 + 12), Hex(0x8a6a40), 2);
  for (int i = 0; i < 5; ++i)
    Leaves(c, Ellipse(x0 + 5 + 8.5f * static_cast<float>(i), y0 - 2, 4, 3), Hex(0x6ab048),
           301u + static_cast<uint32_t>(i));
}

void Molehill(Canvas& c, float cx, float base, float r) {
  c.FillShape(Ellipse(cx, base, r, r * 0.5f), [=](float x, float y) {
    return Shade(Hex(0x6a4a30),
                 0.7f + 0.4f * Fbm(x / 3, y / 3, 311u, 2) - 0.2f * (y - base + r * 0.5f) / r);
  });
}

void SteppingStone(Canvas& c, float cx, float cy, float r) {
  c.FillShape(Ellipse(cx + 2, cy + 2, r, r * 0.45f), Solid(Hex(0x102008, 0.3f)), 3);
  item::Lit(c, Ellipse(cx, cy, r, r * 0.45f), Hex(0xa8a498), 2);
}

void Fork(Canvas& c, float x, float ground) {
  c.FillShape(Ellipse(x + 6, ground + 2, 12, 3), Solid(Hex(0x102008, 0.3f)), 3);
  c.FillShape(Capsule(x, ground - 8, x + 10, ground - 70, 2.2f),
              Linear(x, 0, Hex(0xa07848), x + 10, 0, Hex(0x6a4a28)));
  item::Lit(c, RoundRect(x + 5, ground - 82, x + 17, ground - 72, 3), Hex(0x8a6a40), 1.5f);
  c.FillShape(Capsule(x - 6, ground - 8, x + 6, ground - 10, 1.6f), Solid(Hex(0x5a5a5e)));
  for (float t : {-5.0f, 0.0f, 5.0f})
    c.FillShape(Capsule(x + t, ground - 9, x + t - 1, ground, 1), Solid(Hex(0x6a6a70)));
}

// A pair of gardening gloves dropped on the grass, one over the other.
void Gloves(Canvas& c, float cx, float cy, float turn) {
  for (int i = 0; i < 2; ++i) {
    const float x = cx + static_cast<float>(i) * 9, y = cy + static_cast<float>(i) * 4 * turn;
    const Shape glove =
        Union(Ellipse(x, y, 9, 6), Union(Capsule(x + 6, y - 3, x + 15, y - 6 * turn, 2.4f),
                                         Capsule(x - 4, y - 4, x - 1, y - 10, 2.2f)));
    c.FillShape(Offset(glove, 2, 2), Solid(Hex(0x102008, 0.3f)), 3);
    item::Lit(c, glove, i ? Hex(0x8a9a5a) : Hex(0x7a8a4a), 1.5f);
    c.FillShape(Rect(x - 9, y - 1, x - 5, y + 5), Solid(Hex(0xc8b890)));
  }
}

// A trowel lying on its side: the blade, its neck and the wooden handle.
void Trowel(Canvas& c, float x, float y, float dir) {
  c.FillShape(Offset(Capsule(x, y, x + 22 * dir, y - 3, 2.4f), 2, 2), Solid(Hex(0x102008, 0.3f)),
              3);
  c.FillShape(Capsule(x, y, x + 22 * dir, y - 3, 2.4f),
              Linear(x, 0, Hex(0xa07848), x + 22 * dir, 0, Hex(0x6a4a28)));
  item::Lit(c,
            Polygon({x - 2 * dir, y - 4, x - 22 * dir, y - 2, x - 28 * dir, y + 2, x - 22 * dir,
                     y + 5, x - 2 * dir, y + 4}),
            Hex(0x8a8a90), 1.5f);
}

// Shards of a clay pot broken on the grass.
void Shards(Canvas& c, float cx, float cy) {
  const float pieces[][6] = {{0, 0, 10, -3, 6, 6}, {12, 2, 20, -1, 18, 7}, {-8, 6, 0, 4, -4, 11}};
  for (const auto& p : pieces)
    item::Lit(c, Polygon({cx + p[0], cy + p[1], cx + p[2], cy + p[3], cx + p[4], cy + p[5]}),
              Hex(0xb8643a), 1);
}

// A spade stood in the ground, its blade half in.
void Spade(Canvas& c, float x, float ground) {
  c.FillShape(Ellipse(x + 4, ground + 2, 12, 3), Solid(Hex(0x102008, 0.3f)), 3);
  c.FillShape(Capsule(x + 1, ground - 12, x + 8, ground - 64, 2.2f),
              Linear(x, 0, Hex(0xa07848), x + 8, 0, Hex(0x6a4a28)));
  c.FillShape(Subtract(RoundRect(x + 2, ground - 76, x + 16, ground - 64, 3),
                       RoundRect(x + 5, ground - 73, x + 13, ground - 67, 2)),
              Solid(Hex(0x7a5a34)));
  item::Lit(c, Polygon({x - 8, ground - 14, x + 9, ground - 12, x + 8, ground, x - 7, ground}),
            Hex(0x6a6a70), 1.5f);
}

}  // namespace

void LawnClutter(Canvas& c, float w, float h, bool left) {
  Rng rng(left ? 401u : 409u);
  // Tufts and flowers in the grass everywhere off the path, larger toward the front.
  for (int i = 0; i < 420; ++i) {
    const float x = static_cast<float>(rng.Range(4, w - 4)),
                y = static_cast<float>(rng.Range(282, h - 2));
    if (OnPath(w, x, y)) continue;
    const float near = (y - 240) / (h - 240);
    if (rng.Below(5) == 0) {
      if (left || rng.Below(2))
        Daisy(c, x, y, 1.6f + 1.4f * near);
      else
        c.FillShape(Circle(x, y, 1.5f + near), Solid(Hex(0xd888b8)));  // clover
    } else {
      Tuft(c, x, y, 5 + 8 * near, rng);
    }
  }
  if (left) {
    Rake(c, 22, 520, 96, 478);
    PotStack(c, 178, 470);
    SeedTray(c, 330, 520);
    // Fallen petals of the beds by the bench.
    for (int i = 0; i < 14; ++i)
      c.FillShape(Ellipse(static_cast<float>(rng.Range(320, 420)),
                          static_cast<float>(rng.Range(470, 500)), 2.2f, 1.3f),
                  Solid(Hex(i % 2 ? 0xe05a6a : 0xf4d35e, 0.9f)));
    // By the twins, so that each stands among things: gloves by the open book, shards and a
    // stack of pots by the oil lamp, a trowel by the lamp glass and one by the scroll, a seed
    // tray by the oil can.
    Gloves(c, 84, 462, 1);
    Shards(c, 266, 366);
    Trowel(c, 150, 556, 1);
    Trowel(c, 250, 606, -1);
    SeedTray(c, 440, 312);
    PotStack(c, 300, 372);
  } else {
    Molehill(c, 60, 566, 16);
    Molehill(c, 380, 452, 12);
    Molehill(c, 210, 560, 10);
    for (auto [x, y] : {std::pair{178.0f, 470.0f}, {196.0f, 494.0f}, {222.0f, 512.0f}})
      SteppingStone(c, x, y, 12);
    Fork(c, 384, 520);
    // By the twins: molehills by the oil lamp and the lamp glass, a spade by the lantern,
    // stones by the candlestick and the candle, cut grass by the scroll.
    Molehill(c, 100, 352, 13);
    Molehill(c, 170, 512, 11);
    Spade(c, 236, 306);
    SteppingStone(c, 204, 436, 10);
    SteppingStone(c, 270, 490, 11);
    // Grass cut and raked into heaps, by the pond and by the scroll.
    for (auto [x, y] : {std::pair{30.0f, 400.0f}, {318.0f, 478.0f}})
      c.FillShape(Ellipse(x, y, 24, 9), [](float x, float y) {
        return Shade(Hex(0x8aa048), 0.7f + 0.4f * Fbm(x / 2, y / 2, 317u, 2));
      });
  }
}

}  // namespace assetgen::place
