/*
 * Turns WAV bytes into checked samples and resamples them to another format through an SDL audio
 * stream. Loading bounds the file's size, reads it into memory and hands it to the parser, which
 * walks the chunks, refuses unsupported formats and only then copies samples. Conversion is a
 * separate step on a filled Sound: it feeds whole frames to the stream and collects output up to a
 * fixed cap. Nothing is shared between calls, and functions that fill a Sound or output vector
 * empty it first, so a failure leaves no earlier result behind.
 */
#include "platform/sound_file.h"

#include <SDL.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/byte_reading.h"
#include "platform/data_file.h"
#include "platform/surface.h"

namespace bm {

namespace {

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;

// The LSB formats are named explicitly because samples are stored little-endian whatever the
// host's byte order.
SDL_AudioFormat sdl_format(SampleType type) {
    switch (type) {
        case SampleType::U8: return AUDIO_U8;
        case SampleType::S16: return AUDIO_S16LSB;
        case SampleType::S32: return AUDIO_S32LSB;
        case SampleType::F32: return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

}  // namespace

int sample_bytes(SampleType type) {
    switch (type) {
        case SampleType::U8: return 1;
        case SampleType::S16: return 2;
        case SampleType::S32:
        case SampleType::F32: return 4;
    }
    return 2;
}

std::uint64_t sound_frames(const Sound& sound) {
    // A default Sound has 0 channels; counting at least one keeps the division valid and gives 0
    // frames for it.
    const auto frame = static_cast<std::uint64_t>(sample_bytes(sound.format.type)) *
                       static_cast<std::uint64_t>(std::max(sound.format.channels, 1));
    return sound.samples.size() / frame;
}

std::uint64_t sound_ms(const Sound& sound) {
    if (sound.format.rate <= 0) return 0;
    // Multiplying first keeps the fraction: 22050 frames at 44100 Hz give 500 ms, where dividing
    // first would give 0.
    return sound_frames(sound) * 1000u / static_cast<std::uint64_t>(sound.format.rate);
}

bool parse_wav(std::string_view bytes, WavInfo& info, Sound* sound, std::string* why, int max_seconds) {
    info = {};
    if (sound) *sound = {};
    // The RIFF size in bytes 4 to 7 is ignored; the walk is bounded by the real length of `bytes`.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return refuse(why, "is not a RIFF WAVE file");
    }
    // The chunks, in the order they come; the first fmt and data chunks count.
    bool have_fmt = false, have_data = false;
    std::size_t data_at = 0, data_bytes = 0;
    int tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size() && !(have_fmt && have_data)) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint64_t claimed = le32(bytes, pos + 4);
        const std::size_t body_at = pos + 8;
        // The loop condition guarantees a full 8-byte header, so this subtraction cannot wrap.
        const std::size_t held = bytes.size() - body_at;
        const std::size_t body = claimed > held ? held : static_cast<std::size_t>(claimed);
        if (id == "fmt " && !have_fmt) {
            // The fields read below end at offset 15, so 16 bytes cover them all.
            if (body < 16) return refuse(why, "has a fmt chunk of " + std::to_string(body) + " bytes, too short to read");
            tag = static_cast<int>(le16(bytes, body_at));
            channels = static_cast<int>(le16(bytes, body_at + 2));
            rate = le32(bytes, body_at + 4);
            bits = static_cast<int>(le16(bytes, body_at + 14));
            // An extensible header keeps the real tag in the first two bytes of its sub-format, at
            // offset 24. With a shorter body the tag stays 0xFFFE and is refused below.
            if (tag == FORMAT_EXTENSIBLE && body >= 26) tag = static_cast<int>(le16(bytes, body_at + 24));
            have_fmt = true;
        } else if (id == "data" && !have_data) {
            data_at = body_at;
            data_bytes = body;
            // A cut data chunk is still accepted, with the bytes that are there.
            info.data_cut = claimed > held;
            have_data = true;
        }
        if (claimed > held) break;
        // Chunks are padded to even lengths: a claimed size of 5 moves on by 6.
        pos = body_at + static_cast<std::size_t>(claimed) + (claimed & 1u);
    }
    if (!have_fmt) return refuse(why, "has no fmt chunk");
    if (!have_data) return refuse(why, "has no data chunk");

    SampleType type = SampleType::S16;
    if (tag == FORMAT_PCM && bits == 8) {
        type = SampleType::U8;
    } else if (tag == FORMAT_PCM && bits == 16) {
        type = SampleType::S16;
    } else if (tag == FORMAT_PCM && (bits == 24 || bits == 32)) {
        // 24-bit samples are called S32 because they are widened when copied; `info.bits` still
        // says 24.
        type = SampleType::S32;
    } else if (tag == FORMAT_FLOAT && bits == 32) {
        type = SampleType::F32;
    } else {
        return refuse(why, "is in a sound format the game does not play (format " + std::to_string(tag) + ", " +
                               std::to_string(bits) + " bits); it plays 8-, 16-, 24- and 32-bit PCM and 32-bit float");
    }
    if (channels < 1 || channels > MAX_SOUND_CHANNELS) {
        return refuse(why, "has " + std::to_string(channels) + " channels; the game plays 1 to " +
                               std::to_string(MAX_SOUND_CHANNELS));
    }
    if (rate < static_cast<std::uint32_t>(MIN_SOUND_RATE) || rate > static_cast<std::uint32_t>(MAX_SOUND_RATE)) {
        return refuse(why, "plays at " + std::to_string(rate) + " Hz, outside the " + std::to_string(MIN_SOUND_RATE) +
                               " to " + std::to_string(MAX_SOUND_RATE) + " Hz the game plays");
    }
    // The checks above make this at least 1, and `rate` nonzero, before either is divided by. With
    // 16-bit stereo a frame is 4 bytes, so 10 data bytes give 2 frames and the last 2 bytes are
    // dropped.
    const std::size_t file_frame = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    const std::uint64_t frames = data_bytes / file_frame;
    // Exactly the limit passes: at 44100 Hz and 60 s, 2646000 frames are accepted and one more is
    // refused.
    if (frames > static_cast<std::uint64_t>(max_seconds) * rate) {
        return refuse(why, "lasts " + std::to_string(frames / rate) + " s, longer than the " +
                               std::to_string(max_seconds) + " s the game plays");
    }
    info.format = {static_cast<int>(rate), channels, type};
    info.format_tag = tag;
    info.bits = bits;
    info.frames = frames;
    // Without `sound` the call only checks and describes the file.
    if (!sound) return true;

