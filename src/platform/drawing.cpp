#include "platform/drawing.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "platform/sdl_surface.h"

#ifndef BRASSMOTH_FONT_PATH
#define BRASSMOTH_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace bm {

namespace {
struct GlyphPixel {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    Uint32 put_keep = 0;
};

// The ink of each text mode (normal, highlighted).
constexpr SDL_Color INKS[2] = {{0, 0, 0, 255}, {54, 255, 32, 255}};

// x / 255 without a division, exact for every x up to 65534 (all products of two bytes).
constexpr Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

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
    // Per text mode (normal, highlighted) and glyph, the pixels of the glyph
    // that are not wholly clear, each with what it puts down in that mode's ink
    // (red, green, blue in the low 24 bits) and how much of the destination it
    // keeps (255 - alpha, on top).
    std::array<std::array<std::vector<GlyphPixel>, GLYPH_COUNT>, 2> blend;

    ~TextCache() {
        for (SDL_Surface* g : glyphs) SDL_FreeSurface(g);
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
};

void TextCacheRelease::operator()(TextCache* cache) const noexcept { delete cache; }

namespace {

// What each pixel of a glyph puts down in each mode's ink, by the arithmetic of
// SDL's modulated blended blit: the glyph's colour times the ink / 255, that times
// alpha / 255 unless opaque; the destination's share is added when drawn.
void prepare_blend(TextCache& cache, std::size_t c) {
    const SDL_Surface* g = cache.glyphs[c];
    for (std::size_t mode = 0; mode < 2; ++mode) {
        const SDL_Color ink = INKS[mode];
        std::vector<GlyphPixel>& out = cache.blend[mode][c];
        for (int y = 0; y < g->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(g->pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * g->pitch);
            for (int x = 0; x < g->w; ++x) {
                const Uint32 p = row[x];
                const Uint32 a = p >> 24;
                if (a == 0) continue;  // the destination shows through
                Uint32 r = div255(((p >> 16) & 255) * ink.r);
                Uint32 gr = div255(((p >> 8) & 255) * ink.g);
                Uint32 b = div255((p & 255) * ink.b);
                if (a < 255) {
                    r = div255(r * a);
                    gr = div255(gr * a);
                    b = div255(b * a);
                }
                out.push_back(GlyphPixel{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                         ((255 - a) << 24) | (r << 16) | (gr << 8) | b});
            }
        }
    }
}

}  // namespace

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
        if (g) {
            try {
                prepare_blend(*cache, static_cast<std::size_t>(c));
            } catch (const std::bad_alloc&) {
                return {};  // no memory for the font: no text, as without a font
            }
        }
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

void set_draw_paths(Surface& dest, DrawPaths paths) { dest.paths = paths; }

namespace {

// ---- SDL's general blits, as the game first drew ----

void reference_blit(Surface* dest, const Surface* source, Rect rect, const ColorKey* key) {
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

void reference_text(SDL_Surface* dest, const TextCache& cache, int x, int y, std::string_view text, int length,
                    SDL_Color ink) {
    int pen = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
        if (SDL_Surface* g = cache.glyphs[c]) {
            SDL_SetSurfaceColorMod(g, ink.r, ink.g, ink.b);
            SDL_Rect at{pen, y, g->w, g->h};
            SDL_BlitSurface(g, nullptr, dest, &at);
        }
        pen += cache.advance[c];
    }
}

// ---- The game's own paths: the same pixels, faster ----

Uint32* row_of(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}
const Uint32* row_of(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The part of a w x h picture drawn unscaled at (x, y) that falls on the
// destination, clipped the way SDL clips a blit.
struct Span {
    int dest_x = 0, dest_y = 0;  // where it lands
    int src_x = 0, src_y = 0;    // where it starts in the picture
    int w = 0, h = 0;
};
bool clip(const SDL_Surface* dest, int x, int y, int w, int h, Span& out) {
    const SDL_Rect& c = dest->clip_rect;
    const int left = std::max(x, c.x);
    const int top = std::max(y, c.y);
    const int right = std::min(x + w, c.x + c.w);
    const int bottom = std::min(y + h, c.y + c.h);
    if (right <= left || bottom <= top) return false;
    out = Span{left, top, left - x, top - y, right - left, bottom - top};
    return true;
}

// n pixels, in plain vector moves of 64 bytes: a library copy of a row of a few
// kilobytes takes a string instruction that is slower than those on our machines.
void copy_pixels(Uint32* to, const Uint32* from, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) std::memcpy(to + i, from + i, 64);
    std::memcpy(to + i, from + i, (n - i) * 4);
}

// A same-size unkeyed picture, row by row. SDL copies a picture this large with
// stores that go past the cache, so the sprites drawn next would find the back
// buffer in memory; rows of a few kilobytes copied one at a time stay in it.
void copy_rows(SDL_Surface* dest, const SDL_Surface* src, const Span& s) {
    for (int j = 0; j < s.h; ++j) {
        copy_pixels(row_of(dest, s.dest_y + j) + s.dest_x, row_of(src, s.src_y + j) + s.src_x,
                    static_cast<std::size_t>(s.w));
    }
}

// Whether the picture has no pixel equal to the key (on all 32 bits), looked at
// once for as long as its pixels stay the same: then a keyed blit of it draws
// every pixel, as a plain copy does.
bool without_key(const Surface& picture, Uint32 key) {
    const std::uint64_t now = picture.writes + 1;  // never 0
    if (picture.solid_at == now && picture.solid_key == key) return picture.solid;
    picture.solid = std::find(picture.pixels.begin(), picture.pixels.end(), key) == picture.pixels.end();
    picture.solid_key = key;
    picture.solid_at = now;
    return picture.solid;
}

// A keyed surface keeps its key from one blit to the next, with SDL's run-length
// code of it: only a new key sets it again (off first: SDL would keep the code
// made for the old key).
void keep_key(SDL_Surface* src, Uint32 key) {
    Uint32 current = 0;
    if (SDL_GetColorKey(src, &current) == 0) {
        if (current == key) {
            if (!SDL_HasSurfaceRLE(src)) SDL_SetSurfaceRLE(src, 1);
            return;
        }
        SDL_SetColorKey(src, SDL_FALSE, 0);
    }
    SDL_SetColorKey(src, SDL_TRUE, key);
    SDL_SetSurfaceRLE(src, 1);
}
void drop_key(SDL_Surface* src) {
    if (SDL_HasColorKey(src)) SDL_SetColorKey(src, SDL_FALSE, 0);
}

// SDL's sampling of a scaled blit: each of the w x h destination pixels takes
// the source pixel under its centre, stepping through the source in 16.16 fixed
// point from half a step in. `put(x, y, pixel)` gets each in turn, row by row;
// it returns false to stop.
template <class Put>
bool sample_stretched(const SDL_Surface* src, int w, int h, Put&& put) {
    const std::uint64_t step_x = (static_cast<std::uint64_t>(src->w) << 16) / static_cast<std::uint64_t>(w);
    const std::uint64_t step_y = (static_cast<std::uint64_t>(src->h) << 16) / static_cast<std::uint64_t>(h);
    std::uint64_t pos_y = step_y / 2;
    for (int j = 0; j < h; ++j, pos_y += step_y) {
        const Uint32* from = row_of(src, static_cast<int>(pos_y >> 16));
        std::uint64_t pos_x = step_x / 2;
        for (int i = 0; i < w; ++i, pos_x += step_x) {
            if (!put(i, j, from[pos_x >> 16])) return false;
        }
    }
    return true;
}

// A keyed blit stretched into a rectangle wholly on the destination, pixel for
// pixel what SDL's scaled keyed blit draws there: key pixels (compared on all
// 32 bits) are skipped, drawn pixels lose their top byte.
void stretch_keyed(SDL_Surface* dest, const SDL_Surface* src, Rect r, Uint32 key) {
    sample_stretched(src, r.right - r.left, r.bottom - r.top, [&](int x, int y, Uint32 p) {
        if (p != key) row_of(dest, r.top + y)[r.left + x] = p & 0xFFFFFFu;
        return true;
    });
}

// Most sizes kept for each frame, and the largest stretched frame kept (a
// quarter of the screen); larger stretches are drawn each time.
constexpr std::size_t STRETCHED_KEPT = 4;
constexpr int STRETCHED_MAX_PIXELS = 1024 * 768 / 4;

// The frame stretched to w x h the way stretch_keyed samples it, kept with the
// frame: drawn unscaled with the same key it gives the same pixels (key pixels
// stay the key, the others lose their top byte). Null when it cannot be kept: too
// large, no memory, or a pixel that only its top byte tells from the key.
const Surface* stretched(const Surface& frame, int w, int h, Uint32 key) {
    std::vector<Stretched>& kept = frame.stretched;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].w == w && kept[i].h == h && kept[i].key == key && kept[i].made_at == frame.writes) {
            if (i > 0) std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                                   kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return kept.front().picture.get();
        }
    }
    // What was made from pixels since changed is of no more use.
    std::erase_if(kept, [&](const Stretched& k) { return k.made_at != frame.writes; });
    if (static_cast<std::int64_t>(w) * h > STRETCHED_MAX_PIXELS) return nullptr;
    SurfacePtr made = create_surface(w, h);
    if (!made) return nullptr;
    Uint32* to = made->pixels.data();
    const bool keepable = sample_stretched(frame.sdl, w, h, [&](int x, int y, Uint32 p) {
        if (p != key && (p & 0xFFFFFFu) == key) return false;
        to[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
            p == key ? p : p & 0xFFFFFFu;
        return true;
    });
    if (!keepable) return nullptr;
    try {
        if (kept.size() >= STRETCHED_KEPT) kept.pop_back();
        kept.insert(kept.begin(), Stretched{w, h, key, frame.writes, std::move(made)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return kept.front().picture.get();
}

bool inside(const SDL_Surface* dest, Rect r) {
    const SDL_Rect& c = dest->clip_rect;
    return r.left >= c.x && r.top >= c.y && r.right <= c.x + c.w && r.bottom <= c.y + c.h;
}

void fast_blit(Surface* dest, const Surface* source, Rect rect, const ColorKey* key) {
    SDL_Surface* src = source->sdl;
    SDL_Surface* dst = dest->sdl;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w == src->w && h == src->h) {
        if (key && !without_key(*source, key_pixel(*key))) {
            keep_key(src, key_pixel(*key));
            SDL_Rect at = to_sdl(rect);
            SDL_BlitSurface(src, nullptr, dst, &at);
        } else {
            Span s;
            if (clip(dst, rect.left, rect.top, w, h, s)) copy_rows(dst, src, s);
        }
    } else if (key && inside(dst, rect)) {
        const Uint32 k = key_pixel(*key);
        if (const Surface* ready = stretched(*source, w, h, k)) {
            keep_key(ready->sdl, k);
            SDL_Rect at = to_sdl(rect);
            SDL_BlitSurface(ready->sdl, nullptr, dst, &at);
        } else {
            stretch_keyed(dst, src, rect, k);
        }
    } else {
        // Stretched and partly off the destination, or stretched unkeyed: SDL's
        // own scaled blits (rare: no screen of the game does either every frame).
        if (key) {
            keep_key(src, key_pixel(*key));
        } else {
            drop_key(src);
        }
        SDL_Rect at = to_sdl(rect);
        SDL_BlitScaled(src, nullptr, dst, &at);
    }
}

// One glyph blended onto the destination in a mode's ink, with what its pixels
// put down worked out beforehand (prepare_blend): the same pixels as SDL's
// modulated blended blit. Every pixel of the glyph's box loses its top byte, as
// there; the clear ones keep the rest.
void blend_glyph(SDL_Surface* dest, const SDL_Surface* glyph, const std::vector<GlyphPixel>& blend, int x, int y) {
    Span s;
    if (!clip(dest, x, y, glyph->w, glyph->h, s)) return;
    for (int j = 0; j < s.h; ++j) {
        Uint32* to = row_of(dest, s.dest_y + j) + s.dest_x;
        for (int i = 0; i < s.w; ++i) to[i] &= 0xFFFFFFu;
    }
    const bool whole = s.w == glyph->w && s.h == glyph->h;
    for (const GlyphPixel& p : blend) {
        const int px = x + p.x;
        const int py = y + p.y;
        if (!whole && (px < s.dest_x || px >= s.dest_x + s.w || py < s.dest_y || py >= s.dest_y + s.h)) continue;
        Uint32* to = row_of(dest, py) + px;
        const Uint32 keep = p.put_keep >> 24;
        const Uint32 d = *to;
        const Uint32 r = ((p.put_keep >> 16) & 255) + div255(keep * ((d >> 16) & 255));
        const Uint32 g = ((p.put_keep >> 8) & 255) + div255(keep * ((d >> 8) & 255));
        const Uint32 b = (p.put_keep & 255) + div255(keep * (d & 255));
        *to = (r << 16) | (g << 8) | b;
    }
}

void fast_text(SDL_Surface* dest, const TextCache& cache, int x, int y, std::string_view text, int length,
               int mode) {
    const auto& blends = cache.blend[static_cast<std::size_t>(mode)];
    int pen = x;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
        if (const SDL_Surface* g = cache.glyphs[c]) blend_glyph(dest, g, blends[c], pen, y);
        pen += cache.advance[c];
    }
}

// ---- Large blits drawn again only where the destination changed ----

// Most blits each destination remembers, and most rectangles it logs for them
// before it forgets them (a screen that never draws the same picture twice).
constexpr std::size_t MEMOS_KEPT = 6;
constexpr std::size_t LOG_MOST = 4096;

Rect clipped(Rect r, const SDL_Rect& c) {
    return Rect{std::max(r.left, c.x), std::max(r.top, c.y), std::min(r.right, c.x + c.w),
                std::min(r.bottom, c.y + c.h)};
}
bool empty(Rect r) { return r.right <= r.left || r.bottom <= r.top; }
std::int64_t area(Rect r) { return std::int64_t{r.right - r.left} * (r.bottom - r.top); }

// The destination was written inside `r` (as far as it lies on it); only
// logged while some blit is remembered.
void log_rect(Surface& dest, Rect r) {
    if (dest.memos.empty()) return;
    r = clipped(r, dest.sdl->clip_rect);
    if (empty(r)) return;
    if (dest.log.size() >= LOG_MOST) {
        // Forgotten: the blits remembered before this (their `logged` now lies
        // before the log's start) are drawn whole next time.
        dest.log_start += dest.log.size();
        dest.log.clear();
    }
    dest.log.push_back(r);
}

// After a write whose rectangles were logged.
void tracked_written(Surface& dest) {
    ++dest.tracked;
    pixels_written(dest);
}

bool same_blit(const BlitMemo& m, const Surface& source, Rect rect, const SDL_Rect& clip, bool keyed, Uint32 key) {
    return m.source_writes == source.writes && m.rect.left == rect.left && m.rect.top == rect.top &&
           m.rect.right == rect.right && m.rect.bottom == rect.bottom && m.clip.x == clip.x && m.clip.y == clip.y &&
           m.clip.w == clip.w && m.clip.h == clip.h && m.keyed == keyed && m.key == key &&
           m.source.lock() == source.identity;
}

// The runs of `picture`'s pixels that are not `key` (on all 32 bits), made
// once for as long as its pixels stay the same.
const KeyedRuns& keyed_runs(const Surface& picture, Uint32 key) {
    KeyedRuns& k = picture.keyed_runs;
    const std::uint64_t now = picture.writes + 1;  // never 0
    if (k.made_at == now && k.key == key) return k;
    k.key = key;
    k.made_at = now;
    k.row_first.assign(1, 0);
    k.runs.clear();
    const SDL_Surface* s = picture.sdl;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = row_of(s, y);
        for (int x = 0; x < s->w;) {
            if (row[x] == key) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < s->w && row[x] != key) ++x;
            k.runs.emplace_back(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(x - first));
        }
        k.row_first.push_back(static_cast<std::uint32_t>(k.runs.size()));
    }
    return k;
}

