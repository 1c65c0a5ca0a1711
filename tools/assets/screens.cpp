/*
 * Paints the still pictures behind the splash cards, menus, team photo and selection screens, and
 * queues one task for each that writes it as a BMP. A painter opens its own 1024 x 768 canvas,
 * lays colour back to front and returns the result as an Image, so the order of calls inside it
 * decides what covers what. Small helpers carry the shared looks: backdrop, hint box, brass frame,
 * key row and the people of the team photo. Coordinates are absolute pixels, and many match places
 * where the game later draws words, faces or outline boxes, so moving one here means moving its
 * partner in the game.
 */
#include "screens.h"

#include <cmath>

#include "characters.h"
#include "emblems.h"
#include "paint.h"
#include "scenery.h"
#include "ui.h"

namespace art {

namespace {

using namespace palette;

// Takes the build and style from the character but not the pose: callers make that from the same
// character's manner, so a pose built for one fighter should not be passed with another.
void figure_at(cairo_t* cr, const Character& c, const Pose& p, double hx, double hy, double scale, bool mirror) {
    draw_scaled(cr, c.build, c.style, p, hx, hy, scale, mirror);
}

// Has to come first in a picture, because cairo_paint covers the whole canvas and would bury
// anything already there. The middle colour sits at 0.55 of the height, about row 422.
void dusk_backdrop(cairo_t* cr, Rgb top, Rgb mid, Rgb low) {
    vertical_gradient(cr, 0, SCREEN_H, {{0, top}, {0.55, mid}, {1, low}});
    cairo_paint(cr);
}

// Centres a boxed line of text on x 512, with y as the text's baseline. The box grows with the
// measured text, 18 pixels to each side, and runs from y - size - 6 to y + 12: size 18 at y 740
// gives a box from 716 to 752. The font must be set before measure, which is told nothing but the
// context and the text.
void hint(cairo_t* cr, const std::string& text, double y, double size = 20) {
    set_font(cr, Font::SansBold, size);
    TextBox b = measure(cr, text);
    rounded_rect(cr, 512 - b.width / 2 - 18, y - size - 6, b.width + 36, size + 18, 10);
    set_rgb(cr, PLUM_DARK, 0.8);
    // Keeps the path alive so that the same rounded box can be stroked after it is filled.
    cairo_fill_preserve(cr);
    set_rgb(cr, BRASS_DARK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    text_path(cr, text, 512, y, Align::Centre);
    set_rgb(cr, CREAM);
    cairo_fill(cr);
}

// An ornate brass frame around a rectangle, dark inside.
void brass_frame(cairo_t* cr, double x, double y, double w, double h, Rgb inside, double m = 10) {
    // The given rectangle is the opening; the frame grows outwards from it by m. A slot at x 59,
    // 200 wide, with m 10 therefore covers 49 to 269, and neighbours need at least 2 * m between
    // their openings. Ink goes down first and the brass 2 pixels inside it, which leaves a dark
    // rim.
    rounded_rect(cr, x - m, y - m, w + 2 * m, h + 2 * m, m);
    set_rgb(cr, INK);
    cairo_fill(cr);
    rounded_rect(cr, x - m + 2, y - m + 2, w + 2 * m - 4, h + 2 * m - 4, m - 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y - m, x + w * 0.3, y + h + m);
    // Palette colours run from 0 to 255 while cairo expects 0 to 1, hence the divisions.
    cairo_pattern_add_color_stop_rgb(g, 0, BRASS_LIGHT.r / 255.0, BRASS_LIGHT.g / 255.0, BRASS_LIGHT.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.5, BRASS.r / 255.0, BRASS.g / 255.0, BRASS.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, BRASS_DARK.r / 255.0, BRASS_DARK.g / 255.0, BRASS_DARK.b / 255.0);
    // The context holds its own reference to the pattern, so the destroy after the fill gives up
    // just the one taken at creation.
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A dark lip 2 pixels wide stays visible around the opening once the inside is painted over
    // it.
    cairo_rectangle(cr, x - 2, y - 2, w + 4, h + 4);
    set_rgb(cr, INK);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    vertical_gradient(cr, y, y + h, {{0, shade(inside, 1.2)}, {1, shade(inside, 0.7)}});
    cairo_fill(cr);
    // Rivets at the four corners. With m 10 each centre lies 4 pixels outside the opening and the
    // radius is 6, so a rivet touches the frame's outer edge and reaches 2 pixels into the
    // opening; that is why they are drawn after the inside.
    for (double cx : {x - m * 0.4, x + w + m * 0.4})
        for (double cy : {y - m * 0.4, y + h + m * 0.4}) {
            ellipse(cr, cx, cy, m * 0.6, m * 0.6);
            fill_outline(cr, BRASS_LIGHT, INK, 1.5);
        }
}

// ---------------------------------------------------------------- splash cards

Image splash_publisher() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {20, 12, 16}, {44, 24, 26}, {16, 10, 14});
    // The light goes down before the candle, so the flame and wax stay crisp on top of it.
    glow(cr, 512, 260, 330, {255, 170, 80}, 0.35);
    draw_candle(cr, 512, 250, 1.0);
    gradient_text(cr, "TALLOWMERE", Font::SerifBold, 78, 512, 530, Align::Centre, {255, 236, 200}, {214, 150, 90},
                  {40, 20, 18}, 4);
    set_font(cr, Font::SerifBoldItalic, 34);
    // cairo_fill paints the entire current path, so the path is emptied before letters are added;
    // the same step stands before the other text in these pictures.
    cairo_new_path(cr);
    text_path(cr, "presents", 512, 590, Align::Centre);
    set_rgb(cr, {236, 200, 160});
    cairo_fill(cr);
    set_font(cr, Font::Sans, 18);
    cairo_new_path(cr);
    text_path(cr, "Press Enter", 512, 730, Align::Centre);
    set_rgb(cr, {170, 130, 110});
    cairo_fill(cr);
    return to_image(cv);
}

Image splash_studio() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {26, 14, 30}, {62, 32, 58}, {22, 12, 26});
    // radiating gear teeth behind the emblem
    for (int i = 0; i < 36; ++i) {
        // A tooth starts every 10 degrees and is PI / 72, or 2.5 degrees, wide, so a quarter of
        // the circle is tinted.
        double a = i * 2 * PI / 36;
        cairo_move_to(cr, 512, 300);
        // With the centre as current point, cairo_arc first draws a line out to the start of the
        // arc; closing the path leads back to the centre and completes the wedge.
        cairo_arc(cr, 512, 300, 420, a, a + PI / 72);
        cairo_close_path(cr);
        set_rgb(cr, {255, 200, 120}, 0.05);
        cairo_fill(cr);
    }
    glow(cr, 512, 300, 300, {255, 190, 110}, 0.35);
    draw_moth(cr, 512, 290, 1.6);
    brass_text(cr, "BRASSMOTH", Font::SerifBold, 96, 512, 560, Align::Centre, 5);
    set_font(cr, Font::SansBold, 30);
    cairo_new_path(cr);
    text_path(cr, "S  T  U  D  I  O  S", 512, 612, Align::Centre);
    set_rgb(cr, {236, 200, 150});
    cairo_fill(cr);
    rule(cr, 300, 724, 640);
    set_font(cr, Font::Sans, 18);
    cairo_new_path(cr);
    text_path(cr, "Press Enter", 512, 730, Align::Centre);
    set_rgb(cr, {170, 130, 150});
    cairo_fill(cr);
    return to_image(cv);
}

