/*
 * Paints three emblems with cairo: a winged insect made from gears and gradients, a burning
 * candle, and a tile with a question mark. The first two move the origin to the given point and
 * scale, so their numbers are in a local space; the tile works in the caller's coordinates and
 * clips to its rectangle. Shapes go down from back to front, so the order of the calls is the
 * layering. A save and restore pair around each picture gives the caller back its transform, clip
 * and source.
 */
#include "emblems.h"

#include <cmath>

#include "paint.h"
#include "ui.h"

namespace art {

using namespace palette;

namespace {

// The three discs share a centre and take their sizes from r: r = 16 gives teeth between 12.48 and
// 16, a hub of 8.8 and a pin of 3.52. The line widths are fixed in local units, so they grow with
// the caller's scale.
void gear(cairo_t* cr, double x, double y, double r, Rgb c) {
    star(cr, x, y, r, r * 0.78, 10, 0);
    fill_outline(cr, c, INK, 1.6);
    ellipse(cr, x, y, r * 0.55, r * 0.55);
    fill_outline(cr, shade(c, 0.6), INK, 1.2);
    ellipse(cr, x, y, r * 0.22, r * 0.22);
    fill_outline(cr, BRASS_LIGHT, INK, 1.0);
}

void wing(cairo_t* cr, const std::vector<Pt>& pts, Rgb light, Rgb dark, double s) {
    smooth_closed(cr, pts);
    // The gradient's end points are fixed in local space instead of fitted to the points, so fore
    // and hind wing are lit along the same line.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -60, 150, 40);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgb(cr, INK);
    // Dividing by s cancels the scale set in draw_moth, which keeps the outline 3.2 units wide at
    // any size; s must not be zero.
    cairo_set_line_width(cr, 3.2 / s);
    cairo_stroke(cr);
}

}  // namespace

void draw_moth(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The second pass mirrors x, so one set of coordinates serves both sides. The inner
        // restore undoes the flip before the body is drawn.
        if (side) cairo_scale(cr, -1, 1);
        // hind wing, then fore wing over it
        wing(cr, {{8, 4}, {70, 12}, {112, 48}, {98, 92}, {50, 104}, {14, 56}}, {214, 130, 70}, {120, 60, 40}, s);
        gear(cr, 66, 60, 16, {190, 110, 60});
        wing(cr, {{6, -22}, {50, -78}, {120, -98}, {160, -74}, {146, -30}, {100, 6}, {20, 10}}, BRASS_LIGHT,
             BRASS_DARK, s);
        for (int v = 0; v < 4; ++v) {  // veins
            // Each move starts a new subpath, so the four veins collect in one path and share the
            // single stroke below.
            cairo_move_to(cr, 12, -6);
            cairo_curve_to(cr, 50, -30 - v * 8, 90, -50 - v * 10, 150 - v * 10, -70 + v * 18);
        }
        set_rgb(cr, BRASS_DARK);
        cairo_set_line_width(cr, 1.6 / s);
        cairo_stroke(cr);
        gear(cr, 98, -48, 22, BRASS);
        // feathered antenna
        cairo_move_to(cr, 4, -46);
        cairo_curve_to(cr, 14, -80, 30, -100, 46, -112);
        set_rgb(cr, INK);
        cairo_set_line_width(cr, 3 / s);
        cairo_stroke(cr);
        for (int k = 1; k < 8; ++k) {
            double t = k / 8.0;
            // The barbs start on the straight line from (4, -46) to (46, -112), not on the curve
            // itself; k = 4 gives (25, -79).
            double x = 4 + t * 42, y = -46 - t * 66;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 9, y + 3);
        }
        set_rgb(cr, BRASS_DARK);
        cairo_set_line_width(cr, 1.6 / s);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // body: head, thorax, segmented abdomen
    for (int k = 5; k >= 0; --k) {
        // Counting down draws the tail first, so each segment overlaps the one below it. k = 5 is
        // 5 wide at y = 69, k = 0 is 11 wide at y = 14.
        ellipse(cr, 0, 14 + k * 11, 11 - k * 1.2, 8);
        fill_outline(cr, mix({150, 90, 50}, {90, 50, 36}, k / 5.0), INK, 2.4 / s);
    }
    ellipse(cr, 0, -12, 14, 24);
    fill_outline(cr, {196, 130, 64}, INK, 2.8 / s);
    ellipse(cr, 0, -40, 10, 9);
    fill_outline(cr, {120, 70, 44}, INK, 2.4 / s);
    ellipse(cr, -4, -42, 2.5, 2.5);
    set_rgb(cr, {255, 200, 90});
    cairo_fill(cr);
    ellipse(cr, 4, -42, 2.5, 2.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_candle(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    glow(cr, 0, -46, 120, {255, 190, 90}, 0.55);
    // holder
    ellipse(cr, 0, 150, 80, 16);
    fill_outline(cr, BRASS, INK, 3);
    cairo_rectangle(cr, -40, 130, 80, 20);
    fill_outline(cr, BRASS_DARK, INK, 3);
    // candle with drips
    cairo_rectangle(cr, -32, 0, 64, 134);
    vertical_gradient(cr, 0, 134, {{0, {250, 240, 214}}, {1, {214, 190, 150}}});
    cairo_fill_preserve(cr);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double dx : {-22.0, 4.0, 20.0}) {
        // Drips further from the middle run longer: offsets -22, 4 and 20 end at 42, 24 and 40.
        // The rim drawn afterwards hides their tops.
        double len = 20 + std::fabs(dx);
        capsule(cr, {dx, 2}, {dx, len}, 5, 5);
        fill_outline(cr, {252, 246, 226}, {200, 180, 150}, 1.2);
    }
    ellipse(cr, 0, 0, 32, 7);
    fill_outline(cr, {255, 250, 236}, INK, 2);
    // wick and flame
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -14);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    smooth_closed(cr, {{0, -98}, {16, -50}, {12, -22}, {0, -12}, {-12, -22}, {-16, -50}});
    fill_outline(cr, {255, 170, 60}, {200, 80, 30}, 2);
    smooth_closed(cr, {{0, -70}, {8, -40}, {0, -20}, {-8, -40}});
    set_rgb(cr, {255, 244, 180});
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_question_tile(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 10, x + w / 2, y + h / 2, h * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.22, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.05, 0.14);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int k = 0; k < 60; ++k) {  // a spiral of sparks
        // Half a radian per spark makes nearly five turns, out to a radius of 147.6. The step is
        // in fixed units, so on a small tile the clip cuts off the outer sparks.
        double a = k * 0.5, r = 6 + k * 2.4;
        ellipse(cr, x + w / 2 + std::cos(a) * r, y + h / 2 + std::sin(a) * r * 1.2, 2, 2);
        set_rgb(cr, BRASS_LIGHT, 0.5);
        cairo_fill(cr);
    }
    brass_text(cr, "?", Font::SerifBold, h * 0.72, x + w / 2, y + h * 0.78, Align::Centre, 6);
    cairo_restore(cr);
}

}  // namespace art
