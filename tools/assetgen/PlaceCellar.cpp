// The cellar: dark vaults, shelves of jars, a locked door.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/RoomParts.h"

namespace assetgen::room {

namespace {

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

const std::string kDim = "dim";

// How dark the cellar makes what is drawn apart from it (the crate, the shelf, the door).
Canvas Dimmed(Canvas art, float light) {
  Canvas out(art.Width(), art.Height());
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      const Rgba p = art.Pixel(x, y);
      out.Blend(x, y, {p.r * light, p.g * light, p.b * light * 1.08f, p.a}, 1);
    }
  return out;
}

// A sack slumped against something, tied at the neck.
void Sack(Canvas& c, float cx, float bottom, float w, float h, Rgba cloth) {
  const Shape body = Union(Ellipse(cx, bottom - h * 0.38f, w * 0.5f, h * 0.4f),
                           Polygon({cx - w * 0.2f, bottom - h * 0.7f, cx + w * 0.2f, bottom - h * 0.7f, cx + w * 0.1f, bottom - h, cx - w * 0.1f, bottom - h}));
  c.FillShape(Offset(body, 5, 3), Solid(Hex(0x000000, 0.35f)), 6);
  c.FillShape(body, Linear(cx - w / 2, bottom - h, Shade(cloth, 1.1f), cx + w / 2, bottom, Shade(cloth, 0.55f)));
  c.FillShape(Capsule(cx - w * 0.16f, bottom - h * 0.72f, cx + w * 0.16f, bottom - h * 0.72f, 2.5f), Solid(Hex(0x5a4a2a)));
}

void Barrel(Canvas& c, float x, float y0, float w, float h) {
  Raised(c, RoundRect(x, y0, x + w, y0 + h, w * 0.18f), Linear(x, 0, Hex(0x7a5434), x + w, 0, Hex(0x3a2414)), 8);
  for (float v : {0.16f, 0.8f}) c.FillShape(Rect(x, y0 + h * v, x + w, y0 + h * v + 6), Solid(Hex(0x2a2a2a)));
  for (float u = 0.2f; u < 0.95f; u += 0.2f) c.FillShape(Rect(x + w * u, y0 + 2, x + w * u + 1.5f, y0 + h - 2), Solid(Hex(0x000000, 0.25f)));
}

// A saw hung by its handle: a toothed blade, a wooden grip.
void Saw(Canvas& c, float x, float y, float len) {
  Shape blade = Polygon({x, y, x + len, y + 6, x + len, y + 16, x, y + 22});
  c.FillShape(Offset(blade, 3, 2), Solid(Hex(0x000000, 0.35f)), 4);
  c.FillShape(blade, Linear(x, y, Hex(0xb8bcc0), x, y + 22, Hex(0x5a5e62)));
  for (float u = x + 4; u < x + len - 2; u += 5)
    c.FillShape(Polygon({u, y + 22 - 6 * (u - x) / len, u + 5, y + 22 - 6 * (u + 5 - x) / len,
                         u + 2.5f, y + 26 - 6 * (u - x) / len}),
                Solid(Hex(0x6a6e72)));
  Raised(c, RoundRect(x - 18, y - 2, x + 2, y + 24, 6), Linear(x - 18, 0, Hex(0x8a5a30), x, 0, Hex(0x4a2a14)), 3);
  c.FillShape(RoundRect(x - 13, y + 5, x - 4, y + 17, 3), Solid(Hex(0x1a120c)));
}

// A shovel hung blade down from a peg.
void Shovel(Canvas& c, float x, float top, float len) {
  c.FillShape(Capsule(x + 3, top + 2, x + 3, top + len, 3), Solid(Hex(0x000000, 0.35f)), 3);
  c.FillShape(Capsule(x, top, x, top + len, 3), Linear(x - 3, 0, Hex(0x9a7048), x + 3, 0, Hex(0x5a3a20)));
  c.FillShape(Subtract(RoundRect(x - 9, top - 12, x + 9, top + 4, 4), RoundRect(x - 5, top - 8, x + 5, top, 2)),
              Solid(Hex(0x6a4a2a)));
  const Shape blade = Polygon({x - 16, top + len - 4, x + 16, top + len - 4, x + 14, top + len + 34, x, top + len + 44,
                               x - 14, top + len + 34});
  c.FillShape(Offset(blade, 3, 2), Solid(Hex(0x000000, 0.35f)), 4);
  c.FillShape(blade, Linear(x - 16, 0, Hex(0x8a8e90), x + 16, 0, Hex(0x3a3c3e)));
}

// Logs stacked end on, bark round pale cut wood and its rings.
void Logs(Canvas& c, float x0, float x1, float base, int rows) {
  const float r = 11;
  for (int row = 0; row < rows; ++row) {
    const float y = base - r - static_cast<float>(row) * r * 1.75f;
    const float shift = row % 2 ? r : 0;
    for (float x = x0 + r + shift; x + r <= x1 - static_cast<float>(row) * r; x += 2 * r + 1) {
      c.FillShape(Circle(x + 2, y + 2, r), Solid(Hex(0x000000, 0.35f)), 3);
      c.FillShape(Circle(x, y, r), Solid(Hex(0x4a3420)));
      c.FillShape(Circle(x, y, r - 2.5f), Radial(x - 3, y - 3, r, Hex(0xc8a878), Hex(0x8a6a44)));
      c.FillShape(Subtract(Circle(x, y, r * 0.5f), Circle(x, y, r * 0.5f - 1)), Solid(Hex(0x6a4a2a, 0.6f)));
    }
  }
}

// A coal scuttle with a hand shovel in it.
void Scuttle(Canvas& c, float cx, float base) {
  const Shape body = Polygon({cx - 26, base - 40, cx + 20, base - 46, cx + 26, base, cx - 22, base});
  c.FillShape(Offset(body, 4, 2), Solid(Hex(0x000000, 0.4f)), 5);
  c.FillShape(body, Linear(cx - 26, 0, Hex(0x5a5e62), cx + 26, 0, Hex(0x1e2022)));
  c.FillShape(Ellipse(cx - 3, base - 43, 23, 6), [](float x, float y) {
    return Shade(Hex(0x1e1e22), 0.6f + 0.8f * Fbm(x / 3, y / 3, 81u, 2));
  });
  c.FillShape(Capsule(cx + 4, base - 46, cx + 22, base - 78, 2.2f), Solid(Hex(0x6a4a2a)));
  c.FillShape(Subtract(Ellipse(cx, base - 52, 16, 10), Ellipse(cx, base - 48, 14, 9)), Solid(Hex(0x3a3c3e)));
}

// More of the store: a rack of tools on the wall by the door, a shelf of bottles and tins
// over stacked logs, a stack of crates by the barrel, wine bottles in a box, a coal
// scuttle, garlic and herbs on a beam, a chain hung from the vault.
void Store(Canvas& c) {
  // Tools on pegs between the wine rack and the door.
  Plank(c, 596, 262, 826, 272, Hex(0x5a4030));
  for (float x : {626.0f, 700.0f, 738.0f, 772.0f, 808.0f})
    c.FillShape(Circle(x, 268, 2.5f), Solid(Hex(0x2a2a2a)));
  Saw(c, 626, 276, 62);
  Shovel(c, 700, 276, 96);
  c.FillShape(Capsule(772, 270, 772, 296, 1.6f), Solid(Hex(0x7a6a48)));
  place::RopeCoil(c, 772, 318, 18, 26, Hex(0x9a8458));
  c.FillShape(Capsule(808, 270, 808, 300, 1.4f), Solid(Hex(0x3a3a3a)));  // a sieve on a cord
  c.FillShape(Circle(808, 320, 18), Solid(Hex(0x6a4a2a)));
  c.FillShape(Circle(808, 320, 15), [](float x, float y) {
    const bool wire = std::fmod(x + 100, 4.0f) < 1 || std::fmod(y + 100, 4.0f) < 1;
    return wire ? Hex(0x8a8a8a) : Hex(0x1a1612);
  });
  // A hammer hung by its head from a peg.
  c.FillShape(Capsule(738, 284, 738, 338, 2.4f), Linear(735, 0, Hex(0x8a6038), 741, 0, Hex(0x4a2e18)));
  Raised(c, RoundRect(726, 272, 752, 286, 2), Linear(726, 272, Hex(0x8a8a90), 752, 286, Hex(0x3a3a40)), 2);
  // A shelf of bottles and tins between the jars and the wine rack, logs stacked below.
  Plank(c, 326, 330, 462, 340, Hex(0x6a4a30));
  for (float x : {336.0f, 440.0f}) c.FillShape(Polygon({x, 340, x + 14, 340, x, 358}), Solid(Hex(0x2a2218)));
  place::Bottle(c, 342, 330, 14, 42, Hex(0x3a5a3a));
  place::Bottle(c, 362, 330, 14, 38, Hex(0x5a2a2a));
  place::Tin(c, 388, 330, 20, 24, Hex(0x6a5a3a), Hex(0xb8a880));
  place::Jug(c, 418, 330, 24, 32, Hex(0x8a6a4a));
  place::Bottle(c, 446, 330, 12, 34, Hex(0x4a5a2a));
  Logs(c, 322, 466, 504, 3);
  // Crates stacked by the barrel, a box of wine bottles beside them.
  place::Crate(c, 96, 520, 196, 600, Hex(0x5a4028));
  place::Crate(c, 108, 470, 180, 520, Hex(0x664a30));
  c.FillShape(Rect(196, 560, 236, 602), Solid(Hex(0x5a4028)));
  for (float x : {202.0f, 214.0f, 226.0f}) {
    c.FillShape(Capsule(x, 560, x, 540, 3.5f), Solid(Hex(0x1e3a24)));
    c.FillShape(Rect(x - 2, 532, x + 2, 540), Solid(Hex(0x7a5a3a)));
  }
  c.FillShape(Rect(196, 566, 236, 572), Solid(Hex(0x3a2818)));
  // Bottles lying on the floor before the barrels, a scuttle by the coal.
  for (float x : {612.0f, 660.0f}) {
    c.FillShape(Capsule(x, 600, x + 30, 596, 5), Solid(Hex(0x000000, 0.35f)), 3);
    c.FillShape(Capsule(x, 598, x + 26, 594, 5), Linear(0, 590, Hex(0x3a6a3a), 0, 603, Hex(0x122214)));
    c.FillShape(Capsule(x + 26, 594, x + 36, 593, 2), Solid(Hex(0x1e3a24)));
  }
  Scuttle(c, 880, 604);
  // Garlic and dried herbs on a beam over the tools, a chain hung from the vault.
  c.FillShape(Rect(590, 96, 830, 102), Solid(Hex(0x3a2a1a)));
  for (float x = 606; x < 826; x += 30) {
    const bool herb = static_cast<int>((x - 606) / 30) % 2 == 1;
    c.FillShape(Capsule(x, 102, x, 116, 1), Solid(Hex(0x8a7a50)));
    if (herb)
      place::Leaves(c, Polygon({x - 9, 116, x + 9, 116, x + 4, 150, x - 4, 150}), Hex(0x5a7a3a),
                    200u + static_cast<uint32_t>(x));
    else
      for (int i = 0; i < 3; ++i) {
        const float y = 122 + static_cast<float>(i) * 11;
        c.FillShape(Circle(x + (i % 2 ? 3.0f : -3.0f), y, 6), Radial(x - 2, y - 2, 8, Hex(0xe8dcc0), Hex(0x8a7a60)));
      }
  }
  for (float y = 0; y < 70; y += 9)
    c.FillShape(Subtract(Ellipse(520, y + 4, 3, 5), Ellipse(520, y + 4, 1.5f, 3.5f)), Solid(Hex(0x4a4a4a)));
  // A keg on its cradle below the door, its tap toward the room.
  for (float x : {858.0f, 916.0f})
    c.FillShape(Polygon({x - 6, 552, x + 6, 552, x + 3, 528, x - 3, 528}), Solid(Hex(0x3a2818)));
  Raised(c, RoundRect(846, 480, 930, 534, 22), Linear(0, 480, Hex(0x7a5434), 0, 534, Hex(0x2e1c10)), 5);
  for (float x : {862.0f, 912.0f}) c.FillShape(Rect(x, 482, x + 5, 532), Solid(Hex(0x2a2a2a)));
  c.FillShape(Ellipse(846, 507, 8, 26), Radial(844, 500, 20, Hex(0x9a7448), Hex(0x4a3020)));
  c.FillShape(Rect(830, 503, 846, 509), Solid(Hex(0x8a7a5a)));
  c.FillShape(Rect(830, 509, 834, 516), Solid(Hex(0x6a5a3a)));
  // The lamp's own shelf under the hook: a tin of rags, and room for its oil and its wick,
  // their rings left in the dust.
  Plank(c, 44, 214, 180, 222, Hex(0x5a4030));
  for (float x : {54.0f, 158.0f})
    c.FillShape(Polygon({x, 222, x + 12, 222, x, 238}), Solid(Hex(0x2a2218)));
  Box(c, 50, 190, 80, 214, Hex(0x6a5a3a));
  for (float x : {112.0f, 156.0f})
    c.FillShape(Subtract(Ellipse(x, 213, 15, 2.6f), Ellipse(x, 213, 12, 1.6f)),
                Solid(Hex(0xb8a880, 0.35f)));
}

// The rest of the cellar's store: a wine rack, sacks, a basket of potatoes, strings of
// onions, a broom, candles in a niche, coal in the corner, cobwebs.
void Clutter(Canvas& c, Rng& rng) {
  // The wine rack under the arch at the right of the grating.
  Raised(c, Rect(470, 330, 580, 500), Solid(Hex(0x3a2616)), 6);
  for (float y = 344; y < 496; y += 24)
    for (float x = 484; x < 572; x += 24) {
      c.FillShape(Circle(x, y, 9), Solid(Hex(0x120c08)));
      c.FillShape(Circle(x, y, 7), Radial(x - 2, y - 2, 8, Hex(0x4a6a3a), Hex(0x1a2a14)));
      if (rng.Below(4) == 0) c.FillShape(Circle(x, y, 7), Solid(Hex(0x1a0e0a)));
    }
  // The lamp shelf's neighbours on the wall: bottles, a jar of nails.
  Bottle(c, 740, 214, 14, 40, Hex(0x3a5a3a));
  Bottle(c, 758, 214, 12, 34, Hex(0x5a3a2a));
  Plank(c, 730, 214, 790, 222, Hex(0x5a4030));
  // Onions and herbs hanging from the beam near the hook.
  for (float x : {260.0f, 290.0f, 320.0f}) {
    c.FillShape(Capsule(x, 100, x, 180, 1.2f), Solid(Hex(0x8a7a50)));
    for (float y = 120; y < 180; y += 14)
      c.FillShape(Circle(x + (static_cast<int>(y) % 28 ? 4.0f : -4.0f), y, 7), Radial(x - 2, y - 3, 8, Hex(0xc89a5a), Hex(0x7a4a24)));
  }
  c.FillShape(Rect(240, 94, 340, 100), Solid(Hex(0x3a2a1a)));
  // A niche with candles.
  c.FillShape(RoundRect(380, 150, 440, 220, 28), Solid(Hex(0x1a1612)));
  // One candle burnt down to its dish; the other dish waits for a new one.
  Put(c, item::Candle, 400, 220, 12, 32, Hex(0xd8ccb0), kDim);
  c.FillShape(Ellipse(422, 218, 10, 3), Linear(412, 0, Hex(0x8a7a5a), 432, 0, Hex(0x3a3020)));
  c.FillShape(Ellipse(422, 216.5f, 3, 1.2f), Solid(Hex(0x1a1612)));
  // Sacks and a basket of potatoes on the floor; the crate stands among them.
  Sack(c, 300, 600, 70, 84, Hex(0x7a6a4e));
  Sack(c, 250, 606, 60, 64, Hex(0x6a5a40));
  Sack(c, 338, 590, 40, 48, Hex(0x6e5e44));
  Basket(c, 520, 560, 64, 30);
  for (float dx : {-20.0f, -6.0f, 8.0f, 22.0f}) c.FillShape(Ellipse(520 + dx, 556, 8, 6), Solid(Hex(0x9a7a4a)));
  Barrel(c, 20, 470, 70, 110);
  // Coal heaped in the right corner, a broom against the wall.
  c.FillShape(BelowCurve([](float x) { return 560 + 0.004f * (x - 820) * (x - 820); }, 700, 940, 620),
              [](float x, float y) { return Shade(Hex(0x1e1e22), 0.7f + 0.6f * Fbm(x / 5, y / 5, 77u, 2)); });
  c.FillShape(Capsule(804, 360, 780, 580, 2.5f), Solid(Hex(0x7a5a3a)));
  c.FillShape(Polygon({770, 560, 792, 560, 800, 610, 762, 610}), Solid(Hex(0x8a7850)));
  // Cobwebs in the top corners.
  for (float a = 0; a < 1.6f; a += 0.32f)
    c.FillShape(Capsule(0, 0, std::cos(a) * 90, std::sin(a) * 90, 0.6f), Solid(Hex(0xd8d8d8, 0.35f)));
  for (float r : {30.0f, 55.0f, 80.0f})
    c.FillShape(Subtract(Circle(0, 0, r), Circle(0, 0, r - 1)), Solid(Hex(0xd8d8d8, 0.3f)));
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
  Clutter(c, rng);
  Store(c);
  // Dark all round but for the shaft of light: the cellar wants its lamp.
  c.Fill([](float x, float y) {
    const float dx = (x - 480) / 620, dy = (y - 360) / 480;
    return Rgba{0.02f, 0.02f, 0.05f, std::min(0.8f, 0.35f + 0.6f * (dx * dx + dy * dy))};
  });
  // The lamp's hook (its ring hangs at 200, 136): an iron bracket the shaft's light catches,
  // drawn over the dark so the player sees where the lamp goes.
  c.FillShape(Circle(200, 124, 26), Solid(Hex(0xd8e0e8, 0.06f)), 14);
  Raised(c, RoundRect(192, 100, 208, 122, 3), Linear(192, 100, Hex(0x8a8680), 208, 122, Hex(0x3a3834)), 3);
  for (float y : {105.0f, 117.0f}) c.FillShape(Circle(200, y, 1.6f), Solid(Hex(0xc8c4bc)));
  c.FillShape(Capsule(200, 112, 200, 129, 2.2f), Linear(196, 0, Hex(0xa8a49c), 204, 0, Hex(0x4a4844)));
  const Shape hook = Subtract(Circle(200, 132, 5), Union(Circle(200, 132, 2.8f), Rect(200, 124, 210, 131)));
  c.FillShape(hook, Linear(194, 0, Hex(0xa8a49c), 206, 0, Hex(0x4a4844)));
  // The rack the close-ups' doors shut, in the corner's gloom.
  return c;
}

// The crate the key lies by (96 x 72): boards, battens, a stencilled mark, straw at its lid.
Canvas CratePicture() {
  Canvas c(96, 72);
  c.FillShape(Rect(2, 10, 94, 70), [](float x, float y) {
    const int board = static_cast<int>((y - 10) / 15);
    Rgba wood = Shade(Hex(0x9a7448), 0.8f + 0.25f * Fbm(x / 30, y / 3, 5u + board, 2));
    if (std::fmod(y - 10, 15.0f) < 1.5f) wood = Shade(wood, 0.5f);
    return Shade(wood, 1.05f - 0.4f * x / 96);
  });
  for (float x : {2.0f, 82.0f}) c.FillShape(Rect(x, 10, x + 12, 70), Solid(Hex(0x7a5a36)));
  c.FillShape(Polygon({14, 66, 24, 66, 82, 16, 72, 16}), Solid(Hex(0x8a6840)));
  c.FillShape(Polygon({0, 10, 96, 10, 90, 2, 6, 2}), Solid(Hex(0xb08a58)));  // the lid ajar
  for (float x = 12; x < 86; x += 7) c.FillShape(Capsule(x, 10, x + 4, 4, 1), Solid(Hex(0xd8c070)));
  c.FillShape(Subtract(Circle(48, 44, 9), Circle(48, 44, 6.5f)), Solid(Hex(0x2a1a10, 0.55f)));
  return c;
}

// A top shelf of preserves (120 x 40): a plank on brackets, jars and a bottle on it.
Canvas ShelfPicture() {
  Canvas c(120, 40);
  Rng rng(5);
  // Its back board, so that the whole shelf answers a click.
  c.FillShape(Rect(2, 0, 112, 28), Linear(0, 0, Hex(0x3a2a1c), 0, 28, Hex(0x2a1e14)));
  Jars(c, 6, 70, 26, rng);
  Bottle(c, 84, 26, 12, 24, Hex(0x3a5a3a));
  Plank(c, 0, 26, 114, 32, Hex(0x6a4a30));
  for (float x : {14.0f, 96.0f}) c.FillShape(Polygon({x, 32, x + 10, 32, x, 40}), Solid(Hex(0x2a2218)));
  return c;
}

// The cellar's door standing open (64 x 96): its leaf swung in against the arch, the dark
// stair beyond, light from above on the steps.
Canvas DoorPicture() {
  Canvas c(64, 96);
  c.FillShape(RoundRect(0, 0, 64, 96, 30), Solid(Hex(0x0e0c0a)));
  for (int i = 0; i < 5; ++i) {
    const float y = 56 + static_cast<float>(i) * 8;
    c.FillShape(Rect(14, y, 58, y + 3), Solid(Hex(0x6a6258, 0.3f + 0.12f * static_cast<float>(i))));
  }
  c.FillShape(Polygon({20, 8, 56, 8, 58, 90, 16, 90}), Solid(Hex(0xd8c8a0, 0.08f)), 8);
  // The leaf, narrowed by its swing, boards and iron bands.
  c.FillShape(Polygon({0, 16, 16, 8, 16, 94, 0, 96}), Linear(0, 0, Hex(0x7a5230), 16, 0, Hex(0x3a2414)));
  for (float y : {30.0f, 74.0f}) c.FillShape(Polygon({0, y, 16, y - 3, 16, y + 2, 0, y + 5}), Solid(Hex(0x2a2a2a)));
  return c;
}

// Three bats in flight (96 x 40).
Canvas BatsPicture() {
  Canvas c(96, 40);
  const struct { float x, y, s; } bats[] = {{20, 22, 1}, {56, 12, 0.8f}, {80, 28, 0.7f}};
  for (const auto& b : bats) {
    const float s = b.s * 12;
    const Shape wings = Polygon({b.x - s, b.y - s * 0.5f, b.x - s * 0.5f, b.y + s * 0.1f, b.x - s * 0.2f, b.y - s * 0.1f,
                                 b.x, b.y + s * 0.3f, b.x + s * 0.2f, b.y - s * 0.1f, b.x + s * 0.5f, b.y + s * 0.1f,
                                 b.x + s, b.y - s * 0.5f, b.x + s * 0.3f, b.y - s * 0.2f, b.x, b.y - s * 0.1f, b.x - s * 0.3f, b.y - s * 0.2f});
    c.FillShape(wings, Solid(Hex(0x1a1418)));
    c.FillShape(Ellipse(b.x, b.y, s * 0.18f, s * 0.28f), Solid(Hex(0x2a2024)));
  }
  return c;
}

// The close-ups' doors, things of the cellar, each in two frames 48 pixels apart (a won
// game shifts its door's picture to the second): the thing as found, then done, ticked.
void CellarTick(Canvas& c, float x, float y) {
  c.FillShape(Circle(x, y, 6.5f), Solid(Hex(0x10300c, 0.85f)), 1);
  c.FillShape(Union(Capsule(x - 3.5f, y, x - 1, y + 3, 1.2f), Capsule(x - 1, y + 3, x + 3.5f, y - 3, 1.2f)),
              Solid(Hex(0x6ee05a)));
}

Canvas ValveDoor() {  // the water pipe's elbow and its valve wheel, 48 x 48: dry; running
  Canvas c(96, 48);
  const Rgba iron = Hex(0x5a5650);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    item::Lit(c, Union(Rect(x + 18, 0, x + 28, 34), Rect(x + 18, 26, x + 48, 36)), iron, 2);
    item::Lit(c, RoundRect(x + 15, 22, x + 31, 40, 3), Shade(iron, 1.1f), 2);
    const float wx = x + 23, wy = 16;
    c.FillShape(Subtract(Circle(wx, wy, 10), Circle(wx, wy, 7.5f)), Solid(Hex(0x9a2a1a)));
    for (int i = 0; i < 3; ++i) {
      const float a = (f == 0 ? 0.3f : 1.1f) + i * 2.094f;
      c.FillShape(Capsule(wx, wy, wx + std::cos(a) * 8, wy + std::sin(a) * 8, 1.3f), Solid(Hex(0x9a2a1a)));
    }
    c.FillShape(Circle(wx, wy, 2.5f), Solid(Hex(0x3a3a3a)));
    if (f == 1) {
      c.FillShape(Ellipse(x + 23, 44, 4, 3), Solid(Hex(0x6a9ab8, 0.8f)));
      c.FillShape(Capsule(x + 23, 40, x + 23, 43, 1.2f), Solid(Hex(0x8ab8d8, 0.8f)));
      CellarTick(c, x + 40, 14);
    }
  }
  return c;
}