// ---------------------------------------------------------------- title menu

Image title_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {34, 20, 54}, {150, 66, 84}, {40, 22, 40});
    glow(cr, 512, 250, 460, {255, 170, 90}, 0.55);
    // mountains and distant towers in silhouette
    hills(cr, 560, 150, 4.0 / SCREEN_W, 91, SCREEN_W, SCREEN_H, {84, 40, 76});
    // The ranges are painted from far to near, each lower and darker than the one before, so a
    // nearer range covers the foot of a farther one. The towers go in before the nearest range for
    // the same reason.
    hills(cr, 640, 110, 7.0 / SCREEN_W, 93, SCREEN_W, SCREEN_H, {60, 28, 58});
    for (double x : {150.0, 880.0}) {
        polygon(cr, {{x - 30, 600}, {x + 30, 600}, {x + 14, 470}, {x, 430}, {x - 14, 470}});
        set_rgb(cr, {56, 26, 54});
        cairo_fill(cr);
    }
    hills(cr, 720, 50, 9.0 / SCREEN_W, 95, SCREEN_W, SCREEN_H, {40, 18, 40});
    // the two heroes face off beside the menu (left of x 260 and right of the items)
    const Character& ming = character("ming");
    const Character& kazo = character("kazo");
    // Each hero gets a pose from their own manner, and the mirror flag of the second turns him
    // towards the first.
    Pose guard = stand_pose(ming.manner, 0.5);
    figure_at(cr, ming, guard, 150, 400, 2.3, false);
    Pose kguard = stand_pose(kazo.manner, 0.5);
    figure_at(cr, kazo, kguard, 840, 400, 2.3, true);
    // the logo
    draw_moth(cr, 512, 150, 0.75);
    gradient_text(cr, "KESTRAVA", Font::SerifBold, 112, 512, 205, Align::Centre, {255, 244, 190}, {232, 110, 40},
                  INK, 6);
    set_font(cr, Font::SansBold, 20);
    cairo_new_path(cr);
    text_path(cr, "THE  BRASS  MOTH  TOURNAMENT", 512, 250, Align::Centre);
    set_rgb(cr, {255, 220, 170});
    cairo_fill(cr);
    rule(cr, 330, 694, 272);
    // menu items inside the outline boxes the menu draws (398..566 wide, 46 high)
    const char* items[] = {"ADVENTURE", "VERSUS", "TRAINING", "OPTIONS", "EXIT"};
    for (int i = 0; i < 5; ++i) {
        // Rows lie 85 apart, at 312, 397, 482, 567 and 652. A button is inset in its 168 x 46
        // outline box by 5 pixels at the sides (398 to 403) and 4 above and below (4 + 38 + 4 =
        // 46), so the box the menu draws fits around it without touching.
        double top = 312 + 85 * i;
        rounded_rect(cr, 403, top + 4, 158, 38, 8);
        vertical_gradient(cr, top + 4, top + 42, {{0, {88, 44, 70}}, {1, {44, 20, 40}}});
        cairo_fill_preserve(cr);
        set_rgb(cr, BRASS);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        set_font(cr, Font::SansBold, 21);
        cairo_new_path(cr);
        text_path_in_box(cr, items[i], 403, top + 4, 158, 38);
        // The dark stroke straddles the letter edges and the bright fill then covers its inner
        // half, leaving about 1.75 pixels of ink outside each letter. Swapping the two would thin
        // the letters.
        set_rgb(cr, INK);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke_preserve(cr);
        set_rgb(cr, BRASS_LIGHT);
        cairo_fill(cr);
    }
    set_font(cr, Font::Sans, 14);
    cairo_new_path(cr);
    // A space follows each escaped character for a reason: a hex escape swallows every hex digit
    // after it, so a digit or a letter from a to f right behind one would change the character.
    text_path(cr, "\xc2\xa9 2004 Brassmoth Studios   \xc2\xb7   Presented by Tallowmere", 512, 758, Align::Centre);
    set_rgb(cr, {220, 180, 170});
    cairo_fill(cr);
    return to_image(cv);
}

// ---------------------------------------------------------------- options and controls

