// The picture kind "game": the mini-games' pieces, drawn as what each game says it holds
// ("piece=moth", "piece=gear"...), at the size they are shown. Pieces cast a soft shadow
// on their board and carry a thin dark line round them, so that they lift off any board.
#include "tools/assetgen/Games.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Fonts.h"

namespace assetgen::game {

Shape Rect(float x0, float y0, float x1, float y1) {
  return RoundRect(x0, y0, x1, y1, 0);
}

Shape BellSides(float cx, float w, float h, float top, float span, float waist, float flare,
                float power) {
  std::vector<float> pts;
  const int steps = 12;
  for (int i = 0; i <= steps; ++i) {  // the right side, top down
    const float t = static_cast<float>(i) / steps;
    pts.push_back(cx + w * (waist + flare * std::pow(t, power)));
    pts.push_back(h * (top + span * t));
  }
  for (int i = steps; i >= 0; --i) {
    const float t = static_cast<float>(i) / steps;
    pts.push_back(cx - w * (waist + flare * std::pow(t, power)));
    pts.push_back(h * (top + span * t));
  }
  return Polygon(pts);
}

void Shadow(Canvas& c, const Shape& s, float dx, float dy, float blur, float alpha) {
  c.FillShape(Offset(s, dx, dy), Solid(item::Hex(0, alpha)), std::max(1.0f, blur));
}

Canvas Outlined(const Canvas& art, Rgba ink, float width) {
  Canvas out(art.Width(), art.Height());
  const int reach = static_cast<int>(std::ceil(width)) + 1;
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      float cover = 0;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const float k = std::clamp(width + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
          if (k > 0) cover = std::max(cover, art.Pixel(x + dx, y + dy).a * k);
        }
      out.Blend(x, y, ink, cover);
    }
  out.Draw(art, 0, 0);
  return out;
}

void Text(Canvas& c, const std::string& face, int size, const std::string& text, float cx,
          float cy, Rgba colour, Rgba shadow) {
  const Mask m = RenderTextMask(face, size, text, 2);
  const int x = static_cast<int>(std::lround(cx - m.width / 2.0f));
  const int y = static_cast<int>(std::lround(cy - m.height / 2.0f));
  if (shadow.a > 0) c.FillMask(m, x + 1, y + 1, Solid(shadow));
  c.FillMask(m, x, y, Solid(colour));
}

// A piece's shadow lies under all of it: draw the art alone, then shadow, line and art.
Canvas Lifted(const Canvas& art, float dx, float dy, float alpha) {
  Canvas out(art.Width(), art.Height());
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      const float a = art.Pixel(x - static_cast<int>(dx), y - static_cast<int>(dy)).a;
      if (a > 0) out.Blend(x, y, item::Hex(0x140c06), a * alpha);
    }
  // Soften the shadow a little: a second, wider, fainter pass.
  Canvas soft(art.Width(), art.Height());
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      float sum = 0;
      for (int k = -2; k <= 2; ++k)
        for (int l = -2; l <= 2; ++l) sum += out.Pixel(x + k, y + l).a;
      soft.Blend(x, y, item::Hex(0x140c06), sum / 25);
    }
  soft.Draw(Outlined(art, item::Hex(0x1c140c, 0.85f), 1.0f), 0, 0);
  return soft;
}

}  // namespace assetgen::game

namespace assetgen {

namespace {

using game::Rect;
using item::Gloss;
using item::Hex;
using item::Lit;
using item::Turned;

constexpr float kPi = 3.14159265f;

struct GamePiece {
  const char* name;
  void (*draw)(Canvas& c, const game::Args& a);
  uint32_t colour;
  bool lifted;  // a loose piece on a board: shadow and line
};

// --- Atelier: moths and keys --------------------------------------------------------------

void Moth(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, s = std::min(w, h), cx = w / 2, cy = h * 0.5f;
  const Rgba wing = Mix(a.colour, Hex(0xb89070), 0.45f);
  const Rgba dark = Shade(wing, 0.45f);
  for (int side = -1; side <= 1; side += 2) {
    const float k = static_cast<float>(side);
    const Shape fore = Grow(Polygon({cx + k * s * 0.03f, cy - s * 0.10f, cx + k * s * 0.30f,
                                     cy - s * 0.34f, cx + k * s * 0.44f, cy - s * 0.30f,
                                     cx + k * s * 0.40f, cy + s * 0.02f, cx + k * s * 0.03f,
                                     cy + s * 0.06f}),
                            s * 0.025f);
    const Shape hind = Ellipse(cx + k * s * 0.19f, cy + s * 0.17f, s * 0.18f, s * 0.15f);
    Lit(c, hind, Shade(wing, 0.9f), s * 0.08f);
    c.FillShape(Subtract(hind, Grow(hind, -s * 0.025f)), Solid(Shade(wing, 1.35f)));
    c.FillShape(Circle(cx + k * s * 0.21f, cy + s * 0.19f, s * 0.075f), Solid(dark));
    c.FillShape(Circle(cx + k * s * 0.21f, cy + s * 0.19f, s * 0.05f), Solid(Hex(0xe8b84a)));
    c.FillShape(Circle(cx + k * s * 0.21f, cy + s * 0.19f, s * 0.025f), Solid(Hex(0x201008)));
    c.FillShape(Circle(cx + k * s * 0.20f, cy + s * 0.18f, s * 0.01f), Solid(Hex(0xffffff)));
    Lit(c, fore, wing, s * 0.1f);
    // A dark band across the forewing and the veins running out from the body.
    c.FillShape(Intersect(fore, Capsule(cx + k * s * 0.16f, cy - s * 0.26f, cx + k * s * 0.26f,
                                        cy + s * 0.06f, s * 0.035f)),
                Solid(Fade(dark, 0.75f)), 2);
    for (int v = 0; v < 4; ++v) {
      const float t = static_cast<float>(v) / 3.0f;
      c.FillShape(Intersect(fore, Capsule(cx + k * s * 0.04f, cy - s * 0.04f,
                                          cx + k * s * (0.28f + 0.14f * t),
                                          cy - s * (0.32f - 0.3f * t), s * 0.007f)),
                  Solid(Fade(dark, 0.5f)));
    }
    c.FillShape(Subtract(fore, Grow(fore, -s * 0.02f)), Solid(Shade(wing, 1.4f)));
    c.FillShape(Circle(cx + k * s * 0.33f, cy - s * 0.18f, s * 0.03f), Solid(Hex(0xf4e8d0)));
    // The feathered feelers.
    const float tx = cx + k * s * 0.17f, ty = cy - s * 0.40f;
    c.FillShape(Capsule(cx + k * s * 0.02f, cy - s * 0.2f, tx, ty, s * 0.012f), Solid(dark));
    for (int f = 1; f < 5; ++f) {
      const float t = static_cast<float>(f) / 5.0f;
      const float x = cx + k * s * 0.02f + (tx - cx - k * s * 0.02f) * t;
      const float y = cy - s * 0.2f + (ty - cy + s * 0.2f) * t;
      c.FillShape(Capsule(x, y, x + k * s * 0.04f, y + s * 0.01f, s * 0.006f), Solid(dark));
    }
  }
  const Shape body = Capsule(cx, cy - s * 0.14f, cx, cy + s * 0.24f, s * 0.055f);
  Lit(c, body, Hex(0x6a4a30), s * 0.04f);
  for (int r = 0; r < 4; ++r)
    c.FillShape(Ellipse(cx, cy + s * (0.02f + 0.055f * r), s * 0.05f, s * 0.008f),
                Solid(Hex(0x3a2414, 0.6f)));
  Lit(c, Circle(cx, cy - s * 0.18f, s * 0.06f), Hex(0x5a3a22), s * 0.03f);
  c.FillShape(Circle(cx - s * 0.025f, cy - s * 0.19f, s * 0.014f), Solid(Hex(0x101010)));
  c.FillShape(Circle(cx + s * 0.025f, cy - s * 0.19f, s * 0.014f), Solid(Hex(0x101010)));
}

// A key whose shaft runs from the bow at (bx, by) in the direction ang, its bit on the
// shaft's left as seen from the bow.
void KeyAlong(Canvas& c, const game::Args& a, float ang, float bx, float by) {
  const float s = std::min(a.w, a.h);
  const float ux = std::cos(ang), uy = std::sin(ang), nx = -uy, ny = ux;
  auto at = [&](float along, float across, float& x, float& y) {
    x = bx + ux * along + nx * across;
    y = by + uy * along + ny * across;
  };
  float x0, y0, x1, y1;
  at(s * 0.12f, 0, x0, y0);
  at(s * 0.62f, 0, x1, y1);
  Shape key = Capsule(x0, y0, x1, y1, s * 0.045f);
  // The bit: a flag off the shaft's end with two wards cut in it.
  float p[8];
  at(s * 0.44f, 0, p[0], p[1]);
  at(s * 0.62f, 0, p[2], p[3]);
  at(s * 0.62f, s * 0.17f, p[4], p[5]);
  at(s * 0.44f, s * 0.17f, p[6], p[7]);
  Shape bit = Polygon({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]});
  float w0x, w0y, w1x, w1y;
  at(s * 0.50f, s * 0.17f, w0x, w0y);
  at(s * 0.50f, s * 0.09f, w1x, w1y);
  bit = Subtract(bit, Capsule(w0x, w0y, w1x, w1y, s * 0.022f));
  at(s * 0.57f, s * 0.17f, w0x, w0y);
  at(s * 0.57f, s * 0.12f, w1x, w1y);
  bit = Subtract(bit, Capsule(w0x, w0y, w1x, w1y, s * 0.018f));
  key = Union(key, bit);
  float cxa, cya, cxb, cyb;
  at(s * 0.12f, -s * 0.07f, cxa, cya);
  at(s * 0.12f, s * 0.07f, cxb, cyb);
  key = Union(key, Capsule(cxa, cya, cxb, cyb, s * 0.03f));  // the collar
  // A trefoil bow with a heart-shaped eye.
  Shape bow = Circle(bx, by, s * 0.15f);
  for (int i = 0; i < 3; ++i) {
    const float t = ang + kPi + (static_cast<float>(i) - 1) * 1.1f;
    bow = Union(bow, Circle(bx + std::cos(t) * s * 0.12f, by + std::sin(t) * s * 0.12f, s * 0.08f));
  }
  bow = Subtract(bow, Circle(bx, by, s * 0.07f));
  key = Union(key, bow);
  Lit(c, key, a.colour, s * 0.05f);
  c.FillShape(Subtract(Circle(bx, by, s * 0.095f), Circle(bx, by, s * 0.07f)),
              Solid(Shade(a.colour, 0.6f)));
  at(s * 0.3f, -s * 0.015f, x0, y0);
  at(s * 0.55f, -s * 0.015f, x1, y1);
  c.FillShape(Capsule(x0, y0, x1, y1, s * 0.012f), Solid(Hex(0xfff2c0, 0.7f)));
  Gloss(c, bx - s * 0.06f, by - s * 0.08f, s * 0.04f, s * 0.025f, 0.7f);
}

void Key(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h);
  KeyAlong(c, a, kPi / 4, s * 0.27f, s * 0.27f);
}

