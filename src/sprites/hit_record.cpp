/*
 * Turns hit boxes and actor positions into screen rectangles and tests those for overlap. Sums are
 * made in 64 bits and narrowed last, so extreme values clamp instead of overflowing.
 */
#include "sprites/hit_record.h"

#include <algorithm>
#include <limits>

namespace bm {

namespace {
int to_int(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
}  // namespace

Rect HitRecord::box(int n) const {
    if (n < 0 || n >= HIT_BOX_COUNT) return Rect{};
    const auto at = static_cast<std::size_t>(4 * n);
    return Rect{values[at], values[at + 1], values[at + 2], values[at + 3]};
}

std::int64_t pixel_of(float position) {
    constexpr float FAR = 1.0e9f;
    // Negated because comparisons with not-a-number are false; both checks must come before the
    // cast, which is undefined for values it cannot represent.
    if (!(position > -FAR)) return -static_cast<std::int64_t>(FAR);  // also not-a-number
    if (!(position < FAR)) return static_cast<std::int64_t>(FAR);
    return static_cast<std::int64_t>(position);
}

Rect place_box(Rect box, float x, float y, int frame_w, std::uint8_t facing) {
    const std::int64_t px = pixel_of(x);
    const std::int64_t py = pixel_of(y);
    Rect r;
    if (facing == 0) {
        r.left = to_int(px + box.left);
        r.right = to_int(px + box.right);
    } else {
        // Mirroring swaps the edges: in a 100-wide frame, left 20 and right 50 become 50 and 80.
        r.left = to_int(px + mirrored_column(frame_w, box.right));
        r.right = to_int(px + mirrored_column(frame_w, box.left));
    }
    r.top = to_int(py + box.top);
    r.bottom = to_int(py + box.bottom);
    return r;
}

int boxes_overlap(Rect a, Rect b) {
    return a.left <= b.right && a.right >= b.left && a.bottom >= b.top && a.top <= b.bottom ? 1 : 0;
}

}  // namespace bm
