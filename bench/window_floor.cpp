// The floor of showing a moving screen in a window (window_share.sh): a bare SDL program
// whose 1024 x 768 window changes one 64 x 64 square every 8 ms and puts just that square
// on the screen through the window's own framebuffer (shared-memory images on X11).
// Nothing is drawn but the square, so what it costs is the showing itself.
//
//   window_floor SECONDS
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("window_floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) {
    std::fprintf(stderr, "window_floor: no 32-bit window framebuffer: %s\n", SDL_GetError());
    return 1;
  }
  std::memset(surface->pixels, 0x40, size_t(surface->pitch) * size_t(surface->h));
  SDL_UpdateWindowSurface(window);
  Uint64 end = SDL_GetTicks64() + Uint64(seconds) * 1000;
  for (Uint32 frame = 0; SDL_GetTicks64() < end; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) end = 0;
    }
    // The square walks along a row, one colour a frame.
    SDL_Rect square{int(frame * 8 % Uint32(1024 - 64)), 352, 64, 64};
    for (int y = 0; y < square.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                            size_t(square.y + y) * size_t(surface->pitch));
      for (int x = 0; x < square.w; ++x) row[square.x + x] = 0xFF000000u | frame * 0x010305u;
    }
    SDL_UpdateWindowSurfaceRects(window, &square, 1);
    SDL_Delay(8);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
