// Small pictures with partial alpha: a logo, objects to find, an animation strip, the
// mouse cursor and button faces. Edges are anti-aliased or soft, so every one of them has
// alpha values between 0 and 255.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba Grey(Rgba c) {
  const float v = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {v, v, v, c.a};
}

// Draws `shape` with a soft drop shadow, a darker rim and a top-to-bottom shaded fill.
void Embossed(Canvas& c, const Shape& shape, Rgba colour, float rim, float shadow) {
  const float top = shape.bounds.y0, bottom = shape.bounds.y1;
  if (shadow > 0)
    c.FillShape(Offset(Grow(shape, rim), shadow * 0.6f, shadow), Solid(Hex(0, 0.35f)),
                shadow * 1.5f);
  if (rim > 0) c.FillShape(Grow(shape, rim), Solid(Shade(colour, 0.45f)));
  c.FillShape(shape, Linear(0, top, Shade(colour, 1.3f), 0, bottom, Shade(colour, 0.75f)));
}

// The emblem: a magnifying glass of radius r around (cx, cy) over a sparkle, its handle
// to the lower right; the rim runs from colour at the top to colour2 at the bottom.
void Emblem(Canvas& c, float cx, float cy, float r, Rgba colour, Rgba colour2) {
  c.FillShape(
      Offset(Capsule(cx + r * 0.7f, cy + r * 0.7f, cx + r * 1.45f, cy + r * 1.45f, r * 0.16f), 3,
             4),
      Solid(Hex(0, 0.35f)), 5);
  c.FillShape(Offset(Circle(cx, cy, r * 1.12f), 3, 4), Solid(Hex(0, 0.35f)), 6);
  c.FillShape(Capsule(cx + r * 0.7f, cy + r * 0.7f, cx + r * 1.45f, cy + r * 1.45f, r * 0.16f),
              Linear(cx, cy, Hex(0x8a4b1f), cx + r * 1.5f, cy + r * 1.5f, Hex(0x4a2510)));
  c.FillShape(Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f,
                                        Hex(0xd8f0ff, 0.55f), Hex(0x6aa8d8, 0.35f)));
  c.FillShape(Star(cx, cy, r * 0.55f, r * 0.16f, 4, 0), Solid(Hex(0xfff4c0, 0.9f)));
  c.FillShape(Subtract(Circle(cx, cy, r * 1.12f), Circle(cx, cy, r)),
              Linear(cx, cy - r, Shade(colour, 1.2f), cx, cy + r, colour2));
  c.FillShape(Ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.28f, r * 0.13f),
              Solid(Hex(0xffffff, 0.6f)), 3);
}

// The studio's emblem: a hung ship's lantern of height about 2.6 r around (cx, cy), its
// flame lit and a warm glow spilling round it; brass frame, glass panes, a ring on top.
void LanternEmblem(Canvas& c, float cx, float cy, float r) {
  const Rgba brass = Hex(0xc8902c), brassDark = Hex(0x5a3410);
  c.FillShape(Circle(cx, cy + r * 0.15f, r * 1.35f),
              Radial(cx, cy + r * 0.15f, r * 1.35f, Hex(0xffc860, 0.55f), Hex(0xff9a30, 0)), 4);
  // Ring and cap.
  c.FillShape(Subtract(Circle(cx, cy - r * 1.18f, r * 0.2f), Circle(cx, cy - r * 1.18f, r * 0.11f)),
              Linear(cx, cy - r * 1.4f, Shade(brass, 1.3f), cx, cy - r, brassDark));
  const Shape cap = Polygon({cx - r * 0.22f, cy - r * 1.0f, cx + r * 0.22f, cy - r * 1.0f,
                             cx + r * 0.62f, cy - r * 0.68f, cx - r * 0.62f, cy - r * 0.68f});
  Embossed(c, cap, brass, 1.5f, 4);
  // The glass: a tall rounded cage lit from the flame inside.
  const float gx0 = cx - r * 0.5f, gx1 = cx + r * 0.5f, gy0 = cy - r * 0.68f, gy1 = cy + r * 0.62f;
  c.FillShape(Offset(RoundRect(gx0, gy0, gx1, gy1, r * 0.12f), 3, 4), Solid(Hex(0, 0.35f)), 5);
  c.FillShape(RoundRect(gx0, gy0, gx1, gy1, r * 0.12f),
              Radial(cx, cy + r * 0.05f, r * 0.75f, Hex(0xfff0b0), Hex(0xe07a20)));
  // Flame: an outer orange tongue and a pale core.
  c.FillShape(Union(Circle(cx, cy + r * 0.18f, r * 0.17f),
                    Polygon({cx - r * 0.16f, cy + r * 0.12f, cx, cy - r * 0.35f, cx + r * 0.16f,
                             cy + r * 0.12f})),
              Linear(cx, cy - r * 0.35f, Hex(0xffb030), cx, cy + r * 0.35f, Hex(0xff6a10)), 1.5f);
  c.FillShape(Ellipse(cx, cy + r * 0.12f, r * 0.07f, r * 0.16f), Solid(Hex(0xfffbe0)), 1.5f);
  // Frame bars over the glass and a highlight down the left pane.
  for (float fx : {gx0, cx, gx1})
    c.FillShape(Capsule(fx, gy0, fx, gy1, r * 0.05f),
                Linear(fx - r * 0.05f, 0, Shade(brass, 1.25f), fx + r * 0.05f, 0, brassDark));
  c.FillShape(RoundRect(gx0 + r * 0.1f, gy0 + r * 0.1f, gx0 + r * 0.18f, gy1 - r * 0.2f, r * 0.04f),
              Solid(Hex(0xffffff, 0.45f)), 2);
  // Base.
  Embossed(c, RoundRect(cx - r * 0.66f, gy1 - r * 0.02f, cx + r * 0.66f, gy1 + r * 0.2f, r * 0.06f),
           brass, 1.5f, 4);
  c.FillShape(Polygon({cx - r * 0.4f, gy1 + r * 0.2f, cx + r * 0.4f, gy1 + r * 0.2f, cx + r * 0.2f,
                       gy1 + r * 0.36f, cx - r * 0.2f, gy1 + r * 0.36f}),
              Linear(cx, gy1, brass, cx, gy1 + r * 0.4f, brassDark));
}

}  // namespace

