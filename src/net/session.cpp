/*
 * Carries one session with one peer over a Transport. update polls events into handle, which
 * checks address, encoding, channel, sequence and consistency before any of a packet's contents
 * count; handle_packet then acts on the body. In a match, local_, remote_ and checksums_ are
 * indexed by tick and grow only at the end, so their sizes tell which ticks are known. send_inputs
 * repeats inputs until the peer acknowledges them, which is how lost packets are made good.
 * begin_match must run before match inputs are used, and update sets the clock that begin_match
 * and should_wait_for_peer read.
 */
#include "net/session.h"

#include <algorithm>
#include <cmath>

namespace bm::net {

const char* state_name(NetState state) {
    switch (state) {
        case NetState::off: return "off";
        case NetState::waiting: return "waiting";
        case NetState::synchronizing: return "synchronizing";
        case NetState::running: return "running";
        case NetState::interrupted: return "interrupted";
        case NetState::disconnected: return "disconnected";
    }
    // Reached only for a value outside the named states. With no default case, compilers can warn
    // when a new state is not handled above.
    return "off";
}

const char* side_name(Side side) { return side == Side::host ? "host" : "join"; }

const char* end_reason_name(EndReason reason) {
    switch (reason) {
        case EndReason::none: return "none";
        case EndReason::peer_quit: return "peer-quit";
        case EndReason::version_mismatch: return "version-mismatch";
        case EndReason::data_mismatch: return "data-mismatch";
        case EndReason::timed_out: return "timed-out";
        case EndReason::connection_closed: return "connection-closed";
        case EndReason::local_quit: return "local-quit";
    }
    return "none";
}

namespace {
// "No echo yet" in an inputs packet's echo_held.
constexpr std::uint16_t NO_ECHO = 0xFFFF;
// Pending peer checksums kept for ticks this side has not confirmed yet.
constexpr std::size_t MAX_PENDING_CHECKSUMS = 16;
}  // namespace

NetSession::NetSession(SessionConfig config) : config_(config) {
    // begin_match turns the delay into a vector size and the hello into a byte, so a negative
    // value must not get past here: -2 becomes 0.
    config_.input_delay = std::clamp(config_.input_delay, 0, MAX_INPUT_DELAY);
    stats_.input_delay = config_.input_delay;
}

void NetSession::refuse(Refusal refusal) {
    ++stats_.refused[static_cast<std::size_t>(refusal)];
    ++stats_.refused_total;
}

void NetSession::end(EndReason reason) {
    // The first reason stays. A local quit after the peer has already quit leaves peer_quit in
    // place, which peer_finished relies on.
    if (state_ == NetState::disconnected) return;
    state_ = NetState::disconnected;
    end_reason_ = reason;
}

// Numbers the body within its own channel, encodes it and hands it over. The counter is raised
// before use, so the first packet on a channel is number 1, the number a receiver starting from 0
// expects next. The channel is read before the body is moved from.
void NetSession::send(Transport& transport, Body body) {
    const Channel channel = channel_of(body);
    Packet packet{++sent_sequence_[static_cast<std::size_t>(channel)], std::move(body)};
    const std::vector<std::uint8_t> bytes = encode_packet(packet);
    transport.send(channel, bytes);
    ++stats_.packets_sent;
    stats_.payload_bytes_sent += bytes.size();
}

void NetSession::update(Transport& transport, std::uint64_t now_ms) {
    sync_now_ms_ = now_ms;
    TransportEvent event;
    while (transport.poll(event, now_ms)) handle(transport, event, now_ms);
    if (state_ == NetState::synchronizing || state_ == NetState::running || state_ == NetState::interrupted) {
        // A clock that stands behind the last packet counts as no silence instead of wrapping to a
        // huge number. With the last packet at 5000 ms, the session is interrupted from 6000 and
        // timed out from 8000. The waiting state has no timeout.
        const std::uint64_t silent = now_ms > last_heard_ms_ ? now_ms - last_heard_ms_ : 0;
        if (silent >= DISCONNECT_MS) {
            end(EndReason::timed_out);
        } else if (silent >= INTERRUPT_MS && state_ == NetState::running) {
            state_ = NetState::interrupted;
        }
    }
    transport.flush();
}

void NetSession::handle(Transport& transport, const TransportEvent& event, std::uint64_t now_ms) {
    if (state_ == NetState::off || state_ == NetState::disconnected) return;
    const bool from_peer = peer_ && event.from == *peer_;
    switch (event.kind) {
        case EventKind::connected:
            // The first address to connect becomes the peer for the rest of the session, as peer_
            // is not cleared afterwards. last_heard_ms_ starts here so that the hello has the full
            // timeout to arrive.
            if (!peer_) {
                peer_ = event.from;
                state_ = NetState::synchronizing;
                last_heard_ms_ = now_ms;
                send(transport,
                     Hello{PROTOCOL_VERSION, config_.data_checksum, static_cast<std::uint8_t>(config_.input_delay)});
            } else if (!from_peer) {
                refuse(Refusal::third_address);
            }
            return;
        case EventKind::disconnected:
            // The peer left, or (joining) the connection never came about.
            if (from_peer || (!peer_ && config_.side == Side::join)) end(EndReason::connection_closed);
            return;
        case EventKind::received: break;
    }
    // Before any peer is connected from_peer is false, so data arriving that early is refused too.
    if (!from_peer) {
        refuse(Refusal::third_address);
        return;
    }
    const Decoded decoded = decode_packet(event.bytes);
    if (decoded.refusal != Refusal::none) {
        refuse(decoded.refusal);
        return;
    }
    if (channel_of(decoded.packet.body) != event.channel) {
        refuse(Refusal::wrong_channel);
        return;
    }
    // A reference into the array: the assignments further down move the channel's stored number.
    // Nothing is stored until the consistency check has passed, so a refused packet does not use
    // up its number.
    std::uint32_t& received = received_sequence_[static_cast<std::size_t>(event.channel)];
    const std::uint32_t sequence = decoded.packet.sequence;
    if (event.channel == Channel::reliable) {
        if (sequence <= received) {
            refuse(Refusal::replayed);
            return;
        }
        if (sequence != received + 1) {
            // The reliable channel loses nothing: a gap is a forged number.
            refuse(Refusal::bad_value);
            return;
        }
    } else {
        // A packet overtaken by a newer one is still taken (it may bring a
        // tick a lost one had); one seen before, or too old to tell, is not.
        const std::uint32_t back = received - sequence;
        // The subtraction wraps when the sequence is newer, so the first test must come before
        // back is used. Shifting a 64-bit value by 64 or more is undefined, hence the limit on
        // back. With 103 newest and 101 arriving, back is 2 and bit 2 tells whether 101 was taken.
        if (sequence <= received && (back >= 64 || (received_window_ >> back) & 1)) {
            refuse(Refusal::replayed);
            return;
        }
    }
    if (!consistent(decoded.packet.body)) {
        refuse(Refusal::bad_value);
        return;
    }
    if (event.channel == Channel::unreliable) {
        if (sequence > received) {
            const std::uint32_t ahead = sequence - received;
            // Shifts the history so that bit 0 stands for the new newest packet. Going from 100 to
            // 103 moves the bit of 100 to bit 3 and leaves bits 1 and 2 clear, so 101 and 102 can
            // still be taken late. A jump of 64 or more leaves nothing worth keeping.
            received_window_ = ahead >= 64 ? 1 : (received_window_ << ahead) | 1;
            received = sequence;
        } else {
            received_window_ |= std::uint64_t{1} << (received - sequence);
        }
    } else {
        received = sequence;
    }
    ++stats_.packets_received;
    // Only a packet that passed every check counts as a sign of life, so refused ones neither hold
    // off the timeout nor end an interruption.
    last_heard_ms_ = now_ms;
    if (state_ == NetState::interrupted) state_ = NetState::running;
    handle_packet(transport, event.channel, decoded.packet, now_ms);
}

void NetSession::handle_packet(Transport& transport, Channel, const Packet& packet, std::uint64_t now_ms) {
    if (const auto* hello = std::get_if<Hello>(&packet.body)) {
        // The quit is sent and flushed before end, and the peer's hello is not stored, so the
        // session does not reach running.
        if (hello->protocol != PROTOCOL_VERSION) {
            send(transport, Quit{QuitReason::version_mismatch});
            transport.flush();
            end(EndReason::version_mismatch);
            return;
        }
        if (hello->data_checksum != config_.data_checksum) {
            send(transport, Quit{QuitReason::data_mismatch});
            transport.flush();
            end(EndReason::data_mismatch);
            return;
        }
        peer_hello_ = *hello;
        state_ = NetState::running;
    } else if (const auto* pick = std::get_if<Pick>(&packet.body)) {
        NetEvent event;
        event.kind = NetEventKind::peer_pick;
        event.pick = *pick;
        events_.push_back(event);
    } else if (const auto* start = std::get_if<MatchStart>(&packet.body)) {
        NetEvent event;
        event.kind = NetEventKind::match_start;
        event.start = *start;
        events_.push_back(event);
    } else if (const auto* quit = std::get_if<Quit>(&packet.body)) {
        NetEvent event;
        event.kind = NetEventKind::peer_quit;
        event.quit_reason = quit->reason;
        events_.push_back(event);
        peer_quit_reason_ = quit->reason;
        // The peer found the two games apart first: the tick is the same here.
        if (quit->reason == QuitReason::desync && !stats_.desync_tick) {
            stats_.desync_tick = quit->tick;
            ++stats_.desyncs;
        }
        end(EndReason::peer_quit);
    } else if (const auto* in = std::get_if<Inputs>(&packet.body)) {
        // Inputs may overtake the hello; they count once the hello is in.
        if (peer_hello_) handle_inputs(*in, now_ms);
    }
}

// Reads state without changing it, and must run before the packet is applied: once handle_packet
// has stored a hello, the same hello would fail here.
bool NetSession::consistent(const Body& body) const {
    if (std::holds_alternative<Hello>(body)) return !peer_hello_;                     // one hello a session
    if (std::holds_alternative<MatchStart>(body)) return config_.side == Side::join;  // only the host starts matches
    const auto* inputs = std::get_if<Inputs>(&body);
    if (!inputs) return true;
    const Inputs& in = *inputs;
    if (match_ == 0 || in.match != match_) return true;  // another match's: only its stamps are used
    if (in.ack > local_.size()) return false;            // claims inputs we never sent
    // With ticks 0 to 9 held, a packet with first 7 and count 5 overlaps in three ticks: 7, 8 and
    // 9 are compared, while 10 and 11 are left for handle_inputs to append.
    if (in.first < remote_.size()) {
        // Ticks already held must come again unchanged.
        const std::uint32_t overlap =
            std::min<std::uint32_t>(static_cast<std::uint32_t>(remote_.size()) - in.first, in.count);
        for (std::uint32_t i = 0; i < overlap; ++i)
            if (remote_[in.first + i] != in.inputs[i]) return false;
    }
    return true;
}

// Uses the time stamps of every inputs packet, but ticks, acknowledgement, inputs and checksum
// only when the packet belongs to the current match. Inputs for a match this side has not begun
// are lost here without harm, as the peer repeats them until acknowledged.
void NetSession::handle_inputs(const Inputs& in, std::uint64_t now_ms) {
    const bool this_match = match_ != 0 && in.match == match_;
    if (in.echo_held != NO_ECHO) {
        const std::uint16_t now16 = static_cast<std::uint16_t>(now_ms);
        // 16-bit arithmetic keeps the difference right when the clock wraps. An echo of 65530 read
        // when now16 is 100 gives 106 ms; if the peer held the stamp for 30 ms, the round trip is
        // 76 ms.
        const int elapsed = static_cast<std::uint16_t>(now16 - in.echo);
        const int rtt = elapsed - in.echo_held;
        if (rtt >= 0 && rtt < 10000) {
            // The first sample is taken whole, later ones weigh an eighth: 80 ms followed by a
            // sample of 120 gives 85.
            ping_ms_ = have_ping_ ? ping_ms_ * 0.875 + rtt * 0.125 : rtt;
            have_ping_ = true;
            stats_.ping_ms = static_cast<int>(std::lround(ping_ms_));
        }
    }
    // The signed difference orders stamps across the wrap: 5 after 65530 is 11 ahead, so it is
    // newer. A late packet with an older stamp must not replace the one to echo.
    if (!have_echo_ || static_cast<std::int16_t>(in.stamp - peer_stamp_) >= 0) {
        have_echo_ = true;
        peer_stamp_ = in.stamp;
        peer_stamp_at_ms_ = now_ms;
    }
    if (!this_match) return;

    // A packet overtaken by a newer one must not pull the peer's tick back. An equal tick still
    // refreshes the time and the peer's own estimate.
    if (in.tick >= peer_tick_) {
        peer_tick_ = in.tick;
        peer_tick_at_ms_ = now_ms;
        peer_ahead_ = in.ahead;
    }
    peer_ack_ = std::max(peer_ack_, in.ack);
    // Appends only what joins on to the held ticks. A packet starting beyond the end would leave a
    // gap and shift each later input to the wrong tick, so its inputs are skipped. If it brings
    // nothing new, the loop does not run.
    if (in.first <= remote_.size()) {
        for (std::uint32_t i = static_cast<std::uint32_t>(remote_.size()) - in.first; i < in.count; ++i)
            remote_.push_back(in.inputs[i]);
    }
    // With 12 local and 10 remote inputs the newest confirmed tick is 9; with either side empty it
    // is -1.
    stats_.confirmed_tick = static_cast<std::int64_t>(std::min(local_.size(), remote_.size())) - 1;
    if (in.has_checksum) compare_checksum(in.checksum_tick, in.checksum);
}

// Called from both directions: when the peer's checksum arrives, and from confirm_checksum when
// this side catches up with one that was waiting. A tick not yet confirmed here is parked in
// peer_checksums_. Only the first difference in a match is recorded and reported.
void NetSession::compare_checksum(std::uint32_t tick, std::uint64_t peer_checksum) {
    if (tick < checksums_.size()) {
        // The same checksum rides on several packets, so repeats are expected. Ticks older than
        // the newest one compared are skipped as well.
        if (compared_checksum_tick_ && tick <= *compared_checksum_tick_) return;  // seen already
        compared_checksum_tick_ = tick;
        if (checksums_[tick] != peer_checksum && !stats_.desync_tick) {
            stats_.desync_tick = tick;
            ++stats_.desyncs;
            NetEvent event;
            event.kind = NetEventKind::desync;
            event.tick = tick;
            events_.push_back(event);
        }
        return;
    }
    for (const auto& pending : peer_checksums_)
        if (pending.first == tick) return;
    // When the list is full, the entry that arrived first gives way.
    if (peer_checksums_.size() >= MAX_PENDING_CHECKSUMS) peer_checksums_.erase(peer_checksums_.begin());
    peer_checksums_.emplace_back(tick, peer_checksum);
}

void NetSession::send_pick(Transport& transport, Pick pick) {
    if (state_ != NetState::running && state_ != NetState::interrupted) return;
    send(transport, pick);
    transport.flush();
}

void NetSession::send_start(Transport& transport, const MatchStart& start) {
    if (config_.side != Side::host || (state_ != NetState::running && state_ != NetState::interrupted)) return;
    send(transport, start);
    transport.flush();
}

void NetSession::quit(Transport& transport, QuitReason reason) {
    // Without a peer there is nobody to tell, but the session still ends.
    if (peer_ && state_ != NetState::disconnected && state_ != NetState::off) {
        const std::uint32_t tick = reason == QuitReason::desync ? stats_.desync_tick.value_or(0) : 0;
        send(transport, Quit{reason, tick});
        transport.flush();
    }
    end(EndReason::local_quit);
}

std::vector<NetEvent> NetSession::take_events() {
    std::vector<NetEvent> taken;
    // The swap leaves events_ empty, so each event is handed out once.
    taken.swap(events_);
    return taken;
}

void NetSession::begin_match(std::uint8_t match) {
    match_ = match;
    // With a delay of 3, ticks 0 to 2 are filled here and the first add_local_input is for tick 3.
    // These empty ticks are sent to the peer like any other inputs.
    local_.assign(static_cast<std::size_t>(config_.input_delay), Buttons{0});
    remote_.clear();
    peer_ack_ = 0;
    current_tick_ = 0;
    checksums_.clear();
    peer_checksums_.clear();
    compared_checksum_tick_.reset();
    sent_checksum_known_ = false;
    checksum_packets_ = 0;
    balance_count_ = 0;
    balance_next_ = 0;
    ticks_since_wait_ = 0;
    peer_tick_ = 0;
    // The peer is taken to be at tick 0 as of the last update, so my_ahead has a sensible base
    // before its first packet. Ping, sequence numbers and the running totals carry over between
    // matches.
    peer_tick_at_ms_ = sync_now_ms_;
    peer_ahead_ = 0;
    stats_.confirmed_tick = -1;
    stats_.desync_tick.reset();
    stats_.last_rollback = 0;
}

std::optional<std::pair<Buttons, Buttons>> NetSession::confirmed_inputs(std::uint32_t tick) const {
    if (tick >= local_.size() || tick >= remote_.size()) return std::nullopt;
    // Both sides return the same order, host first, so both games are fed identical pairs.
    if (config_.side == Side::host) return std::pair{local_[tick], remote_[tick]};
    return std::pair{remote_[tick], local_[tick]};
}

void NetSession::confirm_checksum(std::uint32_t tick, std::uint64_t checksum) {
    // The vector index is the tick, so a checksum that repeats or skips a tick is ignored.
    if (tick != checksums_.size()) return;
    // Stored before the comparison, because compare_checksum would otherwise park the peer's value
    // again.
    checksums_.push_back(checksum);
    for (std::size_t i = 0; i < peer_checksums_.size(); ++i) {
        if (peer_checksums_[i].first == tick) {
            const std::uint64_t peer_checksum = peer_checksums_[i].second;
            peer_checksums_.erase(peer_checksums_.begin() + static_cast<std::ptrdiff_t>(i));
            compare_checksum(tick, peer_checksum);
            break;
        }
    }
}

std::optional<std::uint64_t> NetSession::checksum_of(std::uint32_t tick) const {
    if (tick >= checksums_.size()) return std::nullopt;
    return checksums_[tick];
}

void NetSession::note_rollback(int ticks) {
    stats_.last_rollback = ticks;
    stats_.max_rollback = std::max(stats_.max_rollback, ticks);
    // Adds the ticks run again, not the number of rollbacks.
    stats_.rollbacks += static_cast<std::uint64_t>(ticks);
}

double NetSession::my_ahead(std::uint64_t now_ms) const {
    const double since = now_ms > peer_tick_at_ms_ ? static_cast<double>(now_ms - peer_tick_at_ms_) : 0.0;
    // Moves the peer's last reported tick forward by half the round trip plus the time since it
    // arrived. Tick 100 with a ping of 100 ms, received 50 ms ago, gives 100 + 100 * 60 / 1000 =
    // 106; at tick 108 this side is 2 ahead.
    const double peer_now = peer_tick_ + (ping_ms_ / 2 + since) * TICKS_PER_SECOND / 1000.0;
    return static_cast<double>(current_tick_) - peer_now;
}

// Each call during a match stores a sample and advances the spacing counter once the peer's first
// input is here, so it belongs once in each tick.
bool NetSession::should_wait_for_peer() {
    if (!in_match() || remote_.empty()) return false;
    // Half the difference of both views cancels an error they share: if each side believes it is 1
    // behind, the balance is 0. With 3 ahead here and -4 quarter ticks from the peer, it is (3 +
    // 1) / 2 = 2.
    const double balance = (my_ahead(sync_now_ms_) - peer_ahead_ / 4.0) / 2;
    balance_[static_cast<std::size_t>(balance_next_)] = balance;
    balance_next_ = (balance_next_ + 1) % SYNC_SAMPLES;
    balance_count_ = std::min(balance_count_ + 1, SYNC_SAMPLES);
    ++ticks_since_wait_;
    double sum = 0;
    for (int i = 0; i < balance_count_; ++i) sum += balance_[static_cast<std::size_t>(i)];
    const double average = sum / balance_count_;
    stats_.ticks_ahead = average;
    // Needs at least 16 samples and an average lead of a full tick. The samples are dropped after
    // a wait because they measured the lead before it.
    if (balance_count_ >= SYNC_SAMPLES / 2 && average >= 1.0 && ticks_since_wait_ >= SYNC_WAIT_SPACING) {
        ticks_since_wait_ = 0;
        balance_count_ = 0;
        balance_next_ = 0;
        ++stats_.sync_waits;
        return true;
    }
    return false;
}

void NetSession::send_inputs(Transport& transport, std::uint64_t now_ms) {
    // An interrupted session keeps sending, so the peer goes on hearing from this side and both
    // can recover.
    if (!peer_hello_ || (state_ != NetState::running && state_ != NetState::interrupted)) return;
    Inputs in;
    in.match = match_;
    if (match_ != 0) {
        in.tick = current_tick_;
        in.ack = static_cast<std::uint32_t>(remote_.size());
        // Starts at the oldest input the peer lacks. When the packet cannot hold all of them, the
        // newest wait, since the receiver can append only without a gap.
        in.first = std::min<std::uint32_t>(peer_ack_, static_cast<std::uint32_t>(local_.size()));
        const std::uint32_t unacked = static_cast<std::uint32_t>(local_.size()) - in.first;
        in.count = static_cast<std::uint8_t>(std::min<std::uint32_t>(unacked, MAX_INPUTS_PER_PACKET));
        std::copy_n(local_.begin() + in.first, in.count, in.inputs.begin());
        const double ahead = my_ahead(now_ms);
        // Sent in quarter ticks to fit a signed byte: 2.3 ahead becomes 9, read back as 2.25. The
        // clamp limits it to 31.75 ticks either way.
        in.ahead = static_cast<std::int8_t>(std::clamp<long>(std::lround(ahead * 4), -127, 127));
        if (!checksums_.empty()) {
            // Rounds down to a multiple of the interval so both sides pick the same ticks. If the
            // interval were 10, 25 checksums would give 24 / 10 * 10 = 20.
            const std::uint32_t newest =
                static_cast<std::uint32_t>((checksums_.size() - 1) / CHECKSUM_INTERVAL) * CHECKSUM_INTERVAL;
            if (!sent_checksum_known_ || newest != checksum_tick_to_send_) {
                sent_checksum_known_ = true;
                checksum_tick_to_send_ = newest;
                checksum_packets_ = 0;
            }
            const bool fresh = checksum_packets_ < CHECKSUM_FRESH_PACKETS;
            // send raises the counter before using it, so the next number on this channel is one
            // above the stored one.
            if (fresh || (sent_sequence_[1] + 1) % CHECKSUM_REPEAT == 0) {
                in.has_checksum = true;
                in.checksum_tick = checksum_tick_to_send_;
                in.checksum = checksums_[checksum_tick_to_send_];
                ++checksum_packets_;
            }
        }
    }
    in.stamp = static_cast<std::uint16_t>(now_ms);
    in.echo = peer_stamp_;
    // The time the stamp was held here lets the peer subtract it from its round trip. The cap
    // keeps a long hold from reading as NO_ECHO.
    in.echo_held = have_echo_
                       ? static_cast<std::uint16_t>(std::min<std::uint64_t>(now_ms - peer_stamp_at_ms_, NO_ECHO - 1))
                       : NO_ECHO;
    send(transport, in);
    transport.flush();
}

}  // namespace bm::net
