// The contact sheet: every sprite set written to the data directory, one row per
// animation, frames on a checker where they are transparent, hit boxes drawn
// over the character frames that use them.
#pragma once

#include <string>

#include "output.h"

namespace art {

bool write_sheet(const Output& out, const std::string& png_file);

}  // namespace art