void study_backdrop(cairo_t* cr, const std::string& heading) {
    // Common ground of the options, online and controls pictures; it covers the whole canvas, so
    // it has to precede their panels.
    dusk_backdrop(cr, {46, 24, 44}, {70, 36, 60}, {30, 16, 30});
    // a lattice of faint brass diamonds
    for (int y = 0; y < SCREEN_H; y += 48)
        for (int x = (y / 48 % 2) * 24; x < SCREEN_W; x += 48) {
            // Odd rows start 24 pixels in, half the spacing of 48, which staggers the diamonds.
            // Adding 0.0 turns the int coordinates into doubles, since a braced list refuses the
            // narrowing from an int variable.
            polygon(cr, {{x + 0.0, y - 10.0}, {x + 10.0, y + 0.0}, {x + 0.0, y + 10.0}, {x - 10.0, y + 0.0}});
            set_rgb(cr, BRASS, 0.06);
            cairo_fill(cr);
        }
    // Darkens the edges before the heading is written, so the heading keeps its full brightness.
    vignette(cr, SCREEN_W, SCREEN_H, 0.6);
    brass_text(cr, heading, Font::SerifBold, 64, 512, 110, Align::Centre, 4);
    rule(cr, 300, 724, 134);
}

Image options_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    study_backdrop(cr, "OPTIONS");
    // a plate behind each of the menu's words (drawn by the game at x 400, y 200 / 400 / 600)
    const char* notes[] = {"keys of both modes", "the people who made it", "back to the title"};
    for (int i = 0; i < 3; ++i) {
        // The same y as the game's word. The plate spans y - 26 to y + 50, so the first one covers
        // 174 to 250, and x 340 to 684, centred on 512. Moving a word in the game means moving
        // this as well.
        double y = 200 + 200 * i;
        panel(cr, 340, y - 26, 344, 76, 14);
        polygon(cr, {{360, y - 3}, {378, y + 7}, {360, y + 17}});  // level with the word's middle
        fill_outline(cr, BRASS_LIGHT, INK, 1.5);
        set_font(cr, Font::Serif, 16);
        cairo_new_path(cr);
        // Right aligned at 664, 20 pixels inside the plate's edge, and low on the plate to stay
        // clear of the word above it.
        text_path(cr, notes[i], 664, y + 40, Align::Right);
        set_rgb(cr, {210, 170, 150});
        cairo_fill(cr);
    }
    draw_moth(cr, 170, 420, 0.55);
    draw_moth(cr, 854, 420, 0.55);
    hint(cr, "Up / Down choose    Enter selects", 740, 18);
    return to_image(cv);
}

// Online play: the game writes what is going on (waiting, connecting, why a
// session ended) on the plate, a line every 40 pixels from y 300.
Image online_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    study_backdrop(cr, "ONLINE");
    // The plate ends at y 510. Lines at 300, 340, 380, 420 and 460 have room on it; a sixth at 500
    // would stand just 10 pixels from its lower edge.
    panel(cr, 112, 250, 800, 260, 16);
    draw_moth(cr, 300, 620, 0.42);
    draw_moth(cr, 724, 620, 0.42);
    hint(cr, "Esc gives up and goes back to the title", 740, 18);
    return to_image(cv);
}

// Draws the key caps from x to the right and the action at a fixed x + 222, so the actions of a
// column line up whatever the number of keys. Four narrow caps end at x + 200 (3 * 52 + 44), which
// is the most that fits: a fifth would end at x + 252, over the text.
void key_row(cairo_t* cr, double x, double y, const std::vector<std::string>& keys, const std::string& action) {
    double kx = x;
    for (const std::string& k : keys) {
        // size() counts bytes, not characters. An arrow is one sign but three bytes in UTF-8, so
        // the limit of 3 keeps it on a narrow cap, along with single letters; \"Enter\" and
        // \"Space\" have five and get the wide one.
        double w = k.size() > 3 ? 78 : 44;
        keycap(cr, kx, y, w, 40, k);
        kx += w + 8;
    }
    set_font(cr, Font::SansBold, 20);
    cairo_new_path(cr);
    text_path(cr, action, x + 222, y + 28, Align::Left);
    set_rgb(cr, CREAM);
    cairo_fill(cr);
}

