#include "joins.h"

#include <algorithm>
#include <cstdlib>

namespace art {

namespace {

constexpr int STRETCH = 32;  // rows of a long edge looked for at a time

int difference(std::uint32_t a, std::uint32_t b) {
    const Rgb p = unpack(a), q = unpack(b);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

// Whether the colour gets lighter from a to b.
bool lighter(std::uint32_t a, std::uint32_t b) {
    const Rgb p = unpack(a), q = unpack(b);
    return q.r + q.g + q.b > p.r + p.g + p.b;
}

// An edge from a to b that goes the same way as the one the join makes.
bool like(std::uint32_t a, std::uint32_t b, bool up, int threshold) {
    return difference(a, b) > threshold && lighter(a, b) == up;
}

// An edge in row y between columns x and x + 1, or across an antialiased
// column on either side of that boundary, getting lighter to the right when
// `up`, darker when not.
bool edge_at(const Image& img, int x, int y, bool up, int threshold) {
    const std::uint32_t a = img.at(x - 1, y), b = img.at(x, y), c = img.at(x + 1, y), d = img.at(x + 2, y);
    return like(b, c, up, threshold) || like(a, c, up, threshold) || like(b, d, up, threshold);
}

}  // namespace

std::string join_fault(const Image& img, int threshold) {
    const int margin = 8;  // columns this close to an edge are part of the join, not its inside
    if (img.w < 4 * margin || img.h < 1) return "the picture is too small to repeat";
    for (int left : {img.w - 2, img.w - 1}) {
        auto across = [&](int y) { return difference(img.at(left, y), img.at(0, y)) > threshold; };
        for (int y = 0; y < img.h;) {
            if (!across(y)) {
                ++y;
                continue;
            }
            int end = y;
            while (end < img.h && across(end)) ++end;
            // A long edge is looked for a stretch at a time: a straight trunk or
            // bar on the join is matched by the pieces of others that branches
            // and shafts of light cross inside.
            for (int top = y; top < end; top += STRETCH) {
                const int bottom = std::min(end, top + STRETCH);
                bool inside = false;
                for (int x = margin; x < img.w - margin && !inside; ++x) {
                    inside = true;
                    for (int r = top; r < bottom && inside; ++r)
                        inside = edge_at(img, x, r, lighter(img.at(left, r), img.at(0, r)), threshold);
                }
                if (!inside)
                    return "column " + std::to_string(left) + " next to column 0 makes an edge over rows " +
                           std::to_string(top) + " to " + std::to_string(bottom - 1) +
                           " that the picture has nowhere inside";
            }
            y = end;
        }
    }
    return {};
}

}  // namespace art
