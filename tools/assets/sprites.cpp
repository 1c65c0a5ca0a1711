#include "sprites.h"

#include <algorithm>
#include <cmath>

#include "characters.h"
#include "emblems.h"
#include "paint.h"
#include "ui.h"

namespace art {

namespace {

using namespace palette;

SpriteSetFiles make_set(const std::string& name, const std::string& bitmap_list, const std::string& animation_file,
                        Rgb key, bool keyed = true) {
    SpriteSetFiles set;
    set.bitmap_list = bitmap_list;
    set.animation_file = animation_file;
    set.art_dir = "art/" + name;
    set.key = key;
    set.keyed = keyed;
    return set;
}

std::vector<int> range_of(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

// ---------------------------------------------------------------- flame

// A ring of fire around a 200 x 280 slot: tongues of flame, stretched upward,
// climb the sides and lick in from the edges. The last frame leads back into the first.
Image flame_frame(int i, int n) {
    const int w = 200, h = 280;
    Image img(w, h, 0);
    const double t = static_cast<double>(i) / n;
    auto rising = [&](double x, double y, double sx, double sy, double climb, std::uint32_t seed, int oct) {
        double a = fbm(x / sx, y / sy + t * climb, 0, seed, oct);
        double b = fbm(x / sx, y / sy + (t - 1) * climb, 0, seed, oct);
        return a * (1 - t) + b * t;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = std::min({static_cast<double>(x), static_cast<double>(w - 1 - x), static_cast<double>(y),
                                 static_cast<double>(h - 1 - y)});
            double tongues = rising(x, y, 8, 26, 3.0, 5, 4);
            double flicker = rising(x, y, 4, 10, 6.0, 9, 3);
            // taller fire along the bottom and up the sides, thinner across the top
            double base = 20 + 16 * (static_cast<double>(y) / h);
            double reach = base + 34 * (tongues - 0.35) + 10 * (flicker - 0.5);
            double heat = 1.0 - d / std::max(4.0, reach);
            if (heat < 0.0) continue;  // transparent (key black)
            Rgb c;
            if (heat < 0.22)
                c = mix(Rgb{120, 16, 8}, Rgb{200, 40, 12}, heat / 0.22);
            else if (heat < 0.5)
                c = mix(Rgb{200, 40, 12}, Rgb{250, 126, 24}, (heat - 0.22) / 0.28);
            else if (heat < 0.78)
                c = mix(Rgb{250, 126, 24}, Rgb{255, 206, 80}, (heat - 0.5) / 0.28);
            else
                c = mix(Rgb{255, 206, 80}, Rgb{255, 244, 196}, std::min(1.0, (heat - 0.78) / 0.22));
            img.at(x, y) = pack(c);
        }
    fill_specks(img, {0, 0, 0}, {120, 16, 8});
    return img;
}

// ---------------------------------------------------------------- faces and portraits

Pose portrait_pose(const Character& c) {
    Pose p = stand_pose(c.manner, 0.4);
    p.head = -2;
    return p;
}

// What a bust of the portrait pose shows, relative to the head's centre: the
// head with its hair or crest, the shoulders, and the guard's arms and fists.
Bounds bust_extent(const Character& c, const Pose& p) {
    const Build& b = c.build;
    const Joints j = place(b, p, FRAME_W / 2.0);
    Bounds r;
    r.add(j.head, std::max(b.head_rx, b.head_ry) * 1.2);
    const Pt up{std::sin(j.head_angle * PI / 180.0), -std::cos(j.head_angle * PI / 180.0)};
    r.add(j.head + up * (b.head_ry * 1.55), 3);
    for (const LimbJoints* a : {&j.front_arm, &j.back_arm}) {
        r.add(a->root, b.arm_r * 1.4);
        r.add(a->mid, b.arm_r + 2);
        r.add(a->end, b.wrist_r + 2);
        r.add(a->tip, b.hand_r + 3);
    }
    return {r.left - j.head.x, r.top - j.head.y, r.right - j.head.x, r.bottom - j.head.y};
}

// Draws the bust as large as fits the box (x0, y0) to (x1, y1), fists and all,
// centred across it and standing on its top; the body runs on below.
void draw_bust(cairo_t* cr, const Character& c, double x0, double y0, double x1, double y1, bool mirror) {
    const Pose p = portrait_pose(c);
    const Bounds e = bust_extent(c, p);
    const double scale = std::min((x1 - x0) / (e.right - e.left), (y1 - y0) / (e.bottom - e.top));
    const double centre = (e.left + e.right) / 2 * scale;
    const double hx = (x0 + x1) / 2 + (mirror ? centre : -centre);
    const double hy = y0 - e.top * scale;
    draw_scaled(cr, c.build, c.style, p, hx, hy, scale, mirror, 1.6);
}

// A brass frame `rim` pixels wide round a w x h card, bevelled: lit along its
// top and left, in shadow along its bottom and right, inked on both edges.
void bevel_frame(cairo_t* cr, double w, double h, double rim) {
    auto ring = [&] {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_rectangle(cr, rim, rim, w - 2 * rim, h - 2 * rim);
    };
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ring();
    set_rgb(cr, BRASS);
    cairo_fill(cr);
    // the lit faces, top and left, and the shaded ones, bottom and right
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - rim, rim);
    cairo_line_to(cr, rim, rim);
    cairo_line_to(cr, rim, h - rim);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    set_rgb(cr, BRASS_LIGHT, 0.55);
    cairo_fill(cr);
    cairo_move_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_line_to(cr, rim, h - rim);
    cairo_line_to(cr, w - rim, h - rim);
    cairo_line_to(cr, w - rim, rim);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    set_rgb(cr, BRASS_DARK, 0.8);
    cairo_fill(cr);
    // a groove along the middle of the rim
    cairo_rectangle(cr, rim / 2, rim / 2, w - rim, h - rim);
    set_rgb(cr, BRASS_DARK, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    cairo_rectangle(cr, rim - 1, rim - 1, w - 2 * rim + 2, h - 2 * rim + 2);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A fighter's card, 200 x 280 on its key colour: the bust with both fists
// inside a bevelled brass frame, a faint brass halo behind the head, and a name
// plate riveted across the frame's foot. The key shows only inside the frame,
// so on the select screens the flame still burns round the bust, and the head-up
// display, which shows the card whole, shows a framed portrait.
Image face_card(const Character& c, const std::string& name, Rgb background, bool mirror) {
    constexpr double W = 200, H = 280, RIM = 11;
    Canvas cv(static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_rectangle(cr, RIM, RIM, W - 2 * RIM, H - 2 * RIM);
    cairo_clip(cr);
    cairo_arc(cr, W / 2, 92, 66, 0, 2 * PI);
    set_rgb(cr, BRASS_DARK, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    set_rgb(cr, BRASS_LIGHT, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    draw_bust(cr, c, 14, 14, 186, 236, mirror);
    cairo_restore(cr);
    bevel_frame(cr, W, H, RIM);
    name_card(cr, name, 6, 232, W - 12, 40, 22);
    for (double x : {14.0, W - 14.0}) {  // the plate's rivets
        cairo_arc(cr, x, 252, 3, 0, 2 * PI);
        set_rgb(cr, BRASS_LIGHT);
        cairo_fill_preserve(cr);
        set_rgb(cr, INK);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return flatten_keyed(cv, background, c.style.outline);
}

void write_face(Output& out, const std::string& file, const Character& c, const std::string& name, Rgb background,
                bool mirror, const std::vector<Rgb>& forbidden) {
    Image img = face_card(c, name, background, mirror);
    for (Rgb f : forbidden) avoid_colour(img, f);
    SpriteSetFiles set = make_set(file, file + "_bitmaps.txt", file + "_animations.txt", background);
    set.frames = {img};
    set.animations = {{"face", {0}, 1000}};
    out.sprite_set(set);
}

Image portrait_frame(const Character* c, const std::string& title, Rgb glow_colour, bool mirror) {
    const int w = 300, h = 380;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    rounded_rect(cr, 2, 2, w - 4, h - 4, 18);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h * 0.4, 20, w / 2.0, h * 0.45, h * 0.7);
    Rgb inner = shade(glow_colour, 1.0), outer = shade(glow_colour, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r / 255.0, inner.g / 255.0, inner.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.r / 255.0, outer.g / 255.0, outer.b / 255.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 24; ++i) {  // rays
        double a = i * 2 * PI / 24;
        cairo_move_to(cr, w / 2.0, h * 0.42);
        cairo_arc(cr, w / 2.0, h * 0.42, 400, a, a + PI / 48);
        cairo_close_path(cr);
        set_rgb(cr, {255, 240, 210}, 0.08);
        cairo_fill(cr);
    }
    if (c) {
        draw_bust(cr, *c, 22, 18, w - 22, h - 66, mirror);
    } else {
        draw_question_tile(cr, 0, 0, w, h - 50);
    }
    cairo_reset_clip(cr);
    name_card(cr, title, 20, h - 58, w - 40, 44, 30);
    rounded_rect(cr, 2, 2, w - 4, h - 4, 18);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return flatten_keyed(cv, {123, 123, 123}, INK);
}

// ---------------------------------------------------------------- small figures

Style cheer_style(Rgb top, Rgb skirt, Rgb hair, Hair hs) {
    Style s;
    s.outline = {50, 30, 40};
    s.skin = {240, 200, 170};
    s.hair = hair;
    s.hair_style = hs;
    s.top = Top::Bodysuit;
    s.top_main = top;
    s.top_trim = {250, 240, 230};
    s.sleeve = 0;
    s.skirt = 18;
    s.skirt_colour = skirt;
    s.belt = skirt;
    s.pants_len = 0;
    s.boots = {250, 246, 240};
    s.boot = 0.25;
    s.energy = top;
    return s;
}

void pompom(cairo_t* cr, Pt p, double r, Rgb c) {
    star(cr, p.x, p.y, r, r * 0.55, 9, 0.2);
    fill_outline(cr, c, shade(c, 0.5), 1.0);
}

Image girls_frame(int i, int n) {
    const int w = 130, h = 84;  // the pom-poms thrown highest stay inside the top row
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    const Build b = character("mary").build;
    for (int g = 0; g < 2; ++g) {
        double phase = 2 * PI * i / n + g * PI;
        double jump = std::max(0.0, std::sin(phase));
        Pose p;
        p.grounded = false;
        p.torso = g ? -6 : 6;
        p.head = -4;
        double up = 150 + 25 * std::sin(phase);
        p.front_arm = {up, 15};
        p.back_arm = {up - 30 + 20 * std::cos(phase), 20};
        p.fist = 0;
        p.front_leg = {10 + 40 * jump, 10 + 70 * jump, 80};
        p.back_leg = {-8, 6 + 20 * jump, 70};
        p.hair_swing = g ? -1 : 1;
        Style s = g ? cheer_style({40, 90, 200}, {240, 190, 60}, {230, 190, 90}, Hair::Ponytail)
                    : cheer_style({210, 40, 60}, {250, 240, 236}, {120, 60, 40}, Hair::Ponytail);
        double hx = g ? 92 : 38, hy = 28 - 6 * jump;
        draw_scaled(cr, b, s, p, hx, hy, 0.37, g == 1, 3.8);
        // pom-poms at the hands
        Joints j = place(b, p, FRAME_W / 2.0);
        for (const LimbJoints* a : {&j.front_arm, &j.back_arm}) {
            Pt rel = a->tip - j.head;
            Pt at{hx + (g == 1 ? -rel.x : rel.x) * 0.37, hy + rel.y * 0.37};
            pompom(cr, at, 7, g ? Rgb{250, 214, 70} : Rgb{236, 40, 60});
        }
    }
    return flatten_keyed(cv, {255, 255, 255}, {50, 30, 40});
}

// A torch flame on a bowl: a few tongues whose heights and lean change from
// frame to frame, never twice the same, so the fire flickers.
void torch_flame(cairo_t* cr, double x, double base, double height, int frame, std::uint64_t seed) {
    Random rnd(seed * 977 + static_cast<std::uint64_t>(frame) * 131 + 7);
    const double lean = rnd.range(-3.5, 3.5);
    const double tall = height * rnd.range(0.78, 1.08);
    const double left = height * rnd.range(0.35, 0.62), right = height * rnd.range(0.35, 0.62);
    const double w = height * 0.36;
    auto shape = [&](double k) {
        return std::vector<Pt>{{x - w * k, base},
                               {x - w * 0.95 * k, base - left * 0.55 * k},
                               {x - w * 0.55 * k + lean * 0.4, base - left * k},
                               {x - w * 0.25 * k + lean * 0.5, base - tall * 0.55 * k},
                               {x + lean, base - tall * k},
                               {x + w * 0.3 * k + lean * 0.5, base - tall * 0.5 * k},
                               {x + w * 0.6 * k + lean * 0.4, base - right * k},
                               {x + w * 0.95 * k, base - right * 0.5 * k},
                               {x + w * k, base},
                               {x, base + w * 0.35 * k}};
    };
    smooth_closed(cr, shape(1.0));
    fill_outline(cr, {236, 96, 30}, {120, 36, 22}, 1.3);
    smooth_closed(cr, shape(0.72));
    set_rgb(cr, {255, 164, 52});
    cairo_fill(cr);
    smooth_closed(cr, shape(0.45));
    set_rgb(cr, {255, 228, 130});
    cairo_fill(cr);
}

// A monk levitating cross-legged at the far edge of the floor beside a
// burning brazier. The frame (150 x 100 at y 550) reaches down into the
// fighters' lane, so the scene is drawn small in its top rows, as far back as
// the frame allows: it stands behind the fighters' heads, not their bodies,
// and the rows below it stay clear.
constexpr double MONK_SCENE_SCALE = 0.58;
constexpr double MONK_SCENE_TOP = 2;  // frame row of the scene's top
constexpr double MONK_BRAZIER_X = 126, MONK_BRAZIER_FOOT = 94;  // before the scaling
Image monk_frame(int i, int n) {
    const int w = 150, h = 100;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // the scene is laid out at full size with its top at row 10, then scaled
    // toward the frame's top middle
    cairo_translate(cr, w / 2.0, MONK_SCENE_TOP);
    cairo_scale(cr, MONK_SCENE_SCALE, MONK_SCENE_SCALE);
    cairo_translate(cr, -w / 2.0, -10);
    const double t = static_cast<double>(i) / n;
    const double bob = 3.0 * std::sin(2 * PI * t);
    const Rgb line{74, 44, 36};
    // the brazier beside it, a bowl on three legs (clear of the forest's big
    // trunks at both ends of the row)
    const double bx = MONK_BRAZIER_X;
    const double foot = MONK_BRAZIER_FOOT;
    polygon(cr, {{bx - 2.5, 74}, {bx - 9, foot}, {bx - 6, foot}, {bx, 76}, {bx + 6, foot}, {bx + 9, foot}, {bx + 2.5, 74}});
    fill_outline(cr, {104, 80, 64}, line, 1.1);
    polygon(cr, {{bx - 11, 66}, {bx + 11, 66}, {bx + 7, 76}, {bx - 7, 76}});
    cel_fill(cr, {132, 100, 76}, line, 1.3, 0.5, -0.5, 3);
    torch_flame(cr, bx, 67, 32, i, 3);
    // a swirl of air under the monk
    for (int k = 0; k < 2; ++k) {
        double a0 = 2 * PI * t + k * PI;
        cairo_save(cr);
        cairo_translate(cr, 58, 88 + bob * 0.3);
        cairo_scale(cr, 1, 0.24);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 24 - k * 6, a0, a0 + 4.2);
        cairo_restore(cr);
        set_rgb(cr, {84, 120, 146});
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        set_rgb(cr, {184, 212, 226});
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    Build b = character("ming").build;
    Style s;
    s.outline = line;
    s.skin = {196, 148, 108};
    s.hair_style = Hair::Bald;
    s.top = Top::Wrap;
    s.top_main = {212, 130, 50};
    s.top_trim = {164, 66, 40};
    s.sleeve = 1.6;
    s.belt = {164, 66, 40};
    s.pants = {200, 120, 44};
    s.baggy = 1.3;
    s.boots = s.skin;
    s.boot = 0;
    Pose p;
    p.grounded = false;
    p.torso = 0;
    p.head = 4 + 2 * std::sin(2 * PI * t);
    p.front_leg = {88, 158, 100};
    p.back_leg = {80, 150, 96};
    p.front_arm = {28, 118};
    p.back_arm = {22, 122};
    p.fist = 0;
    draw_scaled(cr, b, s, p, 56, 22 + bob, 0.5, false, 2.8);
    return flatten_keyed(cv, {255, 255, 255}, line);
}

// A temple dancer on the colonnade stage, in her own colours: one foot planted
// in a deep bend, the other raised behind, one hand lifted with the palm turned
// back, the other held low; `ph` is where she is in the dance.
void draw_dancer(cairo_t* cr, double cx, double feet_y, double ph, bool mirror, const Style& s) {
    Build b = character("mary").build;
    Pose p;
    p.torso = 6 * std::sin(ph);
    p.head = -8 - 6 * std::sin(ph);
    p.front_arm = {125 + 25 * std::sin(ph), -95 + 15 * std::cos(ph)};
    p.back_arm = {-40 - 20 * std::cos(ph), 70};
    p.fist = 0;
    p.front_leg.plant = true;
    p.front_leg.ax = 6;
    p.drop = 14 + 3 * std::cos(2 * ph);
    p.back_leg = {-25 - 10 * std::sin(ph), 115 + 10 * std::sin(ph), -70};
    p.hair_swing = std::sin(ph);
    const double scale = 0.5;
    const Joints j = place(b, p, FRAME_W / 2.0);
    const double hx = cx + (mirror ? -1 : 1) * (j.head.x - j.front_leg.end.x) * scale;
    draw_scaled(cr, b, s, p, hx, feet_y - (SOLE_Y - j.head.y) * scale, scale, mirror, 3.0);
}

Style dancer_style(Rgb top, Rgb skirt, Rgb trim, Rgb skin, Rgb hair) {
    Style s;
    s.outline = {70, 30, 40};
    s.skin = skin;
    s.hair = hair;
    s.hair_style = Hair::TopKnot;
    s.top = Top::Bodysuit;
    s.top_main = top;
    s.top_trim = trim;
    s.sleeve = 0;
    s.wraps = true;
    s.wrap_colour = trim;
    s.skirt = 34;
    s.skirt_colour = skirt;
    s.belt = trim;
    s.pants_len = 0;
    s.boots = s.skin;
    s.boot = 0;
    s.energy = trim;
    return s;
}

// Two dancers facing each other half a beat apart, in jade and saffron and in
// violet and rose, so the row of copies alternates; 119 x 130, drawn at y 410
// with their feet on the stage floor, the raised feet and hands inside the frame.
Image dancer_frame(int i, int n) {
    const int w = 119, h = 130;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    const double ph = 2 * PI * i / n;
    static const Style jade = dancer_style({40, 138, 128}, {232, 158, 44}, {240, 206, 96}, {204, 150, 112}, {36, 24, 30});
    static const Style violet = dancer_style({118, 62, 150}, {214, 80, 110}, {214, 214, 226}, {226, 178, 140},
                                             {70, 40, 36});
    draw_dancer(cr, 36, 112, ph, false, jade);
    draw_dancer(cr, 84, 112, ph + PI * 0.75, true, violet);
    return flatten_keyed(cv, {255, 255, 255}, {70, 30, 40});
}

// A sunbather lying on her front on a towel, lower legs swinging. The
// frames lie in the fighters' lane, so she is drawn a little smaller in the
// frame's top rows, further up the beach, with clear sand below her.
Image sunbather_frame(int i, int n, const Style& s, Rgb towel, Rgb stripe, int w, int h, double towel_x, bool mirror,
                      double phase) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // laid out at full size, then scaled toward the frame's top middle
    constexpr double SCALE = 0.72;
    cairo_translate(cr, w / 2.0, 1);
    cairo_scale(cr, SCALE, SCALE);
    cairo_translate(cr, -w / 2.0, 0);
    const double tw = 104, th = 22, ty = h - th - 4;
    cairo_save(cr);
    cairo_translate(cr, towel_x, ty);
    cairo_matrix_t skew;
    cairo_matrix_init(&skew, 1, 0, -0.35, 1, 0, 0);  // the towel lies on the sand in perspective
    cairo_transform(cr, &skew);
    rounded_rect(cr, 0, 0, tw, th, 3);
    fill_outline(cr, towel, shade(towel, 0.5), 1.4);
    for (int k = 1; k < 4; ++k) {
        cairo_rectangle(cr, k * tw / 4 - 3, 0, 6, th);
        set_rgb(cr, stripe);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    const Build b = character("mary").build;
    const double ph = 2 * PI * i / n + phase;
    Pose p;
    p.grounded = true;
    p.torso = 90;
    p.head = -75;
    p.front_arm = {-5, 95};
    p.back_arm = {5, 88};
    p.fist = 0;
    p.front_leg = {-86, 70 + 40 * std::sin(ph), 0};
    p.back_leg = {-90, 70 - 40 * std::sin(ph), 0};
    p.front_leg.foot = p.front_leg.hip - p.front_leg.knee - 80;
    p.back_leg.foot = p.back_leg.hip - p.back_leg.knee - 80;
    Joints j = place(b, p, FRAME_W / 2.0);
    Bounds r = figure_bounds(b, j);
    const double sc = 0.55;
    cairo_save(cr);
    // the figure's lowest point rests on the towel, its length centred on it
    double cx = towel_x + tw / 2 - 6, by = ty + th * 0.45;
    cairo_translate(cr, cx, by);
    cairo_scale(cr, mirror ? -sc : sc, sc);
    cairo_translate(cr, -(r.left + r.right) / 2, -r.bottom);
    draw_figure(cr, b, s, j, p, 2.8);
    cairo_restore(cr);
    return flatten_keyed(cv, {255, 255, 255}, s.outline);
}

Style swimsuit(Rgb suit, Rgb hair, Hair hs, Rgb skin) {
    Style s;
    s.outline = {60, 34, 34};
    s.skin = skin;
    s.hair = hair;
    s.hair_style = hs;
    s.top = Top::Bodysuit;
    s.top_main = suit;
    s.top_trim = shade(suit, 1.3);
    s.energy = shade(suit, 1.3);
    s.sleeve = 0;
    s.belt = shade(suit, 0.8);
    s.pants_len = 0;
    s.boots = skin;
    s.boot = 0;
    return s;
}

// A game of beach volleyball up the beach by the surf. Its frame (260 x 170
// at 8, 555) covers the fighters' lane at the left of the stage, so the game
// is drawn small in the frame's top rows, as far back as it allows, and the
// rest of the frame stays clear sand.
Image volleyball_frame(int i, int n) {
    const int w = 260, h = 170;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // laid out at full size with its top at row 8, then scaled toward the frame's top middle
    constexpr double SCALE = 0.5;
    cairo_translate(cr, w / 2.0, 3);
    cairo_scale(cr, SCALE, SCALE);
    cairo_translate(cr, -w / 2.0, -8);
    const Rgb line{40, 40, 50};
    // the net, seen end-on: a post, the mesh band and its top tape
    capsule(cr, {130, 54}, {130, 166}, 2.5, 2.5);
    fill_outline(cr, {190, 150, 100}, line, 1.4);
    cairo_rectangle(cr, 126, 58, 8, 32);
    set_rgb(cr, {70, 70, 80});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int k = 1; k < 6; ++k) {
        cairo_move_to(cr, 126, 58 + k * 5.3);
        cairo_line_to(cr, 134, 58 + k * 5.3);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 124, 55, 12, 4);
    fill_outline(cr, {244, 240, 230}, line, 1.0);
    // the ball flies left to right and back in one loop
    const double t = static_cast<double>(i) / n;
    const double leg = t < 0.5 ? t * 2 : (t - 0.5) * 2;
    const double x0 = t < 0.5 ? 60 : 200, x1 = t < 0.5 ? 200 : 60;
    const double bx = x0 + (x1 - x0) * leg, by = 70 - 58 * std::sin(leg * PI);
    // players: each jumps to play the ball when it comes to them
    const Build b = character("mary").build;
    const Style left = swimsuit({240, 120, 40}, {230, 190, 100}, Hair::Ponytail, {236, 190, 150});
    const Style right = swimsuit({60, 150, 200}, {60, 40, 36}, Hair::Bob, {214, 160, 120});
    for (int side = 0; side < 2; ++side) {
        double near = side == 0 ? (t < 0.08 || t > 0.92 ? 1 : 0) : (std::fabs(t - 0.5) < 0.08 ? 1 : 0);
        double ready = side == 0 ? std::max(0.0, 1 - std::fabs(t < 0.5 ? t : 1 - t) * 6)
                                 : std::max(0.0, 1 - std::fabs(t - 0.5) * 6);
        Pose p;
        p.torso = 6 - 10 * ready;
        p.head = -8;
        p.front_arm = {40 + 120 * ready, 10};
        p.back_arm = {30 + 110 * ready, 15};
        p.fist = 0;
        p.front_leg.plant = true;
        p.front_leg.ax = 12;
        p.back_leg.plant = true;
        p.back_leg.ax = -12;
        p.drop = 14 - 8 * ready;
        p.y = -10 * near;
        p.hair_swing = side ? 1 : -1;
        double hx = side == 0 ? 52 : 208;
        draw_scaled(cr, b, side == 0 ? left : right, p, hx, 84 - 10 * near, 0.6, side == 1, 3.0);
    }
    ellipse(cr, bx, by, 8, 8);
    fill_outline(cr, {250, 240, 120}, line, 1.5);
    cairo_move_to(cr, bx - 8, by);
    cairo_curve_to(cr, bx - 3, by - 5, bx + 3, by + 5, bx + 8, by);
    set_rgb(cr, {60, 130, 220});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return flatten_keyed(cv, {255, 255, 255}, line);
}

Image waves_frame(int i, int n) {
    const int w = 1024, h = 90;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    const double t = static_cast<double>(i) / n;
    const int period = 1024;
    // the swash runs up the sand and back once per loop
    const double reach = 26 + 26 * (0.5 - 0.5 * std::cos(2 * PI * t));
    auto edge = [&](double x) {
        return reach + 8 * std::sin(2 * PI * (x / 256.0 + t)) + 6 * (fbm(x / 64.0, t * 3, period / 64, 21, 3) - 0.5) * 2;
    };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 6);
    for (int x = 0; x <= w; x += 8) cairo_line_to(cr, x, 6 + 3 * std::sin(2 * PI * (x / 128.0 - t)));
    for (int x = w; x >= 0; x -= 8) cairo_line_to(cr, x, edge(x));
    cairo_close_path(cr);
    vertical_gradient(cr, 0, 70, {{0, {120, 206, 214}}, {1, {170, 220, 214}}});
    cairo_fill(cr);
    // the lace of foam at the swash's leading edge
    cairo_new_path(cr);
    for (int x = 0; x <= w; x += 8) {
        double y = edge(x);
        if (x == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    set_rgb(cr, {90, 160, 170});
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_rgb(cr, {240, 250, 250});
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // the breaking crest along the top: a foam band with a scalloped underside, rolling sideways
    cairo_new_path(cr);
    for (int x = 0; x <= w; x += 4) {
        double y = 2 + 2.5 * std::sin(2 * PI * (x / 128.0 - t));
        if (x == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    for (int x = w; x >= 0; x -= 2) {
        double scallop = std::fabs(std::sin(PI * (x / 32.0 + 2 * t)));
        double y = 11 + 5 * scallop + 2.5 * std::sin(2 * PI * (x / 128.0 - t));
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fill_outline(cr, {236, 248, 250}, {110, 180, 196}, 1.6);
    for (int x = 0; x < w; x += 32) {  // shading inside each curl
        double cx = x + 16 - 32 * 2 * t + 64;
        cx = std::fmod(cx, static_cast<double>(w));
        ellipse(cr, cx, 9 + 2.5 * std::sin(2 * PI * (cx / 128.0 - t)), 7, 2.2);
        set_rgb(cr, {196, 230, 236});
        cairo_fill(cr);
    }
    // foam streaks on the wash
    Random rnd(31);
    for (int k = 0; k < 60; ++k) {
        double x = rnd.range(0, w), y = rnd.range(16, 40);
        double dx = std::fmod(x + t * 40, static_cast<double>(w));
        if (y > edge(dx) - 6) continue;
        cairo_rectangle(cr, dx, y, rnd.range(10, 30), 2);
        set_rgb(cr, {220, 244, 246});
        cairo_fill(cr);
    }
    return flatten_keyed(cv, {255, 255, 255}, {110, 180, 196});
}

// ---------------------------------------------------------------- HUD, menus, banners

Image health_item() {
    Canvas cv(60, 60);
    cairo_t* cr = cv.cr();
    // a stoppered flask of red tonic with a brass cap and a heart on its label
    smooth_closed(cr, {{30, 14}, {46, 26}, {52, 42}, {44, 55}, {16, 55}, {8, 42}, {14, 26}});
    fill_outline(cr, {200, 40, 50}, INK, 2.5);
    smooth_closed(cr, {{18, 30}, {22, 24}, {26, 34}, {20, 46}, {14, 42}});
    set_rgb(cr, {250, 140, 140});
    cairo_fill(cr);
    rounded_rect(cr, 22, 4, 16, 14, 3);
    fill_outline(cr, BRASS, INK, 2);
    cairo_move_to(cr, 30, 47);
    cairo_curve_to(cr, 20, 40, 22, 32, 30, 36);
    cairo_curve_to(cr, 38, 32, 40, 40, 30, 47);
    cairo_close_path(cr);
    fill_outline(cr, {255, 236, 200}, INK, 1.5);
    return flatten_keyed(cv, {0, 0, 0}, INK);
}

Image health_bar_frame() {
    const int w = 300, h = 14;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.08, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.45, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.85, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 2, w, 3);
    set_rgb(cr, {255, 240, 200}, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 3, w, 3);
    set_rgb(cr, {90, 20, 20}, 0.5);
    cairo_fill(cr);
    Image img = to_image(cv);
    avoid_colour(img, {0, 0, 0});
    return img;
}

Image pause_panel() {
    // 736 x 360 at (144, 80): the items' rows are screen y 220 and 327, labels from x 270
    const int w = 736, h = 360;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    panel(cr, 4, 4, w - 8, h - 8, 22);
    brass_text(cr, "PAUSED", Font::SerifBold, 58, w / 2.0, 86, Align::Centre, 4);
    rule(cr, 160, w - 160, 106);
    const char* labels[] = {"RESUME THE FIGHT", "QUIT TO THE TITLE MENU"};
    const double rows[] = {220 - 80, 327 - 80};
    for (int k = 0; k < 2; ++k) {
        rounded_rect(cr, 56, rows[k] - 6, w - 112, 52, 10);
        set_rgb(cr, {20, 10, 22});
        cairo_fill_preserve(cr);
        set_rgb(cr, BRASS_DARK);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        gradient_text(cr, labels[k], Font::SansBold, 28, 270 - 144, rows[k] + 31, Align::Left, BRASS_LIGHT,
                      BRASS, INK, 2.5);
    }
    set_font(cr, Font::Sans, 16);
    cairo_new_path(cr);
    text_path(cr, "Up / Down choose      Space confirms", w / 2.0, h - 26, Align::Centre);
    set_rgb(cr, {220, 190, 170});
    cairo_fill(cr);
    Image img = flatten_keyed(cv, {255, 255, 255}, INK);
    return img;
}

Image cursor_frame() {
    Canvas cv(40, 40);
    cairo_t* cr = cv.cr();
    // a brass pointer with a wing-shaped tail
    polygon(cr, {{4, 6}, {36, 20}, {4, 34}, {12, 20}});
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 34);
    cairo_pattern_add_color_stop_rgb(g, 0, BRASS_LIGHT.r / 255.0, BRASS_LIGHT.g / 255.0, BRASS_LIGHT.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, BRASS_DARK.r / 255.0, BRASS_DARK.g / 255.0, BRASS_DARK.b / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, 20, 20, 4, 4);
    fill_outline(cr, EMBER, INK, 1.2);
    return flatten_keyed(cv, {0, 0, 0}, INK);
}

Image banner(const std::string& text, Rgb top, Rgb bottom, Rgb line) {
    const int w = 424, h = 120;
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    double size = fit_size(cr, Font::CondensedBold, text, w - 40, 96);
    set_font(cr, Font::CondensedBold, size);
    TextBox box = measure(cr, text);
    double base = h / 2.0 + box.height / 2.0;
    // a solid drop shadow (the banner is keyed, so no soft edges)
    cairo_save(cr);
    cairo_translate(cr, 5, 6);
    cairo_new_path(cr);
    text_path(cr, text, w / 2.0, base, Align::Centre);
    set_rgb(cr, shade(line, 0.6));
    cairo_set_line_width(cr, 12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    gradient_text(cr, text, Font::CondensedBold, size, w / 2.0, base, Align::Centre, top, bottom, line, 6);
    return flatten_keyed(cv, {0, 0, 0}, line);
}

// Stage decorations stand behind the fight: their colours toned down (less
// saturated, a little darker) so the fighters stand out in front of them.
// The key stays the key and nothing else becomes it.
void tone_down(std::vector<Image>& frames, Rgb key) {
    const std::uint32_t k = pack(key);
    for (Image& img : frames) {
        for (std::uint32_t& v : img.px) {
            if (v == k) continue;
            const Rgb c = unpack(v);
            const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            auto adjust = [&](int ch) {
                const double desaturated = grey + 0.62 * (ch - grey);
                return std::clamp(static_cast<int>(std::lround(desaturated * 0.8)), 0, 255);
            };
            std::uint32_t out = pack({adjust(c.r), adjust(c.g), adjust(c.b)});
            if (out == k) out ^= 1;
            v = out;
        }
    }
}

// The decorations that lie in the fighters' lane also fade a little into the
// ground they stand on, as things further back do, so that the fighters in
// front keep the strongest outlines on the screen.
// the island's dry sand, and a ground between the temple's stone floor and the forest's grass
constexpr Rgb SAND{230, 204, 150};
constexpr Rgb MONK_GROUND{156, 132, 98};
void fade_into(std::vector<Image>& frames, Rgb key, Rgb ground, double amount) {
    const std::uint32_t k = pack(key);
    for (Image& img : frames) {
        for (std::uint32_t& v : img.px) {
            if (v == k) continue;
            std::uint32_t out = pack(mix(unpack(v), ground, amount));
            if (out == k) out ^= 1;
            v = out;
        }
    }
}

}  // namespace

Pt monk_brazier_foot() {
    return {150 / 2.0 + (MONK_BRAZIER_X - 150 / 2.0) * MONK_SCENE_SCALE,
            MONK_SCENE_TOP + (MONK_BRAZIER_FOOT - 10) * MONK_SCENE_SCALE};
}

void add_sprite_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    tasks.push_back([](Output& out) {
        SpriteSetFiles set = make_set("flame", "flame_bitmaps.txt", "flame_animation_format.txt", {0, 0, 0});
        const int n = 8;
        for (int i = 0; i < n; ++i) set.frames.push_back(flame_frame(i, n));
        set.animations = {{"burn", range_of(n), 70}};
        out.sprite_set(set);
    });
    tasks.push_back([](Output& out) {
        // select screens key dark red; the HUD keys black for ming and cyan for kazo
        write_face(out, "ming_face", character("ming"), "MING", {128, 0, 0}, true, {{0, 0, 0}});
        write_face(out, "kazo_face", character("kazo"), "KAZO", {128, 0, 0}, false, {{0, 255, 255}});
        const Character& mw = character("mw");
        SpriteSetFiles set = make_set("metal_face", "metal_face_bitmaps.txt", "metal_face_animations.txt", {255, 255, 255});
        set.frames = {face_card(mw, "METAL WARRIOR", {255, 255, 255}, false)};
        set.animations = {{"face", {0}, 1000}};
        out.sprite_set(set);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles set = make_set("portrait", "portrait_bitmaps.txt", "portrait_animation_format.txt", {123, 123, 123});
        set.frames = {portrait_frame(&character("ming"), "MING", {200, 70, 50}, false),
                      portrait_frame(&character("kazo"), "KAZO", {60, 90, 190}, false),
                      portrait_frame(&character("mw"), "METAL WARRIOR", {120, 130, 150}, false),
                      portrait_frame(nullptr, "RANDOM", {110, 50, 130}, false)};
        set.animations = {{"mingface", {0}, 1000}, {"kazoface", {1}, 1000}, {"bobface", {2}, 1000},
                          {"question", {3}, 1000}};
        out.sprite_set(set);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles set = make_set("girls", "girls_bitmaps.txt", "girls_animation_format.txt", {255, 255, 255});
        const int n = 6;
        for (int i = 0; i < n; ++i) set.frames.push_back(girls_frame(i, n));
        set.animations = {{"cheer", range_of(n), 110}};
        out.sprite_set(set);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles hp = make_set("health", "health_bitmaps.txt", "health_animation_format.txt", {0, 0, 0});
        hp.frames = {health_item()};
        hp.animations = {{"health", {0}, 1000}};
        out.sprite_set(hp);
        SpriteSetFiles bar = make_set("health_bar", "health_bar_bitmaps.txt", "health_bar_animation.txt", {0, 0, 0});
        bar.frames = {health_bar_frame()};
        bar.animations = {{"bar", {0}, 1000}};
        out.sprite_set(bar);
        SpriteSetFiles pm = make_set("pause_menu", "pause_menu_bitmap.txt", "pause_menu_animation_format.txt",
                                     {255, 255, 255});
        pm.frames = {pause_panel()};
        pm.animations = {{"menu", {0}, 1000}};
        out.sprite_set(pm);
        SpriteSetFiles cur = make_set("cursor", "cursor_bitmap.txt", "cursor_animation_format.txt", {0, 0, 0});
        cur.frames = {cursor_frame()};
        cur.animations = {{"cursor", {0}, 1000}};
        out.sprite_set(cur);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles ls = make_set("level_start", "level_start_bitmaps.txt", "level_start_animation_format.txt",
                                     {0, 0, 0});
        ls.frames = {banner("READY", {255, 250, 200}, {240, 170, 50}, {70, 24, 16}),
                     banner("FIGHT!", {255, 236, 150}, {230, 60, 30}, {60, 12, 12})};
        // the banner actor is rebuilt every tick, so each banner is a one-entry animation
        ls.animations = {{"ready", {0}, 1000}, {"fight", {1}, 1000}};
        out.sprite_set(ls);
        SpriteSetFiles win = make_set("win", "win_bitmaps.txt", "win_animation_format.txt", {0, 0, 0});
        win.frames = {banner("YOU WIN", {255, 250, 190}, {236, 170, 40}, {70, 36, 10})};
        win.animations = {{"win", {0}, 1000}};
        out.sprite_set(win);
        SpriteSetFiles lose = make_set("lose", "lose_bitmaps.txt", "lose_animation_format.txt", {0, 0, 0});
        lose.frames = {banner("YOU LOSE", {220, 226, 255}, {110, 110, 170}, {24, 20, 50})};
        lose.animations = {{"lose", {0}, 1000}};
        out.sprite_set(lose);
        // the result banners of a match between two players, in the players'
        // colours: brass and ember for the first, steel blue for the second
        SpriteSetFiles p1 = make_set("p1_win", "p1_win_bitmaps.txt", "p1_win_animation_format.txt", {0, 0, 0});
        p1.frames = {banner("PLAYER 1 WINS", {255, 246, 176}, {232, 120, 36}, {70, 28, 10})};
        p1.animations = {{"p1_win", {0}, 1000}};
        out.sprite_set(p1);
        SpriteSetFiles p2 = make_set("p2_win", "p2_win_bitmaps.txt", "p2_win_animation_format.txt", {0, 0, 0});
        p2.frames = {banner("PLAYER 2 WINS", {226, 244, 255}, {60, 130, 220}, {12, 26, 60})};
        p2.animations = {{"p2_win", {0}, 1000}};
        out.sprite_set(p2);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles monk = make_set("monk", "monk_bitmaps.txt", "monk_animation_format.txt", {255, 255, 255});
        // sixteen entries each over the time eight used to take
        const int n = 16;
        for (int i = 0; i < n; ++i) monk.frames.push_back(monk_frame(i, n));
        monk.animations = {{"levitate", range_of(n), 60}};
        tone_down(monk.frames, {255, 255, 255});
        fade_into(monk.frames, {255, 255, 255}, MONK_GROUND, 0.3);
        out.sprite_set(monk);
        SpriteSetFiles dancer = make_set("dancer", "dancer_bitmaps.txt", "dancer_animation_format.txt", {255, 255, 255});
        for (int i = 0; i < n; ++i) dancer.frames.push_back(dancer_frame(i, n));
        dancer.animations = {{"dance", range_of(n), 65}};
        tone_down(dancer.frames, {255, 255, 255});
        out.sprite_set(dancer);
    });
    tasks.push_back([](Output& out) {
        SpriteSetFiles waves = make_set("waves", "waves_bitmaps.txt", "waves_animation_format.txt", {255, 255, 255});
        const int n = 8;
        for (int i = 0; i < n; ++i) waves.frames.push_back(waves_frame(i, n));
        waves.animations = {{"wave", range_of(n), 160}};
        out.sprite_set(waves);
        SpriteSetFiles vb = make_set("volleyball", "volleyball_bitmaps.txt", "volleyball_animation_format.txt",
                                     {255, 255, 255});
        const int m = 12;
        for (int i = 0; i < m; ++i) vb.frames.push_back(volleyball_frame(i, m));
        vb.animations = {{"game", range_of(m), 110}};
        tone_down(vb.frames, {255, 255, 255});
        fade_into(vb.frames, {255, 255, 255}, SAND, 0.3);
        out.sprite_set(vb);
    });
    tasks.push_back([](Output& out) {
        struct Babe {
            const char* name;
            Style style;
            Rgb towel, stripe;
            int w, h;
            double towel_x;
            bool mirror;
            double phase;
            int delay;
        };
        const Babe babes[] = {
            {"babe1", swimsuit({220, 50, 60}, {236, 200, 110}, Hair::Ponytail, {240, 196, 160}), {60, 140, 220},
             {250, 236, 120}, 122, 64, 11, false, 0.0, 150},
            {"babe2", swimsuit({40, 170, 160}, {50, 34, 40}, Hair::LongStraight, {220, 170, 130}), {240, 150, 60},
             {250, 240, 220}, 126, 64, 11, false, 1.3, 170},
            {"babe3", swimsuit({240, 200, 40}, {170, 60, 40}, Hair::Bob, {236, 186, 150}), {150, 60, 170},
             {240, 200, 240}, 160, 72, 52, true, 2.4, 135},
        };
        const int n = 6;
        for (int k = 0; k < 3; ++k) {
            const Babe& b = babes[k];
            std::string name = b.name;
            SpriteSetFiles set = make_set(name, name + "_bitmaps.txt", name + "_animation_format.txt", {255, 255, 255});
            for (int i = 0; i < n; ++i)
                set.frames.push_back(sunbather_frame(i, n, b.style, b.towel, b.stripe, b.w, b.h, b.towel_x, b.mirror, b.phase));
            set.animations = {{"legs" + std::to_string(k + 1), range_of(n), b.delay}};
            tone_down(set.frames, {255, 255, 255});
            fade_into(set.frames, {255, 255, 255}, SAND, 0.3);
            out.sprite_set(set);
        }
    });
}

}  // namespace art
