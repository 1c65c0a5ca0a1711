// The session and rollback with the toy game over an in-memory network on a
// simulated clock: matches under delay, jitter, loss, bursts, duplication and
// reordering end the same on both sides and the same as an offline replay;
// sounds of rolled-back ticks stop; a desync is caught at the tick it shows;
// a silent peer interrupts and then disconnects; garbage is dropped and counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "toy_match.h"

namespace bm::net {
namespace {

using toy::Peer;

using toy::Match;

struct NetCase {
    const char* name;
    Impairment impairment;
    bool rolls_back;  // the network is slow or lossy enough that predictions must go wrong
};

TEST(Session, MatchesEndTheSameOnBothSidesAndOffline) {
    auto link = [](int delay, int jitter, double loss, int burst, double dup, double reorder) {
        Impairment imp;
        imp.delay_ms = delay;
        imp.jitter_ms = jitter;
        imp.loss = loss;
        imp.burst = burst;
        imp.duplicate = dup;
        imp.reorder = reorder;
        return imp;
    };
    const NetCase cases[] = {
        {"no delay", link(0, 0, 0, 1, 0, 0), false},
        {"60 ms round trip", link(30, 0, 0, 1, 0, 0), true},
        {"120 ms round trip, 20 ms jitter", link(60, 10, 0, 1, 0, 0), true},
        {"5% loss", link(10, 0, 0.05, 1, 0, 0), true},
        {"bursts of 10 lost", link(10, 0, 0.01, 10, 0, 0), true},
        {"duplication and reordering", link(20, 2, 0, 1, 0.1, 0.1), true},
    };
    constexpr std::uint32_t TICKS = 900;  // 15 s of a match
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Match match(c.impairment, 5);
        ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(TICKS); }, 40000));
        for (Peer* peer : {&match.host(), &match.join()}) {
            const NetStats& stats = peer->session.stats();
            EXPECT_EQ(peer->session.state(), NetState::running);
            EXPECT_EQ(stats.desyncs, 0u);
            // Only the copies a duplicating link made are refused.
            EXPECT_EQ(stats.refused_total, stats.refused[static_cast<std::size_t>(Refusal::replayed)]);
            if (c.impairment.duplicate == 0) {
                EXPECT_EQ(stats.refused_total, 0u);
            } else {
                EXPECT_GT(stats.refused_total, 0u);
            }
            EXPECT_LE(stats.max_rollback, PREDICTION_WINDOW);
            EXPECT_GE(stats.confirmed_tick, static_cast<std::int64_t>(TICKS) - 1);
        }
        if (c.rolls_back) {
            EXPECT_GT(match.host().session.stats().rollbacks + match.join().session.stats().rollbacks, 0u);
        }
        const std::vector<std::uint64_t> offline = toy::replay(match.host().session, TICKS);
        ASSERT_EQ(offline.size(), TICKS);
        EXPECT_EQ(offline, toy::replay(match.join().session, TICKS));
        for (std::uint32_t tick = 0; tick < TICKS; ++tick) {
            ASSERT_EQ(match.host().session.checksum_of(tick), offline[tick]) << "tick " << tick;
            ASSERT_EQ(match.join().session.checksum_of(tick), offline[tick]) << "tick " << tick;
        }
        // The ping is the round trip as the game sees it: the link's, and up
        // to a pass until a packet that came is read.
        const int rtt = 2 * c.impairment.delay_ms;
        for (Peer* peer : {&match.host(), &match.join()}) {
            EXPECT_GE(peer->session.stats().ping_ms, rtt - 2 * c.impairment.jitter_ms);
            EXPECT_LE(peer->session.stats().ping_ms, rtt + 2 * c.impairment.jitter_ms + 1000 / TICKS_PER_SECOND + 10);
        }
    }
}

