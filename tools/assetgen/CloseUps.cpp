// The close-ups, each the thing of its room that opens it, seen from near: the inside of
// the atelier's cupboard and chest, the easel; the market's tray of sweets, crate, keg and
// sign board; the clock tower's gear cabinet, dial, case and mantel clock; the parlour's
// sewing box, tea tray, scales and window; the cellar's valve, crate of jars, map and box
// of stones.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/CloseUpParts.h"
#include "tools/assetgen/ItemParts.h"

namespace assetgen {

namespace {

using namespace closeup;
using item::Hex;
using item::Lit;
using item::Rect;

constexpr float kPi = 3.14159265f;
const Rgba kBrass = Hex(0xc8a050), kIron = Hex(0x5a5a5e);

// Atelier: a wall cupboard open, three shelves where its cards stand in rows.
void Cupboard(Canvas& c) {
  CabinetInside(c, Hex(0x7a5030), 40, Grain(Hex(0x3a2414), true, 5), 3);
  for (float y : {148.0f, 274.0f, 400.0f}) Shelf(c, 40, kW - 40, y, Hex(0x8a5a34));
  // A cup and a jar pushed to the shelves' ends, where no card stands.
  Lit(c, RoundRect(48, 120, 64, 148, 3), Hex(0x6a8aa8), 2);
  Lit(c, RoundRect(540, 250, 556, 274, 2), Hex(0xe8dcc0), 2);
}

// Atelier: the little chest, its lid up, lined with faded blue cloth and bound in brass.
void Chest(Canvas& c) {
  OpenBox(c, Hex(0x6a3a20), 22, 20, Cloth(Hex(0x2a4a5a), 7), 11);
  for (auto [x, y, sx, sy] :
       {std::array<float, 4>{0, 0, 1, 1}, {kW, 0, -1, 1}, {0, kH, 1, -1}, {kW, kH, -1, -1}})
    CornerBracket(c, x, y, sx, sy, 46, kBrass);
  // The lock's plate in the middle of the front rim.
  Lit(c, RoundRect(kW / 2 - 22, kH - 20, kW / 2 + 22, kH, 3), kBrass, 2);
  c.FillShape(Circle(kW / 2, kH - 11, 3), Solid(Hex(0x20140a)));
}

// Atelier: the easel's canvas, its legs and the crossbar showing round it.
void Easel(Canvas& c) {
  c.Fill(Grain(Hex(0x5a3a24), false, 13));
  BoardInside(c, "board_easel", 1);
  for (float x : {6.0f, kW - 22}) {
    c.FillShape(Offset(Rect(x, 0, x + 16, kH), 3, 0), Solid(Hex(0x000000, 0.4f)), 4);
    c.FillShape(Rect(x, 0, x + 16, kH), Grain(Hex(0x9a6a3a), true, 17));
  }
  c.FillShape(Rect(0, 2, kW, 16), Grain(Hex(0x8a5a30), false, 19));
  c.FillShape(Rect(0, 16, kW, 22), Solid(Hex(0x000000, 0.35f)), 3);
  Screw(c, kW / 2, 9, 4, kBrass);
}

// Market: a shallow tray of sweets lined with striped paper; sugared sweets left in its
// corners.
void SweetTray(Canvas& c) {
  const Paint paper = [](float x, float y) {
    const float n = Fbm(x * 0.02f, y * 0.02f, 23, 3);
    const bool stripe = std::fmod(x + y * 0.0f + 600, 36.0f) < 14;
    return Shade(stripe ? Hex(0xf2c8d0) : Hex(0xf8efe4), 0.86f + 0.14f * n);
  };
  OpenBox(c, Hex(0x9a6a3a), 18, 12, paper, 29);
  const uint32_t colours[] = {0xd04050, 0x50a0d0, 0xf0c040, 0x60b060, 0xe080c0};
  Rng rng(31);
  for (auto [cx, cy] : {std::array<float, 2>{70, 70}, {530, 68}, {72, 372}, {526, 370}}) {
    for (int i = 0; i < 7; ++i) {
      const float x = cx + static_cast<float>(rng.Range(-34, 34)),
                  y = cy + static_cast<float>(rng.Range(-26, 26));
      const Rgba s = Hex(colours[rng.Below(5)]);
      c.FillShape(Ellipse(x + 2, y + 3, 9, 6), Solid(Hex(0x000000, 0.3f)), 3);
      Lit(c, Ellipse(x, y, 9, 7), s, 2);
      c.FillShape(Polygon({x - 9, y, x - 16, y - 5, x - 16, y + 5}), Solid(Shade(s, 0.8f)));
      c.FillShape(Polygon({x + 9, y, x + 16, y - 5, x + 16, y + 5}), Solid(Shade(s, 0.8f)));
      item::Gloss(c, x - 3, y - 3, 3, 2, 0.6f);
    }
  }
}

// Market: the crate, its slats and straw inside.
void MarketCrate(Canvas& c) {
  const Paint slats = [](float x, float y) {
    const float inRow = std::fmod(y, 64.0f);
    if (inRow < 6) return Shade(Hex(0x2a1a0e), 0.8f);  // the gap between two slats
    return Shade(Grain(Hex(0xb08a58), false, 37)(x, y), inRow < 10 ? 0.85f : 1.0f);
  };
  OpenBox(c, Hex(0xa07a48), 20, 26, slats, 41);
  const Paint straw = Straw(43);
  // Tufts of straw along the walls' feet.
  for (float t = 0; t < 1; t += 0.05f) {
    for (auto [x, y] : {std::array<float, 2>{46 + t * 508, 52},
                        {46 + t * 508, 392},
                        {52, 46 + t * 348},
                        {548, 46 + t * 348}}) {
      const float r = 10 + 8 * ValueNoise(x * 0.1f, y * 0.1f, 47);
      c.FillShape(Circle(x, y, r), straw, 6);
    }
  }
  // Stencilled letters of the merchant on the front rim.
  for (float x = 240; x < 360; x += 24)
    c.FillShape(RoundRect(x, kH - 15, x + 14, kH - 6, 1), Solid(Hex(0x2a1a0e, 0.6f)));
}

// Market: the keg's head seen from above, its boards, bung and hoop; cobbles round it.
void Keg(Canvas& c) {
  // Rounded setts, dark in their joints.
  c.Fill([](float x, float y) {
    const float row = std::floor(y / 34), cell = 44;
    const float cx = std::fmod(x + row * 21 + 880, cell) - cell / 2, cy = std::fmod(y, 34.0f) - 17;
    const float edge = std::max(std::fabs(cx) / (cell / 2), std::fabs(cy) / 17);
    const float n = Fbm(x * 0.06f, y * 0.06f, 51, 3);
    if (edge > 0.86f) return Shade(Hex(0x24221e), 0.8f + 0.3f * n);
    return Shade(Hex(0x6e695e),
                 (0.7f + 0.3f * n) * (1.1f - 0.35f * edge * edge - 0.12f * (cx + cy) / 30));
  });
  const float cx = kW / 2, cy = kH / 2;
  c.FillShape(Ellipse(cx + 8, cy + 10, 300, 236), Solid(Hex(0x000000, 0.5f)), 14);
  // The staves' ends round the head, then the iron hoop.
  c.FillShape(Ellipse(cx, cy, 300, 232), [=](float x, float y) {
    const float a = std::atan2((y - cy) / 232, (x - cx) / 300);
    const float stave = std::fmod(a * 24 / kPi + 48, 2.0f);
    return Shade(Hex(0x7a5230), stave < 0.08f ? 0.45f : 0.85f + 0.15f * Fbm(a * 3, 0, 53, 2));
  });
  c.FillShape(Subtract(Ellipse(cx, cy, 296, 228), Ellipse(cx, cy, 286, 219)), Solid(Hex(0x2a2622)));
  c.FillShape(Ellipse(cx, cy, 282, 215), [](float x, float y) {
    const float inBoard = std::fmod(x + 600, 94.0f);
    const Rgba g = Grain(Hex(0xa8845a), true, 57)(x, y);
    return inBoard < 2 ? Shade(g, 0.5f) : g;
  });
  c.FillShape(Subtract(Ellipse(cx, cy, 282, 215), Ellipse(cx, cy, 268, 202)),
              Solid(Hex(0x000000, 0.25f)), 8);
  // The bung, and a chalked tally.
  Lit(c, Circle(cx + 210, cy + 120, 14), Hex(0x5a3a20), 3);
  for (int i = 0; i < 4; ++i)
    c.FillShape(Capsule(90 + 9.0f * i, 96, 92 + 9.0f * i, 122, 1.6f), Solid(Hex(0xf0f0e8, 0.55f)));
  c.FillShape(Capsule(84, 118, 124, 100, 1.6f), Solid(Hex(0xf0f0e8, 0.55f)));
}

// Market: the sign board under the awning, planks in a painted frame, hung on chains.
void SignBoard(Canvas& c) {
  c.Fill([](float x, float) {
    return std::fmod(x, 60.0f) < 30 ? Hex(0xb03028) : Hex(0xf0e6d0);  // the awning's stripes
  });
  c.FillShape(Rect(0, 12, kW, kH), Grain(Hex(0x6a4a30), true, 61));
  const Shape frame = Rect(8, 10, kW - 8, kH - 6);
  c.FillShape(Offset(frame, 4, 6), Solid(Hex(0x000000, 0.45f)), 8);
  Lit(c, frame, Hex(0x2e5a3a), 4);
  c.FillShape(Rect(22, 22, kW - 22, kH - 20), [](float x, float y) {
    const float inPlank = std::fmod(y - 22, 50.0f);
    const Rgba g = Grain(Hex(0xc8a878), false, 63)(x, y);
    return inPlank < 2 ? Shade(g, 0.5f) : g;
  });
  c.FillShape(Rect(22, 22, kW - 22, 40),
              Linear(0, 22, Hex(0x000000, 0.35f), 0, 40, Hex(0x000000, 0)));
  for (float x : {40.0f, kW - 40}) {
    c.FillShape(Capsule(x, 0, x, 14, 3), Solid(kIron));
    Screw(c, x, 16, 5, kIron);
  }
  for (float x : {30.0f, kW - 30})
    for (float y : {30.0f, kH - 28}) Screw(c, x, y, 4, kIron);
}

// Clock tower: the gear cabinet open, a brass plate screwed to its back on four pillars.
void GearCabinet(Canvas& c) {
  const Paint plate = [](float x, float y) {
    const float brushed = Fbm(x * 0.002f, y * 0.5f, 67, 2);
    const float n = Fbm(x * 0.015f, y * 0.015f, 69, 3);
    return Shade(Hex(0x9a7a3e), 0.72f + 0.22f * n + 0.12f * brushed);
  };
  CabinetInside(c, Hex(0x4a2e1c), 34, plate, 71);
  // The plate's edge and its pillars.
  c.FillShape(Subtract(Rect(40, 40, kW - 40, kH - 40), Rect(43, 43, kW - 43, kH - 43)),
              Solid(Hex(0x3a2a10, 0.5f)));
  for (float x : {58.0f, kW - 58})
    for (float y : {58.0f, kH - 58}) {
      c.FillShape(Circle(x + 3, y + 4, 12), Solid(Hex(0x000000, 0.35f)), 4);
      Lit(c, Circle(x, y, 12), Hex(0xd8b060), 3);
      Screw(c, x, y, 5, Hex(0xb09050));
    }
  // Engraved arcs where wheels turned before.
  for (float r : {110.0f, 150.0f})
    c.FillShape(Subtract(Circle(kW / 2, kH / 2, r + 0.7f), Circle(kW / 2, kH / 2, r - 0.7f)),
                Solid(Hex(0x3a2a10, 0.2f)));
}

// Clock tower: the dial plate of the great clock, brass with a silvered chapter ring and
// cast corners.
void Dial(Canvas& c) {
  c.Fill([](float x, float y) {
    const float n = Fbm(x * 0.012f, y * 0.012f, 73, 4);
    return Shade(Hex(0xb08a40), 0.75f + 0.28f * n);
  });
  const float cx = kW / 2, cy = kH / 2, r = 204;
  c.FillShape(Subtract(Circle(cx, cy, r), Circle(cx, cy, r - 40)), [](float x, float y) {
    return Shade(Hex(0xd8d8d0), 0.88f + 0.12f * Fbm(x * 0.03f, y * 0.03f, 79, 2));
  });
  for (float rr : {r, r - 40, r - 10})
    c.FillShape(Subtract(Circle(cx, cy, rr + 0.8f), Circle(cx, cy, rr - 0.8f)),
                Solid(Hex(0x1a1a1a, 0.8f)));
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * kPi / 30;
    const float ca = std::cos(a), sa = std::sin(a);
    if (i % 5 == 0)
      c.FillShape(Capsule(cx + ca * (r - 14), cy + sa * (r - 14), cx + ca * (r - 34),
                          cy + sa * (r - 34), 3.2f),
                  Solid(Hex(0x1a1a1a)));
    else
      c.FillShape(
          Capsule(cx + ca * (r - 2), cy + sa * (r - 2), cx + ca * (r - 8), cy + sa * (r - 8), 1),
          Solid(Hex(0x1a1a1a)));
  }
  // Cast spandrels in the corners: scrolls of leaves.
  for (auto [x, y, sx, sy] :
       {std::array<float, 4>{0, 0, 1, 1}, {kW, 0, -1, 1}, {0, kH, 1, -1}, {kW, kH, -1, -1}}) {
    for (int i = 0; i < 5; ++i) {
      const float t = static_cast<float>(i) / 4;
      const float px = x + sx * (24 + 56 * t), py = y + sy * (24 + 56 * (1 - t));
      Lit(c, Ellipse(px, py, 12 - 4 * std::fabs(t - 0.5f), 7), Hex(0xe0c070), 2);
    }
    Lit(c, Circle(x + sx * 34, y + sy * 34, 9), Hex(0xe8cc80), 2);
  }
  c.FillShape(Subtract(Rect(0, 0, kW, kH), Rect(6, 6, kW - 6, kH - 6)), Solid(Hex(0x3a2a10, 0.55f)),
              3);
}

// Clock tower: inside the tall case, its dark back and the pendulum's rod behind the rails.
void ClockCase(Canvas& c) {
  CabinetInside(c, Hex(0x4a2414), 30, Grain(Hex(0x3a1e12), true, 83), 85);
  c.FillShape(Rect(kW / 2 - 3, 30, kW / 2 + 3, kH - 80),
              Linear(kW / 2 - 3, 0, Hex(0xe0c070, 0.5f), kW / 2 + 3, 0, Hex(0x7a5a20, 0.5f)));
  c.FillShape(Ellipse(kW / 2, kH - 70, 40, 40),
              Radial(kW / 2 - 12, kH - 82, 50, Hex(0xe8cc80, 0.5f), Hex(0x7a5a20, 0.5f)));
  // The case door's glass catches the light in one long streak.
  c.FillShape(Polygon({kW - 120, 0, kW - 80, 0, kW - 200, kH, kW - 240, kH}),
              Solid(Hex(0xffffff, 0.06f)), 10);
}

// Clock tower: the mantel clock's case, walnut round a brass bezel where its face lies.
void MantelClock(Canvas& c) {
  c.Fill(Grain(Hex(0x5a3420), false, 89));
  // Inlaid stringing round the front.
  c.FillShape(
      Subtract(RoundRect(26, 24, kW - 26, kH - 24, 10), RoundRect(29, 27, kW - 29, kH - 27, 8)),
      Solid(Hex(0xe8d8b0, 0.7f)));
  const Shape bezel = RoundRect(128, 46, 472, 394, 18);
  c.FillShape(Offset(bezel, 4, 6), Solid(Hex(0x000000, 0.5f)), 8);
  Lit(c, bezel, Hex(0xd0a850), 5);
  c.FillShape(RoundRect(140, 58, 460, 382, 10), [](float x, float y) {
    return Shade(Hex(0xf0e8d4), 0.9f + 0.1f * Fbm(x * 0.02f, y * 0.02f, 91, 2));
  });
  for (float x : {72.0f, kW - 72}) {
    Lit(c, Circle(x, kH / 2, 26), Hex(0x3a2010), 3);
    c.FillShape(Circle(x, kH / 2, 8), Solid(Hex(0x1a0c06)));
    Lit(c, Circle(x, kH / 2 - 4, 4), kBrass, 1);
  }
}

// Parlour: the sewing box's wooden rim and its lid's quilted lining behind.
void SewingBox(Canvas& c) {
  c.Fill(Cloth(Hex(0x8a2a36), 97));
  BoardInside(c, "board_sewing", 1);
  const Shape rim =
      Subtract(Rect(0, 0, kW, kH), Rect(kBoardX, kBoardY, kW - kBoardX, kH - kBoardY));
  c.FillShape(rim, Grain(Hex(0x8a5a30), false, 99));
  for (float x : {150.0f, kW - 150}) Lit(c, RoundRect(x - 22, 2, x + 22, 18, 2), kBrass, 2);
}

// Parlour: the silver tea tray, its gallery rim and handles round the cloth on it.
void TeaTray(Canvas& c) {
  c.Fill(Grain(Hex(0x5a3a22), false, 101));
  BoardInside(c, "board_table", 1);
  const Shape rim = Subtract(RoundRect(0, 0, kW, kH, 26),
                             RoundRect(kBoardX, kBoardY, kW - kBoardX, kH - kBoardY, 14));
  c.FillShape(rim, [](float x, float y) {
    const float t = 0.5f + 0.5f * std::sin(x * 0.02f + y * 0.015f);
    return Shade(Hex(0xc8c8cc), 0.75f + 0.4f * t);
  });
  for (float x = 30; x < kW - 20; x += 18) {
    c.FillShape(Ellipse(x, 10, 4, 5), Solid(Hex(0x3a3a40, 0.6f)));
    c.FillShape(Ellipse(x, kH - 10, 4, 5), Solid(Hex(0x3a3a40, 0.6f)));
  }
  for (float x : {0.0f, kW})
    c.FillShape(Ellipse(x, kH / 2, 14, 46),
                Linear(0, kH / 2 - 46, Hex(0xf0f0f4), 0, kH / 2 + 46, Hex(0x6a6a70)));
}

// Parlour: the scales' shelf, papered wall above its marble top.
void ScalesShelf(Canvas& c) {
  const float top = 250;
  c.Fill([](float x, float y) {
    const bool stripe = std::fmod(x, 48.0f) < 24;
    const float n = Fbm(x * 0.03f, y * 0.03f, 103, 2);
    return Shade(stripe ? Hex(0x2f5a40) : Hex(0x3a6a4c), 0.8f + 0.15f * n);
  });
  for (float x = 24; x < kW; x += 48)
    for (float y = 40; y < top; y += 60)
      c.FillShape(Star(x, y, 7, 3, 4, 0), Solid(Hex(0xd8c080, 0.35f)));
  c.FillShape(Rect(0, top, kW, kH), [=](float x, float y) {
    const Rgba g = Grain(Hex(0x4a2616), false, 107)(x, y);
    return Shade(
        g, 1.1f - 0.25f * (y - top) / (kH - top));  // polished, catching the light near the wall
  });
  c.FillShape(Rect(0, top, kW, top + 3), Solid(Hex(0x1a0c06)));
  c.FillShape(Rect(0, top, kW, top + 16),
              Linear(0, top, Hex(0x000000, 0.25f), 0, top + 16, Hex(0x000000, 0)));
  c.FillShape(Rect(0, 0, kW, 14), Grain(Hex(0x6a4028), false, 105));  // the picture rail
  c.FillShape(Rect(0, 14, kW, 20), Solid(Hex(0x000000, 0.3f)), 3);
  c.FillShape(Rect(0, kH - 16, kW, kH),
              Grain(Hex(0x6a3a22), false, 113));  // the shelf's moulded edge
  c.FillShape(Rect(0, kH - 16, kW, kH - 14), Solid(Hex(0xfff0d0, 0.3f)));
}

// Parlour: the window by night and the lamp on its sill, the papered wall round it.
void Window(Canvas& c) {
  c.Fill([](float x, float y) {
    return Shade(Hex(0x2f5a40), 0.7f + 0.15f * Fbm(x * 0.03f, y * 0.03f, 109, 2));
  });
  BoardInside(c, "board_window", 1);
  c.FillShape(Rect(0, 0, kW, 20), Grain(Hex(0x7a1c20), false, 111));  // the pelmet
  c.FillShape(Rect(0, 20, kW, 26), Solid(Hex(0x000000, 0.35f)), 3);
  for (float x = 10; x < kW; x += 30) c.FillShape(Circle(x, 20, 4), Solid(Hex(0xd8b060)));
}

// Cellar: the wall where the pipes run, an iron main round them with its valve wheel.
void Valve(Canvas& c) {
  c.Fill(Solid(Hex(0x3a3a36)));
  BoardInside(c, "board_cellar", 1);
  const Shape main =
      Subtract(RoundRect(2, 2, kW - 2, kH - 2, 16), RoundRect(18, 18, kW - 18, kH - 18, 6));
  c.FillShape(Offset(main, 2, 4), Solid(Hex(0x000000, 0.5f)), 5);
  Lit(c, main, Hex(0x6a5a4a), 4);
  for (float x : {150.0f, 300.0f, 450.0f}) {
    Lit(c, RoundRect(x - 6, 0, x + 6, 20, 2), Hex(0x5a4a3a), 2);
    Lit(c, RoundRect(x - 6, kH - 20, x + 6, kH, 2), Hex(0x5a4a3a), 2);
  }
  const float vx = kW - 30, vy = 30;
  c.FillShape(Subtract(Circle(vx, vy, 26), Circle(vx, vy, 21)), Solid(Hex(0xa02a20)));
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    c.FillShape(Capsule(vx - std::cos(a) * 22, vy - std::sin(a) * 22, vx + std::cos(a) * 22,
                        vy + std::sin(a) * 22, 2.5f),
                Solid(Hex(0x8a2218)));
  }
  Lit(c, Circle(vx, vy, 6), Hex(0x8a2218), 2);
}

