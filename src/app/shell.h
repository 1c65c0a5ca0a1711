// The main loop: one message, Escape, the current screen's tick, flip, frame clock.
#pragma once

#include "game/game.h"

namespace bm {

struct TrainingAids;
struct OnlinePlay;

// Runs the tick of the current screen and returns the screen to run next.
int run_screen(Game& game);
// One pass of the main loop. Returns false once the loop has ended.
bool run_pass(Game& game);
// The same with the training aids (app/training_aids.h): while they hold the
// game frozen the screen's tick does not run, and their overlays go over the
// frame before the flip.
bool run_pass(Game& game, TrainingAids* aids);
// The same in online play (app/online.h): the online screen runs its own
// tick, where Escape gives up instead of quitting, and the readout (F4) shows
// the session's line.
bool run_pass(Game& game, TrainingAids* aids, OnlinePlay* online);
// Releases everything that is still present, in the shell's fixed order.
void shutdown(Game& game);
// The program, with its training aids (on every screen when `debug`): loop
// until it ends, then shut down. Returns 0.
int run_game(Platform& platform, bool debug = false);

}  // namespace bm
