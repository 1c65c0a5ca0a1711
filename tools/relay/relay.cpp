// brassmoth-relay: a UDP proxy on 127.0.0.1 that makes a bad network on
// purpose, for trying online play and for its tests. What the first client
// sends to the listening port goes on to the target, and the target's answers
// go back to that client; each direction is held for a delay with jitter, and
// loses (alone or in bursts), duplicates and reorders packets, all from a seed.
//   brassmoth-relay --listen 7001 --to 127.0.0.1:7000 --delay-ms 50 --jitter-ms 10 --loss 0.05 --seed 1
// It prints "relay: 127.0.0.1:PORT -> HOST:PORT" once it listens (PORT 0 takes
// any free port, the line says which) and what it did to the packets when it
// stops (Ctrl+C, SIGTERM or after --seconds).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/impairment.h"

namespace {

// Options become two sockets and two impaired queues, and a single-threaded poll loop in main
// moves datagrams between them. A datagram read from the front socket is pushed on the up queue
// and leaves through the back socket once due; answers take the down queue the other way. Both
// queues share one Impairment setting but have their own seeds. The loop sleeps until a packet is
// due, a socket is readable or a signal arrives, and the counts are printed after it ends.
constexpr const char* USAGE =
    "usage: brassmoth-relay --listen PORT --to ADDR:PORT [--delay-ms MS] [--jitter-ms MS] [--loss P]\n"
    "                       [--burst N] [--dup P] [--reorder P] [--reorder-ms MS] [--seed N] [--seconds S]\n"
    "  a UDP proxy on 127.0.0.1:PORT to ADDR:PORT (numeric IPv4); delays are one way, each direction;\n"
    "  --loss P: the chance a loss starts at a packet, --burst N: packets lost together (default 1);\n"
    "  --dup P: the chance a packet comes twice; --reorder P: the chance a packet is held back\n"
    "  --reorder-ms MS (default 40) so that later ones pass it; --seconds S: stop after S seconds\n";

// Holds the parsed command line. listen_port starts at -1 to mean "not given", because 0 is a
// valid request for any free port; an empty to_host marks a missing --to in the same way.
struct Options {
    int listen_port = -1;
    std::string to_host;
    int to_port = 0;
    bm::net::Impairment impairment;
    std::uint64_t seed = 1;
    double seconds = 0;
};

// The whole text has to be consumed, so "50ms" fails although from_chars would read the 50. Empty
// text fails too. Range checks are left to the caller.
template <class T>
bool parse_number(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Both bounds are inclusive. A "nan" that from_chars accepts is still refused, since its
// comparisons are false.
bool parse_probability(std::string_view text, double& value) {
    // from_chars for doubles is there in GCC 12's library.
    return parse_number(text, value) && value >= 0 && value <= 1;
}

// The message for what is wrong, or nothing when the options are good.
std::optional<std::string> parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // An empty string is the sign for help: main tells it apart from nullopt (go on) and from
        // a real message (an error). This test comes before the value check because help takes no
        // value.
        if (name == "--help" || name == "-h") return std::string{};
        if (i + 1 >= argc) return "missing a value after " + std::string(name);
        // Advances i past the value, so each turn of the loop uses up a name and value pair. A
        // repeated option overwrites the earlier one.
        const std::string_view value = argv[++i];
        bool ok = true;
        bm::net::Impairment& imp = options.impairment;
        if (name == "--listen") {
            ok = parse_number(value, options.listen_port) && options.listen_port >= 0 && options.listen_port <= 65535;
        } else if (name == "--to") {
            const std::size_t colon = value.rfind(':');
            ok = colon != std::string_view::npos && parse_number(value.substr(colon + 1), options.to_port) &&
                 options.to_port > 0 && options.to_port <= 65535;
            if (ok) options.to_host = std::string(value.substr(0, colon));
        } else if (name == "--delay-ms") {
            ok = parse_number(value, imp.delay_ms) && imp.delay_ms >= 0 && imp.delay_ms <= 10000;
        } else if (name == "--jitter-ms") {
            ok = parse_number(value, imp.jitter_ms) && imp.jitter_ms >= 0 && imp.jitter_ms <= 10000;
        } else if (name == "--reorder-ms") {
            ok = parse_number(value, imp.reorder_ms) && imp.reorder_ms >= 0 && imp.reorder_ms <= 10000;
        } else if (name == "--burst") {
            ok = parse_number(value, imp.burst) && imp.burst >= 1 && imp.burst <= 10000;
        } else if (name == "--loss") {
            ok = parse_probability(value, imp.loss);
        } else if (name == "--dup") {
            ok = parse_probability(value, imp.duplicate);
        } else if (name == "--reorder") {
            ok = parse_probability(value, imp.reorder);
        } else if (name == "--seed") {
            ok = parse_number(value, options.seed);
        } else if (name == "--seconds") {
            ok = parse_number(value, options.seconds) && options.seconds >= 0;
        } else {
            return "unknown option " + std::string(name);
        }
        if (!ok) return "bad value for " + std::string(name) + ": " + std::string(value);
    }
    if (options.listen_port < 0) return std::string("--listen is needed");
    if (options.to_host.empty()) return std::string("--to is needed");
    return std::nullopt;
}

