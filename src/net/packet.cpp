/*
 * Turns a Packet into bytes and back. Both ways share one layout: marker, kind, sequence, then the
 * body's fields in the order BodyWriter writes them and read_body reads them, so a change to one
 * needs the same change in the other. The reader runs on past the end with zeros and only notes
 * it; decode_packet weighs that note against the range checks afterwards to choose one refusal.
 */
#include "net/packet.h"

#include <algorithm>

namespace bm::net {

// Inputs past count, and the checksum fields when has_checksum is false, are left out. The counts
// are compared before the inputs, so one length serves both arrays; it must not exceed
// MAX_INPUTS_PER_PACKET.
bool Inputs::operator==(const Inputs& other) const {
    return match == other.match && tick == other.tick && ack == other.ack && first == other.first &&
           count == other.count && std::equal(inputs.begin(), inputs.begin() + count, other.inputs.begin()) &&
           stamp == other.stamp && echo == other.echo && echo_held == other.echo_held && ahead == other.ahead &&
           has_checksum == other.has_checksum &&
           (!has_checksum || (checksum_tick == other.checksum_tick && checksum == other.checksum));
}

Channel channel_of(const Body& body) {
    return std::holds_alternative<Inputs>(body) ? Channel::unreliable : Channel::reliable;
}

const char* refusal_name(Refusal refusal) {
    switch (refusal) {
        case Refusal::none: return "none";
        case Refusal::empty: return "empty";
        case Refusal::oversized: return "oversized";
        case Refusal::bad_marker: return "bad-marker";
        case Refusal::unknown_kind: return "unknown-kind";
        case Refusal::truncated: return "truncated";
        case Refusal::trailing_bytes: return "trailing-bytes";
        case Refusal::bad_value: return "bad-value";
        case Refusal::wrong_channel: return "wrong-channel";
        case Refusal::replayed: return "replayed";
        case Refusal::third_address: return "third-address";
        case Refusal::count: break;
    }
    return "unknown";
}

namespace {

struct Writer {
    std::vector<std::uint8_t>& out;
    void u8(std::uint8_t v) { out.push_back(v); }
    // Low byte first: 0x1234 goes out as 0x34, 0x12, and the wider writes build on this order.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
};

// Reads from a span; past its end every read gives 0 and marks the reader short.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool short_read = false;

