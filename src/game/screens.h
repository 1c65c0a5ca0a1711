// The tick function of every screen. Each loads what the screen needs as it is
// entered, runs the screen's step (which changes the state from the input
// record and fills the frame view, drawing nothing), draws the view, frees what
// the step is done with, and returns the number of the screen to run on the
// next pass. The modes define them and the shell calls them, so they are
// declared here, below both.
#pragma once

#include <string>
#include <string_view>

namespace bm {

struct Game;
template <class R>
struct Fields;

int title_tick(Game& game);                        // 0 (frontend)
int fighter_select_tick(Game& game);               // 1 (versus)
int stage_select_tick(Game& game, int* loaded);    // 2 (versus)
int fight_tick(Game& game);                        // 3 (versus)
int level_tick(Game& game, int level);             // 4 (adventure), level 1, 2 or 3
int options_tick(Game& game);                      // 5 (frontend)

// The front end's steps (the versus and adventure ones are in their modes'
// headers): the screen's rules for one tick, into the frame view.
int title_step(Game& game);    // the splash screens, or the title menu once loaded
int options_step(Game& game);

// The first tick's set-up of the sound, the display and the clipper, and the
// random generator seeded from the calendar (front end): the title's first
// tick does it, or a screen the game starts on instead (online play).
void set_up_devices(Game& game);

// Releases what adventure mode holds (only what is present).
void adventure_teardown(Game& game);
// Releases the stage decorations (versus).
void release_scenery(Game& game);
// Releases the title menu's sprite set (front end); releasing it twice does nothing.
void release_frontend(Game& game);
// Releases versus mode's own pairs (opponent, health bar, pause menu, cursor, in
// that order), its banners and its select screens' sets; not the player's pair,
// which both modes share, nor the stage decorations (release_scenery).
void release_versus(Game& game);

// The game's state by name (game/values.h), for the script runner: each mode's
// table, and the shell's, which holds its own values and every mode's.
const Fields<Game>& frontend_fields();
const Fields<Game>& versus_fields();
const Fields<Game>& adventure_fields();
const Fields<Game>& game_fields();

}  // namespace bm
