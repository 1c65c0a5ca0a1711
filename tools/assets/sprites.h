// The small sprite sets: select-screen faces and flames, portraits, HUD and
// menu pieces, banners, stage thumbnails, far layers and stage decorations.
#pragma once

#include <functional>
#include <vector>

#include "output.h"

namespace art {

void add_sprite_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
