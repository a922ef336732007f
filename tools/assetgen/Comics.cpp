// The gull that idles on the main screen, as animation strips, and the panels of the
// comics (the final one and the match's): the diary's people in small inked scenes, each
// in a frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Figures.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

Rgba Hex(uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// One gull in a W x H frame at (x, y): Lift raises the body, Wing is the wing's angle
// (0 folded, 1 up), Look turns the head to the left (-1) or right (1).
void DrawGull(Canvas& c, float x, float y, float w, float h, float lift, float wing, float look) {
  const float u = std::min(w / 64, h / 48);
  const float cx = x + w / 2, cy = y + h * 0.62f - lift * u;
  c.FillShape(Ellipse(cx, y + h - 3 * u, 14 * u, 2.5f * u), Solid(Hex(0, 0.25f)), 3 * u);
  // Legs, body, tail.
  c.FillShape(Capsule(cx - 3 * u, cy + 7 * u, cx - 3 * u, y + h - 4 * u, 1 * u),
              Solid(Hex(0xe8902a)));
  c.FillShape(Capsule(cx + 3 * u, cy + 7 * u, cx + 3 * u, y + h - 4 * u, 1 * u),
              Solid(Hex(0xe8902a)));
  c.FillShape(Polygon({cx - 12 * u, cy, cx - 22 * u, cy - 4 * u, cx - 20 * u, cy + 4 * u}),
              Solid(Hex(0x3a3f48)));
  c.FillShape(Grow(Ellipse(cx, cy, 13 * u, 8 * u), 1 * u), Solid(Hex(0x5a6068)));
  c.FillShape(Ellipse(cx, cy, 13 * u, 8 * u),
              Linear(0, cy - 8 * u, Hex(0xffffff), 0, cy + 8 * u, Hex(0xc8ced6)));
  // The wing swings from the shoulder.
  const float angle = -wing * kPi * 0.45f;
  const float sx = cx - 2 * u, sy = cy - 3 * u;
  const float tx = sx - std::cos(angle) * 16 * u, ty = sy + std::sin(angle) * 16 * u;
  c.FillShape(Polygon({sx + 6 * u, sy, tx, ty, sx - 4 * u, sy + 5 * u}),
              Linear(sx, sy, Hex(0x9aa3ad), tx, ty, Hex(0x2f343b)));
  // Head and beak.
  const float hx = cx + look * 11 * u, hy = cy - 10 * u;
  c.FillShape(Grow(Circle(hx, hy, 6 * u), 1 * u), Solid(Hex(0x5a6068)));
  c.FillShape(Circle(hx, hy, 6 * u), Solid(Hex(0xffffff)));
  const float bx = hx + look * 6 * u;
  c.FillShape(Polygon({bx, hy - 1.5f * u, bx + look * 8 * u, hy + 0.5f * u, bx, hy + 2 * u}),
              Solid(Hex(0xf2b233)));
  c.FillShape(Circle(hx + look * 2.5f * u, hy - 1.5f * u, 1.3f * u), Solid(Hex(0x101010)));
}

const Rgba kInk = {0.1f, 0.07f, 0.05f, 1};

// A comic's shapes are painted: a soft umber edge rather than a hard line, and the colour
// laid on in strokes that catch the light.
void Inked(Canvas& c, const Shape& s, const Paint& p, float rim = 1.8f) {
  c.FillShape(Grow(s, rim * 0.7f), Solid(Hex(0x2a1a10, 0.75f)), rim * 0.8f);
  c.FillShape(s, [p](float x, float y) {
    const float n = Fbm(x / 14 + y / 40, y / 9, 21, 3);
    return Shade(p(x, y), 0.96f + 0.08f * n);
  });
}

// A whole heart: the curve of a heart, closed, filled and inked.
Shape Heart(float cx, float cy, float size) {
  std::vector<float> xy;
  for (int i = 0; i < 96; ++i) {
    const float t = i * 2 * kPi / 96;
    const float sx = 16 * std::pow(std::sin(t), 3.0f);
    const float sy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    xy.push_back(cx + sx * size / 32);
    xy.push_back(cy - sy * size / 32);
  }
  return Polygon(xy);
}

void Glow(Canvas& c, float x, float y, float r, uint32_t colour = 0xffe9a0, float alpha = 0.8f) {
  const Rgba light = Hex(colour);
  c.FillShape(Circle(x, y, r), [=](float px, float py) {
    const float d = std::min(1.0f, std::hypot(px - x, py - y) / r);
    return Fade(light, alpha * (1 - d) * (1 - d));
  });
}

void HandLamp(Canvas& c, float x, float y, float s) {
  Glow(c, x, y + s * 0.6f, s * 3.2f);
  Inked(c, Subtract(Circle(x, y - s * 0.1f, s * 0.25f), Circle(x, y - s * 0.1f, s * 0.14f)), Solid(Hex(0x5a3a1a)), 1.2f);
  Inked(c, RoundRect(x - s * 0.45f, y + s * 0.1f, x + s * 0.45f, y + s * 1.2f, s * 0.12f), Solid(Hex(0xfff0b0)), 1.5f);
  c.FillShape(Ellipse(x, y + s * 0.7f, s * 0.14f, s * 0.3f), Solid(Hex(0xffa030)));
  Inked(c, RoundRect(x - s * 0.55f, y + s * 1.15f, x + s * 0.55f, y + s * 1.35f, s * 0.06f), Solid(Hex(0x8a5a20)), 1.2f);
  Inked(c, Polygon({x - s * 0.55f, y + s * 0.15f, x + s * 0.55f, y + s * 0.15f, x + s * 0.3f, y - s * 0.1f, x - s * 0.3f, y - s * 0.1f}),
        Solid(Hex(0x8a5a20)), 1.2f);
}

// A lighthouse on its rock, base at (x, y), `tall` high: a tapered tower in red and white
// bands, a railed gallery, a glazed lamp room lit from within, a domed cap and the beam.
void Lighthouse(Canvas& c, float x, float y, float tall, float beamDir) {
  const float bw = tall * 0.13f, tw = tall * 0.085f, top = y - tall * 0.78f;
  // The beam first, so the tower stands over its root.
  const float ly = top - tall * 0.1f;
  c.FillShape(Polygon({x, ly - tall * 0.03f, x + beamDir * tall * 1.6f, ly - tall * 0.2f,
                       x + beamDir * tall * 1.6f, ly + tall * 0.16f, x, ly + tall * 0.03f}),
              Linear(x, ly, Hex(0xfff2b0, 0.5f), x + beamDir * tall * 1.6f, ly, Hex(0xfff2b0, 0)), 5);
  Glow(c, x, ly, tall * 0.35f, 0xfff0a0, 0.8f);
  Inked(c, Ellipse(x, y, bw * 1.9f, tall * 0.06f), Linear(0, y - tall * 0.06f, Hex(0x5a5248), 0, y + tall * 0.06f, Hex(0x2a2622)), 1.2f);
  const Shape tower = Polygon({x - bw, y, x - tw, top, x + tw, top, x + bw, y});
  Inked(c, tower, Linear(x - bw, 0, Hex(0xf4ece0), x + bw, 0, Hex(0x9a9288)), 1.2f);
  for (int k = 0; k < 3; ++k) {
    const float b0 = y - tall * (0.14f + 0.22f * k), b1 = b0 - tall * 0.1f;
    c.FillShape(Intersect(tower, RoundRect(x - bw * 2, b1, x + bw * 2, b0, 0)),
                Linear(x - bw, 0, Hex(0xc83a2a), x + bw, 0, Hex(0x6a1810)));
  }
  // The door and a small window up the tower.
  c.FillShape(RoundRect(x - tw * 0.35f, y - tall * 0.09f, x + tw * 0.35f, y, tw * 0.3f), Solid(Hex(0x2a1a10)));
  c.FillShape(RoundRect(x - tw * 0.2f, y - tall * 0.47f, x + tw * 0.2f, y - tall * 0.42f, 1), Solid(Hex(0xffd870)));
  // Gallery: a deck wider than the tower and its railing.
  Inked(c, RoundRect(x - tw * 1.6f, top - tall * 0.025f, x + tw * 1.6f, top + tall * 0.01f, 1), Solid(Hex(0x2e2a2a)), 1);
  c.FillShape(Capsule(x - tw * 1.5f, top - tall * 0.07f, x + tw * 1.5f, top - tall * 0.07f, 0.9f), Solid(Hex(0x1a1616)));
  for (int k = 0; k <= 6; ++k) {
    const float px = x - tw * 1.5f + k * tw * 0.5f;
    c.FillShape(Capsule(px, top - tall * 0.07f, px, top - tall * 0.02f, 0.6f), Solid(Hex(0x1a1616)));
  }
  // Lamp room: glazed, lit, with its astragals, and the dome over it.
  const float g0 = top - tall * 0.15f, g1 = top - tall * 0.025f;
  Inked(c, RoundRect(x - tw * 0.85f, g0, x + tw * 0.85f, g1, 1), Radial(x, (g0 + g1) / 2, tw, Hex(0xfffbe0), Hex(0xffb840)), 1);
  for (float f : {-0.42f, 0.0f, 0.42f})
    c.FillShape(Capsule(x + f * tw * 1.7f, g0, x + f * tw * 1.7f, g1, 0.5f), Solid(Hex(0x3a2a1a, 0.8f)));
  Inked(c, Intersect(Ellipse(x, g0, tw * 1.05f, tall * 0.07f), RoundRect(x - tw * 2, g0 - tall * 0.08f, x + tw * 2, g0, 0)),
        Linear(x - tw, 0, Hex(0x3a4a3a), x + tw, 0, Hex(0x141a14)), 1);
  c.FillShape(Capsule(x, g0 - tall * 0.07f, x, g0 - tall * 0.1f, 0.8f), Solid(Hex(0x141a14)));
}

// The aunt's house at night: stone and timber, a tiled roof, a lit window and the door
// open on the warm parlour, its light spilling down the path.
void NightHouse(Canvas& c, float x0, float x1, float wallTop, float ground) {
  const float w = x1 - x0, mid = (x0 + x1) / 2;
  // Walls: plastered, laid in a wash, with dark timbers.
  const Shape wall = RoundRect(x0, wallTop, x1, ground, 2);
  Inked(c, wall, [=](float px, float py) {
    const float n = Fbm(px / 9, py / 9, 7, 3);
    return Shade(Mix(Hex(0x6a5a78), Hex(0x4a3e5a), (py - wallTop) / (ground - wallTop)), 0.9f + 0.2f * n);
  });
  const Rgba timber = Hex(0x2e2018);
  for (float f : {0.02f, 0.5f, 0.98f})
    c.FillShape(RoundRect(x0 + w * f - 4, wallTop, x0 + w * f + 4, ground, 0), Solid(timber));
  c.FillShape(RoundRect(x0, wallTop, x1, wallTop + 7, 0), Solid(timber));
  c.FillShape(RoundRect(x0, wallTop + (ground - wallTop) * 0.42f, x1, wallTop + (ground - wallTop) * 0.42f + 6, 0), Solid(timber));
  c.FillShape(Capsule(x0 + w * 0.55f, wallTop + 6, x0 + w * 0.95f, wallTop + (ground - wallTop) * 0.42f, 3), Solid(timber));
  // Roof: rows of tiles, each row's edge scalloped, darker towards the eaves.
  const float ridge = wallTop - w * 0.5f;
  const Shape roof = Polygon({x0 - w * 0.08f, wallTop + 4, mid, ridge, x1 + w * 0.08f, wallTop + 4});
  Inked(c, roof, Linear(0, ridge, Hex(0x6a3a3a), 0, wallTop, Hex(0x3a2028)), 1.6f);
  const int rows = 7;
  for (int r = 1; r <= rows; ++r) {
    const float ry = ridge + (wallTop + 4 - ridge) * r / (rows + 0.3f);
    for (float tx = x0 - w * 0.1f; tx < x1 + w * 0.1f; tx += 9)
      c.FillShape(Intersect(roof, Subtract(Circle(tx + (r % 2) * 4.5f, ry, 5.2f), Circle(tx + (r % 2) * 4.5f, ry - 1.8f, 4.4f))),
                  Solid(Hex(0x1e1018, 0.6f)));
  }
  // Chimney with a thread of smoke.
  Inked(c, RoundRect(x0 + w * 0.7f, ridge + w * 0.08f, x0 + w * 0.8f, ridge + w * 0.28f, 1), Solid(Hex(0x5a3a34)), 1.4f);
  for (int k = 0; k < 5; ++k)
    c.FillShape(Circle(x0 + w * 0.75f + k * 5, ridge + w * 0.05f - k * 9, 4 + k), Solid(Hex(0xc8c0d8, 0.18f)), 4);
  // The lit window: four panes, a sill, its glow.
  const float wx0 = x0 + w * 0.64f, wx1 = x0 + w * 0.88f, wy0 = wallTop + (ground - wallTop) * 0.12f, wy1 = wy0 + (ground - wallTop) * 0.24f;
  Glow(c, (wx0 + wx1) / 2, (wy0 + wy1) / 2, w * 0.25f, 0xffc060, 0.45f);
  Inked(c, RoundRect(wx0, wy0, wx1, wy1, 2), Radial((wx0 + wx1) / 2, wy1, w * 0.22f, Hex(0xfff0b0), Hex(0xf0a040)), 1.6f);
  c.FillShape(Capsule((wx0 + wx1) / 2, wy0, (wx0 + wx1) / 2, wy1, 1.5f), Solid(timber));
  c.FillShape(Capsule(wx0, (wy0 + wy1) / 2, wx1, (wy0 + wy1) / 2, 1.5f), Solid(timber));
  Inked(c, RoundRect(wx0 - 4, wy1, wx1 + 4, wy1 + 5, 1), Solid(Hex(0x5a3a22)), 1);
  // The door open inward: the warm parlour behind, the door leaf swung back.
  const float dx0 = x0 + w * 0.2f, dx1 = x0 + w * 0.44f, dy0 = wallTop + (ground - wallTop) * 0.5f;
  Glow(c, (dx0 + dx1) / 2, ground - 20, w * 0.45f, 0xffc060, 0.5f);
  Inked(c, RoundRect(dx0, dy0, dx1, ground, 3), Radial((dx0 + dx1) / 2, ground, (dx1 - dx0) * 1.3f, Hex(0xfff2c0), Hex(0xe89a40)), 1.6f);
  Inked(c, Polygon({dx0, dy0, dx0 - w * 0.08f, dy0 + 6, dx0 - w * 0.08f, ground + 4, dx0, ground}),
        Linear(dx0 - w * 0.08f, 0, Hex(0x3a2414), dx0, 0, Hex(0x6a4228)), 1.4f);
  for (float f : {0.3f, 0.6f})
    c.FillShape(Capsule(dx0 - w * 0.08f, dy0 + 6 + (ground - dy0) * f, dx0, dy0 + (ground - dy0) * f, 1.2f), Solid(Hex(0x1e140c)));
  // The door's light down the path.
  c.FillShape(Polygon({dx0, ground, dx1, ground, dx1 + w * 0.3f, ground + w * 0.5f, dx0 - w * 0.25f, ground + w * 0.5f}),
              Linear(0, ground, Hex(0xffd27a, 0.45f), 0, ground + w * 0.5f, Hex(0xffd27a, 0)), 4);
}


void TeaCup(Canvas& c, float x, float y, float s, uint32_t colour) {
  Inked(c, Ellipse(x, y + s * 0.05f, s * 0.75f, s * 0.16f), Solid(Hex(0xf4f1ea)), 1.2f);
  Inked(c, Subtract(Circle(x + s * 0.5f, y - s * 0.3f, s * 0.2f), Circle(x + s * 0.5f, y - s * 0.3f, s * 0.1f)),
        Solid(Hex(colour)), 1.2f);
  Inked(c, Intersect(Circle(x, y - s * 0.55f, s * 0.55f), RoundRect(x - s, y - s * 0.55f, x + s, y, 0)), Solid(Hex(colour)), 1.2f);
  c.FillShape(Ellipse(x, y - s * 0.55f, s * 0.5f, s * 0.1f), Solid(Hex(0x8a4a20)));
  for (int k = 0; k < 2; ++k)
    c.FillShape(Capsule(x - s * 0.15f + k * s * 0.3f, y - s * 0.8f, x - s * 0.05f + k * s * 0.3f, y - s * 1.3f, s * 0.05f),
                Solid(Hex(0xffffff, 0.55f)), 3);
}

void Table(Canvas& c, float x0, float x1, float top, float floor) {
  Inked(c, RoundRect(x0 + 20, top, x0 + 34, floor, 3), Solid(Hex(0x5a3420)));
  Inked(c, RoundRect(x1 - 34, top, x1 - 20, floor, 3), Solid(Hex(0x5a3420)));
  Inked(c, RoundRect(x0, top - 6, x1, top + 16, 5), Linear(0, top - 6, Hex(0xf4ead2), 0, top + 16, Hex(0xd8c4a0)));
  // The cloth's hem in a red check.
  for (float x = x0 + 4; x < x1 - 8; x += 16)
    c.FillShape(RoundRect(x, top + 8, x + 8, top + 15, 1), Solid(Hex(0xc0392b, 0.7f)));
}

void Window(Canvas& c, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  Inked(c, RoundRect(x0, y0, x1, y1, 4), Linear(0, y0, Hex(top), 0, y1, Hex(bottom)), 3);
  c.FillShape(RoundRect((x0 + x1) / 2 - 2.5f, y0, (x0 + x1) / 2 + 2.5f, y1, 0), Solid(Hex(0x5a3420)));
  c.FillShape(RoundRect(x0, (y0 + y1) / 2 - 2.5f, x1, (y0 + y1) / 2 + 2.5f, 0), Solid(Hex(0x5a3420)));
}

// A room's wall with wainscot, the floor boards below `floor`.
void Room(Canvas& c, float w, float h, float floor, uint32_t wall) {
  c.Fill([=](float x, float y) {
    const float n = Fbm(x / 40, y / 40, 9, 3);
    return Shade(Hex(wall), 0.9f + 0.15f * n - 0.15f * (y / h));
  });
  c.FillShape(RoundRect(-2, floor - h * 0.12f, w + 2, floor, 0), Solid(Shade(Hex(wall), 0.7f)));
  c.FillShape(RoundRect(-2, floor, w + 2, h + 2, 0), [=](float x, float y) {
    const float plank = std::fmod(y * 0.3f + std::floor(x / 90) * 7, 12.0f);
    return Shade(Hex(0x7b4a2a), plank < 1 ? 0.7f : 0.95f + 0.1f * Fbm(x / 60, y / 8, 5, 2));
  });
}

// Drapes tied back on both sides of a window, lit on their folds.
void Curtains(Canvas& c, float x0, float y0, float x1, float y1, uint32_t colour) {
  Inked(c, Capsule(x0 - 14, y0 - 8, x1 + 14, y0 - 8, 3), Solid(Hex(0x6a4020)), 1.2f);
  for (float side : {-1.f, 1.f}) {
    const float edge = side < 0 ? x0 - 12 : x1 + 12, inner = side < 0 ? x0 + 16 : x1 - 16;
    const Shape drape = Polygon({edge, y0 - 6, inner, y0 - 6, edge - side * 4, (y0 + y1) / 2 + 10, edge + side * 2, y1 + 30,
                                 edge - side * 10, y1 + 30});
    Inked(c, drape, [=](float x, float y) {
      return Shade(Hex(colour), 0.85f + 0.25f * std::sin(x * 0.5f + y * 0.02f));
    }, 1.5f);
    Inked(c, Ellipse(edge + side * 2, (y0 + y1) / 2 + 12, 9, 4), Solid(Hex(0xd8b050)), 1);
  }
}

// A small painting on the wall: a sea and a sail in a gilt frame.
void WallPicture(Canvas& c, float x0, float y0, float x1, float y1) {
  Inked(c, RoundRect(x0, y0, x1, y1, 2), Linear(x0, y0, Hex(0xf0d070), x1, y1, Hex(0x8a5a1a)), 1.5f);
  const float m = 6, mid = y0 + (y1 - y0) * 0.6f;
  c.FillShape(RoundRect(x0 + m, y0 + m, x1 - m, mid, 0), Linear(0, y0, Hex(0xa8c8e0), 0, mid, Hex(0xf0d0b0)));
  c.FillShape(RoundRect(x0 + m, mid, x1 - m, y1 - m, 0), Linear(0, mid, Hex(0x3a6a8a), 0, y1, Hex(0x1e3a50)));
  const float sx = (x0 + x1) / 2;
  c.FillShape(Polygon({sx, y0 + m + 4, sx + 10, mid - 2, sx - 2, mid - 2}), Solid(Hex(0xfff4e0)));
  c.FillShape(Capsule(sx - 12, mid + 1, sx + 14, mid + 1, 2), Solid(Hex(0x4a2a16)));
  c.FillShape(Subtract(RoundRect(x0 + m, y0 + m, x1 - m, y1 - m, 0), RoundRect(x0 + m + 2, y0 + m + 2, x1 - m, y1 - m, 0)),
              Solid(Hex(0, 0.35f)));
}

// A round rug on the boards, its border woven in a second colour.
void Rug(Canvas& c, float cx, float cy, float rx, float ry, uint32_t field, uint32_t border) {
  c.FillShape(Ellipse(cx, cy, rx, ry), Solid(Hex(border)), 1.5f);
  c.FillShape(Ellipse(cx, cy, rx - 8, ry - 4), [=](float x, float y) {
    return Shade(Hex(field), 0.9f + 0.2f * Fbm(x / 6, y / 3, 31, 2));
  }, 1.5f);
  c.FillShape(Subtract(Ellipse(cx, cy, rx * 0.6f, ry * 0.6f), Ellipse(cx, cy, rx * 0.6f - 3, ry * 0.6f - 2)),
              Solid(Hex(border, 0.8f)));
}

// A chair turned three-quarters toward the room: its back a solid splat between two posts
// that run down to the back legs, a seat before it on two front legs.
void Chair(Canvas& c, float x, float floor, float s) {
  const Rgba wood = Hex(0x6a3a1e);
  for (float side : {-1.0f, 1.0f})  // the back posts, down to the floor as the back legs
    Inked(c,
          RoundRect(x + side * s * 0.32f - 3, floor - s * 1.5f, x + side * s * 0.32f + 3,
                    floor - s * 0.06f, 2),
          Linear(x - s * 0.4f, 0, Shade(wood, 1.1f), x + s * 0.4f, 0, Shade(wood, 0.7f)), 1.2f);
  Inked(c, RoundRect(x - s * 0.32f, floor - s * 1.5f, x + s * 0.32f, floor - s * 1.36f, 3),
        Solid(Shade(wood, 1.15f)), 1.2f);
  Inked(c, RoundRect(x - s * 0.22f, floor - s * 1.34f, x + s * 0.22f, floor - s * 0.86f, 4),
        Linear(0, floor - s * 1.34f, Shade(wood, 1.25f), 0, floor - s * 0.86f, Shade(wood, 0.8f)),
        1.2f);
  Inked(c, RoundRect(x - s * 0.32f, floor - s * 0.9f, x + s * 0.32f, floor - s * 0.84f, 2),
        Solid(wood), 1);
  Inked(c,
        Polygon({x - s * 0.36f, floor - s * 0.84f, x + s * 0.36f, floor - s * 0.84f, x + s * 0.46f,
                 floor - s * 0.72f, x - s * 0.46f, floor - s * 0.72f}),
        Linear(0, floor - s * 0.84f, Shade(wood, 1.3f), 0, floor - s * 0.72f, Shade(wood, 1.0f)),
        1.2f);
  Inked(c, RoundRect(x - s * 0.46f, floor - s * 0.72f, x + s * 0.46f, floor - s * 0.66f, 1),
        Solid(Shade(wood, 0.75f)), 1.2f);
  for (float side : {-1.0f, 1.0f})  // the front legs
    Inked(c,
          RoundRect(x + side * s * 0.4f - 3, floor - s * 0.66f, x + side * s * 0.4f + 3, floor, 2),
          Linear(x - s * 0.46f, 0, Shade(wood, 1.1f), x + s * 0.46f, 0, Shade(wood, 0.65f)), 1.2f);
}

// A potted plant: a clay pot and leaves in three greens.
void Plant(Canvas& c, float x, float floor, float s) {
  for (int k = 0; k < 9; ++k) {
    const float a = -2.6f + k * 0.33f;
    const float tx = x + std::cos(a) * s * 0.9f, ty = floor - s * 0.9f + std::sin(a) * s * 0.8f;
    Inked(c, Capsule(x, floor - s * 0.7f, tx, ty, s * 0.09f), Solid(Hex(k % 3 == 0 ? 0x3a7a3a : k % 3 == 1 ? 0x5a9a4a : 0x2a5a2e)), 1);
  }
  Inked(c, Polygon({x - s * 0.35f, floor - s * 0.7f, x + s * 0.35f, floor - s * 0.7f, x + s * 0.26f, floor, x - s * 0.26f, floor}),
        Linear(x - s * 0.35f, 0, Hex(0xd8804a), x + s * 0.35f, 0, Hex(0x8a4020)), 1.2f);
}

// The ferry: a clinker hull with its strakes, a rail, a little wheelhouse at the stern.
void Ferry(Canvas& c, float x0, float x1, float deck, float keel) {
  const Shape hull = Polygon({x0, deck, x1, deck - 8, x1 - (x1 - x0) * 0.1f, keel, x0 + (x1 - x0) * 0.07f, keel});
  Inked(c, hull, Linear(0, deck, Hex(0x9a6a3a), 0, keel, Hex(0x3a200e)), 2);
  for (int k = 1; k < 4; ++k) {
    const float y = deck + (keel - deck) * k / 4;
    c.FillShape(Intersect(hull, Capsule(x0, y - 2, x1, y - 6, 1.2f)), Solid(Hex(0x2a1408, 0.5f)));
    c.FillShape(Intersect(hull, Capsule(x0, y, x1, y - 4, 0.8f)), Solid(Hex(0xffe0b0, 0.25f)));
  }
  c.FillShape(Intersect(hull, RoundRect(x0, keel - 10, x1, keel + 2, 0)), Solid(Hex(0xb02a1a, 0.8f)));
  Inked(c, Capsule(x0 + 4, deck - 16, x1 - 6, deck - 22, 2), Solid(Hex(0xe8dcc0)), 1.2f);
  for (int k = 0; k < 9; ++k) {
    const float px = x0 + 8 + k * (x1 - x0 - 20) / 8;
    Inked(c, Capsule(px, deck - 18 - k * 0.7f, px, deck - 2 - k * 0.9f, 1.3f), Solid(Hex(0xe8dcc0)), 1);
  }
  // The wheelhouse, its window lit.
  const float wx = x1 - (x1 - x0) * 0.28f;
  Inked(c, RoundRect(wx, deck - 78, wx + 70, deck - 6, 3), Linear(wx, 0, Hex(0xf4ecd8), wx + 70, 0, Hex(0xb8ac98)), 1.5f);
  Inked(c, Polygon({wx - 8, deck - 78, wx + 78, deck - 78, wx + 70, deck - 90, wx, deck - 90}), Solid(Hex(0x8a2a1e)), 1.5f);
  Inked(c, RoundRect(wx + 12, deck - 66, wx + 58, deck - 42, 2), Solid(Hex(0xffd880)), 1.2f);
  c.FillShape(Capsule(wx + 35, deck - 66, wx + 35, deck - 42, 1.2f), Solid(Hex(0x5a3420)));
  Inked(c, Capsule(wx + 54, deck - 90, wx + 54, deck - 118, 5), Solid(Hex(0x2a2a30)), 1.2f);
  c.FillShape(Capsule(wx + 54, deck - 116, wx + 54, deck - 112, 5.2f), Solid(Hex(0xb02a1a)));
  for (int k = 0; k < 3; ++k)
    c.FillShape(Circle(wx + 60 + k * 12, deck - 126 - k * 9, 6 + k * 2.5f), Solid(Hex(0xf0eef0, 0.45f - k * 0.1f)), 4);
}

// The match of case 1: Odile shows Bastien her lamp, Bastien on his ferry, the two at one
// tea table.
void DrawMatchPanel(Canvas& c, int panel, float w, float h) {
  if (panel == 1) {  // the atelier at dusk: Odile lifts the lamp she made, Bastien comes to see
    Room(c, w, h, h * 0.78f, 0xd8a868);
    Window(c, w * 0.64f, h * 0.12f, w * 0.9f, h * 0.5f, 0xf7b26b, 0x9c4f6b);
    Inked(c, RoundRect(w * 0.04f, h * 0.36f, w * 0.34f, h * 0.38f, 1), Solid(Hex(0x5a3420)));
    for (int k = 0; k < 4; ++k)  // her lanterns on the shelf
      HandLamp(c, w * 0.07f + k * 40.f, h * 0.36f - 26, 11);
    Inked(c, RoundRect(w * 0.02f, h * 0.62f, w * 0.3f, h * 0.66f, 3), Solid(Hex(0x7b4a2a)));
    Inked(c, RoundRect(w * 0.04f, h * 0.66f, w * 0.06f, h * 0.8f, 1), Solid(Hex(0x5a3420)));
    Inked(c, RoundRect(w * 0.26f, h * 0.66f, w * 0.28f, h * 0.8f, 1), Solid(Hex(0x5a3420)));
    // The lamp's warmth on the two faces, then the two of them turned to each other.
    Glow(c, w * 0.52f, h * 0.3f, 230, 0xffd880, 0.55f);
    PaintFigure(
        c, Figure{Who::kBastien, w * 0.7f, h * 0.93f, h * 0.74f, -1, Reach::kHold, Reach::kDown});
    float hx = 0, hy = 0;
    PaintFigure(c, Figure{Who::kOdile, w * 0.42f, h * 0.93f, h * 0.7f, 1, Reach::kUp, Reach::kDown}, &hx, &hy);
    HandLamp(c, hx, hy - 10, 28);
  } else if (panel == 2) {  // the ferry on the evening water, Bastien at the tiller
    c.Fill(Linear(0, 0, Hex(0x9fd3e8), 0, h * 0.6f, Hex(0xf7c6a0)));
    c.FillShape(Circle(w * 0.18f, h * 0.42f, 30), Solid(Hex(0xfff0c0, 0.9f)), 10);
    for (int k = 0; k < 6; ++k) {  // the quay's windows lit across the water
      const float qx = w * 0.52f + k * 42.f;
      Inked(c, Polygon({qx - 3, h * 0.38f - (k % 3) * 14.f, qx + 18, h * 0.3f - (k % 3) * 14.f, qx + 39,
                        h * 0.38f - (k % 3) * 14.f}),
            Solid(k % 2 ? Hex(0x8a3a2a) : Hex(0x4a4a5a)), 1.2f);
      Inked(c, RoundRect(qx, h * 0.38f - (k % 3) * 14.f, qx + 36, h * 0.6f, 2), Solid(Hex(0x6a5a6a)), 1.2f);
      c.FillShape(RoundRect(qx + 12, h * 0.45f - (k % 3) * 14.f, qx + 22, h * 0.5f - (k % 3) * 14.f, 1), Solid(Hex(0xffd860)));
    }
    c.FillShape(RoundRect(-2, h * 0.6f, w + 2, h + 2, 0), [=](float x, float y) {
      const float n = Fbm(x / 50, y / 6, 23, 3);
      return Shade(Mix(Hex(0x4a8ab0), Hex(0x24506f), (y - h * 0.6f) / (h * 0.4f)), 0.9f + 0.2f * n);
    });
    float hx = 0, hy = 0;
    PaintFigure(c, Figure{Who::kBastien, w * 0.42f, h * 0.74f, h * 0.56f, -1, Reach::kForward, Reach::kDown}, &hx, &hy);
    Ferry(c, w * 0.12f, w * 0.86f, h * 0.72f, h * 0.86f);
    Inked(c, Capsule(w * 0.2f, h * 0.7f, w * 0.2f, h * 0.5f, 2.5f), Solid(Hex(0x3b2a20)));
    HandLamp(c, w * 0.2f, h * 0.44f, 14);
    // The lamp's light and the quay's windows trembling on the water.
    for (int k = 0; k < 6; ++k)
      c.FillShape(Capsule(w * 0.2f - 10 + (k % 2) * 8, h * 0.88f + k * 6, w * 0.2f + 10 + (k % 2) * 8, h * 0.88f + k * 6, 1.4f),
                  Solid(Hex(0xffd860, 0.55f - k * 0.07f)));
    Inked(c, Capsule(hx, hy, w * 0.3f, h * 0.7f, 2.5f), Solid(Hex(0x7b4a2a)));  // the tiller
    for (int k = 0; k < 8; ++k)
      c.FillShape(Capsule(k * 80.f + 10, h * 0.88f + (k % 2) * 14.f, k * 80.f + 50, h * 0.88f + (k % 2) * 14.f, 1.5f),
                  Solid(Hex(0xffffff, 0.5f)));
  } else {  // the tea table under one lamp, and a whole heart above them
    Room(c, w, h, h * 0.8f, 0xe0b0b8);
    Window(c, w * 0.06f, h * 0.14f, w * 0.22f, h * 0.5f, 0x4a4a8a, 0xe08a6a);
    Curtains(c, w * 0.06f, h * 0.14f, w * 0.22f, h * 0.5f, 0x8a2a3a);
    WallPicture(c, w * 0.78f, h * 0.16f, w * 0.92f, h * 0.36f);
    Rug(c, w * 0.5f, h * 0.93f, w * 0.36f, h * 0.06f, 0xa8423a, 0xe0b060);
    Glow(c, w * 0.5f, h * 0.32f, 200, 0xfff0b0, 0.85f);
    Inked(c, Capsule(w * 0.5f, 0, w * 0.5f, h * 0.2f, 1.5f), Solid(kInk));
    Inked(c, Polygon({w * 0.43f, h * 0.3f, w * 0.57f, h * 0.3f, w * 0.53f, h * 0.2f, w * 0.47f, h * 0.2f}),
          Solid(Hex(0xe0a030)));
    c.FillShape(Ellipse(w * 0.5f, h * 0.31f, 18, 5), Solid(Hex(0xfff6c0)));
    PaintFigure(c, Figure{Who::kOdile, w * 0.27f, h * 0.97f, h * 0.62f, 1, Reach::kForward, Reach::kDown});
    PaintFigure(c, Figure{Who::kBastien, w * 0.73f, h * 0.97f, h * 0.66f, -1, Reach::kForward, Reach::kDown});
    Table(c, w * 0.3f, w * 0.7f, h * 0.66f, h * 0.9f);
    TeaCup(c, w * 0.41f, h * 0.645f, 26, 0xd9534f);
    TeaCup(c, w * 0.59f, h * 0.645f, 26, 0x3a78c8);
    Inked(c, Heart(w * 0.5f, h * 0.46f, 70), Radial(w * 0.47f, h * 0.42f, 60, Hex(0xff6a7a), Hex(0xc0203a)), 2.2f);
    c.FillShape(Ellipse(w * 0.47f, h * 0.42f, 8, 5), Solid(Hex(0xffffff, 0.6f)), 3);
  }
}

// The end of the story: the diary and the aunt's note on the morning table; the aunt home
// again, pouring tea under Odile's lamp; the open door at night and the two walking by
// the harbour.
void DrawFinalPanel(Canvas& c, int panel, float w, float h) {
  if (panel == 1) {
    Room(c, w, h, h * 0.8f, 0xf0d8a0);
    Window(c, w * 0.55f, h * 0.1f, w * 0.88f, h * 0.55f, 0xfff2c0, 0xf6b26b);
    Curtains(c, w * 0.55f, h * 0.1f, w * 0.88f, h * 0.55f, 0x4a6a8a);
    // The morning's light from the window on the floor, then what stands in it.
    c.FillShape(Polygon({w * 0.55f, h * 0.55f, w * 0.88f, h * 0.55f, w * 0.7f, h * 0.95f, w * 0.25f, h * 0.95f}),
                Solid(Hex(0xfff6d0, 0.35f)), 6);
    Plant(c, w * 0.93f, h * 0.86f, 60);
    Chair(c, w * 0.68f, h * 0.9f, 60);
    Table(c, w * 0.12f, w * 0.62f, h * 0.64f, h * 0.92f);
    // The diary, shut, its ribbon out; the aunt's folded note upon it.
    Inked(c, RoundRect(w * 0.2f, h * 0.52f, w * 0.42f, h * 0.64f, 4), Linear(0, h * 0.52f, Hex(0x8c2418), 0, h * 0.64f, Hex(0x5a140c)));
    c.FillShape(RoundRect(w * 0.2f + 6, h * 0.6f, w * 0.42f - 4, h * 0.63f, 1), Solid(Hex(0xf3e6c6)));
    Inked(c, Polygon({w * 0.29f, h * 0.64f, w * 0.31f, h * 0.64f, w * 0.305f, h * 0.71f, w * 0.297f, h * 0.69f}), Solid(Hex(0x9c1c2c)), 1);
    Inked(c, Polygon({w * 0.26f, h * 0.5f, w * 0.38f, h * 0.47f, w * 0.4f, h * 0.53f, w * 0.28f, h * 0.56f}), Solid(Hex(0xfbf4dc)), 1.2f);
    c.FillShape(Circle(w * 0.33f, h * 0.515f, 5), Solid(Hex(0xb02a1a)));
    TeaCup(c, w * 0.5f, h * 0.62f, 16, 0xd9534f);
  } else if (panel == 2) {
    Room(c, w, h, h * 0.8f, 0xd8b0c8);
    WallPicture(c, w * 0.42f, h * 0.14f, w * 0.58f, h * 0.36f);
    Window(c, w * 0.06f, h * 0.12f, w * 0.2f, h * 0.46f, 0xa8c8e0, 0xf0d0b0);
    Curtains(c, w * 0.06f, h * 0.12f, w * 0.2f, h * 0.46f, 0x5a3a5a);
    Rug(c, w * 0.55f, h * 0.94f, w * 0.34f, h * 0.05f, 0x4a6a5a, 0xd8b060);
    Glow(c, w * 0.7f, h * 0.35f, 130, 0xffe0a0, 0.6f);
    Inked(c, Capsule(w * 0.7f, h * 0.36f, w * 0.7f, h * 0.63f, 2.5f), Solid(Hex(0xb08a40)));
    Inked(c, Ellipse(w * 0.7f, h * 0.64f, 22, 6), Solid(Hex(0xb08a40)));
    HandLamp(c, w * 0.7f, h * 0.28f, 22);
    float hx = 0, hy = 0;
    PaintFigure(c, Figure{Who::kOdile, w * 0.86f, h * 0.96f, h * 0.6f, -1, Reach::kHold, Reach::kDown});
    PaintFigure(c, Figure{Who::kYsolde, w * 0.3f, h * 0.96f, h * 0.64f, 1, Reach::kForward, Reach::kDown}, &hx, &hy);
    Table(c, w * 0.3f, w * 0.8f, h * 0.66f, h * 0.9f);
    // Her teapot pouring into the second cup.
    Inked(c, Subtract(Circle(hx + 2, hy + 6, 12), Circle(hx + 2, hy + 6, 7)), Solid(Hex(0xf4f1ea)));
    Inked(c, Capsule(hx + 44, hy + 4, hx + 60, hy - 8, 3), Solid(Hex(0xf4f1ea)));
    Inked(c, Ellipse(hx + 26, hy + 6, 24, 18), Linear(hx, 0, Hex(0xffffff), hx + 50, 0, Hex(0xc8d0e0)));
    Inked(c, Ellipse(hx + 26, hy - 11, 12, 4), Solid(Hex(0xe8e4dc)), 1.2f);
    Inked(c, Circle(hx + 26, hy - 16, 3.5f), Solid(Hex(0x3a78c8)), 1.2f);
    c.FillShape(Capsule(hx + 12, hy + 8, hx + 40, hy + 8, 2.5f), Solid(Hex(0x3a78c8)));
    c.FillShape(Capsule(hx + 61, hy - 6, w * 0.53f, h * 0.6f, 1.6f), Solid(Hex(0x9a5a20)));
    TeaCup(c, w * 0.53f, h * 0.655f, 24, 0xe0a030);
    TeaCup(c, w * 0.64f, h * 0.655f, 24, 0x3a78c8);
  } else {
    c.Fill(Linear(0, 0, Hex(0x1e1840), 0, h * 0.7f, Hex(0x4a3a7a)));
    c.FillShape(Circle(w * 0.82f, h * 0.18f, 28), Solid(Hex(0xfdf6d8)));
    Glow(c, w * 0.82f, h * 0.18f, 60, 0xfdf6d8, 0.3f);
    for (int k = 0; k < 24; ++k)
      c.FillShape(Circle(std::fmod(k * 97.f, w), std::fmod(k * 53.f, h * 0.5f), 1.4f), Solid(Hex(0xffffff, 0.8f)));
    c.FillShape(RoundRect(-2, h * 0.72f, w + 2, h + 2, 0), Solid(Hex(0x24304a)));
    // The aunt's house with its door open on the warm parlour; the lighthouse far off.
    Lighthouse(c, w * 0.9f, h * 0.72f, h * 0.42f, -1);
    NightHouse(c, w * 0.05f, w * 0.4f, h * 0.4f, h * 0.78f);
    // Odile and Bastien, hand in hand, and the heart between them.
    PaintFigure(c, Figure{Who::kBastien, w * 0.69f, h * 0.93f, h * 0.5f, -1, Reach::kDown, Reach::kDown});
    PaintFigure(c, Figure{Who::kOdile, w * 0.58f, h * 0.93f, h * 0.46f, 1, Reach::kForward, Reach::kDown});
    Inked(c, Heart(w * 0.635f, h * 0.3f, 40), Radial(w * 0.62f, h * 0.28f, 36, Hex(0xff6a7a), Hex(0xc0203a)), 2);
  }
}

}  // namespace

