/*
 * Paints one posed fighter with cairo from its body measures, clothing style, joint positions and
 * pose. draw_figure packs these into a shared context and calls the part painters from back to
 * front, so the order of the calls alone decides what covers what. Limbs are chains of capsules
 * between joints, while torso, hair and feet are smooth closed curves. Head and torso details are
 * drawn in rotated local frames that last until the matching restore. Effects are split around the
 * body: some rings go behind it, the rest is laid over the finished figure.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Light falls from above and in front of the figure.
constexpr double LX = 0.55, LY = -0.8;
// Passed to shade as the factor for the arm and leg on the far side. The second sash tail and the
// second headband tail use it too, so that overlapping pairs stay readable.
constexpr double FAR = 0.80;  // far limbs are this much darker

double rad(double d) { return d * PI / 180.0; }

// Holds references, not copies, so it must not outlive the arguments of draw_figure. That function
// fills it by position, so reordering the fields means changing the initialiser as well.
struct Ctx {
    cairo_t* cr;
    const Build& b;
    const Style& s;
    const Joints& j;
    const Pose& p;
    double line;
    double k;  // scale of small details relative to the standard head
};

// Turns body coordinates into frame coordinates: u runs along the spine from the pelvis, v toward
// the front, and a negative v lies behind the spine. Points built this way follow the lean of the
// torso.
Pt local(const Joints& j, double u, double v) { return j.pelvis + j.up * u + j.front * v; }

// One shaded piece of limb. Neighbouring pieces share a joint, and their round ends overlap there,
// which hides the seam when the limb bends. The later piece shows its full outline.
void seg(const Ctx& c, Pt a, Pt b, double ra, double rb, Rgb col, double depth = 2.2) {
    capsule(c.cr, a, b, ra, rb);
    cel_fill(c.cr, col, c.s.outline, c.line, LX, LY, depth);
}

// Enters the head's own frame: origin at the head centre, x toward the face, y down.
void head_frame(const Ctx& c) {
    // The move has to come before the rotation so that the head turns about its own centre. The
    // change stays on the context, so callers wrap this in save and restore.
    cairo_translate(c.cr, c.j.head.x, c.j.head.y);
    cairo_rotate(c.cr, rad(c.j.head_angle));
}

// Enters the torso frame: origin at the pelvis, x toward the chest, -y up the spine.
void torso_frame(const Ctx& c) {
    // The same order as for the head. After this call y = -L is the top of the spine, which is how
    // the details in draw_torso are placed.
    cairo_translate(c.cr, c.j.pelvis.x, c.j.pelvis.y);
    cairo_rotate(c.cr, rad(c.j.torso_angle));
}

// Takes points in multiples of the two radii: (0.78, -0.5) with radii 10 and 12 becomes (7.8, -6).
// The points are scaled instead of the context, because an uneven cairo scale would also stretch
// the outline.
void local_smooth(cairo_t* cr, const std::vector<Pt>& pts, double sx, double sy) {
    std::vector<Pt> q;
    q.reserve(pts.size());
    for (Pt p : pts) q.push_back({p.x * sx, p.y * sy});
    smooth_closed(cr, q);
}

// ---------------------------------------------------------------- limbs

void draw_hand(const Ctx& c, const LimbJoints& a, Rgb col) {
    cairo_t* cr = c.cr;
    const double r = c.b.hand_r;
    cairo_save(cr);
    cairo_translate(cr, a.tip.x, a.tip.y);
    // Turns the hand so that x runs on along the forearm, past the wrist. All offsets below are
    // multiples of the hand radius in that frame.
    cairo_rotate(cr, std::atan2(limb_dir(a.a2).y, limb_dir(a.a2).x));
    // The pose value acts as a switch here: above 0.5 draws a closed fist, 0.5 or less an open
    // hand, with no blend between them.
    if (c.p.fist > 0.5) {
        rounded_rect(cr, -r * 0.95, -r * 0.9, r * 1.95, r * 1.8, r * 0.7);
        cel_fill(cr, col, c.s.outline, c.line, 0.3, -0.9, 1.6);
        // knuckle line
        cairo_move_to(cr, r * 0.55, -r * 0.55);
        cairo_line_to(cr, r * 0.55, r * 0.45);
        set_rgb(cr, shade(col, 0.6));
        cairo_set_line_width(cr, c.line * 0.6);
        cairo_stroke(cr);
    } else {
        // The palm reaches from 1.0 r behind the tip to 1.5 r ahead of it. The thumb comes second
        // so that its outline lies on top.
        ellipse(cr, r * 0.25, 0, r * 1.25, r * 0.72);
        cel_fill(cr, col, c.s.outline, c.line, 0.3, -0.9, 1.4);
        ellipse(cr, -r * 0.2, -r * 0.7, r * 0.55, r * 0.32);  // thumb
        fill_outline(cr, col, c.s.outline, c.line * 0.8);
    }
    cairo_restore(cr);
}

// Works from shoulder to hand, each piece covering the end of the one before. The sleeve value
// carries two facts: 1 or more clothes the upper arm, and the part above 1 is the share of the
// forearm covered. So 1.6 means a clothed upper arm and 60 percent of the forearm.
void draw_arm(const Ctx& c, const LimbJoints& a, bool far) {
    const Style& s = c.s;
    const Build& b = c.b;
    const double dim = far ? FAR : 1.0;
    // Every fill colour of the arm goes through this, so the far arm darkens as a whole while its
    // outline keeps the normal colour.
    auto col = [dim](Rgb x) { return shade(x, dim); };
    const bool armour = s.top == Top::Armour;
    const double sleeve_r = (s.top == Top::Gi ? 1.3 : 1.08);
    // upper arm
    Rgb upper = s.sleeve >= 1 ? s.top_main : s.skin;
    // Cloth makes the arm thicker than skin does, most of all for a Gi at 1.3 times. A sleeve
    // value below 1 leaves the whole upper arm bare; there is no partial cover.
    double ur = b.arm_r * (s.sleeve >= 1 ? sleeve_r : 1.0);
    seg(c, a.root, a.mid, ur, b.arm_r * 0.9 * (s.sleeve >= 1 ? sleeve_r : 1.0), col(upper));
    // forearm, then the part of it the sleeve or gauntlet covers
    Rgb fore = armour ? s.gloves : s.skin;
    // The full forearm is drawn first and the sleeve, cuff or wraps go over it, so a short sleeve
    // needs no separate piece of bare arm.
    seg(c, a.mid, a.end, b.arm_r * 0.85, b.wrist_r, col(fore));
    // Limits the share to 0 to 1, so a sleeve value of 2.5 stops at the wrist. At 0 the sleeve
    // piece is skipped, which avoids a capsule of no length at the elbow.
    double cover = std::clamp(s.sleeve - 1.0, 0.0, 1.0);
    if (cover > 0 && !armour) {
        Pt e = lerp(a.mid, a.end, cover);
        seg(c, a.mid, e, b.arm_r * 0.95 * sleeve_r, b.wrist_r * 1.25 * sleeve_r, col(s.top_main));
    }
    if (armour) {  // the gauntlet's cuff
        Pt e = lerp(a.mid, a.end, 0.55);
        // The cuff covers 55 to 75 percent of the way from elbow to wrist, with equal radii at
        // both ends so that it reads as a band standing off the arm.
        seg(c, e, lerp(a.mid, a.end, 0.75), b.arm_r * 1.05, b.arm_r * 1.05, col(shade(s.gloves, 1.12)));
    }
    // The wraps follow the sleeve, so on a long sleeve they lie over the cloth for the last 28
    // percent of the forearm.
    if (s.wraps) seg(c, lerp(a.mid, a.end, 0.72), a.end, b.wrist_r * 1.2, b.wrist_r * 1.15, col(s.wrap_colour), 1.0);
    draw_hand(c, a, col(s.has_gloves ? s.gloves : s.skin));
}

void draw_foot(const Ctx& c, const LimbJoints& l, Rgb col) {
    const double F = c.b.foot, H = c.b.foot_h;
    Pt f = limb_dir(l.a3);
    // n is f turned by a quarter. With y pointing down, a foot along (1, 0) gives n = (0, 1), so
    // adding n moves toward the sole and subtracting it toward the instep.
    Pt n{-f.y, f.x};
    Pt A = l.end;
    // Points run once round the foot, starting above the heel, measured from the ankle. With a
    // foot length of 20 the heel lies 6.8 behind the ankle and the toes reach 20.4 ahead. Keep
    // them in order round the shape, or the curve crosses itself.
    std::vector<Pt> pts = {A - f * (0.32 * F) - n * (0.4 * H), A - f * (0.34 * F) + n * (0.85 * H),
                           A + f * (0.55 * F) + n * H,         A + f * F + n * (0.7 * H),
                           A + f * (1.02 * F) + n * (0.15 * H), A + f * (0.45 * F) - n * (0.45 * H)};
    smooth_closed(c.cr, pts);
    cel_fill(c.cr, col, c.s.outline, c.line, LX, LY, 1.6);
}

// Draws upward from the foot: the shin covers the top of the foot, the boot covers the shin, and
// the thigh comes last so that its round end lies over the knee.
void draw_leg(const Ctx& c, const LimbJoints& l, bool far) {
    const Style& s = c.s;
    const Build& b = c.b;
    const double dim = far ? FAR : 1.0;
    auto col = [dim](Rgb x) { return shade(x, dim); };
    // Bagginess counts for full-length trousers alone. Shorts and bare legs keep the plain radii
    // whatever the style says.
    const double bag = s.pants_len >= 2 ? s.baggy : 1.0;
    const bool armour = s.top == Top::Armour;
    draw_foot(c, l, col(s.boots));
    // shin: trousers or skin, boots over the lower part
    Rgb shin = s.pants_len >= 2 ? s.pants : s.skin;
    // A loose leg also gets a wider hem, but only past 1.05, so a nearly fitted pair of trousers
    // still narrows to the ankle.
    seg(c, l.mid, l.end, b.knee_r * bag, b.ankle_r * (bag > 1.05 ? 1.25 : 1.0), col(shin));
    if (s.boot > 0) {
        // The boot value is a fraction of the way from ankle to knee: 0.5 ends it at mid shin, 1
        // at the knee. Zero or less draws no shaft, though the foot keeps the boot colour.
        Pt top = lerp(l.end, l.mid, s.boot);
        seg(c, top, l.end, b.knee_r * (armour ? 1.15 : 0.98), b.ankle_r * 1.15, col(s.boots));
        if (armour) {  // knee cop
            ellipse(c.cr, l.mid.x, l.mid.y, b.knee_r * 1.2, b.knee_r * 1.2);
            cel_fill(c.cr, col(shade(s.boots, 1.1)), s.outline, c.line, LX, LY, 2);
        }
    }
    // thigh: trousers, shorts, or skin
    Rgb thigh = s.pants_len >= 1 ? s.pants : s.skin;
    // Shorts colour the entire thigh at this point. For lengths from 1 up to 2, draw_figure then
    // calls draw_shorts_cut to paint the lower part as skin again.
    seg(c, l.root, l.mid, b.leg_r * bag, b.knee_r * bag, col(thigh));
}

// Must follow draw_leg for the same leg, since it paints over the thigh drawn there.
void draw_shorts_cut(const Ctx& c, const LimbJoints& l, bool far) {
    // Shorts: the trouser colour covers only the upper part of the thigh.
    const Build& b = c.b;
    Rgb skin = shade(c.s.skin, far ? FAR : 1.0);
    Pt e = lerp(l.root, l.mid, 0.55);
    // The skin starts 55 percent of the way down the thigh, but the capsule's round end reaches a
    // further 0.92 leg radii toward the hip, which gives the shorts a curved edge.
    seg(c, e, l.mid, b.leg_r * 0.92, b.knee_r, skin);
}

// ---------------------------------------------------------------- torso

void draw_torso(const Ctx& c) {
    cairo_t* cr = c.cr;
    const Style& s = c.s;
    const Build& b = c.b;
    const double L = b.torso;
    // These points are already in frame coordinates, so both uses of the outline have to come
    // before torso_frame; turning the context first would move the shape a second time.
    std::vector<Pt> outline = torso_outline(b, c.j);
    smooth_closed(cr, outline);
    cel_fill(cr, s.top_main, s.outline, c.line, LX, LY, 3.5);

    // Details inside the torso, clipped to it.
    cairo_save(cr);
    // The outline is built again because the details need it as a clip. Cairo keeps a clip in
    // place when the transform changes afterwards, so it still fits the torso once the frame
    // turns.
    smooth_closed(cr, outline);
    cairo_clip(cr);
    torso_frame(c);
    cairo_set_line_width(cr, c.line * 0.8);
    // Many detail shapes run past the body on purpose, such as x = 1.6 chest widths, and leave it
    // to the clip to trim them to the silhouette.
    switch (s.top) {
        case Top::Tunic:
        case Top::Dress: {
            // a collar band and a diagonal trim with knot buttons
            cairo_move_to(cr, b.chest * 0.55, -L * 0.98);
            cairo_curve_to(cr, b.chest * 0.2, -L * 0.8, -b.chest * 0.1, -L * 0.7, -b.chest * 0.35, -L * 0.52);
            set_rgb(cr, s.top_trim);
            cairo_set_line_width(cr, 2.6 * c.k);
            cairo_stroke(cr);
            for (int i = 0; i < 3; ++i) {
                // The three buttons sit at 0.78, 0.65 and 0.52 of the torso height, each 1.5 units
                // further back than the last, so the row slants.
                double u = L * (0.78 - i * 0.13);
                ellipse(cr, b.chest * 0.55 - i * 1.5, -u, 1.8 * c.k, 1.3 * c.k);
                fill_outline(cr, s.top_trim, shade(s.top_trim, 0.5), 0.6);
            }
            rounded_rect(cr, -b.chest, -L - 2, b.chest * 2, 5 * c.k, 1.5);
            fill_outline(cr, s.top_trim, s.outline, c.line * 0.6);
            break;
        }
        case Top::Gi: {
            // crossed lapels over a V of bare chest
            std::vector<Pt> v = {{b.chest * 1.2, -L - 3}, {b.chest * 0.05, -L * 0.5}, {-b.chest * 0.2, -L - 3}};
            // The skin triangle has its point halfway up the torso. The lapels are then stroked
            // along its two slanting sides, covering the hard edge between skin and cloth.
            polygon(cr, v);
            set_rgb(cr, s.skin);
            cairo_fill(cr);
            cairo_move_to(cr, b.chest * 1.2, -L);
            cairo_line_to(cr, b.chest * 0.05, -L * 0.5);
            cairo_line_to(cr, -b.chest * 0.2, -L);
            set_rgb(cr, s.top_trim);
            cairo_set_line_width(cr, 3.0 * c.k);
            // Preserving the path lets the thin dark line run down the middle of the wide trim,
            // which makes the lapel look folded.
            cairo_stroke_preserve(cr);
            set_rgb(cr, s.outline);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
            break;
        }
        case Top::Armour: {
            // breastplate bands, a central ridge and rivets
            for (int i = 1; i <= 3; ++i) {
                // Puts the bands at 0.35, 0.52 and 0.69 of the torso height. Their ends lie
                // outside the body, so the clip decides where they stop.
                double u = L * (0.18 + 0.17 * i);
                cairo_move_to(cr, -b.chest * 1.5, -u + 3);
                cairo_curve_to(cr, -b.chest * 0.3, -u - 1, b.chest * 0.6, -u - 2, b.chest * 1.5, -u + 1);
                set_rgb(cr, shade(s.top_main, 0.55));
                cairo_set_line_width(cr, 1.4 * c.k);
                cairo_stroke(cr);
            }
            std::vector<Pt> plate = {{b.chest * 0.2, -L * 0.95}, {b.chest * 1.3, -L * 0.9}, {b.chest * 1.3, -L * 0.55},
                                     {b.chest * 0.4, -L * 0.45}};
            polygon(cr, plate);
            set_rgb(cr, shade(s.top_main, 1.28));
            cairo_fill(cr);
            for (int i = 0; i < 4; ++i) {
                // The rivets come after the bright plate, at 0.9, 0.8, 0.7 and 0.6 of the height,
                // so they stay visible on it.
                ellipse(cr, b.chest * 0.75, -L * (0.9 - i * 0.1), 1.1 * c.k, 1.1 * c.k);
                set_rgb(cr, shade(s.top_main, 0.5));
                cairo_fill(cr);
            }
            break;
        }
        case Top::Jacket: {
            // open jacket over a shirt
            std::vector<Pt> shirt = {{b.chest * 0.25, -L - 3}, {b.chest * 1.6, -L - 3}, {b.chest * 1.6, 4},
                                     {b.chest * 0.55, 4}};
            // Fills everything in front of a slanting line from the neck to the waist; the jacket
            // is the base colour left behind that line. The same line is stroked afterwards as the
            // jacket's edge.
            polygon(cr, shirt);
            set_rgb(cr, s.undershirt);
            cairo_fill(cr);
            cairo_move_to(cr, b.chest * 0.25, -L - 3);
            cairo_line_to(cr, b.chest * 0.55, 4);
            set_rgb(cr, s.outline);
            cairo_set_line_width(cr, c.line * 0.8);
            cairo_stroke(cr);
            // collar
            std::vector<Pt> collar = {{-b.chest * 0.4, -L - 4}, {b.chest * 0.45, -L - 4}, {b.chest * 0.25, -L * 0.82},
                                      {-b.chest * 0.1, -L * 0.9}};
            polygon(cr, collar);
            fill_outline(cr, shade(s.top_main, 1.15), s.outline, c.line * 0.7);
            break;
        }
        case Top::Vest: {
            std::vector<Pt> chest = {{b.chest * 0.1, -L - 3}, {b.chest * 1.6, -L - 3}, {b.chest * 1.6, 4},
                                     {b.chest * 0.6, 4}};
            // Built like the open jacket, but the front shows skin instead of a shirt.
            polygon(cr, chest);
            set_rgb(cr, s.skin);
            cairo_fill(cr);
            cairo_move_to(cr, b.chest * 0.1, -L - 3);
            cairo_line_to(cr, b.chest * 0.6, 4);
            set_rgb(cr, s.outline);
            cairo_set_line_width(cr, c.line * 0.8);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {  // studs
                ellipse(cr, b.chest * 0.05 - 2, -L * (0.85 - i * 0.2), 1.3 * c.k, 1.3 * c.k);
                fill_outline(cr, s.top_trim, s.outline, 0.6);
            }
            break;
        }
        case Top::Wrap: {
            // a wrapped top: crossing fold and a high collar
            cairo_move_to(cr, b.chest * 1.3, -L * 0.95);
            cairo_curve_to(cr, b.chest * 0.6, -L * 0.75, -b.chest * 0.2, -L * 0.55, -b.chest * 0.6, -L * 0.35);
            set_rgb(cr, s.top_trim);
            cairo_set_line_width(cr, 2.2 * c.k);
            cairo_stroke(cr);
            rounded_rect(cr, -b.chest, -L - 2, b.chest * 2, 4.5 * c.k, 1.5);
            fill_outline(cr, s.top_trim, s.outline, c.line * 0.5);
            break;
        }
        case Top::Jumpsuit:
        case Top::Bodysuit: {
            // panel seams, a zip and a chest emblem
            cairo_move_to(cr, b.chest * 0.45, -L - 2);
            cairo_line_to(cr, b.chest * 0.6, 0);
            set_rgb(cr, shade(s.top_main, 0.6));
            cairo_set_line_width(cr, 1.0 * c.k);
            cairo_stroke(cr);
            std::vector<Pt> panel = {{-b.chest * 1.2, -L * 0.95}, {b.chest * 1.5, -L * 0.95}, {b.chest * 1.5, -L * 0.72},
                                     {-b.chest * 1.2, -L * 0.64}};
            // The panel is painted after the seam and hides most of its upper part, so the seam
            // seems to come out from under it. The emblem sits lower, at 0.58 of the height.
            polygon(cr, panel);
            set_rgb(cr, s.top_trim);
            cairo_fill(cr);
            ellipse(cr, b.chest * 0.55, -L * 0.58, 2.6 * c.k, 2.6 * c.k);
            fill_outline(cr, s.energy, s.outline, 0.7);
            break;
        }
    }
    // the belt or sash
    rounded_rect(cr, -b.hips * 1.6, -L * 0.2, b.hips * 3.2, L * 0.12 + 1, 1);
    fill_outline(cr, s.belt, s.outline, c.line * 0.7);
    if (s.top == Top::Armour || s.top == Top::Jumpsuit) {
        // The buckle starts a little higher than the belt and is taller, so it sticks out over
        // both edges.
        rounded_rect(cr, b.hips * 0.35, -L * 0.21, 5 * c.k, L * 0.14 + 1, 1);
        fill_outline(cr, s.top == Top::Armour ? shade(s.top_main, 1.3) : s.energy, s.outline, 0.7);
    }
    cairo_restore(cr);
    // Cairo's restore brings back the transform and the clip but not the path, so any leftover
    // path is dropped here before the next part is drawn.
    cairo_new_path(cr);
}

void draw_sash_tails(const Ctx& c) {
    if (!c.s.sash_tails) return;
    cairo_t* cr = c.cr;
    Pt root = local(c.j, c.b.torso * 0.14, -c.b.hips * 0.9);
    double swing = c.p.hair_swing;
    for (int i = 0; i < 2; ++i) {
        // At rest the two tails hang at -12 and -26 degrees; a swing of 1 lifts them to -37 and
        // -51.
        double ang = -12 - i * 14 - swing * 25;  // hangs down and back
        Pt d = limb_dir(ang);
        Pt e = root + d * (22 - i * 4) * c.k;
        // Pulling the midpoint back by 2 units per detail scale bends the tail. The two midpoint
        // offsets of 2.5 either side then give it its width.
        Pt m = lerp(root, e, 0.5) + Pt{-2.0 * c.k, 0};
        std::vector<Pt> pts = {root + Pt{1, -1}, m + Pt{-2.5, 0}, e, m + Pt{2.5, 0}, root + Pt{2, 2}};
        smooth_closed(cr, pts);
        cel_fill(cr, shade(c.s.belt, i == 0 ? 1.0 : FAR), c.s.outline, c.line * 0.8, LX, LY, 1.2);
    }
}

void draw_skirt(const Ctx& c) {
    if (c.s.skirt <= 0) return;
    const Build& b = c.b;
    const Joints& j = c.j;
    auto hang = [&](const LimbJoints& l) {
        // Adding straight down to the thigh's direction makes the cloth follow the leg only part
        // of the way. A thigh pointing along (1, 0) gives (1, 1), so the skirt hangs at 45
        // degrees.
        Pt d = limb_dir(l.a1) + Pt{0, 1.0};
        double n = length(d);
        // Dividing by n makes the hang exactly as long as the skirt value, whatever the angle of
        // the leg.
        return l.root + d * (c.s.skirt / n);
    };
    Pt tf = local(j, b.torso * 0.1, b.hips * 1.05), tb = local(j, b.torso * 0.1, -b.hips * 1.1);
    Pt bf = hang(j.front_leg) + j.front * 6, bb = hang(j.back_leg) - j.front * 6;
    // When the back leg is ahead of the front one the hem corners change places. Without the swap
    // the outline would cross itself.
    if (bf.x < bb.x) std::swap(bf, bb);
    std::vector<Pt> pts = {tb, tf, lerp(tf, bf, 0.55) + j.front * 2, bf, lerp(bf, bb, 0.5) + Pt{0, 2.5}, bb,
                           lerp(tb, bb, 0.55) - j.front * 2};
    smooth_closed(c.cr, pts);
    cel_fill(c.cr, c.s.skirt_colour, c.s.outline, c.line, LX, LY, 3);
    // a trim at the hem
    cairo_move_to(c.cr, bb.x, bb.y - 2);
    // The curve runs from back to front, so the control point near the back comes first, at 0.66
    // of the way from bf to bb.
    cairo_curve_to(c.cr, lerp(bf, bb, 0.66).x, lerp(bf, bb, 0.66).y + 0.5, lerp(bf, bb, 0.33).x,
                   lerp(bf, bb, 0.33).y + 0.5, bf.x, bf.y - 2);
    set_rgb(c.cr, c.s.top_trim);
    cairo_set_line_width(c.cr, 2.0 * c.k);
    cairo_stroke(c.cr);
}

// ---------------------------------------------------------------- head

void draw_back_hair(const Ctx& c) {
    cairo_t* cr = c.cr;
    const Style& s = c.s;
    const double rx = c.b.head_rx, ry = c.b.head_ry;
    const double swing = c.p.hair_swing;
    cairo_save(cr);
    head_frame(c);
    if (s.hair_style == Hair::Ponytail) {
        // ties at the back of the crown and hangs, swinging with the motion
        double a = rad(28 - swing * 35 - c.j.head_angle * 0.6);
        Pt root{-rx * 0.8, -ry * 0.55};
        Pt d{-std::cos(a), std::sin(a)};
        Pt mid = root + d * (ry * 1.2) + Pt{0, ry * 0.3};
        Pt end = root + d * (ry * 2.3) + Pt{0, ry * 1.0};
        std::vector<Pt> pts = {root + Pt{0, -3.5}, mid + Pt{-1, -4}, end, mid + Pt{2, 4}, root + Pt{3, 3}};
        smooth_closed(cr, pts);
        cel_fill(cr, s.hair, s.outline, c.line, LX, LY, 2);
    } else if (s.hair_style == Hair::LongStraight) {
        // The swing moves the lower points further than the upper ones: at 1 the back tip shifts
        // 12 units and the middle 8, while the crown stays in place.
        double sw = swing * 8;
        std::vector<Pt> pts = {{-rx * 0.2, -ry * 1.05}, {-rx * 1.15, -ry * 0.6}, {-rx * 1.35 - sw, ry * 1.2},
                               {-rx * 1.5 - sw * 1.5, ry * 3.0}, {-rx * 0.65 - sw, ry * 3.1}, {-rx * 0.3, ry * 1.2},
                               {rx * 0.2, ry * 0.2}};
        smooth_closed(cr, pts);
        cel_fill(cr, s.hair, s.outline, c.line, LX, LY, 2.5);
    } else if (s.hair_style == Hair::Bob) {
        std::vector<Pt> pts = {{-rx * 0.1, -ry * 1.1}, {-rx * 1.2, -ry * 0.5}, {-rx * 1.25, ry * 0.75},
                               {-rx * 0.3, ry * 0.95}, {rx * 0.3, ry * 0.2}};
        smooth_closed(cr, pts);
        cel_fill(cr, shade(s.hair, 0.85), s.outline, c.line, LX, LY, 2);
    }
    // Tested apart from the hair style, so the tails appear with any hair. They come after the
    // back hair and lie on top of it.
    if (s.headband) {
        // two tails fluttering back from the knot
        for (int i = 0; i < 2; ++i) {
            // The tails lie 10 and 32 degrees below straight back at rest; a swing of 1 raises
            // them by 30, to -20 and 2.
            double a = rad(10 + i * 22 - swing * 30);
            Pt root{-rx * 0.95, -ry * 0.38};
            Pt d{-std::cos(a), std::sin(a)};
            Pt e = root + d * (ry * (1.6 - i * 0.3));
            Pt m = lerp(root, e, 0.5) + Pt{0, -2};
            std::vector<Pt> pts = {root + Pt{0, -2}, m + Pt{0, -2.2}, e, m + Pt{0, 2.2}, root + Pt{0, 2}};
            smooth_closed(cr, pts);
            cel_fill(cr, shade(s.headband_colour, i ? FAR : 1.0), s.outline, c.line * 0.8, LX, LY, 1);
        }
    }
    cairo_restore(cr);
}

// Has to be drawn before the torso and the head, which cover its two ends. It starts 3 units below
// the neck joint so that no gap opens when the head tilts. Armour and the full suits colour it
// like the clothing, other tops leave it skin.
void draw_neck(const Ctx& c) {
    Pt top = c.j.head + Pt{0, c.b.head_ry * 0.2};
    Rgb col = c.s.top == Top::Armour ? shade(c.s.top_main, 0.8) : c.s.skin;
    if (c.s.top == Top::Bodysuit || c.s.top == Top::Jumpsuit) col = c.s.top_main;
    seg(c, c.j.neck - c.j.up * 3, top, c.b.head_rx * 0.42, c.b.head_rx * 0.42, col, 1.5);
}

// Expects the head frame to be active, with x toward the face. A helmet gets a visor and grille
// and returns early, so none of the facial features below are drawn for it.
void draw_face(const Ctx& c, bool helmet) {
    cairo_t* cr = c.cr;
    const Style& s = c.s;
    const double rx = c.b.head_rx, ry = c.b.head_ry;
    const double k = c.k;
    if (helmet) {
        // visor slit glowing across the eyes
        rounded_rect(cr, rx * 0.05, -ry * 0.25, rx * 1.0, ry * 0.26, ry * 0.1);
        fill_outline(cr, s.visor, s.outline, c.line * 0.7);
        ellipse(cr, rx * 0.6, -ry * 0.13, rx * 0.18, ry * 0.07);
        set_rgb(cr, shade(s.visor, 1.5));
        cairo_fill(cr);
        // breathing grille
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, rx * (0.45 + 0.15 * i), ry * 0.3);
            cairo_line_to(cr, rx * (0.42 + 0.15 * i), ry * 0.6);
        }
        set_rgb(cr, shade(s.top_main, 0.45));
        cairo_set_line_width(cr, 1.1 * k);
        cairo_stroke(cr);
        return;
    }
    // eye
    Rgb white{236, 234, 226};
    // White, iris and glint are stacked in this order, each placed a little further toward the
    // face, so the eye looks ahead.
    ellipse(cr, rx * 0.5, -ry * 0.08, 2.3 * k, 2.0 * k);
    set_rgb(cr, white);
    cairo_fill(cr);
    ellipse(cr, rx * 0.58, -ry * 0.07, 1.35 * k, 1.75 * k);
    set_rgb(cr, s.eye);
    cairo_fill(cr);
    ellipse(cr, rx * 0.62, -ry * 0.14, 0.5 * k, 0.5 * k);
    set_rgb(cr, white);
    cairo_fill(cr);
    // brow
    cairo_move_to(cr, rx * 0.25, -ry * (s.hair_style == Hair::Helmet ? 0.3 : 0.3));
    cairo_line_to(cr, rx * 0.78, -ry * 0.24);
    set_rgb(cr, mix(s.hair, s.outline, 0.55));
    cairo_set_line_width(cr, (c.b.female ? 1.0 : 1.7) * k);
    // Rounds the ends of brow, lashes and mouth. The cap is set back to butt after the mouth, so
    // the strokes that follow have square ends again.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (c.b.female) {  // lashes
        cairo_move_to(cr, rx * 0.38, -ry * 0.17);
        cairo_line_to(cr, rx * 0.74, -ry * 0.2);
        set_rgb(cr, s.eye);
        cairo_set_line_width(cr, 1.0 * k);
        cairo_stroke(cr);
    }
    // mouth
    cairo_move_to(cr, rx * 0.52, ry * 0.5);
    cairo_line_to(cr, rx * 0.8, ry * 0.47);
    set_rgb(cr, c.b.female ? s.lips : shade(s.skin, 0.55));
    cairo_set_line_width(cr, (c.b.female ? 1.5 : 1.1) * k);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // ear
    if (s.hair_style != Hair::LongStraight && s.hair_style != Hair::Bob) {
        // The two styles left out bring hair down over the side of the head, where the ear would
        // be.
        ellipse(cr, -rx * 0.12, ry * 0.05, 2.3 * k, 3.2 * k);
        fill_outline(cr, shade(s.skin, 0.92), s.outline, c.line * 0.7);
    }
    if (s.beard) {
        std::vector<Pt> pts = {{-rx * 0.15, ry * 0.1}, {rx * 0.35, ry * 0.3}, {rx * 0.95, ry * 0.35},
                               {rx * 0.85, ry * 0.95}, {rx * 0.1, ry * 1.0}, {-rx * 0.3, ry * 0.5}};
        smooth_closed(cr, pts);
        // The beard covers the mouth drawn earlier, which is why a second, darker mouth line is
        // stroked on top of it.
        fill_outline(cr, s.hair, s.outline, c.line * 0.7);
        cairo_move_to(cr, rx * 0.5, ry * 0.55);
        cairo_line_to(cr, rx * 0.82, ry * 0.52);
        set_rgb(cr, shade(s.hair, 0.5));
        cairo_set_line_width(cr, 1.2 * k);
        cairo_stroke(cr);
    }
}

// Runs after the face, inside the same head frame, so a fringe can lie over the brow. The scalp
// shapes start at the forehead, go back over the crown and down the nape, then return along the
// hairline.
void draw_front_hair(const Ctx& c) {
    cairo_t* cr = c.cr;
    const Style& s = c.s;
    const double rx = c.b.head_rx, ry = c.b.head_ry;
    const Rgb h = s.hair;
    switch (s.hair_style) {
        case Hair::TopKnot: {
            local_smooth(cr, {{0.78, -0.5}, {0.4, -0.98}, {-0.3, -1.1}, {-0.98, -0.62}, {-1.1, 0.1}, {-0.85, 0.62},
                              {-0.45, 0.22}, {-0.05, -0.32}, {0.45, -0.38}},
                         rx, ry);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            ellipse(cr, -rx * 0.35, -ry * 1.18, rx * 0.36, ry * 0.3);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 1.5);
            // The tie is drawn last so that it covers the join between the knot and the scalp
            // hair.
            rounded_rect(cr, -rx * 0.55, -ry * 1.02, rx * 0.42, ry * 0.16, 1);
            fill_outline(cr, s.top_trim, s.outline, c.line * 0.6);
            break;
        }
        case Hair::Spiky: {
            local_smooth(cr, {{0.85, -0.45}, {0.5, -0.95}, {-0.3, -1.08}, {-1.0, -0.6}, {-1.08, 0.15}, {-0.8, 0.55},
                              {-0.45, 0.15}, {-0.05, -0.3}, {0.5, -0.33}},
                         rx, ry);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            std::vector<Pt> spikes;
            const double sx[] = {0.95, 0.55, 0.6, 0.1, 0.05, -0.45, -0.5, -0.95, -1.0, -1.25, -1.05};
            const double sy[] = {-0.55, -0.85, -1.45, -0.98, -1.6, -1.0, -1.5, -0.8, -1.2, -0.35, -0.2};
            // The two tables hold x and y for the same points, and the count of 11 must match
            // both. From the second entry on, valleys and tips take turns until the nape.
            for (int i = 0; i < 11; ++i) spikes.push_back({sx[i] * rx, sy[i] * ry});
            // Closes the shape inside the scalp hair rather than along the skin.
            spikes.push_back({-0.3 * rx, -0.7 * ry});
            polygon(cr, spikes);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            break;
        }
        case Hair::Mohawk: {
            // There is no scalp shape under this one, so the head stays bare on both sides of the
            // fin.
            std::vector<Pt> fin = {{0.55 * rx, -0.8 * ry}, {0.55 * rx, -1.55 * ry}, {0.2 * rx, -1.05 * ry},
                                   {0.05 * rx, -1.85 * ry}, {-0.25 * rx, -1.08 * ry}, {-0.55 * rx, -1.8 * ry},
                                   {-0.65 * rx, -0.95 * ry}, {-1.05 * rx, -1.5 * ry}, {-0.95 * rx, -0.55 * ry},
                                   {-0.2 * rx, -0.85 * ry}};
            polygon(cr, fin);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            break;
        }
        case Hair::Ponytail:
        case Hair::Crew: {
            // Positive y is down, so the fringe lowers the front hairline: -0.42 becomes -0.27 for
            // a ponytail and stays as it is for a crew cut.
            double fringe = s.hair_style == Hair::Ponytail ? 0.15 : 0.0;
            local_smooth(cr, {{0.82, -0.42 + fringe}, {0.45, -0.95}, {-0.3, -1.08}, {-0.98, -0.62}, {-1.08, 0.05},
                              {-0.8, 0.42}, {-0.45, 0.1}, {-0.05, -0.36}, {0.5, -0.3 + fringe}},
                         rx, ry);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            break;
        }
        case Hair::LongStraight: {
            local_smooth(cr, {{0.9, -0.3}, {0.55, -0.98}, {-0.3, -1.12}, {-1.05, -0.6}, {-1.12, 0.5}, {-0.6, 0.9},
                              {-0.2, 0.3}, {0.1, -0.28}, {0.6, -0.15}},
                         rx, ry);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            break;
        }
        case Hair::Bob: {
            local_smooth(cr, {{0.95, -0.25}, {0.6, -0.98}, {-0.3, -1.15}, {-1.12, -0.6}, {-1.15, 0.7}, {-0.55, 0.85},
                              {-0.3, 0.2}, {0.1, -0.3}, {0.7, -0.12}},
                         rx, ry);
            cel_fill(cr, h, s.outline, c.line, LX, LY, 2);
            break;
        }
        case Hair::Bald: {
            ellipse(cr, -rx * 0.05, -ry * 0.75, rx * 0.32, ry * 0.12);
            set_rgb(cr, shade(s.skin, 1.25));
            cairo_fill(cr);
            break;
        }
        case Hair::Helmet:
            break;
    }
    if (s.headband) {
        // Comes after the hair so that the band holds it down. Its back edge spans -0.52 to -0.22
        // head radii, which takes in the height where draw_back_hair roots the tails.
        local_smooth(cr, {{0.98, -0.52}, {0.2, -0.78}, {-1.0, -0.52}, {-1.02, -0.22}, {0.2, -0.46}, {1.02, -0.25}}, rx,
                     ry);
        fill_outline(cr, s.headband_colour, s.outline, c.line * 0.8);
    }
}

// Draws the back layers first: nose, skull, face, then hair. A helmet replaces all of these with
// its own shell, crest and visor.
void draw_head(const Ctx& c) {
    cairo_t* cr = c.cr;
    const Style& s = c.s;
    const double rx = c.b.head_rx, ry = c.b.head_ry;
    const bool helmet = s.hair_style == Hair::Helmet;
    cairo_save(cr);
    head_frame(c);
    if (helmet) {
        // a steel helm with a crest, a little larger than the head
        local_smooth(cr, {{1.1, -0.2}, {1.0, 0.7}, {0.3, 1.05}, {-0.9, 0.95}, {-1.15, 0.0}, {-0.8, -0.95}, {0.2, -1.15},
                          {0.85, -0.8}},
                     rx * 1.08, ry * 1.05);
        cel_fill(cr, s.top_main, s.outline, c.line, LX, LY, 3);
        cairo_move_to(cr, rx * 0.6, -ry * 1.0);
        cairo_curve_to(cr, 0, -ry * 1.55, -rx * 0.9, -ry * 1.35, -rx * 1.3, -ry * 0.45);
        set_rgb(cr, s.top_trim);
        cairo_set_line_width(cr, 3.2 * c.k);
        // The crest is one curve stroked twice, wide in the trim colour and then thin in the
        // outline colour, which leaves a ridge line along its middle.
        cairo_stroke_preserve(cr);
        set_rgb(cr, s.outline);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        ellipse(cr, -rx * 0.2, ry * 0.1, rx * 0.28, ry * 0.28);
        fill_outline(cr, shade(s.top_main, 1.2), s.outline, c.line * 0.7);
        draw_face(c, true);
        // This branch leaves early, so it needs its own restore; without it the head frame would
        // stay active for the arms.
        cairo_restore(cr);
        return;
    }
    // nose, then the head over its inner half
    polygon(cr, {{rx * 0.86, -ry * 0.12}, {rx * 1.14, ry * 0.18}, {rx * 0.86, ry * 0.28}});
    // The nose outline is complete here; the skull painted next hides the half that lies inside
    // the face.
    fill_outline(cr, s.skin, s.outline, c.line * 0.8);
    // Moves a single point at the front of the jaw: 0.8 puts it at 0.756 head radii, 0.95 at
    // 0.879, so the larger value gives a squarer chin.
    double jaw = c.b.female ? 0.8 : 0.95;
    local_smooth(cr, {{0.96, -0.35}, {0.98, 0.2}, {0.82 * jaw + 0.1, 0.78}, {0.3, 1.0}, {-0.5, 0.82}, {-0.98, 0.25},
                      {-0.95, -0.5}, {-0.4, -0.98}, {0.4, -0.95}},
                 rx, ry);
    cel_fill(cr, s.skin, s.outline, c.line, LX, LY, 2.2);
    draw_face(c, false);
    draw_front_hair(c);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- effects

// The arm whose fist is furthest ahead: the one a blow is thrown with.
const LimbJoints& striking_arm(const Joints& j) { return j.front_arm.tip.x > j.back_arm.tip.x ? j.front_arm : j.back_arm; }

// A motion smear: two pale, outlined wedges streaming back from the foremost
// fist along both sides of the forearm, longer the faster it travels.
void draw_smear(const Ctx& c) {
    if (c.p.effect != FX_SMEAR) return;
    cairo_t* cr = c.cr;
    // Picks the arm whose tip has the greater x, because the figure faces right; when both are
    // level the back arm is used.
    const LimbJoints& a = striking_arm(c.j);
    const Pt d = limb_dir(a.a2);
    const Pt n{-d.y, d.x};
    const double r = c.b.hand_r;
    // Grows from 22 to 56 units as the effect time goes from 0 to 1.
    const double len = 22 + 34 * c.p.effect_t;
    const Rgb hand = c.s.has_gloves ? c.s.gloves : c.s.skin;
    const Rgb pale = mix(hand, {255, 248, 226}, 0.65);
    for (int side = -1; side <= 1; side += 2) {
        // The wedges start 0.7 hand radii to either side of the fist, so the forearm stays clear
        // between them. The factor side mirrors every sideways offset.
        const Pt root = a.tip + n * (side * r * 0.7);
        const Pt out = root + n * (side * 7.5) - d * (len * 0.3);
        const Pt end = root + n * (side * 3.0) - d * len;
        polygon(cr, {root + d * (r * 0.2), out, end, root - d * (len * 0.45)});
        fill_outline(cr, pale, c.s.outline, c.line * 0.7);
    }
}

// The blow landing: a flattened shock ring and short rays thrown up, down and
// back, all of it inside the frame. Drawn over the figure that takes the blow
// (on its chest), so it shows only when a blow lands; the knuckle and foot
// places are kept for art that shows a blow meeting something.
void draw_impact(const Ctx& c) {
    if (c.p.impact == IMPACT_NONE) return;
    cairo_t* cr = c.cr;
    Pt at;
    double ry;
    if (c.p.impact == IMPACT_TAKEN) {
        // on the chest, where the blow met it, a little in front of it
        at = c.j.pelvis + c.j.up * (c.b.torso * 0.62) + c.j.front * (c.b.chest * 1.1);
        ry = 15;
    } else if (c.p.impact == IMPACT_FOOT) {
        const LimbJoints& l = c.j.front_leg;
        at = lerp(l.tip, l.heel, 0.2);
        ry = 18;
    } else {
        const LimbJoints& a = striking_arm(c.j);
        at = a.tip + limb_dir(a.a2) * (c.b.hand_r * 0.55);
        ry = 16;
    }
    const double rx = 5.5;
    at.x = std::min(at.x, FRAME_W - 3.0 - rx);
    // The longest ray reaches 40 units from the centre, so a margin of 42 above and below keeps
    // its tip in the frame. The horizontal limit leaves 3 units beside the ring.
    at.y = std::clamp(at.y, 42.0, FRAME_H - 42.0);
    const Rgb glow{255, 222, 96}, core{255, 250, 222};
    // rays fanning out above and below the blow, across its line
    const double angles[] = {78, 102, 128, 232, 258, 282};
    for (int i = 0; i < 6; ++i) {
        const double ang = rad(angles[i]);
        // The sine is negated because y points down; 78 degrees therefore points up and slightly
        // forward.
        const Pt dir{std::cos(ang), -std::sin(ang)};
        const Pt side{-dir.y, dir.x};
        // True for i = 1 and i = 4, the middle ray of each group of three. Those reach 40 units
        // instead of 30 and take the stronger yellow.
        const double outer = i % 3 == 1 ? 40 : 30;
        // Rays start 2 units inside the ring's height, and the ring is drawn afterwards, so it
        // covers the base of the rays near its top and bottom.
        Pt base = at + dir * (ry - 2);
        Pt tip = at + dir * outer;
        polygon(cr, {base + side * 4.0, tip, base - side * 4.0});
        fill_outline(cr, i % 3 == 1 ? glow : core, c.s.outline, c.line * 0.7);
    }
    // One path is stroked three times, at 5, 3 and 1.2 units. Each narrower stroke leaves a border
    // of the last: a dark edge, a yellow band and a pale core.
    ellipse(cr, at.x, at.y, rx, ry);
    set_rgb(cr, c.s.outline);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke_preserve(cr);
    set_rgb(cr, glow);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    set_rgb(cr, core);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void draw_effect_back(const Ctx& c) {
    if (c.p.effect != FX_SUPER) return;
    cairo_t* cr = c.cr;
    const double t = c.p.effect_t;
    Pt centre = c.j.pelvis + c.j.up * (c.b.torso * 0.5);
    for (int i = 0; i < 3; ++i) {
        // At time 0 the radii are 30, 18 and 6, and the last is skipped as too small; at time 1
        // they are 85, 73 and 61. The front half in draw_effect_front uses the same formula, so
        // the rings line up.
        double r = 30 + 55 * t - i * 12;
        if (r < 8) continue;
        ellipse(cr, centre.x, centre.y, r * 1.15, r * 0.78);
        set_rgb(cr, i == 0 ? shade(c.s.energy, 0.8) : (i == 1 ? c.s.energy : c.s.energy_core));
        cairo_set_line_width(cr, 5 - i);
        cairo_stroke(cr);
    }
}

void draw_effect_front(const Ctx& c) {
    cairo_t* cr = c.cr;
    const Pose& p = c.p;
    const Style& s = c.s;
    const double t = p.effect_t;
    // FX_SMEAR falls through to the default because draw_smear handles it separately, after this
    // function.
    switch (p.effect) {
        case FX_PUNCH_LINES: {
            // speed lines trailing the striking fist (the one furthest ahead)
            const LimbJoints& a = striking_arm(c.j);
            Pt d = limb_dir(a.a2);
            Pt n{-d.y, d.x};
            for (int i = -1; i <= 1; i += 2) {
                Pt st = a.tip - d * (c.b.hand_r * 0.2) + n * (i * (c.b.hand_r + 4.5));
                // The lines start just beside the fist, 4.5 units clear of the hand radius, and
                // trail back along the forearm for 10 to 22 units.
                Pt en = st - d * (10 + 12 * t);
                cairo_move_to(cr, st.x, st.y);
                cairo_line_to(cr, en.x, en.y);
            }
            set_rgb(cr, s.outline);
            cairo_set_line_width(cr, 3.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The wide dark stroke keeps the path so the pale one can go over it, leaving a dark
            // border 0.9 units wide on each side.
            cairo_stroke_preserve(cr);
            set_rgb(cr, {250, 240, 200});
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        }
        case FX_KICK_ARC: {
            const LimbJoints& l = c.j.front_leg;
            Pt centre = l.root;
            double a_end = std::atan2(l.tip.y - centre.y, l.tip.x - centre.x);
            // a tapering swoosh along the path the foot came up, ending just behind it;
            // above the level its circle would bulge out past the toes, so it runs
            // a little inside them there
            double r = length(l.tip - l.root);
            // A foot 30 ahead of the hip and 40 above it is 50 away, but the radius is cut to 30,
            // the horizontal distance.
            if (l.tip.y < l.root.y) r = std::min(r, std::fabs(l.tip.x - l.root.x));
            const double sweep = 0.25 + 0.45 * t;
            const int steps = 12;
            std::vector<Pt> outer, inner;
            for (int i = 0; i <= steps; ++i) {
                double f = static_cast<double>(i) / steps;
                // Angles grow clockwise on screen because y points down, so adding to a_end goes
                // back below a foot that is ahead of the hip. The 0.16 leaves a small gap behind
                // it.
                double a = a_end + 0.16 + sweep * f;
                // The band is 6.5 units wide next to the foot and thins to 0.5 at the far end.
                double w = 6.0 * (1 - f) + 0.5;
                outer.push_back({centre.x + std::cos(a) * (r + 1), centre.y + std::sin(a) * (r + 1)});
                inner.push_back({centre.x + std::cos(a) * (r + 1 - w), centre.y + std::sin(a) * (r + 1 - w)});
            }
            std::vector<Pt> poly = outer;
            // The inner edge is added backwards so that the polygon goes out along one side and
            // returns along the other. In forward order its sides would cross.
            poly.insert(poly.end(), inner.rbegin(), inner.rend());
            polygon(cr, poly);
            fill_outline(cr, {250, 236, 190}, s.outline, 1.3);
            break;
        }
        case FX_SUPER: {
            Pt centre = c.j.pelvis + c.j.up * (c.b.torso * 0.5);
            double r = 30 + 55 * t;
            // The seed depends on the effect time alone, so the same moment draws the same stars;
            // a time of 0.5 gives seed 507.
            Random rnd(static_cast<std::uint64_t>(t * 1000) + 7);
            for (int i = 0; i < 9; ++i) {
                double a = (i / 9.0) * 2 * PI + t * 2.0;
                // The random number is drawn before the frame test below, so skipping a star
                // leaves the jitter of the later ones unchanged.
                double rr = r * (0.9 + 0.2 * rnd.uniform());
                Pt q{centre.x + std::cos(a) * rr * 1.15, centre.y + std::sin(a) * rr * 0.78};
                if (q.x < 6 || q.x > FRAME_W - 6 || q.y < 6 || q.y > FRAME_H - 6) continue;
                star(cr, q.x, q.y, 6.5, 2.6, 4, a);
                fill_outline(cr, s.energy_core, shade(s.energy, 0.7), 1.2);
            }
            // the front half of the ring passes in front of the body
            cairo_save(cr);
            // Limits drawing to below the centre line. The upper half of the rings was painted
            // behind the body by draw_effect_back and stays hidden there.
            cairo_rectangle(cr, 0, centre.y, FRAME_W, FRAME_H);
            cairo_clip(cr);
            for (int i = 0; i < 2; ++i) {
                double rr = r - i * 12;
                if (rr < 8) continue;
                ellipse(cr, centre.x, centre.y, rr * 1.15, rr * 0.78);
                set_rgb(cr, i == 0 ? c.s.energy : c.s.energy_core);
                cairo_set_line_width(cr, 5 - i * 2);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
            break;
        }
        case FX_ENERGY: {
            // an orb between the palms that becomes a beam
            const LimbJoints& a = c.j.front_arm;
            Pt o = a.tip + limb_dir(a.a2) * (c.b.hand_r + 2);
            // Below 0.99 the orb grows from 5 to almost 12 units; from there on it is replaced by
            // the full beam, with no step between.
            if (t < 0.99) {
                double r = 5 + 7 * t;
                ellipse(cr, o.x, o.y, r, r);
                fill_outline(cr, s.energy, shade(s.energy, 0.6), 1.5);
                ellipse(cr, o.x, o.y, r * 0.55, r * 0.55);
                set_rgb(cr, s.energy_core);
                cairo_fill(cr);
            } else {
                // the beam runs to a burst near the edge of the frame
                const double end = FRAME_W - 16;
                cairo_new_path(cr);
                cairo_move_to(cr, o.x, o.y - 9);
                // The beam is 18 units high at the hand and 14 at the far end, bulging slightly in
                // between. It runs level across the frame whatever the direction of the arm.
                cairo_curve_to(cr, o.x + 25, o.y - 12, end - 25, o.y - 8, end, o.y - 7);
                cairo_line_to(cr, end, o.y + 7);
                cairo_curve_to(cr, end - 25, o.y + 8, o.x + 25, o.y + 12, o.x, o.y + 9);
                cairo_close_path(cr);
                fill_outline(cr, s.energy, shade(s.energy, 0.6), 1.5);
                cairo_move_to(cr, o.x + 4, o.y);
                cairo_line_to(cr, end - 2, o.y);
                set_rgb(cr, s.energy_core);
                cairo_set_line_width(cr, 6);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                // The burst's outer radius is 13 and its centre lies 16 from the edge, which
                // leaves 3 units of room for the outline.
                star(cr, end, o.y, 13, 6, 7, 0.2);
                fill_outline(cr, s.energy, shade(s.energy, 0.6), 1.5);
                star(cr, end, o.y, 7, 3.5, 7, 0.5);
                set_rgb(cr, s.energy_core);
                cairo_fill(cr);
                // Drawn last so that the orb hides the flat start of the beam at the hand.
                ellipse(cr, o.x, o.y, 11, 11);
                fill_outline(cr, s.energy, shade(s.energy, 0.6), 1.5);
                ellipse(cr, o.x, o.y, 6, 6);
                set_rgb(cr, s.energy_core);
                cairo_fill(cr);
            }
            break;
        }
        case FX_HIT_STARS: {
            Pt h = c.j.head + Pt{-4, -c.b.head_ry - 2};
            for (int i = 0; i < 3; ++i) {
                // The spacing of 2.1 radians is about a third of a turn. Time 0 to 1 makes one
                // full circle, so the motion can repeat without a jump.
                double a = t * 2 * PI + i * 2.1;
                // An orbit 13 wide and 5 high looks like a level circle seen from the side, set
                // just above the head.
                Pt q = h + Pt{std::cos(a) * 13, std::sin(a) * 5};
                star(cr, q.x, q.y, 4.5, 1.8, 4, a);
                fill_outline(cr, {255, 226, 90}, s.outline, 1.0);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Returns the silhouette in frame coordinates, already tilted with the body. The female factors
// narrow the waist and widen chest and hips: a chest of 20 gives 22.4 at 80 percent of the height
// instead of 20.
std::vector<Pt> torso_outline(const Build& b, const Joints& j) {
    const double L = b.torso;
    const double w = b.female ? 0.84 : 1.0;
    const double bust = b.female ? 1.12 : 1.0;
    const double hip = b.female ? 1.1 : 1.0;
    // Pairs of height along the spine and distance from it. They climb the front, cross the
    // shoulders where the second value turns negative, and come down the back. Since smooth_closed
    // joins them in this order, a new point must go between its neighbours on the body.
    std::vector<std::pair<double, double>> uv = {
        {-5, b.hips * 0.35 * hip},   {-2, b.hips * 0.9 * hip},    {L * 0.25, b.waist * w},
        {L * 0.58, b.chest * 0.98 * bust}, {L * 0.8, b.chest * bust}, {L * 0.97, b.chest * 0.72},
        {L + 1.5, b.chest * 0.25},   {L + 1.5, -b.chest * 0.45},  {L * 0.85, -b.chest * 0.95},
        {L * 0.55, -b.waist * 1.05 * w}, {L * 0.2, -b.hips * 0.98 * hip}, {-3, -b.hips * 0.92 * hip},
        {-6, -b.hips * 0.4 * hip}};
    std::vector<Pt> pts;
    for (auto [u, v] : uv) pts.push_back(local(j, u, v));
    return pts;
}

// Sets the layers of the whole picture, so moving a call changes what hides what. The outer save
// and restore keep the line join and other settings away from the caller.
void draw_figure(cairo_t* cr, const Build& b, const Style& s, const Joints& j, const Pose& p, double line) {
    // Small details were sized for a head radius of 11, which gives a scale of 1; a radius of 22
    // would double them.
    Ctx c{cr, b, s, j, p, line, b.head_rx / 11.0};
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw_effect_back(c);
    draw_back_hair(c);
    draw_sash_tails(c);
    // The far arm passes in front of the chest when its hand is ahead of it.
    Pt hand_rel = j.back_arm.tip - j.pelvis;
    // Projects the hand's offset from the pelvis onto the body's forward axis. With a chest of 20
    // the hand must be more than 7 units ahead. The two tests on this flag are opposites, so the
    // arm is drawn exactly once.
    const bool far_arm_in_front = hand_rel.x * j.front.x + hand_rel.y * j.front.y > b.chest * 0.35;
    if (!far_arm_in_front) draw_arm(c, j.back_arm, true);
    draw_leg(c, j.back_leg, true);
    // The skin goes on straight after its own leg and before the next one, so the near leg still
    // covers the far thigh.
    if (s.pants_len >= 1 && s.pants_len < 2) draw_shorts_cut(c, j.back_leg, true);
    draw_leg(c, j.front_leg, false);
    if (s.pants_len >= 1 && s.pants_len < 2) draw_shorts_cut(c, j.front_leg, false);
    draw_neck(c);
    draw_torso(c);
    draw_skirt(c);
    draw_head(c);
    if (far_arm_in_front) draw_arm(c, j.back_arm, true);
    draw_arm(c, j.front_arm, false);
    if (s.top == Top::Armour) {  // pauldron capping the near shoulder, along the upper arm
        Pt d = limb_dir(j.front_arm.a1);
        Pt sh = j.front_arm.root + d * 4;
        cairo_save(cr);
        cairo_translate(cr, sh.x, sh.y);
        // Turns the plate so that its x axis follows the upper arm, and the trim line set at a
        // fixed x below runs across the arm.
        cairo_rotate(cr, std::atan2(d.y, d.x));
        local_smooth(cr, {{-0.9, -1.0}, {0.6, -1.05}, {1.25, 0}, {0.6, 1.05}, {-0.9, 1.0}, {-1.3, 0}}, b.arm_r * 1.35,
                     b.arm_r * 1.3);
        cel_fill(cr, shade(s.top_main, 1.08), s.outline, line, LX, LY, 2.5);
        cairo_move_to(cr, b.arm_r * 0.5, -b.arm_r * 1.2);
        cairo_line_to(cr, b.arm_r * 0.5, b.arm_r * 1.2);
        set_rgb(cr, s.top_trim);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Effects follow the complete figure so that no limb covers them. The impact mark comes last
    // and lies over the other two.
    draw_effect_front(c);
    draw_smear(c);
    draw_impact(c);
    cairo_restore(cr);
}

}  // namespace art
