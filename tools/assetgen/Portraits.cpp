// The portraits of the diary's people: small oil paintings, head and shoulders before a
// backdrop of their own trade, lit from the upper left, in a gilt frame. Their colours are
// the ones the comics dress them in.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/Figures.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

// Unpacks a 0xRRGGBB integer into float channels: bits 16 to 23 become red, 8 to 15 green and 0 to
// 7 blue, each divided by 255, and alpha passes through unchanged. For example, 0xff8000 gives red
// 1, green 128/255 ≈ 0.502 and blue 0. Bits above 23 are masked off.
Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// The style sets more than the hair. PaintFace keys lashes, thinner brows and a redder lip on
// kLong, and PaintBust switches on it to choose the clothes, so each style comes with one outfit.
enum class HairStyle { kLong, kCap, kShort, kBun };
// Chooses the gradient colours and glow in PaintBackdrop, and which scenery is drawn over them;
// kParlour is handled by the final else branch there.
enum class Backdrop { kAtelier, kHarbour, kBindery, kParlour };

// Everything that differs between portraits. The colours are reused by role: trim is the lace for
// kLong, the buttons for kCap, the shirt for kShort and the shawl for kBun. The painters add fixed
// offsets (+20, +30, +40 and so on) to seed, so each layer's noise differs but repeats from run to
// run.
struct Sitter {
  Rgba skin, hair, eyes, coat, trim;
  HairStyle hairStyle;
  Backdrop backdrop;
  uint32_t seed;
};

// Odile the lampwright in her amber dress; Bastien the ferryman in his pea coat and knit
// cap; Milo the bookbinder in a green waistcoat; the aunt in mauve under her grey bun.
const Sitter kOdile{Hex(0xeab89a), Hex(0x6a4418), Hex(0x4a7a3a), Hex(0xd8962a), Hex(0xf4ead2),
                    HairStyle::kLong, Backdrop::kAtelier, 11};
// Each sitter has its own seed, so two sitters sharing a style would still get different strands
// and textures.
const Sitter kBastien{Hex(0xd29a78), Hex(0x2a2018), Hex(0x3a6a9a), Hex(0x243e6a), Hex(0xc8a050),
                      HairStyle::kCap, Backdrop::kHarbour, 12};
const Sitter kMilo{Hex(0xe8b496), Hex(0x5a3820), Hex(0x5a4028), Hex(0x2f7a44), Hex(0xf2eee4),
                   HairStyle::kShort, Backdrop::kBindery, 13};
const Sitter kYsolde{Hex(0xe6b8a2), Hex(0xd4d0c8), Hex(0x5a6a7a), Hex(0x7a4a6a), Hex(0x4a6a5a),
                     HairStyle::kBun, Backdrop::kParlour, 14};

// A brush's texture: the colour lightened and darkened in soft strokes.
Paint Brushed(Rgba base, uint32_t seed, float scale = 1) {
  // The noise varies faster in y (divided by 4) than in x (divided by 9), so strokes run roughly
  // level, slanted by the added y/30 term. A larger scale makes every stroke bigger. The
  // brightness factor is 0.9 + 0.2n, so n = 0.5 leaves the base colour unchanged.
  return [=](float x, float y) {
    const float n = Fbm(x / (9 * scale) + y / (30 * scale), y / (4 * scale), seed, 3);
    return Shade(base, 0.9f + 0.2f * n);
  };
}

// A colour lit from the upper left across a box: light on one side, shade on the other.
Paint Modelled(Rgba base, float x0, float y0, float x1, float y1, uint32_t seed, float depth = 0.32f) {
  // t weights the horizontal position 70% and the vertical 30% across the box, clamped to 0..1.
  // The upper-left corner gets factor 1.18, the lower-right 1.18 − depth (0.86 at the default
  // 0.32), and the centre 1.18 − 0.16 = 1.02. Noise adds 0.06·(n − 0.5). Points outside the box
  // take the clamped edge value.
  return [=](float x, float y) {
    const float t = std::clamp(((x - x0) / (x1 - x0)) * 0.7f + ((y - y0) / (y1 - y0)) * 0.3f, 0.f, 1.f);
    const float n = Fbm(x / 7, y / 7, seed, 2);
    return Shade(base, 1.18f - depth * t + 0.06f * (n - 0.5f));
  };
}

