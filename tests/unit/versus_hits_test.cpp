// Versus hit rules: which box each state offers, who lands, the reactions, the
// push back, the 600 ms punched rule and the damage. Placing boxes on the
// screen and the overlap test are the sprite engine's (hit_record_test.cpp).
#include <gtest/gtest.h>

#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

struct BoxCase {
    int state;
    bool other_crouches;
    bool ducked;
    int box;
};

TEST(VersusBoxes, BoxByStateAndPosture) {
    const BoxCase cases[] = {
        {0, false, false, 0},  {0, true, false, 1},   {0, true, true, 1},
        {1, false, false, 2},  {2, false, false, 2},  {16, false, false, 2},
        {1, true, false, 3},   {2, true, true, 3},    {16, true, false, 3},
        {3, false, false, 7},  {3, true, false, 7},   {3, true, true, 3},
        {4, false, false, 6},  {4, true, true, 3},
        {5, false, false, 8},  {6, true, false, 8},   {5, true, true, 3},  {6, true, true, 3},
        {7, false, false, 5},  {7, true, true, 5},    {8, false, false, 10}, {9, true, false, 9},
        {10, false, false, 11}, {12, true, true, 11}, {11, false, false, 4}, {13, false, false, 12},
        {14, false, false, 3}, {15, true, false, 3},  {17, false, false, 3}, {18, true, true, 3},
        {-1, false, false, 3}, {99, false, false, 3},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(box_for_state(c.state, c.other_crouches, c.ducked), c.box)
            << "state " << c.state << " other crouches " << c.other_crouches << " ducked " << c.ducked;
    }
}

TEST(VersusBoxes, PostureFlagsDifferForPlayerAndOpponent) {
    // A player in plain crouch counts as upright; an opponent in plain crouch crouches.
    EXPECT_FALSE(player_crouches(7));
    EXPECT_TRUE(player_crouches(8));
    EXPECT_TRUE(player_crouches(9));
    EXPECT_TRUE(opponent_crouches(7));
    EXPECT_TRUE(opponent_crouches(8));
    EXPECT_TRUE(opponent_crouches(9));
    for (int s : {0, 1, 2, 3, 4, 5, 10, 11, 12, 16, 17, 18}) {
        EXPECT_FALSE(player_crouches(s)) << s;
        EXPECT_FALSE(opponent_crouches(s)) << s;
    }
}

// Two fighters close enough for a light punch (box 7 of the player reaches
// x + 190; the opponent's standing box starts at its x + 200 - 140 when it faces left).
class VersusHits : public ::testing::Test {
protected:
    Fight f;
    void SetUp() override {
        f.player().x = 300;
        f.opponent().x = 300 + 190 - 60;  // opponent body left edge exactly at the fist
        f.player().knockback_ticks = -1;
        f.opponent().knockback_ticks = -1;
    }
};

TEST_F(VersusHits, PunchLandsOnItsLastFrameOnly) {
    f.on_first_frame(f.player(), STATE_LIGHT_PUNCH, "l_punch");
    EXPECT_EQ(hit_test(*f.game), NO_HIT);
    f.player().frame_cursor = 1;
    EXPECT_EQ(hit_test(*f.game), PLAYER_LANDS);
    // One pixel further and the fist misses.
    f.opponent().x += 1;
    EXPECT_EQ(hit_test(*f.game), NO_HIT);
}

TEST_F(VersusHits, BothOnLastFramesThePlayerWins) {
    f.on_last_frame(f.player(), STATE_LIGHT_PUNCH, "l_punch");
    f.on_last_frame(f.opponent(), STATE_LIGHT_PUNCH, "l_punch");
    EXPECT_EQ(hit_test(*f.game), PLAYER_LANDS);
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_PUNCHED);
    EXPECT_EQ(f.player().state, STATE_LIGHT_PUNCH);
}

