/*
 * Plays a two-player match between two games over a network session, from the waiting screen back
 * to the title. Once connected, start_lockstep swaps the game's platform for a LockstepLayer, so
 * both games read the same clock, calendar and buttons. Outside the fight, lockstep_before_tick
 * lets a tick run when both inputs are known and lockstep_after_tick checksums it; inside,
 * rollback_fight_pass drives ticks through FightAdapter, which can save, load and rerun them. The
 * state passed between these steps is OnlinePlay, and layer->ticks carries the tick count into the
 * fight and out again. Confirmed ticks are recorded as text, which a replay runs without a
 * session.
 */
#include "app/online.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <cstdio>
#include <system_error>

#include "app/script.h"
#include "game/game.h"
#include "game/match_state.h"
#include "game/screens.h"
#include "platform/printable.h"
#include "net/enet_transport.h"
#include "net/readout.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr const char* ONLINE_PICTURE = "art\\online.bmp";
// The plate of the picture the lines are written on: a line every LINE_STEP
// pixels from LINES_TOP, each centred on the screen.
constexpr int LINES_TOP = 300;
constexpr int LINE_STEP = 40;
// How much of a picture file the data's checksum reads: its headers.
constexpr std::size_t PICTURE_HEADER_BYTES = 138;
// The clock and calendar of a game in step start here on both sides.
constexpr std::uint32_t LOCKSTEP_START_TICK = 100000;
constexpr std::int64_t LOCKSTEP_START_CALENDAR = 1000000000;

// Escape is left out even if its bit is among GAME_BUTTONS: it is this player's own way out of the
// session, so it is not sent to the other game or put in the recording.
bool is_game_button(Key key) { return (button_bit(key) & GAME_BUTTONS) != 0 && key != Key::Escape; }

// This side's own first-player keys now, as the buttons it sends.
net::Buttons local_buttons(Platform& platform) {
    // In step the callers pass the layer's below() platform. The layer itself would answer with
    // the buttons already agreed for the tick, not with the keys held now.
    net::Buttons buttons = 0;
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        if (is_game_button(key) && platform.key_down(key)) buttons |= static_cast<net::Buttons>(button_bit(key));
    }
    return buttons;
}

// The buttons of the second player's keys now (a replay's P2- keys).
net::Buttons second_player_buttons(Platform& platform) {
    net::Buttons buttons = 0;
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        if (is_game_button(key) && platform.second_player_key_down(key))
            buttons |= static_cast<net::Buttons>(button_bit(key));
    }
    return buttons;
}

// The milliseconds the clock in step moves on by with tick `k`.
std::uint32_t tick_ms(std::uint32_t k) {
    // A step is the difference of two rounded-down times, so the steps add up to the layer's clock
    // without drift. At 60 ticks a second the first three would be 16, 17 and 17 ms, 50 in all,
    // where a fixed 16 would lose 2 ms.
    const auto at = [](std::uint64_t t) { return static_cast<std::uint32_t>(t * 1000 / net::TICKS_PER_SECOND); };
    return at(std::uint64_t{k} + 1) - at(k);
}

// ---- The recording: the confirmed ticks, a pass each ----

void write_changes(std::ostream& out, net::Buttons was, net::Buttons now, std::string_view prefix) {
    // Only differences are written: a key down from tick 5 to tick 9 gives one hold line before
    // the pass of tick 5 and one release line before the pass of tick 10.
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        if (!is_game_button(key)) continue;
        const auto bit = static_cast<net::Buttons>(button_bit(key));
        if ((was & bit) == (now & bit)) continue;
        out << ((now & bit) ? "hold " : "release ") << prefix << key_name(key) << '\n';
    }
}

// The ticks run so far in step (the fight's included).
std::uint32_t ticks_run(const OnlinePlay& online) {
    // In the fight the layer's count will not do: FightAdapter::step sets it to the number of the
    // tick being run, which may be an old one run again.
    if (online.in_rollback) return online.rollback.current_tick();
    // Off the layer this gives recorded_ticks back, so record_confirmed finds nothing new. Whoever
    // leaves the layer must therefore record first.
    return online.layer ? online.layer->ticks : online.recorded_ticks;
}

// Writes every tick confirmed since the last call: both players' buttons and its pass.
void record_confirmed(OnlinePlay& online) {
    if (!online.record || online.record_finished || !online.session || !online.session->in_match()) return;
    const net::NetSession& session = *online.session;
    // A tick is confirmed once this game has run it and holds both players' inputs for it. With
    // 120 ticks run, 123 local inputs and 117 remote ones, ticks up to 116 are written; the later
    // ones ran on guesses that may still change.
    const std::uint32_t end = std::min({ticks_run(online), session.local_count(), session.remote_count()});
    std::ostream& out = *online.record;
    for (std::uint32_t k = online.recorded_ticks; k < end; ++k) {
        // The result is dereferenced unchecked, which holds because k is below both input counts.
        const auto [first, second] = *session.confirmed_inputs(k);
        write_changes(out, online.recorded_first, first, "");
        write_changes(out, online.recorded_second, second, SECOND_PLAYER_PREFIX);
        online.recorded_first = first;
        online.recorded_second = second;
        // The key changes stand before the pass, so that a replay has these keys down while it
        // runs this tick.
        out << "pass " << tick_ms(k) << '\n';
    }
    if (end > online.recorded_ticks) out.flush();
    // The count does not go back when end is the smaller, so no tick is written twice.
    online.recorded_ticks = std::max(online.recorded_ticks, end);
}

