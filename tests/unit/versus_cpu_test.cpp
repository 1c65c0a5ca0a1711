// The CPU opponent: distance bands, plans chosen from the reseeded generator,
// and commands that take effect only on the last frame of its animation.
#include <gtest/gtest.h>

#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

TEST(VersusCpuBands, BandEdges) {
    const struct {
        int distance;
        DistanceBand band;
    } cases[] = {{0, BAND_NEAR},     {90, BAND_NEAR},    {91, BAND_MIDDLE}, {300, BAND_MIDDLE},
                 {301, BAND_FAR},    {1024, BAND_FAR}};
    for (const auto& c : cases) EXPECT_EQ(distance_band(c.distance), c.band) << c.distance;
}

// The draws cpu_think makes on this tick: the generator seeded from the
// calendar time in whole seconds.
std::vector<int> draws_this_second(HeadlessPlatform& platform, int n) {
    Random r;
    seed_random(r, static_cast<std::uint32_t>(platform.calendar_time()));
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(next_random(r));
    return out;
}

class VersusCpu : public ::testing::Test {
protected:
    Fight f;
    Actor& o() { return f.opponent(); }
    Actor& p() { return f.player(); }
    // The opponent ready to take a command (its animation on its last entry).
    void ready() { o().frame_cursor = actor_set(f.sets(), o())->anim_last[static_cast<std::size_t>(o().anim)]; }
};

TEST_F(VersusCpu, CommandsTakeEffectOnlyOnTheLastFrame) {
    p().x = 300;
    o().x = 600;
    cpu_command(*f.game, 0);
    EXPECT_EQ(o().state, STATE_STAND);
    EXPECT_EQ(f.versus().cpu_last_command, 0);
    cpu_command(*f.game, 1);
    EXPECT_EQ(f.versus().cpu_last_command, 1);
    EXPECT_EQ(o().state, STATE_STAND);
    ready();
    cpu_command(*f.game, 1);
    EXPECT_EQ(o().state, STATE_HEAVY_PUNCH);
    EXPECT_EQ(current_animation_name(f.sets(), o()), "h_punch");
}

TEST_F(VersusCpu, WalkAndJumpsGoTowardOrAwayFromThePlayer) {
    p().x = 300;
    o().x = 600;  // right of the player
    ready();
    cpu_command(*f.game, 8);
    EXPECT_EQ(o().state, STATE_WALK_LEFT);
    EXPECT_FLOAT_EQ(o().dir_x, -1);

    ready();
    cpu_command(*f.game, 5);
    EXPECT_EQ(o().state, STATE_JUMP);
    EXPECT_FLOAT_EQ(o().dir_x, -3);
    EXPECT_FLOAT_EQ(o().dir_y, -3);
    EXPECT_EQ(o().airborne, 1);
    EXPECT_EQ(current_animation_name(f.sets(), o()), "jump1");

    // Jump away: higher to the right than to the left; the state stays.
    f.place(o(), 600, 1);
    set_state(o(), STATE_WALK_LEFT);
    o().airborne = 0;
    ready();
    cpu_command(*f.game, 17);
    EXPECT_FLOAT_EQ(o().dir_x, 2);
    EXPECT_FLOAT_EQ(o().dir_y, -5);
    EXPECT_EQ(o().state, STATE_WALK_LEFT);
    o().airborne = 0;
    o().x = 100;  // left of the player
    ready();
    cpu_command(*f.game, 17);
    EXPECT_FLOAT_EQ(o().dir_x, -2);
    EXPECT_FLOAT_EQ(o().dir_y, -3);

    // In the air, walking and jumping away do nothing.
    o().dir_x = 0.5f;
    ready();
    cpu_command(*f.game, 8);
    cpu_command(*f.game, 17);
    EXPECT_FLOAT_EQ(o().dir_x, 0.5f);
}