TEST(Session, AnyInputDelayFromZeroToEightOnEitherSide) {
    Impairment imp;
    imp.delay_ms = 40;
    imp.jitter_ms = 5;
    const std::pair<int, int> delays[] = {{0, 0}, {0, MAX_INPUT_DELAY}, {MAX_INPUT_DELAY, MAX_INPUT_DELAY}, {3, 1}};
    for (const auto& [host_delay, join_delay] : delays) {
        SCOPED_TRACE(std::to_string(host_delay) + " and " + std::to_string(join_delay));
        Match match(imp, 12, host_delay, join_delay);
        ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(300); }, 20000));
        EXPECT_EQ(match.host().session.stats().input_delay, host_delay);
        EXPECT_EQ(match.join().session.stats().input_delay, join_delay);
        EXPECT_EQ(match.host().session.peer_hello()->input_delay, join_delay);
        // The ticks before a side's delay hold no buttons of its player.
        for (int tick = 0; tick < host_delay; ++tick) EXPECT_EQ(match.join().session.remote_input(tick), 0);
        EXPECT_EQ(toy::replay(match.host().session, 300), toy::replay(match.join().session, 300));
        EXPECT_EQ(match.host().session.stats().refused_total + match.join().session.stats().refused_total, 0u);
    }
    // Past the longest delay a setting is taken as the longest.
    EXPECT_EQ(NetSession(SessionConfig{Side::host, 20, 0}).stats().input_delay, MAX_INPUT_DELAY);
    EXPECT_EQ(NetSession(SessionConfig{Side::host, -3, 0}).stats().input_delay, 0);
}

TEST(Session, TheNextMatchStartsAfreshOnBothSides) {
    Impairment imp;
    imp.delay_ms = 30;
    imp.loss = 0.05;
    Match match(imp, 13);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(200); }, 20000));
    const std::vector<std::uint64_t> first = toy::replay(match.host().session, 200);
    // The host starts match 2; the joiner follows when the start reaches it,
    // and what is still on its way of match 1 counts for nothing.
    match.host().session.send_start(match.network.endpoint(0), MatchStart{2, 7, 1, 0, 2});
    match.host().start(2);
    ASSERT_TRUE(match.run_until([&] { return match.join().session.match() == 2 && match.both_confirmed(200); }, 20000));
    for (Peer* peer : {&match.host(), &match.join()}) {
        EXPECT_EQ(peer->session.match(), 2);
        EXPECT_EQ(peer->session.stats().desyncs, 0u);
        EXPECT_EQ(peer->session.stats().refused_total, 0u);
    }
    ASSERT_EQ(match.join().events.back().kind, NetEventKind::match_start);
    EXPECT_EQ(match.join().events.back().start, (MatchStart{2, 7, 1, 0, 2}));
    const std::vector<std::uint64_t> second = toy::replay(match.host().session, 200);
    EXPECT_EQ(second, toy::replay(match.join().session, 200));
    EXPECT_NE(second, first);
    for (std::uint32_t tick = 0; tick < 200; ++tick) ASSERT_EQ(match.join().session.checksum_of(tick), second[tick]);
}

TEST(Session, TimeSyncLetsTheSideThatStartedFirstWait) {
    // The host starts its match 50 ms of travel before the joiner hears of it;
    // without time sync it would roll back every tick the joiner never does.
    Impairment imp;
    imp.delay_ms = 50;
    Match match(imp, 9);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(600); }, 30000));
    const NetStats& host = match.host().session.stats();
    const NetStats& join = match.join().session.stats();
    EXPECT_GT(host.sync_waits, 0u);
    // After the waits both sides stand within a tick of even.
    EXPECT_LT(std::abs(host.ticks_ahead), 1.0);
    EXPECT_LT(std::abs(join.ticks_ahead), 1.0);
    // The ticks run again are shared out rather than all the host's.
    EXPECT_GT(join.rollbacks, host.rollbacks / 4);
}