// Fills the whole canvas, then adds scenery for the kind, then the glow. u is the scale unit from
// PaintPortrait, so the scenery positions below are in units of a 128-wide layout. Every
// enumerator assigns all three colours in the switch.
void PaintBackdrop(Canvas& c, Backdrop kind, float u, uint32_t seed) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  Rgba top, bottom, glow;
  switch (kind) {
    case Backdrop::kAtelier: top = Hex(0x7a4a22); bottom = Hex(0x2a160c); glow = Hex(0xffc860); break;
    case Backdrop::kHarbour: top = Hex(0x8ab0c8); bottom = Hex(0x2a3a58); glow = Hex(0xffd8a0); break;
    case Backdrop::kBindery: top = Hex(0x5a4a32); bottom = Hex(0x1e1a12); glow = Hex(0xf0d8a0); break;
    case Backdrop::kParlour: top = Hex(0x8a6a7a); bottom = Hex(0x2e2030); glow = Hex(0xffe0b8); break;
  }
  // Mixes top toward bottom by y/h, weight 0 at the top row and about 1 at the bottom, then varies
  // the brightness by 0.85 + 0.3n for a painted texture.
  c.Fill([=](float x, float y) {
    const float n = Fbm(x / 14 + y / 40, y / 10, seed, 4);
    return Shade(Mix(top, bottom, y / h), 0.85f + 0.3f * n);
  });
  // The sea covers the lower half from h·0.5. The five quay blocks start at 0.55w and step 9u
  // while each is 8u wide, leaving 1u gaps. A blurred pale disc at (0.2w, 0.3h) is drawn last,
  // over the sky.
  if (kind == Backdrop::kHarbour) {
    // The evening sea and the far quay behind his shoulder.
    c.FillShape(RoundRect(-2, h * 0.5f, w + 2, h + 2, 0), Brushed(Hex(0x2e5a7a), seed + 1), 2 * u);
    for (int k = 0; k < 5; ++k) {
      // Heights cycle with k % 3 through 14u, 19u and 24u; for example k = 2 gives qx = 0.55w +
      // 18u and qh = 24u.
      const float qx = w * 0.55f + k * 9 * u, qh = (14 + (k % 3) * 5) * u;
      c.FillShape(RoundRect(qx, h * 0.5f - qh, qx + 8 * u, h * 0.5f, u), Solid(Hex(0x4a4a62, 0.8f)), 1.5f * u);
      // The lit window sits 3u to 5u into the 8u block, between 0.6 and 0.45 of the block's height
      // above the waterline.
      c.FillShape(RoundRect(qx + 3 * u, h * 0.5f - qh * 0.6f, qx + 5 * u, h * 0.5f - qh * 0.45f, 0),
                  Solid(Hex(0xffd860, 0.9f)), u);
    }
    c.FillShape(Circle(w * 0.2f, h * 0.3f, 10 * u), Solid(Hex(0xfff0c8, 0.7f)), 8 * u);
  } else if (kind == Backdrop::kBindery) {
    // Spines of books on a shelf, out of focus.
    const uint32_t spines[] = {0x7a2a1e, 0x2e4a6a, 0x6a5a2a, 0x3a5a3a, 0x8a4a2a, 0x4a2a4a};
    // Two rows of 14 spines, each 9u wide at a 10u pitch, starting 4u past the left edge. The rows
    // start at 8u and 54u, each 40u tall, with tops staggered by (k % 3)·3u. The colour index (k +
    // row·3) % 6 shifts the second row by three, so row 1, k = 0 takes spines[3].
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 14; ++k) {
        const float bx = k * 10 * u - 4 * u, by = (row * 46 + 8) * u;
        c.FillShape(RoundRect(bx, by + (k % 3) * 3 * u, bx + 9 * u, by + 40 * u, u),
                    Solid(Fade(Hex(spines[(k + row * 3) % 6]), 0.75f)), 2.5f * u);
      }
  } else if (kind == Backdrop::kAtelier) {
    // Her lamps glowing on a shelf behind her.
    for (int k = 0; k < 3; ++k) {
      // Three lamps at x = 18u, 64u and 110u, all at y = 30u. Each is a wide faint halo in the
      // glow colour with a small bright core on top.
      const float lx = (18 + k * 46) * u, ly = 30 * u;
      c.FillShape(Circle(lx, ly, 16 * u), Solid(Fade(glow, 0.35f)), 14 * u);
      c.FillShape(Circle(lx, ly, 4 * u), Solid(Hex(0xfff4c0, 0.9f)), 3 * u);
    }
  } else {
    // One faint pale rectangle in the upper right, heavily softened, is all the parlour gets
    // beyond the gradient.
    c.FillShape(RoundRect(w * 0.62f, h * 0.08f, w * 0.98f, h * 0.46f, 2 * u), Solid(Hex(0xe8d0c0, 0.35f)), 6 * u);
  }
  // The light from the upper left, the dark corners of an old painting.
  c.FillShape(RoundRect(-2, -2, w + 2, h + 2, 0), [=](float x, float y) {
    // d is the distance from (0.3w, 0.25h) measured in fractions of the canvas. The glow alpha 0.3
    // − 0.6d is clamped to 0..0.3 and reaches 0 at d = 0.5. At the canvas centre, d = hypot(0.2,
    // 0.25) ≈ 0.32, so alpha ≈ 0.108. The dark corners come later, from the varnish in
    // PaintPortrait.
    const float d = std::hypot((x - w * 0.3f) / w, (y - h * 0.25f) / h);
    return Fade(glow, std::clamp(0.3f - d * 0.6f, 0.f, 0.3f));
  });
}

// Layers are painted back to front, each covering the one before: the socket shadow, the white,
// the iris clipped to the white, the pupil, and the catchlight. The iris and pupil sit 0.3u right
// of centre, while the catchlight sits up and left, toward the light.
void PaintEye(Canvas& c, float ex, float ey, float u, const Sitter& s, bool lashes) {
  c.FillShape(Ellipse(ex, ey + 0.3f * u, 4.2f * u, 2.6f * u), Solid(Fade(Shade(s.skin, 0.7f), 0.5f)), 1.5f * u);
  c.FillShape(Ellipse(ex, ey, 3.4f * u, 1.7f * u), Solid(Hex(0xf4ece4)), 0.8f * u);
  c.FillShape(Intersect(Circle(ex + 0.3f * u, ey, 1.75f * u), Ellipse(ex, ey, 3.4f * u, 1.7f * u)),
              Radial(ex, ey + 0.5f * u, 2 * u, Shade(s.eyes, 1.3f), Shade(s.eyes, 0.6f)), 0.7f * u);
  c.FillShape(Circle(ex + 0.3f * u, ey, 0.8f * u), Solid(Hex(0x141010)), 0.6f * u);
  c.FillShape(Circle(ex - 0.4f * u, ey - 0.6f * u, 0.45f * u), Solid(Hex(0xffffff, 0.95f)), 0.4f * u);
  // The upper lid's line.
  const Shape lid = Intersect(Subtract(Ellipse(ex, ey + 0.2f * u, 3.8f * u, 2.2f * u),
                                       Ellipse(ex, ey + 0.9f * u, 3.8f * u, 2.3f * u)),
                              RoundRect(ex - 5 * u, ey - 4 * u, ex + 5 * u, ey + 0.4f * u, 0));
  // The lid is a crescent between two ellipses 0.7u apart, cut off below ey + 0.4u so only the
  // upper arc shows. With lashes it is darker, and a short stroke runs up and to the right of the
  // eye.
  c.FillShape(lid, Solid(Hex(0x2a1410, lashes ? 0.95f : 0.75f)), 0.6f * u);
  if (lashes)
    c.FillShape(Capsule(ex + 3 * u, ey - 0.9f * u, ex + 4.2f * u, ey - 1.8f * u, 0.35f * u), Solid(Hex(0x2a1410)));
}

