// The script language of brassmoth-headless, and of the game's recordings: one
// command a line. It lives with the game because the game writes recordings
// (app/recording.h) and replays them in its window.
#pragma once

#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bm {

struct ScriptCommand {
    enum class Kind {
        FrameMs, StartTick, StartTime, Hold, Release, Tap, Mouse, Frames, Wait, Until, Expect, Print, Shot,
        Pass,   // one pass; its flips advance the clock by `flips` milliseconds in turn
        Take,   // the next pass takes `message` ahead of any message the game has posted (or none)
        Debug,  // the training aids answer on every screen, as with the game's --debug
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

ParsedScript parse_script(const std::string& text);
// A key by its name in a script, any case ("return" or "enter", "f1").
std::optional<Key> key_by_name(const std::string& name);
// The name a recording writes for a key ("Return", "F1").
std::string_view key_name(Key key);

}  // namespace bm