Image controls_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    study_backdrop(cr, "CONTROLS");
    // Written as raw UTF-8 bytes, three to a string, which is what the width test in key_row
    // counts on.
    const std::string L = "\xe2\x86\x90", R = "\xe2\x86\x92", U = "\xe2\x86\x91", D = "\xe2\x86\x93";
    panel(cr, 40, 170, 460, 500, 16);
    panel(cr, 524, 170, 460, 500, 16);
    brass_text(cr, "ADVENTURE", Font::SansBold, 30, 270, 218, Align::Centre, 3);
    brass_text(cr, "VERSUS", Font::SansBold, 30, 754, 218, Align::Centre, 3);
    double y = 250;
    // Five rows, 62 apart, fill this side. The versus side has seven, so they are set 46 apart,
    // leaving 6 pixels between caps 40 high.
    key_row(cr, 66, y, {L, R, U, D}, "walk");
    key_row(cr, 66, y + 62, {"A"}, "attack");
    key_row(cr, 66, y + 124, {"S"}, "jump");
    key_row(cr, 66, y + 186, {"D"}, "super move");
    key_row(cr, 66, y + 248, {"Enter"}, "pause");
    set_font(cr, Font::Sans, 16);
    cairo_new_path(cr);
    // Both lines are gathered in one path, and the single fill below paints them together in one
    // colour.
    text_path(cr, "Hit again and again for a combination;", 270, y + 340, Align::Centre);
    text_path(cr, "A in the air is a jump kick.", 270, y + 362, Align::Centre);
    set_rgb(cr, {220, 190, 170});
    cairo_fill(cr);
    key_row(cr, 550, y, {L, R}, "walk");
    key_row(cr, 550, y + 46, {U}, "jump");
    key_row(cr, 550, y + 92, {D}, "crouch");
    key_row(cr, 550, y + 138, {"A"}, "light punch");
    key_row(cr, 550, y + 184, {"S"}, "heavy punch");
    key_row(cr, 550, y + 230, {"Q"}, "kick");
    key_row(cr, 550, y + 276, {"Space"}, "pause");
    set_font(cr, Font::Sans, 15);
    cairo_new_path(cr);
    text_path(cr, "Down + Q: crouch kick", 754, y + 346, Align::Centre);
    text_path(cr, "walk, stop, walk the same way again + Q:", 754, y + 364, Align::Centre);
    text_path(cr, "running jump kick", 754, y + 382, Align::Centre);
    text_path(cr, "in the air: A jump punch, Q jump kick", 754, y + 400, Align::Centre);
    set_rgb(cr, {220, 190, 170});
    cairo_fill(cr);
    // Stands below both panels because it holds in either mode.
    keycap(cr, 330, 694, 70, 40, "Esc");
    set_font(cr, Font::SansBold, 20);
    cairo_new_path(cr);
    text_path(cr, "quits the game at any time", 414, 722, Align::Left);
    set_rgb(cr, CREAM);
    cairo_fill(cr);
    set_font(cr, Font::Sans, 15);
    cairo_new_path(cr);
    text_path(cr, "Enter returns to the options", 512, 758, Align::Centre);
    set_rgb(cr, {190, 160, 150});
    cairo_fill(cr);
    return to_image(cv);
}

// ---------------------------------------------------------------- the team photo

// A person of the team facing the camera, head centre at (hx, hy).
struct Bust {
    // The team photo fills this struct by position, so the order of the fields is part of its use:
    // swapping two colours or two of the flags would still compile and quietly change the people.
    Rgb skin, hair, shirt;
    // Picks the hair on top of the head, and for LongStraight also a panel behind the shoulders.
    Hair hair_style = Hair::Crew;
    bool female = false;
    bool beard = false;
    bool glasses = false;
    // In unscaled pixels, multiplied by the bust's scale like the shoulders; a positive value
    // moves the body to the right of the picture.
    double body_dx = 0;  // the body's centre relative to the head
    // Measured from the body's centre to one side; the chest outline uses up to 0.78 of it, and
    // the arms reach farther out.
    double shoulders = 41;
    // Replaces the arm on the right of the picture with a raised one.
    bool thumbs_up = false;
};

