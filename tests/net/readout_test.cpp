// The readout's lines and the runner's `net.` values, from a toy match; and
// "HOST[:PORT]" as the command line gives it.
#include <gtest/gtest.h>

#include <string>

#include "net/enet_transport.h"
#include "net/readout.h"
#include "toy_match.h"

namespace bm::net {
namespace {

// Plays a toy match until both sides hold checksums for 90 ticks, then asks the host's session for
// its values by name and compares them with its own stats. The match stands still after that, so
// the stats reference and the values read from the session describe the same moment.
TEST(Readout, ValuesOfAMatchAsTheRunnerReadsThem) {
    Impairment imp;
    // Longer one way than the two ticks of input delay (about 33 ms), so inputs arrive late and
    // ticks must be predicted.
    imp.delay_ms = 40;
    toy::Match match(imp, 17);
    // 90 checksummed ticks are ticks 0 to 89, which makes checksum.89 the last one sure to exist
    // below.
    ASSERT_TRUE(match.run_until([&] { return match.both_confirmed(90); }, 10000));
    const NetSession& host = match.host().session;
    const NetStats& stats = host.stats();
    // Without a rollback the counts compared below could be zero, the same answer a missing
    // session gives.
    ASSERT_GT(stats.rollbacks, 0u);
    const std::pair<const char*, std::string> expected[] = {
        {"state", "running"},
        {"side", "host"},
        {"ping", std::to_string(stats.ping_ms)},
        {"input_delay", "2"},
        {"rollbacks", std::to_string(stats.rollbacks)},
        {"max_rollback", std::to_string(stats.max_rollback)},
        {"desyncs", "0"},
        {"confirmed_tick", std::to_string(stats.confirmed_tick)},
        {"checksum.0", checksum_text(*host.checksum_of(0))},
        {"checksum.89", checksum_text(*host.checksum_of(89))},
        {"checksum.100000", "unconfirmed"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(net_value(&host, name), value) << name;
    EXPECT_EQ(net_value(&match.join().session, "side"), "join");
    EXPECT_EQ(net_value(&match.join().session, "checksum.89"), net_value(&host, "checksum.89"));
    // A name must match whole and in case, and a tick must be digits to the end; a well-formed
    // tick not reached yet gives "unconfirmed" instead.
    for (const char* unknown : {"", "checksum.", "checksum.-1", "checksum.1x", "checksums.1", "pings", "State"})
        EXPECT_EQ(net_value(&host, unknown), std::nullopt) << unknown;
    // No session at all.
    EXPECT_EQ(net_value(nullptr, "state"), "off");
    EXPECT_EQ(net_value(nullptr, "rollbacks"), "0");
    // Tick 0 is a real tick, so none confirmed is -1.
    EXPECT_EQ(net_value(nullptr, "confirmed_tick"), "-1");
    EXPECT_EQ(net_value(nullptr, "checksum.3"), "unconfirmed");

    EXPECT_EQ(checksum_text(0xABCull), "0000000000000abc");
    NetStats shown;
    shown.ping_ms = 48;
    shown.input_delay = 3;
    shown.last_rollback = 2;
    shown.max_rollback = 7;
    // Rounded to one decimal, not cut: -1.26 shows as -1.3.
    shown.ticks_ahead = -1.26;
    const std::vector<std::string> lines = {"PING 48 MS", "INPUT DELAY 3", "ROLLBACK 2 (LARGEST 7)", "AHEAD -1.3"};
    EXPECT_EQ(readout_lines(shown), lines);
}

TEST(Readout, HostAndPortFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // 65535 is the largest port 16 bits hold; 65536 must be refused, not wrapped to 0.
    const Case cases[] = {
        {"example.org", true, "example.org", DEFAULT_PORT},
        {"192.168.1.20:7100", true, "192.168.1.20", 7100},
        {"localhost:65535", true, "localhost", 65535},
        {"", false, "", 0},
        {":7000", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:70x", false, "", 0},
        {"host:-1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host, error;
        std::uint16_t port = 0;
        EXPECT_EQ(parse_host_port(c.text, host, port, error), c.ok) << c.text;
        // On a refusal only the error text is checked; the host and port in those rows are never
        // compared.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace bm::net
