// The main loop: one message, Escape, the current screen's tick, flip, frame clock.
#pragma once

#include "game/game.h"

namespace bm {

// Runs the tick of the current screen and returns the screen to run next.
int run_screen(Game& game);
// One pass of the main loop. Returns false once the loop has ended.
bool run_pass(Game& game);
// Releases everything that is still present, in the shell's fixed order.
void shutdown(Game& game);
// The program: loop until it ends, then shut down. Returns 0.
int run_game(Platform& platform);

}  // namespace bm
