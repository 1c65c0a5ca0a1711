// The drawing primitives, checked on the pixels they leave in a back buffer.
#include <gtest/gtest.h>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {
namespace {

constexpr std::uint32_t RED = rgb(255, 0, 0);
constexpr std::uint32_t GREEN = rgb(0, 255, 0);
// Background for the back buffers. No test draws in this grey, so a pixel that still reads GREY
// was left untouched.
constexpr std::uint32_t GREY = rgb(40, 40, 40);

// Returns a new surface the caller owns, with every pixel set to one colour, so a later check can
// tell drawn pixels from untouched ones.
SurfacePtr solid(int w, int h, std::uint32_t colour) {
    SurfacePtr s = create_surface(w, h);
    fill_surface(*s, colour);
    return s;
}

TEST(Drawing, KeyedBlitSkipsExactlyTheKeyPixel) {
    auto back = solid(20, 20, GREY);
    auto frame = solid(4, 4, GREEN);
    // Key triple (r, g, b) = (0, 0, 128) makes the raw pixel 128 * 65536, i.e. dark red.
    set_pixel(*frame, 0, 0, rgb(128, 0, 0));
    set_pixel(*frame, 1, 0, rgb(0, 0, 128));  // dark blue is not the key
    // The rectangle is the frame's own 4 by 4 size, so nothing is scaled and frame pixel (x, y)
    // lands at (5 + x, 5 + y).
    blit_keyed(back.get(), frame.get(), Rect{5, 5, 9, 9}, ColorKey{0, 0, 128});
    EXPECT_EQ(get_pixel(*back, 5, 5), GREY);
    EXPECT_EQ(get_pixel(*back, 6, 5), rgb(0, 0, 128));
    EXPECT_EQ(get_pixel(*back, 8, 8), GREEN);
}

// A key's first part goes to the pixel's blue byte and its third to the red, the reverse of rgb().
// That is why {255, 255, 0} equals rgb(0, 255, 255), while {255, 0, 255} reads the same either way
// round.
TEST(Drawing, KeyUsesOnlyTheLowEightBitsOfEachPart) {
    EXPECT_EQ(key_pixel(ColorKey{256, 0, 0}), 0u);
    EXPECT_EQ(key_pixel(ColorKey{255, 0, 255}), rgb(255, 0, 255));
    EXPECT_EQ(key_pixel(ColorKey{255, 255, 0}), rgb(0, 255, 255));
    auto back = solid(4, 4, GREY);
    auto frame = solid(2, 2, rgb(0, 0, 0));
    // 256, 512 and 768 all have zero low bytes, so the key is pixel 0 and the wholly black frame
    // leaves no mark.
    blit_keyed(back.get(), frame.get(), Rect{0, 0, 2, 2}, ColorKey{256, 512, 768});
    EXPECT_EQ(get_pixel(*back, 0, 0), GREY);  // (256, 512, 768) keys black
}

TEST(Drawing, StretchFillsTheWholeRectangle) {
    auto back = solid(100, 100, GREY);
    auto picture = solid(2, 2, RED);
    set_pixel(*picture, 1, 1, GREEN);
    // Two source pixels over 40 by 20 make blocks of 20 by 10, so the green one covers x 30 to 49
    // and y 20 to 29. Right and bottom are exclusive: (50, 30) is the first pixel outside.
    draw_surface_in_rect(back.get(), picture.get(), Rect{10, 10, 50, 30}, nullptr);
    EXPECT_EQ(get_pixel(*back, 10, 10), RED);
    EXPECT_EQ(get_pixel(*back, 49, 29), GREEN);
    EXPECT_EQ(get_pixel(*back, 50, 30), GREY);
    EXPECT_EQ(get_pixel(*back, 9, 10), GREY);

    auto full = create_surface(1024, 768);
    // draw_background takes no rectangle: the 2 by 2 picture has to reach the far corner of the
    // 1024 by 768 surface.
    draw_background(full.get(), picture.get());
    EXPECT_EQ(get_pixel(*full, 0, 0), RED);
    EXPECT_EQ(get_pixel(*full, 1023, 767), GREEN);
}

TEST(Drawing, BlitsClipAtEveryEdge) {
    auto back = solid(10, 10, GREY);
    auto frame = solid(6, 6, GREEN);
    // Only the frame's last three rows and columns fall on the surface, at 0 to 2. The frame holds
    // no magenta, so the key hides nothing and any grey left is due to clipping alone.
    blit_keyed(back.get(), frame.get(), Rect{-3, -3, 3, 3}, ColorKey{255, 0, 255});
    blit_keyed(back.get(), frame.get(), Rect{7, 7, 13, 13}, ColorKey{255, 0, 255});
    // This blit and the next lie wholly off the left and right sides and must change nothing.
    blit_keyed(back.get(), frame.get(), Rect{-100, 2, -94, 8}, ColorKey{255, 0, 255});
    blit_keyed(back.get(), frame.get(), Rect{2000, 2, 2006, 8}, ColorKey{255, 0, 255});
    EXPECT_EQ(get_pixel(*back, 0, 0), GREEN);
    EXPECT_EQ(get_pixel(*back, 2, 2), GREEN);
    EXPECT_EQ(get_pixel(*back, 3, 3), GREY);
    EXPECT_EQ(get_pixel(*back, 9, 9), GREEN);
    EXPECT_EQ(get_pixel(*back, 6, 6), GREY);
    // A stretched blit partly off-screen keeps its scale on the part that shows.
    auto halves = create_surface(2, 1);
    set_pixel(*halves, 0, 0, RED);
    set_pixel(*halves, 1, 0, GREEN);
    auto wide = solid(10, 1, GREY);
    // The two pixels span 20 columns, ten each: red takes -10 to -1, off the surface, and green 0
    // to 9. Fitting the whole picture into the visible part instead would put red at x = 0.
    draw_surface_in_rect(wide.get(), halves.get(), Rect{-10, 0, 10, 1}, nullptr);
    EXPECT_EQ(get_pixel(*wide, 0, 0), GREEN);
    EXPECT_EQ(get_pixel(*wide, 9, 0), GREEN);
}

TEST(Drawing, EmptySurfacesDrawNothing) {
    auto back = solid(10, 10, GREY);
    // A null source must leave the destination as it was, through all three entry points.
    draw_background(back.get(), nullptr);
    draw_surface_in_rect(back.get(), nullptr, Rect{0, 0, 10, 10}, nullptr);
    blit_keyed(back.get(), nullptr, Rect{0, 0, 10, 10}, ColorKey{});
    draw_background(nullptr, back.get());  // no back buffer yet
    EXPECT_EQ(get_pixel(*back, 5, 5), GREY);
}

TEST(Drawing, OutlineModesAndFill) {
    auto back = solid(50, 50, GREY);
    // The last two arguments are the colour code and the mode: 5 draws the outline only, 4 fills.
    // With exclusive edges at 20 and 16, the outline's far corner is (19, 15).
    draw_rect(back.get(), Rect{10, 10, 20, 16}, 1, 5);
    EXPECT_EQ(get_pixel(*back, 10, 10), rgb(98, 98, 255));
    EXPECT_EQ(get_pixel(*back, 19, 15), rgb(98, 98, 255));
    EXPECT_EQ(get_pixel(*back, 15, 10), rgb(98, 98, 255));
    EXPECT_EQ(get_pixel(*back, 15, 13), GREY);  // inside stays
    EXPECT_EQ(get_pixel(*back, 20, 16), GREY);  // right and bottom are exclusive

    draw_rect(back.get(), Rect{30, 30, 35, 35}, 2, 4);
    EXPECT_EQ(get_pixel(*back, 32, 32), RED);
    EXPECT_EQ(get_pixel(*back, 35, 35), GREY);

    struct Case { int code; std::uint32_t colour; };
    // Codes 0 to 2 have their own colours; 3 and -1, on either side of that range, both come out
    // black.
    for (Case c : {Case{0, rgb(255, 255, 255)}, Case{1, rgb(98, 98, 255)}, Case{2, RED}, Case{3, 0}, Case{-1, 0}}) {
        auto s = solid(4, 4, GREY);
        draw_rect(s.get(), Rect{0, 0, 4, 4}, c.code, 4);
        EXPECT_EQ(get_pixel(*s, 2, 2), c.colour) << "colour code " << c.code;
    }
}

TEST(Drawing, TextBoxesNormalAndHighlighted) {
    auto cache = create_text_cache();
    ASSERT_TRUE(cache) << "the DejaVu Sans Bold font must be installed";
    const int h = text_height(cache.get());
    const int w = text_width(cache.get(), "Loading");
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);

