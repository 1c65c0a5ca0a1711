// Online play's command line, settings and screen: two games on the headless
// back end in one process, speaking ENet to each other over 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/command_line.h"
#include "app/online.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "game/game.h"
#include "game/screens.h"
#include "net/readout.h"
#include "platform/headless_platform.h"

namespace bm {
namespace {

CommandLine parse(std::vector<std::string> words) {
    words.insert(words.begin(), "brassmoth");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(words.size()), argv.data());
}

TEST(OnlineCommandLine, HostJoinAndInputDelay) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        bool host = false, join = false;
        int port = 0;
        std::string address = {};
        int delay = -1;
    };
    const Case cases[] = {
        {{"--host"}, true, true, false, 0, "", -1},
        {{"--host", "7001"}, true, true, false, 7001, "", -1},
        {{"--host=7002", "--windowed"}, true, true, false, 7002, "", -1},
        {{"--host", "--input-delay", "0"}, true, true, false, 0, "", 0},
        {{"--join", "example.org"}, true, false, true, 0, "example.org", -1},
        {{"--join=10.0.0.2:7005", "--input-delay=8"}, true, false, true, 0, "10.0.0.2:7005", 8},
        {{"--join"}, true, false, true, 0, "", -1},
        {{"--host", "0"}, false},
        {{"--host", "65536"}, false},
        {{"--host", "70x"}, false},
        {{"--join", ":7000"}, false},
        {{"--join", "host:"}, false},
        {{"--join", "host:99999"}, false},
        {{"--input-delay", "9"}, false},
        {{"--input-delay", "-1"}, false},
        {{"--input-delay", "two"}, false},
        {{"--input-delay"}, false},
        {{"--host", "--join", "a"}, false},
        {{"--join", "a", "--replay", "run.bms"}, false},
        {{"--host", "--record", "run.bms"}, true, true, false, 0, "", -1},
    };
    for (const Case& c : cases) {
        std::string written;
        for (const std::string& w : c.words) written += w + " ";
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.error.empty(), c.ok) << written << ": " << line.error;
        if (!c.ok || !line.error.empty()) continue;
        EXPECT_EQ(line.host, c.host) << written;
        EXPECT_EQ(line.join, c.join) << written;
        EXPECT_EQ(line.host_port, c.port) << written;
        EXPECT_EQ(line.join_address, c.address) << written;
        EXPECT_EQ(line.input_delay, c.delay) << written;
    }
    const std::string help = usage_text();
    EXPECT_NE(help.find("--host [PORT]"), std::string::npos);
    EXPECT_NE(help.find("(default 7000"), std::string::npos);
    EXPECT_NE(help.find("--input-delay N"), std::string::npos);
}

