// The mini-games' boards, each in the manner of the place that holds the game, the frame a
// close-up sits in, and the pictures the jigsaw and the sliding tiles cut into pieces.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/assetgen/Games.h"

namespace assetgen::game {

namespace {

using item::Gloss;
using item::Hex;
using item::Lit;

constexpr float kPi = 3.14159265f;

// Darker toward the edges, as under a lamp hung over the middle.
void Vignette(Canvas& c, float strength) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float dx = (x - w * 0.45f) / (w * 0.62f), dy = (y - h * 0.4f) / (h * 0.7f);
    const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
    return Hex(0x0c0804, strength * d * d);
  });
}

void Warmth(Canvas& c, float x, float y, float r, Rgba tint) {
  c.FillShape(Circle(x, y, r), Radial(x, y, r, tint, Fade(tint, 0)), r * 0.3f);
}

// Planks of a workbench, their grain running along them.
void Planks(Canvas& c, Rgba wood, float plank, uint32_t seed) {
  const float w = static_cast<float>(c.Width());
  c.Fill([=](float x, float y) {
    const int row = static_cast<int>(y / plank);
    const float shift = static_cast<float>((row * 37) % 11) * 0.08f;
    const float grain = Fbm(x * 0.012f + row * 3.1f, y * 0.22f, seed + row, 4);
    const float streak = 0.5f + 0.5f * std::sin((y * 0.9f + grain * 14) + row);
    float v = 0.72f + 0.3f * grain + 0.08f * streak + shift * 0.2f;
    const float inRow = std::fmod(y, plank);
    if (inRow < 1.5f) v *= 0.45f;  // the seam
    else if (inRow < 3.5f) v *= 1.12f;
    const float joint = std::fmod(x + row * 173.0f, w * 0.8f);
    if (joint < 1.5f) v *= 0.5f;
    return Shade(wood, v);
  });
}

void BoardAtelier(Canvas& c, const Args& a) {
  Planks(c, Hex(0x8a5a32), 50, a.seed);
  // A spot of lamp oil, soaked in.
  c.FillShape(Ellipse(90, 340, 30, 14), Solid(Hex(0x2a1808, 0.18f)), 10);
  Warmth(c, 200, 90, 380, Hex(0xffc870, 0.22f));
  Vignette(c, 0.55f);
}

// Linen on a market stall, woven and striped at its hem.
void BoardMarket(Canvas& c, const Args& a) {
  const float h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float weave = 0.5f + 0.25f * std::sin(x * 1.6f) * std::sin(y * 1.6f);
    const float n = Fbm(x * 0.02f, y * 0.02f, a.seed, 3);
    Rgba base = Shade(Hex(0xe6d6b4), 0.82f + 0.16f * n + 0.05f * weave);
    const float fromEdge = std::min(y, h - y);
    if (fromEdge > 14 && fromEdge < 30) base = Shade(Hex(0xa8362a), 0.85f + 0.15f * n + 0.05f * weave);
    if (fromEdge > 36 && fromEdge < 42) base = Shade(Hex(0x2e5a8a), 0.85f + 0.15f * n);
    return base;
  });
  Warmth(c, 280, 120, 360, Hex(0xfff0c0, 0.18f));
  Vignette(c, 0.5f);
}

// The clockwork's brass plate, engraved with circles, screwed down at its corners.
void BoardClock(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float n = Fbm(x * 0.015f, y * 0.015f, a.seed, 4);
    const float brushed = 0.5f + 0.5f * Fbm(x * 0.002f, y * 0.4f, a.seed + 7, 2);
    return Shade(Hex(0x8a6a34), 0.7f + 0.25f * n + 0.12f * brushed);
  });
  for (float r = 60; r < 420; r += 46)
    c.FillShape(Subtract(Circle(w * 0.5f, h * 0.5f, r + 0.8f), Circle(w * 0.5f, h * 0.5f, r - 0.8f)),
                Solid(Hex(0x3a2a10, 0.25f)));
  for (float x : {18.0f, w - 18}) {
    for (float y : {18.0f, h - 18}) {
      Lit(c, Circle(x, y, 8), Hex(0xc8a060), 2);
      c.FillShape(Capsule(x - 5, y - 5, x + 5, y + 5, 1.2f), Solid(Hex(0x3a2a10)));
    }
  }
  Warmth(c, 180, 80, 340, Hex(0xfff0c0, 0.16f));
  Vignette(c, 0.5f);
}

