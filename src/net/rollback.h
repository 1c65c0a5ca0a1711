// Rollback on top of a session: the game runs ahead on a prediction of the
// peer's buttons (its last known ones), and when the real ones come and differ
// it restores the state of the first tick that was wrong and runs the ticks up
// to now again, drawing nothing and playing nothing, before the next tick.
//
// The game plugs in as any type that provides:
//   using Snapshot = ...;                  a copy of the match state, a plain value
//   using Sound = ...;                     what a tick asks to play, comparable with ==
//   Snapshot save() const;
//   void load(const Snapshot&);
//   void step(Buttons first, Buttons second, std::vector<Sound>& sounds);  one tick of the rules
//   std::uint64_t checksum() const;        of the state, the same on every machine
// and may provide
//   bool over() const;                     its run has ended (the caller holds from there): a
//                                          tick run again that ends it drops the ticks after it
//
// Sounds come only from ticks run for the first time. A sound that a tick
// started and that the tick's run again does not ask for comes back as a stop;
// one that only the run again asks for is not played (it would come late).
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/session.h"

namespace bm::net {

template <class G>
concept RollbackGame = requires(G& game, const G& view, const typename G::Snapshot& snapshot, Buttons first,
                                Buttons second, std::vector<typename G::Sound>& sounds) {
    { view.save() } -> std::same_as<typename G::Snapshot>;
    game.load(snapshot);
    game.step(first, second, sounds);
    { view.checksum() } -> std::same_as<std::uint64_t>;
    requires std::equality_comparable<typename G::Sound>;
};

// The furthest the game runs ahead of the peer's newest known input; past it, it waits.
inline constexpr int PREDICTION_WINDOW = 8;
// Ticks of saved states kept: more than the window and the input delay need.
inline constexpr int ROLLBACK_HISTORY = 16;

enum class TickOutcome : std::uint8_t {
    ran,          // the game ran the next tick
    not_running,  // no match, or the session is not running (interrupted: the fight stays frozen)
    stalled,      // the peer's inputs are PREDICTION_WINDOW ticks behind: waiting for them
    synced,       // left out to let the peer catch up
    stopped,      // the checksums went apart: the match goes no further
    held,         // the game asked to run no tick now (its match is over, waiting to be confirmed)
};

template <class Sound>
struct TickResult {
    TickOutcome outcome = TickOutcome::not_running;
    int rolled_back = 0;      // ticks run again before this one
    std::vector<Sound> play;  // from the tick run for the first time
    std::vector<Sound> stop;  // started by ticks that were rolled back, not asked for again
};

template <RollbackGame G>
class Rollback {
public:
    using Snapshot = typename G::Snapshot;
    using Sound = typename G::Sound;

    // Starts the match at tick `at` (0 after session.begin_match, or the tick
    // the session's inputs have reached when the game ran in step before it)
    // from the game's state now.
    void begin(const G&, std::uint32_t at = 0) {
        for (auto& saved : saved_) saved.reset();
        for (auto& sounds : playing_) sounds.clear();
        current_ = at;
        checked_ = at;
    }

    std::uint32_t current_tick() const { return current_; }

    // The state after `tick` (which has run), as the game saved it: the
    // current state for the newest tick, else the save at the start of the
    // next one. Nothing when that is no longer kept.
    std::optional<Snapshot> state_after(const G& game, std::uint32_t tick) const {
        if (tick + 1 == current_) return game.save();
        if (tick + 1 > current_ || current_ - (tick + 1) >= ROLLBACK_HISTORY) return std::nullopt;
        return saved_[slot(tick + 1)];
    }

