// Checks pixels of a screenshot of the sample game against the pictures it was drawn from.
//
//   e2e_check SHOT.png CHECK...
//     same PICTURE L T R B          every pixel of SHOT in [L,R) x [T,B) is PICTURE's pixel
//                                   at the same place (nothing drawn over the background)
//     like PICTURE L T R B MAX      at most MAX pixels there differ from PICTURE beyond the
//                                   tolerance (the same drawing made another way, where
//                                   blending may round a few edge pixels otherwise)
//     drawn PICTURE L T R B MIN     at least MIN pixels there differ clearly from PICTURE
//     changed PICTURE L T R B MIN   at least MIN pixels there differ from PICTURE beyond the
//                                   tolerance (an earlier screenshot: something animates)
//     sprite PICTURE X Y R          PICTURE's opaque pixels are found in SHOT with its corner
//                                   within R pixels of (X, Y), each axis
//     part PICTURE X Y L T R B      the opaque pixels of PICTURE's [L,R) x [T,B) are found in
//                                   SHOT with PICTURE's corner at (X, Y): the part of a
//                                   picture that nothing is drawn over
//     over PICTURE BG X Y L T R B   as "part", for a translucent picture: each of its pixels
//                                   that is not transparent, blended over BG (a picture of
//                                   the whole screen) at its place
//     stands PICTURE X Y BRIGHT SAT  PICTURE (an object) with its corner at (X, Y) does not
//                                   stand out in SHOT: its mean brightness at most BRIGHT
//                                   percent, its mean saturation at most SAT percent of what
//                                   the brighter fifth of the scene round it (24 pixels about
//                                   its box) reaches
//     scene IMAGES DOC[@X,Y] TYPES COVERED BRIGHT SAT OUT
//                                   a scene document drawn with its corner at (X, Y): its
//                                   objects of the ","-separated TYPES at every location
//                                   on the scene, their pictures from IMAGES. Each object's
//                                   share covered by the scenery before it (type 5 or 6, a higher
//                                   z) is at most two fifths; those named in COVERED
//                                   (NAME or NAME/LOCATION, ","-separated, "-" for none)
//                                   a tenth to two fifths, those named NAME=MOST at most
//                                   MOST percent, the others less than a tenth; of the
//                                   objects to search for (types 0 to 2) at least a third
//                                   are a tenth to two fifths covered. The scenery shows over
//                                   them in SHOT where it is solid; each stands no more than
//                                   BRIGHT and SAT as "stands" ("-" for objects not looked
//                                   for); not a check: every object's outline is drawn on a
//                                   copy of SHOT written to OUT, for eyes (none when OUT is
//                                   "-")
//     bright PICTURE L T R B LOW HIGH  the summed brightness of SHOT in [L,R) x [T,B) is
//                                   LOW to HIGH percent of PICTURE's there (a layer dims
//                                   the scene but lets it show, or darkens it all but)
//     tint L T R B CHANNEL MIN      at least MIN pixels of SHOT in [L,R) x [T,B) have CHANNEL
//                                   ("r", "g" or "b") 40 above both others (a thing lit keeps
//                                   its colour rather than washing pale)
//
// PICTURE may be FILE@X,Y: the picture with its corner at (X, Y) of the shot (a piece of the
// screen, such as a panel), for the checks that compare places; outside it nothing matches.
//
// Colours match within a small tolerance: the screenshot went through blending. Prints one
// line per failed check and exits 1 when any failed.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Png.h"

namespace {

int ToInt(const char* text) {
  return int(std::strtol(text, nullptr, 10));
}

int ToIntText(const std::string& text) {
  return ToInt(text.c_str());
}

constexpr int kTolerance = 4;  // per channel, for "same" and "sprite"
constexpr int kClearly = 24;   // per channel, for "drawn"

int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    if (d > most) most = d;
  }
  return most;
}

// Src blended over the opaque Dst, channel by channel.
uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

