// Fuzz harness: a sound file read as both back ends read it, converted for two
// kinds of audio device as the real one does on a first play, and played on
// the headless one.
#include <ostream>
#include <streambuf>

#include "fuzz_support.h"
#include "platform/headless_platform.h"
#include "platform/sound_file.h"

namespace {
struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string path = bm::fuzz::write_scratch("sound.wav", data, size);
    bm::Sound sound;
    std::string why;
    const bool loaded = bm::load_wav(path, sound, &why);
    bm::WavInfo info;
    check(bm::parse_wav(bm::fuzz::text_of(data, size), info, nullptr) == loaded || size > bm::MAX_SOUND_FILE,
          "the file and its bytes read alike");
    if (loaded) {
        check(sound.format.rate >= bm::MIN_SOUND_RATE && sound.format.rate <= bm::MAX_SOUND_RATE,
              "a loaded sound's rate lies within the limits");
        check(sound_ms(sound) <= 1000u * bm::MAX_SOUND_SECONDS, "a loaded sound is no longer than the limit");
        check(bm::sound_frames(sound) == info.frames, "every frame the header names is there");
        for (const bm::SoundFormat& device : {bm::SoundFormat{44100, 1, bm::SampleType::S16},
                                              bm::SoundFormat{48000, 2, bm::SampleType::S16}}) {
            std::vector<std::uint8_t> out;
            if (bm::convert_sound(sound, device, out)) {
                check(out.size() <= bm::MAX_CONVERTED_SOUND, "a converted sound is bounded");
            }
        }
    } else {
        check(!why.empty(), "a sound that did not load says why");
    }
    // One platform for the whole run: making one opens the font.
    static Discard discard;
    static std::ostream log(&discard);
    static bm::HeadlessPlatform platform(log);
    platform.stop_sound();
    platform.play_sound(path);
    check(platform.sound_playing() == loaded, "the headless back end plays what loads");
    return 0;
}
