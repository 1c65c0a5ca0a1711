// What the session needs of a network: send bytes to the peer on a channel, and
// take what arrived. The real one is ENet (enet_transport.h); the tests use the
// in-memory one (memory_transport.h). Neither blocks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/packet.h"

namespace bm::net {

// An IPv4 address and port, as numbers in host order.
struct Address {
    std::uint32_t host = 0;
    std::uint16_t port = 0;
    bool operator==(const Address&) const = default;
};

enum class EventKind : std::uint8_t { connected, disconnected, received };

struct TransportEvent {
    EventKind kind = EventKind::received;
    Address from;
    Channel channel = Channel::reliable;
    std::vector<std::uint8_t> bytes;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Queues bytes for the peer (nothing happens while there is none).
    virtual void send(Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // Takes the next event that has arrived; false when there is none now.
    virtual bool poll(TransportEvent& event, std::uint64_t now_ms) = 0;
    // Sends what was queued.
    virtual void flush() {}
    // Bytes handed to the network so far, with the transport's own headers.
    virtual std::uint64_t bytes_sent() const = 0;
    // Closing without waiting: begin_close says goodbye after what is queued,
    // and close_step, called now and then, takes the answer; true once the
    // transport is done with (destroying it before then finishes the close).
    virtual void begin_close() {}
    virtual bool close_step() { return true; }
};

}  // namespace bm::net
