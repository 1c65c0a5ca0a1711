// Two transports joined in memory, for tests: what one sends the other takes,
// the reliable channel in order after the link's delay, the unreliable one
// through an ImpairedQueue (delay, jitter, loss, duplication, reordering). A
// side can be silenced (its packets go nowhere), and packets can be put in
// front of a side as if they came from any address.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "net/impairment.h"
#include "net/transport.h"

namespace bm::net {

class MemoryNetwork;

class MemoryEndpoint final : public Transport {
public:
    MemoryEndpoint(MemoryNetwork& network, int side) : network_(network), side_(side) {}
    void send(Channel channel, std::span<const std::uint8_t> bytes) override;
    bool poll(TransportEvent& event, std::uint64_t now_ms) override;
    std::uint64_t bytes_sent() const override { return bytes_sent_; }

private:
    MemoryNetwork& network_;
    int side_;
    std::uint64_t bytes_sent_ = 0;
};

class MemoryNetwork {
public:
    // `impairment` applies to each direction's unreliable channel (seeded apart);
    // the reliable channel takes its delay only.
    MemoryNetwork(Impairment impairment, std::uint64_t seed);
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    // Side 0 (the host) and side 1 (the joiner).
    MemoryEndpoint& endpoint(int side) { return endpoints_[static_cast<std::size_t>(side)]; }
    static Address address_of(int side) { return Address{0x7F000001u, static_cast<std::uint16_t>(7000 + side)}; }

    // Both sides hear that they are connected, at now_ms.
    void connect(std::uint64_t now_ms);
    // From now on, what `side` sends is lost (or, with false, goes through again).
    void silence(int side, bool silent = true) { silenced_[static_cast<std::size_t>(side)] = silent; }
    // Puts bytes in front of `to` at once, as if sent from `from`.
    void inject(int to, Channel channel, std::vector<std::uint8_t> bytes, Address from);
    const ImpairmentCounts& counts(int from_side) const {
        return directions_[static_cast<std::size_t>(from_side)].unreliable.counts();
    }

private:
    friend class MemoryEndpoint;
    struct Direction {
        ImpairedQueue<std::vector<std::uint8_t>> unreliable;
        std::deque<std::pair<std::uint64_t, std::vector<std::uint8_t>>> reliable;
    };
    std::uint64_t now_ms_ = 0;                         // the latest time any side polled at
    std::array<Direction, 2> directions_;              // [from side]
    std::array<std::deque<TransportEvent>, 2> front_;  // events put in front of each side
    std::array<bool, 2> silenced_{};
    std::array<MemoryEndpoint, 2> endpoints_;
};

}  // namespace bm::net