Canvas LogoPicture(const AssetArgs& args, const PictureContext& context) {
  Canvas c(args.Int("w", 512, 64, 2048), args.Int("h", 192, 32, 1024));
  std::string text = args.Text("text", "Tavelor");
  std::replace(text.begin(), text.end(), '_', ' ');  // a source line has no blanks in a value
  std::string over = args.Text("over", "");
  std::replace(over.begin(), over.end(), '_', ' ');
  const std::string face = ResolveFont(args.Text("face", "DejaVuSans-Bold.ttf"), context);
  const Rgba colour = args.Colour("color", Hex(0xffd54a));
  const Rgba colour2 = args.Colour("color2", Hex(0xe0701a));
  const Rgba outline = args.Colour("outline_color", Hex(0x3a1c0a));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());

  // The emblem, the game's whole idea in one picture.
  const float r = h * 0.3f, cx = h * 0.45f, cy = h * 0.42f;
  if (args.Text("emblem", "glass") == "lantern")
    LanternEmblem(c, cx, cy + r * 0.1f, r);
  else
    Emblem(c, cx, cy, r, colour, colour2);

  // The name ("|" breaks it into lines), as large as fits to the right of the emblem; a
  // short lead ("over") rides above it at half the size.
  std::vector<std::string> lines;
  for (size_t from = 0;;) {
    const size_t bar = text.find('|', from);
    lines.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  const int pad = std::max(2, static_cast<int>(h / 40));
  const float room = w - (cx + r * 1.5f) - 8;
  const float overShare = over.empty() ? 0.0f : 0.5f;
  const float lineShare = static_cast<float>(lines.size()) + overShare;
  int size = static_cast<int>(std::min(h * 0.42f, h * 0.84f / lineShare));
  auto render = [&](int s) {
    std::vector<Mask> masks;
    if (!over.empty()) masks.push_back(RenderTextMask(face, std::max(6, s / 2), over, pad));
    for (const std::string& line : lines) masks.push_back(RenderTextMask(face, s, line, pad));
    return masks;
  };
  auto widest = [](const std::vector<Mask>& masks) {
    int most = 0;
    for (const Mask& m : masks) most = std::max(most, m.width);
    return static_cast<float>(most);
  };
  std::vector<Mask> masks = render(size);
  if (widest(masks) > room) {  // shrink in proportion, then by steps for the last pixels
    size = std::max(6, static_cast<int>(size * std::max(room, 0.0f) / widest(masks)));
    masks = render(size);
    for (int tries = 0; tries < 8 && widest(masks) > room && size > 6; ++tries)
      masks = render(--size);
  }
  // Lines overlap by their empty pads and part of the face's line gap.
  const int overlap = 2 * pad + size / 8;
  int total = 0;
  for (const Mask& m : masks) total += m.height - overlap;
  total += overlap;
  const int left = static_cast<int>(cx + r * 1.5f) + 4;
  int ty = static_cast<int>((h - total) / 2);
  for (size_t i = 0; i < masks.size(); ++i) {
    const Mask& mask = masks[i];
    const Mask rim = Dilate(mask, static_cast<float>(pad));
    // Lines of several rows are centred on each other; one line starts at the emblem.
    const int tx = masks.size() > 1 ? left + static_cast<int>((widest(masks) - mask.width) / 2) : left;
    c.FillMask(rim, tx + pad, ty + pad + 1, Solid(Hex(0, 0.4f)));
    c.FillMask(rim, tx, ty, Solid(outline));
    c.FillMask(mask, tx, ty,
               Linear(0, static_cast<float>(ty), colour, 0, static_cast<float>(ty + mask.height),
                      colour2));
    ty += mask.height - overlap;
  }
  return c;
}

// The program's icon: the logo's emblem on a tile of the title screen's colours.
Canvas IconPicture(const AssetArgs& args) {
  const int size = args.Int("size", 128, 16, 1024);
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  c.FillShape(RoundRect(s * 0.03f, s * 0.03f, s * 0.97f, s * 0.97f, s * 0.18f),
              Linear(0, 0, Hex(0x1b2a4a), 0, s, Hex(0xe08a5a)));
  Emblem(c, s * 0.42f, s * 0.42f, s * 0.25f, Hex(0xffd54a), Hex(0xe0701a));
  return c;
}

Canvas OrbPicture(const AssetArgs& args) {
  const int size = args.Int("size", 64, 8, 1024);
  const Rgba colour = args.Colour("color", Hex(0x6ec6ff));
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  c.FillShape(Circle(m, m, s * 0.32f), Solid(Fade(colour, 0.55f)), s * 0.3f);
  c.FillShape(Circle(m, m, s * 0.3f),
              Radial(m - s * 0.08f, m - s * 0.08f, s * 0.34f, Shade(colour, 1.7f), colour),
              s * 0.04f);
  c.FillShape(Ellipse(m - s * 0.09f, m - s * 0.12f, s * 0.1f, s * 0.06f),
              Solid(Hex(0xffffff, 0.7f)), s * 0.05f);
  return c;
}

