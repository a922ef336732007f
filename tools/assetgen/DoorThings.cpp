// The things of a room that open its close-ups ("thing="): a wall cupboard, a small chest,
// an easel, a crate, a keg, a sweet tray and a sign board, each drawn where it stands in its
// place, in three frames side by side, each 48 pixels wide (the scene's close-ups turn a
// door to another frame by moving its picture 48 pixels at a time): the thing as found, the
// thing once its game is solved (opened, filled, finished) with a small green tick, and the
// same once its game was skipped, a grey mark in the tick's place.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ItemParts.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

using item::Hex;
using item::Rect;

constexpr float kFrame = 48;

void Tick(Canvas& c, float x, float y) {
  c.FillShape(Circle(x, y, 7), Solid(Hex(0x10300c, 0.85f)), 1);
  const Shape tick = Union(Capsule(x - 4, y, x - 1, y + 3, 1.3f), Capsule(x - 1, y + 3, x + 4, y - 3, 1.3f));
  c.FillShape(tick, Solid(Hex(0x6ee05a)));
}

void Shadow(Canvas& c, float x0, float x1, float y) {
  c.FillShape(Ellipse((x0 + x1) / 2 + 3, y, (x1 - x0) / 2 + 2, 3), Solid(Hex(0x000000, 0.35f)), 3);
}

// A wall cupboard: a carcass with a cornice and two doors; open, cups on its shelf.
void Cupboard(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float t = 4, b = h - 2;
  item::Lit(c, Rect(x + 2, t, x + 46, t + 6), Shade(wood, 1.15f), 2);
  item::Lit(c, Rect(x + 5, t + 6, x + 43, b), Shade(wood, 0.85f), 2);
  if (!done) {
    for (float dx : {6.0f, 24.5f}) {
      item::Lit(c, Rect(x + dx, t + 9, x + dx + 17.5f, b - 3), wood, 2);
      c.FillShape(Subtract(Rect(x + dx + 3, t + 13, x + dx + 14.5f, b - 7), Rect(x + dx + 4, t + 14, x + dx + 13.5f, b - 8)),
                  Solid(Hex(0x000000, 0.3f)));
    }
    for (float kx : {21.0f, 27.0f}) c.FillShape(Circle(x + kx, h / 2 + 2, 1.6f), Solid(Hex(0xe0c070)));
    return;
  }
  c.FillShape(Rect(x + 8, t + 9, x + 40, b - 3), Solid(Hex(0x2a1a10)));
  c.FillShape(Rect(x + 8, h * 0.55f, x + 40, h * 0.55f + 2), Solid(Shade(wood, 1.1f)));
  for (float cx : {16.0f, 32.0f}) {
    item::Lit(c, RoundRect(x + cx - 5, h * 0.55f - 9, x + cx + 5, h * 0.55f, 2), Hex(0xe8e0d0), 1.5f);
    item::Lit(c, RoundRect(x + cx - 5, b - 12, x + cx + 5, b - 4, 2), Hex(0x7a9ac0), 1.5f);
  }
  // The doors swung out, seen edge on.
  item::Lit(c, Polygon({x + 1, t + 8, x + 7, t + 10, x + 7, b - 2, x + 1, b}), Shade(wood, 1.1f), 1);
  item::Lit(c, Polygon({x + 41, t + 10, x + 47, t + 8, x + 47, b, x + 41, b - 2}), Shade(wood, 0.9f), 1);
  Tick(c, x + 40, t + 14);
}

