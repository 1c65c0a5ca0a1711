// Two players with two pads, on the real back end and the real game loop with
// SDL's virtual joysticks: the first player's pad takes them from the title
// to the fighter select, Start on the second pad joins, each pad moves and
// confirms its own player's pick, the second pad walks and pauses the
// second fighter, and its pad goes back to the first player at the title.
// With BRASSMOTH_SHOTS_DIR set it writes what the screen showed there (run it
// with SDL_VIDEODRIVER=x11 on a display to watch it in a window).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/shell.h"
#include "game/game.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace bm {
namespace {

class TwoPads : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        // The game reads its data from the folder it runs in.
        previous_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(BRASSMOTH_DATA);
        PlatformOptions options;
        options.windowed = true;
        platform_ = create_sdl_platform(options);
        ASSERT_TRUE(platform_);
        first_ = attach("Brassmoth first pad", 0x0001);
        second_ = attach("Brassmoth second pad", 0x0002);
        ASSERT_NE(first_, nullptr);
        ASSERT_NE(second_, nullptr);
        game_ = make_game(*platform_);
        if (const char* dir = std::getenv("BRASSMOTH_SHOTS_DIR")) shots_ = dir;
    }
    void TearDown() override {
        if (game_) shutdown(*game_);
        game_.reset();
        for (SDL_Joystick* stick : {first_, second_}) {
            if (!stick) continue;
            const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
            SDL_JoystickClose(stick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
            }
        }
        platform_.reset();
        std::filesystem::current_path(previous_dir_);
    }

    static SDL_Joystick* attach(const char* name, Uint16 product) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name;
        desc.vendor_id = 0x1234;
        desc.product_id = product;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return nullptr;
        return SDL_JoystickOpen(index);
    }

    void set(SDL_Joystick* pad, SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    // Passes of the real loop until `done` holds; false after `most` passes.
    bool until(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            if (!run_pass(*game_)) return false;
        }
        return done();
    }
    void passes(int n) {
        for (int i = 0; i < n; ++i) run_pass(*game_);
    }
    // Down for a few passes, then up for a few.
    void press(SDL_Joystick* pad, SDL_GameControllerButton b) {
        set(pad, b, true);
        passes(3);
        set(pad, b, false);
        passes(3);
    }
    void shot(const char* name) {
        if (shots_.empty() || !platform_->back_buffer()) return;
        write_png(*platform_->back_buffer(), shots_ + "/" + name);
    }

    std::filesystem::path previous_dir_;
    std::unique_ptr<Platform> platform_;
    SDL_Joystick* first_ = nullptr;
    SDL_Joystick* second_ = nullptr;
    std::unique_ptr<Game> game_;
    std::string shots_;
};

TEST_F(TwoPads, TheSecondPadJoinsPicksAndDrivesTheSecondFighter) {
    Game& g = *game_;
    // The first pad's Start through the splash to the title, then Down and Start: versus.
    set(first_, SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(until([&] { return g.frontend.title.title_state == 1; }, 400));
    set(first_, SDL_CONTROLLER_BUTTON_START, false);
    set(first_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    ASSERT_TRUE(until([&] { return g.frontend.title.menu_item == 1; }, 100));
    set(first_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    set(first_, SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(until([&] { return g.screen == SCREEN_FIGHTER_SELECT; }, 100));
    set(first_, SDL_CONTROLLER_BUTTON_START, false);
    passes(5);
    EXPECT_EQ(g.versus.players, 1);
    // The first player's own Start does not join; the second pad's does.
    press(first_, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(g.versus.players, 1);
    press(second_, SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(g.versus.players, 2);
    // Each pad moves its own player's cursor.
    press(second_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(second_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(first_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(g.versus.fighter_select.fighter_cursor, 1);
    EXPECT_EQ(g.versus.fighter_select.p2_cursor, 2);
    press(first_, SDL_CONTROLLER_BUTTON_BACK);  // Back is Space: the first player confirms
    EXPECT_EQ(g.versus.fighter_select.p1_confirmed, 1);
    shot("pads_fighter_select.png");
    set(second_, SDL_CONTROLLER_BUTTON_BACK, true);
    ASSERT_TRUE(until([&] { return g.screen == SCREEN_STAGE_SELECT; }, 50));
    set(second_, SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(g.player_character, 1);
    EXPECT_EQ(g.versus.opponent_character, 2);
    passes(3);
    // The first pad picks the stage.
    set(first_, SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(until([&] { return g.screen == SCREEN_FIGHT; }, 50));
    set(first_, SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(until([&] { return g.versus.intro_pending == 0; }, 400));
    EXPECT_GT(g.match_tick, 100u);
    // The second pad's d-pad walks the second fighter; the first stays.
    const float start_x = g.versus.opponent.x;
    set(second_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    passes(30);
    set(second_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_LT(g.versus.opponent.x, start_x - 30);
    EXPECT_EQ(g.player.state, 0);
    EXPECT_EQ(g.versus.cpu_plan, 0);
    shot("pads_fight.png");
    // Its Back pauses, and the pause is the second player's.
    passes(30);
    press(second_, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(g.versus.fighting, 0);
    EXPECT_EQ(g.versus.paused_by, 1);
    shot("pads_paused.png");
    // Holding Back on the quit row quits; at the title the second pad plays
    // for the first player again.
    set(second_, SDL_CONTROLLER_BUTTON_BACK, true);
    ASSERT_TRUE(until([&] { return g.screen == SCREEN_TITLE; }, 100));
    set(second_, SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(g.versus.players, 1);
    passes(30);
    set(second_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    passes(2);
    EXPECT_TRUE(platform_->key_down(Key::Down));
    EXPECT_FALSE(platform_->second_player_key_down(Key::Down));
    set(second_, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
}

}  // namespace
}  // namespace bm