// --- Market: cups, bells and gems --------------------------------------------------------

void Cup(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w * 0.46f;
  const Rgba china = Hex(0xf6f0e4);
  // The saucer.
  Lit(c, Ellipse(cx + w * 0.02f, h * 0.80f, w * 0.44f, h * 0.1f), Shade(china, 0.92f), 3);
  c.FillShape(Subtract(Ellipse(cx + w * 0.02f, h * 0.80f, w * 0.44f, h * 0.1f),
                       Ellipse(cx + w * 0.02f, h * 0.79f, w * 0.41f, h * 0.08f)),
              Solid(a.colour));
  c.FillShape(Ellipse(cx + w * 0.02f, h * 0.785f, w * 0.22f, h * 0.045f),
              Solid(Shade(china, 0.78f)), 2);
  // The handle, then the bowl over it.
  const Shape handle = Subtract(Ellipse(cx + w * 0.31f, h * 0.50f, w * 0.12f, h * 0.12f),
                                Ellipse(cx + w * 0.31f, h * 0.50f, w * 0.065f, h * 0.07f));
  Lit(c, handle, china, 3);
  const Shape bowl = Union(Intersect(Ellipse(cx, h * 0.38f, w * 0.33f, h * 0.40f),
                                     Rect(0, h * 0.38f, w, h)),
                           Ellipse(cx, h * 0.38f, w * 0.33f, h * 0.07f));
  Turned(c, bowl, china, cx - w * 0.33f, cx + w * 0.33f);
  // A painted band with dots, in the cup's colour.
  c.FillShape(Intersect(bowl, Rect(0, h * 0.47f, w, h * 0.55f)), Solid(a.colour));
  for (int i = 0; i < 5; ++i)
    c.FillShape(Circle(cx - w * 0.2f + w * 0.1f * i, h * 0.62f, w * 0.02f),
                Solid(Shade(a.colour, 0.9f)));
  c.FillShape(Subtract(Ellipse(cx, h * 0.38f, w * 0.33f, h * 0.07f),
                       Ellipse(cx, h * 0.385f, w * 0.30f, h * 0.055f)),
              Solid(Hex(0xd8b048)));
  c.FillShape(Ellipse(cx, h * 0.39f, w * 0.295f, h * 0.05f),
              Linear(0, h * 0.34f, Hex(0x6a3414), 0, h * 0.44f, Hex(0xa0602a)));
  Gloss(c, cx - w * 0.18f, h * 0.55f, w * 0.04f, h * 0.09f, 0.5f);
}

void Bell(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba brass = Hex(0xd2a248);
  // The wooden handle and its collar.
  Lit(c, Capsule(cx, h * 0.08f, cx, h * 0.28f, w * 0.07f), Hex(0x7a4a26), 3);
  Lit(c, Ellipse(cx, h * 0.3f, w * 0.1f, h * 0.035f), brass, 2);
  const Shape sides = game::BellSides(cx, w, h, 0.36f, 0.42f, 0.12f, 0.24f, 2.4f);
  const Shape body = Union(Union(sides, Ellipse(cx, h * 0.37f, w * 0.14f, h * 0.07f)),
                           Ellipse(cx, h * 0.78f, w * 0.38f, h * 0.06f));
  c.FillShape(Circle(cx, h * 0.87f, w * 0.05f), Solid(Hex(0x5a4020)));  // the clapper
  Turned(c, body, brass, cx - w * 0.38f, cx + w * 0.38f);
  c.FillShape(Ellipse(cx, h * 0.8f, w * 0.33f, h * 0.035f), Solid(Hex(0x3a2410)));
  c.FillShape(Subtract(Ellipse(cx, h * 0.78f, w * 0.38f, h * 0.06f),
                       Ellipse(cx, h * 0.77f, w * 0.38f, h * 0.055f)),
              Solid(Shade(brass, 1.4f)));
  for (float v : {0.5f, 0.68f})
    c.FillShape(Intersect(body, Rect(0, h * v, w, h * v + h * 0.012f)),
                Solid(Shade(brass, 0.7f)));
  // A ribbon bow in the bell's colour round the collar.
  const Shape bow = Union(Polygon({cx, h * 0.3f, cx - w * 0.2f, h * 0.22f, cx - w * 0.18f, h * 0.38f}),
                          Polygon({cx, h * 0.3f, cx + w * 0.2f, h * 0.22f, cx + w * 0.18f, h * 0.38f}));
  Lit(c, bow, a.colour, 3);
  Lit(c, Union(Polygon({cx - w * 0.02f, h * 0.3f, cx - w * 0.1f, h * 0.5f, cx - w * 0.04f, h * 0.5f}),
               Polygon({cx + w * 0.02f, h * 0.3f, cx + w * 0.1f, h * 0.5f, cx + w * 0.04f, h * 0.5f})),
      Shade(a.colour, 0.85f), 2);
  Lit(c, Circle(cx, h * 0.3f, w * 0.04f), a.colour, 2);
  Gloss(c, cx - w * 0.14f, h * 0.55f, w * 0.035f, h * 0.12f, 0.55f);
}

// A cut stone: an outline of `n` corners, a flat table, facets between them lit by angle.
void Cut(Canvas& c, const std::vector<float>& outer, float cx, float cy, Rgba colour, float s) {
  const size_t n = outer.size() / 2;
  std::vector<float> table;
  for (size_t i = 0; i < n; ++i) {
    table.push_back(cx + (outer[2 * i] - cx) * 0.55f);
    table.push_back(cy - s * 0.04f + (outer[2 * i + 1] - cy) * 0.55f);
  }
  c.FillShape(Grow(Polygon(outer), s * 0.03f), Solid(Shade(colour, 0.35f)));
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const float mx = (outer[2 * i] + outer[2 * j]) / 2 - cx, my = (outer[2 * i + 1] + outer[2 * j + 1]) / 2 - cy;
    const float len = std::max(0.01f, std::hypot(mx, my));
    const float light = (-mx - my) / len / 1.414f;  // toward the upper left
    c.FillShape(Polygon({outer[2 * i], outer[2 * i + 1], outer[2 * j], outer[2 * j + 1], table[2 * j],
                         table[2 * j + 1], table[2 * i], table[2 * i + 1]}),
                Solid(Shade(colour, 0.85f + 0.45f * light)), 0.6f);
  }
  c.FillShape(Polygon(table), Linear(cx - s * 0.2f, cy - s * 0.25f, Shade(colour, 1.55f),
                                     cx + s * 0.2f, cy + s * 0.2f, Shade(colour, 0.9f)));
  c.FillShape(Star(cx - s * 0.12f, cy - s * 0.14f, s * 0.13f, s * 0.025f, 4, 0),
              Solid(Hex(0xffffff, 0.9f)));
}

