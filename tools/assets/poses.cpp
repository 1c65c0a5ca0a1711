#include "poses.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

Leg planted(double ax, double ay = 0, double foot = 90) {
    Leg l;
    l.plant = true;
    l.ax = ax;
    l.ay = ay;
    l.foot = foot;
    return l;
}

Leg free_leg(double hip, double knee, double foot) {
    Leg l;
    l.hip = hip;
    l.knee = knee;
    l.foot = foot;
    return l;
}

Pose airborne(double y) {
    Pose p;
    p.grounded = false;
    p.y = y;
    return p;
}

// Both feet planted where they stand on the floor, measured from the standing
// pelvis (not from this pose's own, which the lunges move); a lifted foot hangs
// `lift` above the floor with its toes dipping.
void feet(Pose& p, double front_at, double front_lift, double back_at, double back_lift) {
    p.front_leg = planted(front_at - p.x, front_lift, front_lift > 0 ? 80 : 90);
    p.back_leg = planted(back_at - p.x, back_lift, back_lift > 0 ? 78 : 90);
}

}  // namespace

Pose stand_pose(const Manner& m, double b) {
    Pose p;
    p.drop = m.drop + 2.5 * b;
    p.torso = m.lean + 1.5 * b;
    p.head = -m.lean * 0.5 - 1.0 * b;
    p.front_arm = {34 + m.guard - 3 * b, 108 + 4 * b};
    p.back_arm = {14 + m.guard * 0.5 - 2 * b, 118 + 4 * b};
    p.front_leg = planted(17 * m.stance);
    p.back_leg = planted(-21 * m.stance);
    p.fist = m.guard_fist;
    return p;
}

Pose crouch_pose(const Manner& m, double b) {
    Pose p;
    p.drop = 34 + 1.5 * b;
    p.torso = 24 + m.lean * 0.5 + b;
    p.head = -18;
    p.front_arm = {40 + m.guard * 0.5, 100 + 3 * b};
    p.back_arm = {22, 112 + 3 * b};
    p.front_leg = planted(24 * m.stance);
    p.back_leg = planted(-20 * m.stance, 0, 70);
    p.fist = m.guard_fist;
    return p;
}

