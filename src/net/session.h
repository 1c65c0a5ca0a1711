// One online session with one peer: the connection's state, the handshake, the
// inputs of both sides for the current match, ping, time sync, the exchange
// of confirmed checksums and the counts of what was refused. It knows nothing
// of the game: the rollback (rollback.h) runs the game's ticks on top of it.
//
// The host plays the first fighter and the joiner the second. A session goes
// waiting (no peer yet) -> synchronizing (connected, hellos on their way) ->
// running; with no packet from the peer for a second it is interrupted (the
// game freezes), after three seconds disconnected, as after a quit, a refused
// hello or a closed connection. Every packet from the peer's address that is
// malformed, replayed or on the wrong channel, and every packet from any other
// address, is dropped and counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "net/packet.h"
#include "net/transport.h"

namespace bm::net {

enum class NetState : std::uint8_t { off, waiting, synchronizing, running, interrupted, disconnected };
// "waiting", "synchronizing", "running", "interrupted", "disconnected", "off".
const char* state_name(NetState state);

enum class Side : std::uint8_t { host, join };
const char* side_name(Side side);  // "host", "join"

// Why a session ended.
enum class EndReason : std::uint8_t {
    none,
    peer_quit,          // the peer sent a quit (its reason: peer_quit_reason)
    version_mismatch,   // the peer's protocol version is not ours
    data_mismatch,      // the peer loaded different game data
    timed_out,          // nothing heard for DISCONNECT_MS
    connection_closed,  // the transport lost the peer
    local_quit,         // we quit
};
const char* end_reason_name(EndReason reason);

// A second without a packet interrupts the match; three end the session.
inline constexpr std::uint64_t INTERRUPT_MS = 1000;
inline constexpr std::uint64_t DISCONNECT_MS = 3000;
// The rules' step: 60 ticks a second.
inline constexpr int TICKS_PER_SECOND = 60;
// Time sync: the balance is averaged over this many ticks, and a side waits at
// most one tick in this many.
inline constexpr int SYNC_SAMPLES = 32;
inline constexpr int SYNC_WAIT_SPACING = 12;
// A confirmed checksum rides on this many packets after it is known, and then
// on every CHECKSUM_REPEAT-th packet until the next one.
inline constexpr int CHECKSUM_FRESH_PACKETS = 6;
inline constexpr int CHECKSUM_REPEAT = 8;

struct SessionConfig {
    Side side = Side::host;
    int input_delay = DEFAULT_INPUT_DELAY;  // clamped to 0..MAX_INPUT_DELAY
    std::uint64_t data_checksum = 0;        // of the game data this side loaded
};

struct NetStats {
    int ping_ms = 0;  // round trip, smoothed
    int input_delay = 0;
    int last_rollback = 0;  // ticks run again in the newest rollback
    int max_rollback = 0;
    double ticks_ahead = 0;            // how far this side runs ahead of the peer, on average
    std::uint64_t rollbacks = 0;       // ticks run again, in all
    std::uint64_t stalls = 0;          // ticks not run because the peer's inputs were too far behind
    std::uint64_t sync_waits = 0;      // ticks not run to let the peer catch up
    std::int64_t confirmed_tick = -1;  // the newest tick whose inputs from both sides are known
    std::uint32_t desyncs = 0;
    std::optional<std::uint32_t> desync_tick;            // the first tick whose checksums differed
    std::array<std::uint64_t, REFUSAL_COUNT> refused{};  // [Refusal]
    std::uint64_t refused_total = 0;
    std::uint64_t packets_received = 0;
    std::uint64_t packets_sent = 0;
    std::uint64_t payload_bytes_sent = 0;
};

enum class NetEventKind : std::uint8_t { peer_pick, match_start, peer_quit, desync };

struct NetEvent {
    NetEventKind kind = NetEventKind::peer_pick;
    Pick pick;
    MatchStart start;
    QuitReason quit_reason = QuitReason::player_left;
    std::uint32_t tick = 0;  // desync: the tick whose checksums differed
};

class NetSession {
public:
    explicit NetSession(SessionConfig config);

    // --- the connection ----------------------------------------------------------
    Side side() const { return config_.side; }
    NetState state() const { return state_; }
    EndReason end_reason() const { return end_reason_; }
    QuitReason peer_quit_reason() const { return peer_quit_reason_; }
    const std::optional<Address>& peer() const { return peer_; }
    // The peer's hello, once it came.
    const std::optional<Hello>& peer_hello() const { return peer_hello_; }
    const NetStats& stats() const { return stats_; }
    // The peer played the match to its end and left: every input of its up to
    // that end is here, so this side can play on to the end alone.
    bool peer_finished() const {
        return end_reason_ == EndReason::peer_quit && peer_quit_reason_ == QuitReason::match_over;
    }

    // Takes what arrived, answers it and checks the timeouts. Call once a pass
    // (the rollback calls it before each tick).
    void update(Transport& transport, std::uint64_t now_ms);
    // A pass outside a match (the fighter select, the screens between
    // matches): update, and a packet that keeps the line alive.
    void idle(Transport& transport, std::uint64_t now_ms) {
        update(transport, now_ms);
        send_inputs(transport, now_ms);
    }
    // Set-up messages to the peer (reliable). Only the host starts matches.
    void send_pick(Transport& transport, Pick pick);
    void send_start(Transport& transport, const MatchStart& start);
    // Says goodbye and ends the session (a desync's names the tick found apart).
    void quit(Transport& transport, QuitReason reason);
    // What the peer said since the last call: picks, starts, quits, desyncs.
    std::vector<NetEvent> take_events();

