// Inside the platform layer only: the SDL surface behind a bm::Surface.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {

struct Surface {
    SDL_Surface* sdl = nullptr;
    // The pixels, held here rather than by SDL (the SDL surface only points at
    // them): SDL keeps a keyed sprite run-length coded for drawing and frees the
    // plain pixels of a surface it owns, while tests, tools and screenshots read them.
    std::vector<Uint32> pixels;
    // Which code draws into this surface (see set_draw_paths).
    DrawPaths paths = DrawPaths::Fast;
};

// Our one pixel layout: 32 bits, blue in the low byte, red in bits 16-23.
inline constexpr Uint32 GAME_PIXEL_FORMAT = SDL_PIXELFORMAT_RGB888;

// Takes an SDL surface already in the game's format, copies its pixels into a
// surface of our own and frees it. Empty when memory runs out.
SurfacePtr wrap_surface(SDL_Surface* surface);

// After the pixels of `s` were written directly: a surface SDL keeps run-length
// coded (a keyed sprite) is coded again from them.
void pixels_written(SDL_Surface* s);

}  // namespace bm
