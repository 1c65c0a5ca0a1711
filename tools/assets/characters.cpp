#include "characters.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

Build lean_build() { return Build{}; }

Build stocky_build() {
    Build b;
    b.head_rx = 11.5;
    b.torso = 46;
    b.chest = 17;
    b.waist = 13.5;
    b.hips = 14;
    b.upper_arm = 28;
    b.forearm = 27;
    b.arm_r = 7.6;
    b.wrist_r = 4.8;
    b.hand_r = 7.2;
    b.thigh = 36;
    b.shin = 35;
    b.leg_r = 9.6;
    b.knee_r = 7;
    b.ankle_r = 4.9;
    return b;
}

Build armoured_build() {
    Build b;
    b.head_rx = 11.5;
    b.head_ry = 12.5;
    b.torso = 54;
    b.chest = 20;
    b.waist = 16;
    b.hips = 16;
    b.shoulder_drop = 7;
    b.upper_arm = 31;
    b.forearm = 30;
    b.arm_r = 8.8;
    b.wrist_r = 6;
    b.hand_r = 8.2;
    b.thigh = 40;
    b.shin = 39;
    b.leg_r = 11;
    b.knee_r = 8.5;
    b.ankle_r = 6;
    b.foot = 19;
    b.foot_h = 7;
    b.depth = 4.5;
    return b;
}

Build heavy_build() {
    Build b;
    b.head_rx = 12;
    b.head_ry = 13;
    b.torso = 50;
    b.chest = 20;
    b.waist = 22;
    b.hips = 16;
    b.upper_arm = 29;
    b.forearm = 27;
    b.arm_r = 8.8;
    b.wrist_r = 5.8;
    b.hand_r = 8;
    b.thigh = 37;
    b.shin = 36;
    b.leg_r = 11;
    b.knee_r = 8;
    b.ankle_r = 5.5;
    b.foot = 18;
    b.depth = 4.2;
    return b;
}

Build slim_female_build() {
    Build b;
    b.female = true;
    b.head_rx = 10.5;
    b.head_ry = 12.5;
    b.torso = 44;
    b.chest = 13;
    b.waist = 9.5;
    b.hips = 13;
    b.shoulder_drop = 6;
    b.upper_arm = 27;
    b.forearm = 26;
    b.arm_r = 5.6;
    b.wrist_r = 3.6;
    b.hand_r = 5.8;
    b.thigh = 38;
    b.shin = 37;
    b.leg_r = 8.2;
    b.knee_r = 5.6;
    b.ankle_r = 3.8;
    b.foot = 15;
    b.foot_h = 5.5;
    b.depth = 3;
    return b;
}

Build tall_build() {
    Build b;
    b.head_rx = 10.5;
    b.head_ry = 12.5;
    b.torso = 50;
    b.chest = 14;
    b.waist = 11;
    b.hips = 12;
    b.upper_arm = 30;
    b.forearm = 29;
    b.arm_r = 6.2;
    b.wrist_r = 4.3;
    b.hand_r = 6.2;
    b.thigh = 41;
    b.shin = 40;
    b.leg_r = 8;
    b.knee_r = 6;
    b.ankle_r = 4.2;
    return b;
}

// Ways of moving. Characters that share a hits file share their manner too, so
// their boxes fit every one of them.
const Manner KUNG_FU{1.15, 11, 6, 6, 0, 1.05, false};
const Manner KARATE{1.0, 9, 9, 0, 1, 1.0, false};
const Manner BRUISER{1.3, 10, 5, -6, 1, 0.95, false};
const Manner BOXER{1.2, 9, 12, 12, 1, 0.85, false};
const Manner NIMBLE{0.9, 8, 6, 14, 1, 1.1, false};
const Manner CHANNELER{0.95, 7, 4, 4, 0, 1.0, true};

