// Adventure mode's debug view: the hero's and the enemies' boxes as the hit
// test takes them, the blows that landed with the boxes they landed with, and
// the lines of the state panel, for the training aids.
#pragma once

#include <vector>

#include "game/debug_view.h"

namespace bm {

struct Game;

struct EnemyBoxes {
    int index = 0;
    ActorBoxes boxes;
};
struct AdventureBoxes {
    ActorBoxes hero;
    std::vector<EnemyBoxes> enemies;  // the active ones
    // Blows that landed this tick, with the boxes their hit tests placed.
    std::vector<Rect> landed;
};
// The hero's and each active enemy's boxes as the adventure hit test takes them
// against each other; with `ticked` (a level tick ran this pass) also the blows
// that tick recorded as landed.
AdventureBoxes adventure_boxes(const Game& game, bool ticked);
void draw_adventure_boxes(const Game& game, bool ticked, Surface& back);
// The hero's block and the targeted enemy's.
PanelBlocks adventure_panel(const Game& game);

}  // namespace bm