void Gem(Canvas& c, const game::Args& a, int form) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  std::vector<float> outer;
  auto ring = [&](int n, float rx, float ry, float turn) {
    for (int i = 0; i < n; ++i) {
      const float t = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      outer.push_back(cx + std::cos(t) * rx);
      outer.push_back(cy + std::sin(t) * ry);
    }
  };
  if (form == 0) ring(10, s * 0.4f, s * 0.4f, 0);                   // round brilliant
  if (form == 1) ring(8, s * 0.42f, s * 0.42f, kPi / 8);            // square step cut
  if (form == 2) ring(8, s * 0.3f, s * 0.42f, 0);                   // oval, upright
  if (form == 3) {                                                  // a trillion
    for (int i = 0; i < 3; ++i) {
      const float t = -kPi / 2 + 2 * kPi * static_cast<float>(i) / 3;
      for (float d : {-0.2f, 0.2f}) {
        outer.push_back(cx + std::cos(t + d) * s * 0.44f);
        outer.push_back(cy + s * 0.05f + std::sin(t + d) * s * 0.44f);
      }
    }
  }
  Cut(c, outer, cx, cy, a.colour, s);
}
void Gem0(Canvas& c, const game::Args& a) { Gem(c, a, 0); }
void Gem1(Canvas& c, const game::Args& a) { Gem(c, a, 1); }
void Gem2(Canvas& c, const game::Args& a) { Gem(c, a, 2); }
void Gem3(Canvas& c, const game::Args& a) { Gem(c, a, 3); }

// A hanging glass lantern: its glass in the piece's colour, a candle inside.
void LanternPad(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba iron = Hex(0x3a3430);
  c.FillShape(Subtract(Circle(cx, h * 0.1f, w * 0.07f), Circle(cx, h * 0.1f, w * 0.04f)), Solid(iron));
  Lit(c, Polygon({cx - w * 0.1f, h * 0.16f, cx + w * 0.1f, h * 0.16f, cx + w * 0.3f, h * 0.28f,
                  cx - w * 0.3f, h * 0.28f}),
      iron, 3);
  const Shape glass = RoundRect(cx - w * 0.26f, h * 0.28f, cx + w * 0.26f, h * 0.78f, w * 0.04f);
  c.FillShape(glass, Radial(cx, h * 0.55f, w * 0.34f, Shade(a.colour, 1.5f), Shade(a.colour, 0.7f)));
  item::Flame(c, cx, h * 0.6f, w * 0.08f, h * 0.16f);
  Lit(c, RoundRect(cx - w * 0.05f, h * 0.6f, cx + w * 0.05f, h * 0.74f, 2), Hex(0xf4ecd8), 2);
  for (float u : {-0.26f, 0.0f, 0.26f})
    c.FillShape(Rect(cx + w * u - w * 0.02f, h * 0.28f, cx + w * u + w * 0.02f, h * 0.78f),
                Solid(iron));
  c.FillShape(Subtract(glass, Grow(glass, -w * 0.025f)), Solid(iron));
  Gloss(c, cx - w * 0.15f, h * 0.42f, w * 0.03f, h * 0.1f, 0.45f);
  Lit(c, RoundRect(cx - w * 0.32f, h * 0.78f, cx + w * 0.32f, h * 0.86f, 3), iron, 3);
  Lit(c, Polygon({cx - w * 0.2f, h * 0.86f, cx + w * 0.2f, h * 0.86f, cx + w * 0.1f, h * 0.92f,
                  cx - w * 0.1f, h * 0.92f}),
      iron, 2);
}

// The light a lantern throws when it is lit: a halo of its glass's colour and the glass
// ablaze in that colour, only the flame's heart white, so that a lit lantern keeps its hue.
void LanternGlow(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba bright = Shade(a.colour, 1.45f);
  c.FillShape(Circle(cx, h * 0.55f, w * 0.5f),
              Radial(cx, h * 0.55f, w * 0.5f, Fade(bright, 0.95f), Fade(a.colour, 0)), 2);
  c.FillShape(Star(cx, h * 0.55f, w * 0.48f, w * 0.05f, 8, 0.2f), Solid(Fade(Mix(bright, Hex(0xffffff), 0.5f), 0.5f)), 3);
  c.FillShape(RoundRect(cx - w * 0.24f, h * 0.3f, cx + w * 0.24f, h * 0.76f, w * 0.04f),
              Radial(cx, h * 0.6f, w * 0.3f, Fade(Mix(bright, Hex(0xffffff), 0.12f), 0.75f), Fade(a.colour, 0.4f)), 2);
  c.FillShape(Ellipse(cx, h * 0.6f, w * 0.07f, h * 0.11f),
              Radial(cx, h * 0.62f, w * 0.1f, Hex(0xffffff, 0.95f), Fade(bright, 0)), 3);
}

// A wrong pick's answer: a soft red halo, round what was picked, without the lantern's rays.
void WrongGlow(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  c.FillShape(Ellipse(w / 2, h / 2, w * 0.5f, h * 0.5f),
              Radial(w / 2, h / 2, std::max(w, h) * 0.5f, Fade(a.colour, 0.85f), Fade(a.colour, 0)),
              2);
}

// A picked stone's mark: a warm glow inside a gold ring with a bright edge, drawn round
// the stone and not over it.
void SelectRing(Canvas& c, const game::Args& a) {
  const float w = a.w, cx = w / 2, r = w / 2 - 1;
  c.FillShape(Circle(cx, cx, r), Radial(cx, cx, r, Fade(a.colour, 0.1f), Fade(a.colour, 0.75f)),
              2);
  c.FillShape(Subtract(Circle(cx, cx, r), Circle(cx, cx, r - 4)), Solid(Fade(a.colour, 1.0f)), 2);
  c.FillShape(Subtract(Circle(cx, cx, r - 1), Circle(cx, cx, r - 2)), Solid(Hex(0xfff6c8, 0.9f)));
}

// --- The stacking game's cards and its box -----------------------------------------------

void Card(Canvas& c, const game::Args& a, int mark) {
  const float w = a.w, h = a.h;
  const Shape card = RoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, h * 0.16f);
  c.FillShape(card, Linear(0, 0, Hex(0xfbf6ea), 0, h, Hex(0xe6dcc6)));
  c.FillShape(Subtract(Grow(card, -2), Grow(card, -3.2f)), Solid(a.colour));
  const float cy = h / 2;
  for (float cx : {w * 0.22f, w * 0.5f, w * 0.78f}) {
    const float r = cx == w * 0.5f ? h * 0.3f : h * 0.17f;
    Shape m = Circle(cx, cy, r);
    if (mark == 0) m = Polygon({cx, cy - r, cx + r * 0.75f, cy, cx, cy + r, cx - r * 0.75f, cy});
    if (mark == 2) m = Union(Ellipse(cx, cy, r * 0.55f, r), Circle(cx, cy + r * 0.2f, r * 0.3f));
    if (mark == 3) m = Star(cx, cy, r, r * 0.45f, 5, -kPi / 2);
    Lit(c, m, a.colour, 1.5f);
  }
}
void CardRed(Canvas& c, const game::Args& a) { Card(c, a, 0); }
void CardBlue(Canvas& c, const game::Args& a) { Card(c, a, 1); }
void CardGreen(Canvas& c, const game::Args& a) { Card(c, a, 2); }
void CardGold(Canvas& c, const game::Args& a) { Card(c, a, 3); }

// An open wooden box seen from the front, its paper label left for the caption.
void Trash(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape box = Polygon({w * 0.04f, h * 0.18f, w * 0.96f, h * 0.18f, w * 0.9f, h * 0.96f,
                             w * 0.1f, h * 0.96f});
  c.FillShape(Ellipse(w / 2, h * 0.2f, w * 0.44f, h * 0.1f), Solid(Hex(0x2a1a0c)));
  Lit(c, box, a.colour, 3);
  for (float v : {0.45f, 0.7f})
    c.FillShape(Intersect(box, Rect(0, h * v, w, h * v + 1.2f)), Solid(Shade(a.colour, 0.55f)));
  c.FillShape(Rect(w * 0.02f, h * 0.14f, w * 0.98f, h * 0.24f), Solid(Shade(a.colour, 0.7f)));
}

// --- Parlour: the sewing box, the cups of the shell game, the scales ----------------------

