/*
 * Turns the text of a headless script or a recording into checked commands, one line at a time.
 * ScriptReader::next cuts a line off the text, splits it into words and checks its verb, numbers,
 * keys and names, so what it hands out is already in range. The first bad line ends the reading
 * for good and leaves a message that begins with its line number. outline_script runs a text
 * through the reader for its main facts, while parse_script gathers the commands into a list.
 * read_script_file fetches such a text from a path or standard input under a size limit.
 */
#include "app/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/data_file.h"

namespace bm {

namespace {

// Runs of blanks count as one gap and leading or trailing ones vanish, so an empty or blank line
// gives no words at all.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The operators are checked when the script is read, so a mistyped one stops the reading instead
// of reaching a comparison.
const char* const OPS[] = {"==", "!=", "<", "<=", ">", ">="};

// What the script's numbers may be. The bounds keep every sum the runner and
// the game's clocks make with them far from overflowing.
constexpr long long MAX_FRAME_MS = 60000;             // one pass of a minute
// outline_script narrows a start tick to 32 bits, which loses nothing because of this bound.
constexpr long long MAX_START_TICK = 0xFFFFFFFFLL;    // a 32-bit tick counter
constexpr long long MAX_START_TIME = 1000000000000;   // about 31700 years, in seconds
// Still fits a 32-bit signed int, unlike the duration limit below, which needs 64 bits.
constexpr long long MAX_PASSES = 1000000000;          // passes
constexpr long long MAX_DURATION_MS = 10000000000LL;  // about 115 days, for wait and within

// Two kinds of failure, because the messages differ: Missing gets the command's usage line,
// OutOfRange gets the range that would be accepted.
enum class Number { Ok, Missing, OutOfRange };

// A whole number within [low, high]. Anything that is not one is Missing; a
// number outside the range (or too large to read) is OutOfRange.
Number read_number(const std::string& text, long long low, long long high, long long& out) {
    // std::from_chars takes no leading blanks and no plus sign, so `+5` is Missing. `out` is
    // written only on Ok.
    const char* begin = text.data();
    const char* end = begin + text.size();
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // This test comes before the overflow test because from_chars stops at the first character
    // that is not a digit: `12x` leaves the pointer short of the end and is Missing, while twenty
    // nines are consumed whole and fall through to OutOfRange. An empty text has begin equal to
    // end, so it needs its own check.
    if (ptr != end || text.empty()) return Number::Missing;
    if (ec == std::errc::result_out_of_range) return Number::OutOfRange;
    if (ec != std::errc()) return Number::Missing;
    if (value < low || value > high) return Number::OutOfRange;
    out = value;
    return Number::Ok;
}

// A word of the script as a message quotes it: a long one is cut.
std::string quoted_word(const std::string& word) {
    // A word of 61 characters comes out as its first 60 and three dots. A broken script can hold
    // one enormous word, and this keeps the message to a readable line.
    constexpr std::size_t MOST = 60;
    return word.size() <= MOST ? word : word.substr(0, MOST) + "...";
}

// With verb `pass`, text `-1` and a low of 0, the message starts `pass -1 is out of range: it
// takes 0 to`.
std::string out_of_range(const std::string& verb, const std::string& text, long long low, long long high,
                         const std::string& unit) {
    return verb + " " + quoted_word(text) + " is out of range: it takes " + std::to_string(low) + " to " + std::to_string(high) +
           " " + unit;
}

}  // namespace

namespace {

// One row serves both directions: key_by_name reads it from name to key, key_name from key to
// name.
struct KeyName {
    const char* name;
    Key key;
};
// Every key by the name a recording writes, in the order of the Key enum.
constexpr KeyName KEY_NAMES[] = {
    {"Return", Key::Return}, {"Space", Key::Space}, {"Escape", Key::Escape}, {"Up", Key::Up},
    {"Down", Key::Down},     {"Left", Key::Left},   {"Right", Key::Right},   {"A", Key::A},
    {"S", Key::S},           {"D", Key::D},         {"Q", Key::Q},           {"G", Key::G},
    {"F1", Key::F1},         {"F2", Key::F2},       {"F3", Key::F3},         {"F5", Key::F5},
    {"F6", Key::F6},         {"F4", Key::F4},
};
// A key added to the enum without a row here stops the build. Only the number of rows is compared,
// so a key listed twice in place of another would pass.
static_assert(std::size(KEY_NAMES) == static_cast<std::size_t>(Key::Count), "every key has a name");

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

// Case does not matter, so `return`, `RETURN` and `Enter` all give Key::Return. The alias is
// tested apart from the table, so that key_name has a single name to write for that key.
std::optional<Key> key_by_name(const std::string& name) {
    const std::string lower = lower_case(name);
    if (lower == "enter") return Key::Return;
    for (const KeyName& k : KEY_NAMES) {
        if (lower == lower_case(k.name)) return k.key;
    }
    return std::nullopt;
}

// A value without a row, such as Key::Count, gives `?`, which key_by_name does not accept back.
std::string_view key_name(Key key) {
    for (const KeyName& k : KEY_NAMES) {
        if (k.key == key) return k.name;
    }
    return "?";
}

// The reader keeps only a view of the text, so the caller's string must outlive it.
ScriptReader::ScriptReader(std::string_view text) : rest_(text) {}

// Returns false both at the end of the text and on a bad line; error() is empty only in the first
// case. `command` is assigned only on success. After an error every further call returns false at
// once, so the first message is kept.
bool ScriptReader::next(ScriptCommand& command) {
    if (!error_.empty()) return false;
    int& line_number = line_;
    bool& passes_seen = passes_seen_;
    auto fail = [&](const std::string& message) {
        error_ = std::to_string(line_number) + ": " + message;
        return false;
    };
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        std::string line(rest_.substr(0, end));
        // A last line without a newline is still read: find gives npos, substr takes all that is
        // left and the whole rest is removed.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        // Blank and comment lines count too, so the number in a message matches what an editor
        // shows.
        ++line_number;
        // Everything from the first # is dropped before the words are split, so no argument, a
        // shot's file name included, can contain that character.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = split_words(line);
        if (words.empty()) continue;
        // A new command for each line, so keys, flips or names of an earlier line cannot linger
        // when the caller reuses one variable for all calls.
        ScriptCommand c;
        c.line = line_number;
        // The line as written, without its comment and outer blanks: `  frames 5  # walk` is kept
        // as `frames 5`.
        c.text = line.substr(line.find_first_not_of(" \t"));
        while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
        const std::string& verb = words[0];
        const std::size_t args = words.size() - 1;
        // The one number of a command (word i), read into c.number; "" when it
        // is fine, else what is wrong with it.
        auto number_arg = [&](std::size_t i, long long high, const std::string& needs, const std::string& unit) {
            if (i >= words.size()) return needs;
            switch (read_number(words[i], 0, high, c.number)) {
                case Number::Ok: return std::string();
                case Number::Missing: return needs;
                case Number::OutOfRange: return out_of_range(i == 1 ? verb : words[i - 1], words[i], 0, high, unit);
            }
            return needs;
        };
        std::string problem;
        if (verb == "frame-ms") {
            problem = number_arg(1, MAX_FRAME_MS, "frame-ms needs one number of milliseconds", "milliseconds");
            // number_arg looks at one word only, so extra words need this second test: `frame-ms
            // 16 17` reads 16 without trouble and is refused here. The other commands with a
            // single number do the same.
            if (args != 1) problem = "frame-ms needs one number of milliseconds";
            if (!problem.empty()) return fail(problem);
            c.kind = ScriptCommand::Kind::FrameMs;
        } else if (verb == "start-tick") {
            problem = number_arg(1, MAX_START_TICK, "start-tick needs one tick count", "ticks");
            if (args != 1) problem = "start-tick needs one tick count";
            if (!problem.empty()) return fail(problem);
            // `passes_seen` is set by tap, frames, wait, until and pass, the commands that let the
            // game run. Holding or releasing a key does not set it, so a start tick may still
            // follow those.
            if (passes_seen) return fail("start-tick must come before the first pass");
            c.kind = ScriptCommand::Kind::StartTick;
        } else if (verb == "start-time") {
            problem = number_arg(1, MAX_START_TIME, "start-time needs one number of seconds", "seconds");
            if (args != 1) problem = "start-time needs one number of seconds";
            if (!problem.empty()) return fail(problem);
            // Unlike start-tick this may appear at any point, since a recording writes a new one
            // whenever the real calendar has drifted from the counted one.
            c.kind = ScriptCommand::Kind::StartTime;
        } else if (verb == "hold" || verb == "release" || verb == "tap") {
            if (args == 0) return fail(verb + " needs at least one key");
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::string& word = words[i];
                // The word must be longer than the prefix, so a bare `P2-` is looked up whole and
                // reported as an unknown key. `p2-left` is split and gives Left for the second
                // player.
                const bool second = word.size() > SECOND_PLAYER_PREFIX.size() &&
                                    lower_case(word.substr(0, SECOND_PLAYER_PREFIX.size())) == "p2-";
                const auto key = key_by_name(second ? word.substr(SECOND_PLAYER_PREFIX.size()) : word);
                // A key that exists but does not belong to the second player gets the same message
                // as a misspelt one.
                if (!key || (second && !second_player_has_key(*key))) {
                    return fail("unknown key '" + quoted_word(word) + "'");
                }
                (second ? c.second_keys : c.keys).push_back(*key);
            }
            c.kind = verb == "hold" ? ScriptCommand::Kind::Hold
                     : verb == "release" ? ScriptCommand::Kind::Release
                                         : ScriptCommand::Kind::Tap;
            if (verb == "tap") passes_seen = true;
        } else if (verb == "mouse") {
            long long x = 0, y = 0;
            if (args != 2) return fail("mouse needs two numbers X Y");
            for (std::size_t i = 1; i <= 2; ++i) {
                // Coordinates may be negative, so the low bound is the mirror of the high one. The
                // last argument picks which variable is filled: word 1 is X, word 2 is Y.
                switch (read_number(words[i], -MAX_MOUSE, MAX_MOUSE, i == 1 ? x : y)) {
                    case Number::Ok: break;
                    case Number::Missing: return fail("mouse needs two numbers X Y");
                    case Number::OutOfRange:
                        return fail(out_of_range(std::string("mouse ") + (i == 1 ? "X" : "Y"), words[i], -MAX_MOUSE,
                                                 MAX_MOUSE, "pixels"));
                }
            }
            c.kind = ScriptCommand::Kind::Mouse;
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
        } else if (verb == "frames") {
            problem = number_arg(1, MAX_PASSES, "frames needs one count", "passes");
            if (args != 1) problem = "frames needs one count";
            if (!problem.empty()) return fail(problem);
            c.kind = ScriptCommand::Kind::Frames;
            passes_seen = true;
        } else if (verb == "wait") {
            problem = number_arg(1, MAX_DURATION_MS, "wait needs one number of milliseconds", "milliseconds");
            if (args != 1) problem = "wait needs one number of milliseconds";
            if (!problem.empty()) return fail(problem);
            c.kind = ScriptCommand::Kind::Wait;
            passes_seen = true;
        } else if (verb == "until" || verb == "expect") {
            const bool until = verb == "until";
            // In `until NAME == 3 within 5000` the words after the verb number five and `within`
            // is word 4. `expect` checks at once, so it takes the three-word form only.
            const bool with_within = until && args == 5 && words[4] == "within";
            if (!(args == 3 || with_within)) {
                return fail(verb + " needs NAME OP VALUE" + std::string(until ? " [within MS]" : ""));
            }
            if (std::find(std::begin(OPS), std::end(OPS), words[2]) == std::end(OPS)) {
                return fail("unknown operator '" + quoted_word(words[2]) + "'");
            }
            // Name, operator and value stay text; only the operator is checked here.
            c.names = {words[1], words[2], words[3]};
            // The time limit when `within` is left out: 60000 milliseconds, one minute. number_arg
            // overwrites it when the line gives its own.
            c.number = 60000;
            if (with_within) {
                problem = number_arg(5, MAX_DURATION_MS, "within needs a number of milliseconds", "milliseconds");
                if (!problem.empty()) return fail(problem);
            }
            c.kind = until ? ScriptCommand::Kind::Until : ScriptCommand::Kind::Expect;
            if (until) passes_seen = true;
        } else if (verb == "print") {
            if (args == 0) return fail("print needs at least one name");
            c.kind = ScriptCommand::Kind::Print;
            c.names.assign(words.begin() + 1, words.end());
        } else if (verb == "pass") {
            if (args == 0 || args > MAX_PASS_FLIPS) return fail("pass needs one to 64 numbers of milliseconds");
            for (std::size_t i = 1; i < words.size(); ++i) {
                long long ms = 0;
                switch (read_number(words[i], 0, MAX_PASS_MS, ms)) {
                    case Number::Ok: break;
                    case Number::Missing: return fail("pass needs numbers of milliseconds");
                    case Number::OutOfRange: return fail(out_of_range(verb, words[i], 0, MAX_PASS_MS, "milliseconds"));
                }
                c.flips.push_back(ms);
            }
            // `number` repeats the first flip: `pass 16 17` gives flips of 16 and 17 and a number
            // of 16. The count check above guarantees that front() exists.
            c.number = c.flips.front();
            c.kind = ScriptCommand::Kind::Pass;
            passes_seen = true;
        } else if (verb == "take") {
            // A bare `take` leaves this empty, which matches no branch and ends in the usage
            // message.
            const std::string what = args >= 1 ? words[1] : "";
            if (what == "mouse") {
                long long x = 0, y = 0;
                if (args != 3) return fail("take mouse needs two numbers X Y");
                for (std::size_t i = 2; i <= 3; ++i) {
                    switch (read_number(words[i], -MAX_MOUSE, MAX_MOUSE, i == 2 ? x : y)) {
                        case Number::Ok: break;
                        case Number::Missing: return fail("take mouse needs two numbers X Y");
                        case Number::OutOfRange:
                            return fail(out_of_range(std::string("take mouse ") + (i == 2 ? "X" : "Y"), words[i],
                                                     -MAX_MOUSE, MAX_MOUSE, "pixels"));
                    }
                }
                c.message = Message::Type::MouseMove;
                c.x = static_cast<int>(x);
                c.y = static_cast<int>(y);
            } else if ((what == "other" || what == "quit") && args == 1) {
                c.message = what == "quit" ? Message::Type::Quit : Message::Type::Other;
            } else if (what == "none" && args == 1) {
                c.take_none = true;
            } else {
                return fail("take needs mouse X Y, other, quit or none");
            }
            c.kind = ScriptCommand::Kind::Take;
        } else if (verb == "modern") {
            if (args != 0) return fail("modern takes nothing");
            // The rules of the whole run: a game cannot change them once it runs.
            if (passes_seen) return fail("modern must come before the first pass");
            c.kind = ScriptCommand::Kind::Modern;
        } else if (verb == "debug") {
            if (args != 0) return fail("debug takes nothing");
            c.kind = ScriptCommand::Kind::Debug;
        } else if (verb == "shot") {
            if (args != 1) return fail("shot needs one file name");
            // The name is checked while reading, so a bad one is reported with its line number
            // before any picture is written.
            if (const std::string why = shot_name_problem(words[1]); !why.empty()) {
                return fail("shot " + quoted_word(words[1]) + ": " + why);
            }
            c.kind = ScriptCommand::Kind::Shot;
            c.file = words[1];
        } else if (verb == "online-match") {
            problem = number_arg(1, 4294967295LL, "online-match needs the match's seed", "(a seed)");
            if (args != 1) problem = "online-match needs the match's seed";
            if (!problem.empty()) return fail(problem);
            if (passes_seen) return fail("online-match must come before the first pass");
            // The flag lives as long as the reader, so a second match is refused even when no pass
            // lies between the two lines.
            if (online_match_seen_) return fail("a script holds one online match");
            online_match_seen_ = true;
            c.kind = ScriptCommand::Kind::OnlineMatch;
        } else if (verb == "end") {
            if (args != 0) return fail("end takes nothing");
            c.kind = ScriptCommand::Kind::End;
        } else {
            return fail("unknown command '" + quoted_word(verb) + "'");
        }
        // Tested after the line has been parsed, so a malformed line after `end` reports its own
        // mistake. Blank and comment lines never get this far and may follow `end`.
        if (ended_) return fail("nothing may follow the end line");
        ended_ = c.kind == ScriptCommand::Kind::End;
        command = std::move(c);
        return true;
    }
    return false;
}

