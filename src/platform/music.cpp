/*
 * Plays a tune and one effect voice through a single SDL_mixer output. Until open() succeeds,
 * requests to play or stop do nothing. play() first stops the tune before it, then starts the new
 * one at once or leaves it to an SDL timer, whose thread shares `waiting` and `music` with stop().
 */
#include "platform/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/surface.h"

namespace bm {

struct MusicPlayer::State {
    bool open = false;
    SoundFormat format;
    std::vector<std::uint8_t> effect;  // the samples the effects' voice plays
    Mix_Chunk* chunk = nullptr;
    std::string name;           // the tune playing or waiting to play
    Mix_Music* music = nullptr;
    SDL_TimerID timer = 0;
    std::mutex start_lock;      // the timer's thread starts a waiting tune
    bool waiting = false;
};

namespace {

// A waiting tune starts on SDL's timer thread; the lock keeps stop() from
// freeing it meanwhile.
Uint32 start_waiting(Uint32, void* param) {
    // A callback that gets the lock after stop() has cleared `waiting` leaves the music alone; one
    // that got it first has its tune halted by stop().
    auto* s = static_cast<MusicPlayer::State*>(param);
    std::lock_guard<std::mutex> lock(s->start_lock);
    if (s->waiting && s->music) Mix_PlayMusic(s->music, -1);
    s->waiting = false;
    return 0;  // once
}

}  // namespace

MusicPlayer::MusicPlayer() : state_(std::make_unique<State>()) {}

MusicPlayer::~MusicPlayer() { close(); }

bool MusicPlayer::open(int music_volume, int effects_volume, int buffer_samples) {
    if (state_->open || music_volume <= 0) return false;
    // Rate and channel count may differ from those asked for, so they are queried below; the
    // sample format may not, which is why S16 can be stated outright.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16LSB, 1, buffer_samples, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        std::fprintf(stderr, "brassmoth: no music: its output did not open (%s); the game goes on without it\n",
                     Mix_GetError());
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    state_->format = {rate, channels, SampleType::S16};
    state_->open = true;
    Mix_AllocateChannels(1);  // the effects' one voice
    // Multiplied before dividing, to keep the integer precision: 50 gives 50 * 128 / 100 = 64.
    Mix_VolumeMusic(std::clamp(music_volume, 0, FULL_VOLUME) * MIX_MAX_VOLUME / FULL_VOLUME);
    Mix_Volume(0, std::clamp(effects_volume, 0, FULL_VOLUME) * MIX_MAX_VOLUME / FULL_VOLUME);
    return true;
}

void MusicPlayer::close() {
    if (!state_->open) return;
    // Both stops return early once `open` is false, and they free mixer objects, so they come
    // before the device closes and the flag drops.
    stop();
    stop_effect();
    Mix_CloseAudio();
    state_->open = false;
}

bool MusicPlayer::is_open() const { return state_->open; }

SoundFormat MusicPlayer::effects_format() const { return state_->format; }

bool MusicPlayer::effect_playing() const { return state_->open && Mix_Playing(0) != 0; }

void MusicPlayer::play_effect(const std::vector<std::uint8_t>& samples) {
    State& s = *state_;
    if (!s.open || samples.empty()) return;
    // The old chunk points into s.effect, so the voice must be halted before those samples are
    // replaced. Empty samples return earlier and cut nothing.
    stop_effect();
    s.effect = samples;
    // The chunk borrows the samples without copying them; s.effect must stay untouched while it
    // plays.
    s.chunk = Mix_QuickLoad_RAW(s.effect.data(), static_cast<Uint32>(s.effect.size()));
    if (s.chunk) Mix_PlayChannel(0, s.chunk, 0);
}

void MusicPlayer::stop_effect() {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltChannel(0);
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
}

void MusicPlayer::play(std::string_view wav_file, std::uint32_t after_ms) {
    State& s = *state_;
    if (!s.open || s.name == wav_file) return;
    stop();
    // Set before loading, so a tune that fails to load is not tried again on every request, only
    // after stop() or another tune.
    s.name = std::string(wav_file);
    s.music = Mix_LoadMUS(host_path(wav_file).c_str());
    if (!s.music) return;  // a missing or unreadable tune plays nothing
    if (after_ms == 0) {
        Mix_PlayMusic(s.music, -1);
        return;
    }
    // Held until the timer's id is stored, so even a very short delay cannot start the tune
    // halfway through this setup.
    std::lock_guard<std::mutex> lock(s.start_lock);
    s.waiting = true;
    s.timer = SDL_AddTimer(after_ms, start_waiting, &s);
}

void MusicPlayer::stop() {
    State& s = *state_;
    if (!s.open) return;
    if (s.timer != 0) SDL_RemoveTimer(s.timer);
    s.timer = 0;
    {
        std::lock_guard<std::mutex> lock(s.start_lock);
        s.waiting = false;
    }
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    // With the name cleared, the same tune can be asked for again.
    s.name.clear();
}

}  // namespace bm