TEST_F(VersusCpu, SameXWalksAndJumpsTowardPlusX) {
    p().x = 500;
    o().x = 500;
    ready();
    cpu_command(*f.game, 8);
    EXPECT_EQ(o().state, STATE_WALK_RIGHT);
    EXPECT_FLOAT_EQ(o().dir_x, 1);
    ready();
    cpu_command(*f.game, 5);
    EXPECT_FLOAT_EQ(o().dir_x, 3);
    // Commands 4 and 17 do nothing when the two x are equal.
    o().airborne = 0;
    o().dir_x = 0;
    o().dir_y = 0;
    ready();
    cpu_command(*f.game, 4);
    cpu_command(*f.game, 17);
    EXPECT_EQ(o().airborne, 0);
    EXPECT_FLOAT_EQ(o().dir_y, 0);
    EXPECT_EQ(f.versus().cpu_last_command, 17);
}

TEST_F(VersusCpu, KickAndCrouchPunchWaitForTheFullLastDelay) {
    p().x = 300;
    o().x = 380;
    ready();
    o().frame_tick = static_cast<int>(f.tick());  // the last entry has just come up
    cpu_command(*f.game, 2);
    EXPECT_EQ(o().state, STATE_STAND);
    f.advance(100);
    cpu_command(*f.game, 2);
    EXPECT_EQ(o().state, STATE_HIGH_KICK);
    ready();
    o().frame_tick = static_cast<int>(f.tick());
    cpu_command(*f.game, 7);
    EXPECT_EQ(o().state, STATE_HIGH_KICK);
    f.advance(100);
    cpu_command(*f.game, 7);
    EXPECT_EQ(o().state, STATE_CROUCH_PUNCH);
}

TEST_F(VersusCpu, FarAwayItWalksInAndAPendingJumpInStillActs) {
    p().x = 100;
    o().x = 500;
    f.versus().cpu_plan = PLAN_JUMP_IN;
    f.versus().cpu_last_command = 0;
    f.on_last_frame(o(), STATE_WALK_LEFT, "walk");  // already walking in
    cpu_think(*f.game);
    EXPECT_EQ(f.versus().fighter_distance, 400);
    // The walk came first, then the jump in replaced it on the same frame.
    EXPECT_EQ(f.versus().cpu_last_command, 5);
    EXPECT_EQ(o().state, STATE_JUMP);
    EXPECT_EQ(o().airborne, 1);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_JUMP_IN);
}

TEST_F(VersusCpu, JumpInKicksCloseUpAndWalksAfterLanding) {
    p().x = 300;
    o().x = 400;
    f.versus().cpu_plan = PLAN_JUMP_IN;
    o().airborne = 1;
    o().y = 450;
    ready();
    cpu_think(*f.game);
    EXPECT_EQ(o().state, STATE_JUMP_KICK);
    EXPECT_EQ(f.versus().cpu_last_command, 6);
    // Back on the ground after a kick: walk in and drop the plan.
    o().airborne = 0;
    o().y = FLOOR_Y;
    ready();
    cpu_think(*f.game);
    EXPECT_EQ(f.versus().cpu_last_command, 8);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_NONE);
}

TEST_F(VersusCpu, NearPlansFollowTheDrawOfThisSecond) {
    p().x = 300;
    o().x = 350;
    for (int second = 0; second < 12; ++second) {
        f.versus().cpu_plan = PLAN_NONE;
        f.versus().cpu_last_command = 0;
        const int r = draws_this_second(f.platform, 1)[0] % 10;
        cpu_think(*f.game);
        // Punch plans try the heavy punch (1) after anything but 1; kick plans
        // the high kick (2) after anything but 2. Both plans last one tick.
        EXPECT_EQ(f.versus().cpu_last_command, r < 4 ? 1 : 2) << "second " << second;
        EXPECT_EQ(f.versus().cpu_plan, PLAN_NONE);
        f.advance(1000);
    }
}

