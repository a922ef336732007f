#pragma once
// What the mini-games' pictures share (Games.cpp draws the pieces, GamesBoards.cpp the
// boards, the frame and the pictures cut into pieces).

#include <cstdint>
#include <string>

#include "tools/assetgen/ItemParts.h"
#include "tools/assetgen/Pictures.h"

namespace assetgen::game {

struct Args {
  float w = 80, h = 80;
  Rgba colour;
  std::string label, face, sides;
  bool water = false;
  int count = 0;
  int pitch = 0;  // a gear's pitch radius in pixels, 0: the picture's
  uint32_t seed = 1;
};

Shape Rect(float x0, float y0, float x1, float y1);
// A bell's flaring sides about x = cx, from `top` down `span` (both fractions of h): its
// half-width grows from `waist` by up to `flare` (fractions of w), steeper with `power`.
Shape BellSides(float cx, float w, float h, float top, float span, float waist, float flare,
                float power);
void Shadow(Canvas& c, const Shape& s, float dx, float dy, float blur, float alpha);
// A dark line `width` pixels wide round whatever `art` holds.
Canvas Outlined(const Canvas& art, Rgba ink, float width);
// The art over its own soft shadow, moved by (dx, dy), with a thin line round it.
Canvas Lifted(const Canvas& art, float dx, float dy, float alpha);
// Text centred on (cx, cy) with a one-pixel shadow.
void Text(Canvas& c, const std::string& face, int size, const std::string& text, float cx, float cy,
          Rgba colour, Rgba shadow);

// The boards by place, the frame round a close-up and the pictures cut into pieces.
inline constexpr const char* kBoards[] = {"board_atelier", "board_market", "board_clock",
                                          "board_parlour", "board_cellar", "board_window", "board_map", "board_sewing", "board_table", "board_easel", "frame",
                                          "harbour", "clock_face", "plate"};
void DrawBoard(Canvas& c, const std::string& name, const Args& a);

// The clock tower's and the parlour's pieces of GamesTowerParlour.cpp.
void Beam(Canvas& c, const Args& a);
void Shears(Canvas& c, const Args& a);
void Reels(Canvas& c, const Args& a);
void Halo(Canvas& c, const Args& a);

// The stacking game's things of GamesShort.cpp.
void StackBox(Canvas& c, const Args& a);
void StackJar(Canvas& c, const Args& a);
void StackCup(Canvas& c, const Args& a);
void StackBell(Canvas& c, const Args& a);
// ... and the ring game's rods and the plaques over the short games' boards.
void LinkRod(Canvas& c, const Args& a);
void Plaque(Canvas& c, const Args& a);

// The gears' shaft that carries the hands, of GamesBoards2.cpp.
void HandsShaft(Canvas& c, const Args& a);
// The jigsaw's frame bed with its cells scored in, and below it the glow of its rim.
void JigsawBed(Canvas& c, const Args& a);
// The match-three's velvet-lined tray, a hollow for each cell.
void JewelTray(Canvas& c, const Args& a);

// The last pieces of GamesLast.cpp: the cellar map's vaults and the ends of its walk (drawn
// on the map board), the gem lines' grid, the match-three's store cover, the untangle
// game's pinboard and its drawing pins.
void MapVaults(Canvas& c, uint32_t seed);
void MapEnds(Canvas& c);
void GemGrid(Canvas& c, const Args& a);
void Pinboard(Canvas& c, const Args& a);
void CordPin(Canvas& c, const Args& a);

}  // namespace assetgen::game