TEST(Session, SoundsOfRolledBackTicksStopAndLateOnesAreNotPlayed) {
    // The joiner holds bit 4 (sound 2) for ticks 10 to 39 with no input delay;
    // the host hears it 3 ticks late, so it guesses wrong at both ends.
    Impairment imp;
    imp.delay_ms = 50;
    Match match(imp, 2, 0, 0);
    match.host().buttons = [](std::uint32_t) { return Buttons{0}; };
    match.join().buttons = [](std::uint32_t tick) { return tick >= 10 && tick < 40 ? Buttons{4} : Buttons{0}; };
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(80); }, 10000));

    auto count = [](const Peer& peer, bool stops) {
        int n = 0;
        for (const auto& result : peer.results) {
            const auto& list = stops ? result.stop : result.play;
            n += static_cast<int>(std::count(list.begin(), list.end(), std::uint16_t{2}));
            if (stops && !result.stop.empty()) {
                EXPECT_GT(result.rolled_back, 0);
            }
        }
        return n;
    };
    // The joiner knows its own buttons: a sound for each of the 30 ticks, none stopped.
    EXPECT_EQ(count(match.join(), false), 30);
    EXPECT_EQ(count(match.join(), true), 0);
    // The host missed the first ticks (the run again does not play them), and
    // played on past tick 39 until it knew better: those stop.
    const int played = count(match.host(), false);
    const int stopped = count(match.host(), true);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(played, 30 + stopped);
    EXPECT_LE(played - stopped, 30);
    EXPECT_GE(played - stopped, 30 - PREDICTION_WINDOW);
}

TEST(Session, ADesyncIsCaughtAtTheCheckedTickItShowsIn) {
    Impairment imp;
    imp.delay_ms = 20;
    Match match(imp, 4);
    match.join().game.perturb_at = 95;  // the state after tick 95 differs: 120 is the first tick compared
    ASSERT_TRUE(match.run_until(
        [&] { return match.host().session.stats().desyncs > 0 && match.join().session.stats().desyncs > 0; }, 10000));
    for (Peer* peer : {&match.host(), &match.join()}) {
        EXPECT_EQ(peer->session.stats().desync_tick, 120u);
        ASSERT_FALSE(peer->events.empty());
        EXPECT_EQ(peer->events.back().kind, NetEventKind::desync);
        EXPECT_EQ(peer->events.back().tick, 120u);
    }
    // The match goes no further on either side.
    const std::uint32_t host_tick = match.host().rollback.current_tick();
    match.run_until([] { return false; }, 500);
    EXPECT_EQ(match.host().rollback.current_tick(), host_tick);
    EXPECT_EQ(match.host().results.back().outcome, TickOutcome::stopped);
}

TEST(Session, ASilentPeerInterruptsTheMatchAndThenEndsTheSession) {
    Match match(Impairment{}, 6);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(60); }, 5000));
    match.network.silence(1);
    const std::uint64_t silent_from = match.now;
    ASSERT_TRUE(match.run_until([&] { return match.host().session.state() == NetState::interrupted; }, 2000));
    EXPECT_NEAR(static_cast<double>(match.now - silent_from), INTERRUPT_MS, 40);
    // Frozen: no tick runs while interrupted.
    const std::uint32_t frozen_at = match.host().rollback.current_tick();
    ASSERT_TRUE(match.run_until([&] { return match.host().session.state() == NetState::disconnected; }, 3000));
    EXPECT_NEAR(static_cast<double>(match.now - silent_from), DISCONNECT_MS, 40);
    EXPECT_EQ(match.host().rollback.current_tick(), frozen_at);
    EXPECT_EQ(match.host().session.end_reason(), EndReason::timed_out);
}

