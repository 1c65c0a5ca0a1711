#include "sprites.h"

namespace art {

void add_sprite_tasks(std::vector<std::function<void(Output&)>>&) {}

}  // namespace art
