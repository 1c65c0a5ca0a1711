// The game's random generator: the portable linear congruential generator of
// the C library's example rand(), so every platform sees the same sequence.
#include "game/random.h"

namespace bm {

void seed_random(Random& random, std::uint32_t seed) { random.state = seed; }

int next_random(Random& random) {
    random.state = random.state * 1103515245u + 12345u;
    return static_cast<int>((random.state / 65536u) % 32768u);
}

}  // namespace bm
