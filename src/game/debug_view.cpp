/*
 * Paints the rectangles of an ActorBoxes record straight onto a surface, and turns the same record
 * or an Actor into lines of panel text. draw_actor_boxes picks the colours by side and by attack
 * and hands a landing blow to draw_landed_box; both end in outline and hatch, whose loops are
 * clipped to the surface. The line builders end in panel_format, which bounds the length of a
 * line. Actors and boxes are only read here, so the order of drawing calls decides just which
 * pixels lie on top.
 */
#include "game/debug_view.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "sprites/hit_record.h"

namespace bm {

namespace {

// Outline colours: each fighter its own, attacks in warm colours, a landing blow white.
constexpr std::uint32_t PLAYER_BODY = rgb(0, 200, 255);
constexpr std::uint32_t PLAYER_HIT = rgb(0, 255, 120);
constexpr std::uint32_t PLAYER_ATTACK = rgb(255, 230, 0);
constexpr std::uint32_t OTHER_BODY = rgb(200, 90, 255);
constexpr std::uint32_t OTHER_HIT = rgb(255, 110, 220);
constexpr std::uint32_t OTHER_ATTACK = rgb(255, 60, 30);
constexpr std::uint32_t LANDS = rgb(255, 255, 255);

// A rectangle's edge pixels, the columns left and right and the rows top and
// bottom themselves (the hit test's edges count as inside), `thickness` deep.
void outline(Surface& s, Rect r, std::uint32_t colour, int thickness) {
    const int w = surface_width(&s);
    const int h = surface_height(&s);
    // An inverted rectangle draws nothing, while one with left equal to right still gives a column
    // one pixel wide, since both edges belong to it.
    if (r.right < r.left || r.bottom < r.top) return;
    if (r.right < 0 || r.bottom < 0 || r.left >= w || r.top >= h) return;
    for (int t = 0; t < thickness; ++t) {
        // Extra thickness grows inward, so the outermost ring stays on the true edge. With columns
        // 10 to 13 and thickness 3 the rings are 10..13 and 11..12; the third would be 12..11, and
        // the loop stops there.
        const int left = r.left + t, right = r.right - t, top = r.top + t, bottom = r.bottom - t;
        if (left > right || top > bottom) break;
        for (int x = std::max(left, 0); x <= std::min(right, w - 1); ++x) {
            set_pixel(s, x, top, colour);
            set_pixel(s, x, bottom, colour);
        }
        for (int y = std::max(top, 0); y <= std::min(bottom, h - 1); ++y) {
            set_pixel(s, left, y, colour);
            set_pixel(s, right, y, colour);
        }
    }
}

// Every other pixel inside the rectangle, so the art shows through.
void hatch(Surface& s, Rect r, std::uint32_t colour) {
    const int w = surface_width(&s);
    const int h = surface_height(&s);
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, h - 1); ++y) {
        for (int x = std::max(r.left, 0); x <= std::min(r.right, w - 1); ++x) {
            // The parity comes from surface coordinates, not from the rectangle's corner, so the
            // patterns of two overlapping boxes fall on the same pixels.
            if (((x + y) & 1) == 0) set_pixel(s, x, y, colour);
        }
    }
}

const char* box_name(int box) {
    switch (box) {
        case BOX_STAND: return "stand";
        case BOX_STAND_LOW: return "stand, other low";
        case BOX_WALK: return "walk";
        case BOX_WALK_LOW: return "walk, low";
        case BOX_JUMP: return "jump";
        case BOX_CROUCH: return "crouch/down";
        case BOX_HEAVY_PUNCH: return "heavy punch";
        case BOX_LIGHT_PUNCH: return "punch";
        case BOX_HIGH_KICK: return "high kick";
        case BOX_CROUCH_PUNCH: return "crouch punch";
        case BOX_CROUCH_KICK: return "crouch kick";
        case BOX_JUMP_KICK: return "jump kick";
        default: return "unused";
    }
}

}  // namespace

void draw_landed_box(Surface& s, Rect r) {
    // The hatch goes first so that the three-pixel border covers it and stays solid.
    hatch(s, r, LANDS);
    outline(s, r, LANDS, 3);
}

void draw_actor_boxes(Surface& s, const ActorBoxes& b, bool player_side) {
    outline(s, b.body, player_side ? PLAYER_BODY : OTHER_BODY, 1);
    // This colour counts only for a blow that does not land: a landing one is drawn in white
    // whichever side it comes from.
    const std::uint32_t colour =
        b.attack ? (player_side ? PLAYER_ATTACK : OTHER_ATTACK) : (player_side ? PLAYER_HIT : OTHER_HIT);
    if (b.lands) {
        draw_landed_box(s, b.hit);
    } else {
        outline(s, b.hit, colour, 2);
    }
}

std::string panel_format(const char* pattern, ...) {
    char buffer[160];
    va_list args;
    va_start(args, pattern);
    // vsnprintf cuts a longer line to 159 characters and still terminates it, so the string built
    // from the buffer on return is well formed.
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

std::string animation_line(const SpriteSets& sets, const Actor& actor) {
    const std::string name(current_animation_name(sets, actor));
    int entries = 0;
    const SpriteSet* set = actor_set(sets, actor);
    if (set && actor.anim >= 0 && actor.anim < static_cast<int>(set->anim_last.size())) {
        // anim_last holds the index of the last entry, hence the + 1: a last index of 5 with the
        // cursor at 2 reads "entry 3 of 6". Without a set, or with anim out of range, the count
        // stays 0.
        entries = set->anim_last[static_cast<std::size_t>(actor.anim)] + 1;
    }
    return panel_format("anim %s entry %d of %d", name.empty() ? "-" : name.c_str(), actor.frame_cursor + 1, entries);
}

std::string place_line(const Actor& actor) {
    return panel_format("x %.1f  y %.1f  facing %s%s", static_cast<double>(actor.x), static_cast<double>(actor.y),
                  actor.facing == FACING_RIGHT ? "right" : "left", actor.airborne ? "  in the air" : "");
}

std::string box_line(const ActorBoxes& b) {
    return panel_format("box %d %s%s", b.hit_box, box_name(b.hit_box), b.lands ? "  LANDS" : "");
}

const char* fighter_name(int character) {
    switch (character) {
        case 0: return "ming";
        case 1: return "kazo";
        case 2: return "mw";
        default: return "?";
    }
}

}  // namespace bm
