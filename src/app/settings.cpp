/*
 * Turns the text of an ini settings file into a Settings value and a list of problems by line,
 * then merges that with the command line into the options for the platform, the game and an online
 * match. The ini reader drives the parsing: it calls next_line for text and on_setting for a
 * setting it could read, and both work on one shared Parse, whose flags let finish_line report a
 * line that led to no setting. A bad value leaves its setting as it was and does not stop the
 * parse. The folder functions build paths from UserFolders and give an empty string when no
 * absolute folder is to be had.
 */
#include "app/settings.h"

#include <ini.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "net/host_port.h"
#include "net/packet.h"
#include "platform/data_file.h"

namespace bm {

namespace {

// A settings file is a few hundred bytes; anything past this is not one.
constexpr std::size_t MAX_SETTINGS_FILE = 64 * 1024;
// A user-dirs.dirs past this size is not to be searched for the pictures folder.
constexpr std::size_t MAX_USER_DIRS_FILE = 64 * 1024;

// Indexed by the number of the Key, so the order here must follow the Key enum: a name out of
// place would bind the wrong key in on_setting and put the wrong name in the messages and the
// default file. The names are lower case because on_setting lowers what it reads before comparing.
constexpr std::array<std::string_view, KEY_COUNT> KEY_SETTING_NAMES = {
    "enter", "space", "escape", "up", "down", "left", "right", "a", "s", "d", "q", "g",
    "f1", "f2", "f3", "f5", "f6",  // the training aids' keys
    "f4",                          // the online readout
};

// Looks at the text alone, not at the disk. An empty or relative folder counts as not given, so
// callers go on to their next choice instead of building a path that depends on the working
// directory.
bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The unsigned char parameter matters: std::tolower is undefined for a negative char, which bytes
// of UTF-8 text can be.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// An empty result means neither word was recognised, so set_bool can tell a typing mistake from a
// plain no.
std::optional<bool> yes_or_no(std::string_view value) {
    const std::string v = lower(value);
    if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
    if (v == "no" || v == "false" || v == "off" || v == "0") return false;
    return std::nullopt;
}

// The result is a view into the caller's text, not a copy, so it must not outlive that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// What the ini reader is handed, one line at a time, and what became of each line.
struct Parse {
    // Text not yet handed to the reader; next_line cuts it from the front.
    std::string_view rest;
    // Counts from 1 as lines are handed over; 0 means none has been yet.
    int line = 0;
    // Kept as written but for its line end, indent included, even where the reader is given an
    // empty line in its place.
    std::string_view current;  // the line being parsed
    // Set for an unknown name or a bad value too: it says the reader could split the line, not
    // that the setting was accepted.
    bool used = false;         // the handler was called for it
    bool reported = false;     // it is already in `problems`
    // Starts from the defaults of Settings, so a setting the file leaves out keeps its default.
    Settings settings;
    std::vector<SettingsProblem>* problems = nullptr;

    // The first message for a line wins. A line refused in next_line for its length is therefore
    // not reported again by finish_line.
    void problem(std::string text) {
        if (reported) return;  // once a line
        reported = true;
        problems->push_back({line, std::move(text)});
    }