// Paints one person from back to front: long hair, chest, arms, neck, collar, ears, head, face,
// then the hair on top. Sizes are multiplied by s, so line widths shrink along with the figure.
// The body runs 200 * s below the shoulder line, so a caller has to clip it or place it where it
// leaves the canvas: in the doorway (hy 503, s 0.72) it would reach y 663, far beyond the
// opening's end at 590.
void draw_bust(cairo_t* cr, const Bust& b, double hx, double hy, double s) {
    const Rgb line{40, 26, 30};
    // Half width and half height of the head; nearly every feature below is placed as a fraction
    // of these, so changing them reshapes the whole face.
    const double rx = 17 * s, ry = 21 * s;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // long hair falls behind the shoulders
    if (b.hair_style == Hair::LongStraight) {
        rounded_rect(cr, hx - rx * 1.25, hy - ry * 0.8, rx * 2.5, ry * 3.2, rx);
        cel_fill(cr, b.hair, line, 1.8 * s, 0.5, -0.5, 3 * s);
    }
    // chest, then the arms hanging at its sides, running off the bottom of the picture
    const double top = hy + ry * 1.05, cx = hx + b.body_dx * s, sw = b.shoulders * s;
    std::vector<Pt> body = {{cx - sw * 0.4, top},           {cx + sw * 0.4, top},
                            {cx + sw * 0.78, top + 14 * s}, {cx + sw * 0.74, top + 200 * s},
                            {cx - sw * 0.74, top + 200 * s}, {cx - sw * 0.78, top + 14 * s}};
    smooth_closed(cr, body);
    cel_fill(cr, b.shirt, line, 2 * s, 0.6, -0.6, 6 * s);
    // a print on the shirt
    star(cr, cx + sw * 0.2, top + 58 * s, 9 * s, 4 * s, 5, 0);
    fill_outline(cr, shade(b.shirt, 1.4), line, 1.0 * s);
    for (int side = -1; side <= 1; side += 2) {
        // The raised arm is painted later, after the neck and collar, so that it lies over the
        // chest.
        if (b.thumbs_up && side == 1) continue;
        Pt sh{cx + side * sw * 0.74, top + 16 * s};
        Pt el{cx + side * sw * 0.9, top + 100 * s};
        Pt wr{cx + side * sw * 0.86, top + 180 * s};
        capsule(cr, sh, el, sw * 0.26, sw * 0.22);
        cel_fill(cr, b.shirt, line, 2 * s, 0.6, -0.6, 4 * s);
        capsule(cr, el, wr, sw * 0.22, sw * 0.2);
        cel_fill(cr, shade(b.shirt, 0.95), line, 2 * s, 0.6, -0.6, 4 * s);
    }
    // The neck goes over the chest and under the head, which hides its upper end.
    capsule(cr, {hx, hy + ry * 0.6}, {hx, top + 6 * s}, 7 * s, 8 * s);
    fill_outline(cr, b.skin, line, 1.6 * s);
    polygon(cr, {{hx - 11 * s, top - 1}, {hx, top + 16 * s}, {hx + 11 * s, top - 1}});
    fill_outline(cr, shade(b.shirt, 1.3), line, 1.4 * s);
    if (b.thumbs_up) {
        Pt hand{cx + sw * 1.0, top + 22 * s};
        // The upper arm goes down to an elbow at top + 95 * s and the forearm comes back up to the
        // hand at top + 22 * s; fist and thumb follow last so that they cover the end of the
        // sleeve.
        capsule(cr, {cx + sw * 0.74, top + 16 * s}, {cx + sw * 1.1, top + 95 * s}, sw * 0.26, sw * 0.22);
        cel_fill(cr, b.shirt, line, 2 * s, 0.6, -0.6, 4 * s);
        capsule(cr, {cx + sw * 1.1, top + 95 * s}, hand, sw * 0.22, sw * 0.2);
        cel_fill(cr, shade(b.shirt, 0.95), line, 2 * s, 0.6, -0.6, 4 * s);
        rounded_rect(cr, hand.x - 9 * s, hand.y - 8 * s, 18 * s, 16 * s, 5 * s);
        fill_outline(cr, b.skin, line, 1.6 * s);
        capsule(cr, {hand.x - 2 * s, hand.y - 6 * s}, {hand.x - 2 * s, hand.y - 18 * s}, 3.5 * s, 3 * s);
        fill_outline(cr, b.skin, line, 1.4 * s);
    }
    // ears, head, face
    for (int side = -1; side <= 1; side += 2) {
        // Painted before the head, which covers the inner part: at scale 1 an ear reaches 20.7
        // pixels from the centre and the head 17, so under 4 pixels show.
        ellipse(cr, hx + side * rx * 0.98, hy + ry * 0.05, 4 * s, 6 * s);
        fill_outline(cr, shade(b.skin, 0.92), line, 1.4 * s);
    }
    ellipse(cr, hx, hy, rx, ry);
    cel_fill(cr, b.skin, line, 2 * s, 0.4, -0.7, 3 * s);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, hx + side * rx * 0.38, hy - ry * 0.02, 2.6 * s, 2.2 * s);
        set_rgb(cr, {240, 238, 230});
        cairo_fill(cr);
        ellipse(cr, hx + side * rx * 0.38, hy - ry * 0.02, 1.5 * s, 1.9 * s);
        set_rgb(cr, {50, 36, 40});
        cairo_fill(cr);
        cairo_move_to(cr, hx + side * rx * 0.18, hy - ry * 0.26);
        cairo_line_to(cr, hx + side * rx * 0.6, hy - ry * 0.3);
        set_rgb(cr, shade(b.hair, 0.8));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
        // The rims come after the eye and brow of their side, so they lie across them.
        if (b.glasses) {
            ellipse(cr, hx + side * rx * 0.38, hy - ry * 0.02, 5.5 * s, 4.5 * s);
            set_rgb(cr, {60, 50, 50});
            cairo_set_line_width(cr, 1.4 * s);
            cairo_stroke(cr);
        }
    }
    cairo_move_to(cr, hx, hy + ry * 0.05);
    cairo_line_to(cr, hx - 2 * s, hy + ry * 0.3);
    cairo_line_to(cr, hx + 1 * s, hy + ry * 0.32);
    set_rgb(cr, shade(b.skin, 0.7));
    cairo_set_line_width(cr, 1.3 * s);
    cairo_stroke(cr);
    if (b.beard) {
        // The beard is an ellipse from 0.25 to 1.25 of the head's half height below its centre.
        // Clipping to the head trims what would hang over the chin. A clip can be narrowed but not
        // widened again, hence the save and restore around it.
        cairo_save(cr);
        ellipse(cr, hx, hy, rx, ry);
        cairo_clip(cr);
        ellipse(cr, hx, hy + ry * 0.75, rx * 1.05, ry * 0.5);
        set_rgb(cr, b.hair);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // Angles grow clockwise on the screen because y points down, so 0.25 PI to 0.75 PI is the
    // bottom of the circle, a smile. It is drawn after the beard, which would otherwise hide it.
    cairo_arc(cr, hx, hy + ry * 0.42, rx * 0.35, 0.25 * PI, 0.75 * PI);
    set_rgb(cr, b.female ? Rgb{176, 70, 80} : Rgb{120, 60, 60});
    cairo_set_line_width(cr, 1.7 * s);
    cairo_stroke(cr);
    // hair on top
    switch (b.hair_style) {
        case Hair::TopKnot:
            // The knot is painted first and the case falls through to the short hair, whose cap
            // then covers the knot's base.
            ellipse(cr, hx, hy - ry * 1.12, rx * 0.38, ry * 0.3);
            cel_fill(cr, b.hair, line, 1.8 * s, 0.4, -0.7, 2 * s);
            [[fallthrough]];
        case Hair::Crew:
        case Hair::Ponytail:
            // A ponytail looks the same as a crew cut here, as no tail is drawn for a face seen
            // from the front.
            smooth_closed(cr, {{hx - rx * 1.02, hy - ry * 0.05}, {hx - rx * 0.95, hy - ry * 0.75}, {hx, hy - ry * 1.08},
                               {hx + rx * 0.95, hy - ry * 0.75}, {hx + rx * 1.02, hy - ry * 0.05},
                               {hx + rx * 0.7, hy - ry * 0.5}, {hx - rx * 0.2, hy - ry * 0.62}, {hx - rx * 0.75, hy - ry * 0.4}});
            cel_fill(cr, b.hair, line, 1.8 * s, 0.4, -0.7, 2 * s);
            break;
        case Hair::Spiky: {
            std::vector<Pt> pts;
            for (int k = 0; k <= 8; ++k) {
                // Nine points run over the top of the head from left (PI) to right (2 PI). The odd
                // ones are pushed out by 1.35 and become four spikes; the even ones are the dips
                // between them. The two points added after the loop lead back from right to left
                // as the hairline.
                double a = PI + k * PI / 8;
                double r = (k % 2 ? 1.35 : 1.0);
                pts.push_back({hx + std::cos(a) * rx * 1.05 * r, hy - ry * 0.25 + std::sin(a) * ry * 0.95 * r});
            }
            pts.push_back({hx + rx * 0.7, hy - ry * 0.45});
            pts.push_back({hx - rx * 0.7, hy - ry * 0.45});
            polygon(cr, pts);
            cel_fill(cr, b.hair, line, 1.8 * s, 0.4, -0.7, 2 * s);
            break;
        }
        case Hair::Bob:
        case Hair::LongStraight:
            // The bob and the long hair share this front, with strands down both cheeks; the long
            // one differs by the panel laid behind the shoulders at the start.
            smooth_closed(cr, {{hx - rx * 1.15, hy + ry * 0.6}, {hx - rx * 1.1, hy - ry * 0.7}, {hx, hy - ry * 1.12},
                               {hx + rx * 1.1, hy - ry * 0.7}, {hx + rx * 1.15, hy + ry * 0.6}, {hx + rx * 0.85, hy + ry * 0.5},
                               {hx + rx * 0.75, hy - ry * 0.35}, {hx, hy - ry * 0.5}, {hx - rx * 0.75, hy - ry * 0.35},
                               {hx - rx * 0.85, hy + ry * 0.5}});
            cel_fill(cr, b.hair, line, 1.8 * s, 0.4, -0.7, 2 * s);
            break;
        // A style without a case above leaves the top of the head bare.
        default:
            break;
    }
    cairo_restore(cr);
}

