// The parlour: damask, wainscot, a fireplace, the places of the gifts.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/RoomParts.h"

namespace assetgen::room {

namespace {

// ---- the parlour: damask, wainscot, a fireplace, the places of the gifts ----

const std::string kLamp = "lamp";
const Rgba kMahogany = Hex(0x6a3a22);
const Rgba kChina = Hex(0xe8e0d0);

// The ceiling's edge and the moulded cornice under it: a cove in shadow, a row of dentils,
// a bead of egg and dart, lit from the window at the left.
void Cornice(Canvas& c) {
  const Rgba plaster = Hex(0xe4d8bc);
  c.FillShape(Rect(0, 0, 1024, 8), Linear(0, 0, Shade(plaster, 0.62f), 0, 8, Shade(plaster, 0.8f)));
  c.FillShape(Rect(0, 8, 1024, 12), Solid(Shade(plaster, 1.08f)));
  c.FillShape(Rect(0, 12, 1024, 20), Linear(0, 12, Shade(plaster, 0.72f), 0, 20, Shade(plaster, 0.98f)));
  for (float x = 2; x < 1024; x += 12) {  // the dentils
    c.FillShape(Rect(x, 20, x + 8, 27), Linear(x, 0, Shade(plaster, 1.05f), x + 8, 0, Shade(plaster, 0.82f)));
    c.FillShape(Rect(x + 8, 20, x + 12, 27), Solid(Shade(plaster, 0.55f)));
  }
  c.FillShape(Rect(0, 27, 1024, 32), Solid(Shade(plaster, 0.9f)));
  for (float x = 4; x < 1024; x += 10) {  // egg and dart
    c.FillShape(Ellipse(x + 2, 29.5f, 3, 2), Radial(x + 1, 28.5f, 3, Shade(plaster, 1.1f), Shade(plaster, 0.7f)));
    c.FillShape(Rect(x + 6, 28, x + 7, 32), Solid(Shade(plaster, 0.5f)));
  }
  c.FillShape(Rect(0, 32, 1024, 34), Solid(Hex(0xc8a050)));  // the gilt picture rail
  c.FillShape(Rect(0, 34, 1024, 40), Linear(0, 34, Hex(0x000000, 0.35f), 0, 40, Hex(0x000000, 0)));
  c.FillShape(Rect(0, 0, 1024, 34), Linear(0, 0, Hex(0xfff0d0, 0.0f), 1024, 0, Hex(0x000000, 0.18f)));
}

void Walls(Canvas& c) {
  c.Fill([](float x, float y) {  // green damask
    const float u = std::fmod(x, 64.0f) - 32, v = std::fmod(y, 80.0f) - 40;
    const float motif = std::fabs(u) * 0.9f + std::fabs(v) * 0.6f;
    const Rgba base = Shade(Hex(0x3e5e4a), 0.9f + 0.15f * Fbm(x / 80, y / 80, 41u, 3));
    return motif < 18 && motif > 12 ? Shade(base, 1.18f) : Shade(base, 0.95f);
  });
  Cornice(c);
  // The wainscot and the floor.
  c.FillShape(Rect(0, 400, 1024, 560), Linear(0, 400, Hex(0x6a3e24), 0, 560, Hex(0x4a2a18)));
  for (float x = 20; x < 1024; x += 120)
    c.FillShape(Subtract(Rect(x, 420, x + 100, 540), Rect(x + 4, 424, x + 96, 536)),
                Solid(Hex(0x8a5a38)));
  c.FillShape(Rect(0, 396, 1024, 404), Solid(Hex(0x9a6a44)));
  Boards(c, 560, 768, Hex(0x5a3420), 17u);
  c.FillShape(Ellipse(520, 690, 400, 76), Solid(Hex(0x6a2430)));  // the carpet
  c.FillShape(Subtract(Ellipse(520, 690, 370, 64), Ellipse(520, 690, 356, 58)),
              Solid(Hex(0xc8a060, 0.7f)));
}

// The little pictures round the portrait's place, each painted at the size it hangs:
// a lady in an oval mat, the harbour under sail, flowers in a jug, a cottage on a hill.
void LadyPicture(Canvas& c, float x0, float y0, float x1, float y1) {
  c.FillShape(Rect(x0, y0, x1, y1), Solid(Hex(0xd8ccb0)));
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const Shape oval = Ellipse(cx, cy, (x1 - x0) / 2 - 3, (y1 - y0) / 2 - 3);
  c.FillShape(oval, Radial(cx - 4, cy - 8, 30, Hex(0x5a4a3a), Hex(0x2a2018)));
  c.FillShape(Intersect(oval, Ellipse(cx, y1 - 4, 13, 12)), Linear(0, cy + 4, Hex(0x3a4a6a), 0, y1, Hex(0x1a2234)));
  c.FillShape(Intersect(oval, Polygon({cx - 4, cy + 6, cx + 4, cy + 6, cx, cy + 14})), Solid(Hex(0xe8d8c0)));
  c.FillShape(Ellipse(cx, cy - 3, 6, 8), Radial(cx - 2, cy - 6, 9, Hex(0xecc8a8), Hex(0xa8785a)));
  c.FillShape(Subtract(Ellipse(cx, cy - 6, 8, 9), Ellipse(cx, cy - 1, 6, 8)), Solid(Hex(0x4a2a1a)));
  c.FillShape(Circle(cx, cy - 15, 4), Solid(Hex(0x4a2a1a)));
}

void HarbourPicture(Canvas& c, float x0, float y0, float x1, float y1) {
  const float h = y1 - y0, w = x1 - x0, sea = y0 + h * 0.6f;
  c.FillShape(Rect(x0, y0, x1, sea), Linear(0, y0, Hex(0x6a8ab0), 0, sea, Hex(0xe8c898)));
  c.FillShape(Rect(x0, sea, x1, y1), Linear(0, sea, Hex(0x3a5a7a), 0, y1, Hex(0x1a3048)));
  c.FillShape(Polygon({x0, sea, x0 + w * 0.3f, sea - 4, x0 + w * 0.45f, sea}), Solid(Hex(0x4a5a6a)));
  for (float dy : {3.0f, 7.0f}) c.FillShape(Rect(x0 + 4, sea + dy, x1 - 6, sea + dy + 0.8f), Solid(Hex(0xffffff, 0.25f)));
  const float bx = x0 + w * 0.62f;
  c.FillShape(Polygon({bx - 6, sea - 1, bx + 7, sea - 1, bx + 5, sea + 2, bx - 4, sea + 2}), Solid(Hex(0x2a1a14)));
  c.FillShape(Polygon({bx, sea - 1, bx, sea - 14, bx + 6, sea - 2}), Solid(Hex(0xf0e8d8)));
  c.FillShape(Polygon({bx - 1, sea - 2, bx - 1, sea - 11, bx - 6, sea - 2}), Solid(Hex(0xd8ccb8)));
}

void FlowersPicture(Canvas& c, float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, table = y0 + h * 0.78f;
  c.FillShape(Rect(x0, y0, x1, table), Linear(x0, 0, Hex(0x4a3a2a), x1, 0, Hex(0x2a2018)));
  c.FillShape(Rect(x0, table, x1, y1), Linear(0, table, Hex(0x7a4a2a), 0, y1, Hex(0x4a2a18)));
  c.FillShape(Polygon({cx - 6, table, cx + 6, table, cx + 7, table - 12, cx + 4, table - 16, cx - 4, table - 16, cx - 7, table - 12}),
              Linear(cx - 7, 0, Hex(0xd8d4c8), cx + 7, 0, Hex(0x7a7a78)));
  const struct { float dx, dy; uint32_t colour; } blooms[] = {
      {-8, -24, 0xc83a3a}, {0, -30, 0xe8d070}, {8, -25, 0xd87aa0}, {-3, -21, 0xf0f0e8}, {5, -19, 0xc8502a}};
  for (const auto& f : blooms) {
    c.FillShape(Capsule(cx, table - 15, cx + f.dx, table + f.dy + 3, 0.6f), Solid(Hex(0x3a5a2a)));
    c.FillShape(Circle(cx + f.dx, table + f.dy, 3.6f), Radial(cx + f.dx - 1, table + f.dy - 1, 4, Shade(Hex(f.colour), 1.2f), Shade(Hex(f.colour), 0.7f)));
  }
  c.FillShape(Ellipse(cx - w * 0.3f, table + 2, 3, 1.5f), Solid(Hex(0xc89a3a)));
}

void CottagePicture(Canvas& c, float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, h = y1 - y0;
  c.FillShape(Rect(x0, y0, x1, y1), Linear(0, y0, Hex(0x9ab8c8), 0, y1, Hex(0xe8dcb8)));
  c.FillShape(Intersect(Ellipse(x0 + w * 0.35f, y1 + 2, w * 0.8f, h * 0.5f), Rect(x0, y0, x1, y1)), Linear(0, y1 - h * 0.5f, Hex(0x6a8a4a), 0, y1, Hex(0x3a5a2a)));
  const float hx = x0 + w * 0.42f, hy = y1 - h * 0.42f;
  c.FillShape(Rect(hx - 4, hy - 4, hx + 4, hy + 3), Solid(Hex(0xe8dcc8)));
  c.FillShape(Polygon({hx - 6, hy - 4, hx, hy - 9, hx + 6, hy - 4}), Solid(Hex(0x8a3a2a)));
  c.FillShape(Rect(hx - 1, hy, hx + 1, hy + 3), Solid(Hex(0x4a3a2a)));
  c.FillShape(Rect(x1 - 8, hy - 2, x1 - 7, hy + 6), Solid(Hex(0x4a3a2a)));
  c.FillShape(Circle(x1 - 7.5f, hy - 4, 3.5f), Solid(Hex(0x3a5a2a)));
}

// The portrait's place: the velvet board it hangs on, claret and gold like the gifts' other
// places, with a gilt cord round it; a bow on the brass hook above.
void Pictures(Canvas& c) {
  // Wider than the portrait, so that the portrait's place shows on the velvet inside it.
  const float px0 = 464, py0 = 104, px1 = 560, py1 = 196;
  const Shape board = RoundRect(px0, py0, px1, py1, 3);
  c.FillShape(Offset(board, 3, 4), Solid(Hex(0x000000, 0.35f)), 5);
  c.FillShape(board, [](float x, float y) {
    const float nap = 0.9f + 0.12f * Fbm(x / 5, y / 5, 83u, 3);
    return Shade(Mix(Hex(0x9a3040), Hex(0x4a1018), std::clamp((x - 470 + y - 110) / 150, 0.0f, 1.0f)), nap);
  });
  c.FillShape(Subtract(Grow(board, -3), Grow(board, -4.5f)), Linear(px0, py0, Hex(0xf0d080), px1, py1, Hex(0x8a6a28)));
  c.FillShape(Subtract(board, Grow(board, -1)), Solid(Hex(0x000000, 0.3f)));
  c.FillShape(Polygon({px0 + 8, py0 + 4, px0 + 30, py0 + 4, px0 + 4, py0 + 30, px0 + 4, py0 + 8}), Solid(Hex(0xffffff, 0.06f)), 4);
  const Rgba claret = Hex(0x8a2432), gold = Hex(0xd8b050);
  for (float s : {-1.0f, 1.0f}) {  // the bow's loops and tails
    const Shape loop = Ellipse(512 + s * 8, 100, 8, 4.5f);
    c.FillShape(Offset(loop, 1, 2), Solid(Hex(0x000000, 0.3f)), 2);
    c.FillShape(loop, Linear(512 + s * 16, 96, Shade(claret, 1.25f), 512, 104, Shade(claret, 0.7f)));
    c.FillShape(Ellipse(512 + s * 9, 100, 4, 1.8f), Solid(Shade(claret, 0.45f)));
    const Shape tail = Polygon({512 + s * 2, 102, 512 + s * 6, 102, 512 + s * 12, 118, 512 + s * 8, 115, 512 + s * 5, 119});
    c.FillShape(Offset(tail, 1, 2), Solid(Hex(0x000000, 0.3f)), 2);
    c.FillShape(tail, Linear(0, 102, Shade(claret, 1.0f), 0, 119, Shade(claret, 0.65f)));
  }
  c.FillShape(Circle(512, 100, 4), Radial(511, 99, 4, Shade(gold, 1.3f), Shade(gold, 0.6f)));
  // The small frames, gilt, each holding its painting behind a glint of glass.
  const struct { float x, y, w, h; int kind; } frames[] = {
      {400, 100, 50, 62, 0}, {404, 180, 42, 34, 1}, {574, 104, 46, 58, 2}, {580, 180, 36, 36, 3}};
  for (const auto& f : frames) {
    Raised(c, Rect(f.x, f.y, f.x + f.w, f.y + f.h), Linear(f.x, f.y, Hex(0xd8b060), f.x + f.w, f.y + f.h, Hex(0x6a4a20)), 4);
    c.FillShape(Subtract(Rect(f.x + 2, f.y + 2, f.x + f.w - 2, f.y + f.h - 2), Rect(f.x + 3, f.y + 3, f.x + f.w - 3, f.y + f.h - 3)),
                Solid(Hex(0xf0d890, 0.5f)));
    const float x0 = f.x + 5, y0 = f.y + 5, x1 = f.x + f.w - 5, y1 = f.y + f.h - 5;
    if (f.kind == 0) LadyPicture(c, x0, y0, x1, y1);
    if (f.kind == 1) HarbourPicture(c, x0, y0, x1, y1);
    if (f.kind == 2) FlowersPicture(c, x0, y0, x1, y1);
    if (f.kind == 3) CottagePicture(c, x0, y0, x1, y1);
    c.FillShape(Subtract(Rect(x0, y0, x1, y1), Rect(x0 + 1, y0 + 1, x1, y1)), Solid(Hex(0x000000, 0.45f)));
    c.FillShape(Intersect(Rect(x0, y0, x1, y1), Polygon({x0, y0 + 10, x0 + 10, y0, x0 + 16, y0, x0, y0 + 16})), Solid(Hex(0xffffff, 0.1f)));
  }
  // Sconces either side, lit.
  for (float x : {436.0f, 574.0f}) {
    c.FillShape(RoundRect(x - 5, 250, x + 5, 280, 3), Solid(Hex(0xa8843e)));
    c.FillShape(Capsule(x, 266, x + 14, 254, 2), Solid(Hex(0xa8843e)));
    Put(c, item::Candle, x + 14, 256, 12, 30, Hex(0xf0e6d0), kLamp);
    Glow(c, x + 14, 230, 70, Hex(0xffd890), 0.25f);
  }
}

// A gift's place: the gift's own shape as the faint mark a thing leaves where it stood long,
// a little darker at its edge, only where the gift's picture is solid, so that the gift put
// there (its picture at the same place, (cx, cy) its middle) hides its place wholly. The mark
// belongs to the room: the player finds the place by what stands round it, not by a glimmer.
// On dark ground (a curtain, the wainscot) a dark mark would be lost: there it is the paler
// mark of a thing that kept the light off, as faint. A glass gift on pale china is mostly
// see-through: its place takes the glass's faint parts too, so that its mark is not lost on
// the china.
void GiftPlace(Canvas& c, item::Drawing draw, float cx, float cy, int w, int h, Rgba colour,
               bool onPale = false) {
  const Canvas art = item::ItemArt(draw, w, h, colour, kLamp);
  const int x0 = static_cast<int>(std::lround(cx - static_cast<float>(w) / 2));
  const int y0 = static_cast<int>(std::lround(cy - static_cast<float>(h) / 2));
  const float solidFrom = onPale ? 0.3f : 0.99f;
  auto solid = [&](int x, int y) { return art.Pixel(x, y).a >= solidFrom; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!solid(x, y)) continue;
      int edge = 0;  // how near the edge: 2 on it, 1 a pixel in, 0 deeper
      for (int r = 2; r >= 1; --r)
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            if (!solid(x + dx, y + dy)) edge = std::max(edge, 3 - r);
      const Rgba ground = c.Pixel(x0 + x, y0 + y);
      const bool dark = 0.3f * ground.r + 0.59f * ground.g + 0.11f * ground.b < 0.3f;
      const Rgba mark = dark ? Hex(0xf0e2c8) : Hex(0x1a0e06);
      if (edge == 2)
        c.Blend(x0 + x, y0 + y, mark, onPale ? 0.3f : 0.16f);
      else if (edge == 1)
        c.Blend(x0 + x, y0 + y, mark, onPale ? 0.18f : 0.1f);
      else
        c.Blend(x0 + x, y0 + y, mark, 0.08f);
    }
}

// The gifts besides the vase, the portrait, the candlestick and the thimble: how each is
// drawn and where its place is (its middle), as the scene document gives them.
struct ParlourGift {
  item::Drawing draw;
  float x, y;
  int w, h;
  uint32_t colour;
  bool onPale = false;
};
const ParlourGift kParlourGifts[] = {
    {item::SugarTin, 258, 322, 26, 30, 0x4c7448},
    {item::BookStack, 354, 228, 40, 32, 0x8d6e63},
    {item::OilLamp, 186, 406, 34, 48, 0xb07030},
    {item::Shell, 924, 440, 32, 24, 0xe8c4a0},
    {item::Kettle, 926, 584, 40, 36, 0x455a64},
    {item::LampGlass, 676, 447, 22, 36, 0xcfe8f0, true},
};

// A round table on one leg; the vase's place is its middle, things of the room round it. Its
// pedestal comes down before the wainscot to three splayed feet on the floor boards, its
// shadow on the boards under them.
void Table(Canvas& c, float x) {
  const float floor = 590;
  c.FillShape(Ellipse(x, floor, 52, 7), Solid(Hex(0x000000, 0.35f)), 8);
  c.FillShape(Rect(x - 6, 338, x + 6, floor - 26),
              Linear(x - 6, 0, Shade(kMahogany, 1.1f), x + 6, 0, Shade(kMahogany, 0.6f)));
  c.FillShape(Ellipse(x, floor - 30, 11, 14),
              Linear(x - 11, 0, Shade(kMahogany, 1.15f), x + 11, 0, Shade(kMahogany, 0.55f)));
  for (float s : {-1.0f, 1.0f})  // the side feet, curving out and down to the boards
    c.FillShape(
        Polygon({x + s * 4, floor - 34, x + s * 10, floor - 26, x + s * 38, floor - 4, x + s * 42,
                 floor, x + s * 34, floor, x + s * 4, floor - 16}),
        Linear(x, floor - 30, Shade(kMahogany, 0.95f), x + s * 42, floor, Shade(kMahogany, 0.55f)));
  c.FillShape(Polygon({x - 5, floor - 20, x + 5, floor - 20, x + 4, floor + 4, x - 4, floor + 4}),
              Linear(x - 5, 0, Shade(kMahogany, 1.1f), x + 5, 0, Shade(kMahogany, 0.6f)));
  Cloth(c, x - 72, x + 72, 336, 40, Hex(0xd8ccb0));
  Raised(c, Ellipse(x, 336, 72, 11), Linear(0, 326, Hex(0xe0d4b8), 0, 346, Hex(0xb0a488)), 4);
}

void TableThings(Canvas& c) {
  Put(c, item::Candle, 646, 338, 12, 34, Hex(0xf0e6d0), kLamp);
}

// The fireplace and the candlestick's place on its mantel (818..882 above 452): logs
// burning in the grate, a mirror above, a clock and china along the shelf.
void Fireplace(Canvas& c) {
  Raised(c, Rect(770, 452, 930, 610), Linear(770, 0, Hex(0xd8ccb8), 930, 0, Hex(0x9a8e7a)), 8);
  c.FillShape(RoundRect(798, 484, 902, 610, 36), Solid(Hex(0x1a1210)));
  c.FillShape(RoundRect(806, 492, 894, 610, 30), Linear(0, 492, Hex(0x2a1a12), 0, 610, Hex(0x4a2414)));
  // The fire: its light on the back and the jambs, a bed of embers, two logs, tongues of
  // flame in four layers from deep red to a white core, sparks, the grate before it, and
  // the hearth stone lit in front.
  Glow(c, 850, 566, 84, Hex(0xff8a30), 0.6f);
  Glow(c, 850, 600, 46, Hex(0xffb050), 0.5f);
  c.FillShape(Ellipse(850, 593, 40, 7), Radial(850, 591, 40, Hex(0xffb040), Hex(0x5a1808)), 2);
  Rng sparks(71);
  for (int i = 0; i < 36; ++i) {
    const float x = float(sparks.Range(814, 886)), y = float(sparks.Range(589, 598));
    const uint32_t hot[] = {0xffe070, 0xff9a30, 0xd8401a, 0x6a1a0a};
    c.FillShape(Circle(x, y, float(sparks.Range(0.8, 2.0))), Solid(Hex(hot[sparks.Below(4)])));
  }
  for (float dx : {-16.0f, 14.0f}) {
    const float x0 = 850 + dx - 22, x1 = 850 + dx + 22, lift = dx < 0 ? 1.0f : -1.0f;
    c.FillShape(Capsule(x0, 590 + lift * 3, x1, 588 - lift * 3, 7), Linear(0, 580, Hex(0x7a4a2a), 0, 598, Hex(0x241208)));
    c.FillShape(Capsule(x0 + 4, 595 + lift * 3, x1 - 4, 593 - lift * 3, 1.6f), Solid(Hex(0xff7a20, 0.8f)), 1.5f);
    const float ex = dx < 0 ? x0 : x1, ey = dx < 0 ? 590 + lift * 3 : 588 - lift * 3;
    c.FillShape(Circle(ex, ey, 6), Radial(ex, ey, 6, Hex(0xffc060), Hex(0x8a2a0a)));
  }
  // A tongue rises from (x, base) to its tip `h` above, leaning and swaying.
  const auto tongue = [](float x, float base, float h, float w, float lean, float sway) {
    std::vector<float> xy;
    constexpr int kSteps = 14;
    for (int side : {-1, 1})
      for (int i = 0; i <= kSteps; ++i) {
        const float t = side < 0 ? float(i) / kSteps : float(kSteps - i) / kSteps;
        const float half = w * 0.5f * std::pow(1 - t, 0.75f) * (0.75f + 0.5f * std::sin(t * 3.1416f));
        const float mid = x + lean * t * t + sway * std::sin(t * 6.2832f) * t;
        xy.push_back(mid + side * half);
        xy.push_back(base - h * t);
      }
    return Polygon(xy);
  };
  const struct { float x, h, w, lean, sway; uint32_t tip, root; float alpha; } flames[] = {
      {826, 56, 18, -6, 2, 0x8a1a0a, 0xd8401a, 0.75f}, {842, 74, 22, 4, -3, 0x9a200a, 0xe04a1a, 0.75f},
      {860, 68, 22, -3, 3, 0x8a1a0a, 0xe04a1a, 0.75f}, {876, 50, 18, 7, -2, 0x8a1a0a, 0xd8401a, 0.75f},
      {832, 44, 18, -3, -2, 0xd8501a, 0xffa030, 0.85f}, {850, 58, 22, 3, 2, 0xe0601a, 0xffa838, 0.85f},
      {868, 46, 18, 4, -2, 0xd8501a, 0xffa030, 0.85f},
      {840, 32, 14, -2, 1, 0xf09a28, 0xffd060, 0.9f}, {856, 40, 16, 2, -1, 0xf0a030, 0xffd868, 0.9f},
      {870, 26, 12, 3, 1, 0xf09a28, 0xffd060, 0.9f},
      {846, 20, 10, -1, 0, 0xffd870, 0xfff4d0, 0.95f}, {858, 24, 10, 1, 0, 0xffe080, 0xfff6dc, 0.95f}};
  for (const auto& f : flames)
    c.FillShape(tongue(f.x, 590, f.h, f.w, f.lean, f.sway),
                Linear(0, 590 - f.h, Hex(f.tip, 0.15f), 0, 590, Hex(f.root, f.alpha)), 1.8f);
  for (int i = 0; i < 7; ++i) {
    const float x = float(sparks.Range(824, 878)), y = float(sparks.Range(500, 532));
    c.FillShape(Circle(x, y, float(sparks.Range(0.6, 1.3))), Solid(Hex(0xffd080, float(sparks.Range(0.5, 0.9)))));
  }
  for (float x = 812; x <= 888; x += 12) {
    c.FillShape(Rect(x, 588, x + 3, 608), Linear(0, 588, Hex(0x4a2a1a), 0, 608, Hex(0x141414)));
    c.FillShape(Rect(x, 588, x + 3, 590), Solid(Hex(0xd8702a)));
  }
  c.FillShape(Rect(808, 596, 892, 600), Linear(0, 596, Hex(0x8a4a24), 0, 600, Hex(0x1a1a1a)));
  // The firelight on the surround's jambs and on the hearth stone before it.
  c.FillShape(Subtract(Intersect(Rect(770, 470, 930, 610), Circle(850, 580, 96)), RoundRect(798, 484, 902, 610, 36)),
              Radial(850, 580, 96, Hex(0xffa050, 0.4f), Hex(0xffa050, 0)), 2);
  c.FillShape(Rect(760, 606, 940, 616), Linear(0, 606, Hex(0xc8b8a0), 0, 616, Hex(0x6a5e50)));
  c.FillShape(Intersect(Ellipse(850, 608, 80, 10), Rect(760, 606, 940, 616)),
              Radial(850, 606, 80, Hex(0xffa050, 0.55f), Hex(0xffa050, 0)), 2);
  Plank(c, 756, 452, 944, 466, Hex(0xe0d8c8));
  // The mirror over the mantel.
  Raised(c, RoundRect(782, 296, 918, 440, 18), Linear(782, 296, Hex(0xc8a050), 918, 440, Hex(0x6a4a20)), 6);
  c.FillShape(RoundRect(792, 306, 908, 430, 12), Linear(792, 306, Hex(0x7a9a8a), 908, 430, Hex(0x2a3a34)));
  c.FillShape(Polygon({806, 420, 830, 316, 846, 316, 822, 420}), Solid(Hex(0xffffff, 0.12f)));
  // Along the mantel: a clock at the left end, china at the right.
  Raised(c, RoundRect(766, 410, 806, 452, 8), Linear(766, 0, Hex(0x6a3a22), 806, 0, Hex(0x3a2012)), 3);
  c.FillShape(Circle(786, 428, 12), Solid(Hex(0xf0e8d8)));
  c.FillShape(Capsule(786, 428, 786, 420, 1.2f), Solid(Hex(0x2a2a2a)));
  c.FillShape(Capsule(786, 428, 792, 430, 1.2f), Solid(Hex(0x2a2a2a)));
  Put(c, item::Vase, 904, 453, 24, 30, Hex(0x4a6a8a), kLamp);
}

// The window at the left, its curtains drawn back; a fern on a stand before it.
void Window(Canvas& c) {
  Raised(c, Rect(112, 62, 248, 308), Solid(Hex(0xe0d4b8)), 6);
  c.FillShape(Rect(120, 70, 240, 300), Linear(0, 70, Hex(0x2a3a6a), 0, 300, Hex(0xd08a60)));
  c.FillShape(Rect(176, 70, 184, 300), Solid(Hex(0xe8dcc0)));
  c.FillShape(Rect(120, 180, 240, 188), Solid(Hex(0xe8dcc0)));
  for (float x : {92.0f, 226.0f})
    c.FillShape(RoundRect(x, 50, x + 42, 330, 6), [=](float px, float) {
      return Shade(Hex(0x7a2a36), 0.72f + 0.25f * std::sin((px - x) / 5));
    });
  c.FillShape(Rect(84, 44, 276, 54), Linear(0, 44, Hex(0xc8a050), 0, 54, Hex(0x6a4a20)));
}

// The sewing cabinet whose drawer (the game's) slides out of it; a workbasket on it. Its
// lower drawer is locked (a lock plate, no knob), and a red thread hangs from the sewing
// drawer over the cabinet's front, so the drawer that holds a thimble tells itself apart.
void SewingCabinet(Canvas& c) {
  Raised(c, Rect(90, 440, 210, 600), Linear(90, 0, Hex(0x8a5a34), 210, 0, Hex(0x5a3620)));
  c.FillShape(Rect(100, 552, 200, 590), Solid(Hex(0x4a2a16)));
  item::Lit(c, RoundRect(143, 560, 157, 580, 2), Hex(0xa88038), 1.5f);
  c.FillShape(
      Union(Circle(150, 567, 2.2f), Polygon({148.8f, 567, 151.2f, 567, 152, 574, 148, 574})),
      Solid(Hex(0x1a1008)));
  for (float t = 0; t < 1; t += 0.02f) {  // the thread, from the drawer's lip down the front
    const float x = 176 + 6 * std::sin(t * 5.5f) + 4 * t, y = 542 + 40 * t;
    c.FillShape(Circle(x, y, 0.9f), Solid(Hex(0xc8303a)));
  }
  c.FillShape(Capsule(182, 580, 183, 594, 0.7f), Solid(Hex(0xd8d8e0)));  // the needle at its end
  Plank(c, 84, 432, 216, 442, Hex(0x9a6a40));
  Basket(c, 124, 418, 44, 16);
  c.FillShape(Ellipse(124, 412, 18, 7), Solid(Hex(0x9a3a4a)));
}

// The sewing table where the thimble goes (its foot at 420, 534): a pincushion, spools,
// scissors, a folded length of cloth.
void SewingTable(Canvas& c) {
  for (float x : {372.0f, 462.0f})
    Raised(c, Rect(x, 540, x + 10, 606), Linear(x, 0, Shade(kMahogany, 1.1f), x + 10, 0, Shade(kMahogany, 0.5f)), 4);
  Plank(c, 356, 534, 488, 544, Shade(kMahogany, 1.2f));
  c.FillShape(Ellipse(384, 526, 14, 9), Radial(380, 522, 14, Hex(0xb04a4a), Hex(0x5a1a1a)));
  for (float dx : {-6.0f, 0.0f, 7.0f}) c.FillShape(Capsule(384 + dx, 520, 386 + dx * 1.3f, 510, 0.8f), Solid(Hex(0xd8d8d8)));
  Put(c, item::WickSpool, 454, 535, 18, 20, Hex(0x6a8a4a), kLamp);
  Put(c, item::WickSpool, 472, 535, 14, 16, Hex(0xb05a3a), kLamp);
  c.FillShape(Rect(362, 510, 356 + 20, 534), Linear(0, 510, Hex(0x6a7aa0), 0, 534, Hex(0x3a4a6a)));
}

// A bookcase of china and books at the far left and right of the room.
void Cabinets(Canvas& c, Rng& rng) {
  Raised(c, Rect(264, 150, 376, 250), Solid(Shade(kMahogany, 0.6f)), 6);
  for (float y : {196.0f, 246.0f}) Plank(c, 260, y, 380, y + 6, kMahogany);
  Books(c, 270, 330, 196, 38, rng);
  Put(c, item::Teapot, 352, 197, 36, 28, Hex(0x8a5a5a), kLamp);
  for (float x : {276.0f, 300.0f, 324.0f}) {
    c.FillShape(Circle(x, 230, 11), Radial(x - 3, 226, 12, kChina, Shade(kChina, 0.7f)));
    c.FillShape(Subtract(Circle(x, 230, 8), Circle(x, 230, 6.5f)), Solid(Hex(0x4a6a9a, 0.7f)));
  }
}

// A wing armchair in plum velvet, half turned to the fire: a buttoned back curving up into
// its wings, rolled arms, a deep cushion with a tasselled pillow, short turned legs.
void Armchair(Canvas& c) {
  const Rgba velvet = Hex(0x6a3448), wood = Shade(kMahogany, 0.9f);
  auto nap = [velvet](float lit) {
    return [velvet, lit](float x, float y) {
      const float fold = 0.92f + 0.1f * Fbm(x / 9, y / 9, 61u, 2);
      return Shade(velvet, lit * fold * (1.18f - 0.45f * std::clamp((x - 530) / 130, 0.0f, 1.0f)));
    };
  };
  c.FillShape(Ellipse(596, 602, 78, 9), Solid(Hex(0x000000, 0.4f)), 8);
  for (float x : {546.0f, 646.0f})  // the legs
    c.FillShape(Polygon({x - 5, 582, x + 5, 582, x + 3, 604, x - 3, 604}),
                Linear(x - 5, 0, Shade(wood, 1.3f), x + 5, 0, Shade(wood, 0.5f)));
  // The back, its top curving up into the wings.
  const Shape back = Union(BelowCurve([](float x) {
    const float t = (x - 596) / 52;
    return 448 + 14 * t * t;
  }, 544, 648, 560), Rect(544, 470, 648, 560));
  c.FillShape(Offset(back, 4, 5), Solid(Hex(0x000000, 0.35f)), 6);
  c.FillShape(back, nap(1.0f));
  c.FillShape(Subtract(back, Offset(back, 0, 3)), Solid(Hex(0xffe0f0, 0.14f)));  // its lit top edge
  for (int row = 0; row < 3; ++row)  // the buttons, each in the dimple it pulls
    for (int col = 0; col < 4; ++col) {
      const float bx = 564 + col * 22 + (row % 2) * 11, by = 472 + row * 20;
      if (bx > 632) continue;
      c.FillShape(Ellipse(bx, by + 1, 5, 4), Solid(Shade(velvet, 0.72f)), 3);
      c.FillShape(Circle(bx, by, 1.8f), Radial(bx - 0.6f, by - 0.6f, 2.2f, Shade(velvet, 1.4f), Shade(velvet, 0.45f)));
    }
  // The wings, then the rolled arms in front of them.
  for (float s : {-1.0f, 1.0f}) {
    const float x = 596 + s * 54;
    const Shape wing = Polygon({x - s * 12, 462, x + s * 4, 468, x + s * 8, 540, x - s * 10, 540});
    c.FillShape(wing, nap(s < 0 ? 1.1f : 0.7f));
    const Shape arm = Union(RoundRect(x - 13, 512, x + 13, 588, 8), Ellipse(x + s * 2, 514, 16, 10));
    c.FillShape(Offset(arm, 3, 3), Solid(Hex(0x000000, 0.35f)), 4);
    c.FillShape(arm, nap(s < 0 ? 1.15f : 0.75f));
    c.FillShape(Subtract(Ellipse(x + s * 2, 514, 11, 6), Ellipse(x + s * 2, 515, 8, 4)), Solid(Shade(velvet, 0.55f)));
    c.FillShape(Ellipse(x + s * 2 - 4, 509, 6, 2.5f), Solid(Hex(0xffe0f0, 0.12f)));
  }
  // The seat's cushion, its front edge piped, and a gold pillow against the back.
  const Shape seat = RoundRect(558, 536, 634, 586, 10);
  c.FillShape(seat, Linear(0, 536, Shade(velvet, 1.2f), 0, 586, Shade(velvet, 0.7f)));
  c.FillShape(Rect(560, 552, 632, 554), Solid(Shade(velvet, 0.5f)));
  c.FillShape(Rect(560, 550, 632, 551.5f), Solid(Hex(0xffe0f0, 0.15f)));
  const Shape pillow = RoundRect(572, 498, 622, 536, 13);
  c.FillShape(Offset(pillow, 3, 4), Solid(Hex(0x000000, 0.35f)), 4);
  c.FillShape(pillow, Radial(586, 504, 44, Hex(0xe0bc74), Hex(0x8a6430)));
  c.FillShape(Subtract(Grow(pillow, -3), Grow(pillow, -4.2f)), Solid(Hex(0x7a5420, 0.6f)));
  for (float tx : {574.0f, 620.0f}) c.FillShape(Capsule(tx, 500, tx + (tx < 600 ? -4 : 4), 508, 2), Solid(Hex(0xc89a40)));
  c.FillShape(Rect(556, 584, 636, 590), Linear(0, 584, Shade(wood, 1.1f), 0, 590, Shade(wood, 0.5f)));
}

// The wall's furniture: a hanging shelf of china ornaments and a wall clock over the second
// table, a seascape over the mirror, a sampler by the bookshelf, a bell-pull by the window.
void WallThings(Canvas& c) {
  // The clock: a walnut case with a round dial, a glazed door over its pendulum.
  Raised(c, RoundRect(680, 60, 730, 176, 10), Linear(680, 0, Hex(0x7a4a2a), 730, 0, Hex(0x3a2012)), 5);
  c.FillShape(Polygon({676, 66, 705, 44, 734, 66}), Linear(676, 0, Hex(0x8a5a32), 734, 0, Hex(0x3a2012)));
  c.FillShape(Circle(705, 52, 3), Solid(Hex(0xc8a050)));
  c.FillShape(Circle(705, 88, 19), Linear(686, 69, Hex(0xe8c870), 724, 107, Hex(0x7a5a20)));
  c.FillShape(Circle(705, 88, 16), Radial(700, 83, 18, Hex(0xf4ecd8), Hex(0xc8bca0)));
  for (int h = 0; h < 12; ++h) {
    const float a = static_cast<float>(h) * 0.5236f;
    c.FillShape(Capsule(705 + std::sin(a) * 13, 88 - std::cos(a) * 13, 705 + std::sin(a) * 15, 88 - std::cos(a) * 15, 0.7f),
                Solid(Hex(0x2a2018)));
  }
  c.FillShape(Capsule(705, 88, 711, 81, 1.3f), Solid(Hex(0x1a1410)));
  c.FillShape(Capsule(705, 88, 700, 76, 0.9f), Solid(Hex(0x1a1410)));
  c.FillShape(RoundRect(690, 114, 720, 168, 4), Linear(690, 114, Hex(0x2a3a34), 720, 168, Hex(0x101a16)));
  c.FillShape(Capsule(705, 116, 705, 150, 0.8f), Solid(Hex(0xc8a050)));
  c.FillShape(Circle(705, 154, 6), Radial(703, 152, 7, Hex(0xf0d080), Hex(0x8a6a28)));
  c.FillShape(Polygon({694, 164, 700, 118, 704, 118, 698, 164}), Solid(Hex(0xffffff, 0.1f)));
  // The hanging shelf, two tiers on scrolled brackets.
  const Rgba wood = kMahogany;
  for (float x : {640.0f, 764.0f})
    c.FillShape(Polygon({x - 3, 196, x + 3, 196, x + 3, 262, x - 3, 262}), Linear(x - 3, 0, Shade(wood, 1.2f), x + 3, 0, Shade(wood, 0.5f)));
  c.FillShape(Rect(640, 196, 764, 262), Solid(Hex(0x000000, 0.18f)));
  for (float y : {226.0f, 262.0f}) {
    Plank(c, 634, y, 770, y + 6, wood);
    c.FillShape(Rect(634, y + 6, 770, y + 10), Linear(0, y + 6, Hex(0x000000, 0.35f), 0, y + 10, Hex(0x000000, 0)));
  }
  // The ornaments: china figures, a lustre jug, plates on edge, a little box, a shepherdess.
  for (float x : {654.0f, 748.0f}) {  // a plate on edge
    c.FillShape(Circle(x, 212, 13), Radial(x - 4, 207, 14, kChina, Shade(kChina, 0.65f)));
    c.FillShape(Subtract(Circle(x, 212, 10), Circle(x, 212, 8.5f)), Solid(Hex(0x3a6a9a, 0.75f)));
    c.FillShape(Circle(x, 212, 4), Solid(Hex(0x3a6a9a, 0.5f)));
  }
  Put(c, item::Vase, 680, 226, 16, 24, Hex(0x3a7a6a), kLamp);
  Put(c, item::Teapot, 712, 226, 26, 20, Hex(0xe8e0d0), kLamp);
  auto figure = [&](float x, float base, Rgba dress) {  // a china figure: skirt, bodice, head
    c.FillShape(Polygon({x - 7, base, x + 7, base, x + 3, base - 14, x - 3, base - 14}),
                Linear(x - 7, 0, Shade(dress, 1.2f), x + 7, 0, Shade(dress, 0.6f)));
    c.FillShape(RoundRect(x - 2.5f, base - 21, x + 2.5f, base - 13, 2), Solid(Shade(dress, 0.9f)));
    c.FillShape(Circle(x, base - 24, 3), Radial(x - 1, base - 25, 3.5f, Hex(0xf8ece0), Hex(0xb8a898)));
    c.FillShape(Ellipse(x, base, 8, 2), Solid(Shade(kChina, 0.8f)));
  };
  figure(652, 262, Hex(0x8ab0d0));
  figure(668, 262, Hex(0xd89ab0));
  figure(748, 262, Hex(0xa0c898));
  // The seascape over the mirror, in a deep gilt frame.
  Raised(c, Rect(790, 120, 910, 222), Linear(790, 120, Hex(0xe0b860), 910, 222, Hex(0x6a4a20)), 5);
  c.FillShape(Subtract(Rect(796, 126, 904, 216), Rect(798, 128, 902, 214)), Solid(Hex(0xfff0b0, 0.45f)));
  HarbourPicture(c, 801, 131, 899, 211);
  c.FillShape(Subtract(Rect(801, 131, 899, 211), Rect(803, 133, 899, 211)), Solid(Hex(0x000000, 0.45f)));
  c.FillShape(Intersect(Rect(801, 131, 899, 211), Polygon({801, 160, 830, 131, 846, 131, 801, 176})), Solid(Hex(0xffffff, 0.08f)));
  c.FillShape(Capsule(850, 120, 836, 96, 1), Solid(Hex(0xc8a050)));  // its cord to the rail
  c.FillShape(Capsule(850, 120, 864, 96, 1), Solid(Hex(0xc8a050)));
  c.FillShape(Capsule(836, 96, 850, 34, 0.8f), Solid(Hex(0xc8a050, 0.8f)));
  c.FillShape(Capsule(864, 96, 850, 34, 0.8f), Solid(Hex(0xc8a050, 0.8f)));
  // A sampler stitched in rows, in a plain frame, above the bookshelf.
  Raised(c, Rect(290, 62, 352, 132), Linear(290, 62, Hex(0x8a5a34), 352, 132, Hex(0x4a2a16)), 4);
  c.FillShape(Rect(295, 67, 347, 127), Linear(0, 67, Hex(0xece0c4), 0, 127, Hex(0xc8b898)));
  const uint32_t threads[] = {0x8a2432, 0x2a5a4a, 0x3a4a7a, 0x8a6a2a};
  for (int row = 0; row < 5; ++row)
    for (float x = 300; x < 343; x += 4)
      if (static_cast<int>(x + row * 3) % 7 != 0)
        c.FillShape(Rect(x, 72 + row * 8, x + 2.5f, 75 + row * 8), Solid(Hex(threads[row % 4], 0.85f)));
  c.FillShape(Polygon({310, 122, 321, 112, 332, 122}), Solid(Hex(0x8a2432, 0.8f)));  // a stitched house
  c.FillShape(Rect(312, 115, 330, 123), Solid(Hex(0x3a4a7a, 0.8f)));
  // The bell-pull by the window: a tapestry band, a brass ring, a tassel.
  c.FillShape(Subtract(Circle(60, 44, 5), Circle(60, 44, 3)), Linear(55, 39, Hex(0xf0d080), 65, 49, Hex(0x7a5a20)));
  c.FillShape(Offset(RoundRect(54, 48, 66, 330, 3), 3, 3), Solid(Hex(0x000000, 0.3f)), 3);
  c.FillShape(RoundRect(54, 48, 66, 330, 3), [](float x, float y) {
    const float m = std::fmod(y, 16.0f);
    const Rgba base = m < 8 ? Hex(0x8a2432) : Hex(0x6a1a24);
    return Shade(base, 1.15f - 0.05f * (x - 54));
  });
  for (float y = 56; y < 326; y += 16) c.FillShape(Circle(60, y, 2), Solid(Hex(0xd8b050, 0.8f)));
  c.FillShape(Circle(60, 334, 5), Radial(58, 332, 6, Hex(0xf0d080), Hex(0x8a6a28)));
  c.FillShape(Polygon({54, 338, 66, 338, 70, 366, 50, 366}), Linear(50, 0, Hex(0xd8b050), 70, 0, Hex(0x7a5a20)));
  for (float x = 52; x < 69; x += 3) c.FillShape(Rect(x, 352, x + 1, 366), Solid(Hex(0x6a4a18, 0.6f)));
}

// A low sideboard against the wainscot behind the second table, its top set with china: a
// tureen and a teapot, the lamp glass's place left clear.
void Sideboard(Canvas& c) {
  const Rgba wood = kMahogany;
  Raised(c, Rect(664, 470, 764, 590), Linear(664, 0, Shade(wood, 1.2f), 764, 0, Shade(wood, 0.6f)), 6);
  for (float x : {668.0f, 716.0f}) {
    c.FillShape(Subtract(Rect(x, 492, x + 44, 580), Rect(x + 3, 495, x + 41, 577)), Solid(Shade(wood, 0.55f)));
    c.FillShape(Rect(x + 3, 495, x + 41, 496.5f), Solid(Hex(0xffd8b0, 0.15f)));
    c.FillShape(Circle(x + (x < 700 ? 38.0f : 6.0f), 536, 2.2f), Solid(Hex(0xc8a050)));
  }
  for (float x : {670.0f, 758.0f}) c.FillShape(Rect(x - 3, 590, x + 3, 602), Solid(Shade(wood, 0.5f)));
  Plank(c, 660, 464, 768, 472, Shade(wood, 1.25f));
  // The tureen: a lidded bowl on a foot, with handles.
  c.FillShape(Ellipse(728, 462, 16, 3), Solid(Hex(0x000000, 0.3f)), 2);
  c.FillShape(Rect(722, 456, 734, 464), Solid(Shade(kChina, 0.8f)));
  c.FillShape(Intersect(Ellipse(728, 444, 20, 16), Rect(700, 444, 760, 462)), Linear(708, 0, kChina, 748, 0, Shade(kChina, 0.55f)));
  c.FillShape(Ellipse(728, 444, 20, 5), Linear(708, 0, Shade(kChina, 1.05f), 748, 0, Shade(kChina, 0.7f)));
  c.FillShape(Intersect(Ellipse(728, 444, 16, 10), Rect(700, 430, 760, 444)), Linear(712, 0, kChina, 744, 0, Shade(kChina, 0.6f)));
  c.FillShape(Circle(728, 433, 3), Solid(Hex(0xc8a050)));
  c.FillShape(Rect(710, 450, 746, 453), Solid(Hex(0x3a6a9a, 0.6f)));
  for (float s : {-1.0f, 1.0f}) c.FillShape(Subtract(Ellipse(728 + s * 21, 448, 4, 4), Ellipse(728 + s * 21, 448, 2, 2)), Solid(Shade(kChina, 0.7f)));
  Put(c, item::Teapot, 756, 465, 18, 22, Hex(0x3a6a9a), kLamp);
}
Canvas ParlourPictureBack() {
  Canvas c(1024, 768);
  Rng rng(23);
  Walls(c);
  Window(c);
  Pictures(c);
  WallThings(c);
  Cabinets(c, rng);
  Sideboard(c);
  Armchair(c);
  for (float x : {300.0f, 700.0f}) Table(c, x);
  TableThings(c);
  Fireplace(c);
  SewingCabinet(c);
  SewingTable(c);
  // Where the gifts go, at their scene places and sizes.
  for (float x : {300.0f, 700.0f}) GiftPlace(c, item::Vase, x, 300, 64, 64, Hex(0x5c6bc0));
  GiftPlace(c, item::Candlestick, 850, 420, 64, 64, Hex(0xc8a452));
  GiftPlace(c, item::Thimble, 420, 520, 28, 28, Hex(0xc0b090));
  GiftPlace(c, item::Portrait, 512, 150, 64, 64, Hex(0xa1887f));
  // The other gifts' places: a sugar tin on the first table, books on the bookcase, an oil
  // lamp on the sewing cabinet, a shell at the mantel's end, a kettle on the hearth behind
  // the fire irons, a lamp glass on the cabinet under the china.
  for (const ParlourGift& g : kParlourGifts)
    GiftPlace(c, g.draw, g.x, g.y, g.w, g.h, Hex(g.colour), g.onPale);
  Vignette(c, 520, 330, 640, 0.5f);
  return c;
}

// A bowl of apricots at the front edge of the second table, beside the vase's place.
void FruitBowl(Canvas& c, float cx, float y) {
  c.FillShape(Offset(Ellipse(cx, y, 17, 6), 2, 2), Solid(Hex(0x000000, 0.3f)), 3);
  for (float dx : {-8.0f, 0.0f, 8.0f, -3.0f, 5.0f}) {
    const float fy = y - 12 - (std::fabs(dx) < 4 ? 5.0f : 0.0f);
    c.FillShape(Circle(cx + dx, fy, 5.5f), Radial(cx + dx - 2, fy - 2, 7, Hex(0xc88040), Hex(0x7a3a1a)));
  }
  c.FillShape(Intersect(Ellipse(cx, y - 10, 17, 14), Rect(cx - 18, y - 10, cx + 18, y + 4)),
              Linear(cx - 16, 0, Hex(0xd8d0c0), cx + 16, 0, Hex(0x8a8478)));
  c.FillShape(Ellipse(cx, y - 10, 17, 3), Solid(Hex(0xc8c0b0)));
}

// A tall stand of turned mahogany whose round top (at y) holds a pot: a column on three
// splayed feet standing on the floor.
void PlantStand(Canvas& c, float cx, float top) {
  const Rgba wood = kMahogany;
  c.FillShape(Ellipse(cx + 6, 603, 34, 6), Solid(Hex(0x000000, 0.35f)), 6);
  for (float s : {-1.0f, 1.0f})
    c.FillShape(Polygon({cx - 3, 570, cx + 3, 570, cx + s * 30 + 3, 600, cx + s * 30 - 3, 602}),
                Linear(cx - 30, 0, Shade(wood, 1.2f), cx + 30, 0, Shade(wood, 0.55f)));
  c.FillShape(Capsule(cx, 572, cx + 3, 598, 3), Solid(Shade(wood, 0.5f)));  // the back foot
  c.FillShape(Rect(cx - 4, top + 6, cx + 4, 576), Linear(cx - 4, 0, Shade(wood, 1.3f), cx + 4, 0, Shade(wood, 0.5f)));
  for (float y : {top + 40, top + 96, 566.0f})  // the turnings
    c.FillShape(Ellipse(cx, y, 7, 4), Linear(cx - 7, 0, Shade(wood, 1.4f), cx + 7, 0, Shade(wood, 0.5f)));
  c.FillShape(Ellipse(cx, top + 4, 24, 5), Solid(Shade(wood, 0.5f)));
  c.FillShape(Ellipse(cx, top + 1, 24, 5), Linear(cx - 24, 0, Shade(wood, 1.35f), cx + 24, 0, Shade(wood, 0.7f)));
}

// Before the places: a fern on its stand at the first table, a bowl at the second's front
// edge, the fire irons at the mantel.
Canvas ParlourFront() {
  Canvas c(1024, 768);
  FruitBowl(c, 746, 345);
  PlantStand(c, 242, 412);
  for (int i = 0; i < 9; ++i) {
    const float a = -2.6f + static_cast<float>(i) * 0.36f;
    const float tx = 242 + std::cos(a) * 48, ty = 390 + std::sin(a) * 40;
    c.FillShape(Capsule(242, 392, tx, ty, 5), Solid(Shade(Hex(0x3a6a34), 0.7f + 0.05f * static_cast<float>(i % 3))));
    c.FillShape(Capsule(242, 392, (242 + tx) / 2, (392 + ty) / 2 - 1, 1), Solid(Hex(0x8ab070, 0.35f)));
  }
  // The pot: a terracotta bowl with a rolled rim, lit from the left.
  c.FillShape(Polygon({224, 384, 260, 384, 255, 411, 229, 411}), Linear(224, 0, Hex(0xb86e4a), 260, 0, Hex(0x5a3020)));
  c.FillShape(RoundRect(221, 378, 263, 387, 3), Linear(221, 0, Hex(0xc87a52), 263, 0, Hex(0x6a3a24)));
  c.FillShape(Rect(222, 378, 262, 379.5f), Solid(Hex(0xffe0c0, 0.25f)));
  c.FillShape(Capsule(930, 470, 940, 600, 2), Solid(Hex(0x2a2a2a)));
  c.FillShape(Capsule(942, 476, 948, 600, 2), Solid(Hex(0x3a3a3a)));
  // Beside the gifts' places, never over one (nor over the tea tray): a cup on its saucer at
  // the second table's front edge, a book laid on the shelf's edge under the books', a sewing
  // basket at the oil lamp's, the hearth brush of the fire irons beside the kettle's.
  c.FillShape(Ellipse(664, 346, 14, 3.5f), Solid(Shade(kChina, 0.85f)));
  Put(c, item::Teacup, 664, 346, 24, 18, Hex(0x7a5a8a), kLamp);
  LyingBook(c, 352, 392, 247, 10, Hex(0x4a2a2a));
  Basket(c, 204, 420, 30, 12);
  c.FillShape(RoundRect(948, 582, 966, 604, 3),
              Linear(948, 0, Hex(0x6a5a4a), 966, 0, Hex(0x2a2018)));
  for (float x = 950; x < 965; x += 3)
    c.FillShape(Capsule(x, 600, x + 0.5f, 608, 0.8f), Solid(Hex(0x4a3a2a)));
  return c;
}

// The close-ups' doors, things of the parlour, each in two frames 48 pixels apart (a won
// game shifts its door's picture to the second): the thing as found, then done, ticked.
void DoneTick(Canvas& c, float x, float y) {
  c.FillShape(Circle(x, y, 6.5f), Solid(Hex(0x10300c, 0.85f)), 1);
  c.FillShape(Union(Capsule(x - 3.5f, y, x - 1, y + 3, 1.2f), Capsule(x - 1, y + 3, x + 3.5f, y - 3, 1.2f)),
              Solid(Hex(0x6ee05a)));
}

Canvas SewingBoxDoor() {  // the sewing box on the floor, 48 x 36: shut; open and packed
  Canvas c(96, 36);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    c.FillShape(Ellipse(x + 25, 34, 22, 2.5f), Solid(Hex(0x000000, 0.35f)), 3);
    if (f == 1) {  // the lid raised behind, its quilted lining showing
      item::Lit(c, Polygon({x + 4, 16, x + 44, 16, x + 40, 2, x + 8, 2}), Hex(0xa04a5a), 1.5f);
    }
    item::Lit(c, RoundRect(x + 3, 16, x + 45, 34, 2), kMahogany, 2);
    c.FillShape(Rect(x + 3, 24, x + 45, 25.5f), Solid(Hex(0xc8a050)));
    if (f == 0) {
      item::Lit(c, RoundRect(x + 2, 10, x + 46, 17, 2), Shade(kMahogany, 1.2f), 1.5f);
      c.FillShape(RoundRect(x + 21, 14, x + 27, 20, 1), Solid(Hex(0xd8b050)));
    } else {
      for (int i = 0; i < 3; ++i) {  // the reels packed in a row, the thimble beside them
        const float sx = x + 9 + i * 8.0f;
        item::Lit(c, RoundRect(sx, 9, sx + 6, 17, 1), Hex(i == 0 ? 0xc84a4a : i == 1 ? 0x4a7ac8 : 0xe0c040), 1);
      }
      item::Lit(c, RoundRect(x + 35, 10, x + 41, 17, 2), Hex(0xc0c0c8), 1);
      DoneTick(c, x + 40, 28);
    }
  }
  return c;
}

