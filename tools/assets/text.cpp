/*
 * Opens a fixed set of font files as cairo faces on first use, then measures and places text by
 * its ink, not by the pen's advance. The current font lives on the cairo context, so set_font or
 * fit_size must run before text is measured or traced. The path functions add to whatever path is
 * already there, while outlined_text clears it first and paints.
 */
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <cstdlib>

namespace art {

namespace {

// The faces are opened once, before any drawing thread starts using them, and
// stay open for the life of the program. cairo locks each face while it uses it.
struct FontStore {
    FT_Library library = nullptr;
    std::array<cairo_font_face_t*, static_cast<size_t>(Font::Count)> faces{};

    FontStore() {
        if (FT_Init_FreeType(&library) != 0) {
            std::fprintf(stderr, "brassmoth-assets: cannot start FreeType\n");
            std::exit(1);
        }
        // A Font value is the index into this list, so the order must match the enum: Serif is 3
        // and opens DejaVuSerif.ttf.
        const char* files[] = {"DejaVuSans.ttf",      "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf",
                               "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf", "DejaVuSerif-BoldItalic.ttf",
                               "DejaVuSansMono-Bold.ttf"};
        for (size_t i = 0; i < faces.size(); ++i) {
            std::string path = std::string(BRASSMOTH_FONT_DIR) + "/" + files[i];
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
                std::fprintf(stderr, "brassmoth-assets: cannot open font %s\n", path.c_str());
                std::exit(1);
            }
            // cairo does not take over the FreeType face, so the face and its library must stay
            // open while this font face is in use.
            faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
        }
    }
};

const FontStore& store() {
    static const FontStore fonts;
    return fonts;
}

}  // namespace

void set_font(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, store().faces[static_cast<size_t>(font)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(opt, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

TextBox measure(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance};
}

void text_path(cairo_t* cr, const std::string& text, double x, double y, Align align) {
    TextBox b = measure(cr, text);
    double px = x - b.left;
    // With ink 40 wide starting 2 right of the pen and x at 100, the pen goes to 98, 78 or 58 for
    // left, centre or right.
    if (align == Align::Centre) px = x - b.left - b.width / 2;
    if (align == Align::Right) px = x - b.left - b.width;
    cairo_move_to(cr, px, y);
    cairo_text_path(cr, text.c_str());
}

void text_path_in_box(cairo_t* cr, const std::string& text, double x, double y, double w, double h) {
    TextBox b = measure(cr, text);
    double px = x + (w - b.width) / 2 - b.left;
    double py = y + (h - b.height) / 2 - b.top;
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, text.c_str());
}

void outlined_text(cairo_t* cr, const std::string& text, double x, double y, Align align, Rgb fill, Rgb line,
                   double line_width) {
    cairo_new_path(cr);
    text_path(cr, text, x, y, align);
    if (line_width > 0) {
        set_rgb(cr, line);
        cairo_set_line_width(cr, line_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The path is kept for the fill, which covers the stroke's inner half, so about line_width
        // / 2 shows outside the letters.
        cairo_stroke_preserve(cr);
    }
    set_rgb(cr, fill);
    cairo_fill(cr);
}

// Shrinks in 5% steps: ink 200 wide at size 40 with w 180 is tried at 40, 38 and 36.1, and fits at
// about 34.3. The step limit ends the loop when w is negative.
double fit_size(cairo_t* cr, Font font, const std::string& text, double w, double max_size) {
    double size = max_size;
    for (int i = 0; i < 60; ++i) {
        set_font(cr, font, size);
        if (measure(cr, text).width <= w) return size;
        size *= 0.95;
    }
    return size;
}

}  // namespace art
