// WAV files as the game plays them: read once, checked against fixed limits
// before anything is allocated for them, and converted for the audio device
// with a bounded result. A file outside the limits is a sound that did not
// load: it plays nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

// The sounds the game plays: 4000 to 192000 samples a second, 1 to 8 channels,
// at most 60 seconds long, from a file of at most 16 MB. The game's own sounds
// are 16-bit mono at 44100 Hz; the longest, the select music, lasts a minute.
inline constexpr int MIN_SOUND_RATE = 4000;
inline constexpr int MAX_SOUND_RATE = 192000;
inline constexpr int MAX_SOUND_CHANNELS = 8;
inline constexpr int MAX_SOUND_SECONDS = 60;
// The longest piece of music the game plays (music has a channel of its own).
inline constexpr int MAX_MUSIC_SECONDS = 600;
inline constexpr std::uint64_t MAX_SOUND_FILE = std::uint64_t{16} << 20;
// A converted sound is cut at this many bytes (60 s of 16-bit stereo at 192 kHz
// would take 44 MB).
inline constexpr std::size_t MAX_CONVERTED_SOUND = std::size_t{48} << 20;

// Sample layouts a sound is kept in (24-bit files are widened to 32 bits).
enum class SampleType { U8, S16, S32, F32 };
int sample_bytes(SampleType type);

struct SoundFormat {
    int rate = 0;
    int channels = 0;
    SampleType type = SampleType::S16;
};

// What a WAV file's chunks say, once they have passed the checks.
struct WavInfo {
    SoundFormat format;
    int format_tag = 0;        // 1 PCM, 3 float (an extensible file's sub-format)
    int bits = 0;              // bits a sample in the file
    std::uint64_t frames = 0;  // whole sample frames in the data chunk
    bool data_cut = false;     // the data chunk claims more than the file holds
    double seconds() const { return format.rate > 0 ? static_cast<double>(frames) / format.rate : 0.0; }
};

// Samples of one sound, whole frames only, little-endian.
struct Sound {
    SoundFormat format;
    std::vector<std::uint8_t> samples;
};
std::uint64_t sound_frames(const Sound& sound);
// How long the sound plays, in milliseconds (rounded down).
std::uint64_t sound_ms(const Sound& sound);

// Checks the whole contents of a WAV file; fills `sound` (when given) with its
// samples. On false, *why says what is wrong, in words for a person.
bool parse_wav(std::string_view bytes, WavInfo& info, Sound* sound, std::string* why = nullptr,
               int max_seconds = MAX_SOUND_SECONDS);

// Reads and checks a WAV file (game path): only a regular file of at most
// MAX_SOUND_FILE bytes is read. False for a missing or unusable file.
bool load_wav(std::string_view game_path, Sound& sound, std::string* why = nullptr);

// The sound's samples in another format (rate, channels, sample type), at most
// MAX_CONVERTED_SOUND bytes of them. False when the conversion cannot be made
// or memory runs out.
bool convert_sound(const Sound& sound, const SoundFormat& to, std::vector<std::uint8_t>& out);

}  // namespace bm