// Green baize of the parlour's table, a gold braid round it.
void BoardParlour(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float n = Fbm(x * 0.05f, y * 0.05f, a.seed, 3);
    // A faint damask of lozenges.
    const float u = std::fabs(std::fmod(x + y * 0.7f, 70.0f) - 35) + std::fabs(std::fmod(x - y * 0.7f + 700, 70.0f) - 35);
    const float pattern = u < 26 ? 1.05f : 1.0f;
    return Shade(Hex(0x2f5a40), (0.78f + 0.22f * n) * pattern);
  });
  const Shape inner = RoundRect(12, 12, w - 12, h - 12, 10);
  c.FillShape(Subtract(Grow(inner, 3), inner), Linear(0, 0, Hex(0xf0d080), w, h, Hex(0x8a6420)));
  for (float x = 24; x < w - 12; x += 16) {
    c.FillShape(Circle(x, 8, 2), Solid(Hex(0xd8b060)));
    c.FillShape(Circle(x, h - 8, 2), Solid(Hex(0xd8b060)));
  }
  Warmth(c, 260, 100, 360, Hex(0xffe0a0, 0.16f));
  Vignette(c, 0.55f);
}

// The cellar's wall: cold, damp flags of stone and their mortar.
void BoardCellar(Canvas& c, const Args& a) {
  const float row = 66;
  c.Fill([=](float x, float y) {
    const int r = static_cast<int>(y / row);
    const float len = 92 + static_cast<float>((r * 29) % 40);
    const float off = static_cast<float>((r * 53) % 70);
    const float inRow = std::fmod(y, row), inStone = std::fmod(x + off, len);
    const float n = Fbm(x * 0.03f, y * 0.03f, a.seed, 4);
    const int stone = static_cast<int>((x + off) / len) + r * 13;
    const float tone = 0.8f + 0.18f * static_cast<float>((stone * 7919) % 13) / 13.0f;
    if (inRow < 4 || inStone < 4) return Shade(Hex(0x2a2a26), 0.8f + 0.3f * n);
    float v = tone * (0.72f + 0.34f * n);
    if (inRow < 8 || inStone < 8) v *= 1.12f;  // a worn, lit edge
    if (inRow > row - 6 || inStone > len - 6) v *= 0.8f;
    return Shade(Hex(0x5e625a), v);
  });
  c.FillShape(Ellipse(420, 360, 160, 60), Solid(Hex(0x2a3a28, 0.25f)), 40);  // damp
  Warmth(c, 120, 60, 300, Hex(0xffd890, 0.14f));
  Vignette(c, 0.6f);
}

