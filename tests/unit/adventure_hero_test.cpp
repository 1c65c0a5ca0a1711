// The adventure hero: walking and its limits, the attacks of each hero's
// combination, the latches, jumps and their refill, the super move, the fall,
// the knock-down and the loss of a life; and hero select.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "adventure_test_support.h"

namespace bm {
namespace {

using test::Adventure;

// The table is indexed by the numeric value of Key, so its order must follow the enum's. Each name
// is followed by a space, so {Up, Right} reads "Up Right ", and an empty list reads "none". The
// text only labels failures.
std::string keys_text(const std::vector<Key>& keys) {
    static const char* names[] = {"Return", "Space", "Escape", "Up", "Down", "Left", "Right", "A", "S", "D", "Q", "G"};
    std::string text;
    for (Key k : keys) text += std::string(names[static_cast<int>(k)]) + " ";
    return text.empty() ? "none" : text;
}

// The keys held for one hero_control call and everything that call must leave on the hero. A
// facing of 1 is left and 0 is right.
struct WalkCase {
    std::vector<Key> keys;
    float dir_x;
    float dir_y;
    int state;
    int facing;
    const char* animation;
};

TEST(AdventureHero, DirectionKeysSetTheWalk) {
    const WalkCase cases[] = {
        {{}, 0, 0, HERO_STAND, 0, "stand"},
        {{Key::Right}, 1, 0, HERO_WALK_RIGHT, 0, "walk"},
        {{Key::Left}, -1, 0, HERO_WALK_LEFT, 1, "walk"},
        {{Key::Up}, 0, -1, HERO_WALK_LEFT, 0, "walk"},
        {{Key::Down}, 0, 1, HERO_WALK_RIGHT, 0, "walk"},
        {{Key::Left, Key::Right}, -1, 0, HERO_WALK_LEFT, 1, "walk"},  // Left wins
        {{Key::Up, Key::Down}, 0, -1, HERO_WALK_LEFT, 0, "walk"},     // Up wins
        {{Key::Up, Key::Right}, 1, -1, HERO_WALK_RIGHT, 0, "walk"},
        {{Key::Up, Key::Left}, -1, -1, HERO_WALK_LEFT, 1, "walk"},
        {{Key::Down, Key::Left}, -1, 1, HERO_WALK_LEFT, 1, "walk"},
        {{Key::Down, Key::Right}, 1, 1, HERO_WALK_RIGHT, 0, "walk"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(keys_text(c.keys));
        // A new fixture for each row keeps held keys and a turned hero from leaking into the next
        // one.
        Adventure f;
        // Walking a moment ago: whatever is not held must stop.
        f.hero().dir_x = 1;
        f.hero().dir_y = 1;
        set_state(f.hero(), HERO_WALK_RIGHT);
        for (Key k : c.keys) f.hold(k);
        hero_control(*f.game);
        EXPECT_EQ(f.hero().dir_x, c.dir_x);
        EXPECT_EQ(f.hero().dir_y, c.dir_y);
        // A purely vertical walk borrows a sideways state: Up gives HERO_WALK_LEFT and Down gives
        // HERO_WALK_RIGHT, while facing stays 0. The state alone therefore does not tell which way
        // the hero looks. With a sideways key held as well, that key decides the state, as in Up
        // with Right.
        EXPECT_EQ(f.hero().state, c.state);
        EXPECT_EQ(f.hero().facing, c.facing);
        EXPECT_EQ(current_animation_name(f.sets(), f.hero()), c.animation);
    }
}

// A position on or next to a limit and the direction still allowed there. The rows come in pairs
// one pixel apart: y 470 puts the feet on 650, where Up still works, and 469 puts them on 649,
// where it does not. Sideways, -60 and 885 already block while -59 and 884 do not.
struct LimitCase {
    const char* what;
    float x;
    float y;  // feet at y + 180; the floor band begins at 650 in level 1
    std::vector<Key> keys;
    float dir_x;
    float dir_y;
};

TEST(AdventureHero, WalkingStopsAtTheEdgesOfTheFloorAndTheScreen) {
    const LimitCase cases[] = {
        {"up with the feet above the band", 500, 469, {Key::Up}, 0, 0},
        {"up with the feet on the band's top", 500, 470, {Key::Up}, 0, -1},
        // A hero whose feet are above the band can still walk down into it.
        {"down with the feet above the band", 500, 400, {Key::Down}, 0, 1},
        {"down with the feet on 800", 500, 620, {Key::Down}, 0, 1},
        {"down with the feet below 800", 500, 621, {Key::Down}, 0, 0},
        {"left at the left edge", -60, 550, {Key::Left}, 0, 0},
        {"left just inside", -59, 550, {Key::Left}, -1, 0},
        {"right at the right edge", 885, 550, {Key::Right}, 0, 0},
        {"right just inside", 884, 550, {Key::Right}, 1, 0},
        {"up and right at the right edge", 885, 550, {Key::Up, Key::Right}, 0, -1},
        {"up at the right edge", 885, 550, {Key::Up}, 0, -1},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Adventure f;
        // Only the last key is looked at, so a row that combines keys must list the sideways one
        // last, as {Up, Right} does, and no row may have an empty list.
        const bool left = c.keys.back() == Key::Left;
        f.hero().facing = left ? FACING_LEFT : FACING_RIGHT;  // no turn moves the hero first
        f.hero().x = c.x;
        f.hero().y = c.y;
        for (Key k : c.keys) f.hold(k);
        hero_control(*f.game);
        EXPECT_EQ(f.hero().dir_x, c.dir_x);
        EXPECT_EQ(f.hero().dir_y, c.dir_y);
        // The control step sets directions only. A blocked hero is neither pushed back nor
        // clamped, and an unchanged x also shows that no turn shifted it.
        EXPECT_EQ(f.hero().x, c.x);
    }
}

// The table is checked twice: first by asking combo_animation directly, then by pressing A with
// the count already set, which also covers what the press does to the hero's state, walk and
// count.
TEST(AdventureHero, CombinationTablesOfBothHeroes) {
    // "" where the press resets the count and keeps the animation playing.
    const char* ming[] = {"l_punch", "l_punch", "h_punch", "high_kick", "high_kick", "", "", ""};
    const char* kazo[] = {"l_punch", "l_punch", "l_punch", "h_punch", "high_kick", "high_kick", "", ""};
    for (int count = 0; count < 8; ++count) {
        EXPECT_EQ(combo_animation(0, count), ming[count]) << "ming at " << count;
        EXPECT_EQ(combo_animation(1, count), kazo[count]) << "kazo at " << count;
    }

    // Through the A key.
    for (int character : {0, 1}) {
        for (int count = 0; count < 8; ++count) {
            SCOPED_TRACE("character " + std::to_string(character) + " count " + std::to_string(count));
            Adventure f;
            f.game->player_character = character;
            f.a().combo_count = count;
            // Gives the press a walk to stop; otherwise the check for a dir_x of 0 would prove
            // nothing.
            f.hero().dir_x = 1;
            set_animation(f.sets(), f.hero(), "walk");  // what was playing before the press
            f.hold(Key::A);
            hero_control(*f.game);
            const char* expected = character == 0 ? ming[count] : kazo[count];
            EXPECT_EQ(f.hero().state, HERO_ATTACK);
            EXPECT_EQ(f.hero().dir_x, 0.0f);
            EXPECT_EQ(current_animation_name(f.sets(), f.hero()), *expected ? expected : "walk");
            // A press that picks an attack does not advance the count itself: ming at 3 plays
            // "high_kick" and is still at 3 afterwards.
            EXPECT_EQ(f.a().combo_count, *expected ? count : 0);
        }
    }
}

// One key with a way to see that its action began and a way to undo it. The undoing matters: a
// hero left in the attack or jump could not start another one, and the test could not tell that
// from the latch doing its work.
struct LatchCase {
    Key key;
    std::function<bool(Adventure&)> started;  // the key's action began on this tick
    std::function<void(Adventure&)> settle;   // the action is over: standing again
};

TEST(AdventureHero, HeldKeysActOncePerPress) {
    // A jump leaves its landing line set, so standing again has to clear that along with the
    // state, just as a real landing does.
    const auto stand = [](Adventure& f) {
        set_state(f.hero(), HERO_STAND);
        landing_line(f.hero()) = 0;
    };
    const LatchCase cases[] = {
        {Key::A, [](Adventure& f) { return f.hero().state == HERO_ATTACK; }, stand},
        {Key::S, [](Adventure& f) { return f.hero().state == HERO_JUMP; }, stand},
        {Key::D, [](Adventure& f) { return f.hero().state == HERO_SUPER; }, stand},
        {Key::Return, [](Adventure& f) { return f.a().paused == 1; }, [](Adventure& f) { f.a().paused = 0; }},
    };
    for (const LatchCase& c : cases) {
        SCOPED_TRACE(keys_text({c.key}));
        Adventure f;
        // Restarts the refill wait, so that no jump comes back while the S row is counting on its
        // own presses.
        f.a().jump_refill_tick = f.tick();
        // One tick with the key as it is; whether the action began.
        const auto tick = [&] {
            hero_control(*f.game);
            // Read before settle runs, because settle wipes out the very state that shows the
            // action began.
            const bool began = c.started(f);
            c.settle(f);
            return began;
        };
        f.hold(c.key);
        EXPECT_TRUE(tick());
        // The hero has been settled and could act again, so only the latch on the held key keeps
        // this tick quiet.
        EXPECT_FALSE(tick());  // still held
        EXPECT_FALSE(tick());
        f.release(c.key);
        EXPECT_FALSE(tick());
        f.hold(c.key);
        EXPECT_TRUE(tick());
    }
}

TEST(AdventureHero, JumpStartsOnlyFromTheFloorWithJumpsLeft) {
    const int states[] = {HERO_STAND, HERO_WALK_RIGHT, HERO_WALK_LEFT, HERO_ATTACK, HERO_SUPER, HERO_PUNCHED};
    for (int state : states) {
        for (int jumps : {0, 1}) {
            SCOPED_TRACE("state " + std::to_string(state) + " jumps " + std::to_string(jumps));
            Adventure f;
            f.a().jumps = jumps;
            // With the wait starting now no refill is due, which would otherwise change the count
            // that the row checks.
            f.a().jump_refill_tick = f.tick();
            // Attacks, super moves and being punched are still playing.
            f.on_last_entry(f.hero(), state, state == HERO_PUNCHED ? "punched" : "l_punch", false);
            f.hold(Key::S);
            hero_control(*f.game);
            // This leans on the order of the state values: standing and both walks lie at or below
            // HERO_WALK_LEFT, while attack, super and punched lie above it. Renumbering the states
            // would break this expectation.
            const bool jumps_now = jumps > 0 && state <= HERO_WALK_LEFT;
            EXPECT_EQ(f.hero().state == HERO_JUMP, jumps_now);
            EXPECT_EQ(f.a().jumps, jumps_now ? jumps - 1 : jumps);
            if (jumps_now) {
                EXPECT_EQ(f.hero().dir_y, -4.0f);
                // The landing line is the y the hero took off from, 550 in a new fixture, and it
                // is where the fall will end.
                EXPECT_EQ(landing_line(f.hero()), 550.0f);
                EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "jump1");
                EXPECT_EQ(f.a().jump_refill_tick, f.tick());
            }
        }
    }
}

TEST(AdventureHero, AInAJumpTurnsItIntoAJumpKickOnce) {
    Adventure f;
    f.hold(Key::Right);
    // Right and S are read in the same tick, so the jump takes off with dir_x already at 1.
    f.hold(Key::S);
    hero_control(*f.game);
    ASSERT_EQ(f.hero().state, HERO_JUMP);
    ASSERT_EQ(f.hero().dir_x, 1.0f);
    f.release_all();
    f.hold(Key::Left);  // in the air the hero keeps the direction it jumped with
    f.hold(Key::A);
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_JUMP_KICK);
    EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "jump_kick");
    EXPECT_EQ(f.hero().dir_x, 1.0f);
    EXPECT_EQ(f.hero().facing, 0);
    f.release(Key::A);
    // A tick with A up lets go of its latch, so the next press counts as a new one and the kick
    // itself has to refuse it.
    hero_control(*f.game);
    f.hold(Key::A);
    // A marker: if the second press started "jump_kick" over, the cursor would not still be 1.
    f.hero().frame_cursor = 1;
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_JUMP_KICK);
    EXPECT_EQ(f.hero().frame_cursor, 1);  // not restarted
    EXPECT_EQ(f.a().combo_count, 0);
}

