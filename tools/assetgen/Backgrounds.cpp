// Full-screen pictures: gradients, patterns, abstract shapes and two text-free scenes.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

// Pi as a float, used for star rotations, clock ticks, wave periods and the rock curve.
constexpr float kPi = 3.14159265f;

// Unpacks a 24-bit 0xRRGGBB value into three channels of 0 to 1, with the alpha passed separately:
// 0xff8000 gives (1, 128/255, 0, 1).
Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// Design coordinates are those of a 1024 x 768 screen; other sizes scale them.
struct Design {
  // The factors from design units to pixels along x and y; 1 for both on a 1024 x 768 canvas.
  float sx, sy;
  float X(float x) const { return x * sx; }
  float Y(float y) const { return y * sy; }
  // Uses the smaller factor so circles stay round and sizes never outgrow the tighter axis: on
  // 2048 x 768, sx is 2, sy is 1 and S(40) is 40.
  float S(float v) const { return v * std::min(sx, sy); }
};

Design DesignOf(const Canvas& c) {
  // A 512 x 384 canvas gives factors of 0.5 and 0.5, so every design coordinate is halved.
  return {c.Width() / 1024.0f, c.Height() / 768.0f};
}

// The "w" and "h" arguments override the size and are clamped to 1 to 2048 pixels.
Canvas SizedCanvas(const AssetArgs& args, int width = 1024, int height = 768) {
  return Canvas(args.Int("w", width, 1, 2048), args.Int("h", height, 1, 2048));
}

float Hash01(int a, int b) {
  // Multiplies each integer by an odd constant and mixes the bits with xor-shifts, so one pair
  // always gives the same value; this lets planks, blocks, clouds and houses vary without
  // consuming Rng draws.
  uint32_t h = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 2246822519u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  // Keeps the low 16 bits and divides by 65535, so the result lies in 0 to 1, both ends included.
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// A darkening toward the corners that makes flat scenes feel lit from the middle.
void Vignette(Canvas& c, float strength) {
  // r is the distance from the centre to a corner, so d below reaches 1 exactly at the corners.
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  const float r = std::sqrt(cx * cx + cy * cy);
  c.Fill([=](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
    // The black overlay's alpha grows with the square of the distance: 0 at the centre, strength/4
    // halfway out and strength at the corners.
    return Rgba{0, 0, 0, strength * d * d};
  });
}

}  // namespace

// Fills the canvas with one of four gradients between the "top" and "bottom" colours, chosen by
// "style".
Canvas GradientPicture(const AssetArgs& args) {
  Canvas c = SizedCanvas(args);
  const Rgba top = args.Colour("top", Hex(0x1b2a4a));
  const Rgba bottom = args.Colour("bottom", Hex(0xe08a5a));
  const std::string style = args.Choice("style", {"vertical", "diagonal", "radial", "horizontal"});
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // The style checks are separate ifs; since style holds one value, only the matching fill runs.
  if (style == "vertical") c.Fill(Linear(0, 0, top, 0, h, bottom));
  if (style == "diagonal") c.Fill(Linear(0, 0, top, w, h, bottom));
  // "reach": where the horizontal gradient reaches its right colour, which then holds (a
  // ramp read by distance that changes only over the first pixels); the width by default.
  if (style == "horizontal")
    c.Fill(Linear(0, 0, top, static_cast<float>(args.Real("reach", w, 1, 4096)), 0, bottom));
  // "radius": where the radial gradient reaches its outer colour, which then holds out to
  // the edges (a soft hole whose rim matches a flat colour beside it); the corners' distance
  // by default.
  // "inner": the inner colour holds out to it (a clear core under the pointer), 0 by default.
  const float corner = std::sqrt(w * w + h * h) / 2;
  // The default radius is half the diagonal, the centre's distance to a corner: 640 on a 1024 x
  // 768 canvas.
  const float radius = static_cast<float>(args.Real("radius", corner, 1, 4096));
  // Capping inner at radius - 1 keeps the ramp's width at least 1, so the division below can never
  // be by zero; radius 100 with inner 500 gives inner 99.
  const float inner = std::min(static_cast<float>(args.Real("inner", 0, 0, 4096)), radius - 1);
  // With no clear core, the canvas's own radial gradient is used directly.
  if (style == "radial" && inner <= 0) c.Fill(Radial(w / 2, h / 2, radius, top, bottom));
  if (style == "radial" && inner > 0)
    c.Fill([=](float x, float y) {
      const float d = std::sqrt((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2));
      // The blend fraction is clamped to 0 to 1: with inner 50 and radius 150, a pixel 100 away
      // gets half of each colour, and one at 200 gets the outer colour alone.
      return Mix(top, bottom, std::clamp((d - inner) / (radius - inner), 0.0f, 1.0f));
    });
  return c;
}

// Draws the back colour, lays one of four repeating patterns over it in the fore colour, then
// darkens the corners.
Canvas PatternPicture(const AssetArgs& args) {
  Canvas c = SizedCanvas(args);
  const Rgba back = args.Colour("back", Hex(0x2e3f5c));
  const Rgba fore = args.Colour("fore", Hex(0x44597d));
  const std::string style = args.Choice("style", {"checker", "stripes", "dots", "waves"});
  // The pattern's repeat length in pixels, default 64, clamped to 4 to 1024.
  const float cell = static_cast<float>(args.Int("cell", 64, 4, 1024));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // The back colour is laid first; every pattern below only paints over it.
  c.Fill(Solid(back));
  if (style == "checker") {
    c.Fill([=](float x, float y) {
      // The parity of the summed cell indices alternates like a checkerboard; even cells get
      // Rgba{}, leaving the back colour there.
      const int parity = (static_cast<int>(x / cell) + static_cast<int>(y / cell)) % 2;
      return parity ? fore : Rgba{};
    });
  } else if (style == "stripes") {
    // The shapes here are signed distances, negative inside, as the dots' distance minus radius
    // shows; u runs across diagonal bands of period cell.
    const Shape stripe{[=](float x, float y) {
                         const float u = std::fmod(x + y + 4 * cell, cell) - cell / 2;
                         // Inside when |u| < cell/4, so each stripe covers half the period: with
                         // cell 64, 32 of every 64 pixels measured along x + y.
                         return std::fabs(u) - cell / 4;
                       },
                       {0, 0, w, h}};
    c.FillShape(stripe, Solid(fore));
  } else if (style == "dots") {
    const Shape dots{[=](float x, float y) {
                       const int row = static_cast<int>(y / cell);
                       // Odd rows shift half a cell, staggering the dots; each dot's radius is
                       // 0.22 of the cell, about 14 pixels for cell 64.
                       const float shift = row % 2 ? cell / 2 : 0;
                       const float u = std::fmod(x + shift, cell) - cell / 2;
                       const float v = std::fmod(y, cell) - cell / 2;
                       return std::sqrt(u * u + v * v) - cell * 0.22f;
                     },
                     {0, 0, w, h}};
    c.FillShape(dots, Solid(fore));
  } else {
    const Shape waves{[=](float x, float y) {
                        // A sine with one period per cell moves each row up or down by a quarter
                        // cell, bending the bands into waves.
                        const float v = y + std::sin(x / cell * 2 * kPi) * cell * 0.25f;
                        // std::fmod keeps the sign of its first argument, so adding 8 cells keeps
                        // v positive near the top edge, where the sine lowers it; otherwise bands
                        // there would come out wrong. Each band is 0.36 of a cell thick.
                        return std::fabs(std::fmod(v + 8 * cell, cell) - cell / 2) - cell * 0.18f;
                      },
                      {0, 0, w, h}};
    c.FillShape(waves, Solid(fore));
  }
  // Corners darken after the pattern, so the vignette lies over both colours.
  Vignette(c, 0.35f);
  return c;
}

