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
#include <string_view>
#include <vector>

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
    // What steps run again asked for: played and released once already.
    static void forget_due(Game& game) {
        game.sounds.clear();
        game.versus_art.release_due = 0;
    }
};

// An adventure level being played: loaded, with its hero, before the credits.
struct LevelRules {
    using State = LevelState;
    static constexpr const char* NAME = "level";
    static bool in(const Game& game) { return level_in_play(game); }
    static State save(const Game& game) { return save_level(game); }
    static void load(Game& game, const State& state) { load_level(game, state); }
    static std::uint64_t checksum(const State& state) { return level_checksum(state); }
    static void step(Game& game) {
        const int level = game.adventure.level;
        level_step(game, level == 1 || level == 2 ? level : 3);
    }
    static void forget_due(Game& game) {
        game.sounds.clear();
        game.adventure_art.due = 0;
        game.adventure_art.picture_due = {};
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

    // `per_pass`: the shell runs one step of it in this pass (not on the match's clock).
    void before_pass(const Game& game, bool per_pass) {
        in_ = per_pass && Rules::in(game);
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
        Rules::forget_due(game);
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

// The fight, or a level on the match's clock, step by step as the shell runs
// it (its watch): a pass on the match's clock runs several steps or none, each
// recorded with the clock and the input it had and run again from the state
// N steps before it.
template <class Rules>
class StepRing {
public:
    using State = typename Rules::State;

    explicit StepRing(int depth) : depth_(static_cast<std::size_t>(depth)) {}

    void before_step(const Game& game) { before_ = Rules::save(game); }
    // A step that leaves the fight or the level (for another screen, or the
    // level for the next) is run again at once, with the windows ending at the
    // pass's other new steps, while the art it used is still there: after the
    // pass it is gone. The first run's frame, sounds and dues are kept as
    // they were.
    void after_step(Game& game, int next) {
        State after = Rules::save(game);
        const std::uint64_t checksum = Rules::checksum(after);
        ++tick_;
        ticks_.push_back(Tick{before_, game.input, after, checksum, tick_, pass_ + 1});
        ++fresh_;
        if (next == game.screen && Rules::in(game)) return;
        const std::vector<SoundId> sounds = game.sounds;
        const FrameView view = game.view;
        const std::uint8_t release_due = game.versus_art.release_due;
        const std::uint8_t due = game.adventure_art.due;
        const std::string_view picture_due = game.adventure_art.picture_due;
        const long long checked = checked_;
        if (failure_.empty()) check_fresh(game, failure_);
        if (checked_ > checked) ++leaving_checked_;
        game.sounds = sounds;
        game.view = view;
        game.versus_art.release_due = release_due;
        game.adventure_art.due = due;
        game.adventure_art.picture_due = picture_due;
    }

    bool after_pass(Game& game, long long pass, std::string& failure) {
        pass_ = pass;
        if (!failure_.empty()) {
            failure = failure_;
            return false;
        }
        // A pass that left the fight or the level has run its last steps
        // again already (after_step).
        if (!Rules::in(game)) {
            ticks_.clear();
            fresh_ = 0;
            tick_ = 0;
            return true;
        }
        if (!check_fresh(game, failure)) return false;
        // The runs again play nothing, and what the first run released once
        // its frames were drawn is not released twice.
        Rules::forget_due(game);
        return true;
    }

    long long checked() const { return checked_; }
    // Steps that left the fight or the level, run again.
    long long leaving_checked() const { return leaving_checked_; }

private:
    struct Tick {
        State before;
        TickInput input;
        State after;
        std::uint64_t checksum;
        long long tick;
        long long pass;
    };

    // Runs again the windows of N steps that end at each step not yet
    // checked, and puts the game back as the last step left it. False (and
    // `failure` says why) at the first step that differs.
    bool check_fresh(Game& game, std::string& failure) {
        const std::size_t fresh = fresh_;
        fresh_ = 0;
        if (fresh == 0) return true;
        const State now = Rules::save(game);
        const TickInput input = game.input;
        const std::size_t n = depth_;
        bool same = true;
        // Each new step is the last of a window of N steps run again.
        for (std::size_t end = ticks_.size() - fresh + 1; same && end <= ticks_.size(); ++end) {
            if (end < n) continue;
            Rules::load(game, ticks_[end - n].before);
            for (std::size_t k = end - n; k < end; ++k) {
                const Tick& tick = ticks_[k];
                // The clock and the input the step had: the shell moves the clock
                // on between steps.
                game.current_tick = tick.before.current_tick;
                game.previous_tick = tick.before.previous_tick;
                game.input = tick.input;
                Rules::step(game);
                const State again = Rules::save(game);
                if (Rules::checksum(again) != tick.checksum) {
                    failure = "synctest " + std::to_string(n) + ": " + Rules::NAME + " tick " +
                              std::to_string(tick.tick) + " (pass " + std::to_string(tick.pass) +
                              ") differs when run again from " + std::to_string(end - k) +
                              " ticks back; first value: " + describe_difference(first_difference(tick.after, again));
                    same = false;
                    break;
                }
                ++checked_;
            }
        }
        while (ticks_.size() > n) ticks_.pop_front();
        // Back to the game as the step left it.
        Rules::load(game, now);
        game.input = input;
        return same;
    }

    std::size_t depth_;
    State before_;
    std::deque<Tick> ticks_;
    std::size_t fresh_ = 0;  // steps not yet run again
    long long tick_ = 0;     // steps since the fight or the level began
    long long pass_ = 0;
    long long checked_ = 0;
    long long leaving_checked_ = 0;
    std::string failure_;    // a step run again in after_step that differed
};

class SyncTest {
public:
    explicit SyncTest(int depth) : depth_(depth), fight_(depth), level_steps_(depth) {
        // A step is the fight's or, on the match's clock, the level's.
        watch_.before_step = [this](const Game& game) {
            level_step_ = game.screen != SCREEN_FIGHT;
            if (level_step_) {
                level_steps_.before_step(game);
            } else {
                fight_.before_step(game);
            }
        };
        watch_.after_step = [this](Game& game, int next) {
            if (level_step_) {
                level_steps_.after_step(game, next);
            } else {
                fight_.after_step(game, next);
            }
        };
    }
    SyncTest(const SyncTest&) = delete;
    SyncTest& operator=(const SyncTest&) = delete;

    // What the shell tells about every step it runs itself (run_pass's watch).
    const FightWatch* watch() const { return &watch_; }

    // Before a pass of the main loop. A level the shell runs a step of per
    // pass is run again pass by pass; on the match's clock, step by step.
    void before_pass(const Game& game) { level_.before_pass(game, !on_match_clock(game)); }

    // After it: false (and `failure` says why) when a tick run again went apart.
    bool after_pass(Game& game, std::string& failure) {
        ++pass_;
        return fight_.after_pass(game, pass_, failure) && level_steps_.after_pass(game, pass_, failure) &&
               level_.after_pass(game, depth_, pass_, failure);
    }

    long long checked() const { return fight_.checked() + level_steps_.checked() + level_.checked(); }
    // Steps that left a fight (or a level on the match's clock), run again.
    long long leaving_checked() const { return fight_.leaving_checked() + level_steps_.leaving_checked(); }

private:
    int depth_;
    long long pass_ = 0;
    FightWatch watch_;
    bool level_step_ = false;
    StepRing<FightRules> fight_;
    StepRing<LevelRules> level_steps_;
    SyncRing<LevelRules> level_;
};

}  // namespace bm
