// Fuzz harness: the network packet reader, and a running session fed the
// input as a packet from its peer, then cut into a run of packets. A packet read whole is written back to the
// same bytes; a refused one changes nothing but a count.
#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "net/memory_transport.h"
#include "net/packet.h"
#include "net/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    using namespace bm::net;
    const std::span<const std::uint8_t> bytes(data, size);
    const Decoded decoded = decode_packet(bytes);
    if (decoded.refusal == Refusal::none) {
        check(encode_packet(decoded.packet) == std::vector<std::uint8_t>(data, data + size),
              "read back to the same bytes");
        check(size <= MAX_PACKET_BYTES, "no packet past the limit read");
    } else {
        check(decoded.packet == Packet{}, "a refused packet leaves nothing behind");
    }

    // A running session in a match hears the bytes on both channels.
    MemoryNetwork network(Impairment{}, 1);
    NetSession host(SessionConfig{Side::host, 2, 77});
    NetSession join(SessionConfig{Side::join, 2, 77});
    network.connect(0);
    host.update(network.endpoint(0), 0);
    join.update(network.endpoint(1), 0);
    host.update(network.endpoint(0), 1);
    check(host.state() == NetState::running, "the handshake ran");
    host.begin_match(1);
    std::uint64_t now = 2;
    for (Channel channel : {Channel::reliable, Channel::unreliable}) {
        if (host.state() == NetState::disconnected) break;  // after a quit nothing more is heard
        network.inject(0, channel, std::vector<std::uint8_t>(data, data + size), MemoryNetwork::address_of(1));
        const std::uint64_t before = host.stats().refused_total + host.stats().packets_received;
        host.update(network.endpoint(0), now++);
        check(host.stats().refused_total + host.stats().packets_received == before + 1,
              "each packet is either taken or refused");
    }
    // Then the input cut into a run of packets: a length byte, a channel byte, the bytes.
    for (std::size_t at = 0; at + 2 <= size && host.state() != NetState::disconnected;) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
        const Channel channel = (data[at + 1] & 1) ? Channel::unreliable : Channel::reliable;
        network.inject(0, channel, std::vector<std::uint8_t>(data + at + 2, data + at + 2 + length),
                       MemoryNetwork::address_of(1));
        at += 2 + length;
        const std::uint64_t before = host.stats().refused_total + host.stats().packets_received;
        host.update(network.endpoint(0), now++);
        check(host.stats().refused_total + host.stats().packets_received == before + 1,
              "each packet of a run is either taken or refused");
        check(host.remote_count() <= host.local_count() + now * MAX_INPUTS_PER_PACKET, "inputs held stay bounded");
    }
    check(host.remote_count() <= 64 * (size / 2 + 2), "no more inputs than the packets held");
    host.send_inputs(network.endpoint(0), now);
    return 0;
}
