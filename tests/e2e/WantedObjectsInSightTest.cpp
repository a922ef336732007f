// Every place of the sample game as its level first shows it, from the built program folder:
// each thing the player is asked to find (hidden objects, twins, hidden parts, and the things
// that are taken into the hand to be carried to their places) at each of its places, against
// everything the scene draws over it. Half of its outline at least stays in sight and none is
// wholly covered; what covers it takes the press (a press on a covered part is not a find) and
// nothing unseen that takes presses lies over its visible part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineResourceDefs.h"
#include "foundation/Routines.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2SceneDefs.h"
#include "platform/Png.h"
#include "tests/e2e/SampleGameFixture.h"

namespace {

// A picture of the scene as its object widget draws it: its pixels' alpha on the screen
// (or in its close-up), through the location's zoom and angle about the object's centre.
struct Drawn {
  std::string name;  // object/location
  uint8_t type = 5;
  int z = 0;
  int order = 0;      // the list the level reads it from: later lists stand above at one z
  bool seen = true;   // drawn at the start (dolls are drawn all but transparent)
  bool sought =
      false;  // what the player looks for: a wanted thing, or one that is taken into the hand
  bool takesPresses = false;
  std::string approach;
  const platform::PngImage* image = nullptr;
  int sourceLeft = 0, sourceTop = 0, width = 0, height = 0;
  double anchorX = 0, anchorY = 0, centerX = 0, centerY = 0;
  double zoomX = 1, zoomY = 1, angle = 0;

  // The alpha (0..1) at the screen point, 0 outside the picture.
  double AlphaAt(int x, int y) const {
    double dx = x + 0.5 - anchorX, dy = y + 0.5 - anchorY;
    if (angle != 0) {
      const double a = -angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      dx = rx;
      dy = ry;
    }
    if (zoomX == 0 || zoomY == 0) return 0;
    const int px = static_cast<int>(std::floor(dx / zoomX + centerX));
    const int py = static_cast<int>(std::floor(dy / zoomY + centerY));
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    const int ix = px + sourceLeft, iy = py + sourceTop;
    if (ix >= image->width || iy >= image->height) return 0;
    return double(image->At(ix, iy) >> 24) / 255;
  }
  // A box on the screen that holds every pixel it draws.
  void Bounds(int& l, int& t, int& r, int& b) const {
    const double reach = std::hypot(width * std::fabs(zoomX), height * std::fabs(zoomY)) + 2;
    l = static_cast<int>(anchorX - reach), r = static_cast<int>(anchorX + reach);
    t = static_cast<int>(anchorY - reach), b = static_cast<int>(anchorY + reach);
  }
  bool Above(const Drawn& other) const {
    if (approach != other.approach) return false;
    if (z != other.z) return z > other.z;
    return order >= other.order;
  }
};

// How much lighter or darker, in 255ths, a place's mark shows than the room just round it.
constexpr double kMarkContrast = 8;

bool Wanted(uint8_t type) {
  return type == otHiddenObject || type == otIdentical || type == otHiddenPart;
}

// Whether any of the actions puts the thing it names into the player's hand.
bool Carries(const Ref<ISceneObjectActionCollection>& actions) {
  for (int i = 0; actions && i < actions->Count(); ++i) {
    const uint8_t type = actions->GetItem(Variant(i))->GetActionType();
    if (type == atCarryObject || type == atCarryObjectGently) return true;
  }
  return false;
}

// The list (ho, io, hp, co, do, ip, aa, vd) a level reads an object of this type from.
int ListOrder(uint8_t type) {
  return type <= otVoodooDoll ? int(type) : int(otInactiveProp);
}

struct Share {
  double outline = 0, inSight = 0, coveredPassingPresses = 0, unseenBlocking = 0;
  std::string passingCover, unseenBlocker;
};

Share Measure(const Drawn& thing, const std::vector<Drawn>& scene) {
  Share share;
  std::vector<const Drawn*> over;
  for (const Drawn& other : scene)
    if (&other != &thing && other.Above(thing)) over.push_back(&other);
  int l = 0, t = 0, r = 0, b = 0;
  thing.Bounds(l, t, r, b);
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      const double a = thing.AlphaAt(x, y);
      if (a < 0.5) continue;
      share.outline += 1;
      bool hidden = false;
      for (const Drawn* piece : over) {
        const double f = piece->AlphaAt(x, y);
        if (f < 0.5) continue;
        if (!piece->seen) {
          if (piece->takesPresses) {
            share.unseenBlocking += 1;
            share.unseenBlocker = piece->name;
          }
          continue;
        }
        hidden = true;
        if (!piece->takesPresses) {
          share.coveredPassingPresses += 1;
          share.passingCover = piece->name;
        }
      }
      if (!hidden) share.inSight += 1;
    }
  return share;
}