// The amulet's crystal: a six-sided stone, pointed at both ends, in a gilt cap, each facet
// lit from the upper left with a shine on the brightest; "layer=glow" is only the soft halo
// round its shape, for a light tinted behind it.
Canvas CrystalPicture(const AssetArgs& args) {
  const int size = args.Int("size", 32, 8, 1024);
  const Rgba colour = args.Colour("color", Hex(0xc060ff));
  const bool glow = args.Choice("layer", {"stone", "glow"}) == "glow";
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  // Its outline: a point at the top under the cap, shoulders, a long point below.
  const float top = s * 0.16f, shoulder = s * 0.34f, waist = s * 0.62f, tip = s * 0.94f;
  const float half = s * 0.25f;
  const Shape stone = Polygon({m, top, m + half, shoulder, m + half * 0.9f, waist, m, tip,
                               m - half * 0.9f, waist, m - half, shoulder});
  if (glow) {  // a solid rim of light hugging the stone, fading out beyond it
    c.FillShape(Grow(stone, s * 0.1f), Solid(Fade(colour, 0.6f)), s * 0.2f);
    c.FillShape(Grow(stone, s * 0.1f), Solid(colour), s * 0.02f);
    return c;
  }
  c.FillShape(Offset(stone, s * 0.03f, s * 0.04f), Solid(Hex(0x000000, 0.35f)), s * 0.04f);
  c.FillShape(Grow(stone, s * 0.025f), Solid(Shade(colour, 0.3f)));
  // The facets: left and right crown, left and right pavilion, the table down the middle.
  const struct { std::vector<float> xy; float lit; } facets[] = {
      {{m, top, m - half, shoulder, m - half * 0.35f, shoulder + s * 0.04f}, 1.45f},
      {{m, top, m + half * 0.35f, shoulder + s * 0.04f, m + half, shoulder}, 1.05f},
      {{m - half, shoulder, m - half * 0.35f, shoulder + s * 0.04f, m - half * 0.3f, waist, m - half * 0.9f, waist}, 1.2f},
      {{m - half * 0.35f, shoulder + s * 0.04f, m + half * 0.35f, shoulder + s * 0.04f, m + half * 0.3f, waist, m - half * 0.3f, waist}, 0.95f},
      {{m + half * 0.35f, shoulder + s * 0.04f, m + half, shoulder, m + half * 0.9f, waist, m + half * 0.3f, waist}, 0.65f},
      {{m - half * 0.9f, waist, m - half * 0.3f, waist, m, tip}, 0.85f},
      {{m - half * 0.3f, waist, m + half * 0.3f, waist, m, tip}, 0.6f},
      {{m + half * 0.3f, waist, m + half * 0.9f, waist, m, tip}, 0.42f},
  };
  for (const auto& f : facets) {
    const Shape facet = Polygon(f.xy);
    c.FillShape(facet, Linear(m - half, top, Shade(colour, f.lit * 1.15f), m + half, tip, Shade(colour, f.lit * 0.75f)));
    c.FillShape(Subtract(facet, Grow(facet, -s * 0.012f)), Solid(Hex(0xffffff, 0.16f)));
  }
  // Light inside the stone, the shine on the upper left facet and a glint at the top.
  c.FillShape(Intersect(stone, Ellipse(m + s * 0.02f, s * 0.62f, s * 0.1f, s * 0.16f)), Solid(Fade(Shade(colour, 1.8f), 0.35f)), s * 0.06f);
  c.FillShape(Polygon({m - half * 0.75f, shoulder + s * 0.01f, m - half * 0.45f, shoulder - s * 0.05f,
                       m - half * 0.55f, waist - s * 0.06f, m - half * 0.8f, waist - s * 0.1f}),
              Solid(Hex(0xffffff, 0.6f)), s * 0.02f);
  c.FillShape(Star(m - half * 0.45f, shoulder - s * 0.02f, s * 0.09f, s * 0.02f, 4, 0), Solid(Hex(0xffffff, 0.95f)));
  // The gilt cap and its ring.
  c.FillShape(Subtract(Circle(m, s * 0.07f, s * 0.06f), Circle(m, s * 0.07f, s * 0.03f)),
              Linear(m - s * 0.06f, 0, Hex(0xf8e090), m + s * 0.06f, 0, Hex(0x8a6420)));
  c.FillShape(Polygon({m - s * 0.1f, s * 0.13f, m + s * 0.1f, s * 0.13f, m + s * 0.06f, s * 0.2f, m - s * 0.06f, s * 0.2f}),
              Linear(m - s * 0.1f, 0, Hex(0xf8e090), m + s * 0.1f, 0, Hex(0x7a5418)));
  return c;
}

Canvas StarPicture(const AssetArgs& args) {
  const int size = args.Int("size", 64, 8, 1024);
  const int points = args.Int("points", 5, 3, 12);
  const Rgba colour = args.Colour("color", Hex(0xffd54a));
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  c.FillShape(Circle(m, m, s * 0.3f), Solid(Fade(colour, 0.45f)), s * 0.35f);
  const Shape star = Star(m, m + s * 0.02f, s * 0.4f, s * 0.18f, points, 0);
  c.FillShape(Grow(star, s * 0.025f), Solid(Shade(colour, 0.5f)));
  c.FillShape(star,
              Linear(0, m - s * 0.4f, Shade(colour, 1.4f), 0, m + s * 0.4f, Shade(colour, 0.8f)));
  c.FillShape(Intersect(star, Circle(m - s * 0.1f, m - s * 0.12f, s * 0.14f)),
              Solid(Hex(0xffffff, 0.35f)), s * 0.08f);
  return c;
}

Canvas KeyPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 96, 16, 1024), args.Int("h", 48, 8, 1024));
  const Rgba colour = args.Colour("color", Hex(0xe0b040));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float u = h / 48;  // drawn for a 96 x 48 key
  const float bx = 22 * u, by = 22 * u;
  Shape key = Subtract(Circle(bx, by, 17 * u), Circle(bx, by, 8 * u));
  key = Union(std::move(key), RoundRect(36 * u, 18 * u, w - 6 * u, 26 * u, 2 * u));
  key = Union(std::move(key), RoundRect(w - 22 * u, 24 * u, w - 16 * u, 36 * u, 1 * u));
  key = Union(std::move(key), RoundRect(w - 13 * u, 24 * u, w - 6 * u, 33 * u, 1 * u));
  Embossed(c, key, colour, 1.3f * u, 3 * u);
  c.FillShape(Capsule(40 * u, 19.5f * u, w - 10 * u, 19.5f * u, 0.8f * u),
              Solid(Hex(0xffffff, 0.55f)));
  c.FillShape(Subtract(Circle(bx, by, 15 * u), Circle(bx + 2 * u, by + 2 * u, 14 * u)),
              Solid(Hex(0xffffff, 0.5f)));
  return c;
}

Canvas CupPicture(const AssetArgs& args) {
  const int size = args.Int("size", 80, 16, 1024);
  const Rgba colour = args.Colour("color", Hex(0xd9534f));
  Canvas c(size, size);
  const float u = size / 80.0f;
  auto P = [u](float v) { return v * u; };
  // Steam first, so the cup stands in front of it.
  for (int k = 0; k < 2; ++k) {
    const float x0 = P(33 + k * 12);
    for (int i = 0; i < 6; ++i) {
      const float y0 = P(22 - i * 3.2f), y1 = P(22 - (i + 1) * 3.2f);
      const float a = x0 + std::sin(i * 1.1f + k) * P(3),
                  b = x0 + std::sin((i + 1) * 1.1f + k) * P(3);
      c.FillShape(Capsule(a, y0, b, y1, P(1.6f)), Solid(Hex(0xffffff, 0.35f - i * 0.05f)), P(2));
    }
  }
  c.FillShape(Ellipse(P(41), P(72), P(35), P(7)), Solid(Hex(0, 0.3f)), P(4));
  c.FillShape(Ellipse(P(40), P(69), P(34), P(7)),
              Linear(0, P(62), Hex(0xf4f1ea), 0, P(76), Hex(0xb8b2a6)));
  c.FillShape(Ellipse(P(40), P(67), P(22), P(4)), Solid(Hex(0xd8d2c6)));
  const Shape handle =
      Subtract(Ellipse(P(61), P(44), P(12), P(11)), Ellipse(P(61), P(44), P(6), P(6)));
  c.FillShape(Grow(handle, P(1)), Solid(Shade(colour, 0.45f)));
  c.FillShape(handle, Solid(Shade(colour, 0.9f)));
  const Shape body = Union(Polygon({P(17), P(30), P(63), P(30), P(57), P(60), P(23), P(60)}),
                           Ellipse(P(40), P(60), P(17), P(6)));
  c.FillShape(Grow(body, P(1)), Solid(Shade(colour, 0.45f)));
  c.FillShape(body, Linear(P(17), 0, Shade(colour, 1.25f), P(63), 0, Shade(colour, 0.7f)));
  c.FillShape(Ellipse(P(40), P(30), P(23), P(5.5f)), Solid(Shade(colour, 1.3f)));
  c.FillShape(Ellipse(P(40), P(30.5f), P(20), P(4)), Solid(Hex(0x4a2a14)));
  c.FillShape(Capsule(P(24), P(36), P(27), P(54), P(1.6f)), Solid(Hex(0xffffff, 0.45f)), P(2));
  return c;
}