void ButtonTin(Canvas& c, const game::Args& a) {
  // A round lacquered tin seen from above and a little in front: its side, a gold rim round
  // the lid, and a sewing button painted on the lid.
  const float w = a.w, h = a.h, cx = w / 2;
  const float rx = w * 0.4f, ry = h * 0.2f, top = h * 0.36f, bottom = h * 0.74f;
  const Shape side = Union(Rect(cx - rx, top, cx + rx, bottom), Ellipse(cx, bottom, rx, ry));
  c.FillShape(Offset(Union(side, Ellipse(cx, top, rx, ry)), 3, 4), Solid(Hex(0, 0.4f)), 5);
  Turned(c, side, a.colour, cx - rx, cx + rx);
  // The lid's lip overhangs the side.
  const Shape lip = Union(Rect(cx - rx - 1, top, cx + rx + 1, top + h * 0.08f),
                          Ellipse(cx, top + h * 0.08f, rx + 1, ry));
  Turned(c, lip, Hex(0xc8a050), cx - rx, cx + rx);
  const Shape lid = Ellipse(cx, top, rx + 1, ry);
  c.FillShape(lid, [=](float x, float y) {
    const float u = std::clamp((x - (cx - rx)) / (2 * rx), 0.0f, 1.0f), v = std::clamp((y - (top - ry)) / (2 * ry), 0.0f, 1.0f);
    return Shade(a.colour, 1.15f - 0.35f * u - 0.2f * v);
  });
  c.FillShape(Subtract(lid, Ellipse(cx, top, rx - 2, ry - 2)), Solid(Hex(0xd8b060)));
  // The painted button, foreshortened like the lid.
  const float br = rx * 0.42f, bry = ry * 0.62f;
  c.FillShape(Ellipse(cx, top, br, bry), Solid(Hex(0xe8d8b0)));
  c.FillShape(Subtract(Ellipse(cx, top, br * 0.8f, bry * 0.8f), Ellipse(cx, top, br * 0.7f, bry * 0.7f)),
              Solid(Hex(0xa08050)));
  for (int i = 0; i < 4; ++i) {
    const float t = kPi / 4 + kPi / 2 * i;
    c.FillShape(Ellipse(cx + std::cos(t) * br * 0.3f, top + std::sin(t) * bry * 0.3f, br * 0.1f, bry * 0.1f),
                Solid(Hex(0x5a4020)));
  }
  // A thin gold band round the side, and the light on the lacquer.
  c.FillShape(Intersect(side, Subtract(Ellipse(cx, h * 0.6f, rx + 1, ry), Ellipse(cx, h * 0.6f - 2.5f, rx + 1, ry))),
              Solid(Hex(0xd8b060, 0.9f)));
  Gloss(c, cx - rx * 0.45f, top - ry * 0.35f, w * 0.08f, h * 0.025f, 0.45f);
  Gloss(c, cx - rx * 0.55f, h * 0.58f, w * 0.03f, h * 0.1f, 0.3f);
}

// An empty felt-lined compartment of the sewing box.
void Compartment(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape well = RoundRect(1, 1, w - 1, h - 1, w * 0.1f);
  c.FillShape(well, Solid(Hex(0x5a3a22)));
  const Shape felt = Grow(well, -w * 0.06f);
  c.FillShape(felt, Linear(0, 0, Shade(a.colour, 0.55f), 0, h, Shade(a.colour, 1.05f)));
  c.FillShape(Subtract(felt, Offset(felt, w * 0.04f, h * 0.05f)), Solid(Hex(0, 0.35f)), 3);
  item::Stitches(c, w * 0.14f, h * 0.14f, w * 0.86f, h * 0.14f, 8, w * 0.015f, Hex(0xe8d8a8));
  item::Stitches(c, w * 0.14f, h * 0.86f, w * 0.86f, h * 0.86f, 8, w * 0.015f, Hex(0xe8d8a8));
}

// A teacup turned over on the table: what the shell game hides its thimble under.
void CupOver(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Rgba china = Hex(0xf6f0e4);
  const Shape body = Union(Intersect(Ellipse(cx, h * 0.82f, w * 0.40f, h * 0.62f),
                                     Rect(0, 0, w, h * 0.82f)),
                           Ellipse(cx, h * 0.82f, w * 0.40f, h * 0.07f));
  Turned(c, body, china, cx - w * 0.4f, cx + w * 0.4f);
  Lit(c, Ellipse(cx, h * 0.22f, w * 0.17f, h * 0.05f), Shade(china, 0.9f), 2);  // the foot
  c.FillShape(Intersect(body, Rect(0, h * 0.52f, w, h * 0.6f)), Solid(a.colour));
  c.FillShape(Subtract(Ellipse(cx, h * 0.82f, w * 0.40f, h * 0.07f),
                       Ellipse(cx, h * 0.81f, w * 0.38f, h * 0.05f)),
              Solid(Hex(0xd8b048)));
  for (int i = 0; i < 4; ++i)
    c.FillShape(Circle(cx - w * 0.2f + w * 0.133f * i, h * 0.68f, w * 0.022f), Solid(a.colour));
  Gloss(c, cx - w * 0.2f, h * 0.5f, w * 0.04f, h * 0.12f, 0.55f);
}

void ThimblePiece(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Shape body = Union(Intersect(Ellipse(cx, h * 0.3f, w * 0.32f, h * 0.22f), Rect(0, 0, w, h * 0.3f)),
                           Polygon({cx - w * 0.32f, h * 0.3f, cx + w * 0.32f, h * 0.3f,
                                    cx + w * 0.38f, h * 0.86f, cx - w * 0.38f, h * 0.86f}));
  Turned(c, body, a.colour, cx - w * 0.38f, cx + w * 0.38f);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k)
      c.FillShape(Circle(cx - w * 0.18f + w * 0.12f * k + (r % 2) * w * 0.06f, h * (0.34f + 0.13f * r),
                         w * 0.035f),
                  Solid(Shade(a.colour, 0.6f)));
  Lit(c, Ellipse(cx, h * 0.86f, w * 0.4f, h * 0.08f), Shade(a.colour, 1.1f), 1);
}

// A cast-iron weight with a lifting knob, its mass cast on its face.
void Weight(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  Lit(c, Subtract(Circle(cx, h * 0.2f, w * 0.13f), Circle(cx, h * 0.2f, w * 0.065f)), Shade(a.colour, 0.8f), 2);
  const Shape body = Union(Polygon({cx - w * 0.28f, h * 0.3f, cx + w * 0.28f, h * 0.3f,
                                    cx + w * 0.42f, h * 0.92f, cx - w * 0.42f, h * 0.92f}),
                           Ellipse(cx, h * 0.3f, w * 0.28f, h * 0.05f));
  Turned(c, body, a.colour, cx - w * 0.42f, cx + w * 0.42f);
  c.FillShape(Rect(cx - w * 0.42f, h * 0.86f, cx + w * 0.42f, h * 0.92f), Solid(Shade(a.colour, 0.6f)));
  if (!a.label.empty())
    game::Text(c, a.face, static_cast<int>(h * 0.36f), a.label, cx, h * 0.62f,
               Shade(a.colour, 1.45f), Hex(0x101010, 0.8f));
}

// --- Clock tower: gears, axles, the rhythm's lamps, the rings --------------------------------

void GearWheel(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  const int teeth = a.count > 0 ? a.count : 12;
  // Teeth stand round the pitch circle, where two gears meet: "pitch" pixels when the line
  // gives it (gears of one pitch step mesh at the sum of their pitches), else the picture's.
  const float rp = a.pitch > 0 ? static_cast<float>(a.pitch) : s * 0.44f;
  // Teeth of one size on every wheel (the arc from tooth to tooth), so that wheels of
  // different sizes mesh.
  const float depth = std::max(3.0f, 2 * kPi * rp / static_cast<float>(teeth) * 0.26f);
  const float ro = rp + depth, ri = rp - depth;
  std::vector<float> pts;
  for (int i = 0; i < teeth; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(teeth), d = kPi / teeth;
    const float angles[4] = {t - d * 0.62f, t - d * 0.32f, t + d * 0.32f, t + d * 0.62f};
    const float radii[4] = {ri, ro, ro, ri};
    for (int k = 0; k < 4; ++k) {
      pts.push_back(cx + std::cos(angles[k]) * radii[k]);
      pts.push_back(cy + std::sin(angles[k]) * radii[k]);
    }
  }
  Shape wheel = Union(Polygon(pts), Circle(cx, cy, ri + 0.5f));
  Shape windows = Subtract(Circle(cx, cy, rp * 0.66f), Circle(cx, cy, rp * 0.3f));
  for (int i = 0; i < 4; ++i) {
    const float t = kPi / 4 + kPi / 2 * i;
    windows = Subtract(windows, Capsule(cx, cy, cx + std::cos(t) * rp * 0.8f,
                                        cy + std::sin(t) * rp * 0.8f, rp * 0.11f));
  }
  wheel = Subtract(wheel, windows);
  c.FillShape(Offset(wheel, s * 0.02f, s * 0.035f), Solid(Hex(0, 0.4f)), s * 0.03f);
  c.FillShape(Grow(wheel, 1), Solid(Hex(0x1c140c, 0.85f)));
  Lit(c, wheel, a.colour, rp * 0.12f);
  c.FillShape(Subtract(Circle(cx, cy, rp * 0.78f), Circle(cx, cy, rp * 0.74f)), Solid(Shade(a.colour, 0.6f)));
  // The hub and the steel axle through it.
  Lit(c, Circle(cx, cy, rp * 0.28f), Shade(a.colour, 1.1f), 2);
  c.FillShape(Circle(cx, cy, rp * 0.16f), Solid(Hex(0x2a2a2a)));
  Lit(c, Circle(cx, cy, rp * 0.12f), Hex(0xb8c0c8), 1.5f);
  Gloss(c, cx - rp * 0.45f, cy - rp * 0.55f, rp * 0.18f, rp * 0.07f, 0.35f);
}

// An axle standing out of the plate: a brass boss and the steel pin's end.
void Axle(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  c.FillShape(Circle(cx + s * 0.05f, cy + s * 0.08f, s * 0.42f), Solid(Hex(0, 0.4f)), s * 0.1f);
  Lit(c, Circle(cx, cy, s * 0.4f), a.colour, s * 0.1f);
  c.FillShape(Subtract(Circle(cx, cy, s * 0.4f), Circle(cx, cy, s * 0.34f)), Solid(Shade(a.colour, 0.6f)));
  Lit(c, Circle(cx, cy, s * 0.2f), Hex(0xb8c0c8), s * 0.06f);
  c.FillShape(Circle(cx - s * 0.06f, cy - s * 0.06f, s * 0.06f), Solid(Hex(0xffffff, 0.7f)), 1.5f);
}

