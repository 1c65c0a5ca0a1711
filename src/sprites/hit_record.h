// The hit record of a fighting character: 52 ints from its hits file, read as
// 13 boxes of left, top, right, bottom in pixels of a right-facing frame. Both
// modes take every body edge, feet line and attack reach from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/drawing.h"

namespace bm {

inline constexpr int HIT_VALUES = 52;
inline constexpr int HIT_BOX_COUNT = 13;

// The boxes of a hit record, by what each one holds.
enum HitBox : int {
    BOX_STAND = 0,         // standing body
    BOX_STAND_LOW = 1,     // standing body while the other fighter crouches
    BOX_WALK = 2,          // walking and punched body; its left and right are the body edges
    BOX_WALK_LOW = 3,      // walking body while the other crouches; its bottom is the feet line
    BOX_JUMP = 4,          // jumping body
    BOX_CROUCH = 5,        // crouching body (versus); the knocked-down body (adventure)
    BOX_HEAVY_PUNCH = 6,
    BOX_LIGHT_PUNCH = 7,   // also the adventure punch
    BOX_HIGH_KICK = 8,
    BOX_CROUCH_PUNCH = 9,
    BOX_CROUCH_KICK = 10,
    BOX_JUMP_KICK = 11,
    BOX_UNUSED = 12,       // a state no fight enters
};

struct HitRecord {
    std::array<int, HIT_VALUES> values{};

    int& operator[](std::size_t i) { return values[i]; }
    int operator[](std::size_t i) const { return values[i]; }
    static constexpr std::size_t size() { return HIT_VALUES; }

    // Box n in frame pixels of a right-facing frame; an empty box for n outside 0 to 12.
    Rect box(int n) const;

    // The body's left and right edges (of the walking box).
    int body_left() const { return values[8]; }
    int body_right() const { return values[10]; }
    // The body's bottom (of the walking box).
    int body_bottom() const { return values[11]; }
    // The line the feet stand on, from the top of the frame.
    int feet_line() const { return values[15]; }
    // The width the body shifts by when the drawing turns to the mirrored frames.
    // In 64 bits: a hits file may hold any int.
    std::int64_t body_width() const { return std::int64_t{values[10]} - values[8]; }
};

// A position truncated toward zero to whole pixels, in 64 bits. Far off any
// screen (or not a number) is held at a distance that still compares as far.
std::int64_t pixel_of(float position);

// A frame column of a right-facing frame as it lies in the mirrored frame of a
// left-facing actor: frame_w - column.
inline std::int64_t mirrored_column(int frame_w, int column) {
    return std::int64_t{frame_w} - column;
}

// A box of frame pixels placed on the screen for an actor at (x, y): facing
// left (facing non-zero) the box is first mirrored within the frame width, then
// the truncated position is added. Edges are held to the int range, since a
// hits file may hold any int.
Rect place_box(Rect box, float x, float y, int frame_w, std::uint8_t facing);

// Whether two placed boxes overlap; shared edges count.
int boxes_overlap(Rect a, Rect b);

}  // namespace bm