// The recording's last lines: why it ends there, the checks a replay must
// meet (the checksum of the last tick written, and the match's end when it
// was played to its end), and `end`.
void finish_record(OnlinePlay& online, const std::string& why) {
    // The first reason given is the one kept: stop_online calls this again after to_title, and
    // that second call ends here.
    if (!online.record || online.record_finished) return;
    // The ticks still waiting must go out first, as the checks below are about the last tick
    // written.
    record_confirmed(online);
    std::ostream& out = *online.record;
    out << "# " << why << '\n';
    if (online.session && online.recorded_ticks > 0) {
        // The session's checksums may lag behind the recorded ticks. With 120 ticks recorded and
        // 118 checksummed, the check written is for tick 117, the last one that has both.
        const std::uint32_t last = std::min(online.recorded_ticks, online.session->checksummed_count());
        if (last > 0) {
            out << "expect net.checksum." << last - 1 << " == "
                << net::checksum_text(*online.session->checksum_of(last - 1)) << '\n';
        }
    }
    // Set by match_over alone, so a session broken off in the middle writes no such checks.
    if (online.end_match_tick) {
        out << "expect online.match_tick == " << *online.end_match_tick << '\n';
        out << "expect online.match_checksum == " << net::checksum_text(online.end_match_checksum) << '\n';
    }
    out << "end\n";
    out.flush();
    online.record_finished = true;
}

// ---- The desync's dump ----

// Keeps the state after a tick whose checksum the games compare.
void keep_compared(OnlinePlay& online, std::uint32_t tick, int screen, std::uint32_t match_tick,
                   const MatchState& match) {
    if (tick % net::CHECKSUM_INTERVAL != 0) return;
    // The oldest state goes first, which bounds the memory, since an entry holds a whole
    // MatchState. Ticks are added in rising order, so the last entry is the newest; write_dump
    // relies on that.
    if (online.compared.size() >= COMPARED_STATES_KEPT) online.compared.erase(online.compared.begin());
    online.compared.push_back(ComparedState{tick, screen, match_tick, match});
}

std::string side_word(const OnlinePlay& online) { return online.request.host ? "host" : "join"; }

