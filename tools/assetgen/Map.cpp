// The painted map of Saltmarrow Quay: the town on its hill, the harbour and the sea, in ink
// and watercolour on old paper. The places of the cases are drawn one picture each, plain,
// done (a wax seal) or lit (the current one), so the diary's map labels can bring their own
// place to the spot where it stands on the map.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/ItemParts.h"
#include "tools/assetgen/Map.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

using item::Hex;

namespace {

constexpr float kPi = 3.14159265f;

const Rgba kInk = {0.23f, 0.15f, 0.09f, 1};

// Where each place stands, in fractions of the map.
struct PlaceSpot {
  const char* name;
  float u, v;
};
constexpr PlaceSpot kSpots[] = {
    {"clocktower", 0.42f, 0.17f}, {"atelier", 0.2f, 0.36f},  {"garden_left", 0.75f, 0.28f},
    {"market", 0.66f, 0.58f},     {"parlour", 0.36f, 0.64f}, {"cellar", 0.61f, 0.76f},
};

// The coast: land above the curve, the harbour's water below and to the right.
float CoastV(float u) {
  return 0.9f - 0.08f * u - 0.5f * std::max(0.0f, u - 0.55f) * std::max(0.0f, u - 0.55f) * 4.5f +
         0.025f * std::sin(u * 17.0f);
}

Shape Rect(float x0, float y0, float x1, float y1) { return item::Rect(x0, y0, x1, y1); }

// A little house of the town: wall, roof in shade and light, a door.
void House(Canvas& c, float x, float y, float s, Rgba roof, uint32_t seed) {
  Rng rng(seed);
  const float w = s * static_cast<float>(rng.Range(0.9, 1.3)), h = s * 0.7f;
  c.FillShape(Offset(Rect(x - w / 2, y - h, x + w / 2, y), 2, 2), Solid(Hex(0x3a2414, 0.25f)),
              2);
  c.FillShape(Rect(x - w / 2, y - h, x + w / 2, y), Solid(Hex(0xe9dcc0)));
  c.FillShape(Rect(x - w / 2, y - h, x - w / 2 + w * 0.35f, y), Solid(Hex(0xc8b48e)));
  c.FillShape(Polygon({x - w / 2 - 2, y - h, x, y - h - s * 0.55f, x + w / 2 + 2, y - h}),
              Linear(x - w / 2, y - h, roof, x + w / 2, y - h, Shade(roof, 0.7f)));
  c.FillShape(Rect(x - s * 0.08f, y - h * 0.45f, x + s * 0.08f, y), Solid(Hex(0x5a3a22)));
  c.FillShape(Rect(x + w * 0.18f, y - h * 0.75f, x + w * 0.34f, y - h * 0.55f),
              Solid(Hex(0x6b8aa0)));
}

void Tree(Canvas& c, float x, float y, float r, Rgba green) {
  c.FillShape(Ellipse(x + r * 0.3f, y + r * 0.9f, r * 0.9f, r * 0.3f), Solid(Hex(0x3a2414, 0.2f)),
              3);
  c.FillShape(Capsule(x, y, x, y + r, r * 0.18f), Solid(Hex(0x5a3a22)));
  c.FillShape(Circle(x, y - r * 0.2f, r),
              Radial(x - r * 0.4f, y - r * 0.6f, r * 1.6f, Shade(green, 1.35f), Shade(green, 0.7f)));
}

void Boat(Canvas& c, float x, float y, float s, Rgba hull) {
  c.FillShape(Polygon({x - s, y, x + s, y, x + s * 0.7f, y + s * 0.35f, x - s * 0.7f, y + s * 0.35f}),
              Solid(hull));
  c.FillShape(Capsule(x, y, x, y - s * 1.2f, s * 0.05f), Solid(Hex(0x3a2414)));
  c.FillShape(Polygon({x + s * 0.08f, y - s * 1.15f, x + s * 0.08f, y - s * 0.15f, x + s * 0.8f,
                       y - s * 0.2f}),
              Solid(Hex(0xf4ead2)));
}

// Wash: a colour laid unevenly, darker where the water pooled.
Paint Wash(Rgba colour, uint32_t seed, float scale) {
  return [colour, seed, scale](float x, float y) {
    const float n = Fbm(x / scale, y / scale, seed, 4);
    Rgba out = Shade(colour, 0.8f + 0.4f * n);
    out.a = colour.a * (0.75f + 0.25f * n);
    return out;
  };
}

void PlaceDrawing(Canvas& c, const std::string& place, float x, float y, float s) {
  if (place == "clocktower") {
    c.FillShape(Offset(Rect(x - s * 0.22f, y - s * 0.9f, x + s * 0.22f, y + s * 0.5f), 4, 3),
                Solid(Hex(0x3a2414, 0.3f)), 3);
    c.FillShape(Rect(x - s * 0.22f, y - s * 0.9f, x + s * 0.22f, y + s * 0.5f),
                Linear(x - s * 0.22f, 0, Hex(0xd8c7a0), x + s * 0.22f, 0, Hex(0xa08a66)));
    c.FillShape(Polygon({x - s * 0.3f, y - s * 0.9f, x, y - s * 1.35f, x + s * 0.3f, y - s * 0.9f}),
                Linear(x - s * 0.3f, 0, Hex(0x4a6a7a), x + s * 0.3f, 0, Hex(0x2a3e4a)));
    c.FillShape(Circle(x, y - s * 0.55f, s * 0.17f), Solid(kInk));
    c.FillShape(Circle(x, y - s * 0.55f, s * 0.14f), Solid(Hex(0xfbf4dc)));
    c.FillShape(Capsule(x, y - s * 0.55f, x, y - s * 0.66f, s * 0.02f), Solid(kInk));
    c.FillShape(Capsule(x, y - s * 0.55f, x + s * 0.08f, y - s * 0.52f, s * 0.02f), Solid(kInk));
    c.FillShape(Rect(x - s * 0.07f, y + s * 0.2f, x + s * 0.07f, y + s * 0.5f), Solid(Hex(0x5a3a22)));
  } else if (place == "atelier") {
    House(c, x - s * 0.1f, y + s * 0.45f, s * 0.9f, Hex(0xb0503a), 11);
    // The lampwright's sign: a lantern hung from a bracket.
    c.FillShape(Capsule(x + s * 0.32f, y - s * 0.05f, x + s * 0.62f, y - s * 0.05f, s * 0.03f),
                Solid(kInk));
    c.FillShape(Circle(x + s * 0.58f, y + s * 0.15f, s * 0.2f), Solid(Hex(0xffd27a, 0.45f)), s * 0.15f);
    c.FillShape(RoundRect(x + s * 0.5f, y + s * 0.02f, x + s * 0.66f, y + s * 0.26f, s * 0.04f),
                Solid(Hex(0x8a5a20)));
    c.FillShape(RoundRect(x + s * 0.53f, y + s * 0.06f, x + s * 0.63f, y + s * 0.22f, s * 0.03f),
                Solid(Hex(0xffe9a0)));
  } else if (place == "market") {
    for (int i = 0; i < 3; ++i) {
      const float sx = x - s * 0.55f + i * s * 0.42f, sy = y + s * 0.2f - (i == 1) * s * 0.15f;
      const Rgba stripe = i == 1 ? Hex(0x3a78c8) : Hex(0xc0392b);
      c.FillShape(Rect(sx - s * 0.02f, sy - s * 0.2f, sx + s * 0.34f, sy + s * 0.25f),
                  Solid(Hex(0x7b4a2a)));
      for (int k = 0; k < 4; ++k)
        c.FillShape(Polygon({sx - s * 0.06f + k * s * 0.115f, sy - s * 0.32f,
                             sx + s * 0.055f + k * s * 0.115f, sy - s * 0.32f,
                             sx + s * 0.055f + k * s * 0.115f, sy - s * 0.12f,
                             sx - s * 0.06f + k * s * 0.115f, sy - s * 0.12f}),
                    Solid(k % 2 ? Hex(0xf6eedb) : stripe));
      c.FillShape(Circle(sx + s * 0.08f, sy + s * 0.05f, s * 0.05f), Solid(Hex(0xe08a30)));
      c.FillShape(Circle(sx + s * 0.2f, sy + s * 0.06f, s * 0.05f), Solid(Hex(0x6aa84f)));
    }
  } else if (place == "garden_left") {
    c.FillShape(Ellipse(x, y + s * 0.15f, s * 0.75f, s * 0.45f), Wash(Hex(0x8fbf6a, 0.9f), 31, 12));
    c.FillShape(Subtract(Ellipse(x, y + s * 0.15f, s * 0.75f, s * 0.45f),
                         Ellipse(x, y + s * 0.15f, s * 0.71f, s * 0.41f)),
                Solid(Hex(0x4a7a3a)));
    c.FillShape(Circle(x, y + s * 0.18f, s * 0.13f), Solid(Hex(0x9cc8d8)));
    c.FillShape(Subtract(Circle(x, y + s * 0.18f, s * 0.15f), Circle(x, y + s * 0.18f, s * 0.12f)),
                Solid(Hex(0xb8a888)));
    Tree(c, x - s * 0.45f, y - s * 0.05f, s * 0.2f, Hex(0x4f8a3a));
    Tree(c, x + s * 0.45f, y - s * 0.02f, s * 0.22f, Hex(0x3f7a34));
    Tree(c, x - s * 0.1f, y - s * 0.2f, s * 0.18f, Hex(0x5a9a44));
    c.FillShape(Circle(x + s * 0.25f, y + s * 0.4f, s * 0.05f), Solid(Hex(0xd94f7a)));
    c.FillShape(Circle(x - s * 0.3f, y + s * 0.38f, s * 0.05f), Solid(Hex(0xe0c030)));
  } else if (place == "parlour") {
    House(c, x, y + s * 0.45f, s * 1.05f, Hex(0x7a4a6a), 5);
    // A teapot steaming on the sill: the aunt's parlour.
    c.FillShape(Ellipse(x + s * 0.5f, y + s * 0.28f, s * 0.13f, s * 0.1f), Solid(Hex(0xf4f1ea)));
    c.FillShape(Capsule(x + s * 0.62f, y + s * 0.25f, x + s * 0.72f, y + s * 0.16f, s * 0.025f),
                Solid(Hex(0xf4f1ea)));
    for (int k = 0; k < 3; ++k)
      c.FillShape(Circle(x + s * (0.48f + 0.04f * k), y + s * (0.08f - 0.08f * k), s * 0.03f),
                  Solid(Hex(0xffffff, 0.6f)), 2);
  } else if (place == "cellar") {
    c.FillShape(Ellipse(x, y + s * 0.2f, s * 0.55f, s * 0.3f), Solid(Hex(0x8a8478)));
    c.FillShape(Ellipse(x, y + s * 0.2f, s * 0.5f, s * 0.26f),
                [=](float px, float py) {
                  const float n = Fbm(px / 6, py / 6, 41, 3);
                  return Shade(Hex(0xa8a294), 0.75f + 0.5f * n);
                });
    // The hatch: two boards and a ring, one half open on the steps' dark.
    c.FillShape(RoundRect(x - s * 0.3f, y + s * 0.02f, x + s * 0.3f, y + s * 0.36f, s * 0.05f),
                Solid(Hex(0x1e140c)));
    c.FillShape(RoundRect(x - s * 0.3f, y + s * 0.02f, x - s * 0.01f, y + s * 0.36f, s * 0.04f),
                Linear(x - s * 0.3f, 0, Hex(0x8a5a30), x, 0, Hex(0x5a3a22)));
    c.FillShape(Polygon({x + s * 0.01f, y + s * 0.02f, x + s * 0.3f, y + s * 0.02f, x + s * 0.42f,
                         y - s * 0.3f, x + s * 0.14f, y - s * 0.3f}),
                Linear(x, 0, Hex(0x9a6a3a), x + s * 0.4f, 0, Hex(0x6a4426)));
    c.FillShape(Subtract(Circle(x - s * 0.12f, y + s * 0.2f, s * 0.06f),
                         Circle(x - s * 0.12f, y + s * 0.2f, s * 0.035f)),
                Solid(Hex(0x2a2a2a)));
  }
}

// The current place: a warm lamp-light round it.
void Halo(Canvas& c, float x, float y, float s) {
  c.FillShape(Circle(x, y, s * 0.95f), Radial(x, y, s * 0.95f, Hex(0xfff0a0, 0.85f), Hex(0xffd060, 0)),
              s * 0.2f);
  for (int k = 0; k < 12; ++k) {
    const float a = k * kPi / 6 + 0.13f;
    c.FillShape(Capsule(x + std::cos(a) * s * 0.72f, y + std::sin(a) * s * 0.72f,
                        x + std::cos(a) * s * 0.92f, y + std::sin(a) * s * 0.92f, s * 0.025f),
                Solid(Hex(0xe8a030, 0.7f)));
  }
}

// A done place: a red wax seal with a tick pressed in it.
void Seal(Canvas& c, float x, float y, float r) {
  c.FillShape(Offset(Circle(x, y, r), 2, 3), Solid(Hex(0x2a0a04, 0.35f)), 3);
  c.FillShape(Union(Circle(x, y, r), Star(x, y, r * 1.12f, r * 0.9f, 9, 0.2f)),
              Radial(x - r * 0.35f, y - r * 0.4f, r * 1.6f, Hex(0xd84a3a), Hex(0x7a1410)));
  c.FillShape(Subtract(Circle(x, y, r * 0.72f), Circle(x, y, r * 0.62f)), Solid(Hex(0x5a0c08, 0.6f)));
  c.FillShape(Capsule(x - r * 0.35f, y + r * 0.02f, x - r * 0.08f, y + r * 0.3f, r * 0.1f),
              Solid(Hex(0xf8d8c8)));
  c.FillShape(Capsule(x - r * 0.08f, y + r * 0.3f, x + r * 0.4f, y - r * 0.3f, r * 0.1f),
              Solid(Hex(0xf8d8c8)));
}

}  // namespace

