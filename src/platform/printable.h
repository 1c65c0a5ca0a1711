// Text from outside the game (a file's bytes, a path, an environment
// variable) as it may be shown on a terminal: control bytes, escape
// sequences and broken UTF-8 are written as \xNN so nothing the text holds can
// drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace bm {

// The text with every byte a terminal could act on written as \xNN: ASCII controls and DEL, C1 controls (U+0080..U+009F) and
// bytes that are not well-formed UTF-8. Printable ASCII and other UTF-8 stay.
std::string printable(std::string_view text);

}  // namespace bm