bool Inside(const platform::PngImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// A picture as the checks see it: placed with its corner at (x, y) of the shot.
struct Placed {
  platform::PngImage image;
  int x = 0, y = 0;
  bool Covers(int sx, int sy) const { return Inside(image, sx - x, sy - y); }
  uint32_t At(int sx, int sy) const { return image.At(sx - x, sy - y); }
};

// One object of a scene document at one of its locations, with its picture's corner on the
// shot.
struct SceneThing {
  std::string name;  // NAME/LOCATION
  int type = 5, z = 0;
  Placed picture;
  float Alpha(int sx, int sy) const {
    return picture.Covers(sx, sy) ? float(picture.At(sx, sy) >> 24) / 255.0f : 0.0f;
  }
};

// The picture as its location draws it: scaled by its zoom (mirrored when negative) and
// turned by its angle (degrees) about the object's centre, which lands at (*cx, *cy) of the
// result.
platform::PngImage Transformed(const platform::PngImage& image, double zoomX, double zoomY,
                               double angle, double& cx, double& cy) {
  if (zoomX == 1 && zoomY == 1 && angle == 0) return image;
  const double a = angle * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  const double reach = std::hypot(image.width * std::fabs(zoomX), image.height * std::fabs(zoomY));
  const int size = int(std::ceil(2 * reach)) + 2;
  platform::PngImage out;
  out.width = out.height = size;
  out.pixels.assign(size_t(size) * size_t(size), 0);
  const double mid = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - mid, dy = y + 0.5 - mid;
      const double rx = dx * c + dy * s, ry = -dx * s + dy * c;  // turned back
      if (zoomX == 0 || zoomY == 0) continue;
      const int px = int(std::floor(rx / zoomX + cx)), py = int(std::floor(ry / zoomY + cy));
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      out.pixels[size_t(y) * size_t(size) + size_t(x)] = image.At(px, py);
    }
  cx = cy = mid;
  return out;
}

std::string Attr(const std::string& tag, const std::string& key) {
  for (size_t at = tag.find(key + "=\""); at != std::string::npos;
       at = tag.find(key + "=\"", at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    const size_t from = at + key.size() + 2;
    return tag.substr(from, tag.find('"', from) - from);
  }
  return {};
}

int IntAttr(const std::string& tag, const std::string& key, int fallback) {
  const std::string text = Attr(tag, key);
  return text.empty() ? fallback : ToIntText(text);
}

// The opening tags of the elements "<name ...>" in text, in order.
std::vector<std::string> Tags(const std::string& text, const std::string& name) {
  std::vector<std::string> tags;
  for (size_t at = text.find("<" + name); at != std::string::npos;
       at = text.find("<" + name, at + 1)) {
    const char next = at + name.size() + 1 < text.size() ? text[at + name.size() + 1] : '>';
    if (!std::isspace(static_cast<unsigned char>(next)) && next != '>' && next != '/') continue;
    tags.push_back(text.substr(at, text.find('>', at) - at));
  }
  return tags;
}

// The scene's objects at their locations (a "spec" location only for an object with no
// other, as the scene places them), placed dx, dy on the shot; false with a message when
// the document or a picture cannot be read.
bool ReadScene(const std::string& path, const std::string& images, int dx, int dy,
               std::vector<SceneThing>& things) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  if (xml.empty()) {
    std::fprintf(stderr, "e2e_check: %s: not read\n", path.c_str());
    return false;
  }
  std::map<std::string, std::string> files;
  for (const std::string& tag : Tags(xml, "resource_def")) {
    const std::string file = Attr(tag, "file");
    files[Attr(tag, "name")] = file.substr(file.find_last_of("\\/") + 1);
  }
  for (size_t at = xml.find("<object_def"); at != std::string::npos;
       at = xml.find("<object_def", at + 1)) {
    const size_t open = xml.find('>', at);
    if (open == std::string::npos || xml[at + 11] == 's') continue;  // <object_defs>
    const std::string def = xml.substr(at, open - at);
    const size_t close = xml[open - 1] == '/' ? open : xml.find("</object_def>", open);
    const std::vector<std::string> locations = Tags(xml.substr(open, close - open), "location");
    const std::string file = files[Attr(def, "resourcename")];
    platform::PngImage image;
    std::string error;
    if (file.empty() || !platform::ReadPng(images + "/" + file, image, error)) {
      std::fprintf(stderr, "e2e_check: %s: %s has no picture (%s)\n", path.c_str(),
                   Attr(def, "name").c_str(), error.c_str());
      return false;
    }
    const int width = IntAttr(def, "width", image.width), height = IntAttr(def, "height", image.height);
    for (const std::string& location : locations) {
      if (Attr(location, "name") == "spec" && locations.size() > 1) continue;
      // A thing that waits inside a close-up is not drawn in the scene's picture.
      if (!Attr(location, "approach_name").empty()) continue;
      SceneThing thing;
      thing.name = Attr(def, "name") + "/" + Attr(location, "name");
      thing.type = IntAttr(def, "objecttype", 5);
      thing.z = IntAttr(location, "z", 0);
      const std::string zoom = Attr(location, "zoom");
      const double z = zoom.empty() ? 1 : std::atof(zoom.c_str());
      const std::string zx = Attr(location, "zoomx"), zy = Attr(location, "zoomy");
      double cx = IntAttr(def, "centerx", width / 2), cy = IntAttr(def, "centery", height / 2);
      thing.picture.image = Transformed(image, zx.empty() ? z : std::atof(zx.c_str()),
                                        zy.empty() ? z : std::atof(zy.c_str()),
                                        std::atof(Attr(location, "angle").c_str()), cx, cy);
      thing.picture.x = dx + IntAttr(location, "anchor_left", 0) - int(cx);
      thing.picture.y = dy + IntAttr(location, "anchor_top", 0) - int(cy);
      things.push_back(std::move(thing));
    }
  }
  return true;
}