    auto back = solid(200, 60, GREY);
    draw_text(back.get(), cache.get(), 10, 10, "Loading", 7, 0);
    int black = 0, white = 0;
    // The scan covers exactly the measured text box. Only pure black and pure white are counted,
    // so blended pixels at letter edges would add to neither sum.
    for (int y = 10; y < 10 + h; ++y) {
        for (int x = 10; x < 10 + w; ++x) {
            const std::uint32_t p = get_pixel(*back, x, y);
            black += p == 0;
            white += p == rgb(255, 255, 255);
        }
    }
    EXPECT_GT(black, 10);               // letters
    EXPECT_GT(white, black);            // on a white box
    EXPECT_EQ(get_pixel(*back, 10 + w, 10), GREY);  // the box ends with the text
    EXPECT_EQ(get_pixel(*back, 10, 10 + h), GREY);

    auto lit = solid(200, 60, GREY);
    // Mode 1 swaps the scheme to green letters on a black box, so here the dark pixels must
    // outnumber the letters.
    draw_text(lit.get(), cache.get(), 10, 10, "Loading", 7, 1);
    int green = 0, dark = 0;
    for (int y = 10; y < 10 + h; ++y) {
        for (int x = 10; x < 10 + w; ++x) {
            const std::uint32_t p = get_pixel(*lit, x, y);
            green += p == rgb(54, 255, 32);
            dark += p == 0;
        }
    }
    EXPECT_GT(green, 10);
    EXPECT_GT(dark, green);
}

