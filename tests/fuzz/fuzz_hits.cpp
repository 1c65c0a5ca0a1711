// Fuzz harness: the hits file reader, and every box of the record it gives
// placed on the screen both ways and tested for overlap.
#include <cmath>
#include <limits>

#include "fuzz_support.h"
#include "sprites/hit_record.h"
#include "sprites/sprite_set.h"

// Parses the input twice, with and without a warning list, and requires equal results. Each box
// then goes through placement, overlap and pixel conversion; those results are dropped, so that
// part only shows that extreme numbers do not stop the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string_view text = bm::fuzz::text_of(data, size);
    bm::LoadWarnings warnings;
    bm::HitRecord hits;
    hits.values = bm::parse_hits(text, "Fuzz_Hits.txt", &warnings);
    check(hits.values == bm::parse_hits(text), "warnings change nothing read");
    check(warnings.size() <= 101, "warnings bounded");
    const float positions[] = {0.0f, -37.5f, 1023.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()};
    const int widths[] = {0, 200, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Starts at -1 and includes HIT_BOX_COUNT itself, so box() must also answer for indexes just
    // outside 0 to HIT_BOX_COUNT - 1.
    for (int box = -1; box <= bm::HIT_BOX_COUNT; ++box) {
        const bm::Rect r = hits.box(box);
        for (float x : positions) {
            for (int w : widths) {
                for (std::uint8_t facing : {std::uint8_t{0}, std::uint8_t{1}}) {
                    const bm::Rect placed = bm::place_box(r, x, 300.0f, w, facing);
                    // x moves to the third argument here, so NaN and the huge values reach both
                    // coordinates.
                    bm::boxes_overlap(placed, bm::place_box(hits.box(0), 500.0f, x, w, facing));
                }
            }
        }
        bm::pixel_of(static_cast<float>(r.left));
    }
    (void)hits.body_width();
    return 0;
}
