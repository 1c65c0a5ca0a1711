// The nine characters, the fighters' second colour sets and the bosses: who they are (build, look, way of moving, key colour),
// their frames and animations, and the hits files computed from their poses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "figure.h"
#include "output.h"
#include "poses.h"

namespace art {

struct Character {
    std::string name;        // "ming": the set's file prefix and art folder
    std::string hits_file;   // the hits file it is loaded with
    bool owns_hits = false;  // this character's poses define that hits file
    Roster roster = Roster::Enemy;
    Build build;
    Style style;
    Manner manner;
    Rgb key;                 // transparent colour around the figure
    std::vector<std::string> only;  // the animations its set keeps (empty: all its roster has)
};

const std::vector<Character>& characters();
const Character& character(const std::string& name);

// Pelvis x of the standing pose that puts the body's front edge on BODY_FRONT.
double base_x(const Character& c);

// The character's animations as its frames draw them and its hits box them:
// the pose library, with the close-range attacks lunging as far as this
// build needs to reach the front edge of the frame.
std::vector<AnimPoses> character_animations(const Character& c);

// One frame of a character in a pose, keyed and hard-edged.
Image render_frame(const Character& c, const Pose& p);

// Draws a figure at any scale with its head centre on (hx, hy); `line` is the
// outline width in the figure's own pixels.
void draw_scaled(cairo_t* cr, const Build& b, const Style& s, const Pose& p, double hx, double hy, double scale,
                 bool mirror, double line = 1.9);

// The 52 hits values of a character, from its poses.
std::array<int, 52> compute_hits(const Character& c);

// Writes a character's sprite set (and its hits file when it owns one).
void write_character(Output& out, const Character& c);

}  // namespace art
