#include "app/online.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "game/game.h"
#include "game/screens.h"
#include "net/enet_transport.h"
#include "net/readout.h"

namespace bm {

namespace {

constexpr const char* ONLINE_PICTURE = "art\\online.bmp";
// The plate of the picture the lines are written on: a line every LINE_STEP
// pixels from LINES_TOP, each centred on the screen.
constexpr int LINES_TOP = 300;
constexpr int LINE_STEP = 40;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return text;
}

std::string host_and_port(const OnlineRequest& request) {
    return request.peer_host + ":" + std::to_string(request.port);
}

std::uint64_t now_ms(Game& game, const OnlinePlay& online) {
    return online.clock ? online.clock->tick_count() : game.platform->tick_count();
}

void set_phase(Game& game, OnlinePlay& online, OnlinePhase phase) {
    online.phase = phase;
    online.phase_tick = now(game);
}

void end_with(Game& game, OnlinePlay& online, std::vector<std::string> lines) {
    online.message = std::move(lines);
    set_phase(game, online, OnlinePhase::ended);
}

void draw_lines(Game& game, const std::vector<std::string>& lines) {
    TextCache* text = game.platform->text();
    int y = LINES_TOP;
    for (const std::string& line : lines) {
        const int width = text ? text_width(text, line) : 0;
        draw_text(game, (SCREEN_WIDTH - width) / 2, y, line, static_cast<int>(line.size()), TEXT_NORMAL);
        y += LINE_STEP;
    }
}

// Back to the title menu: its picture and its girls load on its next tick.
int to_title(Game& game, OnlinePlay& online) {
    stop_online(online);
    online.session.reset();
    online.phase = OnlinePhase::off;
    online.background_shown = false;
    release_background(game);
    TitleState& t = game.frontend.title;
    t.title_state = 0;
    t.menu_item = 0;
    t.menu_tick = now(game);
    return SCREEN_TITLE;
}

}  // namespace

std::vector<std::string> online_lines(const OnlinePlay& online) {
    if (online.phase == OnlinePhase::ended) return online.message;
    if (!online.session) return {};
    const net::NetSession& session = *online.session;
    const bool host = online.request.host;
    switch (session.state()) {
        case net::NetState::waiting:
            return {waiting_line(online.request)};
        case net::NetState::synchronizing:
            return {host ? "A PLAYER IS JOINING" : waiting_line(online.request)};
        case net::NetState::interrupted:
            return {"CONNECTION INTERRUPTED"};
        default: break;
    }
    std::vector<std::string> lines;
    lines.push_back(host ? "A PLAYER JOINED" : "JOINED " + upper(host_and_port(online.request)));
    lines.push_back("PING " + std::to_string(session.stats().ping_ms) + " MS");
    return lines;
}

std::string waiting_line(const OnlineRequest& request) {
    if (request.host) return "WAITING FOR A PLAYER ON PORT " + std::to_string(request.port);
    return "CONNECTING TO " + upper(host_and_port(request));
}

std::vector<std::string> ended_lines(const net::NetSession& session, const OnlineRequest& request) {
    const std::string same_data = "BOTH PLAYERS NEED THE SAME BUILD OF THE GAME";
    // A desync seen here is said with its tick, whoever stopped first.
    if (const std::optional<std::uint32_t> tick = session.stats().desync_tick)
        return {"THE GAMES WENT OUT OF STEP AT TICK " + std::to_string(*tick), "THE MATCH IS STOPPED"};
    switch (session.end_reason()) {
        case net::EndReason::data_mismatch:
            return {"THE OTHER GAME HAS DIFFERENT GAME DATA", same_data};
        case net::EndReason::version_mismatch:
            return {"THE OTHER GAME IS ANOTHER VERSION", same_data};
        case net::EndReason::peer_quit:
            switch (session.peer_quit_reason()) {
                case net::QuitReason::data_mismatch: return {"THE OTHER GAME HAS DIFFERENT GAME DATA", same_data};
                case net::QuitReason::version_mismatch: return {"THE OTHER GAME IS ANOTHER VERSION", same_data};
                case net::QuitReason::desync: return {"THE GAMES WENT OUT OF STEP", "THE MATCH IS STOPPED"};
                default: return {"THE OTHER PLAYER LEFT"};
            }
        case net::EndReason::timed_out:
            return {"CONNECTION LOST", "NOTHING CAME FROM THE OTHER GAME FOR 3 SECONDS"};
        case net::EndReason::connection_closed:
            if (!session.peer_hello() && !request.host)
                return {"NO GAME ANSWERED AT " + upper(host_and_port(request))};
            return {"THE CONNECTION CLOSED"};
        case net::EndReason::local_quit:
        case net::EndReason::none: break;
    }
    return {"THE SESSION ENDED"};
}