// On a desync, the state this side had at the tick found apart, once, in a
// file beside the recording (or in the dump folder): said on standard error.
void write_dump(OnlinePlay& online) {
    // A path in dump_written means the dump was made, so later calls do nothing.
    if (!online.dump_written.empty() || !online.session) return;
    const net::NetSession& session = *online.session;
    const std::optional<std::uint32_t> tick = session.stats().desync_tick;
    // The other game may find the desync first. Then this side has no tick of its own, only the
    // reason in the other's goodbye.
    const bool told = !tick && session.end_reason() == net::EndReason::peer_quit &&
                      session.peer_quit_reason() == net::QuitReason::desync;
    if (!tick && !told) return;
    const ComparedState* state = nullptr;
    // With a desync tick this picks the state kept for it, or none if it has been dropped. Without
    // one every entry matches, and the last, the newest, stays.
    for (const ComparedState& kept : online.compared)
        if (!tick || kept.tick == *tick) state = &kept;
    // A dump file named beforehand wins; otherwise a name is made in dump_dir from the side and
    // the local time. With neither set there is no dump.
    std::string path = online.dump_file;
    if (path.empty()) {
        if (online.dump_dir.empty()) return;
        char stamp[32] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
        std::error_code error;
        std::filesystem::create_directories(online.dump_dir, error);
        path = online.dump_dir + "/brassmoth-desync-" + side_word(online) + "-" + stamp + ".txt";
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# brassmoth desync dump: the " << (online.request.host ? "host" : "joiner") << "'s game\n";
    if (tick) {
        out << "# the two games' checksums differ at tick " << *tick << " in step; this is this game's state after it\n";
    } else {
        out << "# the other game found the two apart; this is this game's state after the newest tick compared\n";
    }
    out << "# send it with the other player's dump and both recordings\n";
    out << "side " << side_word(online) << '\n';
    if (tick) out << "desync_tick " << *tick << '\n';
    if (state) {
        // The session's checksum covers more than the match state, so it is written apart from the
        // match_checksum line that dump_state adds.
        if (const std::optional<std::uint64_t> sum = session.checksum_of(state->tick))
            out << "checksum " << net::checksum_text(*sum) << '\n';
        out << dump_state(*state);
    } else {
        out << "# the state of that tick was no longer kept\n";
    }
    out.flush();
    online.dump_written = path;
    std::fprintf(stderr, "brassmoth: the games went out of step%s; this game's state there is in %s\n",
                 tick ? (" at tick " + std::to_string(*tick)).c_str() : "", printable(path).c_str());
}

std::string upper(std::string text) {
    // Works on the letters a to z alone, whatever the locale: the bytes of other characters pass
    // unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return text;
}

std::string host_and_port(const OnlineRequest& request) {
    return request.peer_host + ":" + std::to_string(request.port);
}

std::uint64_t now_ms(Game& game, const OnlinePlay& online) {
    // A clock set in OnlinePlay comes first. Without one the time is that of game.platform, which
    // in step is the layer, whose count moves only as ticks run.
    return online.clock ? online.clock->tick_count() : game.platform->tick_count();
}

void set_phase(Game& game, OnlinePlay& online, OnlinePhase phase) {
    online.phase = phase;
    online.phase_tick = game.platform->tick_count();  // the platform's: the phase may begin as a match in step ends
}

void end_with(Game& game, OnlinePlay& online, std::vector<std::string> lines) {
    // The dump and the recording's end are written before the phase turns to ended; from then on
    // online_lines shows this message in place of the session's state.
    write_dump(online);
    // The recording takes its reason as one comment line, so the screen's lines are joined with
    // spaces.
    std::string why = "the session ended:";
    for (const std::string& line : lines) why += " " + line;
    finish_record(online, why);
    online.message = std::move(lines);
    set_phase(game, online, OnlinePhase::ended);
}

void draw_lines(Game& game, const std::vector<std::string>& lines) {
    TextCache* text = game.platform->text();
    int y = LINES_TOP;
    for (const std::string& line : lines) {
        // Without a text cache the width counts as 0, and x falls on the middle of the screen.
        const int width = text ? text_width(text, line) : 0;
        draw_text(game, (SCREEN_WIDTH - width) / 2, y, line, static_cast<int>(line.size()), TEXT_NORMAL);
        y += LINE_STEP;
    }
}

// Off the layer: the game runs on its own platform again, its clock from there.
void leave_lockstep(Game& game, OnlinePlay& online) {
    // Without a layer there is nothing to leave, so a second call does no harm to the clock or the
    // match tick.
    if (!online.layer) return;
    // The game's platform pointer is the layer itself, so it must be put back before the layer is
    // destroyed.
    game.platform = online.game_platform;
    online.layer.reset();
    // The clock jumps here from the time in step to the platform's own. All three values are set
    // alike, so the jump does not count as elapsed time.
    game.current_tick = game.platform->tick_count();
    game.previous_tick = game.current_tick;
    game.platform_tick = game.current_tick;
    game.match_clock = false;
    game.match_tick = 0;
}

// A session that ends in the middle of the versus screens: what they hold goes.
void release_match(Game& game) {
    release_actor(game.player_sprites, game.player);
    release_versus(game);
    release_scenery(game);
    release_background(game);
    VersusState& v = game.versus;
    // start_lockstep set two players, and the match may have gone on to a later round; neither may
    // stay behind for what is played after the session.
    v.players = 1;
    v.round_number = 1;
    // The pictures behind these flags may be gone by now, so the two select screens must not take
    // them as still loaded.
    v.fighter_select.fighter_select_loaded = 0;
    game.stage_select_loaded = 0;
}

// Both games go to the fighter select in two-player form, from the same state:
// the host's seed, the clock at the same tick.
int start_lockstep(Game& game, OnlinePlay& online, std::uint64_t seed) {
    // A replay comes here too and needs no session.
    if (online.session) online.session->begin_match(1);
    if (online.record && !online.record_finished) {
        *online.record << "online-match " << static_cast<std::uint32_t>(seed) << "  # the "
                       << (online.request.host ? "host" : "joiner") << "'s game; each pass is a tick in step, the host's keys the first player's, the "
                          "joiner's the P2- keys\n";
        online.record->flush();
    }
    // Buttons gathered before the match must not slip into its first input.
    online.pending_buttons = 0;
    // The real platform is kept before the swap: the layer reads from it, and leave_lockstep gives
    // it back to the game.
    online.game_platform = game.platform;
    online.layer = std::make_unique<LockstepLayer>(*game.platform);
    online.layer->start_tick = LOCKSTEP_START_TICK;
    online.layer->start_calendar = LOCKSTEP_START_CALENDAR;
    game.platform = online.layer.get();
    set_phase(game, online, OnlinePhase::playing);
    release_background(game);
    online.background_shown = false;
    // The seed is cut to its low 32 bits, the same part the online-match line carries, so a replay
    // starts its random numbers from the same state.
    game_srand(game, static_cast<std::uint32_t>(seed));
    // With no tick run the layer's clock reads LOCKSTEP_START_TICK. The checksum covers the
    // current and the previous tick, so a value left from either game's own clock would set the
    // two apart at once.
    game.current_tick = online.layer->tick_count();
    game.previous_tick = game.current_tick;
    game.platform_tick = game.current_tick;
    // Keys held on the online screen may differ between the two games, so the first tick in step
    // starts from an empty input.
    game.input = TickInput{};
    game.input.tick_ms = game.current_tick;
    game.match_tick = 0;
    game.match_clock = false;
    VersusState& v = game.versus;
    v.training = 0;
    v.players = 2;
    v.fighter_select.p2_join_latch = 1;  // the second player stays joined
    return SCREEN_FIGHTER_SELECT;
}

// Back to the title menu: its picture and its girls load on its next tick.
int to_title(Game& game, OnlinePlay& online, const std::string& why = "the player left the session") {
    // The order matters: the ticks are recorded while the layer can still count them, and this
    // reason is written before stop_online would write its own.
    record_confirmed(online);
    leave_lockstep(game, online);
    finish_record(online, why);
    stop_online(online);  // the session stays, for its numbers
    online.phase = OnlinePhase::off;
    online.background_shown = false;
    release_background(game);
    TitleState& t = game.frontend.title;
    t.title_state = 0;
    t.menu_item = 0;
    // Read after leave_lockstep, so the menu's time is the platform's and not the clock in step.
    t.menu_tick = now(game);
    return SCREEN_TITLE;
}

}  // namespace

