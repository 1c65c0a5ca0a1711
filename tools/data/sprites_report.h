// The report of `brassmoth-data sprites`: what a sprite set holds once loaded,
// and the warnings of its files.
#pragma once

#include <ostream>
#include <string_view>

namespace bm {

// Loads the set from the current directory as the game does and prints it.
// An empty hits path skips the hit record.
void report_sprite_set(std::ostream& out, std::string_view bitmap_list, std::string_view animation_file,
                       std::string_view hits_file);

}  // namespace bm