TEST(Session, PacketsComingBackAfterAnInterruptionRunTheMatchOn) {
    Match match(Impairment{}, 8);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(30); }, 5000));
    match.network.silence(1, true);
    ASSERT_TRUE(match.run_until([&] { return match.host().session.state() == NetState::interrupted; }, 2000));
    match.run_until([] { return false; }, 500);
    match.network.silence(1, false);
    ASSERT_TRUE(match.run_until([&] { return match.host().session.state() == NetState::running; }, 500));
    const std::uint32_t resumed = match.host().session.checksummed_count();
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(resumed + 120); }, 10000));
    EXPECT_EQ(toy::replay(match.host().session, resumed + 120), toy::replay(match.join().session, resumed + 120));
    EXPECT_EQ(match.host().session.stats().desyncs, 0u);
}

TEST(Session, GarbageAndStrangersAreDroppedAndCounted) {
    Match match(Impairment{}, 3);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(30); }, 5000));
    const Address peer = MemoryNetwork::address_of(1);
    const Address stranger{0x0A000001u, 4242};
    Inputs in;
    in.match = 1;
    in.tick = 5;
    std::vector<std::uint8_t> oversized(MAX_PACKET_BYTES + 10, 0);
    oversized[0] = PACKET_MARKER;
    struct Case {
        Channel channel;
        std::vector<std::uint8_t> bytes;
        Address from;
        Refusal refusal;
    };
    const std::vector<Case> cases = {
        {Channel::unreliable, {}, peer, Refusal::empty},
        {Channel::unreliable, oversized, peer, Refusal::oversized},
        {Channel::unreliable, {1, 2, 3, 4, 5, 6, 7, 8}, peer, Refusal::bad_marker},
        {Channel::unreliable, {PACKET_MARKER, 16, 9, 0}, peer, Refusal::truncated},
        {Channel::unreliable, encode_packet({1, in}), peer, Refusal::replayed},
        {Channel::reliable, encode_packet({1, Pick{}}), peer, Refusal::replayed},
        {Channel::reliable, encode_packet({1000, Pick{}}), peer, Refusal::bad_value},
        {Channel::unreliable, encode_packet({0xFFFFFF00u, Pick{}}), peer, Refusal::wrong_channel},
        {Channel::reliable, encode_packet({0xFFFFFF00u, in}), peer, Refusal::wrong_channel},
        {Channel::reliable, encode_packet({2, Hello{}}), stranger, Refusal::third_address},
        {Channel::unreliable, encode_packet({0xFFFFFF00u, in}), stranger, Refusal::third_address},
    };
    for (const Case& c : cases) match.network.inject(0, c.channel, c.bytes, c.from);
    // An inputs packet that says the joiner holds more host ticks than were ever sent.
    Inputs lying = in;
    lying.tick = 2000;
    lying.ack = 100000;
    match.network.inject(0, Channel::unreliable, encode_packet({0xFFFFFF01u, lying}), peer);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(300); }, 10000));

    const NetStats& stats = match.host().session.stats();
    std::array<std::uint64_t, REFUSAL_COUNT> expected{};
    for (const Case& c : cases) ++expected[static_cast<std::size_t>(c.refusal)];
    ++expected[static_cast<std::size_t>(Refusal::bad_value)];
    for (int r = 0; r < REFUSAL_COUNT; ++r)
        EXPECT_EQ(stats.refused[static_cast<std::size_t>(r)], expected[static_cast<std::size_t>(r)])
            << refusal_name(static_cast<Refusal>(r));
    EXPECT_EQ(stats.refused_total, cases.size() + 1);
    // The match went on unharmed, the same on both sides.
    EXPECT_EQ(match.host().session.state(), NetState::running);
    for (std::uint32_t tick = 0; tick < 300; ++tick)
        ASSERT_EQ(match.host().session.checksum_of(tick), match.join().session.checksum_of(tick)) << tick;
}