// The wait must be longer than 2500 ms: exactly 2500 gives nothing and 2501 gives one jump. Both
// borders are tried twice, once after a plain wait and once after a jump.
TEST(AdventureHero, JumpsComeBackOneAtATime) {
    Adventure f;
    AdventureState& a = f.a();
    a.jumps = 1;
    a.jump_refill_tick = f.tick();
    f.advance(2500);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 1);
    f.advance(1);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 2);
    // A jump restarts the wait.
    f.advance(2000);
    // 2000 ms of the wait have gone when this jump takes the count from 2 to 1. If they still
    // counted, the next 2500 ms would bring a jump back too early; instead it comes at 2501 ms
    // after the jump.
    f.hold(Key::S);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 1);
    f.release_all();
    set_state(f.hero(), HERO_STAND);
    f.advance(2500);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 1);
    f.advance(1);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 2);
    // The first of these two waits fills the count to 3, and the second shows that a further one
    // adds nothing.
    f.advance(2501);
    hero_control(*f.game);
    f.advance(2501);
    hero_control(*f.game);
    EXPECT_EQ(a.jumps, 3);  // never more than three
}

// The state and health when D is pressed. The health afterwards is checked in refused rows too, so
// a press that starts nothing must cost nothing.
struct SuperCase {
    int state;
    int health;
    bool starts;
    int health_after;
};

