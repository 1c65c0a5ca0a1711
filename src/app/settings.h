// The player's settings file, brassmoth.ini in the settings folder: key
// bindings, window or full screen, scaling, vsync and the game's options. The
// game only reads it; `brassmoth --write-settings` writes one with every
// setting at its usual value. Every setting left out keeps the game as it
// always played.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "game/game.h"
#include "net/host_port.h"
#include "net/packet.h"
#include "platform/platform.h"

namespace bm {

struct Settings {
    // An SDL key name for each game key (by Key); empty keeps the usual key.
    std::array<std::string, KEY_COUNT> key_names;
    // The same for the second player's keys ([second_player_keys]): only the
    // keys they have (second_player_has_key).
    std::array<std::string, KEY_COUNT> second_key_names;
    bool windowed = false;
    bool nearest_scaling = false;
    bool whole_multiples = false;
    bool vsync = true;
    bool mirror_colours = false;
    bool classic_colours = false;
    bool modern = false;  // [game] modern = yes: the modern feel
    int music_volume = 100;    // 0 (off) to 100
    int effects_volume = 100;  // 0 (off) to 100
    // Online play: the port --host listens on, the peer --join joins
    // (HOST[:PORT]; empty: none), and the input delay in ticks.
    int online_port = net::DEFAULT_PORT;
    std::string online_peer;
    int input_delay = net::DEFAULT_INPUT_DELAY;
};

// A line that was not used, and why.
struct SettingsProblem {
    int line = 0;
    std::string text;
};

// The user's folders as the environment names them; unset variables are empty.
struct UserFolders {
    std::string home;           // $HOME
    std::string config_home;    // $XDG_CONFIG_HOME
    std::string pictures_home;  // $XDG_PICTURES_DIR
};

// $XDG_CONFIG_HOME/brassmoth, or ~/.config/brassmoth (XDG_CONFIG_HOME that is
// not an absolute path does not count); empty when neither can be found.
std::string settings_dir(const UserFolders& folders);
// The settings file and the extra gamepad mappings in that folder.
std::string settings_file(const UserFolders& folders);
std::string controller_mappings_file(const UserFolders& folders);
// Where screenshots go: $XDG_PICTURES_DIR/brassmoth, else the pictures folder
// named in the user's user-dirs.dirs, else ~/Pictures/brassmoth; empty when
// there is no home folder either.
std::string screenshots_dir(const UserFolders& folders);

// The pictures folder a user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/Pictures"
// with `home` for $HOME, or an absolute path); empty when it names none.
std::string pictures_dir_in_user_dirs(std::string_view text, const std::string& home);

// The game's name of a game key in the [keys] section: "enter", "up", "a", ...
std::string_view settings_key_name(Key key);

// Reads settings from the text of an ini file. Lines that are not settings,
// unknown names and values that do not fit are left out and each is added to
// `problems` once, with its line number.
Settings parse_settings(std::string_view text, std::vector<SettingsProblem>& problems);

enum class SettingsFile { Missing, Read, Unusable };
// Reads the file when there is one (Missing leaves `settings` as it was). A
// file that cannot be read at all is Unusable, with *why saying so.
SettingsFile read_settings_file(const std::string& path, Settings& settings, std::vector<SettingsProblem>& problems,
                                std::string* why);

// A settings file with every setting at its usual value, each explained.
std::string default_settings_text();
// Writes default_settings_text() to `path`, making its folder; never replaces
// a file that is already there. On false *why says what went wrong.
bool write_default_settings(const std::string& path, std::string* why);

// What the window, the keys and the pads start with: the settings, with the
// command line's --windowed or --fullscreen over them, and the folders of the
// pad mappings and the screenshots.
PlatformOptions platform_options(const Settings& settings, const CommandLine& line, const UserFolders& folders);
// The game record's options: each is on when the settings or the command line ask for it.
GameOptions game_options(const Settings& settings, const CommandLine& line);

// What --host or --join asks for, with the settings filling in what the
// command line leaves out.
struct OnlineRequest {
    bool host = false;
    bool join = false;
    std::uint16_t port = net::DEFAULT_PORT;  // hosting: the port to listen on; joining: the host's port
    std::string peer_host;      // joining: the host's name or address
    std::string listen_host;    // hosting: the numeric address to listen on (empty: every one)
    int input_delay = net::DEFAULT_INPUT_DELAY;
    // Why the request cannot be used (joining with no peer anywhere); empty when it can.
    std::string error;
};
OnlineRequest online_request(const Settings& settings, const CommandLine& line);

}  // namespace bm