std::vector<Character> make_characters() {
    std::vector<Character> all;
    {
        Character c{"ming", "Ming_Hits.txt", true, Roster::Hero, lean_build(), {}, KUNG_FU, {0, 0, 0}, {}};
        Style& s = c.style;
        s.outline = {46, 22, 30};
        s.skin = {238, 192, 150};
        s.hair = {40, 28, 38};
        s.hair_style = Hair::TopKnot;
        s.top = Top::Tunic;
        s.top_main = {200, 44, 40};
        s.top_trim = {240, 190, 72};
        s.belt = {240, 190, 72};
        s.sash_tails = true;
        s.pants = {44, 46, 84};
        s.baggy = 1.18;
        s.boots = {60, 44, 52};
        s.boot = 0.22;
        s.wraps = true;
        s.wrap_colour = {232, 226, 208};
        s.energy = {255, 160, 40};
        s.energy_core = {255, 240, 180};
        all.push_back(c);
    }
    {
        Character c{"kazo", "Kazo_Hits.txt", true, Roster::Hero, stocky_build(), {}, KARATE, {255, 0, 255}, {}};
        Style& s = c.style;
        s.outline = {28, 26, 52};
        s.skin = {226, 176, 132};
        s.hair = {96, 60, 36};
        s.hair_style = Hair::Spiky;
        s.top = Top::Gi;
        s.top_main = {54, 74, 156};
        s.top_trim = {96, 118, 196};
        s.sleeve = 1.45;
        s.belt = {44, 34, 40};
        s.sash_tails = true;
        s.pants = {54, 74, 156};
        s.baggy = 1.22;
        s.boots = s.skin;
        s.boot = 0;
        s.headband = true;
        s.headband_colour = {206, 36, 40};
        s.energy = {100, 190, 255};
        s.energy_core = {226, 248, 255};
        all.push_back(c);
    }
    {
        Character c{"mw", "mw_Hits.txt", true, Roster::Fighter, armoured_build(), {}, BRUISER, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {30, 32, 44};
        s.skin = {200, 170, 150};
        s.hair_style = Hair::Helmet;
        s.top = Top::Armour;
        s.top_main = {150, 160, 176};
        s.top_trim = {206, 160, 64};
        s.sleeve = 1;
        s.gloves = {128, 138, 156};
        s.has_gloves = true;
        s.belt = {112, 80, 50};
        s.pants = {78, 82, 98};
        s.boots = {140, 150, 166};
        s.boot = 0.78;
        s.visor = {80, 226, 255};
        s.skirt = 17;
        s.skirt_colour = {150, 34, 44};
        all.push_back(c);
    }
    {
        Character c{"brian", "Brian_Hits.txt", true, Roster::Enemy, heavy_build(), {}, BOXER, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {40, 26, 22};
        s.skin = {226, 168, 128};
        s.hair = {152, 78, 40};
        s.hair_style = Hair::Bald;
        s.beard = true;
        s.top = Top::Jacket;
        s.top_main = {112, 70, 44};
        s.undershirt = {206, 204, 198};
        s.sleeve = 2;
        s.belt = {52, 38, 32};
        s.pants = {60, 86, 144};
        s.boots = {74, 52, 40};
        s.boot = 0.32;
        all.push_back(c);
    }
    {
        Character c{"punk", "Kazo_Hits.txt", false, Roster::Enemy, stocky_build(), {}, KARATE, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {34, 24, 40};
        s.skin = {238, 204, 182};
        s.hair = {70, 210, 86};
        s.hair_style = Hair::Mohawk;
        s.top = Top::Vest;
        s.top_main = {72, 42, 86};
        s.top_trim = {196, 196, 206};
        s.belt = {196, 196, 206};
        s.pants = {150, 168, 196};  // acid-washed denim: red trousers vanished on the hotel's carpet
        s.baggy = 1.05;
        s.boots = {48, 40, 50};
        s.boot = 0.62;
        s.wraps = true;
        s.wrap_colour = {196, 196, 206};
        all.push_back(c);
    }
    {
        Character c{"mary", "Mary_Hits.txt", true, Roster::Enemy, slim_female_build(), {}, NIMBLE, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {44, 30, 26};
        s.skin = {240, 198, 164};
        s.hair = {176, 62, 38};
        s.hair_style = Hair::Ponytail;
        s.top = Top::Dress;
        s.top_main = {62, 142, 72};
        s.top_trim = {226, 204, 112};
        s.skirt = 21;
        s.skirt_colour = {62, 142, 72};
        s.belt = {124, 84, 44};
        s.pants = {112, 76, 52};
        s.baggy = 0.95;
        s.boots = {92, 58, 38};
        s.boot = 0.58;
        all.push_back(c);
    }
    {
        Character c{"saori", "Mary_Hits.txt", false, Roster::Enemy, slim_female_build(), {}, NIMBLE, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {36, 24, 46};
        s.skin = {242, 210, 184};
        s.hair = {44, 32, 56};
        s.hair_style = Hair::LongStraight;
        s.top = Top::Wrap;
        s.top_main = {106, 52, 146};
        s.top_trim = {208, 52, 74};
        s.sleeve = 1.2;
        s.belt = {208, 52, 74};
        s.sash_tails = true;
        s.pants = {66, 38, 96};
        s.baggy = 1.1;
        s.boots = {52, 32, 62};
        s.boot = 0.5;
        s.wraps = true;
        s.wrap_colour = {156, 146, 170};
        all.push_back(c);
    }
    {
        Character c{"kyle", "Kyle_Hits.txt", true, Roster::Enemy, tall_build(), {}, CHANNELER, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {22, 40, 48};
        s.skin = {236, 196, 160};
        s.hair = {222, 180, 86};
        s.hair_style = Hair::Crew;
        s.top = Top::Jumpsuit;
        s.top_main = {40, 128, 150};
        s.top_trim = {222, 226, 232};
        s.sleeve = 2;
        s.gloves = {216, 222, 230};
        s.has_gloves = true;
        s.belt = {56, 64, 80};
        s.pants = {40, 128, 150};
        s.boots = {200, 206, 216};
        s.boot = 0.5;
        s.energy = {80, 224, 255};
        s.energy_core = {222, 252, 250};
        all.push_back(c);
    }
    {
        Character c{"myra", "Mary_Hits.txt", false, Roster::Enemy, slim_female_build(), {}, NIMBLE, {255, 255, 255}, {}};
        Style& s = c.style;
        s.outline = {34, 28, 58};
        s.skin = {226, 186, 160};
        s.hair = {224, 216, 238};
        s.hair_style = Hair::Bob;
        s.top = Top::Bodysuit;
        s.top_main = {150, 140, 196};
        s.top_trim = {88, 66, 158};
        s.sleeve = 2;
        s.belt = {88, 66, 158};
        s.pants = {150, 140, 196};
        s.boots = {88, 60, 150};
        s.boot = 0.72;
        s.energy = {255, 96, 196};
        all.push_back(c);
    }
    // Second colour sets of the three fighters, for the opponent of a mirror
    // match: the same figure, build, way of moving, key and hits file, in
    // other clothes.
    auto alternate = [&all](const std::string& of) {
        Character c = *std::find_if(all.begin(), all.end(), [&](const Character& x) { return x.name == of; });
        c.name = of + "_alt";
        c.owns_hits = false;
        return c;
    };
    {
        Character c = alternate("ming");  // jade and silver
        Style& s = c.style;
        s.top_main = {30, 132, 112};
        s.top_trim = {222, 226, 232};
        s.belt = {222, 226, 232};
        s.pants = {58, 46, 66};
        s.boots = {88, 50, 56};
        s.wrap_colour = {250, 214, 120};
        s.energy = {90, 240, 180};
        s.energy_core = {226, 255, 240};
        all.push_back(c);
    }
    {
        Character c = alternate("kazo");  // a crimson gi and a white headband
        Style& s = c.style;
        s.top_main = {164, 38, 40};
        s.top_trim = {212, 92, 84};
        s.pants = {164, 38, 40};
        s.belt = {36, 30, 34};
        s.headband_colour = {236, 232, 222};
        s.hair = {60, 40, 34};
        s.energy = {255, 150, 60};
        s.energy_core = {255, 240, 200};
        all.push_back(c);
    }
    {
        Character c = alternate("mw");  // blackened steel, copper trim and a blue tabard
        Style& s = c.style;
        s.top_main = {92, 98, 116};
        s.top_trim = {214, 120, 70};
        s.gloves = {76, 82, 98};
        s.pants = {52, 54, 70};
        s.boots = {96, 102, 120};
        s.belt = {70, 50, 40};
        s.skirt_colour = {40, 76, 156};
        s.visor = {255, 110, 80};
        all.push_back(c);
    }
    // The bosses: each in colours of its own, with the champion's sash and
    // medallion as the mark of its rank, on the figure, hits, key and timing of
    // the set the level's roster gives it. A boss plays only what an enemy plays.
    auto boss = [&all](const std::string& of, const std::string& name) {
        Character c = *std::find_if(all.begin(), all.end(), [&](const Character& x) { return x.name == of; });
        c.name = "boss_" + name;
        c.owns_hits = false;
        c.only = {"stand", "walk", "l_punch", "punched", "advfall"};
        c.style.rank = true;
        return c;
    };
    {
        Character c = boss("kazo", "jubei");  // a black gi and a crimson headband
        Style& s = c.style;
        s.top_main = {50, 48, 60};
        s.top_trim = {120, 116, 136};
        s.pants = {50, 48, 60};
        s.belt = {28, 26, 34};
        s.headband_colour = {196, 32, 40};
        s.hair = {34, 26, 30};
        all.push_back(c);
    }
    {
        Character c = boss("kazo", "natsuo");  // an undyed gi and a navy headband
        Style& s = c.style;
        s.top_main = {222, 216, 200};
        s.top_trim = {168, 160, 142};
        s.pants = {222, 216, 200};
        s.belt = {40, 34, 40};
        s.headband_colour = {40, 62, 150};
        s.hair = {128, 84, 50};
        all.push_back(c);
    }
    {
        Character c = boss("saori", "saori");  // crimson and black
        Style& s = c.style;
        s.top_main = {156, 30, 46};
        s.top_trim = {40, 26, 36};
        s.belt = {40, 26, 36};
        s.pants = {44, 26, 40};
        s.boots = {30, 22, 30};
        s.wrap_colour = {200, 180, 150};
        s.hair = {26, 20, 30};
        all.push_back(c);
    }
    {
        Character c = boss("punk", "derick");  // black leather and a red crest
        Style& s = c.style;
        s.top_main = {46, 40, 48};
        s.top_trim = {206, 70, 56};
        s.belt = {206, 70, 56};
        s.hair = {222, 52, 42};
        s.pants = {52, 62, 92};
        s.boots = {30, 26, 34};
        s.wrap_colour = {206, 70, 56};
        all.push_back(c);
    }
    {
        Character c = boss("myra", "myra");  // deep violet and rose
        Style& s = c.style;
        s.top_main = {66, 44, 118};
        s.top_trim = {214, 78, 150};
        s.belt = {214, 78, 150};
        s.pants = {66, 44, 118};
        s.boots = {40, 28, 66};
        s.hair = {246, 206, 124};
        all.push_back(c);
    }
    {
        Character c = boss("kyle", "kyle");  // crimson and white
        Style& s = c.style;
        s.top_main = {168, 40, 48};
        s.top_trim = {234, 228, 218};
        s.pants = {168, 40, 48};
        s.belt = {60, 34, 40};
        s.energy = {255, 130, 80};
        s.energy_core = {255, 236, 210};
        all.push_back(c);
    }
    {
        Character c = boss("kyle", "leon");  // black with brass
        Style& s = c.style;
        s.top_main = {44, 46, 60};
        s.top_trim = {206, 160, 70};
        s.pants = {44, 46, 60};
        s.gloves = {196, 150, 66};
        s.boots = {196, 150, 66};
        s.belt = {26, 26, 34};
        s.hair = {76, 52, 40};
        s.energy = {255, 200, 90};
        s.energy_core = {255, 246, 214};
        all.push_back(c);
    }
    return all;
}

Bounds union_core(const Character& c, const std::vector<Pose>& poses, double bx) {
    Bounds r;
    for (const Pose& p : poses) r.add(core_bounds(c.build, place(c.build, p, bx)));
    return r;
}

Bounds union_figure(const Character& c, const std::vector<Pose>& poses, double bx) {
    Bounds r;
    for (const Pose& p : poses) r.add(figure_bounds(c.build, place(c.build, p, bx)));
    return r;
}

const AnimPoses* find(const std::vector<AnimPoses>& anims, const std::string& name) {
    for (const AnimPoses& a : anims)
        if (a.name == name) return &a;
    return nullptr;
}

struct Box {
    double l, t, r, b;
};

Box clamp_box(Box x) {
    auto cl = [](double v, double hi) { return std::clamp(v, 0.0, hi); };
    return {cl(std::floor(x.l), FRAME_W), cl(std::floor(x.t), FRAME_H), cl(std::ceil(x.r), FRAME_W),
            cl(std::ceil(x.b), FRAME_H)};
}

// The box around whatever an attack strikes with, in its last pose.
Box strike_box(const Character& c, const AnimPoses& a, double bx) {
    const Pose& p = a.poses[a.strike_pose];
    Joints j = place(c.build, p, bx);
    const Build& b = c.build;
    switch (a.strike_limb) {
        case 2: {  // the kicking leg from the knee out, the foot at its end
            Bounds r;
            r.add(j.front_leg.tip, 3);
            r.add(j.front_leg.heel, 3);
            r.add(j.front_leg.end, b.ankle_r + 3);
            r.add(j.front_leg.mid, b.knee_r);
            return {r.left, r.top, r.right, r.bottom};
        }
        case 3: {  // the energy beam, from the palms to the edge of the frame
            Pt o = j.front_arm.tip;
            return {o.x, o.y - 12, FRAME_W - 2.0, o.y + 12};
        }
        default: {  // the fist and the arm it is thrown with, from the shoulder out
            const LimbJoints& arm = a.strike_limb == 1 ? j.back_arm : j.front_arm;
            Bounds r;
            r.add(arm.tip, b.hand_r + 2);
            r.add(lerp(arm.root, arm.mid, 0.5), b.arm_r);
            r.top = std::min(r.top, arm.tip.y - 12);
            r.bottom = std::max(r.bottom, arm.tip.y + 12);
            return {r.left, r.top, r.right, r.bottom};
        }
    }
}

// How far behind the body's front edge the grounded attack boxes begin.
constexpr double POINT_BLANK = 10;

// The standing attacks thrown up close end with the fist or foot at the front
// edge of the frame, a full 100 px ahead of the body's front edge: with the
// bodies 90 px apart, the far end of close range, the blow still sinks 10 px
// into the other's body. Each build lunges exactly as far as its own limbs
// need; the in-between poses step in in proportion.
constexpr double STRIKE_EDGE = FRAME_W - 0.5;
constexpr const char* LUNGING_ATTACKS[] = {"l_punch", "h_punch", "high_kick", "crouch_punch"};

void lunge_to_reach(const Character& c, AnimPoses& a, double bx) {
    Pose& last = a.poses[a.strike_pose];
    // the energy beam reaches the edge by itself
    if (a.strike_limb == 3 || last.x <= 0) return;
    // every lunging pose keeps a foot planted, so its joints move with x
    const double dx = STRIKE_EDGE - strike_box(c, a, bx).r;
    const double scale = (last.x + dx) / last.x;
    for (Pose& p : a.poses) p.x *= scale;
}

// Fuller figures read better at the game's size: heads, chests and limbs a
// little heavier than life.
Build heroic(Build b) {
    const double body = b.female ? 1.04 : 1.12;
    b.head_rx *= 1.06;
    b.head_ry *= 1.05;
    b.chest *= body;
    b.waist *= b.female ? 1.0 : 1.08;
    b.arm_r *= body * 0.98;
    b.wrist_r *= 1.05;
    b.hand_r *= 1.06;
    b.leg_r *= b.female ? 1.02 : 1.07;
    b.knee_r *= 1.04;
    return b;
}

std::vector<Character> heroic_all() {
    std::vector<Character> all = make_characters();
    for (Character& c : all) c.build = heroic(c.build);
    return all;
}

}  // namespace

const std::vector<Character>& characters() {
    static const std::vector<Character> all = heroic_all();
    return all;
}

const Character& character(const std::string& name) {
    for (const Character& c : characters())
        if (c.name == name) return c;
    return characters().front();
}

double base_x(const Character& c) {
    // The body's front edge (chest and head of the standing pose, with a little
    // room for the guard) lies on BODY_FRONT, the middle of the frame.
    Bounds core = core_bounds(c.build, place(c.build, stand_pose(c.manner, 0), 0));
    return BODY_FRONT - 5 - core.right;
}

std::vector<AnimPoses> character_animations(const Character& c) {
    std::vector<AnimPoses> anims = animations_for(c.manner, c.roster);
    if (!c.only.empty())
        std::erase_if(anims, [&c](const AnimPoses& a) {
            return std::find(c.only.begin(), c.only.end(), a.name) == c.only.end();
        });
    const double bx = base_x(c);
    for (AnimPoses& a : anims)
        for (const char* name : LUNGING_ATTACKS)
            if (a.name == name) lunge_to_reach(c, a, bx);
    return anims;
}

namespace {

// How a pose is drawn into its frame: scaled by `scale` about (ax, ay), then
// moved by (dx, dy).
struct Fit {
    double scale = 1, ax = 0, ay = 0, dx = 0, dy = 0;
    void apply(cairo_t* cr) const {
        cairo_translate(cr, ax + dx, ay + dy);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -ax, -ay);
    }
};

// The pixels a pose covers once flattened (alpha of half or more), in frame
// pixels, drawn with `fit` on a canvas with room all round the frame.
Bounds drawn_extent(const Character& c, const Joints& j, const Pose& p, const Fit& fit) {
    constexpr int PAD = 80;
    Canvas canvas(FRAME_W + 2 * PAD, FRAME_H + 2 * PAD);
    cairo_translate(canvas.cr(), PAD, PAD);
    fit.apply(canvas.cr());
    draw_figure(canvas.cr(), c.build, c.style, j, p);
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    Bounds r;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (data[y * stride + 4 * x + 3] >= 128) r.add(Pt{double(x - PAD), double(y - PAD)});
    return r;
}

// The outer row and column of a frame stay clear, or the game shows the figure
// cut off by its frame. A pose that reaches them (a lying head below the floor
// line, a leg flung out behind, a fist thrown up in a jump) is moved in as far
// as the frame has room on the other side, and drawn smaller only for what is
// left; a grounded pose shrinks toward its feet. The hits are computed from
// the poses themselves, so the boxes stay where they were and on the body.
Fit fit_in_frame(const Character& c, const Joints& j, const Pose& p) {
    constexpr double LO = 1, HI_X = FRAME_W - 2, HI_Y = FRAME_H - 2;
    Fit fit;
    for (double margin = 0; margin < 4; margin += 1) {
        const Bounds e = drawn_extent(c, j, p, fit);
        if (e.empty() || (e.left >= LO && e.top >= LO && e.right <= HI_X && e.bottom <= HI_Y)) return fit;
        // the extent as drawn without a fit, and the room it must go into
        const Bounds raw = margin == 0 ? e : drawn_extent(c, j, p, Fit{});
        const double lo = LO + margin, hx = HI_X - margin, hy = HI_Y - margin;
        const double w = raw.right - raw.left, h = raw.bottom - raw.top;
        fit = Fit{};
        fit.scale = std::min({1.0, (hx - lo) / std::max(w, 1.0), (hy - lo) / std::max(h, 1.0)});
        fit.ax = (raw.left + raw.right) / 2;
        fit.ay = p.grounded ? raw.bottom : (raw.top + raw.bottom) / 2;
        auto scaled = [&](double v, double a) { return a + (v - a) * fit.scale; };
        const double l = scaled(raw.left, fit.ax), r = scaled(raw.right, fit.ax);
        const double t = scaled(raw.top, fit.ay), b = scaled(raw.bottom, fit.ay);
        fit.dx = l < lo ? lo - l : (r > hx ? hx - r : 0);
        fit.dy = t < lo ? lo - t : (b > hy ? hy - b : 0);
    }
    return fit;
}

// A pose in the air whose raised fists reach above the frame lowers them
// toward the horizontal, a few degrees at a time, until they stay below its
// top row, the body held where the pose put it; returns the pose as drawn.
Pose tuck_raised_arms(const Character& c, const Pose& p, Joints& j) {
    if (p.grounded || p.front_leg.plant || p.back_leg.plant) return p;
    const Pt pelvis = j.pelvis;
    Pose q = p;
    for (int step = 0; step < 12 && drawn_extent(c, j, q, Fit{}).top < 1; ++step) {
        bool lowered = false;
        for (Arm* arm : {&q.front_arm, &q.back_arm})
            if (arm->shoulder + arm->elbow / 2 > 90) {
                arm->shoulder -= 5;
                lowered = true;
            }
        if (!lowered) break;
        j = solve(c.build, q, pelvis.x, pelvis.y, ground_ankle_y(c.build));
    }
    return q;
}

}  // namespace

Image render_frame(const Character& c, const Pose& pose) {
    Canvas canvas(FRAME_W, FRAME_H);
    Joints j = place(c.build, pose, base_x(c));
    const Pose p = tuck_raised_arms(c, pose, j);
    const Fit fit = fit_in_frame(c, j, p);
    cairo_save(canvas.cr());
    fit.apply(canvas.cr());
    draw_figure(canvas.cr(), c.build, c.style, j, p);
    cairo_restore(canvas.cr());
    return flatten_keyed(canvas, c.key, c.style.outline);
}

void draw_scaled(cairo_t* cr, const Build& b, const Style& s, const Pose& p, double hx, double hy, double scale,
                 bool mirror, double line) {
    Joints j = place(b, p, FRAME_W / 2.0);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_scale(cr, mirror ? -scale : scale, scale);
    cairo_translate(cr, -j.head.x, -j.head.y);
    draw_figure(cr, b, s, j, p, line);
    cairo_restore(cr);
}

std::array<int, 52> compute_hits(const Character& c) {
    const double bx = base_x(c);
    const std::vector<AnimPoses> anims = character_animations(c);
    std::array<Box, 13> box{};
    const AnimPoses* stand = find(anims, "stand");
    const AnimPoses* walk = find(anims, "walk");
    Bounds st = union_core(c, stand->poses, bx);
    Bounds wk = union_core(c, walk->poses, bx);
    const double left = std::min(st.left, wk.left);
    // 0 and 1: standing; 2: walking (its edges bound the body for moving and turning);
    // 3: the legs, whose bottom is the feet line.
    box[0] = {left, st.top, BODY_FRONT, SOLE_Y};
    box[1] = box[0];
    box[2] = {left, wk.top, BODY_FRONT, SOLE_Y};
    Joints sj = place(c.build, stand->poses[0], bx);
    box[3] = {left, sj.pelvis.y, BODY_FRONT, SOLE_Y};
    // 4: jumping (tucked body and legs); 5: crouching, or lying for an enemy.
    if (const AnimPoses* j1 = find(anims, "jump1")) {
        Bounds jb = union_figure(c, j1->poses, bx);
        Bounds core = union_core(c, j1->poses, bx);
        box[4] = {core.left, jb.top + 8, std::min(jb.right, BODY_FRONT + 10), jb.bottom};
    } else {
        box[4] = box[0];
    }
    if (const AnimPoses* cr = find(anims, "crouch")) {
        Bounds cb = union_core(c, cr->poses, bx);
        box[5] = {cb.left, cb.top, BODY_FRONT, SOLE_Y};
    } else {
        const AnimPoses* fall = find(anims, "advfall");
        Bounds lb = union_core(c, {fall->poses.back()}, bx);
        box[5] = {lb.left, lb.top, lb.right, SOLE_Y};
    }
    const AnimPoses* lp = find(anims, "l_punch");
    box[7] = strike_box(c, *lp, bx);
    auto attack = [&](const char* name, const Box& fallback) {
        const AnimPoses* a = find(anims, name);
        return a ? strike_box(c, *a, bx) : fallback;
    };
    box[6] = attack("h_punch", box[7]);
    box[8] = attack("high_kick", box[7]);
    box[9] = attack("crouch_punch", box[7]);
    box[10] = attack("crouch_kick", box[7]);
    box[11] = attack("jump_kick", box[7]);
    box[12] = attack("jump_punch", box[11]);
    // A blow thrown from the ground also lands on a body pressed right against
    // the attacker: fighters who end up on top of each other (a jump-in landing
    // at a wall) still trade blows instead of punching the air. The margin
    // covers the difference between the narrowest and the widest body.
    for (int i = 6; i <= 10; ++i) box[i].l = std::min(box[i].l, BODY_FRONT - POINT_BLANK);
    std::array<int, 52> v{};
    for (int i = 0; i < 13; ++i) {
        Box b = clamp_box(box[i]);
        v[4 * i] = static_cast<int>(b.l);
        v[4 * i + 1] = static_cast<int>(b.t);
        v[4 * i + 2] = static_cast<int>(b.r);
        v[4 * i + 3] = static_cast<int>(b.b);
    }
    return v;
}

void write_character(Output& out, const Character& c) {
    SpriteSetFiles set;
    set.bitmap_list = c.name + "_bitmaps.txt";
    set.animation_file = c.name + "_animation_format.txt";
    set.art_dir = "art/" + c.name;
    set.turns = true;
    set.key = c.key;
    const std::vector<AnimPoses> anims = character_animations(c);
    // Frame numbers: the standing poses first (frame 0 shows before any
    // animation has run), then one-digit numbers for the poses of any
    // animation whose frame list would not fit its line with two-digit ones
    // (a line holds 48 characters), then the rest, longest animations first.
    std::vector<const AnimPoses*> by_length;
    for (const AnimPoses& a : anims) by_length.push_back(&a);
    std::stable_sort(by_length.begin(), by_length.end(), [](const AnimPoses* x, const AnimPoses* y) {
        if ((x->name == "stand") != (y->name == "stand")) return x->name == "stand";
        return x->sequence.size() > y->sequence.size();
    });
    std::vector<Pose> unique;
    auto number_of = [&unique](const Pose& p) {
        auto it = std::find(unique.begin(), unique.end(), p);
        return it == unique.end() ? -1 : static_cast<int>(it - unique.begin());
    };
    auto number = [&](const Pose& p) {
        if (number_of(p) < 0) unique.push_back(p);
    };
    for (int e : by_length.front()->sequence) number(by_length.front()->poses[e]);
    for (const AnimPoses* a : by_length) {
        int over = 3 * static_cast<int>(a->sequence.size()) - 1 - 48;  // characters too many
        for (int e : a->sequence) {
            const int f = number_of(a->poses[e]);
            if (f >= 0 && f < 10) --over;  // a one-digit entry saves a character
        }
        for (int e : a->sequence) {
            if (over <= 0 || unique.size() >= 10) break;
            if (number_of(a->poses[e]) >= 0) continue;
            number(a->poses[e]);
            over -= static_cast<int>(std::count(a->sequence.begin(), a->sequence.end(), e));
        }
    }
    for (const AnimPoses* a : by_length)
        for (int e : a->sequence) number(a->poses[e]);
    for (const AnimPoses& a : anims) {
        Animation anim{a.name, {}, a.delay};
        for (int e : a.sequence)
            anim.frames.push_back(static_cast<int>(std::find(unique.begin(), unique.end(), a.poses[e]) - unique.begin()));
        set.animations.push_back(anim);
    }
    for (const Pose& p : unique) set.frames.push_back(render_frame(c, p));
    out.sprite_set(set, c.hits_file);
    if (c.owns_hits) out.hits(c.hits_file, compute_hits(c));
}

}  // namespace art
