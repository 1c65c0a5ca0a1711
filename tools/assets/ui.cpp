/*
 * Paints interface pieces in layers from back to front on the caller's cairo context, mostly by
 * stroking one shape wide in a dark colour and then narrower in brass. Lettering goes through
 * gradient_text, which brass_text calls with fixed colours and name_card calls after finding a
 * size that fits. Colours, line widths and fonts set here stay on the context afterwards, so
 * callers should set their own before drawing on.
 */
#include "ui.h"

#include <algorithm>

namespace art {

using namespace palette;

void gradient_text(cairo_t* cr, const std::string& text, Font font, double size, double x, double y, Align align,
                   Rgb top, Rgb bottom, Rgb line, double outline) {
    set_font(cr, font, size);
    // Zero or less asks for an automatic outline of 9% of the size, at least 2: size 20 gives 2,
    // size 50 gives 4.5.
    if (outline <= 0) outline = std::max(2.0, size * 0.09);
    TextBox box = measure(cr, text);
    // shadow
    cairo_save(cr);
    // The save and restore around the shadow keep this shift from moving the lettering drawn after
    // it.
    cairo_translate(cr, size * 0.04, size * 0.06);
    cairo_new_path(cr);
    text_path(cr, text, x, y, align);
    set_rgb(cr, {0, 0, 0}, 0.45);
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // outline, then the gradient fill
    cairo_new_path(cr);
    text_path(cr, text, x, y, align);
    set_rgb(cr, line);
    // The stroke is centred on the letter edge and the fill hides its inner half, so doubling the
    // width leaves the full outline visible outside.
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient spans the ink itself: with y 100, top -36 and height 36 it runs from 64 to 100.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + box.top, 0, y + box.top + box.height);
    cairo_pattern_add_color_stop_rgb(g, 0.0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    Rgb mid = mix(top, bottom, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.5, mid.r / 255.0, mid.g / 255.0, mid.b / 255.0);
    // This stop sits just 0.02 below the previous one, which makes a nearly hard colour break at
    // mid-height instead of a smooth blend.
    cairo_pattern_add_color_stop_rgb(g, 0.52, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    Rgb low = shade(bottom, 1.15);
    cairo_pattern_add_color_stop_rgb(g, 1.0, low.r / 255.0, low.g / 255.0, low.b / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void brass_text(cairo_t* cr, const std::string& text, Font font, double size, double x, double y, Align align,
                double outline) {
    gradient_text(cr, text, font, size, x, y, align, BRASS_LIGHT, BRASS_DARK, INK, outline);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha) {
    rounded_rect(cr, x, y, w, h, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, PLUM.r / 255.0, PLUM.g / 255.0, PLUM.b / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, PLUM_DARK.r / 255.0, PLUM_DARK.g / 255.0, PLUM_DARK.b / 255.0, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source, so ours can go at
    // once.
    cairo_pattern_destroy(g);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_rgb(cr, BRASS);
    // Over the 6-wide dark stroke this leaves 1.5 of dark on either side of the brass. The rim
    // reaches 3 outside the given box, and alpha affects the body's gradient but not the rim.
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    rounded_rect(cr, x + 7, y + 7, w - 14, h - 14, std::max(2.0, radius - 6));
    set_rgb(cr, BRASS_DARK);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void name_card(cairo_t* cr, const std::string& name, double x, double y, double w, double h, double max_size) {
    rounded_rect(cr, x, y, w, h, h * 0.24);
    set_rgb(cr, PLUM_DARK);
    cairo_fill_preserve(cr);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    set_rgb(cr, BRASS);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Keeps 12 free on each side of the name, which also leaves room for its outline, since
    // fit_size measures the ink alone.
    const double size = fit_size(cr, Font::SansBold, name, w - 24, max_size);
    gradient_text(cr, name, Font::SansBold, size, x + w / 2, y + h / 2 + size * 0.36, Align::Centre, BRASS_LIGHT,
                  BRASS_DARK, INK, 2.2);
}

void rule(cairo_t* cr, double x0, double x1, double y) {
    double mx = (x0 + x1) / 2;
    // The current path must be empty here, or the first stroke would draw its leftovers too. From
    // 100 to 300 the lines cover 100 to 190 and 210 to 300, and the diamond sits at 192 to 208.
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, mx - 10, y);
    cairo_move_to(cr, mx + 10, y);
    cairo_line_to(cr, x1, y);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // cairo_stroke cleared the path, so both segments are traced again for the brass pass.
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, mx - 10, y);
    cairo_move_to(cr, mx + 10, y);
    cairo_line_to(cr, x1, y);
    set_rgb(cr, BRASS);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    polygon(cr, {{mx, y - 7}, {mx + 8, y}, {mx, y + 7}, {mx - 8, y}});
    fill_outline(cr, BRASS_LIGHT, INK, 1.5);
}

void keycap(cairo_t* cr, double x, double y, double w, double h, const std::string& label) {
    // The key's side is the same shape 4 lower, so the whole key takes h + 4 in height.
    rounded_rect(cr, x, y + 4, w, h, 7);
    set_rgb(cr, {70, 56, 64});
    cairo_fill(cr);
    rounded_rect(cr, x, y, w, h, 7);
    vertical_gradient(cr, y, y + h, {{0, {236, 226, 206}}, {1, {196, 182, 160}}});
    cairo_fill_preserve(cr);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The length is in bytes, so a single three-byte UTF-8 character still gets the larger size.
    set_font(cr, Font::SansBold, label.size() > 3 ? 15 : 20);
    cairo_new_path(cr);
    text_path_in_box(cr, label, x, y, w, h);
    set_rgb(cr, {52, 36, 44});
    cairo_fill(cr);
}

void vignette(cairo_t* cr, int w, int h, double strength) {
    // At 1024x768 the darkening starts 268.8 from the centre and would peak at 768. The corners
    // lie 640 away, so they get about 74% of strength.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.35, w / 2.0, h / 2.0, w * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.02, 0.04, strength);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

}  // namespace art
