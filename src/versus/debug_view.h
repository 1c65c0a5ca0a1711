// Versus mode's debug view: the fighters' boxes as the hit test takes them and
// the lines of the state panel, for the training aids.
#pragma once

#include "game/debug_view.h"

namespace bm {

struct Game;

struct VersusBoxes {
    ActorBoxes player;
    ActorBoxes opponent;
};
// Both fighters' boxes as versus_hit chooses and places them for the fighters
// as this frame shows them; `lands` is its verdict where the lander strikes
// (other states "land" without doing anything).
VersusBoxes versus_boxes(const Game& game);
void draw_versus_boxes(Game& game, Surface& back);
// One block of lines per fighter: the player's, then the opponent's.
PanelBlocks versus_panel(const Game& game);

}  // namespace bm
