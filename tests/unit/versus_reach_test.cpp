// The generated fighters' hits files against the versus hit rules: the blows
// the CPU throws at close range reach the player across the whole close band,
// for every pairing of fighters, and the player's own standing blows reach as
// far. The CPU walks in until the fighters are less than 90 pixels apart and
// then only punches and kicks, so a blow that falls short there is thrown at
// the air for as long as the player stands still.
#include <gtest/gtest.h>

#include <string>

#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

constexpr const char* HITS_FILES[] = {"Ming_Hits.txt", "Kazo_Hits.txt", "mw_Hits.txt"};
constexpr int NEAR_BAND = 90;  // the CPU's close range: 0 to 90

struct Blow {
    int state;
    const char* animation;
};
// What the CPU throws at close range, and the player's standing blows.
constexpr Blow CPU_BLOWS[] = {{3, "l_punch"}, {4, "h_punch"}, {5, "high_kick"}, {9, "crouch_punch"}};
constexpr Blow PLAYER_BLOWS[] = {{3, "l_punch"}, {4, "h_punch"}, {5, "high_kick"}};

void load_fighters(Fight& f, int player, int opponent) {
    load_hits(f.player_sprites(), std::string(BRASSMOTH_DATA) + "/" + HITS_FILES[player]);
    load_hits(f.opponent_sprites(), std::string(BRASSMOTH_DATA) + "/" + HITS_FILES[opponent]);
}

// The nearest the opponent (facing left) can stand to the right of the player
// (facing right) before the facing rule turns them round: bodies pressed into
// each other.
int closest_facing(Fight& f) {
    return f.player_sprites().hits[2] + f.opponent_sprites().hits[0] - 200;
}

TEST(VersusReach, CpuBlowsLandAcrossTheCloseBandForEveryPairing) {
    for (int pl = 0; pl < 3; ++pl) {
        for (int op = 0; op < 3; ++op) {
            Fight f;
            load_fighters(f, pl, op);
            ASSERT_EQ(f.player_sprites().hits[10], 100) << HITS_FILES[pl];
            for (const Blow& blow : CPU_BLOWS) {
                // An idle player and one walking away: the walking body is the
                // low box against a crouch punch.
                for (int player_state : {0, 1}) {
                    std::string misses;
                    for (int d = closest_facing(f); d <= NEAR_BAND; ++d) {
                        f.place(f.player(), 300, 0);
                        f.on_first_frame(f.player(), player_state, player_state == 0 ? "stand" : "walk");
                        f.place(f.opponent(), static_cast<float>(300 + d), 1);
                        f.on_last_frame(f.opponent(), blow.state, blow.animation);
                        if (hit_test(*f.game) != OPPONENT_LANDS) misses += " " + std::to_string(d);
                    }
                    EXPECT_EQ(misses, "") << HITS_FILES[op] << " " << blow.animation << " misses "
                                          << HITS_FILES[pl] << " in state " << player_state << " at these distances";
                }
            }
        }
    }
}

TEST(VersusReach, PlayerBlowsLandAcrossTheCloseBandForEveryPairing) {
    for (int pl = 0; pl < 3; ++pl) {
        for (int op = 0; op < 3; ++op) {
            Fight f;
            load_fighters(f, pl, op);
            for (const Blow& blow : PLAYER_BLOWS) {
                std::string misses;
                for (int d = closest_facing(f); d <= NEAR_BAND; ++d) {
                    f.place(f.player(), 300, 0);
                    f.on_last_frame(f.player(), blow.state, blow.animation);
                    f.place(f.opponent(), static_cast<float>(300 + d), 1);
                    f.on_first_frame(f.opponent(), 0, "stand");
                    if (hit_test(*f.game) != PLAYER_LANDS) misses += " " + std::to_string(d);
                }
                EXPECT_EQ(misses, "") << HITS_FILES[pl] << " " << blow.animation << " misses " << HITS_FILES[op]
                                      << " at these distances";
            }
        }
    }
}

TEST(VersusReach, BlowsFallShortOfAFighterWellBeyondReach) {
    // Well outside the close band nothing lands: the boxes are not the whole frame.
    Fight f;
    load_fighters(f, 0, 2);
    for (const Blow& blow : CPU_BLOWS) {
        f.place(f.player(), 300, 0);
        f.on_first_frame(f.player(), 0, "stand");
        f.place(f.opponent(), 300 + 150, 1);
        f.on_last_frame(f.opponent(), blow.state, blow.animation);
        EXPECT_EQ(hit_test(*f.game), NO_HIT) << blow.animation;
    }
}

}  // namespace
}  // namespace bm
