#pragma once
// The procedural pictures of the sample game. Each kind reads its own parameters (sizes,
// colours, a seed) and draws the same picture every time.

#include <string>
#include <vector>

#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Where fonts named by a picture ("face=") are found.
struct PictureContext {
  std::string fontDir;
};

const std::vector<std::string>& PictureKinds();
Canvas MakePicture(const std::string& kind, const AssetArgs& args, const PictureContext& context);

// The picture kinds, by file (Backgrounds.cpp, Sprites.cpp, Controls.cpp).
Canvas GradientPicture(const AssetArgs& args);
Canvas PatternPicture(const AssetArgs& args);
Canvas ShapesPicture(const AssetArgs& args);
Canvas RoomPicture(const AssetArgs& args);
Canvas NightSkyPicture(const AssetArgs& args);
Canvas LogoPicture(const AssetArgs& args, const PictureContext& context);
Canvas IconPicture(const AssetArgs& args);
Canvas OrbPicture(const AssetArgs& args);
Canvas CrystalPicture(const AssetArgs& args);
Canvas StarPicture(const AssetArgs& args);
Canvas KeyPicture(const AssetArgs& args);
Canvas CupPicture(const AssetArgs& args);
Canvas ObjectPicture(const AssetArgs& args);
Canvas DoorPicture(const AssetArgs& args);
Canvas ClockPicture(const AssetArgs& args);
Canvas PortraitPicture(const AssetArgs& args);
Canvas PipePicture(const AssetArgs& args);
Canvas StripPicture(const AssetArgs& args);
Canvas CursorPicture(const AssetArgs& args);
Canvas ButtonPicture(const AssetArgs& args);
Canvas CheckBoxPicture(const AssetArgs& args);
Canvas SliderPicture(const AssetArgs& args);
Canvas FramePicture(const AssetArgs& args);
Canvas ArrowPicture(const AssetArgs& args);
Canvas PagePicture(const AssetArgs& args, const PictureContext& context);
// Comics.cpp: a strip of gull frames in one row; a panel of the final comic.
Canvas GullPicture(const AssetArgs& args);
Canvas ComicPicture(const AssetArgs& args);
Canvas PersonPicture(const AssetArgs& args);
// Places.cpp: the scenes' places ("place=market" and so on), furnished round their objects.
Canvas PlacePicture(const AssetArgs& args);
// Items.cpp: a hidden object drawn as what it is ("item=teacup"), lit as its place.
Canvas ItemPicture(const AssetArgs& args);
// Games.cpp: a mini-game's piece or board drawn as what its game says ("piece=gear").
Canvas GamePicture(const AssetArgs& args, const PictureContext& context);

// The front screens: the harbour of Saltmarrow at dusk (Backgrounds.cpp); a soft light, round
// or a beam, a small boat and a rosette (Sprites.cpp).
Canvas HarbourPicture(const AssetArgs& args);
Canvas GlowPicture(const AssetArgs& args);
Canvas BoatPicture(const AssetArgs& args);
// A won level's rosette: pleated ribbon round a gold medal with a star, two tails below.
Canvas RosettePicture(const AssetArgs& args);
// A gift for the diary: a wrapped box with a bow and a tag.
Canvas GiftPicture(const AssetArgs& args);
// A gull in flight, a strip of one wing beat.
Canvas SeabirdPicture(const AssetArgs& args);

// DoorThings.cpp: a thing of a place that opens a close-up, as found and once its game is
// done, two frames 48 pixels wide side by side.
Canvas DoorThingPicture(const AssetArgs& args);
// Two such frames (as found, solved with its tick) and a third: solved by a skip, a grey
// mark where the tick was.
Canvas WithSkippedFrame(const Canvas& twoFrames);

// A font file: an absolute path as it is, a bare name inside the font folder.
std::string ResolveFont(const std::string& name, const PictureContext& context);

}  // namespace assetgen