// Above 50 the move costs 50, so 51 leaves 1. At 50 or below it still starts but is free, so it
// never takes the hero's last health. A punched hero may break out with it, while an attacking or
// jumping one may not.
TEST(AdventureHero, SuperMoveCostsFiftyAboveFifty) {
    const SuperCase cases[] = {
        {HERO_STAND, 600, true, 550},  {HERO_STAND, 51, true, 1},  {HERO_STAND, 50, true, 50},
        {HERO_STAND, 10, true, 10},    {HERO_PUNCHED, 300, true, 250},
        {HERO_ATTACK, 600, false, 600}, {HERO_JUMP, 600, false, 600},
    };
    for (const SuperCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " health " + std::to_string(c.health));
        Adventure f;
        f.a().jump_refill_tick = f.tick();
        // The false leaves the animation still playing, so the row's state does not end by itself
        // on this tick. Standing and jumping rows get "l_punch" merely as something to play.
        f.on_last_entry(f.hero(), c.state, c.state == HERO_PUNCHED ? "punched" : "l_punch", false);
        f.hero().health = c.health;
        f.hold(Key::D);
        hero_control(*f.game);
        EXPECT_EQ(f.hero().state == HERO_SUPER, c.starts);
        EXPECT_EQ(f.hero().health, c.health_after);
        if (c.starts) {
            EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "super");
        }
    }
}

