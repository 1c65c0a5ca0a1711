#include "platform/drawing.h"

#include <SDL_ttf.h>

#include <array>

#include "platform/sdl_surface.h"

#ifndef BRASSMOTH_FONT_PATH
#define BRASSMOTH_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace bm {

namespace {
// Pixel size of the game's text: small enough that the labels fit the gaps the
// screens leave for them ("SECTION: " in 70 pixels, "Lives: " in 53).
constexpr int FONT_POINT_SIZE = 12;
constexpr int GLYPH_COUNT = 256;

SDL_Rect to_sdl(Rect r) { return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }
}  // namespace

// Each glyph is rendered once, white on transparent, and tinted at draw time.
struct TextCache {
    TTF_Font* font = nullptr;
    int height = 0;
    std::array<SDL_Surface*, GLYPH_COUNT> glyphs{};
    std::array<int, GLYPH_COUNT> advance{};

    ~TextCache() {
        for (SDL_Surface* g : glyphs) SDL_FreeSurface(g);
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
};

void TextCacheRelease::operator()(TextCache* cache) const noexcept { delete cache; }

TextCachePtr create_text_cache() {
    if (TTF_Init() != 0) return {};
    TextCachePtr cache(new TextCache);
    cache->font = TTF_OpenFont(BRASSMOTH_FONT_PATH, FONT_POINT_SIZE);
    if (!cache->font) return {};
    cache->height = TTF_FontHeight(cache->font);
    int space_advance = 0;
    TTF_GlyphMetrics(cache->font, ' ', nullptr, nullptr, nullptr, nullptr, &space_advance);
    for (int c = 0; c < GLYPH_COUNT; ++c) {
        // Characters outside printable ASCII show as the font's missing-glyph box.
        const Uint16 ch = (c >= 32 && c < 127) ? static_cast<Uint16>(c) : 0;
        if (ch == 0) {
            cache->advance[c] = space_advance;
            continue;
        }
        int adv = 0;
        TTF_GlyphMetrics(cache->font, ch, nullptr, nullptr, nullptr, nullptr, &adv);
        cache->advance[c] = adv;
        if (ch == ' ') continue;
        SDL_Surface* g = TTF_RenderGlyph_Blended(cache->font, ch, SDL_Color{255, 255, 255, 255});
        if (g) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(g);
            g = converted;
        }
        if (g) SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
        cache->glyphs[c] = g;
    }
    return cache;
}

int text_height(const TextCache* cache) { return cache ? cache->height : 0; }

int text_width(const TextCache* cache, std::string_view text) {
    if (!cache) return 0;
    int w = 0;
    for (char c : text) w += cache->advance[static_cast<unsigned char>(c)];
    return w;
}

std::uint32_t key_pixel(ColorKey key) {
    return static_cast<std::uint32_t>(key.r & 255) + 256u * static_cast<std::uint32_t>(key.g & 255) +
           65536u * static_cast<std::uint32_t>(key.b & 255);
}

namespace {
void blit(Surface* dest, const Surface* source, Rect rect, const ColorKey* key) {
    if (!dest || !source) return;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    SDL_Surface* src = source->sdl;
    if (key) {
        SDL_SetColorKey(src, SDL_TRUE, key_pixel(*key));
    } else {
        SDL_SetColorKey(src, SDL_FALSE, 0);
    }
    SDL_Rect dst = to_sdl(rect);
    if (dst.w == src->w && dst.h == src->h) {
        SDL_BlitSurface(src, nullptr, dest->sdl, &dst);
    } else {
        SDL_BlitScaled(src, nullptr, dest->sdl, &dst);
    }
}
}  // namespace

void draw_background(Surface* dest, const Surface* picture) {
    if (!dest) return;
    blit(dest, picture, Rect{0, 0, dest->sdl->w, dest->sdl->h}, nullptr);
}

void draw_surface_in_rect(Surface* dest, const Surface* source, Rect rect, const ColorKey* key) {
    blit(dest, source, rect, key);
}

void blit_keyed(Surface* dest, const Surface* frame, Rect rect, ColorKey key) { blit(dest, frame, rect, &key); }

void draw_text(Surface* dest, TextCache* cache, int x, int y, std::string_view text, int length, int highlighted) {
    if (!dest || !cache || length <= 0) return;
    const SDL_Color ink = highlighted ? SDL_Color{54, 255, 32, 255} : SDL_Color{0, 0, 0, 255};
    const Uint32 paper = highlighted ? rgb(0, 0, 0) : rgb(255, 255, 255);
    int width = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
        width += cache->advance[c];
    }
    SDL_Rect box{x, y, width, cache->height};
    SDL_FillRect(dest->sdl, &box, paper);
    int pen = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
        if (SDL_Surface* g = cache->glyphs[c]) {
            SDL_SetSurfaceColorMod(g, ink.r, ink.g, ink.b);
            SDL_Rect at{pen, y, g->w, g->h};
            SDL_BlitSurface(g, nullptr, dest->sdl, &at);
        }
        pen += cache->advance[c];
    }
}

void draw_rect(Surface* dest, Rect rect, int color_code, int mode) {
    if (!dest) return;
    Uint32 colour = rgb(0, 0, 0);
    switch (color_code) {
        case 0: colour = rgb(255, 255, 255); break;
        case 1: colour = rgb(98, 98, 255); break;
        case 2: colour = rgb(255, 0, 0); break;
        default: break;
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    SDL_Surface* s = dest->sdl;
    if (mode == 4) {
        SDL_Rect r = to_sdl(rect);
        SDL_FillRect(s, &r, colour);
        return;
    }
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    SDL_Rect edges[4] = {
        {rect.left, rect.top, w, 1},
        {rect.left, rect.bottom - 1, w, 1},
        {rect.left, rect.top, 1, h},
        {rect.right - 1, rect.top, 1, h},
    };
    SDL_FillRects(s, edges, 4, colour);
}

}  // namespace bm