// Scatters "count" soft circles, rounded squares and three-pointed stars of random size, colour
// and place over a vertical gradient.
Canvas ShapesPicture(const AssetArgs& args) {
  Canvas c = SizedCanvas(args);
  const Rgba top = args.Colour("top", Hex(0x243b55));
  const Rgba bottom = args.Colour("bottom", Hex(0x141e30));
  // A count of 0 leaves only the gradient and the vignette.
  const int count = args.Int("count", 40, 0, 2000);
  // Every random choice below comes from this one Rng, so a given seed and count give the same
  // shapes in the same order.
  Rng rng(static_cast<uint64_t>(args.Int("seed", 1, 0, 1 << 30)));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Fill(Linear(0, 0, top, 0, h, bottom));
  const Rgba palette[] = {Hex(0xf4d35e), Hex(0xee964b), Hex(0xf95738),
                          Hex(0x5fa8d3), Hex(0x9bc53d), Hex(0xc3a6ff)};
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(rng.Range(0, w)), y = static_cast<float>(rng.Range(0, h));
    // Size is 2 % to 12 % of the shorter side: about 15 to 92 pixels on a 1024 x 768 canvas.
    const float size = static_cast<float>(rng.Range(0.02, 0.12)) * std::min(w, h);
    const Rgba colour = Fade(palette[rng.Below(6)], static_cast<float>(rng.Range(0.15, 0.55)));
    // One shape in three gets an edge width of 0.6 of its size, which blurs it into a soft blob;
    // the others get 1.
    const float feather = rng.Below(3) == 0 ? size * 0.6f : 1.0f;
    // The kind is a new draw, independent of the feather draw above.
    switch (rng.Below(3)) {
      case 0:
        c.FillShape(Circle(x, y, size), Solid(colour), feather);
        break;
      case 1:
        c.FillShape(RoundRect(x - size, y - size, x + size, y + size, size * 0.25f), Solid(colour),
                    feather);
        break;
      default:
        // Three points with a random rotation up to pi; the inner radius is half the outer.
        c.FillShape(Star(x, y, size, size * 0.5f, 3, static_cast<float>(rng.Range(0, kPi))),
                    Solid(colour), feather);
    }
  }
  Vignette(c, 0.4f);
  return c;
}

// ---- a room ----

namespace {

// The wall darkens toward design y 500, with light vertical stripes, staggered rows of small
// four-pointed stars, and a band with its shadow along the top.
void RoomWall(Canvas& c, const Design& d) {
  const float w = static_cast<float>(c.Width());
  c.Fill(Linear(0, 0, Hex(0x7d6450), 0, d.Y(500), Hex(0xc6a587)));
  const float stripe = d.X(48);
  // Each stripe covers 40 % of its 48-unit period: |u| must be under 0.2 of the period.
  const Shape stripes{
      [=](float x, float) { return std::fabs(std::fmod(x, stripe) - stripe / 2) - stripe * 0.2f; },
      {0, 0, w, d.Y(500)}};
  c.FillShape(stripes, Solid(Hex(0xffffff, 0.07f)));
  for (float y = d.Y(60); y < d.Y(470); y += d.Y(70)) {
    for (float x = 0; x < w; x += stripe) {
      // Rows alternate by their index y / 70: the row at 60 has index 0 and no shift, the one at
      // 130 has index 1 and shifts half a stripe.
      const float shift = static_cast<int>(y / d.Y(70)) % 2 ? stripe / 2 : 0;
      c.FillShape(Star(x + shift, y, d.S(6), d.S(2.5f), 4, 0), Solid(Hex(0x5a4030, 0.25f)));
    }
  }
  c.FillShape(RoundRect(0, 0, w, d.Y(18), 0), Solid(Hex(0xe8d8c0)));
  c.FillShape(RoundRect(0, d.Y(18), w, d.Y(24), 0), Solid(Hex(0x000000, 0.2f)));
}

// The floor starts at design y 512, laid in planks 32 high and 220 long; the skirting drawn
// afterwards covers its top edge.
void RoomFloor(Canvas& c, const Design& d) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float top = d.Y(512), plankH = d.Y(32), plankW = d.X(220);
  c.FillShape(RoundRect(0, top, w, h, 0), [=](float x, float y) {
    const int row = static_cast<int>((y - top) / plankH);
    // Each row gets its own offset from the hash, so plank ends stagger from row to row without
    // any Rng draws.
    const float offset = Hash01(row, 7) * plankW;
    const int plank = static_cast<int>((x + offset) / plankW);
    // seam is the distance past the plank's top or left edge; under 1.5 pixels the wood is
    // darkened, drawing the seam lines.
    const float seam = std::min(std::fmod(y - top, plankH), std::fmod(x + offset, plankW));
    // The noise is stretched 140 along x against 5 along y, which gives long streaks of grain, and
    // each plank seeds it differently.
    const float grain = 0.88f + 0.24f * Fbm(x / d.X(140), y / d.Y(5), 3u + plank * 17u, 3);
    const float tone = (0.8f + 0.35f * Hash01(row, plank)) * grain;
    // Light rises from 0.75 at the floor's top edge to 1 at the bottom, so the far floor reads
    // darker.
    const float depth = 0.75f + 0.25f * (y - top) / (h - top);
    Rgba wood = Shade(Hex(0x7a5232), tone * depth);
    if (seam < 1.5f) wood = Shade(wood, 0.55f);
    return wood;
  });
  // Skirting board.
  c.FillShape(RoundRect(0, d.Y(486), w, d.Y(514), 0),
              Linear(0, d.Y(486), Hex(0x6b4a33), 0, d.Y(514), Hex(0x3d2818)));
  c.FillShape(RoundRect(0, d.Y(486), w, d.Y(489), 0), Solid(Hex(0xffffff, 0.18f)));
  // Daylight from the window, falling on the floor.
  c.FillShape(
      Polygon({d.X(610), d.Y(520), d.X(880), d.Y(520), d.X(800), d.Y(760), d.X(440), d.Y(760)}),
      Solid(Hex(0xfff4d0, 0.10f)), d.S(40));
}

// Draws a shadowed frame, the glass with sky, clouds and hills clipped to it, the cross bars, the
// sill, the two curtains and their rod, in that order.
void RoomWindow(Canvas& c, const Design& d) {
  c.FillShape(RoundRect(d.X(596), d.Y(84), d.X(884), d.Y(384), d.S(4)), Solid(Hex(0x000000, 0.3f)),
              d.S(10));
  c.FillShape(RoundRect(d.X(600), d.Y(80), d.X(880), d.Y(380), d.S(4)), Solid(Hex(0xf2ebe0)));
  const Box glass{d.X(616), d.Y(96), d.X(864), d.Y(364)};
  c.FillShape(RoundRect(glass.x0, glass.y0, glass.x1, glass.y1, 0),
              Linear(0, glass.y0, Hex(0x6fa8dc), 0, glass.y1, Hex(0xd6eaf8)));
  // Intersecting each cloud with the glass rectangle keeps it from spilling onto the frame.
  c.FillShape(Intersect(Ellipse(d.X(700), d.Y(150), d.X(60), d.Y(18)),
                        RoundRect(glass.x0, glass.y0, glass.x1, glass.y1, 0)),
              Solid(Hex(0xffffff, 0.8f)), d.S(14));
  c.FillShape(Intersect(Ellipse(d.X(800), d.Y(200), d.X(50), d.Y(14)),
                        RoundRect(glass.x0, glass.y0, glass.x1, glass.y1, 0)),
              Solid(Hex(0xffffff, 0.7f)), d.S(12));
  // The hills are ellipses centred below the glass's bottom at 364, so only their tops show
  // through.
  c.FillShape(Intersect(Ellipse(d.X(760), d.Y(400), d.X(220), d.Y(80)),
                        RoundRect(glass.x0, glass.y0, glass.x1, glass.y1, 0)),
              Solid(Hex(0x6d9f5b)));
  c.FillShape(Intersect(Ellipse(d.X(640), d.Y(410), d.X(150), d.Y(70)),
                        RoundRect(glass.x0, glass.y0, glass.x1, glass.y1, 0)),
              Solid(Hex(0x5a8a4a)));
  // The bars are painted after the view so that they lie over it.
  c.FillShape(RoundRect(d.X(734), d.Y(96), d.X(746), d.Y(364), 0), Solid(Hex(0xf2ebe0)));
  c.FillShape(RoundRect(d.X(616), d.Y(224), d.X(864), d.Y(236), 0), Solid(Hex(0xf2ebe0)));
  c.FillShape(RoundRect(d.X(586), d.Y(372), d.X(894), d.Y(394), d.S(3)),
              Linear(0, d.Y(372), Hex(0xfaf5ee), 0, d.Y(394), Hex(0xb8ada0)));
  // Curtains with soft folds, and their rod.
  auto curtain = [&](float x0, float x1) {
    // The sine over x, period 2 pi times 9 design units (about 57), varies the shade from 0.56 to
    // 1, giving folds; the colour changes over the curtain's 370-unit height.
    c.FillShape(RoundRect(x0, d.Y(60), x1, d.Y(430), d.S(6)), [=](float x, float y) {
      const float fold = 0.78f + 0.22f * std::sin((x - x0) / d.X(9));
      return Shade(Mix(Hex(0x9c2f3a), Hex(0x6e1f2a), (y - d.Y(60)) / d.Y(370)), fold);
    });
  };
  // The curtains reach over the frame's edges at 600 and 880, so they are drawn after it.
  curtain(d.X(556), d.X(636));
  curtain(d.X(844), d.X(924));
  c.FillShape(Capsule(d.X(540), d.Y(58), d.X(940), d.Y(58), d.S(5)), Solid(Hex(0x3a2a1c)));
  c.FillShape(Circle(d.X(540), d.Y(58), d.S(9)), Solid(Hex(0x5a4030)));
  c.FillShape(Circle(d.X(940), d.Y(58), d.S(9)), Solid(Hex(0x5a4030)));
}

