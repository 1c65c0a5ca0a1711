// One skeleton for every character: body proportions (Build), a pose as a
// handful of joint angles (Pose), and the forward kinematics that turn a pose
// into joint positions in frame pixels (Joints). The figure drawer and the hits
// calculation both work from the same Joints, so boxes sit where limbs are drawn.
//
// Angles are in degrees. Limb angles are absolute and measured from straight
// down, positive toward the way the figure faces (90 points straight ahead,
// 180 straight up, -90 straight back). The torso angle is measured from
// upright, positive leaning forward. Frames face right (+x).
#pragma once

#include <vector>

#include "draw.h"

namespace art {

inline constexpr int FRAME_W = 200;
inline constexpr int FRAME_H = 180;
inline constexpr double SOLE_Y = 174;     // the soles of a standing figure
inline constexpr double BODY_FRONT = 100; // front edge of the body box: half the frame

struct Build {
    double head_rx = 11, head_ry = 13;
    double neck = 5;
    double torso = 48;                        // pelvis to the base of the neck
    double chest = 15, waist = 11, hips = 13; // half thickness of the torso (front to back)
    double shoulder_drop = 6;                 // shoulder joint below the neck base
    double upper_arm = 29, forearm = 27;
    double arm_r = 6.8, wrist_r = 4.6, hand_r = 6.8;
    double thigh = 38, shin = 37;
    double leg_r = 8.5, knee_r = 6.2, ankle_r = 4.4;
    double foot = 17, foot_h = 6;
    double depth = 3.5;  // how far the near limbs stand in front of the far ones (3/4 view)
    bool female = false;
};

struct Arm {
    double shoulder = 20;  // upper arm angle
    double elbow = 90;     // bend: the forearm points at shoulder + elbow
    bool operator==(const Arm&) const = default;
};
struct Leg {
    double hip = 0;     // thigh angle
    double knee = 10;   // bend: the shin points at hip - knee
    double foot = 90;   // absolute angle of the foot from ankle to toe (90: flat, toes ahead)
    // A planted leg is solved the other way round: its ankle goes to `ax` pixels
    // ahead of the pelvis and `ay` above the ground, the knee bending forward.
    bool plant = false;
    double ax = 0, ay = 0;
    bool operator==(const Leg&) const = default;
};

struct Pose {
    double x = 0, y = 0;  // pelvis offset from its place in the standing pose
    bool grounded = true; // drop the figure so its lowest point rests on the ground line
    double drop = 8;      // with planted legs: how far the pelvis sinks below straight legs
    double torso = 0;     // lean
    double head = 0;      // head tilt relative to the torso, positive nodding forward
    Arm front_arm, back_arm;
    Leg front_leg, back_leg;
    double fist = 1;      // 1 closed fists, 0 open hands
    double hair_swing = 0; // -1 hair blown back (rising), +1 thrown forward
    int effect = 0;        // which effect the figure carries (Effect below)
    double effect_t = 0;   // effect strength / phase 0..1
    int impact = 0;        // a flash where the blow lands (Impact below)
    bool operator==(const Pose&) const = default;
};

// FX_SMEAR: a motion smear trailing the foremost fist, effect_t its length.
enum Effect {
    FX_NONE = 0,
    FX_PUNCH_LINES = 1,
    FX_KICK_ARC = 2,
    FX_SUPER = 3,
    FX_ENERGY = 4,
    FX_HIT_STARS = 5,
    FX_SMEAR = 6
};
// IMPACT_TAKEN: the spark of a blow landing on this figure, on its chest.
enum Impact { IMPACT_NONE = 0, IMPACT_FIST = 1, IMPACT_FOOT = 2, IMPACT_TAKEN = 3 };

Pose blend(const Pose& a, const Pose& b, double t);

struct LimbJoints {
    Pt root, mid, end, tip;  // shoulder/hip, elbow/knee, wrist/ankle, fist centre/toe
    Pt heel;                 // legs only
    double a1 = 0, a2 = 0, a3 = 0;  // absolute segment angles (degrees)
};

struct Joints {
    Pt pelvis, neck, head;  // head: centre of the head ellipse
    double torso_angle = 0, head_angle = 0;
    Pt up, front;           // torso axis (toward the neck) and its perpendicular (toward the chest)
    LimbJoints front_arm, back_arm, front_leg, back_leg;
};

// Direction of an absolute limb angle.
Pt limb_dir(double degrees);

// Joint positions for a pose with the pelvis at (px, py); planted ankles rest
// on the ground line `ankle_y` (minus their lift).
Joints solve(const Build& b, const Pose& p, double px, double py, double ankle_y);
// The ankle height of a flat foot standing on the ground line.
double ground_ankle_y(const Build& b);

struct Bounds {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void add(Pt p, double r = 0);
    void add(const Bounds& o);
    bool empty() const { return left > right; }
};

// Extents of the parts, from the same shapes the drawer uses.
Bounds core_bounds(const Build& b, const Joints& j);    // torso, head, hips and thighs
Bounds figure_bounds(const Build& b, const Joints& j);  // everything

// Places a pose in the frame: grounded poses rest on SOLE_Y; `base_x` is the
// pelvis x of the standing pose.
Joints place(const Build& b, const Pose& p, double base_x);

}  // namespace art
