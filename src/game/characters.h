// The characters both modes load: the three fighters (who are also the two
// heroes and level 1's first two enemy sets), each with a second colour set on
// the same figure, hits and key.
#pragma once

#include "sprites/sprite_set.h"

namespace bm {

inline constexpr int FIGHTER_COUNT = 3;
// Fighter 0, Ming, has two rules of her own: her light jumps come back whenever
// she stands, and only her running jump kick knocks the opponent down.
inline constexpr int FIGHTER_MING = 0;
inline constexpr int FIGHTER_KAZO = 1;

// The roster row of fighter 0, 1 or 2 (anything else gives fighter 0's row):
// the fighter's two files, its hits file and its colour key.
const SetFiles& fighter_files(int fighter);
// The same fighter in its second colours.
const SetFiles& second_colour_files(int fighter);

}  // namespace bm
