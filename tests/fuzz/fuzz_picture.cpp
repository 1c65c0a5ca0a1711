// Fuzz harness: a picture file loaded as the game loads it (with and without a
// sprite set's budget), then drawn every way the game draws pictures.
#include "fuzz_support.h"
#include "platform/drawing.h"
#include "platform/surface.h"

// Loads one scratch file twice, plainly and under a small byte budget, and compares the outcomes:
// a failed plain load must give a reason, and the budgeted load must fail too. A picture that
// loads is checked against the size limits, then drawn on a screen surface made on the first input
// and reused afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    static const bm::SurfacePtr screen = bm::create_surface(1024, 768);
    const std::string path = bm::fuzz::write_scratch("picture.bmp", data, size);
    std::string why;
    bm::SurfacePtr picture = bm::load_bmp(path, &why);
    bm::PictureBudget budget;
    budget.bytes_left = 64 * 64 * 4;
    const bm::SurfacePtr frame = bm::load_bmp(path, budget);
    if (!picture) {
        check(!why.empty(), "a picture that did not load says why");
        check(!frame, "the budget never loads what the plain load refuses");
        return 0;
    }
    const int w = bm::surface_width(picture.get()), h = bm::surface_height(picture.get());
    check(w >= 1 && h >= 1 && w <= bm::MAX_PICTURE_SIDE && h <= bm::MAX_PICTURE_SIDE &&
              static_cast<std::int64_t>(w) * h <= bm::MAX_PICTURE_PIXELS,
          "a loaded picture lies within the limits");
    check(!frame || bm::surface_bytes(w, h) <= 64 * 64 * 4, "the budget holds");
    bm::draw_background(screen.get(), picture.get());
    const bm::ColorKey key{255, 0, 255};
    // The third rectangle leaves at most 24 by 68 pixels on the 1024 by 768 screen; the last is 20
    // by 10 whatever the picture's size. A side of 1 makes the second one empty, since 1 / 2 is 0.
    const bm::Rect rects[] = {{0, 0, w, h}, {-w / 2, -h / 2, w / 2, h / 2}, {1000, 700, 1000 + w, 700 + h}, {10, 10, 30, 20}};
    for (const bm::Rect& r : rects) {
        bm::blit_keyed(screen.get(), picture.get(), r, key);
        bm::draw_surface_in_rect(screen.get(), picture.get(), r, &key);
        bm::draw_surface_in_rect(screen.get(), picture.get(), r, nullptr);
    }
    return 0;
}