namespace {

// Entries of the walk's cycle, one step: at 30 ms an entry (32 ms at 16 ms a
// frame) a step takes 256 ms and, at the 19 px stride, covers the 37 px the
// fighters walk in that time at 150 px a second.
constexpr int WALK_ENTRIES = 8;

// Entry i of n over two steps, each foot planted while the body
// passes over it and lifted while it swings ahead. The pelvis sinks as the
// feet spread and rises as they pass, the torso rocks with it, the head lags
// a little behind the bob, and the arms swing against the legs.
Pose walk_pose(const Manner& m, int i, int n) {
    // a quarter of an entry on, so an entry falls on the moment the feet pass
    const double phi = 2 * PI * (i + 0.25) / n;
    const double stride = 19, lift = 11;
    Pose p = stand_pose(m, 0.3);
    auto foot = [&](double ph, double offset) {
        double ax = offset + stride * std::cos(ph);
        double s = std::sin(ph);
        // planted while it moves back under the body, lifted while it swings forward
        double ay = s < 0 ? lift * -s : 0;
        return planted(ax, ay, s < 0 ? 80 - 6 * -s : 90);
    };
    p.front_leg = foot(phi, 4 * m.stance);
    p.back_leg = foot(phi + PI, -4 * m.stance);
    const double bob = std::cos(2 * phi);  // 1 with the feet spread, -1 as they pass
    p.drop = m.drop + 2.5 + 3.0 * bob;
    p.torso = m.lean + 4.25 + 1.25 * bob;
    p.head = -m.lean * 0.5 - 1.25 * bob - 2.0 * std::sin(2 * phi - 0.9);
    // the arm on the side of the forward leg swings back, the other forward
    const double swing = std::sin(phi);
    p.front_arm.shoulder += 13 * swing;
    p.front_arm.elbow -= 10 * swing;
    p.back_arm.shoulder -= 14 * swing;
    p.back_arm.elbow += 8 * swing;
    p.hair_swing = -0.3 - 0.25 * std::cos(2 * phi - 1.2);
    return p;
}

void add(AnimPoses& a, const Pose& p) { a.poses.push_back(p); }

// Adds the poses in order and plays them in that order; entry 0 is the first
// pose (shown only when the animation loops).
AnimPoses played(const std::string& name, const std::vector<Pose>& poses, int delay) {
    AnimPoses a{name, {}, {}, delay};
    for (const Pose& p : poses) {
        auto it = std::find(a.poses.begin(), a.poses.end(), p);
        if (it == a.poses.end()) {
            a.poses.push_back(p);
            it = a.poses.end() - 1;
        }
        a.sequence.push_back(static_cast<int>(it - a.poses.begin()));
    }
    return a;
}

int index_of(const AnimPoses& a, const Pose& p) {
    return static_cast<int>(std::find(a.poses.begin(), a.poses.end(), p) - a.poses.begin());
}

// A pose on its way from `a` to `b`, carrying a motion smear.
Pose smeared(const Pose& a, const Pose& b, double t, double length) {
    Pose p = blend(a, b, t);
    p.effect = FX_SMEAR;
    p.effect_t = length;
    p.impact = IMPACT_NONE;
    return p;
}

// What the moves of one character share: its manner, its guard and where
// its feet stand, and the airborne and lying poses several moves pass through.
struct Moves {
    Manner m;
    Roster roster = Roster::Hero;
    Pose g;             // the guard
    double F0 = 0, B0 = 0;  // where the feet stand
    Pose tuck, top;     // tucked in the air; the top of the jump
    std::vector<Pose> thrown;  // thrown back through the air, eight keys
    Pose lay, slam, stir;      // lying flat; landing flat; stirring
};

Moves moves_for(const Manner& m, Roster roster) {
    Moves mv;
    mv.m = m;
    mv.roster = roster;
    mv.g = stand_pose(m, 0);
    mv.F0 = 17 * m.stance;
    mv.B0 = -21 * m.stance;
    // Airborne poses share the standing pelvis height, so a jump starts and ends in place.
    Pose tuck = airborne(-4);
    tuck.torso = 14;
    tuck.head = -10;
    tuck.front_leg = free_leg(78, 122, 70);
    tuck.back_leg = free_leg(58, 126, 50);
    tuck.front_arm = {40 + m.guard, 100};
    tuck.back_arm = {20, 112};
    tuck.fist = m.guard_fist;
    tuck.hair_swing = -0.6;
    Pose top = tuck;
    top.torso = 18;
    top.head = -12;
    top.front_leg = free_leg(84, 128, 66);
    top.back_leg = free_leg(66, 132, 48);
    top.front_arm = {44 + m.guard, 96};
    top.hair_swing = -0.2;
    // Thrown back through the air: the feet leave the floor, the body tips
    // over backwards, flattens at the top of the arc with the legs flung up
    // and comes down level, arms out, ready to land.
    std::vector<Pose> thrown;
    {
        struct Key {
            double torso, head, x, y;
            Leg front, back;
            Arm fa, ba;
        };
        const Key keys[] = {
            {-30, -22, -4, -4, free_leg(22, 30, 70), free_leg(-6, 40, 50), {92, 30}, {62, 40}},
            {-45, -15, 2, -14, free_leg(38, 34, 80), free_leg(16, 44, 60), {100, 30}, {80, 45}},
            {-57, -12, 7, -24, free_leg(50, 34, 90), free_leg(30, 44, 75), {106, 24}, {86, 40}},
            {-68, -10, 12, -30, free_leg(62, 34, 100), free_leg(42, 44, 90), {110, 20}, {92, 35}},
            {-78, -7, 17, -32, free_leg(74, 28, 115), free_leg(56, 38, 104), {116, 16}, {96, 30}},
            {-88, -4, 22, -28, free_leg(86, 22, 128), free_leg(70, 32, 118), {122, 14}, {102, 24}},
            {-94, -2, 25, -20, free_leg(96, 30, 140), free_leg(80, 40, 126), {128, 18}, {106, 26}},
            {-92, 0, 27, -12, free_leg(92, 26, 136), free_leg(86, 34, 130), {140, 24}, {118, 30}},
        };
        for (const Key& k : keys) {
            Pose p = airborne(k.y);
            p.grounded = true;  // heights above the floor line
            p.torso = k.torso;
            p.head = k.head;
            p.x = k.x;
            p.front_leg = k.front;
            p.back_leg = k.back;
            p.front_arm = k.fa;
            p.back_arm = k.ba;
            p.fist = 0;
            p.hair_swing = 1;
            thrown.push_back(p);
        }
    }
    // Lying flat on the back, head toward the back of the frame.
    Pose lay;
    lay.x = 30;
    lay.torso = -90;
    lay.head = 4;
    lay.front_leg = free_leg(86, 8, 165);
    lay.back_leg = free_leg(93, 16, 172);
    lay.front_arm = {100, 12};
    lay.back_arm = {84, 6};
    lay.fist = 0;
    lay.hair_swing = 1;
    // the landing: flat, knees and arms still up from the fall
    Pose slam = lay;
    slam.x = 28;
    slam.head = -6;
    slam.front_leg = free_leg(128, 76, 120);
    slam.back_leg = free_leg(112, 52, 128);
    slam.front_arm = {130, 30};
    slam.back_arm = {110, 20};
    Pose stir = lay;
    stir.head = 18;
    stir.front_leg = free_leg(64, 58, 150);
    mv.tuck = tuck;
    mv.top = top;
    mv.thrown = thrown;
    mv.lay = lay;
    mv.slam = slam;
    mv.stir = stir;
    return mv;
}

// stand: breathing; the sequence spends a sixth of its time on its last entry
AnimPoses stand_move(const Moves& k) {
    const Manner& m = k.m;
        AnimPoses a{"stand", {}, {0, 1, 2, 3, 2, 1}, 140};
        const double breath[] = {0, 0.25, 0.75, 1};
        for (double b : breath) add(a, stand_pose(m, b));
        return a;
}

// walk: one step a cycle, the legs trading places as it starts again; a
// tap of the arrow plays the cycle through, so its length decides how far a
// released walk runs on (under 250 ms)
AnimPoses walk_move(const Moves& k) {
    const Manner& m = k.m;
        AnimPoses a{"walk", {}, {}, 30};
        for (int i = 0; i < WALK_ENTRIES; ++i) {
            add(a, walk_pose(m, i, 2 * WALK_ENTRIES));
            a.sequence.push_back(i);
        }
        return a;
}

// l_punch: the fist drawn back and the weight rocked onto the back foot,
// then a stepping jab that reaches full stretch on its last entry
AnimPoses l_punch_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& g = k.g;
    const double F0 = k.F0;
    const double B0 = k.B0;
        if (m.energy_strike) {
            Pose p1 = g;
            p1.front_arm = {20, 95};
            p1.back_arm = {10, 100};
            p1.fist = 0;
            p1.effect = FX_ENERGY;
            p1.effect_t = 0.2;
            p1.torso = m.lean - 4;
            Pose p2 = p1;
            p2.front_arm = {68, 35};
            p2.back_arm = {58, 45};
            p2.torso = m.lean + 4;
            p2.x = 3;
            p2.effect_t = 0.6;
            Pose p3 = p2;
            p3.front_arm = {88, 2};
            p3.back_arm = {84, 6};
            p3.torso = m.lean + 12;
            p3.head = -m.lean - 6;
            p3.x = 7;
            p3.front_leg = planted(22 * m.stance);
            p3.back_leg = planted(-24 * m.stance);
            p3.effect_t = 1.0;
            // the palms gather an orb at the hip, pull back as it swells, then thrust
            Pose e1 = g;
            e1.torso = m.lean - 2;
            e1.drop = m.drop + 2;
            e1.front_arm = {-5, 110};
            e1.back_arm = {-12, 112};
            e1.fist = 0;
            e1.effect = FX_ENERGY;
            e1.effect_t = 0.05;
            Pose e2 = e1;
            e2.torso = m.lean - 6;
            e2.x = -2;
            e2.front_arm = {-12, 100};
            e2.back_arm = {-20, 104};
            e2.effect_t = 0.25;
            Pose e3 = e2;
            e3.torso = m.lean - 8;
            e3.drop = m.drop + 4;
            e3.front_arm = {2, 96};
            e3.back_arm = {-6, 100};
            e3.effect_t = 0.45;
            e3.hair_swing = 0.4;
            Pose e4 = blend(p1, p2, 0.5);
            e4.effect_t = 0.6;
            // only an enemy throws it: the stance, the orb gathered and the
            // thrust, its last entry the 80 ms the enemy's punch hurts for
            AnimPoses a = played("l_punch", {g, e3, e4, p3}, 80);
            a.strike_pose = index_of(a, p3);
            a.strike_limb = 3;
            return a;
        } else {
            // the reach the blow ends at (the lunge scales its x to the build)
            Pose s = g;
            s.torso = m.lean + 28;
            s.head = -m.lean - 13;
            s.x = 32;
            s.front_arm = {90, 3};
            s.back_arm = {8, 125};
            s.front_leg = planted(34 * m.stance);
            s.back_leg = planted(-34 * m.stance);
            s.drop = m.drop + 10;
            s.fist = 1;
            s.effect = FX_PUNCH_LINES;
            s.effect_t = 1.0;
            const double F1 = s.x + 34 * m.stance, B1 = s.x - 34 * m.stance;
            Pose l1 = g;  // loading: fist in to the chin, weight back
            l1.x = -2;
            l1.torso = m.lean - 3;
            l1.head = g.head + 4;
            l1.drop = m.drop + 3;
            l1.front_arm = {g.front_arm.shoulder - 12, g.front_arm.elbow + 14};
            l1.back_arm = {g.back_arm.shoulder + 4, g.back_arm.elbow + 2};
            l1.fist = 1;
            feet(l1, F0, 0, B0, 0);
            Pose l2 = l1;  // the front heel lifts to step
            l2.x = 1;
            l2.torso = m.lean + 2;
            l2.front_arm = {g.front_arm.shoulder - 4, g.front_arm.elbow + 4};
            feet(l2, F0 + 3, 4, B0, 0);
            Pose l3 = smeared(l2, s, 0.25, 0.2);
            feet(l3, F0 + 0.35 * (F1 - F0), 7, B0, 0);
            Pose l4 = smeared(l2, s, 0.55, 0.6);
            feet(l4, F0 + 0.75 * (F1 - F0), 4, B0 + 0.3 * (B1 - B0), 0);
            Pose l5 = smeared(l2, s, 0.84, 1.0);
            l5.front_arm = {88, 10};
            feet(l5, F1, 0, B0 + 0.75 * (B1 - B0), 0);
            // A hero's and a fighter's jab lands on the frame after the press;
            // the loaded fist shows when it is thrown again. The heroes' sets
            // also serve as enemies, whose punch hurts on every tick its last
            // entry shows, so that entry keeps 80 ms. An enemy of its own
            // loads and lunges first.
            AnimPoses a = k.roster == Roster::Enemy ? played("l_punch", {g, l1, l4, s}, 80)
                                                    : played("l_punch", {l2, s}, 80);
            a.strike_pose = index_of(a, s);
            return a;
        }
}