    std::uint8_t u8() {
        // The position stays put here and short_read is not cleared again, so one check after a
        // whole body is enough.
        if (at >= bytes.size()) {
            short_read = true;
            return 0;
        }
        return bytes[at++];
    }
    std::uint16_t u16() {
        // The low byte is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first; u32 and u64 do the same.
        const std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    std::uint64_t u64() {
        const std::uint64_t lo = u32();
        return lo | (static_cast<std::uint64_t>(u32()) << 32);
    }
};

struct BodyWriter {
    Writer& w;
    void operator()(const Hello& h) {
        w.u16(h.protocol);
        w.u64(h.data_checksum);
        w.u8(h.input_delay);
    }
    void operator()(const Pick& p) {
        w.u8(p.fighter);
        w.u8(p.confirmed ? 1 : 0);
    }
    void operator()(const MatchStart& m) {
        w.u8(m.match);
        w.u64(m.seed);
        w.u8(m.host_fighter);
        w.u8(m.join_fighter);
        w.u8(m.stage);
    }
    void operator()(const Quit& q) {
        w.u8(static_cast<std::uint8_t>(q.reason));
        w.u32(q.tick);
    }
    void operator()(const Inputs& in) {
        w.u8(in.match);
        w.u32(in.tick);
        w.u32(in.ack);
        w.u32(in.first);
        // The count written is the cut one, so it matches the inputs that follow. A full packet
        // with a checksum comes to 6 + 14 + 128 + 8 + 12 = 168 bytes, under MAX_PACKET_BYTES.
        const int count = std::min<int>(in.count, MAX_INPUTS_PER_PACKET);
        w.u8(static_cast<std::uint8_t>(count));
        for (int i = 0; i < count; ++i) w.u16(in.inputs[static_cast<std::size_t>(i)]);
        w.u16(in.stamp);
        w.u16(in.echo);
        w.u16(in.echo_held);
        w.u8(static_cast<std::uint8_t>(in.ahead));
        w.u8(in.has_checksum ? 1 : 0);
        if (in.has_checksum) {
            w.u32(in.checksum_tick);
            w.u64(in.checksum);
        }
    }
};

Kind kind_of(const Body& body) {
    // The indexes follow the order of Body's alternatives; reordering them there changes the kind
    // sent with a body.
    switch (body.index()) {
        case 0: return Kind::hello;
        case 1: return Kind::pick;
        case 2: return Kind::start;
        case 3: return Kind::quit;
        default: return Kind::inputs;
    }
}

// Reads a body of the given kind; false when a value is out of its range.
bool read_body(Kind kind, Reader& r, Body& body) {
    switch (kind) {
        case Kind::hello: {
            Hello h;
            h.protocol = r.u16();
            h.data_checksum = r.u64();
            h.input_delay = r.u8();
            body = h;
            return h.input_delay <= MAX_INPUT_DELAY;
        }
        case Kind::pick: {
            Pick p;
            p.fighter = r.u8();
            const std::uint8_t confirmed = r.u8();
            p.confirmed = confirmed == 1;
            body = p;
            // A flag byte other than 0 or 1 is refused, although p.confirmed has already been set
            // to false for it.
            return confirmed <= 1;
        }
        case Kind::start: {
            MatchStart m;
            m.match = r.u8();
            m.seed = r.u64();
            m.host_fighter = r.u8();
            m.join_fighter = r.u8();
            m.stage = r.u8();
            body = m;
            // Match 0 stands for the time between matches in Inputs, so no match may start with
            // it.
            return m.match != 0;
        }
        case Kind::quit: {
            const std::uint8_t reason = r.u8();
            // Checked before the cast, so that no QuitReason outside the named ones comes about.
            if (reason >= static_cast<std::uint8_t>(QuitReason::count)) return false;
            const std::uint32_t tick = r.u32();
            body = Quit{static_cast<QuitReason>(reason), tick};
            return true;
        }
        case Kind::inputs: {
            Inputs in;
            in.match = r.u8();
            in.tick = r.u32();
            in.ack = r.u32();
            in.first = r.u32();
            const std::uint8_t count = r.u8();
            // Has to come before the loop, which would otherwise write past the 64 entries of
            // inputs.
            if (count > MAX_INPUTS_PER_PACKET) return false;
            in.count = count;
            for (int i = 0; i < count; ++i) in.inputs[static_cast<std::size_t>(i)] = r.u16();
            in.stamp = r.u16();
            in.echo = r.u16();
            in.echo_held = r.u16();
            // The byte is taken as signed: 0xFC is -4 quarter ticks, a sender running one tick
            // behind.
            in.ahead = static_cast<std::int8_t>(r.u8());
            const std::uint8_t flags = r.u8();
            if (flags > 1) return false;
            in.has_checksum = flags == 1;
            if (in.has_checksum) {
                in.checksum_tick = r.u32();
                in.checksum = r.u64();
            }
            body = in;
            // Between matches a packet only keeps the line alive.
            if (in.match == 0 && (in.count != 0 || in.has_checksum)) return false;
            // Nobody holds inputs further ahead than their tick plus the longest input delay.
            const std::uint64_t end = static_cast<std::uint64_t>(in.first) + in.count;
            // Summed in 64 bits so that a first near the top of 32 bits cannot wrap round and
            // pass. With tick 100 the end may be 108: first 90 with 18 inputs passes, with 19 it
            // is refused.
            if (end > static_cast<std::uint64_t>(in.tick) + MAX_INPUT_DELAY) return false;
            // The checksum has to be of a tick already run: with tick 60, checksum tick 30 passes
            // and 60 does not.
            if (in.has_checksum && (in.checksum_tick >= in.tick || in.checksum_tick % CHECKSUM_INTERVAL != 0))
                return false;
            return true;
        }
    }
    return false;
}

}  // namespace

void encode_packet(const Packet& packet, std::vector<std::uint8_t>& out) {
    Writer w{out};
    w.u8(PACKET_MARKER);
    w.u8(static_cast<std::uint8_t>(kind_of(packet.body)));
    w.u32(packet.sequence);
    std::visit(BodyWriter{w}, packet.body);
}

std::vector<std::uint8_t> encode_packet(const Packet& packet) {
    std::vector<std::uint8_t> out;
    out.reserve(64);
    encode_packet(packet, out);
    return out;
}

Decoded decode_packet(std::span<const std::uint8_t> bytes) {
    Decoded result;
    if (bytes.empty()) {
        result.refusal = Refusal::empty;
        return result;
    }
    if (bytes.size() > MAX_PACKET_BYTES) {
        result.refusal = Refusal::oversized;
        return result;
    }
    Reader r{bytes};
    if (r.u8() != PACKET_MARKER) {
        result.refusal = Refusal::bad_marker;
        return result;
    }
    const std::uint8_t kind = r.u8();
    if (kind != static_cast<std::uint8_t>(Kind::hello) && kind != static_cast<std::uint8_t>(Kind::pick) &&
        kind != static_cast<std::uint8_t>(Kind::start) && kind != static_cast<std::uint8_t>(Kind::quit) &&
        kind != static_cast<std::uint8_t>(Kind::inputs)) {
        // A lone marker byte makes the kind read as 0, which is no kind; short_read tells that
        // case from a wrong kind.
        result.refusal = r.short_read ? Refusal::truncated : Refusal::unknown_kind;
        return result;
    }
    result.packet.sequence = r.u32();
    const bool in_range = read_body(static_cast<Kind>(kind), r, result.packet.body);
    // The order matters. Zeros read past the end can fail a range check too, as in a start cut off
    // before its match number, so truncation is asked first. Trailing bytes come after the range
    // check because read_body may return early and leave bytes unread.
    if (r.short_read) {
        result.refusal = Refusal::truncated;
    } else if (!in_range) {
        result.refusal = Refusal::bad_value;
    } else if (r.at != bytes.size()) {
        result.refusal = Refusal::trailing_bytes;
    } else if (result.packet.sequence == 0) {
        result.refusal = Refusal::bad_value;
    }
    // A refused packet is emptied, so half-read fields do not reach the caller.
    if (result.refusal != Refusal::none) result.packet = Packet{};
    return result;
}

}  // namespace bm::net
