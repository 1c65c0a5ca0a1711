// The game's icon for the desktop: the studio's brass moth on a plum disc with
// a brass rim, at the sizes desktops look for.
#pragma once

#include <array>
#include <string>

namespace art {

inline constexpr std::array<int, 8> ICON_SIZES = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes DIR/NxN/brassmoth.png for every size, with an alpha channel. Returns
// false when a file cannot be written.
bool write_icons(const std::string& dir);

}  // namespace art