// Cellar: the crate the jars came in, straw on its floor.
void JarCrate(Canvas& c) {
  OpenBox(c, Hex(0x6a5236), 20, 22, Straw(113), 115);
  for (float x : {140.0f, 300.0f, 460.0f})
    c.FillShape(Rect(x - 1, 0, x + 1, 20), Solid(Hex(0x000000, 0.4f)));
  for (float y : {0.0f, kH - 20})
    for (float x : {60.0f, kW - 60}) Screw(c, x, y + 10, 3, kIron);
}

// Cellar: the map unrolled on a table, its two ends still curled, stones holding it flat.
void Map(Canvas& c) {
  c.Fill(Grain(Hex(0x4a3020), false, 117));
  BoardInside(c, "board_map", 1);
  for (float x : {0.0f, kW - 24}) {
    const Shape roll = RoundRect(x, 8, x + 24, kH - 8, 11);
    c.FillShape(Offset(roll, 3, 4), Solid(Hex(0x000000, 0.45f)), 5);
    c.FillShape(roll, Linear(x, 0, Hex(0xa89068), x + 24, 0, Hex(0xe0d0a8)));
    for (float y = 20; y < kH - 12; y += 6)
      c.FillShape(Rect(x + 3, y, x + 21, y + 0.8f), Solid(Hex(0x6a5030, 0.25f)));
  }
  for (auto [x, y] : {std::array<float, 2>{120, 10}, {kW - 140, kH - 10}}) {
    c.FillShape(Ellipse(x + 3, y + 4, 30, 14), Solid(Hex(0x000000, 0.45f)), 5);
    Lit(c, Ellipse(x, y, 30, 14), Hex(0x6a6a64), 4);
  }
}

