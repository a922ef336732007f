/*
 * Puts frames on an SDL window by one of two paths. The window's own framebuffer surface is used
 * when the frame matches the window pixel for pixel and the mode is not wide; otherwise a renderer
 * scales one streaming texture onto dest_. Present runs Prepare to choose the path and place the
 * frame, sends what the PresentSchedule asks for, holds those changes in the ShowPacer, and shows
 * them when the pacer says a refresh is due. Open must come first, because it sets window_ and
 * pointer_, and Place writes through pointer_. Any change of path, size or texture forces the next
 * frame to be sent whole.
 */
#include "platform/sdl/SdlOutput.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Png.h"

namespace platform {
namespace {

// Folds SDL's error text onto one line for the caller's error message.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

bool SdlOutput::Open(SDL_Window* window, PointerMap& pointer) {
  Close();
  // Hardware acceleration is tried first and software second; the flags that worked are kept, so
  // UseRenderer recreates the same kind.
  rendererFlags_ = SDL_RENDERER_ACCELERATED;
  renderer_ = SDL_CreateRenderer(window, -1, rendererFlags_);
  if (!renderer_) {
    rendererFlags_ = SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window, -1, rendererFlags_);
  }
  if (!renderer_) return false;
  window_ = window;
  pointer_ = &pointer;
  path_ = Path::Renderer;
  // A newly opened window gets a fresh chance at the framebuffer path, and fresh schedule and
  // pacer state.
  framebufferRefused_ = false;
  schedule_ = {};
  pacer_ = {};
  pacer_.SetRefreshRate(RefreshRate());
  return true;
}

void SdlOutput::Close() {
  DropRenderer();
  surface_ = nullptr;
  surfacePixels_ = nullptr;
  path_ = Path::None;
  window_ = nullptr;
  frameSize_ = {};
}

int SdlOutput::RefreshRate() const {
  int index = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode;
  // A negative display index falls back to display 0; a failed query gives 0 as the rate.
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlOutput::SetMode(const VideoMode& mode) {
  mode_ = mode;
  // The display the engine lays a wide frame out on.
  SDL_DisplayMode desktop;
  int index = SDL_GetWindowDisplayIndex(window_);
  // This is the desktop mode rather than the current one, and it is an empty size if the query
  // fails.
  wideDisplay_ = SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &desktop) == 0
                     ? Size{desktop.w, desktop.h}
                     : Size{};
  schedule_.SendWholeNext();
  pacer_.SetRefreshRate(RefreshRate());
}

void SdlOutput::NoteWindowChange(Uint8 change) {
  switch (change) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The framebuffer is made anew at the new size, and the path may change.
      schedule_.SendWholeNext();
      // After a resize the whole window must be shown again at the next refresh.
      pacer_.HoldWhole();
      // What the renderer shows before the next frame (none comes while the game is
      // inactive) lands at the window's new size, and so does the pointer.
      if (path_ == Path::Renderer && renderer_ && frameSize_.Width > 0) {
        Size output;
        if (SDL_GetRendererOutputSize(renderer_, &output.Width, &output.Height) == 0) Place(output);
      }
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      pacer_.SetRefreshRate(RefreshRate());
      pacer_.HoldWhole();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      // The window lost its picture; the display still holds the frame. A window that gets
      // no frames (minimised, inactive) is drawn too: showing does not wait for one.
      pacer_.HoldWhole();
      break;
    default:
      break;
  }
}

void SdlOutput::DropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureSize_ = {};
  // A new texture holds nothing, so the next frame must be sent whole.
  schedule_.SendWholeNext();
}

void SdlOutput::DropRenderer() {
  DropTexture();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

bool SdlOutput::EnsureTexture(Size size) {
  // The texture is reused while the frame size stays the same; any change of size recreates it.
  if (texture_ && textureSize_ == size) return true;
  DropTexture();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               size.Width, size.Height);
  if (!texture_) return false;
  // The frame's alpha means nothing on the display.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  textureSize_ = size;
  return true;
}