// The part `r` of a same-size blit of `source` at `rect`: the same pixels
// there as the whole blit draws. SDL's run-length code of a keyed picture can
// only be read from its top row down, so a piece low on the screen is drawn
// from runs of our own, which start at every row: every pixel but the key,
// copied as it is (as SDL's keyed blit does).
void blit_part(SDL_Surface* dst, const Surface& source, Rect rect, Rect r, bool keyed) {
    SDL_Surface* src = source.sdl;
    if (keyed) {
        Uint32 key = 0;
        SDL_GetColorKey(src, &key);
        const KeyedRuns& k = keyed_runs(source, key);
        for (int y = r.top; y < r.bottom; ++y) {
            Uint32* to = row_of(dst, y);
            const Uint32* from = row_of(src, y - rect.top);
            const std::size_t sy = static_cast<std::size_t>(y - rect.top);
            for (std::uint32_t n = k.row_first[sy]; n < k.row_first[sy + 1]; ++n) {
                const int left = std::max(rect.left + k.runs[n].first, r.left);
                const int right = std::min(rect.left + k.runs[n].first + k.runs[n].second, r.right);
                if (left < right) {
                    copy_pixels(to + left, from + (left - rect.left), static_cast<std::size_t>(right - left));
                }
            }
        }
    } else {
        copy_rows(dst, src, Span{r.left, r.top, r.left - rect.left, r.top - rect.top, r.right - r.left, r.bottom - r.top});
    }
}

