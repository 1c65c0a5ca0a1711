// The real network: ENet over UDP, with the session's two channels (reliable
// for the set-up, unreliable for inputs). The host listens and keeps the first
// peer that connects; anyone connecting after is let go at once and heard of
// as a connection from a third address (the session counts it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/host_port.h"
#include "net/transport.h"

namespace bm::net {

// A joiner gives up when the host has not answered in this time (the session
// then says connection_closed); ENet drops a connected peer it has not heard
// from in LOST_TIMEOUT_MS, after the session has timed it out itself.
inline constexpr std::uint32_t CONNECT_TIMEOUT_MS = 3000;
inline constexpr std::uint32_t LOST_TIMEOUT_MS = 5000;
// Closing waits at most this long for the peer to take the goodbye (a
// transport destroyed before then waits out the rest).
inline constexpr std::uint32_t CLOSE_WAIT_MS = 500;

class EnetTransport final : public Transport {
public:
    // Listens on `port` (0: any free one) of `bind_host` (numeric IPv4; empty:
    // every interface). Nothing and a message in `error` when it cannot.
    static std::unique_ptr<EnetTransport> listen(std::uint16_t port, const std::string& bind_host, std::string& error);
    // Starts connecting to host:port (a name or a numeric address).
    static std::unique_ptr<EnetTransport> connect(const std::string& host, std::uint16_t port, std::string& error);

    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    // The port this side's socket is bound to.
    std::uint16_t port() const;

    void send(Channel channel, std::span<const std::uint8_t> bytes) override;
    bool poll(TransportEvent& event, std::uint64_t now_ms) override;
    void flush() override;
    std::uint64_t bytes_sent() const override;
    void begin_close() override;
    bool close_step() override;

    struct State;

private:
    explicit EnetTransport(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace bm::net
