#pragma once
// The painted map of Saltmarrow Quay (Map.cpp), shared by the diary's map page and the
// town's map screen.

#include <string>

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Where a place of the story stands, in fractions of the map; false for a name it lacks.
bool MapSpot(const std::string& place, float& u, float& v);
// The town, coast, harbour and streets inside `area`; with `withPlaces` the places too.
// Without its places, plain houses stand at their spots unless `standIns` is false.
void PaintTownMap(Canvas& c, const Box& area, bool withPlaces, float placeSize = 0.13f,
                  bool standIns = true);
// A small paper scroll with rolled ends, warm when lit.
void PaintScroll(Canvas& c, float x0, float y0, float x1, float y1, bool lit);
// One place centred on (x, y): "plain", "done" (sealed) or "lit" (the current one).
void PaintMapPlace(Canvas& c, const std::string& place, float x, float y, float size,
                   const std::string& state);

Canvas MapPlacePicture(const AssetArgs& args);
Canvas TownMapPicture(const AssetArgs& args);
Canvas MapScrollPicture(const AssetArgs& args);

}  // namespace assetgen
