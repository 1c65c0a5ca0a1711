// The music: a looping tune for each stage of versus mode, each level of
// adventure mode and the select screens, each at least a minute long and
// rendered round its loop, so that it starts over without a click.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output.h"

namespace art {

std::vector<std::string> music_files();
void add_music_tasks(std::vector<std::function<void(Output&)>>& tasks);

}  // namespace art
