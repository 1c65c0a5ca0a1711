// Inside the platform layer only: the SDL surface behind a bm::Surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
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

// A large unscaled blit remembered by the surface drawn into: drawn again the
// same (the same picture, unchanged, at the same place with the same key), it
// only has to be drawn where the destination was written since, as drawing a
// picture over itself changes nothing.
struct BlitMemo {
    std::weak_ptr<const bool> source;  // expires with the picture, so a new one at its address never matches
    std::uint64_t source_writes = 0;
    Rect rect;
    SDL_Rect clip{};
    bool keyed = false;
    Uint32 key = 0;
    std::uint64_t writes = 0;   // the destination's `writes` just after it was drawn
    std::uint64_t tracked = 0;  // the destination's `tracked` then
    std::uint64_t logged = 0;   // where the rectangles written after it start in the log
};

// The runs of a keyed picture's pixels that are not its key, row by row: row
// y's runs are runs[row_first[y]] up to runs[row_first[y + 1]], each a first
// column and a length. Made for `key` from the pixels at `writes` + 1 == made_at.
struct KeyedRuns {
    Uint32 key = 0;
    std::uint64_t made_at = 0;
    std::vector<std::uint32_t> row_first;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> runs;
};

struct Surface {
    SDL_Surface* sdl = nullptr;
    // Tells this surface from any later one at the same address (see BlitMemo).
    std::shared_ptr<const bool> identity;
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
    // Where the pixels are not the key, for drawing pieces of the keyed picture.
    mutable KeyedRuns keyed_runs;
    // As a destination: the large blits remembered, the writes whose rectangles
    // are known (`tracked` of the `writes`), and those rectangles, the first at
    // index `log_start` of all ever logged. A write whose rectangle is not known
    // (a pixel set, a fill of the whole surface) makes every memo useless.
    std::vector<BlitMemo> memos;
    std::uint64_t tracked = 0;
    std::vector<Rect> log;
    std::uint64_t log_start = 0;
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
