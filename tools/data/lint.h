// brassmoth-data lint DIR: checks a whole data directory against what the game
// opens and what its screens rely on.
#pragma once

#include <ostream>
#include <string>

namespace bm {

// Prints one line per problem ("problem FILE: TEXT"), then "N problems".
// Returns 0 when there are none, 1 when there are, 2 when DIR is unusable.
int run_lint(const std::string& data_dir, std::ostream& out);

}  // namespace bm