TEST(Session, HandshakeRefusesOtherGameDataOrAnotherVersion) {
    MemoryNetwork network(Impairment{}, 1);
    NetSession host(SessionConfig{Side::host, 2, 1});
    NetSession join(SessionConfig{Side::join, 2, 2});
    EXPECT_EQ(host.state(), NetState::waiting);
    network.connect(0);
    host.update(network.endpoint(0), 0);
    EXPECT_EQ(host.state(), NetState::synchronizing);
    join.update(network.endpoint(1), 1);
    host.update(network.endpoint(0), 2);
    EXPECT_EQ(host.state(), NetState::disconnected);
    EXPECT_EQ(join.state(), NetState::disconnected);
    EXPECT_EQ(host.end_reason(), EndReason::data_mismatch);
    EXPECT_EQ(join.end_reason(), EndReason::data_mismatch);

    MemoryNetwork network2(Impairment{}, 1);
    NetSession host2(SessionConfig{Side::host, 2, 1});
    network2.connect(0);
    Hello old;
    old.protocol = PROTOCOL_VERSION + 1;
    old.data_checksum = 1;
    network2.inject(0, Channel::reliable, encode_packet({1, old}), MemoryNetwork::address_of(1));
    host2.update(network2.endpoint(0), 0);
    EXPECT_EQ(host2.end_reason(), EndReason::version_mismatch);
    // The peer is told why.
    TransportEvent event;
    bool told = false;
    while (network2.endpoint(1).poll(event, 10)) {
        const Decoded decoded = decode_packet(event.bytes);
        if (const auto* quit = std::get_if<Quit>(&decoded.packet.body))
            told = quit->reason == QuitReason::version_mismatch;
    }
    EXPECT_TRUE(told);
}

TEST(Session, BetweenMatchesTheLineIsKeptAliveAndPicksGetThrough) {
    Impairment imp;
    imp.delay_ms = 30;
    imp.loss = 0.2;
    MemoryNetwork network(imp, 3);
    NetSession host(SessionConfig{Side::host, 2, 5});
    NetSession join(SessionConfig{Side::join, 2, 5});
    network.connect(0);
    std::vector<NetEvent> heard;
    for (std::uint64_t now = 0; now < 5000; now += 16) {
        host.idle(network.endpoint(0), now);
        join.idle(network.endpoint(1), now + 3);
        if (now == 400) join.send_pick(network.endpoint(1), Pick{2, true});
        for (const NetEvent& event : host.take_events()) heard.push_back(event);
        ASSERT_NE(host.state(), NetState::interrupted) << now;
        ASSERT_NE(join.state(), NetState::interrupted) << now;
    }
    EXPECT_EQ(host.state(), NetState::running);
    EXPECT_EQ(join.state(), NetState::running);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NetEventKind::peer_pick);
    EXPECT_EQ(heard[0].pick, (Pick{2, true}));
    EXPECT_NEAR(host.stats().ping_ms, 60, 25);
}

TEST(Session, AQuitReachesThePeerAndEndsItsSession) {
    Match match(Impairment{}, 7);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(30); }, 5000));
    match.join().session.quit(match.network.endpoint(1), QuitReason::player_left);
    EXPECT_EQ(match.join().session.end_reason(), EndReason::local_quit);
    ASSERT_TRUE(match.run_until([&] { return match.host().session.state() == NetState::disconnected; }, 500));
    EXPECT_EQ(match.host().session.end_reason(), EndReason::peer_quit);
    EXPECT_EQ(match.host().session.peer_quit_reason(), QuitReason::player_left);
}

TEST(Session, PredictionStopsAtTheWindowAndWaits) {
    // A 400 ms one-way delay: the host may run only 8 ticks past what it knows.
    Impairment imp;
    imp.delay_ms = 400;
    Match match(imp, 1, 0, 0);
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(120); }, 20000));
    for (Peer* peer : {&match.host(), &match.join()}) {
        EXPECT_GT(peer->session.stats().stalls, 0u);
        EXPECT_EQ(peer->session.stats().max_rollback, PREDICTION_WINDOW);
        EXPECT_EQ(peer->session.stats().desyncs, 0u);
    }
    EXPECT_EQ(toy::replay(match.host().session, 120), toy::replay(match.join().session, 120));
}

}  // namespace
}  // namespace bm::net
