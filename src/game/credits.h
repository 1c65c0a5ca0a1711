// The credits: one fixed list of role titles and names, drawn below a moving top
// line over the team photo, with hover areas that light up the lines of the
// person under the mouse pointer. Shown by the options screen's credits page and
// by the credits roll at the end of adventure mode.
#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>

namespace bm {

struct Game;

// The people in the team photo that the pointer can pick out, A to G.
enum CreditGroup : int {
    GROUP_A,
    GROUP_B,
    GROUP_C,
    GROUP_D,
    GROUP_E,
    GROUP_F,
    GROUP_G,
    GROUP_COUNT,
    NO_GROUP = -1,
};

// Which groups the pointer hits (bit n is group n).
using CreditGroups = std::bitset<GROUP_COUNT>;

struct CreditLine {
    int offset;  // pixels below the list's top y
    int x;
    std::string_view text;
    int group;  // CreditGroup, or NO_GROUP
};

// A rectangle of the photo, in mouse coordinates, all four bounds inclusive.
// The areas that reach the bottom of the photo end on MOUSE_Y_MAX, the lowest
// row the shell stores a mouse position with.
struct HoverArea {
    int group;
    int left;
    int top;
    int right;
    int bottom;
};

// Where the closing line stands below the first role title.
inline constexpr int CREDITS_LAST_OFFSET = 585;

std::span<const CreditLine> credit_lines();
std::span<const HoverArea> hover_areas();

// The groups whose areas contain the pointer.
CreditGroups credits_hover_groups(int mouse_x, int mouse_y);

// Draws every line at (its x, top_y + its offset): lines of a hit group in
// TEXT_NORMAL (black on white), all others TEXT_HIGHLIGHTED (green on black).
// Lines are not clipped; those off the screen are simply not seen.
void draw_credits(Game& game, int top_y, CreditGroups groups);

// "ACD" for groups A, C and D; "-" for none (for logs and scripts).
std::string group_letters(CreditGroups groups);

}  // namespace bm