// All x coordinates go through X, which shifts them 200 design units right before scaling.
void RoomPainting(Canvas& c, const Design& d) {
  const float dx = 200;  // the painting hangs between the bookshelf and the window
  auto X = [&](float x) { return d.X(x + dx); };
  c.FillShape(RoundRect(X(144), d.Y(126), X(346), d.Y(278), 0), Solid(Hex(0x000000, 0.35f)),
              d.S(10));
  c.FillShape(RoundRect(X(136), d.Y(116), X(340), d.Y(270), d.S(2)),
              Linear(X(136), d.Y(116), Hex(0xe7c45a), X(340), d.Y(270), Hex(0x8d6a1f)));
  const Shape inner = RoundRect(X(152), d.Y(132), X(324), d.Y(254), 0);
  c.FillShape(inner, Linear(0, d.Y(132), Hex(0xf0b27a), 0, d.Y(254), Hex(0xfbe3c2)));
  // Clipping to the inner rectangle keeps the sun and the hills inside the frame.
  c.FillShape(Intersect(Circle(X(280), d.Y(180), d.S(18)), inner), Solid(Hex(0xfff2b0)), d.S(3));
  c.FillShape(Intersect(Ellipse(X(200), d.Y(262), d.X(90), d.Y(55)), inner), Solid(Hex(0x7a9a5a)));
  c.FillShape(Intersect(Ellipse(X(300), d.Y(270), d.X(90), d.Y(50)), inner), Solid(Hex(0x55783f)));
}

// A clock face at design point (180, 110) with radius 40, scaled by the smaller factor so it stays
// round.
void RoomClock(Canvas& c, const Design& d) {
  const float x = d.X(180), y = d.Y(110), r = d.S(40);
  c.FillShape(Circle(x + d.S(4), y + d.S(5), r), Solid(Hex(0x000000, 0.3f)), d.S(8));
  c.FillShape(Circle(x, y, r), Solid(Hex(0x3a2a1c)));
  c.FillShape(Circle(x, y, r * 0.85f),
              Radial(x - r * 0.3f, y - r * 0.3f, r, Hex(0xfffdf6), Hex(0xe4dccb)));
  for (int i = 0; i < 12; ++i) {
    // Twelve ticks, 30 degrees apart, each from 0.68 to 0.76 of the radius.
    const float a = i * kPi / 6;
    c.FillShape(Capsule(x + std::cos(a) * r * 0.68f, y + std::sin(a) * r * 0.68f,
                        x + std::cos(a) * r * 0.76f, y + std::sin(a) * r * 0.76f, d.S(1.4f)),
                Solid(Hex(0x3a2a1c)));
  }
  // The hands point at fixed angles; nothing here reads a time.
  c.FillShape(Capsule(x, y, x + r * 0.35f, y - r * 0.3f, d.S(2.2f)), Solid(Hex(0x222222)));
  c.FillShape(Capsule(x, y, x - r * 0.1f, y - r * 0.62f, d.S(1.6f)), Solid(Hex(0x222222)));
  c.FillShape(Circle(x, y, d.S(3)), Solid(Hex(0xa03030)));
}

// Takes RoomPicture's Rng; the books are the only random part of the room, so the seed changes
// only them.
void RoomBookshelf(Canvas& c, const Design& d, Rng& rng) {
  c.FillShape(RoundRect(d.X(66), d.Y(256), d.X(310), d.Y(606), d.S(4)), Solid(Hex(0x000000, 0.35f)),
              d.S(14));
  c.FillShape(RoundRect(d.X(60), d.Y(250), d.X(300), d.Y(600), d.S(3)),
              Linear(d.X(60), 0, Hex(0x6b4328), d.X(300), 0, Hex(0x4a2d1a)));
  c.FillShape(RoundRect(d.X(74), d.Y(264), d.X(286), d.Y(588), 0), Solid(Hex(0x2e1c10)));
  const Rgba bookColours[] = {Hex(0x8e2c2c), Hex(0x2c5e8e), Hex(0x3f7a3a), Hex(0xc9a227),
                              Hex(0x6a3d8a), Hex(0xd0d0c0), Hex(0x2a2a2a), Hex(0xb5651d)};
  // The lower edge of each row of books; the last, 588, is the cabinet's inner bottom, which gets
  // no board.
  const float shelves[] = {340, 430, 520, 588};
  float previousTop = 264;
  for (float shelf : shelves) {
    float x = 80;
    // Books run from x 80 until a left edge reaches 270, so the last one can start close to the
    // side.
    while (x < 270) {
      const float bw = static_cast<float>(rng.Range(10, 24));
      // A book is 60 % to 92 % of the row's clear height; for the first row that is 340 - 264 - 10
      // = 66, so about 40 to 61.
      const float bh = static_cast<float>(rng.Range(0.6, 0.92)) * (shelf - previousTop - 10);
      // The width is drawn before the gap test, so a gap is as wide as the book it replaces.
      if (rng.Below(9) == 0) {  // a gap now and then
        x += bw;
        continue;
      }
      const Rgba colour = bookColours[rng.Below(8)];
      // Cuts the last book at 280, inside the cabinet's inner edge at 286.
      const float right = std::min(x + bw, 280.0f);
      c.FillShape(RoundRect(d.X(x), d.Y(shelf - bh), d.X(right), d.Y(shelf), d.S(1.5f)),
                  Linear(d.X(x), 0, Shade(colour, 1.15f), d.X(right), 0, Shade(colour, 0.7f)));
      c.FillShape(
          RoundRect(d.X(x + 2), d.Y(shelf - bh * 0.8f), d.X(right - 2), d.Y(shelf - bh * 0.75f), 0),
          Solid(Hex(0xf0e0a0, 0.5f)));
      // One unit of space separates neighbouring books.
      x = right + 1;
    }
    // Only the three upper rows get a board under them.
    if (shelf < 588) {
      c.FillShape(RoundRect(d.X(74), d.Y(shelf), d.X(286), d.Y(shelf + 10), 0),
                  Linear(0, d.Y(shelf), Hex(0x7a5232), 0, d.Y(shelf + 10), Hex(0x4a2d1a)));
    }
    // The next row's height is measured from below this 10-unit board.
    previousTop = shelf + 10;
  }
  // A small globe on top.
  c.FillShape(RoundRect(d.X(176), d.Y(238), d.X(204), d.Y(250), d.S(2)), Solid(Hex(0x3a2a1c)));
  c.FillShape(Circle(d.X(190), d.Y(212), d.S(24)),
              Radial(d.X(182), d.Y(204), d.S(30), Hex(0x7fc1e8), Hex(0x2a6a9a)));
  c.FillShape(
      Intersect(Ellipse(d.X(184), d.Y(206), d.S(10), d.S(14)), Circle(d.X(190), d.Y(212), d.S(24))),
      Solid(Hex(0x6aa04a)));
  c.FillShape(
      Intersect(Ellipse(d.X(202), d.Y(222), d.S(8), d.S(6)), Circle(d.X(190), d.Y(212), d.S(24))),
      Solid(Hex(0x6aa04a)));
}