TEST(AdventureHero, PunchedHeroTakesNoDirectionUntilTheReactionEnds) {
    Adventure f;
    f.on_last_entry(f.hero(), HERO_PUNCHED, "punched", false);
    f.hero().dir_x = 1;
    f.hold(Key::Right);
    f.hold(Key::S);
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_PUNCHED);
    // The reaction also stops a walk that was under way, not just new key presses.
    EXPECT_EQ(f.hero().dir_x, 0.0f);
    EXPECT_EQ(f.a().jumps, 3);
    // Once "punched" has played, the hero stands; the next tick walks.
    f.advance(100);
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_STAND);
    hero_control(*f.game);
    // Right and S have been held all along. The press of S refused during the reaction was not
    // used up, so the first tick after standing turns it into a jump.
    EXPECT_EQ(f.hero().state, HERO_JUMP);
}

TEST(AdventureHero, AttackPlaysOutUnlessADirectionIsHeld) {
    Adventure f;
    f.hold(Key::A);
    hero_control(*f.game);
    ASSERT_EQ(f.hero().state, HERO_ATTACK);
    f.release_all();
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_ATTACK);  // still playing
    // Without the trailing false the last entry has had its time, so the next control tick finds
    // the attack finished.
    f.on_last_entry(f.hero(), HERO_ATTACK, "l_punch");
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_STAND);
    EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "stand");

    f.hold(Key::A);
    hero_control(*f.game);
    ASSERT_EQ(f.hero().state, HERO_ATTACK);
    // A is still held, but its latch stops it from attacking again, so the direction cuts the
    // punch short and the hero walks.
    f.hold(Key::Left);
    hero_control(*f.game);
    EXPECT_EQ(f.hero().state, HERO_WALK_LEFT);
}

// ---- Falling, lying and lives ------------------------------------------------------

