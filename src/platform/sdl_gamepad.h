// Inside the platform layer only: the pads SDL's game-controller system has
// opened for the game, opened and closed as they come and go.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gamepad.h"

namespace bm {

// Our button for an SDL game-controller button; PadButton::Count for one the game does not use.
PadButton pad_button_of(int sdl_button);

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Starts SDL's game-controller system and reads the mappings of
    // `mappings_file` when it names a file that exists (at most
    // MAX_CONTROLLER_MAPPINGS_FILE, only the lines for this platform). A
    // mapping goes to SDL when its pad is connected. A failure is said once on
    // standard error; the game goes on with the keyboard.
    void start(const std::string& mappings_file);
    // Closes every pad and stops the game-controller system (before SDL_Quit).
    void stop();

    // Pad and joystick events: opens a pad when it is connected, closes it when
    // it goes, and tells on standard error about a joystick SDL has no mapping
    // for. Returns true for every pad or joystick event (the caller drops them:
    // the game polls its pads).
    bool handle(const SDL_Event& event);

    // What every open pad holds now, together; what every pad but `pad` (an
    // instance id) holds; what `pad` alone holds (nothing for NO_PAD).
    PadSnapshot snapshot() const { return snapshot_except(NO_PAD); }
    PadSnapshot snapshot_except(int pad) const;
    PadSnapshot snapshot_of(int pad) const;
    std::size_t count() const { return pads_.size(); }

private:
    void open(int device_index);
    // Hands SDL the file's mapping for the joystick, when the file has one.
    void map_from_file(int device_index);
    void close(SDL_JoystickID instance);
    static void add(PadSnapshot& pads, SDL_GameController* pad);

    bool started_ = false;
    std::map<std::string, std::string, std::less<>> file_mappings_;  // by GUID
    std::vector<SDL_GameController*> pads_;
};

}  // namespace bm