std::vector<std::string> online_lines(const OnlinePlay& online) {
    // A message outlives the session's state: it is also what shows when no session could be
    // opened at all.
    if (online.phase == OnlinePhase::ended) return online.message;
    if (!online.session || online.phase == OnlinePhase::off) return {};
    const net::NetSession& session = *online.session;
    const bool host = online.request.host;
    switch (session.state()) {
        case net::NetState::waiting:
            return {waiting_line(online.request)};
        case net::NetState::synchronizing:
            // The joiner keeps its connecting line until the session runs; the host alone learns
            // here that someone has come.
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
    const std::string same_rules = "AND THE MODERN FEEL ON BOTH OR ON NEITHER";
    // A desync seen here is said with its tick, whoever stopped first.
    if (const std::optional<std::uint32_t> tick = session.stats().desync_tick)
        return {"THE GAMES WENT OUT OF STEP AT TICK " + std::to_string(*tick), "THE MATCH IS STOPPED"};
    switch (session.end_reason()) {
        case net::EndReason::data_mismatch:
            return {"THE OTHER GAME HAS DIFFERENT GAME DATA", same_data, same_rules};
        case net::EndReason::version_mismatch:
            return {"THE OTHER GAME IS ANOTHER VERSION", same_data};
        case net::EndReason::peer_quit:
            // The other game's goodbye carries its reason. For differing data or versions the
            // lines are those this side shows when it finds the difference itself, so both players
            // read the same.
            switch (session.peer_quit_reason()) {
                case net::QuitReason::data_mismatch:
                    return {"THE OTHER GAME HAS DIFFERENT GAME DATA", same_data, same_rules};
                case net::QuitReason::version_mismatch: return {"THE OTHER GAME IS ANOTHER VERSION", same_data};
                case net::QuitReason::desync: return {"THE GAMES WENT OUT OF STEP", "THE MATCH IS STOPPED"};
                default: return {"THE OTHER PLAYER LEFT"};
            }
        case net::EndReason::timed_out:
            return {"CONNECTION LOST", "NOTHING CAME FROM THE OTHER GAME FOR 3 SECONDS"};
        case net::EndReason::connection_closed:
            // A joiner that was never greeted most likely reached no game at all, so it is told
            // the address it tried instead of a lost connection.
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
    // The error_code forms do not throw on a file system error. The walk stops at the first one,
    // and the names found up to there are the ones counted.
    for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code type_error;
        // Names are relative to the data folder and use forward slashes, so where the game is
        // installed does not change the checksum.
        if (it->is_regular_file(type_error)) names.push_back(fs::relative(it->path(), base, type_error).generic_string());
    }
    // The order of a directory walk is not specified; without the sort the same files could give
    // two different sums.
    std::sort(names.begin(), names.end());
    XXH3_state_t* state = XXH3_createState();
    if (!state) return 0;
    XXH3_64bits_reset(state);
    // Files are hashed in pieces of up to 1 MiB. Where the pieces are cut does not matter to the
    // streaming hash.
    std::vector<char> buffer(1 << 20);
    for (const std::string& name : names) {
        XXH3_64bits_update(state, name.c_str(), name.size() + 1);  // with its NUL: names never run together
        std::ifstream in(base / name, std::ios::binary);
        // A picture counts by its size and its header (its dimensions and
        // format, which the frames and boxes are cut by), not pixel by pixel:
        // the pictures are nearly all of the data, and the rules never read a
        // pixel. Every other file counts whole.
        const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0;
        std::uint64_t size = 0;
        while (in) {
            // The last read of a file usually comes up short and fails the stream, but its bytes
            // are in the buffer: they are hashed from gcount before the loop looks at the stream
            // again.
            in.read(buffer.data(), static_cast<std::streamsize>(picture ? PICTURE_HEADER_BYTES : buffer.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0) break;
            XXH3_64bits_update(state, buffer.data(), got);
            size += got;
            if (picture) break;
        }
        // Only the header was read, so the size has to come from the file system.
        if (picture) {
            std::error_code size_error;
            size = std::filesystem::file_size(base / name, size_error);
        }
        // The size goes in low byte first, whatever the machine's byte order: 300 becomes 44, 1
        // and six zeros. It also marks where the file's bytes end and the next name begins.
        std::array<unsigned char, 8> size_bytes{};
        for (std::size_t i = 0; i < size_bytes.size(); ++i) size_bytes[i] = static_cast<unsigned char>(size >> (8 * i));
        XXH3_64bits_update(state, size_bytes.data(), size_bytes.size());
    }
    const std::uint64_t checksum = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return checksum;
}

std::uint32_t LockstepLayer::tick_count() {
    // The time comes from the number of ticks run, not from a real clock, so it stands still while
    // the game waits for the other player. At 60 ticks a second, 90 ticks would give start_tick +
    // 1500. The product is taken in 64 bits, as 32 would overflow past 4294967 ticks.
    return start_tick + static_cast<std::uint32_t>(std::uint64_t{ticks} * 1000 / net::TICKS_PER_SECOND);
}

std::int64_t LockstepLayer::calendar_time() { return start_calendar + ticks / net::TICKS_PER_SECOND; }

bool LockstepLayer::key_down(Key key) {
    // Game buttons come from the inputs agreed for this tick, even on the machine whose keys they
    // are; reading a key directly would act on one game alone.
    if (is_game_button(key)) return (first & button_bit(key)) != 0;
    // These keys are not sent to the other game, so in step they read as up. Escape is still seen
    // by escape_pressed_now, which asks the platform below.
    if (key == Key::Escape || key == Key::F5 || key == Key::F6) return false;
    return below().key_down(key);
}

bool LockstepLayer::second_player_key_down(Key key) {
    return is_game_button(key) && (second & button_bit(key)) != 0;
}

std::uint64_t lockstep_checksum(const Game& game) {
    const VersusState& v = game.versus;
    const FighterSelectState& s = v.fighter_select;
    // The values are copied into a struct of plain 4-byte fields, so the hash sees no pointers and
    // nothing else that may differ between two games in the same state. A field added here must
    // keep that form.
    struct Digest {
        std::int32_t screen, players, cursor, p2_cursor, p1_confirmed, p2_confirmed, stage_cursor, round;
        std::uint32_t random, current_tick, previous_tick, match_tick;
        float player_x, player_y, opponent_x, opponent_y;
        std::int32_t player_health, player_state, opponent_health, opponent_state;
    } d{};
    d.screen = game.screen;
    d.players = v.players;
    d.cursor = s.fighter_cursor;
    d.p2_cursor = s.p2_cursor;
    d.p1_confirmed = s.p1_confirmed;
    d.p2_confirmed = s.p2_confirmed;
    d.stage_cursor = v.stage_select.stage_cursor;
    d.round = v.round_number;
    d.random = game.random.state;
    d.current_tick = game.current_tick;
    d.previous_tick = game.previous_tick;
    d.match_tick = game.match_tick;
    // Positions are hashed by their bits: a difference in the last bit, or -0 against 0, already
    // counts as out of step.
    d.player_x = game.player.x;
    d.player_y = game.player.y;
    d.opponent_x = v.opponent.x;
    d.opponent_y = v.opponent.y;
    d.player_health = game.player.health;
    d.player_state = game.player.state;
    d.opponent_health = v.opponent.health;
    d.opponent_state = v.opponent.state;
    const std::uint64_t shell = XXH3_64bits(&d, sizeof d);  // every field is 4 bytes: no padding
    // In the fight, the whole match state counts.
    return game.screen == SCREEN_FIGHT ? shell ^ match_checksum(game) : shell;
}

namespace {

// A session that ended while the versus screens ran in step: said on the
// online screen (Escape: straight to the title).
void session_gone(Game& game, OnlinePlay& online, bool escape_pressed) {
    // A fight's confirmed ticks were recorded by rollback_fight_pass just before. The count now
    // comes from the layer again, and may be lower; record_confirmed does not go back behind what
    // it has written.
    online.in_rollback = false;
    record_confirmed(online);
    leave_lockstep(game, online);
    release_match(game);
    if (escape_pressed) {
        game.screen = to_title(game, online);
    } else {
        // The session is asked why it ended while it still holds its state and its reason.
        end_with(game, online, ended_lines(*online.session, online.request));
        game.screen = SCREEN_ONLINE;
    }
}

// The match was played to its end on both games: both go to the title
// menu, and the session ends without a word of its own.
void match_over(Game& game, OnlinePlay& online) {
    // Taken first, because leaving the layer sets match_tick back to 0.
    online.end_match_tick = game.match_tick;
    online.end_match_checksum = match_checksum(game);
    if (online.replaying) {
        leave_lockstep(game, online);
        online.phase = OnlinePhase::off;
    } else {
        // The goodbye must go out before to_title: its stop_online tells a session still open that
        // the player left.
        if (online.session && online.transport) online.session->quit(*online.transport, net::QuitReason::match_over);
        to_title(game, online, "the match was played to its end");
        return;
    }
    TitleState& t = game.frontend.title;
    t.title_state = 0;
    t.menu_item = 0;
    t.menu_tick = now(game);
}

// After the fight's last tick (both games' the same): in step again from there.
void leave_fight(Game& game, OnlinePlay& online, std::uint32_t ticks) {
    online.in_rollback = false;
    // The rollback's count goes back to the layer, so the tick after the fight gets the next
    // number on both games and the inputs stay lined up.
    online.layer->ticks = ticks;
    const int next = online.fight.next_screen;
    // Told before game.screen changes, as the call needs the old screen as well as the new one.
    game.platform->screen_changed(game.screen, next);
    game.screen = next;
    if (next == SCREEN_TITLE) match_over(game, online);
}

bool escape_pressed_now(OnlinePlay& online, Platform& own) {
    // Only the change from up to down counts. start_online sets escape_held, so an Escape still
    // held from the screen before does not end the session.
    const bool escape = own.key_down(Key::Escape);
    const bool pressed = escape && !online.escape_held;
    online.escape_held = escape;
    return pressed;
}

}  // namespace

bool lockstep_before_tick(Game& game, OnlinePlay& online) {
    Platform& own = online.layer->below();
    if (online.replaying) {
        // A replay's keys come from the script through the platform below and are final, so no
        // tick has to wait.
        online.layer->first = local_buttons(own);
        online.layer->second = second_player_buttons(own);
        return true;
    }
    net::NetSession& session = *online.session;
    net::Transport& transport = *online.transport;
    const std::uint64_t at = now_ms(game, online);
    session.update(transport, at);
    // Nothing here acts on an event: the start of a match matters on the online screen alone, and
    // the rest is read from the session's state.
    session.take_events();
    // The other game is told of the desync, unless the session is already over. The quit is then
    // handled by the check of the state below.
    if (session.stats().desync_tick && session.state() != net::NetState::disconnected)
        session.quit(transport, net::QuitReason::desync);
    const bool escape_pressed = escape_pressed_now(online, own);
    const std::uint32_t k = online.layer->ticks;
    // A peer that played the match to its end left its inputs up to there.
    const bool alone = session.peer_finished() && session.remote_count() > k && session.local_count() > k;
    if ((session.state() == net::NetState::disconnected && !alone) || escape_pressed) {
        session_gone(game, online, escape_pressed);
        return false;
    }
    if (session.state() != net::NetState::running && !alone) {
        session.send_inputs(transport, at);  // interrupted: the fight stays frozen
        return false;
    }
    // Buttons are gathered over the passes where no tick runs, so a short tap during a stall still
    // gets into the next input.
    online.pending_buttons |= local_buttons(own);
    // An input added now is for a tick input_delay ahead. With a delay of 2 at tick 10, a count of
    // 12 adds the input of tick 12; the count is then 13, and no more is added until tick 11. This
    // keeps a stall from piling up inputs.
    if (session.local_count() <= k + static_cast<std::uint32_t>(session.stats().input_delay)) {
        session.add_local_input(online.pending_buttons);
        online.pending_buttons = 0;
    }
    // Without both inputs the tick cannot run. This side's inputs are still sent on each such
    // pass, since the other game may be waiting for them in turn.
    if (session.remote_count() <= k || session.local_count() <= k) {
        session.note_stall();
        session.send_inputs(transport, at);
        return false;
    }
    const bool host = session.side() == net::Side::host;
    // The host is the first player on both machines. Giving the first place to the local player
    // would make the two games play different matches.
    online.layer->first = host ? session.local_input(k) : session.remote_input(k);
    online.layer->second = host ? session.remote_input(k) : session.local_input(k);
    return true;
}

void lockstep_after_tick(Game& game, OnlinePlay& online) {
    const std::uint32_t k = online.layer->ticks;
    // Altering the random state at the chosen tick makes this game's checksums differ from the
    // other's from here on, which sets off the desync path.
    if (!online.replaying && online.desync_after_tick == k) game.random.state ^= 0x5A5A;
    const std::uint64_t checksum = lockstep_checksum(game);
    // Counted up before the recording below, which takes layer->ticks as the number of ticks run
    // and would otherwise leave this one out.
    online.layer->ticks = k + 1;
    if (online.replaying) {
        online.replay_checksums.push_back(checksum);
    } else {
        net::NetSession& session = *online.session;
        // The state is kept at the tick's own number k, the one the session's checksum goes by, so
        // write_dump can find it.
        if (k % net::CHECKSUM_INTERVAL == 0) keep_compared(online, k, game.screen, game.match_tick, save_match(game));
        session.confirm_checksum(k, checksum);
        session.set_current_tick(k + 1);
        session.send_inputs(*online.transport, now_ms(game, online));
        record_confirmed(online);
    }
    // The match is over (or given up from the pause menu) on both games at this tick.
    if (game.screen == SCREEN_TITLE) match_over(game, online);
}

FightSnapshot FightAdapter::save() const {
    FightSnapshot snapshot;
    snapshot.match = save_match(*game);
    snapshot.match_tick = game->match_tick;
    // The art's release request and the next screen are part of the state: a tick that ended the
    // fight on a guessed input may be taken back, and the fight must then go on.
    snapshot.release_due = game->versus_art.release_due;
    snapshot.next_screen = next_screen;
    snapshot.tick = tick;
    return snapshot;
}

void FightAdapter::load(const FightSnapshot& snapshot) {
    // The clock and the input are not set here on their own, as step works them out again from the
    // tick number.
    load_match(*game, snapshot.match);
    game->match_tick = snapshot.match_tick;
    game->versus_art.release_due = snapshot.release_due;
    next_screen = snapshot.next_screen;
    tick = snapshot.tick;
}

void FightAdapter::step(net::Buttons first, net::Buttons second, std::vector<SoundId>& sounds) {
    Game& g = *game;
    LockstepLayer& layer = *online->layer;
    // Once the fight has named another screen its state stays as it is and only the count goes on,
    // until the end is confirmed or taken back by load.
    if (next_screen == SCREEN_FIGHT) {
        // The clock of the session's tick, the same on both games however the passes went.
        layer.ticks = tick;
        layer.first = first;
        layer.second = second;
        // The layer's count is moved to read the clock at two ticks and then put back. At 60 ticks
        // a second, tick 4 would read 100066 and the tick before it 100050.
        g.current_tick = layer.tick_count();
        layer.ticks = tick == 0 ? 0 : tick - 1;
        // The first tick of a match has no tick before it, so no time has passed.
        g.previous_tick = g.match_tick == 0 ? g.current_tick : layer.tick_count();
        layer.ticks = tick;
        // Read through the layer, so the input is made of the two players' buttons set above and
        // not of this machine's keys.
        g.input = read_tick_input(layer);
        g.input.tick_ms = g.current_tick;
        g.match_tick += 1;
        // Sounds are collected, not played: a tick run again would be heard twice. The caller
        // decides what to play, and the list is empty before and after, so no tick passes its
        // sounds on to another.
        g.sounds.clear();
        const int next = fight_step(g);
        if (online->desync_after_tick == tick) g.random.state ^= 0x5A5A;
        sounds.insert(sounds.end(), g.sounds.begin(), g.sounds.end());
        g.sounds.clear();
        next_screen = next;
    }
    ++tick;
}

std::uint64_t FightAdapter::checksum() const {
    // The next screen goes into the bits from 40 up, so two games leaving one match state for
    // different screens count as apart. A 3 flips bits 40 and 41. The cast through 32 unsigned
    // bits keeps a negative value from being sign-extended.
    return lockstep_checksum(*game) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(next_screen)) << 40);
}

