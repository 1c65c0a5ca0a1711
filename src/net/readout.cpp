/*
 * Turns a session's statistics into text, as whole lines for the screen and by name for the
 * runner. Both only read. Without a session net_value answers from a default NetStats, so its
 * number lookups need no null check of their own.
 */
#include "net/readout.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace bm::net {

std::vector<std::string> readout_lines(const NetStats& stats) {
    char ahead[32];
    // Values that would round to zero are set to it, since -0.03 would otherwise print as "-0.0".
    std::snprintf(ahead, sizeof ahead, "AHEAD %.1f", std::abs(stats.ticks_ahead) < 0.05 ? 0.0 : stats.ticks_ahead);
    return {
        "PING " + std::to_string(stats.ping_ms) + " MS",
        "INPUT DELAY " + std::to_string(stats.input_delay),
        "ROLLBACK " + std::to_string(stats.last_rollback) + " (LARGEST " + std::to_string(stats.max_rollback) + ")",
        ahead,
    };
}

std::string checksum_text(std::uint64_t checksum) {
    // Room for 16 digits and the closing zero; the format pads on the left, so 255 ends in "00ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(checksum));
    return text;
}

std::optional<std::string> net_value(const NetSession* session, std::string_view name) {
    const NetStats none{};
    const NetStats& stats = session ? session->stats() : none;
    if (name == "state") return std::string(session ? state_name(session->state()) : state_name(NetState::off));
    if (name == "side") return std::string(session ? side_name(session->side()) : "off");
    if (name == "ping") return std::to_string(stats.ping_ms);
    if (name == "input_delay") return std::to_string(stats.input_delay);
    if (name == "rollbacks") return std::to_string(stats.rollbacks);
    if (name == "max_rollback") return std::to_string(stats.max_rollback);
    if (name == "desyncs") return std::to_string(stats.desyncs);
    if (name == "confirmed_tick") return std::to_string(stats.confirmed_tick);
    constexpr std::string_view CHECKSUM = "checksum.";
    // substr stops at the end of a shorter name, which then simply fails to match.
    if (name.substr(0, CHECKSUM.size()) == CHECKSUM) {
        const std::string_view digits = name.substr(CHECKSUM.size());
        std::uint32_t tick = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), tick);
        // The whole rest has to be a number that fits 32 bits: "checksum.12x" and "checksum." give
        // nothing, while a well-formed tick without a checksum, or without a session, gives
        // "unconfirmed".
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        const std::optional<std::uint64_t> checksum = session ? session->checksum_of(tick) : std::nullopt;
        return checksum ? checksum_text(*checksum) : std::string("unconfirmed");
    }
    return std::nullopt;
}

}  // namespace bm::net