TEST(OnlineSettings, PortPeerAndInputDelayWithTheCommandLineOverThem) {
    std::vector<SettingsProblem> problems;
    const Settings s = parse_settings("[online]\nport = 7100\npeer = 192.168.1.20:7200\ninput_delay = 4\n", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.online_port, 7100);
    EXPECT_EQ(s.online_peer, "192.168.1.20:7200");
    EXPECT_EQ(s.input_delay, 4);

    problems.clear();
    const Settings bad = parse_settings("[online]\nport = 0\npeer = :5\ninput_delay = 9\n", problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[2].line, 4);
    EXPECT_EQ(bad.online_port, 7000);  // the usual values stay
    EXPECT_EQ(bad.input_delay, 2);
    EXPECT_TRUE(bad.online_peer.empty());

    // The written default settings read back without a problem.
    problems.clear();
    const Settings usual = parse_settings(default_settings_text(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(usual.online_port, 7000);

    OnlineRequest r = online_request(s, parse({"--host"}));
    EXPECT_TRUE(r.host && r.error.empty());
    EXPECT_EQ(r.port, 7100);
    EXPECT_EQ(r.input_delay, 4);
    r = online_request(s, parse({"--host", "7300", "--input-delay", "0"}));
    EXPECT_EQ(r.port, 7300);
    EXPECT_EQ(r.input_delay, 0);
    r = online_request(s, parse({"--join"}));
    EXPECT_EQ(r.peer_host, "192.168.1.20");
    EXPECT_EQ(r.port, 7200);
    r = online_request(s, parse({"--join", "other"}));
    EXPECT_EQ(r.peer_host, "other");
    EXPECT_EQ(r.port, 7000);
    r = online_request(Settings{}, parse({"--join"}));
    EXPECT_FALSE(r.error.empty());
}

TEST(OnlineData, TheChecksumTellsDataApart) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("online_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "art");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("Kazo_Hits.txt", "1 2 3\n");
    write("art/a.bmp", "pixels");
    const std::uint64_t first = game_data_checksum(dir.string());
    EXPECT_EQ(game_data_checksum(dir.string()), first);
    write("Kazo_Hits.txt", "1 2 4\n");
    const std::uint64_t changed = game_data_checksum(dir.string());
    EXPECT_NE(changed, first);
    // A picture counts by its size and header: another size is other data.
    write("art/a.bmp", "pixels and more");
    EXPECT_NE(game_data_checksum(dir.string()), changed);
    write("art/a.bmp", "pixels");
    EXPECT_EQ(game_data_checksum(dir.string()), changed);
    // The same bytes under another name are other data.
    std::filesystem::rename(dir / "art/a.bmp", dir / "art/b.bmp");
    EXPECT_NE(game_data_checksum(dir.string()), changed);
    std::filesystem::remove_all(dir);
}

// One game on the headless back end with online play, as the real game runs it.
struct Peer {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    FrozenClock clock{platform};
    TrainingAids aids;
    std::unique_ptr<Game> game = make_game(clock);
    OnlinePlay online;

    Peer(bool host, std::uint16_t port, std::uint64_t data = 1, bool modern = false) {
        aids.clock = &clock;
        game->options.modern = modern;
        online.request.host = host;
        online.request.join = !host;
        online.request.port = port;
        online.request.peer_host = "127.0.0.1";
        online.data_checksum = data;
        online.clock = &platform;
        start_online(*game, online);
    }
    ~Peer() { stop_online(online); }
    bool pass() { return run_pass(*game, &aids, nullptr, &online); }
    std::string line(std::size_t i = 0) const {
        const std::vector<std::string> lines = online_lines(online);
        return i < lines.size() ? lines[i] : std::string();
    }
};

// Passes both games (each when asked) until `done`, or fails after many.
bool pass_until(Peer& a, Peer* b, const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        a.pass();
        if (b) b->pass();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

TEST(OnlineScreen, WaitsConnectsAndTellsThePeerWhenOneGivesUp) {
    Peer host(true, 0);
    ASSERT_EQ(host.game->screen, SCREEN_ONLINE);
    ASSERT_NE(host.online.request.port, 0);
    host.pass();
    EXPECT_EQ(host.line(), "WAITING FOR A PLAYER ON PORT " + std::to_string(host.online.request.port));

    Peer join(false, host.online.request.port);
    EXPECT_EQ(join.line(), "CONNECTING TO 127.0.0.1:" + std::to_string(host.online.request.port));
    // Connected, both go to the fighter select in two-player form, in step.
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.game->screen == SCREEN_FIGHTER_SELECT && join.game->screen == SCREEN_FIGHTER_SELECT;
    }));
    EXPECT_EQ(host.online.phase, OnlinePhase::playing);
    EXPECT_EQ(join.online.phase, OnlinePhase::playing);
    EXPECT_EQ(host.game->versus.players, 2);
    EXPECT_EQ(join.game->versus.players, 2);
    // Each moves the cursor of their own fighter with their own first-player keys.
    host.platform.set_key(Key::Right, true);
    join.platform.set_key(Key::Left, true);
    ASSERT_TRUE(pass_until(host, &join, [&] {
        const auto& h = host.game->versus.fighter_select;
        const auto& j = join.game->versus.fighter_select;
        return h.fighter_cursor == 1 && j.fighter_cursor == 1 && h.p2_cursor == 0 && j.p2_cursor == 0;
    }));
    host.platform.set_key(Key::Right, false);
    join.platform.set_key(Key::Left, false);
    join.platform.set_key(Key::Right, true);
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.game->versus.fighter_select.p2_cursor > 0 && join.game->versus.fighter_select.p2_cursor > 0;
    }));
    join.platform.set_key(Key::Right, false);

    // F4 shows the readout over the screen, and switches it off again.
    host.platform.set_key(Key::F4, true);
    host.pass();
    host.platform.set_key(Key::F4, false);
    EXPECT_TRUE(host.aids.readout);
    ASSERT_EQ(host.aids.session, &*host.online.session);
    host.pass();

    // Escape gives up: the host goes to the title (the game goes on), the
    // joiner is told. The goodbye is taken over the host's next passes: the
    // one that gave up does not wait for it.
    host.platform.set_key(Key::Escape, true);
    host.pass();
    host.platform.set_key(Key::Escape, false);
    EXPECT_TRUE(host.online.closing);
    for (int i = 0; i < 500 && (join.online.phase != OnlinePhase::ended || host.online.closing); ++i) {
        join.pass();
        host.pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(host.online.closing);  // the joiner answered the goodbye
    EXPECT_EQ(host.game->screen, SCREEN_TITLE);
    EXPECT_FALSE(host.game->loop_ended);
    EXPECT_EQ(host.aids.session, nullptr);
    EXPECT_EQ(host.game->frontend.title.title_state, 1);  // the title menu loaded

    ASSERT_TRUE(pass_until(join, nullptr, [&] { return join.online.phase == OnlinePhase::ended; }));
    EXPECT_EQ(join.line(), "THE OTHER PLAYER LEFT");
    // The message stays up a while, then the title.
    ASSERT_TRUE(pass_until(join, nullptr, [&] { return join.game->screen == SCREEN_TITLE; }));
    EXPECT_GE(join.game->current_tick - join.online.phase_tick, ENDED_SHOW_MS - 100);
    EXPECT_FALSE(join.game->loop_ended);
}

