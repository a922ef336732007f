// The cellar: dark vaults, shelves of jars, a locked door.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/PlaceParts.h"

namespace assetgen::place {

namespace {

constexpr float kPi = 3.14159265f;

// ---- the cellar: dark vaults, shelves of jars, a locked door ----

void Jars(Canvas& c, float x0, float x1, float y, Rng& rng) {
  const Rgba glass[] = {Hex(0x6a8a3a), Hex(0xa05a2a), Hex(0x8a3a3a), Hex(0xb8a060), Hex(0x5a6a7a)};
  for (float x = x0; x + 18 < x1;) {
    const float w = static_cast<float>(rng.Range(18, 30)), h = static_cast<float>(rng.Range(26, 44));
    const Rgba g = glass[rng.Below(5)];
    c.FillShape(RoundRect(x, y - h, x + w, y, 5), Linear(x, 0, Shade(g, 1.1f), x + w, 0, Shade(g, 0.5f)));
    c.FillShape(Rect(x + 2, y - h - 6, x + w - 2, y - h + 2), Solid(Hex(0x8a7a60)));
    c.FillShape(Rect(x + 4, y - h + 6, x + 7, y - 6), Solid(Hex(0xffffff, 0.25f)));
    x += w + static_cast<float>(rng.Range(3, 12));
  }
}

Canvas CellarPictureBack() {
  Canvas c(1024, 768);
  c.Fill([](float x, float y) {  // rough blocks, darker toward the floor
    const int row = static_cast<int>(y / 40);
    const float u = std::fmod(x + (row % 2 ? 30.0f : 0.0f), 60.0f), v = std::fmod(y, 40.0f);
    Rgba stone = Shade(Hex(0x4a4640), 0.7f + 0.4f * Fbm(x / 30, y / 30, 71u, 3));
    if (u < 3 || v < 3) stone = Shade(stone, 0.45f);
    return stone;
  });
  // The vault's arches.
  for (float cx : {256.0f, 768.0f})
    c.FillShape(Subtract(Ellipse(cx, 560, 300, 560), Ellipse(cx, 560, 270, 530)),
                Solid(Hex(0x2e2a26)));
  // The floor of packed earth, where the crate stands.
  c.FillShape(Rect(0, 520, 1024, 768), [](float x, float y) {
    return Shade(Hex(0x3a3026), 0.75f + 0.35f * Fbm(x / 20, y / 10, 73u, 3));
  });
  // A grating high on the left lets in a thin shaft of day.
  c.FillShape(Rect(360, 40, 440, 80), Solid(Hex(0xb8c8d0)));
  for (float x = 368; x < 440; x += 16) c.FillShape(Rect(x, 40, x + 4, 80), Solid(Hex(0x1a1a1a)));
  c.FillShape(Polygon({360, 80, 440, 80, 520, 620, 380, 620}), Solid(Hex(0xd8e0e8, 0.1f)), 30);
  // The lamp's hook on the wall.
  c.FillShape(Rect(180, 116, 220, 122), Solid(Hex(0x2a2a2a)));
  c.FillShape(Capsule(200, 122, 200, 134, 2), Solid(Hex(0x2a2a2a)));
  // Shelves of jars on the left wall and beside the shelf the game shows.
  Rng rng(31);
  for (float y : {300.0f, 390.0f, 480.0f}) {
    Jars(c, 60, 300, y, rng);
    Plank(c, 50, y, 310, y + 10, Hex(0x6a4a30));
  }
  for (float x : {604.0f, 690.0f}) c.FillShape(Polygon({x, 220, x + 16, 220, x, 250}), Solid(Hex(0x2a2218)));
  // Barrels in the corner.
  for (float x : {600.0f, 700.0f}) {
    Raised(c, RoundRect(x, 470, x + 86, 590, 16),
           Linear(x, 0, Hex(0x7a5434), x + 86, 0, Hex(0x3a2414)), 8);
    for (float y : {490.0f, 566.0f}) c.FillShape(Rect(x, y, x + 86, y + 6), Solid(Hex(0x2a2a2a)));
  }
  // The locked door under its arch, the lock where the key goes.
  c.FillShape(RoundRect(836, 262, 924, 390, 40), Solid(Hex(0x1e1a16)));
  c.FillShape(RoundRect(848, 276, 912, 382, 30), [](float x, float) {
    return Shade(Hex(0x6a4426), 0.8f + 0.25f * static_cast<float>(static_cast<int>(x / 12) % 2));
  });
  for (float y : {300.0f, 356.0f}) c.FillShape(Rect(848, y, 912, y + 6), Solid(Hex(0x2a2a2a)));
  c.FillShape(Circle(880, 300, 16), Solid(Hex(0xd0a040, 0.25f)), 10);
  c.FillShape(Circle(880, 300, 7), Solid(Hex(0x3a3a3a)));
  c.FillShape(Polygon({877, 299, 883, 299, 885, 311, 875, 311}), Solid(Hex(0x111111)));
  // Dark all round but for the shaft of light: the cellar wants its lamp.
  c.Fill([](float x, float y) {
    const float dx = (x - 480) / 620, dy = (y - 360) / 480;
    return Rgba{0.02f, 0.02f, 0.05f, std::min(0.8f, 0.35f + 0.6f * (dx * dx + dy * dy))};
  });
  return c;
}

}  // namespace

Canvas CellarPicture(const AssetArgs& args) {
  const std::string layer = args.Choice("layer", {"back", "front"});
  if (layer == "front") return Canvas(1024, 768);
  return CellarPictureBack();
}

}  // namespace assetgen::place
