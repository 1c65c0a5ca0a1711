// Inside the platform layer only: the SDL surface behind a bm::Surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {

// A keyed frame already stretched to a size, kept with the frame it came from.
struct Stretched {
    int w = 0;
    int h = 0;
    Uint32 key = 0;
    std::uint64_t made_at = 0;  // the frame's `writes` when it was made
    SurfacePtr picture;
};

struct Surface {
    SDL_Surface* sdl = nullptr;
    // The pixels, held here rather than by SDL (the SDL surface only points at
    // them, and they never move): SDL keeps a keyed sprite run-length coded for
    // drawing and frees the plain pixels of a surface it owns, while tests,
    // tools and screenshots read them.
    std::vector<Uint32> pixels;
    // Which code draws into this surface (see set_draw_paths).
    DrawPaths paths = DrawPaths::Fast;
    // Counts the writes to the pixels, so that what is made from them can tell it is out of date.
    std::uint64_t writes = 0;
    // The sizes this surface was last drawn stretched to (a health bar's widths,
    // the HUD's face), most recent first; made when drawn, kept for as long as
    // the pixels stay the same.
    mutable std::vector<Stretched> stretched;
    // Whether no pixel is `solid_key` (a keyed picture without a single key pixel,
    // such as a far layer, is drawn as a plain copy), as found at `writes` ==
    // solid_at; solid_at is 0 until first looked at.
    mutable Uint32 solid_key = 0;
    mutable std::uint64_t solid_at = 0;
    mutable bool solid = false;
};

// Our one pixel layout: 32 bits, blue in the low byte, red in bits 16-23.
inline constexpr Uint32 GAME_PIXEL_FORMAT = SDL_PIXELFORMAT_RGB888;

// Takes an SDL surface already in the game's format, copies its pixels into a
// surface of our own and frees it. Empty when memory runs out.
SurfacePtr wrap_surface(SDL_Surface* surface);

// After the pixels of `s` were written directly: they count as changed, and a
// surface SDL keeps run-length coded (a keyed sprite) is coded again from them.
void pixels_written(Surface& s);

}  // namespace bm