    // --- the match ---------------------------------------------------------------
    // Starts match number `match` (not 0) at tick 0; the ticks before the input
    // delay hold no buttons.
    void begin_match(std::uint8_t match);
    std::uint8_t match() const { return match_; }
    bool in_match() const { return match_ != 0; }

    // This side's inputs: known for ticks below local_count().
    std::uint32_t local_count() const { return static_cast<std::uint32_t>(local_.size()); }
    void add_local_input(Buttons buttons) { local_.push_back(buttons); }
    Buttons local_input(std::uint32_t tick) const { return local_[tick]; }
    // The peer's inputs: known for ticks below remote_count().
    std::uint32_t remote_count() const { return static_cast<std::uint32_t>(remote_.size()); }
    Buttons remote_input(std::uint32_t tick) const { return remote_[tick]; }
    // How many of this side's inputs the peer says it holds.
    std::uint32_t peer_ack() const { return peer_ack_; }
    // What to take for a peer's tick not known yet: its last known input.
    Buttons predicted_remote() const { return remote_.empty() ? Buttons{0} : remote_.back(); }
    // The first fighter's and second fighter's inputs of a confirmed tick.
    std::optional<std::pair<Buttons, Buttons>> confirmed_inputs(std::uint32_t tick) const;

    // The rollback tells what it ran: the next tick it will run, and the
    // checksum after each confirmed tick (in order, from tick 0).
    void set_current_tick(std::uint32_t tick) { current_tick_ = tick; }
    std::uint32_t current_tick() const { return current_tick_; }
    void confirm_checksum(std::uint32_t tick, std::uint64_t checksum);
    std::uint32_t checksummed_count() const { return static_cast<std::uint32_t>(checksums_.size()); }
    // The checksum of a confirmed tick of this match, once known.
    std::optional<std::uint64_t> checksum_of(std::uint32_t tick) const;
    void note_rollback(int ticks);
    void note_stall() { ++stats_.stalls; }

    // Time sync: true when this side should leave out a tick now so the peer
    // can catch up (it is then counted as a wait).
    bool should_wait_for_peer();
    // Sends this tick's inputs packet and flushes the transport.
    void send_inputs(Transport& transport, std::uint64_t now_ms);

private:
    void handle(Transport& transport, const TransportEvent& event, std::uint64_t now_ms);
    void handle_packet(Transport& transport, Channel channel, const Packet& packet, std::uint64_t now_ms);
    // False for what the peer may not send now: a second hello, a start from
    // the joiner, inputs that go against what it said before.
    bool consistent(const Body& body) const;
    void handle_inputs(const Inputs& in, std::uint64_t now_ms);
    void refuse(Refusal refusal);
    void send(Transport& transport, Body body);
    void end(EndReason reason);
    void compare_checksum(std::uint32_t tick, std::uint64_t peer_checksum);
    double my_ahead(std::uint64_t now_ms) const;

    SessionConfig config_;
    NetState state_ = NetState::waiting;
    EndReason end_reason_ = EndReason::none;
    QuitReason peer_quit_reason_ = QuitReason::player_left;
    std::optional<Address> peer_;
    std::optional<Hello> peer_hello_;
    NetStats stats_;
    std::vector<NetEvent> events_;
    std::uint64_t last_heard_ms_ = 0;

    std::array<std::uint32_t, CHANNEL_COUNT> sent_sequence_{};
    std::array<std::uint32_t, CHANNEL_COUNT> received_sequence_{};
    std::uint64_t received_window_ = 0;  // bit n: unreliable sequence (newest - n) was taken

    // Ping: the peer's newest stamp and when it came; our smoothed round trip.
    bool have_echo_ = false;
    std::uint16_t peer_stamp_ = 0;
    std::uint64_t peer_stamp_at_ms_ = 0;
    bool have_ping_ = false;
    double ping_ms_ = 0;

    // Time sync: the peer's newest tick and its own view of how far ahead it is.
    std::uint32_t peer_tick_ = 0;
    std::uint64_t peer_tick_at_ms_ = 0;
    int peer_ahead_ = 0;
    std::array<double, SYNC_SAMPLES> balance_{};
    int balance_count_ = 0;
    int balance_next_ = 0;
    int ticks_since_wait_ = 0;
    std::uint64_t sync_now_ms_ = 0;

    // The match.
    std::uint8_t match_ = 0;
    std::vector<Buttons> local_;
    std::vector<Buttons> remote_;
    std::uint32_t peer_ack_ = 0;  // how many of our ticks the peer holds
    std::uint32_t current_tick_ = 0;
    std::vector<std::uint64_t> checksums_;                                 // [tick], confirmed ticks from 0
    std::vector<std::pair<std::uint32_t, std::uint64_t>> peer_checksums_;  // not compared yet
    std::optional<std::uint32_t> compared_checksum_tick_;                  // the newest peer checksum compared
    bool sent_checksum_known_ = false;
    std::uint32_t checksum_tick_to_send_ = 0;
    int checksum_packets_ = 0;  // packets that carried it so far
};

}  // namespace bm::net
