// The tower clock's loose parts besides its wheels and hour hand: each of a shape no other thing
// of the tower has, so that a part is told from the room's clutter by its outline alone.
#include <cmath>

#include "tools/assetgen/Items.h"

namespace assetgen::item {

// Lying on its side, the bow at the left: two flat lobes to turn it by, a shank, and the
// square socket that goes over the winding arbor.
void WindingKey(Canvas& c, const Frame& f, Rgba colour) {
  const float cy = f.Y(0.5f);
  Shape key = Union(Ellipse(f.X(0.14f), f.Y(0.26f), f.w * 0.13f, f.h * 0.25f),
                    Ellipse(f.X(0.14f), f.Y(0.74f), f.w * 0.13f, f.h * 0.25f));
  key = Union(key, Capsule(f.X(0.18f), cy, f.X(0.8f), cy, f.h * 0.11f));
  key = Union(key, RoundRect(f.X(0.74f), f.Y(0.24f), f.X(1), f.Y(0.76f), f.S(0.06f)));
  Lit(c, key, colour, 1.5f);
  c.FillShape(Rect(f.X(0.86f), f.Y(0.4f), f.X(0.96f), f.Y(0.6f)), Solid(Shade(colour, 0.3f)));
  for (float v : {0.26f, 0.74f})
    c.FillShape(Circle(f.X(0.14f), f.Y(v), f.S(0.08f)), Solid(Shade(colour, 0.45f)));
  Gloss(c, f.X(0.4f), cy - f.h * 0.06f, f.w * 0.16f, f.h * 0.04f, 0.5f);
}

// The long hand lying on its side, pointing right: an arrow-head tip, a slim shaft pierced by
// a slot, the boss round its square hole, and past the boss a short tail to a round
// counterweight, so that it is told from a rod or a file by both its ends.
void CounterweightHand(Canvas& c, const Frame& f, Rgba colour) {
  const float cy = f.Y(0.5f), boss = f.X(0.24f);
  Shape hand = Polygon({f.X(0.8f), f.Y(0.08f), f.X(1), cy, f.X(0.8f), f.Y(0.92f), f.X(0.84f), cy});
  hand = Union(hand, Polygon({boss, f.Y(0.3f), f.X(0.84f), f.Y(0.38f), f.X(0.84f), f.Y(0.62f), boss,
                              f.Y(0.7f)}));
  hand = Union(hand, Circle(boss, cy, f.h * 0.3f));
  hand = Union(hand, Capsule(f.X(0.1f), cy, boss, cy, f.h * 0.1f));
  hand = Union(hand, Circle(f.X(0.09f), cy, f.h * 0.42f));
  hand = Subtract(hand, Capsule(f.X(0.48f), cy, f.X(0.66f), cy, f.h * 0.06f));
  Lit(c, hand, colour, 1.5f);
  c.FillShape(Subtract(Circle(f.X(0.09f), cy, f.h * 0.3f), Circle(f.X(0.09f), cy, f.h * 0.22f)),
              Solid(Shade(colour, 0.55f)));
  const float hole = f.h * 0.1f;
  c.FillShape(Rect(boss - hole, cy - hole, boss + hole, cy + hole), Solid(Hex(0xc8a050)));
  Gloss(c, f.X(0.55f), cy - f.h * 0.12f, f.w * 0.14f, f.h * 0.04f, 0.5f);
}

// The hour bell: a loop to hang it by, the flared bronze body, its lip and the clapper.
void Bell(Canvas& c, const Frame& f, Rgba colour) {
  const float cx = f.X(0.5f);
  c.FillShape(Subtract(Circle(cx, f.Y(0.1f), f.S(0.1f)), Circle(cx, f.Y(0.1f), f.S(0.05f))),
              Solid(Shade(colour, 0.6f)));
  c.FillShape(Circle(cx, f.Y(0.9f), f.S(0.09f)), Solid(Shade(colour, 0.4f)));
  const Shape body =
      Union(Ellipse(cx, f.Y(0.32f), f.w * 0.26f, f.h * 0.16f),
            Polygon({f.X(0.24f), f.Y(0.32f), f.X(0.76f), f.Y(0.32f), f.X(0.97f), f.Y(0.84f),
                     f.X(0.03f), f.Y(0.84f)}));
  Turned(c, body, colour, f.X(0.03f), f.X(0.97f));
  Turned(c, Ellipse(cx, f.Y(0.84f), f.w * 0.47f, f.h * 0.06f), Shade(colour, 0.8f), f.X(0.03f),
         f.X(0.97f));
  c.FillShape(Intersect(body, Rect(f.X(0), f.Y(0.6f), f.X(1), f.Y(0.64f))),
              Solid(Shade(colour, 0.6f)));
}

// A driving weight: an iron cylinder hung from its hook.
void ClockWeight(Canvas& c, const Frame& f, Rgba colour) {
  const float cx = f.X(0.5f);
  c.FillShape(Subtract(Circle(cx, f.Y(0.1f), f.S(0.3f)), Circle(cx, f.Y(0.1f), f.S(0.16f))),
              Solid(Shade(colour, 0.8f)));
  c.FillShape(Capsule(cx, f.Y(0.14f), cx, f.Y(0.26f), f.S(0.09f)), Solid(Shade(colour, 0.7f)));
  const Shape body = RoundRect(f.X(0.08f), f.Y(0.24f), f.X(0.92f), f.Y(1), f.S(0.14f));
  Turned(c, body, colour, f.X(0.08f), f.X(0.92f));
  for (float v : {0.34f, 0.9f})
    c.FillShape(Rect(f.X(0.08f), f.Y(v), f.X(0.92f), f.Y(v) + f.S(0.08f)),
                Solid(Shade(colour, 0.55f)));
}

// The mainspring, coiled flat: a blued steel ribbon winding out from its arbor to a hooked end.
void Mainspring(Canvas& c, const Frame& f, Rgba colour) {
  const float cx = f.X(0.5f), cy = f.Y(0.5f), outer = f.S(0.47f), inner = f.S(0.1f);
  const float turns = 4.2f, ribbon = f.S(0.045f);
  Shape coil = Circle(cx, cy, inner * 0.6f);
  const int steps = 160;
  float px = cx + inner, py = cy;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = t * turns * 2 * 3.14159265f;
    const float r = inner + (outer - inner) * t;
    const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    coil = Union(coil, Capsule(px, py, x, y, ribbon));
    px = x, py = y;
  }
  coil = Union(coil, Capsule(px, py, px - f.S(0.08f), py - f.S(0.14f), ribbon * 1.4f));
  Lit(c, coil, colour, 1);
}