// h_punch: the rear fist cocked by the ear and the body coiled back,
// then a stepping cross with the far arm and a deep lunge
AnimPoses h_punch_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& g = k.g;
    const double F0 = k.F0;
    const double B0 = k.B0;
    Pose s = g;
    s.torso = m.lean + 36;
    s.head = -m.lean - 17;
    s.x = 34;
    s.back_arm = {91, 2};
    s.front_arm = {0, 128};
    s.front_leg = planted(38 * m.stance);
    s.back_leg = planted(-32 * m.stance);
    s.drop = m.drop + 13;
    s.fist = 1;
    s.effect = FX_PUNCH_LINES;
    s.effect_t = 1.0;
    const double F1 = s.x + 38 * m.stance, B1 = s.x - 32 * m.stance;
    Pose h1 = g;
    h1.x = -3;
    h1.torso = m.lean - 7;
    h1.head = g.head + 3;
    h1.back_arm = {-12, 125};
    h1.front_arm = {42, 100};
    h1.drop = m.drop + 3;
    h1.fist = 1;
    feet(h1, F0, 0, B0, 0);
    Pose h2 = h1;  // coiled, the lead hand reaching out to aim
    h2.x = -5;
    h2.torso = m.lean - 11;
    h2.head = g.head + 6;
    h2.back_arm = {-20, 132};
    h2.front_arm = {52, 86};
    h2.drop = m.drop + 5;
    h2.hair_swing = 0.4;
    feet(h2, F0, 3, B0, 0);
    Pose h3 = h2;  // uncoiling: the step begins
    h3.x = 5;
    h3.torso = m.lean + 4;
    h3.head = g.head;
    h3.back_arm = {24, 108};
    h3.front_arm = {38, 100};
    h3.drop = m.drop + 4;
    h3.hair_swing = 0;
    feet(h3, F0 + 0.3 * (F1 - F0), 8, B0, 0);
    Pose h4 = smeared(h3, s, 0.4, 0.3);
    h4.front_arm = {14, 122};
    feet(h4, F0 + 0.7 * (F1 - F0), 5, B0 + 0.15 * (B1 - B0), 0);
    Pose h5 = smeared(h3, s, 0.68, 0.7);
    h5.front_arm = {6, 126};
    feet(h5, F1, 0, B0 + 0.5 * (B1 - B0), 0);
    Pose h6 = smeared(h3, s, 0.88, 1.0);
    h6.back_arm = {90, 8};
    h6.front_arm = {2, 127};
    feet(h6, F1, 0, B0 + 0.85 * (B1 - B0), 0);
    AnimPoses a = played("h_punch", {g, h2, h5, s}, 48);
    a.strike_pose = index_of(a, s);
    a.strike_limb = 1;
    return a;
}

