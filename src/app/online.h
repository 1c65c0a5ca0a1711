// Online play in the shell: the screen a game started with --host or --join
// opens on ("WAITING FOR A PLAYER ON PORT 7000", "CONNECTING TO HOST:PORT"),
// the session with the other game and its transport, and the words for why a
// session ended, each followed by the title menu. The session and the transport
// are devices beside the game record, like the window: nothing of them is in
// the game's state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "net/session.h"
#include "net/transport.h"

namespace bm {

struct Game;
class Platform;

enum class OnlinePhase : std::uint8_t {
    off,        // no online play
    waiting,    // hosting: no player yet; joining: connecting
    connected,  // both games speak to each other
    ended,      // the session is over: the screen says why, then the title
};

// How long the screen saying why a session ended stays up before the title
// (Enter or Escape go on at once), and how long a key held when it came is
// not taken as a press.
inline constexpr std::uint32_t ENDED_SHOW_MS = 6000;
inline constexpr std::uint32_t ENDED_KEY_DELAY_MS = 400;

struct OnlinePlay {
    OnlineRequest request;
    std::uint64_t data_checksum = 0;  // of the game data this side loaded
    // The real clock the session keeps its time by (the training aids' frozen
    // clock must not stop the line); the game's platform when not set.
    Platform* clock = nullptr;

    std::unique_ptr<net::Transport> transport;
    std::optional<net::NetSession> session;
    OnlinePhase phase = OnlinePhase::off;
    std::vector<std::string> message;  // ended: the lines saying why
    std::uint32_t phase_tick = 0;      // the game's clock when the phase began
    bool background_shown = false;     // the screen's picture is loaded
    bool escape_held = true;           // Escape was down on the last pass (the first one does not count)
};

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

// Opens the transport (listening, or connecting to the host) and the session,
// and puts the game on the online screen. A transport that cannot open ends
// the session at once, with the reason on the screen.
void start_online(Game& game, OnlinePlay& online);
// The online screen's tick: keeps the session going, draws what is going on,
// and returns the screen to run next (the title once the player gives up or
// the session has ended and been said).
int online_tick(Game& game, OnlinePlay& online);
// Says goodbye to the other game (when a session is on) and closes the transport.
void stop_online(OnlinePlay& online);

}  // namespace bm
