#pragma once
// What the indoor places share: furniture lit from the upper left with soft shadows, and the
// clutter of shelves and tables (books, jars, bottles, boxes, spools, cloth), drawn in the
// hidden objects' own style and light so that an object among them is one thing of many.
// Each place draws two pictures: the room behind its objects ("layer=back") and what stands
// in front of them ("layer=front"), which its scene shows above them: drawn at the room's
// coordinates, then cut to the box round what it holds (the scene places the box's middle).

#include <string>

#include "tools/assetgen/Items.h"
#include "tools/assetgen/PlaceParts.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen::room {

using item::Hex;
using item::Rect;

// A soft shadow, then the shape: furniture that stands off the wall behind it.
using place::Raised;
// A plank, lit along its top edge.
void Plank(Canvas& c, float x0, float y0, float x1, float y1, Rgba wood);
// Boards running across, from y0 to y1, grain and seams.
void Boards(Canvas& c, float y0, float y1, Rgba wood, uint32_t seed);
// An item drawing standing with the middle of its foot at (cx, bottom), lit as `light`.
void Put(Canvas& c, item::Drawing draw, float cx, float bottom, int w, int h, Rgba colour,
         const std::string& light);
// Books standing on a shelf from x0 to x1, their feet on y, up to `tall` high.
void Books(Canvas& c, float x0, float x1, float y, float tall, Rng& rng);
// A book lying flat, its spine toward the room.
void LyingBook(Canvas& c, float x0, float x1, float y, float thick, Rgba cover);
// A glass jar with a lid, a bottle, a tin box.
void Jar(Canvas& c, float x, float y, float w, float h, Rgba glass);
void Bottle(Canvas& c, float x, float y, float w, float h, Rgba glass);
void Box(Canvas& c, float x0, float y0, float x1, float y1, Rgba colour);
// A pot holding brushes or tools that stick up out of it.
void BrushPot(Canvas& c, float cx, float y, float w, float h, Rgba pot, uint32_t seed);
// A cloth hanging down from a line (x0..x1 at y) by `drop`, folds along it.
void Cloth(Canvas& c, float x0, float x1, float y, float drop, Rgba colour);
// A wicker basket, its rim at y.
void Basket(Canvas& c, float cx, float y, float w, float h);
// The wall case at the right edge whose openings the close-ups' doors shut (`doors` of
// them, the scenes hang them 80 apart from y 100), in the place's wood and metal.
void DoorCase(Canvas& c, int doors, Rgba wood, Rgba metal, uint32_t seed);
// The box [x, x + w) x [y, y + h) of a picture.
Canvas Crop(const Canvas& c, int x, int y, int w, int h);
// A warm lamp's light over part of a place, and the dark of its far corners.
void Glow(Canvas& c, float cx, float cy, float r, Rgba colour, float strength);
void Vignette(Canvas& c, float cx, float cy, float reach, float darkest);

// What hangs on the atelier's walls between its shelves (AtelierWall.cpp).
void AtelierWallThings(Canvas& c);

// The indoor places (PlaceAtelier.cpp and its neighbours; the outdoor ones share PlaceParts.h).
Canvas AtelierPicture(const AssetArgs& args);
Canvas ParlourPicture(const AssetArgs& args);
Canvas CellarPicture(const AssetArgs& args);
Canvas ClockTowerPicture(const AssetArgs& args);

}  // namespace assetgen::room