// The escapement's anchor: an arch on its pivot, a pallet at each foot, the crutch hanging
// from the pivot between them.
void Escapement(Canvas& c, const Frame& f, Rgba colour) {
  const float cx = f.X(0.5f), py = f.Y(0.3f), thick = f.S(0.07f);
  Shape anchor = Union(Capsule(cx, py, cx, f.Y(0.02f), thick * 0.7f),
                       Capsule(cx, py, cx, f.Y(0.8f), thick * 0.6f));
  float lx = cx, ly = py, rx = cx, ry = py;
  for (int i = 1; i <= 8; ++i) {
    const float a = static_cast<float>(i) / 8 * 1.25f;
    const float ax = std::sin(a) * f.w * 0.4f, ay = py + (1 - std::cos(a)) * f.h * 0.95f;
    anchor = Union(anchor, Capsule(lx, ly, cx - ax, ay, thick));
    anchor = Union(anchor, Capsule(rx, ry, cx + ax, ay, thick));
    lx = cx - ax, ly = ay, rx = cx + ax, ry = ay;
  }
  anchor = Union(anchor, Polygon({lx - thick, ly, lx + thick * 2.2f, ly - thick, lx + thick, ly + thick * 2.4f}));
  anchor = Union(anchor, Polygon({rx + thick, ry, rx - thick * 2.2f, ry - thick, rx - thick, ry + thick * 2.4f}));
  anchor = Union(anchor, Circle(cx, py, f.S(0.13f)));
  Lit(c, anchor, colour, 1.5f);
  c.FillShape(Circle(cx, py, f.S(0.05f)), Solid(Shade(colour, 0.3f)));
}

// An enamel numeral plate off the dial: white, a brass rim, "XII" in black.
void NumeralPlate(Canvas& c, const Frame& f, Rgba colour) {
  const Shape plate = RoundRect(f.X(0), f.Y(0), f.X(1), f.Y(1), f.S(0.2f));
  Lit(c, plate, Hex(0xb08d57), 1.5f);
  Lit(c, Grow(plate, -f.S(0.12f)), colour, 2);
  const Rgba ink = Hex(0x1a120a);
  const float top = f.Y(0.26f), bottom = f.Y(0.74f), stroke = f.S(0.06f);
  const float xw = f.w * 0.2f, x0 = f.X(0.18f);
  c.FillShape(Union(Capsule(x0, top, x0 + xw, bottom, stroke), Capsule(x0 + xw, top, x0, bottom, stroke)),
              Solid(ink));
  for (float u : {0.58f, 0.74f})
    c.FillShape(Capsule(f.X(u), top, f.X(u), bottom, stroke), Solid(ink));
  Gloss(c, f.X(0.3f), f.Y(0.3f), f.w * 0.2f, f.h * 0.08f, 0.35f);
}

// The crank that winds the weights up: a square socket below, the arm, a wooden grip.
void Crank(Canvas& c, const Frame& f, Rgba colour) {
  const float thick = f.S(0.07f);
  const Shape arm = Union(Capsule(f.X(0.14f), f.Y(0.72f), f.X(0.8f), f.Y(0.3f), thick),
                          RoundRect(f.X(0.02f), f.Y(0.62f), f.X(0.28f), f.Y(0.98f), f.S(0.05f)));
  Lit(c, arm, colour, 1.5f);
  c.FillShape(Rect(f.X(0.1f), f.Y(0.74f), f.X(0.2f), f.Y(0.86f)), Solid(Shade(colour, 0.3f)));
  Lit(c, RoundRect(f.X(0.7f), f.Y(0.02f), f.X(0.92f), f.Y(0.38f), f.S(0.1f)), Hex(0x8a5a2a), 2);
}

// A lantern pinion seen from its side: two brass discs held apart by steel trundles, its
// arbor through both.
void Pinion(Canvas& c, const Frame& f, Rgba colour) {
  const float cy = f.Y(0.5f);
  c.FillShape(Capsule(f.X(0.02f), cy, f.X(0.98f), cy, f.S(0.06f)), Solid(Hex(0x6a6a70)));
  for (float v : {0.3f, 0.45f, 0.6f, 0.72f})
    c.FillShape(Capsule(f.X(0.24f), f.Y(v), f.X(0.76f), f.Y(v), f.S(0.04f)), Solid(Hex(0x9a9aa0)));
  for (float u : {0.24f, 0.76f})
    Turned(c, Ellipse(f.X(u), cy, f.w * 0.1f, f.h * 0.48f), colour, f.X(u) - f.w * 0.1f,
           f.X(u) + f.w * 0.1f);
}

}  // namespace assetgen::item
