// The game's own random generator: the classic rand() range of 0 to 32767 with a
// seed function, giving the same sequence on every platform.
#pragma once

#include <cstdint>

namespace bm {

inline constexpr int RAND_LIMIT = 32767;

struct Random {
    std::uint32_t state = 1;
};

void seed_random(Random& random, std::uint32_t seed);
// Next value, 0 to 32767.
int next_random(Random& random);

}  // namespace bm
