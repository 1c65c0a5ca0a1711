// The headless back end: no window and no audio device. A virtual clock that
// every flip advances by a set frame time; keys, mouse moves and messages come
// from a script; every sound request, cursor change, message box, screen change
// and quit is written to the event log as "T event" with T the virtual
// milliseconds since start.
#pragma once

#include <array>
#include <deque>
#include <ostream>

#include "platform/platform.h"

namespace bm {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(std::ostream& log);

    // Script controls.
    void set_frame_ms(int ms) { frame_ms_ = ms; }
    // A display that refreshes every `ms` (0: none, each flip takes the frame
    // time): a flip then takes as many whole refreshes as a pass of the real
    // back end spans on such a display (refreshes_per_pass in frame_pacing.h).
    void set_refresh_ms(int ms) { refresh_ms_ = ms; }
    void set_start_tick(std::uint32_t tick) { start_tick_ = tick; }
    void set_start_time(std::int64_t seconds) { start_time_ = seconds; }
    void set_key(Key key, bool down) { keys_[static_cast<int>(key)] = down; }
    // The second player's keys (the script's P2- names).
    void set_second_key(Key key, bool down) { second_keys_[static_cast<int>(key)] = down; }
    void push_mouse_move(int x, int y);
    // Which code draws into the back buffer (the game's own paths unless a test
    // asks for SDL's reference blits); takes effect from the next init_display.
    void set_draw_paths(DrawPaths paths) { paths_ = paths; }

    // What the runner reads.
    std::uint64_t elapsed_ms() const { return elapsed_ms_; }
    // The frame the last flip showed, or null before the first flip. The game
    // draws only inside a pass of the main loop and every pass ends with a flip,
    // so between passes (where a script takes its shots) that frame is still the
    // back buffer itself: nothing is copied. Once the display is released, the
    // last back buffer is kept as the presented frame.
    const Surface* presented() const { return flipped_ ? back_buffer_.get() : last_frame_.get(); }
    bool cursor_shown() const { return cursor_shown_; }
    bool sound_playing();
    // The tune the music channel plays or waits to play ("" for none).
    const std::string& music() const { return music_; }
    void log_event(std::string_view text);

    bool init_display() override;
    bool init_clipper() override;
    void flip() override;
    void release_clipper() override;
    void release_display() override;

    void init_sound() override;
    void release_sound() override;
    void play_sound(std::string_view wav_file) override;
    void stop_sound() override;
    void play_music(std::string_view wav_file, std::uint32_t after_ms) override;
    void stop_music() override;

    std::uint32_t tick_count() override;
    std::int64_t calendar_time() override;

    bool key_down(Key key) override;
    bool second_player_key_down(Key key) override;
    bool take_message(Message& message) override;
    void post_message(Message::Type type) override;

    void show_cursor(bool shown) override;
    void message_box(std::string_view caption, std::string_view text) override;
    void screen_changed(int from, int to) override;

private:
    std::ostream& log_;
    int frame_ms_ = 16;
    int refresh_ms_ = 0;
    std::uint32_t start_tick_ = 100000;
    std::int64_t start_time_ = 1000000000;
    std::uint64_t elapsed_ms_ = 0;
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> second_keys_{};
    std::deque<Message> messages_;
    SurfacePtr last_frame_;  // the released back buffer, when it was shown and nothing has been flipped since
    bool flipped_ = false;   // the back buffer has been shown since init_display
    DrawPaths paths_ = DrawPaths::Fast;
    bool cursor_shown_ = true;
    bool clipper_ = false;
    // The sound "playing" now ends at this virtual time (0 when none plays).
    std::uint64_t sound_ends_ms_ = 0;
    std::string music_;
};

}  // namespace bm