namespace {

// Replaying: the fight's next tick on the keys of the script, as confirmed.
void replay_fight_pass(Game& game, OnlinePlay& online) {
    Platform& own = online.layer->below();
    FightAdapter& fight = online.fight;
    std::vector<SoundId> sounds;
    fight.step(local_buttons(own), second_player_buttons(own), sounds);
    // One entry is added per tick here and in lockstep_after_tick, so the index in the list is the
    // tick's number, as online_value expects.
    online.replay_checksums.push_back(fight.checksum());
    for (SoundId sound : sounds) {
        game.platform->stop_sound();
        game.platform->play_sound(sound_file(sound));
    }
    draw_view(game);
    // No replayed tick is taken back, so the art can go at once.
    release_due_art(game);
    if (fight.next_screen != SCREEN_FIGHT) leave_fight(game, online, fight.tick);
}

}  // namespace

bool rollback_fight_pass(Game& game, OnlinePlay& online) {
    FightAdapter& fight = online.fight;
    // On a fight's first pass the adapter and the rollback start from the layer's count.
    // leave_fight and session_gone clear the flag, so the next fight starts afresh.
    if (!online.in_rollback) {
        fight.game = &game;
        fight.online = &online;
        fight.next_screen = SCREEN_FIGHT;
        fight.tick = online.layer->ticks;
        online.rollback.begin(fight, online.layer->ticks);
        online.in_rollback = true;
    }
    game.match_clock = false;
    if (online.replaying) {
        replay_fight_pass(game, online);
        return true;
    }
    net::NetSession& session = *online.session;
    net::Transport& transport = *online.transport;
    Platform& own = online.layer->below();
    const std::uint64_t at = now_ms(game, online);
    const bool escape_pressed = escape_pressed_now(online, own);
    // The keys held now join those saved from passes in which no tick ran.
    const net::Buttons mine = online.pending_buttons | local_buttons(own);
    // The fight has named its next screen, but that end still has to be confirmed.
    const bool hold = fight.next_screen != SCREEN_FIGHT;
    // Taken before the rollback runs, so the loop below can tell which ticks got their checksum in
    // this pass.
    const std::uint32_t checksummed = session.checksummed_count();
    net::TickResult<SoundId> result = online.rollback.tick(fight, session, transport, mine, at, hold);
    // The buttons are used up only if a tick ran; otherwise they wait for the next pass.
    online.pending_buttons = result.outcome == net::TickOutcome::ran ? 0 : mine;
    // The states of the ticks confirmed now whose checksums the games compare.
    for (std::uint32_t tick = checksummed; tick < session.checksummed_count(); ++tick) {
        if (tick % net::CHECKSUM_INTERVAL != 0) continue;
        // By the time a tick is confirmed the game may be several ticks past it, so its state is
        // asked of the rollback and not read from the game.
        if (const std::optional<FightSnapshot> after = online.rollback.state_after(fight, tick))
            keep_compared(online, tick, SCREEN_FIGHT, after->match_tick, after->match);
    }
    record_confirmed(online);
    session.take_events();
    if (session.stats().desync_tick && session.state() != net::NetState::disconnected)
        session.quit(transport, net::QuitReason::desync);
    // Alone, only the ticks whose inputs are here can run: one that cannot is never coming.
    const bool alone = session.peer_finished() && result.outcome != net::TickOutcome::stalled;
    if ((session.state() == net::NetState::disconnected && !alone) || escape_pressed) {
        session_gone(game, online, escape_pressed);
        return false;
    }
    // stop_sound names no sound, so one call covers all those taken back. It comes first, or it
    // would cut off the new ones.
    if (!result.stop.empty()) game.platform->stop_sound();
    for (SoundId sound : result.play) {
        game.platform->stop_sound();
        game.platform->play_sound(sound_file(sound));
    }
    // The picture is drawn again after a correction too, even if no new tick ran.
    if (result.outcome == net::TickOutcome::ran || result.rolled_back > 0) draw_view(game);
    // Art goes only once no tick that asked for it can be taken back.
    const std::uint32_t current = online.rollback.current_tick();
    // All ticks run so far had the other player's real inputs. With 200 run and 198 remote inputs,
    // the last two still rest on guesses.
    const bool confirmed = session.remote_count() >= current;
    if (confirmed) release_due_art(game);
    // At the match's end, the other game must hold every input of this one up
    // to there before this one leaves: it may still need them to get there.
    const bool peer_has_all =
        fight.next_screen != SCREEN_TITLE || session.peer_ack() >= current || session.peer_finished();
    // An end reached on a guessed input may still be undone, so the screen waits for confirmation.
    // The wait for the other game applies to the title alone, since the session ends there; on
    // other screens inputs go on being sent.
    if (fight.next_screen != SCREEN_FIGHT && confirmed && peer_has_all) leave_fight(game, online, current);
    return true;
}

