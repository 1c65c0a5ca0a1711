// Gamepads in the real back end, driven through SDL's virtual joysticks: a pad
// plugged in while the game runs gives the keys the game polls, its stick gives
// arrows, a press between two polls still counts for that pass, Back and Start
// held a second give Escape, a pad pulled out gives nothing more, and a
// joystick SDL cannot map is said once and then mapped by gamecontrollerdb.txt.
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/gamepad.h"
#include "platform/platform.h"

namespace bm {
namespace {

class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The offscreen window never has the keyboard focus, and SDL drops pad
        // input of an unfocused game unless told otherwise.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }

    void start(const PlatformOptions& options = {}) {
        platform_ = create_sdl_platform(options);
        ASSERT_TRUE(platform_);
        pump();
    }

    // What the main loop's passes do with the queue: take every message.
    void pump() {
        Message message;
        for (int i = 0; i < 1000 && platform_->take_message(message); ++i) {
        }
    }

    // A pad laid out as SDL's game controllers are: buttons A..d-pad right and six axes.
    int attach_pad(Uint16 type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = type;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        if (type == SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
            desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
            desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        }
        desc.name = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? "Brassmoth test pad" : "Brassmoth test stick";
        desc.vendor_id = 0x1234;
        desc.product_id = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? 0x0001 : 0x0002;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index);
        EXPECT_NE(stick_, nullptr) << SDL_GetError();
        pump();
        return index;
    }

    void detach_pad() {
        const int index = device_index();
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        pump();
    }

    int device_index() const {
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        }
        return -1;
    }

    void button(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0), 0) << SDL_GetError();
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, a, value), 0) << SDL_GetError();
        pump();
    }

    // Every game key that is down now, by its usual key's name: "A", "Up+Left", "Return".
    std::string keys_down() {
        std::string out;
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            if (!platform_->key_down(static_cast<Key>(k))) continue;
            if (!out.empty()) out += "+";
            out += usual_key_name(static_cast<Key>(k));
        }
        return out.empty() ? "-" : out;
    }

    void TearDown() override {
        if (stick_) {
            const int index = device_index();
            SDL_JoystickClose(stick_);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        }
        platform_.reset();
    }

    std::unique_ptr<Platform> platform_;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(VirtualPad, ButtonsAndDpadGiveTheGameKeysWhileHeld) {
    start();
    attach_pad();
    EXPECT_EQ(keys_down(), "-");
    struct Case {
        SDL_GameControllerButton button;
        const char* keys;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "A"},           {SDL_CONTROLLER_BUTTON_B, "S"},
        {SDL_CONTROLLER_BUTTON_X, "Q"},           {SDL_CONTROLLER_BUTTON_Y, "D"},
        {SDL_CONTROLLER_BUTTON_START, "Return"},   {SDL_CONTROLLER_BUTTON_BACK, "Space"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "-"}, {SDL_CONTROLLER_BUTTON_GUIDE, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        button(c.button, true);
        EXPECT_EQ(keys_down(), c.keys);
        button(c.button, false);
        platform_->flip();  // ends the pass: a press already seen counts no longer
        EXPECT_EQ(keys_down(), "-");
    }
    // Two at once: walk and punch.
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(keys_down(), "Right+A");
}