class Checker {
 public:
  explicit Checker(platform::PngImage shot) : shot_(std::move(shot)) {}

  const Placed* Picture(const std::string& argument) {
    auto found = pictures_.find(argument);
    if (found != pictures_.end()) return &found->second;
    Placed placed;
    std::string path = argument;
    const size_t at = argument.rfind('@');
    if (at != std::string::npos) {
      path = argument.substr(0, at);
      if (std::sscanf(argument.c_str() + at + 1, "%d,%d", &placed.x, &placed.y) != 2) {
        std::fprintf(stderr, "e2e_check: %s: no place X,Y after '@'\n", argument.c_str());
        return nullptr;
      }
    }
    std::string error;
    if (!platform::ReadPng(path, placed.image, error)) {
      std::fprintf(stderr, "e2e_check: %s\n", error.c_str());
      return nullptr;
    }
    return &pictures_.emplace(argument, std::move(placed)).first->second;
  }

  // Pixels of the rectangle that differ from the picture by more than limit.
  int Differing(const Placed& picture, int l, int t, int r, int b, int limit) {
    int count = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        if (!Inside(shot_, x, y) || !picture.Covers(x, y)) {
          ++count;
          continue;
        }
        if (ChannelDistance(shot_.At(x, y), picture.At(x, y)) > limit) ++count;
      }
    return count;
  }

  // The brightness of the rectangle in the shot, in percent of the picture's (-1 when the
  // rectangle leaves either or the picture is black there).
  // Pixels in the rectangle whose channel `c` (0 red, 1 green, 2 blue) leads the others by
  // 40; -1 when the rectangle leaves the shot.
  int Tinted(int l, int t, int r, int b, int c) const {
    int count = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        if (!Inside(shot_, x, y)) return -1;
        const uint32_t p = shot_.At(x, y);
        const int v[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
        if (v[c] >= v[(c + 1) % 3] + 40 && v[c] >= v[(c + 2) % 3] + 40) ++count;
      }
    return count;
  }

  int BrightnessPercent(const Placed& picture, int l, int t, int r, int b) {
    auto sum = [](uint32_t p) { return int64_t((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    int64_t shot = 0, base = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        if (!Inside(shot_, x, y) || !picture.Covers(x, y)) return -1;
        shot += sum(shot_.At(x, y));
        base += sum(picture.At(x, y));
      }
    return base > 0 ? int(shot * 100 / base) : -1;
  }

  // Opaque pixels of the sprite placed with its corner at (x, y) that do not match, within
  // the sprite's part [l,r) x [t,b). Over a background, every pixel that is not
  // transparent counts, blended over the background's pixel.
  int SpriteMisses(const platform::PngImage& sprite, int x, int y, int& opaque, int l = 0,
                   int t = 0, int r = 1 << 30, int b = 1 << 30,
                   const platform::PngImage* background = nullptr) {
    int misses = 0;
    opaque = 0;
    for (int j = std::max(t, 0); j < std::min(b, sprite.height); ++j)
      for (int i = std::max(l, 0); i < std::min(r, sprite.width); ++i) {
        uint32_t p = sprite.At(i, j);
        const uint32_t alpha = p >> 24;
        if (background ? alpha == 0 : alpha != 0xFF) continue;
        ++opaque;
        if (!Inside(shot_, x + i, y + j)) {
          ++misses;
          continue;
        }
        if (background)
          p = Inside(*background, x + i, y + j) ? Over(p, background->At(x + i, y + j)) : 0;
        if (ChannelDistance(shot_.At(x + i, y + j), p) > kTolerance) ++misses;
      }
    return misses;
  }

  bool Sprite(const platform::PngImage& sprite, int x, int y, int radius, std::string& found) {
    int best = -1, bestX = 0, bestY = 0, opaque = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int misses = SpriteMisses(sprite, x + dx, y + dy, opaque);
        if (best < 0 || misses < best) best = misses, bestX = x + dx, bestY = y + dy;
      }
    found = "best place (" + std::to_string(bestX) + ", " + std::to_string(bestY) + ") misses " +
            std::to_string(best) + " of " + std::to_string(opaque) + " opaque pixels";
    // A few edge pixels may blend differently; the sprite must be there, not half of it.
    return opaque > 0 && best * 20 <= opaque;
  }

  // How much of an object of a scene its scenery with a higher z covers, in percent of its
  // opaque area (where several pieces overlap, the topmost shows); and whether the shot
  // shows the scenery where it is solid over the object.
  bool Covered(const SceneThing& thing, const std::vector<SceneThing>& things, int& percent,
               std::string& found) {
    std::vector<const SceneThing*> fronts;
    for (const SceneThing& front : things)
      if ((front.type == 5 || front.type == 6) && front.z > thing.z) fronts.push_back(&front);
    std::stable_sort(fronts.begin(), fronts.end(),
                     [](const SceneThing* a, const SceneThing* b) { return a->z > b->z; });
    const platform::PngImage& sprite = thing.picture.image;
    double area = 0, covered = 0;
    int solid = 0, misses = 0;
    for (int j = 0; j < sprite.height; ++j)
      for (int i = 0; i < sprite.width; ++i) {
        const double a = double(sprite.At(i, j) >> 24) / 255;
        if (a <= 0) continue;
        area += a;
        const int sx = thing.picture.x + i, sy = thing.picture.y + j;
        double clear = 1;
        const SceneThing* top = nullptr;
        for (const SceneThing* front : fronts) {
          const float f = front->Alpha(sx, sy);
          if (f <= 0) continue;
          if (!top) top = front;
          clear *= 1 - f;
        }
        covered += a * (1 - clear);
        if (!top || a < 1 || top->Alpha(sx, sy) < 1 || !Inside(shot_, sx, sy)) continue;
        ++solid;
        if (ChannelDistance(shot_.At(sx, sy), top->picture.At(sx, sy)) > kTolerance) ++misses;
      }
    percent = area > 0 ? int(covered * 100 / area + 0.5) : 0;
    found = std::to_string(percent) + "% covered; the scenery misses " + std::to_string(misses) +
            " of its " + std::to_string(solid) + " solid pixels over it";
    return misses * 20 <= solid;
  }

  // The mean brightness (0..255) and saturation (0..100) of the shot under the sprite's
  // opaque pixels, and those the brighter things round it reach: the band about its box,
  // at the given percentile (its walls and shelves' shadows left below).
  void Standing(const platform::PngImage& sprite, int x, int y, int percentile, double& bright,
                double& sat, double& roundBright, double& roundSat) {
    auto measure = [](uint32_t p, double& b, double& s) {
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      const int hi = std::max({r, g, bl}), lo = std::min({r, g, bl});
      b = 0.3 * r + 0.59 * g + 0.11 * bl;
      s = hi > 0 ? 100.0 * (hi - lo) / hi : 0;
    };
    constexpr int kBand = 24;
    double sumBright = 0, sumSat = 0;
    int inside = 0;
    std::vector<double> roundB, roundS;
    for (int j = -kBand; j < sprite.height + kBand; ++j)
      for (int i = -kBand; i < sprite.width + kBand; ++i) {
        if (!Inside(shot_, x + i, y + j)) continue;
        double b = 0, sa = 0;
        measure(shot_.At(x + i, y + j), b, sa);
        if (Inside(sprite, i, j)) {
          if ((sprite.At(i, j) >> 24) < 0xFF) continue;
          sumBright += b, sumSat += sa, ++inside;
        } else {
          roundB.push_back(b), roundS.push_back(sa);
        }
      }
    bright = inside ? sumBright / inside : 0, sat = inside ? sumSat / inside : 0;
    auto at = [percentile](std::vector<double>& v) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1, v.size() * size_t(percentile) / 100)];
    };
    roundBright = at(roundB), roundSat = at(roundS);
  }

  // The shot with outlines drawn on it, by file.
  void Outline(const std::string& out, const platform::PngImage& sprite, int x, int y) {
    auto found = marked_.find(out);
    if (found == marked_.end()) found = marked_.emplace(out, shot_).first;
    platform::PngImage& copy = found->second;
    auto solid = [&](int i, int j) {
      return Inside(sprite, i, j) && (sprite.At(i, j) >> 24) > 100;
    };
    for (int j = 0; j < sprite.height; ++j)
      for (int i = 0; i < sprite.width; ++i) {
        if (!solid(i, j) || (solid(i - 1, j) && solid(i + 1, j) && solid(i, j - 1) && solid(i, j + 1)))
          continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (Inside(copy, x + i + dx, y + j + dy))
              copy.pixels[size_t(y + j + dy) * size_t(copy.width) + size_t(x + i + dx)] = 0xFFFF28C8u;
      }
  }

  bool WriteOutlines() {
    bool ok = true;
    for (const auto& [path, image] : marked_) {
      std::string error;
      if (!platform::WritePng(path, image.pixels.data(), image.width, image.height, image.width, error)) {
        std::fprintf(stderr, "e2e_check: %s\n", error.c_str());
        ok = false;
      }
    }
    return ok;
  }

  bool Part(const platform::PngImage& sprite, int x, int y, int l, int t, int r, int b,
            std::string& found, const platform::PngImage* background = nullptr) {
    int opaque = 0;
    int misses = SpriteMisses(sprite, x, y, opaque, l, t, r, b, background);
    found = "misses " + std::to_string(misses) + " of " + std::to_string(opaque) + " opaque pixels";
    return opaque > 0 && misses * 20 <= opaque;
  }

 private:
  platform::PngImage shot_;
  std::map<std::string, Placed> pictures_;
  std::map<std::string, platform::PngImage> marked_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: e2e_check SHOT.png [same|like|drawn|changed|bright|sprite|part|over|stands|scene ...]...\n");
    return 2;
  }
  platform::PngImage shot;
  std::string error;
  if (!platform::ReadPng(argv[1], shot, error)) {
    std::fprintf(stderr, "e2e_check: %s\n", error.c_str());
    return 1;
  }
  Checker checker(std::move(shot));
  int failures = 0;
  int i = 2;
  auto need = [&](int n) {
    if (i + n < argc) return true;
    std::fprintf(stderr, "e2e_check: '%s' needs %d arguments\n", argv[i], n);
    std::exit(2);
  };
  while (i < argc) {
    std::string kind = argv[i];
    std::string what = kind + " " + (i + 1 < argc ? argv[i + 1] : "");
    if (kind == "same" && need(5)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int l = ToInt(argv[i + 2]), t = ToInt(argv[i + 3]), r = ToInt(argv[i + 4]),
          b = ToInt(argv[i + 5]);
      int differing = picture ? checker.Differing(*picture, l, t, r, b, kTolerance) : -1;
      if (differing != 0) {
        std::fprintf(stderr, "FAILED %s %d %d %d %d: %d pixels differ\n", what.c_str(), l, t, r, b,
                     differing);
        ++failures;
      }
      i += 6;
    } else if (kind == "like" && need(6)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int l = ToInt(argv[i + 2]), t = ToInt(argv[i + 3]), r = ToInt(argv[i + 4]),
          b = ToInt(argv[i + 5]);
      int most = ToInt(argv[i + 6]);
      int differing = picture ? checker.Differing(*picture, l, t, r, b, kTolerance) : -1;
      if (differing < 0 || differing > most) {
        std::fprintf(stderr, "FAILED %s %d %d %d %d: %d pixels differ, at most %d expected\n",
                     what.c_str(), l, t, r, b, differing, most);
        ++failures;
      }
      i += 7;
    } else if ((kind == "drawn" || kind == "changed") && need(6)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int l = ToInt(argv[i + 2]), t = ToInt(argv[i + 3]), r = ToInt(argv[i + 4]),
          b = ToInt(argv[i + 5]);
      int least = ToInt(argv[i + 6]);
      int limit = kind == "drawn" ? kClearly : 2 * kTolerance;
      int differing = picture ? checker.Differing(*picture, l, t, r, b, limit) : -1;
      if (differing < least) {
        std::fprintf(stderr, "FAILED %s %d %d %d %d: %d pixels differ, at least %d expected\n",
                     what.c_str(), l, t, r, b, differing, least);
        ++failures;
      }
      i += 7;
    } else if (kind == "bright" && need(7)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int l = ToInt(argv[i + 2]), t = ToInt(argv[i + 3]), r = ToInt(argv[i + 4]),
          b = ToInt(argv[i + 5]);
      int low = ToInt(argv[i + 6]), high = ToInt(argv[i + 7]);
      int percent = picture ? checker.BrightnessPercent(*picture, l, t, r, b) : -1;
      if (percent < 0 || percent < low || percent > high) {
        std::fprintf(stderr, "FAILED %s %d %d %d %d: %d%% as bright, %d%% to %d%% expected\n",
                     what.c_str(), l, t, r, b, percent, low, high);
        ++failures;
      }
      i += 8;
    } else if (kind == "tint" && need(6)) {
      int l = ToInt(argv[i + 1]), t = ToInt(argv[i + 2]), r = ToInt(argv[i + 3]),
          b = ToInt(argv[i + 4]);
      const std::string channel = argv[i + 5];
      const int c = channel == "r" ? 0 : channel == "g" ? 1 : channel == "b" ? 2 : -1;
      int least = ToInt(argv[i + 6]);
      int count = c >= 0 ? checker.Tinted(l, t, r, b, c) : -1;
      if (count < least) {
        std::fprintf(stderr, "FAILED tint %d %d %d %d %s: %d pixels, at least %d expected\n", l, t,
                     r, b, channel.c_str(), count, least);
        ++failures;
      }
      i += 7;
    } else if (kind == "sprite" && need(4)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int x = ToInt(argv[i + 2]), y = ToInt(argv[i + 3]), radius = ToInt(argv[i + 4]);
      std::string found;
      if (!picture || !checker.Sprite(picture->image, x, y, radius, found)) {
        std::fprintf(stderr, "FAILED %s near (%d, %d): %s\n", what.c_str(), x, y, found.c_str());
        ++failures;
      }
      i += 5;
    } else if ((kind == "part" && need(7)) || (kind == "over" && need(8))) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      const platform::PngImage* background = nullptr;
      if (kind == "over") {
        const Placed* under = checker.Picture(argv[i + 2]);
        if (under) background = &under->image;
        if (!background) picture = nullptr;
        ++i;
      }
      int x = ToInt(argv[i + 2]), y = ToInt(argv[i + 3]);
      int l = ToInt(argv[i + 4]), t = ToInt(argv[i + 5]), r = ToInt(argv[i + 6]),
          b = ToInt(argv[i + 7]);
      std::string found;
      if (!picture || !checker.Part(picture->image, x, y, l, t, r, b, found, background)) {
        std::fprintf(stderr, "FAILED %s at (%d, %d), part %d %d %d %d: %s\n", what.c_str(), x, y, l,
                     t, r, b, found.c_str());
        ++failures;
      }
      i += 8;
    } else if (kind == "stands" && need(5)) {
      const Placed* picture = checker.Picture(argv[i + 1]);
      int x = ToInt(argv[i + 2]), y = ToInt(argv[i + 3]);
      int maxBright = ToInt(argv[i + 4]), maxSat = ToInt(argv[i + 5]);
      double bright = 0, sat = 0, roundBright = 0, roundSat = 0;
      if (picture) checker.Standing(picture->image, x, y, 80, bright, sat, roundBright, roundSat);
      const int percent = roundBright > 0 ? int(bright * 100 / roundBright + 0.5) : 1000;
      const int satPercent = roundSat > 0 ? int(sat * 100 / roundSat + 0.5) : 1000;
      if (std::getenv("E2E_CHECK_SAY"))
        std::printf("%s: brightness %d%%, saturation %d%% of the scene round it\n", what.c_str(),
                    percent, satPercent);
      if (!picture || percent > maxBright || satPercent > maxSat) {
        std::fprintf(stderr,
                     "FAILED %s at (%d, %d): brightness %d%% (at most %d%%), saturation %d%% (at "
                     "most %d%%) of the brighter scene round it\n",
                     what.c_str(), x, y, percent, maxBright, satPercent, maxSat);
        ++failures;
      }
      i += 6;
    } else if (kind == "scene" && need(7)) {
      const std::string images = argv[i + 1], out = argv[i + 7];
      std::string doc = argv[i + 2];
      int dx = 0, dy = 0;
      if (const size_t at = doc.rfind('@'); at != std::string::npos) {
        std::sscanf(doc.c_str() + at + 1, "%d,%d", &dx, &dy);
        doc.resize(at);
      }
      std::set<int> types;
      for (std::stringstream list(argv[i + 3]); std::getline(list, kind, ',');) types.insert(ToIntText(kind));
      std::map<std::string, int> named;  // the most covered; -1: a tenth to two fifths
      for (std::stringstream list(argv[i + 4]); std::getline(list, kind, ',');) {
        if (kind == "-") continue;
        const size_t equals = kind.find('=');
        named[kind.substr(0, equals)] = equals == std::string::npos ? -1 : ToIntText(kind.substr(equals + 1));
      }
      const bool looked = std::string(argv[i + 5]) != "-";
      const int maxBright = ToInt(argv[i + 5]), maxSat = ToInt(argv[i + 6]);
      std::vector<SceneThing> things;
      if (!ReadScene(doc, images, dx, dy, things)) return 2;
      std::set<std::string> used;
      int searched = 0, partly = 0;
      for (const SceneThing& thing : things) {
        if (!types.count(thing.type)) continue;
        const std::string name = thing.name.substr(0, thing.name.find('/'));
        const auto entry = named.count(thing.name) ? named.find(thing.name) : named.find(name);
        int most = 9;  // not meant to hide: less than a tenth covered
        if (entry != named.end()) most = entry->second, used.insert(entry->first);
        const bool meant = most < 0;
        int percent = 0;
        std::string found;
        const bool shown = checker.Covered(thing, things, percent, found);
        const bool fair = percent >= 10 && percent <= 40;
        if (thing.type <= 2) ++searched, partly += fair;
        if (!shown || percent > 40 || (meant ? !fair : percent > most)) {
          std::fprintf(stderr, "FAILED scene %s: %s %d..%d%%: %s\n", doc.c_str(), thing.name.c_str(),
                       meant ? 10 : 0, meant ? 40 : most, found.c_str());
          ++failures;
        }
        const int x = thing.picture.x, y = thing.picture.y;
        if (looked) {
          double bright = 0, sat = 0, roundBright = 0, roundSat = 0;
          checker.Standing(thing.picture.image, x, y, 80, bright, sat, roundBright, roundSat);
          const int b = roundBright > 0 ? int(bright * 100 / roundBright + 0.5) : 1000;
          const int sa = roundSat > 0 ? int(sat * 100 / roundSat + 0.5) : 1000;
          if (std::getenv("E2E_CHECK_SAY"))
            std::printf("%s %s: %d%% covered, brightness %d%%, saturation %d%%\n", doc.c_str(),
                        thing.name.c_str(), percent, b, sa);
          if (b > maxBright || sa > maxSat) {
            std::fprintf(stderr, "FAILED scene %s: %s stands out: brightness %d%% (at most %d%%), "
                         "saturation %d%% (at most %d%%) of the brighter scene round it\n",
                         doc.c_str(), thing.name.c_str(), b, maxBright, sa, maxSat);
            ++failures;
          }
        }
        if (out != "-") checker.Outline(out, thing.picture.image, x, y);
      }
      for (const auto& [name, most] : named) {
        if (used.count(name)) continue;
        std::fprintf(stderr, "FAILED scene %s: no object %s of types %s\n", doc.c_str(), name.c_str(),
                     argv[i + 3]);
        ++failures;
      }
      if (searched > 0 && partly * 3 < searched) {
        std::fprintf(stderr, "FAILED scene %s: %d of %d objects a tenth to two fifths covered, a third expected\n",
                     doc.c_str(), partly, searched);
        ++failures;
      }
      i += 8;
    } else {
      std::fprintf(stderr, "e2e_check: unknown check '%s'\n", kind.c_str());
      return 2;
    }
  }
  if (!checker.WriteOutlines()) return 2;
  return failures == 0 ? 0 : 1;
}