Canvas TeaTrayDoor() {  // three cups turned down on a silver tray, 48 x 26
  Canvas c(96, 26);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    c.FillShape(Ellipse(x + 24, 22, 23, 3.5f), Linear(x, 0, Hex(0xe8e8f0), x + 48, 0, Hex(0x7a7a88)));
    for (int i = 0; i < 3; ++i) {
      const float cx = x + 10 + i * 14.0f;
      const float lift = f == 1 && i == 1 ? 8.0f : 0.0f;
      if (lift > 0) c.FillShape(Circle(cx, 19, 3), Radial(cx - 1, 18, 4, Hex(0xf0e0a0), Hex(0x9a7a20)));
      item::Turned(c, Polygon({cx - 6, 21 - lift, cx + 6, 21 - lift, cx + 4.5f, 11 - lift, cx - 4.5f, 11 - lift}),
                   Hex(0xe8e0d0), cx - 6, cx + 6);
      c.FillShape(Rect(cx - 6, 19 - lift, cx + 6, 20 - lift), Solid(Hex(0x4a6a9a, 0.8f)));
    }
    if (f == 1) DoneTick(c, x + 42, 7);
  }
  return c;
}

Canvas ScalesDoor() {  // the brass scales on the china shelf, 48 x 40
  Canvas c(96, 40);
  const Rgba brass = Hex(0xc8a050);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f, cx = x + 24;
    item::Lit(c, RoundRect(cx - 10, 35, cx + 10, 39, 1), Shade(brass, 0.8f), 1);
    c.FillShape(Rect(cx - 1.5f, 10, cx + 1.5f, 36), Solid(Shade(brass, 0.9f)));
    const float tilt = f == 0 ? 5.0f : 0.0f;  // shut: the beam down on the left
    c.FillShape(Capsule(cx - 19, 10 + tilt, cx + 19, 10 - tilt, 1.4f), Solid(brass));
    for (float s : {-1.0f, 1.0f}) {
      const float px = cx + s * 18, py = 10 - s * tilt;
      c.FillShape(Union(Capsule(px, py, px - 5, py + 12, 0.5f), Capsule(px, py, px + 5, py + 12, 0.5f)),
                  Solid(Shade(brass, 0.7f)));
      item::Lit(c, Intersect(Ellipse(px, py + 12, 7, 4), Rect(px - 8, py + 12, px + 8, py + 17)), brass, 1);
    }
    c.FillShape(Circle(cx, 10, 2.5f), Solid(Shade(brass, 1.3f)));
    if (f == 1) DoneTick(c, x + 41, 31);
  }
  return c;
}