bool MapSpot(const std::string& place, float& u, float& v) {
  for (const PlaceSpot& spot : kSpots)
    if (place == spot.name) {
      u = spot.u;
      v = spot.v;
      return true;
    }
  return false;
}

void PaintTownMap(Canvas& c, const Box& r, bool withPlaces, float placeSize, bool standIns) {
  const float w = r.x1 - r.x0, h = r.y1 - r.y0, s = std::min(w, h);
  auto X = [&](float u) { return r.x0 + u * w; };
  auto Y = [&](float v) { return r.y0 + v * h; };
  const Shape area = RoundRect(r.x0, r.y0, r.x1, r.y1, 0);
  // Old paper, foxed at the edges.
  c.FillShape(area, [&](float x, float y) {
    const float n = Fbm(x / 40, y / 40, 77, 4);
    const float dx = std::min(x - r.x0, r.x1 - x) / w, dy = std::min(y - r.y0, r.y1 - y) / h;
    const float edge = std::clamp(std::min(dx, dy) * 9, 0.0f, 1.0f);
    return Mix(Hex(0xc9a86e), Shade(Hex(0xf1e2bf), 0.94f + 0.12f * n), 0.55f + 0.45f * edge);
  });
  // The land's green hills and the sea below the coast.
  const Shape sea = Intersect(
      BelowCurve([&](float x) { return Y(CoastV((x - r.x0) / w)); }, r.x0, r.x1, r.y1), area);
  c.FillShape(Intersect(Ellipse(X(0.3f), Y(0.3f), w * 0.45f, h * 0.35f), area),
              Wash(Hex(0xa9c47e, 0.45f), 12, 30), 30);
  c.FillShape(Intersect(Ellipse(X(0.8f), Y(0.15f), w * 0.3f, h * 0.2f), area),
              Wash(Hex(0x9cba74, 0.4f), 13, 30), 30);
  c.FillShape(Intersect(Grow(sea, 6), area), Solid(Hex(0xe8dcb0, 0.8f)), 4);  // the sand
  c.FillShape(sea, [&](float x, float y) {
    const float n = Fbm(x / 50, y / 50, 21, 4);
    const float depth = std::clamp((y - Y(CoastV((x - r.x0) / w))) / (h * 0.25f), 0.0f, 1.0f);
    Rgba col = Mix(Hex(0x8cc4c4), Hex(0x3f7f98), depth);
    col = Shade(col, 0.88f + 0.22f * n);
    col.a = 0.85f;
    return col;
  });
  // The coast in ink, and the wave strokes of the harbour.
  c.FillShape(Intersect(Subtract(Grow(sea, 1.2f), Grow(sea, -0.6f)), area), Solid(Fade(kInk, 0.8f)));
  Rng rng(5);
  for (int i = 0; i < 40; ++i) {
    const float u = static_cast<float>(rng.Range(0.05, 0.95));
    const float v = static_cast<float>(rng.Range(CoastV(u) + 0.04, 0.98));
    if (v > 0.97f) continue;
    const float x = X(u), y = Y(v), l = s * 0.025f;
    c.FillShape(Intersect(Subtract(Circle(x, y + l, l * 1.2f), Circle(x, y + l * 1.35f, l * 1.2f)),
                          RoundRect(x - l * 1.3f, y - l, x + l * 1.3f, y + l, 0)),
                Solid(Hex(0xf4f8f4, 0.7f)));
  }
  // The quay's pier and the breakwater with its lighthouse.
  c.FillShape(Capsule(X(0.75f), Y(0.72f), X(0.79f), Y(0.93f), s * 0.016f),
              Solid(Hex(0x7b5a3a)));
  const float lx = X(0.86f), ly = Y(0.74f);
  // The lighthouse's rock, a few boulders shaded from the top left, foam at their foot.
  c.FillShape(Ellipse(lx + s * 0.004f, ly + s * 0.006f, s * 0.05f, s * 0.016f),
              Solid(Hex(0xf4f8f4, 0.6f)), s * 0.008f);
  const float rocks[][3] = {{-0.022f, 0.0f, 0.017f}, {0.02f, 0.002f, 0.016f}, {0.0f, -0.004f, 0.022f}};
  for (const auto& r : rocks) {
    const float rx = lx + s * r[0], ry = ly + s * r[1], rr = s * r[2];
    c.FillShape(Ellipse(rx, ry, rr, rr * 0.62f),
                Radial(rx - rr * 0.4f, ry - rr * 0.4f, rr * 1.4f, Hex(0xa8a294), Hex(0x5a5448)));
  }
  // The beam: a soft cone of lamplight out over the sea, fading with distance.
  const float bx = lx, by = ly - s * 0.078f;
  const float ex = X(0.995f), ey = Y(0.6f), spread = s * 0.07f;
  c.FillShape(Polygon({bx, by - s * 0.008f, ex, ey - spread, ex, ey + spread * 0.8f, bx, by + s * 0.008f}),
              Linear(bx, by, Hex(0xffe68a, 0.8f), ex, ey, Hex(0xffe68a, 0.12f)), s * 0.035f);
  c.FillShape(Polygon({bx, by - s * 0.004f, ex, ey - spread * 0.35f, ex, ey + spread * 0.25f, bx, by + s * 0.004f}),
              Linear(bx, by, Hex(0xfffbe0, 0.75f), ex, ey, Hex(0xfffbe0, 0.05f)), s * 0.014f);
  c.FillShape(Circle(lx, ly - s * 0.05f, s * 0.07f), Radial(lx, ly - s * 0.05f, s * 0.07f,
                                                            Hex(0xfff2a0, 0.8f), Hex(0xfff2a0, 0)),
              s * 0.02f);
  c.FillShape(Polygon({lx - s * 0.018f, ly, lx + s * 0.018f, ly, lx + s * 0.011f, ly - s * 0.07f,
                       lx - s * 0.011f, ly - s * 0.07f}),
              Solid(Hex(0xf4f0e6)));
  c.FillShape(Rect(lx - s * 0.016f, ly - s * 0.04f, lx + s * 0.016f, ly - s * 0.026f),
              Solid(Hex(0xc0392b)));
  c.FillShape(Circle(lx, ly - s * 0.078f, s * 0.014f), Solid(Hex(0xffe066)));
  Boat(c, X(0.5f), Y(0.95f), s * 0.035f, Hex(0x8a4a2a));
  Boat(c, X(0.92f), Y(0.9f), s * 0.03f, Hex(0x3a5a7a));
  Boat(c, X(0.7f), Y(0.9f), s * 0.028f, Hex(0x6a3a2a));
  // The streets: pale paths with inked edges from the clock tower down to the quay.
  const float streets[][4] = {{0.42f, 0.2f, 0.2f, 0.4f},   {0.42f, 0.2f, 0.75f, 0.31f},
                              {0.42f, 0.2f, 0.48f, 0.48f}, {0.48f, 0.48f, 0.66f, 0.6f},
                              {0.48f, 0.48f, 0.36f, 0.67f}, {0.36f, 0.67f, 0.61f, 0.79f},
                              {0.2f, 0.4f, 0.36f, 0.67f},  {0.66f, 0.6f, 0.75f, 0.72f}};
  for (const auto& st : streets)
    c.FillShape(Capsule(X(st[0]), Y(st[1]), X(st[2]), Y(st[3]), s * 0.018f), Solid(Fade(kInk, 0.5f)));
  for (const auto& st : streets)
    c.FillShape(Capsule(X(st[0]), Y(st[1]), X(st[2]), Y(st[3]), s * 0.014f), Solid(Hex(0xe6cf9e)));
  // The compass rose's corner: clear of a title in the upper right of a wide map.
  const float compassU = h > w ? 0.86f : 0.91f, compassV = h > w ? 0.08f : 0.25f;
  // The town's houses, away from the places.
  Rng houses(17);
  const Rgba roofs[] = {Hex(0xb0503a), Hex(0x8a5a3a), Hex(0x6a7a8a), Hex(0xa0603a)};
  for (int i = 0; i < 46; ++i) {
    const float u = static_cast<float>(houses.Range(0.06, 0.94));
    const float v = static_cast<float>(houses.Range(0.08, 0.9));
    if (v > CoastV(u) - 0.05f) continue;
    bool clear = true;
    for (const PlaceSpot& spot : kSpots)
      if (std::hypot((u - spot.u) * w, (v - spot.v) * h) < s * 0.16f) clear = false;
    if (std::hypot((u - compassU) * w, (v - compassV) * h) < s * 0.1f) clear = false;
    if (!clear) continue;
    if (houses.Below(4) == 0)
      Tree(c, X(u), Y(v), s * 0.022f, Hex(0x5a8a44));
    else
      House(c, X(u), Y(v), s * 0.04f, roofs[houses.Below(4)], 100 + static_cast<uint32_t>(i));
  }
  // A compass rose in the upper corner.
  const float cx = X(compassU), cy = Y(compassV), cr = s * 0.06f;
  c.FillShape(Circle(cx, cy, cr * 1.05f), Solid(Hex(0xf4e8c8, 0.7f)));
  c.FillShape(Subtract(Circle(cx, cy, cr * 1.05f), Circle(cx, cy, cr * 0.95f)), Solid(kInk));
  c.FillShape(Star(cx, cy, cr * 1.2f, cr * 0.22f, 4, 0), Solid(Hex(0x8a2a1a)));
  c.FillShape(Star(cx, cy, cr * 0.7f, cr * 0.15f, 4, kPi / 4), Solid(kInk));
  // The frame: a double ink rule.
  c.FillShape(Subtract(area, Grow(area, -2)), Solid(kInk));
  c.FillShape(Subtract(Grow(area, -6), Grow(area, -7.2f)), Solid(Fade(kInk, 0.7f)));
  if (withPlaces)
    for (const PlaceSpot& spot : kSpots) PlaceDrawing(c, spot.name, X(spot.u), Y(spot.v), s * placeSize);
  else if (standIns)
    // Every street ends at a house: where a case's place is laid over the map, its picture
    // covers this one; the places of the other case stay plain houses of the town.
    for (const PlaceSpot& spot : kSpots)
      House(c, X(spot.u), Y(spot.v) + s * placeSize * 0.3f, s * placeSize * 0.6f, Hex(0x8a5a3a), 7);
}

