// The modern feel in an adventure level: blows heard by their weight, with a
// hit-stop for the whole level whose clock stands still, a shake on
// knock-downs, the hero's misses; and with it off, the one punch sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure_test_support.h"

namespace bm {
namespace {

using test::Adventure;

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

struct BlowCase {
    const char* name;
    bool modern;
    int hero_state;
    const char* animation;
    int enemy_hp;             // an enemy at 10 falls to a punch
    bool enemy_punches;       // the enemy's punch on the hero instead
    std::vector<std::string> sounds;
    int hit_stop;
    bool shake;
};

// The hero at (500, 550) with its fist in the body of an enemy at 600.
TEST(AdventureModern, BlowsAreHeardByTheirWeightStopTheLevelAndShakeOnKnockDowns) {
    const BlowCase cases[] = {
        {"light punch", true, HERO_ATTACK, "l_punch", 100, false, {"stop", "play hit_light.wav"}, 4, false},
        {"heavy punch", true, HERO_ATTACK, "h_punch", 100, false, {"stop", "play hit_heavy.wav"}, 6, false},
        {"kick", true, HERO_ATTACK, "high_kick", 100, false, {"stop", "play hit_heavy.wav"}, 6, false},
        {"light punch that knocks down", true, HERO_ATTACK, "l_punch", 10, false, {"stop", "play hit_heavy.wav"}, 6, true},
        {"jump kick", true, HERO_JUMP_KICK, "jump_kick", 100, false, {"stop", "play hit_heavy.wav"}, 6, true},
        {"an enemy's punch", true, HERO_STAND, "stand", 100, true, {"stop", "play hit_light.wav"}, 4, false},
        {"light punch, modern off", false, HERO_ATTACK, "l_punch", 100, false, {"stop", "play punch.wav"}, 0, false},
        {"jump kick, modern off", false, HERO_JUMP_KICK, "jump_kick", 100, false, {"stop", "play punch.wav"}, 0, false},
        {"an enemy's punch, modern off", false, HERO_STAND, "stand", 100, true, {"stop", "play punch.wav"}, 0, false},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Adventure f;
        f.a().feel.on = c.modern ? 1 : 0;
        const int i = f.add_enemy('B', 600, 550);
        f.enemy(i).hp = c.enemy_hp;
        f.on_last_entry(f.hero(), c.hero_state, c.animation);
        if (c.hero_state == HERO_JUMP_KICK) landing_line(f.hero()) = f.hero().y;
        if (c.enemy_punches) {
            f.enemy(i).actor.x = 500 - 100;  // its fist (x + 10 .. x + 100, facing right) in the hero's body
            f.enemy(i).actor.facing = FACING_RIGHT;
            f.on_last_entry(f.enemy(i).actor, ENEMY_ATTACK, "l_punch");
        }
        f.sounds();
        resolve_blows(*f.game, i);
        EXPECT_EQ(f.sounds(), c.sounds);
        EXPECT_EQ(f.a().feel.hit_stop, c.hit_stop);
        EXPECT_EQ(f.a().feel.shake > 0, c.shake);
        if (c.enemy_punches) {
            // The punch goes on landing while it shows; with the modern feel it is heard once.
            resolve_blows(*f.game, i);
            EXPECT_EQ(f.sounds(), c.modern ? std::vector<std::string>{} : c.sounds);
        }
    }
}

TEST(AdventureModern, WhileTheLevelStandsNothingMovesAndNoTimeRuns) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "modern" : "modern off");
        Adventure f;
        f.a().feel.on = on ? 1 : 0;
        const int i = f.add_enemy('B', 600, 550);
        // Another enemy flies through the air, knocked down a moment ago.
        const int flier = f.add_enemy('C', 100, 600, FACING_RIGHT);
        knock_down_enemy(*f.game, f.enemy(flier));
        f.hold(Key::A);
        f.on_last_entry(f.hero(), HERO_ATTACK, "l_punch");
        f.advance(16);
        level_tick(*f.game, 1);
        ASSERT_EQ(f.enemy(i).actor.state, ENEMY_PUNCHED);
        const float flier_x = f.enemy(flier).actor.x;
        const int frozen = on ? T.modern_light_hit_stop_ticks : 0;
        for (int tick = 0; tick < frozen; ++tick) {
            f.advance(16);
            level_tick(*f.game, 1);
            EXPECT_EQ(f.enemy(flier).actor.x, flier_x) << "frozen tick " << tick;
        }
        f.advance(16);
        level_tick(*f.game, 1);
        EXPECT_NE(f.enemy(flier).actor.x, flier_x);
        EXPECT_EQ(f.a().feel.frozen_ms, static_cast<std::uint32_t>(16 * frozen));
    }
}

TEST(AdventureModern, AnAttackThatStrikesNobodyIsHeardAsAMiss) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "modern" : "modern off");
        Adventure f;
        f.a().feel.on = on ? 1 : 0;
        f.add_enemy('B', 900, 550);  // out of reach
        f.on_last_entry(f.hero(), HERO_ATTACK, "l_punch");
        f.advance(16);
        f.sounds();
        level_tick(*f.game, 1);
        const std::vector<std::string> miss{"stop", "play miss.wav"};
        EXPECT_EQ(f.sounds(), on ? miss : std::vector<std::string>{});
        EXPECT_EQ(f.hero().state, HERO_STAND);  // played out
    }
}

}  // namespace
}  // namespace bm
