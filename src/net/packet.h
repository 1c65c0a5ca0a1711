// The packets two games exchange in an online match, and their strict reader.
//
// Every packet starts with a marker byte, its kind and the sender's sequence
// number on that channel. The reliable channel carries the set-up: a hello
// (protocol version, a checksum of the game data the sender loaded, its input
// delay), fighter picks, the host's start of a match (random seed, fighters,
// stage) and a quit. The unreliable channel carries one inputs packet a tick:
// the sender's inputs from the oldest tick the peer has not acknowledged up to
// its newest, how many of the peer's ticks it holds, its own tick, a time stamp
// and the echo of the peer's for the ping, how far it runs ahead, and now and
// then the checksum of a confirmed tick.
//
// All numbers are little-endian. The reader takes nothing on trust: a packet
// that is empty, too long, cut short, followed by stray bytes or holding a
// value out of its range is refused with the reason, and it never reads past
// the bytes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace bm::net {

// One player's buttons in one tick: one bit per action.
using Buttons = std::uint16_t;

inline constexpr std::uint8_t PACKET_MARKER = 0xB5;
// Raised whenever a packet's layout or the meaning of a field changes.
inline constexpr std::uint16_t PROTOCOL_VERSION = 2;
// No packet of ours is longer; a longer one is refused unread.
inline constexpr std::size_t MAX_PACKET_BYTES = 256;
// The most inputs one packet carries; a sender further behind sends the oldest first.
inline constexpr int MAX_INPUTS_PER_PACKET = 64;
// Input delay in ticks: what a player may choose, and the default.
inline constexpr int MAX_INPUT_DELAY = 8;
inline constexpr int DEFAULT_INPUT_DELAY = 2;
// A confirmed tick's checksum is exchanged for every tick that is a multiple of this.
inline constexpr std::uint32_t CHECKSUM_INTERVAL = 30;

enum class Channel : std::uint8_t { reliable = 0, unreliable = 1 };
inline constexpr int CHANNEL_COUNT = 2;

enum class Kind : std::uint8_t { hello = 1, pick = 2, start = 3, quit = 4, inputs = 16 };

// Why a game ends the session on purpose; said to the peer in a quit.
enum class QuitReason : std::uint8_t {
    player_left = 0,       // the player gave up or quit the game
    version_mismatch = 1,  // the peer speaks another protocol version
    data_mismatch = 2,     // the peer loaded different game data
    desync = 3,            // the two games' states went apart
    match_over = 4,        // the match ended as the rules end it, and the peer holds every input it needs
    count
};

struct Hello {
    std::uint16_t protocol = PROTOCOL_VERSION;
    std::uint64_t data_checksum = 0;
    std::uint8_t input_delay = DEFAULT_INPUT_DELAY;  // 0..MAX_INPUT_DELAY
    bool operator==(const Hello&) const = default;
};

// A fighter select's cursor: the fighter under it and whether it is confirmed.
struct Pick {
    std::uint8_t fighter = 0;
    bool confirmed = false;
    bool operator==(const Pick&) const = default;
};

// The host starts match number `match` (counted from 1 in a session).
struct MatchStart {
    std::uint8_t match = 1;  // never 0
    std::uint64_t seed = 0;
    std::uint8_t host_fighter = 0;
    std::uint8_t join_fighter = 0;
    std::uint8_t stage = 0;
    bool operator==(const MatchStart&) const = default;
};

struct Quit {
    QuitReason reason = QuitReason::player_left;
    std::uint32_t tick = 0;  // desync: the tick whose checksums differed (else 0)
    bool operator==(const Quit&) const = default;
};

struct Inputs {
    std::uint8_t match = 1;   // the match these ticks belong to; 0 between matches (no inputs)
    std::uint32_t tick = 0;   // the sender's next tick to run
    std::uint32_t ack = 0;    // how many of the receiver's ticks the sender holds (0..ack-1)
    std::uint32_t first = 0;  // the tick of inputs[0]
    std::uint8_t count = 0;   // 0..MAX_INPUTS_PER_PACKET
    std::array<Buttons, MAX_INPUTS_PER_PACKET> inputs{};
    std::uint16_t stamp = 0;      // the sender's clock, milliseconds (wraps)
    std::uint16_t echo = 0;       // the newest stamp the sender had from the receiver
    std::uint16_t echo_held = 0;  // milliseconds between that stamp's arrival and this send; 0xFFFF: no stamp yet
    std::int8_t ahead = 0;        // quarter ticks the sender runs ahead of the receiver, as it sees it
    bool has_checksum = false;
    std::uint32_t checksum_tick = 0;  // a multiple of CHECKSUM_INTERVAL below `tick`
    std::uint64_t checksum = 0;

    bool operator==(const Inputs& other) const;
};

using Body = std::variant<Hello, Pick, MatchStart, Quit, Inputs>;

struct Packet {
    std::uint32_t sequence = 0;  // per sender and channel, from 1
    Body body;
    bool operator==(const Packet&) const = default;
};

// The channel a packet's body travels on.
Channel channel_of(const Body& body);

// Why a packet was dropped; counted by the session.
enum class Refusal : std::uint8_t {
    none = 0,
    empty,
    oversized,
    bad_marker,
    unknown_kind,
    truncated,
    trailing_bytes,
    bad_value,      // a field out of its range
    wrong_channel,  // a set-up packet on the inputs channel, or the other way round
    replayed,       // a sequence number already seen (or older, out of order on the reliable channel)
    third_address,  // from someone who is not the peer
    count
};
inline constexpr int REFUSAL_COUNT = static_cast<int>(Refusal::count);

// A word for a refusal, for logs and the readout ("truncated", ...).
const char* refusal_name(Refusal refusal);

struct Decoded {
    Refusal refusal = Refusal::none;  // none: `packet` holds what was read
    Packet packet;
};

// Appends the packet's bytes to `out`.
void encode_packet(const Packet& packet, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encode_packet(const Packet& packet);

Decoded decode_packet(std::span<const std::uint8_t> bytes);

}  // namespace bm::net
