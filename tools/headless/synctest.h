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
#include "versus/versus.h"

namespace bm {

inline constexpr int SYNCTEST_MAX_DEPTH = 8;

class SyncTest {
public:
    explicit SyncTest(int depth) : depth_(depth) {}

    // Before a pass of the main loop.
    void before_pass(const Game& game) {
        in_fight_ = game.screen == SCREEN_FIGHT;
        if (in_fight_) saved_ = save_match(game);
    }

    // After it: false (and `failure` says why) when a tick run again went apart.
    bool after_pass(Game& game, std::string& failure) {
        ++pass_;
        if (!in_fight_ || game.screen != SCREEN_FIGHT) {
            ticks_.clear();
            fight_tick_ = 0;
            return true;
        }
        ++fight_tick_;
        const MatchState after = save_match(game);
        ticks_.push_back(Tick{saved_, game.input, after, match_checksum(after), fight_tick_, pass_});
        if (static_cast<int>(ticks_.size()) > depth_) ticks_.pop_front();
        if (static_cast<int>(ticks_.size()) < depth_) return true;

        const TickInput input = game.input;
        load_match(game, ticks_.front().before);
        for (std::size_t k = 0; k < ticks_.size(); ++k) {
            const Tick& tick = ticks_[k];
            game.input = tick.input;
            fight_step(game);
            // The shell's frame clock moves on after the flip as it did on the first run.
            game.previous_tick = game.current_tick;
            game.current_tick = tick.after.current_tick;
            const MatchState again = save_match(game);
            if (match_checksum(again) != tick.checksum) {
                failure = "synctest " + std::to_string(depth_) + ": fight tick " + std::to_string(tick.fight_tick) +
                          " (pass " + std::to_string(tick.pass) + ") differs when run again from " +
                          std::to_string(ticks_.size() - k) + " ticks back; first value: " +
                          describe(first_difference(tick.after, again));
                return false;
            }
            ++checked_;
        }
        // What the first run released once its frames were drawn is not released twice.
        game.versus_art.release_due = 0;
        game.input = input;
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
    bool in_fight_ = false;
    MatchState saved_;
    std::deque<Tick> ticks_;
    long long fight_tick_ = 0;  // ticks since the fight screen was entered
    long long pass_ = 0;
    long long checked_ = 0;
};

}  // namespace bm
