#include "sounds.h"

namespace art {

void add_sound_tasks(std::vector<std::function<void(Output&)>>&) {}

}  // namespace art