// high_kick: a sink, a skip step of the back foot up to the front one,
// the knee drawn up and held, then the leg snaps out at head height
AnimPoses high_kick_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& g = k.g;
    const double F0 = k.F0;
    const double B0 = k.B0;
    Pose s = g;
    s.torso = -28;
    s.head = 7;
    s.x = 40;
    s.front_leg = free_leg(100 + 6 * m.kick, 0, 158);
    s.back_leg = planted(-10);
    s.front_arm = {62, 40};
    s.back_arm = {-38, 45};
    s.drop = m.drop - 2;
    s.effect = FX_KICK_ARC;
    s.effect_t = 1.0;
    const double S1 = s.x - 10;  // where the supporting foot ends
    Pose k1 = g;  // sink and lean back
    k1.torso = m.lean - 4;
    k1.drop = m.drop + 4;
    k1.head = g.head + 3;
    k1.front_arm = {g.front_arm.shoulder + 6, g.front_arm.elbow - 6};
    feet(k1, F0, 0, B0, 0);
    Pose k2 = k1;  // the back foot comes up off the floor
    k2.x = 3;
    k2.torso = m.lean - 6;
    feet(k2, F0, 0, B0 + 10, 6);
    Pose k3 = k2;  // and skips up behind the front one
    k3.x = 8;
    k3.drop = m.drop + 1;
    feet(k3, F0, 0, F0 - 16, 9);
    Pose k4 = k3;  // lands; the front heel rises
    k4.x = 13;
    k4.torso = m.lean - 8;
    k4.drop = m.drop;
    feet(k4, F0 + 2, 5, F0 - 6, 0);
    Pose k5 = k4;  // the front knee starts up
    k5.x = 16;
    k5.torso = m.lean - 10;
    k5.back_leg = planted(F0 - 6 - k5.x);
    k5.front_leg = free_leg(30, 60, 55);
    k5.front_arm = {48, 80};
    k5.back_arm = {0, 90};
    Pose k6 = k5;
    k6.x = 19;
    k6.torso = -2;
    k6.drop = m.drop - 2;
    k6.back_leg = planted(F0 - 4 - k6.x);
    k6.front_leg = free_leg(62, 100, 60);
    k6.front_arm = {54, 66};
    k6.back_arm = {-12, 80};
    Pose k7 = k6;  // the chamber: knee high, foot tucked
    k7.x = 23;
    k7.torso = -8;
    k7.back_leg = planted(F0 - 2 - k7.x);
    k7.front_leg = free_leg(88 * m.kick, 118, 68);
    k7.front_arm = {58, 56};
    k7.back_arm = {-24, 70};
    k7.hair_swing = 0.3;
    Pose k8 = k7;  // the hips turn over
    k8.x = 26;
    k8.torso = -13;
    k8.back_leg = planted(F0 - k8.x);
    k8.front_leg = free_leg(96 * m.kick, 100, 90);
    Pose k9 = k8;
    k9.x = 29;
    k9.torso = -17;
    k9.back_leg = planted(F0 + 3 - k9.x);
    k9.front_leg = free_leg(99 * m.kick, 72, 110);
    k9.front_arm = {60, 48};
    k9.back_arm = {-30, 58};
    k9.effect = FX_KICK_ARC;
    k9.effect_t = 0.15;
    Pose k10 = k9;
    k10.x = 33;
    k10.torso = -21;
    k10.back_leg = planted(F0 + 8 - k10.x);
    k10.front_leg = free_leg(101 * m.kick, 42, 130);
    k10.effect_t = 0.45;
    Pose k11 = k10;
    k11.x = 37;
    k11.torso = -25;
    k11.head = 5;
    k11.back_leg = planted(S1 - k11.x);
    k11.front_leg = free_leg(100 + 3 * m.kick, 16, 148);
    k11.front_arm = {62, 42};
    k11.back_arm = {-35, 48};
    k11.effect_t = 0.75;
    AnimPoses a = played("high_kick", {g, k4, k7, k9, k11, s}, 32);
    a.strike_pose = index_of(a, s);
    a.strike_limb = 2;
    return a;
}

