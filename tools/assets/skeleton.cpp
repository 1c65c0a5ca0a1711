/*
 * Blends poses and turns them into joints, with the pelvis set so the figure meets the ground and
 * stays in the frame. solve works outward from the pelvis: it fixes the torso axes, hangs the
 * head, arms and legs on them, and first converts a planted leg's ankle target into angles so both
 * kinds of leg share leg_joints. place sits on top: it solves a pose, measures it with
 * figure_bounds and solves again at the corrected pelvis, except for planted poses, whose height
 * comes from the leg lengths. y grows downward throughout, and nothing is kept between calls.
 */
#include "skeleton.h"

#include <algorithm>
#include <cmath>

#include "figure.h"

namespace art {

namespace {

double rad(double deg) { return deg * PI / 180.0; }
double lerpd(double a, double b, double t) { return a + (b - a) * t; }

Arm mix(const Arm& a, const Arm& b, double t) { return {lerpd(a.shoulder, b.shoulder, t), lerpd(a.elbow, b.elbow, t)}; }
Leg mix(const Leg& a, const Leg& b, double t) {
    // The plant flag can't be interpolated, so it switches at t = 0.5, while ax and ay always
    // blend. Going from a planted ax of 20 to a free leg with ax 0, the ankle target at t = 0.4 is
    // 12 ahead.
    Leg l = t < 0.5 ? a : b;
    l.hip = lerpd(a.hip, b.hip, t);
    l.knee = lerpd(a.knee, b.knee, t);
    l.foot = lerpd(a.foot, b.foot, t);
    l.ax = lerpd(a.ax, b.ax, t);
    l.ay = lerpd(a.ay, b.ay, t);
    return l;
}

// Two-bone solution for a planted leg: hip and knee angles that put the ankle
// on the target with the knee bending forward.
Leg solve_planted(const Build& b, Pt hip, Leg l, Pt target) {
    Pt d = target - hip;
    // Keeps the triangle solvable and the divisor below above zero. With thigh 38 and shin 37, a
    // target 80 away is treated as 74.96, so the ankle stops short on the same line.
    double dist = std::clamp(length(d), std::fabs(b.thigh - b.shin) + 1, (b.thigh + b.shin) * 0.9995);
    double base = std::atan2(d.x, d.y) * 180.0 / PI;
    double alpha = std::acos(std::clamp((b.thigh * b.thigh + dist * dist - b.shin * b.shin) / (2 * b.thigh * dist), -1.0, 1.0));
    double beta = std::acos(std::clamp((b.thigh * b.thigh + b.shin * b.shin - dist * dist) / (2 * b.thigh * b.shin), -1.0, 1.0));
    // Adding alpha swings the thigh ahead of the hip-to-ankle line, which puts the knee in front.
    // At a distance of 53.04, beta is 90, so the knee bends 90 and the thigh leads by about 44
    // degrees.
    l.hip = base + alpha * 180.0 / PI;
    l.knee = 180.0 - beta * 180.0 / PI;
    return l;
}

LimbJoints arm_joints(const Build& b, Pt shoulder, const Arm& a) {
    LimbJoints j;
    j.root = shoulder;
    j.a1 = a.shoulder;
    j.a2 = a.shoulder + a.elbow;
    j.mid = shoulder + limb_dir(j.a1) * b.upper_arm;
    j.end = j.mid + limb_dir(j.a2) * b.forearm;
    j.tip = j.end + limb_dir(j.a2) * (b.hand_r * 0.75);
    j.a3 = j.a2;
    return j;
}

LimbJoints leg_joints(const Build& b, Pt hip, const Leg& l) {
    LimbJoints j;
    j.root = hip;
    j.a1 = l.hip;
    j.a2 = l.hip - l.knee;
    j.a3 = l.foot;
    j.mid = hip + limb_dir(j.a1) * b.thigh;
    j.end = j.mid + limb_dir(j.a2) * b.shin;
    Pt f = limb_dir(j.a3);
    // Perpendicular on the sole side: a flat foot (90) has f = (1, 0) and n = (0, 1), which is
    // down.
    Pt n{-f.y, f.x};
    j.tip = j.end + f * b.foot + n * (b.foot_h * 0.75);
    j.heel = j.end - f * (b.foot * 0.3) + n * b.foot_h;
    return j;
}

}  // namespace

Pose blend(const Pose& a, const Pose& b, double t) {
    // The copy supplies what has no halfway value: grounded, effect and impact come from a before
    // t = 0.5 and from b from then on.
    Pose p = t < 0.5 ? a : b;
    p.x = lerpd(a.x, b.x, t);
    p.y = lerpd(a.y, b.y, t);
    p.torso = lerpd(a.torso, b.torso, t);
    p.head = lerpd(a.head, b.head, t);
    p.front_arm = mix(a.front_arm, b.front_arm, t);
    p.back_arm = mix(a.back_arm, b.back_arm, t);
    p.front_leg = mix(a.front_leg, b.front_leg, t);
    p.back_leg = mix(a.back_leg, b.back_leg, t);
    p.fist = lerpd(a.fist, b.fist, t);
    p.drop = lerpd(a.drop, b.drop, t);
    p.hair_swing = lerpd(a.hair_swing, b.hair_swing, t);
    p.effect_t = lerpd(a.effect_t, b.effect_t, t);
    return p;
}

Pt limb_dir(double degrees) { return {std::sin(rad(degrees)), std::cos(rad(degrees))}; }

double ground_ankle_y(const Build& b) { return SOLE_Y - b.foot_h - 0.5; }

Joints solve(const Build& b, const Pose& p, double px, double py, double ankle_y) {
    Joints j;
    j.pelvis = {px, py};
    j.torso_angle = p.torso;
    j.head_angle = p.torso + p.head;
    j.up = {std::sin(rad(p.torso)), -std::cos(rad(p.torso))};
    j.front = {std::cos(rad(p.torso)), std::sin(rad(p.torso))};
    j.neck = j.pelvis + j.up * b.torso;
    Pt head_up{std::sin(rad(j.head_angle)), -std::cos(rad(j.head_angle))};
    j.head = j.neck + head_up * (b.neck + b.head_ry * 0.85) + j.front * (b.head_rx * 0.12);
    Pt shoulder = j.neck - j.up * b.shoulder_drop;
    j.front_arm = arm_joints(b, shoulder + j.front * b.depth, p.front_arm);
    j.back_arm = arm_joints(b, shoulder - j.front * b.depth, p.back_arm);
    Pt hip = j.pelvis - j.up * 2.0;
    Pt hf = hip + j.front * (b.depth * 0.8), hb = hip - j.front * (b.depth * 0.8);
    Leg fl = p.front_leg, bl = p.back_leg;
    // The target is measured from the pelvis x, not from this hip, so leaning the torso leaves the
    // planted foot's target where it was.
    if (fl.plant) fl = solve_planted(b, hf, fl, {px + fl.ax, ankle_y - fl.ay});
    if (bl.plant) bl = solve_planted(b, hb, bl, {px + bl.ax, ankle_y - bl.ay});
    j.front_leg = leg_joints(b, hf, fl);
    j.back_leg = leg_joints(b, hb, bl);
    return j;
}

void Bounds::add(Pt p, double r) {
    left = std::min(left, p.x - r);
    right = std::max(right, p.x + r);
    top = std::min(top, p.y - r);
    bottom = std::max(bottom, p.y + r);
}

void Bounds::add(const Bounds& o) {
    // An empty box holds inverted 1e9 limits, and adding its corners would stretch this one to
    // them.
    if (o.empty()) return;
    add(Pt{o.left, o.top});
    add(Pt{o.right, o.bottom});
}

Bounds core_bounds(const Build& b, const Joints& j) {
    Bounds r;
    for (Pt q : torso_outline(b, j)) r.add(q, 1);
    r.add(j.head, std::max(b.head_rx, b.head_ry) + 1);
    r.add(j.front_leg.root, b.leg_r);
    r.add(j.back_leg.root, b.leg_r);
    // Sampling stops halfway down the thigh, so the knees don't widen the core box.
    r.add(lerp(j.front_leg.root, j.front_leg.mid, 0.5), b.leg_r);
    r.add(lerp(j.back_leg.root, j.back_leg.mid, 0.5), b.leg_r);
    return r;
}

Bounds figure_bounds(const Build& b, const Joints& j) {
    Bounds r = core_bounds(b, j);
    // hair, crests and helmets stand above the head
    Pt up{std::sin(j.head_angle * PI / 180.0), -std::cos(j.head_angle * PI / 180.0)};
    r.add(j.head + up * (b.head_ry * 1.7), 2);
    for (const LimbJoints* a : {&j.front_arm, &j.back_arm}) {
        r.add(a->mid, b.arm_r + 1);
        r.add(a->end, b.wrist_r + 1);
        r.add(a->tip, b.hand_r + 1);
    }
    for (const LimbJoints* l : {&j.front_leg, &j.back_leg}) {
        r.add(l->mid, b.knee_r + 1);
        r.add(l->end, b.ankle_r + 1);
        r.add(l->tip, 1.5);
        r.add(l->heel, 1.5);
    }
    return r;
}

Joints place(const Build& b, const Pose& p, double base_x) {
    // Pelvis height of a figure standing on slightly bent legs.
    Pose ref;
    ref.front_leg = {8, 8, 90};
    ref.back_leg = {-8, 8, 90};
    const double ay = ground_ankle_y(b);
    Joints rj = solve(b, ref, 0, 0, ay);
    // Solved with the pelvis at 0, so bottom is the distance from pelvis to lowest point, and this
    // is the standing pelvis height that ungrounded poses are offset from.
    const double ref_y = SOLE_Y - figure_bounds(b, rj).bottom;
    const double px = base_x + p.x;
    // One planted leg is enough to take this path, which skips the frame limits below. With
    // default proportions and drop 8 the pelvis is at 102.5 and an upright hip at 104.5, 63 above
    // the ankle line, so legs 75 long must bend.
    if (p.front_leg.plant || p.back_leg.plant) {
        // the pelvis sinks `drop` below the height of straight legs
        return solve(b, p, px, ay - (b.thigh + b.shin) + 2.0 + p.drop + p.y, ay);
    }
    double py;
    if (!p.grounded) {
        py = ref_y + p.y;
    } else {
        // Without planted legs the figure moves rigidly with the pelvis, so a trial at height 0 is
        // enough: a bottom of 80 puts the pelvis at 94.
        Joints j = solve(b, p, px, 0, ay);
        py = SOLE_Y - figure_bounds(b, j).bottom + p.y;
    }
    // Free poses (jumps, falls, lying) are kept inside the frame.
    Bounds r = figure_bounds(b, solve(b, p, px, py, ay));
    double dx = 0, dy = 0;
    if (r.left < 3) dx = 3 - r.left;
    // Tested after the left shift and replaces it, so a figure too wide for both margins keeps the
    // right one. The bottom wins over the top in the same way.
    if (r.right + dx > FRAME_W - 3) dx = FRAME_W - 3 - r.right;
    if (r.top < 3) dy = 3 - r.top;
    if (r.bottom + dy > FRAME_H - 2) dy = FRAME_H - 2 - r.bottom;
    return solve(b, p, px + dx, py + dy, ay);
}

}  // namespace art
