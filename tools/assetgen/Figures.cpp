// Whole figures in the portraits' manner: cloth modelled by a light from the upper left,
// folds laid in as soft darker strokes, sleeves, cuffs and hands.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Figures.h"

namespace assetgen {

namespace {

// Unpacks a 0xRRGGBB value into channels from 0 to 1, e.g. 0xd8962a gives red 216/255 ≈ 0.85,
// green 150/255 ≈ 0.59 and blue 42/255 ≈ 0.16.
Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Paint Modelled(Rgba base, float x0, float y0, float x1, float y1, uint32_t seed, float depth = 0.4f) {
  return [=](float x, float y) {
    const float t = std::clamp(((x - x0) / (x1 - x0)) * 0.75f + ((y - y0) / (y1 - y0)) * 0.25f, 0.f, 1.f);
    // The noise is subtracted from 0.5 and scaled by 0.08, so it only roughens the cloth slightly
    // around the light gradient.
    const float n = Fbm(x / 8 + y / 30, y / 6, seed, 2);
    return Shade(base, 1.2f - depth * t + 0.08f * (n - 0.5f));
  };
}

// skirt chooses which garment branch PaintFigure takes. It also picks the cuff colour in PaintArm.
struct Dress {
  Rgba coat, trim, legs, shoes, sleeve;
  bool skirt;
};

// kYsolde breaks out to the shared return below, so her dress is the one after the switch.
Dress DressOf(Who who) {
  switch (who) {
    case Who::kOdile: return {Hex(0xd8962a), Hex(0xf4ead2), Hex(0x6a3a1a), Hex(0x4a2a18), Hex(0xd8962a), true};
    case Who::kBastien: return {Hex(0x243e6a), Hex(0xc8a050), Hex(0x34343e), Hex(0x2a1a10), Hex(0x243e6a), false};
    case Who::kMilo: return {Hex(0x2f7a44), Hex(0xf2eee4), Hex(0x5a4430), Hex(0x3a2418), Hex(0x4a3a2e), false};
    case Who::kYsolde: break;
  }
  return {Hex(0x7a4a6a), Hex(0x4a6a5a), Hex(0x4a2e40), Hex(0x3a2418), Hex(0x7a4a6a), true};
}

// A soft fold: a darker stroke with a lit edge beside it.
void Fold(Canvas& c, const Shape& within, float x0, float y0, float x1, float y1, float u) {
  // The dark stroke is laid first, then a fainter light edge shifted 3 to 3.5u to the left, toward
  // the light. Both are intersected with `within`, so a fold never spills past its garment.
  c.FillShape(Intersect(within, Capsule(x0, y0, x1, y1, 1.6f * u)), Solid(Hex(0x1a0a04, 0.22f)), 2.5f * u);
  c.FillShape(Intersect(within, Capsule(x0 - 3 * u, y0, x1 - 3.5f * u, y1, 0.8f * u)), Solid(Hex(0xfff4e0, 0.14f)),
              1.5f * u);
}

// A hand: the palm, the thumb and a hint of the fingers, modelled like the face.
void PaintHand(Canvas& c, float x, float y, float u, float facing, Rgba skin) {
  // The second ellipse pushes the palm down and toward `facing`. The thumb sits on the opposite
  // side (x - facing·4u).
  const Shape palm = Union(Ellipse(x, y, 5.5f * u, 6.5f * u), Ellipse(x + facing * 1.5f * u, y + 4 * u, 4.8f * u, 4.5f * u));
  const Shape thumb = Capsule(x - facing * 4 * u, y - 2 * u, x - facing * 6 * u, y + 3 * u, 1.8f * u);
  // The grown copy is painted first and the skin over it, leaving a dark rim 0.9u wide as the
  // outline.
  c.FillShape(Grow(Union(palm, thumb), 0.9f * u), Solid(Hex(0x4a2418, 0.55f)), 0.8f * u);
  c.FillShape(Union(palm, thumb), Modelled(skin, x - 6 * u, y - 6 * u, x + 6 * u, y + 8 * u, 77, 0.3f), 0.8f * u);
  // k - 1 runs -1, 0, 1, so the three finger lines are 2.2u apart and centred on x.
  for (int k = 0; k < 3; ++k)
    c.FillShape(Capsule(x + (k - 1) * 2.2f * u, y + 5.5f * u, x + (k - 1) * 2.2f * u, y + 8.5f * u, 0.35f * u),
                Solid(Hex(0x7a3a28, 0.35f)), 0.5f * u);
}

// An arm in its sleeve from the shoulder by way of the elbow to the wrist.
void PaintArm(Canvas& c, float sx, float sy, float ex, float ey, float wx, float wy, float u, const Dress& d,
              float dim) {
  // dim darkens the whole arm: PaintFigure passes 0.72 for the back arm and 1.0 for the front.
  const Rgba sleeve = Shade(d.sleeve, dim);
  const Shape upper = Capsule(sx, sy, ex, ey, 8.5f * u), lower = Capsule(ex, ey, wx, wy, 7 * u);
  c.FillShape(Grow(Union(upper, lower), 1.2f * u), Solid(Hex(0x1e1008, 0.6f)), u);
  // The modelling box is padded 9u, just over the upper arm's 8.5u radius, so the gradient spans
  // the whole sleeve.
  const float x0 = std::min({sx, ex, wx}) - 9 * u, x1 = std::max({sx, ex, wx}) + 9 * u;
  c.FillShape(Union(upper, lower), Modelled(sleeve, x0, std::min(sy, wy), x1, std::max({sy, ey, wy}), 61, 0.45f), u);
  Fold(c, Union(upper, lower), ex - 3 * u, ey - 4 * u, ex + 3 * u, ey + 2 * u, u);
  // The cuff.
  const float dx = wx - ex, dy = wy - ey, len = std::max(1.f, std::hypot(dx, dy));
  // The cuff runs from 3u back along the forearm to the wrist. Skirted dresses use their trim
  // colour, the others the sleeve darkened to 0.7, and both are dimmed like the sleeve.
  c.FillShape(Capsule(wx - dx / len * 3 * u, wy - dy / len * 3 * u, wx, wy, 7.4f * u),
              Solid(Shade(d.skirt ? d.trim : Shade(d.sleeve, 0.7f), dim)), 0.8f * u);
}

// Gives the elbow and hand relative to the shoulder. f mirrors horizontally, and y grows downward,
// so kUp's hand ends 28u above the shoulder. For kForward with f = 1 and u = 1, the elbow is at
// (sx+16, sy+46) and the hand at (sx+56, sy+44).
void Bend(Reach r, float sx, float sy, float f, float u, float& ex, float& ey, float& hx, float& hy) {
  switch (r) {
    case Reach::kDown: ex = sx + f * 5 * u; ey = sy + 50 * u; hx = sx + f * 8 * u; hy = sy + 96 * u; break;
    case Reach::kForward: ex = sx + f * 16 * u; ey = sy + 46 * u; hx = sx + f * 56 * u; hy = sy + 44 * u; break;
    case Reach::kUp: ex = sx + f * 30 * u; ey = sy + 20 * u; hx = sx + f * 42 * u; hy = sy - 28 * u; break;
    case Reach::kHold: ex = sx + f * 8 * u; ey = sy + 48 * u; hx = sx + f * 34 * u; hy = sy + 62 * u; break;
  }
}

}  // namespace

// Painting order is the layering: ground shadow, back arm and hand, hair behind, legs and shoes,
// clothes, neck and head, front arm and hand. Moving a step changes what covers what. Only
// non-null outputs receive the front hand's point.
void PaintFigure(Canvas& c, const Figure& fig, float* handX, float* handY) {
  // A figure five and a half heads tall, the head as the portraits paint it.
  const float u = fig.height / 308, f = fig.facing, x = fig.x;
  // With feet = 400 and u = 1: head centre 122, shoulders 159, waist 231.
  const float cy = fig.feet - 278 * u, shoulders = cy + 37 * u, waist = shoulders + 72 * u;
  const float sw = 30 * u;
  const Dress d = DressOf(fig.who);
  const Rgba skin = SkinOf(fig.who);
  // The ground shadow always falls 14u to the right, away from the upper-left light, whichever way
  // the figure faces.
  c.FillShape(Ellipse(x + 14 * u, fig.feet, 46 * u, 8 * u), Solid(Hex(0x140804, 0.35f)), 8 * u);
  // The back arm, behind everything.
  float ex = 0, ey = 0, hx = 0, hy = 0;
  // The back shoulder is 25u from the centre, on the side away from facing. sy is also used for
  // the front shoulder.
  const float bsx = x - f * (sw - 5 * u), sy = shoulders + 6 * u;
  // Scaling f by -0.4 shortens the back arm's reach and turns it backward. A kForward hand then
  // lands 22.4u behind the shoulder instead of 56u ahead.
  Bend(fig.back, bsx, sy, -f * 0.4f, u, ex, ey, hx, hy);
  PaintArm(c, bsx, sy, ex, ey, hx, hy, u, d, 0.72f);
  // The hand centre is 5u below the wrist point, and its skin is darkened to match the dimmed
  // sleeve.
  PaintHand(c, hx, hy + 5 * u, u, -f, Shade(skin, 0.82f));
  PaintHairBehind(c, x, cy, u, fig.who);
  // Legs and shoes, or the skirt to the ankles.
  const Rgba ink = Hex(0x1e1008, 0.6f);
  for (float side : {-1.f, 1.f}) {
    const float lx = x + side * 11 * u;
    if (!d.skirt) {
      // The leg starts 30u below the waist, hidden under the coat, whose hem is 38u below. It
      // narrows from half-width 11u to 8u, ending 10u above the feet.
      const Shape leg = Polygon({lx - 11 * u, waist + 30 * u, lx + 11 * u, waist + 30 * u, lx + 8 * u, fig.feet - 10 * u,
                                 lx - 8 * u, fig.feet - 10 * u});
      c.FillShape(Grow(leg, 1.2f * u), Solid(ink), u);
      // (side > 0) adds 0 or 1, giving each leg its own noise seed.
      c.FillShape(leg, Modelled(d.legs, lx - 11 * u, waist, lx + 11 * u, fig.feet, 62 + (side > 0), 0.5f), u);
      Fold(c, leg, lx + side * 2 * u, waist + 60 * u, lx + side * 3 * u, fig.feet - 30 * u, u);
    }
    // The toe ellipse is pushed 5u toward facing. The rounded block is the heel and instep.
    const Shape shoe = Union(Ellipse(lx + f * 5 * u, fig.feet - 4 * u, 12 * u, 5.5f * u),
                             RoundRect(lx - 8 * u, fig.feet - 12 * u, lx + 8 * u, fig.feet - 3 * u, 3 * u));
    c.FillShape(Grow(shoe, u), Solid(ink), u);
    c.FillShape(shoe, Modelled(d.shoes, lx - 12 * u, fig.feet - 12 * u, lx + 12 * u, fig.feet, 63, 0.5f), u);
    c.FillShape(Ellipse(lx + f * 3 * u - 3 * u, fig.feet - 7 * u, 4 * u, 1.4f * u), Solid(Hex(0xffffff, 0.25f)), u);
  }
  // The body's clothes.
  const Shape torso = Union(Ellipse(x, shoulders + 8 * u, sw + 2 * u, 14 * u),
                            Polygon({x - sw, shoulders + 6 * u, x + sw, shoulders + 6 * u, x + 21 * u, waist, x - 21 * u, waist}));
  if (d.skirt) {
    const float hem = fig.feet - 9 * u;
    // The trapezoid flares from 22u at the waist to 46u at the hem. The ellipse rounds off the
    // hem.
    const Shape skirt = Union(Polygon({x - 22 * u, waist - 4 * u, x + 22 * u, waist - 4 * u, x + 46 * u, hem, x - 46 * u, hem}),
                              Ellipse(x, hem, 46 * u, 7 * u));
    const Shape body = Union(torso, skirt);
    c.FillShape(Grow(body, 1.4f * u), Solid(ink), u);
    c.FillShape(body, Modelled(d.coat, x - 46 * u, shoulders, x + 46 * u, hem, 64, 0.5f), u);
    // Each fold starts at k·0.45u and ends at k·u, so they fan out. For example, k = -30 runs from
    // x-13.5u down to x-30u.
    for (float k : {-30.f, -14.f, 4.f, 20.f, 34.f})
      Fold(c, skirt, x + k * 0.45f * u, waist + 14 * u, x + k * u, hem, u);
    c.FillShape(RoundRect(x - 22 * u, waist - 5 * u, x + 22 * u, waist + 3 * u, 2 * u), Solid(Shade(d.coat, 0.62f)), u);
    // The apron is painted before the neckline and brooch, so those lie over it.
    if (fig.who == Who::kOdile) {
      // Her leather work apron, and the lace of her neckline.
      const Shape apron = Polygon({x - 20 * u, waist + 2 * u, x + 20 * u, waist + 2 * u, x + 30 * u, hem - 14 * u,
                                   x - 30 * u, hem - 14 * u});
      c.FillShape(Grow(apron, u), Solid(ink), u);
      c.FillShape(apron, Modelled(Hex(0x8a5a34), x - 30 * u, waist, x + 30 * u, hem, 65, 0.45f), u);
      c.FillShape(RoundRect(x - 14 * u, waist + 22 * u, x + 2 * u, waist + 36 * u, 2 * u), Solid(Hex(0x5a3418, 0.8f)), u);
      Fold(c, apron, x + 6 * u, waist + 20 * u, x + 10 * u, hem - 20 * u, u);
    }
    const Shape neckline = Polygon({x - 13 * u, shoulders - 1 * u, x + 13 * u, shoulders - 1 * u, x + 9 * u, shoulders + 13 * u,
                                    x - 9 * u, shoulders + 13 * u});
    c.FillShape(neckline, Modelled(Shade(skin, 0.95f), x - 13 * u, shoulders, x + 13 * u, shoulders + 13 * u, 66), u);
    // The lace is the ring between the neckline grown 1.8u and the neckline itself.
    c.FillShape(Subtract(Grow(neckline, 1.8f * u), neckline), Solid(fig.who == Who::kOdile ? d.trim : Hex(0xf4ead2)), 0.7f * u);
    if (fig.who == Who::kYsolde) {
      // Her green shawl over the shoulders, knotted at the breast, and its fringe.
      const Shape shawl = Polygon({x - sw - 5 * u, shoulders + 4 * u, x - 10 * u, shoulders - 2 * u, x, shoulders + 24 * u,
                                   x + 10 * u, shoulders - 2 * u, x + sw + 5 * u, shoulders + 4 * u, x + 22 * u, shoulders + 52 * u,
                                   x, waist - 10 * u, x - 22 * u, shoulders + 52 * u});
      c.FillShape(Grow(shawl, 1.2f * u), Solid(ink), u);
      c.FillShape(shawl, Modelled(d.trim, x - sw, shoulders, x + sw, waist, 67, 0.45f), u);
      // Nine strands 5u apart. Each rises 4.5u per step away from the middle strand (k = 4),
      // following the shawl's V toward its point.
      for (int k = 0; k < 9; ++k)
        c.FillShape(Capsule(x - 20 * u + k * 5 * u, waist - 10 * u - std::abs(k - 4) * 4.5f * u, x - 20 * u + k * 5 * u,
                            waist - 4 * u - std::abs(k - 4) * 4.5f * u, 0.6f * u),
                    Solid(Shade(d.trim, 0.7f)));
      c.FillShape(Circle(x, shoulders + 20 * u, 3.2f * u), Radial(x - u, shoulders + 19 * u, 4 * u, Hex(0xf0e0ff), Hex(0x8a6aa0)), 0.6f * u);
    } else {
      c.FillShape(Circle(x, shoulders + 9 * u, 2.2f * u), Radial(x - 0.6f * u, shoulders + 8.4f * u, 2.6f * u, Hex(0xfff0a0), Hex(0xb07010)), 0.6f * u);
    }
  } else {
    // The coat hem is 38u below the waist, covering the top 8u of each leg.
    const float hemY = waist + 38 * u;
    const Shape coat = Union(torso, Polygon({x - 21 * u, waist - 2 * u, x + 21 * u, waist - 2 * u, x + 26 * u, hemY, x - 26 * u, hemY}));
    c.FillShape(Grow(coat, 1.4f * u), Solid(ink), u);
    // Milo's open coat takes his sleeve colour; his coat colour goes on the waistcoat below.
    const Rgba outer = fig.who == Who::kMilo ? d.sleeve : d.coat;
    c.FillShape(coat, Modelled(outer, x - sw, shoulders, x + sw, hemY, 64, 0.5f), u);
    if (fig.who == Who::kBastien) {
      // The pea coat: shirt at the throat, red scarf, wide lapels, two rows of brass buttons.
      c.FillShape(Polygon({x - 9 * u, shoulders - 2 * u, x + 9 * u, shoulders - 2 * u, x + 4 * u, shoulders + 18 * u, x - 4 * u, shoulders + 18 * u}),
                  Solid(Hex(0xf0e8d8)), u);
      for (float side : {-1.f, 1.f}) {
        const Shape lapel = Polygon({x + side * 9 * u, shoulders + 2 * u, x + side * 24 * u, shoulders + 6 * u,
                                     x + side * 17 * u, shoulders + 20 * u, x + side * 5 * u, shoulders + 40 * u});
        // The left lapel faces the light and is lifted to 1.3; the right falls to 0.8.
        c.FillShape(lapel, Solid(Shade(d.coat, side < 0 ? 1.3f : 0.8f)), u);
        c.FillShape(Subtract(Grow(lapel, 0.8f * u), lapel), Solid(Hex(0x0a1428, 0.6f)), 0.6f * u);
        for (int k = 0; k < 3; ++k) {
          // Two rows at ±11u, buttons 16u apart from 44u below the shoulders.
          const float bx = x + side * 11 * u, by = shoulders + (44 + k * 16) * u;
          c.FillShape(Circle(bx, by, 2.3f * u), Radial(bx - 0.7f * u, by - 0.7f * u, 2.9f * u, Hex(0xfff0a0), d.trim), 0.6f * u);
        }
      }
      // The scarf is an ellipse round the neck plus a tail hanging to the right of centre.
      c.FillShape(Union(Ellipse(x, shoulders, 13 * u, 6 * u), RoundRect(x + 2 * u, shoulders, x + 9 * u, shoulders + 30 * u, 3 * u)),
                  Modelled(Hex(0xa8322a), x - 13 * u, shoulders - 6 * u, x + 13 * u, shoulders + 30 * u, 68, 0.4f), u);
      c.FillShape(Capsule(x, waist + 2 * u, x, hemY, 0.6f * u), Solid(Hex(0x0a1428, 0.6f)));
      for (float k : {-15.f, 16.f}) Fold(c, coat, x + k * u, shoulders + 40 * u, x + k * 1.2f * u, hemY, u);
    } else {
      // Milo: shirt, dark tie and his green waistcoat under the open coat.
      const Shape vest = Polygon({x - 17 * u, shoulders + 4 * u, x - 8 * u, shoulders + 1 * u, x, shoulders + 26 * u, x + 8 * u,
                                  shoulders + 1 * u, x + 17 * u, shoulders + 4 * u, x + 18 * u, waist + 8 * u, x, waist + 14 * u,
                                  x - 18 * u, waist + 8 * u});
      // The shirt is painted before the waistcoat so the waistcoat covers its edges; the tie goes
      // on after.
      c.FillShape(Polygon({x - 9 * u, shoulders - 2 * u, x + 9 * u, shoulders - 2 * u, x + 2 * u, shoulders + 30 * u, x - 2 * u, shoulders + 30 * u}),
                  Solid(d.trim), u);
      c.FillShape(vest, Modelled(d.coat, x - 18 * u, shoulders, x + 18 * u, waist, 69, 0.45f), u);
      c.FillShape(Polygon({x - 2.5f * u, shoulders + 3 * u, x + 2.5f * u, shoulders + 3 * u, x + 3.5f * u, shoulders + 24 * u, x,
                           shoulders + 28 * u, x - 3.5f * u, shoulders + 24 * u}),
                  Solid(Hex(0x5a1a20)), 0.8f * u);
      for (int k = 0; k < 4; ++k) c.FillShape(Circle(x + 1.5f * u, shoulders + (34 + k * 10) * u, 1.5f * u), Solid(Hex(0xd8c080)), 0.6f * u);
    }
  }
  // The neck, the chin's shadow on it, and the head.
  c.FillShape(RoundRect(x - 7 * u, cy + 14 * u, x + 7 * u, shoulders + 4 * u, 4 * u),
              Modelled(Shade(skin, 0.92f), x - 7 * u, cy + 14 * u, x + 7 * u, shoulders, 70), u);
  // Drawn after the neck and before the head, so the head covers its top while the blurred shadow
  // stays on the throat.
  c.FillShape(Ellipse(x + u, cy + 23 * u, 8 * u, 4.5f * u), Solid(Fade(Shade(skin, 0.5f), 0.5f)), 3 * u);
  PaintHead(c, x, cy, u, fig.who);
  // The front arm over the body.
  const float fsx = x + f * (sw - 5 * u);
  // Bend overwrites the back arm's elbow and hand values still held in ex, ey, hx, hy.
  Bend(fig.front, fsx, sy, f, u, ex, ey, hx, hy);
  PaintArm(c, fsx, sy, ex, ey, hx, hy, u, d, 1.0f);
  PaintHand(c, hx, hy + 5 * u, u, f, skin);
  // The reported point is the front hand's centre, 5u below the wrist, matching where PaintHand
  // drew it.
  if (handX) *handX = hx;
  if (handY) *handY = hy + 5 * u;
}

}  // namespace assetgen