Image team_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    // the studio: a warm wooden wall, a doorway at the back, a window on the right
    vertical_gradient(cr, 0, SCREEN_H, {{0, {196, 150, 110}}, {0.7, {170, 120, 90}}, {1, {120, 80, 64}}});
    cairo_paint(cr);
    for (int x = 0; x < SCREEN_W; x += 90) {
        cairo_rectangle(cr, x, 0, 2, 470);
        set_rgb(cr, {150, 104, 78}, 0.5);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 470, SCREEN_W, SCREEN_H - 470);
    vertical_gradient(cr, 470, SCREEN_H, {{0, {132, 90, 66}}, {1, {96, 62, 48}}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 462, SCREEN_W, 10);
    set_rgb(cr, {96, 60, 44});
    cairo_fill(cr);
    // the doorway, with person 10's small face far back (area B)
    cairo_save(cr);
    // Inside the clip, cairo_paint fills just the opening and the bust is cut off at its edges.
    // The restore must come before the door frame, half of which lies outside.
    cairo_rectangle(cr, 486, 430, 78, 160);
    cairo_clip(cr);
    vertical_gradient(cr, 430, 590, {{0, {70, 50, 50}}, {1, {40, 28, 30}}});
    cairo_paint(cr);
    glow(cr, 524, 500, 60, {255, 220, 170}, 0.3);
    draw_bust(cr, {{226, 184, 150}, {150, 150, 150}, {90, 110, 150}, Hair::Crew, false, false, true}, 524, 503, 0.72);
    cairo_restore(cr);
    // The opening grown by 3 pixels on each side. A stroke 6 wide covers 480 to 486, so its inner
    // edge meets the opening, which starts at 486.
    cairo_rectangle(cr, 483, 427, 84, 166);
    set_rgb(cr, {110, 70, 50});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // the window, with person 8 peeking in (area G)
    cairo_save(cr);
    cairo_rectangle(cr, 862, 480, 106, 100);
    cairo_clip(cr);
    vertical_gradient(cr, 480, 580, {{0, {150, 200, 230}}, {1, {210, 230, 240}}});
    cairo_paint(cr);
    draw_bust(cr, {{236, 196, 170}, {120, 70, 40}, {200, 90, 110}, Hair::Bob, true}, 909, 543, 0.52);
    cairo_restore(cr);
    cairo_rectangle(cr, 862, 480, 106, 100);
    set_rgb(cr, {110, 70, 50});
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The crossbar is drawn over the scene behind the pane. The head below it, centred at y 543
    // with a half height of about 11, starts near 532, so moving it up by a few pixels would put
    // the bar across the hair.
    cairo_move_to(cr, 862, 528);
    cairo_line_to(cr, 968, 528);
    set_rgb(cr, {110, 70, 50});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // the producer's portrait on the wall (area F)
    brass_frame(cr, 164, 22, 126, 82, {120, 90, 110});
    cairo_save(cr);
    // The bust would run down to about y 278; the clip ends it at the opening's edge, and as the
    // frame is already there, this is the same rectangle.
    cairo_rectangle(cr, 164, 22, 126, 82);
    cairo_clip(cr);
    draw_bust(cr, {{232, 190, 150}, {60, 40, 36}, {60, 60, 80}, Hair::Spiky}, 227, 56, 1.0);
    cairo_restore(cr);
    // the studio sign and a bookshelf
    rounded_rect(cr, 600, 40, 300, 70, 10);
    set_rgb(cr, PLUM);
    cairo_fill(cr);
    draw_moth(cr, 640, 75, 0.25);
    brass_text(cr, "BRASSMOTH", Font::SerifBold, 34, 780, 88, Align::Centre, 2);
    for (int sh = 0; sh < 2; ++sh) {
        cairo_rectangle(cr, 40, 200 + sh * 90, 260, 8);
        set_rgb(cr, {110, 70, 50});
        cairo_fill(cr);
        for (int b = 0; b < 11; ++b) {
            // Varies the heights without a random source: books 0, 1 and 4 are 40, 47 and 43 high.
            // The tallest is 64, which fits in the 82 pixels between the two boards.
            double h = 40 + (b * 7 % 25);
            cairo_rectangle(cr, 48 + b * 22, 200 + sh * 90 - h, 18, h);
            set_rgb(cr, mix(Rgb{150, 50, 50}, Rgb{50, 80, 140}, (b % 4) / 3.0));
            cairo_fill_preserve(cr);
            set_rgb(cr, {50, 30, 30});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    // posters of the fighters
    const char* names[] = {"ming", "kazo", "mw"};
    for (int i = 0; i < 3; ++i) {
        double x = 640 + i * 110, y = 160;
        cairo_rectangle(cr, x, y, 90, 130);
        vertical_gradient(cr, y, y + 130, {{0, {70, 40, 70}}, {1, {140, 60, 60}}});
        cairo_fill_preserve(cr);
        set_rgb(cr, {60, 36, 30});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const Character& c = character(names[i]);
        cairo_save(cr);
        // Cuts the figure off at the poster's edge; the path has to be set again since the stroke
        // used it up.
        cairo_rectangle(cr, x, y, 90, 130);
        cairo_clip(cr);
        figure_at(cr, c, stand_pose(c.manner, 0.3), x + 45, y + 32, 0.95, false);
        cairo_restore(cr);
    }
    // the three in front: person 3 (area C), person 1 (area A), person 2 (area D)
    draw_bust(cr, {{236, 200, 170}, {60, 40, 30}, {80, 150, 120}, Hair::LongStraight, true, false, false, -12, 46},
              142, 586, 1.0);
    // The people in front are painted after the room, and the crouching one last, so that each
    // hides what stands behind.
    draw_bust(cr, {{230, 186, 146}, {40, 30, 30}, {200, 120, 50}, Hair::TopKnot, false, false, false, 7, 41, true},
              369, 600, 1.0);
    draw_bust(cr, {{222, 174, 134}, {110, 70, 40}, {60, 90, 160}, Hair::Spiky, false, true, false, 13, 53}, 707,
              606, 1.08);
    // person 5 crouches in front of person 2 at the bottom edge (area E): hair, brow and eyes peek over it
    draw_bust(cr, {{240, 204, 176}, {170, 96, 44}, {170, 60, 60}, Hair::Crew}, 720, 752, 1.0);
    // Comes at the very end so that the people darken towards the edges together with the room.
    vignette(cr, SCREEN_W, SCREEN_H, 0.35);
    return to_image(cv);
}

// ---------------------------------------------------------------- selection screens

Image hero_select_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {70, 90, 120}, {220, 170, 130}, {70, 50, 50});
    glow(cr, 512, 380, 420, {255, 220, 170}, 0.5);
    hills(cr, 470, 160, 3.0 / SCREEN_W, 41, SCREEN_W, SCREEN_H, {120, 110, 140});
    hills(cr, 560, 120, 5.0 / SCREEN_W, 43, SCREEN_W, SCREEN_H, {90, 80, 110});
    // a far temple on the ridge
    for (double x : {430.0, 512.0, 594.0}) {
        // The middle spire is taller than its neighbours: its tip is at 560 - 90 - 12 = 458,
        // theirs at 488.
        double h = x == 512.0 ? 90 : 60;
        polygon(cr, {{x - 16, 560}, {x + 16, 560}, {x + 6, 560 - h}, {x, 560 - h - 12}, {x - 6, 560 - h}});
        set_rgb(cr, {76, 66, 96});
        cairo_fill(cr);
    }
    hills(cr, 650, 60, 9.0 / SCREEN_W, 45, SCREEN_W, SCREEN_H, {60, 56, 70});
    brass_text(cr, "CHOOSE YOUR HERO", Font::SerifBold, 58, 512, 100, Align::Centre, 4);
    rule(cr, 280, 744, 126);
    set_font(cr, Font::SerifBoldItalic, 22);
    cairo_new_path(cr);
    text_path(cr, "Three lands stand between you and the Brass Moth.", 512, 172, Align::Centre);
    set_rgb(cr, {60, 34, 40});
    cairo_fill(cr);
    // the two hero places: kazo on the left, ming on the right
    struct Place {
        // Left edge of the opening; the caption is centred on x + 100, half the opening's width.
        // Both places match the first and fourth slots of the fighter selection in position and
        // size.
        double x;
        const char* style;
    } places[] = {{59, "Kazo \xe2\x80\x94 karate"}, {773, "Ming \xe2\x80\x94 kung fu"}};
    // the heroes' faces bring their name cards; names and styles stand above too
    for (const Place& p : places) {
        brass_frame(cr, p.x, 465, 200, 280, {60, 30, 40});
        set_font(cr, Font::SerifBoldItalic, 22);
        cairo_new_path(cr);
        text_path(cr, p.style, p.x + 100, 438, Align::Centre);
        set_rgb(cr, {70, 40, 44});
        cairo_fill(cr);
    }
    draw_moth(cr, 512, 330, 0.7);
    hint(cr, "\xe2\x86\x90  \xe2\x86\x92  choose      Space  confirms", 720, 22);
    return to_image(cv);
}