// A small chest with a domed lid and brass bands; open, the harbour picture's pieces in it.
void Chest(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float top = h * 0.42f, b = h - 3;
  Shadow(c, x + 4, x + 44, b);
  item::Turned(c, Rect(x + 4, top, x + 44, b), wood, x + 4, x + 44);
  for (float bx : {10.0f, 38.0f}) c.FillShape(Rect(x + bx - 1.5f, top, x + bx + 1.5f, b), Solid(Hex(0xc8a050)));
  c.FillShape(RoundRect(x + 21, top + 3, x + 27, top + 10, 1), Solid(Hex(0xd8b060)));
  if (!done) {
    const Shape lid = Union(Ellipse(x + 24, top, 21, h * 0.2f), Rect(x + 3, top - 1, x + 45, top + 2));
    c.FillShape(lid, Linear(0, top - h * 0.2f, Shade(wood, 1.3f), 0, top, Shade(wood, 0.8f)));
    for (float bx : {10.0f, 38.0f})
      c.FillShape(Intersect(lid, Rect(x + bx - 1.5f, 0, x + bx + 1.5f, top)), Solid(Hex(0xc8a050)));
    return;
  }
  item::Lit(c, Polygon({x + 4, top, x + 44, top, x + 46, top - h * 0.34f, x + 6, top - h * 0.36f}), Shade(wood, 0.7f), 1.5f);
  c.FillShape(Rect(x + 6, top + 1, x + 42, top + 5), Solid(Hex(0x20140c)));
  const Rgba sea[] = {Hex(0x3a5a8a), Hex(0xc88a5a), Hex(0x2a3a4a)};
  for (int i = 0; i < 3; ++i)
    c.FillShape(Rect(x + 8 + i * 11.0f, top - 4, x + 17 + i * 11.0f, top + 3), Solid(sea[i]));
  Tick(c, x + 40, top - 10);
}

// An easel on three legs, a canvas on its ledge; done, the moth painted on it.
void Easel(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float b = h - 3;
  Shadow(c, x + 6, x + 42, b);
  c.FillShape(Capsule(x + 24, 4, x + 24, b - 6, 1.6f), Solid(Shade(wood, 0.7f)));  // the back leg
  c.FillShape(Capsule(x + 22, 3, x + 8, b, 2), Linear(x, 0, Shade(wood, 1.2f), x + 24, 0, Shade(wood, 0.8f)));
  c.FillShape(Capsule(x + 26, 3, x + 40, b, 2), Linear(x + 24, 0, Shade(wood, 1.0f), x + 48, 0, Shade(wood, 0.6f)));
  const float ct = h * 0.12f, cb = h * 0.56f;
  c.FillShape(Rect(x + 8, cb, x + 40, cb + 3), Solid(Shade(wood, 1.1f)));  // the ledge
  c.FillShape(Offset(Rect(x + 9, ct, x + 39, cb), 2, 2), Solid(Hex(0x000000, 0.3f)), 2);
  c.FillShape(Rect(x + 9, ct, x + 39, cb), Linear(0, ct, Hex(0xf0e8d8), 0, cb, Hex(0xd0c4ac)));
  if (!done) {
    // A few strokes begun.
    c.FillShape(Capsule(x + 14, cb - 8, x + 30, cb - 12, 1.2f), Solid(Hex(0x8a9ab0, 0.7f)));
    return;
  }
  c.FillShape(Rect(x + 9, ct, x + 39, cb), Linear(0, ct, Hex(0x3a4a6a), 0, cb, Hex(0xc88a5a)));
  for (float s : {-1.0f, 1.0f}) item::Lit(c, Ellipse(x + 24 + s * 6, (ct + cb) / 2, 6, 8), Hex(0xc8a8e0), 1.5f);
  c.FillShape(Capsule(x + 24, (ct + cb) / 2 - 7, x + 24, (ct + cb) / 2 + 7, 1.2f), Solid(Hex(0x2a1a10)));
  Tick(c, x + 38, ct + 4);
}