std::uint64_t game_data_checksum(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path base(dir.empty() ? "." : dir);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code type_error;
        if (it->is_regular_file(type_error)) names.push_back(fs::relative(it->path(), base, type_error).generic_string());
    }
    std::sort(names.begin(), names.end());
    XXH3_state_t* state = XXH3_createState();
    if (!state) return 0;
    XXH3_64bits_reset(state);
    std::vector<char> buffer(1 << 20);
    for (const std::string& name : names) {
        XXH3_64bits_update(state, name.c_str(), name.size() + 1);  // with its NUL: names never run together
        std::ifstream in(base / name, std::ios::binary);
        std::uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0) break;
            XXH3_64bits_update(state, buffer.data(), got);
            size += got;
        }
        std::array<unsigned char, 8> size_bytes{};
        for (std::size_t i = 0; i < size_bytes.size(); ++i) size_bytes[i] = static_cast<unsigned char>(size >> (8 * i));
        XXH3_64bits_update(state, size_bytes.data(), size_bytes.size());
    }
    const std::uint64_t checksum = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return checksum;
}

void start_online(Game& game, OnlinePlay& online) {
    online.message.clear();
    online.background_shown = false;
    online.escape_held = true;
    game.screen = SCREEN_ONLINE;
    set_phase(game, online, OnlinePhase::waiting);
    std::string why;
    std::unique_ptr<net::EnetTransport> transport;
    if (online.request.host) {
        transport = net::EnetTransport::listen(online.request.port, online.request.listen_host, why);
        if (transport) online.request.port = transport->port();  // port 0: the one the system gave
    } else {
        transport = net::EnetTransport::connect(online.request.peer_host, online.request.port, why);
    }
    if (!transport) {
        end_with(game, online,
                 {online.request.host ? "CANNOT WAIT ON PORT " + std::to_string(online.request.port)
                                      : "CANNOT CONNECT TO " + upper(host_and_port(online.request)),
                  upper(why)});
        return;
    }
    online.transport = std::move(transport);
    net::SessionConfig config;
    config.side = online.request.host ? net::Side::host : net::Side::join;
    config.input_delay = online.request.input_delay;
    config.data_checksum = online.data_checksum;
    online.session.emplace(config);
}

void stop_online(OnlinePlay& online) {
    if (online.session && online.transport) {
        const net::NetState state = online.session->state();
        if (state != net::NetState::disconnected && state != net::NetState::off)
            online.session->quit(*online.transport, net::QuitReason::player_left);
    }
    online.transport.reset();
}

int online_tick(Game& game, OnlinePlay& online) {
    if (game.frontend.title.title_state == -1) set_up_devices(game);
    if (!online.background_shown) {
        load_bitmap(game, ONLINE_PICTURE);
        online.background_shown = true;
    }
    const bool escape = key_down(game, Key::Escape);
    const bool escape_pressed = escape && !online.escape_held;
    online.escape_held = escape;

    if (online.phase != OnlinePhase::ended && online.session && online.transport) {
        net::NetSession& session = *online.session;
        session.idle(*online.transport, now_ms(game, online));
        session.take_events();
        // A desync stops the match on both sides: the other game is told, in
        // case it has not seen it itself.
        if (session.stats().desync_tick && session.state() != net::NetState::disconnected)
            session.quit(*online.transport, net::QuitReason::desync);
        if (session.state() == net::NetState::disconnected) {
            end_with(game, online, ended_lines(session, online.request));
        } else if (escape_pressed) {
            return to_title(game, online);
        } else if (session.state() == net::NetState::running && online.phase == OnlinePhase::waiting) {
            set_phase(game, online, OnlinePhase::connected);
        }
    }

    draw_background(game);
    draw_lines(game, online_lines(online));
    if (online.phase == OnlinePhase::ended) {
        const std::uint32_t shown = now(game) - online.phase_tick;
        const bool key = escape_pressed || key_down(game, Key::Return);
        if (shown >= ENDED_SHOW_MS || (key && shown >= ENDED_KEY_DELAY_MS)) return to_title(game, online);
    }
    return SCREEN_ONLINE;
}

}  // namespace bm