void KeyAlong(Canvas& c, const game::Args& a, float ang, float bx, float by);

// A dial the rings game turns: an enamelled disc in a brass ring, a mark at its top, the
// key it sets lying on it pointing at the mark, so that the key shows what counts. The
// dial turns whole, shadow and all: its shadow lies evenly round it, never to one side.
void Dial(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  c.FillShape(Circle(cx, cy, s * 0.49f), Solid(Hex(0, 0.4f)), s * 0.04f);
  Lit(c, Circle(cx, cy, s * 0.48f), a.colour, s * 0.06f);
  c.FillShape(Circle(cx, cy, s * 0.41f), Radial(cx - s * 0.1f, cy - s * 0.15f, s * 0.5f,
                                                Hex(0xf4ecd8), Hex(0xc8b890)));
  for (int i = 0; i < 12; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 12;
    c.FillShape(Capsule(cx + std::cos(t) * s * 0.34f, cy + std::sin(t) * s * 0.34f,
                        cx + std::cos(t) * s * 0.39f, cy + std::sin(t) * s * 0.39f, s * 0.008f),
                Solid(Hex(0x5a4a30)));
  }
  c.FillShape(Polygon({cx, cy - s * 0.47f, cx - s * 0.05f, cy - s * 0.38f, cx + s * 0.05f, cy - s * 0.38f}),
              Solid(Hex(0xa03020)));
  game::Args key = a;
  key.w = key.h = s * 0.66f;
  key.colour = Hex(0xe0b040);
  Canvas art(static_cast<int>(key.w), static_cast<int>(key.h));
  // Upright, the tip at the mark; the shaft's middle over the dial's centre.
  KeyAlong(art, key, -kPi / 2, key.w * 0.5f, key.h * 0.71f);
  c.Draw(game::Outlined(art, Hex(0x1c140c, 0.85f), 1.0f), static_cast<int>(cx - key.w / 2),
         static_cast<int>(cy - key.h / 2));
}

// A place on a map: an enamel bead in a brass ring, lit from the upper left.
void Marker(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  c.FillShape(Circle(cx + 1, cy + 1.5f, s * 0.46f), Solid(Hex(0, 0.45f)), 2);
  Lit(c, Circle(cx, cy, s * 0.44f), Hex(0xb08d57), 1.5f);
  c.FillShape(Circle(cx, cy, s * 0.32f), Radial(cx - s * 0.1f, cy - s * 0.1f, s * 0.4f,
                                                Shade(a.colour, 1.5f), Shade(a.colour, 0.75f)));
  Gloss(c, cx - s * 0.1f, cy - s * 0.12f, s * 0.09f, s * 0.06f, 0.8f);
}

// The rhythm's falling light: a glowing brass-rimmed lamp.
void Note(Canvas& c, const game::Args& a) {
  const float s = std::min(a.w, a.h), cx = a.w / 2, cy = a.h / 2;
  c.FillShape(Circle(cx, cy, s * 0.48f), Radial(cx, cy, s * 0.48f, Fade(a.colour, 0.6f), Fade(a.colour, 0)), 3);
  Lit(c, Circle(cx, cy, s * 0.32f), Hex(0xc89a48), 2);
  c.FillShape(Circle(cx, cy, s * 0.26f), Radial(cx - s * 0.06f, cy - s * 0.06f, s * 0.3f,
                                                Hex(0xffffff), a.colour));
  Gloss(c, cx - s * 0.09f, cy - s * 0.1f, s * 0.07f, s * 0.04f, 0.8f);
}

// A brass push key at the foot of a lane.
void PushKey(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  c.FillShape(RoundRect(2, 4, w - 1, h - 0.5f, 7), Solid(Hex(0, 0.45f)), 3);
  const Shape key = RoundRect(2, 2, w - 3, h - 4, 7);
  Lit(c, key, a.colour, 4);
  c.FillShape(RoundRect(6, 5, w - 7, h * 0.45f, 5), Solid(Hex(0xffffff, 0.22f)), 2);
}

// A lane the lights fall down: a groove between two brass rails.
void Lane(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  c.FillShape(Rect(0, 0, w, h), Linear(0, 0, Hex(0x1a1410, 0.2f), 0, h, Hex(0x1a1410, 0.75f)));
  c.FillShape(Rect(w * 0.3f, 0, w * 0.7f, h), Linear(w * 0.3f, 0, Hex(0x0c0806, 0.6f), w * 0.7f, 0, Hex(0x2a2018, 0.6f)));
  for (float u : {0.06f, 0.94f}) {
    c.FillShape(Rect(w * u - 3, 0, w * u + 3, h), Linear(w * u - 3, 0, Hex(0xf0d080), w * u + 3, 0, Hex(0x7a5a20)));
    for (float v = 20; v < h; v += 60) c.FillShape(Circle(w * u, v, 2.2f), Solid(Hex(0x4a3410)));
  }
}

// The line where a light must be caught.
void Strike(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  c.FillShape(Rect(0, 0, w, h), Linear(0, 0, Hex(0xffd54a, 0), 0, h / 2, Hex(0xffd54a, 0.35f)));
  c.FillShape(Rect(0, h / 2, w, h), Linear(0, h / 2, Hex(0xffd54a, 0.35f), 0, h, Hex(0xffd54a, 0)));
  c.FillShape(Rect(0, h / 2 - 1.5f, w, h / 2 + 1.5f), Solid(Hex(0xfff0a0, 0.95f)));
}

// --- Cellar: the jars, the pipes with their tap and drain --------------------------------

void Jar(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Shape glass = RoundRect(w * 0.14f, h * 0.2f, w * 0.86f, h * 0.96f, w * 0.14f);
  c.FillShape(glass, Solid(Hex(0xd8e8e0, 0.55f)));
  const Shape jam = Grow(RoundRect(w * 0.14f, h * 0.32f, w * 0.86f, h * 0.96f, w * 0.14f), -w * 0.04f);
  Turned(c, jam, a.colour, w * 0.14f, w * 0.86f);
  // The paper label with a fruit on it.
  const Shape label = RoundRect(w * 0.24f, h * 0.52f, w * 0.76f, h * 0.76f, 3);
  c.FillShape(label, Solid(Hex(0xf4ead0)));
  c.FillShape(Subtract(label, Grow(label, -1.5f)), Solid(Hex(0x8a6a40)));
  Lit(c, Circle(cx, h * 0.645f, w * 0.09f), a.colour, 2);
  c.FillShape(Ellipse(cx + w * 0.07f, h * 0.58f, w * 0.05f, w * 0.025f), Solid(Hex(0x4a8a30)));
  // The cloth cap tied with string.
  const Shape cap = Union(Ellipse(cx, h * 0.18f, w * 0.42f, h * 0.09f),
                          Polygon({w * 0.1f, h * 0.2f, w * 0.9f, h * 0.2f, w * 0.95f, h * 0.32f,
                                   w * 0.05f, h * 0.32f}));
  Lit(c, cap, Mix(a.colour, Hex(0xf4ead0), 0.55f), 3);
  for (float u = 0.15f; u < 0.9f; u += 0.14f)
    c.FillShape(Circle(w * u, h * 0.25f, w * 0.03f), Solid(Fade(Shade(a.colour, 0.8f), 0.6f)));
  c.FillShape(Rect(w * 0.12f, h * 0.27f, w * 0.88f, h * 0.29f), Solid(Hex(0x8a6a40)));
  Gloss(c, w * 0.26f, h * 0.72f, w * 0.035f, h * 0.13f, 0.5f);
}

// A copper pipe in a slate tile, its joins as `sides` says (top, left, bottom, right); "water"
// draws the water running in it instead, for the layer that shows when it flows.
void PipePiece(Canvas& c, const game::Args& a) {
  const float m = std::min(a.w, a.h), mid = m / 2, r = m * 0.15f;
  const float ends[4][2] = {{mid, -2}, {-2, mid}, {mid, m + 2}, {m + 2, mid}};
  Shape pipe = Circle(mid, mid, r);
  for (size_t i = 0; i < 4 && i < a.sides.size(); ++i)
    if (a.sides[i] == '1') pipe = Union(pipe, Capsule(mid, mid, ends[i][0], ends[i][1], r));
  if (a.water) {
    Shape core = Grow(pipe, -r * 0.42f);
    c.FillShape(core, Linear(0, 0, Hex(0x8ad8ff), m, m, Hex(0x2a78c0)));
    for (size_t i = 0; i < 4 && i < a.sides.size(); ++i)
      if (a.sides[i] == '1')
        c.FillShape(Intersect(core, Capsule(mid, mid, ends[i][0], ends[i][1], r * 0.12f)),
                    Solid(Hex(0xeaf8ff, 0.8f)));
    return;
  }
  c.FillShape(Offset(pipe, 2, 3), Solid(Hex(0, 0.45f)), 4);
  Lit(c, pipe, a.colour, r * 0.7f);
  c.FillShape(Grow(pipe, -r * 0.42f), Solid(Hex(0x1a100a)));  // the open channel, dry
  // Collars where the pipe meets the tile's edge.
  for (size_t i = 0; i < 4 && i < a.sides.size(); ++i)
    if (a.sides[i] == '1') {
      const bool across = i == 0 || i == 2;
      const float ex = ends[i][0], ey = ends[i][1];
      const float cxp = across ? mid : (ex < mid ? m * 0.06f : m * 0.94f);
      const float cyp = across ? (ey < mid ? m * 0.06f : m * 0.94f) : mid;
      const Shape collar = across ? RoundRect(cxp - r * 1.25f, cyp - m * 0.05f, cxp + r * 1.25f, cyp + m * 0.05f, 2)
                                  : RoundRect(cxp - m * 0.05f, cyp - r * 1.25f, cxp + m * 0.05f, cyp + r * 1.25f, 2);
      Lit(c, collar, Shade(a.colour, 1.15f), 2);
    }
  Lit(c, Subtract(Circle(mid, mid, r * 1.2f), Circle(mid, mid, r * 0.6f)), Shade(a.colour, 1.1f), 3);
}

