// The stacking game's things, drawn to stand one on another: each fills its picture's
// width at its foot and stands on the picture's bottom edge, so a column of them reads as
// a pile (a box at the bottom, a jar or a cup on it, the bell on top).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Games.h"

namespace assetgen::game {

namespace {

using item::Gloss;
using item::Hex;
using item::Lit;
using item::Turned;

// The soft shadow a thing casts on what it stands on.
void Foot(Canvas& c, float cx, float y, float rx) {
  c.FillShape(Ellipse(cx, y, rx, 3.5f), Solid(Hex(0, 0.35f)), 3);
}

}  // namespace

// A wooden box with a hinged lid, its planks and brass corners.
void StackBox(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h;
  const Rgba wood = a.colour;
  const Shape body = RoundRect(3, h * 0.3f, w - 3, h - 2, 3);
  Shadow(c, body, 2, 2, 3, 0.4f);
  Lit(c, body, wood, 3);
  for (float v : {0.55f, 0.78f})
    c.FillShape(Rect(5, h * v, w - 5, h * v + 1.2f), Solid(Shade(wood, 0.5f)));
  const Shape lid = RoundRect(1.5f, h * 0.14f, w - 1.5f, h * 0.32f, 3);
  Lit(c, lid, Shade(wood, 1.15f), 2);
  c.FillShape(Rect(3, h * 0.31f, w - 3, h * 0.34f), Solid(Hex(0x2a1a0c, 0.7f)));
  const Rgba brass = Hex(0xd2a248);
  for (float x : {3.0f, w - 11})
    for (float y : {h * 0.3f, h - 10})
      Lit(c, RoundRect(x, y, x + 8, y + 8, 1.5f), brass, 1.5f);
  // The latch in the middle of the lid's edge.
  Lit(c, RoundRect(w / 2 - 5, h * 0.26f, w / 2 + 5, h * 0.44f, 2), brass, 1.5f);
  c.FillShape(Circle(w / 2, h * 0.38f, 1.6f), Solid(Hex(0x3a2410)));
  Gloss(c, w * 0.3f, h * 0.2f, w * 0.16f, h * 0.03f, 0.35f);
}

// A preserve jar under a cloth cover tied with string, its paper label on the front.
void StackJar(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  Foot(c, cx, h - 3, w * 0.3f);
  const Shape glass = RoundRect(cx - w * 0.27f, h * 0.26f, cx + w * 0.27f, h - 2, w * 0.1f);
  c.FillShape(glass, Solid(Hex(0xd8e8e0, 0.6f)));
  const Shape jam = Intersect(Grow(glass, -2), Rect(0, h * 0.36f, w, h));
  Turned(c, jam, a.colour, cx - w * 0.27f, cx + w * 0.27f);
  c.FillShape(Subtract(glass, Grow(glass, -1.2f)), Solid(Hex(0xf0fff8, 0.7f)));
  // The cloth cover over the lid, its frill, and the string.
  const Shape cloth = Union(RoundRect(cx - w * 0.31f, h * 0.12f, cx + w * 0.31f, h * 0.3f, 4),
                            Polygon({cx - w * 0.36f, h * 0.34f, cx - w * 0.3f, h * 0.2f,
                                     cx + w * 0.3f, h * 0.2f, cx + w * 0.36f, h * 0.34f}));
  Lit(c, cloth, Hex(0xf2e6c8), 2);
  for (int i = 0; i < 6; ++i) {
    const float x = cx - w * 0.3f + w * 0.12f * i;
    c.FillShape(Circle(x, h * 0.22f, 1.3f), Solid(Shade(a.colour, 1.1f)));
  }
  c.FillShape(Rect(cx - w * 0.31f, h * 0.28f, cx + w * 0.31f, h * 0.31f), Solid(Hex(0x8a6a40)));
  // The label.
  const Shape label = RoundRect(cx - w * 0.17f, h * 0.52f, cx + w * 0.17f, h * 0.8f, 2);
  c.FillShape(label, Solid(Hex(0xf4ead0)));
  c.FillShape(Subtract(label, Grow(label, -1)), Solid(Hex(0x8a6a40)));
  Lit(c, Circle(cx, h * 0.66f, w * 0.06f), a.colour, 1.5f);
  c.FillShape(Ellipse(cx + w * 0.05f, h * 0.6f, w * 0.035f, w * 0.018f), Solid(Hex(0x4a8a30)));
  Gloss(c, cx - w * 0.18f, h * 0.6f, w * 0.03f, h * 0.12f, 0.5f);
}

// A teacup on its saucer, the handle to the right, a band of the cup's colour.
void StackCup(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cx = w * 0.47f;
  const Rgba china = Hex(0xf6f0e4);
  Foot(c, w / 2, h - 3, w * 0.42f);
  const Shape saucer = Ellipse(w / 2, h * 0.86f, w * 0.46f, h * 0.11f);
  Lit(c, saucer, Shade(china, 0.92f), 2);
  c.FillShape(Subtract(saucer, Ellipse(w / 2, h * 0.85f, w * 0.42f, h * 0.085f)), Solid(a.colour));
  const Shape handle = Subtract(Ellipse(cx + w * 0.3f, h * 0.48f, w * 0.11f, h * 0.15f),
                                Ellipse(cx + w * 0.3f, h * 0.48f, w * 0.06f, h * 0.09f));
  Lit(c, handle, china, 2);
  const Shape bowl = Union(Intersect(Ellipse(cx, h * 0.22f, w * 0.33f, h * 0.62f),
                                     Rect(0, h * 0.22f, w, h * 0.84f)),
                           Ellipse(cx, h * 0.22f, w * 0.33f, h * 0.08f));
  Turned(c, bowl, china, cx - w * 0.33f, cx + w * 0.33f);
  c.FillShape(Intersect(bowl, Rect(0, h * 0.42f, w, h * 0.54f)), Solid(a.colour));
  for (int i = 0; i < 5; ++i)
    c.FillShape(Circle(cx - w * 0.2f + w * 0.1f * i, h * 0.64f, 1.4f), Solid(Shade(a.colour, 0.9f)));
  c.FillShape(Subtract(Ellipse(cx, h * 0.22f, w * 0.33f, h * 0.08f),
                       Ellipse(cx, h * 0.225f, w * 0.3f, h * 0.06f)),
              Solid(Hex(0xd8b048)));
  c.FillShape(Ellipse(cx, h * 0.23f, w * 0.295f, h * 0.055f),
              Linear(0, h * 0.18f, Hex(0x6a3414), 0, h * 0.28f, Hex(0xa0602a)));
  Gloss(c, cx - w * 0.18f, h * 0.5f, w * 0.035f, h * 0.12f, 0.5f);
}

// A brass hand bell on a wooden handle, a ribbon bow in the bell's colour.
void StackBell(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba brass = Hex(0xd2a248);
  Foot(c, cx, h - 3, w * 0.36f);
  Lit(c, Capsule(cx, h * 0.06f, cx, h * 0.28f, w * 0.06f), Hex(0x7a4a26), 2);
  const Shape sides = BellSides(cx, w, h, 0.3f, 0.6f, 0.1f, 0.28f, 2.2f);
  const Shape body = Union(Union(sides, Ellipse(cx, h * 0.31f, w * 0.12f, h * 0.07f)),
                           Ellipse(cx, h * 0.9f, w * 0.38f, h * 0.07f));
  Turned(c, body, brass, cx - w * 0.38f, cx + w * 0.38f);
  c.FillShape(Ellipse(cx, h * 0.92f, w * 0.33f, h * 0.04f), Solid(Hex(0x3a2410)));
  for (float v : {0.55f, 0.74f})
    c.FillShape(Intersect(body, Rect(0, h * v, w, h * v + 1.2f)), Solid(Shade(brass, 0.7f)));
  const Shape bow = Union(Polygon({cx, h * 0.28f, cx - w * 0.17f, h * 0.2f, cx - w * 0.15f, h * 0.36f}),
                          Polygon({cx, h * 0.28f, cx + w * 0.17f, h * 0.2f, cx + w * 0.15f, h * 0.36f}));
  Lit(c, bow, a.colour, 2);
  Lit(c, Circle(cx, h * 0.28f, w * 0.035f), Shade(a.colour, 0.8f), 1);
  Gloss(c, cx - w * 0.14f, h * 0.62f, w * 0.04f, h * 0.14f, 0.55f);
}

// The brass rod that links one key's dial to the next: a turned bar between two pinned
// collars, so the link reads as a part of the mechanism.
void LinkRod(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cy = h / 2;
  const Shape bar = Capsule(4, cy, w - 4, cy, h * 0.24f);
  Shadow(c, bar, 1.5f, 2, 2, 0.45f);
  c.FillShape(bar, Linear(0, cy - h * 0.24f, Shade(a.colour, 1.45f), 0, cy + h * 0.24f,
                          Shade(a.colour, 0.55f)));
  c.FillShape(Capsule(6, cy - h * 0.1f, w - 6, cy - h * 0.1f, h * 0.05f), Solid(Hex(0xfff2c0, 0.6f)));
  for (float x : {8.0f, w - 8}) {
    Lit(c, Circle(x, cy, h * 0.42f), Shade(a.colour, 0.9f), 1.5f);
    c.FillShape(Circle(x, cy, h * 0.14f), Solid(Hex(0x2a1c10)));
    Gloss(c, x - h * 0.12f, cy - h * 0.14f, h * 0.1f, h * 0.06f, 0.6f);
  }
}

// A small dark wooden plaque in a brass rim, for a caption and a count over a board.
void Plaque(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h;
  const Shape rim = RoundRect(2, 2, w - 2, h - 2, 8);
  Shadow(c, rim, 2, 3, 4, 0.45f);
  Lit(c, rim, Hex(0xc8a050), 2);
  const Shape wood = Grow(rim, -4);
  c.FillShape(wood, Linear(0, 0, Shade(a.colour, 1.25f), 0, h, Shade(a.colour, 0.75f)));
  for (float v = 14; v < h - 8; v += 11)
    c.FillShape(Rect(8, v, w - 8, v + 0.8f), Solid(Hex(0, 0.12f)));
  c.FillShape(Subtract(wood, Offset(wood, 1.5f, 2)), Solid(Hex(0, 0.35f)), 2);
  for (float x : {10.0f, w - 10})
    for (float y : {10.0f, h - 10}) Lit(c, Circle(x, y, 2.6f), Hex(0xd8b060), 1);
}

}  // namespace assetgen::game