// A crate of slats; open, its lid leant beside it and straw inside.
void Crate(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float top = h * 0.3f, b = h - 3;
  Shadow(c, x + 3, x + 45, b);
  item::Lit(c, Rect(x + 3, top, x + 45, b), wood, 2);
  for (float y = top + (b - top) / 3; y < b - 2; y += (b - top) / 3)
    c.FillShape(Rect(x + 3, y - 0.8f, x + 45, y + 0.8f), Solid(Shade(wood, 0.5f)));
  for (float bx : {5.0f, 43.0f}) c.FillShape(Rect(x + bx - 2, top, x + bx + 2, b), Solid(Shade(wood, 0.75f)));
  if (!done) {
    item::Lit(c, Rect(x + 1, top - 5, x + 47, top + 1), Shade(wood, 1.15f), 1.5f);
    return;
  }
  c.FillShape(Rect(x + 5, top - 2, x + 43, top + 3), Solid(Hex(0xe0c070)));
  for (float sx = x + 7; sx < x + 42; sx += 5)
    c.FillShape(Capsule(sx, top - 4, sx + 3, top + 1, 0.8f), Solid(Hex(0xf0d890)));
  Tick(c, x + 40, top - 6);
}

// A keg on its side-stand, hooped; done, its tap running.
void Keg(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float b = h - 3;
  Shadow(c, x + 6, x + 42, b);
  const Shape body = Union(Ellipse(x + 24, h * 0.5f, 19, h * 0.42f), Rect(x + 8, h * 0.2f, x + 40, h * 0.8f));
  c.FillShape(Intersect(body, Rect(x, 4, x + 48, b)), [=](float px, float) {
    const float u = (px - x - 5) / 38;
    return Shade(wood, 0.6f + 0.65f * std::sin(std::fmax(0.0f, std::fmin(1.0f, u)) * 3.1416f));
  });
  for (float y : {h * 0.24f, h * 0.76f})
    c.FillShape(Intersect(body, Rect(x, y - 1.5f, x + 48, y + 1.5f)), Solid(Hex(0x3a3a40)));
  c.FillShape(RoundRect(x + 21, h * 0.5f, x + 27, h * 0.5f + 6, 1), Solid(Hex(0xc8a050)));
  if (!done) return;
  c.FillShape(Capsule(x + 24, h * 0.5f + 7, x + 24, b - 2, 1), Solid(Hex(0xe8c070, 0.8f)));
  Tick(c, x + 38, 10);
}

// A tray of sweets under a glass dome; done, the dome lifted and the sweets in rows.
void SweetTray(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float b = h - 3, top = h * 0.62f;
  Shadow(c, x + 3, x + 45, b);
  item::Lit(c, Rect(x + 3, top, x + 45, b), wood, 1.5f);
  const Rgba sweets[] = {Hex(0xe05a6a), Hex(0xf4d35e), Hex(0x6ab04c), Hex(0x5b9bd5)};
  for (int i = 0; i < 6; ++i) {
    const float sx = x + 8 + i * 6.4f;
    c.FillShape(Circle(sx, top - 2.5f, 3), Radial(sx - 1, top - 3.5f, 4, Shade(sweets[i % 4], 1.3f), sweets[i % 4]));
  }
  if (!done) {
    c.FillShape(Union(Ellipse(x + 24, top, 20, h * 0.42f), Rect(x + 4, top - 1, x + 44, top)), Solid(Hex(0xd8ecf0, 0.35f)));
    c.FillShape(Ellipse(x + 17, top - h * 0.25f, 4, 7), Solid(Hex(0xffffff, 0.5f)), 2);
    c.FillShape(Circle(x + 24, top - h * 0.42f, 2.5f), Solid(Hex(0xd8c080)));
    return;
  }
  Tick(c, x + 40, top - 12);
}