Canvas JarCrateDoor() {  // a small crate of jam jars, 48 x 40: jumbled; in the card's order
  Canvas c(96, 40);
  const Rgba wood = Hex(0x7a5a36);
  const uint32_t ordered[4] = {0xd8903a, 0xb8303a, 0x8ab04a, 0x4a3a8a};
  const uint32_t jumbled[4] = {0x4a3a8a, 0xd8903a, 0x8ab04a, 0xb8303a};
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    for (int i = 0; i < 4; ++i) {
      const float jx = x + 6 + i * 9.5f, top = f == 0 && i % 2 ? 10.0f : 6.0f;
      c.FillShape(RoundRect(jx, top + 4, jx + 8, 26, 2), Linear(jx, 0, Hex((f ? ordered : jumbled)[i]), jx + 8, 0,
                                                                Shade(Hex((f ? ordered : jumbled)[i]), 0.5f)));
      c.FillShape(Rect(jx + 1, top, jx + 7, top + 4), Solid(Hex(0xc8b890)));
    }
    item::Lit(c, Rect(x + 2, 20, x + 46, 39), wood, 2);
    c.FillShape(Rect(x + 2, 28, x + 46, 29.5f), Solid(Shade(wood, 0.5f)));
    if (f == 1) CellarTick(c, x + 41, 8);
  }
  return c;
}