// Uses the steady clock, so a change of the system time can't release packets early or hold them
// back. The values only mean something relative to each other.
std::uint64_t now_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A socket closed when it goes.
struct Socket {
    int fd = -1;
    explicit Socket(int fd_) : fd(fd_) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

void print_counts(const char* direction, const bm::net::ImpairmentCounts& c) {
    std::fprintf(stderr, "relay: %s %llu passed, %llu lost, %llu duplicated, %llu reordered\n", direction,
                 static_cast<unsigned long long>(c.passed), static_cast<unsigned long long>(c.lost),
                 static_cast<unsigned long long>(c.duplicated), static_cast<unsigned long long>(c.reordered));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto problem = parse_options(argc, argv, options)) {
        if (!problem->empty()) std::fprintf(stderr, "brassmoth-relay: %s\n", problem->c_str());
        // Help that was asked for goes to stdout with exit code 0; after a mistake the usage goes
        // to stderr with code 2. Socket failures further down return 1.
        std::fputs(USAGE, problem->empty() ? stdout : stderr);
        return problem->empty() ? 0 : 2;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(options.to_port));
    if (inet_pton(AF_INET, options.to_host.c_str(), &target.sin_addr) != 1) {
        std::fprintf(stderr, "brassmoth-relay: not a numeric IPv4 address: %s\n", options.to_host.c_str());
        return 2;
    }

    Socket front(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0));
    Socket back(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(options.listen_port));
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (front.fd < 0 || back.fd < 0 || bind(front.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "brassmoth-relay: cannot listen on 127.0.0.1:%d: %s\n", options.listen_port,
                     std::strerror(errno));
        return 1;
    }
    // On a UDP socket connect sends nothing: it fixes the peer, so plain send and recv work and
    // the kernel drops datagrams from any other address.
    if (connect(back.fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        std::fprintf(stderr, "brassmoth-relay: cannot reach %s:%d: %s\n", options.to_host.c_str(), options.to_port,
                     std::strerror(errno));
        return 1;
    }
    // Reads the bound address back, so that with --listen 0 the line printed below shows the port
    // the kernel picked.
    socklen_t length = sizeof local;
    getsockname(front.fd, reinterpret_cast<sockaddr*>(&local), &length);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The signals must be blocked before they are read through a descriptor; otherwise their
    // default action would end the process before the counts are printed.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    Socket stop(signalfd(-1, &signals, SFD_NONBLOCK));

    std::printf("relay: 127.0.0.1:%d -> %s:%d\n", ntohs(local.sin_port), options.to_host.c_str(), options.to_port);
    // Stdout is fully buffered when it is a pipe, so without the flush a program waiting for this
    // line would not see it.
    std::fflush(stdout);

    using Queue = bm::net::ImpairedQueue<std::vector<std::uint8_t>>;
    // Gives each direction its own seed: --seed 1 yields 3 and 4, --seed 2 yields 5 and 6, so
    // neighbouring seeds share none.
    Queue up(options.impairment, options.seed * 2 + 1);    // client -> target
    Queue down(options.impairment, options.seed * 2 + 2);  // target -> client
    std::optional<sockaddr_in> client;
    std::uint64_t strangers = 0;
    const std::uint64_t started = now_ms();
    // Zero stands for no deadline. With --seconds 1.5 it is started + 1500.
    const std::uint64_t deadline =
        options.seconds > 0 ? started + static_cast<std::uint64_t>(options.seconds * 1000) : 0;
    // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no datagram is cut short.
    std::array<std::uint8_t, 65536> buffer{};

    for (;;) {
        const std::uint64_t now = now_ms();
        if (deadline && now >= deadline) break;
        // The wait is at most 100 ms, which also bounds how late an idle relay notices its
        // deadline. A packet due at 130 when now is 100 shortens it to 30; an overdue one makes it
        // 0.
        int timeout = 100;
        for (const Queue* q : {&up, &down}) {
            if (const auto due = q->next_due())
                timeout = std::min<int>(timeout, due > now ? static_cast<int>(*due - now) : 0);
        }
        std::array<pollfd, 3> fds{{{front.fd, POLLIN, 0}, {back.fd, POLLIN, 0}, {stop.fd, POLLIN, 0}}};
        // An interrupted poll isn't fatal: revents were set to 0 above, so the pass goes on and
        // the non-blocking reads simply find what is there.
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[2].revents & POLLIN) break;
        // Read again because poll may have slept since now was taken. The same value stamps
        // arrivals and decides what is due for the whole pass.
        const std::uint64_t at = now_ms();
        for (;;) {
            sockaddr_in from{};
            socklen_t from_length = sizeof from;
            const ssize_t got =
                recvfrom(front.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_length);
            // Leaves the loop once the socket is drained. A result of 0 is a valid empty datagram
            // and is passed on, hence the test for less than 0.
            if (got < 0) break;
            // The first sender is kept for the whole run. Address and port must both match, so a
            // client that comes back from another port counts as a stranger.
            if (!client) client = from;
            if (from.sin_addr.s_addr != client->sin_addr.s_addr || from.sin_port != client->sin_port) {
                ++strangers;
                continue;
            }
            up.push(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got), at);
        }
        for (;;) {
            const ssize_t got = recv(back.fd, buffer.data(), buffer.size(), 0);
            if (got < 0) break;
            down.push(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got), at);
        }
        while (auto packet = up.pop_due(at)) send(back.fd, packet->data(), packet->size(), 0);
        // The front socket is not connected, so each answer names the client's address. Answers
        // that fall due before a client is known are taken off the queue and dropped.
        while (auto packet = down.pop_due(at)) {
            if (client)
                sendto(front.fd, packet->data(), packet->size(), 0, reinterpret_cast<const sockaddr*>(&*client),
                       sizeof *client);
        }
    }
    // Packets still held in the queues when the loop ends are not sent.
    print_counts("up", up.counts());
    print_counts("down", down.counts());
    if (strangers)
        std::fprintf(stderr, "relay: %llu packets from other addresses dropped\n",
                     static_cast<unsigned long long>(strangers));
    return 0;
}
