// The atelier: Odile's lamp workshop at dusk. A bookshelf, a chest of drawers, a shelf under
// the painting, a shelf over the window, a rack of paints and a worktable, each where the
// scene document puts hidden objects, full of the workshop's other things round them: books,
// jars, bottles, boxes, tools, brushes, a thimble, a vase. Nothing painted here is of a kind
// the level asks for (a lamp, a candle, a spool, a kettle...): only the objects themselves
// are. "layer=front" is what stands before the objects (the scene shows it above them, and
// it takes the presses on what it covers), "layer=bench" the workbench along the bottom.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/RoomParts.h"

namespace assetgen::room {

namespace {

const std::string kLamp = "lamp";
const Rgba kOak = Hex(0x7a5230);

void Wall(Canvas& c) {
  c.Fill([](float x, float y) {
    const float tone = 0.82f + 0.22f * Fbm(x / 60, y / 60, 101u, 4);
    return Shade(Mix(Hex(0x5a4232), Hex(0x9a7656), std::clamp(y / 520, 0.0f, 1.0f)), tone);
  });
  // Faded stencilled flowers on the plaster.
  for (float y = 60; y < 470; y += 64)
    for (float x = 20; x < 1024; x += 56) {
      const float sx = x + (static_cast<int>(y / 64) % 2 ? 28.0f : 0.0f);
      c.FillShape(Star(sx, y, 6, 2.5f, 4, 0.4f), Solid(Hex(0x3a2818, 0.18f)));
    }
  // The wainscot and the floor.
  c.FillShape(Rect(0, 470, 1024, 566), Linear(0, 470, Hex(0x5a3a22), 0, 566, Hex(0x3a2414)));
  for (float x = 10; x < 1024; x += 110)
    c.FillShape(Subtract(Rect(x, 484, x + 96, 552), Rect(x + 3, 487, x + 93, 549)),
                Solid(Hex(0x6e4a2c)));
  c.FillShape(Rect(0, 466, 1024, 472), Solid(Hex(0x7a5432)));
  Boards(c, 566, 768, Hex(0x6a4628), 7u);
}

// The tall bookshelf at the left; the lantern stands on its top shelf (126..174 above 232).
void Bookshelf(Canvas& c, Rng& rng) {
  Raised(c, Rect(40, 104, 292, 604), Solid(Shade(kOak, 0.45f)), 10);
  c.FillShape(Rect(54, 118, 278, 600), Linear(0, 118, Hex(0x3e2a1c), 0, 600, Hex(0x3a2616)));
  for (float x : {40.0f, 278.0f})
    c.FillShape(Rect(x, 104, x + 14, 604), Linear(x, 0, Shade(kOak, 1.1f), x + 14, 0, Shade(kOak, 0.6f)));
  Plank(c, 34, 96, 298, 110, kOak);
  for (float y : {232.0f, 330.0f, 430.0f, 530.0f}) Plank(c, 54, y, 278, y + 10, kOak);
  // Top shelf: books, the lantern's gap, a jar and more books.
  Books(c, 56, 118, 232, 80, rng);
  Jar(c, 182, 232, 22, 30, Hex(0x6a7a4a));
  Books(c, 210, 276, 232, 86, rng);
  // Second: an oil lamp and candles among books.
  Books(c, 56, 136, 330, 78, rng);
  Bottle(c, 190, 330, 12, 36, Hex(0x5a6a3a));
  Put(c, item::Vase, 208, 331, 20, 30, Hex(0x6a5a8a), kLamp);
  Books(c, 222, 276, 330, 70, rng);
  // Third: boxes, a stack of books lying, jars of wicks.
  Box(c, 58, 392, 118, 430, Hex(0x6a5a3a));
  LyingBook(c, 124, 200, 430, 9, Hex(0x4a2a22));
  LyingBook(c, 128, 196, 421, 8, Hex(0x2e4a3a));
  LyingBook(c, 122, 204, 413, 10, Hex(0x5a4a2a));
  Jar(c, 212, 430, 26, 40, Hex(0x7a6a4a));
  Jar(c, 244, 430, 26, 34, Hex(0x5a6a6a));
  // Bottom: big folios and a basket.
  Books(c, 56, 170, 530, 90, rng);
  // Rolled drawings lying across a basket, their ends over its rim (upright, pale and round
  // they read as candles).
  for (int i = 0; i < 3; ++i) {
    const float y = 480 + i * 7.0f, tilt = (i % 2 ? 5.0f : -4.0f);
    c.FillShape(Capsule(186, y + tilt, 262, y - tilt, 5),
                Linear(0, y - 5, Hex(0xe8dcc0), 0, y + 5, Hex(0xa89878)));
    c.FillShape(Ellipse(262, y - tilt, 2.5f, 5), Solid(Hex(0x8a7a5a)));
    c.FillShape(Rect(222, y - 5, 225, y + 5), Solid(Hex(0x8a3a2a)));  // its tape
  }
  Basket(c, 226, 494, 86, 36);
  c.FillShape(Rect(56, 560, 276, 600), Solid(Hex(0x2a1a10)));
}

// Hooks on the wall with what hangs from them: scissors, a coil of wire, pliers.
void Hooks(Canvas& c) {
  Plank(c, 304, 136, 384, 146, kOak);
  for (float x : {318.0f, 344.0f, 370.0f})
    c.FillShape(Capsule(x, 146, x, 156, 1.8f), Solid(Hex(0x2a2a2a)));
  const Rgba iron = Hex(0x4a4a4e);
  c.FillShape(Subtract(Circle(318, 174, 12), Circle(318, 174, 9)), Solid(Hex(0xa8783a)));  // wire
  c.FillShape(Subtract(Circle(318, 176, 10), Circle(318, 176, 8)), Solid(Hex(0x8a5a2a)));
  for (float s : {-1.0f, 1.0f}) {  // scissors
    c.FillShape(Subtract(Circle(344 + 5 * s, 164, 5), Circle(344 + 5 * s, 164, 3)), Solid(iron));
    c.FillShape(Capsule(344 + 3 * s, 168, 344 - 3 * s, 200, 1.8f), Solid(Shade(iron, 1.3f)));
  }
  for (float s : {-1.0f, 1.0f})  // pliers
    c.FillShape(Capsule(370, 158, 370 + 7 * s, 204, 2.4f), Solid(Hex(0x7a2a22)));
  c.FillShape(Capsule(370, 150, 370, 166, 3), Solid(iron));
}

// The chest of drawers; the oil can stands on it (308..352 above 452).
void Chest(Canvas& c) {
  Raised(c, Rect(296, 452, 424, 604), Linear(296, 0, Shade(kOak, 1.05f), 424, 0, Shade(kOak, 0.6f)), 8);
  for (float y : {468.0f, 514.0f, 560.0f}) {
    c.FillShape(Rect(304, y, 416, y + 38), Solid(Shade(kOak, 0.8f)));
    c.FillShape(Rect(304, y, 416, y + 2), Solid(Hex(0xffffff, 0.12f)));
    for (float x : {334.0f, 386.0f}) c.FillShape(Circle(x, y + 19, 3.5f), Solid(Hex(0xb89048)));
  }
  Plank(c, 290, 452, 430, 462, Shade(kOak, 1.1f));
  Box(c, 366, 424, 414, 452, Hex(0x5a6a5a));
  Put(c, item::Thimble, 404, 425, 14, 14, Hex(0xb0a890), kLamp);
  Bottle(c, 384, 424, 10, 24, Hex(0x7a3a2a));
}

// The painting in its gilt frame: the harbour at dusk.
void Painting(Canvas& c) {
  Raised(c, Rect(392, 56, 568, 250), Linear(392, 56, Hex(0xc8a050), 568, 250, Hex(0x6a4a20)), 8);
  c.FillShape(Rect(406, 70, 554, 236), Linear(0, 70, Hex(0x3a4a6a), 0, 190, Hex(0xc88a5a)));
  c.FillShape(Rect(406, 190, 554, 236), Linear(0, 190, Hex(0x2a3a4a), 0, 236, Hex(0x1a2430)));
  c.FillShape(Circle(500, 176, 14), Solid(Hex(0xf0c080, 0.9f)), 4);
  c.FillShape(Polygon({420, 190, 440, 150, 452, 150, 470, 190}), Solid(Hex(0x2a2a30)));  // houses
  c.FillShape(Polygon({520, 190, 530, 120, 536, 190}), Solid(Hex(0x1a1a20)));           // a mast
  c.FillShape(Polygon({500, 204, 560, 204, 550, 214, 508, 214}), Solid(Hex(0x1a1a20)));
}

// The shelf under the painting; the teacup stands on it (500..540 above 316).
void PaintShelf(Canvas& c) {
  Plank(c, 420, 316, 636, 328, kOak);
  for (float x : {440.0f, 612.0f})
    c.FillShape(Polygon({x, 328, x + 12, 328, x + 12, 350}), Solid(Shade(kOak, 0.6f)));
  BrushPot(c, 440, 316, 22, 26, Hex(0x7a8a9a), 3u);
  Jar(c, 456, 316, 18, 22, Hex(0x8a3a2a));
  Jar(c, 476, 316, 18, 26, Hex(0x3a5a7a));
  Jar(c, 556, 316, 20, 28, Hex(0x6a5a4a));
  Put(c, item::Shell, 580, 317, 18, 14, Hex(0xd8c0a0), kLamp);
  Bottle(c, 596, 316, 16, 40, Hex(0x3a5a3a));
  Jar(c, 614, 316, 18, 20, Hex(0xb89a5a));
}

// The shelf over the window; the sugar tin stands on it (600..640 above 164), a jar before
// its right side so that the jar's shadow falls beside it, not on the part that shows.
void HighShelf(Canvas& c) {
  Plank(c, 580, 164, 820, 176, kOak);
  Jar(c, 584, 164, 14, 20, Hex(0x8a7a5a));
  Box(c, 646, 132, 686, 164, Hex(0x8a4a3a));
  Put(c, item::Vase, 712, 165, 26, 34, Hex(0x3a6a6a), kLamp);
  LyingBook(c, 690, 730, 164, 7, Hex(0x5a2a2a));
  Jar(c, 738, 164, 22, 34, Hex(0x6a5a3a));
  Bottle(c, 766, 164, 14, 38, Hex(0x4a3a5a));
  Jar(c, 790, 164, 20, 24, Hex(0x4a6a7a));
}

// The window: dusk over the roofs, a sill of lamp glasses.
void Window(Canvas& c) {
  Raised(c, Rect(652, 196, 828, 426), Solid(Hex(0xd8c8a8)), 8);
  c.FillShape(Rect(664, 208, 816, 414), Linear(0, 208, Hex(0x2a3a6a), 0, 414, Hex(0xd89060)));
  // Hills at dusk, three ridges: the far one pale in the haze, the near ones darker, each
  // lit along its crest from the sunset at the left and shaded down its right-hand slopes.
  const Shape pane = Rect(664, 208, 816, 414);
  const struct { float base, amp, wave, phase; uint32_t lit, dark; float haze; } ridges[] = {
      {334, 9, 0.04f, 0.6f, 0x7a5a72, 0x5a4260, 0.3f},
      {356, 13, 0.055f, 2.1f, 0x54384c, 0x2e2234, 0.1f},
      {384, 10, 0.075f, 4.0f, 0x342628, 0x1a1418, 0.0f},
  };
  for (const auto& r : ridges) {
    auto crest = [r](float x) {
      return r.base - r.amp * std::sin(x * r.wave + r.phase) - r.amp * 0.4f * std::sin(x * r.wave * 2.7f + r.phase);
    };
    const Shape hill = Intersect(pane, BelowCurve(crest, 660, 820, 416));
    c.FillShape(hill, [r, crest](float x, float y) {
      const float slope = crest(x + 1) - crest(x);  // > 0 where the ground falls away to the right
      const float depth = std::clamp((y - crest(x)) / 40, 0.0f, 1.0f);
      Rgba tone = Mix(Hex(r.lit), Hex(r.dark), std::clamp(0.3f + depth * 0.55f + slope * 0.5f, 0.0f, 1.0f));
      tone = Shade(tone, 0.92f + 0.14f * Fbm(x / 9, y / 7, 211u, 3));
      return Mix(tone, Hex(0xd89a78), r.haze);
    });
    c.FillShape(Intersect(hill, Subtract(BelowCurve(crest, 660, 820, 416), Offset(BelowCurve(crest, 660, 820, 416), 0, 2))),
                Solid(Hex(0xffc890, 0.25f)));
  }
  for (float x : {690.0f, 782.0f, 798.0f}) {  // a few trees and a cottage light on the near hill
    c.FillShape(Polygon({x - 4, 392, x, 378, x + 4, 392}), Solid(Hex(0x1a1418)));
  }
  c.FillShape(Rect(760, 386, 770, 394), Solid(Hex(0x2a1e22)));
  c.FillShape(Rect(763, 388, 766, 391), Solid(Hex(0xffc860)));
  c.FillShape(Rect(736, 208, 744, 414), Solid(Hex(0xd8c8a8)));
  c.FillShape(Rect(664, 306, 816, 314), Solid(Hex(0xd8c8a8)));
  Plank(c, 644, 420, 836, 432, Hex(0xd0c0a0));
  Jar(c, 712, 420, 16, 22, Hex(0x8a9a7a));
  Bottle(c, 730, 420, 12, 30, Hex(0x3a4a6a));
  Put(c, item::Apple, 760, 421, 16, 16, Hex(0xa83a2a), kLamp);
}

// The rack of paints right of the window: pots of colour, brushes, a box of pastels; the
// wick spool stands among them (834..870 above 218).
void PaintRack(Canvas& c) {
  Plank(c, 828, 218, 1000, 228, kOak);
  Plank(c, 828, 300, 1000, 310, kOak);
  for (float x : {834.0f, 994.0f})
    c.FillShape(Rect(x - 4, 180, x + 4, 310), Solid(Shade(kOak, 0.7f)));
  // A box of raw wood behind the spool, of the spool's own tones, so it does not stand alone
  // against the wall.
  Box(c, 846, 186, 884, 218, Hex(0xa88a60));
  Jar(c, 880, 218, 18, 24, Hex(0x8a2a2a));
  Jar(c, 900, 218, 18, 20, Hex(0x2a4a8a));
  BrushPot(c, 932, 218, 18, 22, Hex(0x6a6a5a), 5u);
  Bottle(c, 956, 218, 12, 34, Hex(0x4a6a3a));
  Put(c, item::Gear, 978, 219, 20, 20, Hex(0x8a7a5a), kLamp);
  Box(c, 842, 280, 884, 300, Hex(0x7a3a3a));
  Jar(c, 898, 300, 20, 26, Hex(0xc8a040));
  Jar(c, 920, 300, 16, 20, Hex(0x3a6a5a));
  LyingBook(c, 934, 986, 300, 8, Hex(0x2a3a5a));
  LyingBook(c, 938, 982, 292, 8, Hex(0x6a4a2a));
  Put(c, item::Portrait, 972, 285, 22, 26, Hex(0x8a6a4a), kLamp);
}

// The worktable under the window; the teapot stands on it (672..728 above 502).
void Worktable(Canvas& c, Rng& rng) {
  for (float x : {622.0f, 920.0f})
    Raised(c, Rect(x, 510, x + 16, 622), Linear(x, 0, Shade(kOak, 1.0f), x + 16, 0, Shade(kOak, 0.5f)), 6);
  c.FillShape(Rect(638, 520, 920, 530), Solid(Shade(kOak, 0.55f)));
  Plank(c, 606, 502, 946, 516, Shade(kOak, 1.15f));
  BrushPot(c, 640, 502, 22, 26, Hex(0x8a6a4a), 7u);
  Jar(c, 662, 502, 16, 22, Hex(0x6a3a2a));
  Put(c, item::SewingDrawer, 770, 503, 44, 26, Hex(0x6a4a3a), kLamp);
  Books(c, 800, 836, 502, 40, rng);
  Bottle(c, 846, 502, 12, 30, Hex(0x5a3a5a));
  Box(c, 884, 476, 934, 502, Hex(0x4a4a5a));
  Put(c, item::Thimble, 908, 477, 14, 14, Hex(0xc0b090), kLamp);
}

// A ceiling lamp over the middle of the room, and the floor's things.
void Lamp(Canvas& c) {
  c.FillShape(Capsule(600, 0, 600, 34, 1.5f), Solid(Hex(0x1a1a1a)));
  c.FillShape(Polygon({576, 50, 624, 50, 612, 32, 588, 32}), Solid(Hex(0x3a3a30)));
  c.FillShape(Ellipse(600, 54, 12, 8), Solid(Hex(0xfff0c0)), 3);
}

// A pencil line on the sketch paper.
void Pencil(Canvas& c, float x0, float y0, float x1, float y1, float weight = 0.55f, float alpha = 0.75f) {
  c.FillShape(Capsule(x0, y0, x1, y1, weight), Solid(Hex(0x3a3026, alpha)));
}

// The outline of an ellipse in pencil, from angle a0 to a1 (radians), in short strokes.
void PencilArc(Canvas& c, float cx, float cy, float rx, float ry, float a0, float a1, float alpha = 0.75f) {
  const int steps = std::max(4, static_cast<int>((a1 - a0) * std::max(rx, ry) / 3));
  for (int i = 0; i < steps; ++i) {
    const float s = a0 + (a1 - a0) * i / steps, e = a0 + (a1 - a0) * (i + 1) / steps;
    Pencil(c, cx + std::cos(s) * rx, cy + std::sin(s) * ry, cx + std::cos(e) * rx, cy + std::sin(e) * ry, 0.5f, alpha);
  }
}

// Odile's design for a lamp, pinned to the wall: the lamp drawn in pencil with its centre
// line, its font shaded, a detail of the burner and a line of measure, notes below.
void Sketch(Canvas& c) {
  const float x0 = 456, y0 = 356, x1 = 536, y1 = 440;
  const Shape paper = Polygon({x0, y0, x1, y0 + 1, x1 - 1, y1 - 10, x1 - 10, y1, x0 + 1, y1 - 1});
  c.FillShape(Offset(paper, 3, 3), Solid(Hex(0x000000, 0.28f)), 4);
  c.FillShape(paper, [](float x, float y) {
    return Shade(Mix(Hex(0xd8ccb0), Hex(0xbcae8e), (y - 356) / 84), 0.94f + 0.1f * Fbm(x / 9, y / 9, 71u, 3));
  });
  // The lower right corner curls up off the wall.
  c.FillShape(Polygon({x1 - 1, y1 - 10, x1 - 10, y1, x1 - 12, y1 - 12}), Linear(x1 - 12, y1 - 12, Hex(0xe4d8bc), x1 - 4, y1 - 4, Hex(0xa89a7a)));
  const float cx = 486;
  // The centre line, dashed.
  for (float y = 364; y < 432; y += 6) Pencil(c, cx, y, cx, y + 3, 0.35f, 0.45f);
  // The foot and the stem.
  PencilArc(c, cx, 428, 14, 3, 0, 6.2832f);
  Pencil(c, cx - 14, 428, cx - 5, 418);
  Pencil(c, cx + 14, 428, cx + 5, 418);
  Pencil(c, cx - 5, 418, cx + 5, 418);
  // The font: a squat globe, shaded on its right by hatching.
  PencilArc(c, cx, 408, 12, 10, 0, 6.2832f);
  for (float dx = 3; dx < 12; dx += 2.2f) {
    const float h = std::sqrt(std::max(0.0f, 1 - dx * dx / 144)) * 9;
    Pencil(c, cx + dx, 408 - h * 0.4f, cx + dx - 3, 408 + h, 0.35f, 0.45f + dx * 0.02f);
  }
  // The collar, the burner and the chimney's tall glass.
  Pencil(c, cx - 6, 398, cx + 6, 398);
  Pencil(c, cx - 6, 394, cx + 6, 394);
  Pencil(c, cx - 6, 394, cx - 6, 398);
  Pencil(c, cx + 6, 394, cx + 6, 398);
  Pencil(c, cx - 5, 394, cx - 8, 384);
  Pencil(c, cx + 5, 394, cx + 8, 384);
  PencilArc(c, cx, 378, 8, 7, 1.5708f, 4.712f);
  PencilArc(c, cx, 378, 8, 7, -1.5708f, 1.5708f);
  Pencil(c, cx - 4, 372, cx - 4, 364);
  Pencil(c, cx + 4, 372, cx + 4, 364);
  PencilArc(c, cx, 364, 4, 1.2f, 0, 6.2832f, 0.6f);
  Pencil(c, cx + 3, 376, cx + 5, 382, 0.35f, 0.4f);  // a light on the glass
  // A line of measure up the left side, its ticks at the foot and the top.
  Pencil(c, 464, 364, 464, 428, 0.4f, 0.6f);
  for (float y : {364.0f, 428.0f}) Pencil(c, 461, y, 467, y, 0.4f, 0.6f);
  for (float y : {392.0f, 398.0f}) Pencil(c, 462, y, 466, y - 3, 0.35f, 0.55f);
  // The burner's detail in a circle at the upper right, a line out to it.
  PencilArc(c, 520, 374, 10, 10, 0, 6.2832f, 0.6f);
  Pencil(c, 515, 378, 525, 378);
  Pencil(c, 516, 378, 518, 368);
  Pencil(c, 524, 378, 522, 368);
  Pencil(c, 518, 368, 522, 368, 0.5f);
  Pencil(c, 493, 396, 511, 380, 0.3f, 0.45f);
  // Notes in a small hand under the detail.
  for (int i = 0; i < 4; ++i) {
    const float y = 394 + i * 6.0f, end = 530 - (i % 2 ? 6.0f : 0.0f) - (i == 3 ? 10.0f : 0.0f);
    for (float x = 506; x < end; x += 4)
      Pencil(c, x, y + std::sin(x * 1.7f) * 0.8f, x + 2.6f, y - std::cos(x * 1.3f) * 0.8f, 0.3f, 0.55f);
  }
  c.FillShape(Circle(496, 360, 3), Radial(495, 359, 3, Hex(0xc84a3a), Hex(0x6a1a12)));
}

// On top of the bookshelf: a rolled drawing, a box, a globe of a lamp; on the wall below the
// painting, a sketch of a lamp pinned up and an apron on its peg.
void Tops(Canvas& c) {
  Box(c, 60, 70, 118, 96, Hex(0x5a4a3a));
  c.FillShape(Capsule(128, 88, 196, 82, 7), Linear(0, 76, Hex(0xe0d4b8), 0, 94, Hex(0xa89878)));
  c.FillShape(Ellipse(196, 82, 4, 7), Solid(Hex(0x8a7a5a)));
  Jar(c, 232, 96, 22, 30, Hex(0x7a8a6a));
  Put(c, item::BookStack, 270, 97, 30, 22, Hex(0x5a3a2a), kLamp);
  Sketch(c);
  // On the wall: a small framed picture under the hooks, a calendar over the paint rack, a
  // coil of wire and a pair of compasses hung by the window.
  c.FillShape(Capsule(350, 226, 350, 232, 1.2f), Solid(Hex(0x3a2a1a)));
  Put(c, item::Portrait, 350, 272, 28, 36, Hex(0x8a6a3a), kLamp);
  c.FillShape(Offset(Rect(900, 70, 944, 128), 3, 3), Solid(Hex(0x000000, 0.25f)), 3);
  c.FillShape(Rect(900, 70, 944, 128), Linear(0, 70, Hex(0xe8dcc0), 0, 128, Hex(0xc8b898)));
  c.FillShape(Rect(900, 70, 944, 82), Solid(Hex(0x8a2a22)));
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col)
      c.FillShape(Rect(904 + col * 8.0f, 86 + row * 8.0f, 909 + col * 8.0f, 90 + row * 8.0f), Solid(Hex(0x5a4a3a, 0.6f)));
  c.FillShape(Subtract(Circle(614, 238, 11), Circle(614, 238, 8.5f)), Solid(Hex(0x9a7a4a)));
  c.FillShape(Subtract(Circle(616, 240, 9), Circle(616, 240, 7)), Solid(Hex(0x7a5a3a)));
  c.FillShape(Capsule(634, 200, 626, 246, 1.2f), Solid(Hex(0x8a8a90)));
  c.FillShape(Capsule(634, 200, 642, 246, 1.2f), Solid(Hex(0x8a8a90)));
  c.FillShape(Circle(634, 200, 3), Solid(Hex(0xb89048)));
  c.FillShape(Capsule(606, 340, 606, 348, 2), Solid(Hex(0x3a2a1a)));
  c.FillShape(Polygon({594, 348, 618, 348, 632, 462, 580, 462}), [](float x, float y) {
    return Shade(Hex(0x5a6a7a), 0.7f + 0.15f * std::sin(x * 0.3f) - 0.001f * (y - 348));
  });
  c.FillShape(Rect(588, 400, 624, 430), Solid(Hex(0x4a5a6a)));
  c.FillShape(Capsule(596, 348, 578, 380, 1.5f), Solid(Hex(0x3a3a3a)));
}

// On the floor, clear of the status band along the bottom: a basket with a cloth over its
// rim, two boxes and a small basket.
void Floor(Canvas& c, Rng& rng) {
  Basket(c, 470, 576, 90, 36);
  Cloth(c, 436, 500, 572, 18, Hex(0x6a4a6a));
  Box(c, 196, 582, 268, 614, Hex(0x7a5a3a));
  Basket(c, 130, 592, 56, 22);
  // Books piled on the floor, a jug, a rolled rug, a stool with a pot of brushes.
  for (int i = 0; i < 4; ++i)
    LyingBook(c, 20 + static_cast<float>(i % 2) * 4, 84 - static_cast<float>(i % 2) * 4, 614 - static_cast<float>(i) * 9, 8,
              i % 2 ? Hex(0x3a4a2a) : Hex(0x6a2a2a));
  Books(c, 276, 300, 612, 30, rng);
  c.FillShape(Capsule(560, 606, 640, 600, 9), Linear(0, 592, Hex(0x8a3a3a), 0, 614, Hex(0x4a1a1a)));
  for (float x = 566; x < 636; x += 10) c.FillShape(Capsule(x, 593, x + 2, 613, 1), Solid(Hex(0xc8a060, 0.6f)));
  Jar(c, 752, 612, 22, 28, Hex(0x5a5a3a));
  Plank(c, 850, 572, 910, 580, Shade(kOak, 1.1f));
  for (float x : {856.0f, 898.0f}) c.FillShape(Rect(x, 580, x + 6, 616), Solid(Shade(kOak, 0.6f)));
  BrushPot(c, 880, 572, 24, 26, Hex(0x5a6a7a), 13u);
  Put(c, item::Apple, 346, 613, 14, 14, Hex(0x8a9a3a), kLamp);
}

// A canvas leaning on the wall, its back to the room: the stretcher's bars across the linen.
void LeaningCanvas(Canvas& c, float x0, float y1, float w, float h, float lean) {
  const Shape back = Polygon({x0 + lean, y1 - h, x0 + w + lean, y1 - h, x0 + w, y1, x0, y1});
  c.FillShape(Offset(back, 4, 2), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(back, Linear(0, y1 - h, Hex(0xc8b898), 0, y1, Hex(0x8a7a5a)));
  const Rgba bar = Hex(0x8a6a44);
  c.FillShape(Intersect(back, Rect(x0, y1 - h, x0 + w + lean, y1 - h + 5)), Solid(bar));
  c.FillShape(Intersect(back, Rect(x0, y1 - 5, x0 + w + lean, y1)), Solid(Shade(bar, 0.8f)));
  c.FillShape(Capsule(x0 + lean + 3, y1 - h + 3, x0 + 3, y1 - 3, 2.5f), Solid(bar));
  c.FillShape(Capsule(x0 + w + lean - 3, y1 - h + 3, x0 + w - 3, y1 - 3, 2.5f),
              Solid(Shade(bar, 0.85f)));
  c.FillShape(Capsule(x0 + lean * 0.5f + w * 0.5f, y1 - h + 3, x0 + w * 0.5f, y1 - 3, 2),
              Solid(Shade(bar, 0.9f)));
}

// Heaps where the room had bare patches: things stacked before and behind each other, so
// the eye does not run along a row of them.
void Heaps(Canvas& c) {
  // Behind the oil can on the chest: a box on a box, a bottle leaning on them.
  Box(c, 300, 424, 342, 452, Hex(0x4a5a5a));
  Box(c, 306, 406, 334, 425, Hex(0x7a4a3a));
  Bottle(c, 342, 452, 11, 30, Hex(0x3a5a4a));
  // Canvases leaning on the wainscot behind the workbench and by the easel.
  LeaningCanvas(c, 496, 566, 62, 86, 8);
  LeaningCanvas(c, 514, 568, 46, 58, 5);
  LeaningCanvas(c, 936, 618, 44, 60, -6);
  // On the worktable: tubes of paint lying every way, a jar behind the teapot.
  const uint32_t tubes[] = {0x7a3a2a, 0x3a4a6a, 0x8a7a3a, 0x4a5a3a};
  for (int i = 0; i < 4; ++i) {
    const float x = 728 + i * 9.0f, tilt = (i % 2 ? 4.0f : -3.0f);
    c.FillShape(Capsule(x, 498 + tilt, x + 16, 498 - tilt, 2.6f), Solid(Hex(tubes[i])));
    c.FillShape(Capsule(x + 15, 498 - tilt, x + 19, 498 - tilt, 1.6f), Solid(Hex(0x9a9a98)));
  }
  Jar(c, 690, 500, 22, 30, Hex(0x5a4a3a));
  // Under the bookshelf's foot a box; a roll of cloth by the workbench.
  Box(c, 12, 600, 44, 618, Hex(0x5a4a3a));
  c.FillShape(Capsule(300, 612, 350, 606, 6), Linear(0, 600, Hex(0x7a6a8a), 0, 618, Hex(0x3a2a4a)));
}

Canvas Back() {
  Canvas c(1024, 768);
  Rng rng(11);
  Wall(c);
  Glow(c, 600, 200, 520, Hex(0xffd9a0), 0.22f);
  AtelierWallThings(c);
  Bookshelf(c, rng);
  Hooks(c);
  Chest(c);
  Painting(c);
  PaintShelf(c);
  HighShelf(c);
  Window(c);
  PaintRack(c);
  Worktable(c, rng);
  Tops(c);
  Floor(c, rng);
  Heaps(c);
  Lamp(c);
  // The floor goes dark toward the room's front, away from the lamp.
  c.FillShape(Rect(0, 600, 1024, 768), Linear(0, 600, Hex(0x0a0604, 0), 0, 700, Hex(0x0a0604, 0.45f)));
  Vignette(c, 560, 330, 640, 0.5f);
  return c;
}

// A linen polishing cloth, folded on the chest's top and hanging over its front edge at y:
// a woven stripe along its hem, its folds shaded, their ridges lit.
void Rag(Canvas& c, float cx, float y) {
  const Rgba linen = Hex(0xa8927a), stripe = Hex(0x7a3a32);
  // What hangs over the edge: a fall of cloth narrowing to its hem.
  const Shape fall = Polygon({cx - 22, y - 2, cx + 4, y - 2, cx + 2, y + 26, cx - 4, y + 31, cx - 12, y + 29, cx - 20, y + 32});
  // What lies on the top: the folded heap, its back edge in soft bumps.
  const Shape heap = Union(Union(Ellipse(cx - 6, y - 6, 18, 7), Ellipse(cx + 10, y - 7, 12, 6)),
                           Rect(cx - 24, y - 6, cx + 22, y + 1));
  c.FillShape(Offset(Union(heap, fall), 3, 3), Solid(Hex(0x000000, 0.32f)), 5);
  c.FillShape(fall, [=](float x, float py) {
    const float fold = std::sin((x - cx) * 0.55f + (py - y) * 0.05f);
    return Shade(linen, 0.62f + 0.16f * fold - 0.006f * (py - y));
  });
  // The hem's stripes across the fall.
  for (float dy : {22.0f, 26.0f})
    c.FillShape(Intersect(fall, Rect(cx - 24, y + dy, cx + 6, y + dy + 1.6f)), Solid(Shade(stripe, 0.8f)));
  c.FillShape(heap, [=](float x, float py) {
    const float fold = std::sin((x - cx) * 0.32f + 0.8f) * 0.5f + 0.5f;
    return Shade(linen, 0.7f + 0.3f * fold - 0.012f * (py - (y - 12)));
  });
  // Folds: dark creases and the lit ridges beside them.
  for (float x : {cx - 14, cx - 2, cx + 10}) {
    c.FillShape(Intersect(heap, Capsule(x, y - 10, x + 3, y + 1, 0.9f)), Solid(Shade(linen, 0.45f)), 1.5f);
    c.FillShape(Intersect(heap, Capsule(x - 3, y - 11, x - 1, y, 0.8f)), Solid(Hex(0xfff4dc, 0.18f)), 1.5f);
  }
  c.FillShape(Intersect(fall, Capsule(cx - 10, y, cx - 12, y + 28, 0.9f)), Solid(Shade(linen, 0.42f)), 1.5f);
  c.FillShape(Intersect(fall, Capsule(cx - 4, y, cx - 3, y + 26, 0.7f)), Solid(Hex(0xfff4dc, 0.14f)), 1.5f);
  // The woven stripe along the folded edge on top.
  c.FillShape(Intersect(heap, Rect(cx - 24, y - 2, cx + 22, y - 0.6f)), Solid(stripe));
  c.FillShape(Intersect(heap, Rect(cx - 24, y - 4.6f, cx + 22, y - 3.6f)), Solid(Shade(stripe, 0.9f)));
}

// What stands before the objects: a brush pot by the lantern, a box by the oil lamp, a rag
// by the oil can, a bottle by the teacup, a jar by the teapot, a jar by the sugar tin, the
// curtain's fall by the lamp glass, a basket's rim by the kettle, a book by the candlestick, a
// book lying on the sill before the candle.
Canvas Front() {
  Canvas c(1024, 618);
  BrushPot(c, 166, 236, 22, 24, Hex(0x6a5a4a), 9u);
  Box(c, 146, 320, 178, 331, Hex(0x5a4a3a));
  Rag(c, 314, 454);
  Bottle(c, 528, 320, 14, 36, Hex(0x5a3a2a));
  Jar(c, 702, 504, 20, 26, Hex(0x6a5a4a));
  Jar(c, 624, 168, 18, 26, Hex(0x6a5a3a));
  LyingBook(c, 780, 816, 420, 10, Hex(0x4a3a2a));
  // The window's curtain, gathered at its left side.
  c.FillShape(Polygon({650, 196, 676, 196, 668, 300, 672, 430, 652, 430}), [](float x, float y) {
    return Shade(Hex(0x7a3a3a), 0.75f + 0.2f * std::sin(x * 0.7f + y * 0.02f));
  });
  Basket(c, 806, 596, 56, 20);
  LyingBook(c, 842, 874, 502, 9, Hex(0x3a2a4a));
  return c;
}

// The workbench along the bottom (320 x 60): a thick top of planks, worn and dented, its
// front with two drawers between stout legs, a vice at its left end, and on it a plane, a
// chisel, a hammer, a coil of wick and curls of shavings.
Canvas Bench(const AssetArgs& args) {
  Canvas c(args.Int("w", 320, 64, 1024), args.Int("h", 60, 16, 256));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float top = h * 0.18f, edge = h * 0.4f, front = h * 0.48f;
  // The top, three planks with grain running along them.
  c.FillShape(Rect(0, top, w, edge), [=](float x, float y) {
    const float grain = 0.9f + 0.16f * Fbm(x / 40, y / 1.5f, 311u, 3);
    const float light = 1.2f - 0.25f * x / w;
    return Shade(kOak, grain * light);
  });
  for (float y : {top + (edge - top) / 3, top + 2 * (edge - top) / 3})
    c.FillShape(Rect(0, y, w, y + 0.8f), Solid(Shade(kOak, 0.5f)));
  c.FillShape(Rect(0, top, w, top + 1), Solid(Hex(0xffe8c8, 0.25f)));
  c.FillShape(Rect(0, edge, w, front), Linear(0, edge, Shade(kOak, 1.05f), 0, front, Shade(kOak, 0.7f)));  // its thick edge
  c.FillShape(Rect(0, edge, w, edge + 1), Solid(Hex(0xffe8c8, 0.3f)));
  // The front: legs at both ends and the middle, two drawers, a rail in shadow below.
  c.FillShape(Rect(0, front, w, h), Linear(0, front, Shade(kOak, 0.6f), 0, h, Shade(kOak, 0.35f)));
  for (float x : {4.0f, w / 2 - 7, w - 18}) {
    c.FillShape(Rect(x, front, x + 14, h), Linear(x, 0, Shade(kOak, 0.95f), x + 14, 0, Shade(kOak, 0.5f)));
    c.FillShape(Rect(x, front, x + 1.5f, h), Solid(Hex(0xffe8c8, 0.18f)));
  }
  for (float x0 : {26.0f, w / 2 + 14}) {
    const float x1 = x0 + w / 2 - 46;
    c.FillShape(Rect(x0, front + 3, x1, h - 5), Linear(0, front + 3, Shade(kOak, 0.85f), 0, h - 5, Shade(kOak, 0.6f)));
    c.FillShape(Subtract(Rect(x0, front + 3, x1, h - 5), Rect(x0 + 1.5f, front + 4.5f, x1 - 1.5f, h - 6.5f)), Solid(Shade(kOak, 0.35f)));
    const float mx = (x0 + x1) / 2, my = (front + h) / 2;
    c.FillShape(Capsule(mx - 7, my, mx + 7, my, 1.6f), Linear(0, my - 2, Hex(0xe8c870), 0, my + 2, Hex(0x7a5a20)));
  }
  // The vice: an iron jaw on the left end, its screw and handle.
  c.FillShape(Rect(6, top - 6, 24, edge + 10), Linear(6, 0, Hex(0x7a7a80), 24, 0, Hex(0x3a3a40)));
  c.FillShape(Rect(6, top - 6, 24, top - 4), Solid(Hex(0xffffff, 0.3f)));
  c.FillShape(Capsule(15, edge + 6, 15, edge + 14, 2.2f), Solid(Hex(0x4a4a50)));
  c.FillShape(Capsule(4, edge + 14, 26, edge + 14, 1.4f), Solid(Hex(0x5a5a60)));
  // A plane: its wooden body, the iron and the knob.
  const float py = top + 3;
  c.FillShape(Offset(RoundRect(w * 0.12f, py, w * 0.26f, py + 7, 2), 2, 2), Solid(Hex(0x000000, 0.35f)), 2);
  c.FillShape(RoundRect(w * 0.12f, py, w * 0.26f, py + 7, 2), Linear(0, py, Hex(0xb08050), 0, py + 7, Hex(0x6a4424)));
  c.FillShape(Rect(w * 0.19f, py - 4, w * 0.2f + 2, py + 3), Solid(Hex(0x6a6a70)));
  c.FillShape(Circle(w * 0.14f, py - 1, 2.5f), Solid(Hex(0x8a5a30)));
  // A chisel and a hammer, their shadows on the top.
  auto tool = [&](float x0, float y0, float x1, float y1, float r, Rgba colour) {
    c.FillShape(Offset(Capsule(x0, y0, x1, y1, r), 1.5f, 2), Solid(Hex(0x000000, 0.35f)), 2);
    c.FillShape(Capsule(x0, y0, x1, y1, r), Linear(0, y0 - r, Shade(colour, 1.3f), 0, y1 + r, Shade(colour, 0.6f)));
  };
  tool(w * 0.34f, top + 9, w * 0.42f, top + 7, 1.8f, Hex(0x9a6a3a));
  tool(w * 0.42f, top + 7, w * 0.48f, top + 6, 1.1f, Hex(0x8a8a90));
  tool(w * 0.62f, top + 10, w * 0.76f, top + 7, 1.8f, Hex(0x8a5a2a));
  c.FillShape(Offset(RoundRect(w * 0.755f, top + 1, w * 0.785f, top + 13, 1.5f), 1.5f, 2), Solid(Hex(0x000000, 0.35f)), 2);
  c.FillShape(RoundRect(w * 0.755f, top + 1, w * 0.785f, top + 13, 1.5f), Linear(w * 0.755f, 0, Hex(0x8a8a90), w * 0.785f, 0, Hex(0x3a3a40)));
  // A coil of wick, and shavings curled along the top.
  const float cx = w * 0.88f, cy = top + 7;
  c.FillShape(Ellipse(cx + 1, cy + 2, 9, 4), Solid(Hex(0x000000, 0.3f)), 2);
  for (float r : {8.0f, 6.0f, 4.0f, 2.0f})
    c.FillShape(Subtract(Ellipse(cx, cy, r, r * 0.45f), Ellipse(cx, cy, r - 1.2f, r * 0.45f - 0.6f)), Solid(Hex(0xe8dcc0)));
  for (float x : {w * 0.3f, w * 0.52f, w * 0.56f, w * 0.95f}) {
    c.FillShape(Subtract(Ellipse(x, top + 11, 4, 2.5f), Ellipse(x + 0.8f, top + 10.6f, 2.6f, 1.5f)), Solid(Hex(0xe8c898)));
  }
  return c;
}

}  // namespace

Canvas AtelierPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front", "bench"});
  // The whole scene above the status band: the scene document centres it at (512, 309).
  if (layer == "front") return Front();
  if (layer == "bench") return Bench(args);
  return Back();
}

}  // namespace assetgen::room