// Returns an empty string for a usable name, else the reason. The check works on the text alone
// and does not touch the disk.
std::string shot_name_problem(std::string_view name) {
    if (name.empty()) return "no file name";
    if (name.front() == '/') return "a shot goes into the folder for shots; give a name inside it, not an absolute path";
    if (name.find('\0') != std::string_view::npos) return "not a file name";
    for (std::string_view rest = name; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        // Whole path parts are compared, so `a/../b.png` is refused but `a..b.png` is accepted.
        if (rest.substr(0, slash) == "..") return "a shot stays inside the folder for shots; .. leaves it";
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    // Five characters is the shortest name, as in `a.png`. The last test refuses `dir/.png`, which
    // has the ending but no name in front of it.
    if (name.size() < 5 || lower_case(name.substr(name.size() - 4)) != ".png" || name[name.size() - 5] == '/') {
        return "a shot is a picture: its name ends in .png";
    }
    return {};
}

// `refuse` may be empty; otherwise it sees each command and returns a reason to stop, or nothing.
// On an error the outline keeps what it learned from the lines before it.
ScriptOutline outline_script(std::string_view text, const std::function<std::string(const ScriptCommand&)>& refuse) {
    ScriptOutline outline;
    outline.recording = text.substr(0, RECORDING_HEADER.size()) == RECORDING_HEADER;
    // A recording that broke off mid-line loses that partial line: `pass 16` followed by a stray
    // `pas` keeps only the full line. With no newline at all, rfind gives npos, adding 1 wraps to
    // 0 and the text becomes empty. A script that is not a recording keeps its unfinished last
    // line.
    if (outline.recording && !text.empty() && text.back() != '\n') text = text.substr(0, text.rfind('\n') + 1);
    // The length after the cut, so a caller can take exactly the part that was checked here.
    outline.length = text.size();
    ScriptReader reader(text);
    ScriptCommand c;
    while (reader.next(c)) {
        if (c.kind == ScriptCommand::Kind::StartTick) outline.start_tick = static_cast<std::uint32_t>(c.number);
        if (c.kind == ScriptCommand::Kind::End) outline.ended = true;
        if (c.kind == ScriptCommand::Kind::Modern) outline.modern = true;
        if (refuse) {
            if (const std::string why = refuse(c); !why.empty()) {
                outline.error = std::to_string(c.line) + ": " + why;
                return outline;
            }
        }
    }
    outline.error = reader.error();
    return outline;
}

// On false, `why` holds the reason. `text` is emptied first and after a failed or oversized read,
// so no half-read script is left in it.
bool read_script_file(const std::string& path, bool regular_only, std::string& text, std::string& why) {
    text.clear();
    DataFile file;
    if (path == "-") {
        // The length of standard input is not known ahead, so 0 is given and the limit on the read
        // itself catches an oversized one.
        file = DataFile(STDIN_FILENO, 0);
    } else if (regular_only) {
        const FileProblem problem = open_data_file(path, file, &why);
        if (problem != FileProblem::None) {
            why = problem == FileProblem::Missing ? "no such file" : why;
            return false;
        }
    } else {
        // The runner reads what it is given (a pipe of a shell's <(...) too); a
        // folder is no script.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = std::strerror(errno);
            return false;
        }
        struct stat info {};
        // The open descriptor is examined, not the path, so the answer holds for the very file
        // that is read even if the path changes meanwhile.
        if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
            ::close(fd);
            why = "a folder, not a script";
            return false;
        }
        // Only a regular file has a meaningful size; a pipe gets 0, like standard input.
        file = DataFile(fd, S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0);
    }
    const std::string too_large =
        "larger than " + std::to_string(MAX_SCRIPT_BYTES >> 20) + " MB, past any script or recording";
    // Turns away a large regular file before any of it is read into memory.
    if (file.size() > MAX_SCRIPT_BYTES) {
        if (path == "-") file.release();
        why = too_large;
        return false;
    }
    // One byte past the limit tells a file that goes on (or never ends: /dev/zero, an endless pipe).
    const bool read = read_up_to(file, text, MAX_SCRIPT_BYTES + 1);
    if (path == "-") file.release();  // standard input stays open
    if (!read) {
        why = "a read failed";
        text.clear();
        return false;
    }
    if (text.size() > MAX_SCRIPT_BYTES) {
        why = too_large;
        text.clear();
        // clear() alone keeps the buffer, which has just grown past the limit, so the string is
        // asked to give the memory back.
        text.shrink_to_fit();
        return false;
    }
    return true;
}

// On a bad line the commands before it remain in the list, so `error` must be looked at before
// they are run. Moving from `c` is fine because next assigns it whole each time.
ParsedScript parse_script(const std::string& text) {
    ParsedScript script;
    ScriptReader reader(text);
    ScriptCommand c;
    while (reader.next(c)) script.commands.push_back(std::move(c));
    script.error = reader.error();
    return script;
}

}  // namespace bm
