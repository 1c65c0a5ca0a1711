// The game's random generator gives the same sequence everywhere.
#include <gtest/gtest.h>

#include <vector>

#include "game/random.h"

namespace bm {
namespace {

// Takes the generator by reference, so the draws move the caller's state on and a second call
// continues the sequence.
std::vector<int> draw(Random& random, int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(next_random(random));
    return values;
}

TEST(Random, KnownSequences) {
    Random fresh;
    EXPECT_EQ(draw(fresh, 5), (std::vector<int>{16838, 5758, 10113, 17515, 31051})) << "unseeded is seed 1";
    Random seeded;
    seed_random(seeded, 12345);
    EXPECT_EQ(draw(seeded, 3), (std::vector<int>{21468, 9988, 22117}));
    // Three values are already drawn, so without this the next three would be the fourth to sixth.
    seed_random(seeded, 12345);
    EXPECT_EQ(draw(seeded, 3), (std::vector<int>{21468, 9988, 22117})) << "reseeding starts over";
}

TEST(Random, StaysInRange) {
    Random random;
    seed_random(random, 0xDEADBEEFu);
    // Each extreme starts at the opposite end, so the first draw replaces them.
    int low = RAND_LIMIT;
    int high = 0;
    for (int i = 0; i < 100000; ++i) {
        const int v = next_random(random);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RAND_LIMIT);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A generator stuck at 500 would pass the loop but fail here.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, RAND_LIMIT - 100);
}

}  // namespace
}  // namespace bm