class WantedObjectsInSight : public SampleGameFixture {
 protected:
  const platform::PngImage* Picture(const Ref<ISceneDef>& scene, const std::string& resource) {
    Ref<IResourceDef> def = scene->GetResourceDefs()->Find(Variant(resource));
    if (!def) return nullptr;
    std::string path = def->GetFile();
    std::replace(path.begin(), path.end(), '\\', '/');
    auto found = pictures_.find(path);
    if (found != pictures_.end()) return &found->second;
    platform::PngImage image;
    std::string error;
    if (!platform::ReadPng(path, image, error)) return nullptr;
    return &pictures_.emplace(path, std::move(image)).first->second;
  }

  // The object's picture as its widget at the location draws it.
  static void Place(Drawn& d, const Ref<ISceneObjectDef>& object,
                    const Ref<ISceneObjectLocation>& location, const platform::PngImage* image) {
    const uint8_t type = object->GetObjectType();
    d.type = type;
    d.z = location->GetZ();
    d.order = ListOrder(type);
    d.seen = type != otVoodooDoll && location->GetTransparentLevel() > 5;
    d.takesPresses = type != otInactiveProp;
    d.approach = location->GetApproachName();
    d.image = image;
    d.sourceLeft = object->GetResourceLeft();
    d.sourceTop = object->GetResourceTop();
    d.width = object->GetWidth();
    d.height = object->GetHeight();
    d.centerX = object->GetCenterX();
    d.centerY = object->GetCenterY();
    d.anchorX = location->GetAnchorLeft();
    d.anchorY = location->GetAnchorTop();
    d.zoomX = location->GetZoomX();
    d.zoomY = location->GetZoomY();
    d.angle = location->GetAngle();
  }

  // Everything the scene draws at the start of its level, at every place of every object.
  std::vector<Drawn> Scene(const Ref<ISceneDef>& scene, std::vector<std::string>& problems) {
    std::vector<Drawn> drawn;
    Ref<ISceneObjectDefCollection> objects = scene->GetObjectDefs();
    for (int i = 0; i < objects->Count(); ++i) {
      Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
      const uint8_t type = object->GetObjectType();
      // Disposables, the complete object and what a level reveals later are not drawn yet.
      if (type == otDisposable || type == otComplete || object->GetDisabledOnStart()) continue;
      const platform::PngImage* image = Picture(scene, object->GetResourceName());
      Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
      for (int k = 0; locations && k < locations->Count(); ++k) {
        Ref<ISceneObjectLocation> location = locations->GetItem(Variant(k));
        if (location->GetName() == "spec" && locations->Count() > 1) continue;
        Drawn d;
        d.name = object->GetName() + "/" + location->GetName();
        if (!image) {
          if (Wanted(type) || Carries(object->GetActions()) || Carries(location->GetActions()))
            problems.push_back(d.name + ": its picture cannot be read");
          continue;
        }
        Place(d, object, location, image);
        d.sought = Wanted(type) || (type == otActiveArea && (Carries(object->GetActions()) ||
                                                             Carries(location->GetActions())));
        drawn.push_back(d);
      }
    }
    return drawn;
  }

  std::map<std::string, platform::PngImage> pictures_;
};

}  // namespace

// The sample game's places (the scene list's entries), each its own case. The places of
// placing (parlour) and of the quest (cellar) ask for no hidden thing at the start: only
// what they show later, so they pass with nothing measured.
const char* const kPlaces[] = {"atelier",      "market",     "garden_left", "garden_right",
                               "clocktower",   "parlour",    "cellar"};

class WantedObjectsInSightOf : public WantedObjectsInSight,
                               public ::testing::WithParamInterface<const char*> {};