// A thing to hide in a scene: one shape of w x h in a colour, embossed, opaque at its
// centre (clicks are judged by alpha) and soft at its edge. "frame" is a framed panel
// that fills its whole size, the background of an approach.
Canvas ObjectPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 48, 4, 1024), args.Int("h", 48, 4, 1024));
  const std::string shape = args.Choice("shape", {"round", "box", "tall", "frame"});
  const Rgba colour = args.Colour("color", Hex(0x9a6b3c));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float m = std::min(w, h);
  const float rim = std::max(1.0f, m * 0.04f);
  const float inset = rim + 1;
  if (shape == "frame") {
    c.Fill(Solid(Shade(colour, 0.6f)));
    const float border = m * 0.06f;
    c.FillShape(RoundRect(border, border, w - border, h - border, m * 0.02f),
                Linear(0, border, Shade(colour, 1.35f), 0, h - border, Shade(colour, 1.05f)));
    return c;
  }
  Shape body = Ellipse(w / 2, h / 2, w / 2 - inset, h / 2 - inset);
  if (shape == "box") body = RoundRect(inset, inset, w - inset, h - inset, m * 0.12f);
  if (shape == "tall") {
    const float r = std::max(1.0f, std::min(w / 2 - inset, h / 4));
    body = Capsule(w / 2, inset + r, w / 2, h - inset - r, r);
  }
  Embossed(c, body, colour, rim * 0.7f, 0);
  c.FillShape(Ellipse(w * 0.4f, h * 0.3f, w * 0.14f, h * 0.08f), Solid(Hex(0xffffff, 0.45f)),
              m * 0.06f);
  return c;
}

// A door to a close-up, "frames" of it side by side, each as high as the picture: the
// door shut, a small cupboard door of "color" wood (a raised panel, grain, a brass knob,
// lit from the upper left), then (a second frame) the same door with a green tick, its
// game done.
Canvas DoorPicture(const AssetArgs& args) {
  const int size = args.Int("size", 48, 8, 512);
  const int frames = args.Int("frames", 2, 1, 2);
  const Rgba colour = args.Colour("color", Hex(0x5d4037));
  Canvas c(size * frames, size);
  const float s = static_cast<float>(size);
  for (int f = 0; f < frames; ++f) {
    const float x = s * static_cast<float>(f);
    const float inset = std::max(1.0f, s * 0.03f);
    const Shape leaf = RoundRect(x + inset, inset, x + s - inset, s - inset, s * 0.05f);
    c.FillShape(leaf, [=](float px, float py) {  // the grain runs down the leaf
      const float g = Fbm((px - x) / (s * 0.05f), py / (s * 0.6f), 97u, 3);
      const float lit = 1.2f - 0.45f * ((px - x) + py) / (2 * s);
      return Shade(colour, lit * (0.85f + 0.3f * g));
    });
    c.FillShape(Subtract(leaf, Offset(leaf, 1.2f, 1.2f)), Solid(Hex(0xffffff, 0.3f)));
    c.FillShape(Subtract(leaf, Offset(leaf, -1.5f, -1.5f)), Solid(Hex(0x000000, 0.45f)));
    // The raised panel: shadow under its top and left edges, light along the others.
    const float l = x + s * 0.17f, t = s * 0.15f, r = x + s * 0.7f, b = s * 0.85f;
    const Shape panel = RoundRect(l, t, r, b, s * 0.03f);
    c.FillShape(Subtract(Grow(panel, s * 0.03f), Offset(Grow(panel, s * 0.03f), 1.5f, 1.5f)),
                Solid(Hex(0x000000, 0.4f)));
    c.FillShape(Subtract(Grow(panel, s * 0.03f), Offset(Grow(panel, s * 0.03f), -1.5f, -1.5f)),
                Solid(Hex(0xffffff, 0.22f)));
    c.FillShape(panel, Linear(l, t, Hex(0xffffff, 0.1f), r, b, Hex(0x000000, 0.12f)));
    // The knob, brass, on the side the door opens.
    const float kx = x + s * 0.83f, ky = s * 0.5f, kr = s * 0.06f;
    c.FillShape(Circle(kx + 1, ky + 1.2f, kr), Solid(Hex(0x000000, 0.4f)), 1);
    c.FillShape(Circle(kx, ky, kr), Radial(kx - kr * 0.4f, ky - kr * 0.4f, kr * 1.4f, Hex(0xf8e08a), Hex(0x8a6420)));
    if (f == 1) {
      const Shape tick = Union(Capsule(x + s * 0.24f, s * 0.52f, x + s * 0.42f, s * 0.72f, s * 0.07f),
                               Capsule(x + s * 0.42f, s * 0.72f, x + s * 0.78f, s * 0.28f, s * 0.07f));
      c.FillShape(Grow(tick, s * 0.04f), Solid(Hex(0x10300c)));
      c.FillShape(tick, Solid(Hex(0x5ed04a)));
    }
  }
  return c;
}