Canvas MapCaseDoor() {  // Ysolde's map of the passages, 48 x 40: rolled and tied; spread
  Canvas c(96, 40);
  const Rgba paper = Hex(0xd8c8a0);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    if (f == 0) {
      item::Turned(c, RoundRect(x + 4, 14, x + 44, 27, 6), paper, x + 4, x + 44);
      c.FillShape(Ellipse(x + 44, 20.5f, 3, 6.5f), Solid(Shade(paper, 0.7f)));
      c.FillShape(Rect(x + 22, 13, x + 25, 28), Solid(Hex(0x8a2a1a)));
    } else {
      item::Lit(c, Polygon({x + 3, 8, x + 45, 6, x + 46, 36, x + 2, 37}), paper, 1.5f);
      c.FillShape(Union(Capsule(x + 8, 30, x + 18, 18, 1), Union(Capsule(x + 18, 18, x + 30, 24, 1), Capsule(x + 30, 24, x + 40, 12, 1))),
                  Solid(Hex(0x6a3a1a)));
      for (const float px : {8.0f, 18.0f, 30.0f, 40.0f})
        c.FillShape(Circle(x + px, px == 8 ? 30.0f : px == 18 ? 18.0f : px == 30 ? 24.0f : 12.0f, 2), Solid(Hex(0x3a2a1a)));
      CellarTick(c, x + 40, 30);
    }
  }
  return c;
}