// The pixels of `rects` as rectangles that do not overlap: bands between the
// rectangles' top and bottom edges, each cut where the rectangles across it
// leave gaps, a band's piece joined to the one above it when they are alike.
std::vector<Rect> disjoint(const std::vector<Rect>& rects) {
    std::vector<int> edges;
    for (const Rect& r : rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Rect> out;
    std::vector<std::pair<int, int>> across;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e];
        const int bottom = edges[e + 1];
        across.clear();
        for (const Rect& r : rects) {
            if (r.top <= top && r.bottom >= bottom) across.emplace_back(r.left, r.right);
        }
        std::sort(across.begin(), across.end());
        const std::size_t band = out.size();
        for (std::size_t i = 0; i < across.size();) {
            int left = across[i].first;
            int right = across[i].second;
            for (++i; i < across.size() && across[i].first <= right; ++i) right = std::max(right, across[i].second);
            bool joined = false;
            for (std::size_t j = 0; j < band; ++j) {
                Rect& u = out[j];
                if (u.left == left && u.right == right && u.bottom == top) {
                    u.bottom = bottom;
                    joined = true;
                    break;
                }
            }
            if (!joined) out.push_back(Rect{left, top, right, bottom});
        }
    }
    return out;
}

// A blit of a picture its own size that covers at least an eighth of the
// destination (a background, a far layer, a keyed level picture). When the
// destination remembers drawing the very same blit, and every write to it
// since has a rectangle in its log, the blit is drawn only inside those
// rectangles: everywhere else the destination still holds what the blit drew
// then, and drawing it over that again would change no pixel.
void remembered_blit(Surface& dest, const Surface& source, Rect rect, const ColorKey* key) {
    SDL_Surface* src = source.sdl;
    SDL_Surface* dst = dest.sdl;
    const bool keyed = key && !without_key(source, key_pixel(*key));
    const Uint32 k = keyed ? key_pixel(*key) : 0;
    const SDL_Rect clip = dst->clip_rect;
    const Rect on = clipped(rect, clip);
    std::erase_if(dest.memos, [](const BlitMemo& m) { return m.source.expired(); });
    auto found = std::find_if(dest.memos.begin(), dest.memos.end(),
                              [&](const BlitMemo& m) { return same_blit(m, source, rect, clip, keyed, k); });
    std::vector<Rect> parts;
    bool partly = false;
    if (found != dest.memos.end() && dest.writes - found->writes == dest.tracked - found->tracked &&
        found->logged >= dest.log_start) {
        std::vector<Rect> written;
        for (std::size_t i = static_cast<std::size_t>(found->logged - dest.log_start); i < dest.log.size(); ++i) {
            const Rect r = clipped(dest.log[i], SDL_Rect{on.left, on.top, on.right - on.left, on.bottom - on.top});
            if (!empty(r)) written.push_back(r);
        }
        parts = disjoint(written);
        std::int64_t total = 0;
        for (const Rect& r : parts) total += area(r);
        partly = total * 10 <= area(on) * 9;  // else about all of it: drawn whole
    }
    if (keyed) keep_key(src, k);
    if (partly) {
        for (const Rect& r : parts) {
            blit_part(dst, source, rect, r, keyed);
            log_rect(dest, r);
        }
    } else {
        if (keyed) {
            SDL_Rect at = to_sdl(rect);
            SDL_BlitSurface(src, nullptr, dst, &at);
        } else if (!empty(on)) {
            blit_part(dst, source, rect, on, false);
        }
        log_rect(dest, on);
    }
    tracked_written(dest);
    BlitMemo memo;
    if (found != dest.memos.end()) {
        memo = std::move(*found);
        dest.memos.erase(found);
    } else {
        memo = BlitMemo{source.identity, source.writes, rect, clip, keyed, k};
    }
    memo.writes = dest.writes;
    memo.tracked = dest.tracked;
    const std::uint64_t now = dest.log_start + dest.log.size();
    memo.logged = now;
    dest.memos.insert(dest.memos.begin(), std::move(memo));
    if (dest.memos.size() > MEMOS_KEPT) dest.memos.pop_back();
    // What every remembered blit has seen already is of no more use.
    std::uint64_t oldest = now;
    for (const BlitMemo& m : dest.memos) oldest = std::min(oldest, std::max(m.logged, dest.log_start));
    const std::uint64_t drop = std::min<std::uint64_t>(oldest - dest.log_start, dest.log.size());
    dest.log.erase(dest.log.begin(), dest.log.begin() + static_cast<std::ptrdiff_t>(drop));
    dest.log_start += drop;
}

