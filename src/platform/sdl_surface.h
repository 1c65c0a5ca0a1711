// Inside the platform layer only: the SDL surface behind a bm::Surface.
#pragma once

#include <SDL.h>

#include "platform/surface.h"

namespace bm {

struct Surface {
    SDL_Surface* sdl = nullptr;
};

// Our one pixel layout: 32 bits, blue in the low byte, red in bits 16-23.
inline constexpr Uint32 GAME_PIXEL_FORMAT = SDL_PIXELFORMAT_RGB888;

// Takes ownership of an SDL surface already in the game's format.
SurfacePtr wrap_surface(SDL_Surface* surface);

}  // namespace bm