// The parlour's window at night, where the moths come to the lamp: the sky and the moon
// through its panes, its painted bars, red curtains at its sides and its sill.
void BoardWindow(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill(Linear(0, 0, Hex(0x0e1a34), 0, h, Hex(0x2a3a5a)));
  c.FillShape(Circle(w * 0.72f, h * 0.22f, 90), Solid(Hex(0xfff4c0, 0.12f)), 60);
  c.FillShape(Circle(w * 0.72f, h * 0.22f, 26), Solid(Hex(0xfff4d0)), 1.5f);
  Rng rng(a.seed);
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>(rng.Range(0, w)), y = static_cast<float>(rng.Range(0, h * 0.7));
    c.FillShape(Circle(x, y, static_cast<float>(rng.Range(0.5, 1.4))), Solid(Hex(0xffffff, 0.8f)));
  }
  // Rooftops of the harbour below the sky.
  c.FillShape(BelowCurve([=](float x) { return h * (0.72f + 0.06f * std::fabs(std::sin(x * 0.021f))) ; }, 0, w, h),
              Solid(Hex(0x0a1020)));
  for (float x = 60; x < w; x += 97) c.FillShape(Rect(x, h * 0.8f, x + 8, h * 0.8f + 10), Solid(Hex(0xffd070, 0.8f)));
  // The lamp's warm light in the room.
  c.FillShape(Circle(w * 0.5f, h * 1.1f, w * 0.6f), Radial(w * 0.5f, h * 1.1f, w * 0.6f, Hex(0xffc070, 0.35f), Hex(0xffc070, 0)), 20);
  // The window's bars and frame, painted cream.
  const Rgba paint = Hex(0xe8dcc0);
  for (float x : {w * 0.5f}) Lit(c, Rect(x - 6, 0, x + 6, h), paint, 3);
  for (float y : {h * 0.48f}) Lit(c, Rect(0, y - 5, w, y + 5), paint, 3);
  Lit(c, Subtract(Rect(0, 0, w, h), Rect(56, 14, w - 56, h - 40)), paint, 4);
  // The curtains, folded, and the sill.
  for (int side = 0; side < 2; ++side) {
    const float x0 = side == 0 ? 0 : w - 64, x1 = x0 + 64;
    c.FillShape(Rect(x0, 0, x1, h), [=](float x, float) {
      const float fold = 0.5f + 0.5f * std::sin((x - x0) * 0.3f);
      return Shade(Hex(0x8a1c20), 0.6f + 0.5f * fold);
    });
  }
  Lit(c, Rect(0, h - 40, w, h), Hex(0x7a5230), 4);
  c.FillShape(Rect(0, h - 40, w, h - 36), Solid(Hex(0xb08058)));
  Vignette(c, 0.35f);
}

// Ysolde's map of the cellar's passages: old paper, stains, a compass rose, the outline of
// the vaults in faded ink. The trails between its places are the game's.
void BoardMap(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float n = Fbm(x * 0.01f, y * 0.01f, a.seed, 5), fine = Fbm(x * 0.2f, y * 0.2f, a.seed + 3, 2);
    return Shade(Hex(0xd8c498), 0.82f + 0.2f * n + 0.05f * fine);
  });
  for (auto [x, y, r] : {std::tuple{120.0f, 330.0f, 50.0f}, {470.0f, 70.0f, 36.0f}, {360.0f, 250.0f, 24.0f}})
    c.FillShape(Circle(x, y, r), Solid(Hex(0x8a6a30, 0.12f)), r * 0.6f);
  // Three arched vaults round the map game's marks (two, three, two, the start outside them
  // on the left), the trails crossing their walls as doors.
  MapVaults(c, a.seed);
  // The compass rose in the corner.
  const float cx = w - 60, cy = h - 60;
  c.FillShape(Star(cx, cy, 34, 8, 4, -kPi / 2), Solid(Hex(0x6a4a28, 0.7f)));
  c.FillShape(Star(cx, cy, 22, 6, 4, -kPi / 4), Solid(Hex(0xa08050, 0.7f)));
  c.FillShape(Subtract(Circle(cx, cy, 26), Circle(cx, cy, 24.5f)), Solid(Hex(0x6a4a28, 0.6f)));
  // Where the walk begins and where it ends.
  MapEnds(c);
  // Burnt, darkened edges.
  c.Fill([=](float x, float y) {
    const float d = std::min(std::min(x, w - x), std::min(y, h - y));
    const float edge = std::clamp(1 - d / 26, 0.0f, 1.0f);
    return Hex(0x4a2a10, 0.55f * edge * edge);
  });
}

