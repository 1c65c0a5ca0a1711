// The script language of brassmoth-headless: one command a line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bm {

struct ScriptCommand {
    enum class Kind { FrameMs, StartTick, StartTime, Hold, Release, Tap, Mouse, Frames, Wait, Until, Expect, Print, Shot };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;               // the line as written, for messages
    long long number = 0;           // frame-ms, start-tick, start-time, frames, wait, within
    int x = 0, y = 0;               // mouse
    std::vector<Key> keys;          // hold, release, tap
    std::vector<std::string> names; // print; until/expect: name, op, value
    std::string file;               // shot
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "LINE: message" when the script is unusable
};

ParsedScript parse_script(const std::string& text);
std::optional<Key> key_by_name(const std::string& name);

}  // namespace bm