    // A line the reader said nothing about is blank, a comment or a [section];
    // anything else it could not read.
    void finish_line() {
        // next_line calls this before it hands over the first line, when there is no line to judge
        // yet.
        if (line == 0 || used || reported) return;
        std::string_view t = trimmed(current);
        // A UTF-8 byte order mark may open the file. Left in place, it would hide the ; or [
        // behind it and a good first line would be reported.
        if (line == 1 && t.substr(0, 3) == "\xEF\xBB\xBF") t = trimmed(t.substr(3));
        if (t.empty() || t.front() == ';' || t.front() == '#') return;
        if (t.front() == '[') {
            // The ] has to come before any " ;" that starts a comment. In "[keys] ; mine" the ] is
            // at 5 and the comment at 6, so the line passes; in "[keys ; mine]" the comment at 5
            // comes first and swallows the ], so it is reported.
            const std::size_t close = t.find(']');
            const std::size_t comment = t.find(" ;");
            if (close != std::string_view::npos && (comment == std::string_view::npos || close < comment)) return;
            problem("a section name needs its closing ]");
            return;
        }
        problem("not a setting: a setting reads NAME = VALUE");
    }
};

// fgets for the ini reader, over the text in memory. A line too long for the
// reader, or with a NUL byte in it, is handed over empty and reported.
char* next_line(char* out, int size, void* stream) {
    auto* p = static_cast<Parse*>(stream);
    // The line before is judged here, since the fields it is judged by are overwritten below. The
    // call that finds the text used up does the same for the last line.
    p->finish_line();
    // The smallest answer is a line end and a NUL, so a buffer under two bytes cannot hold even an
    // empty line.
    if (p->rest.empty() || size < 2) return nullptr;
    // `taken` counts the line end and `line` does not. For "a=1\nb=2" the first call finds the end
    // at 3 and takes 4 bytes; the second finds none and takes the 3 that are left.
    std::size_t end = p->rest.find('\n');
    const std::size_t taken = end == std::string_view::npos ? p->rest.size() : end + 1;
    std::string_view line = p->rest.substr(0, end == std::string_view::npos ? p->rest.size() : end);
    // Files with CR LF line ends read the same as those with LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    p->rest.remove_prefix(taken);
    ++p->line;
    // Set before the indent and comments are stripped below, so finish_line sees what the user
    // wrote and not what the reader was given.
    p->current = line;
    p->used = false;
    p->reported = false;
    // Every line is a setting of its own: the reader would take an indented
    // line as more of the value above, so it is handed over without its indent.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // A comment is nothing to the reader, however long.
    if (!line.empty() && (line.front() == ';' || line.front() == '#')) line = {};
    // The reader keeps one byte for its NUL and wants room to see the line end.
    const std::size_t room = static_cast<std::size_t>(size) - 2;
    // A NUL would end the C string early, and the reader would take the front of the line for the
    // whole of it. An empty line goes over instead of none, so that the reader's own line count
    // stays in step with `line`; parse_settings relies on the two agreeing.
    if (line.find('\0') != std::string_view::npos) {
        p->problem("the line holds a NUL byte");
        line = {};
    } else if (line.size() > room) {
        // With a buffer of 200 bytes the room is 198 characters: one byte goes to the line end and
        // one to the NUL.
        p->problem("the line is longer than " + std::to_string(room) + " characters");
        line = {};
    }
    // An emptied line has a null data pointer, which memcpy must not be given even for zero bytes.
    if (!line.empty()) std::memcpy(out, line.data(), line.size());
    out[line.size()] = '\n';
    out[line.size() + 1] = '\0';
    return out;
}

// Checks a key name and stores it; on a problem the old name stays. When a key is given twice, the
// later usable line wins.
void set_key(Parse& p, Key key, std::string_view value, bool second) {
    const std::string name(value);
    if (name.empty()) {
        // Checked ahead of the rest so that "up =" gets a message of its own instead of one about
        // the key name "".
        p.problem("no key name for " + std::string(settings_key_name(key)));
    } else if (second) {
        // This branch comes before the Escape rule, so the second player's escape may be moved to
        // another key while the first player's may not.
        if (!is_key_name(name)) {
            p.problem("\"" + name + "\" is not a key name SDL knows (names like Return, Left Shift, Keypad 8, W)");
        } else {
            p.settings.second_key_names[static_cast<std::size_t>(key)] = name;
        }
    } else if (key == Key::Escape && lower(name) != "escape") {
        // Escape is the way out of every screen; it stays where it is.
        p.problem("escape stays on the Escape key, the way to quit from every screen");
    } else if (!is_key_name(name)) {
        p.problem("\"" + name + "\" is not a key name SDL knows (names like Return, Left Shift, Keypad 8, W)");
    } else {
        // "escape = ESCAPE" gets this far too, as the rule above compares without regard to case.
        p.settings.key_names[static_cast<std::size_t>(key)] = name;
    }
}

// The field is written only for a word yes_or_no knows; otherwise it keeps its value and the
// message quotes what was written.
void set_bool(Parse& p, bool& field, std::string_view name, std::string_view value) {
    if (const std::optional<bool> v = yes_or_no(value)) {
        field = *v;
    } else {
        p.problem(std::string(name) + " is yes or no, not \"" + std::string(value) + "\"");
    }
}

// A volume: a whole number from 0 (off) to 100.
void set_volume(Parse& p, int& field, std::string_view name, std::string_view value) {
    int v = -1;
    const std::string_view t = trimmed(value);
    // from_chars stops at the first character that is no digit, so the end has to be compared too:
    // "50%" parses as 50 but stops short and is refused. "-1" parses and fails the range, "+5"
    // does not parse, and a number too big for an int comes back as an error.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty() && v >= 0 && v <= 100) {
        field = v;
    } else {
        p.problem(std::string(name) + " is a whole number from 0 (off) to 100, not \"" + std::string(value) + "\"");
    }
}

// The handler the ini reader calls with a section, name and value. It returns 1 even for a setting
// it refuses: 0 would make the reader count the line as an error of its own, while the message is
// already in `problems`. A known section whose names do not match falls through to the last
// problem.
int on_setting(void* user, const char* section_c, const char* name_c, const char* value_c) {
    auto* p = static_cast<Parse*>(user);
    // Set before anything is checked, so finish_line does not also call the line unreadable.
    p->used = true;
    // Sections and names match in any case. The value is passed on as written, because messages
    // quote it.
    const std::string section = lower(section_c ? section_c : "");
    const std::string name = lower(name_c ? name_c : "");
    const std::string_view value = value_c ? value_c : "";
    if (section == "keys") {
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            if (name == KEY_SETTING_NAMES[k]) {
                set_key(*p, static_cast<Key>(k), value, false);
                return 1;
            }
        }
    } else if (section == "second_player_keys") {
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            // A key the second player does not have is passed over here and ends as an unknown
            // setting of this section.
            if (name == KEY_SETTING_NAMES[k] && second_player_has_key(static_cast<Key>(k))) {
                set_key(*p, static_cast<Key>(k), value, true);
                return 1;
            }
        }
    } else if (section == "display") {
        if (name == "window") {
            set_bool(*p, p->settings.windowed, name, value);
            return 1;
        }
        if (name == "filter") {
            const std::string v = lower(value);
            if (v == "linear" || v == "nearest") {
                // Linear is the false side of this flag, so "linear" has to write it too: it may
                // be undoing an earlier "nearest".
                p->settings.nearest_scaling = v == "nearest";
            } else {
                p->problem("filter is linear or nearest, not \"" + std::string(value) + "\"");
            }
            return 1;
        }
        if (name == "whole_multiples") {
            set_bool(*p, p->settings.whole_multiples, name, value);
            return 1;
        }
        if (name == "vsync") {
            set_bool(*p, p->settings.vsync, name, value);
            return 1;
        }
    } else if (section == "game") {
        if (name == "mirror_colours") {
            set_bool(*p, p->settings.mirror_colours, name, value);
            return 1;
        }
        if (name == "classic_colours") {
            set_bool(*p, p->settings.classic_colours, name, value);
            return 1;
        }
        if (name == "modern") {
            set_bool(*p, p->settings.modern, name, value);
            return 1;
        }
    } else if (section == "sound") {
        if (name == "music_volume") {
            set_volume(*p, p->settings.music_volume, name, value);
            return 1;
        }
        if (name == "effects_volume") {
            set_volume(*p, p->settings.effects_volume, name, value);
            return 1;
        }
    } else if (section == "online") {
        if (name == "port") {
            std::uint16_t port = 0;
            // Parsed into a local first, so a refused value cannot disturb the port already in the
            // settings.
            if (net::parse_port(std::string(trimmed(value)), port)) {
                p->settings.online_port = port;
            } else {
                p->problem("port is a number from 1 to 65535, not \"" + std::string(value) + "\"");
            }
            return 1;
        }
        if (name == "peer") {
            const std::string text(trimmed(value));
            std::string host;
            std::uint16_t port = 0;
            std::string why;
            // An empty peer is allowed and means no host is set. Otherwise the parse is just a
            // check: its host and port are dropped, the text is kept, and online_request parses it
            // again when joining.
            if (text.empty() || net::parse_host_port(text, host, port, why)) {
                p->settings.online_peer = text;
            } else {
                p->problem("peer is HOST or HOST:PORT: " + why);
            }
            return 1;
        }
        if (name == "input_delay") {
            const std::string v(trimmed(value));
            // One digit exactly, so "02" and "10" are refused whatever their value. '2' - '0'
            // gives 2.
            if (v.size() == 1 && v[0] >= '0' && v[0] - '0' <= net::MAX_INPUT_DELAY) {
                p->settings.input_delay = v[0] - '0';
            } else {
                p->problem("input_delay is a number of ticks from 0 to " + std::to_string(net::MAX_INPUT_DELAY) +
                           ", not \"" + std::string(value) + "\"");
            }
            return 1;
        }
    } else {
        // A setting above the first [section] arrives with an empty section name, and gets a
        // message that lists the sections there are.
        p->problem(section.empty() ? "the setting " + name +
                                         " is outside any section ([keys], [second_player_keys], [display], [game], "
                                         "[sound], [online])"
                                   : "unknown section [" + section + "]");
        return 1;
    }
    p->problem("unknown setting " + name + " in [" + section + "]");
    return 1;
}

