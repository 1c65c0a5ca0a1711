// The game's sounds, synthesized: the studio jingle, the menu click, the
// select-screen music, the health chime, the punch, and the modern feel's
// light blow, heavy blow and miss.
#pragma once

#include <functional>
#include <vector>

#include "output.h"

namespace art {

void add_sound_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