// Two legs, an apron and the top, then five flowers, the vase and a closed book lying on the top.
void RoomTable(Canvas& c, const Design& d) {
  c.FillShape(Ellipse(d.X(560), d.Y(648), d.X(200), d.Y(18)), Solid(Hex(0x000000, 0.35f)), d.S(20));
  const Rgba wood = Hex(0x9a6438);
  for (float x : {424.0f, 680.0f})
    c.FillShape(RoundRect(d.X(x), d.Y(500), d.X(x + 16), d.Y(642), d.S(3)),
                Linear(d.X(x), 0, Shade(wood, 1.1f), d.X(x + 16), 0, Shade(wood, 0.6f)));
  c.FillShape(RoundRect(d.X(412), d.Y(488), d.X(708), d.Y(512), d.S(2)), Solid(Shade(wood, 0.7f)));
  c.FillShape(RoundRect(d.X(396), d.Y(468), d.X(724), d.Y(492), d.S(6)),
              Linear(0, d.Y(468), Shade(wood, 1.2f), 0, d.Y(492), Shade(wood, 0.8f)));
  // A vase of flowers and a closed book.
  for (int i = 0; i < 5; ++i) {
    // Stems fan out from the vase's neck at (520, 430) to heads at x 500 to 540, whose heights
    // alternate between 360 and 374.
    const float tx = d.X(500 + i * 10), ty = d.Y(360 + (i % 2) * 14);
    c.FillShape(Capsule(d.X(520), d.Y(430), tx, ty, d.S(1.6f)), Solid(Hex(0x3f7a3a)));
    const Rgba petal = i % 2 ? Hex(0xf4d35e) : Hex(0xe05a6a);
    c.FillShape(Star(tx, ty, d.S(11), d.S(5), 5, static_cast<float>(i)), Solid(petal));
    c.FillShape(Circle(tx, ty, d.S(3.5f)), Solid(Hex(0x7a4a1a)));
  }
  // The vase is drawn after the stems, so it covers their lower ends.
  c.FillShape(Union(Ellipse(d.X(520), d.Y(444), d.X(24), d.Y(26)),
                    RoundRect(d.X(510), d.Y(410), d.X(530), d.Y(430), d.S(3))),
              Linear(d.X(496), 0, Hex(0x5b8fcf), d.X(544), 0, Hex(0x23497a)));
  c.FillShape(Ellipse(d.X(512), d.Y(436), d.X(6), d.Y(12)), Solid(Hex(0xffffff, 0.35f)), d.S(4));
  c.FillShape(RoundRect(d.X(600), d.Y(452), d.X(684), d.Y(468), d.S(2)), Solid(Hex(0x2c5e8e)));
  c.FillShape(RoundRect(d.X(604), d.Y(455), d.X(684), d.Y(465), 0), Solid(Hex(0xf3ead8)));
}

// A red oval with two thin rings cut as differences of ellipses, and a small oval at its centre.
void RoomRug(Canvas& c, const Design& d) {
  const float x = d.X(520), y = d.Y(700);
  c.FillShape(Ellipse(x, y, d.X(330), d.Y(56)), Solid(Hex(0x8a2b2b)));
  c.FillShape(Subtract(Ellipse(x, y, d.X(300), d.Y(46)), Ellipse(x, y, d.X(286), d.Y(40))),
              Solid(Hex(0xe0b050, 0.8f)));
  c.FillShape(Subtract(Ellipse(x, y, d.X(200), d.Y(28)), Ellipse(x, y, d.X(190), d.Y(24))),
              Solid(Hex(0xe0b050, 0.6f)));
  c.FillShape(Ellipse(x, y, d.X(60), d.Y(9)), Solid(Hex(0xe0b050, 0.6f)));
}

// A standing lamp at design x 955: a glow of radius 220 fading to no alpha, then its base, pole
// and shade.
void RoomLamp(Canvas& c, const Design& d) {
  const float x = d.X(955);
  c.FillShape(Circle(x, d.Y(270), d.S(220)),
              Radial(x, d.Y(270), d.S(220), Hex(0xffe6a0, 0.35f), Hex(0xffe6a0, 0)));
  c.FillShape(Ellipse(x, d.Y(694), d.X(48), d.Y(10)), Solid(Hex(0x000000, 0.35f)), d.S(8));
  c.FillShape(Ellipse(x, d.Y(688), d.X(36), d.Y(8)), Solid(Hex(0x2a2a2a)));
  c.FillShape(Capsule(x, d.Y(290), x, d.Y(686), d.S(4)),
              Linear(x - d.S(4), 0, Hex(0x9a9a9a), x + d.S(4), 0, Hex(0x3a3a3a)));
  c.FillShape(Polygon({x - d.X(52), d.Y(300), x + d.X(52), d.Y(300), x + d.X(30), d.Y(226),
                       x - d.X(30), d.Y(226)}),
              Linear(0, d.Y(226), Hex(0xfff3d0), 0, d.Y(300), Hex(0xe8c98a)));
}

}  // namespace

// Draws the room back to front, each layer covering the ones before it, then the vignette over
// all.
Canvas RoomPicture(const AssetArgs& args) {
  Canvas c = SizedCanvas(args);
  // The seed, default 1, reaches only the bookshelf.
  Rng rng(static_cast<uint64_t>(args.Int("seed", 1, 0, 1 << 30)));
  const Design d = DesignOf(c);
  RoomWall(c, d);
  RoomFloor(c, d);
  RoomWindow(c, d);
  RoomPainting(c, d);
  RoomClock(c, d);
  RoomBookshelf(c, d, rng);
  RoomRug(c, d);
  RoomTable(c, d);
  RoomLamp(c, d);
  Vignette(c, 0.45f);
  return c;
}

// ---- a night sky ----

