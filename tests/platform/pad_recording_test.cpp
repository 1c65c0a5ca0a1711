// Pads while recording and replaying, on the real back end with SDL's virtual
// joysticks: a recording writes what the pad pressed as the keys it gives, and
// a replay plays only its script's keys, whatever a pad does meanwhile (a pad
// cannot change a bug report as it is watched).
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/recording.h"
#include "game/game.h"
#include "platform/platform.h"

namespace bm {
namespace {

class PadRun : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        platform_ = create_sdl_platform(PlatformOptions{});
        ASSERT_TRUE(platform_);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Brassmoth test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index);
        ASSERT_NE(stick_, nullptr);
        dir_ = std::filesystem::path(::testing::TempDir()) / ("brassmoth_pad_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (stick_) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
            SDL_JoystickClose(stick_);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
            }
        }
        platform_.reset();
        std::filesystem::remove_all(dir_);
    }
    void press(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    std::string path(const char* name) { return (dir_ / name).string(); }

    std::unique_ptr<Platform> platform_;
    SDL_Joystick* stick_ = nullptr;
    std::filesystem::path dir_;
};

// What a pass of the main loop does with the recorder: take messages, read keys, flip.
void pass(Recorder& recorder) {
    Message m;
    for (int i = 0; i < 100 && recorder.take_message(m); ++i) {
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) recorder.key_down(static_cast<Key>(k));
    recorder.flip();
}

TEST_F(PadRun, ARecordingWritesThePadsKeys) {
    std::ostringstream out;
    Recorder recorder(*platform_, out);
    pass(recorder);  // the pad arrives
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pass(recorder);
    press(SDL_CONTROLLER_BUTTON_A, false);
    pass(recorder);
    pass(recorder);
    recorder.finish();
    const std::string text = out.str();
    const std::size_t hold_a = text.find("hold A\n");
    const std::size_t hold_right = text.find("hold Right\n");
    const std::size_t release_a = text.find("release A\n");
    ASSERT_NE(hold_a, std::string::npos) << text;
    ASSERT_NE(hold_right, std::string::npos) << text;
    ASSERT_NE(release_a, std::string::npos) << text;
    EXPECT_LT(hold_a, release_a);
    EXPECT_EQ(text.find("release Right"), std::string::npos) << "still held at the end: " << text;
}

TEST_F(PadRun, AReplayPlaysOnlyItsScriptsKeysWhateverThePadDoes) {
    // A replay that holds Right for a few passes and then closes the window,
    // recorded again while a pad holds A and Up all along.
    {
        std::ofstream(path("replay.bms")) << RECORDING_HEADER << "\nstart-tick 100\nstart-time 1000\npass 16\n"
                                          << "hold Right\npass 16\npass 16\nrelease Right\npass 16\n"
                                          << "take quit\npass 16\nend\n";
    }
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    RunRequest request;
    request.replay_file = path("replay.bms");
    request.record_file = path("again.bms");
    PreparedRun run;
    std::string why;
    ASSERT_TRUE(prepare_run(request, run, why)) << why;
    EXPECT_EQ(run_prepared(*platform_, run, GameOptions{}), 0);
    std::ifstream in(path("again.bms"));
    std::stringstream again;
    again << in.rdbuf();
    const std::string text = again.str();
    EXPECT_NE(text.find("hold Right\n"), std::string::npos) << text;
    EXPECT_NE(text.find("release Right\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("hold A"), std::string::npos) << "the pad's A is not the replay's: " << text;
    EXPECT_EQ(text.find("hold Up"), std::string::npos) << "the pad's Up is not the replay's: " << text;
    EXPECT_NE(text.find("\nend\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace bm
