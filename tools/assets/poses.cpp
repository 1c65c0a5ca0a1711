#include "poses.h"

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

Pose walk_pose(const Manner& m, int i, int n) {
    const double phi = 2 * PI * i / n;
    const double stride = 19, lift = 9;
    Pose p = stand_pose(m, 0.3);
    auto foot = [&](double ph, double offset) {
        double ax = offset + stride * std::cos(ph);
        double s = std::sin(ph);
        // planted while it moves back under the body, lifted while it swings forward
        double ay = s < 0 ? lift * -s : 0;
        return planted(ax, ay, s < 0 ? 82 : 90);
    };
    p.front_leg = foot(phi, 4 * m.stance);
    p.back_leg = foot(phi + PI, -4 * m.stance);
    p.drop = m.drop + 1.5 - 2.0 * std::cos(2 * phi);
    p.torso = m.lean + 3;
    p.front_arm.shoulder += 5 * std::sin(phi);
    p.back_arm.shoulder -= 5 * std::sin(phi);
    p.hair_swing = -0.3;
    return p;
}

void add(AnimPoses& a, const Pose& p) { a.poses.push_back(p); }

}  // namespace

std::vector<AnimPoses> animations_for(const Manner& m, Roster roster) {
    std::vector<AnimPoses> out;
    const Pose g = stand_pose(m, 0);

    // stand: breathing; the sequence spends a sixth of its time on its last entry
    {
        AnimPoses a{"stand", {}, {0, 1, 2, 3, 2, 1}, 140};
        const double breath[] = {0, 0.25, 0.75, 1};
        for (double b : breath) add(a, stand_pose(m, b));
        out.push_back(a);
    }
    // walk: two steps per cycle, the feet planted while the body passes over them
    {
        AnimPoses a{"walk", {}, {0, 1, 2, 3, 4, 5}, 85};
        for (int i = 0; i < 6; ++i) add(a, walk_pose(m, i, 6));
        out.push_back(a);
    }
    // l_punch: a lunging jab that reaches full stretch on its last entry
    {
        AnimPoses a{"l_punch", {}, {0, 1, 2, 3}, 70};
        a.strike_pose = 3;
        add(a, g);
        if (m.energy_strike) {
            a.strike_limb = 3;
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
            add(a, p1);
            add(a, p2);
            add(a, p3);
        } else {
            Pose p1 = g;
            p1.torso = m.lean + 6;
            p1.x = 3;
            p1.front_arm = {62, 62};
            p1.fist = 1;
            p1.front_leg = planted(19 * m.stance);
            p1.drop = m.drop + 2;
            Pose p2 = p1;
            p2.torso = m.lean + 17;
            p2.x = 16;
            p2.front_arm = {80, 24};
            p2.front_leg = planted(26 * m.stance);
            p2.back_leg = planted(-26 * m.stance);
            p2.effect = FX_PUNCH_LINES;
            p2.effect_t = 0.3;
            // the front foot steps well in and the back leg stretches behind
            Pose p3 = p2;
            p3.torso = m.lean + 28;
            p3.head = -m.lean - 13;
            p3.x = 32;
            p3.front_arm = {90, 3};
            p3.back_arm = {8, 125};
            p3.front_leg = planted(34 * m.stance);
            p3.back_leg = planted(-34 * m.stance);
            p3.drop = m.drop + 10;
            p3.effect_t = 1.0;
            add(a, p1);
            add(a, p2);
            add(a, p3);
        }
        out.push_back(a);
    }
    if (roster != Roster::Enemy) {
        // h_punch: wind back, then a straight cross with the far arm and a deep lunge
        AnimPoses a{"h_punch", {}, {0, 1, 2, 3, 4}, 80};
        a.strike_pose = 4;
        a.strike_limb = 1;
        add(a, g);
        Pose h1 = g;
        h1.torso = m.lean - 7;
        h1.back_arm = {-12, 125};
        h1.front_arm = {42, 100};
        h1.drop = m.drop + 3;
        h1.fist = 1;
        Pose h2 = h1;
        h2.torso = m.lean + 8;
        h2.x = 6;
        h2.back_arm = {48, 75};
        Pose h3 = h2;
        h3.torso = m.lean + 25;
        h3.x = 22;
        h3.back_arm = {80, 22};
        h3.front_arm = {12, 120};
        h3.front_leg = planted(30 * m.stance);
        h3.back_leg = planted(-26 * m.stance);
        h3.effect = FX_PUNCH_LINES;
        h3.effect_t = 0.4;
        Pose h4 = h3;
        h4.torso = m.lean + 36;
        h4.head = -m.lean - 17;
        h4.x = 34;
        h4.back_arm = {91, 2};
        h4.front_arm = {0, 128};
        h4.front_leg = planted(38 * m.stance);
        h4.back_leg = planted(-32 * m.stance);
        h4.drop = m.drop + 13;
        h4.effect_t = 1.0;
        for (const Pose& p : {h1, h2, h3, h4}) add(a, p);
        out.push_back(a);
    }
    if (roster != Roster::Enemy) {
        // high_kick: knee up, then the front leg snaps out at head height
        AnimPoses a{"high_kick", {}, {0, 1, 2, 3, 4}, 85};
        a.strike_pose = 4;
        a.strike_limb = 2;
        add(a, g);
        Pose k1 = g;
        k1.torso = m.lean - 6;
        k1.x = 4;
        k1.back_leg = planted(-12);
        k1.drop = m.drop - 2;
        k1.front_leg = free_leg(62, 100, 60);
        Pose k2 = k1;
        k2.torso = -8;
        k2.x = 8;
        k2.front_leg = free_leg(88 * m.kick, 62, 75);
        k2.back_leg = planted(-10);
        Pose k3 = k2;
        k3.torso = -18;
        k3.x = 24;
        k3.front_leg = free_leg(100 * m.kick, 24, 120);
        k3.front_arm = {50, 60};
        k3.back_arm = {-20, 60};
        k3.effect = FX_KICK_ARC;
        k3.effect_t = 0.4;
        Pose k4 = k3;
        k4.torso = -28;
        k4.head = 7;
        k4.x = 40;
        k4.front_leg = free_leg(100 + 6 * m.kick, 0, 158);
        k4.back_leg = planted(-10);
        k4.front_arm = {62, 40};
        k4.back_arm = {-38, 45};
        k4.effect_t = 1.0;
        for (const Pose& p : {k1, k2, k3, k4}) add(a, p);
        out.push_back(a);
    }
    if (roster != Roster::Enemy) {
        AnimPoses a{"crouch", {}, {0, 1}, 110};
        add(a, crouch_pose(m, 0));
        add(a, crouch_pose(m, 1));
        out.push_back(a);

        const Pose c = crouch_pose(m, 0);
        AnimPoses ck{"crouch_kick", {}, {0, 1, 2, 3}, 75};
        ck.strike_pose = 3;
        ck.strike_limb = 2;
        add(ck, c);
        Pose c1 = c;
        c1.torso = 30;
        c1.drop = 38;
        c1.back_leg = planted(-14, 0, 70);
        c1.front_leg = free_leg(68, 70, 80);
        Pose c2 = c1;
        c2.x = 5;
        c2.front_leg = free_leg(84, 25, 95);
        c2.effect = FX_KICK_ARC;
        c2.effect_t = 0.3;
        Pose c3 = c2;
        c3.x = 9;
        c3.torso = 34;
        c3.front_leg = free_leg(91, 0, 92);
        c3.effect_t = 1.0;
        for (const Pose& p : {c1, c2, c3}) add(ck, p);
        out.push_back(ck);

        AnimPoses cp{"crouch_punch", {}, {0, 1, 2, 3}, 75};
        cp.strike_pose = 3;
        add(cp, c);
        Pose p1 = c;
        p1.torso = 28;
        p1.x = 3;
        p1.front_arm = {62, 60};
        p1.fist = 1;
        Pose p2 = p1;
        p2.x = 12;
        p2.torso = 34;
        p2.front_arm = {76, 24};
        p2.front_leg = planted(30 * m.stance);
        p2.effect = FX_PUNCH_LINES;
        p2.effect_t = 0.3;
        // a low lunge, the fist driven into the body below the ribs
        Pose p3 = p2;
        p3.x = 26;
        p3.torso = 44;
        p3.head = -26;
        p3.front_arm = {82, 2};
        p3.back_arm = {10, 120};
        p3.front_leg = planted(40 * m.stance);
        p3.back_leg = planted(-28 * m.stance, 0, 70);
        p3.effect_t = 1.0;
        for (const Pose& p : {p1, p2, p3}) add(cp, p);
        out.push_back(cp);
    }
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
    if (roster != Roster::Enemy) {
        // jump1: rising; stretched off the ground, then tucked (it loops while the jump rises)
        AnimPoses a{"jump1", {}, {0, 1, 2, 0, 0, 0}, 130};
        Pose rise = airborne(-6);
        rise.torso = 4;
        rise.head = -6;
        rise.front_leg = free_leg(-4, 14, 30);
        rise.back_leg = free_leg(-18, 24, 22);
        rise.front_arm = {120, 40};
        rise.back_arm = {100, 50};
        rise.hair_swing = -1;
        Pose mid = blend(rise, tuck, 0.55);
        mid.hair_swing = -0.8;
        add(a, tuck);
        add(a, rise);
        add(a, mid);
        out.push_back(a);

        // jump2: falling; the legs open toward the landing
        AnimPoses d{"jump2", {}, {0, 1, 0}, 120};
        Pose open = airborne(-8);
        open.torso = 8;
        open.head = -6;
        open.front_leg = free_leg(24, 28, 70);
        open.back_leg = free_leg(-8, 32, 50);
        open.front_arm = {62, 55};
        open.back_arm = {30, 75};
        open.hair_swing = 0.8;
        Pose untuck = blend(tuck, open, 0.5);
        untuck.hair_swing = 0.4;
        add(d, open);
        add(d, untuck);
        out.push_back(d);

        // jump_kick: a flying side kick, full stretch on its last entry
        AnimPoses k{"jump_kick", {}, {0, 1}, 240};
        k.strike_pose = 1;
        k.strike_limb = 2;
        Pose chamber = tuck;
        chamber.torso = -4;
        chamber.front_leg = free_leg(80, 112, 80);
        Pose full = tuck;
        full.torso = -22;
        full.head = 8;
        full.front_leg = free_leg(97, 0, 140);
        full.back_leg = free_leg(40, 118, 45);
        full.front_arm = {62, 62};
        full.back_arm = {-25, 60};
        full.effect = FX_KICK_ARC;
        full.effect_t = 0.8;
        add(k, chamber);
        add(k, full);
        out.push_back(k);

        // jump_punch: a diving punch from the tuck
        AnimPoses jp{"jump_punch", {}, {0, 1}, 200};
        jp.strike_pose = 1;
        Pose pc = tuck;
        pc.front_arm = {70, 70};
        pc.fist = 1;
        Pose pf = tuck;
        pf.torso = 22;
        pf.front_arm = {80, 4};
        pf.back_arm = {10, 120};
        pf.fist = 1;
        pf.effect = FX_PUNCH_LINES;
        pf.effect_t = 0.8;
        add(jp, pc);
        add(jp, pf);
        out.push_back(jp);
    }
    // punched: snapped back by the blow, recovering on the last entry
    {
        AnimPoses a{"punched", {}, {0, 1, 2}, 115};
        Pose big = g;
        big.x = -9;
        big.torso = m.lean - 24;
        big.head = -20;
        big.front_arm = {58, 35};
        big.back_arm = {28, 50};
        big.front_leg = planted(20 * m.stance);
        big.back_leg = planted(-27 * m.stance);
        big.drop = m.drop + 3;
        big.fist = 0;
        big.hair_swing = 1;
        big.effect = FX_HIT_STARS;
        big.effect_t = 0.0;
        Pose midp = blend(big, g, 0.45);
        midp.effect = FX_HIT_STARS;
        midp.effect_t = 0.33;
        Pose light = blend(big, g, 0.8);
        light.effect = FX_HIT_STARS;
        light.effect_t = 0.66;
        add(a, light);
        add(a, big);
        add(a, midp);
        out.push_back(a);
    }
    // Thrown backwards through the air, nearly flat by the third pose.
    Pose fa = airborne(-12);
    fa.x = 2;
    fa.torso = -45;
    fa.head = -15;
    fa.front_leg = free_leg(38, 34, 80);
    fa.back_leg = free_leg(16, 44, 60);
    fa.front_arm = {100, 30};
    fa.back_arm = {80, 45};
    fa.fist = 0;
    fa.hair_swing = 1;
    Pose fb = fa;
    fb.x = 12;
    fb.torso = -68;
    fb.head = -10;
    fb.front_leg = free_leg(62, 34, 100);
    fb.back_leg = free_leg(42, 44, 90);
    fb.front_arm = {110, 20};
    fb.back_arm = {92, 35};
    Pose fc = fb;
    fc.x = 22;
    fc.y = -2;
    fc.torso = -86;
    fc.head = -4;
    fc.front_leg = free_leg(80, 22, 125);
    fc.back_leg = free_leg(68, 32, 115);
    fc.front_arm = {120, 15};
    fc.back_arm = {100, 25};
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
    if (roster != Roster::Enemy) {
        AnimPoses a{"falling", {}, {2, 0, 1}, 150};
        add(a, fa);
        add(a, fb);
        add(a, fc);
        out.push_back(a);

        AnimPoses l{"laying", {}, {1, 0, 0, 1}, 250};
        Pose stir = lay;
        stir.head = 18;
        stir.front_leg = free_leg(64, 58, 150);
        add(l, lay);
        add(l, stir);
        out.push_back(l);
    }
    if (roster != Roster::Fighter) {
        // advfall: thrown, landing, then lying until the knock-down ends (about 1.5 s)
        AnimPoses a{"advfall", {}, {3, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3}, 150};
        Pose a1 = fa;
        a1.y = -18;
        Pose a2 = fb;
        a2.y = -16;
        Pose a3 = fc;
        a3.y = -4;
        add(a, a1);
        add(a, a2);
        add(a, a3);
        add(a, lay);
        out.push_back(a);
    }
    if (roster == Roster::Hero) {
        // super: gather, spin kick back, spin kick front, burst of energy all around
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
        out.push_back(a);
    }
    return out;
}

}  // namespace art
