// F12 in the real back end: it saves the frame on the screen, and says why
// when it cannot (no folder known for screenshots, a folder with no usable
// name) instead of doing nothing without a word.
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace bm {
namespace {

// What the window says on standard error for one F12 between two passes.
std::string f12_says(const std::string& screenshot_dir) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformOptions options;
    options.screenshot_dir = screenshot_dir;
    auto platform = create_sdl_platform(options);
    if (!platform || !platform->init_display()) return "no window";
    platform->flip();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_F12;
    event.key.keysym.sym = SDLK_F12;
    event.key.state = SDL_PRESSED;
    event.key.windowID = 0;
    ::testing::internal::CaptureStderr();
    SDL_PushEvent(&event);
    Message message;
    for (int i = 0; i < 100 && platform->take_message(message); ++i) {
    }
    return ::testing::internal::GetCapturedStderr();
}

TEST(ScreenshotKey, SavesOrSaysWhyNot) {
    const std::string dir = ::testing::TempDir() + "/brassmoth_shots_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    struct Case {
        std::string dir;
        const char* said;
    };
    const std::string cut = dir + "_cut";
    const Case cases[] = {
        {dir, "brassmoth: screenshot saved to " },
        {"", "brassmoth: no screenshot: no folder for screenshots: neither XDG_PICTURES_DIR nor HOME is set"},
        {cut + std::string("\0here", 5), "brassmoth: no screenshot: the folder for screenshots has no usable name"},
    };
    for (const Case& c : cases) {
        const std::string said = f12_says(c.dir);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    EXPECT_FALSE(std::filesystem::exists(cut)) << "no folder at the cut name";
    std::error_code error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir, error), {}), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bm
