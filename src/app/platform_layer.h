// A layer over another platform: every operation goes on to the one below. The
// recorder, the replays and the training aids' clock are layers, each changing
// only the few operations it is about, so the game runs on them unchanged.
#pragma once

#include "platform/platform.h"

namespace bm {

class PlatformLayer : public Platform {
public:
    explicit PlatformLayer(Platform& below) : below_(below) {}
    PlatformLayer(const PlatformLayer&) = delete;
    PlatformLayer& operator=(const PlatformLayer&) = delete;

    Platform& below() { return below_; }

    Surface* back_buffer() override { return below_.back_buffer(); }
    TextCache* text() override { return below_.text(); }

    bool init_display() override { return below_.init_display(); }
    bool init_clipper() override { return below_.init_clipper(); }
    void flip() override { below_.flip(); }
    void release_clipper() override { below_.release_clipper(); }
    void release_display() override { below_.release_display(); }

    void init_sound() override { below_.init_sound(); }
    void release_sound() override { below_.release_sound(); }
    void play_sound(std::string_view wav_file) override { below_.play_sound(wav_file); }
    void stop_sound() override { below_.stop_sound(); }
    void play_music(std::string_view wav_file, std::uint32_t after_ms) override { below_.play_music(wav_file, after_ms); }
    void stop_music() override { below_.stop_music(); }

    std::uint32_t tick_count() override { return below_.tick_count(); }
    std::int64_t calendar_time() override { return below_.calendar_time(); }

    bool key_down(Key key) override { return below_.key_down(key); }
    bool second_player_key_down(Key key) override { return below_.second_player_key_down(key); }
    void seats_changed(bool join_open, bool second_joined) override { below_.seats_changed(join_open, second_joined); }
    bool take_message(Message& message) override { return below_.take_message(message); }
    void post_message(Message::Type type) override { below_.post_message(type); }

    void show_cursor(bool shown) override { below_.show_cursor(shown); }
    void message_box(std::string_view caption, std::string_view text) override { below_.message_box(caption, text); }
    void screen_changed(int from, int to) override { below_.screen_changed(from, to); }

private:
    Platform& below_;
};

}  // namespace bm
