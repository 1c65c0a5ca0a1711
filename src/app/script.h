// The script language of brassmoth-headless, and of the game's recordings: one
// command a line. It lives with the game because the game writes recordings
// (app/recording.h) and replays them in its window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace bm {

struct ScriptCommand {
    enum class Kind {
        FrameMs, StartTick, StartTime, Hold, Release, Tap, Mouse, Frames, Wait, Until, Expect, Print, Shot,
        Pass,   // one pass; its flips advance the clock by `flips` milliseconds in turn
        Take,   // the next pass takes `message` ahead of any message the game has posted (or none)
        Debug,  // the training aids answer on every screen, as with the game's --debug
        Modern, // the game plays with the modern feel, as with --modern (before the first pass only)
        End,    // the last line of a recording: the file was written to its end
        OnlineMatch,  // a recording of an online match: from here the game runs in step as one does (seed in `number`)
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;               // the line as written, for messages
    long long number = 0;           // frame-ms, start-tick, start-time, frames, wait, within, pass
    int x = 0, y = 0;               // mouse, take mouse
    Message::Type message = Message::Type::Other;  // take
    bool take_none = false;         // take none: the next pass takes no message at all
    std::vector<long long> flips;   // pass: milliseconds for each flip (the last one for any further flips)
    std::vector<Key> keys;          // hold, release, tap
    std::vector<Key> second_keys;   // the same, the second player's (P2-Left, ...)
    std::vector<std::string> names; // print; until/expect: name, op, value
    std::string file;               // shot
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "LINE: message" when the script is unusable
};

// The longest flip of a pass a script or a recording gives: about 24.8 days.
inline constexpr long long MAX_PASS_MS = 2147483647;
// Most flips one pass lists.
inline constexpr std::size_t MAX_PASS_FLIPS = 64;
// How far a mouse position may lie off the screen either way.
inline constexpr long long MAX_MOUSE = 100000;

// The biggest script or recording the runner and the window read: about 30
// hours of play recorded. Past it a file is refused.
inline constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{64} << 20;

// Reads a script one command at a time, so a long recording is never held
// as commands: what it holds is the text.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text);
    // The next command into `command`; false at the end, or at a line that is
    // not usable (then error() says "LINE: message").
    bool next(ScriptCommand& command);
    const std::string& error() const { return error_; }

private:
    std::string_view rest_;
    int line_ = 0;
    bool passes_seen_ = false;
    bool online_match_seen_ = false;
    bool ended_ = false;
    std::string error_;
};

// What one script may take: 48 hours of game time and 12 million passes (the
// runner's work of most of an hour). A run past either ends as an unusable script.
inline constexpr std::uint64_t MAX_SCRIPT_MS = std::uint64_t{48} * 3600 * 1000;
inline constexpr long long MAX_SCRIPT_PASSES = 12000000;

// The first line of every recording; a file that starts otherwise is never overwritten.
inline constexpr std::string_view RECORDING_HEADER = "# brassmoth recording";

// What a whole script holds, read once without keeping its commands.
struct ScriptOutline {
    std::string error;                     // "LINE: message" when it is unusable
    std::optional<std::uint32_t> start_tick;
    bool modern = false;                   // it has a `modern` line: it plays with the modern feel
    bool recording = false;                // it starts with RECORDING_HEADER
    bool ended = false;                    // it has its end line
    // How much of the text to run: all of it, but for a recording cut inside
    // its last line (every line a recording writes ends with a line end),
    // which is left out.
    std::size_t length = 0;
};
// Reads the script through; `refuse` (when given) names what is wrong with a
// command the caller cannot run, or "".
ScriptOutline outline_script(std::string_view text,
                             const std::function<std::string(const ScriptCommand&)>& refuse = {});

// Reads a script file (or standard input for "-"), at most MAX_SCRIPT_BYTES;
// `regular_only` refuses anything but a plain file. On false *why says what
// is wrong, in words for a person.
bool read_script_file(const std::string& path, bool regular_only, std::string& text, std::string& why);

// The whole script at once (for short ones: tests, the fuzzer).
ParsedScript parse_script(const std::string& text);
// What is wrong with a shot's file name, or "": a shot goes into the folder
// for shots, so its name is relative, stays inside (no ..) and ends in .png.
std::string shot_name_problem(std::string_view name);
// A key by its name in a script, any case ("return" or "enter", "f1").
std::optional<Key> key_by_name(const std::string& name);
// The name a recording writes for a key ("Return", "F1").
std::string_view key_name(Key key);
// What names the second player's keys: "P2-" before the first player's name.
inline constexpr std::string_view SECOND_PLAYER_PREFIX = "P2-";

}  // namespace bm