TEST_F(VirtualPad, LeftStickGivesArrowsPastHalfWay) {
    start();
    attach_pad();
    struct Case {
        Sint16 x, y;
        const char* keys;
    };
    const Case cases[] = {
        {0, 0, "-"},           {-32768, 0, "Left"},  {32767, 0, "Right"},     {0, -32768, "Up"},
        {0, 32767, "Down"},    {-20000, -20000, "Up+Left"}, {12000, 12000, "-"}, {-12000, 0, "-"},
        {20000, 32767, "Down+Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        EXPECT_EQ(keys_down(), c.keys);
    }
    // The right stick and the triggers are not arrows.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(keys_down(), "-");
}

TEST_F(VirtualPad, APressBetweenTwoPollsCountsUntilThePassEnds) {
    start();
    attach_pad();
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(keys_down(), "A");
    platform_->flip();
    EXPECT_EQ(keys_down(), "-");
    // Start pressed and let go while Back is held is the quit chord, not Enter.
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(keys_down(), "Space");
}

TEST_F(VirtualPad, BackAndStartHeldTogetherForASecondGiveEscape) {
    start();
    attach_pad();
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    platform_->flip();
    const Uint32 pressed = SDL_GetTicks();
    // Together they are neither Space nor Enter.
    const std::string at_first = keys_down();
    if (SDL_GetTicks() - pressed < 1000) {
        EXPECT_EQ(at_first, "-");
    }
    SDL_Delay(1100);
    pump();
    EXPECT_EQ(keys_down(), "Escape");
    // Letting go of one ends it at once; the other gives its own key again.
    button(SDL_CONTROLLER_BUTTON_START, false);
    platform_->flip();
    EXPECT_EQ(keys_down(), "Space");
    // Pressing Start again starts the second over.
    button(SDL_CONTROLLER_BUTTON_START, true);
    platform_->flip();
    const Uint32 again = SDL_GetTicks();
    const std::string after = keys_down();
    if (SDL_GetTicks() - again < 1000) {
        EXPECT_EQ(after, "-");
    }
}

TEST_F(VirtualPad, APadPulledOutGivesNothingAndOnePluggedInAgainWorks) {
    start();
    attach_pad();
    button(SDL_CONTROLLER_BUTTON_A, true);
    platform_->flip();
    EXPECT_EQ(keys_down(), "A");
    ::testing::internal::CaptureStderr();
    detach_pad();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("brassmoth: gamepad disconnected: "), std::string::npos) << said;
    EXPECT_EQ(keys_down(), "-");
    attach_pad();
    button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(keys_down(), "D");
}

TEST_F(VirtualPad, AJoystickWithoutMappingIsSaidOnceAndTheSettingsFolderMapsIt) {
    start();
    ::testing::internal::CaptureStderr();
    attach_pad(SDL_JOYSTICK_TYPE_UNKNOWN);
    pump();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the joystick \"Brassmoth test stick\" cannot be used"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be used"), said.rfind("cannot be used")) << said;
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 0, 1), 0);
    pump();
    EXPECT_EQ(keys_down(), "-");

    // A mapping for it in gamecontrollerdb.txt: its button 3 is the pad's A.
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), guid, sizeof guid);
    const std::string file = ::testing::TempDir() + "/gamecontrollerdb.txt";
    {
        std::ofstream out(file);
        out << "# one pad\n" << guid << ",Brassmoth test stick,a:b3,b:b2,x:b1,y:b0,back:b4,start:b5,platform:Linux,\n";
    }
    TearDown();
    PlatformOptions options;
    options.controller_mappings = file;
    start(options);
    ::testing::internal::CaptureStderr();
    attach_pad(SDL_JOYSTICK_TYPE_UNKNOWN);
    const std::string connected = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(connected.find("brassmoth: gamepad connected: Brassmoth test stick"), std::string::npos) << connected;
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 3, 1), 0);
    pump();
    EXPECT_EQ(keys_down(), "A");
    std::remove(file.c_str());
}