bool SdlOutput::UseFramebuffer(Size frame) {
  // SDL does not allow the window surface and the rendering API on the same window, so the
  // renderer and its texture are dropped before the surface is requested.
  if (path_ == Path::Renderer) DropRenderer();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    // The video system has no framebuffer of its own (Wayland): never ask again.
    framebufferRefused_ = true;
    return false;
  }
  if (surface->w != frame.Width || surface->h != frame.Height) {
    // Not the window's pixels one for one (a scaled desktop): asking again would only
    // drop and make the renderer every frame.
    framebufferRefused_ = true;
    return false;
  }
  // After a resize the surface or its pixels can be new, and what was sent to the old ones is
  // gone, so the next send must be whole.
  if (path_ != Path::Framebuffer || surface != surface_ || surface->pixels != surfacePixels_) {
    path_ = Path::Framebuffer;
    surface_ = surface;
    surfacePixels_ = surface->pixels;
    schedule_.SendWholeNext();
  }
  return true;
}

bool SdlOutput::UseRenderer(Size frame) {
  if (path_ != Path::Renderer) {
    path_ = Path::Renderer;
    surface_ = nullptr;
    surfacePixels_ = nullptr;
    schedule_.SendWholeNext();
  }
  // The renderer dropped when the framebuffer path was taken is created again here with the kept
  // flags.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags_);
  if (!renderer_) {
    // With no renderer neither path is in use, and Present sends nothing.
    path_ = Path::None;
    return false;
  }
  return EnsureTexture(frame);
}

bool SdlOutput::Prepare(Size frame) {
  // A change of frame size forces a whole send even when the path stays the same.
  if (frame != frameSize_) schedule_.SendWholeNext();
  frameSize_ = frame;
  Size window;
  SDL_GetWindowSizeInPixels(window_, &window.Width, &window.Height);
  // The framebuffer is tried only while it has never been refused: a 640x480 frame in a 640x480
  // window uses it, while in a 1280x960 window the renderer stretches the frame.
  bool pixelForPixel = mode_.mode != PresentMode::WideFullScreen && window == frame;
  if (pixelForPixel && !framebufferRefused_ && UseFramebuffer(frame)) {
    Place(window);
    return true;
  }
  if (!UseRenderer(frame)) return false;
  Size output;
  // The renderer's output size can differ from the window's pixel size, so the frame is placed on
  // the area the renderer draws into.
  SDL_GetRendererOutputSize(renderer_, &output.Width, &output.Height);
  Place(output);
  return true;
}

void SdlOutput::Place(Size output) {
  dest_ = LandFrame(mode_, frameSize_, wideDisplay_, output, *pointer_);
}

void SdlOutput::Present(const Frame& frame) {
  if (!window_ || !frame.pixels || frame.width <= 0 || frame.height <= 0 ||
      frame.stride < frame.width) {
    return;
  }
  Size size{frame.width, frame.height};
  if (!Prepare(size)) return;
  PresentPlan plan = schedule_.Take(frame);
  if (plan.sendWhole) {
    Send(frame, {0, 0, frame.width, frame.height});
    // A whole send makes the pacer hold the whole window; dirty sends hold only their rectangles,
    // measured against the frame size.
    pacer_.HoldWhole();
  } else if (plan.sendDirty) {
    for (const Rect& r : frame.dirty) {
      Send(frame, r);
      pacer_.Hold(r, size);
    }
  }
  // Even with nothing sent, changes held from earlier frames may be shown now.
  ShowIfDue();
}

void SdlOutput::Send(const Frame& frame, const Rect& rect) {
  Rect r = OnFrame(frame, rect);
  if (r.Empty()) return;
  // This points at the clipped rectangle's first pixel; the texture takes the frame's stride in
  // bytes as its pitch.
  const uint32_t* first = frame.pixels + size_t(r.Top) * size_t(frame.stride) + size_t(r.Left);
  if (path_ == Path::Renderer) {
    SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
    SDL_UpdateTexture(texture_, &area, first, frame.stride * 4);
    return;
  }
  SDL_Surface* s = surface_;
  auto* to = static_cast<uint8_t*>(s->pixels) + size_t(r.Top) * size_t(s->pitch) +
             size_t(r.Left) * s->format->BytesPerPixel;
  // RGB888 is 32-bit XRGB, the frame's own layout; any other surface format needs conversion.
  if (s->format->format == SDL_PIXELFORMAT_RGB888) {
    // The frame's own layout (its alpha is ignored): rows copied as they are.
    for (int32_t y = 0; y < r.Height(); ++y) {
      std::memcpy(to + size_t(y) * size_t(s->pitch), first + size_t(y) * size_t(frame.stride),
                  size_t(r.Width()) * 4);
    }
    return;
  }
  // Read as colour without alpha, so a window with alpha gets opaque pixels.
  SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, first, frame.stride * 4,
                    s->format->format, to, s->pitch);
}

