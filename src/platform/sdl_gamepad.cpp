/*
 * Keeps SDL's connected game controllers open and merges their state into snapshots that the
 * platform polls. Starting brings up the SDL subsystem and keeps the mapping file's entries in
 * memory by GUID. Device events then drive the rest: a new joystick gets its mapping, is opened if
 * SDL takes it for a gamepad, and is closed when it goes. The list of open pads is the state
 * shared by event handling and snapshots, so events must keep being handled for snapshots to
 * follow the hardware.
 */
#include "platform/sdl_gamepad.h"

#include <cstdio>
#include <cstdlib>

#include "platform/data_file.h"
#include "platform/printable.h"

namespace bm {

namespace {

struct ButtonOfPad {
    SDL_GameControllerButton sdl;
    PadButton button;
};

// Read both ways: pad_button_of looks up an event's button here, and add polls each row. A button
// without a row is ignored by both.
constexpr ButtonOfPad BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},          {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},           {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
};

// A pad's name as it may be shown on a terminal.
std::string name_or_unknown(const char* name) { return name ? printable(name) : std::string("(no name)"); }

// The value that leans further from the middle.
int further(int a, int b) { return std::abs(b) > std::abs(a) ? b : a; }

// The id SDL gives a pad for as long as it stays connected. A device index can shift when another
// pad comes or goes, so open pads are told apart by this id.
int instance_of(SDL_GameController* pad) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)); }

}  // namespace

PadButton pad_button_of(int sdl_button) {
    for (const ButtonOfPad& b : BUTTONS) {
        if (b.sdl == sdl_button) return b.button;
    }
    // Count stands for no button; callers must test for it before using the result as an index.
    return PadButton::Count;
}

Gamepads::~Gamepads() { stop(); }

// Pads are closed while their subsystem still runs. A second call finds no pads and started_
// false, so the destructor has nothing left to do after an explicit stop.
void Gamepads::stop() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void Gamepads::start(const std::string& mappings_file) {
    // SDL counts subsystem starts, and stop() takes back just one.
    if (started_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "brassmoth: no gamepads: SDL's game-controller system did not start (%s)\n",
                     SDL_GetError());
        return;
    }
    // Set before the file is read: whatever becomes of the file, pads SDL already knows still work
    // and stop() must end the subsystem.
    started_ = true;
    file_mappings_.clear();
    if (mappings_file.empty()) return;
    // Read in one pass and kept by GUID: SDL takes a long time over every
    // mapping it is handed, so it is handed only those of pads that come.
    std::string text;
    bool cut = false;
    std::string why;
    const FileProblem problem = read_regular_file(mappings_file, text, MAX_CONTROLLER_MAPPINGS_FILE, &cut, &why);
    // The file is optional, so its absence is not reported.
    if (problem == FileProblem::Missing) return;
    if (problem == FileProblem::None && cut) {
        // The shift turns bytes into whole megabytes: 3145728 >> 20 gives 3.
        why = "it is larger than " + std::to_string(MAX_CONTROLLER_MAPPINGS_FILE >> 20) +
              " MB, far past any list of pads";
    }
    if (problem != FileProblem::None || cut) {
        std::fprintf(stderr, "brassmoth: the gamepad mappings in %s were not read (%s)\n",
                     printable(mappings_file).c_str(), printable(why).c_str());
        return;
    }
    file_mappings_ = read_controller_mappings(text, SDL_GetPlatform());
}

void Gamepads::map_from_file(int device_index) {
    if (file_mappings_.empty()) return;
    // SDL writes a GUID as 32 hex digits and a terminator, so 33 bytes are needed.
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
    const std::string mapping = mapping_for_guid(file_mappings_, guid);
    if (mapping.empty()) return;
    // SDL returns 1 for a new mapping and 0 for an updated one; just a negative result is a
    // failure.
    if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
        std::fprintf(stderr, "brassmoth: the gamepad mapping for \"%s\" in gamecontrollerdb.txt was not taken (%s)\n",
                     name_or_unknown(SDL_JoystickNameForIndex(device_index)).c_str(), SDL_GetError());
    }
}

