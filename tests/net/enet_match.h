// Two toy peers playing over real ENet on 127.0.0.1 in one thread, each
// running its passes at 60 a second on the real clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "net/enet_transport.h"
#include "toy_match.h"

namespace bm::net::toy {

struct EnetMatch {
    std::unique_ptr<EnetTransport> host_transport;
    std::unique_ptr<EnetTransport> join_transport;
    std::unique_ptr<Peer> host;
    std::unique_ptr<Peer> join;
    std::string error;

    // The host listens on a free port of 127.0.0.1.
    bool listen(std::uint64_t seed) {
        host_transport = EnetTransport::listen(0, "127.0.0.1", error);
        host = std::make_unique<Peer>(SessionConfig{Side::host, DEFAULT_INPUT_DELAY, DATA}, seed * 3 + 1);
        join = std::make_unique<Peer>(SessionConfig{Side::join, DEFAULT_INPUT_DELAY, DATA}, seed * 3 + 2);
        return host_transport != nullptr;
    }
    std::uint16_t host_port() const { return host_transport->port(); }
    // The joiner connects to `port` on 127.0.0.1: the host's, or a relay's in front of it.
    bool connect(std::uint16_t port) {
        join_transport = EnetTransport::connect("127.0.0.1", port, error);
        return join_transport != nullptr;
    }
    bool open(std::uint64_t seed) { return listen(seed) && connect(host_port()); }

    static std::uint64_t now_ms() {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    // Runs passes until `done` holds or `limit_ms` of real time pass.
    template <class Done>
    bool run_until(Done done, std::uint64_t limit_ms) {
        const std::uint64_t start = now_ms();
        std::uint64_t passes = 0;
        while (now_ms() - start < limit_ms) {
            const std::uint64_t due = start + passes * 1000 / TICKS_PER_SECOND;
            while (now_ms() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host->pass(*host_transport, now_ms());
            if (join_transport) join->pass(*join_transport, now_ms());
            ++passes;
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace bm::net::toy
