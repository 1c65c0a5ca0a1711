// Drawing behind a keyed picture (the far layers of the adventure levels):
// under a DrawBehind the blits leave out what the picture's copies drawn next
// will cover, and once those are drawn the screen is what drawing everything
// whole gives, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {
namespace {

constexpr std::uint32_t SENTINEL = rgb(1, 2, 3);

// Random pixels, `key_share` of them the key (in runs, as pictures have them).
SurfacePtr speckled(std::mt19937& rng, int w, int h, std::uint32_t key, double key_share) {
    SurfacePtr s = create_surface(w, h);
    std::uniform_real_distribution<double> share(0, 1);
    bool keyed = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (share(rng) < 0.05) keyed = share(rng) < key_share;
            std::uint32_t p = rng() & 0xFFFFFFu;
            if (p == SENTINEL) p ^= 1;
            set_pixel(*s, x, y, keyed ? key : p);
        }
    }
    return s;
}

struct Case {
    const char* what;
    int copies_left;    // the first copy's left edge; a second follows at its right, one column over it
    int copies;
    double frame_keys;  // share of the frame's pixels that are its key
    int frame_x, frame_y;
};

TEST(DrawBehind, DrawsOnlyWhatShowsAndEndsAsDrawingEverythingWhole) {
    const ColorKey white{255, 255, 255};
    const ColorKey grey{123, 123, 123};
    const Case cases[] = {
        {"one copy, a solid layer", 0, 1, 0.0, 0, 365},
        {"two copies, a solid layer scrolled", -301, 2, 0.0, -317, 365},
        {"two copies, a keyed layer", -301, 2, 0.4, -317, 365},
        {"two copies, the layer's second draw", -1000, 2, 0.4, 707, 365},
        {"one copy, a layer off the bottom and the left", 0, 1, 0.3, -90, 700},
        {"the first copy almost gone", -1023, 2, 0.0, 0, 0},
    };
    std::mt19937 rng(7);
    const SurfacePtr picture = speckled(rng, 1024, 768, key_pixel(white), 0.35);
    const SurfacePtr start = speckled(rng, 1024, 768, 0, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SurfacePtr frame = speckled(rng, 1024, 230, key_pixel(grey), c.frame_keys);
        const Rect copies[2] = {{c.copies_left, 0, c.copies_left + 1024, 768},
                                {c.copies_left + 1023, 0, c.copies_left + 2047, 768}};
        const Rect at{c.frame_x, c.frame_y, c.frame_x + 1024, c.frame_y + 230};
        const auto finish = [&](Surface& dest) {
            for (int i = 0; i < c.copies; ++i) draw_surface_in_rect(&dest, picture.get(), copies[i], &white);
        };

        SurfacePtr whole = copy_surface(*start);
        blit_keyed(whole.get(), frame.get(), at, grey);
        finish(*whole);

        SurfacePtr behind = copy_surface(*start);
        {
            const DrawBehind cover(behind.get(), picture.get(), copies, c.copies, white);
            blit_keyed(behind.get(), frame.get(), at, grey);
        }
        finish(*behind);
        EXPECT_TRUE(pixels_identical(*whole, *behind));

        // The layer alone under the cover: nothing lands where a copy's own pixel will.
        SurfacePtr alone = create_surface(1024, 768);
        fill_surface(*alone, SENTINEL);
        {
            const DrawBehind cover(alone.get(), picture.get(), copies, c.copies, white);
            blit_keyed(alone.get(), frame.get(), at, grey);
        }
        int drawn = 0;
        int hidden = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if (get_pixel(*alone, x, y) == SENTINEL) continue;
                ++drawn;
                // The copy drawn last over (x, y) decides.
                for (int i = c.copies - 1; i >= 0; --i) {
                    if (x < copies[i].left || x >= copies[i].right) continue;
                    hidden += get_pixel(*picture, x - copies[i].left, y) != key_pixel(white);
                    break;
                }
            }
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(hidden, 0);
    }

    // A destination drawn by SDL's own blits, or copies of another size than
    // the picture, take the layer whole.
    const SurfacePtr solid = speckled(rng, 1024, 230, key_pixel(grey), 0.0);
    const Rect full[1] = {{0, 0, 1024, 768}};
    const Rect narrow[1] = {{0, 0, 1000, 768}};
    for (const bool reference : {true, false}) {
        SCOPED_TRACE(reference ? "reference paths" : "copies of another size");
        SurfacePtr dest = create_surface(1024, 768);
        if (reference) set_draw_paths(*dest, DrawPaths::Reference);
        fill_surface(*dest, SENTINEL);
        {
            const DrawBehind cover(dest.get(), picture.get(), reference ? full : narrow, 1, white);
            blit_keyed(dest.get(), solid.get(), Rect{0, 365, 1024, 595}, grey);
        }
        int drawn = 0;
        for (int y = 365; y < 595; ++y) {
            for (int x = 0; x < 1024; ++x) drawn += get_pixel(*dest, x, y) != SENTINEL;
        }
        EXPECT_EQ(drawn, 1024 * 230);
    }
}

}  // namespace
}  // namespace bm
