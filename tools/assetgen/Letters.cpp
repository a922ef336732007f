// The letters of the story: one sheet of writing paper for every letter, on the desk, with
// its writer's small drawing in the corner, so Odile's and the aunt's letters look alike.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Diary.h"
#include "tools/assetgen/ItemParts.h"
#include "tools/assetgen/Letters.h"

namespace assetgen {

using item::Hex;

namespace {

const Rgba kInk = {0.2f, 0.13f, 0.08f, 1};

// The deckled edge: the sheet's border wanders a pixel or two.
Shape Sheet(float x0, float y0, float x1, float y1) {
  const Shape box = RoundRect(x0, y0, x1, y1, 3);
  return Shape{[box](float x, float y) {
                 return box.distance(x, y) + (ValueNoise(x / 3, y / 3, 19) - 0.5f) * 2.2f;
               },
               Box{x0 - 3, y0 - 3, x1 + 3, y1 + 3}};
}

void Lantern(Canvas& c, float x, float y, float s) {
  const Rgba ink = Fade(kInk, 0.55f);
  c.FillShape(Circle(x, y + s * 0.1f, s * 0.55f), Solid(Hex(0xf0b040, 0.18f)), s * 0.3f);
  c.FillShape(Subtract(Circle(x, y - s * 0.62f, s * 0.12f), Circle(x, y - s * 0.62f, s * 0.07f)),
              Solid(ink));
  c.FillShape(Polygon({x - s * 0.3f, y - s * 0.35f, x + s * 0.3f, y - s * 0.35f, x + s * 0.18f,
                       y - s * 0.5f, x - s * 0.18f, y - s * 0.5f}),
              Solid(ink));
  const Shape glass = RoundRect(x - s * 0.24f, y - s * 0.35f, x + s * 0.24f, y + s * 0.35f, s * 0.06f);
  c.FillShape(Subtract(glass, Grow(glass, -s * 0.04f)), Solid(ink));
  c.FillShape(Capsule(x, y - s * 0.35f, x, y + s * 0.35f, s * 0.02f), Solid(ink));
  c.FillShape(Ellipse(x, y + s * 0.05f, s * 0.06f, s * 0.12f), Solid(Hex(0xe89a30, 0.7f)));
  c.FillShape(RoundRect(x - s * 0.32f, y + s * 0.35f, x + s * 0.32f, y + s * 0.45f, s * 0.03f),
              Solid(ink));
}

void Clock(Canvas& c, float x, float y, float s) {
  const Rgba ink = Fade(kInk, 0.55f);
  c.FillShape(Subtract(Circle(x, y, s * 0.45f), Circle(x, y, s * 0.4f)), Solid(ink));
  for (int k = 0; k < 12; ++k) {
    const float a = k * 3.14159265f / 6;
    c.FillShape(Capsule(x + std::cos(a) * s * 0.32f, y + std::sin(a) * s * 0.32f,
                        x + std::cos(a) * s * 0.37f, y + std::sin(a) * s * 0.37f, s * 0.015f),
                Solid(ink));
  }
  c.FillShape(Capsule(x, y, x, y - s * 0.25f, s * 0.025f), Solid(ink));
  c.FillShape(Capsule(x, y, x + s * 0.16f, y + s * 0.08f, s * 0.025f), Solid(ink));
  c.FillShape(Circle(x, y, s * 0.04f), Solid(Hex(0x8a2a1a, 0.8f)));
}

// The wax seal the letters of the story were closed with: a heart pressed in red wax.
void Seal(Canvas& c, float x, float y, float r) {
  c.FillShape(Offset(Circle(x, y, r), 2, 3), Solid(Hex(0x2a0a04, 0.35f)), 4);
  c.FillShape(Union(Circle(x, y, r), Star(x, y, r * 1.12f, r * 0.92f, 11, 0.3f)),
              Radial(x - r * 0.35f, y - r * 0.4f, r * 1.7f, Hex(0xd84a3a), Hex(0x7a1410)));
  c.FillShape(Subtract(Circle(x, y, r * 0.74f), Circle(x, y, r * 0.64f)), Solid(Hex(0x5a0c08, 0.5f)));
  std::vector<float> heart;
  for (int i = 0; i < 64; ++i) {
    const float t = i * 2 * 3.14159265f / 64;
    heart.push_back(x + 16 * std::pow(std::sin(t), 3.0f) * r / 40);
    heart.push_back(y + 2 - (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) * r / 40);
  }
  c.FillShape(Offset(Polygon(heart), -1, -1), Solid(Hex(0xf08070, 0.6f)));
  c.FillShape(Polygon(heart), Solid(Hex(0x8a1a10)));
}

}  // namespace

// A sheet of writing paper: deckled edges, a soft shadow, warm foxing at the border, a fold
// across its middle (or down it) and the writer's mark.
Canvas LetterPaperPicture(const AssetArgs& args) {
  const int w = args.Int("w", 640, 64, 2048), h = args.Int("h", 590, 64, 2048);
  const std::string motif = args.Choice("motif", {"seal", "lantern", "clock", "none"});
  const bool across = args.Choice("fold", {"across", "down"}) == "across";
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Shape sheet = Sheet(8, 6, fw - 12, fh - 14);
  c.FillShape(Offset(sheet, 5, 7), Solid(Hex(0, 0.45f)), 12);
  c.FillShape(sheet, [=](float x, float y) {
    const float n = Fbm(x / 70, y / 70, 33, 4), fine = ValueNoise(x / 2, y / 2, 34);
    const float edge = std::min({x - 8, fw - 12 - x, y - 6, fh - 14 - y});
    const float fox = std::clamp(1 - edge / 40, 0.0f, 1.0f) * (0.5f + n);
    Rgba paper = Shade(Hex(0xfaf0d8), 0.95f + 0.07f * n + 0.02f * fine);
    return Mix(paper, Hex(0xd8b070), fox * 0.45f);
  });
  // The fold, lit on one side and shaded on the other: across a letter, down the middle
  // of a sheet laid open over both pages of the diary.
  if (across) {
    const float fold = fh * 0.5f;
    c.FillShape(Intersect(sheet, RoundRect(0, fold - 10, fw, fold, 0)),
                Linear(0, fold - 10, Hex(0x000000, 0), 0, fold, Hex(0x6a4a20, 0.14f)));
    c.FillShape(Intersect(sheet, RoundRect(0, fold, fw, fold + 8, 0)),
                Linear(0, fold, Hex(0xffffff, 0.35f), 0, fold + 8, Hex(0xffffff, 0)));
  } else {
    const float fold = fw * 0.5f;
    c.FillShape(Intersect(sheet, RoundRect(fold - 24, 0, fold, fh, 0)),
                Linear(fold - 24, 0, Hex(0x000000, 0), fold, 0, Hex(0x6a4a20, 0.22f)));
    c.FillShape(Intersect(sheet, RoundRect(fold, 0, fold + 16, fh, 0)),
                Linear(fold, 0, Hex(0x6a4a20, 0.12f), fold + 16, 0, Hex(0xffffff, 0)));
  }
  // A thin ruled border inked by hand.
  const Shape border = RoundRect(30, 26, fw - 34, fh - 34, 4);
  c.FillShape(Subtract(border, Grow(border, -1.1f)), Solid(Hex(0x8a5a30, 0.35f)));
  if (motif == "lantern")
    Lantern(c, fw - 84, 80, 64);
  else if (motif == "clock")
    Clock(c, fw - 86, 82, 70);
  else if (motif == "seal")
    Seal(c, fw - 84, 78, 30);
  return c;
}

// The desk alone, the letters' ground, with the inkwell and pen they were written with.
Canvas DeskPicture(const AssetArgs& args) {
  Canvas c(args.Int("w", 1024, 64, 2048), args.Int("h", 768, 64, 2048));
  PaintDesk(c);
  const float x = static_cast<float>(c.Width()) - 110, y = static_cast<float>(c.Height()) - 210;
  c.FillShape(Ellipse(x + 10, y + 62, 52, 14), Solid(Hex(0, 0.45f)), 10);
  c.FillShape(RoundRect(x - 34, y + 10, x + 34, y + 62, 12),
              Linear(x - 34, 0, Hex(0x3a4a5a), x + 34, 0, Hex(0x10161c)));
  c.FillShape(RoundRect(x - 14, y - 4, x + 14, y + 14, 4), Solid(Hex(0x1a2028)));
  c.FillShape(RoundRect(x - 26, y + 18, x - 18, y + 50, 4), Solid(Hex(0xffffff, 0.25f)), 3);
  c.FillShape(Ellipse(x, y - 4, 14, 4), Solid(Hex(0x08080c)));
  // The pen: a quill leaning out of the well, its vane curving to the tip.
  const float tx = x + 74, ty = y - 160;
  std::vector<float> vane;
  for (int i = 0; i <= 12; ++i) {  // one edge up, the other down
    const float t = i / 12.0f, px = x + (tx - x) * t, py = y - 10 + (ty - y + 10) * t;
    const float wdt = 16 * std::sin(3.14159265f * std::min(1.0f, t * 1.15f + 0.05f));
    vane.push_back(px - wdt * 0.9f);
    vane.push_back(py - wdt * 0.45f);
  }
  for (int i = 12; i >= 0; --i) {
    const float t = i / 12.0f, px = x + (tx - x) * t, py = y - 10 + (ty - y + 10) * t;
    const float wdt = 12 * std::sin(3.14159265f * std::min(1.0f, t * 1.15f + 0.05f));
    vane.push_back(px + wdt * 0.9f);
    vane.push_back(py + wdt * 0.45f);
  }
  c.FillShape(Offset(Polygon(vane), 6, 8), Solid(Hex(0, 0.3f)), 6);
  c.FillShape(Polygon(vane), Linear(x, y, Hex(0xd8ccb0), tx, ty, Hex(0xfaf4e4)));
  c.FillShape(Capsule(x - 2, y + 4, tx, ty, 1.6f), Solid(Hex(0xc8b890)));
  return c;
}

}  // namespace assetgen