// The pictures folder named by the user's user-dirs.dirs.
std::string pictures_from_user_dirs(const UserFolders& folders) {
    // The configured folder wins when absolute, then .config under the home folder; with neither
    // there is no file to look for.
    const std::string config = absolute(folders.config_home) ? folders.config_home
                               : absolute(folders.home)      ? folders.home + "/.config"
                                                             : std::string();
    if (config.empty()) return {};
    std::string text;
    // A file that is missing or cannot be read is no error here: the empty answer sends
    // screenshots_dir on to its next choice.
    if (read_regular_file(config + "/user-dirs.dirs", text, MAX_USER_DIRS_FILE) != FileProblem::None) return {};
    return pictures_dir_in_user_dirs(text, folders.home);
}

}  // namespace

// Takes the first usable XDG_PICTURES_DIR line. A line that is malformed or names a relative
// folder is passed over and the search goes on; an empty result means none was found.
std::string pictures_dir_in_user_dirs(std::string_view text, const std::string& home) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = trimmed(rest.substr(0, end));
        // With no line end left the whole rest is removed, which is what ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        constexpr std::string_view KEY = "XDG_PICTURES_DIR=";
        if (line.substr(0, KEY.size()) != KEY) continue;
        std::string_view value = line.substr(KEY.size());
        // The length is checked first because in a value of a single quote mark the same character
        // would be both front and back.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.find('\0') != std::string_view::npos) continue;  // not a folder name
        // With home "/home/me", "$HOME/Pictures" becomes "/home/me/Pictures". Without an absolute
        // home the search ends here with nothing, and later lines are not tried.
        if (value.substr(0, 5) == "$HOME") {
            if (!absolute(home)) return {};
            return home + std::string(value.substr(5));
        }
        if (!value.empty() && value.front() == '/') return std::string(value);
    }
    return {};
}

