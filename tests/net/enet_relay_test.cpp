// Over real ENet on 127.0.0.1 through the test relay (delay, jitter, loss,
// duplication): a toy match ends the same on both sides and offline; a third
// client is turned away and counted; a peer that goes away is heard of at
// once, its goodbye said without waiting. And the relay's own command line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "enet_match.h"

namespace bm::net {
namespace {

// The relay as a child process, its standard output (and, when asked, error) read through a pipe.
struct Relay {
    pid_t pid = -1;
    int out = -1;

    bool start(const std::vector<std::string>& args, bool with_errors = false) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            if (with_errors) dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(BRASSMOTH_RELAY));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(BRASSMOTH_RELAY, argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
        return pid > 0;
    }
    // What it wrote until it closed its output or `timeout_ms` passed.
    std::string read_all(int timeout_ms, bool first_line_only) {
        std::string text;
        char c;
        pollfd fd{out, POLLIN, 0};
        while (poll(&fd, 1, timeout_ms) > 0 && read(out, &c, 1) == 1) {
            text += c;
            if (first_line_only && c == '\n') break;
        }
        return text;
    }
    int stop() {
        int status = 0;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            pid = -1;
        }
        return status;
    }
    int wait_exit() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Relay() {
        stop();
        if (out >= 0) close(out);
    }
};

TEST(EnetRelay, AMatchThroughABadLinkEndsTheSameOnBothSides) {
    toy::EnetMatch match;
    ASSERT_TRUE(match.listen(21)) << match.error;
    Relay relay;
    ASSERT_TRUE(
        relay.start({"--listen", "0", "--to", "127.0.0.1:" + std::to_string(match.host_port()), "--delay-ms", "40",
                     "--jitter-ms", "5", "--loss", "0.03", "--dup", "0.02", "--seed", "3", "--seconds", "30"}));
    const std::string line = relay.read_all(3000, true);
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "relay: 127.0.0.1:%u ->", &port), 1) << line;
    ASSERT_TRUE(match.connect(static_cast<std::uint16_t>(port))) << match.error;

    constexpr std::uint32_t TICKS = 150;
    ASSERT_TRUE(match.run_until(
        [&] {
            return match.host->session.checksummed_count() >= TICKS && match.join->session.checksummed_count() >= TICKS;
        },
        8000));
    for (toy::Peer* peer : {match.host.get(), match.join.get()}) {
        EXPECT_EQ(peer->session.state(), NetState::running);
        EXPECT_EQ(peer->session.stats().desyncs, 0u);
        EXPECT_GE(peer->session.stats().ping_ms, 75);  // 80 ms through the relay, less its jitter
    }
    EXPECT_GT(match.host->session.stats().rollbacks + match.join->session.stats().rollbacks, 0u);
    const std::vector<std::uint64_t> offline = toy::replay(match.host->session, TICKS);
    ASSERT_EQ(offline.size(), TICKS);
    for (std::uint32_t tick = 0; tick < TICKS; ++tick) {
        ASSERT_EQ(match.host->session.checksum_of(tick), offline[tick]) << tick;
        ASSERT_EQ(match.join->session.checksum_of(tick), offline[tick]) << tick;
    }

    // A third client straight to the host is turned away; the match runs on.
    std::string error;
    auto stranger = EnetTransport::connect("127.0.0.1", match.host_port(), error);
    ASSERT_TRUE(stranger) << error;
    TransportEvent event;
    bool let_go = false;
    ASSERT_TRUE(match.run_until(
        [&] {
            while (stranger->poll(event, 0)) let_go = let_go || event.kind == EventKind::disconnected;
            return let_go && match.host->session.stats().refused[static_cast<std::size_t>(Refusal::third_address)] > 0;
        },
        2000));
    EXPECT_EQ(match.host->session.state(), NetState::running);

    // The joiner's game goes away without a word: its transport says goodbye
    // without waiting for the answer, which it takes over the passes after.
    std::unique_ptr<EnetTransport> leaving = std::move(match.join_transport);
    leaving->begin_close();
    EXPECT_FALSE(leaving->close_step());  // the host has not run since: no answer can be there
    bool closed = false;
    const bool heard = match.run_until(
        [&] {
            closed = closed || leaving->close_step();
            return closed && match.host->session.state() == NetState::disconnected;
        },
        1000);
    ASSERT_TRUE(heard);
    EXPECT_EQ(match.host->session.end_reason(), EndReason::connection_closed);
    EXPECT_EQ(relay.stop(), 0);
}

TEST(EnetRelay, AJoinerWithNobodyThereGivesUp) {
    // Nothing listens on the port: the joiner gives up after CONNECT_TIMEOUT_MS.
    toy::EnetMatch match;
    ASSERT_TRUE(match.listen(1));
    const std::uint16_t unused = match.host_port();
    match.host_transport.reset();
    ASSERT_TRUE(match.connect(unused));
    NetSession& join = match.join->session;
    EXPECT_EQ(join.state(), NetState::waiting);
    const std::uint64_t start = toy::EnetMatch::now_ms();
    while (join.state() == NetState::waiting && toy::EnetMatch::now_ms() - start < 6000) {
        join.update(*match.join_transport, toy::EnetMatch::now_ms());
        usleep(5000);
    }
    EXPECT_EQ(join.state(), NetState::disconnected);
    EXPECT_EQ(join.end_reason(), EndReason::connection_closed);
    EXPECT_NEAR(static_cast<double>(toy::EnetMatch::now_ms() - start), CONNECT_TIMEOUT_MS, 1000);
}

TEST(EnetRelay, TheRelaySaysHowToUseItWhenTheCommandIsWrong) {
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"--listen", "7001"},
        {"--listen", "70000", "--to", "127.0.0.1:7000"},
        {"--listen", "7001", "--to", "127.0.0.1"},
        {"--listen", "7001", "--to", "127.0.0.1:7000", "--loss", "1.5"},
        {"--listen", "7001", "--to", "127.0.0.1:7000", "--burst", "0"},
        {"--listen", "7001", "--to", "127.0.0.1:7000", "--delay-ms"},
        {"--listen", "7001", "--to", "localhost:7000"},
        {"--listen", "7001", "--to", "127.0.0.1:7000", "--colour", "red"},
    };
    for (const auto& args : wrong) {
        Relay relay;
        ASSERT_TRUE(relay.start(args, true));
        const std::string text = relay.read_all(3000, false);
        EXPECT_EQ(relay.wait_exit(), 2) << text;
        EXPECT_NE(text.find("brassmoth-relay: "), std::string::npos) << text;
        if (args.size() < 4 || args[3] != "localhost:7000") {
            EXPECT_NE(text.find("usage: brassmoth-relay --listen PORT --to ADDR:PORT"), std::string::npos) << text;
        }
    }
    Relay help;
    ASSERT_TRUE(help.start({"--help"}));
    EXPECT_NE(help.read_all(3000, false).find("usage: brassmoth-relay"), std::string::npos);
    EXPECT_EQ(help.wait_exit(), 0);
}

}  // namespace
}  // namespace bm::net