void PaintMapPlace(Canvas& c, const std::string& place, float x, float y, float size,
                   const std::string& state) {
  if (state == "lit") Halo(c, x, y, size);
  PlaceDrawing(c, place, x, y, size);
  // The seal stamps the place beside its sign: the atelier's lantern hangs on the right.
  const float sealX = place == "atelier" ? x - size * 0.62f : x + size * 0.5f;
  if (state == "done") Seal(c, sealX, y + size * 0.42f, size * 0.2f);
}

// A place of the map alone, on a transparent picture laid at (origin_x, origin_y) of a
// screen whose map covers map_x, map_y, map_w, map_h: the label that shows the picture
// brings its place to where it stands on the map. With "pin_x"/"pin_y" a dotted path runs
// from that point of the screen (the label) to the place.
Canvas MapPlacePicture(const AssetArgs& args) {
  const int w = args.Int("w", 432, 16, 2048), h = args.Int("h", 486, 16, 2048);
  const float mapX = static_cast<float>(args.Int("map_x", 0, -4096, 4096));
  const float mapY = static_cast<float>(args.Int("map_y", 0, -4096, 4096));
  const float mapW = static_cast<float>(args.Int("map_w", w, 16, 4096));
  const float mapH = static_cast<float>(args.Int("map_h", h, 16, 4096));
  const float ox = static_cast<float>(args.Int("origin_x", 0, -4096, 4096));
  const float oy = static_cast<float>(args.Int("origin_y", 0, -4096, 4096));
  const float size = static_cast<float>(args.Real("size", 0.13, 0.02, 0.5)) * std::min(mapW, mapH);
  const std::string place =
      args.Choice("place", {"atelier", "market", "garden_left", "clocktower", "parlour", "cellar"});
  const std::string state = args.Choice("state", {"plain", "done", "lit"});
  const bool pin = args.Has("pin_x");
  const float pinX = static_cast<float>(args.Int("pin_x", 0, -4096, 4096)) - ox;
  const float pinY = static_cast<float>(args.Int("pin_y", 0, -4096, 4096)) - oy;
  Canvas c(w, h);
  float u = 0, v = 0;
  MapSpot(place, u, v);
  const float x = mapX + u * mapW - ox, y = mapY + v * mapH - oy;
  if (pin) {
    const float len = std::hypot(x - pinX, y - pinY);
    const int dots = static_cast<int>(len / 14);
    for (int k = 1; k < dots; ++k) {
      const float t = static_cast<float>(k) / dots;
      const float px = pinX + (x - pinX) * t, py = pinY + (y - pinY) * t;
      if (std::hypot(px - x, py - y) < size * 0.8f) break;
      c.FillShape(Circle(px, py, 3.2f), Solid(Hex(0x2a1408, 0.5f)), 2);
      c.FillShape(Circle(px, py, 2.2f), Solid(Hex(0xffe08a)));
    }
  }
  if (args.Flag("backing", false)) {
    // The bare map round the spot, pixel for pixel as the map below paints it, hides the
    // plain house standing there in the map's own picture.
    Canvas map(static_cast<int>(mapW), static_cast<int>(mapH));
    PaintTownMap(map, Box{0, 0, mapW, mapH}, false, 0.13f, false);
    const int dx = static_cast<int>(mapX - ox), dy = static_cast<int>(mapY - oy);
    const float reach = size * 0.75f;
    for (int py = std::max(0, static_cast<int>(y - reach)); py < std::min(h, static_cast<int>(y + reach) + 1); ++py)
      for (int px = std::max(0, static_cast<int>(x - reach)); px < std::min(w, static_cast<int>(x + reach) + 1); ++px)
        if (std::hypot(px + 0.5f - x, py + 0.5f - y) < reach)
          c.Blend(px, py, map.Pixel(px - dx, py - dy), 1.0f);
  }
  PaintMapPlace(c, place, x, y, size, state);
  return c;
}