// A spool of thread standing on its end, seen from above at a slant.
void Spool(Canvas& c, float x, float y, float r, Rgba thread) {
  c.FillShape(Ellipse(x + 3, y + r * 1.3f, r * 1.1f, r * 0.4f), Solid(Hex(0, 0.35f)), 4);
  Lit(c, Union(Rect(x - r * 0.9f, y - r * 0.2f, x + r * 0.9f, y + r * 1.1f), Ellipse(x, y + r * 1.1f, r * 0.9f, r * 0.3f)),
      thread, 3);
  for (float v = 0; v < r * 1.2f; v += 2.2f)
    c.FillShape(Rect(x - r * 0.9f, y + v, x + r * 0.9f, y + v + 0.8f), Solid(Fade(Shade(thread, 0.7f), 0.5f)));
  Lit(c, Ellipse(x, y - r * 0.2f, r, r * 0.35f), Hex(0xd8b080), 2);
  c.FillShape(Ellipse(x, y - r * 0.2f, r * 0.25f, r * 0.1f), Solid(Hex(0x3a2410)));
}

// The parlour's sewing box, open: its wooden walls, a quilted lining, spools, a pincushion
// and loose buttons round the place its game leaves empty.
void BoardSewing(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill([=](float x, float y) {
    const float q = std::fabs(std::sin((x + y) * 0.11f)) * std::fabs(std::sin((x - y) * 0.11f));
    const float n = Fbm(x * 0.03f, y * 0.03f, a.seed, 3);
    return Shade(Hex(0x8a2a36), 0.7f + 0.3f * q + 0.12f * n);
  });
  const Shape walls = Subtract(Rect(0, 0, w, h), RoundRect(26, 26, w - 26, h - 26, 6));
  c.FillShape(walls, [=](float x, float y) {
    const float g = Fbm(x * 0.02f + y * 0.004f, y * 0.1f, a.seed + 2, 3);
    return Shade(Hex(0x8a5a30), 0.75f + 0.35f * g);
  });
  c.FillShape(Subtract(RoundRect(26, 26, w - 26, h - 26, 6), RoundRect(34, 34, w - 34, h - 34, 6)),
              Solid(Hex(0, 0.35f)), 6);
  // A divider across the lower part: spools and a pincushion behind it.
  Lit(c, Rect(26, 262, w - 26, 272), Hex(0x9a6a3a), 2);
  const uint32_t threads[] = {0x2e6da4, 0xd4a017, 0x3c8a3a, 0xc0392b, 0xf0f0f0, 0x6a3a8a};
  for (int i = 0; i < 6; ++i) Spool(c, 70 + 52.0f * i, 306, 16, Hex(threads[i]));
  Lit(c, Circle(440, 322, 34), Hex(0xc0392b), 6);
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i) * 1.05f;
    c.FillShape(Capsule(440, 322, 440 + std::cos(t) * 34, 322 + std::sin(t) * 34, 1.2f), Solid(Hex(0x6a1a14, 0.7f)));
    c.FillShape(Circle(440 + std::cos(t + 0.3f) * 20, 322 + std::sin(t + 0.3f) * 20 - 6, 3.2f), Solid(Hex(0xf0e0a0)));
  }
  // Loose buttons lie on the lining above the compartments, never on their walls.
  const float loose[][2] = {{312, 62}, {352, 88}, {396, 52}, {436, 82}, {474, 56}, {508, 90}, {334, 44}};
  for (int i = 0; i < 7; ++i) {
    const float x = loose[i][0], y = loose[i][1];
    Lit(c, Circle(x, y, 7), Hex(i % 2 ? 0xe8d8b0 : 0x3a5a8a), 2);
    c.FillShape(Circle(x - 2, y, 1.2f), Solid(Hex(0x2a1a10)));
    c.FillShape(Circle(x + 2, y, 1.2f), Solid(Hex(0x2a1a10)));
  }
  Vignette(c, 0.4f);
}

