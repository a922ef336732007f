// The atelier: Odile's lamp workshop at dusk. A bookshelf, a chest of drawers, a shelf under
// the painting, a shelf over the window, a rack of spools and a worktable, each where the
// scene document puts one of the hidden objects, full of things of their kind round them.
// "layer=front" is what stands before the objects (the scene shows it above them),
// "layer=bench" the workbench along the bottom.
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
  Books(c, 56, 132, 330, 78, rng);
  Put(c, item::OilLamp, 160, 331, 36, 48, Hex(0xa8703a), kLamp);
  Put(c, item::Candle, 192, 331, 14, 40, Hex(0xf0e6cc), kLamp);
  Put(c, item::Candle, 206, 331, 14, 32, Hex(0xe8d8b0), kLamp);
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
  Basket(c, 226, 494, 86, 36);
  Put(c, item::WickSpool, 212, 496, 22, 22, Hex(0xc8b890), kLamp);
  Put(c, item::WickSpool, 238, 494, 22, 22, Hex(0x9a7a5a), kLamp);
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
  Box(c, 362, 424, 414, 452, Hex(0x5a6a5a));
  Put(c, item::Candle, 398, 425, 12, 26, Hex(0xe8dcc0), kLamp);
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
  Put(c, item::Candle, 584, 317, 12, 28, Hex(0xe8dcc0), kLamp);
  Bottle(c, 596, 316, 16, 40, Hex(0x3a5a3a));
  Jar(c, 614, 316, 18, 20, Hex(0xb89a5a));
}

// The shelf over the window; the sugar tin stands on it (600..640 above 164).
void HighShelf(Canvas& c) {
  Plank(c, 580, 164, 820, 176, kOak);
  Jar(c, 584, 164, 14, 20, Hex(0x8a7a5a));
  Box(c, 646, 132, 686, 164, Hex(0x8a4a3a));
  Put(c, item::Kettle, 712, 165, 40, 36, Hex(0x5a5a5a), kLamp);
  Jar(c, 738, 164, 22, 34, Hex(0x6a5a3a));
  Bottle(c, 766, 164, 14, 38, Hex(0x4a3a5a));
  Jar(c, 790, 164, 20, 24, Hex(0x4a6a7a));
}

// The window: dusk over the roofs, a sill of lamp glasses.
void Window(Canvas& c) {
  Raised(c, Rect(652, 196, 828, 426), Solid(Hex(0xd8c8a8)), 8);
  c.FillShape(Rect(664, 208, 816, 414), Linear(0, 208, Hex(0x2a3a6a), 0, 414, Hex(0xd89060)));
  c.FillShape(Polygon({664, 414, 664, 350, 700, 330, 730, 360, 760, 320, 800, 350, 816, 340, 816, 414}),
              Solid(Hex(0x2a2030)));
  c.FillShape(Rect(736, 208, 744, 414), Solid(Hex(0xd8c8a8)));
  c.FillShape(Rect(664, 306, 816, 314), Solid(Hex(0xd8c8a8)));
  Plank(c, 644, 420, 836, 432, Hex(0xd0c0a0));
  Put(c, item::LampGlass, 684, 421, 22, 34, Hex(0xc8d8d8), kLamp);
  Put(c, item::LampGlass, 710, 421, 18, 28, Hex(0xd0d8c8), kLamp);
  Put(c, item::Candle, 800, 421, 14, 34, Hex(0xf0e0c0), kLamp);
}

// The rack of spools right of the window; the wick spool stands among them (832..868 above 218).
void SpoolRack(Canvas& c) {
  Plank(c, 830, 218, 950, 228, kOak);
  Plank(c, 830, 300, 950, 310, kOak);
  for (float x : {836.0f, 944.0f})
    c.FillShape(Rect(x - 4, 180, x + 4, 310), Solid(Shade(kOak, 0.7f)));
  Put(c, item::WickSpool, 886, 219, 28, 30, Hex(0x7a3a2a), kLamp);
  Put(c, item::WickSpool, 914, 219, 24, 26, Hex(0x3a5a4a), kLamp);
  Put(c, item::WickSpool, 936, 219, 16, 20, Hex(0x8a8070), kLamp);
  Put(c, item::WickSpool, 852, 301, 30, 30, Hex(0x5a4a7a), kLamp);
  Put(c, item::WickSpool, 884, 301, 28, 34, Hex(0xd8c8a0), kLamp);
  Put(c, item::WickSpool, 914, 301, 26, 26, Hex(0x9a6a3a), kLamp);
}

