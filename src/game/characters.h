// The characters both modes load: the three fighters (who are also the two
// heroes and level 1's first two enemy sets), each with a second colour set on
// the same figure, hits and key.
#pragma once

#include "sprites/sprite_set.h"

namespace bm {

inline constexpr int FIGHTER_COUNT = 3;
inline constexpr int FIGHTER_MING = 0;
inline constexpr int FIGHTER_KAZO = 1;

// What sets a fighter's rules apart from the others'. Fighter 0, Ming, has rules
// of her own: her light jumps come back whenever she stands, only her running
// jump kick knocks the opponent down, and as a hero her punches hurt twice as
// much and her combinations are a hit shorter: the fifth hit knocks down.
struct FighterTraits {
    bool jumps_back_standing = false;             // versus: light jumps restored whenever standing
    bool running_jump_kick_knocks_down = false;   // versus: the player's running jump kick strikes
    int hero_punch_damage = 10;                   // adventure: hit points a punch takes
    int hero_combo_knock_down = 5;                // adventure: a combination past this many hits knocks down
    int hero_combo_light_punch_upto = 2;          // adventure: the combination's light punches, up to this hit,
    int hero_combo_heavy_punch_at = 3;            // its heavy punch, at this one,
    int hero_combo_high_kick_upto = 5;            // its high kicks, up to this one
};

// The traits of fighter 0, 1 or 2; anything else has no rules of its own.
const FighterTraits& fighter_traits(int fighter);

// The roster row of fighter 0, 1 or 2 (anything else gives fighter 0's row):
// the fighter's two files, its hits file and its colour key.
const SetFiles& fighter_files(int fighter);
// The same fighter in its second colours.
const SetFiles& second_colour_files(int fighter);

}  // namespace bm
