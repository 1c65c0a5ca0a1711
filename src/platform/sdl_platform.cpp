// The real back end: one window, full screen or not, showing the 1024x768 back
// buffer scaled with its aspect kept, the keyboard and any gamepads, and one
// audio voice.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame_pacing.h"
#include "platform/gamepad.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_surface.h"
#include "platform/music.h"
#include "platform/sound_file.h"

namespace bm {

namespace {

// Milliseconds on the steady clock, with their fraction: what the frame pacing counts in.
double steady_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleep_until_ms(double until_ms) {
    const auto until = std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(until_ms)));
    std::this_thread::sleep_until(until);
}

// The refresh rate of the display the window is on, 0 when SDL does not know it.
int display_refresh_hz(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

SDL_Scancode scancode_of(Key key) {
    switch (key) {
        case Key::Return: return SDL_SCANCODE_RETURN;
        case Key::Space: return SDL_SCANCODE_SPACE;
        case Key::Escape: return SDL_SCANCODE_ESCAPE;
        case Key::Up: return SDL_SCANCODE_UP;
        case Key::Down: return SDL_SCANCODE_DOWN;
        case Key::Left: return SDL_SCANCODE_LEFT;
        case Key::Right: return SDL_SCANCODE_RIGHT;
        case Key::A: return SDL_SCANCODE_A;
        case Key::S: return SDL_SCANCODE_S;
        case Key::D: return SDL_SCANCODE_D;
        case Key::Q: return SDL_SCANCODE_Q;
        case Key::G: return SDL_SCANCODE_G;
        case Key::F1: return SDL_SCANCODE_F1;
        case Key::F2: return SDL_SCANCODE_F2;
        case Key::F3: return SDL_SCANCODE_F3;
        case Key::F5: return SDL_SCANCODE_F5;
        case Key::F6: return SDL_SCANCODE_F6;
        case Key::F4: return SDL_SCANCODE_F4;
        case Key::Count: break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// A window starts at the largest whole multiple of the game's size that fits
// the desktop's usable area, and never below the game's size.
int window_scale(int usable_w, int usable_h) {
    const int scale = std::min(usable_w / SCREEN_WIDTH, usable_h / SCREEN_HEIGHT);
    return scale < 1 ? 1 : scale;
}

// The key that resolves a binding: SDL's key of that name where this keyboard
// layout has it, else the key of that name at its usual place.
SDL_Scancode scancode_of_name(const std::string& name) {
    const SDL_Keycode keycode = SDL_GetKeyFromName(name.c_str());
    SDL_Scancode code = keycode == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(keycode);
    if (code == SDL_SCANCODE_UNKNOWN) code = SDL_GetScancodeFromName(name.c_str());
    return code;
}

// The second player's usual keys, on the keypad and the block above the arrows,
// which the game reads for nothing else: the keypad's 8 5 4 6 as arrows under
// one hand, Delete, End and Insert for light punch, heavy punch and kick under
// the other (as A, S and Q lie), Keypad 0 to pause and confirm, Keypad + to
// join and Keypad . to leave.
SDL_Scancode second_scancode_of(Key key) {
    switch (key) {
        case Key::Return: return SDL_SCANCODE_KP_PLUS;
        case Key::Space: return SDL_SCANCODE_KP_0;
        case Key::Escape: return SDL_SCANCODE_KP_PERIOD;
        case Key::Up: return SDL_SCANCODE_KP_8;
        case Key::Down: return SDL_SCANCODE_KP_5;
        case Key::Left: return SDL_SCANCODE_KP_4;
        case Key::Right: return SDL_SCANCODE_KP_6;
        case Key::A: return SDL_SCANCODE_DELETE;
        case Key::S: return SDL_SCANCODE_END;
        case Key::Q: return SDL_SCANCODE_INSERT;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The audio buffer asked for first: 5.8 ms at 44.1 kHz, so that a sound starts
// within a frame of its request; a device that runs dry with it gets larger ones.
constexpr int SOUND_BUFFER_SAMPLES = 256;
constexpr int MAX_SOUND_BUFFER_SAMPLES = 4096;

bool is_enter(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const PlatformOptions& options) : options_(options) {
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            keys_[k] = scancode_of(static_cast<Key>(k));
            second_keys_[k] = second_scancode_of(static_cast<Key>(k));
        }
    }
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    ~SdlPlatform() override {
        release_sound();
        release_display();
        SDL_DelEventWatch(&SdlPlatform::watch_keys, this);
        gamepads_.stop();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open_window() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "brassmoth: no display available (%s)\n", SDL_GetError());
            return false;
        }
        // With no display SDL falls back to a driver that draws into memory:
        // the game would run unseen, at full speed, until someone kills it.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && shows_nothing(driver) && !asked_for_by_name(driver)) {
            std::fprintf(stderr,
                         "brassmoth: no display to show the game on: the only video driver SDL found is \"%s\", "
                         "which shows nothing (is DISPLAY or WAYLAND_DISPLAY set?). Start the game on a desktop, or "
                         "set SDL_VIDEODRIVER=%s to run it without a display on purpose.\n",
                         driver, driver);
            return false;
        }
        if (!create_game_window()) {
            std::fprintf(stderr, "brassmoth: cannot open the game window (%s)\n", SDL_GetError());
            return false;
        }
        user_event_ = SDL_RegisterEvents(1);
        bind_keys();
        gamepads_.start(options_.controller_mappings);
        SDL_AddEventWatch(&SdlPlatform::watch_keys, this);
        text_ = create_text_cache();
        return true;
    }

    bool init_display() override {
        if (renderer_) return true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ = SDL_CreateRenderer(window_, -1, options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        // The logical size letterboxes the picture and reports mouse positions in
        // back-buffer pixels.
        SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
        texture_ = SDL_CreateTexture(renderer_, GAME_PIXEL_FORMAT, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                     SCREEN_HEIGHT);
        back_buffer_ = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!texture_ || !back_buffer_) {
            release_display();
            return false;
        }
        apply_scaling();
        SDL_RendererInfo info;
        const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
        const bool presents_wait = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        gl_finish_ = nullptr;
        if (known && info.name && SDL_strncmp(info.name, "opengl", 6) == 0) {
            gl_finish_ = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
        }
        // SDL's software renderer copies a whole frame into its texture faster
        // than the rows that changed can be found; the others upload less.
        upload_changes_ = !(known && info.name && SDL_strcmp(info.name, "software") == 0);
        if (upload_changes_) shown_.assign(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
        shown_valid_ = false;
        pacer_ = start_pacing(presents_wait, display_refresh_hz(window_), steady_ms());
        return true;
    }

    bool init_clipper() override { return back_buffer_ != nullptr; }  // blits always clip

    void flip() override {
        pressed_.fill(false);
        second_pressed_.fill(false);
        check_audio();
        if (!renderer_ || !back_buffer_) return;
        upload_changed_rows();
        // The picture covers the whole target unless its aspect leaves bars,
        // and only then is the target cleared first.
        if (!covers_target()) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderFlush(renderer_);  // the drawing is done here, the present only shows it
        const double handed = steady_ms();
        SDL_RenderPresent(renderer_);
        // No frame stays queued in the driver: the present is done when it returns.
        if (gl_finish_) gl_finish_();
        // The next pass starts shortly before its frame is due, so that the
        // input it reads is as fresh as it can be; while presents do not wait
        // (a minimised or hidden window), the game waits itself, to the
        // display's refresh rate (frame_pacing.h).
        set_refresh_rate(pacer_, display_refresh_hz(window_));
        const double now = steady_ms();
        const double until = after_present(pacer_, handed, now);
        if (until > now && options_.pace) sleep_until_ms(until);
        after_wait(pacer_, steady_ms());
    }

    void release_clipper() override {}

    // Only the rows that differ from the frame last uploaded go to the texture
    // (the band from the first to the last of them); an unchanged frame
    // uploads nothing. The texture keeps what it was given. (Not with the
    // software renderer: see init_display.)
    void upload_changed_rows() {
        const SDL_Surface* from = back_buffer_->sdl;
        if (!upload_changes_) {
            SDL_UpdateTexture(texture_, nullptr, from->pixels, from->pitch);
            return;
        }
        const auto row_bytes = static_cast<std::size_t>(SCREEN_WIDTH) * sizeof(Uint32);
        const auto row = [&](int y) {
            return static_cast<const Uint8*>(from->pixels) + static_cast<std::ptrdiff_t>(y) * from->pitch;
        };
        const auto kept = [&](int y) { return shown_.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH; };
        int top = 0;
        int bottom = SCREEN_HEIGHT;
        if (shown_valid_) {
            while (top < SCREEN_HEIGHT && std::memcmp(row(top), kept(top), row_bytes) == 0) ++top;
            if (top == SCREEN_HEIGHT) return;
            while (bottom > top && std::memcmp(row(bottom - 1), kept(bottom - 1), row_bytes) == 0) --bottom;
        }
        for (int y = top; y < bottom; ++y) std::memcpy(kept(y), row(y), row_bytes);
        const SDL_Rect band{0, top, SCREEN_WIDTH, bottom - top};
        shown_valid_ = SDL_UpdateTexture(texture_, &band, row(top), from->pitch) == 0;
    }

    bool covers_target() {
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
        if (static_cast<long long>(w) * SCREEN_HEIGHT != static_cast<long long>(h) * SCREEN_WIDTH) return false;
        return !options_.whole_multiples || w % SCREEN_WIDTH == 0;
    }

    void release_display() override {
        shown_valid_ = false;
        back_buffer_.reset();
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }

    // A failure is told once on standard error as well as in the message box,
    // which some window systems cannot show.
    void init_sound() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "brassmoth: no sound: the audio system did not start (%s); the game goes on without it\n",
                         SDL_GetError());
            message_box("Sound messed up", "Could not create lpds");
            return;
        }
        audio_subsystem_ = true;
        voice_ = std::make_unique<Voice>();
        // With music on, the mixer's output carries the music and the effects'
        // one voice, in buffers as short as the effects' own; with music off,
        // the effects have their output as always.
        if (music_.open(options_.music_volume, options_.effects_volume, SOUND_BUFFER_SAMPLES)) {
            device_format_ = music_.effects_format();
            return;
        }
        if (!open_audio(SOUND_BUFFER_SAMPLES)) {
            const char* driver = SDL_GetCurrentAudioDriver();
            std::fprintf(stderr,
                         "brassmoth: no sound: the default output device of the \"%s\" audio driver did not open (%s); "
                         "the game goes on without it\n",
                         driver ? driver : "?", SDL_GetError());
            message_box("Sound messed up", "Could not set coooperation level");
            return;
        }
    }

    void release_sound() override {
        music_.close();
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_subsystem_ = false;
        sounds_.clear();
        voice_.reset();
    }

    void play_sound(std::string_view wav_file) override {
        if (music_.is_open()) {
            if (music_.effect_playing()) return;  // one voice: a playing sound is not interrupted
            const std::vector<std::uint8_t>* samples = converted(wav_file);
            if (samples && !samples->empty()) music_.play_effect(*samples);
            return;
        }
        if (device_ == 0) return;
        SDL_LockAudioDevice(device_);
        const bool playing = voice_->played < voice_->samples.size();
        SDL_UnlockAudioDevice(device_);
        if (playing) return;  // one voice: a playing sound is not interrupted
        const std::vector<std::uint8_t>* samples = converted(wav_file);
        if (!samples || samples->empty()) return;  // a missing or unusable file plays nothing
        if (options_.effects_volume <= 0) return;  // effects switched off
        std::vector<std::uint8_t> quieter;  // the sound at the effects' volume, made before the device waits on it
        if (options_.effects_volume < FULL_VOLUME) {
            try {
                quieter.assign(samples->size(), 0);
            } catch (const std::bad_alloc&) {
                return;
            }
            SDL_MixAudioFormat(quieter.data(), samples->data(), AUDIO_S16LSB, static_cast<Uint32>(samples->size()),
                               options_.effects_volume * SDL_MIX_MAXVOLUME / FULL_VOLUME);
        }
        SDL_LockAudioDevice(device_);
        try {
            if (quieter.empty()) {
                voice_->samples.assign(samples->begin(), samples->end());
            } else {
                voice_->samples.swap(quieter);
            }
        } catch (const std::bad_alloc&) {
            voice_->samples.clear();
        }
        voice_->played = 0;
        SDL_UnlockAudioDevice(device_);
    }

    void stop_sound() override {
        music_.stop_effect();
        if (device_ == 0) return;
        SDL_LockAudioDevice(device_);
        voice_->played = voice_->samples.size();
        SDL_UnlockAudioDevice(device_);
    }

    void play_music(std::string_view wav_file, std::uint32_t after_ms) override { music_.play(wav_file, after_ms); }
    void stop_music() override { music_.stop(); }

    // Milliseconds since the machine started, like a system tick counter: far
    // from 0, so timers that start at 0 count as long expired.
    std::uint32_t tick_count() override {
        const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
    }
    std::int64_t calendar_time() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    bool key_down(Key key) override {
        if (key == Key::Count) return false;
        const std::size_t k = static_cast<std::size_t>(key);
        const SDL_Scancode code = keys_[k];
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        bool down = code != SDL_SCANCODE_UNKNOWN && state[code] != 0;
        if (code == SDL_SCANCODE_RETURN) down = down || state[SDL_SCANCODE_KP_ENTER] != 0;
        // Alt+Enter switches the window; it is no Enter for the game, nor is
        // that Enter while it stays held (the window system may hand it on
        // again, without Alt, when the switched window takes the focus).
        if (is_enter(code)) {
            const bool enter_held = state[SDL_SCANCODE_RETURN] != 0 || state[SDL_SCANCODE_KP_ENTER] != 0;
            if (!enter_held) enter_for_window_ = false;
            if (enter_for_window_ || (SDL_GetModState() & KMOD_ALT) != 0) return false;
        }
        if (!down && gamepads_.count() > 0) {
            // Every pad but the second player's.
            const PadSnapshot pads = gamepads_.snapshot_except(seats_.second);
            const Uint32 now = SDL_GetTicks();
            update_pad_chord(pad_chord_, pads, now);
            down = pad_key_down(pads, pad_chord_, key, now);
        }
        // A press shorter than one pass still counts for that pass.
        return down || pressed_[k];
    }

    bool second_player_key_down(Key key) override {
        if (!second_player_has_key(key)) return false;
        const std::size_t k = static_cast<std::size_t>(key);
        const SDL_Scancode code = second_keys_[k];
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        bool down = code != SDL_SCANCODE_UNKNOWN && state[code] != 0;
        if (!down && seats_.second != NO_PAD) {
            const PadSnapshot pads = gamepads_.snapshot_of(seats_.second);
            const Uint32 now = SDL_GetTicks();
            update_pad_chord(second_pad_chord_, pads, now);
            down = pad_key_down(pads, second_pad_chord_, key, now);
        }
        return down || second_pressed_[k];
    }

    void seats_changed(bool join_open, bool second_joined) override {
        join_open_ = join_open;
        seat_players(seats_, join_open, second_joined);
    }

    bool take_message(Message& message) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    message.type = Message::Type::Quit;
                    return true;
                case SDL_MOUSEMOTION: {
                    // Like a window system's mouse-move message, only the latest position counts.
                    SDL_Event later;
                    while (SDL_PeepEvents(&later, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) == 1) event = later;
                    message.type = Message::Type::MouseMove;
                    message.x = event.motion.x;
                    message.y = event.motion.y;
                    return true;
                }
                case SDL_KEYDOWN:
                    window_key(event.key);
                    continue;
                case SDL_KEYUP:
                case SDL_TEXTINPUT:
                case SDL_TEXTEDITING:
                    continue;  // keys are polled, not taken as messages
                default:
                    if (event.type == SDL_CONTROLLERDEVICEREMOVED) seat_pad_gone(seats_, event.cdevice.which);
                    // A renderer that lost its textures gets the whole frame again.
                    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                        shown_valid_ = false;
                    }
                    if (gamepads_.handle(event)) continue;  // pads are polled too
                    if (event.type == user_event_) {
                        message.type = static_cast<Message::Type>(event.user.code);
                        return true;
                    }
                    message.type = Message::Type::Other;
                    return true;
            }
        }
        return false;
    }

    void post_message(Message::Type type) override {
        if (type == Message::Type::Quit) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        SDL_Event event{};
        event.type = user_event_;
        event.user.code = static_cast<Sint32>(type);
        SDL_PushEvent(&event);
    }

    void show_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

    void message_box(std::string_view caption, std::string_view text) override {
        const std::string c(caption);
        const std::string t(text);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), window_);
    }

    void screen_changed(int, int) override {}

