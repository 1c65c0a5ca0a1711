// The modern feel in a versus fight: hit-stop with the fight's clock standing
// still, the shake of a knock-down, the light, heavy and miss sounds, attacks
// kept while a walk runs on and walks that stop when let go; and with it off,
// none of it.
#include <gtest/gtest.h>

#include <vector>

#include "game/match_state.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

constexpr const VersusTuning& T = VERSUS_TUNING;

// A fight of two players with nobody pressing anything for the second, so
// that no CPU and no dummy moves the opponent: the player's fist (box 7 ends
// at x + 190) meets the opponent's standing box (x + 60, facing left) exactly.
void set_up(Fight& f, bool modern) {
    f.versus().players = 2;
    f.opponent().x = 300 + 190 - 60;
    f.versus().feel.on = modern ? 1 : 0;
}

// A blow on its last entry, just shown: it holds there for its delay.
void on_last_entry(Fight& f, Actor& fighter, int state, std::string_view animation) {
    Fight::on_last_frame(fighter, state, animation);
    fighter.frame_tick = f.tick();
}

// One tick of the fight after a 16 ms pass; the sounds it asked for.
std::vector<SoundId> step(Fight& f) {
    f.advance(16);
    f.game->sounds.clear();
    fight_step(*f.game);
    return f.game->sounds;
}

struct BlowCase {
    const char* name;
    bool modern;
    int state;              // the player's blow, on its last entry
    const char* animation;
    bool second_punch;      // the opponent reels from an earlier punch: this one knocks it down
    int frozen_ticks;       // ticks after the blow's own on which nothing moves
    bool knocked_down;
    std::vector<SoundId> sounds;  // what the blow's tick asks to hear
};

TEST(VersusModern, BlowsStopTheFightShakeOnKnockDownsAndSoundByWeight) {
    const BlowCase cases[] = {
        {"light punch", true, STATE_LIGHT_PUNCH, "l_punch", false, 4, false, {SoundId::LightHit}},
        {"heavy punch", true, STATE_HEAVY_PUNCH, "h_punch", false, 6, false, {SoundId::HeavyHit}},
        {"high kick", true, STATE_HIGH_KICK, "high_kick", false, 6, false, {SoundId::HeavyHit}},
        {"jump kick", true, STATE_JUMP_KICK, "jump_kick", false, 6, true, {SoundId::HeavyHit}},
        {"light punch that knocks down", true, STATE_LIGHT_PUNCH, "l_punch", true, 6, true, {SoundId::HeavyHit}},
        {"light punch, modern off", false, STATE_LIGHT_PUNCH, "l_punch", false, 0, false, {}},
        {"jump kick, modern off", false, STATE_JUMP_KICK, "jump_kick", false, 0, true, {}},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fight f;
        set_up(f, c.modern);
        on_last_entry(f, f.player(), c.state, c.animation);
        if (c.state == STATE_JUMP_KICK) f.player().airborne = 1;  // at the floor line, so it does not land
        if (c.second_punch) f.opponent().oldest_state = STATE_PUNCHED;

        EXPECT_EQ(step(f), c.sounds);
        EXPECT_EQ(f.opponent().state, c.knocked_down ? STATE_FALLING : STATE_PUNCHED);
        EXPECT_EQ(f.game->view.offset_x != 0 || f.game->view.offset_y != 0, c.modern && c.knocked_down);
        const int health = f.opponent().health;
        const float x = f.opponent().x;
        const float y = f.opponent().y;
        const std::uint32_t frame_tick = f.player().frame_tick;
        // Frozen: no damage, no motion, no animation, and no sound again.
        for (int i = 0; i < c.frozen_ticks; ++i) {
            EXPECT_TRUE(step(f).empty());
            EXPECT_EQ(f.opponent().health, health) << "frozen tick " << i;
            EXPECT_EQ(f.opponent().x, x);
            EXPECT_EQ(f.opponent().y, y);
            EXPECT_EQ(f.player().frame_tick, frame_tick);
        }
        // Then the fight goes on, with its clock as far behind as it stood.
        step(f);
        EXPECT_EQ(f.opponent().health, health - 1);
        EXPECT_EQ(f.versus().feel.frozen_ms, static_cast<std::uint32_t>(16 * c.frozen_ticks));
        if (c.knocked_down && c.modern) {
            // The shake dies away within its ticks and leaves the picture where it was.
            for (int i = c.frozen_ticks + 1; i < T.modern_shake_ticks; ++i) step(f);
            EXPECT_EQ(f.game->view.offset_x, 0);
            EXPECT_EQ(f.game->view.offset_y, 0);
        }
    }
}