void SlateTile(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape tile = RoundRect(1, 1, w - 1, h - 1, 5);
  c.FillShape(tile, [&](float x, float y) {
    const float n = Fbm(x * 0.06f, y * 0.06f, a.seed, 3);
    return Shade(a.colour, 0.75f + 0.45f * n);
  });
  c.FillShape(Subtract(tile, Offset(tile, 2, 2)), Solid(Hex(0xffffff, 0.18f)), 2);
  c.FillShape(Subtract(tile, Offset(tile, -2, -2)), Solid(Hex(0, 0.35f)), 2);
}

// The tap the water comes from: a cistern on the wall, its spout to the right.
void PipeSource(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape tank = RoundRect(w * 0.06f, h * 0.08f, w * 0.62f, h * 0.92f, w * 0.06f);
  c.FillShape(Offset(tank, 3, 4), Solid(Hex(0, 0.4f)), 5);
  Lit(c, tank, Hex(0x6a7a80), 5);
  for (float v : {0.3f, 0.55f, 0.8f}) {
    c.FillShape(Rect(w * 0.06f, h * v, w * 0.62f, h * v + 3), Solid(Hex(0x3a4448)));
    for (float u : {0.12f, 0.34f, 0.56f}) c.FillShape(Circle(w * u, h * v + 1.5f, 2.2f), Solid(Hex(0xa0b0b8)));
  }
  Lit(c, RoundRect(w * 0.55f, h * 0.4f, w, h * 0.6f, 4), a.colour, 4);
  Lit(c, RoundRect(w * 0.7f, h * 0.3f, w * 0.8f, h * 0.4f, 2), a.colour, 2);  // the valve's stem
  Lit(c, Capsule(w * 0.62f, h * 0.26f, w * 0.88f, h * 0.26f, w * 0.035f), Hex(0xb03020), 2);
  c.FillShape(Ellipse(w * 0.34f, h * 0.2f, w * 0.2f, h * 0.05f), Solid(Hex(0x5ab0e0, 0.8f)));
}

// A brass pan of the scales hanging from its three chains off a hook.
void Pan(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  for (float u : {0.12f, 0.5f, 0.88f})
    for (float t = 0; t < 1; t += 0.08f) {
      const float x = cx + (w * u - cx) * t, y = h * 0.08f + (h * 0.62f - h * 0.08f) * t;
      c.FillShape(Ellipse(x, y, 1.6f, 2.4f), Solid(Hex(0x6a5020)));
    }
  Lit(c, Subtract(Circle(cx, h * 0.07f, w * 0.05f), Circle(cx, h * 0.07f, w * 0.025f)), Hex(0xb08d57), 1.5f);
  const Shape pan = Union(Intersect(Ellipse(cx, h * 0.62f, w * 0.46f, h * 0.3f), Rect(0, h * 0.62f, w, h)),
                          Ellipse(cx, h * 0.62f, w * 0.46f, h * 0.06f));
  c.FillShape(Offset(pan, 2, 3), Solid(Hex(0, 0.4f)), 4);
  Turned(c, pan, a.colour, cx - w * 0.46f, cx + w * 0.46f);
  c.FillShape(Ellipse(cx, h * 0.625f, w * 0.42f, h * 0.045f), Solid(Shade(a.colour, 0.7f)));
  Gloss(c, cx - w * 0.2f, h * 0.72f, w * 0.08f, h * 0.03f, 0.5f);
}

// The balance the scales' pans hang from: a brass pillar on a foot, the beam across its
// top, a pointer at the pivot. Its beam's ends are 120 pixels apart, 12 from its top.
void Balance(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  c.FillShape(Ellipse(cx + 3, h - 8, w * 0.32f, 7), Solid(Hex(0, 0.4f)), 5);
  Turned(c, Union(Ellipse(cx, h - 12, w * 0.3f, 8), Rect(cx - w * 0.3f, h - 22, cx + w * 0.3f, h - 12)),
         Hex(0x7a5230), cx - w * 0.3f, cx + w * 0.3f);
  Turned(c, Rect(cx - 5, 14, cx + 5, h - 20), a.colour, cx - 5, cx + 5);
  // The beam is a piece of its own (game::Beam), turned on the post's top by the game.
  Lit(c, Circle(cx, 12, 6), Shade(a.colour, 0.9f), 2);
}

// A page of the matchmaker's file on a candidate: cream paper, a ruled head, a pin.
void Page(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape page = RoundRect(3, 3, w - 6, h - 6, 5);
  c.FillShape(Offset(page, 3, 4), Solid(Hex(0, 0.45f)), 5);
  c.FillShape(page, [=](float x, float y) {
    const float n = Fbm(x * 0.02f, y * 0.02f, 13, 4);
    return Shade(a.colour, 0.88f + 0.14f * n);
  });
  // A dark head for the candidate's name.
  c.FillShape(Intersect(page, Rect(0, 0, w, 38)), Linear(0, 0, Hex(0x6a3a22), 0, 38, Hex(0x4a2614)));
  c.FillShape(Rect(3, 38, w - 6, 40), Solid(Hex(0xd8b060)));
  for (float y = 70; y < h - 20; y += 40) c.FillShape(Rect(14, y, w - 16, y + 1), Solid(Hex(0x6a8ab0, 0.25f)));
}

// A label to tick on a page: a leather tab with a gilt edge.
void Chip(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape chip = RoundRect(1, 1, w - 2, h - 3, h * 0.4f);
  c.FillShape(Offset(chip, 1, 2), Solid(Hex(0, 0.35f)), 2);
  Lit(c, chip, a.colour, 3);
  c.FillShape(Subtract(Grow(chip, -2), Grow(chip, -3.2f)), Solid(Hex(0xd8b060, 0.85f)));
}

// A card pinned to the wall, its paper foxed at the edges: what the jars' task is shown on.
void Card(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape card = RoundRect(4, 4, w - 6, h - 6, 4);
  c.FillShape(Offset(card, 3, 4), Solid(Hex(0, 0.45f)), 5);
  c.FillShape(card, [=](float x, float y) {
    const float n = Fbm(x * 0.03f, y * 0.03f, 7, 4);
    const float d = std::min(std::min(x - 4, w - 6 - x), std::min(y - 4, h - 6 - y));
    return Shade(Hex(0xeee0bc), (0.86f + 0.16f * n) * (d < 8 ? 0.88f + 0.015f * d : 1.0f));
  });
  for (float x : {16.0f, w - 18}) {
    c.FillShape(Circle(x + 1, 15, 5), Solid(Hex(0, 0.4f)), 2);
    Lit(c, Circle(x, 14, 4.5f), Hex(0xb03020), 1.5f);
  }
}

// A plank shelf on two iron brackets.
void Shelf(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  for (float x : {w * 0.15f, w * 0.85f})
    Lit(c, Polygon({x - 4, h * 0.45f, x + 4, h * 0.45f, x + 4, h, x - 4, h * 0.7f}), Hex(0x2a2a2a), 2);
  const Shape plank = RoundRect(0, 0, w, h * 0.5f, 2);
  c.FillShape(Offset(plank, 0, 4), Solid(Hex(0, 0.45f)), 5);
  c.FillShape(plank, [=](float x, float y) {
    const float g = Fbm(x * 0.02f, y * 0.3f, 5, 3);
    return Shade(a.colour, 0.75f + 0.4f * g - (y > h * 0.38f ? 0.25f : 0.0f));
  });
}

// A wooden tag to press: what empties the jars' collection.
void Tag(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape tag = RoundRect(2, 2, w - 3, h - 4, 6);
  c.FillShape(Offset(tag, 1, 3), Solid(Hex(0, 0.45f)), 3);
  Lit(c, tag, a.colour, 4);
  c.FillShape(Subtract(Grow(tag, -3), Grow(tag, -4.2f)), Solid(Hex(0xd8b060, 0.8f)));
}

