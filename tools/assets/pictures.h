// The full-screen pictures: splash cards, title, menus, selection screens,
// level backgrounds and versus stages.
#pragma once

#include <functional>
#include <vector>

#include "output.h"

namespace art {

void add_picture_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
