// The music channel: one looping tune at a time, mixed on one output with the
// sound effects' one voice, which it never stops or delays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound_file.h"

namespace bm {

// Music and effects volumes run from 0 to 100; 0 switches that one off.
inline constexpr int FULL_VOLUME = 100;

// The tunes in the data: a fight tune for each stage, one for each level, and
// the select screens' tune, which loops once their one-minute piece (played
// as a sound, and cut when a choice is confirmed) has had its minute.
inline constexpr std::string_view STAGE_MUSIC[3] = {"music_angkor.wav", "music_island.wav", "music_forest.wav"};
inline constexpr std::string_view LEVEL_MUSIC[3] = {"music_level1.wav", "music_level2.wav", "music_level3.wav"};
inline constexpr std::string_view SELECT_MUSIC = "music_select.wav";
inline constexpr std::uint32_t SELECT_PIECE_MS = 60000;

// The mixer: the music on its own channel and the effects on one voice of
// their own, both on one output.
class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Opens the output once the audio system runs, in buffers of
    // `buffer_samples`. False, and nothing opened, when the music is off
    // (volume 0) or the output does not open (said once on standard error):
    // the effects then keep an output of their own.
    bool open(int music_volume, int effects_volume, int buffer_samples);
    void close();
    bool is_open() const;

    // Loops the tune (a game path, "music_level1.wav"), starting `after_ms`
    // from now; asking for the tune already playing or waiting changes nothing.
    // A missing or unreadable tune plays nothing.
    void play(std::string_view wav_file, std::uint32_t after_ms);
    void stop();

    // The effects' voice: samples in effects_format(), kept until the next.
    SoundFormat effects_format() const;
    bool effect_playing() const;
    void play_effect(const std::vector<std::uint8_t>& samples);
    void stop_effect();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace bm
