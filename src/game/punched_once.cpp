/*
 * Picks the frame to show of a "punched" animation from the time since the blow, without touching
 * the actor passed in. note_reeling keeps a start time that can serve as punched_once's since; 0
 * means none in both.
 */
#include "game/punched_once.h"

#include <cstddef>

namespace bm {

Actor punched_once(const Actor& actor, const SpriteSet* set, std::uint32_t since, std::uint32_t now) {
    if (since == 0 || set == nullptr || actor.anim < 0) return actor;
    const auto a = static_cast<std::size_t>(actor.anim);
    if (a >= set->anim_names.size() || a >= set->anim_frames.size() || a >= set->anim_last.size() ||
        a >= set->anim_delay.size() || set->anim_names[a] != "punched") {
        return actor;
    }
    const std::vector<int>& entries = set->anim_frames[a];
    const int last = set->anim_last[a];
    const int delay = set->anim_delay[a];
    if (last < 1 || static_cast<std::size_t>(last) >= entries.size()) return actor;
    // Playing starts on entry 1: entry 0 only shows when the animation loops.
    std::uint32_t entry = static_cast<std::uint32_t>(last);
    if (delay > 0) {
        // Unsigned subtraction stays right when the clock wraps past zero.
        const std::uint32_t steps = (now - since) / static_cast<std::uint32_t>(delay);
        // With last 3 and delay 100, 150 ms gives step 1 and entry 2; from 200 ms on, entry stays
        // 3.
        if (steps < static_cast<std::uint32_t>(last - 1)) entry = 1 + steps;
    }
    Actor shown = actor;
    shown.frame = entries[entry];
    return shown;
}

std::uint32_t note_reeling(std::uint32_t& since, bool reeling, bool struck, std::uint32_t now) {
    if (!reeling) {
        since = 0;
    } else if (since == 0 || struck) {
        since = now;
    }
    return since;
}

}  // namespace bm
