/*
 * Splits a typed address at its last colon and checks the port as a whole decimal number; the host
 * part is only checked for not being empty.
 */
#include "net/host_port.h"

#include <charconv>

namespace bm::net {

bool parse_port(const std::string& text, std::uint16_t& port) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "70x" yields 70 and only the
    // end check refuses it.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value == 0 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool parse_host_port(const std::string& text, std::string& host, std::uint16_t& port, std::string& error) {
    const std::size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    port = DEFAULT_PORT;
    if (colon != std::string::npos) {
        // "name:" gives empty digits and is refused; it does not get DEFAULT_PORT.
        const std::string digits = text.substr(colon + 1);
        if (!parse_port(digits, port)) {
            error = "not a port: " + digits;
            return false;
        }
    }
    if (host.empty()) {
        error = "no host in " + text;
        return false;
    }
    return true;
}

}  // namespace bm::net