// Paints the face only. The bust, with the chin's shadow, goes before it and PaintHairFront after
// it. The head is an ellipse joined to a five-point jaw that narrows to the chin at cy + ry; at u
// = 1 that is 42 wide with the chin at cy + 26.
void PaintFace(Canvas& c, float cx, float cy, float u, const Sitter& s) {
  const float rx = 21 * u, ry = 26 * u;
  const Shape head = Union(Ellipse(cx, cy - 2 * u, rx, ry * 0.92f),
                           Polygon({cx - rx * 0.9f, cy + 2 * u, cx + rx * 0.9f, cy + 2 * u, cx + rx * 0.45f,
                                    cy + ry * 0.86f, cx, cy + ry, cx - rx * 0.45f, cy + ry * 0.86f}));
  // Ears, then the face modelled by the light.
  for (float side : {-1.f, 1.f})
    c.FillShape(Ellipse(cx + side * rx * 0.98f, cy + 2 * u, 3.4f * u, 6 * u),
                Solid(Shade(s.skin, side < 0 ? 1.0f : 0.78f)), 1.2f * u);
  // The ears are painted first so the head covers their inner halves; the right ear is shaded to
  // 0.78, away from the light. The head is modelled across its own bounding box.
  c.FillShape(head, Modelled(s.skin, cx - rx, cy - ry, cx + rx, cy + ry, s.seed + 20), 1.2f * u);
  // The shade of the turned cheek and under the cheekbone, the blush, the brow's light.
  c.FillShape(Intersect(head, Ellipse(cx + rx * 0.85f, cy + 4 * u, rx * 0.5f, ry * 0.9f)),
              Solid(Fade(Shade(s.skin, 0.62f), 0.4f)), 8 * u);
  // The blush sits at ±10.5u, 7u below cy. Before it, the right-cheek shadow is clipped to the
  // head so it cannot spill onto the ear or the backdrop.
  for (float side : {-1.f, 1.f})
    c.FillShape(Circle(cx + side * 10.5f * u, cy + 7 * u, 4.5f * u), Solid(Hex(0xe0705a, 0.22f)), 4 * u);
  // A faint highlight on the brow, up and to the left, where the light falls.
  c.FillShape(Ellipse(cx - 5 * u, cy - 14 * u, 9 * u, 5 * u), Solid(Hex(0xfff4e8, 0.22f)), 5 * u);
  // Brows, eyes.
  const float ey = cy - 1 * u;
  // Lashes follow the hair style, so only kLong gets the darker lid with its flick, brows of 0.7u
  // radius instead of 1.0u, and a lip mix of 0.6 instead of 0.35.
  const bool lashes = s.hairStyle == HairStyle::kLong;
  for (float side : {-1.f, 1.f}) {
    // The outer end of each brow sits 0.8u lower than its inner end. Light hair with red + green >
    // 1.4 takes a fixed darker brow colour instead. For example, kYsolde's hair sums to about 0.83
    // + 0.82 = 1.65, while kOdile's sums to about 0.42 + 0.27.
    const float bx = cx + side * 9 * u;
    c.FillShape(Capsule(bx - 4 * u, ey - 5 * u + (side < 0 ? 0.8f : 0) * u, bx + 4 * u,
                        ey - 5.6f * u + (side > 0 ? 0.8f : 0) * u, (lashes ? 0.7f : 1.0f) * u),
                Solid(Fade(Shade(s.hair.r + s.hair.g > 1.4f ? Hex(0x8a8078) : s.hair, 0.8f), 0.9f)), 0.8f * u);
    PaintEye(c, bx, ey, u, s, lashes);
  }
  // The nose: its shaded side, its tip, the nostrils.
  c.FillShape(Capsule(cx + 1.5f * u, ey + 1 * u, cx + 2.6f * u, cy + 9 * u, 1.2f * u),
              Solid(Fade(Shade(s.skin, 0.6f), 0.45f)), 2 * u);
  // The nose is a shadow stroke down its right side to cy + 9u, then a highlight on the tip just
  // left of centre, then two nostrils at ±2.2u.
  c.FillShape(Circle(cx - 0.5f * u, cy + 9.5f * u, 1.1f * u), Solid(Hex(0xfff0e0, 0.45f)), 1.2f * u);
  for (float side : {-1.f, 1.f})
    c.FillShape(Ellipse(cx + side * 2.2f * u, cy + 11.5f * u, 1.1f * u, 0.6f * u), Solid(Hex(0x5a2a1a, 0.55f)), 0.6f * u);
  // The mouth in a small smile: the lips and the line between them.
  const float my = cy + 16 * u;
  // The lower lip is lighter (1.1) and the upper darker (0.85). The line between them is a
  // crescent between two ellipses 0.7u apart, clipped to the band my − 1u..my + 2u so only its
  // smiling lower curve remains. A small highlight then goes on the lower lip.
  const Rgba lip = Mix(s.skin, Hex(0xb04a40), lashes ? 0.6f : 0.35f);
  c.FillShape(Ellipse(cx, my + 1.4f * u, 4.6f * u, 1.9f * u), Solid(Shade(lip, 1.1f)), 0.8f * u);
  c.FillShape(Ellipse(cx, my - 0.4f * u, 5 * u, 1.5f * u), Solid(Shade(lip, 0.85f)), 0.8f * u);
  c.FillShape(Intersect(Subtract(Ellipse(cx, my - 2.5f * u, 6.2f * u, 3.2f * u),
                                 Ellipse(cx, my - 3.2f * u, 6.2f * u, 3.2f * u)),
                        RoundRect(cx - 7 * u, my - 1 * u, cx + 7 * u, my + 2 * u, 0)),
              Solid(Hex(0x4a1a14, 0.85f)), 0.6f * u);
  c.FillShape(Ellipse(cx - 1 * u, my + 1.6f * u, 1.6f * u, 0.5f * u), Solid(Hex(0xffffff, 0.3f)), 0.6f * u);
  // The chin's shadow falls on the neck (painted before the head, see below).
}