// A clock's dial of "size": a cream face in a brass rim, the twelve hour marks, the
// numeral places at 12, 3, 6 and 9 drawn heavier, and the pin the hands turn on.
Canvas ClockPicture(const AssetArgs& args) {
  const int size = args.Int("size", 200, 16, 1024);
  const Rgba face = args.Colour("color", Hex(0xf5f0e0));
  const Rgba rim = args.Colour("rim", Hex(0xb08d57));
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s / 2;
  c.FillShape(Circle(m, m, m - 1), Linear(0, 0, Shade(rim, 1.3f), 0, s, Shade(rim, 0.7f)));
  c.FillShape(Circle(m, m, m * 0.86f),
              Radial(m - s * 0.1f, m - s * 0.1f, m * 1.2f, Shade(face, 1.1f), Shade(face, 0.9f)));
  for (int hour = 0; hour < 12; ++hour) {
    const float a = static_cast<float>(hour) * kPi / 6;
    const bool heavy = hour % 3 == 0;
    const float r0 = m * (heavy ? 0.62f : 0.7f), r1 = m * 0.8f;
    c.FillShape(Capsule(m + r0 * std::sin(a), m - r0 * std::cos(a), m + r1 * std::sin(a),
                        m - r1 * std::cos(a), s * (heavy ? 0.022f : 0.012f)),
                Solid(Hex(0x2a1a0a)));
  }
  c.FillShape(Circle(m, m, s * 0.035f), Solid(Shade(rim, 0.6f)));
  return c;
}

// A participant's portrait: head and shoulders in "color" against "back", in a frame; "hair"
// tells the people apart at a glance (short, long or a cap).
Canvas PortraitPicture(const AssetArgs& args) {
  const int size = args.Int("size", 96, 16, 1024);
  const Rgba colour = args.Colour("color", Hex(0x5b9bd5));
  const Rgba back = args.Colour("back", Hex(0xf3e6c8));
  const Rgba skin = args.Colour("skin", Hex(0xe8b894));
  const std::string hair = args.Choice("hair", {"short", "long", "cap"});
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  c.Fill(Solid(Shade(back, 0.6f)));
  c.FillShape(RoundRect(s * 0.05f, s * 0.05f, s * 0.95f, s * 0.95f, s * 0.04f),
              Linear(0, 0, Shade(back, 1.1f), 0, s, back));
  const float hx = s / 2, hy = s * 0.4f, hr = s * 0.17f;
  const Rgba hairColour = Shade(colour, 0.45f);
  if (hair == "long")
    c.FillShape(
        RoundRect(hx - hr * 1.3f, hy - hr * 1.2f, hx + hr * 1.3f, hy + hr * 0.8f, hr * 0.6f),
        Solid(hairColour));
  Embossed(c, Ellipse(hx, s * 0.95f, s * 0.32f, s * 0.24f), colour, s * 0.01f, 0);
  c.FillShape(Circle(hx, hy, hr), Solid(skin));
  if (hair == "cap")
    c.FillShape(
        RoundRect(hx - hr * 1.2f, hy - hr * 1.25f, hx + hr * 1.4f, hy - hr * 0.35f, hr * 0.3f),
        Solid(hairColour));
  else
    c.FillShape(Ellipse(hx, hy - hr * 0.75f, hr * 1.05f, hr * 0.5f), Solid(hairColour));
  return c;
}

// A pipe tile's layer: a tube from the centre to each side whose mark in "sides" is 1,
// sides counter-clockwise from the top: up, left, down, right, as the sample counts a
// pipe tile's sides.
Canvas PipePicture(const AssetArgs& args) {
  const int size = args.Int("size", 100, 8, 1024);
  Canvas c(size, size);
  const std::string sides = args.Text("sides", "1010");
  const Rgba colour = args.Colour("color", Hex(0x7a8a96));
  const float m = static_cast<float>(size), centre = m / 2, r = m * 0.13f;
  const float ends[4][2] = {{centre, 0}, {0, centre}, {centre, m}, {m, centre}};
  for (size_t i = 0; i < 4 && i < sides.size(); ++i)
    if (sides[i] == '1')
      Embossed(c, Capsule(centre, centre, ends[i][0], ends[i][1], r), colour, r * 0.25f, 0);
  Embossed(c, Ellipse(centre, centre, r * 1.3f, r * 1.3f), colour, r * 0.25f, 0);
  return c;
}

Canvas StripPicture(const AssetArgs& args) {
  const int fw = args.Int("w", 64, 4, 1024), fh = args.Int("h", 64, 4, 1024);
  const int frames = args.Int("frames", 8, 1, 256);
  const int columns = args.Int("columns", std::min(frames, 4), 1, 256);
  const std::string style = args.Choice("style", {"sparkle", "spinner"});
  const Rgba colour = args.Colour("color", Hex(0xffe066));
  const int rows = (frames + columns - 1) / columns;
  if (static_cast<long>(fw) * columns > 8192 || static_cast<long>(fh) * rows > 8192)
    throw AssetError("the strip would be larger than 8192 pixels");
  Canvas c(fw * columns, fh * rows);
  const float s = static_cast<float>(std::min(fw, fh));
  for (int i = 0; i < frames; ++i) {
    const float phase = static_cast<float>(i) / frames;
    const float cx = (i % columns) * fw + fw / 2.0f, cy = (i / columns) * fh + fh / 2.0f;
    if (style == "sparkle") {
      const float grow = 0.55f + 0.45f * std::sin(phase * kPi);
      c.FillShape(Circle(cx, cy, s * 0.18f * grow), Solid(Fade(colour, 0.5f)), s * 0.25f);
      c.FillShape(Star(cx, cy, s * 0.46f * grow, s * 0.08f, 4, phase * kPi / 2),
                  Radial(cx, cy, s * 0.46f * grow, Hex(0xffffff), Fade(colour, 0.6f)));
    } else {
      for (int k = 0; k < 8; ++k) {
        const float a = k * kPi / 4;
        const float age = std::fmod(phase * 8 - k + 16, 8.0f) / 8;  // the newest dot is brightest
        c.FillShape(Circle(cx + std::cos(a) * s * 0.32f, cy + std::sin(a) * s * 0.32f, s * 0.08f),
                    Solid(Fade(colour, 1 - 0.85f * age)));
      }
    }
  }
  return c;
}