// A sign board on two legs, letters chalked on it; done, a word ringed.
void SignBoard(Canvas& c, float x, float h, bool done, Rgba wood) {
  const float b = h - 3;
  Shadow(c, x + 6, x + 42, b);
  for (float lx : {10.0f, 38.0f}) c.FillShape(Capsule(x + lx, h * 0.5f, x + lx + (lx < 24 ? -3 : 3), b, 1.6f), Solid(Shade(wood, 0.7f)));
  item::Lit(c, Rect(x + 3, 3, x + 45, h * 0.66f), wood, 2);
  c.FillShape(Rect(x + 6, 6, x + 42, h * 0.66f - 3), Solid(Hex(0x24302a)));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) {
      const float lx = x + 10 + col * 7.0f, ly = 11 + row * 7.0f;
      c.FillShape(Capsule(lx, ly, lx + 2.5f, ly + 3, 0.7f), Solid(Hex(0xe8e8e0, 0.85f)));
    }
  if (!done) return;
  c.FillShape(Subtract(RoundRect(x + 7, 15, x + 41, 23, 4), RoundRect(x + 8.5f, 16.5f, x + 39.5f, 21.5f, 3)),
              Solid(Hex(0xf4d35e)));
  Tick(c, x + 40, h * 0.66f);
}

}  // namespace

Canvas WithSkippedFrame(const Canvas& twoFrames) {
  const int h = twoFrames.Height(), frame = static_cast<int>(kFrame);
  Canvas c(frame * 3, h);
  // The first two frames as they are, and the done one again as the third: drawing the
  // whole pair a second time one frame on would lay the found frame over the done one.
  c.Draw(twoFrames, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = frame; x < frame * 2; ++x) c.Blend(x + frame, y, twoFrames.Pixel(x, y), 1);
  // The done frame's tick is its one bright green: the skip's mark covers it there.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = frame; x < frame * 2; ++x) {
      const Rgba p = twoFrames.Pixel(x, y);
      if (p.a > 0.8f && p.g > 0.7f && p.g - p.r > 0.3f && p.g - p.b > 0.35f) {
        x0 = std::min(x0, static_cast<float>(x)), x1 = std::max(x1, static_cast<float>(x));
        y0 = std::min(y0, static_cast<float>(y)), y1 = std::max(y1, static_cast<float>(y));
      }
    }
  }
  const float cx = x1 < 0 ? kFrame * 3 - 9 : (x0 + x1) / 2 + kFrame + 0.5f;
  const float cy = y1 < 0 ? 9 : (y0 + y1) / 2 + 0.5f;
  c.FillShape(Circle(cx, cy, 7.5f), Solid(Hex(0x3a3a3a)), 1);
  // Two chevrons pointing on: passed by, not done by hand.
  for (float dx : {-2.5f, 1.5f}) {
    const Shape chevron = Union(Capsule(cx + dx - 1.5f, cy - 3, cx + dx + 1, cy, 0.9f),
                                Capsule(cx + dx + 1, cy, cx + dx - 1.5f, cy + 3, 0.9f));
    c.FillShape(chevron, Solid(Hex(0xd8d8d8)));
  }
  return c;
}

Canvas DoorThingPicture(const AssetArgs& args) {
  const std::string thing =
      args.Choice("thing", {"cupboard", "chest", "easel", "crate", "keg", "sweets", "sign"});
  const int h = args.Int("h", 48, 16, 256);
  const Rgba wood = args.Colour("color", Hex(0x7a5230));
  Canvas c(static_cast<int>(kFrame) * 2, h);
  const float fh = static_cast<float>(h);
  for (int f = 0; f < 2; ++f) {
    const float x = kFrame * static_cast<float>(f);
    const bool done = f == 1;
    if (thing == "cupboard") Cupboard(c, x, fh, done, wood);
    else if (thing == "chest") Chest(c, x, fh, done, wood);
    else if (thing == "easel") Easel(c, x, fh, done, wood);
    else if (thing == "crate") Crate(c, x, fh, done, wood);
    else if (thing == "keg") Keg(c, x, fh, done, wood);
    else if (thing == "sweets") SweetTray(c, x, fh, done, wood);
    else SignBoard(c, x, fh, done, wood);
  }
  return WithSkippedFrame(c);
}

}  // namespace assetgen