TEST_F(VersusCpu, MiddlePlansFollowThePlayersState) {
    p().x = 300;
    o().x = 500;  // 200: middle band
    for (int second = 0; second < 12; ++second) {
        // Player standing: close in (r < 7) or jump in.
        f.versus().cpu_plan = PLAN_NONE;
        f.versus().cpu_last_command = 0;
        set_state(p(), STATE_STAND);
        const std::vector<int> d = draws_this_second(f.platform, 2);
        cpu_think(*f.game);
        if (d[0] % 10 < 7) {
            EXPECT_EQ(f.versus().cpu_plan, PLAN_CLOSE_IN);
            EXPECT_EQ(f.versus().cpu_last_command, 8);
        } else {
            EXPECT_EQ(f.versus().cpu_plan, PLAN_JUMP_IN);
            EXPECT_EQ(f.versus().cpu_last_command, 5);
        }
        // Player attacking: the second draw decides, odd jumps away.
        f.versus().cpu_plan = PLAN_NONE;
        set_state(p(), STATE_LIGHT_PUNCH);
        cpu_think(*f.game);
        EXPECT_EQ(f.versus().cpu_plan, d[1] % 2 == 1 ? PLAN_JUMP_AWAY : PLAN_JUMP_IN) << "second " << second;
        f.advance(1000);
    }
}

TEST_F(VersusCpu, EveryTickReseedsFromTheCalendarSecond) {
    p().x = 300;
    o().x = 500;
    set_state(p(), STATE_LIGHT_PUNCH);
    cpu_think(*f.game);
    const int first = f.versus().cpu_plan;
    ASSERT_NE(first, PLAN_NONE);
    // Whatever the generator did in between, every tick of the same second draws alike.
    while (f.platform.elapsed_ms() + 16 < 1000) {
        f.advance(16);
        f.versus().cpu_plan = PLAN_NONE;
        game_srand(*f.game, static_cast<std::uint32_t>(f.platform.elapsed_ms()));
        game_rand(*f.game);
        cpu_think(*f.game);
        EXPECT_EQ(f.versus().cpu_plan, first) << "at " << f.platform.elapsed_ms() << " ms";
    }
}

TEST_F(VersusCpu, ClosingInStopsInsideNinety) {
    p().x = 300;
    o().x = 389;
    f.versus().fighter_distance = 120;
    f.versus().cpu_plan = PLAN_CLOSE_IN;
    cpu_act(*f.game);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_CLOSE_IN);
    EXPECT_EQ(f.versus().cpu_last_command, 8);
    f.versus().fighter_distance = 89;
    cpu_act(*f.game);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_NONE);
}

TEST_F(VersusCpu, RunningJumpKickIsDodged) {
    p().x = 300;
    o().x = 700;
    f.on_first_frame(p(), STATE_RUNNING_JUMP_KICK, "jump_kick");
    p().dir_x = 6;  // coming toward the opponent
    ready();
    cpu_think(*f.game);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_DODGE);
    EXPECT_EQ(f.versus().cpu_last_command, 4);
    EXPECT_EQ(o().airborne, 1);
    EXPECT_FLOAT_EQ(o().dir_x, -3);
    EXPECT_FLOAT_EQ(o().dir_y, -4.5f);
    EXPECT_EQ(o().state, STATE_STAND);  // the dodge leaves the state
    // Once the player's kick turns into "jump2", the plan is dropped.
    set_animation(f.sets(), p(), "jump2");
    set_state(p(), STATE_JUMP);
    f.versus().fighter_distance = 400;
    cpu_act(*f.game);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_NONE);
}

TEST_F(VersusCpu, RunningJumpKickGoingAwayIsNotDodged) {
    p().x = 300;
    o().x = 700;
    f.on_first_frame(p(), STATE_RUNNING_JUMP_KICK, "jump_kick");
    p().dir_x = -6;
    ready();
    cpu_think(*f.game);
    EXPECT_EQ(o().airborne, 0);
}

TEST_F(VersusCpu, APunchedOpponentDropsItsPlan) {
    p().x = 300;
    o().x = 700;  // far: no new plan is drawn there
    f.versus().cpu_plan = PLAN_JUMP_AWAY;
    set_state(p(), STATE_LIGHT_PUNCH);
    set_state(o(), STATE_PUNCHED);
    cpu_think(*f.game);
    EXPECT_EQ(f.versus().cpu_plan, PLAN_NONE);
}

}  // namespace
}  // namespace bm