Canvas GemBoxDoor() {  // a small iron-bound box of stones, 48 x 36: shut; open, greens cleared
  Canvas c(96, 36);
  const Rgba wood = Hex(0x5a3a24);
  for (int f = 0; f < 2; ++f) {
    const float x = 48.0f * f;
    c.FillShape(Ellipse(x + 25, 34, 21, 2.5f), Solid(Hex(0x000000, 0.35f)), 3);
    if (f == 1) {
      item::Lit(c, Polygon({x + 5, 16, x + 43, 16, x + 40, 3, x + 8, 3}), Shade(wood, 0.8f), 1.5f);
      for (int i = 0; i < 3; ++i)
        c.FillShape(Circle(x + 14 + i * 10.0f, 15, 4), Radial(x + 13 + i * 10.0f, 13, 5, Hex(0xa0f0a0), Hex(0x1a6a2a)));
    }
    item::Lit(c, RoundRect(x + 4, 16, x + 44, 34, 2), wood, 2);
    for (const float bx : {10.0f, 38.0f}) c.FillShape(Rect(x + bx - 1.5f, 16, x + bx + 1.5f, 34), Solid(Hex(0x4a4a4a)));
    if (f == 0) {
      item::Lit(c, RoundRect(x + 3, 9, x + 45, 17, 3), Shade(wood, 1.15f), 1.5f);
      c.FillShape(RoundRect(x + 21, 14, x + 27, 21, 1), Solid(Hex(0x8a8a80)));
    } else {
      CellarTick(c, x + 40, 28);
    }
  }
  return c;
}