// Strands: thin curved strokes of lighter and darker hair inside a shape.
void Strands(Canvas& c, const Shape& within, float cx, float top, float bottom, float u, Rgba hair,
             uint32_t seed, int count) {
  // Strands take count evenly spaced slots. Each starts within ±20u of cx at top and ends within
  // ±31u, so the strands fan outward; noise jitters the end by (n − 0.5)·6u and sets its depth.
  // For example, with count 26 and i = 0, x0 ≈ cx − 19.2u and x1 ≈ cx − 29.8u. Tones cycle light,
  // dark, mid by i % 3, and every stroke is clipped to within.
  for (int i = 0; i < count; ++i) {
    const float t = (i + 0.5f) / count;
    const float n = ValueNoise(i * 3.1f, 0.5f, seed);
    const float x0 = cx + (t - 0.5f) * 40 * u, x1 = cx + (t - 0.5f) * 62 * u + (n - 0.5f) * 6 * u;
    const float y1 = top + (bottom - top) * (0.5f + 0.5f * n);
    const Rgba tone = Shade(hair, i % 3 == 0 ? 1.45f : (i % 3 == 1 ? 0.7f : 1.15f));
    c.FillShape(Intersect(within, Capsule(x0, top, x1, y1, 0.55f * u)), Solid(Fade(tone, 0.55f)), 0.7f * u);
  }
}

// Drawn before the bust and face, so it sits behind the shoulders. Only kLong (a fall down to cy +
// 52u) and kBun (the bun, up and right of the crown) paint anything; kCap and kShort draw nothing
// here.
void PaintHairBack(Canvas& c, float cx, float cy, float u, const Sitter& s) {
  if (s.hairStyle == HairStyle::kLong) {
    const Shape fall = Union(Ellipse(cx, cy - 4 * u, 27 * u, 31 * u),
                             RoundRect(cx - 28 * u, cy - 6 * u, cx + 28 * u, cy + 52 * u, 14 * u));
    c.FillShape(fall, Modelled(Shade(s.hair, 0.9f), cx - 28 * u, cy - 30 * u, cx + 28 * u, cy + 50 * u, s.seed + 30), 1.5f * u);
    Strands(c, fall, cx, cy - 20 * u, cy + 52 * u, u, Shade(s.hair, 0.9f), s.seed + 31, 26);
  } else if (s.hairStyle == HairStyle::kBun) {
    c.FillShape(Circle(cx + 6 * u, cy - 30 * u, 11 * u),
                Modelled(s.hair, cx - 5 * u, cy - 41 * u, cx + 17 * u, cy - 19 * u, s.seed + 30), 1.2f * u);
  }
}

