// Painted scenery: the versus stages, the adventure level backgrounds and the
// far layers behind them. Level backgrounds and far layers repeat seamlessly
// every 1024 pixels; level 2 and 3 backgrounds are pure white exactly where
// their far layer shows through.
#pragma once

#include "image.h"

namespace art {

inline constexpr int SCREEN_W = 1024;
inline constexpr int SCREEN_H = 768;

// Far layers and the window bands of the backgrounds that show them.
inline constexpr int CITY_Y = 395, CITY_H = 200;
inline constexpr int SPACE_Y = 365, SPACE_H = 230;

Image paint_temple_stage();
Image paint_island_stage();
Image paint_forest_stage();
Image paint_forest_level();
Image paint_hotel_level();
Image paint_space_level();
Image paint_city_layer();
Image paint_space_layer();

}  // namespace art
