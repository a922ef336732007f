// What hangs on the atelier's walls between its shelves: a palette on its nail, studies
// pinned up, small framed pictures, a plaster medallion and a strip of colour
// swatches. None of it is a kind the level asks for (no lamp, candle, spool, cup...).
#include <cmath>
#include <utility>
#include <vector>

#include "tools/assetgen/RoomParts.h"

namespace assetgen::room {

namespace {

void Nail(Canvas& c, float x, float y) {
  c.FillShape(Circle(x + 1, y + 1.5f, 2), Solid(Hex(0x000000, 0.4f)), 1.5f);
  c.FillShape(Circle(x, y, 2), Solid(Hex(0x5a5a5e)));
}

// A painter's palette hung by its thumb hole, dabs of colour round its edge.
void Palette(Canvas& c, float cx, float cy) {
  const Shape board = Subtract(Ellipse(cx, cy, 34, 24), Union(Circle(cx - 22, cy - 6, 5),
                                                              Ellipse(cx + 34, cy + 10, 10, 12)));
  c.FillShape(Offset(board, 3, 4), Solid(Hex(0x000000, 0.3f)), 4);
  item::Lit(c, board, Hex(0xb08050), 3);
  const uint32_t dabs[] = {0xc0392b, 0xe8c040, 0x2e6da4, 0x3c8a3a, 0xf0ece0, 0x6a3a8a};
  for (int i = 0; i < 6; ++i) {
    const float a = 3.6f + 0.42f * static_cast<float>(i);
    c.FillShape(Ellipse(cx + std::cos(a) * 24, cy + std::sin(a) * 15, 4.5f, 3.5f),
                Solid(Hex(dabs[i], 0.9f)), 1.5f);
  }
  c.FillShape(Ellipse(cx + 4, cy + 4, 9, 5), Solid(Hex(0x7a5a8a, 0.5f)), 3);  // colours mixed
  Nail(c, cx - 22, cy - 8);
}

// A sheet pinned to the plaster, turned a little, with pencil lines of a study on it.
void Study(Canvas& c, float cx, float cy, float w, float h, float turn, uint32_t seed) {
  const float ca = std::cos(turn), sa = std::sin(turn);
  auto at = [&](float u, float v) { return std::pair{cx + u * ca - v * sa, cy + u * sa + v * ca}; };
  std::vector<float> xy;
  for (auto [u, v] :
       {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    auto [x, y] = at(u, v);
    xy.push_back(x);
    xy.push_back(y);
  }
  const Shape paper = Polygon(xy);
  c.FillShape(Offset(paper, 3, 3), Solid(Hex(0x000000, 0.26f)), 4);
  c.FillShape(paper, [=](float x, float y) {
    return Shade(Hex(0xd6c8a8), 0.9f + 0.12f * Fbm(x / 9, y / 9, seed, 3));
  });
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {  // strokes of a drawing
    const float u0 = static_cast<float>(rng.Range(-w * 0.35, w * 0.35)),
                v0 = static_cast<float>(rng.Range(-h * 0.35, h * 0.35));
    const float u1 = u0 + static_cast<float>(rng.Range(-w * 0.25, w * 0.25)),
                v1 = v0 + static_cast<float>(rng.Range(-h * 0.2, h * 0.2));
    auto [x0, y0] = at(u0, v0);
    auto [x1, y1] = at(u1, v1);
    c.FillShape(Capsule(x0, y0, x1, y1, 0.5f), Solid(Hex(0x3a3028, 0.55f)));
  }
  auto [px, py] = at(0, -h / 2 + 4);
  c.FillShape(Circle(px, py, 2.4f), Solid(Hex(0xb02a20)));
}

// A small picture in a plain frame: a few bands of landscape.
void SmallFrame(Canvas& c, float x0, float y0, float x1, float y1, Rgba sky, Rgba land) {
  Raised(c, Rect(x0, y0, x1, y1), Linear(x0, y0, Hex(0x8a6a3a), x1, y1, Hex(0x4a3218)), 5);
  const float ix0 = x0 + 5, iy0 = y0 + 5, ix1 = x1 - 5, iy1 = y1 - 5, mid = (iy0 + iy1) / 2 + 3;
  c.FillShape(Rect(ix0, iy0, ix1, mid), Linear(0, iy0, sky, 0, mid, Shade(sky, 1.3f)));
  c.FillShape(Rect(ix0, mid, ix1, iy1), Linear(0, mid, land, 0, iy1, Shade(land, 0.6f)));
  c.FillShape(Polygon({ix0, mid, ix0 + (ix1 - ix0) * 0.4f, mid - 7, ix1, mid}),
              Solid(Shade(land, 0.8f)));
  Nail(c, (x0 + x1) / 2, y0 - 6);
  c.FillShape(Capsule((x0 + x1) / 2, y0 - 6, x0 + 6, y0, 0.5f), Solid(Hex(0x2a2018, 0.6f)));
  c.FillShape(Capsule((x0 + x1) / 2, y0 - 6, x1 - 6, y0, 0.5f), Solid(Hex(0x2a2018, 0.6f)));
}

// A plaster medallion: a profile in relief on a round plaque.
void Medallion(Canvas& c, float cx, float cy, float r) {
  c.FillShape(Circle(cx + 3, cy + 4, r), Solid(Hex(0x000000, 0.3f)), 5);
  c.FillShape(Circle(cx, cy, r),
              Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, Hex(0xe8e0d0), Hex(0x9a9080)));
  c.FillShape(Subtract(Circle(cx, cy, r - 3), Circle(cx, cy, r - 4.5f)),
              Solid(Hex(0x000000, 0.15f)));
  const Shape head = Union(Ellipse(cx + 1, cy - 3, r * 0.38f, r * 0.45f),
                           Ellipse(cx - 2, cy + r * 0.4f, r * 0.28f, r * 0.3f));
  c.FillShape(Offset(head, 1.5f, 1.5f), Solid(Hex(0x000000, 0.2f)), 2);
  c.FillShape(head, Radial(cx - 4, cy - 8, r, Hex(0xf4eee2), Hex(0xb0a694)));
}

// Swatches of colour pinned up in a strip, the painter's trials.
void Swatches(Canvas& c, float x0, float y0) {
  const uint32_t colours[] = {0x8a3a2a, 0xc8902a, 0x4a6a8a, 0x5a7a4a, 0x7a5a7a};
  c.FillShape(Offset(Rect(x0, y0, x0 + 22, y0 + 5 * 16 + 4), 3, 3), Solid(Hex(0x000000, 0.25f)), 4);
  c.FillShape(Rect(x0, y0, x0 + 22, y0 + 5 * 16 + 4), Solid(Hex(0xd8ccb0)));
  for (int i = 0; i < 5; ++i)
    c.FillShape(Rect(x0 + 3, y0 + 3 + 16.0f * i, x0 + 19, y0 + 16 + 16.0f * i),
                Solid(Hex(colours[i])));
  c.FillShape(Circle(x0 + 11, y0 + 3, 2.2f), Solid(Hex(0x2a5aa0)));
}

}  // namespace

void AtelierWallThings(Canvas& c) {
  // Between the hooks and the painting, over the chest of drawers.
  Palette(c, 346, 318);
  Swatches(c, 304, 360);
  // Above the high shelf, between the lamp's cord and the calendar.
  Study(c, 668, 78, 46, 58, -0.08f, 31u);
  SmallFrame(c, 708, 46, 746, 96, Hex(0x8a6a5a), Hex(0x3a2a22));
  Study(c, 800, 84, 52, 40, 0.06f, 37u);
  SmallFrame(c, 850, 40, 886, 84, Hex(0x6a8ab0), Hex(0x5a7a3a));
  // Right of the window, under the shelves of paints.
  SmallFrame(c, 852, 330, 926, 384, Hex(0xd08a5a), Hex(0x4a5a6a));
  Medallion(c, 968, 364, 22);
  Study(c, 900, 428, 58, 40, 0.04f, 43u);
  // Over the bookshelf's top and beside the painting.
  Study(c, 20, 300, 30, 70, 0.05f, 47u);
  Study(c, 558, 372, 28, 40, -0.1f, 53u);
}

}  // namespace assetgen::room
