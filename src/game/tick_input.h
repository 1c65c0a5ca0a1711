// What the rules read of the outside world in one tick: the clock, the calendar
// and each player's buttons, as one plain value. The shell builds it once per
// pass (from the keyboard, a pad, a recording or a script, which all end up as
// the platform's key state) and the screens read only this record, never the
// platform, so that a tick can be run again from the same input.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace bm {

inline constexpr int MAX_PLAYERS = 2;

// One player's buttons in one tick: bit k is Key k (Key::Return bit 0, Key::Space
// bit 1, ... Key::G bit 11; the training aids' function keys above them). Each
// player's bits use the same layout: the second player's Left is the Key::Left
// bit of their own word.
using Buttons = std::uint32_t;
static_assert(KEY_COUNT <= 32, "every key has a bit of Buttons");

constexpr Buttons button_bit(Key key) { return Buttons{1} << static_cast<unsigned>(key); }
constexpr bool button_down(Buttons buttons, Key key) { return (buttons & button_bit(key)) != 0; }

// The bits of the keys a screen reads (Return to G), which are all an online
// peer needs to send: they fit in 16 bits.
inline constexpr Buttons GAME_BUTTONS = button_bit(Key::F1) - 1;

struct TickInput {
    std::uint32_t tick_ms = 0;  // the clock at this tick: milliseconds, wrapping like a 32-bit tick counter
    std::int64_t calendar = 0;  // calendar time in seconds
    std::array<Buttons, MAX_PLAYERS> buttons{};  // [player]: 0 the first player, 1 the second
};

constexpr Buttons player_buttons(const TickInput& input, int player) {
    return player >= 0 && player < MAX_PLAYERS ? input.buttons[static_cast<std::size_t>(player)] : 0;
}
constexpr bool player_down(const TickInput& input, int player, Key key) {
    return button_down(player_buttons(input, player), key);
}

// The first player's buttons as the platform's keys hold them now, with its clock
// and calendar; the second player's bits stay zero.
TickInput read_tick_input(Platform& platform);

}  // namespace bm
