// The main loop and the shutdown, on the headless back end.
#include <gtest/gtest.h>

#include <sstream>

#include "game/game.h"
#include "game/screens.h"
#include "app/shell.h"
#include "platform/headless_platform.h"

namespace bm {
namespace {

// A screen number with no tick: the loop only flips and advances the clock.
constexpr int IDLE_SCREEN = 7;

// Members are built from top to bottom and destroyed in reverse. The log therefore exists before
// the platform that is given it, and the game goes before the platform it was made from.
struct Fixture {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game = make_game(platform);
};

TEST(Shell, FrameClockStartsWithNoElapsedTimeThenFollowsTheFlips) {
    Fixture f;
    f.platform.set_frame_ms(20);
    auto& g = *f.game;
    // Equal ticks before the first pass keep the first elapsed time at 0 instead of a jump from
    // some arbitrary start.
    EXPECT_EQ(g.current_tick, g.previous_tick);
    EXPECT_EQ(elapsed_seconds(g), 0.0f);
    g.screen = IDLE_SCREEN;
    ASSERT_TRUE(run_pass(g));
    // One flip at 20 ms a frame puts current_tick 20 ahead of previous_tick, and 20 / 1000 gives
    // the 0.02 seconds below.
    EXPECT_EQ(g.current_tick - g.previous_tick, 20u);
    EXPECT_FLOAT_EQ(elapsed_seconds(g), 0.02f);
    EXPECT_EQ(g.screen, IDLE_SCREEN);
}

TEST(Shell, EscapeEndsTheLoopThroughTheDestroyAndQuitMessages) {
    Fixture f;
    auto& g = *f.game;
    g.screen = IDLE_SCREEN;
    f.platform.set_key(Key::Escape, true);
    EXPECT_TRUE(run_pass(g));   // Escape posts the destroy message
    EXPECT_TRUE(run_pass(g));   // the destroy message posts the quit message
    EXPECT_FALSE(run_pass(g));  // the quit message ends the loop
    EXPECT_TRUE(g.loop_ended);
    // Once loop_ended is set, a further pass must also report the end and not start the loop
    // again.
    EXPECT_FALSE(run_pass(g));
}

TEST(Shell, MousePositionIsStoredWithItsRowCappedAt766) {
    Fixture f;
    auto& g = *f.game;
    g.screen = IDLE_SCREEN;
    struct Case { int x, y, want_x, want_y; };
    // Only the row has a ceiling: 800 comes down to 766, 766 itself stays, and column 1023 passes
    // unchanged.
    for (Case c : {Case{100, 800, 100, 766}, Case{5, 766, 5, 766}, Case{1023, 765, 1023, 765}, Case{0, 0, 0, 0}}) {
        f.platform.push_mouse_move(c.x, c.y);
        ASSERT_TRUE(run_pass(g));
        EXPECT_EQ(g.mouse_x, c.want_x);
        EXPECT_EQ(g.mouse_y, c.want_y);
    }
}

TEST(Shell, OnlyOneMessageIsTakenPerPass) {
    Fixture f;
    auto& g = *f.game;
    g.screen = IDLE_SCREEN;
    // Both moves are queued before the first pass, so the second has to wait for the next one: 10
    // first, then 20.
    f.platform.push_mouse_move(10, 10);
    f.platform.push_mouse_move(20, 20);
    ASSERT_TRUE(run_pass(g));
    EXPECT_EQ(g.mouse_x, 10);
    ASSERT_TRUE(run_pass(g));
    EXPECT_EQ(g.mouse_x, 20);
}

TEST(Shell, QuitScreenEndsTheLoopWithoutAFlip) {
    Fixture f;
    auto& g = *f.game;
    g.screen = SCREEN_QUIT;
    // A flip is what moves the headless clock, so an unchanged time shows that the pass returned
    // before flipping.
    const auto before = f.platform.elapsed_ms();
    EXPECT_FALSE(run_pass(g));
    EXPECT_EQ(f.platform.elapsed_ms(), before);
}

TEST(Shell, ShutdownReleasesAdventureSetsFromAnyScreen) {
    Fixture f;
    auto& g = *f.game;
    // The adventure sets are filled by hand while the title screen is current, so shutdown may not
    // choose what to release by the screen.
    g.screen = SCREEN_TITLE;
    g.adventure_art.enemy_set_a.frames.push_back(create_surface(4, 4));
    g.adventure_art.pickup_set.frames.push_back(create_surface(4, 4));
    g.player_sprites.frames.push_back(create_surface(4, 4));
    g.player_sprites.frame_count = 1;
    g.background_surface = create_surface(8, 8);
    shutdown(g);
    EXPECT_FALSE(set_loaded(g.adventure_art.enemy_set_a));
    EXPECT_FALSE(set_loaded(g.adventure_art.pickup_set));
    EXPECT_TRUE(g.player_sprites.frames.empty());
    EXPECT_FALSE(g.background_surface);
    shutdown(g);  // a second shutdown finds nothing to release
}

TEST(Shell, TwoGamesRunSideBySide) {
    Fixture a, b;
    a.game->screen = IDLE_SCREEN;
    b.game->screen = IDLE_SCREEN;
    // Only the first game's platform gets a move. The second game's column staying 0 shows that
    // the two share no mouse state.
    a.platform.push_mouse_move(50, 60);
    ASSERT_TRUE(run_pass(*a.game));
    ASSERT_TRUE(run_pass(*b.game));
    EXPECT_EQ(a.game->mouse_x, 50);
    EXPECT_EQ(b.game->mouse_x, 0);
}

TEST(Shell, BackgroundSlotKeepsItsPictureWhenALoadFails) {
    Fixture f;
    auto& g = *f.game;
    g.background_surface = create_surface(8, 8);
    g.background_name = "art\\title.bmp";
    // A failed load must leave the surface and its name as a matching pair, so neither may be
    // cleared before the new picture is in hand.
    load_bitmap(g, "art\\no_such_picture.bmp");
    ASSERT_TRUE(g.background_surface);
    EXPECT_EQ(g.background_name, "art\\title.bmp");
    release_background(g);
    EXPECT_FALSE(g.background_surface);
    release_background(g);
}

}  // namespace
}  // namespace bm