Canvas NightSkyPicture(const AssetArgs& args) {
  // Builds a night sky: a three-colour gradient, a faint band of stars, random stars, a shooting
  // star, the moon, hills, trees and a lit cottage.
  Canvas c = SizedCanvas(args);
  const int starCount = args.Int("stars", 350, 0, 20000);
  const uint32_t seed = static_cast<uint32_t>(args.Int("seed", 1, 0, 1 << 30));
  Rng rng(seed);
  const Design d = DesignOf(c);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());

  const Rgba top = Hex(0x040818), middle = Hex(0x17204a), horizon = Hex(0x4a3462);
  // Top to middle over the upper 55 % of the height, middle to horizon over the rest; at y = 0.55
  // h the colour is exactly the middle one.
  c.Fill([=](float, float y) {
    const float t = y / h;
    return t < 0.55f ? Mix(top, middle, t / 0.55f) : Mix(middle, horizon, (t - 0.55f) / 0.45f);
  });
  // A faint band of distant stars across the sky.
  c.Fill([=](float x, float y) {
    // along and across are coordinates along the unit direction (0.8, 0.6) and its normal; the
    // band's centre lies where across is 0.
    const float along = (x * 0.8f + y * 0.6f), across = (-x * 0.6f + y * 0.8f) - d.S(120);
    // A Gaussian falloff: at S(110) from the centre line the band keeps e^-1, about 37 %.
    const float band = std::exp(-(across * across) / (d.S(110) * d.S(110)));
    const float cloud = Fbm(along / d.S(90), across / d.S(70), seed, 4);
    return Rgba{0.75f, 0.8f, 1.0f, 0.22f * band * cloud};
  });
  for (int i = 0; i < starCount; ++i) {
    // Stars stay in the upper 80 % of the height, above where the hills rise.
    const float x = static_cast<float>(rng.Range(0, w)),
                y = static_cast<float>(rng.Range(0, h * 0.8));
    const float bright = static_cast<float>(rng.Range(0.35, 1.0));
    const Rgba tint = Mix(Hex(0xffffff), rng.Below(2) ? Hex(0xbcd0ff) : Hex(0xffe2b8), 0.5f);
    // One star in fourteen gets a glow of four times its radius and two crossed spikes ten radii
    // long.
    if (rng.Below(14) == 0) {
      const float r = d.S(static_cast<float>(rng.Range(1.4, 2.4)));
      c.FillShape(Circle(x, y, r * 4), Radial(x, y, r * 4, Fade(tint, 0.35f), Fade(tint, 0)));
      c.FillShape(Capsule(x - r * 5, y, x + r * 5, y, d.S(0.5f)), Solid(Fade(tint, 0.45f)), 1.5f);
      c.FillShape(Capsule(x, y - r * 5, x, y + r * 5, d.S(0.5f)), Solid(Fade(tint, 0.45f)), 1.5f);
      c.FillShape(Circle(x, y, r), Solid(tint));
    } else {
      c.FillShape(Circle(x, y, d.S(static_cast<float>(rng.Range(0.5, 1.3)))),
                  Solid(Fade(tint, bright)));
    }
  }
  // A shooting star.
  c.FillShape(Capsule(d.X(220), d.Y(90), d.X(340), d.Y(150), d.S(1.2f)),
              Linear(d.X(220), d.Y(90), Hex(0xffffff, 0), d.X(340), d.Y(150), Hex(0xffffff, 0.9f)));
  // The moon, its glow and its seas.
  const float mx = d.X(800), my = d.Y(150), mr = d.S(46);
  // A glow of 3.2 moon radii that fades to no alpha.
  c.FillShape(Circle(mx, my, mr * 3.2f),
              Radial(mx, my, mr * 3.2f, Hex(0xfff6d8, 0.3f), Hex(0xfff6d8, 0)));
  const Shape moon = Circle(mx, my, mr);
  c.FillShape(moon, Radial(mx - mr * 0.4f, my - mr * 0.4f, mr * 2, Hex(0xfffbea), Hex(0xd8cfa8)));
  // Each sea is its x offset, y offset and radius as fractions of the moon's radius.
  const float seas[][3] = {
      {-0.3f, -0.2f, 0.28f}, {0.25f, 0.1f, 0.22f}, {-0.05f, 0.4f, 0.18f}, {0.35f, -0.4f, 0.12f}};
  // Clipped to the moon so that no sea spills past its edge.
  for (const auto& s : seas)
    c.FillShape(Intersect(Circle(mx + s[0] * mr, my + s[1] * mr, s[2] * mr), moon),
                Solid(Hex(0x8a8266, 0.28f)), d.S(4));
  // Two lines of hills, trees and a lit cottage.
  auto backHill = [=](float x) {
    // Around design y 560, a sine of amplitude 40 plus noise; seed + 1 and seed + 2 give the two
    // hills noise that differs from the star band's.
    return d.Y(560) + d.S(40) * std::sin(x / d.X(170)) +
           d.S(40) * Fbm(x / d.X(90), 0.5f, seed + 1, 3);
  };
  auto frontHill = [=](float x) {
    return d.Y(640) + d.S(30) * std::sin(x / d.X(110) + 1) +
           d.S(30) * Fbm(x / d.X(70), 1.5f, seed + 2, 3);
  };
  // Each hill is filled from its curve down to the bottom of the canvas over the full width; the
  // front one is drawn second and covers the back one.
  c.FillShape(BelowCurve(backHill, 0, w, h), Solid(Hex(0x1c1d3c)));
  c.FillShape(BelowCurve(frontHill, 0, w, h), Solid(Hex(0x0b0c1b)));
  // The cottage's base is 8 below the front hill at its x, so it sits sunk into the slope.
  const float houseX = d.X(260), houseY = frontHill(houseX) + d.S(8);
  c.FillShape(Circle(houseX, houseY - d.S(30), d.S(70)),
              Radial(houseX, houseY - d.S(30), d.S(70), Hex(0xffc860, 0.25f), Hex(0xffc860, 0)));
  c.FillShape(RoundRect(houseX - d.S(40), houseY - d.S(50), houseX + d.S(40), houseY, 0),
              Solid(Hex(0x090a14)));
  c.FillShape(Polygon({houseX - d.S(50), houseY - d.S(48), houseX + d.S(50), houseY - d.S(48),
                       houseX, houseY - d.S(90)}),
              Solid(Hex(0x090a14)));
  c.FillShape(RoundRect(houseX - d.S(22), houseY - d.S(38), houseX - d.S(6), houseY - d.S(22), 0),
              Solid(Hex(0xffd36b)));
  c.FillShape(RoundRect(houseX + d.S(6), houseY - d.S(38), houseX + d.S(22), houseY - d.S(22), 0),
              Solid(Hex(0xffd36b)));
  for (int i = 0; i < 18; ++i) {
    const float x = static_cast<float>(rng.Range(0, w));
    // A tree too close to the cottage is skipped rather than redrawn elsewhere, so fewer than 18
    // trees may appear.
    if (std::fabs(x - houseX) < d.S(70)) continue;
    const float base = frontHill(x) + d.S(10), height = d.S(static_cast<float>(rng.Range(50, 120)));
    for (int tier = 0; tier < 3; ++tier) {
      // Three stacked triangles, each 28 % of the height higher; half widths are 0.30, 0.23 and
      // 0.16 of the height.
      const float ty = base - height * tier * 0.28f, half = height * (0.3f - tier * 0.07f);
      c.FillShape(Polygon({x - half, ty, x + half, ty, x, ty - height * 0.45f}),
                  Solid(Hex(0x05060d)));
    }
  }
  return c;
}


// ---- the harbour of Saltmarrow at dusk ----
// Design coordinates: the horizon at y 440 with the sun half set on it at x 740; the town
// climbs the left edge above its quay (lanterns on posts at x 118 and 318, their flames at
// y 452 and 462); the lighthouse stands on its rocks at x 880, its lamp at y 244; the gull's
// rock at the lower right (its top at y 628 between x 890 and 980). The menu's board stands
// in the middle (x 362 to 662, y 164 to 620).