void PaintScroll(Canvas& c, float x0, float y0, float x1, float y1, bool lit) {
  const float fh = y1 - y0, r = fh * 0.2f;
  if (lit) c.FillShape(RoundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, fh / 3), Solid(Hex(0xffd860, 0.7f)), 8);
  const Shape sheet = Rect(x0 + r * 1.2f, y0 + fh * 0.16f, x1 - r * 1.2f, y0 + fh * 0.8f);
  c.FillShape(Offset(sheet, 2, 3), Solid(Hex(0, 0.35f)), 4);
  c.FillShape(sheet, [=](float x, float y) {
    const float n = Fbm(x / 20, y / 20, 61, 3);
    const Rgba paper = lit ? Hex(0xfff0c0) : Hex(0xf1e2bf);
    return Shade(paper, 0.9f + 0.12f * n - 0.1f * std::fabs(y - y0 - fh * 0.48f) / fh);
  });
  c.FillShape(Subtract(sheet, Grow(sheet, -1.2f)), Solid(Fade(kInk, 0.7f)));
  for (float x : {x0 + r * 1.2f, x1 - r * 1.2f}) {
    const float cy = y0 + fh * 0.48f;
    c.FillShape(Ellipse(x, cy, r, fh * 0.38f), Linear(x - r, 0, Hex(0xd8c49a), x + r, 0, Hex(0x9a8058)));
    c.FillShape(Subtract(Ellipse(x, cy, r, fh * 0.38f), Ellipse(x, cy, r - 1.2f, fh * 0.38f - 1.2f)),
                Solid(Fade(kInk, 0.7f)));
  }
}