AnimPoses crouch_move(const Moves& k) {
    const Manner& m = k.m;
    AnimPoses a{"crouch", {}, {0, 1}, 110};
    add(a, crouch_pose(m, 0));
    add(a, crouch_pose(m, 1));
    return a;
}

// crouch_kick: a sink onto the back leg, the knee drawn in, then a sweep low out front
AnimPoses crouch_kick_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose c = crouch_pose(m, 0);
    Pose s = c;
    s.x = 9;
    s.torso = 34;
    s.drop = 38;
    s.back_leg = planted(-14, 0, 70);
    s.front_leg = free_leg(91, 0, 92);
    s.effect = FX_KICK_ARC;
    s.effect_t = 1.0;
    Pose c1 = c;
    c1.torso = 26;
    c1.drop = 37;
    c1.head = -14;
    c1.back_leg = planted(-16, 0, 70);
    c1.front_leg = free_leg(40, 64, 72);
    Pose c2 = c1;
    c2.torso = 30;
    c2.drop = 38;
    c2.back_leg = planted(-14, 0, 70);
    c2.front_leg = free_leg(68, 96, 80);
    Pose c3 = c2;
    c3.x = 4;
    c3.front_leg = free_leg(82, 48, 92);
    c3.effect = FX_KICK_ARC;
    c3.effect_t = 0.3;
    Pose c4 = c3;
    c4.x = 7;
    c4.torso = 33;
    c4.front_leg = free_leg(89, 16, 93);
    c4.effect_t = 0.65;
    AnimPoses ck = played("crouch_kick", {c, c2, c4, s}, 48);
    ck.strike_pose = index_of(ck, s);
    ck.strike_limb = 2;
    return ck;
}