bool SdlOutput::ReadyToShow() const {
  if (schedule_.WholePending()) return false;  // the display holds too little of the frame
  // The renderer path can show only once a texture exists.
  return path_ == Path::Framebuffer || (path_ == Path::Renderer && texture_);
}

void SdlOutput::ShowIfDue() {
  if (ReadyToShow() && pacer_.Due(SDL_GetTicks64())) Show();
}

int64_t SdlOutput::MillisecondsUntilShow() const {
  return ReadyToShow() ? pacer_.MillisecondsUntilDue(SDL_GetTicks64()) : -1;
}

void SdlOutput::Show() {
  if (path_ == Path::Framebuffer) {
    // A whole hold updates the entire surface; otherwise the held rectangles are copied into an
    // array of kMostRects entries and only those are pushed.
    if (pacer_.Whole()) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_Rect rects[ShowPacer::kMostRects];
      int count = 0;
      for (const Rect& r : pacer_.Rects()) rects[count++] = {r.Left, r.Top, r.Width(), r.Height()};
      SDL_UpdateWindowSurfaceRects(window_, rects, count);
    }
  } else {
    // The renderer path redraws the whole output every time: black first, then the texture onto
    // dest_.
    Compose();
    SDL_RenderPresent(renderer_);
  }
  // Tells the pacer that the held changes are now shown, and when.
  pacer_.Shown(SDL_GetTicks64());
}

void SdlOutput::Compose() {
  // Linear filtering is used only when the frame is scaled; a same-size copy uses nearest, so
  // pixels stay exact.
  bool stretched = dest_.Width() != frameSize_.Width || dest_.Height() != frameSize_.Height;
  SDL_SetTextureScaleMode(texture_, stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect target{dest_.Left, dest_.Top, dest_.Width(), dest_.Height()};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

bool SdlOutput::Screenshot(const std::string& path, std::string& error) {
  // The framebuffer holds the frame unless a whole send is still pending; the texture holds the
  // last sent pixels whenever it exists.
  bool holds =
      path_ == Path::Framebuffer ? !schedule_.WholePending() : path_ == Path::Renderer && texture_;
  if (!holds) {
    // If a frame size is known, something did reach the window, so the loss came from a window
    // change after it.
    error = frameSize_.Width > 0 ? "the window changed after the last frame"
                                 : "no frame has been shown yet";
    return false;
  }
  Size size = frameSize_;
  std::vector<uint32_t> pixels(size_t(size.Width) * size_t(size.Height));
  bool read = path_ == Path::Framebuffer ? ReadFramebuffer(pixels.data(), error)
                                         : ReadTexture(pixels.data(), error);
  return read && WritePng(path, pixels.data(), size.Width, size.Height, size.Width, error);
}

bool SdlOutput::ReadFramebuffer(uint32_t* out, std::string& error) const {
  // The surface matched the frame size when UseFramebuffer took it; its format is converted to
  // ARGB8888 rows packed at the frame's width.
  if (SDL_ConvertPixels(frameSize_.Width, frameSize_.Height, surface_->format->format,
                        surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_ARGB8888, out,
                        frameSize_.Width * 4) == 0) {
    return true;
  }
  error = OneLine(std::string("cannot read the window's picture: ") + SDL_GetError());
  return false;
}

bool SdlOutput::ReadTexture(uint32_t* out, std::string& error) {
  // The texture drawn pixel for pixel into a picture of its own and read back: the frame
  // as the display received it, whatever the window's size.
  Size size = textureSize_;
  SDL_Texture* picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, size.Width, size.Height);
  if (!picture || SDL_SetRenderTarget(renderer_, picture) != 0) {
    error = OneLine(std::string("cannot read the display back: ") + SDL_GetError());
    if (picture) SDL_DestroyTexture(picture);
    return false;
  }
  // Nearest scaling on a same-size copy keeps every pixel exact; Compose sets the mode again
  // before the next show.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out, size.Width * 4) == 0;
  if (!read) error = OneLine(std::string("cannot read the display back: ") + SDL_GetError());
  // The renderer goes back to drawing into the window, and the temporary target is freed whether
  // or not the read worked.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(picture);
  return read;
}

}  // namespace platform
