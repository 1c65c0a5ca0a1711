// Fast displays: the real back end makes a pass span enough refreshes for the
// game's rules (frame_pacing.h); the headless display of that rate does the
// same, and the walks of the adventure levels end as they do at 60 Hz.
#include <gtest/gtest.h>

#include <string>

#include "adventure_test_support.h"
#include "platform/frame_pacing.h"

namespace bm {
namespace {

using test::Adventure;

struct Walk {
    bool ended = false;
    std::uint64_t ms = 0;  // virtual time the walk took
    int shortest_pass_ms = 1 << 30;
};

// Level 1's first walk, the hero walking right past the middle, one pass a flip.
Walk first_walk(int refresh_ms, int frame_ms) {
    Adventure f;
    f.platform.set_frame_ms(frame_ms);
    f.platform.set_refresh_ms(refresh_ms);
    f.start_level(1);
    AdventureState& a = f.a();
    a.section = 0;
    for (Enemy& e : a.enemies) e.active = 0;
    f.hold(Key::Right);
    f.hero().dir_x = 1;
    Walk walk;
    const std::uint64_t start = f.platform.elapsed_ms();
    // Eight seconds of play at most: twice what the walk takes at 60 Hz.
    while (a.section == 0 && f.platform.elapsed_ms() - start < 8000) {
        f.hero().x = 500;
        f.platform.flip();
        f.game->previous_tick = f.game->current_tick;
        f.game->current_tick = f.platform.tick_count();
        walk.shortest_pass_ms =
            std::min(walk.shortest_pass_ms, static_cast<int>(f.game->current_tick - f.game->previous_tick));
        f.plain_screen();
        level_loop(*f.game);
    }
    walk.ended = a.section == 1;
    walk.ms = f.platform.elapsed_ms() - start;
    return walk;
}

TEST(FastDisplays, TheFirstWalkEndsAtEveryRefreshRate) {
    // 250, 167 and 125 Hz: three, two and two refreshes a pass.
    for (const int refresh : {4, 6, 8}) {
        SCOPED_TRACE("refresh " + std::to_string(refresh) + " ms");
        const Walk walk = first_walk(refresh, 16);
        EXPECT_TRUE(walk.ended);
        EXPECT_GE(walk.shortest_pass_ms, 1000 / MAX_PASSES_PER_SECOND);
        EXPECT_EQ(walk.shortest_pass_ms, refreshes_per_pass(refresh) * refresh);
        // 250 steps of one pixel or more: at most the four seconds it takes at 60 Hz.
        EXPECT_LE(walk.ms, 4100u);
        EXPECT_GE(walk.ms, 2500u);
    }
    // A pass of one such refresh walks less than a pixel and never gets there:
    // the fault the passes of several refreshes keep away.
    for (const int frame : {4, 6}) {
        SCOPED_TRACE("one pass a refresh of " + std::to_string(frame) + " ms");
        EXPECT_FALSE(first_walk(0, frame).ended);
    }
}

}  // namespace
}  // namespace bm