// A sign board of the market: planks in a frame, a brass plate to write on.
void Sign(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h;
  const Shape board = RoundRect(2, 2, w - 3, h - 3, 8);
  c.FillShape(Offset(board, 3, 4), Solid(Hex(0, 0.45f)), 6);
  c.FillShape(board, [=](float x, float y) {
    const float g = Fbm(x * 0.015f, y * 0.2f, 3, 3);
    const float seam = std::fmod(y, 32.0f) < 1.5f ? 0.6f : 1.0f;
    return Shade(a.colour, (0.7f + 0.4f * g) * seam);
  });
  c.FillShape(Subtract(board, Grow(board, -8)), Solid(Shade(a.colour, 0.55f)));
  const Shape plate = RoundRect(w * 0.1f, h * 0.4f, w * 0.9f, h * 0.9f, 6);
  Lit(c, plate, Hex(0xc8a050), 4);
  c.FillShape(Grow(plate, -5), Solid(Hex(0x3a2a18, 0.85f)));
  for (float x : {14.0f, w - 14})
    for (float y : {14.0f, h - 14}) Lit(c, Circle(x, y, 4), Hex(0xb08d57), 1.5f);
}

// The drain the water must reach: a bucket under the last pipe's mouth.
void PipeOutlet(Canvas& c, const game::Args& a) {
  const float w = a.w, h = a.h, cx = w / 2;
  const Shape bucket = Polygon({cx - w * 0.36f, h * 0.3f, cx + w * 0.36f, h * 0.3f, cx + w * 0.28f,
                                h * 0.95f, cx - w * 0.28f, h * 0.95f});
  c.FillShape(Offset(bucket, 3, 3), Solid(Hex(0, 0.4f)), 5);
  Turned(c, bucket, a.colour, cx - w * 0.36f, cx + w * 0.36f);
  for (float v : {0.45f, 0.8f})
    c.FillShape(Intersect(bucket, Rect(0, h * v, w, h * v + 3)), Solid(Hex(0x3a3a3a)));
  c.FillShape(Ellipse(cx, h * 0.3f, w * 0.36f, h * 0.08f), Solid(Hex(0x1a1410)));
  c.FillShape(Subtract(Ellipse(cx, h * 0.3f, w * 0.37f, h * 0.09f), Ellipse(cx, h * 0.3f, w * 0.34f, h * 0.07f)),
              Solid(Shade(a.colour, 1.3f)));
}

const GamePiece kPieces[] = {
    {"moth", Moth, 0x8e6bbf, true},
    {"key", Key, 0xe0b040, true},
    {"cup", Cup, 0xd9534f, true},
    {"bell", Bell, 0x5b9bd5, true},
    {"gem_round", Gem0, 0xd9534f, true},
    {"gem_square", Gem1, 0x4caf50, true},
    {"gem_oval", Gem2, 0x2e6da4, true},
    {"gem_trillion", Gem3, 0xd4a017, true},
    {"lantern", LanternPad, 0xc0392b, true},
    {"glow", LanternGlow, 0xfff6c0, false},
    {"wrong_glow", WrongGlow, 0xe0301c, false},
    {"select_ring", SelectRing, 0xffc040, false},
    {"card_red", CardRed, 0xc0392b, true},
    {"card_blue", CardBlue, 0x2e6da4, true},
    {"card_green", CardGreen, 0x3c8a3a, true},
    {"card_gold", CardGold, 0xc89a18, true},
    {"trash", Trash, 0x8a5a30, true},
    {"button_tin", ButtonTin, 0x7a3a4a, true},
    {"compartment", Compartment, 0x3a6a4a, false},
    {"cup_over", CupOver, 0x4a7ab8, true},
    {"thimble", ThimblePiece, 0xc0c8d0, true},
    {"weight", Weight, 0x50565c, true},
    {"gear", GearWheel, 0xc8a050, false},
    {"dial", Dial, 0xb08d57, false},
    {"marker", Marker, 0xffc040, false},
    {"axle", Axle, 0xb08d57, false},
    {"note", Note, 0x6ec6ff, false},
    {"push_key", PushKey, 0xc89a48, false},
    {"lane", Lane, 0x000000, false},
    {"strike", Strike, 0xffd54a, false},
    {"jar", Jar, 0xc0392b, true},
    {"pipe", PipePiece, 0xb87333, false},
    {"slate", SlateTile, 0x4a5058, false},
    {"pipe_source", PipeSource, 0xb87333, false},
    {"pipe_outlet", PipeOutlet, 0x8a8f96, false},
    {"pan", Pan, 0xc8a050, false},
    {"card", Card, 0xeee0bc, false},
    {"page", Page, 0xf4ead0, false},
    {"chip", Chip, 0x7a3a24, false},
    {"balance", Balance, 0xc8a050, false},
    {"shelf", Shelf, 0x7a5230, false},
    {"tag", Tag, 0x6a4020, false},
    {"sign", Sign, 0x7a5a3a, false},
    // The clock tower's and the parlour's own pieces
    {"beam", game::Beam, 0xc8a050, false},
    {"shears", game::Shears, 0xb8c0c8, false},
    {"reels", game::Reels, 0xc0392b, false},
    {"halo", game::Halo, 0xe03020, false},
    // The stacking game's things
    {"stack_box", game::StackBox, 0x8a5a30, true},
    {"stack_jar", game::StackJar, 0x2e6da4, true},
    {"stack_cup", game::StackCup, 0xc0392b, true},
    {"stack_bell", game::StackBell, 0xc0392b, true},
    {"link_rod", game::LinkRod, 0xc8a050, false},
    {"plaque", game::Plaque, 0x4a2e1a, false},
    // The gears' shaft with the hands on it
    {"hands_shaft", game::HandsShaft, 0x9aa4ae, false},
    {"jigsaw_bed", game::JigsawBed, 0x1a1008, false},
    {"jewel_tray", game::JewelTray, 0x7a4a26, false},
    // The gem lines' grid, the match-three's store cover, the untangle game's board and pins
    {"gem_grid", game::GemGrid, 0x5a3a1e, false},
    {"pinboard", game::Pinboard, 0xb0824e, false},
    {"cord_pin", game::CordPin, 0xc89a48, false},
};

}  // namespace

