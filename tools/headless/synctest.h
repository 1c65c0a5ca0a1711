// The sync test (brassmoth-headless --synctest N SCRIPT): on every tick of a
// fight, the state saved N ticks earlier is restored and the N ticks are run
// again from the same inputs, with nothing drawn; each tick run again must end
// with the checksum its first run ended with. A fight that changes when it is
// run again (a rule that reads something besides its state and the input
// record, a value the save leaves out) shows as a mismatch naming the tick and
// the first value that differs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/game.h"
#include "game/match_state.h"
#include "game/screens.h"
#include "app/shell.h"
#include "versus/versus.h"

namespace bm {

inline constexpr int SYNCTEST_MAX_DEPTH = 8;

class SyncTest {
public:
    explicit SyncTest(int depth) : depth_(depth) {
        watch_.before_step = [this](const Game& game) { before_ = save_match(game); };
        watch_.after_step = [this](const Game& game) {
            const MatchState after = save_match(game);
            ++fight_tick_;
            ticks_.push_back(Tick{before_, game.input, after, match_checksum(after), fight_tick_, pass_ + 1});
            ++new_ticks_;
        };
    }
    SyncTest(const SyncTest&) = delete;
    SyncTest& operator=(const SyncTest&) = delete;

    // What the shell tells about every fight step (run_pass's watch).
    const FightWatch* watch() const { return &watch_; }

    // After a pass: the fight steps it ran, each run again from the state N
    // steps before it; false (and `failure` says why) when one went apart.
    // A pass of a match between two players may run several steps, or none.
    bool after_pass(Game& game, std::string& failure) {
        ++pass_;
        const std::size_t fresh = new_ticks_;
        new_ticks_ = 0;
        // A pass that left the fight has released the art its last step used:
        // its steps are not run again.
        if (game.screen != SCREEN_FIGHT) {
            ticks_.clear();
            fight_tick_ = 0;
            return true;
        }
        if (fresh == 0) return true;
        const MatchState now = save_match(game);
        const TickInput input = game.input;
        const std::size_t depth = static_cast<std::size_t>(depth_);
        // Each new step is the last of a window of `depth` steps run again.
        for (std::size_t end = ticks_.size() - fresh + 1; end <= ticks_.size(); ++end) {
            if (end < depth) continue;
            const std::size_t first = end - depth;
            load_match(game, ticks_[first].before);
            for (std::size_t k = first; k < end; ++k) {
                const Tick& tick = ticks_[k];
                // Each step with the clock and the input it had: the shell moves
                // the clock on between steps.
                game.current_tick = tick.before.current_tick;
                game.previous_tick = tick.before.previous_tick;
                game.input = tick.input;
                fight_step(game);
                const MatchState again = save_match(game);
                if (match_checksum(again) != tick.checksum) {
                    failure = "synctest " + std::to_string(depth_) + ": fight tick " +
                              std::to_string(tick.fight_tick) + " (pass " + std::to_string(tick.pass) +
                              ") differs when run again from " + std::to_string(end - k) +
                              " ticks back; first value: " + describe(first_difference(tick.after, again));
                    return false;
                }
                ++checked_;
            }
        }
        while (ticks_.size() > depth) ticks_.pop_front();
        // Back to the game as the pass left it; what the first run released
        // once its frames were drawn is not released twice.
        load_match(game, now);
        game.input = input;
        game.versus_art.release_due = 0;
        return true;
    }

    long long checked() const { return checked_; }

private:
    struct Tick {
        MatchState before;
        TickInput input;
        MatchState after;
        std::uint64_t checksum;
        long long fight_tick;
        long long pass;
    };

    static std::string describe(const std::string& difference) {
        if (difference.empty()) return "none of the named values (the checksum alone)";
        const std::size_t first = difference.find(' ');
        const std::size_t second = difference.find(' ', first + 1);
        return difference.substr(0, first) + " was " + difference.substr(first + 1, second - first - 1) +
               ", is " + difference.substr(second + 1);
    }

    int depth_;
    FightWatch watch_;
    MatchState before_;
    std::deque<Tick> ticks_;
    std::size_t new_ticks_ = 0;  // steps the pass ran
    long long fight_tick_ = 0;   // ticks since the fight screen was entered
    long long pass_ = 0;
    long long checked_ = 0;
};

}  // namespace bm