private:
    static bool shows_nothing(const char* driver) {
        return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
    }

    // Whether SDL_VIDEODRIVER (a name or a comma-separated list) names the driver.
    static bool asked_for_by_name(const char* driver) {
        const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!hint) return false;
        const std::string_view asked(hint);
        const std::string_view name(driver);
        std::size_t start = 0;
        while (start <= asked.size()) {
            std::size_t end = asked.find(',', start);
            if (end == std::string_view::npos) end = asked.size();
            std::string_view item = asked.substr(start, end - start);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            if (item.size() == name.size() && SDL_strncasecmp(item.data(), name.data(), name.size()) == 0) return true;
            start = end + 1;
        }
        return false;
    }

    // The file's samples in the device's format, converted on its first play and
    // kept (a few sounds of at most MAX_CONVERTED_SOUND bytes each). Empty when
    // the file does not load; a file that failed is looked at again next time.
    const std::vector<std::uint8_t>* converted(std::string_view wav_file) {
        for (const CachedSound& cached : sounds_) {
            if (cached.name == wav_file) return &cached.samples;
        }
        Sound sound;
        if (!load_wav(wav_file, sound)) return nullptr;
        try {
            CachedSound entry;
            entry.name = std::string(wav_file);
            if (!convert_sound(sound, device_format_, entry.samples)) return nullptr;
            sound = {};
            if (sounds_.size() >= MAX_CACHED_SOUNDS) sounds_.erase(sounds_.begin());
            sounds_.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return &sounds_.back().samples;
    }

    // The one voice: the audio thread plays its samples from where it has got
    // to, and silence after them. It also notes how regularly the device asks
    // for more: an ask that comes more than two buffers after the last means
    // the device ran dry in between.
    struct Voice {
        std::vector<std::uint8_t> samples;  // in the device's format
        std::size_t played = 0;
        Uint8 silence = 0;
        Uint64 last_ask = 0;    // performance counter
        Uint64 late_after = 0;  // performance counts
        int asks = 0;
        std::atomic<int> late{0};
    };

    static void SDLCALL fill_audio(void* user, Uint8* stream, int len) {
        auto* voice = static_cast<Voice*>(user);
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first few asks come as the device starts up, not at its pace.
        if (voice->asks > 8 && now - voice->last_ask > voice->late_after) voice->late.fetch_add(1);
        if (voice->asks <= 8) ++voice->asks;
        voice->last_ask = now;
        const auto want = static_cast<std::size_t>(len > 0 ? len : 0);
        const std::size_t n = std::min(want, voice->samples.size() - voice->played);
        if (n > 0) std::memcpy(stream, voice->samples.data() + voice->played, n);
        voice->played += n;
        if (n < want) std::memset(stream + n, voice->silence, want - n);
    }

    // Opens the default output with buffers of `samples` (the device may take
    // another size, which is then what counts).
    bool open_audio(int samples) {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16LSB;  // sounds are converted to this; SDL converts further if the device needs it
        want.channels = 1;
        want.samples = static_cast<Uint16>(samples);
        want.callback = &SdlPlatform::fill_audio;
        want.userdata = voice_.get();
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &device_spec_,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                          SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device_ == 0) return false;
        const SoundFormat format{device_spec_.freq, device_spec_.channels, SampleType::S16};
        if (format.rate != device_format_.rate || format.channels != device_format_.channels) {
            sounds_.clear();  // converted for another format
            voice_->samples.clear();
            voice_->played = 0;
        }
        device_format_ = format;
        voice_->silence = device_spec_.silence;
        const double buffer_s = static_cast<double>(device_spec_.samples) / (device_spec_.freq > 0 ? device_spec_.freq : 44100);
        voice_->late_after = static_cast<Uint64>((2 * buffer_s + 0.002) * static_cast<double>(SDL_GetPerformanceFrequency()));
        voice_->asks = 0;
        voice_->late.store(0);
        late_since_ = SDL_GetTicks();
        if (options_.debug) {
            const char* driver = SDL_GetCurrentAudioDriver();
            std::fprintf(stderr, "brassmoth: sound: the \"%s\" audio driver plays buffers of %d samples (%.1f ms at %d Hz)\n",
                         driver ? driver : "?", device_spec_.samples, 1000.0 * buffer_s, device_spec_.freq);
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // A device that ran dry three times within ten seconds gets buffers twice
    // as large, up to MAX_SOUND_BUFFER_SAMPLES.
    void check_audio() {
        if (device_ == 0) return;
        const Uint32 now = SDL_GetTicks();
        const int late = voice_->late.load();
        if (late >= 3 && device_spec_.samples < MAX_SOUND_BUFFER_SAMPLES) {
            const int larger = std::min(2 * static_cast<int>(device_spec_.samples), MAX_SOUND_BUFFER_SAMPLES);
            if (options_.debug) {
                std::fprintf(stderr, "brassmoth: sound: the device ran dry %d times with %d samples; asking for %d\n",
                             late, device_spec_.samples, larger);
            }
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            if (!open_audio(larger)) std::fprintf(stderr, "brassmoth: no sound: the device did not open again (%s)\n", SDL_GetError());
            return;
        }
        if (now - late_since_ > 10000) {
            voice_->late.store(0);
            late_since_ = now;
        }
    }

    struct CachedSound {
        std::string name;
        std::vector<std::uint8_t> samples;
    };
    static constexpr std::size_t MAX_CACHED_SOUNDS = 8;

    static int SDLCALL watch_keys(void* self, SDL_Event* event) {
        auto* platform = static_cast<SdlPlatform*>(self);
        if (event->type == SDL_KEYUP && is_enter(event->key.keysym.scancode)) {
            platform->enter_for_window_ = false;
        } else if (event->type == SDL_KEYDOWN) {
            const SDL_Scancode pressed = event->key.keysym.scancode;
            const bool alt = (event->key.keysym.mod & KMOD_ALT) != 0;
            if (alt && is_enter(pressed)) platform->enter_for_window_ = true;
            for (std::size_t k = 0; k < KEY_COUNT; ++k) {
                const SDL_Scancode code = platform->keys_[k];
                if (code == SDL_SCANCODE_UNKNOWN) continue;
                const bool hit = pressed == code || (code == SDL_SCANCODE_RETURN && pressed == SDL_SCANCODE_KP_ENTER);
                // The Enter of an Alt+Enter is the window's, until it is let go.
                if (hit && !(is_enter(pressed) && platform->enter_for_window_)) {
                    platform->pressed_[k] = true;
                    seat_keyboard(platform->seats_);
                }
                if (pressed == platform->second_keys_[k]) platform->second_pressed_[k] = true;
            }
        } else if (event->type == SDL_CONTROLLERBUTTONDOWN) {
            const PadButton button = pad_button_of(event->cbutton.button);
            if (button != PadButton::Count) {
                const int pad = event->cbutton.which;
                const SeatPress press = seat_press(platform->seats_, pad, button, platform->join_open_);
                auto& pressed = press.player == 1 ? platform->second_pressed_ : platform->pressed_;
                if (press.join) {
                    pressed[static_cast<std::size_t>(Key::Return)] = true;
                } else {
                    const PadSnapshot pads = press.player == 1 ? platform->gamepads_.snapshot_of(pad)
                                                               : platform->gamepads_.snapshot_except(platform->seats_.second);
                    const Key key = pad_button_key(button, pads);
                    if (key != Key::Count) pressed[static_cast<std::size_t>(key)] = true;
                }
            }
        }
        return 0;
    }

    // The window: full screen on the desktop as the game always started, or a
    // resizable window of a whole multiple of the game's size.
    bool create_game_window() {
        if (!options_.windowed) {
            window_ = SDL_CreateWindow("Brassmoth Engine", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return window_ != nullptr;
        }
        const WindowSize size = window_size(0);
        window_ = SDL_CreateWindow("Brassmoth Engine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                   SDL_WINDOW_RESIZABLE);
        if (window_) SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
        return window_ != nullptr;
    }

    struct WindowSize {
        int w = SCREEN_WIDTH;
        int h = SCREEN_HEIGHT;
    };
    static WindowSize window_size(int display) {
        SDL_Rect usable{};
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
        const int scale = window_scale(usable.w, usable.h);
        return {SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
    }

    // F11 and Alt+Enter switch between full screen and a window; F12 takes a screenshot.
    void window_key(const SDL_KeyboardEvent& key) {
        if (key.repeat != 0) return;
        const SDL_Scancode code = key.keysym.scancode;
        if (code == SDL_SCANCODE_F11 || (is_enter(code) && (key.keysym.mod & KMOD_ALT) != 0)) {
            if (is_enter(code)) enter_for_window_ = true;
            toggle_full_screen();
        } else if (code == SDL_SCANCODE_F12) {
            screenshot();
        }
    }

    void toggle_full_screen() {
        if (!window_) return;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        if (!full) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                std::fprintf(stderr, "brassmoth: cannot switch to full screen (%s)\n", SDL_GetError());
            }
            return;
        }
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            std::fprintf(stderr, "brassmoth: cannot leave full screen (%s)\n", SDL_GetError());
            return;
        }
        const WindowSize size = window_size(SDL_GetWindowDisplayIndex(window_));
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
        SDL_SetWindowSize(window_, size.w, size.h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    // Between two passes the back buffer holds the frame on the screen: the
    // game draws every frame over the last one and never clears it.
    void screenshot() {
        if (!back_buffer_) {
            std::fprintf(stderr, "brassmoth: no screenshot: nothing is shown yet\n");
            return;
        }
        std::string written;
        std::string why;
        if (save_screenshot(*back_buffer_, options_.screenshot_dir, std::time(nullptr), &written, &why)) {
            std::fprintf(stderr, "brassmoth: screenshot saved to %s\n", written.c_str());
        } else {
            std::fprintf(stderr, "brassmoth: no screenshot: %s\n", why.c_str());
        }
    }

    // The scaling filter and whole-multiple scaling of the settings.
    void apply_scaling() {
        SDL_SetTextureScaleMode(texture_, options_.nearest_scaling ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (options_.whole_multiples) SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    }

    // Game keys bound by name in the settings; the others keep their usual keys.
    void bind_keys() {
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            const std::string& name = options_.key_names[k];
            if (name.empty()) continue;
            const SDL_Scancode code = scancode_of_name(name);
            if (code == SDL_SCANCODE_UNKNOWN) {
                std::fprintf(stderr, "brassmoth: no key \"%s\" on this keyboard; %s keeps its usual key\n",
                             name.c_str(), usual_key_name(static_cast<Key>(k)).c_str());
                continue;
            }
            keys_[k] = code;
        }
        for (std::size_t k = 0; k < KEY_COUNT; ++k) {
            const std::string& name = options_.second_key_names[k];
            if (name.empty() || !second_player_has_key(static_cast<Key>(k))) continue;
            const SDL_Scancode code = scancode_of_name(name);
            if (code == SDL_SCANCODE_UNKNOWN) {
                std::fprintf(stderr, "brassmoth: no key \"%s\" on this keyboard; the second player's %s keeps %s\n",
                             name.c_str(), usual_key_name(static_cast<Key>(k)).c_str(),
                             usual_second_key_name(static_cast<Key>(k)).c_str());
                continue;
            }
            second_keys_[k] = code;
        }
    }

    PlatformOptions options_;
    std::array<SDL_Scancode, KEY_COUNT> keys_{};
    std::array<SDL_Scancode, KEY_COUNT> second_keys_{};
    Gamepads gamepads_;
    PadChord pad_chord_;
    PadChord second_pad_chord_;
    PadSeats seats_;
    bool join_open_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    using GlFinish = void (*)();
    GlFinish gl_finish_ = nullptr;  // with OpenGL: waits until the present is done
    std::vector<Uint32> shown_;     // the frame last uploaded to the texture
    bool shown_valid_ = false;
    bool upload_changes_ = false;   // upload only the rows that changed
    Uint32 user_event_ = 0;
    FramePacer pacer_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> second_pressed_{};
    // The Enter of an Alt+Enter, until it is let go.
    bool enter_for_window_ = false;
    bool audio_subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<Voice> voice_;
    Uint32 late_since_ = 0;  // when the count of the device running dry started
    SDL_AudioSpec device_spec_{};
    SoundFormat device_format_;
    std::vector<CachedSound> sounds_;
    MusicPlayer music_;
};

}  // namespace

bool is_key_name(std::string_view name) {
    const std::string text(name);
    return !text.empty() && (SDL_GetKeyFromName(text.c_str()) != SDLK_UNKNOWN ||
                             SDL_GetScancodeFromName(text.c_str()) != SDL_SCANCODE_UNKNOWN);
}

std::string usual_key_name(Key key) {
    if (key == Key::Count) return {};
    return SDL_GetScancodeName(scancode_of(key));
}

std::string usual_second_key_name(Key key) {
    if (!second_player_has_key(key)) return {};
    return SDL_GetScancodeName(second_scancode_of(key));
}

std::unique_ptr<Platform> create_sdl_platform(const PlatformOptions& options) {
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->open_window()) return {};
    return platform;
}

}  // namespace bm