Canvas CursorPicture(const AssetArgs& args) {
  const int size = args.Int("size", 32, 16, 256);
  const std::string state = args.Choice("state", {"normal", "pressed", "look"});
  const bool pressed = state == "pressed";
  Canvas c(size, size);
  const float u = size / 32.0f;
  // The tip sits at (2, 2): the cursor's hot spot.
  const Shape arrow = Polygon({2 * u, 2 * u, 2 * u, 24 * u, 7.5f * u, 19 * u, 11.5f * u, 28 * u,
                               15.5f * u, 26.2f * u, 11.6f * u, 17.6f * u, 18.6f * u, 17.6f * u});
  const float drop = pressed ? 1 : 2.5f;
  c.FillShape(Offset(arrow, drop * u, drop * u), Solid(Hex(0, 0.4f)), 2.5f * u);
  c.FillShape(Grow(arrow, 1.1f * u), Solid(Hex(0x101010)));
  const Rgba top = pressed ? Hex(0xffe9a0) : Hex(0xffffff);
  const Rgba bottom = pressed ? Hex(0xe0b040) : Hex(0xc8d0dc);
  c.FillShape(arrow, Linear(0, 2 * u, top, 0, 28 * u, bottom));
  if (state == "look") {
    // Over a thing that opens: a lens by the arrow's head, its handle down to the right.
    const float lx = 22 * u, ly = 12 * u, r = 6 * u;
    c.FillShape(Capsule(lx + r * 0.7f, ly + r * 0.7f, lx + r * 1.6f, ly + r * 1.6f, 1.8f * u),
                Solid(Hex(0x101010)));
    c.FillShape(Capsule(lx + r * 0.8f, ly + r * 0.8f, lx + r * 1.5f, ly + r * 1.5f, 1.0f * u),
                Solid(Hex(0x8a5a2a)));
    c.FillShape(Circle(lx, ly, r + 1.2f * u), Solid(Hex(0x101010)));
    c.FillShape(Circle(lx, ly, r), Solid(Hex(0xe0b040)));
    c.FillShape(Circle(lx, ly, r - 1.6f * u),
                Radial(lx - r * 0.3f, ly - r * 0.3f, r, Hex(0xe8f4ff), Hex(0x8ab0d0)));
  }
  return c;
}

Canvas ButtonPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 200, 16, 2048), args.Int("h", 56, 12, 1024));
  const std::string state = args.Choice("state", {"normal", "selected", "disabled", "chosen"});
  Rgba colour = args.Colour("color", Hex(0x2a5f8a));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float radius = (h - 16) * 0.35f;
  // Margins leave room for the glow of the selected state, so all states line up.
  const Shape face = RoundRect(7, 6, w - 7, h - 10, radius);
  if (state == "selected") {
    colour = Shade(colour, 1.15f);
    c.FillShape(Grow(face, 4), Solid(Hex(0xffe066)), 5);
  }
  // The option a player has chosen: a button that cannot be pressed again, yet must read
  // as the live choice, not as greyed out; warm and ringed, unlike both other states.
  if (state == "chosen") {
    colour = args.Colour("chosen_color", Hex(0xd88a1c));
    c.FillShape(Grow(face, 4), Solid(Hex(0xfff2b0)), 2);
  }
  if (state == "disabled") colour = Fade(Grey(colour), 0.75f);
  c.FillShape(Offset(face, 0, 3), Solid(Hex(0, state == "disabled" ? 0.2f : 0.4f)), 6);
  // A brass rim, light along the top, round the enamel face.
  const Rgba brass = state == "disabled" ? Fade(Grey(Hex(0xc8a050)), 0.75f) : Hex(0xf0d080);
  c.FillShape(Grow(face, 2.5f), Linear(0, 6, brass, 0, h - 10, Shade(brass, 0.45f)));
  c.FillShape(Grow(face, 0.5f), Solid(Shade(colour, 0.45f)));
  c.FillShape(face, Linear(0, 6, Shade(colour, 1.3f), 0, h - 10, Shade(colour, 0.75f)));
  c.FillShape(RoundRect(12, 8, w - 12, h / 2 - 2, radius * 0.8f),
              Linear(0, 8, Hex(0xffffff, state == "disabled" ? 0.15f : 0.35f), 0, h / 2,
                     Hex(0xffffff, 0.05f)));
  return c;
}

}  // namespace assetgen

namespace assetgen {

// A light seen at dusk: "round" is a glow that fades from a bright core; "beam" is a
// lighthouse's beam, its source at the right end of the middle row, widening and fading
// to the left.
Canvas GlowPicture(const AssetArgs& args) {
  const std::string style = args.Choice("style", {"round", "beam"});
  Canvas c(args.Int("w", 64, 4, 2048), args.Int("h", 64, 4, 2048));
  const Rgba colour = args.Colour("color", Hex(0xffd070));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  if (style == "round") {
    const float m = std::min(w, h) / 2;
    c.Fill([=](float x, float y) {
      const float r = std::sqrt((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2)) / m;
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      return Fade(Mix(colour, Hex(0xfffbe8), a * a * a), a * a * 0.9f + (r < 0.12f ? 0.1f : 0));
    });
    return c;
  }
  c.Fill([=](float x, float y) {
    const float along = (w - x) / w;  // 0 at the lamp, 1 at the far end
    const float half = h * (0.04f + 0.46f * along);
    const float across = std::fabs(y - h / 2) / half;
    if (across >= 1) return Rgba{};
    const float edge = 1 - across * across;
    return Fade(colour, std::min(1.0f, 1.1f * std::sqrt(edge) * std::pow(1 - along, 0.6f)));
  });
  return c;
}

// A small fishing boat afloat, seen from the side, its bow to the right: a hull with a
// painted band, a mast and a furled sail, a lantern at the stern; the water line at 80%.
Canvas BoatPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 128, 32, 1024), args.Int("h", 96, 24, 1024));
  const Rgba hull = args.Colour("color", Hex(0x2e5a7a));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float u = w / 128, line = h * 0.8f;
  // The reflection under it, broken by the water.
  c.FillShape(Ellipse(w * 0.5f, line + 4 * u, w * 0.4f, 5 * u), Solid(Hex(0x0a0a18, 0.35f)), 4 * u);
  for (int i = 0; i < 4; ++i)
    c.FillShape(Capsule(w * (0.2f + 0.05f * i), line + (7 + 4 * i) * u, w * (0.75f - 0.06f * i),
                        line + (7 + 4 * i) * u, 1.2f * u),
                Solid(Fade(Shade(hull, 0.8f), 0.35f - 0.07f * i)));
  // The mast and the furled sail.
  c.FillShape(Capsule(w * 0.45f, line - 18 * u, w * 0.45f, h * 0.08f, 1.6f * u), Solid(Hex(0x3a2a22)));
  c.FillShape(Capsule(w * 0.45f, h * 0.62f, w * 0.78f, h * 0.6f, 1.2f * u), Solid(Hex(0x3a2a22)));
  c.FillShape(Polygon({w * 0.47f, h * 0.12f, w * 0.47f, h * 0.58f, w * 0.74f, h * 0.58f}),
              Linear(w * 0.47f, 0, Hex(0xf0d8c0), w * 0.74f, 0, Hex(0xc89a8a)));
  c.FillShape(Polygon({w * 0.43f, h * 0.16f, w * 0.43f, h * 0.56f, w * 0.24f, h * 0.56f}),
              Linear(w * 0.24f, 0, Hex(0xb07a70), w * 0.43f, 0, Hex(0xe8c8b0)));
  // The hull: a sheer that rises to the bow, a painted band, a warm rim of sunset light.
  const Shape body = Polygon({w * 0.06f, line - 20 * u, w * 0.96f, line - 26 * u, w * 0.82f, line + 2 * u,
                              w * 0.18f, line + 2 * u});
  c.FillShape(body, Linear(0, line - 26 * u, Shade(hull, 1.2f), 0, line + 2 * u, Shade(hull, 0.5f)));
  c.FillShape(Intersect(body, RoundRect(0, line - 14 * u, w, line - 10 * u, 0)), Solid(Hex(0xe8d0a0, 0.85f)));
  c.FillShape(Capsule(w * 0.06f, line - 20 * u, w * 0.96f, line - 26 * u, 1.6f * u), Solid(Hex(0xffc890)));
  // The stern lantern, lit.
  c.FillShape(Circle(w * 0.12f, line - 30 * u, 10 * u),
              Radial(w * 0.12f, line - 30 * u, 10 * u, Hex(0xffd070, 0.6f), Hex(0xffd070, 0)));
  c.FillShape(Capsule(w * 0.12f, line - 20 * u, w * 0.12f, line - 27 * u, 0.8f * u), Solid(Hex(0x2a1e1a)));
  c.FillShape(RoundRect(w * 0.12f - 2.5f * u, line - 34 * u, w * 0.12f + 2.5f * u, line - 27 * u, u),
              Solid(Hex(0xfff0b0)));
  return c;
}

