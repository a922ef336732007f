// The diary as a book: an open leather-bound book on the desk, its two pages of old paper,
// the cloth bookmarks its tabs are, the lines of its map list and the pages' ticks.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/Diary.h"
#include "tools/assetgen/ItemParts.h"
#include "tools/assetgen/Map.h"

namespace assetgen {

using item::Hex;

namespace {

const Rgba kInk = {0.23f, 0.15f, 0.09f, 1};

Paint Paper(uint32_t seed) {
  return [seed](float x, float y) {
    const float n = Fbm(x / 60, y / 60, seed, 4), fine = ValueNoise(x / 2.5f, y / 2.5f, seed + 1);
    return Shade(Hex(0xf3e6c6), 0.93f + 0.09f * n + 0.025f * fine);
  };
}

Paint Leather(Rgba base, uint32_t seed) {
  return [base, seed](float x, float y) {
    const float n = Fbm(x / 30, y / 30, seed, 5), grain = ValueNoise(x / 1.8f, y / 1.8f, seed + 3);
    return Shade(base, 0.78f + 0.4f * n + 0.08f * grain);
  };
}

// A dashed seam along the inside of a rounded box.
void Stitching(Canvas& c, float x0, float y0, float x1, float y1, Rgba colour) {
  const float step = 14, dash = 7;
  for (float x = x0; x + dash < x1; x += step) {
    c.FillShape(Capsule(x, y0, x + dash, y0, 1.2f), Solid(colour));
    c.FillShape(Capsule(x, y1, x + dash, y1, 1.2f), Solid(colour));
  }
  for (float y = y0 + step; y + dash < y1; y += step) {
    c.FillShape(Capsule(x0, y, x0, y + dash, 1.2f), Solid(colour));
    c.FillShape(Capsule(x1, y, x1, y + dash, 1.2f), Solid(colour));
  }
}

}  // namespace

void PaintDesk(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // Dark oak running left to right.
  c.Fill([](float x, float y) {
    const float n = Fbm(x / 180, y / 9, 8, 5);
    const float ring = 0.5f + 0.5f * std::sin(y / 7 + n * 9);
    return Shade(Hex(0x4a2c18), 0.7f + 0.35f * n + 0.1f * ring);
  });
  c.Fill([w, h](float x, float y) {  // the lamp's light falls on the middle of the desk
    const float d = std::hypot((x - w / 2) / w, (y - h * 0.45f) / h);
    return Hex(0, std::clamp(d * 1.1f - 0.25f, 0.0f, 0.55f));
  });
}

void PaintOpenBook(Canvas& c, const BookLayout& b) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  PaintDesk(c);
  // The cover, its shadow on the desk, its seam.
  const Shape cover = RoundRect(b.coverX0, b.coverY0, b.coverX1, b.coverY1, 16);
  c.FillShape(Offset(cover, 6, 10), Solid(Hex(0, 0.55f)), 22);
  c.FillShape(cover, Leather(Hex(0x6a2418), 4));
  c.FillShape(Subtract(cover, Grow(cover, -3)), Solid(Hex(0x2a0c06, 0.8f)), 2);
  Stitching(c, b.coverX0 + 8, b.coverY0 + 6, b.coverX1 - 8, b.coverY1 - 6, Hex(0xd8b070, 0.8f));
  // Gilt corners.
  const float cs = 34;
  const float corners[4][2] = {{b.coverX0, b.coverY0}, {b.coverX1, b.coverY0},
                               {b.coverX0, b.coverY1}, {b.coverX1, b.coverY1}};
  for (const auto& k : corners) {
    const float sx = k[0] < w / 2 ? 1.f : -1.f, sy = k[1] < h / 2 ? 1.f : -1.f;
    c.FillShape(Intersect(cover, Polygon({k[0], k[1], k[0] + sx * cs, k[1], k[0], k[1] + sy * cs})),
                Linear(k[0], k[1], Hex(0xf0d080), k[0] + sx * cs, k[1] + sy * cs, Hex(0x9a7020)));
  }
  // The block of pages under the two open ones: their edges show as fine lines.
  for (int side = 0; side < 2; ++side) {
    const float x0 = side == 0 ? b.leftX0 : b.gutter, x1 = side == 0 ? b.gutter : b.rightX1;
    for (int layer = 5; layer >= 1; --layer) {
      const float o = layer * 1.6f;
      const float dx = side == 0 ? -o : o;
      c.FillShape(RoundRect(x0 + std::min(dx, 0.f), b.pageY0 + o * 0.3f, x1 + std::max(dx, 0.f),
                            b.pageY1 + o, 6),
                  Solid(Shade(Hex(0xe6d4ae), 1.0f - layer * 0.05f)));
    }
    const Shape page = RoundRect(x0, b.pageY0, x1, b.pageY1, 6);
    c.FillShape(page, Paper(side == 0 ? 91u : 92u));
    // Foxing at the outer edges, the fold's shadow along the gutter.
    const float outer = side == 0 ? x0 : x1;
    c.FillShape(page, [=](float x, float y) {
      const float edge = std::min({std::fabs(x - outer), y - b.pageY0, b.pageY1 - y});
      const float n = Fbm(x / 25, y / 25, 51u + static_cast<uint32_t>(side), 3);
      return Hex(0x8a6020, std::clamp(0.22f - edge / 90.f, 0.f, 0.22f) * (0.5f + n));
    });
    c.FillShape(page, [=](float x, float) {
      const float d = std::fabs(x - b.gutter);
      return Hex(0x3a2410, std::clamp(0.42f * (1 - d / 46.f), 0.f, 0.42f) +
                               std::clamp(0.08f * (1 - d / 140.f), 0.f, 0.08f));
    });
  }
  c.FillShape(Capsule(b.gutter, b.pageY0 + 2, b.gutter, b.pageY1 - 2, 0.8f), Solid(Hex(0x3a2410, 0.6f)));
  // The ribbon marker hanging from the fold over the lower edge.
  c.FillShape(Polygon({b.gutter - 9, b.pageY1 - 40, b.gutter + 9, b.pageY1 - 40, b.gutter + 12,
                       b.coverY1 + 20, b.gutter + 2, b.coverY1 + 12, b.gutter - 6, b.coverY1 + 22}),
              Linear(b.gutter - 9, 0, Hex(0x9c1c2c), b.gutter + 12, 0, Hex(0x5a0c16)));
}

