// The small sprite sets: select-screen faces and flames, portraits, HUD and
// menu pieces, banners, stage thumbnails, far layers and stage decorations.
#pragma once

#include <functional>
#include <vector>

#include "draw.h"
#include "output.h"

namespace art {

// Where the brazier beside the levitating monk stands in the monk's frame:
// its column and the row its feet rest on (the temple paints its glow there).
Pt monk_brazier_foot();

void add_sprite_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