    try {
        sound->format = info.format;
        const std::string_view data = bytes.substr(data_at, static_cast<std::size_t>(frames) * file_frame);
        if (bits == 24) {
            // Widened to 32 bits: the three bytes become the top three.
            sound->samples.resize(data.size() / 3 * 4);
            for (std::size_t i = 0, o = 0; i + 3 <= data.size(); i += 3, o += 4) {
                // Bytes 56 34 12 (0x123456) become 00 56 34 12 (0x12345600), which keeps the level
                // relative to full scale.
                sound->samples[o] = 0;
                sound->samples[o + 1] = static_cast<std::uint8_t>(data[i]);
                sound->samples[o + 2] = static_cast<std::uint8_t>(data[i + 1]);
                sound->samples[o + 3] = static_cast<std::uint8_t>(data[i + 2]);
            }
        } else {
            sound->samples.assign(data.begin(), data.end());
        }
    } catch (const std::bad_alloc&) {
        *sound = {};
        return refuse(why, "could not be loaded: memory ran out");
    }
    return true;
}

bool load_wav(std::string_view game_path, Sound& sound, std::string* why) {
    sound = {};
    const std::string path = host_path(game_path);
    DataFile file;
    if (open_data_file(path, file, why) != FileProblem::None) return false;
    // Checked before reading, so an oversized file costs no memory.
    if (file.size() > MAX_SOUND_FILE) {
        return refuse(why, "is " + std::to_string(file.size()) + " bytes, larger than any sound the game plays (" +
                               std::to_string(MAX_SOUND_FILE) + " bytes)");
    }
    std::string bytes;
    if (!read_up_to(file, bytes, static_cast<std::size_t>(MAX_SOUND_FILE))) {
        return refuse(why, "cannot be read");
    }
    WavInfo info;
    // The default limit of MAX_SOUND_SECONDS applies here; longer music needs parse_wav with its
    // own `max_seconds`.
    return parse_wav(bytes, info, &sound, why);
}

bool convert_sound(const Sound& sound, const SoundFormat& to, std::vector<std::uint8_t>& out) {
    out.clear();
    const SoundFormat& from = sound.format;
    if (from.rate <= 0 || from.channels <= 0 || to.rate <= 0 || to.channels <= 0) return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(sdl_format(from.type), static_cast<Uint8>(from.channels), from.rate,
                                                 sdl_format(to.type), static_cast<Uint8>(to.channels), to.rate);
    if (!stream) return false;
    bool ok = true;
    try {
        // Only a reservation, with 4096 bytes to spare: one second of 44100 Hz mono to 48000 Hz
        // 16-bit stereo gives 48000 * 4 + 4096 = 196096.
        const std::uint64_t expected = sound_frames(sound) * static_cast<std::uint64_t>(to.rate) /
                                           static_cast<std::uint64_t>(from.rate) *
                                           static_cast<std::uint64_t>(to.channels * sample_bytes(to.type)) +
                                       4096;
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, MAX_CONVERTED_SOUND)));
        const std::size_t frame = static_cast<std::size_t>(from.channels * sample_bytes(from.type));
        // The stream refuses partial frames, so the chunk is rounded down to whole ones: 12-byte
        // frames give 65532 bytes.
        const std::size_t chunk = (std::size_t{1} << 16) / frame * frame;
        std::vector<std::uint8_t> got(std::size_t{1} << 16);
        auto drain = [&] {
            for (;;) {
                const int n = SDL_AudioStreamGet(stream, got.data(), static_cast<int>(got.size()));
                if (n < 0) return false;
                if (n == 0) return true;
                // Cannot wrap: drain runs only while `out` is below the cap and returns on
                // reaching it.
                const std::size_t room = MAX_CONVERTED_SOUND - out.size();
                out.insert(out.end(), got.begin(), got.begin() + std::min<std::size_t>(static_cast<std::size_t>(n), room));
                if (out.size() >= MAX_CONVERTED_SOUND) return true;
            }
        };
        for (std::size_t at = 0; ok && at < sound.samples.size() && out.size() < MAX_CONVERTED_SOUND; at += chunk) {
            const std::size_t n = std::min(chunk, sound.samples.size() - at);
            // Draining after every put keeps converted data from piling up inside the stream.
            ok = SDL_AudioStreamPut(stream, sound.samples.data() + at, static_cast<int>(n)) == 0 && drain();
        }
        // Flushing releases the tail the resampler holds back for more input. At the cap it is
        // skipped, and the shortened result still counts as success.
        if (ok && out.size() < MAX_CONVERTED_SOUND) ok = SDL_AudioStreamFlush(stream) == 0 && drain();
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Allocation failures are caught above so that the stream is freed on this path too.
    SDL_FreeAudioStream(stream);
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

}  // namespace bm