BookLayout DiaryBook() { return BookLayout{}; }

Canvas BookPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 1024, 256, 2048), args.Int("h", 768, 256, 2048));
  const BookLayout b = DiaryBook();
  PaintOpenBook(c, b);
  // The left page's foot: the aunt's own sketch of the lighthouse and her pen's flourish.
  if (args.Flag("sketch", false)) {
    const float x = 250, y = 600;
    c.FillShape(Polygon({x - 20, y + 60, x + 20, y + 60, x + 12, y - 40, x - 12, y - 40}),
                Solid(Fade(kInk, 0.16f)));
    for (int k = 0; k < 3; ++k)
      c.FillShape(Capsule(x - 18 + k * 2.f, y + 30 - k * 30.f, x + 18 - k * 2.f, y + 30 - k * 30.f, 1),
                  Solid(Fade(kInk, 0.35f)));
    c.FillShape(Subtract(Grow(Polygon({x - 20, y + 60, x + 20, y + 60, x + 12, y - 40, x - 12,
                                       y - 40}),
                              1),
                         Polygon({x - 20, y + 60, x + 20, y + 60, x + 12, y - 40, x - 12, y - 40})),
                Solid(Fade(kInk, 0.55f)));
    c.FillShape(RoundRect(x - 14, y - 62, x + 14, y - 40, 3), Solid(Fade(kInk, 0.5f)));
    c.FillShape(Circle(x, y - 52, 18), Solid(Hex(0xf0c040, 0.25f)), 10);
    c.FillShape(Polygon({x + 14, y - 56, x + 150, y - 90, x + 150, y - 20}), Solid(Hex(0xf0c040, 0.12f)),
                6);
    for (int k = 0; k < 5; ++k) {
      const float wx = x - 120 + k * 55.f;
      c.FillShape(Intersect(Subtract(Circle(wx, y + 76, 14), Circle(wx, y + 80, 14)),
                            RoundRect(wx - 15, y + 60, wx + 15, y + 78, 0)),
                  Solid(Fade(kInk, 0.45f)));
    }
  }
  return c;
}

// A cloth bookmark standing out of the book's top edge: the tab of one page.
Canvas BookmarkPicture(const AssetArgs& args) {
  const int w = args.Int("w", 150, 16, 512), h = args.Int("h", 48, 16, 512);
  const Rgba cloth = args.Colour("color", Hex(0x7a3a2a));
  const std::string state = args.Choice("state", {"normal", "selected", "disabled"});
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Rgba face = state == "selected" ? Shade(cloth, 1.3f) : cloth;
  if (state == "disabled") face = Mix(cloth, Hex(0x8a8070), 0.6f);
  const Shape tab = RoundRect(4, 2, fw - 4, fh + 14, 12);
  c.FillShape(Offset(tab, 2, 2), Solid(Hex(0, 0.35f)), 4);
  c.FillShape(tab, [=](float x, float y) {
    const float weave = 0.5f + 0.5f * std::sin(x * 1.7f) * std::sin(y * 1.7f);
    const float light = 1.15f - 0.35f * (y / fh);
    return Shade(face, light * (0.95f + 0.08f * weave));
  });
  c.FillShape(Subtract(Grow(tab, -4), Grow(tab, -5.2f)), Solid(Hex(0xf0d8a0, 0.55f)));
  if (state == "selected")
    c.FillShape(RoundRect(10, 5, fw - 10, 11, 3), Solid(Hex(0xffffff, 0.28f)), 3);
  // Where it goes in between the pages, the book's edge shades it.
  c.FillShape(RoundRect(0, fh - 8, fw, fh + 2, 0), Linear(0, fh - 8, Hex(0, 0), 0, fh, Hex(0, 0.45f)));
  return c;
}