namespace {

// The word search's letters, A to Z, each a wooden tile with its letter cut in, 64 pixels
// apart; below each the same tile selected, lit from behind; below that the tile of a run
// that read no word, stained red.
Canvas Letters(const game::Args& a) {
  constexpr int kTile = 64;
  Canvas sheet(kTile * 26, kTile * 3);
  for (int i = 0; i < 26; ++i) {
    for (int row = 0; row < 3; ++row) {
      const float x0 = static_cast<float>(i * kTile), y0 = static_cast<float>(row * kTile);
      const Shape tile = RoundRect(x0 + 5, y0 + 4, x0 + kTile - 7, y0 + kTile - 8, 7);
      sheet.FillShape(Offset(tile, 2, 4), Solid(Hex(0, 0.45f)), 4);
      if (row == 1) {  // selected: ringed in bright gold, the wood gilded
        sheet.FillShape(Grow(tile, 4), Solid(Hex(0xffd040, 0.55f)), 4);
        sheet.FillShape(Grow(tile, 2.5f), Solid(Hex(0xfff0a0)));
      } else if (row == 2) {  // no word: ringed in red, the wood stained
        sheet.FillShape(Grow(tile, 4), Solid(Hex(0xe02818, 0.6f)), 4);
        sheet.FillShape(Grow(tile, 2.5f), Solid(Hex(0xd83020)));
      }
      const Rgba wood = row == 1 ? Hex(0xf8d870) : row == 2 ? Hex(0xe88068) : Hex(0xe0c490);
      sheet.FillShape(tile, [=](float x, float y) {
        const float g = Fbm(x * 0.05f, y * 0.4f, 11 + i, 3);
        return Shade(wood, 0.82f + 0.28f * g - (y - y0) * 0.003f);
      });
      sheet.FillShape(Subtract(tile, Offset(tile, 2, 2)), Solid(Hex(0xffffff, 0.4f)), 1.5f);
      sheet.FillShape(Subtract(tile, Offset(tile, -2, -2)), Solid(Hex(0x5a3a18, 0.5f)), 1.5f);
      const std::string letter(1, static_cast<char>('A' + i));
      game::Text(sheet, a.face, 34, letter, x0 + 30, y0 + 28, Hex(0x4a2c14), Hex(0xfff4d8, 0.7f));
    }
  }
  return sheet;
}

// One piece or board at the size `a` gives; `colour` when the line gives one.
Canvas DrawPiece(const std::string& name, game::Args a, const Rgba* colour) {
  Canvas c(static_cast<int>(a.w), static_cast<int>(a.h));
  for (const GamePiece& p : kPieces)
    if (name == p.name) {
      a.colour = colour ? *colour : Hex(p.colour);
      if (!p.lifted) {
        p.draw(c, a);
        return c;
      }
      // A loose piece leaves room round it for its line and its shadow.
      const float margin = std::max(3.0f, std::min(a.w, a.h) * 0.06f);
      game::Args inner = a;
      inner.w = a.w - margin;
      inner.h = a.h - margin;
      Canvas art(static_cast<int>(a.w), static_cast<int>(a.h));
      p.draw(art, inner);
      Canvas shifted(static_cast<int>(a.w), static_cast<int>(a.h));
      shifted.Draw(art, 1, 1);
      return game::Lifted(shifted, margin * 0.45f, margin * 0.7f, 0.4f);
    }
  a.colour = colour ? *colour : Hex(0x6b4a2b);
  game::DrawBoard(c, name, a);
  return c;
}

// The atelier's pairs: six playing cards, 84 x 112 pixels each, side by side. The first row
// holds their common back, the second each card's face with what it pairs (a moth, a key, a
// teacup, a bell, a thimble, a paint jar), lit gold as turned up.
Canvas PairCards(const game::Args& a) {
  constexpr int kW = 84, kH = 112;
  static const std::pair<const char*, uint32_t> kFaces[] = {
      {"moth", 0x8e6bbf}, {"key", 0xe0b040}, {"cup", 0xd9534f},
      {"bell", 0x5b9bd5}, {"thimble", 0xc0c8d0}, {"jar", 0x2e6da4}};
  Canvas sheet(kW * 6, kH * 2);
  for (int i = 0; i < 6; ++i)
    for (int row = 0; row < 2; ++row) {
      const float x0 = static_cast<float>(i * kW), y0 = static_cast<float>(row * kH);
      const Shape card = RoundRect(x0 + 4, y0 + 3, x0 + kW - 6, y0 + kH - 7, 7);
      sheet.FillShape(Offset(card, 2, 4), Solid(Hex(0, 0.5f)), 4);
      if (row == 0) {
        // The back: oxblood cloth with a gilt border and a lattice of small diamonds, the
        // cloth's grain drawn from the card's own corner so that every back is the same and
        // no card can be told by it.
        sheet.FillShape(card, [=](float x, float y) {
          const float g = Fbm((x - x0) * 0.08f, (y - y0) * 0.08f, 21, 3);
          const float u = std::fmod(std::fabs((x - x0) + (y - y0)), 14.0f);
          const float v = std::fmod(std::fabs((x - x0) - (y - y0) + 140.0f), 14.0f);
          const float lattice = (u < 1.4f || v < 1.4f) ? 1.25f : 1.0f;
          return Shade(Hex(0x7a2030), (0.8f + 0.3f * g) * lattice - (y - y0) * 0.002f);
        });
        const Shape border = Subtract(Grow(card, -5), Grow(card, -7.5f));
        sheet.FillShape(border, Solid(Hex(0xd8b050)));
        const float cx = x0 + (kW - 2) / 2.0f, cy = y0 + (kH - 4) / 2.0f;
        const Shape medal = Polygon({cx, cy - 16, cx + 12, cy, cx, cy + 16, cx - 12, cy});
        Lit(sheet, medal, Hex(0xd8b050), 2);
        sheet.FillShape(Subtract(card, Offset(card, 1.5f, 1.5f)), Solid(Hex(0xffffff, 0.35f)), 1);
        continue;
      }
      // The face: cream card turned up, ringed gold so that the turned card stands out.
      sheet.FillShape(Grow(card, 3), Solid(Hex(0xffd040, 0.6f)), 3);
      sheet.FillShape(card, [=](float x, float y) {
        const float n = Fbm(x * 0.04f, y * 0.04f, 5, 3);
        return Shade(Hex(0xf6ecd2), 0.9f + 0.12f * n - (y - y0) * 0.0015f);
      });
      sheet.FillShape(Subtract(Grow(card, -4), Grow(card, -5.5f)), Solid(Hex(0xb08d57)));
      game::Args pa = a;
      pa.w = pa.h = 64;
      const Rgba colour = Hex(kFaces[i].second);
      sheet.Draw(DrawPiece(kFaces[i].first, pa, &colour), static_cast<int>(x0) + 9,
                 static_cast<int>(y0) + 20);
    }
  return sheet;
}

// Pictures that hold several parts, cut apart by the widgets that show them: a game's
// parts load as one resource.
struct Part {
  const char* piece;
  int x, y, w, h;
  const char* sides;
  bool water;
};
struct PartSet {
  const char* name;
  int w, h;
  std::vector<Part> parts;
};

const std::vector<PartSet>& Sets() {
  static const std::vector<PartSet> sets = {
      {"boards", 560, 4000,
       {{"board_atelier", 0, 0, 560, 400, "", false},
        {"board_market", 0, 400, 560, 400, "", false},
        {"board_clock", 0, 800, 560, 400, "", false},
        {"board_parlour", 0, 1200, 560, 400, "", false},
        {"board_cellar", 0, 1600, 560, 400, "", false},
        {"board_window", 0, 2000, 560, 400, "", false},
        {"board_map", 0, 2400, 560, 400, "", false},
        {"board_sewing", 0, 2800, 560, 400, "", false},
        {"board_table", 0, 3200, 560, 400, "", false},
        {"board_easel", 0, 3600, 560, 400, "", false}}},
      {"waters", 600, 100,
       {{"pipe", 0, 0, 100, 100, "0101", true},
        {"pipe", 100, 0, 100, 100, "1010", true},
        {"pipe", 200, 0, 100, 100, "1001", true},
        {"pipe", 300, 0, 100, 100, "0110", true},
        {"pipe", 400, 0, 100, 100, "1100", true},
        {"pipe", 500, 0, 100, 100, "0011", true}}},
      {"parts", 520, 490,
       {{"pipe_source", 0, 0, 100, 100, "", false},
        {"pipe_outlet", 100, 0, 100, 60, "", false},
        {"pan", 200, 0, 100, 100, "", false},
        {"card", 300, 0, 220, 150, "", false},
        {"shelf", 0, 150, 400, 30, "", false},
        {"tag", 400, 150, 100, 40, "", false},
        {"balance", 0, 190, 180, 150, "", false},
        {"page", 180, 190, 220, 300, "", false},
        {"chip", 0, 340, 180, 30, "", false},
        {"beam", 0, 380, 180, 60, "", false}}},
      {"markers", 96, 24,
       {{"marker", 0, 0, 24, 24, "gold", false},
        {"marker", 24, 0, 24, 24, "cream", false},
        {"marker", 48, 0, 24, 24, "green", false},
        {"marker", 72, 0, 24, 24, "blue", false}}},
      {"rhythm", 560, 420,
       {{"strike", 0, 0, 560, 40, "", false},
        {"lane", 0, 40, 60, 340, "", false},
        {"push_key", 60, 40, 60, 40, "", false}}},
  };
  return sets;
}

}  // namespace

Canvas GamePicture(const AssetArgs& args, const PictureContext& context) {
  std::vector<std::string> names;
  for (const GamePiece& p : kPieces) names.push_back(p.name);
  for (const char* board : game::kBoards) names.push_back(board);
  for (const PartSet& set : Sets()) names.push_back(set.name);
  names.push_back("letters");
  names.push_back("pair_cards");
  if (!args.Has("piece")) throw AssetError("'piece' must name what to draw");
  const std::string name = args.Choice("piece", names);
  game::Args a;
  a.label = args.Text("label", "");
  a.face = ResolveFont(args.Text("face", "DejaVuSerif-Bold.ttf"), context);
  a.sides = args.Text("sides", "1010");
  a.water = args.Flag("water", false);
  a.count = args.Int("teeth", 0, 0, 64);
  a.pitch = args.Int("pitch", 0, 0, 512);
  a.seed = static_cast<uint32_t>(args.Int("seed", 1, 0, 1 << 30));
  if (name == "letters") return Letters(a);
  if (name == "pair_cards") return PairCards(a);
  for (const PartSet& set : Sets())
    if (name == set.name) {
      Canvas sheet(set.w, set.h);
      for (const Part& part : set.parts) {
        game::Args pa = a;
        pa.w = static_cast<float>(part.w);
        pa.h = static_cast<float>(part.h);
        pa.sides = part.sides;
        pa.water = part.water;
        const Rgba* colour = nullptr;
        static const std::pair<const char*, uint32_t> kNamed[] = {
            {"gold", 0xffb030}, {"cream", 0xf4ecd8}, {"green", 0x3caf50}, {"blue", 0x4a8ad5}};
        Rgba named;
        for (const auto& [word, rgb] : kNamed)
          if (pa.sides == word) {
            named = Hex(rgb);
            colour = &named;
          }
        sheet.Draw(DrawPiece(part.piece, pa, colour), part.x, part.y);
      }
      return sheet;
    }
  a.w = static_cast<float>(args.Int("w", 80, 8, 1024));
  a.h = static_cast<float>(args.Int("h", 80, 8, 1024));
  const bool hasColour = args.Has("color");
  const Rgba colour = args.Colour("color", Hex(0));
  const Canvas piece = DrawPiece(name, a, hasColour ? &colour : nullptr);
  if (!args.Flag("states", false)) return piece;
  // Below the piece, the same piece selected: lit from behind by a golden glow, ringed.
  const int w = piece.Width(), h = piece.Height();
  Canvas sheet(w, h * 2);
  sheet.Draw(piece, 0, 0);
  const float cx = w / 2.0f, cy = h * 1.5f, r = std::min(w, h) * 0.5f;
  sheet.FillShape(Circle(cx, cy, r), Radial(cx, cy, r, Hex(0xfff0a0, 0.95f), Hex(0xffc040, 0)), 2);
  sheet.FillShape(Subtract(Circle(cx, cy, r - 1.5f), Circle(cx, cy, r - 4.5f)), Solid(Hex(0xffe070, 0.9f)));
  sheet.Draw(piece, 0, h);
  return sheet;
}

}  // namespace assetgen
