// The front-end pictures: splash cards, title, options, controls, the team
// photo and the three selection screens.
#pragma once

#include <functional>
#include <vector>

#include "output.h"

namespace art {

void add_screen_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
