// Pieces of the clock tower's and the parlour's games drawn apart from the rest: the
// balance's beam (it turns on its own widget), and what the sewing box is packed with.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Games.h"

namespace assetgen::game {

namespace {

using item::Gloss;
using item::Hex;
using item::Lit;
using item::Turned;

constexpr float kPi = 3.14159265358979f;

}  // namespace

// The balance's beam, its pivot at (w / 2, 20): the arms reach 60 to each side, where the
// pans hang; the needle hangs from the pivot along the post, so a tilt reads at a glance.
void Beam(Canvas& c, const Args& a) {
  const float cx = a.w / 2, py = 20;
  const Shape needle = Polygon({cx - 3.5f, py + 2, cx + 3.5f, py + 2, cx, py + 34});
  const Shape arms = Union(Capsule(cx - 60, py, cx + 60, py, 3.5f),
                           Polygon({cx - 40, py - 3, cx, py - 8, cx + 40, py - 3, cx + 40, py + 3,
                                    cx - 40, py + 3}));
  Shadow(c, Union(arms, needle), 2, 3, 3, 0.35f);
  c.FillShape(needle, Linear(cx - 3, 0, Hex(0x5a4024), cx + 3, 0, Hex(0x2a1c10)));
  Lit(c, arms, a.colour, 2);
  c.FillShape(Capsule(cx - 58, py - 1.5f, cx + 58, py - 1.5f, 0.8f), Solid(Hex(0xfff0c0, 0.45f)));
  for (float x : {cx - 60, cx + 60}) Lit(c, Circle(x, py, 4.5f), Shade(a.colour, 1.2f), 1.5f);
  Lit(c, Circle(cx, py, 8), Shade(a.colour, 1.1f), 2);
  c.FillShape(Circle(cx, py, 3), Solid(Hex(0x2a2a2a)));
  Gloss(c, cx - 3, py - 3, 2.5f, 1.5f, 0.6f);
}

// Tailor's shears lying across two compartments, the bows at the left, points at the right.
void Shears(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cy = h / 2;
  const Rgba steel = a.colour, bow = Hex(0x2a2a30);
  const Shape upper = Polygon({w * 0.36f, cy - 5, w * 0.94f, cy - 2, w * 0.95f, cy + 1, w * 0.40f, cy + 7});
  const Shape lower = Polygon({w * 0.36f, cy + 5, w * 0.92f, cy + 6, w * 0.93f, cy + 9, w * 0.40f, cy - 5});
  const Shape bowTop = Subtract(Ellipse(w * 0.2f, cy - 13, w * 0.13f, h * 0.17f),
                                Ellipse(w * 0.2f, cy - 13, w * 0.085f, h * 0.1f));
  const Shape bowBottom = Subtract(Ellipse(w * 0.22f, cy + 14, w * 0.15f, h * 0.19f),
                                   Ellipse(w * 0.22f, cy + 14, w * 0.1f, h * 0.12f));
  const Shape shanks = Union(Capsule(w * 0.3f, cy - 8, w * 0.4f, cy, 4), Capsule(w * 0.3f, cy + 9, w * 0.4f, cy, 4));
  Shadow(c, Union(Union(upper, lower), Union(Union(bowTop, bowBottom), shanks)), 3, 4, 4, 0.45f);
  Lit(c, lower, Shade(steel, 0.85f), 2);
  Lit(c, upper, steel, 2);
  c.FillShape(Capsule(w * 0.42f, cy - 3.5f, w * 0.9f, cy - 1.5f, 0.7f), Solid(Hex(0xffffff, 0.7f)));
  Lit(c, Union(bowTop, bowBottom), bow, 3);
  Lit(c, shanks, Shade(bow, 1.3f), 2);
  Lit(c, Circle(w * 0.4f, cy, 4.5f), Hex(0xc8a050), 1.5f);
  c.FillShape(Circle(w * 0.4f, cy, 1.5f), Solid(Hex(0x3a2a10)));
  Gloss(c, w * 0.17f, cy - 20, 5, 2, 0.45f);
}

// Two reels of thread on one stand, filling two compartments in a column: the stand's
// board, its two shelves and the spindle through both reels make them one thing to carry.
void Reels(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba thread[2] = {a.colour, Hex(0x2e6da4)};
  const Rgba wood = Hex(0x9a6a3a);
  const Shape board = RoundRect(cx - w * 0.46f, 3, cx + w * 0.46f, h - 3, 7);
  Shadow(c, board, 3, 4, 4, 0.45f);
  c.FillShape(Grow(board, 1), Solid(Hex(0x2a1a0c, 0.9f)));
  Lit(c, board, Shade(wood, 0.75f), 3);
  c.FillShape(Subtract(board, RoundRect(cx - w * 0.40f, 8, cx + w * 0.40f, h - 8, 5)),
              Solid(Shade(wood, 1.1f)));
  for (float y : {h * 0.5f - 3, h - 12.0f})
    Lit(c, RoundRect(cx - w * 0.44f, y, cx + w * 0.44f, y + 7, 2), wood, 1.5f);
  Lit(c, Capsule(cx, 10, cx, h - 10, 2.2f), Hex(0x6a4a2a), 1);
  for (int i = 0; i < 2; ++i) {
    const float top = h * 0.5f * static_cast<float>(i), mid = top + h * 0.25f;
    const float rw = w * 0.3f, body = h * 0.15f;
    const Shape flangeTop = Ellipse(cx, mid - body, w * 0.4f, h * 0.045f);
    const Shape flangeBottom = Ellipse(cx, mid + body, w * 0.4f, h * 0.045f);
    const Shape wound = RoundRect(cx - rw, mid - body, cx + rw, mid + body, 3);
    Shadow(c, Union(wound, Union(flangeTop, flangeBottom)), 3, 4, 4, 0.45f);
    Turned(c, Union(flangeBottom, RoundRect(cx - w * 0.4f, mid + body - 4, cx + w * 0.4f, mid + body, 2)),
           Hex(0xb08050), cx - w * 0.4f, cx + w * 0.4f);
    Turned(c, wound, thread[i], cx - rw, cx + rw);
    // The thread's turns, a fine diagonal lay across the reel.
    for (float y = mid - body + 3; y < mid + body - 1; y += 3.0f)
      c.FillShape(Intersect(wound, Capsule(cx - rw, y, cx + rw, y + 2, 0.6f)), Solid(Shade(thread[i], 0.7f)));
    Turned(c, flangeTop, Hex(0xc89660), cx - w * 0.4f, cx + w * 0.4f);
    c.FillShape(Ellipse(cx, mid - body, w * 0.07f, h * 0.016f), Solid(Hex(0x3a2410)));
    // A loose end of thread curling off the reel.
    for (float t = 0; t < 1; t += 0.05f)
      c.FillShape(Circle(cx + rw + std::sin(t * kPi) * w * 0.08f, mid - body * 0.5f + t * body * 1.2f, 0.9f),
                  Solid(Shade(thread[i], 0.85f)));
    Gloss(c, cx - rw * 0.55f, mid - body * 0.3f, rw * 0.16f, body * 0.5f, 0.4f);
  }
}

// A red halo round a wheel put down where nothing turns it: a soft ring, clear inside.
void Halo(Canvas& c, const Args& a) {
  const float cx = a.w / 2, cy = a.h / 2, r = std::min(a.w, a.h) / 2;
  c.FillShape(Subtract(Circle(cx, cy, r - 1), Circle(cx, cy, r * 0.55f)),
              Radial(cx, cy, r, Fade(a.colour, 0.9f), Fade(a.colour, 0)), r * 0.12f);
  c.FillShape(Subtract(Circle(cx, cy, r * 0.86f), Circle(cx, cy, r * 0.8f)), Solid(Fade(a.colour, 0.95f)), 1.5f);
}

}  // namespace assetgen::game