// A label of the town's map: a small paper scroll, warm when chosen.
Canvas MapScrollPicture(const AssetArgs& args) {
  const int w = args.Int("w", 200, 32, 1024), h = args.Int("h", 56, 16, 256);
  Canvas c(w, h);
  PaintScroll(c, 0, 0, static_cast<float>(w), static_cast<float>(h),
              args.Choice("state", {"plain", "lit"}) == "lit");
  return c;
}

Canvas TownMapPicture(const AssetArgs& args) {
  const int w = args.Int("w", 1024, 16, 4096), h = args.Int("h", 768, 16, 4096);
  const int margin = args.Int("margin", 0, 0, 512);
  const bool places = args.Flag("places", true);
  Canvas c(w, h);
  if (margin > 0) {
    // The map pinned on the harbour-master's dark board.
    c.Fill([](float x, float y) {
      const float n = Fbm(x / 90, y / 14, 3, 4);
      return Shade(Hex(0x4a2e1c), 0.75f + 0.4f * n);
    });
    c.FillShape(RoundRect(margin + 6.f, margin + 8.f, w - margin + 6.f, h - margin + 8.f, 6),
                Solid(Hex(0, 0.5f)), 14);
  }
  PaintTownMap(c, Box{static_cast<float>(margin), static_cast<float>(margin),
                      static_cast<float>(w - margin), static_cast<float>(h - margin)},
               places);
  // The scroll the map's name is written on, clear of the tower and the compass.
  if (args.Flag("title_scroll", false)) PaintScroll(c, 472, 30, 892, 106, false);
  return c;
}

}  // namespace assetgen