namespace {

// Design y of the horizon, shared by the sky, the sea and the sun.
constexpr float kHorizon = 440;
// Design x of the sun, also where the sun's path on the water is centred.
constexpr float kSunX = 740;

// Six colour stops split 0 to 1 into five even segments; t = 0.5 gives at = 2.5, halfway between
// stops 2 and 3.
Rgba DuskSky(float t) {  // t: 0 at the top, 1 at the horizon
  const Rgba stops[] = {Hex(0x161c44), Hex(0x3a2f66), Hex(0x7a4a78), Hex(0xd8705e),
                        Hex(0xf7b06a), Hex(0xffd690)};
  const float at = std::clamp(t, 0.0f, 1.0f) * 5;
  // At t = 1, at is 5; capping i at 4 blends stops 4 and 5 with weight 1, so the last stop is
  // reached without reading past the array.
  const int i = std::min(4, static_cast<int>(at));
  return Mix(stops[i], stops[i + 1], at - i);
}

void HarbourSky(Canvas& c, const Design& d, uint32_t seed) {
  const float w = static_cast<float>(c.Width());
  // The sky fills the whole canvas; below the horizon t exceeds 1, clamps to the last stop, and
  // the sea later covers it.
  c.Fill([=](float, float y) { return DuskSky(y / d.Y(kHorizon)); });
  // The sun's haze, wide and low.
  c.Fill([=](float x, float y) {
    // An ellipse 520 wide and 260 high around the sun: a is 1 at its centre and 0 on its rim, and
    // the alpha is 0.55 times a squared.
    const float u = (x - d.X(kSunX)) / d.X(520), v = (y - d.Y(kHorizon)) / d.Y(260);
    const float a = std::clamp(1 - std::sqrt(u * u + v * v), 0.0f, 1.0f);
    return Fade(Hex(0xffd898), 0.55f * a * a);
  });
  // Long clouds: dark undersides lit pink and gold from below.
  for (int i = 0; i < 7; ++i) {
    // Seven clouds from design y 90 downward, about 42 apart; their x and sizes come from the
    // hash, so they never change with the seed.
    const float cy = d.Y(90 + i * 42 + 20 * Hash01(i, 3)), cx = d.X(1024 * Hash01(i, 5));
    const float rx = d.X(160 + 180 * Hash01(i, 7)), ry = d.Y(9 + 8 * Hash01(i, 9));
    // Clouds lower in the sky get more light: one at y 90 gets 90 / 440 x 1.3 - 0.1, about 0.17;
    // from about y 372 down it is fully lit.
    const float lit = std::clamp((cy / d.Y(kHorizon)) * 1.3f - 0.1f, 0.0f, 1.0f);
    const Rgba body = Mix(Hex(0x2e2650, 0.85f), Hex(0x8a4a66, 0.8f), lit);
    const Rgba rim = Mix(Hex(0xc86a80, 0.8f), Hex(0xffc07a, 0.9f), lit);
    const Shape cloud{[=](float x, float y) {
                        const float n = Fbm(x / d.X(60), y / d.Y(14), seed + i, 3);
                        const float u = (x - cx) / rx, v = (y - cy) / ry;
                        // The noisy ellipse's boundary in units of ry, scaled back by ry so the
                        // edge width of 3 stays about 3 pixels; noise widens each cloud unevenly.
                        return (std::sqrt(u * u + v * v) - 0.6f - 0.6f * n) * ry;
                      },
                      {cx - rx * 1.3f, cy - ry * 1.4f, cx + rx * 1.3f, cy + ry * 1.4f}};
    // The colour runs from the body at the top to the rim below, lighting the undersides.
    c.FillShape(cloud, Linear(0, cy - ry, body, 0, cy + ry * 1.2f, rim), 3);
  }
  // The first stars, high up.
  Rng rng(seed);
  for (int i = 0; i < 70; ++i) {
    const float x = static_cast<float>(rng.Range(0, w)), y = static_cast<float>(rng.Range(0, 1));
    // Squaring y crowds the stars toward the top, and the alpha factor 1 - y fades the lower ones.
    const float yy = d.Y(180) * y * y;
    c.FillShape(Circle(x, yy, d.S(static_cast<float>(rng.Range(0.5, 1.2)))),
                Solid(Hex(0xfff6e0, static_cast<float>(rng.Range(0.3, 0.9)) * (1 - y))));
  }
  // The sun, half set.
  const float sx = d.X(kSunX), sy = d.Y(kHorizon + 4), sr = d.S(40);
  c.FillShape(Circle(sx, sy, sr * 2.4f), Radial(sx, sy, sr * 2.4f, Hex(0xfff0b0, 0.6f), Hex(0xffc070, 0)));
  c.FillShape(Circle(sx, sy, sr), Radial(sx, sy - sr * 0.3f, sr, Hex(0xfffbe0), Hex(0xffc860)));
  // The far headland behind the lighthouse and a low shore on the left.
  c.FillShape(BelowCurve([=](float x) {
                // A ramp over x 640 to 880 raises the headland from 6 to 34 units above the
                // horizon; it keeps full height from the lighthouse's x on.
                return d.Y(kHorizon - 34) + d.Y(28) * (1 - std::clamp((x - d.X(640)) / d.X(240), 0.0f, 1.0f)) +
                       d.S(8) * Fbm(x / d.X(40), 0.3f, seed + 11, 3);
              },
              d.X(640), w, d.Y(kHorizon + 1)),
              Solid(Hex(0x4a3258)));
  c.FillShape(BelowCurve([=](float x) {
                // The shore lies 10 units above the horizon and sinks by 12 between x 300 and 500,
                // sloping into the water.
                return d.Y(kHorizon - 10) + d.S(5) * Fbm(x / d.X(30), 0.7f, seed + 12, 3) +
                       d.Y(12) * std::clamp((x - d.X(300)) / d.X(200), 0.0f, 1.0f);
              },
              0, d.X(500), d.Y(kHorizon + 1)),
              Solid(Hex(0x5a3a5e)));
}

// Water from the horizon down, then the sun's path of gold strokes and faint swell lines.
void HarbourSea(Canvas& c, const Design& d, uint32_t seed) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float top = d.Y(kHorizon);
  c.FillShape(RoundRect(0, top, w, h, 0), [=](float x, float y) {
    const float t = (y - top) / (h - top);
    // The sky mirrored, darker and bluer with depth.
    Rgba water = Mix(Shade(DuskSky(1 - t * 1.6f), 0.8f), Hex(0x14223a), std::min(1.0f, t * 1.3f));
    // The noise's vertical scale grows from 3 to 13 units with depth, so ripples are finer near
    // the horizon.
    const float ripple = Fbm(x / d.X(90), (y - top) / d.Y(3 + 10 * t), seed + 21, 3);
    return Shade(water, 0.85f + 0.3f * ripple);
  });
  // The sun's path: broken gold strokes under the sun, wider as they come near.
  Rng rng(seed + 1);
  // Squaring t puts more strokes near the horizon; the spread grows from 30 to 180 units, so the
  // path widens toward the viewer.
  for (int i = 0; i < 260; ++i) {
    const float t = static_cast<float>(rng.Unit());
    const float y = top + d.Y(4) + t * t * (h - top - d.Y(10));
    const float spread = d.X(30 + 150 * t);
    const float x = d.X(kSunX) + static_cast<float>(rng.Range(-1, 1)) * spread * (0.4f + 0.6f * static_cast<float>(rng.Unit()));
    const float len = d.X(6 + 30 * t) * static_cast<float>(rng.Range(0.5, 1.2));
    // Strokes fade with depth and with distance from the sun's axis; one fully out at the side
    // gets 0 or less and is skipped.
    const float fade = (1 - t * 0.7f) * (1 - std::fabs(x - d.X(kSunX)) / (spread * 1.1f + 1));
    if (fade <= 0) continue;
    c.FillShape(Capsule(x - len, y, x + len, y, d.S(0.8f + 1.6f * t)),
                Solid(Hex(0xffd88a, 0.75f * fade)), 1.5f);
  }
  // Faint swell lines.
  for (int i = 0; i < 90; ++i) {
    const float t = static_cast<float>(rng.Unit());
    const float y = top + d.Y(8) + t * (h - top);
    const float x = static_cast<float>(rng.Range(0, w)), len = d.X(20 + 60 * t);
    c.FillShape(Capsule(x - len, y, x + len, y, d.S(0.7f + t)), Solid(Hex(0xc8b0d8, 0.12f)), 2);
  }
}

