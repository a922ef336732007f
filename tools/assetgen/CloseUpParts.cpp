/*
 * Shared paints and drawing steps for the close-up pictures. The three paints (wood grain, cloth,
 * straw) each map a canvas point to a colour from Fbm noise. The drawing steps paint onto a Canvas
 * in layers, each FillShape covering what lies below. OpenBox and CabinetInside fill the whole kW
 * x kH view, so they must come first, and Shelf, Screw and CornerBracket then draw on top of them.
 * BoardInside renders a game board on its own smaller canvas and stamps it at (kBoardX, kBoardY).
 */
#include "tools/assetgen/CloseUpParts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/Games.h"
#include "tools/assetgen/ItemParts.h"

namespace assetgen::closeup {

using item::Hex;
using item::Rect;

Paint Grain(Rgba wood, bool down, uint32_t seed) {
  return [=](float x, float y) {
    // `down` swaps the axes so the noise stretches along the grain: the first Fbm coordinate is
    // scaled by 0.008 and the second by 0.12, so the pattern changes 15 times faster across the
    // grain than along it.
    const float along = down ? y : x, across = down ? x : y;
    const float g = Fbm(along * 0.008f, across * 0.12f, seed, 4);
    const float streak = 0.5f + 0.5f * std::sin(across * 0.7f + g * 12);
    return Shade(wood, 0.74f + 0.32f * g + 0.07f * streak);
  };
}

Paint Cloth(Rgba colour, uint32_t seed) {
  return [=](float x, float y) {
    // A product of two sines lies in [-1, 1], so weave stays in 0..1 and repeats about every 3.7
    // px (2π / 1.7).
    const float weave = 0.5f + 0.5f * std::sin(x * 1.7f) * std::sin(y * 1.7f);
    const float nap = Fbm(x * 0.025f, y * 0.025f, seed, 3);
    return Shade(colour, 0.78f + 0.24f * nap + 0.05f * weave);
  };
}

Paint Straw(uint32_t seed) {
  return [=](float x, float y) {
    // Stalks at three slants, the brightest on top.
    float v = 0.45f + 0.25f * Fbm(x * 0.02f, y * 0.02f, seed, 3);
    // Each pair is a near-unit direction. u runs along that direction and w runs across it, so
    // each layer is a rotated set of stalks.
    const float slants[][2] = {{0.8f, 0.6f}, {-0.5f, 0.86f}, {0.2f, -0.98f}};
    for (int i = 0; i < 3; ++i) {
      const float u = x * slants[i][0] + y * slants[i][1], w = -x * slants[i][1] + y * slants[i][0];
      const float stalk = std::sin(u * 0.9f + 6 * Fbm(w * 0.05f, u * 0.01f, seed + i, 2));
      // lit stays 0 until the sine passes 0.55 and reaches 1 near 0.88. For example, a stalk value
      // of 0.7 gives 0.45.
      const float lit = std::clamp((stalk - 0.55f) * 3, 0.0f, 1.0f);
      const float gap = Fbm(u * 0.01f, w * 0.03f, seed + 9 + i, 2);
      // A layer shows only where its gap noise exceeds 0.45, and max keeps the brightest layer.
      // Later layers reach higher: 0.82 for i = 0 and 1.0 for i = 2.
      if (gap > 0.45f) v = std::max(v, 0.55f + 0.45f * lit * (0.6f + 0.2f * i));
    }
    return Shade(Hex(0xc8a458), v * 1.05f);
  };
}

void OpenBox(Canvas& c, Rgba wood, float rim, float depth, const Paint& floor, uint32_t seed) {
  // `in` is the walls' inner edge, where the floor starts to show.
  const float w = kW, h = kH, in = rim + depth;
  // The floor, then the four walls as trapezoids from the rim's inner edge down to it.
  c.Fill(floor);
  const Paint across = Grain(wood, false, seed), down = Grain(wood, true, seed + 1);
  auto wall = [&](std::vector<float> xy, const Paint& grain, float tone, float fade0, float fade1,
                  bool vertical) {
    c.FillShape(Polygon(std::move(xy)), [=](float x, float y) {
      // t runs from 0 at fade0 to 1 at fade1, even when fade1 < fade0 as on the right and bottom
      // walls. With rim 22 and depth 20 (in = 42), a point on the top wall at y = 32 gets t = 0.5
      // and is shaded by tone × 0.875.
      const float t = std::clamp(((vertical ? x : y) - fade0) / (fade1 - fade0), 0.0f, 1.0f);
      return Shade(grain(x, y), tone * (1.0f - 0.25f * t));
    });
  };
  // The low tones on the top and left walls (0.62, 0.7) against 1.0 and 1.08 on the other two make
  // the light fall from the upper left.
  wall({rim, rim, w - rim, rim, w - in, in, in, in}, across, 0.62f, rim, in,
       false);                                                                    // top, in shade
  wall({rim, rim, in, in, in, h - in, rim, h - rim}, down, 0.7f, rim, in, true);  // left, in shade
  wall({w - rim, rim, w - rim, h - rim, w - in, h - in, w - in, in}, down, 1.0f, w - rim, w - in,
       true);  // right, lit
  wall({rim, h - rim, in, h - in, w - in, h - in, w - rim, h - rim}, across, 1.08f, h - rim, h - in,
       false);  // bottom
  // The corners where two walls meet, and the walls' shadow on the floor.
  for (auto [x0, y0, x1, y1] : {std::array<float, 4>{rim, rim, in, in},
                                {w - rim, rim, w - in, in},
                                {rim, h - rim, in, h - in},
                                {w - rim, h - rim, w - in, h - in}})
    c.FillShape(Capsule(x0, y0, x1, y1, 0.8f), Solid(Hex(0x000000, 0.35f)));
  c.FillShape(Rect(in, in, w - in, in + 22),
              Linear(0, in, Hex(0x000000, 0.4f), 0, in + 22, Hex(0x000000, 0)));
  c.FillShape(Rect(in, in, in + 18, h - in),
              Linear(in, 0, Hex(0x000000, 0.3f), in + 18, 0, Hex(0x000000, 0)));
  // The rim: the walls' top edges, mitred at the corners, a bright lip on the inside.
  const Shape band = Subtract(Rect(0, 0, w, h), Rect(rim, rim, w - rim, h - rim));
  c.FillShape(band, [=](float x, float y) {
    // A rim pixel takes the down grain when it is nearer a side edge than the top or bottom edge.
    // The diagonal where both distances match forms the mitre; for example, (10, 5) is nearer the
    // top edge and gets the across grain.
    const bool side = std::min(x, w - x) < std::min(y, h - y);
    const Rgba g = side ? down(x, y) : across(x, y);
    // The rim darkens toward the lower right, from 1.12 at (0, 0) to 0.72 at (w, h).
    return Shade(g, 1.12f - 0.2f * (x / w + y / h));
  });
  for (auto [x0, y0, x1, y1] : {std::array<float, 4>{0, 0, rim, rim},
                                {w, 0, w - rim, rim},
                                {0, h, rim, h - rim},
                                {w, h, w - rim, h - rim}})
    c.FillShape(Capsule(x0, y0, x1, y1, 0.6f), Solid(Hex(0x000000, 0.4f)));
  // A 2 px band just inside the rim forms the bright lip.
  c.FillShape(
      Subtract(Rect(rim - 2, rim - 2, w - rim + 2, h - rim + 2), Rect(rim, rim, w - rim, h - rim)),
      Solid(Hex(0xfff0d0, 0.22f)));
}

void CabinetInside(Canvas& c, Rgba wood, float inset, const Paint& back, uint32_t seed) {
  const float w = kW, h = kH;
  c.Fill(back);
  const Paint down = Grain(wood, true, seed), across = Grain(wood, false, seed + 3);
  // The ceiling and floor run back to the back board, the side walls toward it.
  c.FillShape(Polygon({0, 0, w, 0, w - inset, inset, inset, inset}),
              [=](float x, float y) { return Shade(across(x, y), 0.35f + 0.2f * y / inset); });
  c.FillShape(Polygon({0, 0, inset, inset, inset, h - inset, 0, h}),
              [=](float x, float y) { return Shade(down(x, y), 0.5f + 0.15f * x / inset); });
  c.FillShape(Polygon({w, 0, w, h, w - inset, h - inset, w - inset, inset}),
              [=](float x, float y) { return Shade(down(x, y), 0.95f - 0.2f * (w - x) / inset); });
  c.FillShape(Polygon({0, h, inset, h - inset, w - inset, h - inset, w, h}),
              [=](float x, float y) { return Shade(across(x, y), 1.0f - 0.2f * (h - y) / inset); });
  c.FillShape(Rect(inset, inset, w - inset, inset + 26),
              Linear(0, inset, Hex(0x000000, 0.45f), 0, inset + 26, Hex(0x000000, 0)));
  c.FillShape(Rect(inset, inset, inset + 20, h - inset),
              Linear(inset, 0, Hex(0x000000, 0.35f), inset + 20, 0, Hex(0x000000, 0)));
  // The doors' edges, swung open toward the viewer at both sides.
  for (float x0 : {0.0f, w - 10}) {
    c.FillShape(Rect(x0, 0, x0 + 10, h), Grain(Shade(wood, 1.15f), true, seed + 7));
    // For the left door (x0 = 0) the dark line is at 9..10, and for the right door it is at
    // w-10..w-9. Both lines lie on the edge facing the opening.
    c.FillShape(Rect(x0 + (x0 > 0 ? 0 : 9), 0, x0 + (x0 > 0 ? 1 : 10), h),
                Solid(Hex(0x000000, 0.5f)));
  }
  // The hinges sit at 18% and 78% of the height, on both door edges.
  for (float y : {h * 0.18f, h * 0.78f}) {
    c.FillShape(RoundRect(4, y, 16, y + 22, 2),
                Linear(0, y, Hex(0xe0c070), 0, y + 22, Hex(0x7a5a20)));
    c.FillShape(RoundRect(w - 16, y, w - 4, y + 22, 2),
                Linear(0, y, Hex(0xe0c070), 0, y + 22, Hex(0x7a5a20)));
  }
}

void Shelf(Canvas& c, float x0, float x1, float y, Rgba wood) {
  // The drop shadow is drawn first, so the board's top face and front edge cover its upper part.
  c.FillShape(Rect(x0, y + 10, x1, y + 24),
              Linear(0, y + 10, Hex(0x000000, 0.45f), 0, y + 24, Hex(0x000000, 0)));
  c.FillShape(Rect(x0, y - 6, x1, y), Grain(Shade(wood, 0.9f), false, 41u));
  c.FillShape(Rect(x0, y, x1, y + 10), [=](float x, float py) {
    // The front edge darkens by 0.03 per pixel, from 1.1 at y down to 0.8 at y + 10. The fixed
    // seeds give every shelf the same grain.
    return Shade(Grain(wood, false, 43u)(x, py), 1.1f - 0.03f * (py - y));
  });
  c.FillShape(Rect(x0, y, x1, y + 1.5f), Solid(Hex(0xfff0d0, 0.35f)));
}

void Screw(Canvas& c, float x, float y, float r, Rgba metal) {
  c.FillShape(Circle(x + 1, y + 1.5f, r), Solid(Hex(0x000000, 0.45f)), 2);
  c.FillShape(Circle(x, y, r), Radial(x - r * 0.4f, y - r * 0.4f, r * 1.5f, Shade(metal, 1.4f),
                                      Shade(metal, 0.55f)));
  // The slot runs from lower left to upper right. Its half-width is never below 0.7, so it stays
  // visible on small screws.
  c.FillShape(
      Capsule(x - r * 0.6f, y + r * 0.3f, x + r * 0.6f, y - r * 0.3f, std::max(0.7f, r * 0.15f)),
      Solid(Shade(metal, 0.3f)));
}

void CornerBracket(Canvas& c, float x, float y, float sx, float sy, float size, Rgba metal) {
  // The plate is an L with arms `size` long and 0.32 × size thick. sx and sy (±1) mirror it into
  // each corner; size 46 gives arms about 14.7 px thick.
  const Shape plate =
      Polygon({x, y, x + sx * size, y, x + sx * size, y + sy * size * 0.32f, x + sx * size * 0.32f,
               y + sy * size * 0.32f, x + sx * size * 0.32f, y + sy * size, x, y + sy * size});
  c.FillShape(Offset(plate, 2, 3), Solid(Hex(0x000000, 0.4f)), 3);
  c.FillShape(plate,
              Linear(x, y, Shade(metal, 1.3f), x + sx * size, y + sy * size, Shade(metal, 0.7f)));
  // Screws at 0.16 and 0.8 of size put one in the corner and one near the end of each arm.
  Screw(c, x + sx * size * 0.16f, y + sy * size * 0.16f, 2.4f, metal);
  Screw(c, x + sx * size * 0.8f, y + sy * size * 0.16f, 2.4f, metal);
  Screw(c, x + sx * size * 0.16f, y + sy * size * 0.8f, 2.4f, metal);
}

void BoardInside(Canvas& c, const char* board, uint32_t seed) {
  // The inner canvas is (600 - 40) × (440 - 40) = 560 × 400, and it is stamped at (20, 20).
  // Whatever the caller painted there is covered, so the surroundings and any rim drawn afterward
  // frame the board.
  Canvas inner(static_cast<int>(kW - 2 * kBoardX), static_cast<int>(kH - 2 * kBoardY));
  game::Args a;
  a.w = static_cast<float>(inner.Width());
  a.h = static_cast<float>(inner.Height());
  a.seed = seed;
  game::DrawBoard(inner, board, a);
  c.Draw(inner, static_cast<int>(kBoardX), static_cast<int>(kBoardY));
}

}  // namespace assetgen::closeup