Image fighter_select_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {40, 20, 50}, {110, 40, 60}, {30, 14, 30});
    for (int i = 0; i < 28; ++i) {  // rays from behind the portrait
        // 28 rays, each a quarter of its 12.9 degree step wide. They start at (200, 263), the
        // middle of the 300 x 380 portrait at (50, 73), so both must move together; the frame
        // painted later hides the point where they meet.
        double a = i * 2 * PI / 28;
        cairo_move_to(cr, 200, 263);
        cairo_arc(cr, 200, 263, 900, a, a + PI / 56);
        cairo_close_path(cr);
        set_rgb(cr, {255, 180, 100}, 0.05);
        cairo_fill(cr);
    }
    // the frame of the large portrait (300 x 380 at 50, 73)
    brass_frame(cr, 50, 73, 300, 380, {50, 26, 44}, 5);
    brass_text(cr, "CHOOSE YOUR", Font::SerifBold, 44, 690, 108, Align::Centre, 4);
    brass_text(cr, "FIGHTER", Font::SerifBold, 64, 690, 176, Align::Centre, 5);
    rule(cr, 450, 930, 196);
    panel(cr, 420, 210, 540, 122, 14, 0.9);
    set_font(cr, Font::SansBold, 18);
    // what sets the fighters apart in a match, and only that: Ming's jumps
    // come back each time she stands and her running kick throws twice as
    // far; every blow of every fighter takes the same health
    const char* lines[] = {"Two rounds on the stage of your choice.", "Ming leaps light, her running kick throws far;",
                           "Kazo and the Metal Warrior hit just as hard.", "Or let fate pick your fighter."};
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        text_path(cr, lines[i], 690, 238 + i * 25, Align::Centre);
        // The last line speaks of the random choice and is set apart by the lighter colour.
        set_rgb(cr, i == 3 ? BRASS_LIGHT : CREAM);
        cairo_fill(cr);
    }
    // The game writes its "LOADING" notice at 450, 350 once a fighter is
    // chosen: the band under the panel stays open backdrop for it, under the
    // left end of the rule, with the studio's moth resting in the middle.
    draw_moth(cr, 690, 396, 0.42);
    // the four slots; the fighters' faces bring their own name cards, the
    // fourth, the random tile, is painted here with its card
    const double xs[] = {59, 297, 535, 773};
    // Openings lie 238 apart and are 200 wide; the smaller margin of 6 leaves 26 pixels between
    // neighbouring frames.
    for (double x : xs) brass_frame(cr, x, 465, 200, 280, {70, 30, 40}, 6);
    draw_question_tile(cr, 773, 465, 200, 246);
    // The card starts at y 701, 10 pixels above the end of the tile at 711, and ends at 737,
    // inside the opening's end at 745. It has to follow the tile to lie on top of it.
    name_card(cr, "RANDOM", 773 + 10, 465 + 236, 180, 36, 22);
    // The hint goes to the top here because the slots reach almost to the bottom. Its box ends at
    // y 52, above the portrait's frame, which starts at 68.
    hint(cr, "\xe2\x86\x90 \xe2\x86\x92 choose    Space fights", 40, 16);
    return to_image(cv);
}