TEST(OnlineScreen, DifferentGameDataIsRefusedOnBothSides) {
    Peer host(true, 0, 1);
    Peer join(false, host.online.request.port, 2);
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.online.phase == OnlinePhase::ended && join.online.phase == OnlinePhase::ended;
    }));
    EXPECT_EQ(host.line(), "THE OTHER GAME HAS DIFFERENT GAME DATA");
    EXPECT_EQ(join.line(), "THE OTHER GAME HAS DIFFERENT GAME DATA");
    EXPECT_EQ(join.line(1), "BOTH PLAYERS NEED THE SAME BUILD OF THE GAME");
}

TEST(OnlineScreen, AGameWithTheModernFeelAndOneWithoutRefuseEachOther) {
    Peer host(true, 0, 1, true);
    Peer join(false, host.online.request.port, 1, false);
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.online.phase == OnlinePhase::ended && join.online.phase == OnlinePhase::ended;
    }));
    EXPECT_EQ(join.line(2), "AND THE MODERN FEEL ON BOTH OR ON NEITHER");
    EXPECT_EQ(host.line(2), "AND THE MODERN FEEL ON BOTH OR ON NEITHER");
    // Both with it: they play.
    Peer modern_host(true, 0, 1, true);
    Peer modern_join(false, modern_host.online.request.port, 1, true);
    EXPECT_TRUE(pass_until(modern_host, &modern_join, [&] {
        return modern_host.online.phase == OnlinePhase::playing && modern_join.online.phase == OnlinePhase::playing;
    }));
}

TEST(OnlineScreen, ASilentPeerInterruptsAndThenEndsTheSession) {
    Peer host(true, 0);
    Peer join(false, host.online.request.port);
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.online.phase == OnlinePhase::playing && join.online.phase == OnlinePhase::playing;
    }));
    // The joiner stops: the host's clock (16 ms a pass) runs on alone.
    ASSERT_TRUE(pass_until(host, nullptr, [&] { return host.line() == "CONNECTION INTERRUPTED"; }));
    EXPECT_EQ(host.online.phase, OnlinePhase::playing);
    EXPECT_EQ(host.game->screen, SCREEN_FIGHTER_SELECT);  // frozen where it was
    ASSERT_TRUE(pass_until(host, nullptr, [&] { return host.online.phase == OnlinePhase::ended; }));
    EXPECT_EQ(host.line(), "CONNECTION LOST");
    // Enter goes on to the title once the message has been up a moment.
    host.platform.set_key(Key::Return, true);
    host.pass();
    EXPECT_EQ(host.game->screen, SCREEN_ONLINE);
    ASSERT_TRUE(pass_until(host, nullptr, [&] { return host.game->screen == SCREEN_TITLE; }));
    EXPECT_LT(host.game->current_tick - host.online.phase_tick, ENDED_SHOW_MS);
}

