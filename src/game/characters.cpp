/*
 * Looks up a fighter's constant data by number: its files in first or second colours, and the
 * rules that set it apart. The file lookups share one range check that falls back to row 0, while
 * the traits lookup falls back to plain defaults.
 */
#include "game/characters.h"

namespace bm {

namespace {

constexpr SetFiles ROSTER[FIGHTER_COUNT] = {
    {"ming_bitmaps.txt", "ming_animation_format.txt", "Ming_Hits.txt", ColorKey{0, 0, 0}},
    {"kazo_bitmaps.txt", "kazo_animation_format.txt", "Kazo_Hits.txt", ColorKey{255, 0, 255}},
    {"mw_bitmaps.txt", "mw_animation_format.txt", "mw_Hits.txt", ColorKey{255, 255, 255}},
};

constexpr SetFiles SECOND_COLOURS[FIGHTER_COUNT] = {
    {"ming_alt_bitmaps.txt", "ming_alt_animation_format.txt", "Ming_Hits.txt", ColorKey{0, 0, 0}},
    {"kazo_alt_bitmaps.txt", "kazo_alt_animation_format.txt", "Kazo_Hits.txt", ColorKey{255, 0, 255}},
    {"mw_alt_bitmaps.txt", "mw_alt_animation_format.txt", "mw_Hits.txt", ColorKey{255, 255, 255}},
};

// Rows go by fighter number, as in the two file tables; an empty row keeps the defaults of
// FighterTraits.
constexpr FighterTraits TRAITS[FIGHTER_COUNT] = {
    {.jumps_back_standing = true, .running_jump_kick_knocks_down = true, .hero_punch_damage = 20,
     .hero_combo_knock_down = 4, .hero_combo_light_punch_upto = 1, .hero_combo_heavy_punch_at = 2,
     .hero_combo_high_kick_upto = 4},
    {},
    {},
};
constexpr FighterTraits NO_TRAITS{};

int row(int fighter) { return fighter < 0 || fighter >= FIGHTER_COUNT ? 0 : fighter; }

}  // namespace

const SetFiles& fighter_files(int fighter) { return ROSTER[row(fighter)]; }
const SetFiles& second_colour_files(int fighter) { return SECOND_COLOURS[row(fighter)]; }

// This does not go through row(): an unknown number such as 3 would then get fighter 0's special
// rules.
const FighterTraits& fighter_traits(int fighter) {
    return fighter < 0 || fighter >= FIGHTER_COUNT ? NO_TRAITS : TRAITS[fighter];
}

}  // namespace bm