TEST(AdventureHero, JumpRisesAbout120PixelsAndLandsAfterAbout800Ms) {
    Adventure f;
    f.a().jump_refill_tick = f.tick();
    f.hold(Key::S);
    hero_control(*f.game);
    f.release_all();
    const std::uint32_t start = f.tick();
    float top = f.hero().y;
    std::uint32_t landed = 0;
    // At most 100 steps of 16 ms, or 1600 ms, so a hero that never lands fails the checks below
    // instead of looping for ever. A landed value of 0 means still in the air.
    for (int t = 0; t < 100 && landed == 0; ++t) {
        f.advance(16);
        // Moving comes before the fall check, so each landing is judged on the position just
        // reached. hero_control is left out, so no key takes part.
        move(f.sets(), f.hero(), f.game->current_tick, f.game->previous_tick);
        hero_fall(*f.game);
        top = std::min(top, f.hero().y);
        if (f.hero().state == HERO_STAND) landed = f.tick() - start;
    }
    // y grows downwards, so the smallest y is the top of the jump, and it must lie between 422 and
    // 438. The landing time is a multiple of 16 ms, so the next check accepts 48 to 52 steps.
    EXPECT_NEAR(550.0f - top, 120.0f, 8.0f);
    EXPECT_NEAR(static_cast<float>(landed), 800.0f, 40.0f);
    EXPECT_EQ(landing_line(f.hero()), 0.0f);
    EXPECT_EQ(f.hero().dir_y, 0.0f);
    EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "stand");
}

struct DownCheckCase {
    int health;
    int state;
    int facing;
    bool knocked;
    float dir_x;
};

// The hero is thrown against its facing: facing 0 gives -2.3 and facing 1 gives 2.3. Health of 0
// or less is enough, even in the middle of a jump, but a hero already falling or lying is not
// knocked down again.
TEST(AdventureHero, NoHealthLeftKnocksTheHeroBackwards) {
    const DownCheckCase cases[] = {
        {0, HERO_ATTACK, 0, true, -2.3f}, {-40, HERO_STAND, 1, true, 2.3f}, {0, HERO_JUMP, 0, true, -2.3f},
        {1, HERO_STAND, 0, false, 0},     {0, HERO_KNOCKED_DOWN, 0, false, 0}, {0, HERO_LYING, 1, false, 0},
    };
    for (const DownCheckCase& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + " state " + std::to_string(c.state));
        Adventure f;
        f.hero().health = c.health;
        f.hero().facing = static_cast<std::uint8_t>(c.facing);
        set_state(f.hero(), c.state);
        // Differs from the fixture's 550, so the landing line checked below can only have come
        // from where the hero is now.
        f.hero().y = 520;
        hero_down_check(*f.game);
        EXPECT_EQ(f.hero().state, c.knocked ? HERO_KNOCKED_DOWN : c.state);
        EXPECT_EQ(f.hero().dir_x, c.dir_x);
        if (c.knocked) {
            EXPECT_EQ(f.hero().dir_y, -0.5f);
            EXPECT_EQ(landing_line(f.hero()), 520.0f);
            EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "advfall");
            EXPECT_EQ(f.a().hero_fall_tick, f.tick());
        }
    }
}