// A tea table under a white lace cloth, its scalloped edge and embroidery.
void BoardTable(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  Planks(c, Hex(0x5a3a22), 80, a.seed);
  const float x0 = 40, y0 = 40, x1 = w - 40, y1 = h - 40;
  Shape cloth = RoundRect(x0, y0, x1, y1, 6);
  for (float x = x0; x <= x1; x += 24) {
    cloth = Union(cloth, Circle(x, y0, 12));
    cloth = Union(cloth, Circle(x, y1, 12));
  }
  for (float y = y0; y <= y1; y += 24) {
    cloth = Union(cloth, Circle(x0, y, 12));
    cloth = Union(cloth, Circle(x1, y, 12));
  }
  c.FillShape(Offset(cloth, 4, 6), Solid(Hex(0, 0.35f)), 8);
  c.FillShape(cloth, [=](float x, float y) {
    const float n = Fbm(x * 0.04f, y * 0.04f, a.seed + 4, 3);
    return Shade(Hex(0xf6f2ea), 0.9f + 0.1f * n);
  });
  // Lace holes along the edge, and an embroidered garland.
  for (float x = x0; x <= x1; x += 24) {
    c.FillShape(Circle(x, y0 - 4, 3), Solid(Hex(0x5a3a22, 0.8f)));
    c.FillShape(Circle(x, y1 + 4, 3), Solid(Hex(0x5a3a22, 0.8f)));
  }
  for (float t = 0; t < 2 * kPi; t += 0.16f) {
    const float x = w / 2 + std::cos(t) * (w * 0.36f), y = h / 2 + std::sin(t) * (h * 0.3f);
    c.FillShape(Ellipse(x, y, 3.5f, 2), Solid(Hex(0x6a9a5a, 0.7f)));
    if (static_cast<int>(t / 0.16f) % 4 == 0) c.FillShape(Circle(x, y, 3.5f), Solid(Hex(0xd0607a, 0.8f)));
  }
  Warmth(c, 240, 120, 340, Hex(0xffe8b0, 0.16f));
  Vignette(c, 0.4f);
}

// The atelier's easel close up: its wooden frame and ledge round a primed canvas with paint
// dabbed on its corner; the canvas stays bare so that only the game's outlines show on it.
void BoardEasel(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  Planks(c, Hex(0x6a4428), 400, a.seed);
  const Shape canvas = Rect(40, 24, w - 40, h - 56);
  c.FillShape(Offset(canvas, 4, 6), Solid(Hex(0, 0.4f)), 8);
  c.FillShape(canvas, [=](float x, float y) {
    const float weave = 0.5f + 0.5f * std::sin(x * 2.1f) * std::sin(y * 2.1f);
    const float n = Fbm(x * 0.02f, y * 0.02f, a.seed + 5, 3);
    return Shade(Hex(0xf0e8d8), 0.9f + 0.06f * n + 0.03f * weave);
  });
  // Dabs of paint where the painter tried her colours.
  const uint32_t dabs[] = {0xc0392b, 0x2e6da4, 0xd4a017, 0x3c8a3a, 0x8e6bbf};
  for (int i = 0; i < 5; ++i)
    c.FillShape(Ellipse(w - 96 + 11.0f * i, 48 + 7.0f * (i % 2), 8, 5), Solid(Hex(dabs[i], 0.85f)), 1.5f);
  // The easel's ledge the canvas stands on.
  Lit(c, Rect(20, h - 56, w - 20, h - 36), Hex(0x8a5a30), 3);
  c.FillShape(Rect(20, h - 36, w - 20, h - 32), Solid(Hex(0, 0.35f)), 3);
  Warmth(c, 200, 80, 360, Hex(0xffd890, 0.14f));
  Vignette(c, 0.45f);
}