Canvas GullPicture(const AssetArgs& args) {
  const int fw = args.Int("w", 64, 16, 512), fh = args.Int("h", 48, 12, 512);
  const int frames = args.Int("frames", 4, 1, 32);
  const std::string style = args.Choice("style", {"idle", "flap", "look"});
  Canvas c(fw * frames, fh);
  for (int i = 0; i < frames; ++i) {
    const float phase = static_cast<float>(i) / frames;
    const float x = static_cast<float>(i * fw);
    if (style == "idle")
      DrawGull(c, x, 0, fw, fh, std::sin(phase * 2 * kPi) * 1.5f, 0, 1);
    else if (style == "flap")
      DrawGull(c, x, 0, fw, fh, 4 + std::sin(phase * 2 * kPi) * 3,
               0.5f + 0.5f * std::sin(phase * 2 * kPi), 1);
    else
      DrawGull(c, x, 0, fw, fh, 0, 0, phase < 0.5f ? 1 : -1);
  }
  return c;
}

// One panel, framed: ink outline inside a paper margin.
Canvas ComicPanel(int width, int height, int panel, bool match) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (match)
    DrawMatchPanel(c, panel, w, h);
  else
    DrawFinalPanel(c, panel, w, h);
  // The light of a painting: warm from the upper left, the corners sunk in shade.
  c.FillShape(RoundRect(-2, -2, w + 2, h + 2, 0), [=](float x, float y) {
    const float d = std::hypot((x - w * 0.35f) / w, (y - h * 0.3f) / h);
    return d < 0.45f ? Hex(0xfff0c8, 0.12f * (1 - d / 0.45f)) : Hex(0x140a04, std::min(0.4f, (d - 0.45f) * 0.9f));
  });
  // A gilt frame in a paper margin, like the portraits'.
  const Shape inside = RoundRect(12, 12, w - 12, h - 12, 3);
  c.FillShape(Subtract(RoundRect(-1, -1, w + 1, h + 1, 0), Grow(inside, 6)), Solid(Hex(0xf4eddc)));
  c.FillShape(Subtract(Grow(inside, 6), inside),
              Linear(0, 0, Hex(0xf0d070), w, h, Hex(0x8a5a1a)));
  c.FillShape(Subtract(Grow(inside, 2), inside), Solid(Hex(0x4a2e10)));
  return c;
}