TEST_F(WantedObjectsInSight, EveryPlaceOfTheSceneListIsLookedAt) {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  for (int s = 0; s < scenes->Count(); ++s) {
    const std::string name = scenes->GetItem(Variant(s))->GetName();
    EXPECT_TRUE(std::find(std::begin(kPlaces), std::end(kPlaces), name) != std::end(kPlaces)) << name;
  }
}

TEST_P(WantedObjectsInSightOf, HalfOfEveryOutlineShowsAndTakesThePress) {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  Ref<ISceneDefRef> ref = scenes->GetItem(Variant(std::string(GetParam())));
  ASSERT_TRUE(ref) << GetParam();
  Ref<ISceneDef> scene = ref->LoadSceneDef();
  std::vector<std::string> problems;
  const std::vector<Drawn> drawn = Scene(scene, problems);
  int measured = 0;
  for (const Drawn& thing : drawn) {
    if (!thing.sought) continue;
    const Share share = Measure(thing, drawn);
    ++measured;
    const std::string where = thing.name;
    if (share.outline <= 0) {
      problems.push_back(where + ": draws no solid pixel");
      continue;
    }
    const int percent = static_cast<int>(100 * share.inSight / share.outline);
    if (share.inSight <= 0) problems.push_back(where + ": wholly covered");
    else if (percent < 50)
      problems.push_back(where + ": " + std::to_string(percent) + "% of its outline in sight");
    if (share.coveredPassingPresses > 0)
      problems.push_back(where + ": covered by " + share.passingCover +
                         ", which lets presses through to it (" +
                         std::to_string(static_cast<int>(share.coveredPassingPresses)) + " pixels)");
    if (share.unseenBlocking > 0)
      problems.push_back(where + ": " + share.unseenBlocker + ", unseen, takes the presses on " +
                         std::to_string(static_cast<int>(share.unseenBlocking)) + " of its pixels");
  }
  for (const std::string& problem : problems) ADD_FAILURE() << GetParam() << ": " << problem;
  RecordProperty("measured", measured);
}

// The cellar's quest is a search: each thing that goes into the hand lies partly behind
// the clutter (a tenth of its outline at least covered), yet half of it in sight.
TEST_F(WantedObjectsInSight, TheCellarsThingsLiePartlyCovered) {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  Ref<ISceneDefRef> ref = scenes->GetItem(Variant(std::string("cellar")));
  ASSERT_TRUE(ref);
  std::vector<std::string> problems;
  const std::vector<Drawn> drawn = Scene(ref->LoadSceneDef(), problems);
  std::vector<std::string> sought;
  for (const Drawn& thing : drawn) {
    if (!thing.sought) continue;
    sought.push_back(thing.name);
    const Share share = Measure(thing, drawn);
    ASSERT_GT(share.outline, 0) << thing.name;
    const double inSight = share.inSight / share.outline;
    EXPECT_GE(inSight, 0.5) << thing.name;
    EXPECT_LE(inSight, 0.9) << thing.name << " stands in plain view";
  }
  EXPECT_EQ(sought, (std::vector<std::string>{"key_spot/l1", "lamp_spot/l1", "oil_spot/l1",
                                              "wick_spot/l1", "candle_spot/l1"}));
  EXPECT_TRUE(problems.empty());
}