void lockstep_overlay(Game& game, const OnlinePlay& online) {
    if (online.phase != OnlinePhase::playing || !online.session) return;
    // A session that has ended needs no line here: session_gone moves the game to the online
    // screen.
    if (online.session->state() != net::NetState::interrupted) return;
    const std::string line = "CONNECTION INTERRUPTED";
    TextCache* text = game.platform->text();
    const int width = text ? text_width(text, line) : 0;
    draw_text(game, (SCREEN_WIDTH - width) / 2, 360, line, static_cast<int>(line.size()), TEXT_NORMAL);
}

void start_online(Game& game, OnlinePlay& online) {
    online.message.clear();
    online.background_shown = false;
    // An Escape or its hold from the screen before does not count until the key has been up once.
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
    // The ended phase shows the reason on the same screen, so the player returns to the title as
    // from any other ending.
    if (!transport) {
        end_with(game, online,
                 {online.request.host ? "CANNOT WAIT ON PORT " + std::to_string(online.request.port)
                                      : "CANNOT CONNECT TO " + upper(host_and_port(online.request)),
                  upper(why)});
        return;
    }
    online.transport = std::move(transport);
    if (online.record) {
        *online.record << RECORDING_HEADER
                       << ": replay it with brassmoth-headless FILE, or in the window with brassmoth --replay FILE\n"
                       << "# an online match as this game confirmed it: both players' buttons, tick by tick\n";
        if (game.options.modern) *online.record << "modern  # the feel this game played with\n";
        online.record->flush();
    }
    net::SessionConfig config;
    config.side = online.request.host ? net::Side::host : net::Side::join;
    config.input_delay = online.request.input_delay;
    // The hello's checksum covers the rules a match is played by as well as
    // the data: a game with the modern feel and one without refuse each other.
    config.data_checksum = online.data_checksum ^ (game.options.modern ? MODERN_RULES_MARK : 0);
    // This replaces the session of an earlier match, which to_title leaves in place for its
    // numbers.
    online.session.emplace(config);
}