// Three calls of hero_fall walk through the stages: landing turns the fall into lying, lying waits
// for "laying" to finish, then the hero stands up. Only that last step looks at health, so lives
// are still 7 while the hero lies there, even with none left.
TEST(AdventureHero, KnockedDownHeroLiesThenLosesALifeOnlyWithoutHealth) {
    for (int health : {0, 80}) {
        SCOPED_TRACE("health " + std::to_string(health));
        Adventure f;
        AdventureState& a = f.a();
        const int i = f.add_enemy('A', 300, 560);
        const int j = f.add_enemy('B', 700, 590);
        f.enemy(j).active = 0;  // out of play, thrown all the same
        a.hud_target = i;
        f.hero().health = health;
        set_state(f.hero(), HERO_KNOCKED_DOWN);
        set_animation(f.sets(), f.hero(), "advfall");
        landing_line(f.hero()) = 550;
        f.hero().y = 550;  // back on its landing line
        f.hero().dir_x = 2.3f;
        hero_fall(*f.game);
        EXPECT_EQ(f.hero().state, HERO_LYING);
        EXPECT_EQ(current_animation_name(f.sets(), f.hero()), "laying");
        EXPECT_EQ(f.hero().dir_x, 0.0f);
        EXPECT_EQ(a.lives, 7);

        hero_fall(*f.game);
        EXPECT_EQ(f.hero().state, HERO_LYING);  // "laying" has not played out
        f.on_last_entry(f.hero(), HERO_LYING, "laying");
        hero_fall(*f.game);
        EXPECT_EQ(f.hero().state, HERO_STAND);
        EXPECT_EQ(landing_line(f.hero()), 0.0f);
        if (health > 0) {
            EXPECT_EQ(a.lives, 7);
            EXPECT_EQ(f.hero().health, 80);
            EXPECT_EQ(f.enemy(i).actor.state, ENEMY_STAND);
            EXPECT_EQ(a.hud_target, i);
            // With health left, getting up costs nothing: the 80 remains, the enemies are not
            // thrown and the target is kept.
            continue;
        }
        EXPECT_EQ(a.lives, 6);
        EXPECT_EQ(f.hero().health, 600);
        EXPECT_EQ(f.hero().x, 10.0f);
        EXPECT_EQ(f.hero().y, 600.0f);
        EXPECT_EQ(a.hud_target, NO_TARGET);
        // Losing a life throws the whole field. Both enemies fly right at 2.3, away from the
        // hero's new place at x 10, and each is to land on its own y, 560 and 590.
        for (int k : {i, j}) {
            const Enemy& e = f.enemy(k);
            EXPECT_EQ(e.actor.state, ENEMY_KNOCKED_DOWN);
            EXPECT_EQ(e.actor.dir_x, 2.3f);
            EXPECT_EQ(e.actor.dir_y, -2.0f);
            EXPECT_EQ(e.down_tick, 0);
            EXPECT_EQ(e.land_y, e.actor.y);
            EXPECT_EQ(e.react_tick, f.tick());
        }
    }
}

// ---- Hero select ------------------------------------------------------------------

TEST(AdventureHeroSelect, RightWinsWhileBothArrowsAreHeld) {
    Adventure f;
    AdventureState& a = f.a();
    // Puts the fixture back at hero select; the first tick after this loads the screen with choice
    // 0.
    a.hero_chosen = 0;
    hero_select_tick(*f.game);
    EXPECT_EQ(a.select_loaded, 1);
    EXPECT_EQ(a.hero_choice, 0);
    f.hold(Key::Right);
    hero_select_tick(*f.game);
    EXPECT_EQ(a.hero_choice, 1);
    // Right was down first, so it keeps its choice when Left joins. Several ticks are run because
    // a choice that flipped back and forth could look right after just one.
    f.hold(Key::Left);
    for (int t = 0; t < 4; ++t) {
        hero_select_tick(*f.game);
        EXPECT_EQ(a.hero_choice, 1) << "tick " << t;
    }
    f.release(Key::Right);
    hero_select_tick(*f.game);
    EXPECT_EQ(a.hero_choice, 0);
    hero_select_tick(*f.game);
    EXPECT_EQ(a.hero_choice, 0);  // nothing wraps around
}

// Both orders: the arrow held first keeps its hero when the other is added;
// both going down in the same tick choose the right-hand one.
TEST(AdventureHeroSelect, TheFirstArrowHeldWins) {
    // One order of pressing the arrows and the choice it must hold. Choice 0 is the left-hand hero
    // and 1 the right-hand one.
    struct Case {
        std::vector<Key> first;  // held on the first tick
        Key added;               // held too from the second tick on (Key::Count: none)
        int choice;
    };
    const Case cases[] = {
        {{Key::Left}, Key::Right, 0},
        {{Key::Right}, Key::Left, 1},
        {{Key::Left, Key::Right}, Key::Count, 1},
        {{Key::Right, Key::Left}, Key::Count, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.first.front())) + " then " +
                     std::to_string(static_cast<int>(c.added)));
        Adventure f;
        AdventureState& a = f.a();
        a.hero_chosen = 0;
        hero_select_tick(*f.game);
        for (Key k : c.first) f.hold(k);
        hero_select_tick(*f.game);
        if (c.added != Key::Count) f.hold(c.added);
        for (int t = 0; t < 4; ++t) {
            hero_select_tick(*f.game);
            EXPECT_EQ(a.hero_choice, c.choice) << "tick " << t;
        }
        // Let go of both and the next arrow chooses again.
        f.release(Key::Left);
        f.release(Key::Right);
        hero_select_tick(*f.game);
        // Presses the arrow opposite to the current choice, so the choice has to change: from 0 to
        // 1, or from 1 to 0.
        f.hold(c.choice == 0 ? Key::Right : Key::Left);
        hero_select_tick(*f.game);
        EXPECT_EQ(a.hero_choice, 1 - c.choice);
    }
}

