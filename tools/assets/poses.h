// The pose library: every animation a character has, as a sequence of poses
// built from the character's way of moving (Manner), with the delays that
// give the game its timing.
#pragma once

#include <string>
#include <vector>

#include "skeleton.h"

namespace art {

struct Manner {
    double stance = 1.0;      // how wide the feet stand
    double drop = 8;          // how deep the knees bend in the stance
    double lean = 8;          // forward lean of the torso
    double guard = 0;         // raises (+) or lowers (-) the guard, degrees
    double guard_fist = 1;    // 0: open-handed guard
    double kick = 1.0;        // height of the high kick
    bool energy_strike = false;  // the light punch throws an energy beam
};

// One animation: its unique poses and the sequence of entries over them.
struct AnimPoses {
    std::string name;
    std::vector<Pose> poses;
    std::vector<int> sequence;  // indexes into poses
    int delay = 100;            // ms per entry
    int strike_pose = -1;       // pose whose fist or foot carries the attack box
    int strike_limb = 0;        // 0 front arm, 1 back arm, 2 front leg, 3 energy beam
};

enum class Roster { Hero, Fighter, Enemy };

// The animations of a character: all 17 for the heroes, the 15 versus ones for
// a fighter, the 5 of an enemy.
std::vector<AnimPoses> animations_for(const Manner& m, Roster roster);

// Poses that describe the body in a posture, for the hits boxes.
Pose stand_pose(const Manner& m, double breath);
Pose crouch_pose(const Manner& m, double breath);

}  // namespace art
