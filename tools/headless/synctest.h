// The sync test (brassmoth-headless --synctest N SCRIPT): on every tick of a
// fight or an adventure level, the state saved N ticks earlier is restored and
// the N ticks are run again from the same input records; each tick run again
// must end with the checksum its first run ended with. A rule that reads
// something besides its state and the input record, or a value the save leaves
// out, shows as a mismatch naming the tick and the first value that differs.
// The ticks run again are the fight's and the level's steps, which draw
// nothing; the sounds they ask for are not played, and what they leave due
// for the art is not done twice.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "adventure/adventure.h"
#include "game/game.h"
#include "game/match_state.h"
#include "game/screens.h"
#include "app/shell.h"
#include "versus/versus.h"

namespace bm {

inline constexpr int SYNCTEST_MAX_DEPTH = 8;

// The versus fight: any tick that starts and ends on the fight screen.
struct FightRules {
    using State = MatchState;
    static constexpr const char* NAME = "fight";
    static bool in(const Game& game) { return game.screen == SCREEN_FIGHT; }
    static State save(const Game& game) { return save_match(game); }
    static void load(Game& game, const State& state) { load_match(game, state); }
    static std::uint64_t checksum(const State& state) { return match_checksum(state); }
    static void step(Game& game) { fight_step(game); }
};

// An adventure level being played: loaded, with its hero, before the credits.
struct LevelRules {
    using State = LevelState;
    static constexpr const char* NAME = "level";
    static bool in(const Game& game) {
        const AdventureState& a = game.adventure;
        return game.screen == SCREEN_ADVENTURE && a.level_loaded == 1 && a.hero_chosen == 1 && a.adventure_won == 0;
    }
    static State save(const Game& game) { return save_level(game); }
    static void load(Game& game, const State& state) { load_level(game, state); }
    static std::uint64_t checksum(const State& state) { return level_checksum(state); }
    static void step(Game& game) {
        const int level = game.adventure.level;
        level_step(game, level == 1 || level == 2 ? level : 3);
    }
};

// "NAME OLD NEW" from first_difference, as a mismatch line says it.
inline std::string describe_difference(const std::string& difference) {
    if (difference.empty()) return "none of the listed values (the checksum alone)";
    const std::size_t first = difference.find(' ');
    const std::size_t second = difference.find(' ', first + 1);
    return difference.substr(0, first) + " was " + difference.substr(first + 1, second - first - 1) +
           ", is " + difference.substr(second + 1);
}

template <class Rules>
class SyncRing {
public:
    using State = typename Rules::State;

    void before_pass(const Game& game) {
        in_ = Rules::in(game);
        if (in_) saved_ = Rules::save(game);
    }

    bool after_pass(Game& game, int depth, long long pass, std::string& failure) {
        if (!in_ || !Rules::in(game)) {
            ticks_.clear();
            tick_ = 0;
            return true;
        }
        ++tick_;
        State after = Rules::save(game);
        const std::uint64_t checksum = Rules::checksum(after);
        ticks_.push_back(Tick{std::move(saved_), game.input, std::move(after), checksum, tick_, pass});
        if (static_cast<int>(ticks_.size()) > depth) ticks_.pop_front();
        if (static_cast<int>(ticks_.size()) < depth) return true;

        const TickInput input = game.input;
        Rules::load(game, ticks_.front().before);
        for (std::size_t k = 0; k < ticks_.size(); ++k) {
            const Tick& tick = ticks_[k];
            game.input = tick.input;
            Rules::step(game);
            // The shell's frame clock moves on after the flip as it did on the first run.
            game.previous_tick = game.current_tick;
            game.current_tick = tick.after.current_tick;
            const State again = Rules::save(game);
            if (Rules::checksum(again) != tick.checksum) {
                failure = "synctest " + std::to_string(depth) + ": " + Rules::NAME + " tick " +
                          std::to_string(tick.tick) + " (pass " + std::to_string(tick.pass) +
                          ") differs when run again from " + std::to_string(ticks_.size() - k) +
                          " ticks back; first value: " + describe_difference(first_difference(tick.after, again));
                return false;
            }
            ++checked_;
        }
        // The runs again play nothing, and what the first run released once its
        // frame was drawn is not released twice.
        game.sounds.clear();
        game.versus_art.release_due = 0;
        game.adventure_art.due = 0;
        game.adventure_art.picture_due = {};
        game.input = input;
        return true;
    }