TEST(AdventureHeroSelect, OnlyTheChosenSidesFlameBurns) {
    Adventure f;
    AdventureState& a = f.a();
    a.hero_chosen = 0;
    // This tick does the loading, so the sets and cursors are prepared after it.
    hero_select_tick(*f.game);
    // The slots borrow the enemy sets: give the flames two-entry animations,
    // each at its first entry.
    f.build_sets();
    for (Actor& slot : a.select_slots) {
        slot.anim = 0;
        slot.frame_cursor = 0;
        slot.frame_tick = 0;
    }
    std::vector<std::pair<int, int>> cursors;  // ming's flame (slot 0), kazo's (slot 2)
    for (int t = 0; t < 3; ++t) {
        f.advance(100);
        hero_select_tick(*f.game);
        // Every 100 ms step moves a burning flame on by one of its two entries, so its cursor
        // alternates between 0 and 1, while an idle flame repeats its value.
        cursors.emplace_back(a.select_slots[0].frame_cursor, a.select_slots[2].frame_cursor);
    }
    f.hold(Key::Right);
    for (int t = 0; t < 3; ++t) {
        f.advance(100);
        hero_select_tick(*f.game);
        cursors.emplace_back(a.select_slots[0].frame_cursor, a.select_slots[2].frame_cursor);
    }
    // Kazo's flame plays 1, 0, 1 and, on the tick Right is read, 0; from then
    // on ming's flame plays while kazo's stays on that entry.
    const std::vector<std::pair<int, int>> expected{{0, 1}, {0, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(cursors, expected);
}

// The two numberings run opposite ways: choice 0, the one without an arrow, is kazo with
// player_character 1, and Right leads to choice 1, ming with player_character 0.
struct ChoiceCase {
    Key arrow;  // Count: none
    int player_character;
};

TEST(AdventureHeroSelect, SpaceLoadsTheChosenHeroAfterALoadingFrame) {
    const ChoiceCase cases[] = {{Key::Count, 1}, {Key::Right, 0}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.player_character == 1 ? "kazo" : "ming");
        Adventure f;
        AdventureState& a = f.a();
        a.hero_chosen = 0;
        // Values no new hero has, so the 500 and 600 expected below prove that position and health
        // were set afresh.
        f.hero().x = 77;
        f.hero().health = 3;
        // Empties the sound record before the first select tick. The list checked later is then
        // the same whether the screen loads on the arrow's tick or on the tick that reads Space.
        f.sounds();
        if (c.arrow != Key::Count) {
            f.hold(c.arrow);
            hero_select_tick(*f.game);
            // The choice outlives the arrow: Space is read with Right already up and still picks
            // ming.
            f.release(c.arrow);
        }
        f.hold(Key::Space);
        f.plain_screen();  // no select picture in the tests: the screen stays grey under the texts
        hero_select_tick(*f.game);
        EXPECT_EQ(f.sounds(), (std::vector<std::string>{"stop", "play char_sel.wav", "stop"}));
        EXPECT_EQ(a.hero_chosen, 1);
        EXPECT_EQ(a.select_loaded, 0);
        // The choice returns to 0 even after Right had made it 1, so a later hero select starts
        // from the same place.
        EXPECT_EQ(a.hero_choice, 0);
        EXPECT_EQ(f.game->player_character, c.player_character);
        EXPECT_EQ(f.hero().x, 500.0f);
        EXPECT_EQ(f.hero().y, 550.0f);
        EXPECT_EQ(f.hero().health, 600);
        EXPECT_EQ(f.hero().speed, 150.0f);
        EXPECT_EQ(actor_set(f.sets(), a.portrait), &f.game->adventure_art.portrait_set);
        EXPECT_EQ(a.portrait.x, 1.0f);
        EXPECT_EQ(a.portrait.y, 600.0f);
        EXPECT_FALSE(f.game->background_surface);
        // The frame shown while the hero loads.
        ASSERT_NE(f.platform.presented(), nullptr);
        // The text is looked for in the frame already handed to the platform, not in the back
        // buffer that shows reads when given no surface.
        EXPECT_TRUE(f.shows(500, 500, "LOADING...", 1, f.platform.presented()));
    }
}

}  // namespace
}  // namespace bm