TEST(Drawing, TextDrawsExactlyLengthCharacters) {
    auto cache = create_text_cache();
    ASSERT_TRUE(cache);
    auto back = solid(300, 40, GREY);
    draw_text(back.get(), cache.get(), 0, 0, "Lives: 7", 3, 0);
    // The box must be as wide as the first three characters: its last column is three - 1, and
    // column three is still background.
    const int three = text_width(cache.get(), "Liv");
    EXPECT_EQ(get_pixel(*back, three - 1, 0), rgb(255, 255, 255));
    EXPECT_EQ(get_pixel(*back, three, 0), GREY);
    // A length past the end of the text draws the extra as blank characters, never reads beyond it.
    auto longer = solid(300, 40, GREY);
    draw_text(longer.get(), cache.get(), 0, 0, "ab", 4, 0);
    // The explicit length 4 keeps both NUL characters in the string; built from the literal alone,
    // it would stop at "ab" and the two widths would be equal.
    EXPECT_GT(text_width(cache.get(), std::string("ab\0\0", 4)), text_width(cache.get(), "ab"));
    EXPECT_EQ(get_pixel(*longer, text_width(cache.get(), std::string("ab\0\0", 4)) - 1, 0), rgb(255, 255, 255));
}

TEST(Drawing, LabelsFitTheGapsTheScreensLeave) {
    auto cache = create_text_cache();
    ASSERT_TRUE(cache);
    // The limits are in pixels and the measured strings include their trailing space, so a change
    // to the cache's font or size can break this test.
    EXPECT_LE(text_width(cache.get(), "SECTION: "), 70);
    EXPECT_LE(text_width(cache.get(), "Lives: "), 53);
}

TEST(Surfaces, PathsMapToTheHostSeparator) {
    // Backslashes become slashes, doubled slashes collapse into one, and a bare file name passes
    // through unchanged.
    EXPECT_EQ(host_path("art\\title.bmp"), "art/title.bmp");
    EXPECT_EQ(host_path("art//options.bmp"), "art/options.bmp");
    EXPECT_EQ(host_path("ming_bitmaps.txt"), "ming_bitmaps.txt");
}

TEST(Surfaces, BmpKeepsItsExactSizeAndPixels) {
    const std::string path = ::testing::TempDir() + "/odd.bmp";
    // The odd width matters because BMP rows are padded to a multiple of four bytes: at 24 bits a
    // pixel, 37 pixels take 111 bytes, stored as 112.
    auto s = create_surface(37, 11);
    fill_surface(*s, rgb(10, 20, 30));
    // The marked pixel is the bottom right one, so rows read back in the wrong order or a
    // misjudged row length would move it. Its three parts differ, so swapped colour bytes show
    // too.
    set_pixel(*s, 36, 10, rgb(200, 100, 50));
    ASSERT_TRUE(write_bmp(*s, path));
    auto loaded = load_bmp(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(surface_width(loaded.get()), 37);
    EXPECT_EQ(surface_height(loaded.get()), 11);
    EXPECT_EQ(get_pixel(*loaded, 36, 10), rgb(200, 100, 50));
    EXPECT_EQ(get_pixel(*loaded, 0, 0), rgb(10, 20, 30));
    // A file that can't be opened gives an empty pointer, which callers have to test before use.
    EXPECT_FALSE(load_bmp(::testing::TempDir() + "/missing.bmp"));
}

}  // namespace
}  // namespace bm
