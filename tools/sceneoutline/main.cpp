// sceneoutline IMAGES SCENE.xml[@DX]... [--shot SHOT.png OUT.png]: how hidden the scenes'
// objects are.
// For each object to find (types 0 and 1) it measures the share of its picture's opaque
// pixels that the scenery standing in front of it (a higher z) covers, and prints it. The
// status is 1 unless at least a third of the objects are partly covered, each of those by
// a tenth to two fifths, and none by more. Given a screenshot, it draws every object's
// outline onto it (a scene placed DX pixels to the right, for a half) and writes OUT.png.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Png.h"

namespace {

struct Thing {
  std::string name;
  int type = 5;
  std::string picture;
  int width = 0, height = 0, centerX = -1, centerY = -1;
  int left = 0, top = 0, z = 0;  // the picture's top left corner on the scene
  platform::PngImage image;
  float Alpha(int x, int y) const {  // at a point of the scene
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return float(image.At(x, y) >> 24) / 255.0f;
  }
};

std::string Attr(const std::string& tag, const std::string& key) {
  const std::string needle = " " + key + "=\"";
  const size_t at = tag.find(needle);
  if (at == std::string::npos) return {};
  const size_t from = at + needle.size();
  return tag.substr(from, tag.find('"', from) - from);
}

int Int(const std::string& tag, const std::string& key, int fallback) {
  const std::string text = Attr(tag, key);
  return text.empty() ? fallback : std::stoi(text);
}

// The next element "<name ...>" at or after `from`, as its opening tag's text.
std::string NextTag(const std::string& xml, const std::string& name, size_t& from) {
  const size_t at = xml.find("<" + name + " ", from);
  if (at == std::string::npos) return {};
  from = xml.find('>', at);
  return xml.substr(at, from - at);
}

}  // namespace

// Measures one scene and marks its objects on the shot (when given); false when unfair.
bool Judge(const std::string& scenePath, const std::string& images, platform::PngImage* shot,
           int dx) {
  std::ifstream in(scenePath);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  if (xml.empty()) {
    std::fprintf(stderr, "%s: not read\n", scenePath.c_str());
    return false;
  }

  std::map<std::string, std::string> files;
  for (size_t from = 0;;) {
    const std::string tag = NextTag(xml, "resource_def", from);
    if (tag.empty()) break;
    std::string file = Attr(tag, "file");
    file = file.substr(file.find_last_of("\\/") + 1);
    files[Attr(tag, "name")] = file;
  }
  std::vector<Thing> things;
  for (size_t from = 0;;) {
    const std::string def = NextTag(xml, "object_def", from);
    if (def.empty()) break;
    size_t locationAt = from;
    const std::string location = NextTag(xml, "location", locationAt);
    Thing t;
    t.name = Attr(def, "name");
    t.type = Int(def, "objecttype", 5);
    t.width = Int(def, "width", 0);
    t.height = Int(def, "height", 0);
    t.centerX = Int(def, "centerx", t.width / 2);
    t.centerY = Int(def, "centery", t.height / 2);
    t.left = Int(location, "anchor_left", 0) - t.centerX;
    t.top = Int(location, "anchor_top", 0) - t.centerY;
    t.z = Int(location, "z", 0);
    t.picture = files[Attr(def, "resourcename")];
    std::string error;
    if (t.picture.empty() || !platform::ReadPng(images + "/" + t.picture, t.image, error)) {
      std::fprintf(stderr, "%s: no picture (%s)\n", t.name.c_str(), error.c_str());
      return false;
    }
    things.push_back(std::move(t));
  }

  int wanted = 0, covered = 0, tooHidden = 0;
  for (const Thing& t : things) {
    if (t.type != 0 && t.type != 1) continue;
    ++wanted;
    int opaque = 0, hidden = 0;
    for (int y = 0; y < t.image.height; ++y)
      for (int x = 0; x < t.image.width; ++x) {
        if (t.Alpha(t.left + x, t.top + y) < 0.5f) continue;
        ++opaque;
        for (const Thing& front : things)
          if (front.type == 5 && front.z > t.z && front.Alpha(t.left + x, t.top + y) >= 0.5f) {
            ++hidden;
            break;
          }
      }
    const float share = opaque ? float(hidden) / float(opaque) : 0;
    std::printf("%-16s %3.0f%% covered\n", t.name.c_str(), share * 100);
    if (share >= 0.1f && share <= 0.4f) ++covered;
    if (share > 0.4f) ++tooHidden;
  }
  const bool fair = wanted > 0 && covered * 3 >= wanted && tooHidden == 0;
  std::printf("%d of %d objects partly covered, %d too hidden\n", covered, wanted, tooHidden);

  if (shot) {
    // Each object's edge, two pixels wide, in magenta: opaque pixels beside clear ones.
    for (const Thing& t : things) {
      if (t.type != 0 && t.type != 1) continue;
      for (int y = t.top - 1; y <= t.top + t.image.height; ++y)
        for (int x = t.left - 1; x <= t.left + t.image.width; ++x) {
          const bool in = t.Alpha(x, y) >= 0.5f;
          bool edge = false;
          for (int oy = -1; oy <= 1 && !edge; ++oy)
            for (int ox = -1; ox <= 1 && !edge; ++ox) edge = (t.Alpha(x + ox, y + oy) >= 0.5f) != in;
          const int sx = x + dx;
          if (edge && sx >= 0 && y >= 0 && sx < shot->width && y < shot->height)
            shot->pixels[size_t(y) * size_t(shot->width) + size_t(sx)] = 0xFFFF00FF;
        }
    }
  }
  return fair;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string shotPath, outPath;
  if (args.size() >= 3 && args[args.size() - 3] == "--shot") {
    shotPath = args[args.size() - 2];
    outPath = args.back();
    args.resize(args.size() - 3);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: sceneoutline IMAGES SCENE.xml[@DX]... [--shot SHOT.png OUT.png]\n");
    return 2;
  }
  const std::string images = args[0];
  platform::PngImage shot;
  std::string error;
  if (!shotPath.empty() && !platform::ReadPng(shotPath, shot, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  bool fair = true;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string scene = args[i];
    int dx = 0;
    if (const size_t at = scene.rfind('@'); at != std::string::npos) {
      dx = std::stoi(scene.substr(at + 1));
      scene.resize(at);
    }
    std::printf("%s\n", scene.c_str());
    fair = Judge(scene, images, shotPath.empty() ? nullptr : &shot, dx) && fair;
  }
  if (!outPath.empty() &&
      !platform::WritePng(outPath, shot.pixels.data(), shot.width, shot.height, shot.width, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return fair ? 0 : 1;
}
