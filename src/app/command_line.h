// What the game is told when it starts: its command line, and where its data
// folder is.
#pragma once

#include <string>
#include <vector>

namespace bm {

struct CommandLine {
    std::string data_dir;  // --data DIR; empty when not given
    bool windowed = false;    // --windowed
    bool fullscreen = false;  // --fullscreen (the last of the two given wins)
    bool mirror_colours = false;   // --mirror-colours
    bool classic_colours = false;  // --classic-colours
    bool modern = false;           // --modern: the modern feel (hit-stop, shake, blow sounds, buffered attacks)
    bool write_settings = false;
    bool debug = false;        // --debug: the training aids on every screen
    std::string record_file;   // --record FILE
    std::string replay_file;   // --replay FILE
    // Online play: --host [PORT] waits for a player to join, --join [HOST[:PORT]]
    // joins a host (the settings' peer and port when they are not given).
    bool host = false;
    int host_port = 0;          // 1..65535; 0 when not given
    bool join = false;
    std::string join_address;   // HOST[:PORT] as given; empty when not given
    int input_delay = -1;       // --input-delay N, 0..8; -1 when not given
    bool help = false;
    bool version = false;
    // Why the command line cannot be used, in words for a person; empty when it can.
    std::string error;
};

// Reads the options (getopt_long: "--data DIR" or "--data=DIR", "-h", "-V").
// Arguments that are not options are an error.
CommandLine parse_command_line(int argc, char** argv);

// The text of --help.
std::string usage_text();

// Whether a folder holds the game's data: one of the files the first screens read.
bool holds_game_data(const std::string& dir);

// Where the data folder may be, in the order the game looks.
struct DataPlaces {
    std::string option;       // --data
    std::string environment;  // BRASSMOTH_DATA (empty when unset)
    std::string working;      // the working directory
    // The installed data folder: beside the program (its bin/ folder's
    // ../share/brassmoth, so an installed tree can be moved), then where it was
    // installed to.
    std::vector<std::string> installed;
};

struct DataChoice {
    std::string dir;  // the folder to read from; empty when none holds the game's data
    // One line each for the player, when a place named on purpose holds no data.
    std::vector<std::string> warnings;
    bool fatal = false;  // --data named a folder without the game's data
};

// --data, then BRASSMOTH_DATA, then the working directory when it holds the
// game's data, then the installed folders. --data without data is fatal;
// BRASSMOTH_DATA without data is said and passed over.
DataChoice choose_data_dir(const DataPlaces& places);

}  // namespace bm