void stop_online(OnlinePlay& online) {
    // For a game closed in the middle of a match; after to_title the recording is already finished
    // and both calls change nothing.
    record_confirmed(online);
    finish_record(online, "the game was closed");
    if (online.session && online.transport) {
        const net::NetState state = online.session->state();
        // A session already over has its reason, and a second goodbye would be wrong for it.
        if (state != net::NetState::disconnected && state != net::NetState::off)
            online.session->quit(*online.transport, net::QuitReason::player_left);
    }
    if (online.transport) {
        // The goodbye is taken over the next passes; the loop does not wait for it.
        online.closing.reset();
        online.transport->begin_close();
        // The transport moves out while the session stays, so a session may exist without a
        // transport; callers test for both before they send.
        online.closing = std::move(online.transport);
    }
}

void online_background(OnlinePlay& online) {
    // Needs calling on each pass until close_step reports the end; the transport is freed then.
    if (online.closing && online.closing->close_step()) online.closing.reset();
}

int online_tick(Game& game, OnlinePlay& online) {
    if (game.frontend.title.title_state == -1) set_up_devices(game);
    // The picture is loaded once per stay. Whatever releases the background for another screen
    // clears the flag, so it loads again on the next visit.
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
        // The seed is held until the session's state has been looked at: a desync, an end or
        // Escape in the same pass comes before a start.
        std::optional<std::uint64_t> start_seed;
        for (const net::NetEvent& event : session.take_events())
            if (event.kind == net::NetEventKind::match_start) start_seed = event.start.seed;
        // A desync stops the match on both sides: the other game is told, in
        // case it has not seen it itself.
        if (session.stats().desync_tick && session.state() != net::NetState::disconnected)
            session.quit(*online.transport, net::QuitReason::desync);
        if (session.state() == net::NetState::disconnected) {
            end_with(game, online, ended_lines(session, online.request));
        } else if (escape_pressed) {
            return to_title(game, online);
        } else if (session.state() == net::NetState::running && online.phase == OnlinePhase::waiting) {
            // Both sides pass through here. The joiner is then already connected at the test
            // below, so a start that came in this same pass is taken at once.
            set_phase(game, online, OnlinePhase::connected);
            if (online.request.host) {
                // The host starts both games in step, with a seed of its own.
                net::MatchStart start;
                start.seed = static_cast<std::uint32_t>(calendar_now(game)) ^ (now_ms(game, online) << 8);
                // The host does not wait for an answer: it starts now, and lockstep_before_tick
                // holds its ticks back until the joiner's inputs come.
                session.send_start(*online.transport, start);
                return start_lockstep(game, online, start.seed);
            }
        }
        if (start_seed && online.phase == OnlinePhase::connected && !online.request.host)
            return start_lockstep(game, online, *start_seed);
    }

    draw_background(game);
    draw_lines(game, online_lines(online));
    if (online.phase == OnlinePhase::ended) {
        // The unsigned difference stays right even if the tick count wraps around between the two
        // readings.
        const std::uint32_t shown = game.platform->tick_count() - online.phase_tick;
        const bool key = escape_pressed || key_down(game, Key::Return);
        // A key works only after a short delay, so one still held from the match does not dismiss
        // the message unread.
        if (shown >= ENDED_SHOW_MS || (key && shown >= ENDED_KEY_DELAY_MS)) return to_title(game, online);
    }
    return SCREEN_ONLINE;
}

}  // namespace bm

