// More of the mini-games' pieces: the gears' shaft that carries the clock's hands.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Games.h"

namespace assetgen::game {

using item::Hex;
using item::Lit;

// The shaft the hands sit on, seen from the front: a steel boss low in the picture and the
// clock's two black hands standing up from it, so that the pin reads as "the hands' shaft"
// from across the board. The boss's centre is half a width from the bottom.
void HandsShaft(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, cx = w / 2, cy = h - w / 2;
  const Rgba iron = Hex(0x1e1a16), rim = Hex(0xe8d8a0, 0.9f);
  // The minute hand straight up, the hour hand leaning right; a light edge so that they
  // show on the dark plate.
  const Shape minute = Union(Polygon({cx - 3.0f, cy, cx - 1.4f, h * 0.08f, cx, 1.5f, cx + 1.4f,
                                      h * 0.08f, cx + 3.0f, cy}),
                             Circle(cx, h * 0.3f, 3.4f));
  const float t = -1.1f, len = std::min(cy - 4, (w / 2 - 2) / std::cos(t));
  const float hx = cx + std::cos(t) * len, hy = cy + std::sin(t) * len;
  const float nx = -std::sin(t) * 3.6f, ny = std::cos(t) * 3.6f;
  const Shape hour = Union(Polygon({cx - nx, cy - ny, hx - nx * 0.4f, hy - ny * 0.4f, hx + std::cos(t) * 4,
                                    hy + std::sin(t) * 4, hx + nx * 0.4f, hy + ny * 0.4f, cx + nx, cy + ny}),
                           Circle(hx - std::cos(t) * 5, hy - std::sin(t) * 5, 4.0f));
  const Shape hands = Union(minute, hour);
  Shadow(c, hands, 1.5f, 2.5f, 2, 0.45f);
  c.FillShape(Grow(hands, 1.2f), Solid(rim));
  c.FillShape(hands, Solid(iron));
  // The boss: a steel ring round the pin's end.
  const float r = w * 0.42f;
  c.FillShape(Circle(cx + 1.5f, cy + 2.5f, r), Solid(Hex(0, 0.4f)), 3);
  Lit(c, Circle(cx, cy, r), Hex(0x9aa4ae), 2.5f);
  c.FillShape(Subtract(Circle(cx, cy, r), Circle(cx, cy, r * 0.8f)), Solid(Hex(0x3a4048)));
  Lit(c, Circle(cx, cy, r * 0.42f), Hex(0xd8e0e8), 1.5f);
  c.FillShape(Circle(cx - r * 0.15f, cy - r * 0.15f, r * 0.14f), Solid(Hex(0xffffff, 0.75f)), 1.2f);
}

// The jigsaw's frame bed: a sunken tray with its cells scored in faintly, `count` a side,
// three pixels of rim round them; below it, the same size, the gold glow its rim gives
// when a piece joins.
void JigsawBed(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h / 2, rim = 3;
  const int n = a.count > 0 ? a.count : 3;
  const float cell = (w - 2 * rim) / static_cast<float>(n);
  const Shape tray = Rect(0, 0, w, h);
  c.FillShape(tray, Solid(Hex(0x1a1008, 0.55f)));
  // The tray's walls throw shade on its floor along the top and the left.
  c.FillShape(Subtract(tray, Offset(tray, 5, 5)), Solid(Hex(0, 0.35f)), 4);
  c.FillShape(Subtract(tray, Offset(tray, -1.5f, -1.5f)), Solid(Hex(0xf0d8a0, 0.35f)), 1);
  for (int i = 1; i < n; ++i) {
    const float v = rim + cell * static_cast<float>(i);
    // Scored lines: a dark groove with a pale lip below and right of it.
    c.FillShape(Rect(v - 0.8f, rim, v + 0.8f, h - rim), Solid(Hex(0x0c0804, 0.55f)));
    c.FillShape(Rect(v + 0.8f, rim, v + 1.8f, h - rim), Solid(Hex(0xf0d8a0, 0.18f)));
    c.FillShape(Rect(rim, v - 0.8f, w - rim, v + 0.8f), Solid(Hex(0x0c0804, 0.55f)));
    c.FillShape(Rect(rim, v + 0.8f, w - rim, v + 1.8f), Solid(Hex(0xf0d8a0, 0.18f)));
  }
  // The glow: gold light round the rim, fading inward and outward.
  const Shape ring = Subtract(Rect(-1, h - 1, w + 1, 2 * h + 1), Rect(rim + 3, h + rim + 3, w - rim - 3,
                                                                     2 * h - rim - 3));
  c.FillShape(ring, Solid(Hex(0xffd060, 0.85f)), 4);
  c.FillShape(Subtract(Rect(0, h, w, 2 * h), Rect(1.5f, h + 1.5f, w - 1.5f, 2 * h - 1.5f)),
              Solid(Hex(0xfff4c0)));
}

// The match-three's tray: a jeweller's wooden tray lined with dark velvet, a hollow pressed
// into the velvet for each cell of `pitch` pixels (48 unless given), a `count`-pixel rim
// round them.
void JewelTray(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h, rim = a.count > 0 ? static_cast<float>(a.count) : 12;
  const float cell = a.pitch > 0 ? static_cast<float>(a.pitch) : 48;
  const Shape outer = RoundRect(0, 0, w, h, 6);
  Shadow(c, outer, 2, 4, 6, 0.5f);
  c.FillShape(outer, [=](float x, float y) {
    const float g = Fbm(x * 0.03f, y * 0.25f + x * 0.01f, a.seed + 3, 3);
    return Shade(Hex(0x7a4a26), 0.8f + 0.35f * g);
  });
  c.FillShape(Subtract(outer, Offset(outer, 2, 2)), Solid(Hex(0xffe0b0, 0.45f)), 1.5f);
  c.FillShape(Subtract(outer, Offset(outer, -2, -2)), Solid(Hex(0x1a0c04, 0.55f)), 1.5f);
  const Shape bed = Rect(rim, rim, w - rim, h - rim);
  c.FillShape(bed, [=](float x, float y) {
    const float n = Fbm(x * 0.08f, y * 0.08f, a.seed + 9, 2);
    return Shade(Hex(0x2a1830), 0.85f + 0.25f * n);
  });
  // The rim's inner wall shades the velvet along its top and left.
  c.FillShape(Subtract(bed, Offset(bed, 4, 4)), Solid(Hex(0, 0.45f)), 3);
  c.FillShape(Subtract(bed, Offset(bed, -1.5f, -1.5f)), Solid(Hex(0xffe0b0, 0.3f)), 1);
  for (float y = rim; y + cell <= h - rim + 0.5f; y += cell)
    for (float x = rim; x + cell <= w - rim + 0.5f; x += cell) {
      const Shape hollow = RoundRect(x + 4, y + 4, x + cell - 4, y + cell - 4, 9);
      c.FillShape(hollow, Radial(x + cell * 0.55f, y + cell * 0.6f, cell * 0.5f, Hex(0x3c2444),
                                 Hex(0x1a0e20)));
      c.FillShape(Subtract(hollow, Offset(hollow, 2, 2)), Solid(Hex(0, 0.45f)), 1.5f);
      c.FillShape(Subtract(hollow, Offset(hollow, -1.5f, -1.5f)), Solid(Hex(0x9a7aa8, 0.35f)), 1);
    }
  for (float x : {5.0f, w - 5})
    for (float y : {5.0f, h - 5}) Lit(c, Circle(x, y, 2.2f), Hex(0xd8b060), 1);
}

}  // namespace assetgen::game
