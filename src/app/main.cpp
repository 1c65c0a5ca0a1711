// brassmoth: the game, full-screen on this machine's display.
#include "app/shell.h"
#include "platform/platform.h"

int main(int, char**) {
    auto platform = bm::create_sdl_platform();
    if (!platform) return 1;
    return bm::run_game(*platform);
}
