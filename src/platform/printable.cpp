/*
 * Rewrites text in one pass, each step taking a printable ASCII byte, a whole UTF-8 sequence, or a
 * single byte to be escaped.
 */
#include "platform/printable.h"

#include <cstdint>

namespace bm {

namespace {

// The length of the well-formed UTF-8 sequence for a character past U+009F at
// the start of `text`, or 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
    // Needs a text that is not empty, which the loop in printable() ensures.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        // Stray continuation bytes, C0 and C1 (only overlong forms) and leads past F4 (beyond
        // U+10FFFF).
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // The smallest code that needs this length: E0 80 AF decodes to 0x2F, below 0x800, and is
    // refused.
    const std::uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;  // overlong, surrogate
    if (code <= 0x9F) return 0;  // a C1 control
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            text.remove_prefix(1);
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t n = utf8_length(text)) {
                out.append(text.substr(0, n));
                text.remove_prefix(n);
                continue;
            }
        }
        // Only one byte is consumed, so the next is judged afresh: C2 41 becomes \xc2A.
        out += "\\x";
        out += HEX[c >> 4];
        out += HEX[c & 0xF];
        text.remove_prefix(1);
    }
    return out;
}

}  // namespace bm