// Carved dark wood round the close-up, a gilt bead on its inner edge; the middle is empty.
void Frame(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Shape outer = RoundRect(0, 0, w, h, 10), inner = RoundRect(20, 20, w - 20, h - 20, 2);
  const Shape wood = Subtract(outer, inner);
  c.FillShape(wood, [=](float x, float y) {
    const float g = Fbm(x * 0.02f + y * 0.005f, y * 0.08f, a.seed, 3);
    const float edge = std::min(std::min(x, w - x), std::min(y, h - y));
    const float bevel = edge < 6 ? 1.25f : edge < 10 ? 0.85f : edge > 16 ? 0.8f : 1.05f;
    return Shade(a.colour, (0.7f + 0.4f * g) * bevel);
  });
  c.FillShape(Subtract(Grow(inner, 4), Grow(inner, 1)), Linear(0, 0, Hex(0xffe8a0), w, h, Hex(0x9a7020)));
  c.FillShape(Subtract(Grow(inner, 1), inner), Solid(Hex(0x2a1808)));
  c.FillShape(Subtract(outer, Grow(outer, -1.5f)), Solid(Hex(0x1a0e06)));
  for (float x : {10.0f, w - 10}) {
    for (float y : {10.0f, h - 10}) {
      Lit(c, Circle(x, y, 7), Hex(0xd8b060), 2);
      c.FillShape(Star(x, y, 5, 2, 4, 0), Solid(Hex(0x7a5418)));
    }
  }
  for (float x = 60; x < w - 40; x += 80) {  // carved rosettes along the rails
    for (float y : {10.0f, h - 10}) c.FillShape(Star(x, y, 5.5f, 2.5f, 6, 0), Solid(Fade(Shade(a.colour, 1.5f), 0.6f)));
  }
}