// Cellar: the box the stones are kept in, lined with dark felt.
void StoneBox(Canvas& c) {
  OpenBox(c, Hex(0x3e2a1c), 20, 18, Cloth(Hex(0x1e2a22), 119), 121);
  for (auto [x, y, sx, sy] :
       {std::array<float, 4>{0, 0, 1, 1}, {kW, 0, -1, 1}, {0, kH, 1, -1}, {kW, kH, -1, -1}})
    CornerBracket(c, x, y, sx, sy, 38, kIron);
}

const std::map<std::string, std::function<void(Canvas&)>>& Things() {
  static const std::map<std::string, std::function<void(Canvas&)>> things = {
      {"cupboard", Cupboard},
      {"chest", Chest},
      {"easel", Easel},
      {"sweet_tray", SweetTray},
      {"crate", MarketCrate},
      {"keg", Keg},
      {"sign_board", SignBoard},
      {"gear_cabinet", GearCabinet},
      {"dial", Dial},
      {"clock_case", ClockCase},
      {"mantel_clock", MantelClock},
      {"sewing_box", SewingBox},
      {"tea_tray", TeaTray},
      {"scales_shelf", ScalesShelf},
      {"window", Window},
      {"valve", Valve},
      {"jar_crate", JarCrate},
      {"map", Map},
      {"stone_box", StoneBox},
  };
  return things;
}

}  // namespace

Canvas CloseUpPicture(const AssetArgs& args) {
  std::vector<std::string> names;
  for (const auto& [name, draw] : Things()) names.push_back(name);
  const std::string thing = args.Choice("thing", names);
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  Things().at(thing)(c);
  // A dark edge, so that the thing stands apart from the room behind it.
  const Shape edge = Subtract(Rect(0, 0, kW, kH), Rect(2, 2, kW - 2, kH - 2));
  c.FillShape(edge, Solid(Hex(0x0c0804, 0.85f)));
  return c;
}

}  // namespace assetgen
