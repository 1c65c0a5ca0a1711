// What the modes' debug views share: the boxes of one fighter or enemy as its
// mode's hit test took them, how they are outlined over the frame, and the
// lines of the state panel that read the same in both modes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/surface.h"
#include "sprites/actor.h"

namespace bm {

// The boxes of one fighter or enemy as the hit test takes them.
struct ActorBoxes {
    Rect body;            // the walking box: the body's edges
    Rect hit;             // the box the hit test uses in the actor's state now
    int hit_box = 0;      // which box of the hit record that is
    bool attack = false;  // the hit-test box is an attack's reach
    bool lands = false;   // a blow from this box lands this tick
};

// The lines of the state panel: a block for each side of the screen.
using PanelBlocks = std::vector<std::vector<std::string>>;

// Outlines the actor's boxes (each side in its own colours, attacks in warm
// colours, a landing blow white and hatched).
void draw_actor_boxes(Surface& s, const ActorBoxes& b, bool player_side);
// A blow that landed: its box hatched and outlined in white.
void draw_landed_box(Surface& s, Rect r);

// printf into a string (lines of at most 159 characters).
std::string panel_format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string animation_line(const SpriteSets& sets, const Actor& actor);
std::string place_line(const Actor& actor);
std::string box_line(const ActorBoxes& b);
const char* fighter_name(int character);

}  // namespace bm