Canvas RosettePicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 240, 32, 1024), args.Int("h", 300, 40, 1024));
  const Rgba ribbon = args.Colour("color", Hex(0x2a6a9a));
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float u = w / 240, cx = w / 2, cy = h * 0.38f, r = w * 0.4f;
  // Two tails, cut in a swallow's notch, behind the rosette.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = cx + side * 18 * u, x1 = cx + side * 70 * u;
    const Shape tail = Polygon({x0 - 22 * u, cy, x0 + 22 * u, cy, x1 + 24 * u, h - 6 * u,
                                x1, h - 34 * u, x1 - 24 * u, h - 6 * u});
    c.FillShape(Offset(tail, 3 * u, 4 * u), Solid(Hex(0, 0.3f)), 6 * u);
    c.FillShape(tail, Linear(x0, 0, Shade(ribbon, side < 0 ? 1.2f : 0.8f), x1, 0,
                             Shade(ribbon, side < 0 ? 0.8f : 1.1f)));
    c.FillShape(Intersect(tail, Capsule(x0, cy, x1, h, 3 * u)), Solid(Hex(0xffffff, 0.25f)));
  }
  // The pleats: a ring of petals, alternately lit and shaded.
  c.FillShape(Offset(Circle(cx, cy, r), 3 * u, 5 * u), Solid(Hex(0, 0.35f)), 10 * u);
  const int pleats = 24;
  for (int i = 0; i < pleats; ++i) {
    const float a0 = i * 2 * kPi / pleats, a1 = (i + 1) * 2 * kPi / pleats;
    const Shape pleat = Polygon({cx, cy, cx + std::cos(a0) * r, cy + std::sin(a0) * r,
                                 cx + std::cos((a0 + a1) / 2) * r * 1.04f,
                                 cy + std::sin((a0 + a1) / 2) * r * 1.04f,
                                 cx + std::cos(a1) * r, cy + std::sin(a1) * r});
    c.FillShape(pleat, Solid(Shade(ribbon, i % 2 ? 0.8f : 1.25f)));
  }
  c.FillShape(Subtract(Circle(cx, cy, r * 0.72f), Circle(cx, cy, r * 0.66f)), Solid(Hex(0xf0d080)));
  // The medal: gold, bevelled, with a star.
  const float m = r * 0.6f;
  c.FillShape(Circle(cx, cy, m), Radial(cx - m * 0.3f, cy - m * 0.35f, m * 1.5f, Hex(0xfff2b0), Hex(0xb07818)));
  c.FillShape(Subtract(Circle(cx, cy, m), Circle(cx, cy, m * 0.86f)),
              Linear(0, cy - m, Hex(0xfff8d0), 0, cy + m, Hex(0x8a5a10)));
  const Shape star = Star(cx, cy + 2 * u, m * 0.62f, m * 0.27f, 5, 0);
  c.FillShape(Offset(Grow(star, 1.5f * u), 1.5f * u, 2 * u), Solid(Hex(0x6a4008, 0.7f)), 2 * u);
  c.FillShape(star, Linear(0, cy - m * 0.6f, Hex(0xfffbe0), 0, cy + m * 0.6f, Hex(0xe0a030)));
  c.FillShape(Ellipse(cx - m * 0.35f, cy - m * 0.45f, m * 0.3f, m * 0.14f), Solid(Hex(0xffffff, 0.45f)), 4 * u);
  return c;
}

