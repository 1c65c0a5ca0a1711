// The game's interface look: brass lettering with dark outlines, plum panels
// with brass rims, keycaps, and the colours they share.
#pragma once

#include <cairo.h>

#include <string>

#include "text.h"

namespace art {

namespace palette {
inline constexpr Rgb BRASS_LIGHT{255, 232, 160};
inline constexpr Rgb BRASS{226, 170, 72};
inline constexpr Rgb BRASS_DARK{142, 88, 34};
inline constexpr Rgb INK{34, 18, 26};        // outlines of lettering and panels
inline constexpr Rgb PLUM{58, 30, 56};
inline constexpr Rgb PLUM_DARK{30, 16, 32};
inline constexpr Rgb CREAM{246, 234, 210};
inline constexpr Rgb EMBER{236, 96, 40};
}  // namespace palette

// Large lettering filled with a vertical brass gradient over a dark outline,
// with a drop shadow. (x, y) is the baseline anchor by `align`.
void brass_text(cairo_t* cr, const std::string& text, Font font, double size, double x, double y,
                Align align = Align::Centre, double outline = 0);
// The same with any two gradient colours.
void gradient_text(cairo_t* cr, const std::string& text, Font font, double size, double x, double y, Align align,
                   Rgb top, Rgb bottom, Rgb line, double outline);

// A plum panel with a brass rim.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius = 14, double alpha = 1.0);
// A fighter's name on a small plum card with a brass rim, as the select
// screens' cards carry at their foot.
void name_card(cairo_t* cr, const std::string& name, double x, double y, double w, double h, double max_size);
// A thin ornamental brass rule with a diamond in the middle.
void rule(cairo_t* cr, double x0, double x1, double y);
// A keyboard key with its label.
void keycap(cairo_t* cr, double x, double y, double w, double h, const std::string& label);
// Soft darkening toward the edges of a full-screen picture.
void vignette(cairo_t* cr, int w, int h, double strength);

}  // namespace art