TEST(VersusModern, ABlowThatMeetsNothingIsHeardOnceAsAMiss) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "modern" : "modern off");
        Fight f;
        set_up(f, on);
        f.opponent().x = 700;
        on_last_entry(f, f.player(), STATE_HEAVY_PUNCH, "h_punch");
        EXPECT_EQ(step(f), on ? std::vector<SoundId>{SoundId::Miss} : std::vector<SoundId>{});
        EXPECT_EQ(f.opponent().state, STATE_STAND);
        EXPECT_EQ(f.versus().feel.hit_stop, 0);
        EXPECT_TRUE(step(f).empty());  // still on its last entry: not heard again
    }
}

TEST(VersusModern, TheSecondPlayersBlowsHaveTheirSoundsAndStopsToo) {
    Fight f;
    set_up(f, true);
    on_last_entry(f, f.opponent(), STATE_LIGHT_PUNCH, "l_punch");
    EXPECT_EQ(step(f), std::vector<SoundId>{SoundId::LightHit});
    EXPECT_EQ(f.player().state, STATE_PUNCHED);
    EXPECT_EQ(f.versus().feel.hit_stop, T.modern_light_hit_stop_ticks);
}

struct WalkCase {
    const char* name;
    bool modern;
    Key attack;
    int walk_ticks_after;      // ticks the walk goes on after the attack key's one tick
    int expected_state;        // on the tick Right is let go
};

// The player walks right, taps an attack key for one tick while walking, and
// lets go of Right a few ticks later.
TEST(VersusModern, AnAttackTappedWhileWalkingStartsWhenTheWalkStops) {
    const WalkCase cases[] = {
        {"light punch kept", true, Key::A, 3, STATE_LIGHT_PUNCH},
        {"kick kept", true, Key::Q, 3, STATE_HIGH_KICK},
        {"kept no longer than its time", true, Key::A,
         static_cast<int>(T.modern_attack_buffer_ms / 16) + 2, STATE_STAND},
        {"modern off: lost, and the walk runs on", false, Key::A, 1, STATE_WALK_RIGHT},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fight f;
        set_up(f, c.modern);
        f.opponent().x = 800;  // far away: nothing lands
        f.hold(Key::Right);
        for (int i = 0; i < 3; ++i) step(f);
        ASSERT_EQ(f.player().state, STATE_WALK_RIGHT);
        f.hold(c.attack);
        step(f);
        f.release(c.attack);
        EXPECT_EQ(f.player().state, STATE_WALK_RIGHT);  // a walking fighter does not punch or kick
        for (int i = 0; i < c.walk_ticks_after; ++i) step(f);
        f.release(Key::Right);
        step(f);
        EXPECT_EQ(f.player().state, c.expected_state);
    }
}

TEST(VersusModern, AWalkStopsWhenLetGoOnlyWithTheModernFeel) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "modern" : "modern off");
        Fight f;
        set_up(f, on);
        f.opponent().x = 800;
        f.hold(Key::Right);
        for (int i = 0; i < 2; ++i) step(f);
        f.release(Key::Right);
        step(f);
        const float x = f.player().x;
        EXPECT_EQ(f.player().state, on ? STATE_STAND : STATE_WALK_RIGHT);
        EXPECT_FLOAT_EQ(f.player().dir_x, on ? 0.0f : 1.0f);
        step(f);
        EXPECT_EQ(f.player().x == x, on) << "a stopped walk moves no further";
    }
}

TEST(VersusModernChecksum, AMatchWithoutTheModernFeelSumsAsItAlwaysDid) {
    Fight f;
    const MatchState base = save_match(*f.game);
    // Off, nothing of the record counts, whatever it holds.
    MatchState off = base;
    off.versus.feel.hit_stop = 5;
    off.versus.feel.frozen_ms = 80;
    off.versus.feel.buffered[0] = BUFFER_A;
    EXPECT_EQ(match_checksum(off), match_checksum(base));
    // On, it is part of the match.
    MatchState on = base;
    on.versus.feel.on = 1;
    EXPECT_NE(match_checksum(on), match_checksum(base));
    MatchState frozen = on;
    frozen.versus.feel.hit_stop = 5;
    EXPECT_NE(match_checksum(frozen), match_checksum(on));
    EXPECT_EQ(first_difference(on, frozen).substr(0, 14), "feel.hit_stop ");
}

}  // namespace
}  // namespace bm