// Drawn after PaintFace, so it covers the forehead and frames the face. The spectacles for kShort
// and kBun are centred at ±9u, the same x as PaintFace's eyes.
void PaintHairFront(Canvas& c, float cx, float cy, float u, const Sitter& s) {
  const float top = cy - 30 * u;
  switch (s.hairStyle) {
    case HairStyle::kLong: {
      // A side parting, the fringe swept across in a wave, the locks down both cheeks.
      const auto hairline = [=](float x) {
        // Smoothstep t·t·(3 − 2t) over cx ± 22u raises the hairline from cy − 8u on the left to cy
        // − 17u on the right. A sine of amplitude 1.3u adds the wave. For example, at x = cx it
        // lies near cy − 12.5u. The crown is the ellipse less the BelowCurve region built from
        // this line.
        const float t = std::clamp((x - (cx - 22 * u)) / (44 * u), 0.f, 1.f);
        return cy - 8 * u - 9 * u * t * t * (3 - 2 * t) + 1.3f * u * std::sin(x / (2.6f * u));
      };
      const Shape crown = Subtract(Ellipse(cx, cy - 5 * u, 24 * u, 27 * u),
                                   BelowCurve(hairline, cx - 30 * u, cx + 30 * u, cy + 60 * u));
      // Two locks hang outside the face, 17u to 28u from the centre on each side, reaching down to
      // cy + 30u.
      const Shape locks = Union(Polygon({cx - 26 * u, cy - 14 * u, cx - 17 * u, cy - 12 * u, cx - 18 * u, cy + 10 * u,
                                         cx - 20 * u, cy + 30 * u, cx - 28 * u, cy + 26 * u}),
                                Polygon({cx + 17 * u, cy - 16 * u, cx + 25 * u, cy - 14 * u, cx + 27 * u, cy + 26 * u,
                                         cx + 20 * u, cy + 30 * u, cx + 18 * u, cy + 8 * u}));
      const Shape hair = Union(crown, locks);
      c.FillShape(hair, Modelled(s.hair, cx - 26 * u, top, cx + 26 * u, cy + 30 * u, s.seed + 40, 0.45f), 1.2f * u);
      Strands(c, hair, cx, top, cy + 30 * u, u, s.hair, s.seed + 41, 22);
      // A soft sheen across the upper crown, up and to the left, clipped to the hair.
      c.FillShape(Intersect(hair, Capsule(cx - 14 * u, cy - 22 * u, cx + 2 * u, cy - 27 * u, 2 * u)),
                  Solid(Hex(0xfff0c8, 0.35f)), 2 * u);
      break;
    }
    case HairStyle::kCap: {
      // Dark hair at the temples under a navy knit cap, rolled at its brim; a day's stubble
      // shading the jaw.
      for (float side : {-1.f, 1.f})
        c.FillShape(Ellipse(cx + side * 19 * u, cy - 9 * u, 3.2f * u, 8 * u), Solid(Fade(s.hair, 0.9f)), 2 * u);
      // The stubble covers the lower face: the face ellipse intersected with a jaw ellipse, minus
      // a small mouth ellipse. Its alpha per pixel is 0.1 + 0.12n from fine noise.
      c.FillShape(Intersect(Ellipse(cx, cy, 21 * u, 26 * u),
                            Subtract(Ellipse(cx, cy + 17 * u, 20 * u, 12 * u), Ellipse(cx, cy + 16 * u, 6.5f * u, 3.5f * u))),
                  [=](float x, float y) {
                    const float n = ValueNoise(x * 1.3f, y * 1.3f, s.seed + 50);
                    return Hex(0x3a2a20, 0.1f + 0.12f * n);
                  },
                  5 * u);
      const Rgba cap = Hex(0x1e3458);
      // The cap's dome is an ellipse cut off at cy − 11u. The brim drawn after it overlaps its
      // lower edge.
      const Shape dome = Intersect(Ellipse(cx, cy - 12 * u, 25 * u, 24 * u),
                                   RoundRect(cx - 30 * u, cy - 40 * u, cx + 30 * u, cy - 11 * u, 0));
      c.FillShape(dome, Modelled(cap, cx - 25 * u, cy - 36 * u, cx + 25 * u, cy - 11 * u, s.seed + 51, 0.4f), 1.2f * u);
      // Rib tops step 4.4u apart and bottoms 5u apart, so the eleven ribs fan out toward the brim.
      for (int k = -5; k <= 5; ++k)  // the knit's ribs
        c.FillShape(Intersect(dome, Capsule(cx + k * 4.4f * u, cy - 36 * u, cx + k * 5 * u, cy - 11 * u, 0.5f * u)),
                    Solid(Hex(0x0a1428, 0.35f)), 0.8f * u);
      const Shape brim = RoundRect(cx - 25 * u, cy - 18 * u, cx + 25 * u, cy - 9 * u, 4 * u);
      c.FillShape(brim, Modelled(Shade(cap, 1.15f), cx - 25 * u, cy - 18 * u, cx + 25 * u, cy - 9 * u, s.seed + 52, 0.4f),
                  1.2f * u);
      // The brim has 23 vertical ribs, 2.2u apart, clipped to its rounded band.
      for (int k = -11; k <= 11; ++k)
        c.FillShape(Intersect(brim, Capsule(cx + k * 2.2f * u, cy - 18 * u, cx + k * 2.2f * u, cy - 9 * u, 0.35f * u)),
                    Solid(Hex(0x0a1428, 0.3f)), 0.6f * u);
      break;
    }
    case HairStyle::kShort: {
      // The top is cut off at cy − 13u, with sideburns added on each side. The quiff is an ellipse
      // set 6u left of centre.
      const Shape hair = Union(Intersect(Ellipse(cx, cy - 6 * u, 23 * u, 25 * u),
                                         RoundRect(cx - 30 * u, cy - 40 * u, cx + 30 * u, cy - 13 * u, 0)),
                               Union(RoundRect(cx - 23 * u, cy - 18 * u, cx - 17 * u, cy - 2 * u, 3 * u),
                                     RoundRect(cx + 17 * u, cy - 18 * u, cx + 22 * u, cy - 4 * u, 3 * u)));
      const Shape quiff = Ellipse(cx - 6 * u, cy - 26 * u, 15 * u, 7 * u);
      c.FillShape(Union(hair, quiff), Modelled(s.hair, cx - 23 * u, cy - 34 * u, cx + 23 * u, cy - 2 * u, s.seed + 40, 0.45f),
                  1.2f * u);
      Strands(c, Union(hair, quiff), cx - 4 * u, cy - 33 * u, cy - 14 * u, u, s.hair, s.seed + 41, 16);
      // His round spectacles.
      for (float side : {-1.f, 1.f})
        c.FillShape(Subtract(Circle(cx + side * 9 * u, cy - 1 * u, 5.4f * u), Circle(cx + side * 9 * u, cy - 1 * u, 4.6f * u)),
                    Solid(Hex(0x8a6a30)), 0.6f * u);
      c.FillShape(Capsule(cx - 3.8f * u, cy - 2 * u, cx + 3.8f * u, cy - 2 * u, 0.45f * u), Solid(Hex(0x8a6a30)));
      break;
    }
    case HairStyle::kBun: {
      // Like the short style but a little lower at the sides; the bun itself comes from
      // PaintHairBack, and the spectacles here are oval rings.
      const Shape hair = Union(Intersect(Ellipse(cx, cy - 5 * u, 23 * u, 27 * u),
                                         RoundRect(cx - 30 * u, cy - 40 * u, cx + 30 * u, cy - 12 * u, 0)),
                               Union(RoundRect(cx - 23 * u, cy - 20 * u, cx - 18 * u, cy + 2 * u, 3 * u),
                                     RoundRect(cx + 18 * u, cy - 20 * u, cx + 23 * u, cy + 2 * u, 3 * u)));
      c.FillShape(hair, Modelled(s.hair, cx - 23 * u, cy - 32 * u, cx + 23 * u, cy, s.seed + 40, 0.4f), 1.2f * u);
      Strands(c, hair, cx, cy - 32 * u, cy - 12 * u, u, Shade(s.hair, 0.85f), s.seed + 41, 18);
      for (float side : {-1.f, 1.f})
        c.FillShape(Subtract(Ellipse(cx + side * 9 * u, cy - 0.5f * u, 5.6f * u, 4.4f * u),
                             Ellipse(cx + side * 9 * u, cy - 0.5f * u, 4.8f * u, 3.6f * u)),
                    Solid(Hex(0x3a2a20)), 0.6f * u);
      c.FillShape(Capsule(cx - 3.6f * u, cy - 1 * u, cx + 3.6f * u, cy - 1 * u, 0.45f * u), Solid(Hex(0x3a2a20)));
      break;
    }
  }
}

