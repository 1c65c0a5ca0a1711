/*
 * Moves packets between two endpoints without a network. send puts a copy into the queue of the
 * sender's direction, due by the shared clock now_ms_; poll on the other side moves that clock
 * forward and takes out what is due. Since send is given no time, a packet's delay counts from the
 * clock as poll or connect last left it.
 */
#include "net/memory_transport.h"

#include <utility>

namespace bm::net {

// Each direction gets a seed of its own: seed 5 gives 11 and 12, seed 6 gives 13 and 14, so
// neighbouring seeds share none.
MemoryNetwork::MemoryNetwork(Impairment impairment, std::uint64_t seed)
    : directions_{Direction{ImpairedQueue<std::vector<std::uint8_t>>(impairment, seed * 2 + 1), {}},
                  Direction{ImpairedQueue<std::vector<std::uint8_t>>(impairment, seed * 2 + 2), {}}},
      endpoints_{MemoryEndpoint(*this, 0), MemoryEndpoint(*this, 1)} {}

void MemoryNetwork::connect(std::uint64_t now_ms) {
    now_ms_ = now_ms;
    for (int side = 0; side < 2; ++side) {
        TransportEvent event;
        event.kind = EventKind::connected;
        event.from = address_of(1 - side);
        front_[static_cast<std::size_t>(side)].push_back(std::move(event));
    }
}

void MemoryNetwork::inject(int to, Channel channel, std::vector<std::uint8_t> bytes, Address from) {
    TransportEvent event;
    event.kind = EventKind::received;
    event.from = from;
    event.channel = channel;
    event.bytes = std::move(bytes);
    front_[static_cast<std::size_t>(to)].push_back(std::move(event));
}

void MemoryEndpoint::send(Channel channel, std::span<const std::uint8_t> bytes) {
    // Counted before the silence check, so a silenced side's total still grows.
    bytes_sent_ += bytes.size();
    if (network_.silenced_[static_cast<std::size_t>(side_)]) return;
    MemoryNetwork::Direction& direction = network_.directions_[static_cast<std::size_t>(side_)];
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    if (channel == Channel::reliable) {
        const int delay = direction.unreliable.impairment().delay_ms;
        direction.reliable.emplace_back(network_.now_ms_ + static_cast<std::uint64_t>(delay > 0 ? delay : 0),
                                        std::move(copy));
    } else {
        direction.unreliable.push(std::move(copy), network_.now_ms_);
    }
}

bool MemoryEndpoint::poll(TransportEvent& event, std::uint64_t now_ms) {
    if (now_ms > network_.now_ms_) network_.now_ms_ = now_ms;
    auto& front = network_.front_[static_cast<std::size_t>(side_)];
    // Events put in front skip the delay and go out one a call, before packets from either
    // channel.
    if (!front.empty()) {
        event = std::move(front.front());
        front.pop_front();
        return true;
    }
    MemoryNetwork::Direction& incoming = network_.directions_[static_cast<std::size_t>(1 - side_)];
    // Looking at the front is enough: reliable entries of a direction all get the same delay, so
    // their due times rise with the clock. When both channels have something due, the reliable one
    // goes first.
    if (!incoming.reliable.empty() && incoming.reliable.front().first <= now_ms) {
        event = TransportEvent{EventKind::received, MemoryNetwork::address_of(1 - side_), Channel::reliable,
                               std::move(incoming.reliable.front().second)};
        incoming.reliable.pop_front();
        return true;
    }
    if (auto bytes = incoming.unreliable.pop_due(now_ms)) {
        event = TransportEvent{EventKind::received, MemoryNetwork::address_of(1 - side_), Channel::unreliable,
                               std::move(*bytes)};
        return true;
    }
    return false;
}

}  // namespace bm::net
