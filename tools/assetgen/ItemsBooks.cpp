// The garden's reading: an open book laid face up, and a rolled letter tied with a ribbon.
#include <cmath>

#include "tools/assetgen/ItemParts.h"

namespace assetgen::item {

void OpenBook(Canvas& c, const Frame& f, Rgba colour) {
  // The cover showing round the pages, the two pages bowed up from the spine.
  Lit(c, RoundRect(f.X(0.0f), f.Y(0.22f), f.X(1.0f), f.Y(1.0f), f.S(0.05f)), colour, 2);
  for (float side : {-1.0f, 1.0f}) {
    const float spine = f.X(0.5f), outer = f.X(0.5f + side * 0.46f);
    const Shape page = Polygon({spine, f.Y(0.2f), outer, f.Y(0.08f), outer, f.Y(0.86f), spine, f.Y(0.94f)});
    c.FillShape(page, Linear(spine, 0, Hex(0xd8ccb0), outer, 0, Hex(0xf6f0e0)));
    for (float v = 0.24f; v < 0.8f; v += 0.1f)
      c.FillShape(Capsule(spine + side * f.w * 0.06f, f.Y(v + 0.06f), outer - side * f.w * 0.06f, f.Y(v), f.S(0.012f)),
                  Solid(Hex(0x5a5040, 0.55f)));
  }
  c.FillShape(Capsule(f.X(0.5f), f.Y(0.2f), f.X(0.5f), f.Y(0.94f), f.S(0.015f)), Solid(Hex(0x8a7a60)));
  // A ribbon marker across the right page.
  c.FillShape(Capsule(f.X(0.58f), f.Y(0.3f), f.X(0.66f), f.Y(1.0f), f.S(0.025f)), Solid(Hex(0xb03030)));
}

void Scroll(Canvas& c, const Frame& f, Rgba colour) {
  // A sheet rolled up, its ends curled, a ribbon round its middle and a wax seal.
  const float r = f.h * 0.32f;
  c.FillShape(Capsule(f.X(0.1f), f.Y(0.5f), f.X(0.9f), f.Y(0.5f), r),
              Linear(0, f.Y(0.5f) - r, Shade(colour, 1.15f), 0, f.Y(0.5f) + r, Shade(colour, 0.7f)));
  for (float u : {0.06f, 0.94f}) {
    c.FillShape(Ellipse(f.X(u), f.Y(0.5f), f.w * 0.05f, r), Solid(Shade(colour, 0.85f)));
    c.FillShape(Ellipse(f.X(u), f.Y(0.5f), f.w * 0.025f, r * 0.5f), Solid(Shade(colour, 0.55f)));
  }
  c.FillShape(Rect(f.X(0.46f), f.Y(0.5f) - r, f.X(0.54f), f.Y(0.5f) + r), Solid(Hex(0x3a5a9a)));
  c.FillShape(Circle(f.X(0.5f), f.Y(0.62f), f.S(0.16f)), Radial(f.X(0.48f), f.Y(0.58f), f.S(0.2f), Hex(0xd04030), Hex(0x701810)));
}

}  // namespace assetgen::item