std::string settings_dir(const UserFolders& folders) {
    if (absolute(folders.config_home)) return folders.config_home + "/brassmoth";
    if (absolute(folders.home)) return folders.home + "/.config/brassmoth";
    return {};
}

// An empty folder stays empty; adding the name to it would give "/brassmoth.ini", a file in the
// root folder.
std::string settings_file(const UserFolders& folders) {
    const std::string dir = settings_dir(folders);
    return dir.empty() ? dir : dir + "/brassmoth.ini";
}

std::string controller_mappings_file(const UserFolders& folders) {
    const std::string dir = settings_dir(folders);
    return dir.empty() ? dir : dir + "/gamecontrollerdb.txt";
}

// The order is the folder given outright, then the one user-dirs.dirs names, then Pictures under
// home. The file is read only when the first is not absolute.
std::string screenshots_dir(const UserFolders& folders) {
    if (absolute(folders.pictures_home)) return folders.pictures_home + "/brassmoth";
    const std::string named = pictures_from_user_dirs(folders);
    if (!named.empty()) return named + "/brassmoth";
    if (absolute(folders.home)) return folders.home + "/Pictures/brassmoth";
    return {};
}

// A value outside the table gives an empty name instead of reading past its end.
std::string_view settings_key_name(Key key) {
    const auto k = static_cast<std::size_t>(key);
    return k < KEY_COUNT ? KEY_SETTING_NAMES[k] : std::string_view();
}

