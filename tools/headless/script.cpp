#include "script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace bm {

namespace {

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool to_number(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

const char* const OPS[] = {"==", "!=", "<", "<=", ">", ">="};

}  // namespace

std::optional<Key> key_by_name(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, Key> names[] = {
        {"return", Key::Return}, {"enter", Key::Return}, {"space", Key::Space}, {"escape", Key::Escape},
        {"up", Key::Up},         {"down", Key::Down},    {"left", Key::Left},   {"right", Key::Right},
        {"a", Key::A},           {"s", Key::S},          {"d", Key::D},         {"q", Key::Q},
        {"g", Key::G},
    };
    for (const auto& [n, k] : names) {
        if (lower == n) return k;
    }
    return std::nullopt;
}

ParsedScript parse_script(const std::string& text) {
    ParsedScript script;
    std::istringstream in(text);
    std::string raw;
    int line_number = 0;
    bool passes_seen = false;
    auto fail = [&](const std::string& message) {
        script.error = std::to_string(line_number) + ": " + message;
        return script;
    };
    while (std::getline(in, raw)) {
        ++line_number;
        std::string line = raw;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = split_words(line);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = line_number;
        c.text = line.substr(line.find_first_not_of(" \t"));
        while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
        const std::string& verb = words[0];
        const std::size_t args = words.size() - 1;
        auto number_arg = [&](std::size_t i, long long low) -> bool {
            return i < words.size() && to_number(words[i], c.number) && c.number >= low;
        };
        if (verb == "frame-ms") {
            if (args != 1 || !number_arg(1, 0)) return fail("frame-ms needs one number of milliseconds");
            c.kind = ScriptCommand::Kind::FrameMs;
        } else if (verb == "start-tick") {
            if (args != 1 || !number_arg(1, 0) || c.number > 0xFFFFFFFFLL) return fail("start-tick needs one tick count");
            if (passes_seen) return fail("start-tick must come before the first pass");
            c.kind = ScriptCommand::Kind::StartTick;
        } else if (verb == "start-time") {
            if (args != 1 || !number_arg(1, 0)) return fail("start-time needs one number of seconds");
            c.kind = ScriptCommand::Kind::StartTime;
        } else if (verb == "hold" || verb == "release" || verb == "tap") {
            if (args == 0) return fail(verb + " needs at least one key");
            for (std::size_t i = 1; i < words.size(); ++i) {
                const auto key = key_by_name(words[i]);
                if (!key) return fail("unknown key '" + words[i] + "'");
                c.keys.push_back(*key);
            }
            c.kind = verb == "hold" ? ScriptCommand::Kind::Hold
                     : verb == "release" ? ScriptCommand::Kind::Release
                                         : ScriptCommand::Kind::Tap;
            if (verb == "tap") passes_seen = true;
        } else if (verb == "mouse") {
            long long x = 0, y = 0;
            if (args != 2 || !to_number(words[1], x) || !to_number(words[2], y) || x < -100000 || x > 100000 ||
                y < -100000 || y > 100000)
                return fail("mouse needs two numbers X Y");
            c.kind = ScriptCommand::Kind::Mouse;
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
        } else if (verb == "frames") {
            if (args != 1 || !number_arg(1, 0)) return fail("frames needs one count");
            c.kind = ScriptCommand::Kind::Frames;
            passes_seen = true;
        } else if (verb == "wait") {
            if (args != 1 || !number_arg(1, 0)) return fail("wait needs one number of milliseconds");
            c.kind = ScriptCommand::Kind::Wait;
            passes_seen = true;
        } else if (verb == "until" || verb == "expect") {
            const bool until = verb == "until";
            const bool with_within = until && args == 5 && words[4] == "within";
            if (!(args == 3 || with_within)) {
                return fail(verb + " needs NAME OP VALUE" + std::string(until ? " [within MS]" : ""));
            }
            if (std::find(std::begin(OPS), std::end(OPS), words[2]) == std::end(OPS)) {
                return fail("unknown operator '" + words[2] + "'");
            }
            c.names = {words[1], words[2], words[3]};
            c.number = 60000;
            if (with_within && !number_arg(5, 0)) return fail("within needs a number of milliseconds");
            c.kind = until ? ScriptCommand::Kind::Until : ScriptCommand::Kind::Expect;
            if (until) passes_seen = true;
        } else if (verb == "print") {
            if (args == 0) return fail("print needs at least one name");
            c.kind = ScriptCommand::Kind::Print;
            c.names.assign(words.begin() + 1, words.end());
        } else if (verb == "shot") {
            if (args != 1) return fail("shot needs one file name");
            c.kind = ScriptCommand::Kind::Shot;
            c.file = words[1];
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace bm
