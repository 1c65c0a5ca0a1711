// The game's clock after each pass: it follows the platform's tick count, a
// pass counts at most MAX_PASS_ELAPSED_MS (a stall is a pause), across the
// counter's wrap too, and a clock set back is followed.
#include <gtest/gtest.h>

#include <sstream>

#include "game/game.h"
#include "platform/headless_platform.h"

namespace bm {
namespace {

TEST(GameClock, APassCountsAtMostItsMost) {
    struct Case {
        std::uint32_t start;
        std::uint32_t platform_step;
        std::uint32_t game_step;
    };
    const Case cases[] = {
        {100000, 16, 16},
        {100000, 0, 0},
        {100000, MAX_PASS_ELAPSED_MS, MAX_PASS_ELAPSED_MS},
        {100000, MAX_PASS_ELAPSED_MS + 1, MAX_PASS_ELAPSED_MS},
        {100000, 30000, MAX_PASS_ELAPSED_MS},
        {100000, 0x7FFFFFFFu, MAX_PASS_ELAPSED_MS},
        {0xFFFFFFF0u, 32, 32},       // across the wrap
        {0xFFFFFFF0u, 10000, MAX_PASS_ELAPSED_MS},
        {100000, static_cast<std::uint32_t>(-16), static_cast<std::uint32_t>(-16)},  // set back by the aids
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.platform_step));
        std::ostringstream log;
        HeadlessPlatform platform(log);
        platform.set_start_tick(c.start);
        auto game = make_game(platform);
        advance_clock(*game, c.start + c.platform_step);
        EXPECT_EQ(game->previous_tick, c.start);
        EXPECT_EQ(game->current_tick - game->previous_tick, c.game_step);
        // The next pass counts from where the platform's clock is now.
        advance_clock(*game, c.start + c.platform_step + 16);
        EXPECT_EQ(game->current_tick - game->previous_tick, 16u);
    }
}

}  // namespace
}  // namespace bm