    long long checked() const { return checked_; }

private:
    struct Tick {
        State before;
        TickInput input;
        State after;
        std::uint64_t checksum;
        long long tick;
        long long pass;
    };

    bool in_ = false;
    State saved_;
    std::deque<Tick> ticks_;
    long long tick_ = 0;  // ticks since the fight or the level began
    long long checked_ = 0;
};

// The fight, step by step as the shell runs it (its watch): a pass of a match
// between two players runs several steps or none, each recorded with the clock
// and the input it had and run again from the state N steps before it.
class StepRing {
public:
    StepRing() {
        watch_.before_step = [this](const Game& game) { before_ = FightRules::save(game); };
        watch_.after_step = [this](const Game& game) {
            MatchState after = FightRules::save(game);
            const std::uint64_t checksum = FightRules::checksum(after);
            ++tick_;
            ticks_.push_back(Tick{before_, game.input, after, checksum, tick_, pass_ + 1});
            ++fresh_;
        };
    }
    StepRing(const StepRing&) = delete;
    StepRing& operator=(const StepRing&) = delete;

    const FightWatch* watch() const { return &watch_; }

    bool after_pass(Game& game, int depth, long long pass, std::string& failure) {
        pass_ = pass;
        const std::size_t fresh = fresh_;
        fresh_ = 0;
        // A pass that left the fight has released the art its last step used:
        // its steps are not run again.
        if (!FightRules::in(game)) {
            ticks_.clear();
            tick_ = 0;
            return true;
        }
        if (fresh == 0) return true;
        const MatchState now = FightRules::save(game);
        const TickInput input = game.input;
        const auto n = static_cast<std::size_t>(depth);
        // Each new step is the last of a window of N steps run again.
        for (std::size_t end = ticks_.size() - fresh + 1; end <= ticks_.size(); ++end) {
            if (end < n) continue;
            FightRules::load(game, ticks_[end - n].before);
            for (std::size_t k = end - n; k < end; ++k) {
                const Tick& tick = ticks_[k];
                // The clock and the input the step had: the shell moves the clock
                // on between steps.
                game.current_tick = tick.before.current_tick;
                game.previous_tick = tick.before.previous_tick;
                game.input = tick.input;
                FightRules::step(game);
                const MatchState again = FightRules::save(game);
                if (FightRules::checksum(again) != tick.checksum) {
                    failure = "synctest " + std::to_string(depth) + ": " + FightRules::NAME + " tick " +
                              std::to_string(tick.tick) + " (pass " + std::to_string(tick.pass) +
                              ") differs when run again from " + std::to_string(end - k) +
                              " ticks back; first value: " + describe_difference(first_difference(tick.after, again));
                    return false;
                }
                ++checked_;
            }
        }
        while (ticks_.size() > n) ticks_.pop_front();
        // Back to the game as the pass left it. The runs again play nothing,
        // and what the first run released once its frames were drawn is not
        // released twice.
        FightRules::load(game, now);
        game.input = input;
        game.sounds.clear();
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
        long long tick;
        long long pass;
    };

    FightWatch watch_;
    MatchState before_;
    std::deque<Tick> ticks_;
    std::size_t fresh_ = 0;  // steps the pass ran
    long long tick_ = 0;     // steps since the fight began
    long long pass_ = 0;
    long long checked_ = 0;
};

class SyncTest {
public:
    explicit SyncTest(int depth) : depth_(depth) {}

    // What the shell tells about every fight step (run_pass's watch).
    const FightWatch* watch() const { return fight_.watch(); }

    // Before a pass of the main loop.
    void before_pass(const Game& game) { level_.before_pass(game); }

    // After it: false (and `failure` says why) when a tick run again went apart.
    bool after_pass(Game& game, std::string& failure) {
        ++pass_;
        return fight_.after_pass(game, depth_, pass_, failure) && level_.after_pass(game, depth_, pass_, failure);
    }

    long long checked() const { return fight_.checked() + level_.checked(); }

private:
    int depth_;
    long long pass_ = 0;
    StepRing fight_;
    SyncRing<LevelRules> level_;
};

}  // namespace bm
