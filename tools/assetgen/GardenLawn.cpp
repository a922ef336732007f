// The garden's lawn as it is lived in: tufts of longer grass, daisies and clover all over
// it, and in each half things of its own lying about (the left's rake, clay pots and seed
// trays; the right's molehills, stepping stones and a fork left in the ground), so that no
// twin stands alone on bare green. Nothing here is one of the twins, and nothing lying
// about stands in both halves.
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
  } else {
    Molehill(c, 60, 566, 16);
    Molehill(c, 380, 452, 12);
    Molehill(c, 210, 560, 10);
    for (auto [x, y] : {std::pair{178.0f, 470.0f}, {196.0f, 494.0f}, {222.0f, 512.0f}})
      SteppingStone(c, x, y, 12);
    Fork(c, 384, 520);
    // Grass cut and raked into a heap by the pond.
    c.FillShape(Ellipse(30, 400, 24, 9), [](float x, float y) {
      return Shade(Hex(0x8aa048), 0.7f + 0.4f * Fbm(x / 2, y / 2, 317u, 2));
    });
  }
}

}  // namespace assetgen::place