// Shoulders and clothes, the neck and the chin's shadow on it.
void PaintBust(Canvas& c, float cx, float cy, float u, const Sitter& s) {
  // The body is an ellipse joined to a rectangle running to h + 4, so the clothes always reach
  // past the bottom edge at any canvas height.
  const float h = static_cast<float>(c.Height());
  const float neckTop = cy + 14 * u, shoulders = cy + 37 * u;
  c.FillShape(RoundRect(cx - 8 * u, neckTop, cx + 8 * u, shoulders + 6 * u, 4 * u),
              Modelled(Shade(s.skin, 0.92f), cx - 8 * u, neckTop, cx + 8 * u, shoulders, s.seed + 60), 1.2f * u);
  // The chin's shadow spans cy + 18u to cy + 28u. The face, painted afterwards, covers it down to
  // the chin at cy + 26u, so only a soft strip below the jaw shows.
  c.FillShape(Ellipse(cx + 1 * u, neckTop + 9 * u, 9 * u, 5 * u), Solid(Fade(Shade(s.skin, 0.5f), 0.5f)), 4 * u);
  const Shape body = Union(Ellipse(cx, shoulders + 30 * u, 46 * u, 32 * u),
                           RoundRect(cx - 46 * u, shoulders + 28 * u, cx + 46 * u, h + 4, 0));
  switch (s.hairStyle) {
    // The neckline trapezoid is filled with skin, and Grow minus the neckline leaves a 2u trim
    // border. The two chain strokes meet at the pendant, 9u below the shoulders.
    case HairStyle::kLong: {  // the amber dress, its square neckline edged with lace, a pendant
      c.FillShape(body, Modelled(s.coat, cx - 46 * u, shoulders, cx + 46 * u, h, s.seed + 61, 0.5f), 1.2f * u);
      const Shape neckline = Polygon({cx - 15 * u, shoulders - 1 * u, cx + 15 * u, shoulders - 1 * u, cx + 11 * u,
                                      shoulders + 14 * u, cx - 11 * u, shoulders + 14 * u});
      c.FillShape(neckline, Modelled(Shade(s.skin, 0.95f), cx - 15 * u, shoulders, cx + 15 * u, shoulders + 14 * u, s.seed + 62), u);
      c.FillShape(Subtract(Grow(neckline, 2 * u), neckline), Solid(s.trim), 0.8f * u);
      // Nine lace dots at a 3.25u pitch run from cx − 13u to cx + 13u, just under the neckline.
      for (int k = 0; k < 9; ++k)
        c.FillShape(Circle(cx - 13 * u + k * 3.25f * u, shoulders + 15.5f * u, 1.2f * u), Solid(s.trim), 0.6f * u);
      c.FillShape(Capsule(cx - 7 * u, shoulders - 1 * u, cx, shoulders + 8 * u, 0.35f * u), Solid(Hex(0xc8a040)));
      c.FillShape(Capsule(cx + 7 * u, shoulders - 1 * u, cx, shoulders + 8 * u, 0.35f * u), Solid(Hex(0xc8a040)));
      c.FillShape(Circle(cx, shoulders + 9 * u, 2 * u), Radial(cx - 0.6f * u, shoulders + 8.4f * u, 2.5f * u,
                                                             Hex(0xfff0a0), Hex(0xb07010)), 0.6f * u);
      // Folds of the cloth.
      for (float fx : {-30.f, -20.f, 22.f, 32.f})
        c.FillShape(Capsule(cx + fx * u, shoulders + 22 * u, cx + fx * 1.1f * u, h, 1.6f * u),
                    Solid(Hex(0x5a2a08, 0.18f)), 3 * u);
      break;
    }
    case HairStyle::kCap: {  // the pea coat, its wide lapels, brass buttons, a scarf
      c.FillShape(body, Modelled(s.coat, cx - 46 * u, shoulders, cx + 46 * u, h, s.seed + 61, 0.5f), 1.2f * u);
      // In order: the shirt's V, then the scarf (a knot plus a tail hanging right), then the
      // lapels over both.
      c.FillShape(Polygon({cx - 10 * u, shoulders - 2 * u, cx + 10 * u, shoulders - 2 * u, cx + 4 * u, shoulders + 20 * u,
                           cx - 4 * u, shoulders + 20 * u}),
                  Solid(Hex(0xf0e8d8)), u);
      c.FillShape(Union(Ellipse(cx, shoulders, 14 * u, 6 * u),
                        RoundRect(cx + 2 * u, shoulders, cx + 9 * u, shoulders + 24 * u, 3 * u)),
                  Modelled(Hex(0xa8322a), cx - 14 * u, shoulders - 6 * u, cx + 14 * u, shoulders + 24 * u, s.seed + 63, 0.4f),
                  1.2f * u);
      for (float side : {-1.f, 1.f}) {
        const Shape lapel = Polygon({cx + side * 10 * u, shoulders + 2 * u, cx + side * 26 * u, shoulders + 6 * u,
                                     cx + side * 18 * u, shoulders + 20 * u, cx + side * 6 * u, shoulders + 40 * u});
        // The left lapel is lit to 1.25 and the right shaded to 0.8. Grow minus the lapel gives
        // its dark edge, and each side gets two buttons 12u apart.
        c.FillShape(lapel, Solid(Shade(s.coat, side < 0 ? 1.25f : 0.8f)), u);
        c.FillShape(Subtract(Grow(lapel, 0.8f * u), lapel), Solid(Hex(0x0a1428, 0.6f)), 0.6f * u);
        for (int k = 0; k < 2; ++k) {
          const float bx = cx + side * 14 * u, by = shoulders + (34 + k * 12) * u;
          c.FillShape(Circle(bx, by, 2.2f * u), Radial(bx - 0.7f * u, by - 0.7f * u, 2.8f * u, Hex(0xfff0a0), s.trim), 0.6f * u);
        }
      }
      break;
    }
    case HairStyle::kShort: {  // shirt, dark tie, green waistcoat and his coat's sleeves
      // The body is filled with a fixed coat colour, which shows as the sleeves. The waistcoat, in
      // coat, is painted over it with a V down to shoulders + 30u.
      c.FillShape(body, Modelled(Hex(0x4a3a2e), cx - 46 * u, shoulders, cx + 46 * u, h, s.seed + 61, 0.5f), 1.2f * u);
      const Shape vest = Polygon({cx - 24 * u, shoulders + 6 * u, cx - 9 * u, shoulders + 1 * u, cx, shoulders + 30 * u,
                                  cx + 9 * u, shoulders + 1 * u, cx + 24 * u, shoulders + 6 * u, cx + 26 * u, h + 2,
                                  cx - 26 * u, h + 2});
      c.FillShape(vest, Modelled(s.coat, cx - 22 * u, shoulders, cx + 22 * u, h, s.seed + 62, 0.45f), 1.2f * u);
      const Shape shirt = Polygon({cx - 10 * u, shoulders - 2 * u, cx + 10 * u, shoulders - 2 * u, cx + 2 * u,
                                   shoulders + 30 * u, cx - 2 * u, shoulders + 30 * u});
      c.FillShape(shirt, Solid(s.trim), u);
      for (float side : {-1.f, 1.f})
        c.FillShape(Polygon({cx, shoulders + 2 * u, cx + side * 10 * u, shoulders - 3 * u, cx + side * 8 * u, shoulders + 6 * u}),
                    Solid(Shade(s.trim, 0.92f)), 0.8f * u);
      c.FillShape(Polygon({cx - 2.5f * u, shoulders + 3 * u, cx + 2.5f * u, shoulders + 3 * u, cx + 3.5f * u,
                           shoulders + 26 * u, cx, shoulders + 30 * u, cx - 3.5f * u, shoulders + 26 * u}),
                  Solid(Hex(0x5a1a20)), 0.8f * u);
      // Three waistcoat buttons, 8u apart, starting 35u below the shoulders.
      for (int k = 0; k < 3; ++k)
        c.FillShape(Circle(cx + 1.5f * u, shoulders + (35 + k * 8) * u, 1.4f * u), Solid(Hex(0xd8c080)), 0.6f * u);
      break;
    }
    case HairStyle::kBun: {  // the mauve dress and the green shawl
      c.FillShape(body, Modelled(s.coat, cx - 46 * u, shoulders, cx + 46 * u, h, s.seed + 61, 0.5f), 1.2f * u);
      // The shawl polygon is intersected with the body grown by 1.5u, so it stays within the
      // bust's outline.
      c.FillShape(Intersect(Grow(body, 1.5f * u), Polygon({cx - 48 * u, shoulders + 10 * u, cx - 14 * u, shoulders - 1 * u, cx, shoulders + 22 * u,
                           cx + 14 * u, shoulders - 1 * u, cx + 48 * u, shoulders + 10 * u, cx + 48 * u, shoulders + 34 * u,
                           cx, h + 2, cx - 48 * u, shoulders + 34 * u})),
                  Modelled(s.trim, cx - 46 * u, shoulders, cx + 46 * u, h, s.seed + 63, 0.4f), 1.2f * u);
      c.FillShape(Circle(cx, shoulders + 6 * u, 3 * u), Radial(cx - u, shoulders + 5 * u, 4 * u, Hex(0xf0e0ff), Hex(0x8a6aa0)), 0.6f * u);
      break;
    }
  }
}

