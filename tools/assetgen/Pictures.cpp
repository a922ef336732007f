/*
 * Maps each picture kind's name to the function that draws it, and dispatches a request by that
 * name. One static table holds every pair; the list of names and the lookup both read it, so the
 * names come out in the table's order. Drawers that need no context are wrapped to share the
 * two-argument signature. Font names given to pictures are turned into paths against the context's
 * font folder.
 */
#include "tools/assetgen/Pictures.h"

#include <functional>

#include "tools/assetgen/CloseUpParts.h"
#include "tools/assetgen/Diary.h"
#include "tools/assetgen/Letters.h"
#include "tools/assetgen/Map.h"

namespace assetgen {

namespace {

// One row of the table: the name a request gives and the call that draws it.
struct PictureKind {
  const char* name;
  std::function<Canvas(const AssetArgs&, const PictureContext&)> make;
};

// Adapts a drawer that takes only its arguments to the table's signature by ignoring the context;
// only logo, page and game are listed without it.
template <Canvas (*F)(const AssetArgs&)>
Canvas Plain(const AssetArgs& args, const PictureContext&) {
  return F(args);
}

const std::vector<PictureKind>& Kinds() {
  // Built once, on the first call, as a function-local static, so its first use from another
  // static's initialiser still finds it constructed.
  static const std::vector<PictureKind> kinds = {
      {"gradient", Plain<GradientPicture>},
      {"pattern", Plain<PatternPicture>},
      {"shapes", Plain<ShapesPicture>},
      {"room", Plain<RoomPicture>},
      {"nightsky", Plain<NightSkyPicture>},
      {"logo", LogoPicture},
      {"orb", Plain<OrbPicture>},
      {"star", Plain<StarPicture>},
      {"key", Plain<KeyPicture>},
      {"cup", Plain<CupPicture>},
      {"strip", Plain<StripPicture>},
      {"cursor", Plain<CursorPicture>},
      {"button", Plain<ButtonPicture>},
      {"checkbox", Plain<CheckBoxPicture>},
      {"slider", Plain<SliderPicture>},
      {"frame", Plain<FramePicture>},
      {"arrow", Plain<ArrowPicture>},
      {"page", PagePicture},
      {"object", Plain<ObjectPicture>},
      {"pipe", Plain<PipePicture>},
      {"gull", Plain<GullPicture>},
      {"comic", Plain<ComicPicture>},
      {"portrait", Plain<PortraitPicture>},
      {"icon", Plain<IconPicture>},
      {"door", Plain<DoorPicture>},
      {"clock", Plain<ClockPicture>},
      {"place", Plain<PlacePicture>},
      {"item", Plain<ItemPicture>},
      // The front screens: the harbour at dusk, its lights and its boats.
      {"harbour", Plain<HarbourPicture>},
      {"glow", Plain<GlowPicture>},
      {"boat", Plain<BoatPicture>},
      {"rosette", Plain<RosettePicture>},
      {"seabird", Plain<SeabirdPicture>},
      {"gift", Plain<GiftPicture>},
      // The diary as a book, the town's map, the letters' paper.
      {"book", Plain<BookPicture>},
      {"bookmark", Plain<BookmarkPicture>},
      {"diaryentry", Plain<DiaryEntryPicture>},
      {"diarycard", Plain<DiaryCardPicture>},
      {"diarychip", Plain<DiaryChipPicture>},
      {"diarymap", Plain<DiaryMapPicture>},
      {"mapplace", Plain<MapPlacePicture>},
      {"townmap", Plain<TownMapPicture>},
      {"mapscroll", Plain<MapScrollPicture>},
      {"letterpaper", Plain<LetterPaperPicture>},
      {"desk", Plain<DeskPicture>},
      {"person", Plain<PersonPicture>},
      // The journal's ruled pages.
      {"ruledpaper", Plain<RuledPaperPicture>},
      // The mini-games' pieces and boards.
      {"game", GamePicture},
      // The amulet's crystal.
      {"crystal", Plain<CrystalPicture>},
      // The things of the places that open their close-ups.
      {"doorthing", Plain<DoorThingPicture>},
      // The close-ups: each the thing it opens from, seen from near.
      {"closeup", Plain<CloseUpPicture>},
  };
  return kinds;
}

}  // namespace

const std::vector<std::string>& PictureKinds() {
  // Copies the names once, in table order, so callers get a stable reference to the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const PictureKind& k : Kinds()) n.push_back(k.name);
    return n;
  }();
  return names;
}

Canvas MakePicture(const std::string& kind, const AssetArgs& args, const PictureContext& context) {
  // A linear scan where the first matching name wins, so a duplicate name further down would never
  // be reached.
  for (const PictureKind& k : Kinds())
    if (kind == k.name) return k.make(args, context);
  // An unknown or empty kind reaches here and throws rather than returning a blank canvas.
  throw AssetError("unknown picture kind '" + kind + "'");
}

std::string ResolveFont(const std::string& name, const PictureContext& context) {
  if (name.empty()) throw AssetError("no font face given");
  // A name starting with '/' is taken as absolute, and with no font folder every name is used as
  // it stands; otherwise fontDir "fonts" and "serif.ttf" give "fonts/serif.ttf".
  if (name.front() == '/' || context.fontDir.empty()) return name;
  return context.fontDir + "/" + name;
}

}  // namespace assetgen
