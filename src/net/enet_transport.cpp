/*
 * Carries a match over UDP through ENet, with one State per transport holding the socket and the
 * single peer. The listen and connect factories build the State and hand it over only when every
 * step worked; otherwise they return null with a message. From then on poll drives the traffic: it
 * services the host, turns ENet's events into TransportEvents and keeps the peer pointer up to
 * date. Sending needs that peer to be connected. Closing goes in two steps, begin_close and then
 * close_step until it returns true, and State's destructor runs both for a caller that did not.
 */
#include "net/enet_transport.h"

#include <arpa/inet.h>

#include <algorithm>
#include <enet/enet.h>

namespace bm::net {

namespace {

// ENet's set-up and tear-down around each transport (on this system they only count).
struct EnetLibrary {
    // Remembers whether start-up worked, so that the destructor undoes only a start that
    // succeeded; copying is deleted because a copy would shut the library down twice.
    bool ready = enet_initialize() == 0;
    EnetLibrary() = default;
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
    ~EnetLibrary() {
        if (ready) enet_deinitialize();
    }
};

struct HostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};

Address address_of(const ENetAddress& address) { return Address{ntohl(address.host), address.port}; }

}  // namespace

struct EnetTransport::State {
    // Must stay declared before host: members are destroyed in reverse order, so the host goes
    // while the library is still up.
    EnetLibrary library;
    std::unique_ptr<ENetHost, HostDeleter> host;
    ENetPeer* peer = nullptr;  // the one peer, owned by the host; none until one connects
    bool listening = false;
    std::uint64_t counted_bytes = 0;  // sent bytes taken out of the host's 32-bit count

    // Moves the host's count into the 64-bit total and zeroes it, so that it cannot wrap in a long
    // session; bytes_sent adds whatever has not been moved yet.
    void count_sent() {
        counted_bytes += host->totalSentData;
        host->totalSentData = 0;
    }
    // Set once and never cleared; close_start means something only while this is true.
    bool closing = false;
    enet_uint32 close_start = 0;

    // Tells the peer we are going, after what is queued for it (a quit).
    void begin_close() {
        // A peer still connecting gets no goodbye: closing stays false and close_step reports done
        // at once.
        if (closing || !peer || peer->state != ENET_PEER_STATE_CONNECTED) return;
        enet_peer_disconnect_later(peer, 0);
        closing = true;
        close_start = enet_time_get();
    }
    // Takes the peer's answer, waiting at most `wait_ms` for it; true once
    // it came or CLOSE_WAIT_MS went by (then once more without waiting, so
    // that the peer hears of it at once rather than timing out).
    bool close_step(enet_uint32 wait_ms) {
        if (!closing || !peer) return true;
        ENetEvent ev;
        for (;;) {
            const enet_uint32 waited = enet_time_get() - close_start;
            if (waited >= CLOSE_WAIT_MS) break;
            // The wait is cut to what is left of the limit: with 10 asked for and 495 ms gone, it
            // waits 5. The check above keeps the unsigned subtraction from going below zero.
            const int got = enet_host_service(host.get(), &ev, std::min(wait_ms, CLOSE_WAIT_MS - waited));
            if (got < 0) break;
            if (got == 0) {
                // With no wait asked for, one idle look is enough and the caller tries again
                // later; otherwise the loop goes on until the limit.
                if (wait_ms == 0) return false;
                continue;
            }
            // Messages arriving during the close are dropped, but the packet is ours to free.
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer == peer) {
                peer = nullptr;
                return true;
            }
        }
        // This resets the peer and raises no event on this side, so the pointer has to be cleared
        // by hand.
        enet_peer_disconnect_now(peer, 0);
        peer = nullptr;
        return true;
    }
    ~State() {
        begin_close();
        // Blocks in slices of 10 ms, counted from when closing began: if that was 300 ms ago, at
        // most about 200 ms remain. It runs before the members are destroyed, so the host is still
        // there to service.
        close_step(10);
    }
};

EnetTransport::EnetTransport(std::unique_ptr<State> state) : state_(std::move(state)) {}
EnetTransport::~EnetTransport() = default;

