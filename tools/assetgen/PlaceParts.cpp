/*
 * Paints the props that fill a place scene (planks, jars, bottles, jugs, pots, tins, crates,
 * baskets, sacks, barrels, fruit heaps, starfish, floats, rope coils, foliage and flowers)
 * straight onto a caller's Canvas. Most of the upright wares are anchored by a centre x and a base
 * y, so they stand on a shared line, and most of them draw a Footing shadow before the body so the
 * body covers it. Each helper paints back to front: shadow, body, then highlights and trim.
 * Helpers that scatter detail take a seed, so the same seed always gives the same picture.
 */
#include "tools/assetgen/PlaceParts.h"

#include <algorithm>
#include <cmath>

namespace assetgen::place {

// The copy of s is shifted down and right by drop and filled in translucent black with the extra
// FillShape argument set to twice drop. The real shape is painted afterwards so it sits on top of
// its own shadow.
void Raised(Canvas& c, const Shape& s, const Paint& p, float drop) {
  c.FillShape(Offset(s, drop, drop), Solid(Hex(0x000000, 0.35f)), drop * 2);
  c.FillShape(s, p);
}

void Plank(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood) {
  // The vertical gradient runs from 1.2× wood at the top edge to 0.7× at the bottom, and the next
  // fill adds a 2 px pale strip along the top.
  Raised(c, Rect(x0, y0, x1, y1), Linear(0, y0, Shade(wood, 1.2f), 0, y1, Shade(wood, 0.7f)), 5);
  c.FillShape(Rect(x0, y0, x1, y0 + 2), Solid(Hex(0xffffff, 0.2f)));
  // The grain, faint streaks along the board.
  c.FillShape(Rect(x0, y0, x1, y1), [=](float x, float y) {
    // x is divided by 40 while y is multiplied by 1.5, so the noise changes slowly along the board
    // and quickly across it, which gives long horizontal streaks; the fixed seed 71 makes every
    // plank share one grain pattern.
    const float g = ValueNoise(x / 40, y * 1.5f, 71u);
    return Hex(0x2a1808, 0.18f * g * g);
  });
}

void Cord(Canvas& c, float x, float y0, float y1) {
  c.FillShape(Capsule(x, y0, x, y1, 0.8f), Solid(Hex(0x3a2a1a)));
  c.FillShape(Circle(x, y0, 2), Solid(Hex(0x6a6a6a)));
}

// Example: halfWidth 10 gives an ellipse centred 1.5 px right of cx with radii 11 and 2.2, and an
// extra fill argument of 3; both small values are floored at 2 so narrow items still cast a
// visible shadow.
void Footing(Canvas& c, float cx, float base, float halfWidth, float alpha) {
  c.FillShape(Ellipse(cx + halfWidth * 0.15f, base, halfWidth * 1.1f, std::max(2.0f, halfWidth * 0.22f)),
              Solid(Hex(0x000000, alpha)), std::max(2.0f, halfWidth * 0.3f));
}

void Ware(Canvas& c, item::Drawing draw, float cx, float base, float w, float h, Rgba colour,
          float shade) {
  // The scratch canvas is 2 px larger than the frame on every side. For example, w = 20.3 gives iw
  // = 25.
  const int iw = static_cast<int>(std::ceil(w)) + 4, ih = static_cast<int>(std::ceil(h)) + 4;
  Canvas art(iw, ih);
  draw(art, Frame{2, 2, w, h}, colour);
  Footing(c, cx, base, w * 0.45f);
  // The frame's bottom edge is at row 2 + h, about ih − 2, so offsetting by base − ih + 2 puts it
  // on base, and x centres the scratch canvas on cx.
  const int x = static_cast<int>(std::lround(cx - iw / 2.0f)), y = static_cast<int>(std::lround(base - ih + 2));
  // With no shading the scratch art is drawn as is; any other value goes through the per-pixel
  // copy below.
  if (shade == 1.0f) {
    c.Draw(art, x, y);
    return;
  }
  Canvas dim(iw, ih);
  for (int py = 0; py < ih; ++py)
    for (int px = 0; px < iw; ++px) {
      const Rgba p = art.Pixel(px, py);
      // Each pixel's colour is shaded as if it were opaque and then blended with its own alpha, so
      // shade changes brightness but leaves the coverage and edges of the art as they were.
      dim.Blend(px, py, Shade({p.r, p.g, p.b, 1}, shade), p.a);
    }
  c.Draw(dim, x, y);
}

void Jar(Canvas& c, float cx, float base, float w, float h, Rgba glass, Rgba contents) {
  Footing(c, cx, base, w * 0.5f);
  const float x0 = cx - w / 2, x1 = cx + w / 2, top = base - h;
  const Shape body = RoundRect(x0, top + h * 0.14f, x1, base, w * 0.22f);
  // The contents only fill the part of the body below 34% of its height, which leaves empty glass
  // at the shoulder; the translucent glass fill after it tints both areas.
  c.FillShape(Intersect(body, Rect(x0, top + h * 0.34f, x1, base)),
              Linear(x0, 0, Shade(contents, 1.2f), x1, 0, Shade(contents, 0.6f)));
  c.FillShape(body, Solid(Fade(glass, 0.35f)));
  c.FillShape(Capsule(x0 + w * 0.22f, top + h * 0.3f, x0 + w * 0.22f, base - h * 0.14f, w * 0.06f),
              Solid(Hex(0xffffff, 0.5f)));
  // The lid, tied with a cloth.
  item::Lit(c, RoundRect(x0 + w * 0.08f, top, x1 - w * 0.08f, top + h * 0.18f, 2), Hex(0xb08a58), 2);
  c.FillShape(Rect(x0 + w * 0.08f, top + h * 0.12f, x1 - w * 0.08f, top + h * 0.16f),
              Solid(Hex(0x7a3a2a, 0.8f)));
}

void Bottle(Canvas& c, float cx, float base, float w, float h, Rgba glass) {
  Footing(c, cx, base, w * 0.5f);
  // The body is three joined pieces: a rounded base over the lower 62%, a trapezoid shoulder
  // narrowing to ±0.16w, and a neck rectangle over the top 30%.
  const Shape body = Union(RoundRect(cx - w / 2, base - h * 0.62f, cx + w / 2, base, w * 0.2f),
                           Union(Polygon({cx - w / 2 + 1, base - h * 0.58f, cx - w * 0.16f, base - h * 0.78f,
                                          cx + w * 0.16f, base - h * 0.78f, cx + w / 2 - 1, base - h * 0.58f}),
                                 Rect(cx - w * 0.16f, base - h, cx + w * 0.16f, base - h * 0.7f)));
  item::Turned(c, body, glass, cx - w / 2, cx + w / 2);
  c.FillShape(Rect(cx - w * 0.2f, base - h, cx + w * 0.2f, base - h * 0.92f), Solid(Hex(0x8a6a48)));
  c.FillShape(RoundRect(cx - w * 0.36f, base - h * 0.45f, cx + w * 0.36f, base - h * 0.2f, 1),
              Solid(Hex(0xeee2c4, 0.9f)));
  c.FillShape(Capsule(cx - w * 0.28f, base - h * 0.55f, cx - w * 0.28f, base - h * 0.1f, w * 0.06f),
              Solid(Hex(0xffffff, 0.35f)));
}

void Jug(Canvas& c, float cx, float base, float w, float h, Rgba clay) {
  Footing(c, cx, base, w * 0.5f);
  // The handle ring is an outer ellipse minus an inner one, placed at the right side and drawn
  // before the body so the body hides the half that overlaps it.
  c.FillShape(Subtract(Ellipse(cx + w * 0.46f, base - h * 0.55f, w * 0.2f, h * 0.24f),
                       Ellipse(cx + w * 0.46f, base - h * 0.55f, w * 0.11f, h * 0.15f)),
              Solid(Shade(clay, 0.7f)));
  const Shape body = Union(Ellipse(cx, base - h * 0.4f, w * 0.48f, h * 0.4f),
                           Polygon({cx - w * 0.3f, base - h * 0.6f, cx - w * 0.24f, base - h,
                                    cx + w * 0.24f, base - h, cx + w * 0.3f, base - h * 0.6f}));
  item::Turned(c, body, clay, cx - w / 2, cx + w / 2);
  c.FillShape(Ellipse(cx, base - h, w * 0.24f, h * 0.05f), Solid(Shade(clay, 0.45f)));
  // A thin cream band, clipped to the body between 44% and 50% of the height.
  c.FillShape(Intersect(body, Rect(cx - w, base - h * 0.5f, cx + w, base - h * 0.44f)),
              Solid(Fade(Hex(0xf0e0c0), 0.6f)));
}

void Pot(Canvas& c, float cx, float base, float w, float h, Rgba metal) {
  Footing(c, cx, base, w * 0.5f);
  // Both handles are painted before the body so only their outer ends stay visible.
  for (float side : {-1.0f, 1.0f})
    c.FillShape(Capsule(cx + side * w * 0.44f, base - h * 0.8f, cx + side * w * 0.6f, base - h * 0.82f, h * 0.06f),
                Solid(Shade(metal, 0.6f)));
  const Shape body = RoundRect(cx - w * 0.46f, base - h * 0.85f, cx + w * 0.46f, base, w * 0.12f);
  item::Turned(c, body, metal, cx - w / 2, cx + w / 2);
  item::Lit(c, Ellipse(cx, base - h * 0.86f, w * 0.5f, h * 0.1f), Shade(metal, 0.9f), 2);
  c.FillShape(Circle(cx, base - h * 0.98f, w * 0.06f), Solid(Shade(metal, 0.5f)));
}

void Tin(Canvas& c, float cx, float base, float w, float h, Rgba paint, Rgba label) {
  Footing(c, cx, base, w * 0.5f);
  const Shape body = RoundRect(cx - w / 2, base - h, cx + w / 2, base, 2);
  item::Turned(c, body, paint, cx - w / 2, cx + w / 2);
  c.FillShape(Rect(cx - w / 2, base - h * 0.7f, cx + w / 2, base - h * 0.3f),
              Linear(cx - w / 2, 0, Shade(label, 1.1f), cx + w / 2, 0, Shade(label, 0.7f)));
  c.FillShape(Rect(cx - w / 2, base - h, cx + w / 2, base - h + 2), Solid(Shade(paint, 1.3f)));
}

void Crate(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood) {
  c.FillShape(Offset(Rect(x0, y0, x1, y1), 5, 5), Solid(Hex(0x000000, 0.35f)), 8);
  // Boards are about 14 px tall and there are at least two. For example, a height of 50 gives 3
  // boards of about 16.7 px each.
  const int boards = std::max(2, static_cast<int>((y1 - y0) / 14));
  const float bh = (y1 - y0) / static_cast<float>(boards);
  for (int i = 0; i < boards; ++i) {
    const float y = y0 + bh * static_cast<float>(i);
    // Because 7 ≡ 1 (mod 3), the factor cycles through 0.85, 0.97 and 1.09 with i % 3, so
    // neighbouring boards differ in tone.
    const Rgba tone = Shade(wood, 0.85f + 0.12f * static_cast<float>((i * 7) % 3));
    c.FillShape(Rect(x0, y + 1, x1, y + bh - 1),
                Linear(0, y, Shade(tone, 1.15f), 0, y + bh, Shade(tone, 0.75f)));
  }
  // Two 7 px posts cover the left and right ends, and the nails below sit at the post centres on
  // the first and last board.
  for (float x : {x0, x1 - 7}) item::Lit(c, Rect(x, y0, x + 7, y1), Shade(wood, 0.8f), 2);
  for (float x : {x0 + 3.5f, x1 - 3.5f})
    for (float y : {y0 + bh * 0.5f, y1 - bh * 0.5f}) c.FillShape(Circle(x, y, 1.2f), Solid(Hex(0x2a2a2a)));
}

void Basket(Canvas& c, float cx, float base, float w, float h, Rgba straw) {
  Footing(c, cx, base, w * 0.5f);
  const float top = base - h;
  const Shape body = Polygon({cx - w / 2, top, cx + w / 2, top, cx + w * 0.4f, base, cx - w * 0.4f, base});
  c.FillShape(body, [=](float x, float y) {
    // Rows are 5 px tall. In odd rows u is shifted by 4, half the 8 px period, so the light and
    // dark cells alternate like a weave.
    const int row = static_cast<int>((y - top) / 5);
    // Adding w keeps the fmod argument positive anywhere in the body (x ≥ cx − w/2), so u stays
    // within [0, 8).
    const float u = std::fmod(x - cx + w + (row % 2) * 4.0f, 8.0f);
    const float weave = u < 4 ? 1.05f : 0.8f;
    // Across the body the side factor falls from 1.15 at the left edge to 0.70 at the right.
    return Shade(straw, weave * (1.15f - 0.45f * (x - cx + w / 2) / w) * (0.9f + 0.1f * (row % 2)));
  });
  item::Lit(c, RoundRect(cx - w / 2 - 2, top - 3, cx + w / 2 + 2, top + 4, 3), Shade(straw, 0.9f), 2);
}

void Sack(Canvas& c, float cx, float base, float w, float h, Rgba cloth) {
  Footing(c, cx, base, w * 0.55f);
  const Shape body = Union(Ellipse(cx, base - h * 0.4f, w * 0.5f, h * 0.42f),
                           Polygon({cx - w * 0.3f, base - h * 0.6f, cx - w * 0.12f, base - h,
                                    cx + w * 0.12f, base - h, cx + w * 0.3f, base - h * 0.6f}));
  c.FillShape(body, [=](float x, float y) {
    const float weave = 0.92f + 0.08f * ValueNoise(x * 0.8f, y * 0.8f, 33u);
    return Shade(cloth, weave * (1.2f - 0.5f * (x - cx + w / 2) / w));
  });
  c.FillShape(Capsule(cx - w * 0.2f, base - h * 0.78f, cx + w * 0.2f, base - h * 0.76f, 1.6f),
              Solid(Hex(0x5a3a1a)));
}

void Barrel(Canvas& c, float cx, float base, float w, float h, Rgba wood) {
  Footing(c, cx, base, w * 0.55f);
  const Shape body = Union(Ellipse(cx, base - h / 2, w / 2, h / 2),
                           RoundRect(cx - w * 0.44f, base - h, cx + w * 0.44f, base, w * 0.1f));
  c.FillShape(body, [=](float x, float) {
    const float u = (x - (cx - w / 2)) / w;
    const int stave = static_cast<int>(u * 7);
    // Brightness peaks at u = 0.35 (1.3), is about 0.92 at the left edge and 0.6 at the right, and
    // each second of the seven staves is darkened to 0.92.
    return Shade(wood, (0.6f + 0.7f * (1 - std::fabs(u - 0.35f) / 0.65f)) * (stave % 2 ? 0.92f : 1.0f));
  });
  // Two dark hoops, each 6 px tall, at 16% and 84% of the height and clipped to the body outline.
  for (float v : {0.16f, 0.84f})
    c.FillShape(Intersect(body, Rect(cx - w, base - h * v - 3, cx + w, base - h * v + 3)),
                Solid(Hex(0x3a3a3a)));
  c.FillShape(Ellipse(cx, base - h + 4, w * 0.42f, 6), Solid(Shade(wood, 0.55f)));
}

void FruitHeap(Canvas& c, float x0, float x1, float base, float top, Rgba colour, float r,
               uint32_t seed) {
  Rng rng(seed);
  // Rows are 1.2r apart and columns 1.8r apart. The 0.5 tolerance lets a last row whose bottom
  // lands exactly on base survive float rounding.
  for (float y = top + r; y <= base - r + 0.5f; y += r * 1.2f) {
    // Each row starts at a random offset in [0, r], so the fruit in adjacent rows do not line up.
    const float shift = static_cast<float>(rng.Range(0, r));
    for (float x = x0 + r + shift; x <= x1 - r; x += r * 1.8f) {
      const float jx = static_cast<float>(rng.Range(-1.5, 1.5)), rr = r * static_cast<float>(rng.Range(0.9, 1.08));
      const Rgba tone = Shade(colour, static_cast<float>(rng.Range(0.85, 1.1)));
      c.FillShape(Circle(x + jx + 2, y + 2, rr), Solid(Hex(0x000000, 0.25f)), 3);
      c.FillShape(Circle(x + jx, y, rr),
                  Radial(x + jx - rr * 0.4f, y - rr * 0.45f, rr * 1.7f, Shade(tone, 1.3f), Shade(tone, 0.6f)));
      c.FillShape(Circle(x + jx - rr * 0.35f, y - rr * 0.35f, rr * 0.22f), Solid(Hex(0xffffff, 0.3f)), 2);
    }
  }
}

void Starfish(Canvas& c, float cx, float cy, float r, Rgba colour, float turn) {
  const Shape s = Star(cx, cy, r, r * 0.42f, 5, turn);
  c.FillShape(Offset(s, 2, 2), Solid(Hex(0x000000, 0.3f)), 3);
  item::Lit(c, s, colour, 3);
  for (int i = 0; i < 5; ++i) {
    // The cream dots sit on five rays spaced 72° apart from turn, at 30%, 50% and 70% of r.
    const float a = turn + static_cast<float>(i) * 2 * kPi / 5;
    for (float k : {0.3f, 0.5f, 0.7f})
      c.FillShape(Circle(cx + std::cos(a) * r * k, cy + std::sin(a) * r * k, r * 0.05f),
                  Solid(Hex(0xfff0d0, 0.7f)));
  }
}

void Float(Canvas& c, float cx, float cy, float r, Rgba glass) {
  c.FillShape(Circle(cx + 3, cy + 3, r), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(Circle(cx, cy, r), Radial(cx - r * 0.35f, cy - r * 0.35f, r * 1.6f, Shade(glass, 1.35f), Shade(glass, 0.55f)));
  const Rgba cord = Hex(0x6a5a40, 0.85f);
  for (float k : {-0.5f, 0.0f, 0.5f}) {
    // The meridian cords are thin crescents between two ellipses of the same height whose
    // half-widths differ by 1.2 px; for k = 0 the inner one has zero width, so this gives a centre
    // strip. Both fills are clipped to the float's circle.
    c.FillShape(Intersect(Circle(cx, cy, r), Subtract(Ellipse(cx, cy, r * std::fabs(k) + 1.2f, r),
                                                     Ellipse(cx, cy, r * std::fabs(k), r))),
                Solid(cord));
    // Latitude cords are 1.2 px bands at cy − r/2, cy and cy + r/2.
    c.FillShape(Intersect(Circle(cx, cy, r), Rect(cx - r, cy + k * r - 0.6f, cx + r, cy + k * r + 0.6f)),
                Solid(cord));
  }
  item::Gloss(c, cx - r * 0.35f, cy - r * 0.4f, r * 0.22f, r * 0.16f, 0.7f);
}

void RopeCoil(Canvas& c, float cx, float cy, float rx, float ry, Rgba rope) {
  c.FillShape(Ellipse(cx + 3, cy + 4, rx, ry), Solid(Hex(0x000000, 0.3f)), 5);
  for (int i = 0; i < 4; ++i) {
    // The four rings are scaled 1.0, 0.8, 0.6 and 0.4 and each is raised 2 px more than the last,
    // so the later, smaller rings are drawn on top and form the stack.
    const float k = 1.0f - 0.2f * static_cast<float>(i);
    // Each ring is 5 px thick horizontally and 4 px vertically.
    const Shape ring = Subtract(Ellipse(cx, cy - static_cast<float>(i) * 2, rx * k, ry * k),
                                Ellipse(cx, cy - static_cast<float>(i) * 2, rx * k - 5, ry * k - 4));
    c.FillShape(ring, [=](float x, float y) {
      const float twist = 0.85f + 0.25f * std::sin((x * 0.9f + y * 1.3f));
      return Shade(rope, twist * (1.15f - 0.35f * (y - cy + ry) / (2 * ry)));
    });
  }
  c.FillShape(Ellipse(cx, cy - 6, rx * 0.3f, ry * 0.3f), Solid(Hex(0x2a1a0a, 0.7f)));
}

void Leaves(Canvas& c, const Shape& s, Rgba leaf, uint32_t seed) {
  const Box b = s.bounds;
  c.FillShape(Offset(s, 3, 4), Solid(Hex(0x102008, 0.35f)), 6);
  c.FillShape(s, [=](float x, float y) {
    const float n = Fbm(x / 7, y / 7, seed, 3);
    // The divisor is floored at 1 so a box with no height cannot divide by zero.
    const float down = (y - b.y0) / std::max(1.0f, b.y1 - b.y0);
    return Shade(leaf, (0.6f + 0.75f * n) * (1.15f - 0.4f * down));
  });
  Rng rng(seed);
  // One highlight is tried per 90 square px of the bounding box. For example, a 90×45 box gives 45
  // tries.
  const int count = static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 90);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(rng.Range(b.x0, b.x1)), y = static_cast<float>(rng.Range(b.y0, b.y1));
    // A point is kept only when s.distance is −2 or less, so highlights keep a margin from the
    // leaf outline.
    if (s.distance(x, y) > -2) continue;
    const float a = static_cast<float>(rng.Range(0, 2 * kPi));
    c.FillShape(Ellipse(x, y, 4, 2.2f), Solid(Fade(Shade(leaf, 1.35f), 0.35f)), 1.5f);
    (void)a;
  }
}

