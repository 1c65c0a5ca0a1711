// What the readers of the game's binary files (pictures, sounds) share: little-
// endian numbers at an offset the caller has checked, and the refusal that
// says why a file is not taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace bm {

// The 16-bit and 32-bit little-endian numbers at `at` (the bytes must be there).
inline std::uint32_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
inline std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Puts the reason in *why (when asked for) and returns false.
inline bool refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace bm
