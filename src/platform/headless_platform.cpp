/*
 * Keeps all time in elapsed_ms_, which moves only in flip(): ticks, calendar time, the end of a
 * sound and the stamps in the log derive from it, so nothing here waits for a real clock. Script
 * input is stored by the setters and push_mouse_move, then polled back, messages in the order they
 * were queued. A frame stays in the back buffer until release_display, which hands a flipped one
 * to last_frame_ for presented().
 */
#include "platform/headless_platform.h"

#include "platform/frame_pacing.h"
#include "platform/sound_file.h"

namespace bm {

HeadlessPlatform::HeadlessPlatform(std::ostream& log) : log_(log) { text_ = create_text_cache(); }

void HeadlessPlatform::log_event(std::string_view text) { log_ << elapsed_ms_ << ' ' << text << '\n'; }

void HeadlessPlatform::push_mouse_move(int x, int y) {
    Message m;
    m.type = Message::Type::MouseMove;
    m.x = x;
    m.y = y;
    messages_.push_back(m);
}

bool HeadlessPlatform::init_display() {
    // A repeated call keeps the buffer and its pixels. A new buffer counts as unshown, so
    // presented() goes on giving last_frame_ until the first flip.
    if (!back_buffer_) {
        back_buffer_ = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (back_buffer_) bm::set_draw_paths(*back_buffer_, paths_);
        flipped_ = false;
    }
    return static_cast<bool>(back_buffer_);
}

bool HeadlessPlatform::init_clipper() {
    clipper_ = static_cast<bool>(back_buffer_);
    return clipper_;
}

void HeadlessPlatform::flip() {
    // The back buffer is shown as it stands and keeps its pixels, as the game
    // never clears it between frames (see presented()).
    if (back_buffer_) {
        flipped_ = true;
        last_frame_.reset();
    }
    // A refresh time wins over the frame time: if refreshes_per_pass(10) is 2, the flip takes 20
    // ms. The clock moves even without a back buffer.
    if (refresh_ms_ > 0) {
        elapsed_ms_ += static_cast<std::uint64_t>(refreshes_per_pass(refresh_ms_) * refresh_ms_);
        return;
    }
    // A negative frame time counts as 0, as the unsigned cast would otherwise throw the clock far
    // off.
    elapsed_ms_ += static_cast<std::uint64_t>(frame_ms_ > 0 ? frame_ms_ : 0);
}

void HeadlessPlatform::release_clipper() { clipper_ = false; }
void HeadlessPlatform::release_display() {
    // A buffer that was never flipped is dropped, and an older last_frame_ then stays the
    // presented one.
    if (back_buffer_ && flipped_) last_frame_ = std::move(back_buffer_);
    back_buffer_.reset();
    flipped_ = false;
}

void HeadlessPlatform::init_sound() {}
void HeadlessPlatform::release_sound() { sound_ends_ms_ = 0; }

// The end itself is already silent: a 100 ms sound started at 320 plays at 419 and is over at 420.
bool HeadlessPlatform::sound_playing() { return sound_ends_ms_ > elapsed_ms_; }

void HeadlessPlatform::play_sound(std::string_view wav_file) {
    const std::string name(wav_file);
    if (sound_playing()) {
        log_event("sound ignored " + name);
        return;
    }
    log_event("sound play " + name);
    // The sound lasts as long as its file; a missing or unusable file plays nothing.
    Sound sound;
    if (load_wav(name, sound)) {
        const std::uint64_t ms = sound_ms(sound);
        // At least 1 ms, so that a loaded sound counts as playing until the clock next moves.
        sound_ends_ms_ = elapsed_ms_ + (ms > 0 ? ms : 1);
    }
}

void HeadlessPlatform::stop_sound() {
    log_event("sound stop");
    sound_ends_ms_ = 0;
}

// The music is only told: a script sees which tune plays, and from when.
void HeadlessPlatform::play_music(std::string_view wav_file, std::uint32_t after_ms) {
    // Asking again for the same tune logs nothing until stop_music has cleared the name.
    if (music_ == wav_file) return;
    music_ = std::string(wav_file);
    log_event("music play " + music_ + (after_ms > 0 ? " after " + std::to_string(after_ms) + " ms" : ""));
}

void HeadlessPlatform::stop_music() {
    if (music_.empty()) return;
    music_.clear();
    log_event("music stop");
}

std::uint32_t HeadlessPlatform::tick_count() {
    // Wraps at 32 bits: a start tick of 4294967290 and 10 ms elapsed give 4.
    return static_cast<std::uint32_t>(start_tick_ + static_cast<std::uint32_t>(elapsed_ms_));
}

std::int64_t HeadlessPlatform::calendar_time() {
    return start_time_ + static_cast<std::int64_t>(elapsed_ms_ / 1000u);
}

bool HeadlessPlatform::key_down(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(keys_.size()) && keys_[static_cast<std::size_t>(i)];
}

bool HeadlessPlatform::second_player_key_down(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < static_cast<int>(second_keys_.size()) && second_keys_[static_cast<std::size_t>(i)];
}

bool HeadlessPlatform::take_message(Message& message) {
    if (messages_.empty()) return false;
    message = messages_.front();
    messages_.pop_front();
    return true;
}

void HeadlessPlatform::post_message(Message::Type type) {
    Message m;
    m.type = type;
    messages_.push_back(m);
}

void HeadlessPlatform::show_cursor(bool shown) {
    cursor_shown_ = shown;
    log_event(shown ? "cursor shown" : "cursor hidden");
}

void HeadlessPlatform::message_box(std::string_view caption, std::string_view text) {
    log_event("message \"" + std::string(caption) + "\" \"" + std::string(text) + "\"");
}

void HeadlessPlatform::screen_changed(int from, int to) {
    log_event("screen " + std::to_string(from) + " -> " + std::to_string(to));
}

}  // namespace bm