// crouch_punch: the fist pulled back to the hip, then a low lunge
// driving it into the body below the ribs
AnimPoses crouch_punch_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose c = crouch_pose(m, 0);
    Pose sp = c;
    sp.x = 26;
    sp.torso = 44;
    sp.head = -26;
    sp.front_arm = {82, 2};
    sp.back_arm = {10, 120};
    sp.front_leg = planted(40 * m.stance);
    sp.back_leg = planted(-28 * m.stance, 0, 70);
    sp.fist = 1;
    sp.effect = FX_PUNCH_LINES;
    sp.effect_t = 1.0;
    Pose p1 = c;
    p1.torso = 20;
    p1.x = -2;
    p1.drop = 36;
    p1.front_arm = {12, 120};
    p1.fist = 1;
    p1.front_leg = planted(24 * m.stance + 2);
    p1.back_leg = planted(-20 * m.stance + 2, 0, 70);
    Pose p2 = p1;
    p2.torso = 27;
    p2.x = 4;
    p2.front_arm = {52, 72};
    p2.front_leg = planted(24 * m.stance + 6, 5, 80);
    p2.back_leg = planted(-20 * m.stance - 4, 0, 70);
    Pose p3 = smeared(p2, sp, 0.45, 0.45);
    p3.front_leg = planted(32 * m.stance, 4, 82);
    Pose p4 = smeared(p2, sp, 0.8, 0.9);
    p4.front_arm = {80, 12};
    AnimPoses cp = played("crouch_punch", {c, p2, p4, sp}, 48);
    cp.strike_pose = index_of(cp, sp);
    return cp;
}

// jump1: rising; stretched off the ground, the knees coming up, and
// tucked tight at the top (it loops while the jump rises)
AnimPoses jump1_move(const Moves& k) {
    const Pose& tuck = k.tuck;
    const Pose& top = k.top;
    Pose rise = airborne(-6);
    rise.torso = 4;
    rise.head = -6;
    rise.front_leg = free_leg(-4, 14, 30);
    rise.back_leg = free_leg(-18, 24, 22);
    rise.front_arm = {120, 40};
    rise.back_arm = {100, 50};
    rise.hair_swing = -1;
    Pose early = blend(rise, tuck, 0.3);
    early.hair_swing = -0.9;
    Pose mid = blend(rise, tuck, 0.65);
    mid.hair_swing = -0.8;
    return played("jump1", {tuck, rise, early, mid, tuck, top}, 130);
}

// jump2: falling; the tuck opens and the legs reach down for the landing
AnimPoses jump2_move(const Moves& k) {
    const Pose& top = k.top;
    Pose open = airborne(-8);
    open.torso = 8;
    open.head = -6;
    open.front_leg = free_leg(24, 28, 70);
    open.back_leg = free_leg(-8, 32, 50);
    open.front_arm = {62, 55};
    open.back_arm = {30, 75};
    open.hair_swing = 0.8;
    Pose untuck = blend(top, open, 0.45);
    untuck.hair_swing = 0.4;
    Pose land = open;
    land.torso = 6;
    land.front_leg = free_leg(14, 22, 80);
    land.back_leg = free_leg(-10, 26, 66);
    land.front_arm = {70, 45};
    land.back_arm = {44, 60};
    land.hair_swing = 1;
    return played("jump2", {land, untuck, open}, 120);
}

// jump_kick: a flying side kick held at full stretch through the jump. It
// keeps its two entries, the last the one that counts: the running jump
// kick turns into the falling jump at the top of its arc, so a kick that
// needed more entries to reach its last would never count on the way up.
AnimPoses jump_kick_move(const Moves& k) {
    const Pose& tuck = k.tuck;
    Pose full = tuck;
    full.torso = -22;
    full.head = 8;
    full.front_leg = free_leg(97, 0, 140);
    full.back_leg = free_leg(40, 118, 45);
    full.front_arm = {62, 62};
    full.back_arm = {-25, 60};
    full.effect = FX_KICK_ARC;
    full.effect_t = 0.8;
    AnimPoses a = played("jump_kick", {full, full}, 240);
    a.strike_pose = index_of(a, full);
    a.strike_limb = 2;
    return a;
}