Image stage_select_picture() {
    Canvas cv(SCREEN_W, SCREEN_H);
    cairo_t* cr = cv.cr();
    dusk_backdrop(cr, {30, 40, 70}, {70, 50, 90}, {26, 20, 36});
    // a night sky over the mountains the three stages lie in
    Random rnd(909);
    for (int i = 0; i < 160; ++i) {
        // Declared in one statement, x, y and r are drawn strictly from left to right, and the
        // brightness after them. Adding or reordering a draw would shift the whole sky that
        // follows from the seed.
        double x = rnd.range(0, SCREEN_W), y = rnd.range(0, 600), r = rnd.range(0.6, 1.8);
        ellipse(cr, x, y, r, r);
        set_rgb(cr, {250, 236, 210}, rnd.range(0.3, 0.9));
        cairo_fill(cr);
    }
    // Painted after the stars, so the mountains hide those that fall behind them.
    hills(cr, 700, 130, 4.0 / SCREEN_W, 61, SCREEN_W, SCREEN_H, {50, 40, 70});
    hills(cr, 740, 80, 7.0 / SCREEN_W, 63, SCREEN_W, SCREEN_H, {36, 28, 50});
    brass_text(cr, "SELECT STAGE", Font::SerifBold, 66, 450, 120, Align::Centre, 4);
    rule(cr, 190, 710, 146);
    const double xs[] = {25, 305, 585};
    // Openings 260 wide lie 280 apart, so with a margin of 6 just 8 pixels remain between frames.
    // The last frame ends at 851, clear of the banner that starts at 890.
    for (double x : xs) brass_frame(cr, x, 385, 260, 200, {40, 24, 36}, 6);
    const char* captions[] = {"a temple in the jungle", "a beach in the sun", "a forest clearing"};
    for (int i = 0; i < 3; ++i) {
        set_font(cr, Font::SerifBoldItalic, 18);
        cairo_new_path(cr);
        text_path(cr, captions[i], xs[i] + 130, 620, Align::Centre);
        set_rgb(cr, {220, 200, 180});
        cairo_fill(cr);
    }
    // a banner down the right side
    polygon(cr, {{890, 0}, {990, 0}, {990, 640}, {940, 600}, {890, 640}});
    vertical_gradient(cr, 0, 640, {{0, {140, 40, 50}}, {1, {90, 24, 36}}});
    cairo_fill_preserve(cr);
    set_rgb(cr, BRASS);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    draw_moth(cr, 940, 300, 0.42);
    hint(cr, "\xe2\x86\x90 \xe2\x86\x92 choose    Enter fights", 712, 22);
    return to_image(cv);
}

}  // namespace

// Appends ten tasks and paints nothing itself; a picture is made when its task is called and goes
// straight to the Output it is given. The lambdas capture nothing, so they stay valid after this
// call returns. Paths and painters do not share names throughout: adv_char_select2 is the hero
// choice of the adventure, char_select the fighter choice and level_select the stage choice.
void add_screen_tasks(std::vector<std::function<void(Output&)>>& tasks) {
    tasks.push_back([](Output& out) { out.picture("art/splash1.bmp", splash_publisher()); });
    tasks.push_back([](Output& out) { out.picture("art/splash2.bmp", splash_studio()); });
    tasks.push_back([](Output& out) { out.picture("art/title.bmp", title_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/options.bmp", options_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/controls.bmp", controls_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/online.bmp", online_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/team.bmp", team_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/adv_char_select2.bmp", hero_select_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/char_select.bmp", fighter_select_picture()); });
    tasks.push_back([](Output& out) { out.picture("art/level_select.bmp", stage_select_picture()); });
}

}  // namespace art
