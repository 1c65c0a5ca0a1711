// Online play in the shell: the screen a game started with --host or --join
// opens on ("WAITING FOR A PLAYER ON PORT 7000", "CONNECTING TO HOST:PORT"),
// the session with the other game and its transport, and the words for why a
// session ended, each followed by the title menu. The session and the transport
// are devices beside the game record, like the window: nothing of them is in
// the game's state.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "app/platform_layer.h"
#include "app/settings.h"
#include "game/game.h"
#include "game/match_state.h"
#include "net/rollback.h"
#include "net/session.h"
#include "net/transport.h"

namespace bm {

struct Game;
class Platform;

enum class OnlinePhase : std::uint8_t {
    off,        // no online play
    waiting,    // hosting: no player yet; joining: connecting
    connected,  // both games speak to each other
    playing,    // the versus screens, run in step on both games
    ended,      // the session is over: the screen says why, then the title
};

// How long the screen saying why a session ended stays up before the title
// (Enter or Escape go on at once), and how long a key held when it came is
// not taken as a press.
inline constexpr std::uint32_t ENDED_SHOW_MS = 6000;
inline constexpr std::uint32_t ENDED_KEY_DELAY_MS = 400;

// What the game sees while the two games play in step: tick by tick, the
// host's buttons as the first player's keys and the joiner's as the second's,
// and a clock and a calendar that move on by a 60th of a second with each tick
// (a loading flip moves nothing). Escape is neither player's: each game gives
// up on its own. The keys no screen reads (the aids') come from below, but for
// freezing and stepping, which would stop one game only.
class LockstepLayer final : public PlatformLayer {
public:
    using PlatformLayer::PlatformLayer;

    std::uint32_t tick_count() override;
    std::int64_t calendar_time() override;
    bool key_down(Key key) override;
    bool second_player_key_down(Key key) override;

    std::uint32_t ticks = 0;  // the ticks run in step so far
    std::uint32_t start_tick = 0;
    std::int64_t start_calendar = 0;
    net::Buttons first = 0;   // this tick's buttons of the host
    net::Buttons second = 0;  // and of the joiner
};

struct OnlinePlay;

// The fight as the rollback runs it: one tick of the rules on given buttons,
// nothing drawn to the screen, nothing played; its state saved and restored
// whole. A tick that ends the fight (the round or the match is over) is kept,
// and the ticks after it run nothing until it is confirmed.
struct FightSnapshot {
    MatchState match;
    std::uint32_t match_tick = 0;
    std::uint8_t release_due = 0;
    int next_screen = 0;    // the screen the fight asked for; the fight's own while it goes on
    std::uint32_t tick = 0;  // the session's tick the next step runs
};
struct FightAdapter {
    using Snapshot = FightSnapshot;
    using Sound = SoundId;
    Game* game = nullptr;
    OnlinePlay* online = nullptr;
    int next_screen = 0;
    std::uint32_t tick = 0;  // the session's tick the next step runs

    Snapshot save() const;
    void load(const Snapshot& snapshot);
    void step(net::Buttons first, net::Buttons second, std::vector<Sound>& sounds);
    std::uint64_t checksum() const;
    bool over() const { return next_screen != SCREEN_FIGHT; }
};

// The state after a tick whose checksum the two games compare, kept until
// the comparison is past: a desync's dump is written from it.
struct ComparedState {
    std::uint32_t tick = 0;
    int screen = 0;
    std::uint32_t match_tick = 0;
    MatchState match;
};
inline constexpr std::size_t COMPARED_STATES_KEPT = 8;

struct OnlinePlay {
    OnlineRequest request;
    std::uint64_t data_checksum = 0;  // of the game data this side loaded
    // The real clock the session keeps its time by (the training aids' frozen
    // clock must not stop the line); the game's platform when not set.
    Platform* clock = nullptr;

    // Every pass, whatever the screen: a closing transport takes the other
// game's answer to its goodbye, never waiting for it.
void online_background(OnlinePlay& online);

// Replaying a recording of an online match: no session and no line; each
    // pass is one tick in step on the keys the script holds (the host's as
    // the first player's, the joiner's as the second player's).
    bool replaying = false;
    std::vector<std::uint64_t> replay_checksums;  // after each tick, as net.checksum.N reads them

    // The recording of the session, when one is made: the match's ticks as
    // they are confirmed, with both players' buttons (never a guess).
    std::ostream* record = nullptr;
    std::uint32_t recorded_ticks = 0;
    net::Buttons recorded_first = 0;
    net::Buttons recorded_second = 0;
    bool record_finished = false;
    // A desync's dump: this file when set (beside the recording), else a
    // file named by the time in dump_dir.
    std::string dump_file;
    std::string dump_dir;
    std::string dump_written;  // the file written, once one was
    std::vector<ComparedState> compared;

    // The match's last tick, once it was played to its end: its match_tick
    // and match_checksum (online.match_tick, online.match_checksum).
    std::optional<std::uint32_t> end_match_tick;
    std::uint64_t end_match_checksum = 0;

