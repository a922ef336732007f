// The last pieces of the gallery's boards: the cellar map's vaults and its two ends, the gem
// lines' grid of cells, the match-three's store cover, the untangle game's pinboard and pins.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/assetgen/Games.h"

namespace assetgen::game {

using item::Gloss;
using item::Hex;
using item::Lit;

namespace {

constexpr float kPi = 3.14159265f;

// A round-topped vault as the map draws it: its wall a band of ink cut into voussoirs.
void Vault(Canvas& c, float x0, float x1, float top, float bottom, uint32_t seed) {
  const float r = (x1 - x0) / 2, cx = (x0 + x1) / 2;
  const Shape room = Union(Rect(x0, top + r, x1, bottom), Circle(cx, top + r, r));
  c.FillShape(room, Solid(Hex(0x8a6a40, 0.1f)));
  const Shape wall = Subtract(Grow(room, 5), room);
  c.FillShape(wall, [=](float x, float y) {
    // Joints across the wall: round the arch they point at its centre, down the sides they lie flat.
    const float along = y < top + r ? std::atan2(y - (top + r), x - cx) * r : y;
    const float joint = std::fabs(std::sin(along * kPi / 14)) < 0.18f ? 0.25f : 0.0f;
    const float n = Fbm(x * 0.15f, y * 0.15f, seed, 2);
    return Hex(0x4a3018, 0.38f + 0.12f * n - joint);
  });
  c.FillShape(Subtract(Grow(room, 5.8f), Grow(room, 5)), Solid(Hex(0x3a2410, 0.5f)));
  // The keystone at the arch's crown.
  c.FillShape(Polygon({cx - 5, top - 7, cx + 5, top - 7, cx + 3, top + 1, cx - 3, top + 1}),
              Solid(Hex(0x3a2410, 0.6f)));
}

// A ring of rays round a place: how the map marks where a walk begins and where it ends.
void Rays(Canvas& c, float cx, float cy, float r0, float r1, int count, Rgba ink) {
  for (int i = 0; i < count; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    c.FillShape(Capsule(cx + std::cos(t) * r0, cy + std::sin(t) * r0, cx + std::cos(t) * r1,
                        cy + std::sin(t) * r1, 1.3f),
                Solid(ink));
  }
}

}  // namespace

void MapVaults(Canvas& c, uint32_t seed) {
  for (auto [x0, x1] : {std::pair{100.0f, 220.0f}, {230.0f, 360.0f}, {390.0f, 540.0f}})
    Vault(c, x0, x1, 40, 350, seed);
}

void MapEnds(Canvas& c) {
  // The stair down, where the walk begins: a gold ring with rays and an arrow into the vaults.
  const float sx = 52, sy = 192;
  c.FillShape(Circle(sx, sy, 24), Radial(sx, sy, 24, Hex(0xffd060, 0.45f), Hex(0xffd060, 0)));
  Rays(c, sx, sy, 20, 30, 12, Hex(0x9a6a10, 0.75f));
  c.FillShape(Subtract(Circle(sx, sy, 19), Circle(sx, sy, 16)), Solid(Hex(0xb07a18, 0.9f)));
  c.FillShape(Polygon({sx + 30, sy - 7, sx + 42, sy, sx + 30, sy + 7}), Solid(Hex(0x9a6a10, 0.85f)));
  // The way out, the goal: a double green ring, a flag on its pole, a cross under the mark.
  const float gx = 512, gy = 262;
  c.FillShape(Circle(gx, gy, 34), Radial(gx, gy, 34, Hex(0x60e070, 0.55f), Hex(0x60e070, 0)));
  c.FillShape(Subtract(Circle(gx, gy, 27), Circle(gx, gy, 23.5f)), Solid(Hex(0x1e6a2a, 0.95f)));
  c.FillShape(Subtract(Circle(gx, gy, 20), Circle(gx, gy, 17.5f)), Solid(Hex(0x2e8a3a, 0.9f)));
  c.FillShape(Capsule(gx - 14, gy - 14, gx + 14, gy + 14, 2.2f), Solid(Hex(0x1e6a2a, 0.8f)));
  c.FillShape(Capsule(gx + 14, gy - 14, gx - 14, gy + 14, 2.2f), Solid(Hex(0x1e6a2a, 0.8f)));
  const float px = gx + 20, py = gy - 22;
  c.FillShape(Capsule(px, py, px, py - 36, 1.6f), Solid(Hex(0x3a2410)));
  Lit(c, Polygon({px + 1, py - 36, px + 22, py - 30, px + 1, py - 23}), Hex(0x2e9a3e), 2);
}

// The gem lines' grid: a slate slab in an iron-bound oak frame, a sunk square per cell.
// "teeth" cells a side, "pitch" pixels apart, inside a rim of the rest.
void GemGrid(Canvas& c, const Args& a) {
  const int cells = a.count > 0 ? a.count : 4;
  const float w = a.w, h = a.h, pitch = a.pitch > 0 ? static_cast<float>(a.pitch) : 56;
  const float rimX = (w - pitch * static_cast<float>(cells)) / 2;
  const float rimY = (h - pitch * static_cast<float>(cells)) / 2;
  const Shape outer = RoundRect(0, 0, w, h, 6);
  Shadow(c, outer, 3, 5, 7, 0.55f);
  c.FillShape(outer, [=](float x, float y) {
    const float g = Fbm(x * 0.02f + y * 0.003f, y * 0.2f, a.seed + 5, 3);
    return Shade(Hex(0x5a3a1e), 0.75f + 0.4f * g);
  });
  c.FillShape(Subtract(outer, Offset(outer, 2, 2)), Solid(Hex(0xffe0b0, 0.35f)), 1.5f);
  c.FillShape(Subtract(outer, Offset(outer, -2, -2)), Solid(Hex(0, 0.6f)), 1.5f);
  // Iron corner plates with their rivets.
  for (float x : {0.0f, w - 22})
    for (float y : {0.0f, h - 22}) {
      Lit(c, RoundRect(x + 1, y + 1, x + 21, y + 21, 3), Hex(0x4a4e52), 2);
      Lit(c, Circle(x + 11, y + 11, 2.4f), Hex(0x8a9096), 1);
    }
  const Shape slab = Rect(rimX, rimY, w - rimX, h - rimY);
  c.FillShape(slab, [=](float x, float y) {
    const float n = Fbm(x * 0.06f, y * 0.06f, a.seed + 11, 3);
    return Shade(Hex(0x2e3236), 0.8f + 0.35f * n);
  });
  c.FillShape(Subtract(slab, Offset(slab, 4, 4)), Solid(Hex(0, 0.5f)), 3);
  for (int row = 0; row < cells; ++row)
    for (int col = 0; col < cells; ++col) {
      const float x = rimX + pitch * static_cast<float>(col), y = rimY + pitch * static_cast<float>(row);
      const Shape cell = RoundRect(x + 3, y + 3, x + pitch - 3, y + pitch - 3, 5);
      c.FillShape(cell, Radial(x + pitch * 0.5f, y + pitch * 0.55f, pitch * 0.55f, Hex(0x44494e),
                               Hex(0x1c1f22)));
      c.FillShape(Subtract(cell, Offset(cell, 2, 2)), Solid(Hex(0, 0.55f)), 1.5f);
      c.FillShape(Subtract(cell, Offset(cell, -1.5f, -1.5f)), Solid(Hex(0xb8c0c8, 0.3f)), 1);
    }
}

// The untangle game's board: a cork board in an oak frame hung on the cellar's wall.
void Pinboard(Canvas& c, const Args& a) {
  const float w = a.w, h = a.h;
  const Shape frame = RoundRect(4, 4, w - 6, h - 8, 5);
  Shadow(c, frame, 4, 7, 9, 0.6f);
  c.FillShape(frame, [=](float x, float y) {
    const float g = Fbm(x * 0.015f, y * 0.15f + x * 0.002f, a.seed + 2, 3);
    return Shade(Hex(0x7a4e28), 0.75f + 0.4f * g);
  });
  c.FillShape(Subtract(frame, Offset(frame, 2, 2)), Solid(Hex(0xffe0b0, 0.4f)), 1.5f);
  const Shape cork = Rect(20, 20, w - 22, h - 24);
  c.FillShape(cork, [=](float x, float y) {
    const float n = Fbm(x * 0.05f, y * 0.05f, a.seed + 7, 3);
    const float grain = ValueNoise(x * 0.9f, y * 0.9f, a.seed + 13);
    return Shade(Hex(0xb0824e), 0.78f + 0.28f * n + (grain > 0.8f ? -0.25f : grain < 0.15f ? 0.12f : 0.0f));
  });
  // The frame's inner edge shades the cork along its top and left.
  c.FillShape(Subtract(cork, Offset(cork, 5, 5)), Solid(Hex(0x1a0c04, 0.45f)), 4);
  // The light from above, fading down the board.
  c.FillShape(cork, Linear(0, 20, Hex(0xfff0d0, 0.12f), 0, h, Hex(0x000000, 0.12f)));
}

// A drawing pin pressed into cork: a domed brass head on a rim, its shadow to the lower right.
void CordPin(Canvas& c, const Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2 - 1, cy = a.h / 2 - 1;
  c.FillShape(Circle(cx + 2, cy + 2.5f, s * 0.42f), Solid(Hex(0, 0.5f)), 2.5f);
  Lit(c, Circle(cx, cy, s * 0.42f), Shade(a.colour, 0.8f), 1.5f);
  c.FillShape(Subtract(Circle(cx, cy, s * 0.42f), Circle(cx, cy, s * 0.36f)), Solid(Hex(0x3a2408, 0.5f)), 1);
  c.FillShape(Circle(cx, cy, s * 0.28f), Radial(cx - s * 0.08f, cy - s * 0.1f, s * 0.32f,
                                                Shade(a.colour, 1.6f), Shade(a.colour, 0.7f)));
  Gloss(c, cx - s * 0.09f, cy - s * 0.11f, s * 0.08f, s * 0.05f, 0.9f);
}

}  // namespace assetgen::game