// Adds to `problems` without clearing it. Both callbacks get the same Parse, once as the stream
// and once as the user pointer, and it holds views into `text`, which must last through the call.
Settings parse_settings(std::string_view text, std::vector<SettingsProblem>& problems) {
    Parse p;
    p.rest = text;
    p.problems = &problems;
    // Problems the caller already had are neither searched nor sorted below.
    const std::size_t before = problems.size();
    // The result is the number of the first line the reader refused, or 0 for none; a negative one
    // is a failure that belongs to no line.
    const int first_error = ini_parse_stream(&next_line, &p, &on_setting, &p);
    // Judging a line twice does no harm: once reported, it is not reported again.
    p.finish_line();  // the last line
    // A line the reader refused that the checks above let through.
    if (first_error > 0) {
        const bool known = std::any_of(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                                       [&](const SettingsProblem& q) { return q.line == first_error; });
        if (!known) problems.push_back({first_error, "not a setting: a setting reads NAME = VALUE"});
        std::sort(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                  [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    }
    return p.settings;
}

// `settings` is replaced as a whole when the file is read and left alone otherwise. Read does not
// mean free of problems: bad lines are in `problems`, and the good ones still count.
SettingsFile read_settings_file(const std::string& path, Settings& settings, std::vector<SettingsProblem>& problems,
                                std::string* why) {
    std::string text;
    bool cut = false;
    // One byte over the limit is asked for, so a file of exactly 65536 bytes passes and one of
    // 65537 can be told from it.
    const FileProblem problem = read_regular_file(path, text, MAX_SETTINGS_FILE + 1, &cut, why);
    if (problem == FileProblem::Missing) {
        // Only a file that is not there at all is the usual settings without a
        // word: a link that leads nowhere, or a path that cannot be looked at,
        // is said.
        struct stat entry {};
        // lstat looks at the entry itself, so a link that leads nowhere is found here and goes on
        // to the messages below.
        if (::lstat(path.c_str(), &entry) != 0 && errno == ENOENT) return SettingsFile::Missing;
        struct stat target {};
        // stat follows the link, and errno is kept at once, before another call can change it.
        const int e = ::stat(path.c_str(), &target) == 0 ? 0 : errno;
        if (e == 0) return SettingsFile::Missing;  // there after all: gone again or come since
        if (why) {
            *why = e == ELOOP    ? "it is a loop of symbolic links"
                   : e == ENOENT ? "it is a symbolic link to a file that is not there"
                                 : std::string("it cannot be looked at (") + std::strerror(e) + ")";
        }
        return SettingsFile::Unusable;
    }
    if (problem != FileProblem::None) return SettingsFile::Unusable;
    if (cut || text.size() > MAX_SETTINGS_FILE) {
        if (why) *why = "it is larger than " + std::to_string(MAX_SETTINGS_FILE / 1024) + " KB";
        return SettingsFile::Unusable;
    }
    settings = parse_settings(text, problems);
    return SettingsFile::Read;
}

// The key lines are written commented out. Lines without a ; are settings in force once the file
// is read, so changing a value here changes the game for anyone who uses the written file.
std::string default_settings_text() {
    std::string text =
        "; Brassmoth settings. The game reads this file when it starts and never\n"
        "; writes it. A line that starts with ; or # is a comment; a setting that is\n"
        "; left out, or commented out, keeps the game as it always played.\n"
        "\n"
        "[keys]\n"
        "; Each of the game's keys can be given another key by its SDL name: letters\n"
        "; and digits as they are (W, 8), and names like Return, Space, Tab,\n"
        "; Backspace, Left Shift, Right Ctrl, Left Alt, Keypad 8, Keypad Enter, F1.\n"
        "; A key given here is found by the name on its cap in your keyboard layout.\n"
        "; Without a line, a game key is the key in the usual place, whatever the\n"
        "; layout, so the lines below are commented out: remove the ; to use one.\n"
        "; F11, Alt+Enter (window) and F12 (screenshot) keep their jobs as well.\n";
    // Names come from the table on_setting compares with, so a line works as soon as its ; is
    // removed.
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        text += "; " + std::string(KEY_SETTING_NAMES[k]) + " = " + usual_key_name(static_cast<Key>(k)) + "\n";
    }
    text +=
        "\n"
        "[second_player_keys]\n"
        "; The second player's keys in a versus match, named the same way: up, down,\n"
        "; left and right, a (light punch), s (heavy punch), q (kick), space (pause,\n"
        "; and the fighter's confirm), enter (join on the fighter select) and escape\n"
        "; (leave it again). A second gamepad plays for the second player as well:\n"
        "; its Start joins.\n";
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        // on_setting refuses these names in this section, so they are not offered.
        if (!second_player_has_key(key)) continue;
        text += "; " + std::string(KEY_SETTING_NAMES[k]) + " = " + usual_second_key_name(key) + "\n";
    }
    text +=
        "\n"
        "[display]\n"
        "; window = yes starts the game in a window instead of full screen (the\n"
        "; --windowed and --fullscreen options win over it). F11 or Alt+Enter\n"
        "; switch at any time.\n"
        "window = no\n"
        "; How the 1024x768 picture is scaled to the screen: linear (smooth) or\n"
        "; nearest (sharp pixels).\n"
        "filter = linear\n"
        "; whole_multiples = yes scales by 1x, 2x, 3x ... only, with a black border\n"
        "; round the picture, so every pixel of the game is the same size.\n"
        "whole_multiples = no\n"
        "; vsync = no stops waiting for the display on every frame; the game still\n"
        "; keeps its own pace.\n"
        "vsync = yes\n"
        "\n"
        "[game]\n"
        "; classic_colours = yes: the CPU's copy of your own fighter, and level 1's\n"
        "; enemies drawn from your hero's art, in the very colours of your own\n"
        "; (also --classic-colours), and the bosses in their sets' colours; usually\n"
        "; the copies wear a second colour set and each boss colours of its own.\n"
        "classic_colours = no\n"
        "; mirror_colours = yes, from earlier versions, still asks for the second\n"
        "; colour sets (also --mirror-colours), and wins over classic_colours.\n"
        "; modern = yes: the modern feel (also --modern): blows stop the fight for\n"
        "; a few frames as they land, knock-downs shake the screen, light and heavy\n"
        "; blows and misses sound apart, an attack pressed while walking is kept\n"
        "; until it can start, and a walk stops when let go. It changes how the\n"
        "; game plays; a recording says whether it was on and replays with it.\n"
        "modern = no\n"
        "\n"
        "[sound]\n"
        "; Volumes from 0 (off) to 100: the music, which has a channel of its own,\n"
        "; and the sound effects.\n"
        "music_volume = 100\n"
        "effects_volume = 100\n"
        "\n"
        "[online]\n"
        "; port: the UDP port brassmoth --host waits on for a player (the host's\n"
        "; firewall must let it in); --host PORT wins over it.\n"
        "port = 7000\n"
        "; peer: the host brassmoth --join joins when it is given none, as HOST or\n"
        "; HOST:PORT (port 7000 when left out).\n"
        "; peer = 192.168.1.20:7000\n"
        "; input_delay: ticks (0 to 8) your own inputs are held back online. More\n"
        "; means less waiting on a slow line, but a later feel (also\n"
        "; --input-delay N).\n"
        "input_delay = 2\n";
    return text;
}