// u = min(w/128, h/160) scales a 128 × 160 layout to fit both sides. For example, 96 × 96 gives
// min(0.75, 0.6) = 0.6, so the height limits it. The picture is painted whole on art, then set
// into the frame on c.
Canvas PaintPortrait(int width, int height, const Sitter& s) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float u = std::min(w / 128, h / 160);
  Canvas art(width, height);
  PaintBackdrop(art, s.backdrop, u, s.seed);
  const float cx = w * 0.5f, cy = h * 0.42f;
  // A soft shadow of the sitter on the backdrop, to the right, away from the light.
  art.FillShape(Union(Ellipse(cx + 6 * u, cy + 2 * u, 26 * u, 32 * u),
                      Ellipse(cx + 6 * u, cy + 72 * u, 50 * u, 34 * u)),
                Solid(Hex(0, 0.28f)), 10 * u);
  // Order matters: hair behind, bust, face, then hair in front, each covering the last. The chin
  // shadow in PaintBust depends on the face coming after it.
  PaintHairBack(art, cx, cy, u, s);
  PaintBust(art, cx, cy, u, s);
  PaintFace(art, cx, cy, u, s);
  PaintHairFront(art, cx, cy, u, s);
  // The varnish: a faint warm glaze and the canvas's weave.
  art.FillShape(RoundRect(-2, -2, w + 2, h + 2, 0), [=](float x, float y) {
    // The weave is a sin·sin grid adding up to 0.03 alpha. The edge term is the distance on an
    // ellipse around (w/2, 0.45h); past 0.55 it darkens by up to 0.45. For example, at the corner
    // (0, 0) edge ≈ 1.085, so it clamps to 0.45.
    const float weave = 0.5f + 0.5f * std::sin(x * 2.1f) * std::sin(y * 2.1f);
    const float edge = std::hypot((x - w / 2) / (w * 0.62f), (y - h * 0.45f) / (h * 0.62f));
    return Rgba{0.2f, 0.1f, 0.02f, 0.03f * weave + std::clamp(edge - 0.55f, 0.f, 0.45f)};
  });
  // The gilt frame, bevelled, and the painting's edge shadowed inside it.
  const float fw = std::max(4.f, 6 * u);
  c.Fill(Linear(0, 0, Hex(0xf4d88a), w, h, Hex(0x8a5a18)));
  // A thin dark groove between 0.45 and 0.55 of the frame width, over the gilt gradient, gives the
  // bevel.
  c.FillShape(Subtract(RoundRect(fw * 0.45f, fw * 0.45f, w - fw * 0.45f, h - fw * 0.45f, 1),
                       RoundRect(fw * 0.55f, fw * 0.55f, w - fw * 0.55f, h - fw * 0.55f, 1)),
              Solid(Hex(0x5a3a10, 0.6f)));
  const Shape inside = RoundRect(fw, fw, w - fw, h - fw, 1);
  // art has the same size as c, so coordinates line up; the sampler truncates them to a pixel. art
  // is captured by reference and read during this call.
  c.FillShape(inside, [&](float x, float y) { return art.Pixel(static_cast<int>(x), static_cast<int>(y)); }, 0.5f);
  // Subtracting the copy shifted 2u down and right leaves bands along the top and left of the
  // picture: the frame's shadow under light from the upper left.
  c.FillShape(Subtract(inside, Offset(inside, 2 * u, 2 * u)), Solid(Hex(0, 0.4f)), 1.5f * u);
  c.FillShape(Subtract(Grow(inside, 1), inside), Solid(Hex(0x3a2408)));
  return c;
}