// The parlour's places, where the gifts are carried to, before a gift is put there: the
// room's picture shows each as a faint mark of the gift, a step lighter or darker across its
// outline than the room's own grain beside it, and what the scene draws over a place leaves
// three quarters of it in sight.
TEST_F(WantedObjectsInSight, EveryPlaceInTheParlourShowsItsMark) {
  Ref<ISceneDefRefCollection> scenes = LoadSceneDefRefs(ScenesFileName);
  ASSERT_TRUE(scenes);
  Ref<ISceneDefRef> ref = scenes->GetItem(Variant(std::string("parlour")));
  ASSERT_TRUE(ref);
  Ref<ISceneDef> scene = ref->LoadSceneDef();
  std::vector<std::string> problems;
  const std::vector<Drawn> drawn = Scene(scene, problems);
  const platform::PngImage* room = Picture(scene, "img_SceneBackground");
  ASSERT_TRUE(room);
  auto light = [&](int x, int y) {
    const uint32_t p =
        room->At(std::clamp(x, 0, room->width - 1), std::clamp(y, 0, room->height - 1));
    return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
  };
  Ref<ISceneObjectDefCollection> objects = scene->GetObjectDefs();
  for (int i = 0; i < objects->Count(); ++i) {
    Ref<ISceneObjectDef> object = objects->GetItem(Variant(i));
    if (object->GetObjectType() != otDisposable) continue;
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    for (int k = 0; locations && k < locations->Count(); ++k) {
      Ref<ISceneObjectLocation> location = locations->GetItem(Variant(k));
      if (!location->GetApproachName().empty()) continue;  // a close-up draws its own
      Drawn place;
      place.name = object->GetName() + "/" + location->GetName();
      const platform::PngImage* image = Picture(scene, object->GetResourceName());
      if (!image) {
        problems.push_back(place.name + ": its picture cannot be read");
        continue;
      }
      Place(place, object, location, image);
      const Share share = Measure(place, drawn);
      if (share.outline <= 0 || share.inSight < 0.75 * share.outline)
        problems.push_back(
            place.name + ": " +
            std::to_string(static_cast<int>(100 * share.inSight / std::max(share.outline, 1.0))) +
            "% of it in sight");
      // The mark: the room's step across the outline's edge, less its step just outside the
      // edge (what its own grain or pattern gives anywhere). The outline is the gift's solid
      // part, or for a glass gift its faint parts too: the larger step of the two.
      double contrast = 0;
      for (const double solidFrom : {0.99, 0.3}) {
        auto solid = [&](int x, int y) { return place.AlphaAt(x, y) >= solidFrom; };
        double across = 0, beside = 0;
        int steps = 0;
        int l = 0, t = 0, r = 0, b = 0;
        place.Bounds(l, t, r, b);
        const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int y = t; y <= b; ++y)
          for (int x = l; x <= r; ++x) {
            if (!solid(x, y)) continue;
            for (const auto& side : kSides) {
              const int ox = x + side[0], oy = y + side[1];
              if (solid(ox, oy) || solid(ox + side[0], oy + side[1])) continue;
              across += std::fabs(light(x, y) - light(ox, oy));
              beside += std::fabs(light(ox, oy) - light(ox + side[0], oy + side[1]));
              ++steps;
            }
          }
        if (steps) contrast = std::max(contrast, (across - beside) / steps);
      }
      if (contrast < kMarkContrast)
        problems.push_back(place.name + ": its mark differs from the room round it by " +
                           std::to_string(contrast) + " of 255");
    }
  }
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Places, WantedObjectsInSightOf, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The check itself, on a made-up scene: a cup half behind a jar that takes the press, one
// behind a plant that lets presses through, and one wholly behind a crate.
TEST(WantedObjectsInSightRule, CountsWhatIsDrawnOverTheOutline) {
  platform::PngImage square;
  square.width = square.height = 10;
  square.pixels.assign(100, 0xFF808080u);
  auto piece = [&](const char* name, uint8_t type, double x, double y, int z) {
    Drawn d;
    d.name = name;
    d.type = type;
    d.z = z;
    d.order = ListOrder(type);
    d.takesPresses = type != otInactiveProp;
    d.image = &square;
    d.width = d.height = 10;
    d.centerX = d.centerY = 5;
    d.anchorX = x;
    d.anchorY = y;
    return d;
  };
  struct Case {
    uint8_t coverType;
    double coverX;
    int percentInSight;
    bool passes;
  };
  const Case cases[] = {
      {otActiveArea, 15, 50, false},   // half behind something that takes presses
      {otInactiveProp, 15, 50, true},  // the same cover, but presses go through it
      {otActiveArea, 10, 0, false},    // wholly behind
      {otActiveArea, 40, 100, false},  // the cover stands apart
  };
  for (const Case& c : cases) {
    std::vector<Drawn> scene = {piece("cup", otHiddenObject, 10, 10, 0),
                                piece("cover", c.coverType, c.coverX, 10, 5)};
    const Share share = Measure(scene[0], scene);
    EXPECT_EQ(share.outline, 100);
    EXPECT_EQ(static_cast<int>(share.inSight), c.percentInSight) << c.coverX;
    EXPECT_EQ(share.coveredPassingPresses > 0, c.passes) << int(c.coverType);
  }
  // Below the cup, the same cover hides nothing.
  std::vector<Drawn> below = {piece("cup", otHiddenObject, 10, 10, 5),
                              piece("cover", otActiveArea, 15, 10, 0)};
  EXPECT_EQ(Measure(below[0], below).inSight, 100);
}
