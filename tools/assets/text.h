// Lettering with the DejaVu fonts, loaded straight from their files through
// FreeType so the glyphs do not depend on the machine's font configuration.
#pragma once

#include <cairo.h>

#include <string>

#include "draw.h"

namespace art {

enum class Font { Sans, SansBold, CondensedBold, Serif, SerifBold, SerifBoldItalic, MonoBold, Count };

// Selects the font at `size` pixels with fixed rendering options (grey
// antialiasing, no hinting), so text renders the same everywhere.
void set_font(cairo_t* cr, Font font, double size);

struct TextBox {
    double width = 0;   // ink width
    double height = 0;  // ink height
    double left = 0;    // ink offset from the pen position
    double top = 0;     // ink top relative to the baseline (negative above)
    double advance = 0;
};
TextBox measure(cairo_t* cr, const std::string& text);

enum class Align { Left, Centre, Right };
// Adds the text's outline to the current path, baseline at y; x is the left
// edge, centre or right edge of the ink by `align`.
void text_path(cairo_t* cr, const std::string& text, double x, double y, Align align = Align::Left);
// Adds text centred in the box both ways (by ink extents).
void text_path_in_box(cairo_t* cr, const std::string& text, double x, double y, double w, double h);

// Filled text with an outline drawn under the fill (so the letters keep their weight).
void outlined_text(cairo_t* cr, const std::string& text, double x, double y, Align align, Rgb fill, Rgb line,
                   double line_width);

// Largest size (at most `max_size`) at which the text's ink fits in width w.
double fit_size(cairo_t* cr, Font font, const std::string& text, double w, double max_size);

}  // namespace art
