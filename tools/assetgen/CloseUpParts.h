#pragma once
// What the close-ups share: each is the thing a player opened, seen from near, filling the
// whole view (600 x 440); its game lies on the middle 560 x 400 (from 20, 20), so the
// floor of a box, the back of a cabinet or the face of a dial stays calm there and the
// thing's own rim, walls and fittings stand round it.

#include <cstdint>

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen::closeup {

constexpr float kW = 600, kH = 440;
// The part the game's board covers.
constexpr float kBoardX = 20, kBoardY = 20;

// Wood whose grain runs across (along x) or down (along y).
Paint Grain(Rgba wood, bool down, uint32_t seed);
// Cloth: a soft weave with a little nap.
Paint Cloth(Rgba colour, uint32_t seed);
// Loose straw lying every way over darker straw.
Paint Straw(uint32_t seed);

// An open box seen from above: its rim `rim` wide round the view, its walls falling
// `depth` inward to the floor, lit from the upper left (the top and left walls in shade),
// the floor painted by `floor` with the walls' shadow along its top and left.
void OpenBox(Canvas& c, Rgba wood, float rim, float depth, const Paint& floor, uint32_t seed);
// The inside of a cabinet: side walls and ceiling in perspective round its back, `inset`
// deep, the back painted by `back`; its doors swung open show their edges at the sides.
void CabinetInside(Canvas& c, Rgba wood, float inset, const Paint& back, uint32_t seed);
// A shelf board across the cabinet's back with its front edge, standing on y.
void Shelf(Canvas& c, float x0, float x1, float y, Rgba wood);

// A screw head, a brass corner bracket (at one corner of the box x0, y0, x1, y1; sx and sy
// the direction inward) and a hinge.
void Screw(Canvas& c, float x, float y, float r, Rgba metal);
void CornerBracket(Canvas& c, float x, float y, float sx, float sy, float size, Rgba metal);
// A game board of the place's boards (game::DrawBoard) where the game lies.
void BoardInside(Canvas& c, const char* board, uint32_t seed);

}  // namespace assetgen::closeup

namespace assetgen {
// CloseUps.cpp: "closeup" pictures, the thing named by "thing=" from near.
Canvas CloseUpPicture(const AssetArgs& args);
}  // namespace assetgen
