// The studio's moth, the publisher's candle and the random-fighter tile.
#pragma once

#include <cairo.h>

namespace art {

// The brass moth of Brassmoth Studios, centred on (cx, cy); scale 1 spans about 300 pixels.
void draw_moth(cairo_t* cr, double cx, double cy, double scale);
// Tallowmere's candle; (cx, cy) is the top of the candle, the flame burns above it.
void draw_candle(cairo_t* cr, double cx, double cy, double scale);
// A dark tile with a large question mark, filling the rectangle.
void draw_question_tile(cairo_t* cr, double x, double y, double w, double h);

}  // namespace art