TEST_F(VersusHits, LastFrameOfAWalkCountsButDoesNothing) {
    f.on_last_frame(f.player(), STATE_WALK_RIGHT, "walk");
    f.on_last_frame(f.opponent(), STATE_LIGHT_PUNCH, "l_punch");
    EXPECT_EQ(hit_test(*f.game), PLAYER_LANDS);
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().state, STATE_WALK_RIGHT);
    EXPECT_EQ(f.opponent().state, STATE_LIGHT_PUNCH);
}

TEST_F(VersusHits, OpponentPunchLandsOnThePlayer) {
    f.on_last_frame(f.opponent(), STATE_HEAVY_PUNCH, "h_punch");
    // The opponent faces left: its fist box lies at x + 200 - 190 = its x + 10.
    f.opponent().x = 300 + 140 - 10;
    EXPECT_EQ(hit_test(*f.game), OPPONENT_LANDS);
    f.player().knockback_ticks = 0;
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().state, STATE_PUNCHED);
    EXPECT_EQ(current_animation_name(f.sets(), f.player()), "punched");
    EXPECT_EQ(f.player().knockback_ticks, 29);  // set to 30, then counted once
    EXPECT_EQ(f.player().health, 1499);
}

TEST_F(VersusHits, CrouchKickingPlayerDucksTheCpusBlowOnItsLastFrame) {
    // Let the opponent's high kick reach down to the floor; at x 450 (facing
    // left) it covers 455..550, its low body (box 3) only 510..590.
    test::set_box(f.opponent_sprites(), 8, 100, 30, 195, 180);
    f.opponent().x = 450;
    f.on_last_frame(f.opponent(), STATE_HIGH_KICK, "high_kick");
    // Crouch kick (box 10: 400..495): the kick is ducked, its low box misses.
    f.on_first_frame(f.player(), STATE_CROUCH_KICK, "crouch_kick");
    EXPECT_EQ(hit_test(*f.game), NO_HIT);
    // Plain crouch counts as upright: the kick keeps its own box and lands.
    test::set_box(f.player_sprites(), 5, 60, 90, 195, 180);
    f.on_first_frame(f.player(), STATE_CROUCH, "crouch");
    EXPECT_EQ(hit_test(*f.game), OPPONENT_LANDS);
}

TEST_F(VersusHits, PunchStartsPushBackOnlyFromZero) {
    f.on_last_frame(f.player(), STATE_LIGHT_PUNCH, "l_punch");
    f.opponent().knockback_ticks = 0;
    const float x0 = f.opponent().x;
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_PUNCHED);
    EXPECT_EQ(f.opponent().dir_x, 0);
    EXPECT_EQ(f.opponent().knockback_ticks, 29);
    EXPECT_EQ(f.opponent().health, 1499);
    EXPECT_EQ(f.opponent().x, x0);
    // Counted down over the next ticks; at 0 and again at -1 it is pushed back
    // 10 pixels (it faces left, so backwards is +x), then the counter rests.
    f.player().frame_cursor = 0;
    for (int i = 0; i < 28; ++i) react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().knockback_ticks, 1);
    EXPECT_EQ(f.opponent().x, x0);
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().x, x0 + 10);
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().knockback_ticks, -1);
    EXPECT_EQ(f.opponent().x, x0 + 20);
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().x, x0 + 20);
    // Damage: one health per tick while punched.
    EXPECT_EQ(f.opponent().health, 1500 - 32);

    // A later punch on a counter that is not exactly 0 gives no push back.
    set_state(f.opponent(), STATE_STAND);
    f.opponent().oldest_state = STATE_STAND;  // not a second punch in a row
    f.opponent().x = x0;
    f.player().frame_cursor = 1;
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_PUNCHED);
    EXPECT_EQ(f.opponent().knockback_ticks, -1);
}

TEST_F(VersusHits, FirstFightTickMovesBothFightersApart) {
    f.player().knockback_ticks = 0;
    f.opponent().knockback_ticks = 0;
    f.opponent().x = 700;
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().x, 290);
    EXPECT_EQ(f.opponent().x, 710);
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().x, 290);
    EXPECT_EQ(f.opponent().x, 710);
}

