#pragma once
// The backend for play: an SDL window, the frame shown on it 1:1 in a window, scaled to
// fit in full screen, stretched onto the engine's rectangle in wide full screen, only its
// dirty rectangles sent and at most once a display refresh (SdlOutput.h). A window that the
// usable desktop area cannot hold at the frame's size opens smaller, the frame scaled to
// fit it (Letterbox.h). Full screen is a desktop-size window, asked of the window manager,
// or made by the program (a borderless window over the display) where there is none; the
// display mode is never switched. Screenshots are the frame as the display holds it.

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace platform {

// Opens the display; none, with a one-line message, when that fails.
std::unique_ptr<Platform> CreateSdlPlatform(std::string& error);

}  // namespace platform