// jump_punch: the fist drawn back in the tuck, then a diving punch
AnimPoses jump_punch_move(const Moves& k) {
    const Pose& tuck = k.tuck;
    Pose pf = tuck;
    pf.torso = 22;
    pf.front_arm = {80, 4};
    pf.back_arm = {10, 120};
    pf.fist = 1;
    pf.effect = FX_PUNCH_LINES;
    pf.effect_t = 0.8;
    Pose wind = tuck;
    wind.torso = 10;
    wind.front_arm = {26, 118};
    wind.back_arm = {30, 100};
    wind.fist = 1;
    Pose dive = smeared(wind, pf, 0.55, 0.6);
    Pose back = blend(pf, tuck, 0.5);
    back.effect = FX_NONE;
    AnimPoses jp = played("jump_punch", {back, wind, dive, pf}, 48);
    jp.strike_pose = index_of(jp, pf);
    return jp;
}

// punched: the head and shoulders snapped back by the blow, a foot lifted,
// recovering toward the guard on the last entry
AnimPoses punched_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& g = k.g;
    const double F0 = k.F0;
    const double B0 = k.B0;
        Pose big = g;
        big.x = -10;
        big.torso = m.lean - 30;
        big.head = -30;
        big.front_arm = {72, 28};
        big.back_arm = {40, 36};
        big.drop = m.drop + 2;
        feet(big, F0 - 8, 6, B0 - 6, 0);
        big.fist = 0;
        big.hair_swing = 1;
        big.effect = FX_HIT_STARS;
        big.effect_t = 0.0;
        Pose recover = blend(big, g, 0.5);
        recover.head = -12;
        feet(recover, F0 - 8, 0, B0 - 6, 0);
        recover.effect = FX_HIT_STARS;
        recover.effect_t = 0.33;
        Pose light = blend(big, g, 0.82);
        feet(light, F0 - 4, 0, B0 - 4, 0);
        light.effect = FX_HIT_STARS;
        light.effect_t = 0.66;
        // once through in 600 ms (the player's punch turns into a fall then),
        // the spark of the blow on the first entry
        big.impact = IMPACT_TAKEN;
        return played("punched", {light, big, recover, light}, 64);
}

AnimPoses falling_move(const Moves& k) {
    const std::vector<Pose>& thrown = k.thrown;
    AnimPoses f = played("falling", {thrown[7], thrown[0], thrown[1], thrown[2], thrown[3], thrown[4], thrown[5],
                                     thrown[6], thrown[7]},
                         50);
    return f;
}

// laying: landed flat, then up onto an elbow, sitting, onto a knee and
// back to the guard; entry 0, shown only when it repeats, sinks back
// down to the floor.
AnimPoses laying_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& lay = k.lay;
    const Pose& slam = k.slam;
    Pose sit = lay;
    sit.x = 12;
    sit.torso = -38;
    sit.head = 14;
    sit.front_leg = free_leg(84, 90, 110);
    sit.back_leg = free_leg(90, 30, 150);
    sit.front_arm = {-40, 20};
    sit.back_arm = {-30, 10};
    sit.hair_swing = 0.4;
    Pose elbow = blend(lay, sit, 0.45);
    elbow.head = 20;
    Pose kneel;  // on one knee, a hand on it
    kneel.x = 4;
    kneel.torso = m.lean + 16;
    kneel.head = -10;
    kneel.front_leg = free_leg(78, 84, 90);
    kneel.back_leg = free_leg(-10, 92, 160);
    kneel.front_arm = {40, 40};
    kneel.back_arm = {20, 70};
    kneel.fist = 0;
    kneel.hair_swing = 0.2;
    Pose rising = crouch_pose(m, 0);
    rising.torso = m.lean + 18;
    rising.head = -12;
    rising.drop = 30;
    rising.front_arm = {46, 70};
    rising.back_arm = {24, 90};
    Pose up = blend(rising, stand_pose(m, 1), 0.55);
    Pose sink = blend(kneel, lay, 0.55);
    sink.torso = -60;
    sink.hair_swing = 0.6;
    // up in seven entries of 80 ms: a fighter stands 500 ms after landing,
    // with the last pose on its way up
    return played("laying", {sink, slam, lay, elbow, sit, kneel, rising, up}, 72);
}

