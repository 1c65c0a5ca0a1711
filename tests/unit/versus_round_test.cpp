// The fight screen's round flow: intro, result banner, two rounds per match,
// the winner stopping, and the pause menu's rows and guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/screens.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

class VersusRound : public ::testing::Test {
protected:
    Fight f;
    int tick(int ms = 16) {
        f.advance(ms);
        return fight_tick(*f.game);
    }
};

TEST_F(VersusRound, IntroCountsDownInQuarterSecondsWithNothingMoving) {
    f.versus().intro_pending = 1;
    f.opponent().dir_x = -1;
    EXPECT_EQ(tick(), SCREEN_FIGHT);
    EXPECT_EQ(f.versus().intro_count, 9);  // the first intro tick counts at once
    EXPECT_EQ(f.versus().intro_pending, 9);
    EXPECT_FLOAT_EQ(f.opponent().x, 600);
    int ticks = 1;
    while (f.versus().intro_pending != 0 && ticks < 1000) {
        tick();
        ++ticks;
    }
    // Nine more steps, each needing more than 250 ms: about 2.3 s at 16 ms a tick.
    EXPECT_NEAR(ticks * 16, 9 * 256, 40);
    EXPECT_EQ(f.versus().intro_count, 10);
    EXPECT_EQ(f.versus().intro_tick, 0u);
    EXPECT_EQ(f.versus().intro_banner_loaded, 0);
    EXPECT_FLOAT_EQ(f.opponent().x, 600);
}

// "punched" as the generator writes it: the snap back, the recovery and the
// guard, then the guard its first entry shows again when it loops. A player
// reels 600 ms before the fall, the training dummy until it is knocked down
// (and the CPU until its next move takes): the fight shows the snap once and
// the guard held after it, while the animation runs on as the rules count it.
TEST(VersusPunchedPicture, APunchedFighterShowsTheSnapOnceAndHoldsTheLastEntry) {
    constexpr int GUARD = 7, SNAP = 8, RECOVER = 9;
    for (const bool dummy : {false, true}) {
        SCOPED_TRACE(dummy ? "training dummy" : "player");
        Fight f;
        f.versus().training = dummy;
        Actor& reeling = dummy ? f.opponent() : f.player();
        SpriteSet& s = dummy ? f.opponent_sprites() : f.player_sprites();
        const auto i = static_cast<std::size_t>(
            std::find(s.anim_names.begin(), s.anim_names.end(), "punched") - s.anim_names.begin());
        ASSERT_LT(i, s.anim_names.size());
        s.anim_frames[i] = {GUARD, SNAP, RECOVER, GUARD};
        s.anim_last[i] = 3;
        s.anim_delay[i] = 64;
        f.opponent().x = 900;  // out of reach
        set_animation(f.sets(), reeling, "punched");
        set_state(reeling, STATE_PUNCHED);
        std::vector<int> shown, played;
        for (int n = 0; n < 40 && reeling.state == STATE_PUNCHED; ++n) {
            f.advance(16);
            fight_tick(*f.game);
            if (reeling.state != STATE_PUNCHED) break;
            const FrameView& view = f.game->view;
            ASSERT_GE(view.count, 2);
            // the opponent is shown first, the player last
            shown.push_back(view.items[static_cast<std::size_t>(view.count - (dummy ? 2 : 1))].actor.frame);
            played.push_back(reeling.frame);
        }
        if (!dummy) {
            EXPECT_EQ(reeling.state, STATE_FALLING);
        }
        auto snaps = [&](const std::vector<int>& v) { return std::count(v.begin(), v.end(), SNAP) > 0; };
        // the animation loops: its snap comes round again ...
        const auto first_guard = std::find(played.begin(), played.end(), GUARD);
        ASSERT_NE(first_guard, played.end());
        EXPECT_TRUE(snaps(std::vector<int>(first_guard, played.end())));
        // ... and the picture plays it once: snap, recovery, then the guard to the end
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), SNAP);
        const auto guard = std::find(shown.begin(), shown.end(), GUARD);
        ASSERT_NE(guard, shown.end());
        EXPECT_NE(std::find(shown.begin(), guard, RECOVER), guard);
        EXPECT_TRUE(std::all_of(guard, shown.end(), [&](int fr) { return fr == GUARD; }));
        EXPECT_GT(shown.end() - guard, 20);  // most of the 600 ms
    }
}

