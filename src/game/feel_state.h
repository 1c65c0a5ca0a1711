// The "modern feel" a player may switch on (--modern, modern = yes): blows
// that stop the fight for a few frames when they land, a shake of the picture
// on a knock-down, a sound for a light blow, a heavy one and a miss, and, in
// versus, an attack kept for a moment when it was pressed while it could not
// start, and walks that stop when the key is let go. Off, the game plays as it
// always did. Since it changes the rules, it is part of each mode's state, so
// that a tick run again from a saved state runs by the same rules.
#pragma once

#include <array>
#include <cstdint>

namespace bm {

// What a buffered attack is: none, or the key that asked for it.
enum BufferedAttack : std::uint8_t { BUFFER_NONE = 0, BUFFER_A = 1, BUFFER_S = 2, BUFFER_Q = 3 };

struct FeelState {
    std::uint8_t on = 0;          // 1: the modern feel's rules; 0: none of this record counts
    std::uint8_t hit_stop = 0;    // ticks the fight still stands frozen after a blow landed
    std::uint8_t shake = 0;       // ticks the picture still shakes after a knock-down
    // The rules' clock stands still while the fight is frozen: it runs this far
    // behind the game's clock, and stood at stop_clock when the freeze began.
    std::uint32_t frozen_ms = 0;
    std::uint32_t stop_clock = 0;
    // Per player (versus: 0 the first player, 1 the second): an attack pressed
    // while it could not start, and when it was last seen held.
    std::array<std::uint8_t, 2> buffered{};
    std::array<std::uint32_t, 2> buffered_tick{};
    // Per fighter (versus: 0 the player's, 1 the opponent's): whether its
    // attack was on its last entry at the last hit test, so that a miss is
    // heard once, as the blow arrives.
    std::array<std::uint8_t, 2> at_last{};
};

// For one tick, the rules' clock set back by the time the fight (or level)
// has stood frozen; the game's own clock is put back when the tick is over.
class HitStopClock {
public:
    HitStopClock(std::uint32_t& tick_ms, const FeelState& feel) : tick_ms_(tick_ms), real_ms_(tick_ms) {
        tick_ms = real_ms_ - feel.frozen_ms;
    }
    ~HitStopClock() { tick_ms_ = real_ms_; }
    HitStopClock(const HitStopClock&) = delete;
    HitStopClock& operator=(const HitStopClock&) = delete;
    std::uint32_t real_ms() const { return real_ms_; }

private:
    std::uint32_t& tick_ms_;
    std::uint32_t real_ms_;
};

// The picture's offset on a tick of a shake with `left` ticks still to go:
// side to side and a little up and down, dying away.
struct ShakeOffset {
    int x = 0;
    int y = 0;
};
constexpr ShakeOffset shake_offset(int left, int total, int pixels) {
    if (left <= 0 || total <= 0) return {};
    const int amount = (pixels * left + total - 1) / total;  // at least 1 while it shakes
    const int side = (left % 2 == 0) ? amount : -amount;
    const int up = (left % 4 < 2) ? amount / 2 : -(amount / 2);
    return {side, up};
}

}  // namespace bm
