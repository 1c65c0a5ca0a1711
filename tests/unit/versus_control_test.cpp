// The player's fighter at the keyboard, the jump physics, the facing rule and
// the training dummy.
#include <gtest/gtest.h>

#include <algorithm>

#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

class VersusControl : public ::testing::Test {
protected:
    Fight f;
    Actor& p() { return f.player(); }
    void control() { player_control(*f.game, p()); }
    // A fight pass for the player alone: control, physics, animation, motion.
    void pass(int ms = 16) {
        f.advance(ms);
        if (p().state < STATE_PUNCHED) control();
        apply_jump_physics(*f.game, p());
        tick_animation(f.sets(), p(), f.tick());
        move(f.sets(), p(), f.game->current_tick, f.game->previous_tick);
    }
};

TEST_F(VersusControl, RightWinsOverLeft) {
    f.hold(Key::Right);
    f.hold(Key::Left);
    control();
    EXPECT_EQ(p().state, STATE_WALK_RIGHT);
    EXPECT_FLOAT_EQ(p().dir_x, 1);
    EXPECT_EQ(current_animation_name(f.sets(), p()), "walk");
}

TEST_F(VersusControl, LeftIsIgnoredNearTheLeftEdgeOrWhileStillMovingRight) {
    f.hold(Key::Left);
    p().x = 1;
    control();
    EXPECT_EQ(p().state, STATE_STAND);
    p().x = 151;
    p().dir_x = 1;
    control();
    EXPECT_FLOAT_EQ(p().dir_x, 1);
    p().x = 152;
    control();
    EXPECT_EQ(p().state, STATE_WALK_LEFT);
    EXPECT_FLOAT_EQ(p().dir_x, -1);
}

TEST_F(VersusControl, InTheAirLeftSteersAndRightDoesNothing) {
    p().airborne = 1;
    p().y = 400;
    p().dir_x = 1;
    f.hold(Key::Right);
    control();
    EXPECT_FLOAT_EQ(p().dir_x, 1);
    p().dir_x = 3;
    control();
    EXPECT_FLOAT_EQ(p().dir_x, 3);
    f.release(Key::Right);
    f.hold(Key::Left);
    p().dir_x = -6;  // flying left faster keeps its speed
    control();
    EXPECT_FLOAT_EQ(p().dir_x, -6);
    p().dir_x = 0.5f;
    control();
    EXPECT_FLOAT_EQ(p().dir_x, -1);
    EXPECT_EQ(p().state, STATE_STAND);  // steering changes no state
}

TEST_F(VersusControl, CrouchOnlyOnTheFloorAndBeforeJumping) {
    f.hold(Key::Down);
    f.hold(Key::Up);
    control();
    EXPECT_EQ(p().state, STATE_CROUCH);
    EXPECT_EQ(p().airborne, 0);
    f.hold(Key::Q);
    control();
    EXPECT_EQ(p().state, STATE_CROUCH_KICK);  // Q while crouching: no high kick
    f.release(Key::Q);
    // Half a pixel off the floor, Down does nothing and Up jumps.
    f.place(p(), 300, 0);
    set_state(p(), STATE_STAND);
    p().y = 549.5f;
    control();
    EXPECT_EQ(p().state, STATE_JUMP);
    EXPECT_FLOAT_EQ(p().dir_y, -4.5f);
    EXPECT_EQ(current_animation_name(f.sets(), p()), "jump1");
}

TEST_F(VersusControl, BlowsTakePrecedenceAThenSThenQ) {
    // A while walking: no punch. S stops the walk and punches.
    f.hold(Key::Right);
    control();
    f.release(Key::Right);
    f.hold(Key::A);
    control();
    EXPECT_EQ(p().state, STATE_WALK_RIGHT);
    f.hold(Key::S);
    control();
    EXPECT_EQ(p().state, STATE_WALK_RIGHT);  // A held still wins over S
    f.release(Key::A);
    control();
    EXPECT_EQ(p().state, STATE_HEAVY_PUNCH);
    EXPECT_FLOAT_EQ(p().dir_x, 0);
    // Standing still, A punches lightly and Q kicks high.
    f.release_all();
    f.place(p(), 300, 0);
    f.hold(Key::A);
    f.hold(Key::Q);
    control();
    EXPECT_EQ(p().state, STATE_LIGHT_PUNCH);
    f.release(Key::A);
    control();
    EXPECT_EQ(p().state, STATE_HIGH_KICK);
}

