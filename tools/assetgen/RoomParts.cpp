/*
 * Paints room furniture and shelf clutter straight into a caller's Canvas. Most helpers lay down
 * an offset, blurred dark shadow first, then the shaded body, then highlights, so a later call
 * covers an earlier one. Random choices come from an Rng: Books advances the caller's generator,
 * while BrushPot seeds its own from `seed`, so the same seed repeats its brushes. Crop cuts a box
 * out of a finished picture, and DoorCase sizes itself from the door count around fixed right-edge
 * coordinates.
 */
#include "tools/assetgen/RoomParts.h"

#include <algorithm>
#include <cmath>

namespace assetgen::room {

void Plank(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood) {
  Raised(c, Rect(x0, y0, x1, y1), Linear(0, y0, Shade(wood, 1.15f), 0, y1, Shade(wood, 0.7f)), 5);
  // The 2-pixel translucent white strip is the lit top edge; it is drawn after Raised so it sits
  // over the gradient.
  c.FillShape(Rect(x0, y0, x1, y0 + 2), Solid(Hex(0xffffff, 0.16f)));
}

void Boards(Canvas& c, float y0, float y1, Rgba wood, uint32_t seed) {
  const float w = static_cast<float>(c.Width());
  c.FillShape(Rect(0, y0, w, y1), [=](float x, float y) {
    // Rows grow taller further down: 26 pixels at y0 and 34 at y0 + 100. The row index divides by
    // this per-pixel height.
    const float rowH = 26 + (y - y0) * 0.08f;
    const int row = static_cast<int>((y - y0) / rowH);
    // Staggers each row's seams. For example, row 1 shifts by 97 and row 2 by 194 % 180 = 14, so
    // seams never line up across rows.
    const float shift = static_cast<float>((row * 97) % 180);
    const int board = static_cast<int>((x + shift) / 180);
    // Distance into the current row and into the current board; whichever is smaller decides
    // whether the pixel lies on a seam.
    const float seam = std::min(std::fmod(y - y0, rowH), std::fmod(x + shift, 180.0f));
    // Seeding Fbm with the board index gives each board its own grain. The factor below makes
    // neighbouring boards 0.9, 1.0 or 1.1 as bright by (row + board) % 3.
    const float grain = 0.82f + 0.3f * Fbm(x / 90, y / 5, seed + static_cast<uint32_t>(board), 3);
    Rgba b = Shade(wood, grain * (0.9f + 0.1f * static_cast<float>((row + board) % 3)));
    if (seam < 1.5f) b = Shade(b, 0.5f);
    return b;
  });
}

void Put(Canvas& c, item::Drawing draw, float cx, float bottom, int w, int h, Rgba colour,
         const std::string& light) {
  // The art is w x h. Its top-left corner is rounded with lround, so cx = 100 with w = 31 lands at
  // x 85.
  const Canvas art = item::ItemArt(draw, w, h, colour, light);
  c.Draw(art, static_cast<int>(std::lround(cx - static_cast<float>(w) / 2)),
         static_cast<int>(std::lround(bottom - static_cast<float>(h))));
}

void Books(Canvas& c, float x0, float x1, float y, float tall, Rng& rng) {
  const Rgba covers[] = {Hex(0x6a2a22), Hex(0x2e4a3a), Hex(0x3a3a5a), Hex(0x7a5a2a),
                         Hex(0x4a2a3a), Hex(0x5a4a3a), Hex(0x2a3e4e), Hex(0x8a6a3a)};
  // Stops once fewer than 6 pixels of shelf remain. Each width is clamped to the space left, so
  // the last book never passes x1.
  for (float x = x0; x < x1 - 6;) {
    const float w = std::min(x1 - x, static_cast<float>(rng.Range(8, 17)));
    const float h = tall * static_cast<float>(rng.Range(0.7, 1.0));
    const Rgba cover = covers[rng.Below(8)];
    // A book leans only when Below(9) returns 0; its top then shifts right by 3 to 7 while its
    // foot stays at x.
    const float lean = rng.Below(9) == 0 ? static_cast<float>(rng.Range(3, 7)) : 0;
    const Shape book = Polygon({x, y, x + w, y, x + w + lean, y - h, x + lean, y - h});
    c.FillShape(Offset(book, 2, 0), Solid(Hex(0x000000, 0.35f)), 3);
    c.FillShape(book, Linear(x, 0, Shade(cover, 1.15f), x + w, 0, Shade(cover, 0.6f)));
    // Bands across the spine, gilt on some.
    const Rgba band = rng.Below(2) ? Hex(0xb89a5a, 0.8f) : Shade(cover, 0.55f);
    // Two bands, at 16% and 80% of the height up from the foot. Each is clipped to the book
    // outline so a leaning spine keeps them inside.
    for (float v : {0.16f, 0.8f})
      c.FillShape(Intersect(book, Rect(x - 2, y - h * v - 1.5f, x + w + lean + 2, y - h * v + 1.5f)),
                  Solid(band));
    // Books usually stand 0.5 apart, with a wider 2-pixel gap when Below(4) returns 0.
    x += w + (rng.Below(4) == 0 ? 2.0f : 0.5f);
  }
}

void LyingBook(Canvas& c, float x0, float x1, float y, float thick, Rgba cover) {
  Raised(c, RoundRect(x0, y - thick, x1, y, 1.5f),
         Linear(0, y - thick, Shade(cover, 1.15f), 0, y, Shade(cover, 0.65f)), 2);
  // The cream page block, inset from the edges, then a darker 4-pixel spine strip on the left
  // drawn over its end.
  c.FillShape(Rect(x0 + 3, y - thick + 2, x1 - 1, y - 2), Solid(Hex(0xe8dcc0, 0.85f)));
  c.FillShape(Rect(x0, y - thick, x0 + 4, y), Solid(Shade(cover, 0.8f)));
}

void Jar(Canvas& c, float x, float y, float w, float h, Rgba glass) {
  c.FillShape(Offset(RoundRect(x, y - h, x + w, y, w * 0.22f), 3, 1), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(RoundRect(x, y - h, x + w, y, w * 0.22f),
              Linear(x, 0, Shade(glass, 1.05f), x + w, 0, Shade(glass, 0.5f)));
  // The lid rises 5 above the jar's top and overlaps the body by 3.
  c.FillShape(Rect(x + 2, y - h - 5, x + w - 2, y - h + 3), Linear(x, 0, Hex(0x9a8a6a), x + w, 0, Hex(0x5a4a3a)));
  c.FillShape(Rect(x + 3, y - h + 6, x + 3 + w * 0.12f, y - 5), Solid(Hex(0xffffff, 0.22f)));
  // A label is drawn only on jars wider than 18, the band between 30% and 60% of the height.
  if (w > 18) c.FillShape(Rect(x + w * 0.2f, y - h * 0.6f, x + w * 0.8f, y - h * 0.3f), Solid(Hex(0xd8ccb0, 0.8f)));
}

void Bottle(Canvas& c, float x, float y, float w, float h, Rgba glass) {
  const float cx = x + w / 2;
  // The bottle outline is a rounded body over the lower 62%, a tapering shoulder from 58% to 82%,
  // and a neck from 80% to the top; the overlaps close the joins.
  const Shape s = Union(RoundRect(x, y - h * 0.62f, x + w, y, w * 0.25f),
                        Union(Polygon({x + w * 0.1f, y - h * 0.58f, cx - w * 0.16f, y - h * 0.82f,
                                       cx + w * 0.16f, y - h * 0.82f, x + w * 0.9f, y - h * 0.58f}),
                              Rect(cx - w * 0.16f, y - h, cx + w * 0.16f, y - h * 0.8f)));
  c.FillShape(Offset(s, 3, 1), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(s, Linear(x, 0, Shade(glass, 1.1f), x + w, 0, Shade(glass, 0.45f)));
  c.FillShape(Rect(cx - w * 0.18f, y - h - 3, cx + w * 0.18f, y - h + 2), Solid(Hex(0x7a5a3a)));
  c.FillShape(Rect(x + w * 0.18f, y - h * 0.55f, x + w * 0.28f, y - 4), Solid(Hex(0xffffff, 0.22f)));
}

void Box(Canvas& c, float x0, float y0, float x1, float y1, Rgba colour) {
  Raised(c, Rect(x0, y0, x1, y1), Linear(x0, y0, Shade(colour, 1.1f), x1, y1, Shade(colour, 0.6f)), 3);
  // A lighter lid over the top 18%, with a 1.5-pixel shadow line drawn just under it.
  c.FillShape(Rect(x0, y0, x1, y0 + (y1 - y0) * 0.18f), Solid(Shade(colour, 1.2f)));
  c.FillShape(Rect(x0, y0 + (y1 - y0) * 0.18f, x1, y0 + (y1 - y0) * 0.18f + 1.5f), Solid(Hex(0x000000, 0.35f)));
}

void BrushPot(Canvas& c, float cx, float y, float w, float h, Rgba pot, uint32_t seed) {
  Rng rng(seed);
  const Rgba handles[] = {Hex(0x8a5a2a), Hex(0x3a2a1a), Hex(0xa08050), Hex(0x6a2a2a)};
  // The six brushes are painted before the pot, so the body covers their lower halves. Each starts
  // at half the pot's height and rises 0.5 to 1.1 pot heights above the rim.
  for (int i = 0; i < 6; ++i) {
    const float bx = cx + static_cast<float>(rng.Range(-0.3, 0.3)) * w;
    const float tx = bx + static_cast<float>(rng.Range(-0.4, 0.4)) * w;
    const float ty = y - h - static_cast<float>(rng.Range(0.5, 1.1)) * h;
    c.FillShape(Capsule(bx, y - h * 0.5f, tx, ty, 1.6f), Solid(handles[rng.Below(4)]));
    c.FillShape(Capsule(tx, ty, tx + (tx - bx) * 0.08f, ty - 5, 2.2f), Solid(Hex(0x3a2a1e)));
  }
  const Shape body = RoundRect(cx - w / 2, y - h, cx + w / 2, y, w * 0.15f);
  c.FillShape(Offset(body, 3, 1), Solid(Hex(0x000000, 0.3f)), 4);
  c.FillShape(body, Linear(cx - w / 2, 0, Shade(pot, 1.1f), cx + w / 2, 0, Shade(pot, 0.55f)));
  // A dark ellipse at the rim reads as the pot's open mouth.
  c.FillShape(Ellipse(cx, y - h, w / 2, 2.5f), Solid(Shade(pot, 0.4f)));
}

void Cloth(Canvas& c, float x0, float x1, float y, float drop, Rgba colour) {
  const float w = x1 - x0;
  const Shape s = BelowCurve([=](float) { return y; }, x0, x1, y + drop);
  const Shape hem{[=](float x, float py) {
                    const float u = (x - x0) / w;
                    // The hem waves between 60% and 100% of `drop`. u runs 0..1, and 9.4 radians
                    // gives about one and a half waves across.
                    const float bottom = y + drop * (0.8f + 0.2f * std::sin(u * 9.4f));
                    // The value is negative only for a point inside all four edges: below the
                    // line, above the wavy hem, and between x0 and x1.
                    return std::max({py - bottom, x0 - x, x - x1, y - py});
                  },
                  {x0, y, x1, y + drop}};
  (void)s;
  c.FillShape(Offset(hem, 3, 3), Solid(Hex(0x000000, 0.3f)), 5);
  c.FillShape(hem, [=](float x, float) {
    // About three folds across (18.8 radians). Shade runs from 0.65 in a fold to 1.05 on a ridge.
    const float fold = 0.5f + 0.5f * std::sin((x - x0) / w * 18.8f);
    return Shade(colour, 0.65f + 0.4f * fold);
  });
}

void Basket(Canvas& c, float cx, float y, float w, float h) {
  // The trapezoid's top is w wide and its bottom 0.8 w, so the basket narrows downward from the
  // rim at y.
  const Shape body = Polygon({cx - w / 2, y, cx + w / 2, y, cx + w * 0.4f, y + h, cx - w * 0.4f, y + h});
  c.FillShape(Offset(body, 4, 3), Solid(Hex(0x000000, 0.35f)), 6);
  c.FillShape(body, [=](float x, float py) {
    const float weave = std::sin(x * 0.9f) * std::sin(py * 0.9f);
    // The weave pattern, plus a sideways term: +0.1 at the left edge and -0.1 at the right, for
    // light from the left.
    return Shade(Hex(0xa0783a), 0.75f + 0.2f * weave - 0.2f * (x - cx) / w);
  });
  c.FillShape(RoundRect(cx - w / 2 - 2, y - 3, cx + w / 2 + 2, y + 4, 3), Solid(Hex(0x7a5a2a)));
}

Canvas Crop(const Canvas& c, int x, int y, int w, int h) {
  Canvas out(w, h);
  // Drawing the source at (-x, -y) puts its pixel (x, y) at the new picture's origin.
  out.Draw(c, -x, -y);
  return out;
}

void Glow(Canvas& c, float cx, float cy, float r, Rgba colour, float strength) {
  // Alpha falls from `strength` at the centre to 0 at radius r.
  c.FillShape(Circle(cx, cy, r), Radial(cx, cy, r, Fade(colour, strength), Fade(colour, 0)), 2);
}

void Vignette(Canvas& c, float cx, float cy, float reach, float darkest) {
  c.Fill([=](float x, float y) {
    const float dx = (x - cx) / reach, dy = (y - cy) / (reach * 0.8f);
    // The ellipse is 20% shorter vertically. Alpha is 0 while dx² + dy² < 0.35, reaches `darkest`
    // at 1.35, and stays there beyond. For example, dx = 1, dy = 0 gives 0.65 × darkest.
    return Rgba{0.04f, 0.02f, 0.01f, std::clamp((dx * dx + dy * dy - 0.35f) * darkest, 0.0f, darkest)};
  });
}

}  // namespace assetgen::room

namespace assetgen::room {

void DoorCase(Canvas& c, int doors, Rgba wood, Rgba metal, uint32_t seed) {
  // Doors hang at x 956..1004, their middles 80 apart from y 100.
  const float x0 = 944, x1 = 1016, top = 58;
  // The case ends 42 below the last door's middle. With 3 doors: 100 + 160 + 42 = 302.
  const float bottom = 100 + 80 * static_cast<float>(doors - 1) + 42;
  const Shape body = RoundRect(x0, top, x1, bottom, 3);
  Raised(c, body, Linear(x0, 0, Shade(wood, 1.1f), x1, 0, Shade(wood, 0.7f)), 7);
  c.FillShape(body, [=](float x, float y) {  // the grain running down the stiles
    const float g = Fbm(x / 4, y / 70, seed, 3);
    // Darkens more the further g lies from 0.5.
    return Rgba{0, 0, 0, 0.25f * std::abs(g - 0.5f) * 2};
  });
  c.FillShape(Rect(x0, top, x0 + 2, bottom), Solid(Hex(0xffffff, 0.14f)));
  // A cornice above and a plinth below, wider than the case.
  Plank(c, x0 - 6, top - 10, x1 + 6, top, Shade(wood, 1.05f));
  // A dark line where the cornice meets the case.
  c.FillShape(Rect(x0 - 6, top - 1, x1 + 6, top + 2), Solid(Shade(wood, 0.45f)));
  Plank(c, x0 - 4, bottom, x1 + 4, bottom + 8, Shade(wood, 0.95f));
  for (int d = 0; d < doors; ++d) {
    const float cy = 100 + 80 * static_cast<float>(d);
    // The opening each door shuts, dark inside, and the rail between two of them.
    c.FillShape(RoundRect(952, cy - 28, 1008, cy + 28, 4), Solid(Shade(wood, 0.3f)));
    c.FillShape(Rect(952, cy - 28, 1008, cy - 22), Solid(Hex(0x000000, 0.35f)), 2);
    if (d + 1 < doors) {
      // A rail 38 to 42 below a door's middle lies halfway to the next door, 80 down; the last
      // door gets none.
      c.FillShape(Rect(x0 + 2, cy + 38, x1 - 2, cy + 42), Solid(Shade(wood, 0.55f)));
      c.FillShape(Rect(x0 + 2, cy + 37, x1 - 2, cy + 38), Solid(Hex(0xffffff, 0.12f)));
    }
    // The hinges on the left, where the door swings.
    for (float hy : {cy - 16, cy + 10}) {
      c.FillShape(RoundRect(949, hy, 957, hy + 7, 1.5f),
                  Linear(0, hy, Shade(metal, 1.25f), 0, hy + 7, Shade(metal, 0.6f)));
      c.FillShape(Circle(952, hy + 3.5f, 1), Solid(Shade(metal, 0.4f)));
    }
  }
}

}  // namespace assetgen::room