// Saltmarrow's harbour at noon: the quay's houses, the lighthouse, a boat. Its lines run
// across the seams, so the pieces' edges show where each belongs; each of the nine pieces
// carries a bevel, so a piece reads as a piece.
void Harbour(Canvas& c, const Args&) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill(Linear(0, 0, Hex(0x6ab0e0), 0, h * 0.55f, Hex(0xe8f0e8)));
  c.FillShape(Circle(w * 0.78f, h * 0.16f, w * 0.07f), Solid(Hex(0xfff4c0)), 2);
  c.FillShape(Circle(w * 0.78f, h * 0.16f, w * 0.13f), Solid(Hex(0xfff4c0, 0.3f)), w * 0.06f);
  for (auto [x, y, s] : {std::tuple{0.2f, 0.14f, 1.0f}, {0.52f, 0.24f, 0.8f}})
    for (int k = 0; k < 3; ++k)
      c.FillShape(Ellipse(w * (x + 0.05f * k), h * y, w * 0.06f * s, h * 0.03f * s), Solid(Hex(0xffffff, 0.9f)), 2);
  // Hills behind the town.
  c.FillShape(BelowCurve([=](float x) { return h * (0.36f + 0.05f * std::sin(x * 0.04f) + 0.03f * std::sin(x * 0.11f)); }, 0, w, h),
              Linear(0, h * 0.3f, Hex(0x7a9a5a), 0, h * 0.5f, Hex(0x5a7a42)));
  // The sea and its waves.
  c.FillShape(Rect(0, h * 0.6f, w, h), Linear(0, h * 0.6f, Hex(0x3a7aa8), 0, h, Hex(0x1e4a70)));
  for (int i = 0; i < 22; ++i) {
    const float x = std::fmod(static_cast<float>(i) * 47.3f, w), y = h * (0.66f + 0.015f * static_cast<float>(i % 11));
    c.FillShape(Capsule(x, y, x + w * 0.05f, y, 0.7f), Solid(Hex(0xd8ecf8, 0.7f)));
  }
  // The houses along the quay, gables of many colours, over the middle line.
  const uint32_t walls[] = {0xe8d8b8, 0xd87a5a, 0xf0e0a0, 0x8ab0c8, 0xe0c8c0, 0xb8c890, 0xf0d0a0};
  const uint32_t roofs[] = {0x8a3a2a, 0x4a4a5a, 0xa04a30, 0x5a3a2a, 0x3a5a7a, 0x8a4a2a, 0x5a5a4a};
  float x = -4;
  for (int i = 0; x < w * 0.74f; ++i) {
    const float hw = w * (0.09f + 0.02f * static_cast<float>(i % 3)), top = h * (0.38f + 0.04f * static_cast<float>((i * 5) % 4));
    const float base = h * 0.6f;
    Lit(c, Rect(x, top, x + hw, base), Hex(walls[i % 7]), 2);
    Lit(c, Polygon({x - 2, top + 1, x + hw / 2, top - h * 0.07f, x + hw + 2, top + 1}), Hex(roofs[i % 7]), 2);
    for (float v = top + h * 0.03f; v < base - h * 0.05f; v += h * 0.06f)
      for (float u = x + hw * 0.22f; u < x + hw - 4; u += hw * 0.4f)
        c.FillShape(Rect(u, v, u + w * 0.018f, v + h * 0.028f), Solid(Hex(0x2a3a4a)));
    c.FillShape(Rect(x + hw * 0.4f, base - h * 0.06f, x + hw * 0.6f, base), Solid(Hex(0x5a3420)));
    x += hw + 1;
  }
  // The quay's stone edge.
  c.FillShape(Rect(0, h * 0.6f, w * 0.76f, h * 0.65f), Linear(0, h * 0.6f, Hex(0xb8a888), 0, h * 0.65f, Hex(0x7a6a50)));
  // The lighthouse on its rock, right of the town.
  Lit(c, Ellipse(w * 0.87f, h * 0.66f, w * 0.12f, h * 0.06f), Hex(0x6a6258), 3);
  const Shape tower = Polygon({w * 0.83f, h * 0.64f, w * 0.91f, h * 0.64f, w * 0.895f, h * 0.3f, w * 0.845f, h * 0.3f});
  Lit(c, tower, Hex(0xf4f0e8), 3);
  for (float v : {0.38f, 0.5f})
    c.FillShape(Intersect(tower, Rect(0, h * v, w, h * v + h * 0.05f)), Solid(Hex(0xc03a2a)));
  c.FillShape(Rect(w * 0.84f, h * 0.24f, w * 0.9f, h * 0.3f), Solid(Hex(0xffe070)));
  c.FillShape(Polygon({w * 0.83f, h * 0.24f, w * 0.87f, h * 0.19f, w * 0.91f, h * 0.24f}), Solid(Hex(0x3a3a3a)));
  // A fishing boat with a red sail, crossing the lower pieces' seam.
  Lit(c, Polygon({w * 0.3f, h * 0.8f, w * 0.62f, h * 0.8f, w * 0.57f, h * 0.87f, w * 0.34f, h * 0.87f}), Hex(0x6a3a20), 2);
  c.FillShape(Rect(w * 0.455f, h * 0.5f, w * 0.465f, h * 0.8f), Solid(Hex(0x3a2010)));
  Lit(c, Polygon({w * 0.47f, h * 0.52f, w * 0.6f, h * 0.77f, w * 0.47f, h * 0.77f}), Hex(0xc8402a), 2);
  Lit(c, Polygon({w * 0.45f, h * 0.56f, w * 0.45f, h * 0.77f, w * 0.36f, h * 0.77f}), Hex(0xf0e8d0), 2);
  c.FillShape(Ellipse(w * 0.46f, h * 0.88f, w * 0.18f, h * 0.012f), Solid(Hex(0x0a2a4a, 0.5f)), 2);
  // A gull.
  c.FillShape(Capsule(w * 0.3f, h * 0.22f, w * 0.33f, h * 0.2f, 0.9f), Solid(Hex(0x3a3a3a)));
  c.FillShape(Capsule(w * 0.33f, h * 0.2f, w * 0.36f, h * 0.22f, 0.9f), Solid(Hex(0x3a3a3a)));
  // Each piece's bevel: the picture is cut three by three.
  const float third = w / 3;
  for (float px : {0.0f, third, 2 * third})
    for (float py : {0.0f, third, 2 * third}) {
      const Shape q = Rect(px, py, px + third, py + third);
      c.FillShape(Subtract(q, Offset(q, 2, 2)), Solid(Hex(0xffffff, 0.35f)), 1.5f);
      c.FillShape(Subtract(q, Offset(q, -2, -2)), Solid(Hex(0, 0.35f)), 1.5f);
    }
}

