/*
 * Turns argv into a CommandLine record and picks the folder the game's data is read from. The
 * parser runs getopt_long over a table, stores what each option says and keeps only the first
 * complaint, so a caller must look at the error text before using the rest. Refusals that depend
 * on two options, or on stray words, wait until the loop is over. The folder choice probes its
 * candidates on disk in order and prints nothing: warnings and a fatal flag go back to the caller.
 * Parsing works through getopt's globals, so two threads must not parse at once.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "net/host_port.h"
#include "net/packet.h"

namespace bm {

namespace {

// Options with a short form use its character as their code; the long-only ones count up from 256,
// above any character getopt can return, so the two kinds cannot collide in the switch. The code
// 'd' alone does not make -d an option: the short option string would have to list it too.
enum OptionCode : int {
    OPTION_DATA = 'd',
    OPTION_HELP = 'h',
    OPTION_VERSION = 'V',
    OPTION_WINDOWED = 256,
    OPTION_FULLSCREEN,
    OPTION_MIRROR_COLOURS,
    OPTION_CLASSIC_COLOURS,
    OPTION_MODERN,
    OPTION_WRITE_SETTINGS,
    OPTION_DEBUG,
    OPTION_RECORD,
    OPTION_REPLAY,
    OPTION_HOST,
    OPTION_JOIN,
    OPTION_INPUT_DELAY,
};

// With a null flag pointer, getopt_long returns the last column as its result. The all-zero row
// ends the table for getopt, and a new option needs its row above it, a code, a case in the switch
// and a line in the help text.
constexpr option OPTIONS[] = {
    {"data", required_argument, nullptr, OPTION_DATA},
    {"windowed", no_argument, nullptr, OPTION_WINDOWED},
    {"fullscreen", no_argument, nullptr, OPTION_FULLSCREEN},
    {"mirror-colours", no_argument, nullptr, OPTION_MIRROR_COLOURS},
    {"classic-colours", no_argument, nullptr, OPTION_CLASSIC_COLOURS},
    {"modern", no_argument, nullptr, OPTION_MODERN},
    {"write-settings", no_argument, nullptr, OPTION_WRITE_SETTINGS},
    {"debug", no_argument, nullptr, OPTION_DEBUG},
    {"record", required_argument, nullptr, OPTION_RECORD},
    {"replay", required_argument, nullptr, OPTION_REPLAY},
    {"host", optional_argument, nullptr, OPTION_HOST},
    {"join", optional_argument, nullptr, OPTION_JOIN},
    {"input-delay", required_argument, nullptr, OPTION_INPUT_DELAY},
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {nullptr, 0, nullptr, 0},
};

// The option as the player wrote it, for a message about it.
std::string written_option(char** argv, int index) {
    // By the time getopt reports a long option it has moved optind past that word, so the word is
    // one place back.
    return index > 0 && argv[index - 1] ? std::string(argv[index - 1]) : std::string("?");
}

// Why getopt refused an option: a long one it does not know (or that names
// more than one), a value given to a long one that takes none, or a short one
// it does not know.
std::string refused_option(const std::string& written, int short_option) {
    // Long options are settled first because optopt may then hold a table code instead of a
    // character: --debug=1 leaves 262 there, which would make no sense printed as a letter.
    if (written.rfind("--", 0) == 0) {
        const std::size_t equals = written.find('=');
        if (equals != std::string::npos) {
            // For --debug=1 the equals sign is at 7, so the five characters from position 2 give
            // "debug", which is in the table.
            const std::string name = written.substr(2, equals - 2);
            for (const option& o : OPTIONS) {
                if (o.name && name == o.name) return "the option --" + name + " takes no value";
            }
        }
        return "unknown or ambiguous option " + written;
    }
    return short_option != 0 ? std::string("unknown option -") + static_cast<char>(short_option)
                             : "unknown option " + written;
}

// The value of an option whose value may be left out: --host=7000, or the next
// word when it is not an option (--host 7000); null when there is none.
const char* optional_value(int argc, char** argv) {
    // For an optional value getopt fills optarg only from the --host=7000 form.
    if (optarg) return optarg;
    // Stepping optind past the word claims it; otherwise getopt would later treat it as a stray
    // argument. In "--host --debug" the next word starts with a dash, so it is left to be read as
    // an option.
    if (optind < argc && argv[optind] && argv[optind][0] != '-') return argv[optind++];
    return nullptr;
}

// The first message stays and later ones are dropped, so the player hears of the earliest mistake
// even though parsing goes on.
void set_error(CommandLine& line, std::string text) {
    if (line.error.empty()) line.error = std::move(text);
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    // getopt keeps its place in globals of the C library: start it afresh, and
    // let it print nothing (the messages below say what is wrong).
    optind = 0;
    opterr = 0;
    for (;;) {
        // The leading colon makes getopt return ':' for a missing value, apart from '?' for other
        // refusals. Long names may be shortened while they stay unique: --win is enough for
        // --windowed, but --w also fits --write-settings and is refused.
        const int code = getopt_long(argc, argv, ":hV", OPTIONS, nullptr);
        if (code == -1) break;
        switch (code) {
            case OPTION_DATA:
                // "--data=" arrives as an empty string. It is refused because an empty data_dir
                // already means that the option was not given.
                if (optarg && *optarg) {
                    line.data_dir = optarg;
                } else if (line.error.empty()) {
                    line.error = "the option --data needs a folder";
                }
                break;
            case OPTION_WINDOWED:
                line.windowed = true;
                // Clearing the partner means the two are never both true; both false leaves the
                // choice to the settings. The colour pair below works the same way.
                line.fullscreen = false;
                break;
            case OPTION_FULLSCREEN:
                line.fullscreen = true;
                line.windowed = false;
                break;
            case OPTION_MIRROR_COLOURS:
                line.mirror_colours = true;
                line.classic_colours = false;
                break;
            case OPTION_CLASSIC_COLOURS:
                line.classic_colours = true;
                line.mirror_colours = false;
                break;
            case OPTION_MODERN: line.modern = true; break;
            case OPTION_WRITE_SETTINGS: line.write_settings = true; break;
            case OPTION_DEBUG: line.debug = true; break;
            case OPTION_RECORD:
            case OPTION_REPLAY:
                if (optarg && *optarg) {
                    (code == OPTION_RECORD ? line.record_file : line.replay_file) = optarg;
                } else if (line.error.empty()) {
                    line.error = std::string("the option --") + (code == OPTION_RECORD ? "record" : "replay") +
                                 " needs a file";
                }
                break;
            case OPTION_HOST: {
                // Set before the value is looked at, since a bare --host is valid and leaves
                // host_port at 0.
                line.host = true;
                const char* value = optional_value(argc, argv);
                std::uint16_t port = 0;
                if (!value) break;
                if (net::parse_port(value, port)) {
                    line.host_port = port;
                } else {
                    set_error(line, "the option --host takes a port from 1 to 65535, not \"" + std::string(value) + "\"");
                }
                break;
            }
            case OPTION_JOIN: {
                line.join = true;
                const char* value = optional_value(argc, argv);
                if (!value) break;
                std::string host;
                std::uint16_t port = 0;
                std::string why;
                // The parse only checks the text. The split host and port are dropped and the
                // address is kept as typed, so whoever connects has to split it again.
                if (net::parse_host_port(value, host, port, why)) {
                    line.join_address = value;
                } else {
                    set_error(line, "the option --join takes HOST or HOST:PORT: " + why);
                }
                break;
            }
            case OPTION_INPUT_DELAY: {
                const std::string value = optarg ? optarg : "";
                // Stays at -1 if no digits can be read or the number overflows, as from_chars
                // leaves its target alone on failure.
                int delay = -1;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), delay);
                // from_chars stops at the first character that does not fit, so the end must be
                // checked too: "3x" reads as 3 but stops one short and is refused. "-1" reads
                // cleanly and falls to the range test.
                if (value.empty() || ec != std::errc{} || end != value.data() + value.size() || delay < 0 ||
                    delay > net::MAX_INPUT_DELAY) {
                    set_error(line, "the option --input-delay takes a number of ticks from 0 to " +
                                        std::to_string(net::MAX_INPUT_DELAY) + ", not \"" + value + "\"");
                } else {
                    line.input_delay = delay;
                }
                break;
            }
            case OPTION_HELP: line.help = true; break;
            case OPTION_VERSION: line.version = true; break;
            case ':':
                // A value can only be missing when the option is the last word, so "--record" at
                // the end is reported by that name.
                if (line.error.empty()) line.error = "the option " + written_option(argv, optind) + " needs a value";
                break;
            default:
                if (line.error.empty()) line.error = refused_option(written_option(argv, optind), optopt);
                break;
        }
    }
    // GNU getopt moves words that are not options behind the options, so after the loop optind
    // points at the first of them, wherever it was typed. Only that one is named.
    if (line.error.empty() && optind < argc) line.error = std::string("unexpected argument ") + argv[optind];
    // Tested after the loop so that the order of the two options makes no difference.
    if (line.host && line.join) set_error(line, "--host and --join go one on each machine, not both on one");
    // Only a replay is refused online; --record together with --host or --join passes.
    if ((line.host || line.join) && !line.replay_file.empty())
        set_error(line, "--replay plays a recording on this machine; it cannot be played online");
    return line;
}

// The port and delay figures come from the net constants, so the delay limit shown here is the
// same one the parser enforces. The empty string in front makes each + a std::string operation.
// The text ends in a newline because show_help prints this machine's paths straight after it.
std::string usage_text() {
    return std::string() + "Usage: brassmoth [OPTION]...\n"
           "A two-dimensional fighting game: adventure and versus modes.\n"
           "\n"
           "  --data DIR        read the game's data from DIR\n"
           "  --windowed        start in a window\n"
           "  --fullscreen      start full screen (the usual way)\n"
           "  --classic-colours the CPU's copy of your own fighter, and level 1's enemies\n"
           "                    drawn from your hero's art, in the very colours of your\n"
           "                    own (usually they wear a second colour set)\n"
           "  --mirror-colours  the second colour sets (the usual way); the last of the\n"
           "                    two given wins, and both win over the settings file\n"
           "  --modern          the modern feel: blows stop the fight for a few frames\n"
           "                    as they land, knock-downs shake the screen, light and\n"
           "                    heavy blows and misses sound apart, an attack pressed\n"
           "                    while walking is kept until it can start, and a walk\n"
           "                    stops when let go (changes how the game plays)\n"
           "  --write-settings  write a settings file with every setting at its usual\n"
           "                    value, with comments, and quit (an existing one is kept)\n"
           "  --debug           the training aids on every screen, not only in training:\n"
           "                    F1 hit boxes, F2 state panel, F3 input display,\n"
           "                    F5 freeze the game, F6 one 16 ms step while frozen\n"
           "  --record FILE     write the run to FILE as a script that replays it\n"
           "                    (brassmoth-headless FILE, or --replay FILE); a file that\n"
           "                    exists and is not a recording is never written over;\n"
           "                    online, the match with both players' keys\n"
           "  --replay FILE     replay a recording in the window (Escape ends it)\n"
           "  --host [PORT]     play online: wait for a player to join on UDP port PORT\n"
           "                    (default " + std::to_string(net::DEFAULT_PORT) + ", or the settings' port); the host plays\n"
           "                    the first fighter and picks the stage\n"
           "  --join [HOST[:PORT]]  play online: join the game hosted at HOST (default\n"
           "                    port " + std::to_string(net::DEFAULT_PORT) + "; without HOST, the settings' peer)\n"
           "  --input-delay N   online: hold your own inputs back N ticks, 0 to " + std::to_string(net::MAX_INPUT_DELAY) + "\n"
           "                    (default " + std::to_string(net::DEFAULT_INPUT_DELAY) + "): less waiting on a slow line,\n"
           "                    but a later feel; F4 shows the line's readout\n"
           "  -h, --help        show this help and quit\n"
           "  -V, --version     show the version and quit\n"
           "\n"
           "The data folder is the first of: --data, $BRASSMOTH_DATA, the working\n"
           "directory when it holds the game's data, the installed data folder.\n"
           "Settings are read from $XDG_CONFIG_HOME/brassmoth/brassmoth.ini\n"
           "(~/.config/brassmoth/brassmoth.ini); the command line wins over them.\n"
           "\n"
           "While playing: Escape quits, F11 or Alt+Enter switches between full screen\n"
           "and a window, F12 saves a screenshot in $XDG_PICTURES_DIR/brassmoth\n"
           "(~/Pictures/brassmoth). Gamepads: d-pad or left stick for the arrows, A B X Y\n"
           "for A S Q D, Start for Enter, Back for Space, Back and Start held for a\n"
           "second to quit.\n";
}

bool holds_game_data(const std::string& dir) {
    // An empty name is looked up as the current folder.
    const std::filesystem::path base(dir.empty() ? "." : dir);
    for (const char* file : {"art/splash1.bmp", "art/splash2.bmp", "art/title.bmp", "girls_bitmaps.txt", "brassmoth.wav"}) {
        std::error_code error;
        // One file found is enough. The error_code overload keeps a folder that cannot be read
        // from throwing; it simply counts as not holding the file.
        if (std::filesystem::is_regular_file(base / file, error)) return true;
    }
    return false;
}

DataChoice choose_data_dir(const DataPlaces& places) {
    DataChoice choice;
    // A folder given by option settles the matter either way: when it fails, no other place is
    // tried and dir stays empty beside the fatal flag.
    if (!places.option.empty()) {
        if (holds_game_data(places.option)) {
            choice.dir = places.option;
        } else {
            choice.fatal = true;
            choice.warnings.push_back("no game data in " + places.option +
                                      " (given with --data): the folder needs the game's art/ folder, sprite "
                                      "files and sounds");
        }
        return choice;
    }
    if (!places.environment.empty()) {
        if (holds_game_data(places.environment)) {
            choice.dir = places.environment;
            return choice;
        }
        // No return here: the warning is kept and the search carries on, so a result can hold both
        // a folder and a warning.
        choice.warnings.push_back("no game data in " + places.environment +
                                  " (named by BRASSMOTH_DATA); looking in the usual places");
    }
    if (holds_game_data(places.working)) {
        choice.dir = places.working;
        return choice;
    }
    for (const std::string& dir : places.installed) {
        // Empty entries are skipped because holds_game_data would take them for the current
        // folder.
        if (!dir.empty() && holds_game_data(dir)) {
            choice.dir = dir;
            return choice;
        }
    }
    // Nothing found is not fatal here: dir is empty, and main then stays in its working folder,
    // starts the platform and tells the player how to name the data.
    return choice;
}

}  // namespace bm