TEST_F(VersusControl, AirBlows) {
    p().airborne = 1;
    p().y = 520;
    set_state(p(), STATE_JUMP);
    f.hold(Key::Q);
    control();
    EXPECT_EQ(p().state, STATE_JUMP);  // not yet 50 pixels up
    p().y = 499;
    control();
    EXPECT_EQ(p().state, STATE_JUMP_KICK);
    f.release(Key::Q);
    f.hold(Key::A);
    set_state(p(), STATE_JUMP);
    control();
    EXPECT_EQ(current_animation_name(f.sets(), p()), "jump_punch");
    EXPECT_EQ(p().state, STATE_JUMP);
}

TEST_F(VersusControl, AMoveRunsToTheEndOfItsAnimationBeforeStanding) {
    f.hold(Key::A);
    pass();
    EXPECT_EQ(p().state, STATE_LIGHT_PUNCH);
    f.release(Key::A);
    // Two entries of 100 ms: the stand comes once the last one has had its delay.
    int passes = 0;
    while (p().state != STATE_STAND && passes < 100) {
        pass();
        ++passes;
    }
    EXPECT_EQ(p().state, STATE_STAND);
    EXPECT_GE(passes * 16, 100);
    EXPECT_LE(passes * 16, 260);
    EXPECT_EQ(current_animation_name(f.sets(), p()), "stand");
}

TEST_F(VersusControl, DoubleTapGivesTheRunningJumpKick) {
    // Right and Q together from a stand only walk.
    f.hold(Key::Right);
    f.hold(Key::Q);
    pass();
    EXPECT_EQ(p().state, STATE_WALK_RIGHT);
    f.release(Key::Q);
    // Let go until the walk has stood down, then walk right again and press Q.
    f.release(Key::Right);
    for (int i = 0; i < 40 && p().state != STATE_STAND; ++i) pass();
    ASSERT_EQ(p().state, STATE_STAND);
    f.hold(Key::Right);
    pass();
    EXPECT_EQ(p().older_state, STATE_WALK_RIGHT);
    f.hold(Key::Q);
    pass();
    EXPECT_EQ(p().state, STATE_RUNNING_JUMP_KICK);
    EXPECT_EQ(p().airborne, 1);
    EXPECT_FLOAT_EQ(p().gravity, 3.0f);
    // It flies about 0.44 s and some 400 pixels, then lands with all motion stopped.
    const float start_x = p().x;
    f.release_all();
    int passes = 0;
    while (p().airborne && passes < 200) {
        pass();
        ++passes;
    }
    EXPECT_NEAR(passes * 16, 440, 60);
    EXPECT_NEAR(p().x - start_x, 400, 60);
    EXPECT_FLOAT_EQ(p().y, FLOOR_Y);
    EXPECT_FLOAT_EQ(p().dir_x, 0);
}

TEST_F(VersusControl, PlainJumpRisesAbout200PixelsForAbout1point2Seconds) {
    f.hold(Key::Up);
    pass();
    f.release(Key::Up);
    float top = p().y;
    int passes = 1;
    while (p().airborne && passes < 400) {
        pass();
        top = std::min(top, p().y);
        if (p().dir_y > 0) {
            EXPECT_EQ(current_animation_name(f.sets(), p()), "jump2");
        }
        ++passes;
    }
    EXPECT_NEAR(FLOOR_Y - top, 202, 12);
    EXPECT_NEAR(passes * 16, 1200, 80);
    EXPECT_EQ(p().y, FLOOR_Y);
}

TEST_F(VersusControl, HoldingUpJumpsAgainOnLanding) {
    f.hold(Key::Up);
    int jumps = 0;
    bool was_airborne = false;
    for (int i = 0; i < 200; ++i) {
        pass();
        if (p().airborne && !was_airborne) ++jumps;
        was_airborne = p().airborne;
    }
    EXPECT_GE(jumps, 2);
}

TEST_F(VersusControl, OnlyFighterZeroGetsItsLightGravityBack) {
    p().gravity = 3.0f;
    f.game->player_character = 1;
    control();
    EXPECT_FLOAT_EQ(p().gravity, 3.0f);
    f.game->player_character = 0;
    control();
    EXPECT_FLOAT_EQ(p().gravity, 1.5f);
}

TEST_F(VersusControl, SpacePausesWithA500msGuard) {
    f.versus().pause_tick = f.tick() - 500;
    f.hold(Key::Space);
    control();
    EXPECT_EQ(f.versus().fighting, 1);
    f.advance(1);
    control();
    EXPECT_EQ(f.versus().fighting, 0);
    EXPECT_EQ(f.versus().pause_tick, f.tick());
}