void Flowers(Canvas& c, float cx, float base, float w, float h, Rgba bloom, uint32_t seed) {
  Rng rng(seed);
  // The leaf seed is seed + 1, so the flowers' rng and the leaves' highlight rng do not produce
  // the same sequence.
  Leaves(c, Ellipse(cx, base - h * 0.35f, w * 0.5f, h * 0.38f), Hex(0x3f7a32), seed + 1);
  for (int i = 0; i < 9; ++i) {
    const float x = cx + static_cast<float>(rng.Range(-0.42, 0.42)) * w;
    const float y = base - h * static_cast<float>(rng.Range(0.35, 0.95));
    // The bloom radius is floored at 2.5 px so small bushes still show petals. Five petals of
    // radius 0.55r sit 0.7r from the centre, and a yellow disc covers the middle.
    const float r = std::max(2.5f, w * 0.08f);
    for (int p = 0; p < 5; ++p) {
      const float a = static_cast<float>(p) * 2 * kPi / 5;
      c.FillShape(Circle(x + std::cos(a) * r * 0.7f, y + std::sin(a) * r * 0.7f, r * 0.55f),
                  Radial(x, y, r * 1.4f, Shade(bloom, 1.25f), Shade(bloom, 0.75f)));
    }
    c.FillShape(Circle(x, y, r * 0.35f), Solid(Hex(0xf0c040)));
  }
}

}  // namespace assetgen::place