// A line of the map's list of places: its ring (ticked once the place is done) and a faint
// ruled line, lit with a lamp's warmth when the place is the one chosen.
Canvas DiaryEntryPicture(const AssetArgs& args) {
  const int w = args.Int("w", 360, 16, 1024), h = args.Int("h", 44, 8, 256);
  const bool lit = args.Choice("state", {"plain", "lit"}) == "lit";
  const bool done = args.Flag("done", false);
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (lit) {
    c.FillShape(RoundRect(2, 3, fw - 2, fh - 3, fh / 2),
                Linear(0, 0, Hex(0xffd86a, 0.75f), fw, 0, Hex(0xffe9a8, 0.15f)), 5);
    c.FillShape(Subtract(RoundRect(2, 3, fw - 2, fh - 3, fh / 2),
                         RoundRect(3.4f, 4.4f, fw - 3.4f, fh - 4.4f, fh / 2)),
                Solid(Hex(0xb07a20, 0.6f)));
  }
  c.FillShape(Capsule(44, fh - 6, fw - 12, fh - 6, 0.7f), Solid(Hex(0x6a8aa8, lit ? 0.3f : 0.55f)));
  const float m = fh / 2, r = 11.5f;
  c.FillShape(Subtract(Circle(20, m, r), Circle(20, m, r - 2.2f)), Solid(Fade(kInk, 0.8f)));
  if (lit)  // the chosen place: its ring inked in
    c.FillShape(Circle(20, m, r - 5), Radial(17, m - 3, r, Hex(0x8a5a20), Hex(0x3a2410)));
  if (done) {
    const Rgba red = Hex(0xa0281c);
    c.FillShape(Capsule(13, m, 19, m + 7, 2), Solid(red));
    c.FillShape(Capsule(19, m + 7, 33, m - 13, 2), Solid(red));
  }
  return c;
}

// A person's card pasted in the diary: a sheet of card, its shadow, two strips of tape.
Canvas DiaryCardPicture(const AssetArgs& args) {
  const int w = args.Int("w", 280, 32, 1024), h = args.Int("h", 380, 32, 1024);
  const Rgba tint = args.Colour("color", Hex(0xfff4d8));
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Shape card = RoundRect(4, 4, fw - 6, fh - 7, 5);
  c.FillShape(Offset(card, 3, 4), Solid(Hex(0x2a1408, 0.35f)), 6);
  c.FillShape(card, [=](float x, float y) {
    const float n = Fbm(x / 50, y / 50, 71, 3);
    return Shade(tint, 0.93f + 0.08f * n - 0.05f * (y / fh));
  });
  c.FillShape(Subtract(card, Grow(card, -1.2f)), Solid(Hex(0x8a6a40, 0.6f)));
  c.FillShape(Subtract(RoundRect(12, 12, fw - 14, fh - 15, 3), RoundRect(13, 13, fw - 15, fh - 16, 3)),
              Solid(Hex(0x8a6a40, 0.3f)));
  for (float side : {0.f, 1.f}) {
    const float cx = side == 0 ? 22 : fw - 24, cy = 10;
    const float a = side == 0 ? -0.6f : 0.6f;
    const float dx = std::cos(a) * 26, dy = std::sin(a) * 26, nx = -std::sin(a) * 9, ny = std::cos(a) * 9;
    c.FillShape(Polygon({cx - dx - nx, cy - dy - ny, cx + dx - nx, cy + dy - ny, cx + dx + nx,
                         cy + dy + ny, cx - dx + nx, cy - dy + ny}),
                Solid(Hex(0xf4ecc8, 0.7f)), 1.5f);
  }
  return c;
}

// A like written on a card: a small paper tag.
Canvas DiaryChipPicture(const AssetArgs& args) {
  const int w = args.Int("w", 200, 16, 1024), h = args.Int("h", 26, 8, 256);
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Shape tag = RoundRect(1, 1, fw - 1, fh - 1, fh / 2.5f);
  c.FillShape(tag, Linear(0, 0, Hex(0xfbf2da), 0, fh, Hex(0xe6d2a6)));
  c.FillShape(Subtract(tag, Grow(tag, -1.2f)), Solid(Hex(0x8a6a40, 0.8f)));
  return c;
}

// The diary's map page: the town painted on the right-hand page.
Canvas DiaryMapPicture(const AssetArgs& args) {
  const int w = args.Int("w", 432, 64, 2048), h = args.Int("h", 586, 64, 2048);
  Canvas c(w, h);
  PaintTownMap(c, Box{0, 0, static_cast<float>(w), static_cast<float>(h)},
               args.Flag("places", true), static_cast<float>(args.Real("place_size", 0.16, 0.02, 0.5)));
  return c;
}

}  // namespace assetgen
