// Two players at one machine: the second player's keys drive the opponent's
// fighter by the player's own control rules, the CPU decides nothing, either
// player pauses and works the menu, the banners name the winner, and the pads
// are shared out between the players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens.h"
#include "platform/gamepad.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

class TwoPlayers : public ::testing::Test {
protected:
    Fight f;
    TwoPlayers() { f.versus().players = 2; }
    void hold_second(Key key) { f.hold_second(key); }
    void release_second(Key key) { f.release_second(key); }
    int tick(int ms = 16) {
        f.advance(ms);
        return fight_tick(*f.game);
    }
};

struct ControlCase {
    const char* what;
    std::vector<Key> keys;
    int state;
    const char* animation;
};

// The second player's keys on the opponent's fighter give what the first
// player's keys give on the player's fighter, from the same place.
TEST_F(TwoPlayers, SecondPlayersKeysDriveTheOpponentByThePlayersRules) {
    const ControlCase cases[] = {
        {"nothing", {}, STATE_STAND, "stand"},
        {"right", {Key::Right}, STATE_WALK_RIGHT, "walk"},
        {"left", {Key::Left}, STATE_WALK_LEFT, "walk"},
        {"right and left", {Key::Right, Key::Left}, STATE_WALK_RIGHT, "walk"},
        {"down", {Key::Down}, STATE_CROUCH, "crouch"},
        {"down and kick", {Key::Down, Key::Q}, STATE_CROUCH_KICK, "crouch_kick"},
        {"up", {Key::Up}, STATE_JUMP, "jump1"},
        {"light punch", {Key::A}, STATE_LIGHT_PUNCH, "l_punch"},
        {"heavy punch", {Key::S}, STATE_HEAVY_PUNCH, "h_punch"},
        {"kick", {Key::Q}, STATE_HIGH_KICK, "high_kick"},
        {"light over heavy", {Key::A, Key::S}, STATE_LIGHT_PUNCH, "l_punch"},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fight one;
        Fight two;
        two.versus().players = 2;
        // Both fighters stand in the same place facing the same way, so the two
        // controls see the same situation.
        one.place(one.player(), 500, 0);
        two.place(two.opponent(), 500, 0);
        for (Key k : c.keys) {
            one.hold(k);
            two.hold_second(k);
        }
        player_control(*one.game, one.player());
        player_control(*two.game, two.opponent(), SECOND_PLAYER);
        EXPECT_EQ(one.player().state, c.state);
        EXPECT_EQ(two.opponent().state, c.state);
        EXPECT_EQ(current_animation_name(two.sets(), two.opponent()), c.animation);
        EXPECT_FLOAT_EQ(two.opponent().dir_x, one.player().dir_x);
        EXPECT_FLOAT_EQ(two.opponent().dir_y, one.player().dir_y);
        EXPECT_EQ(two.opponent().airborne, one.player().airborne);
        // Neither player's keys reach the other's fighter.
        EXPECT_EQ(two.player().state, STATE_STAND);
        EXPECT_EQ(one.versus().fighting, 1);
    }
}

TEST_F(TwoPlayers, EachPlayersKeysMoveOnlyTheirOwnFighter) {
    f.hold(Key::Right);
    hold_second(Key::Left);
    tick();
    EXPECT_EQ(f.player().state, STATE_WALK_RIGHT);
    EXPECT_EQ(f.opponent().state, STATE_WALK_LEFT);
    f.release(Key::Right);
    release_second(Key::Left);
    hold_second(Key::Up);
    tick();
    EXPECT_EQ(f.opponent().state, STATE_JUMP);
    EXPECT_NE(f.player().state, STATE_JUMP);
}

TEST_F(TwoPlayers, TheCpuDecidesNothing) {
    f.versus().cpu_plan = PLAN_CLOSE_IN;
    f.versus().cpu_last_command = CMD_HIGH_KICK;
    f.versus().fighter_distance = 12345;
    const std::uint32_t random = f.game->random.state;
    // Fighters close together, the CPU's plans would move it on every tick.
    f.opponent().x = 380;
    for (int i = 0; i < 300; ++i) tick();
    EXPECT_EQ(f.versus().cpu_plan, PLAN_CLOSE_IN);
    EXPECT_EQ(f.versus().cpu_last_command, CMD_HIGH_KICK);
    EXPECT_EQ(f.versus().fighter_distance, 12345);
    EXPECT_EQ(f.game->random.state, random);  // no draw, no reseed
    EXPECT_EQ(f.opponent().state, STATE_STAND);
}