namespace bm {

void start_online_replay(Game& game, OnlinePlay& online, std::uint32_t seed) {
    // With this set, the tick and fight functions take their keys from the script and keep their
    // own checksums, so no session or transport is opened.
    online.replaying = true;
    // As the online screen's first tick has it.
    if (game.frontend.title.title_state == -1) set_up_devices(game);
    online.escape_held = false;
    game.screen = start_lockstep(game, online, seed);
}

std::optional<std::string> online_value(const OnlinePlay* online, const std::string& name) {
    constexpr std::string_view NET = "net.";
    constexpr std::string_view CHECKSUM = "net.checksum.";
    // Tested before the plain net. names, which share the start of this one. A replay has no
    // session to ask, so it answers from its own list.
    if (online && online->replaying && name.rfind(CHECKSUM, 0) == 0) {
        const std::string digits = name.substr(CHECKSUM.size());
        // At most nine digits, so the number is no more than 999999999 and std::stoul cannot
        // throw.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const std::size_t tick = std::stoul(digits);
        // A tick not yet run gives a word and not nullopt, which is left for names that are not
        // known.
        return tick < online->replay_checksums.size() ? net::checksum_text(online->replay_checksums[tick])
                                                      : std::string("unconfirmed");
    }
    if (name.rfind(NET, 0) == 0) {
        const net::NetSession* session = online && online->session ? &*online->session : nullptr;
        return net::net_value(session, std::string_view(name).substr(NET.size()));
    }
    if (name == "online.line") {
        const std::vector<std::string> lines = online ? online_lines(*online) : std::vector<std::string>{};
        return lines.empty() ? std::string() : lines.front();
    }
    const bool ended = online && online->end_match_tick;
    if (name == "online.match_tick") return ended ? std::to_string(*online->end_match_tick) : std::string("none");
    if (name == "online.match_checksum")
        return ended ? net::checksum_text(online->end_match_checksum) : std::string("none");
    return std::nullopt;
}

std::string dump_file_beside(const std::string& record_file) {
    std::error_code error;
    // The full path is fixed now, so a later change of the working folder does not move the dump
    // away from the recording.
    std::filesystem::path path = std::filesystem::absolute(record_file, error);
    if (error) path = record_file;
    std::string text = path.string();
    // The ending is replaced, not added to: match.bms gives match.desync.txt, while a name without
    // it is kept whole.
    if (text.size() > 4 && text.compare(text.size() - 4, 4, ".bms") == 0) text.resize(text.size() - 4);
    return text + ".desync.txt";
}

std::string dump_state(const ComparedState& state) {
    std::string text = "tick " + std::to_string(state.tick) + "\n";
    text += "screen " + std::to_string(state.screen) + "\n";
    text += "match_tick " + std::to_string(state.match_tick) + "\n";
    // This sum covers the match state alone, so two dumps can show whether the match differs or
    // just what lies around it, such as the screen or the clock.
    text += "match_checksum " + net::checksum_text(match_checksum(state.match)) + "\n";
    return text + list_match(state.match);
}

}  // namespace bm
