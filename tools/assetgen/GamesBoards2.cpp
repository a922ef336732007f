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

}  // namespace assetgen::game
