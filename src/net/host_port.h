// Where a host is: "HOST[:PORT]" as a player writes it on the command line and
// in the settings file, and the port a host listens on when none is given.
// Apart from the transport, so the command line and the settings reader can
// check what they are given without the network library.
#pragma once

#include <cstdint>
#include <string>

namespace bm::net {

// The port a host listens on when none is given.
inline constexpr std::uint16_t DEFAULT_PORT = 7000;

// "HOST[:PORT]" into its parts; the port is DEFAULT_PORT when not given. False
// (and a message) for an empty host or a port that is not 1..65535.
bool parse_host_port(const std::string& text, std::string& host, std::uint16_t& port, std::string& error);

// A port number, 1..65535, written in decimal digits only; false for anything else.
bool parse_port(const std::string& text, std::uint16_t& port);

}  // namespace bm::net