// A gift for the diary: a box wrapped in patterned paper, a satin ribbon both ways and a
// bow on the lid, a paper tag on a string; lit from the top left, a soft shadow below.
Canvas GiftPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 240, 32, 1024), args.Int("h", 300, 40, 1024));
  const Rgba paper = args.Colour("color", Hex(0x8a2a3a));
  const Rgba satin = Hex(0xe8c060);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float u = w / 240, cx = w / 2;
  const float bx0 = cx - 84 * u, bx1 = cx + 84 * u, by0 = h * 0.42f, by1 = h - 22 * u;
  c.FillShape(Ellipse(cx + 6 * u, by1 + 4 * u, 100 * u, 14 * u), Solid(Hex(0, 0.45f)), 12 * u);
  // The box: the front lit, a darker side, the paper's pattern of small diamonds.
  const Shape box = RoundRect(bx0, by0, bx1, by1, 4 * u);
  c.FillShape(box, Linear(bx0, by0, Shade(paper, 1.3f), bx1, by1, Shade(paper, 0.7f)));
  for (float y = by0 + 14 * u; y < by1 - 6 * u; y += 24 * u)
    for (float x = bx0 + 12 * u + (int((y - by0) / (24 * u)) % 2) * 12 * u; x < bx1 - 6 * u;
         x += 24 * u)
      c.FillShape(Polygon({x, y - 5 * u, x + 5 * u, y, x, y + 5 * u, x - 5 * u, y}),
                  Solid(Hex(0xf4d8a0, 0.35f)));
  c.FillShape(Subtract(box, Offset(box, 8 * u, 0)), Solid(Hex(0xffffff, 0.12f)), 3 * u);
  c.FillShape(Subtract(box, Offset(box, -10 * u, -4 * u)), Solid(Hex(0, 0.25f)), 4 * u);
  // The lid, wider than the box, with its own shadow on the box.
  const float ly0 = by0 - 30 * u, ly1 = by0 + 6 * u;
  c.FillShape(RoundRect(bx0 - 4 * u, ly1 - 2 * u, bx1 + 4 * u, ly1 + 8 * u, 3 * u),
              Solid(Hex(0, 0.3f)), 6 * u);
  const Shape lid = RoundRect(bx0 - 10 * u, ly0, bx1 + 10 * u, ly1, 4 * u);
  c.FillShape(lid, Linear(0, ly0, Shade(paper, 1.45f), 0, ly1, Shade(paper, 0.85f)));
  c.FillShape(Intersect(lid, RoundRect(bx0 - 10 * u, ly0, bx1 + 10 * u, ly0 + 6 * u, 3 * u)),
              Solid(Hex(0xffffff, 0.22f)), 2 * u);
  // The ribbon down the front and across the lid.
  const Shape band = Union(RoundRect(cx - 13 * u, ly0, cx + 13 * u, by1, 1 * u),
                           RoundRect(bx0 - 10 * u, ly0 + 10 * u, bx1 + 10 * u, ly0 + 26 * u, 1 * u));
  c.FillShape(Offset(band, 2 * u, 2 * u), Solid(Hex(0, 0.25f)), 3 * u);
  c.FillShape(band, Linear(cx - 13 * u, 0, Shade(satin, 1.25f), cx + 13 * u, 0, Shade(satin, 0.75f)));
  c.FillShape(Capsule(cx - 5 * u, ly0 + 2 * u, cx - 5 * u, by1 - 2 * u, 2 * u),
              Solid(Hex(0xffffff, 0.35f)), 2 * u);
  // The bow: two loops and two tails about a knot.
  const float ky = ly0 - 2 * u;
  for (float side : {-1.0f, 1.0f}) {
    const Shape tail = Polygon({cx, ky, cx + side * 30 * u, ky + 44 * u, cx + side * 20 * u,
                                ky + 40 * u, cx + side * 14 * u, ky + 48 * u});
    c.FillShape(tail, Solid(Shade(satin, 0.8f)));
    const Shape loop = Subtract(Ellipse(cx + side * 34 * u, ky - 20 * u, 36 * u, 22 * u),
                                Ellipse(cx + side * 34 * u, ky - 20 * u, 20 * u, 9 * u));
    c.FillShape(Offset(loop, 3 * u, 4 * u), Solid(Hex(0, 0.3f)), 5 * u);
    c.FillShape(loop, Linear(0, ky - 42 * u, Shade(satin, 1.3f), 0, ky, Shade(satin, 0.7f)));
    c.FillShape(Ellipse(cx + side * 40 * u, ky - 34 * u, 14 * u, 4 * u), Solid(Hex(0xffffff, 0.4f)),
                3 * u);
  }
  c.FillShape(Ellipse(cx, ky - 10 * u, 14 * u, 12 * u),
              Radial(cx - 4 * u, ky - 15 * u, 16 * u, Shade(satin, 1.4f), Shade(satin, 0.7f)));
  // The tag on its string, tied to the knot, hanging over the box's right side.
  const float tx = cx + 52 * u, ty = by0 + 34 * u;
  c.FillShape(Capsule(cx + 8 * u, ky - 4 * u, tx - 6 * u, ty - 16 * u, 1 * u), Solid(Hex(0x5a4030)));
  const Shape tag = Polygon({tx - 14 * u, ty - 18 * u, tx + 14 * u, ty - 14 * u, tx + 18 * u,
                             ty + 30 * u, tx - 18 * u, ty + 26 * u});
  c.FillShape(Offset(tag, 3 * u, 4 * u), Solid(Hex(0, 0.35f)), 4 * u);
  c.FillShape(tag, Linear(0, ty - 18 * u, Hex(0xfff4dc), 0, ty + 30 * u, Hex(0xdcc49c)));
  c.FillShape(Circle(tx - 4 * u, ty - 10 * u, 3 * u), Solid(Hex(0x7a5a40)));
  const Shape heart = Union(Union(Circle(tx - 4 * u, ty + 6 * u, 5 * u), Circle(tx + 5 * u, ty + 7 * u, 5 * u)),
                            Polygon({tx - 9 * u, ty + 8 * u, tx + 10 * u, ty + 9 * u, tx, ty + 20 * u}));
  c.FillShape(heart, Solid(Shade(paper, 1.1f)));
  return c;
}

// A gull in flight seen from afar, facing us a little from below: the "M" of its wings
// about a small body, in a strip of frames (one row) through one beat: up, level, down,
// level. The sunset lights the wings' undersides.
Canvas SeabirdPicture(const AssetArgs& args) {
  const int fw = args.Int("w", 48, 8, 512), fh = args.Int("h", 36, 8, 512);
  const int frames = args.Int("frames", 4, 1, 32);
  Canvas c(fw * frames, fh);
  const float u = fw / 48.0f;
  for (int f = 0; f < frames; ++f) {
    const float cx = f * fw + fw * 0.5f, cy = fh * 0.55f;
    const float beat = std::cos(f * 2 * kPi / frames);  // 1 up, -1 down
    for (float side : {-1.0f, 1.0f}) {
      const float ex = cx + side * 9 * u, ey = cy - 5 * u - beat * 5 * u;
      const float tx = cx + side * 21 * u, ty = cy + 1 * u - beat * 10 * u;
      c.FillShape(Capsule(cx + side * 2 * u, cy, ex, ey, 2.4f * u),
                  Linear(0, ey - 3 * u, Hex(0xfaf6f2), 0, cy + 3 * u, Hex(0xffc8a0)));
      c.FillShape(Capsule(ex, ey, tx, ty, 1.7f * u),
                  Linear(ex, 0, Hex(0xf4f0ec), tx, 0, Hex(0xd0c8d0)));
      c.FillShape(Capsule(tx - side * 3 * u, ty + (ey - ty) * 0.25f, tx, ty, 1.1f * u),
                  Solid(Hex(0x3a3a44)));
    }
    c.FillShape(Ellipse(cx, cy + 0.5f * u, 3.5f * u, 2.6f * u),
                Linear(0, cy - 2 * u, Hex(0xffffff), 0, cy + 3 * u, Hex(0xffc8a0)));
    c.FillShape(Circle(cx, cy - 2 * u, 1.8f * u), Solid(Hex(0xffffff)));
  }
  return c;
}

}  // namespace assetgen