    // One pass's tick: takes what the network brought, rolls back when a
    // prediction was wrong, and runs the next tick with this side's buttons
    // now (they apply input_delay ticks later) unless it has to wait. Held,
    // it only takes what came and rolls back: the game runs no new tick.
    TickResult<Sound> tick(G& game, NetSession& session, Transport& transport, Buttons local, std::uint64_t now_ms,
                           bool hold = false) {
        TickResult<Sound> result;
        session.update(transport, now_ms);
        const NetState state = session.state();
        // A peer that played the match to its end has left every input this
        // side needs to get there too: it plays on alone, as fast as it can.
        const bool alone = session.peer_finished();
        if (!session.in_match() || (state != NetState::running && !alone)) {
            session.send_inputs(transport, now_ms);
            return result;
        }
        roll_back_if_wrong(game, session, result);
        confirm(session);
        if constexpr (requires { game.over(); }) hold = hold || game.over();
        if (session.stats().desync_tick) {
            result.outcome = TickOutcome::stopped;
        } else if (hold) {
            result.outcome = TickOutcome::held;
        } else if (static_cast<std::int64_t>(current_) - session.remote_count() >= (alone ? 0 : PREDICTION_WINDOW)) {
            session.note_stall();
            result.outcome = TickOutcome::stalled;
        } else if (!alone && session.should_wait_for_peer()) {
            result.outcome = TickOutcome::synced;
        } else {
            session.add_local_input(local);
            run(game, session, current_, result.play);
            playing_[slot(current_)] = result.play;
            ++current_;
            session.set_current_tick(current_);
            confirm(session);
            result.outcome = TickOutcome::ran;
        }
        session.send_inputs(transport, now_ms);
        return result;
    }

private:
    static std::size_t slot(std::uint32_t tick) { return tick % ROLLBACK_HISTORY; }

    // Saves the state at the start of `tick`, runs it with the inputs known or predicted now.
    void run(G& game, const NetSession& session, std::uint32_t tick, std::vector<Sound>& sounds) {
        saved_[slot(tick)] = game.save();
        const Buttons remote = tick < session.remote_count() ? session.remote_input(tick) : session.predicted_remote();
        remote_used_[slot(tick)] = remote;
        const Buttons local = session.local_input(tick);
        if (session.side() == Side::host) {
            game.step(local, remote, sounds);
        } else {
            game.step(remote, local, sounds);
        }
        checksum_after_[slot(tick)] = game.checksum();
    }

    void roll_back_if_wrong(G& game, NetSession& session, TickResult<Sound>& result) {
        const std::uint32_t known = std::min(session.remote_count(), current_);
        std::optional<std::uint32_t> wrong;
        for (std::uint32_t tick = checked_; tick < known; ++tick) {
            if (session.remote_input(tick) != remote_used_[slot(tick)]) {
                wrong = tick;
                break;
            }
        }
        checked_ = std::max(checked_, known);
        if (!wrong) return;
        game.load(*saved_[slot(*wrong)]);
        std::vector<Sound> again;
        const std::uint32_t ran_to = current_;
        for (std::uint32_t tick = *wrong; tick < ran_to; ++tick) {
            again.clear();
            run(game, session, tick, again);
            // What the first run started and this run does not ask for stops.
            std::vector<Sound>& playing = playing_[slot(tick)];
            std::vector<Sound> kept;
            for (const Sound& sound : playing) {
                auto found = std::find(again.begin(), again.end(), sound);
                if (found != again.end()) {
                    kept.push_back(sound);
                    again.erase(found);
                } else {
                    result.stop.push_back(sound);
                }
            }
            playing = std::move(kept);
            if constexpr (requires { game.over(); }) {
                // The run again ended the game's run here: the ticks after it
                // never were, and what they started stops.
                if (game.over() && tick + 1 < ran_to) {
                    for (std::uint32_t gone = tick + 1; gone < ran_to; ++gone) {
                        for (const Sound& sound : playing_[slot(gone)]) result.stop.push_back(sound);
                        playing_[slot(gone)].clear();
                    }
                    current_ = tick + 1;
                    checked_ = std::min(checked_, current_);
                    session.set_current_tick(current_);
                    break;
                }
            }
        }
        result.rolled_back = static_cast<int>(std::min(current_, ran_to) - *wrong);
        session.note_rollback(result.rolled_back);
    }

    // Hands the session the checksum of every tick newly confirmed.
    void confirm(NetSession& session) {
        const std::uint32_t end = std::min({current_, session.remote_count(), session.local_count()});
        for (std::uint32_t tick = session.checksummed_count(); tick < end; ++tick)
            session.confirm_checksum(tick, checksum_after_[slot(tick)]);
    }

    std::array<std::optional<Snapshot>, ROLLBACK_HISTORY> saved_;  // the state at the start of each tick
    std::array<Buttons, ROLLBACK_HISTORY> remote_used_{};          // the peer's buttons each tick ran with
    std::array<std::uint64_t, ROLLBACK_HISTORY> checksum_after_{};
    std::array<std::vector<Sound>, ROLLBACK_HISTORY> playing_;  // sounds each tick started, still wanted
    std::uint32_t current_ = 0;                                 // the next tick to run
    std::uint32_t checked_ = 0;                                 // the peer's ticks compared with what was used
};

}  // namespace bm::net