bool write_default_settings(const std::string& path, std::string* why) {
    const std::filesystem::path file(path);
    std::error_code error;
    // A bare file name has no parent, and an empty path cannot be created. Folders that exist
    // already set no error, which is why `error` is tested and not the return value.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        if (why) *why = "cannot make the folder " + file.parent_path().string() + " (" + error.message() + ")";
        return false;
    }
    // O_EXCL: a file already there, or a link there, is never written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved first, as building the message strings could change errno.
        const int e = errno;
        if (why) {
            *why = e == EEXIST ? path + " is already there; it is kept as it is"
                               : "cannot write " + path + " (" + std::strerror(e) + ")";
        }
        return false;
    }
    const std::string text = default_settings_text();
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`. An interrupted
        // call is tried again; any other error, or no progress, leaves `done` short for the check
        // below.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Closed and checked before success is reported, since some file systems report a failed write
    // only at close.
    const bool closed = ::close(fd) == 0;
    if (done != text.size() || !closed) {
        // Half a file must not stay behind: O_EXCL would find it on the next try and keep it as
        // the user's own.
        std::filesystem::remove(file, error);
        if (why) *why = "cannot write " + path;
        return false;
    }
    return true;
}

PlatformOptions platform_options(const Settings& settings, const CommandLine& line, const UserFolders& folders) {
    PlatformOptions options;
    options.key_names = settings.key_names;
    options.second_key_names = settings.second_key_names;
    // Either source can ask for a window, but --fullscreen beats both: window = yes with
    // --fullscreen gives full screen.
    options.windowed = (settings.windowed || line.windowed) && !line.fullscreen;
    options.nearest_scaling = settings.nearest_scaling;
    options.whole_multiples = settings.whole_multiples;
    options.vsync = settings.vsync;
    options.controller_mappings = controller_mappings_file(folders);
    options.screenshot_dir = screenshots_dir(folders);
    options.music_volume = settings.music_volume;
    options.effects_volume = settings.effects_volume;
    options.debug = line.debug;
    return options;
}

GameOptions game_options(const Settings& settings, const CommandLine& line) {
    GameOptions options;
    // The second colour sets unless the classic colours are asked for; the
    // command line wins over the file, and mirror_colours = yes, the old way
    // to ask for the second sets, wins over classic_colours there.
    if (line.mirror_colours || line.classic_colours) {
        // Either option sets the whole file choice aside. --classic-colours alone gives false even
        // with mirror_colours = yes in the file; with both options given, the second colour sets
        // win.
        options.mirror_colours = line.mirror_colours;
    } else {
        // With both settings at no this is true, so the second sets are the usual case;
        // classic_colours = yes alone turns them off.
        options.mirror_colours = settings.mirror_colours || !settings.classic_colours;
    }
    // The command line can turn the modern feel on over the file, but not off.
    options.modern = line.modern || settings.modern;
    return options;
}

// Problems come back in request.error, not as a failure, so the caller has to look there before
// using the peer. When both host and join are set, the host branch is taken.
OnlineRequest online_request(const Settings& settings, const CommandLine& line) {
    OnlineRequest request;
    request.host = line.host;
    request.join = line.join;
    // A negative value means the option was not given, so --input-delay 0 still wins over the
    // file.
    request.input_delay = line.input_delay >= 0 ? line.input_delay : settings.input_delay;
    if (line.host) {
        // A host_port of 0 means --host came without a port, and the one from the settings is
        // used.
        request.port = static_cast<std::uint16_t>(line.host_port > 0 ? line.host_port : settings.online_port);
    } else if (line.join) {
        // An address on the command line wins over the saved peer.
        const std::string& peer = line.join_address.empty() ? settings.online_peer : line.join_address;
        std::string why;
        if (peer.empty()) {
            request.error = "--join needs the host to join (--join HOST[:PORT], or peer = HOST in the settings' "
                            "[online] section)";
        } else if (!net::parse_host_port(peer, request.peer_host, request.port, why)) {
            request.error = "cannot join " + peer + ": " + why;
        }
    }
    return request;
}

}  // namespace bm