// Takes design units and scales each coordinate as it draws; the roof is 0.45 of the height, and
// the hash of seed puts a chimney on about 60 % of houses.
void HarbourHouse(Canvas& c, const Design& d, float x0, float base, float width, float height,
                  Rgba wall, int seed) {
  const float x1 = x0 + width, top = base - height, roof = height * 0.45f;
  c.FillShape(RoundRect(d.X(x0), d.Y(top), d.X(x1), d.Y(base), 0),
              Linear(d.X(x0), 0, Shade(wall, 0.8f), d.X(x1), 0, Shade(wall, 1.15f)));
  c.FillShape(Polygon({d.X(x0 - 5), d.Y(top + 1), d.X(x1 + 5), d.Y(top + 1), d.X((x0 + x1) / 2),
                       d.Y(top - roof)}),
              Linear(0, d.Y(top - roof), Hex(0x5a3040), 0, d.Y(top), Hex(0x2a1a2e)));
  // The roof's sunlit edge.
  c.FillShape(Capsule(d.X((x0 + x1) / 2), d.Y(top - roof), d.X(x1 + 5), d.Y(top + 1), d.S(1.2f)),
              Solid(Hex(0xffb080, 0.7f)));
  if (Hash01(seed, 1) < 0.6f)
    c.FillShape(RoundRect(d.X(x0 + width * 0.7f), d.Y(top - roof * 0.9f), d.X(x0 + width * 0.8f),
                          d.Y(top - roof * 0.3f), 0),
                Solid(Hex(0x3a2434)));
  // Windows: most lit, warm, with a glow about them.
  const int cols = std::max(1, static_cast<int>(width / 18)), rows = std::max(1, static_cast<int>(height / 22));
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k) {
      const float wx = x0 + (k + 0.5f) * width / cols, wy = top + (r + 0.4f) * height / rows;
      // About 70 % of windows are lit, decided by the hash so a house always looks the same.
      const bool lit = Hash01(seed * 7 + r, k) < 0.7f;
      if (lit)
        c.FillShape(Circle(d.X(wx), d.Y(wy), d.S(13)),
                    Radial(d.X(wx), d.Y(wy), d.S(13), Hex(0xffc860, 0.35f), Hex(0xffc860, 0)));
      c.FillShape(RoundRect(d.X(wx - 4), d.Y(wy - 6), d.X(wx + 4), d.Y(wy + 5), d.S(1)),
                  lit ? Linear(0, d.Y(wy - 6), Hex(0xfff0a8), 0, d.Y(wy + 5), Hex(0xf0a040))
                      : Solid(Hex(0x1e1628)));
    }
}

// The hill's edge is y = 300 + 230 (x / 380)^1.6: 300 at the left edge, 530 at x 380.
void HarbourTown(Canvas& c, const Design& d) {
  // The hill the town stands on.
  c.FillShape(BelowCurve([=](float x) { return d.Y(300) + d.Y(230) * std::pow(x / d.X(380), 1.6f); },
                         0, d.X(380), d.Y(560)),
              Linear(0, d.Y(300), Hex(0x3a2a48), 0, d.Y(560), Hex(0x1e1a30)));
  // A church spire at the top of the town.
  c.FillShape(RoundRect(d.X(40), d.Y(250), d.X(70), d.Y(330), 0), Solid(Hex(0x4a3a5c)));
  c.FillShape(Polygon({d.X(36), d.Y(252), d.X(74), d.Y(252), d.X(55), d.Y(170)}),
              Linear(d.X(36), 0, Hex(0x2a1e36), d.X(74), 0, Hex(0x6a4a62)));
  c.FillShape(Circle(d.X(55), d.Y(280), d.S(7)), Solid(Hex(0xffe6a0)));
  c.FillShape(Circle(d.X(55), d.Y(280), d.S(18)),
              Radial(d.X(55), d.Y(280), d.S(18), Hex(0xffd070, 0.4f), Hex(0xffd070, 0)));
  // Rows of houses, back to front, each lower and larger.
  const Rgba walls[] = {Hex(0x6a5a7a), Hex(0x8a6a6a), Hex(0x5a6a86), Hex(0x9a7a5a), Hex(0x7a5a70)};
  // One counter numbers every house across all rows, so each gets its own hash values and a wall
  // colour from seed mod 5.
  int seed = 1;
  for (int row = 0; row < 3; ++row) {
    // Rows sit at bases 360, 422 and 484 with sizes 1, 1.25 and 1.5; later rows are drawn over
    // earlier ones and so stand in front.
    const float base = 360 + row * 62.0f, size = 1 + row * 0.25f;
    float x = -10 + row * 12.0f;
    const float rowEnd = 200 + row * 70.0f;
    // A house starts whenever x is still before the row's end, so the last one may extend past it.
    while (x < rowEnd) {
      const float width = (40 + 26 * Hash01(seed, 2)) * size, height = (38 + 24 * Hash01(seed, 4)) * size;
      HarbourHouse(c, d, x, base + 8 * Hash01(seed, 6), width, height, walls[seed % 5], seed);
      x += width + 2;
      ++seed;
    }
  }
}

void HarbourQuay(Canvas& c, const Design& d) {
  // The quay's stone wall and its walk, from the left edge into the water.
  const Shape walk = Polygon({0, d.Y(520), d.X(360), d.Y(536), d.X(372), d.Y(548), 0, d.Y(548)});
  c.FillShape(walk, Linear(0, d.Y(520), Hex(0x8a7080), 0, d.Y(548), Hex(0x5a4a5a)));
  c.FillShape(RoundRect(0, d.Y(548), d.X(372), d.Y(620), 0), [=](float x, float y) {
    // Courses of stone 14 high, every other one shifted half a block of 36; joints under 1.5 units
    // are darkened and the stones darken by up to 30 % toward the water.
    const int row = static_cast<int>((y - d.Y(548)) / d.Y(14));
    const float shift = row % 2 ? d.X(18) : 0;
    const float u = std::fmod(x + shift, d.X(36)), v = std::fmod(y - d.Y(548), d.Y(14));
    const float tone = 0.75f + 0.3f * Hash01(row, static_cast<int>((x + shift) / d.X(36)));
    Rgba stone = Shade(Hex(0x4a3c52), tone * (1 - 0.3f * (y - d.Y(548)) / d.Y(72)));
    if (u < d.X(1.5f) || v < d.Y(1.5f)) stone = Shade(stone, 0.6f);
    return stone;
  });
  // Its reflection and the wet line.
  c.FillShape(RoundRect(0, d.Y(620), d.X(372), d.Y(660), 0),
              Linear(0, d.Y(620), Hex(0x1a1424, 0.55f), 0, d.Y(660), Hex(0x1a1424, 0)));
  c.FillShape(RoundRect(0, d.Y(616), d.X(372), d.Y(621), 0), Solid(Hex(0x1a2a30, 0.8f)));
  // Bollards with ropes.
  for (float bx : {70.0f, 236.0f}) {
    c.FillShape(RoundRect(d.X(bx - 7), d.Y(516), d.X(bx + 7), d.Y(536), d.S(3)),
                Linear(d.X(bx - 7), 0, Hex(0x3a2a30), d.X(bx + 7), 0, Hex(0x6a5060)));
    c.FillShape(Ellipse(d.X(bx), d.Y(516), d.X(10), d.Y(4)), Solid(Hex(0x7a6070)));
  }
  // The lantern posts (their flames glow on their own above the picture).
  for (float lx : {118.0f, 318.0f}) {
    // The left lantern stands 10 units higher than the right one.
    const float top = lx < 200 ? 446 : 456;
    c.FillShape(Ellipse(d.X(lx), d.Y(top + 10), d.X(70), d.Y(60)),
                Radial(d.X(lx), d.Y(top + 10), d.X(70), Hex(0xffc860, 0.25f), Hex(0xffc860, 0)));
    // The post runs from below the lamp down to the walk at 534.
    c.FillShape(RoundRect(d.X(lx - 2.5f), d.Y(top + 10), d.X(lx + 2.5f), d.Y(534), 0), Solid(Hex(0x231a26)));
    c.FillShape(RoundRect(d.X(lx - 8), d.Y(top - 4), d.X(lx + 8), d.Y(top + 14), d.S(2)), Solid(Hex(0x231a26)));
    c.FillShape(RoundRect(d.X(lx - 5.5f), d.Y(top - 1), d.X(lx + 5.5f), d.Y(top + 11), d.S(1)),
                Linear(0, d.Y(top), Hex(0xfff4c0), 0, d.Y(top + 11), Hex(0xf0a040)));
    c.FillShape(Polygon({d.X(lx - 10), d.Y(top - 3), d.X(lx + 10), d.Y(top - 3), d.X(lx), d.Y(top - 11)}),
                Solid(Hex(0x231a26)));
    // Its light on the water below the quay.
    c.FillShape(Ellipse(d.X(lx + 10), d.Y(640), d.X(10), d.Y(22)), Solid(Hex(0xffc860, 0.25f)), d.S(8));
  }
  // A fishing boat moored at the quay's foot.
  const float bx = 150, by = 632;
  c.FillShape(Ellipse(d.X(bx), d.Y(by + 8), d.X(80), d.Y(8)), Solid(Hex(0x0a0a18, 0.4f)), d.S(6));
  c.FillShape(Polygon({d.X(bx - 78), d.Y(by - 18), d.X(bx + 80), d.Y(by - 20), d.X(bx + 60), d.Y(by + 4),
                       d.X(bx - 62), d.Y(by + 4)}),
              Linear(0, d.Y(by - 20), Hex(0x6a3a34), 0, d.Y(by + 4), Hex(0x2a1820)));
  c.FillShape(Capsule(d.X(bx - 78), d.Y(by - 18), d.X(bx + 80), d.Y(by - 20), d.S(2)), Solid(Hex(0xd8b090)));
  c.FillShape(Capsule(d.X(bx - 10), d.Y(by - 20), d.X(bx - 10), d.Y(by - 110), d.S(2)), Solid(Hex(0x3a2a2a)));
  c.FillShape(Polygon({d.X(bx - 6), d.Y(by - 104), d.X(bx + 46), d.Y(by - 30), d.X(bx - 6), d.Y(by - 30)}),
              Linear(d.X(bx - 6), 0, Hex(0xd89a7a), d.X(bx + 46), 0, Hex(0x9a5a5a)));
  // A thin half-transparent line from the hull down to 40 below the boat's waterline.
  c.FillShape(Capsule(d.X(bx - 40), d.Y(by - 8), d.X(bx - 40), d.Y(by + 40), d.S(1)), Solid(Hex(0x3a2a2a, 0.5f)));
}