// The tower clock's face, cut 3 x 3 into the sliding tiles: numerals, hands, a brass bezel.
// The lower right tile is the tiles' empty place.
void ClockFace(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float cx = w / 2, cy = h / 2, r = w * 0.47f;
  c.Fill(Linear(0, 0, Hex(0x3a2a1a), w, h, Hex(0x1e140c)));
  Lit(c, Circle(cx, cy, r), Hex(0xc8a050), 6);
  c.FillShape(Circle(cx, cy, r * 0.88f), Radial(cx - r * 0.2f, cy - r * 0.3f, r * 1.2f, Hex(0xfbf4e0), Hex(0xd8c8a0)));
  for (int i = 0; i < 60; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 60, big = i % 5 == 0 ? 1.0f : 0.0f;
    c.FillShape(Capsule(cx + std::cos(t) * r * (0.8f - 0.06f * big), cy + std::sin(t) * r * (0.8f - 0.06f * big),
                        cx + std::cos(t) * r * 0.84f, cy + std::sin(t) * r * 0.84f, 0.8f + big * 1.2f),
                Solid(Hex(0x2a2018)));
  }
  const char* numerals[] = {"XII", "III", "VI", "IX"};
  for (int i = 0; i < 4; ++i) {
    const float t = -kPi / 2 + kPi / 2 * static_cast<float>(i);
    Text(c, a.face, static_cast<int>(w * 0.085f), numerals[i], cx + std::cos(t) * r * 0.62f,
         cy + std::sin(t) * r * 0.62f, Hex(0x2a2018), Hex(0, 0));
  }
  // The hands at ten past ten, the maker's mark under the pin.
  c.FillShape(Capsule(cx, cy, cx - r * 0.4f, cy - r * 0.22f, w * 0.016f), Solid(Hex(0x1a1410)));
  c.FillShape(Capsule(cx, cy, cx + r * 0.48f, cy - r * 0.3f, w * 0.011f), Solid(Hex(0x1a1410)));
  c.FillShape(Circle(cx, cy, w * 0.025f), Solid(Hex(0xc8a050)));
  for (int i = 0; i < 8; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 8;
    c.FillShape(Circle(cx + std::cos(t) * r * 0.94f, cy + std::sin(t) * r * 0.94f, w * 0.012f), Solid(Hex(0x6a4a18)));
  }
  // Each tile of the 3 x 3 cut its own raised edge, nothing across a tile's middle.
  const float third = w / 3;
  for (float px : {0.0f, third, 2 * third})
    for (float py : {0.0f, third, 2 * third}) {
      const Shape q = Rect(px, py, px + third, py + third);
      c.FillShape(Subtract(q, Offset(q, 3, 3)), Solid(Hex(0xffffff, 0.35f)), 2);
      c.FillShape(Subtract(q, Offset(q, -3, -3)), Solid(Hex(0, 0.4f)), 2);
    }
  (void)h;
}

// The plate under a close-up that keeps the game's goal in view: dark wood, a gilt rule.
void Plate(Canvas& c, const Args& a) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Shape plate = RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, h * 0.3f);
  c.FillShape(plate, Linear(0, 0, Fade(Shade(a.colour, 1.2f), 0.92f), 0, h, Fade(Shade(a.colour, 0.7f), 0.92f)));
  c.FillShape(Subtract(Grow(plate, -2), Grow(plate, -3.2f)), Solid(Hex(0xd8b060, 0.9f)));
}

}  // namespace

void DrawBoard(Canvas& c, const std::string& name, const Args& a) {
  if (name == "board_atelier") BoardAtelier(c, a);
  else if (name == "board_market") BoardMarket(c, a);
  else if (name == "board_clock") BoardClock(c, a);
  else if (name == "board_parlour") BoardParlour(c, a);
  else if (name == "board_cellar") BoardCellar(c, a);
  else if (name == "board_window") BoardWindow(c, a);
  else if (name == "board_map") BoardMap(c, a);
  else if (name == "board_sewing") BoardSewing(c, a);
  else if (name == "board_table") BoardTable(c, a);
  else if (name == "board_easel") BoardEasel(c, a);
  else if (name == "frame") Frame(c, a);
  else if (name == "harbour") Harbour(c, a);
  else if (name == "clock_face") ClockFace(c, a);
  else if (name == "plate") Plate(c, a);
}

}  // namespace assetgen::game
