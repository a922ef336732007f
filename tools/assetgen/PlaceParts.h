#pragma once
// What the outdoor places share: furniture with soft shadows, planks, the things a market or
// a garden holds (jars, baskets, crates, fruit), and the hidden objects' own drawings used
// again as their look-alikes. The places lie in daylight from the upper left, as the objects
// do, and nothing here is outlined: a thing of the place is drawn as its objects are.

#include <string>

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Items.h"

namespace assetgen::place {

using item::Frame;
using item::Hex;
using item::Rect;

constexpr float kPi = 3.14159265f;

// A soft shadow, then the shape: a thing standing off what is behind it.
void Raised(Canvas& c, const Shape& s, const Paint& p, float drop = 6);
// A plank, lit along its top edge.
void Plank(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood);
// A hook at (x, y0) with a short cord hanging from it to y1.
void Cord(Canvas& c, float x, float y0, float y1);
// A soft contact shadow under a thing standing at (cx, base).
void Footing(Canvas& c, float cx, float base, float halfWidth, float alpha = 0.35f);
// One of the hidden objects' drawings at another size and colour, without the outline the
// picture kind "item" gives the objects themselves: what stands among the objects.
void Ware(Canvas& c, item::Drawing draw, float cx, float base, float w, float h, Rgba colour,
          float shade = 1.0f);

// The place's things, each standing on `base` about `cx` unless said otherwise.
void Jar(Canvas& c, float cx, float base, float w, float h, Rgba glass, Rgba contents);
void Bottle(Canvas& c, float cx, float base, float w, float h, Rgba glass);
void Jug(Canvas& c, float cx, float base, float w, float h, Rgba clay);
void Pot(Canvas& c, float cx, float base, float w, float h, Rgba metal);
void Tin(Canvas& c, float cx, float base, float w, float h, Rgba paint, Rgba label);
void Crate(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood);
void Basket(Canvas& c, float cx, float base, float w, float h, Rgba straw);
void Sack(Canvas& c, float cx, float base, float w, float h, Rgba cloth);
void Barrel(Canvas& c, float cx, float base, float w, float h, Rgba wood);
// A heap of round fruit filling the box x0..x1 up to `top` from `base`, drawn back to front.
void FruitHeap(Canvas& c, float x0, float x1, float base, float top, Rgba colour, float r,
               uint32_t seed);
void Starfish(Canvas& c, float cx, float cy, float r, Rgba colour, float turn);
void Float(Canvas& c, float cx, float cy, float r, Rgba glass);  // a glass float in its net
void RopeCoil(Canvas& c, float cx, float cy, float rx, float ry, Rgba rope);
void Flowers(Canvas& c, float cx, float base, float w, float h, Rgba bloom, uint32_t seed);
void Leaves(Canvas& c, const Shape& s, Rgba leaf, uint32_t seed);  // a leafy mass

// The garden's lawn lived in (GardenLawn.cpp): tufts and flowers in the grass, and the
// things lying about in one half (`left`) or the other, w x h the half.
void LawnClutter(Canvas& c, float w, float h, bool left);

// A front piece: a scenery object drawn alone ("part=" of a place), to stand before an object.
Canvas MarketPart(const std::string& part, int w, int h);
Canvas GardenPart(const std::string& part, int w, int h);

// The crowd of wares round the market's sought things (over the stalls' first wares).
void MarketWares(Canvas& c);

}  // namespace assetgen::place

namespace assetgen {
// The outdoor places, whole.
Canvas MarketPicture(const AssetArgs& args);
Canvas GardenPicture(const AssetArgs& args);
}  // namespace assetgen