TEST(OnlineScreen, ADesyncStopsBothSidesNamingTheTick) {
    Peer host(true, 0);
    Peer join(false, host.online.request.port);
    // The joiner's game goes its own way after its tick 40; checksums are
    // compared every 30 ticks, so tick 60 is the first found apart.
    join.online.desync_after_tick = 40;
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.online.phase == OnlinePhase::ended && join.online.phase == OnlinePhase::ended;
    }));
    EXPECT_EQ(host.line(), "THE GAMES WENT OUT OF STEP AT TICK 60");
    EXPECT_EQ(host.line(1), "THE MATCH IS STOPPED");
    EXPECT_EQ(join.line(), "THE GAMES WENT OUT OF STEP AT TICK 60");
    EXPECT_EQ(host.game->screen, SCREEN_ONLINE);
    EXPECT_EQ(host.online.session->stats().desyncs, 1u);
}

// Holds `key` on one game while both pass, until `done`, then lets it go.
bool hold_until(Peer& presser, Key key, Peer& a, Peer& b, const std::function<bool()>& done) {
    presser.platform.set_key(key, true);
    const bool ok = pass_until(a, &b, done);
    presser.platform.set_key(key, false);
    return ok;
}

TEST(OnlineScreen, AMatchEndsOnBothWithoutAWordWhenOneIsBehind) {
    Peer host(true, 0);
    Peer join(false, host.online.request.port);
    const auto both = [&](int screen) {
        return [&, screen] { return host.game->screen == screen && join.game->screen == screen; };
    };
    ASSERT_TRUE(pass_until(host, &join, both(SCREEN_FIGHTER_SELECT)));
    host.platform.set_key(Key::Space, true);
    ASSERT_TRUE(hold_until(join, Key::Space, host, join, both(SCREEN_STAGE_SELECT)));
    host.platform.set_key(Key::Space, false);
    ASSERT_TRUE(hold_until(host, Key::Return, host, join, both(SCREEN_FIGHT)));
    ASSERT_TRUE(pass_until(host, &join, [&] {
        return host.game->versus.intro_pending == 0 && join.game->versus.intro_pending == 0;
    }));
    // The host gives the match up from the pause menu: it pauses, goes down to
    // the menu's quit and takes it, and the match is over at that tick on both.
    ASSERT_TRUE(hold_until(host, Key::Space, host, join, [&] { return host.game->versus.fighting == 0; }));
    ASSERT_TRUE(hold_until(host, Key::Down, host, join, [&] { return host.game->versus.menu_cursor.y == 327; }));
    for (int i = 0; i < 40; ++i) {  // past the menu's guard against a held key
        host.pass();
        join.pass();
    }
    // The joiner runs a few ticks ahead on its guess of the host's buttons;
    // then only the host passes, and takes the quit. It has the joiner's
    // buttons up to there, so it knows the match is over at once; the joiner
    // has not had the host's last buttons yet. The host waits for them to be
    // taken before it leaves (going at once, it left the joiner short).
    for (int i = 0; i < 6; ++i) join.pass();
    host.platform.set_key(Key::Space, true);
    for (int i = 0; i < 30 && host.online.fight.next_screen != SCREEN_TITLE; ++i) host.pass();
    host.platform.set_key(Key::Space, false);
    ASSERT_EQ(host.online.fight.next_screen, SCREEN_TITLE);
    ASSERT_GE(host.online.session->remote_count(), host.online.rollback.current_tick());  // the end is confirmed
    for (int i = 0; i < 40; ++i) host.pass();
    EXPECT_EQ(host.game->screen, SCREEN_FIGHT);
    ASSERT_TRUE(pass_until(host, &join, both(SCREEN_TITLE))) << join.line();
    for (Peer* peer : {&host, &join}) {
        EXPECT_NE(peer->online.phase, OnlinePhase::ended) << peer->line();
        EXPECT_TRUE(peer->online.message.empty());
        ASSERT_TRUE(peer->online.end_match_tick);
        EXPECT_EQ(peer->game->frontend.title.menu_item, 0);  // the title menu, not its splash screens
    }
    EXPECT_EQ(*host.online.end_match_tick, *join.online.end_match_tick);
    EXPECT_EQ(host.online.end_match_checksum, join.online.end_match_checksum);
}

TEST(OnlineScreen, APortInUseIsSaid) {
    Peer first(true, 0);
    Peer second(true, first.online.request.port);
    EXPECT_EQ(second.online.phase, OnlinePhase::ended);
    EXPECT_EQ(second.line(), "CANNOT WAIT ON PORT " + std::to_string(first.online.request.port));
    second.pass();
    EXPECT_EQ(second.game->screen, SCREEN_ONLINE);
}

}  // namespace
}  // namespace bm