// The worktable under the window; the teapot stands on it (672..728 above 502).
void Worktable(Canvas& c, Rng& rng) {
  for (float x : {622.0f, 920.0f})
    Raised(c, Rect(x, 510, x + 16, 622), Linear(x, 0, Shade(kOak, 1.0f), x + 16, 0, Shade(kOak, 0.5f)), 6);
  c.FillShape(Rect(638, 520, 920, 530), Solid(Shade(kOak, 0.55f)));
  Plank(c, 606, 502, 946, 516, Shade(kOak, 1.15f));
  Put(c, item::OilLamp, 640, 503, 34, 46, Hex(0x7a8a8a), kLamp);
  Put(c, item::OilLamp, 770, 503, 40, 54, Hex(0x8a6a3a), kLamp);
  Books(c, 800, 836, 502, 40, rng);
  Put(c, item::Candlestick, 862, 503, 30, 40, Hex(0xa8904a), kLamp);
  Box(c, 884, 476, 934, 502, Hex(0x4a4a5a));
}

// A ceiling lamp over the middle of the room, and the floor's things.
void Lamp(Canvas& c) {
  c.FillShape(Capsule(600, 0, 600, 34, 1.5f), Solid(Hex(0x1a1a1a)));
  c.FillShape(Polygon({576, 50, 624, 50, 612, 32, 588, 32}), Solid(Hex(0x3a3a30)));
  c.FillShape(Ellipse(600, 54, 12, 8), Solid(Hex(0xfff0c0)), 3);
}

// On top of the bookshelf: a rolled drawing, a box, a globe of a lamp; on the wall below the
// painting, a sketch of a lamp pinned up and an apron on its peg.
void Tops(Canvas& c) {
  Box(c, 60, 70, 118, 96, Hex(0x5a4a3a));
  c.FillShape(Capsule(128, 88, 196, 82, 7), Linear(0, 76, Hex(0xe0d4b8), 0, 94, Hex(0xa89878)));
  c.FillShape(Ellipse(196, 82, 4, 7), Solid(Hex(0x8a7a5a)));
  Put(c, item::LampGlass, 232, 97, 26, 40, Hex(0xc8d4d0), kLamp);
  Put(c, item::Candlestick, 266, 97, 26, 36, Hex(0x8a7040), kLamp);
  c.FillShape(Offset(Rect(456, 356, 536, 440), 3, 3), Solid(Hex(0x000000, 0.25f)), 4);
  c.FillShape(Rect(456, 356, 536, 440), Linear(0, 356, Hex(0xe4d8bc), 0, 440, Hex(0xc4b494)));
  c.FillShape(Subtract(Circle(496, 386, 16), Circle(496, 386, 14.5f)), Solid(Hex(0x5a4a3a, 0.7f)));
  c.FillShape(Subtract(Rect(486, 402, 506, 426), Rect(487.5f, 403.5f, 504.5f, 424.5f)),
              Solid(Hex(0x5a4a3a, 0.7f)));
  c.FillShape(Circle(496, 360, 3), Solid(Hex(0x8a2a22)));
  c.FillShape(Capsule(606, 340, 606, 348, 2), Solid(Hex(0x3a2a1a)));
  c.FillShape(Polygon({594, 348, 618, 348, 632, 462, 580, 462}), [](float x, float y) {
    return Shade(Hex(0x5a6a7a), 0.7f + 0.15f * std::sin(x * 0.3f) - 0.001f * (y - 348));
  });
  c.FillShape(Rect(588, 400, 624, 430), Solid(Hex(0x4a5a6a)));
  c.FillShape(Capsule(596, 348, 578, 380, 1.5f), Solid(Hex(0x3a3a3a)));
}

void Floor(Canvas& c) {
  Basket(c, 470, 590, 90, 40);
  Cloth(c, 436, 500, 586, 20, Hex(0x6a4a6a));
  Box(c, 700, 612, 760, 650, Hex(0x5a4a3a));
  Box(c, 190, 612, 270, 660, Hex(0x7a5a3a));
  Basket(c, 140, 622, 56, 26);
}

