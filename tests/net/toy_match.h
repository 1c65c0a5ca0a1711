// A toy deterministic game for the session's tests, and two peers that play
// it against each other over a network on a simulated clock: what the real
// game will do, in small.
#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/memory_transport.h"
#include "net/rollback.h"
#include "net/session.h"
#include "net/transport.h"

namespace bm::net::toy {

// Two counters and a random state, stepped by both players' buttons. Holding
// bit 4 asks for a sound every tick (sound 1 for the first player, 2 for the second).
struct State {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::uint64_t random = 0x1234;
    std::uint32_t ticks = 0;
    bool operator==(const State&) const = default;
};

struct Game {
    using Snapshot = State;
    using Sound = std::uint16_t;

    State state;
    // The test-only switch that makes this side's game go its own way at one tick.
    std::optional<std::uint32_t> perturb_at;

    Snapshot save() const { return state; }
    void load(const Snapshot& snapshot) { state = snapshot; }
    void step(Buttons first, Buttons second, std::vector<Sound>& sounds) {
        std::uint64_t x = state.random ^ (static_cast<std::uint64_t>(first) << 16) ^
                          (static_cast<std::uint64_t>(second) << 32) ^ state.ticks;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        state.random = x ^ (x >> 31);
        state.a += (first & 1) ? static_cast<std::int32_t>(state.random % 7) : -1;
        state.b += (second & 2) ? static_cast<std::int32_t>((state.random >> 8) % 5) : 1;
        if (perturb_at && state.ticks == *perturb_at) state.a += 1;
        if (first & 4) sounds.push_back(1);
        if (second & 4) sounds.push_back(2);
        ++state.ticks;
    }
    std::uint64_t checksum() const {
        std::uint64_t h = 0xCBF29CE484222325ull;
        auto mix = [&h](std::uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xFF;
                h *= 0x100000001B3ull;
            }
        };
        mix(static_cast<std::uint32_t>(state.a));
        mix(static_cast<std::uint32_t>(state.b));
        mix(state.random);
        mix(state.ticks);
        return h;
    }
};

// A player who holds a few buttons for a while and then others, from a seed.
struct Player {
    std::uint64_t random;
    Buttons held = 0;
    Buttons next(int change_one_in) {
        random = random * 6364136223846793005ull + 1442695040888963407ull;
        if ((random >> 33) % static_cast<std::uint64_t>(change_one_in) == 0)
            held = static_cast<Buttons>((random >> 40) & 7);
        return held;
    }
};

// One side: its session, its rollback and its game, and what it heard.
struct Peer {
    NetSession session;
    Rollback<Game> rollback;
    Game game;
    Player player;
    // The buttons for a tick when given; else the player's.
    std::function<Buttons(std::uint32_t tick)> buttons;
    std::vector<NetEvent> events;
    std::vector<TickResult<Game::Sound>> results;
    bool started = false;

    Peer(SessionConfig config, std::uint64_t seed) : session(config), player{seed} {}

    // One pass of the game at now_ms.
    void pass(Transport& transport, std::uint64_t now_ms) {
        if (!started && session.side() == Side::host && session.state() == NetState::running) {
            session.send_start(transport, MatchStart{1, 99, 0, 1, 0});
            start(1);
        }
        const std::uint32_t tick = session.local_count();
        const Buttons local = buttons ? buttons(tick) : player.next(6);
        results.push_back(rollback.tick(game, session, transport, local, now_ms));
        for (const NetEvent& event : session.take_events()) {
            events.push_back(event);
            if (event.kind == NetEventKind::match_start && event.start.match != session.match()) {
                start(event.start.match);
            }
        }
    }
    void start(std::uint8_t match) {
        session.begin_match(match);
        game.state = State{};
        rollback.begin(game);
        started = true;
    }
};

// The game replayed offline from one side's confirmed inputs; the checksum after each tick.
inline std::vector<std::uint64_t> replay(const NetSession& session, std::uint32_t ticks) {
    Game game;
    std::vector<std::uint64_t> checksums;
    std::vector<Game::Sound> sounds;
    for (std::uint32_t tick = 0; tick < ticks; ++tick) {
        const auto inputs = session.confirmed_inputs(tick);
        if (!inputs) break;
        game.step(inputs->first, inputs->second, sounds);
        checksums.push_back(game.checksum());
    }
    return checksums;
}

inline constexpr std::uint64_t DATA = 0xDA7A;

// Two peers on one in-memory network and one clock. The host starts first;
// the joiner's passes fall `offset_ms` later in each 60th of a second.
struct Match {
    MemoryNetwork network;
    std::array<std::unique_ptr<Peer>, 2> peers;
    std::uint64_t now = 0;
    std::array<std::uint64_t, 2> passes{};
    std::array<std::uint64_t, 2> offset{};

    Match(Impairment impairment, std::uint64_t seed, int delay_host = DEFAULT_INPUT_DELAY,
          int delay_join = DEFAULT_INPUT_DELAY, std::uint64_t join_offset_ms = 7)
        : network(impairment, seed) {
        peers[0] = std::make_unique<Peer>(SessionConfig{Side::host, delay_host, DATA}, seed * 3 + 1);
        peers[1] = std::make_unique<Peer>(SessionConfig{Side::join, delay_join, DATA}, seed * 3 + 2);
        offset[1] = join_offset_ms;
        network.connect(0);
    }
    Peer& host() { return *peers[0]; }
    Peer& join() { return *peers[1]; }

    // Runs the clock a millisecond at a time until `done` holds or `limit_ms` passes.
    template <class Done>
    bool run_until(Done done, std::uint64_t limit_ms) {
        const std::uint64_t end = now + limit_ms;
        for (; now < end; ++now) {
            for (int side = 0; side < 2; ++side) {
                const std::uint64_t due = offset[static_cast<std::size_t>(side)] +
                                          passes[static_cast<std::size_t>(side)] * 1000 / TICKS_PER_SECOND;
                if (now >= due) {
                    peers[static_cast<std::size_t>(side)]->pass(network.endpoint(side), now);
                    ++passes[static_cast<std::size_t>(side)];
                }
            }
            if (done()) return true;
        }
        return false;
    }
    bool both_confirmed(std::uint32_t ticks) {
        return host().session.checksummed_count() >= ticks && join().session.checksummed_count() >= ticks;
    }
};

}  // namespace bm::net::toy
