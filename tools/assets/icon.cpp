#include "icon.h"

#include <cairo.h>

#include "draw.h"
#include "emblems.h"
#include "image.h"
#include "output.h"
#include "ui.h"

namespace art {

using namespace palette;

namespace {

// Every size is drawn four times larger and filtered down, so the moth's
// outlines (a fixed width in pixels) come out in proportion.
constexpr int OVERSAMPLE = 4;

void draw_icon(cairo_t* cr, double size) {
    const double c = size / 2;
    // The disc: dusk plum, lighter towards the top, in a brass rim.
    const double r = size * 0.47;
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c * 0.7, size * 0.05, c, c, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.22, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, PLUM_DARK.r / 255.0, PLUM_DARK.g / 255.0, PLUM_DARK.b / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set_rgb(cr, BRASS);
    cairo_set_line_width(cr, size * 0.035);
    cairo_stroke_preserve(cr);
    set_rgb(cr, INK);
    cairo_set_line_width(cr, size * 0.012);
    cairo_stroke(cr);
    // The moth spans about 330 by 220 at scale 1; it fills most of the disc.
    const double scale = size * 0.86 / 330.0;
    draw_moth(cr, c, c + size * 0.02, scale);
}

bool write_icon(const std::string& path, int size) {
    const int big = size * OVERSAMPLE;
    Canvas large(big, big);
    draw_icon(large.cr(), big);
    cairo_surface_flush(large.surface());
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, 1.0 / OVERSAMPLE, 1.0 / OVERSAMPLE);
    cairo_set_source_surface(cr, large.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

}  // namespace

bool write_icons(const std::string& dir) {
    bool ok = true;
    for (int size : ICON_SIZES) {
        const std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size);
        ok = make_dirs(sub) && write_icon(sub + "/brassmoth.png", size) && ok;
    }
    return ok;
}

}  // namespace art