Canvas Back() {
  Canvas c(1024, 768);
  Rng rng(11);
  Wall(c);
  Glow(c, 600, 200, 520, Hex(0xffd9a0), 0.22f);
  Bookshelf(c, rng);
  Hooks(c);
  Chest(c);
  Painting(c);
  PaintShelf(c);
  HighShelf(c);
  Window(c);
  SpoolRack(c);
  Worktable(c, rng);
  Tops(c);
  Floor(c);
  Lamp(c);
  DoorCase(c, 3, Hex(0x7a5230), Hex(0xb08d57), 17u);
  // The floor goes dark toward the room's front, away from the lamp.
  c.FillShape(Rect(0, 600, 1024, 768), Linear(0, 600, Hex(0x0a0604, 0), 0, 700, Hex(0x0a0604, 0.45f)));
  Vignette(c, 560, 330, 640, 0.5f);
  return c;
}

// A polishing rag dropped in a heap, one corner hanging over the edge it lies on.
void Rag(Canvas& c, float cx, float y) {
  const Rgba cloth = Hex(0x8a7a66);
  const Shape heap = Union(Ellipse(cx + 2, y - 7, 20, 8), Ellipse(cx - 8, y - 12, 12, 8));
  const Shape corner = Polygon({cx - 20, y - 6, cx - 4, y - 4, cx - 10, y + 16, cx - 18, y + 12});
  c.FillShape(Offset(Union(heap, corner), 3, 3), Solid(Hex(0x000000, 0.3f)), 5);
  c.FillShape(corner, Linear(cx - 20, y - 6, Shade(cloth, 0.8f), cx - 10, y + 16, Shade(cloth, 0.55f)));
  c.FillShape(heap, Radial(cx - 8, y - 16, 30, Shade(cloth, 1.05f), Shade(cloth, 0.6f)));
  // One soft fold across the heap, and its lit edge.
  c.FillShape(Intersect(heap, Subtract(Ellipse(cx - 2, y - 2, 16, 9), Ellipse(cx - 2, y - 4, 15, 8))),
              Solid(Shade(cloth, 0.55f)), 1.5f);
  c.FillShape(Intersect(heap, Subtract(Ellipse(cx - 2, y - 5, 15, 8), Ellipse(cx - 2, y - 7, 14, 7))),
              Solid(Hex(0xffffff, 0.12f)), 1.5f);
}

// What stands before the objects: a brush pot by the lantern, a rag by the oil can, a bottle
// by the teacup, a lamp glass by the teapot, a jar by the sugar tin.
Canvas Front() {
  Canvas c(1024, 768);
  BrushPot(c, 166, 236, 22, 24, Hex(0x6a5a4a), 9u);
  Rag(c, 314, 454);
  Bottle(c, 528, 320, 14, 36, Hex(0x5a3a2a));
  Put(c, item::LampGlass, 720, 508, 24, 38, Hex(0xc8d0c8), kLamp);
  Jar(c, 594, 168, 16, 22, Hex(0x6a5a3a));
  return c;
}

// The workbench along the bottom (320 x 60): its top and front, tools lying on it.
Canvas Bench(const AssetArgs& args) {
  Canvas c(args.Int("w", 320, 64, 1024), args.Int("h", 60, 16, 256));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.FillShape(Rect(0, h * 0.2f, w, h * 0.42f), Linear(0, h * 0.2f, Shade(kOak, 1.2f), 0, h * 0.42f, Shade(kOak, 0.9f)));
  c.FillShape(Rect(0, h * 0.42f, w, h), Linear(0, h * 0.42f, Shade(kOak, 0.75f), 0, h, Shade(kOak, 0.45f)));
  c.FillShape(Rect(0, h * 0.42f, w, h * 0.42f + 2), Solid(Hex(0xffffff, 0.15f)));
  c.FillShape(Capsule(w * 0.1f, h * 0.3f, w * 0.26f, h * 0.26f, 2.5f), Solid(Hex(0x5a4a3a)));  // a file
  c.FillShape(Capsule(w * 0.62f, h * 0.32f, w * 0.8f, h * 0.28f, 3), Solid(Hex(0x8a5a2a)));  // a hammer
  c.FillShape(RoundRect(w * 0.78f, h * 0.18f, w * 0.84f, h * 0.4f, 2), Solid(Hex(0x4a4a4e)));
  return c;
}

}  // namespace

Canvas AtelierPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front", "bench", "closeup"});
  if (layer == "closeup") return CloseUp(args, {Hex(0x7a5230), Hex(0xd8c4a0), 0.5f, Hex(0x000000, 0), Hex(0x000000, 0)});
  // Cut to the box the scene document gives its front (140, 130, 610 x 390).
  if (layer == "front") return Crop(Front(), 140, 130, 610, 390);
  if (layer == "bench") return Bench(args);
  return Back();
}

}  // namespace assetgen::room