TEST(VersusPhysics, KnockedDownLandsLiesAndGetsUp) {
    Fight f;
    Actor& o = f.opponent();
    knock_down(f.sets(), o, 2, -1.5f);
    int passes = 0;
    while (o.state == STATE_FALLING && passes < 200) {
        f.advance(16);
        apply_jump_physics(*f.game, o);
        EXPECT_NE(current_animation_name(f.sets(), o), "jump2");
        move(f.sets(), o, f.game->current_tick, f.game->previous_tick);
        ++passes;
    }
    EXPECT_EQ(o.state, STATE_LYING);
    EXPECT_EQ(current_animation_name(f.sets(), o), "laying");
    EXPECT_EQ(f.versus().laying_tick, f.tick());
    EXPECT_FLOAT_EQ(o.y, FLOOR_Y);
    EXPECT_FLOAT_EQ(o.dir_x, 0);
    EXPECT_NEAR(passes * 16, 400, 80);
    const std::uint32_t landed = f.tick();
    while (f.tick() - landed <= 500) {
        apply_jump_physics(*f.game, o);
        EXPECT_EQ(o.state, STATE_LYING);
        f.advance(16);
    }
    apply_jump_physics(*f.game, o);
    EXPECT_EQ(o.state, STATE_STAND);
    EXPECT_EQ(current_animation_name(f.sets(), o), "stand");
}

TEST(VersusPhysics, GravityStepsOncePerTickCount) {
    Fight f;
    Actor& p = f.player();
    p.y = 400;
    p.dir_y = -1;
    f.advance(20);
    apply_jump_physics(*f.game, p);
    const float after_one = p.dir_y;
    EXPECT_NEAR(after_one, -1 + 5 * 1.5f * 0.020f, 1e-5);
    apply_jump_physics(*f.game, p);  // same tick count: no second step
    EXPECT_FLOAT_EQ(p.dir_y, after_one);
}

// ---- Facing rule and the training dummy --------------------------------------

struct FacingCase {
    float player_x;
    int player_facing;
    int player_airborne;
    float opponent_x;
    int opponent_facing;
    int want_player_facing;
    int want_opponent_facing;
};

TEST(VersusFacing, FightersTurnTowardEachOther) {
    // Body 60..140 in a 200-wide frame: standing right edge facing right x + 140,
    // facing left x + 200 - 60 = x + 140. Turning shifts x by 80.
    const FacingCase cases[] = {
        {300, 0, 0, 600, 1, 0, 1},  // apart, facing each other: nothing turns
        {300, 0, 0, 600, 0, 0, 1},  // the opponent always faces the other way
        {300, 1, 0, 600, 1, 0, 1},  // player faced away: turns back right
        {600, 0, 0, 300, 1, 1, 0},  // opponent passed to the left: both turn
        {600, 0, 1, 300, 1, 0, 1},  // a player in the air does not turn
        {300, 0, 0, 300, 1, 0, 1},  // right edges both 440: no turn yet
        {300, 0, 0, 299, 1, 1, 0},  // one pixel further and both turn
    };
    for (const FacingCase& c : cases) {
        Fight f;
        f.player().x = c.player_x;
        f.player().facing = static_cast<std::uint8_t>(c.player_facing);
        f.player().airborne = c.player_airborne;
        f.opponent().x = c.opponent_x;
        f.opponent().facing = static_cast<std::uint8_t>(c.opponent_facing);
        apply_facing_rule(f.sets(), f.player(), f.opponent());
        EXPECT_EQ(f.player().facing, c.want_player_facing) << c.player_x << " vs " << c.opponent_x;
        EXPECT_EQ(f.opponent().facing, c.want_opponent_facing) << c.player_x << " vs " << c.opponent_x;
    }
}

TEST(VersusFacing, TurningShiftsByTheBodyWidth) {
    Fight f;
    f.player().x = 600;
    f.opponent().x = 300;
    apply_facing_rule(f.sets(), f.player(), f.opponent());
    EXPECT_FLOAT_EQ(f.player().x, 600 - 80);
    EXPECT_FLOAT_EQ(f.opponent().x, 300 + 80);
}

TEST(VersusDummy, SlidesLeftUntilItsBodyIsLeftOf450AndHealsEveryTick) {
    Fight f;
    Actor& o = f.opponent();
    o.health = 3;
    o.x = 310;  // walking box right edge 450
    training_dummy(f.sets(), o);
    EXPECT_FLOAT_EQ(o.dir_x, -1);
    EXPECT_EQ(o.health, 1500);
    o.x = 309.9f;
    training_dummy(f.sets(), o);
    EXPECT_FLOAT_EQ(o.dir_x, 0);
    EXPECT_EQ(o.state, STATE_STAND);
}

}  // namespace
}  // namespace bm