// Rocks falling to the lower right, the gull's rock in front, a tower with bands and a lamp room,
// and a cottage at its foot.
void HarbourLighthouse(Canvas& c, const Design& d, uint32_t seed) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // The rocks it stands on, running down to the lower right corner.
  c.FillShape(BelowCurve([=](float x) {
                // A sine bump up to 60 units high across x 760 to 1024, plus noise.
                const float u = (x - d.X(760)) / d.X(264);
                return d.Y(470) - d.Y(60) * std::sin(std::clamp(u, 0.0f, 1.0f) * kPi * 0.8f) +
                       d.S(16) * Fbm(x / d.X(24), 2.5f, seed + 31, 3) +
                       std::max(0.0f, d.X(800) - x) * 5;
              },
              d.X(740), w, h),
              Linear(0, d.Y(420), Hex(0x4a3a4a), 0, d.Y(768), Hex(0x1a1424)));
  // The gull's rock in front.
  c.FillShape(BelowCurve([=](float x) {
                const float u = (x - d.X(860)) / d.X(150);
                // A parabola with its top at y 628 at x 860, eight times steeper on the left: it
                // lies 60 lower at x 1010 but already about 59 lower at x 807.
                return d.Y(628) + d.Y(60) * u * u * (u < 0 ? 8.0f : 1.0f) +
                       d.S(4) * Fbm(x / d.X(12), 4.5f, seed + 32, 2);
              },
              d.X(760), w, h),
              Linear(0, d.Y(620), Hex(0x6a5262), 0, d.Y(768), Hex(0x221a2a)));
  c.FillShape(Ellipse(d.X(930), d.Y(630), d.X(60), d.Y(5)), Solid(Hex(0xffb080, 0.35f)), d.S(4));
  // The tower: white with red bands, lit from the sunset on its left side.
  const float cx = 880, base = 430, top = 272;
  // The tower's half width in design units, growing linearly from 16 at y 272 to 28 at y 430.
  auto halfWidth = [](float y) { return 16 + (y - 272) / (430 - 272) * 12; };
  const Shape tower = Polygon({d.X(cx - halfWidth(top)), d.Y(top), d.X(cx + halfWidth(top)), d.Y(top),
                               d.X(cx + halfWidth(base)), d.Y(base), d.X(cx - halfWidth(base)), d.Y(base)});
  c.FillShape(tower, [=](float x, float y) {
    // Bands 32 units tall alternate, starting with the light paint at the top.
    const float band = std::fmod((y - d.Y(top)) / d.Y(32), 2.0f);
    const Rgba paint = band < 1 ? Hex(0xf0e2da) : Hex(0xb83a3a);
    // across runs from -1 at the left edge to 1 at the right; dividing y by d.Y(1) turns pixels
    // back into design units for halfWidth.
    const float across = (x - d.X(cx)) / d.X(halfWidth(y / d.Y(1)));
    // Shade goes from 1.05 on the left edge to 0.6 on the right, so the left side reads lit.
    return Shade(Mix(paint, Hex(0xffb080), 0.25f), 1.05f - 0.45f * (across + 1) / 2);
  });
  // The gallery, the lamp room and its cap.
  c.FillShape(RoundRect(d.X(cx - 26), d.Y(top - 6), d.X(cx + 26), d.Y(top + 2), d.S(1)), Solid(Hex(0x2a1e2a)));
  // Seven railings, 7.5 units apart, from 22.5 left of the centre to 22.5 right.
  for (int i = -3; i <= 3; ++i)
    c.FillShape(RoundRect(d.X(cx + i * 7.5f - 0.8f), d.Y(top - 16), d.X(cx + i * 7.5f + 0.8f), d.Y(top - 6), 0),
                Solid(Hex(0x2a1e2a)));
  c.FillShape(RoundRect(d.X(cx - 26), d.Y(top - 17), d.X(cx + 26), d.Y(top - 15), 0), Solid(Hex(0x2a1e2a)));
  c.FillShape(RoundRect(d.X(cx - 14), d.Y(top - 42), d.X(cx + 14), d.Y(top - 6), d.S(2)),
              Radial(d.X(cx), d.Y(top - 28), d.S(20), Hex(0xfffbe0), Hex(0xffc040)));
  for (float mx : {-5.0f, 5.0f})
    c.FillShape(RoundRect(d.X(cx + mx - 0.8f), d.Y(top - 42), d.X(cx + mx + 0.8f), d.Y(top - 6), 0),
                Solid(Hex(0x2a1e2a, 0.8f)));
  c.FillShape(Polygon({d.X(cx - 19), d.Y(top - 42), d.X(cx + 19), d.Y(top - 42), d.X(cx), d.Y(top - 62)}),
              Solid(Hex(0x3a2430)));
  c.FillShape(Circle(d.X(cx), d.Y(top - 64), d.S(3)), Solid(Hex(0x3a2430)));
  // A keeper's cottage at its foot, one window lit.
  c.FillShape(RoundRect(d.X(914), d.Y(402), d.X(978), d.Y(436), 0), Solid(Hex(0x8a7a8a)));
  c.FillShape(Polygon({d.X(908), d.Y(404), d.X(984), d.Y(404), d.X(946), d.Y(380)}), Solid(Hex(0x4a2a3a)));
  c.FillShape(RoundRect(d.X(936), d.Y(412), d.X(948), d.Y(424), d.S(1)), Solid(Hex(0xffd070)));
}

}  // namespace

// Draws the harbour in layers: sky, sea, town, quay, then the lighthouse, with an optional dimming
// and the vignette last.
Canvas HarbourPicture(const AssetArgs& args) {
  Canvas c = SizedCanvas(args);
  // The one seed feeds the sky, sea and lighthouse noise and their Rngs; the town and quay use
  // only hashes and do not change with it.
  const uint32_t seed = static_cast<uint32_t>(args.Int("seed", 1, 0, 1 << 30));
  const Design d = DesignOf(c);
  HarbourSky(c, d, seed);
  HarbourSea(c, d, seed);
  HarbourTown(c, d);
  HarbourQuay(c, d);
  HarbourLighthouse(c, d, seed);
  // "dim": the same harbour behind a dialog, darker so that the dialog stands forward.
  const float dim = static_cast<float>(args.Real("dim", 0, 0, 1));
  // A dim of 0 skips the overlay; at 1 the overlay is fully opaque and hides the whole scene,
  // leaving only the vignette on top of it.
  if (dim > 0) c.Fill(Solid(Hex(0x0a0818, dim)));
  Vignette(c, 0.45f);
  return c;
}

}  // namespace assetgen
