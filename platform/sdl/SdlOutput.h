#pragma once
// How frames reach the game's window. Where the frame lands pixel for pixel on the whole
// window (a window of the frame's size), through the window's own framebuffer: dirty
// rectangles are copied into it and only the changed parts are put on the screen
// (shared-memory images on X11), which costs a fraction of composing a whole picture.
// Elsewhere (full screen, wide full screen, a window of another size) through an
// accelerated renderer: dirty rectangles go to a streaming texture, drawn scaled with
// linear filtering. SDL lets a window have a renderer or a framebuffer, not both: the
// change drops the one before taking the other, and the new one gets the whole frame.
// Either way the window is shown at most once a display refresh (ShowPacer).

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/PresentSchedule.h"
#include "platform/Video.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

class SdlOutput {
 public:
  SdlOutput() = default;
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;
  ~SdlOutput() { Close(); }

  // Makes the renderer while the window is still hidden (SDL may make the window anew for
  // it); false when no renderer can be had. pointer follows where the frame lands.
  bool Open(SDL_Window* window, PointerMap& pointer);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // The next frame goes whole; the display's refresh rate is read again.
  void SetMode(const VideoMode& mode);
  void Present(const Frame& frame);
  // A window event (SDL_WindowEventID).
  void NoteWindowChange(Uint8 change);
  // The renderer lost its textures.
  void DropTexture();

  // Puts what waits on the screen when its refresh has come (also between frames).
  void ShowIfDue();
  // Milliseconds until ShowIfDue has something to do, -1 when nothing waits.
  int64_t MillisecondsUntilShow() const;

  // The picture the display holds of the frame, one frame pixel a file pixel.
  bool Screenshot(const std::string& path, std::string& error);

 private:
  enum class Path { None, Framebuffer, Renderer };

  // Takes the path this frame size needs on the window as it is now; false when it has none.
  bool Prepare(Size frame);
  bool UseFramebuffer(Size frame);
  bool UseRenderer(Size frame);
  void DropRenderer();
  bool EnsureTexture(Size size);
  // Where the frame lands on an output of this size; the pointer map follows.
  void Place(Size output);
  void Send(const Frame& frame, const Rect& rect);
  // The display holds the whole frame, so the window can be shown from it.
  bool ReadyToShow() const;
  void Show();
  // Draws the texture onto the window as the mode says.
  void Compose();
  bool ReadFramebuffer(uint32_t* out, std::string& error) const;
  bool ReadTexture(uint32_t* out, std::string& error);

  SDL_Window* window_ = nullptr;
  PointerMap* pointer_ = nullptr;
  VideoMode mode_;
  Path path_ = Path::None;
  // The window had no framebuffer to give: the renderer for good.
  bool framebufferRefused_ = false;
  // The display's refresh rate, 0 when it reports none.
  int RefreshRate() const;

  SDL_Renderer* renderer_ = nullptr;
  // The kind of renderer that could be had at first: another kind might need the window
  // made anew while it is on the screen.
  Uint32 rendererFlags_ = SDL_RENDERER_ACCELERATED;
  SDL_Texture* texture_ = nullptr;
  Size textureSize_;
  // The framebuffer as it was taken: SDL makes a new one when the window's size changes.
  SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;
  Size frameSize_;
  Rect dest_;         // where the frame lands on the window
  Size wideDisplay_;  // the display size a wide full-screen layout is made for
  PresentSchedule schedule_;
  ShowPacer pacer_;
};

}  // namespace platform