std::unique_ptr<EnetTransport> EnetTransport::listen(std::uint16_t port, const std::string& bind_host,
                                                     std::string& error) {
    auto state = std::make_unique<State>();
    if (!state->library.ready) {
        error = "the network library did not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bind_host.empty() && enet_address_set_host_ip(&address, bind_host.c_str()) != 0) {
        error = "not a numeric address: " + bind_host;
        return nullptr;
    }
    // Room for one more peer than the match needs, to turn a third one away.
    state->host.reset(enet_host_create(&address, 4, CHANNEL_COUNT, 0, 0));
    if (!state->host) {
        error = "cannot listen on port " + std::to_string(port) + " (is it in use?)";
        return nullptr;
    }
    state->listening = true;
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(state)));
}

std::unique_ptr<EnetTransport> EnetTransport::connect(const std::string& host, std::uint16_t port, std::string& error) {
    auto state = std::make_unique<State>();
    if (!state->library.ready) {
        error = "the network library did not start";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        error = "cannot find the host " + host;
        return nullptr;
    }
    address.port = port;
    state->host.reset(enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0));
    if (!state->host) {
        error = "cannot open a network socket";
        return nullptr;
    }
    // The peer exists from here on, though not yet connected; poll later matches the connect event
    // against this pointer.
    state->peer = enet_host_connect(state->host.get(), &address, CHANNEL_COUNT, 0);
    if (!state->peer) {
        error = "cannot connect to " + host;
        return nullptr;
    }
    // Equal minimum and maximum make the time exact whatever the retry limit (0 takes ENet's
    // default). Running out shows up in poll as a disconnect.
    enet_peer_timeout(state->peer, 0, CONNECT_TIMEOUT_MS, CONNECT_TIMEOUT_MS);
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(state)));
}

std::uint16_t EnetTransport::port() const { return state_->host->address.port; }

void EnetTransport::send(Channel channel, std::span<const std::uint8_t> bytes) {
    ENetPeer* peer = state_->peer;
    // Silently drops the message before the connection is up and also after begin_close, which
    // moves the peer out of the connected state.
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return;
    const enet_uint32 flags = channel == Channel::reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return;
    // The channel's value is its number on the wire, which the other side's poll reads back (0 is
    // reliable). ENet takes the packet over only on success, so a refused one is freed here.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

bool EnetTransport::poll(TransportEvent& event, std::uint64_t) {
    ENetEvent ev;
    while (enet_host_service(state_->host.get(), &ev, 0) > 0) {
        state_->count_sent();
        event = TransportEvent{};
        event.from = address_of(ev.peer->address);
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Only a listening side adopts a peer, and only while it has none; once that peer
                // has disconnected, the next to connect takes its place.
                if (!state_->peer && state_->listening) state_->peer = ev.peer;
                if (ev.peer != state_->peer) {
                    enet_peer_disconnect_now(ev.peer, 0);
                } else {
                    // Once connected the session's own timeouts (1 s, 3 s) come first.
                    enet_peer_timeout(ev.peer, 0, LOST_TIMEOUT_MS, LOST_TIMEOUT_MS);
                }
                event.kind = EventKind::connected;
                return true;
            case ENET_EVENT_TYPE_DISCONNECT:
                event.kind = EventKind::disconnected;
                // The check keeps another peer's departure from clearing the match's own. During a
                // close this also makes the next close_step return true.
                if (ev.peer == state_->peer) state_->peer = nullptr;
                return true;
            case ENET_EVENT_TYPE_RECEIVE:
                event.kind = EventKind::received;
                event.channel = ev.channelID == 0 ? Channel::reliable : Channel::unreliable;
                // The bytes are copied out because the packet is destroyed on the next line.
                event.bytes.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                return true;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    state_->count_sent();
    return false;
}

void EnetTransport::flush() {
    enet_host_flush(state_->host.get());
    state_->count_sent();
}

void EnetTransport::begin_close() {
    state_->begin_close();
    // Puts the queued messages and the goodbye on the wire now, without waiting for the next
    // close_step.
    enet_host_flush(state_->host.get());
}

bool EnetTransport::close_step() { return state_->close_step(0); }

std::uint64_t EnetTransport::bytes_sent() const { return state_->counted_bytes + state_->host->totalSentData; }

}  // namespace bm::net
