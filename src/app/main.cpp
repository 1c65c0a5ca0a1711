// brassmoth: the game, full-screen on this machine's display.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/shell.h"
#include "platform/platform.h"

namespace {

// The files the first screens read. A folder with none of them is not the
// game's data folder: the game would show a black screen and say nothing.
bool holds_game_data() {
    for (const char* file : {"art/splash1.bmp", "art/splash2.bmp", "art/title.bmp", "girls_bitmaps.txt", "brassmoth.wav"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return true;
    }
    return false;
}

}  // namespace

int main(int, char**) {
    auto platform = bm::create_sdl_platform();
    if (!platform) return 1;
    if (!holds_game_data()) {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        std::fprintf(stderr,
                     "brassmoth: no game data in %s: the game reads its pictures (art/), sprite files and sounds "
                     "from the folder it is started in; start it in its data folder (build/data)\n",
                     here.empty() ? "this folder" : here.c_str());
    }
    return bm::run_game(*platform);
}