TEST_F(VersusHits, SecondPunchAfterTwoMovesKnocksDown) {
    Actor& o = f.opponent();
    set_state(o, STATE_PUNCHED);
    set_state(o, STATE_WALK_LEFT);
    set_state(o, STATE_HEAVY_PUNCH);
    set_state(o, STATE_STAND);  // oldest_state is now 16
    ASSERT_EQ(o.oldest_state, STATE_PUNCHED);
    f.on_last_frame(f.player(), STATE_HEAVY_PUNCH, "h_punch");
    f.player().dir_x = 1;
    react_to_hits(*f.game);
    EXPECT_EQ(o.state, STATE_FALLING);
    EXPECT_EQ(current_animation_name(f.sets(), o), "falling");
    EXPECT_EQ(o.airborne, 1);
    EXPECT_FLOAT_EQ(o.dir_x, 2);  // away from a player facing right
    EXPECT_FLOAT_EQ(o.dir_y, -1.5f);
    EXPECT_EQ(f.player().dir_x, 0);
    EXPECT_EQ(o.knockback_ticks, 1);  // falling fighters are never pushed back
    EXPECT_EQ(o.health, 1499);
}

TEST_F(VersusHits, JumpKickKnocksDownEvenALyingOpponent) {
    f.on_last_frame(f.player(), STATE_JUMP_KICK, "jump_kick");
    set_state(f.opponent(), STATE_LYING);
    f.opponent().x = 300 + 190 - 60;
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_FALLING);
    EXPECT_FLOAT_EQ(f.opponent().dir_x, 2);
    EXPECT_FLOAT_EQ(f.opponent().dir_y, -2);
}

TEST_F(VersusHits, RunningJumpKickKnocksDownOnlyForFighterZero) {
    f.on_last_frame(f.player(), STATE_RUNNING_JUMP_KICK, "jump_kick");
    f.player().dir_x = 6;
    f.game->player_character = 1;
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_STAND);
    EXPECT_FLOAT_EQ(f.player().dir_x, 6);

    f.game->player_character = 0;
    react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().state, STATE_FALLING);
    EXPECT_FLOAT_EQ(f.opponent().dir_x, 4);
    EXPECT_FLOAT_EQ(f.opponent().dir_y, -2);
    EXPECT_EQ(f.player().dir_x, 0);
}

TEST_F(VersusHits, OpponentsJumpKickKnocksThePlayerDown) {
    f.on_last_frame(f.opponent(), STATE_JUMP_KICK, "jump_kick");
    f.opponent().x = 300 + 140 - 10;
    f.opponent().dir_x = -3;
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().state, STATE_FALLING);
    EXPECT_FLOAT_EQ(f.player().dir_x, -2);  // away from an opponent facing left
    EXPECT_FLOAT_EQ(f.player().dir_y, -1.5f);
    EXPECT_EQ(f.opponent().dir_x, 0);
}

TEST_F(VersusHits, PunchedPlayerFallsAfter600ms) {
    f.opponent().x = 900;  // out of reach: nothing lands any more
    set_animation(f.sets(), f.player(), "punched");
    set_state(f.player(), STATE_PUNCHED);
    react_to_hits(*f.game);
    const std::uint32_t start = f.tick();
    EXPECT_EQ(f.versus().punched_tick, start);
    f.advance(600);
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().state, STATE_PUNCHED);
    f.advance(1);
    f.opponent().dir_x = -1;
    react_to_hits(*f.game);
    EXPECT_EQ(f.player().state, STATE_FALLING);
    EXPECT_FLOAT_EQ(f.player().dir_x, -2);
    EXPECT_FLOAT_EQ(f.player().dir_y, -1.5f);
    EXPECT_EQ(f.opponent().dir_x, 0);
    EXPECT_EQ(f.versus().punched_tick, 0u);
    EXPECT_EQ(f.player().health, 1500 - 3);
}

TEST_F(VersusHits, HealthStopsAtMinusOne) {
    f.opponent().x = 900;
    set_state(f.opponent(), STATE_LYING);
    f.opponent().health = 1;
    for (int i = 0; i < 5; ++i) react_to_hits(*f.game);
    EXPECT_EQ(f.opponent().health, -1);
}

}  // namespace
}  // namespace bm