// Any Who not listed, as well as kYsolde, reaches the return below and gets kYsolde.
const Sitter& SitterOf(Who who) {
  switch (who) {
    case Who::kOdile: return kOdile;
    case Who::kBastien: return kBastien;
    case Who::kMilo: return kMilo;
    case Who::kYsolde: break;
  }
  return kYsolde;
}

}  // namespace

// Lets other figures reuse the portrait heads. To layer as PaintPortrait does, call this before
// painting the body and PaintHead after it.
void PaintHairBehind(Canvas& c, float cx, float cy, float u, Who who) {
  PaintHairBack(c, cx, cy, u, SitterOf(who));
}

void PaintHead(Canvas& c, float cx, float cy, float u, Who who) {
  const Sitter& s = SitterOf(who);
  PaintFace(c, cx, cy, u, s);
  PaintHairFront(c, cx, cy, u, s);
}

Rgba SkinOf(Who who) { return SitterOf(who).skin; }

// A portrait of one of the diary's people: "w" x "h" (or "size" square).
Canvas PersonPicture(const AssetArgs& args) {
  // size is only the default for w and h, so size=64 alone gives 64 × 64, while w or h overrides
  // one side.
  const int size = args.Int("size", 96, 16, 1024);
  const int w = args.Int("w", size, 16, 1024), h = args.Int("h", size, 16, 1024);
  const std::string who = args.Choice("who", {"odile", "bastien", "milo", "ysolde"});
  // Any unmatched name falls through to kYsolde, as in SitterOf.
  const Sitter& sitter = who == "odile" ? kOdile : who == "bastien" ? kBastien : who == "milo" ? kMilo : kYsolde;
  return PaintPortrait(w, h, sitter);
}

}  // namespace assetgen