bool Gamepads::handle(const SDL_Event& event) {
    switch (event.type) {
        // Here `which` is a device index, but in the removal event below it is an instance id, as
        // open() and close() expect.
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            return true;
        case SDL_JOYDEVICEADDED:
            // Must come before the question below, which SDL answers from the mappings it holds at
            // that moment.
            map_from_file(event.jdevice.which);
            if (SDL_IsGameController(event.jdevice.which)) {
                open(event.jdevice.which);  // also when the file's mapping made it one
            } else {
                std::fprintf(stderr,
                             "brassmoth: the joystick \"%s\" cannot be used: SDL has no gamepad mapping for it "
                             "(a line for it in gamecontrollerdb.txt in the settings folder adds one)\n",
                             name_or_unknown(SDL_JoystickNameForIndex(event.jdevice.which)).c_str());
            }
            return true;
        // Taken and dropped, since snapshots ask SDL for the state directly. Returning false would
        // make the platform's take_message pass them on as Other messages. Closing a pad is left
        // to the controller's own removal event.
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_CONTROLLERTOUCHPADDOWN:
        case SDL_CONTROLLERTOUCHPADMOTION:
        case SDL_CONTROLLERTOUCHPADUP:
        case SDL_CONTROLLERSENSORUPDATE:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYBATTERYUPDATED:
            return true;
        default:
            return false;
    }
}

void Gamepads::open(int device_index) {
    // One pad can be announced by both a joystick and a controller event. Entered twice, it would
    // stay in pads_ after its removal, because close() erases a single entry.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
    for (SDL_GameController* pad : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) return;  // already open
    }
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
        std::fprintf(stderr, "brassmoth: the gamepad \"%s\" did not open (%s)\n",
                     name_or_unknown(SDL_GameControllerNameForIndex(device_index)).c_str(), SDL_GetError());
        return;
    }
    pads_.push_back(pad);
    std::fprintf(stderr, "brassmoth: gamepad connected: %s\n", name_or_unknown(SDL_GameControllerName(pad)).c_str());
}

void Gamepads::close(SDL_JoystickID instance) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != instance) continue;
        // The name is fetched before the pad is closed, while SDL still holds it.
        std::fprintf(stderr, "brassmoth: gamepad disconnected: %s\n",
                     name_or_unknown(SDL_GameControllerName(*it)).c_str());
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        // The erase invalidates the iterator, so the loop must end here.
        return;
    }
}

// Merges one pad into the snapshot: buttons are only ever set, never cleared, so a button counts
// as held when at least one added pad holds it.
void Gamepads::add(PadSnapshot& pads, SDL_GameController* pad) {
    for (const ButtonOfPad& b : BUTTONS) {
        if (SDL_GameControllerGetButton(pad, b.sdl) != 0) pads.held[static_cast<std::size_t>(b.button)] = true;
    }
    // Each axis is merged by itself: -12000 on one pad and 8000 on another give -12000, and on a
    // tie the pad added first wins. The two axes may thus come from different pads.
    pads.stick_x = further(pads.stick_x, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    pads.stick_y = further(pads.stick_y, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
}

PadSnapshot Gamepads::snapshot_except(int pad) const {
    PadSnapshot pads;
    for (SDL_GameController* p : pads_) {
        // With NO_PAD nobody is left out, which is how snapshot() gets every pad.
        if (pad == NO_PAD || instance_of(p) != pad) add(pads, p);
    }
    return pads;
}

PadSnapshot Gamepads::snapshot_of(int pad) const {
    PadSnapshot pads;
    // Without a pad, or with an id that is no longer open, the result is a snapshot nothing was
    // added to.
    if (pad == NO_PAD) return pads;
    for (SDL_GameController* p : pads_) {
        if (instance_of(p) == pad) add(pads, p);
    }
    return pads;
}

}  // namespace bm