// A mappings file as large as the biggest lists of pads: read in one pass, and
// SDL is handed only the mapping of the pad that comes (handing it every line
// took it a minute for 50,000). A file past the limit is said and not read.
TEST_F(VirtualPad, AMappingsFileIsReadOnceAndOnlyTheComingPadsLineGoesToSdl) {
    // A name of its own: the tests run side by side.
    const std::string file = ::testing::TempDir() + "/brassmoth_mappings_" + std::to_string(::getpid()) + ".txt";
    PlatformOptions options;
    options.controller_mappings = file;
    char guid[64];
    {
        // The stick's GUID, seen once without the file.
        start();
        attach_pad(SDL_JOYSTICK_TYPE_UNKNOWN);
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), guid, sizeof guid);
        TearDown();
    }
    const std::string ours = std::string(guid) + ",Brassmoth test stick,a:b3,b:b2,x:b1,y:b0,platform:Linux,\n";
    const std::string windows = std::string(guid) + ",Brassmoth test stick,a:b0,platform:Windows,\n";
    {
        std::ofstream out(file);
        for (int i = 0; i < 50000; ++i) {
            char other[33];
            std::snprintf(other, sizeof other, "03000000%08x0000000000000000", 0x10000000u + static_cast<unsigned>(i));
            out << other << ",Pad " << i << ",a:b0,b:b1,platform:Linux,\n";
        }
        out << ours << windows;  // the last line for another platform does not count
    }
    start(options);
    const int before = SDL_GameControllerNumMappings();
    ::testing::internal::CaptureStderr();
    attach_pad(SDL_JOYSTICK_TYPE_UNKNOWN);
    const std::string connected = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(connected.find("brassmoth: gamepad connected: Brassmoth test stick"), std::string::npos) << connected;
    EXPECT_LE(SDL_GameControllerNumMappings(), before + 1) << "only the coming pad's mapping goes to SDL";
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 3, 1), 0);
    pump();
    EXPECT_EQ(keys_down(), "A");
    TearDown();

    // Past the limit the file is not read at all, and that is said.
    {
        std::ofstream out(file);
        out << ours;
        const std::string comment = "# " + std::string(1000, 'p') + "\n";
        for (std::size_t n = 0; n <= MAX_CONTROLLER_MAPPINGS_FILE / comment.size(); ++n) out << comment;
    }
    ::testing::internal::CaptureStderr();
    start(options);
    attach_pad(SDL_JOYSTICK_TYPE_UNKNOWN);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("were not read (it is larger than 4 MB"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be used"), std::string::npos) << said;
    std::remove(file.c_str());
}

// Two pads at once give the keys of both; one pulled out leaves the other's.
TEST_F(VirtualPad, TwoPadsAtOnce) {
    start();
    attach_pad();
    SDL_Joystick* first = stick_;
    attach_pad();
    SDL_Joystick* second = stick_;
    ASSERT_NE(first, second);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1), 0);
    pump();
    EXPECT_EQ(keys_down(), "Right+A");
    // The stick that leans further wins; the other pad's d-pad still counts.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -20000), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTY, 30000), 0);
    pump();
    EXPECT_EQ(keys_down(), "Down+Right+A");
    // Back on one pad and Start on the other are the quit chord too: neither Space nor Enter.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTY, 0), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_BACK, 1), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1), 0);
    pump();
    platform_->flip();
    EXPECT_EQ(keys_down(), "Right");
    // The first pulled out: only the second's keys are left.
    stick_ = first;
    detach_pad();
    platform_->flip();
    EXPECT_EQ(keys_down(), "Return+Right");
    stick_ = second;
}

// A pad that goes before it could be opened is said and counts for nothing;
// the next one works.
TEST_F(VirtualPad, APadThatFailsToOpenIsSaidAndTheNextWorks) {
    start();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Brassmoth gone pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Gone again before the game has seen it arrive.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    ::testing::internal::CaptureStderr();
    pump();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("gamepad connected"), std::string::npos) << said;
    EXPECT_EQ(keys_down(), "-");
    attach_pad();
    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(keys_down(), "S");
}

TEST_F(VirtualPad, KeyNamesSdlKnows) {
    for (const char* name : {"Return", "return", "Left Shift", "Keypad 8", "W", "F1", "Space", "Tab"}) {
        EXPECT_TRUE(is_key_name(name)) << name;
    }
    for (const char* name : {"", "Bogus", "Left  Shift", "Keypad"}) EXPECT_FALSE(is_key_name(name)) << name;
    EXPECT_EQ(usual_key_name(Key::Return), "Return");
    EXPECT_EQ(usual_key_name(Key::A), "A");
    EXPECT_EQ(usual_key_name(Key::Left), "Left");
}

}  // namespace
}  // namespace bm