    std::unique_ptr<net::Transport> transport;
    // A transport saying its goodbye, off the loop's way (online_background).
    std::unique_ptr<net::Transport> closing;
    std::optional<net::NetSession> session;
    OnlinePhase phase = OnlinePhase::off;
    std::vector<std::string> message;  // ended: the lines saying why
    std::uint32_t phase_tick = 0;      // the game's clock when the phase began
    bool background_shown = false;     // the screen's picture is loaded
    bool escape_held = true;           // Escape was down on the last pass (the first one does not count)

    // Tests only: after this tick in step, this side's random generator is
    // knocked off its course, so the two games go apart.
    std::optional<std::uint32_t> desync_after_tick;

    // Playing: the layer the game runs on, and the platform it ran on before.
    std::unique_ptr<LockstepLayer> layer;
    Platform* game_platform = nullptr;
    // The buttons held on the passes since this side's last input was taken:
    // a press while the game waits for the other is not lost.
    net::Buttons pending_buttons = 0;
    // The fight runs ahead on a guess of the other game's buttons and rolls back.
    FightAdapter fight;
    net::Rollback<FightAdapter> rollback;
    bool in_rollback = false;
};

// Playing, before a pass's tick: takes what came, sends this side's buttons,
// and says whether the next tick in step can run now (false: the pass waits,
// draws nothing new and moves no clock). Ends the session (the online screen
// says why) when it has ended, and gives up on Escape (the title).
bool lockstep_before_tick(Game& game, OnlinePlay& online);
// After a tick that ran: its checksum to the session, the clock a tick on,
// and the end of playing in step when the match is over (the title).
void lockstep_after_tick(Game& game, OnlinePlay& online);
// Playing, a pass in the fight: the fight's next tick on this side's buttons
// and a guess of the other's, rolled back and run again when the guess was
// wrong, then drawn; back in step with the other game once the tick that ends
// the fight is confirmed on both. False when the session ended (nothing ran).
bool rollback_fight_pass(Game& game, OnlinePlay& online);
// Over the frame while playing: "CONNECTION INTERRUPTED" while the line is.
void lockstep_overlay(Game& game, const OnlinePlay& online);
// A checksum of what the two games must agree on after each tick in step: the
// screen, the cursors, the clock, the random generator and the fighters, and
// in the fight the whole match state (match_checksum).
std::uint64_t lockstep_checksum(const Game& game);

// The line of the waiting screen: "WAITING FOR A PLAYER ON PORT 7000" or
// "CONNECTING TO HOST:PORT".
std::string waiting_line(const OnlineRequest& request);
// The lines the online screen shows now: what it waits for, that the other
// player is there (and the ping), "CONNECTION INTERRUPTED", or why the session ended.
std::vector<std::string> online_lines(const OnlinePlay& online);
// The lines saying why a session ended.
std::vector<std::string> ended_lines(const net::NetSession& session, const OnlineRequest& request);

// A checksum of the game data in `dir` (every file under it, by name, size and
// bytes, in the order of their names): two games with different data would
// play different fights, so they do not play each other.
std::uint64_t game_data_checksum(const std::string& dir);
// Mixed into the checksum a hello carries when the game plays the modern feel,
// so that the two sides of a session play by the same rules.
inline constexpr std::uint64_t MODERN_RULES_MARK = 0x6d6f6465726e2131ULL;

// Opens the transport (listening, or connecting to the host) and the session,
// and puts the game on the online screen. A transport that cannot open ends
// the session at once, with the reason on the screen.
void start_online(Game& game, OnlinePlay& online);
// The online screen's tick: keeps the session going, draws what is going on,
// and returns the screen to run next (the title once the player gives up or
// the session has ended and been said).
int online_tick(Game& game, OnlinePlay& online);
// Says goodbye to the other game (when a session is on) and closes the
// transport; a recording being made is finished.
void stop_online(OnlinePlay& online);

// Every pass, whatever the screen: a closing transport takes the other
// game's answer to its goodbye, never waiting for it.
void online_background(OnlinePlay& online);

// Replaying a recording of an online match (its `online-match SEED` line):
// the game goes where an online match starts, the fighter select in
// two-player form in step, with the host's seed.
void start_online_replay(Game& game, OnlinePlay& online, std::uint32_t seed);

// The values of the runner's names of online play: net.NAME (the session's;
// net.checksum.N also while replaying), online.line, online.match_tick and
// online.match_checksum ("none" before a match was played to its end).
// Nothing for any other name.
std::optional<std::string> online_value(const OnlinePlay* online, const std::string& name);

// Where a desync's dump goes when the session is recorded into `record_file`:
// beside it, as an absolute path ("bug.bms" gives "/.../bug.desync.txt").
std::string dump_file_beside(const std::string& record_file);

// A text dump of a state, a value a line ("NAME VALUE"), for a bug report.
std::string dump_state(const ComparedState& state);

}  // namespace bm
