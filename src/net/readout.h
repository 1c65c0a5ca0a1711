// What the game shows and the headless runner reads of an online session: the
// readout's lines (F4, --debug) and the values of the runner's `net.` names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace bm::net {

// The readout, a line each: "PING 48 MS", "INPUT DELAY 2", "ROLLBACK 3 (LARGEST 7)", "AHEAD 0.4".
std::vector<std::string> readout_lines(const NetStats& stats);

// The value of a runner name under `net.` (the part after it): state, ping,
// input_delay, rollbacks, max_rollback, desyncs, side, confirmed_tick and
// checksum.N (16 hex digits, or "unconfirmed"). Nothing for any other name.
// With no session the state is "off" and every number 0.
std::optional<std::string> net_value(const NetSession* session, std::string_view name);

// 16 lower-case hex digits.
std::string checksum_text(std::uint64_t checksum);

}  // namespace bm::net
