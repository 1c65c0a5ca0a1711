// The main loop: one message, Escape, the current screen's tick, flip, frame clock.
#pragma once

#include <functional>

#include "game/game.h"

namespace bm {

struct TrainingAids;
struct OnlinePlay;

// Runs the tick of the current screen and returns the screen to run next.
int run_screen(Game& game);

// A match between two players runs on its own clock, whatever the passes take:
// match tick n is at the match's start + floor(n * 1000 / 60) ms. A pass runs
// every tick whose time has come, at most MAX_MATCH_TICKS_PER_PASS (after a
// longer stall the clock starts again from now rather than catch up), and
// shows the newest. Between the rounds (stage select) and while the training
// aids hold the game frozen the clock waits, and the ticks go on counting.
inline constexpr std::uint32_t MATCH_TICKS_PER_SECOND = 60;
inline constexpr std::uint32_t MAX_MATCH_TICKS_PER_PASS = 4;
// Milliseconds from the match's start to tick n.
constexpr std::uint32_t match_tick_ms(std::uint32_t n) {
    return static_cast<std::uint32_t>(std::uint64_t{n} * 1000u / MATCH_TICKS_PER_SECOND);
}
// With the fixed step (GameOptions::fixed_step) one player's fights and
// adventure levels run on the same clock, from the pass a fight or a level
// starts to the pass it ends; between the rounds and across the levels of an
// adventure the ticks go on counting, as they do for two players.
//
// Whether an adventure level is being played: loaded, with its hero, before
// the credits.
bool level_in_play(const Game& game);
// Whether this pass runs the fight or the level on the match's clock.
bool on_match_clock(const Game& game);
// Whether a match is on, whose ticks go on counting (match_tick is 0 outside one).
bool in_match(const Game& game);
// One pass of the main loop. Returns false once the loop has ended.
bool run_pass(Game& game);
// The same with the training aids (app/training_aids.h): while they hold the
// game frozen the screen's tick does not run, and their overlays go over the
// frame before the flip.
bool run_pass(Game& game, TrainingAids* aids);
// Someone who looks at every step of the fight, and of a level on the match's
// clock, as the shell runs it (the sync test): before it, with that step's
// clock and input in place, and just after it, with the screen it returned,
// before its frame is drawn and while the art it used is all there. After the
// step the watch may run steps again, as long as it leaves the game as the
// step left it.
struct FightWatch {
    std::function<void(const Game&)> before_step;
    std::function<void(Game&, int next)> after_step;
};
bool run_pass(Game& game, TrainingAids* aids, const FightWatch* watch);
// The same in online play (app/online.h): the online screen runs its own
// tick, where Escape gives up instead of quitting, the versus screens run in
// step with the other game, and the readout (F4) shows the session's line.
bool run_pass(Game& game, TrainingAids* aids, const FightWatch* watch, OnlinePlay* online);
// Releases everything that is still present, in the shell's fixed order.
void shutdown(Game& game);
// The program, with its training aids (on every screen when `debug`): loop
// until it ends, then shut down. Returns 0.
int run_game(Platform& platform, bool debug = false);

}  // namespace bm