// A solid rectangle. SDL fills with stores that go past the cache, and the
// glyphs blended onto a text box next read its pixels back from memory; a plain
// fill keeps them in the cache.
void fill(Surface& dest, const SDL_Rect& r, Uint32 colour) {
    if (dest.paths == DrawPaths::Reference) {
        SDL_FillRect(dest.sdl, &r, colour);
        return;
    }
    Span s;
    if (!clip(dest.sdl, r.x, r.y, r.w, r.h, s)) return;
    for (int j = 0; j < s.h; ++j) std::fill_n(row_of(dest.sdl, s.dest_y + j) + s.dest_x, s.w, colour);
}

void blit(Surface* dest, const Surface* source, Rect rect, const ColorKey* key) {
    if (!dest || !source) return;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (dest->paths == DrawPaths::Reference) {
        reference_blit(dest, source, rect, key);
        pixels_written(*dest);
        return;
    }
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w == source->sdl->w && h == source->sdl->h &&
        std::int64_t{w} * h * 8 >= std::int64_t{dest->sdl->w} * dest->sdl->h) {
        remembered_blit(*dest, *source, rect, key);
        return;
    }
    fast_blit(dest, source, rect, key);
    log_rect(*dest, rect);
    tracked_written(*dest);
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
    const int mode = highlighted ? 1 : 0;
    const SDL_Color ink = INKS[mode];
    const Uint32 paper = highlighted ? rgb(0, 0, 0) : rgb(255, 255, 255);
    int width = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
        width += cache->advance[c];
    }
    SDL_Rect box{x, y, width, cache->height};
    fill(*dest, box, paper);
    if (dest->paths == DrawPaths::Reference) {
        reference_text(dest->sdl, *cache, x, y, text, length, ink);
        pixels_written(*dest);
        return;
    }
    fast_text(dest->sdl, *cache, x, y, text, length, mode);
    if (!dest->memos.empty()) {
        // The box, and every glyph's own box (one may reach past it).
        Rect written{x, y, x + width, y + cache->height};
        int pen = x;
        for (int i = 0; i < length; ++i) {
            const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0;
            if (const SDL_Surface* g = cache->glyphs[c]) {
                written = Rect{std::min(written.left, pen), std::min(written.top, y), std::max(written.right, pen + g->w),
                               std::max(written.bottom, y + g->h)};
            }
            pen += cache->advance[c];
        }
        log_rect(*dest, written);
    }
    tracked_written(*dest);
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
        fill(*dest, to_sdl(rect), colour);
        if (dest->paths == DrawPaths::Fast) {
            log_rect(*dest, rect);
            tracked_written(*dest);
        } else {
            pixels_written(*dest);
        }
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
    if (dest->paths == DrawPaths::Reference) {
        SDL_FillRects(s, edges, 4, colour);
        pixels_written(*dest);
        return;
    }
    for (const SDL_Rect& edge : edges) {
        fill(*dest, edge, colour);
        log_rect(*dest, Rect{edge.x, edge.y, edge.x + edge.w, edge.y + edge.h});
    }
    tracked_written(*dest);
}

}  // namespace bm