// advfall: thrown, landing, then lying until the knock-down ends (about 1.5 s)
AnimPoses advfall_move(const Moves& k) {
    const std::vector<Pose>& thrown = k.thrown;
    const Pose& lay = k.lay;
    const Pose& slam = k.slam;
    const Pose& stir = k.stir;
    Pose bounce = slam;
    bounce.y = -6;
    bounce.front_leg = free_leg(116, 60, 126);
    AnimPoses a = played("advfall",
                         {lay, thrown[1], thrown[3], thrown[5], thrown[7], slam, bounce, lay, lay, stir, lay, lay, lay,
                          lay, lay},
                         110);
    // the knocked-down box is the lying body: keep it the last pose
    a.poses.erase(a.poses.begin() + index_of(a, lay));
    a.poses.push_back(lay);
    a.sequence.clear();
    for (const Pose& p : {lay, thrown[1], thrown[3], thrown[5], thrown[7], slam, bounce, lay, lay, stir, lay, lay,
                          lay, lay, lay})
        a.sequence.push_back(index_of(a, p));
    return a;
}

// super: gather, spin kick back, spin kick front, burst of energy all around
AnimPoses super_move(const Moves& k) {
    const Manner& m = k.m;
    const Pose& g = k.g;
    AnimPoses a{"super", {}, {0, 1, 2, 3, 4, 5, 6}, 80};
    add(a, g);
    Pose s1 = crouch_pose(m, 0);
    s1.drop = 26;
    s1.torso = 18;
    s1.front_arm = {118, 85};
    s1.back_arm = {100, 95};
    s1.effect = FX_SUPER;
    s1.effect_t = 0.05;
    Pose s2 = g;
    s2.torso = 32;
    s2.head = -20;
    s2.back_leg = free_leg(-96, 0, -50);
    s2.front_leg = planted(6);
    s2.drop = 6;
    s2.front_arm = {100, 10};
    s2.back_arm = {-60, 20};
    s2.fist = 1;
    s2.effect = FX_SUPER;
    s2.effect_t = 0.3;
    s2.hair_swing = 1;
    Pose s3 = g;
    s3.torso = -26;
    s3.x = 6;
    s3.front_leg = free_leg(112, 0, 150);
    s3.back_leg = planted(-8);
    s3.drop = 4;
    s3.front_arm = {-55, 30};
    s3.back_arm = {60, 40};
    s3.fist = 1;
    s3.effect = FX_SUPER;
    s3.effect_t = 0.55;
    s3.hair_swing = -1;
    Pose s4 = g;
    s4.torso = 0;
    s4.head = -4;
    s4.front_leg = planted(24);
    s4.back_leg = planted(-24);
    s4.drop = 12;
    s4.front_arm = {95, 0};
    s4.back_arm = {-95, 0};
    s4.fist = 0;
    s4.effect = FX_SUPER;
    s4.effect_t = 0.8;
    Pose s5 = s4;
    s5.front_arm = {140, 10};
    s5.back_arm = {-140, -10};
    s5.effect_t = 1.0;
    Pose s6 = blend(s4, g, 0.7);
    s6.effect = FX_NONE;
    for (const Pose& p : {s1, s2, s3, s4, s5, s6}) add(a, p);
    return a;
}

enum Who { ALL, NOT_ENEMY, NOT_FIGHTER, HERO_ONLY };

bool has(Who who, Roster roster) {
    switch (who) {
        case ALL: return true;
        case NOT_ENEMY: return roster != Roster::Enemy;
        case NOT_FIGHTER: return roster != Roster::Fighter;
        case HERO_ONLY: return roster == Roster::Hero;
    }
    return false;
}

// Every move, in the order the animation files list them, with who has it.
struct Move {
    const char* name;
    Who who;
    AnimPoses (*build)(const Moves&);
};

constexpr Move MOVES[] = {
    {"stand", ALL, stand_move},
    {"walk", ALL, walk_move},
    {"l_punch", ALL, l_punch_move},
    {"h_punch", NOT_ENEMY, h_punch_move},
    {"high_kick", NOT_ENEMY, high_kick_move},
    {"crouch", NOT_ENEMY, crouch_move},
    {"crouch_kick", NOT_ENEMY, crouch_kick_move},
    {"crouch_punch", NOT_ENEMY, crouch_punch_move},
    {"jump1", NOT_ENEMY, jump1_move},
    {"jump2", NOT_ENEMY, jump2_move},
    {"jump_kick", NOT_ENEMY, jump_kick_move},
    {"jump_punch", NOT_ENEMY, jump_punch_move},
    {"punched", ALL, punched_move},
    {"falling", NOT_ENEMY, falling_move},
    {"laying", NOT_ENEMY, laying_move},
    {"advfall", NOT_FIGHTER, advfall_move},
    {"super", HERO_ONLY, super_move},
};

}  // namespace

std::vector<AnimPoses> animations_for(const Manner& m, Roster roster) {
    const Moves k = moves_for(m, roster);
    std::vector<AnimPoses> out;
    for (const Move& move : MOVES) {
        if (!has(move.who, roster)) continue;
        out.push_back(move.build(k));
        out.back().name = move.name;
    }
    return out;
}

}  // namespace art
