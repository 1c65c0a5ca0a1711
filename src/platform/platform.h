// The game's window on the machine: display, clock, keyboard, mouse messages,
// cursor, message boxes and sound. Two back ends implement it: the real one on
// SDL2 (a full-screen window and an audio device) and the headless one used by
// the script runner and the tests (a virtual clock, scripted input, and every
// sound, cursor change and message box reported as an event).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {

inline constexpr int SCREEN_WIDTH = 1024;
inline constexpr int SCREEN_HEIGHT = 768;

// The game's keys, then the function keys of the training aids (hit boxes,
// state panel, input display, freeze and one step) and of the online readout,
// which no screen reads.
enum class Key { Return, Space, Escape, Up, Down, Left, Right, A, S, D, Q, G, F1, F2, F3, F5, F6, F4, Count };

// One message of the window's queue, as the main loop takes them one per pass.
struct Message {
    enum class Type { Quit, Destroy, MouseMove, Other };
    Type type = Type::Other;
    int x = 0;
    int y = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Display: a 1024x768 back buffer shown by flip(). Before init_display there is
    // no back buffer; drawing and flipping then do nothing.
    virtual bool init_display() = 0;
    virtual bool init_clipper() = 0;
    virtual void flip() = 0;
    virtual void release_clipper() = 0;
    virtual void release_display() = 0;
    // Virtual so that a layer over a platform (a recorder, a replay) can hand
    // out the one below's.
    virtual Surface* back_buffer() { return back_buffer_.get(); }
    virtual TextCache* text() { return text_.get(); }

    // Sound: init_sound reports its own failures in message boxes. A play request
    // while a sound is still playing is ignored; stop cuts the playing sound.
    virtual void init_sound() = 0;
    virtual void release_sound() = 0;
    virtual void play_sound(std::string_view wav_file) = 0;
    virtual void stop_sound() = 0;
    // The music channel, beside the effects' one voice: loops a tune (a game
    // path), starting `after_ms` from now; the tune already asked for plays on.
    virtual void play_music(std::string_view wav_file, std::uint32_t after_ms = 0) {
        (void)wav_file;
        (void)after_ms;
    }
    virtual void stop_music() {}

    // Clock: milliseconds, wrapping like a 32-bit tick counter; calendar time in seconds.
    virtual std::uint32_t tick_count() = 0;
    virtual std::int64_t calendar_time() = 0;

    // Input: keys held at this moment; at most one message per call.
    virtual bool key_down(Key key) = 0;
    // The second player's key held at this moment: their own keys on the
    // keyboard and their pad. A back end without a second player has none.
    virtual bool second_player_key_down(Key key) {
        (void)key;
        return false;
    }
    // Told by the shell after every tick whether a second player may join now
    // (a pad's Start then joins with that pad) and whether one has joined.
    virtual void seats_changed(bool join_open, bool second_joined) {
        (void)join_open;
        (void)second_joined;
    }
    virtual bool take_message(Message& message) = 0;
    // Puts a Destroy or Quit message at the end of the queue.
    virtual void post_message(Message::Type type) = 0;

    virtual void show_cursor(bool shown) = 0;
    virtual void message_box(std::string_view caption, std::string_view text) = 0;

    // Told by the shell whenever the current screen changes (the headless runner logs it).
    virtual void screen_changed(int from, int to) = 0;

protected:
    SurfacePtr back_buffer_;
    TextCachePtr text_;
};

inline constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

// How the real back end opens its window and reads its input, from the command
// line and the settings file. The defaults are the game as it always ran: full
// screen, smooth scaling to the whole monitor, presents waiting for the display,
// the usual keys, and neither screenshots nor extra pad mappings.
struct PlatformOptions {
    bool windowed = false;         // start in a window (F11 and Alt+Enter switch at any time)
    bool nearest_scaling = false;  // blocky pixels instead of smooth scaling
    bool whole_multiples = false;  // scale the picture by 1x, 2x, ... only
    bool vsync = true;             // presents wait for the display
    // An SDL key name for each game key ("Left Shift", "Keypad 8", "W"); an empty
    // name keeps the usual key.
    std::array<std::string, KEY_COUNT> key_names;
    // The same for the second player's keys (only the keys they have: see
    // second_player_has_key); empty keeps their usual key.
    std::array<std::string, KEY_COUNT> second_key_names;
    // Extra game-controller mappings (gamecontrollerdb.txt), read when the file exists.
    std::string controller_mappings;
    // Where F12 writes its screenshots (made when the first one is taken); empty: F12 does nothing.
    std::string screenshot_dir;
    // Volumes of the music and of the sound effects, 0 to 100; 0 switches that one off.
    int music_volume = 100;
    int effects_volume = 100;
    // --debug: the back end says on standard error what the devices gave it (the audio buffer).
    bool debug = false;
    // The back end waits between presents (frame_pacing.h); off, it never
    // waits, so that presents can be timed one after the other.
    bool pace = true;
};

// Whether SDL knows the name as a key name (any case).
bool is_key_name(std::string_view name);
// SDL's name of the key the game reads by default for a game key ("Return", "Up", "A").
std::string usual_key_name(Key key);
// The keys a second player has: the arrows, A, S, Q (light punch, heavy punch,
// kick), Space (pause, and confirm on the fighter select), Return (join) and
// Escape (leave the fighter select).
constexpr bool second_player_has_key(Key key) {
    switch (key) {
        case Key::Return:
        case Key::Space:
        case Key::Escape:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::A:
        case Key::S:
        case Key::Q: return true;
        default: return false;
    }
}
// SDL's name of the second player's usual key for a game key ("Keypad 8"), or
// "" for a key they do not have.
std::string usual_second_key_name(Key key);

// The real back end. Returns an empty pointer (after printing one line to stderr)
// when no display can be opened.
std::unique_ptr<Platform> create_sdl_platform(const PlatformOptions& options = {});

}  // namespace bm
