// The game's window on the machine: display, clock, keyboard, mouse messages,
// cursor, message boxes and sound. Two back ends implement it: the real one on
// SDL2 (a full-screen window and an audio device) and the headless one used by
// the script runner and the tests (a virtual clock, scripted input, and every
// sound, cursor change and message box reported as an event).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace bm {

inline constexpr int SCREEN_WIDTH = 1024;
inline constexpr int SCREEN_HEIGHT = 768;

enum class Key { Return, Space, Escape, Up, Down, Left, Right, A, S, D, Q, G, Count };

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
    Surface* back_buffer() { return back_buffer_.get(); }
    TextCache* text() { return text_.get(); }

    // Sound: init_sound reports its own failures in message boxes. A play request
    // while a sound is still playing is ignored; stop cuts the playing sound.
    virtual void init_sound() = 0;
    virtual void release_sound() = 0;
    virtual void play_sound(std::string_view wav_file) = 0;
    virtual void stop_sound() = 0;

    // Clock: milliseconds, wrapping like a 32-bit tick counter; calendar time in seconds.
    virtual std::uint32_t tick_count() = 0;
    virtual std::int64_t calendar_time() = 0;

    // Input: keys held at this moment; at most one message per call.
    virtual bool key_down(Key key) = 0;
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

// The real back end. Returns an empty pointer (after printing one line to stderr)
// when no display can be opened.
std::unique_ptr<Platform> create_sdl_platform();

}  // namespace bm
