// The places of the sample game, each at the size its scene document gives it: the outdoor
// ones (PlaceMarket.cpp, PlaceGarden.cpp) and the rooms (PlaceAtelier.cpp and its
// neighbours), each drawn in files of its own; here only the choice between them.
#include "tools/assetgen/PlaceParts.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/RoomParts.h"

namespace assetgen {

Canvas PlacePicture(const AssetArgs& args) {
  const std::string place =
      args.Choice("place", {"market", "garden", "clocktower", "parlour", "cellar", "atelier"});
  if (place == "garden") return GardenPicture(args);
  if (place == "clocktower") return room::ClockTowerPicture(args);
  if (place == "parlour") return room::ParlourPicture(args);
  if (place == "cellar") return room::CellarPicture(args);
  if (place == "atelier") return room::AtelierPicture(args);
  return MarketPicture(args);
}

}  // namespace assetgen