// What the sought things lie behind, drawn apart from the room so that they stand over
// them: a sack slumped on the floor (80 x 62), two jars of preserves (56 x 50), a jug and a
// bottle (44 x 50).
Canvas SackPicture() {
  Canvas c(80, 62);
  Sack(c, 38, 60, 66, 58, Hex(0x76664a));
  return c;
}

Canvas JarsPicture() {
  Canvas c(56, 50);
  Jar(c, 2, 49, 24, 40, Hex(0x8a3a3a));
  Jar(c, 28, 49, 24, 32, Hex(0xb8a060));
  return c;
}

Canvas JugPicture() {
  Canvas c(44, 50);
  place::Jug(c, 16, 49, 26, 34, Hex(0x8a6a4a));
  place::Bottle(c, 35, 49, 12, 44, Hex(0x3a5a3a));
  return c;
}

}  // namespace

Canvas CellarPicture(const AssetArgs& args) {
  const std::string layer =
      args.Choice("layer", {"back", "crate", "shelf", "door", "bats", "door_pipes", "door_jars",
                            "door_map", "door_mosaic", "sack", "jars", "jug"});
  if (layer == "sack") return Dimmed(SackPicture(), 0.55f);
  if (layer == "jars") return Dimmed(JarsPicture(), 0.6f);
  if (layer == "jug") return Dimmed(JugPicture(), 0.6f);
  if (layer == "door_pipes") return Dimmed(WithSkippedFrame(ValveDoor()), 0.7f);
  if (layer == "door_jars") return Dimmed(WithSkippedFrame(JarCrateDoor()), 0.7f);
  if (layer == "door_map") return Dimmed(WithSkippedFrame(MapCaseDoor()), 0.7f);
  if (layer == "door_mosaic") return Dimmed(WithSkippedFrame(GemBoxDoor()), 0.7f);
  if (layer == "crate") return Dimmed(CratePicture(), 0.5f);
  if (layer == "shelf") return Dimmed(ShelfPicture(), 0.6f);
  if (layer == "door") return Dimmed(DoorPicture(), 0.7f);
  if (layer == "bats") return BatsPicture();
  return CellarPictureBack();
}

}  // namespace assetgen::room
