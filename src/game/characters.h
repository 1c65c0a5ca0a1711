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
// much and the fifth of a combination knocks down.
struct FighterTraits {
    bool jumps_back_standing = false;             // versus: light jumps restored whenever standing
    bool running_jump_kick_knocks_down = false;   // versus: the player's running jump kick strikes
    int hero_punch_damage = 10;                   // adventure: hit points a punch takes
    int hero_combo_knock_down = 5;                // adventure: a combination past this many hits knocks down
};

// The traits of fighter 0, 1 or 2; anything else has no rules of its own.
const FighterTraits& fighter_traits(int fighter);

// The roster row of fighter 0, 1 or 2 (anything else gives fighter 0's row):
// the fighter's two files, its hits file and its colour key.
const SetFiles& fighter_files(int fighter);
// The same fighter in its second colours.
const SetFiles& second_colour_files(int fighter);

}  // namespace bm
