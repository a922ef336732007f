// Shows a moving frame through the platform GAME_PLATFORM names and holds it still at each
// of these moments, so that check_window.sh can dump the display and display_check compare
// it with the frame:
//   moving    in a window of the frame's size, after a second of movement
//   covered   the same after another window covered part of it and went
//   resized   in the window made 700 x 420 from outside: the frame scaled, bars either side
//   restored  in the window given its size back
//   full      in full screen
//   back      in a window again
// At each, once still, the frame goes to NAME.png through the platform's screenshot, which
// must hold it exactly; the program then keeps presenting the still frame until NAME.done
// appears. Squares and dots move over a patterned background, changing colour every frame,
// each frame sending only where they were and are: what the window shows at rest is right
// only when no change was lost between the frames it was shown at.
//
//   window_check
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Png.h"

namespace {

using namespace platform;

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;
constexpr uint32_t kMoveMs = 1200;
constexpr uint32_t kSettleMs = 200;
constexpr uint32_t kAwaitMs = 90000;

uint32_t Background(int32_t x, int32_t y) {
  return 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 | uint32_t(y * 255 / kHeight) << 8 |
         uint32_t((x ^ y) & 0xFF);
}

struct Sprite {
  Rect at;
  int32_t dx = 0;
  int32_t dy = 0;
};

class Scene {
 public:
  Scene() : pixels_(size_t(kWidth) * kHeight) {
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) pixels_[size_t(y * kWidth + x)] = Background(x, y);
    // Three squares and many dots: more rectangles a frame than are shown separately.
    for (int i = 0; i < 3; ++i) {
      sprites_.push_back({{40 + 90 * i, 30 + 60 * i, 64 + 90 * i, 54 + 60 * i}, 3 + i, 2 - i});
    }
    for (int i = 0; i < 24; ++i) {
      int32_t x = 10 + 15 * i, y = 12 * i;
      sprites_.push_back({{x, y, x + 3, y + 3}, 1 + i % 4, i % 3 == 0 ? 1 : 0});
    }
  }

  // Moves everything one step; the dirty rectangles are where things were and are.
  void Step() {
    dirty_.clear();
    for (Sprite& s : sprites_) {
      dirty_.push_back(s.at);
      Paint(s.at, [](int32_t x, int32_t y) { return Background(x, y); });
      if (s.at.Left + s.dx < 0 || s.at.Right + s.dx > kWidth) s.dx = -s.dx;
      if (s.at.Top + s.dy < 0 || s.at.Bottom + s.dy > kHeight) s.dy = -s.dy;
      s.at = {s.at.Left + s.dx, s.at.Top + s.dy, s.at.Right + s.dx, s.at.Bottom + s.dy};
    }
    ++step_;
    uint32_t colour = 0;
    for (Sprite& s : sprites_) {
      uint32_t c = 0xFF000000u | ((step_ * 0x0A0503u + colour++ * 0x334455u) & 0xFFFFFF);
      Paint(s.at, [c](int32_t, int32_t) { return c; });
      dirty_.push_back(s.at);
    }
  }

  Frame Moving() const { return {pixels_.data(), kWidth, kHeight, kWidth, dirty_}; }
  Frame Still() const { return {pixels_.data(), kWidth, kHeight, kWidth, {}}; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  template <typename Colour>
  void Paint(const Rect& r, Colour colour) {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) pixels_[size_t(y * kWidth + x)] = colour(x, y);
  }

  std::vector<uint32_t> pixels_;
  std::vector<Sprite> sprites_;
  std::vector<Rect> dirty_;
  uint32_t step_ = 0;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "window_check: %s\n", message.c_str());
  return 1;
}

class Run {
 public:
  explicit Run(Platform& platform)
      : window_(platform.GetWindow()), video_(platform.GetVideo()), clock_(platform.GetClock()) {}

  // Frames every 8 ms for ms milliseconds, moving or still; false when the window closed.
  bool Frames(uint32_t ms, bool moving) {
    uint32_t start = clock_.Milliseconds();
    while (clock_.Milliseconds() - start < ms) {
      if (!Events()) return false;
      if (moving) scene_.Step();
      video_.Present(moving ? scene_.Moving() : scene_.Still());
      clock_.Sleep(8);
    }
    return true;
  }

  // Still frames until the file exists.
  bool Await(const std::string& file) {
    uint32_t start = clock_.Milliseconds();
    while (!std::filesystem::exists(file)) {
      if (clock_.Milliseconds() - start > kAwaitMs || !Frames(50, false)) return false;
    }
    return true;
  }

  const Scene& GetScene() const { return scene_; }

 private:
  bool Events() {
    Event e;
    while (window_.PollEvent(e)) {
      if (e.type == EventType::Quit || e.type == EventType::CloseRequest) return false;
    }
    return true;
  }

  Window& window_;
  Video& video_;
  Clock& clock_;
  Scene scene_;
};

int Check(const std::string& shot, const std::vector<uint32_t>& frame) {
  PngImage image;
  std::string error;
  if (!ReadPng(shot, image, error)) return Fail(error);
  if (image.width != kWidth || image.height != kHeight)
    return Fail(shot + ": not the frame's size");
  for (size_t i = 0; i < frame.size(); ++i) {
    if ((image.pixels[i] & 0xFFFFFF) != (frame[i] & 0xFFFFFF)) {
      return Fail(shot + ": pixel (" + std::to_string(i % kWidth) + ", " +
                  std::to_string(i / kWidth) + ") is not the frame's");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) return Fail("usage: window_check");
  std::string error;
  std::unique_ptr<Platform> platform = CreatePlatform(error);
  if (!platform) return Fail(error);
  Window& window = platform->GetWindow();
  Video& video = platform->GetVideo();
  if (!window.Create(false)) return Fail("cannot make the window");
  window.SetCaption("window check");
  const VideoMode windowed{PresentMode::Windowed, {kWidth, kHeight}, {}};
  if (!video.SetMode(windowed)) return Fail("no video mode");
  window.Show();
  Run run(*platform);
  for (std::string phase : {"moving", "covered", "resized", "restored", "full", "back"}) {
    if (phase == "full" && !video.SetMode({PresentMode::FullScreen, {kWidth, kHeight}, {}})) {
      return Fail("no full screen");
    }
    if (phase == "back" && !video.SetMode(windowed)) return Fail("no window again");
    if (!run.Frames(kMoveMs, true) || !run.Frames(kSettleMs, false)) return Fail("closed");
    if (!video.Screenshot(phase + ".png", error)) return Fail(error);
    if (int failed = Check(phase + ".png", run.GetScene().Pixels())) return failed;
    if (!run.Await(phase + ".done")) return Fail("no " + phase + ".done in time");
  }
  window.Destroy();
  return 0;
}
