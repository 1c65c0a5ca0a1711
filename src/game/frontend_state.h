// State of the front-end screens: splash screens and title menu, options.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/credits.h"
#include "sprites/actor.h"
#include "sprites/sprite_set.h"

namespace bm {

struct TitleState {
    int title_state = -1;  // -1 devices not yet created, 0 title not loaded, 1 running
    int menu_item = -6;    // -6..-1 splash steps, 0..4 the selected menu item
    std::uint32_t menu_tick = 0;  // tick count of the last accepted key (or of the title's loading)
    Actor title_girls;  // the animated pair beside the selected item (FrontendArt::title_girls_sprites)
};

// Where the credits' first role title starts, below the screen.
inline constexpr float CREDITS_START_Y = 880.0f;

struct OptionsState {
    int options_state = 0;      // 0, 1, 2 menu item selected; 4 credits page; 5 controls page
    float credits_y = CREDITS_START_Y;   // screen y of the credits' first role title
    // Each is set when its key's action has been taken and cleared on a tick on
    // which the key is up. They start set, so a key still held from the title
    // menu does nothing here.
    std::uint8_t enter_latch = 1;
    std::uint8_t up_latch = 1;
    std::uint8_t down_latch = 1;
    CreditGroups hover_groups;  // the groups the pointer hit on the last credits tick
};

struct FrontendState {
    TitleState title;
    OptionsState options;
};
// A plain value: its art is in FrontendArt.
static_assert(std::is_trivially_copyable_v<FrontendState>);

// The front end's art, beside its state.
struct FrontendArt {
    SpriteSet title_girls_sprites;  // loaded while the title menu runs (set_loaded)
};

}  // namespace bm