TEST_F(TwoPlayers, ThePunchedSecondFighterFallsAfter600MsLikeThePlayer) {
    f.on_first_frame(f.opponent(), STATE_PUNCHED, "punched");
    f.opponent().knockback_ticks = -1;
    int ticks = 0;
    while (f.opponent().state == STATE_PUNCHED && ticks < 100) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(f.opponent().state, STATE_FALLING);
    EXPECT_NEAR(ticks * 16, 616, 20);
    EXPECT_EQ(f.versus().p2_punched_tick, 0u);
}

TEST_F(TwoPlayers, EitherPlayerPausesAndWhoeverPausedWorksTheMenu) {
    f.versus().pause_tick = 0;
    hold_second(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 0);
    EXPECT_EQ(f.versus().paused_by, SECOND_PLAYER);
    release_second(Key::Space);
    tick();
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 327);  // the first pause shows the quit row
    // The first player's Up does nothing to the second player's menu.
    f.hold(Key::Up);
    tick();
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 327);
    f.release(Key::Up);
    hold_second(Key::Up);
    tick();
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 220);
    release_second(Key::Up);
    // Nor does the first player's Space resume it.
    for (int i = 0; i < 40; ++i) tick();
    f.hold(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 0);
    f.release(Key::Space);
    hold_second(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 1);
    release_second(Key::Space);
    // Then the first player pauses, and works it.
    for (int i = 0; i < 40; ++i) tick();
    f.hold(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 0);
    EXPECT_EQ(f.versus().paused_by, FIRST_PLAYER);
}

TEST_F(TwoPlayers, QuittingOrTheMatchsEndLeavesOnePlayer) {
    f.opponent().health = 0;
    f.versus().round_number = 2;
    int screen = SCREEN_FIGHT;
    for (int i = 0; i < 400 && screen == SCREEN_FIGHT; ++i) screen = tick();
    EXPECT_EQ(screen, SCREEN_TITLE);
    EXPECT_EQ(f.versus().players, 1);
}

// ---- The pads: which player a pad's button plays for ----

struct SeatCase {
    const char* what;
    PadSeats seats;
    int pad;
    PadButton button;
    bool join_open;
    int player;
    bool join;
    PadSeats after;
};

TEST(PadSeatsTest, StartOnAPadThatIsNotTheFirstPlayersJoins) {
    const SeatCase cases[] = {
        {"the first player's pad plays for them", {0, NO_PAD}, 0, PadButton::South, false, 0, false, {0, NO_PAD}},
        {"any pad plays for the first player outside the select", {NO_PAD, NO_PAD}, 3, PadButton::Start, false, 0,
         false, {3, NO_PAD}},
        {"their own Start does not join", {0, NO_PAD}, 0, PadButton::Start, true, 0, false, {0, NO_PAD}},
        {"the friend's pad joins while the first player is on the keyboard", {NO_PAD, NO_PAD}, 0, PadButton::Start,
         true, 1, true, {NO_PAD, 0}},
        {"a second pad joins", {0, NO_PAD}, 1, PadButton::Start, true, 1, true, {0, 1}},
        {"another button of the second pad does not join", {0, NO_PAD}, 1, PadButton::South, true, 0, false,
         {1, NO_PAD}},
        {"the second player's pad plays for them", {0, 1}, 1, PadButton::East, false, 1, false, {0, 1}},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        PadSeats seats = c.seats;
        const SeatPress press = seat_press(seats, c.pad, c.button, c.join_open);
        EXPECT_EQ(press.player, c.player);
        EXPECT_EQ(press.join, c.join);
        EXPECT_EQ(seats.first, c.after.first);
        EXPECT_EQ(seats.second, c.after.second);
    }
}

TEST(PadSeatsTest, TheSecondPadGoesBackOnceNobodyWaitsForItsPlayer) {
    PadSeats seats{0, 1};
    seat_players(seats, false, true);  // in the match
    EXPECT_EQ(seats.second, 1);
    seat_players(seats, true, false);  // left, but may join again
    EXPECT_EQ(seats.second, 1);
    seat_players(seats, false, false);  // the title
    EXPECT_EQ(seats.second, NO_PAD);
    seats = {0, 1};
    seat_pad_gone(seats, 1);
    EXPECT_EQ(seats.second, NO_PAD);
    EXPECT_EQ(seats.first, 0);
    seat_keyboard(seats);
    EXPECT_EQ(seats.first, NO_PAD);
}

}  // namespace
}  // namespace bm
