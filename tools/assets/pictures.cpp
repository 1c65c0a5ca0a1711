#include "pictures.h"

namespace art {

void add_picture_tasks(std::vector<std::function<void(Output&)>>&) {}

}  // namespace art
