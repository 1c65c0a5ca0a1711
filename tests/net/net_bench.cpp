// What online play sends: bytes a second each side hands the network in a
// match at 60 ticks a second, for a few links in memory (the session's own
// packets) and over ENet on 127.0.0.1 (with ENet's headers, without UDP's and
// IP's 28 bytes a datagram). The mark to stay under is 4 KB a second.
#include <cstdio>

#include "enet_match.h"

namespace {

using namespace bm::net;

void in_memory(const char* name, Impairment impairment) {
    constexpr std::uint64_t SECONDS = 60;
    toy::Match match(impairment, 11);
    match.run_until([] { return false; }, SECONDS * 1000);
    for (int side = 0; side < 2; ++side) {
        const NetSession& session = match.peers[static_cast<std::size_t>(side)]->session;
        std::printf("net bytes/s %-40s %-4s %7.0f   (%llu packets, rollbacks %llu, largest %d)\n", name,
                    side_name(session.side()), static_cast<double>(match.network.endpoint(side).bytes_sent()) / SECONDS,
                    static_cast<unsigned long long>(session.stats().packets_sent),
                    static_cast<unsigned long long>(session.stats().rollbacks), session.stats().max_rollback);
    }
}

void over_enet() {
    toy::EnetMatch match;
    if (!match.open(12)) {
        std::printf("net bytes/s over ENet: %s\n", match.error.c_str());
        return;
    }
    if (!match.run_until([&] { return match.host->session.checksummed_count() > 0; }, 3000)) {
        std::printf("net bytes/s over ENet: the peers did not start a match\n");
        return;
    }
    const std::uint64_t host_before = match.host_transport->bytes_sent();
    const std::uint64_t join_before = match.join_transport->bytes_sent();
    const std::uint64_t start = toy::EnetMatch::now_ms();
    match.run_until([] { return false; }, 5000);
    const double seconds = static_cast<double>(toy::EnetMatch::now_ms() - start) / 1000.0;
    std::printf("net bytes/s %-40s host %7.0f\n", "over ENet, 127.0.0.1",
                static_cast<double>(match.host_transport->bytes_sent() - host_before) / seconds);
    std::printf("net bytes/s %-40s join %7.0f\n", "over ENet, 127.0.0.1",
                static_cast<double>(match.join_transport->bytes_sent() - join_before) / seconds);
}

}  // namespace

int main() {
    std::printf("net bytes/s: what each side sends in a match (the mark is 4096 a second)\n");
    Impairment none;
    Impairment rtt120;
    rtt120.delay_ms = 60;
    rtt120.jitter_ms = 10;
    Impairment lossy;
    lossy.delay_ms = 30;
    lossy.loss = 0.05;
    Impairment bursts;
    bursts.delay_ms = 30;
    bursts.loss = 0.01;
    bursts.burst = 10;
    in_memory("in memory, no delay", none);
    in_memory("in memory, 120 ms round trip + jitter", rtt120);
    in_memory("in memory, 60 ms round trip, 5% loss", lossy);
    in_memory("in memory, 60 ms, bursts of 10 lost", bursts);
    over_enet();
    return 0;
}
