// brassmoth: the game on this machine's display, full screen unless asked
// otherwise; `brassmoth --help` lists the options.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/online.h"
#include "app/recording.h"
#include "app/settings.h"
#include "app/shell.h"
#include "platform/platform.h"
#include "platform/printable.h"

#ifndef BRASSMOTH_VERSION
#define BRASSMOTH_VERSION "unknown"
#endif
// Where `make install` puts the data: relative to the installed program's
// folder, and as the absolute path it was installed to.
#ifndef BRASSMOTH_DATA_FROM_BIN
#define BRASSMOTH_DATA_FROM_BIN "../share/brassmoth"
#endif
#ifndef BRASSMOTH_INSTALLED_DATA
#define BRASSMOTH_INSTALLED_DATA "/usr/local/share/brassmoth"
#endif

namespace {

constexpr int EXIT_USAGE = 2;

// One line for the player on standard error. What it quotes from outside (a
// file's lines, paths, the environment) cannot drive the terminal.
void say(const std::string& text) { std::fprintf(stderr, "brassmoth: %s\n", bm::printable(text).c_str()); }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string working_directory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

bm::DataPlaces data_places(const bm::CommandLine& line) {
    bm::DataPlaces places;
    places.option = line.data_dir;
    places.environment = environment("BRASSMOTH_DATA");
    places.working = working_directory();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path()) {
        places.installed.push_back((program.parent_path() / BRASSMOTH_DATA_FROM_BIN).lexically_normal().string());
    }
    places.installed.push_back(BRASSMOTH_INSTALLED_DATA);
    return places;
}

bm::UserFolders user_folders() {
    return {environment("HOME"), environment("XDG_CONFIG_HOME"), environment("XDG_PICTURES_DIR")};
}

int show_help(const bm::CommandLine& line) {
    std::fputs(bm::usage_text().c_str(), stdout);
    const bm::DataChoice data = bm::choose_data_dir(data_places(line));
    const bm::UserFolders folders = user_folders();
    const std::string settings = bm::settings_file(folders);
    const std::string shots = bm::screenshots_dir(folders);
    // A path that cannot be looked at (a loop of links, a name too long, a
    // folder that may not be entered) is said, never thrown.
    std::error_code error;
    const bool there = !settings.empty() && std::filesystem::exists(settings, error);
    const std::string state = settings.empty() || there ? ""
                              : error                   ? " (cannot be looked at: " + error.message() + ")"
                                                        : " (not there: the usual settings)";
    const std::string places = "\nOn this machine:\n  data folder      " +
                               (data.dir.empty() ? "(none found)" : bm::printable(data.dir)) +
                               "\n  settings file    " + (settings.empty() ? "(no home folder)" : bm::printable(settings)) +
                               state + "\n  screenshots      " +
                               (shots.empty() ? "(no home folder)" : bm::printable(shots)) + "\n";
    std::fputs(places.c_str(), stdout);
    return 0;
}

int write_settings(const bm::UserFolders& folders) {
    const std::string file = bm::settings_file(folders);
    if (file.empty()) {
        std::fprintf(stderr, "brassmoth: no settings folder: neither XDG_CONFIG_HOME nor HOME is set\n");
        return 1;
    }
    std::string why;
    if (!bm::write_default_settings(file, &why)) {
        say("no settings written: " + why);
        return 1;
    }
    say("wrote the usual settings to " + file);
    return 0;
}

bm::Settings read_settings(const bm::UserFolders& folders) {
    bm::Settings settings;
    const std::string file = bm::settings_file(folders);
    if (file.empty()) return settings;
    std::vector<bm::SettingsProblem> problems;
    std::string why;
    if (bm::read_settings_file(file, settings, problems, &why) == bm::SettingsFile::Unusable) {
        say("settings file " + file + " not read: " + why + "; the usual settings apply");
    }
    for (const bm::SettingsProblem& problem : problems) {
        say(file + ":" + std::to_string(problem.line) + ": " + problem.text + "; the line is ignored");
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const bm::CommandLine line = bm::parse_command_line(argc, argv);
    if (!line.error.empty()) {
        say(line.error);
        std::fputs("Try 'brassmoth --help' for the options.\n", stderr);
        return EXIT_USAGE;
    }
    if (line.help) return show_help(line);
    if (line.version) {
        std::printf("brassmoth %s\n"
                    "Copyright (C) 2026 Brassmoth Studios\n"
                    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
                    "This is free software: you are free to change and redistribute it.\n"
                    "There is NO WARRANTY, to the extent permitted by law.\n",
                    BRASSMOTH_VERSION);
        return 0;
    }
    const bm::UserFolders folders = user_folders();
    if (line.write_settings) return write_settings(folders);

    // A recording and a replay are named from where the game was started: both
    // open before it enters its data folder, and before any window opens.
    bm::RunRequest request;
    request.debug = line.debug;
    request.record_file = line.record_file;
    request.replay_file = line.replay_file;
    bm::PreparedRun run;
    std::string why;
    if (!bm::prepare_run(request, run, why)) {
        say(why);
        return EXIT_USAGE;
    }

    // A desync's dump goes beside the recording, else into the state folder.
    std::string dump_file;
    if (!line.record_file.empty()) dump_file = bm::dump_file_beside(line.record_file);
    const std::string state_home = environment("XDG_STATE_HOME");
    const std::string dump_dir = !state_home.empty() && state_home[0] == '/' ? state_home + "/brassmoth"
                                 : !folders.home.empty()                     ? folders.home + "/.local/state/brassmoth"
                                                                             : std::string();

    const bm::DataChoice data = bm::choose_data_dir(data_places(line));
    for (const std::string& warning : data.warnings) say(warning);
    if (data.fatal) return EXIT_USAGE;
    if (!data.dir.empty() && chdir(data.dir.c_str()) != 0) {
        say("cannot enter the data folder " + data.dir);
        return 1;
    }

    const bm::Settings settings = read_settings(folders);
    // Online play: what the command line and the settings ask for, checked
    // before any window opens; the data's checksum goes in the hello.
    std::optional<bm::OnlinePlay> online;
    if (line.host || line.join) {
        online.emplace();
        online->request = bm::online_request(settings, line);
        if (!online->request.error.empty()) {
            say(online->request.error);
            return EXIT_USAGE;
        }
        online->data_checksum = bm::game_data_checksum(".");
        online->dump_file = dump_file;
        online->dump_dir = dump_dir;
    }
    auto platform = bm::create_sdl_platform(bm::platform_options(settings, line, folders));
    if (!platform) return 1;
    if (data.dir.empty()) {
        const std::string here = working_directory();
        say("no game data in " + (here.empty() ? std::string("this folder") : here) +
            ": the game reads its pictures (art/), sprite files and sounds from its data folder; start it in that "
            "folder or name it with --data DIR or BRASSMOTH_DATA (build/data in a build tree)");
    }

    // The shell's program, with the player's options in the game record, the
    // training aids, and the recording or the replay when asked for.
    return bm::run_prepared(*platform, run, bm::game_options(settings, line), online ? &*online : nullptr);
}