Canvas SillLampDoor() {  // a lamp on the window sill, moths at it, 48 x 40
  Canvas c(96, 40);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f, cx = x + 24;
    if (f == 1) c.FillShape(Circle(cx, 18, 14), Radial(cx, 18, 14, Hex(0xffe8a0, 0.6f), Hex(0xffe8a0, 0)), 2);
    Put(c, item::OilLamp, cx, 40, 24, 34, Hex(0xb07030), kLamp);
    const float moths[3][2] = {{-13, 10}, {12, 6}, {-8, 24}};
    if (f == 0)
      for (const auto& m : moths) {
        const float mx = cx + m[0], my = m[1];
        c.FillShape(Union(Ellipse(mx - 3, my, 3.5f, 2.2f), Ellipse(mx + 3, my, 3.5f, 2.2f)), Solid(Hex(0x6a5a4a)));
        c.FillShape(Capsule(mx, my - 2, mx, my + 2, 0.8f), Solid(Hex(0x2a2018)));
      }
    else
      DoneTick(c, x + 41, 31);
  }
  return c;
}

}  // namespace

Canvas ParlourPicture(const AssetArgs& args) {
  const std::string layer = args.Choice(
      "layer",
      {"back", "front", "door_sewing_box", "door_teatable", "door_shelf", "door_windowsill"});
  if (layer == "door_sewing_box") return WithSkippedFrame(SewingBoxDoor());
  if (layer == "door_teatable") return WithSkippedFrame(TeaTrayDoor());
  if (layer == "door_shelf") return WithSkippedFrame(ScalesDoor());
  if (layer == "door_windowsill") return WithSkippedFrame(SillLampDoor());
  // The whole scene above the panel; the scene document centres it there.
  if (layer == "front") return Crop(ParlourFront(), 0, 0, 1024, 618);
  return ParlourPictureBack();
}

}  // namespace assetgen::room