// The end card's drawing on the diary's page: a flourish under the title, then the
// harbour at night in ink and wash: the sea, the quay with a moored boat, the lighthouse
// lit on its point. The paper shows through every wash; the edge fades into the page.
Canvas EndDrawing(int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Rgba ink = Hex(0x3a1a10);
  // The flourish: two swashes from a centre diamond, thinning to their curled ends.
  for (int side : {-1, 1}) {
    for (int i = 0; i < 60; ++i) {
      const float t = i / 60.0f, t2 = (i + 1) / 60.0f;
      auto px = [&](float u) { return w / 2 + side * (14 + u * w * 0.36f); };
      auto py = [&](float u) { return 18 + std::sin(u * kPi * 2) * 7 * (1 - u * 0.4f); };
      c.FillShape(Capsule(px(t), py(t), px(t2), py(t2), 2.2f * (1 - t) + 0.6f), Solid(ink));
    }
    const float ex = w / 2 + side * (14 + w * 0.36f), ey = 18;
    c.FillShape(Subtract(Circle(ex + side * 4, ey - 4, 5), Circle(ex + side * 3, ey - 4, 3.4f)), Solid(ink));
  }
  c.FillShape(Polygon({w / 2, 10, w / 2 + 8, 18, w / 2, 26, w / 2 - 8, 18}), Solid(ink));
  c.FillShape(Circle(w / 2, 18, 2.2f), Solid(Hex(0xf3e6c6)));
  // The picture's wash: a vignette that fades into the paper at its edges.
  const float top = 56, cx = w / 2, cy = top + (h - top) / 2, rx = w * 0.49f, ry = (h - top) * 0.49f;
  auto vignette = [=](float x, float y) {
    const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return std::clamp((1.0f - d) * 5.0f, 0.0f, 1.0f);
  };
  const float sea = top + (h - top) * 0.6f;
  c.FillShape(Ellipse(cx, cy, rx, ry), [=](float x, float y) {
    const float n = Fbm(x / 30, y / 22, 41, 3);
    const Rgba sky = Mix(Hex(0x1e2a58), Hex(0x5a6a98), std::clamp((y - top) / (sea - top), 0.0f, 1.0f));
    const Rgba water = Mix(Hex(0x2a3a60), Hex(0x141c38), std::clamp((y - sea) / (h - sea), 0.0f, 1.0f));
    return Fade(Shade(y < sea ? sky : water, 0.9f + 0.2f * n), 0.8f * vignette(x, y));
  }, 2);
  // Moon and stars.
  Glow(c, w * 0.26f, top + 50, 44, 0xfdf6d8, 0.35f);
  c.FillShape(Circle(w * 0.26f, top + 50, 17), Solid(Hex(0xfdf6d8, 0.95f)));
  c.FillShape(Circle(w * 0.26f + 6, top + 46, 14), Solid(Hex(0x2a3668, 0.25f)), 3);
  for (int k = 0; k < 18; ++k) {
    const float sx = w * 0.12f + std::fmod(k * 83.0f, w * 0.76f), sy = top + 16 + std::fmod(k * 47.0f, (sea - top) * 0.6f);
    c.FillShape(Circle(sx, sy, 1.1f), Solid(Hex(0xffffff, 0.8f * vignette(sx, sy))));
  }
  // The headland and the lighthouse on it, its beam over the water.
  const float hx = w * 0.74f;
  Inked(c, BelowCurve([=](float x) { return sea - 26 * std::exp(-std::pow((x - hx) / (w * 0.13f), 2.0f)) + 4; }, w * 0.5f, w * 0.98f, sea + 10),
        Linear(0, sea - 30, Hex(0x3a3430), 0, sea + 10, Hex(0x1a1614)), 1.2f);
  Lighthouse(c, hx, sea - 22, (sea - top) * 0.78f, -1);
  // Reflections: the lamp's light broken on the water, in short ink strokes.
  for (int k = 0; k < 9; ++k) {
    const float ry2 = sea + 10 + k * 9, half = 14 - k * 1.2f;
    c.FillShape(Capsule(hx - half - k * 6, ry2, hx + half - k * 6, ry2, 1.3f), Solid(Hex(0xffe9a0, 0.55f * vignette(hx, ry2))));
  }
  // The quay on the left, stone blocks; a boat moored alongside with its mast.
  const float qy = sea - 6;
  Inked(c, RoundRect(w * 0.04f, qy, w * 0.38f, sea + 26, 1), Linear(0, qy, Hex(0x6a5a4a), 0, sea + 26, Hex(0x3a3028)), 1.2f);
  for (int k = 1; k < 5; ++k)
    c.FillShape(Capsule(w * 0.04f + k * w * 0.068f, qy + 2, w * 0.04f + k * w * 0.068f, sea + 24, 0.7f), Solid(Hex(0x1a1410, 0.7f)));
  c.FillShape(Capsule(w * 0.05f, qy + 14, w * 0.37f, qy + 14, 0.7f), Solid(Hex(0x1a1410, 0.7f)));
  const float bx = w * 0.48f, by = sea + 24;
  Inked(c, Polygon({bx - 36, by - 14, bx + 38, by - 14, bx + 26, by, bx - 28, by}),
        Linear(0, by - 14, Hex(0x8a3a24), 0, by, Hex(0x4a1c10)), 1.2f);
  c.FillShape(Capsule(bx - 36, by - 12, bx + 38, by - 12, 1), Solid(Hex(0xe8d8b0)));
  c.FillShape(Capsule(bx - 4, by - 14, bx - 4, by - 70, 1.3f), Solid(ink));
  Inked(c, Polygon({bx - 2, by - 66, bx + 24, by - 22, bx - 2, by - 20}), Solid(Hex(0xe8dcc0)), 1);
  c.FillShape(Capsule(bx - 34, by - 12, w * 0.36f, qy + 4, 0.6f), Solid(ink));
  // A small lamp on the quay's end, lit.
  Glow(c, w * 0.34f, qy - 16, 20, 0xffd080, 0.6f);
  c.FillShape(Capsule(w * 0.34f, qy, w * 0.34f, qy - 14, 1.2f), Solid(ink));
  Inked(c, RoundRect(w * 0.34f - 4, qy - 22, w * 0.34f + 4, qy - 13, 1.5f), Solid(Hex(0xffe0a0)), 1);
  // Gentle swell lines across the water.
  for (int k = 0; k < 10; ++k) {
    const float sx = w * 0.1f + std::fmod(k * 71.0f, w * 0.8f), sy = sea + 30 + std::fmod(k * 29.0f, (h - sea) * 0.6f);
    c.FillShape(Capsule(sx, sy, sx + 18, sy, 0.8f), Solid(Hex(0xc8d4f0, 0.45f * vignette(sx, sy))));
  }
  return c;
}

// The panels of a comic: "panel=N" alone, or "panels=N" as a strip, one under the other.
Canvas ComicPicture(const AssetArgs& args) {
  const int w = args.Int("w", 600, 64, 2048), h = args.Int("h", 400, 64, 2048);
  const std::string story = args.Choice("story", {"final", "match", "end"});
  if (story == "end") return EndDrawing(w, h);
  const bool match = story == "match";
  if (args.Has("panels")) {
    const int panels = args.Int("panels", 3, 1, 3);
    Canvas strip(w, h * panels);
    for (int i = 0; i < panels; ++i) strip.Draw(ComicPanel(w, h, i + 1, match), 0, h * i);
    return strip;
  }
  return ComicPanel(w, h, args.Int("panel", 1, 1, 3), match);
}

}  // namespace assetgen