TEST_F(VersusRound, TwoRoundsThenTheTitleMenu) {
    f.opponent().health = 0;
    EXPECT_EQ(tick(), SCREEN_FIGHT);
    EXPECT_EQ(f.versus().result_first, 0);
    const std::uint32_t start = f.versus().result_start_tick;
    EXPECT_EQ(current_animation_name(f.sets(), f.opponent()), "laying");
    int screen = SCREEN_FIGHT;
    while (screen == SCREEN_FIGHT && f.tick() - start < 5000) screen = tick();
    EXPECT_EQ(screen, SCREEN_STAGE_SELECT);
    EXPECT_GT(f.tick() - start, 2500u);
    EXPECT_LE(f.tick() - start, 2516u);
    EXPECT_EQ(f.versus().round_number, 2);
    EXPECT_EQ(f.versus().intro_pending, 1);
    EXPECT_EQ(f.versus().result_first, 1);
    EXPECT_EQ(f.versus().result_banners_loaded, 0);
    EXPECT_EQ(f.player().health, 1500);
    EXPECT_EQ(f.opponent().health, 1500);
    EXPECT_FLOAT_EQ(f.player().x, 300);
    EXPECT_FLOAT_EQ(f.opponent().x, 600);
    EXPECT_EQ(current_animation_name(f.sets(), f.opponent()), "stand");

    // Round 2: whoever wins, the match ends on the title menu.
    f.versus().intro_pending = 0;
    f.player().health = 0;
    screen = SCREEN_FIGHT;
    for (int i = 0; i < 400 && screen == SCREEN_FIGHT; ++i) screen = tick();
    EXPECT_EQ(screen, SCREEN_TITLE);
    EXPECT_EQ(f.versus().round_number, 1);
}

TEST_F(VersusRound, BothDownTheOpponentLiesAndAGroundedPlayerStands) {
    f.opponent().x = 900;
    f.player().health = 0;
    f.opponent().health = 0;
    f.player().dir_x = 1;
    f.on_first_frame(f.player(), STATE_WALK_RIGHT, "walk");
    tick();
    EXPECT_EQ(current_animation_name(f.sets(), f.opponent()), "laying");
    EXPECT_EQ(current_animation_name(f.sets(), f.player()), "stand");
    EXPECT_FLOAT_EQ(f.player().dir_x, 0);
    EXPECT_EQ(f.player().state, STATE_WALK_RIGHT);  // only the animation changes
}

TEST_F(VersusRound, AWinnerInTheAirKeepsFlying) {
    f.opponent().x = 900;
    f.opponent().health = 0;
    f.player().airborne = 1;
    f.player().y = 400;
    f.player().dir_x = 1;
    f.player().dir_y = -2;
    f.on_first_frame(f.player(), STATE_JUMP, "jump1");
    tick();
    EXPECT_EQ(current_animation_name(f.sets(), f.player()), "jump1");
    EXPECT_GT(f.player().x, 300);
    EXPECT_LT(f.player().y, 400);
    // It lands during the banner and is stopped then.
    for (int i = 0; i < 100 && f.player().airborne; ++i) tick();
    EXPECT_EQ(f.player().airborne, 0);
    tick();
    EXPECT_EQ(current_animation_name(f.sets(), f.player()), "stand");
}

TEST_F(VersusRound, NobodyIsControlledOnceAFighterIsDown) {
    f.opponent().health = 0;
    f.hold(Key::Right);
    tick();
    EXPECT_EQ(f.player().state, STATE_STAND);
    EXPECT_FLOAT_EQ(f.player().dir_x, 0);
}

TEST_F(VersusRound, PauseMenuRowsGuardAndQuit) {
    f.versus().pause_tick = 0;
    f.hold(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 0);
    const std::uint32_t paused = f.versus().pause_tick;
    // Frozen: the fighters do not move, and the cursor goes onto the quit row.
    f.opponent().dir_x = -1;
    tick();
    EXPECT_FLOAT_EQ(f.opponent().x, 600);
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 327);
    // Up moves once, Down moves back.
    f.release(Key::Space);
    f.hold(Key::Up);
    tick();
    tick();
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 220);
    f.release(Key::Up);
    f.hold(Key::Down);
    tick();
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 327);
    f.release(Key::Down);
    // Space within 500 ms of the pause does nothing; after that it quits.
    f.hold(Key::Space);
    while (f.tick() + 16 - paused <= 500) EXPECT_EQ(tick(), SCREEN_FIGHT);
    f.versus().round_number = 2;
    f.versus().intro_pending = 0;
    EXPECT_EQ(tick(), SCREEN_TITLE);
    EXPECT_EQ(f.versus().round_number, 1);
    EXPECT_EQ(f.versus().intro_pending, 1);
    EXPECT_EQ(f.versus().pause_tick, f.tick());
    EXPECT_EQ(f.versus().fighting, 0);
}

TEST_F(VersusRound, ResumeBlocksANewPauseFor500ms) {
    f.versus().fighting = 0;
    f.versus().menu_cursor.y = 220;
    f.hold(Key::Space);
    tick();
    EXPECT_EQ(f.versus().fighting, 1);
    const std::uint32_t resumed = f.versus().pause_tick;
    EXPECT_EQ(resumed, f.tick());
    while (f.tick() + 16 - resumed <= 500) {
        tick();
        EXPECT_EQ(f.versus().fighting, 1);
    }
    tick();
    EXPECT_EQ(f.versus().fighting, 0);
}

}  // namespace
}  // namespace bm
