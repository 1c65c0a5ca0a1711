// The game's drawing primitives. Everything draws into the back buffer; every
// blit is clipped to the destination, so things may stand partly or wholly off-screen.
#pragma once

#include <memory>
#include <string_view>

#include "platform/surface.h"

namespace bm {

// left, top, right, bottom in pixels; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A colour-key triple as the game writes it. Only the low 8 bits of each part count,
// and the key pixel is r + 256 g + 65536 b: with our pixel layout the transparent
// colour has blue = r, green = g and red = b.
struct ColorKey {
    int r = 0;
    int g = 0;
    int b = 0;
};
std::uint32_t key_pixel(ColorKey key);

// Text renderer: DejaVu Sans Bold through SDL_ttf, each glyph rendered once and kept.
struct TextCache;
struct TextCacheRelease {
    void operator()(TextCache* cache) const noexcept;
};
using TextCachePtr = std::unique_ptr<TextCache, TextCacheRelease>;
TextCachePtr create_text_cache();  // empty pointer when the font cannot be opened
int text_height(const TextCache* cache);
int text_width(const TextCache* cache, std::string_view text);

// Which code draws into a surface. Fast is what the game uses: a keyed sprite
// keeps its key and SDL's run-length code of it, same-size pictures are copied
// row by row, stretched keyed frames and text are drawn by our own loops.
// Reference is SDL's general blits as the game first drew (the key set again on
// every blit, SDL's scaled and blended blits); it draws the same pixels, more
// slowly, and is kept so that tests can compare the two.
enum class DrawPaths { Fast, Reference };
void set_draw_paths(Surface& dest, DrawPaths paths);

// The whole surface onto the whole destination, unkeyed, stretched to fit.
void draw_background(Surface* dest, const Surface* picture);

// The whole source into the rectangle (stretched when sizes differ); keyed with
// the triple when one is given.
void draw_surface_in_rect(Surface* dest, const Surface* source, Rect rect, const ColorKey* key);

// Keyed blit of a frame into the rectangle.
void blit_keyed(Surface* dest, const Surface* frame, Rect rect, ColorKey key);

// The text modes of draw_text: normal is black on an opaque white box;
// highlighted (any non-zero mode) is green (54, 255, 32) on an opaque black box.
inline constexpr int TEXT_NORMAL = 0;
inline constexpr int TEXT_HIGHLIGHTED = 1;

// Exactly `length` characters of `text` at (x, y), top-left, in the text mode
// `highlighted`. Characters past the end of `text` are drawn as a zero character
// (a blank box).
void draw_text(Surface* dest, TextCache* cache, int x, int y, std::string_view text, int length, int highlighted);

// The colour codes of draw_rect; any code but 0 to 2 is black.
inline constexpr int COLOR_WHITE = 0;
inline constexpr int COLOR_BLUE = 1;  // (98, 98, 255)
inline constexpr int COLOR_RED = 2;
inline constexpr int COLOR_BLACK = 3;
// The modes of draw_rect: fill the rectangle, or draw its one-pixel outline
// (which any mode but RECT_FILL does).
inline constexpr int RECT_FILL = 4;
inline constexpr int RECT_FRAME = 5;

void draw_rect(Surface* dest, Rect rect, int color_code, int mode);

}  // namespace bm
