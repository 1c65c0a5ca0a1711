// Data files that lie about their size or are not files at all. A picture or a
// sound outside the game's limits is a file that did not load; a FIFO or a
// device named like a data file never blocks or floods the game; a failed
// allocation is a failed load. Each risky load runs in a child process with a
// time limit, and checks the peak of its own address space, so a fault shows
// as a failed test and not as a hung or swapping test run.
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "platform/headless_platform.h"
#include "platform/platform.h"
#include "platform/sound_file.h"
#include "platform/surface.h"
#include "sprites/sprite_set.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

// GCC says so with a macro, Clang with a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRASSMOTH_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BRASSMOTH_UNDER_ASAN)
// Only RunningOutOfMemoryIsAFailedLoad reads this: its RLIMIT_AS cannot work in a sanitized
// process. The other child tests run in both kinds of build.
constexpr bool UNDER_ASAN = true;
#else
constexpr bool UNDER_ASAN = false;
#endif

// What a load may add to the peak of the address space: far below the
// gigabytes a trusted header asks for, far above the largest picture.
constexpr std::uint64_t PEAK_LIMIT_KB = 256 * 1024;

// Low byte first, as BMP and WAV files store their numbers, whatever the byte order of the host.
// Bits above the sixteenth are dropped.
void put16(std::string& b, std::uint32_t v) {
    b.push_back(static_cast<char>(v & 255));
    b.push_back(static_cast<char>((v >> 8) & 255));
}
// Low half first, so 0xAD000000 is written as 00 00 00 AD.
void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP file with a 40-byte header; `pixel_bytes` bytes of pixels follow it.
std::string bmp(std::int32_t w, std::int32_t h, int bits, std::size_t pixel_bytes, std::uint32_t colours = 0,
                std::uint32_t compression = 0) {
    std::string b = "BM";
    // The file size is the true one, 14 bytes of file header, 40 of picture header and the pixels
    // that follow. What lies in a test file is the width, height or colour count.
    put32(b, static_cast<std::uint32_t>(54 + pixel_bytes));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    // A negative height keeps its bit pattern through the cast: -2 is stored as FFFFFFFE, which a
    // BMP reader takes as two rows stored from the top down.
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bits));
    put32(b, compression);
    put32(b, 0);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, colours);
    put32(b, 0);
    // There is no separate argument for a palette, so a caller with 8-bit pixels counts its 256 *
    // 4 bytes in `pixel_bytes`.
    b.append(pixel_bytes, '\0');
    return b;
}

// A whole 24-bit BMP of that size, its rows padded to four bytes.
std::string bmp24(int w, int h) {
    // A width of 5 gives 15 bytes, and (15 + 3) / 4 * 4 makes that 16; a width of 4 gives 12 and
    // stays 12. The cast comes first so that the product is not computed in int.
    const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    return bmp(w, h, 24, row * static_cast<std::size_t>(h));
}

// A WAV file whose data chunk claims `claimed` bytes and holds `held` of them.
std::string wav(std::uint32_t rate, int channels, int bits, std::uint32_t claimed, std::size_t held, int tag = 1) {
    std::string b = "RIFF";
    // Counts the bytes really held: 4 for "WAVE", 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples. Only the data chunk's own size below can lie.
    put32(b, static_cast<std::uint32_t>(36 + held));
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, static_cast<std::uint32_t>(tag));
    put16(b, static_cast<std::uint32_t>(channels));
    put32(b, rate);
    put32(b, rate * static_cast<std::uint32_t>(channels * bits / 8));
    put16(b, static_cast<std::uint32_t>(channels * bits / 8));
    put16(b, static_cast<std::uint32_t>(bits));
    b += "data";
    put32(b, claimed);
    // 37 is odd, so the pattern runs through all 256 byte values before it repeats, and the
    // samples are not silence.
    for (std::size_t i = 0; i < held; ++i) b.push_back(static_cast<char>((i * 37) & 255));
    return b;
}
// For a header that tells the truth: claimed and held are the same number. Four arguments can only
// mean this overload, as the other one needs at least five.
std::string wav(std::uint32_t rate, int channels, int bits, std::size_t bytes) {
    return wav(rate, channels, bits, static_cast<std::uint32_t>(bytes), bytes);
}

// Reads one number from the kernel's report on the calling process, in a line such as "VmPeak:
// 123456 kB". A field that is not there gives 0.
std::uint64_t status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        // With position 0, rfind looks at the start of the line only. stoull then skips the blanks
        // before the number and stops at the unit.
        if (line.rfind(key, 0) == 0) return std::stoull(line.substr(key.size()));
    }
    return 0;
}

// Runs `work` in a child process: true when it returned true within `seconds`
// and its address space never grew by PEAK_LIMIT_KB. What went wrong is printed.
bool in_child(const std::string& what, int seconds, const std::function<bool()>& work) {
    // Text still buffered here would be copied into the child, whose own flush could print it a
    // second time.
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        // Nothing catches SIGALRM here, so it ends the child even while it is blocked opening a
        // FIFO. The parent sees the signal and reports a timeout.
        alarm(static_cast<unsigned>(seconds));
        // The peak never falls, so memory that `work` takes and frees again still counts, and the
        // difference below cannot go under zero. Address space counts even if it is never touched,
        // which shows a huge allocation that nothing has written to yet.
        const std::uint64_t before = status_kb("VmPeak");
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            // Never back into the test runner: the child would run the rest of the tests.
            std::cerr << what << ": an exception escaped\n";
            _exit(2);
        }
        const std::uint64_t grown = status_kb("VmPeak") - before;
        if (grown > PEAK_LIMIT_KB) std::cerr << what << ": the address space grew by " << grown / 1024 << " MB\n";
        std::cerr.flush();
        // _exit skips the exit handlers and static destructors copied from the test runner. The
        // result reaches the parent as the exit code alone: whatever else `work` changes in memory
        // stays in the child.
        _exit(ok && grown <= PEAK_LIMIT_KB ? 0 : 1);
    }
    int status = 0;
    // A fork that failed also ends here, as a failed check, before anything is waited for.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    if (WIFSIGNALED(status)) {
        std::cerr << what << ": " << (WTERMSIG(status) == SIGALRM ? "did not finish in time" : "crashed")
                  << " (signal " << WTERMSIG(status) << ")\n";
        return false;
    }
    // The child leaves with 0 for success, 1 for a false result or too much growth, and 2 for an
    // escaped exception.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives each test a fresh directory of its own. The children leave through _exit, so only the
// parent runs TearDown, and it does so after they have ended.
class DataLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a string it may change, and
        // `pattern` then holds the real name.
        std::string pattern = (fs::temp_directory_path() / "brassmoth-limits-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // remove_all deletes a symbolic link and does not follow it, so the links to /dev/zero go and
    // the device stays.
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& contents) const {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a loader opens the path. An existing file of that name is replaced, which lets the loops
        // reuse one name.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// --- pictures ----------------------------------------------------------------------

struct PictureCase {
    const char* what;
    std::string file;
    const char* why;  // part of the reason given
};

// Files that load_bmp must refuse, shared by a test of the cost and a test of the reason given.
// Several hold no pixels at all and still expect the size as the reason, so the limits have to be
// checked before the length of the pixel data. INT32_MIN is there because its positive counterpart
// does not fit in 32 bits.
std::vector<PictureCase> oversized_pictures() {
    // An OS/2 header of 30 bytes: 65535x65535 at 16 bits a pixel.
    std::string core = "BM";
    // 14 bytes of file header, 12 of picture header and 4 of pixels. The claimed picture would
    // need about 8.6 GB.
    put32(core, 30);
    put32(core, 0);
    put32(core, 26);
    put32(core, 12);
    put16(core, 65535);
    put16(core, 65535);
    put16(core, 1);
    put16(core, 16);
    core += std::string(4, '\0');
    return {
        {"54-byte header of 40000x40000", bmp(40000, 40000, 24, 0), "larger than the game loads"},
        {"30-byte header of 65535x65535", core, "larger than the game loads"},
        {"one side too long", bmp(MAX_PICTURE_SIDE + 1, 1, 24, 0), "larger than the game loads"},
        {"too many pixels", bmp(4097, 4097, 24, 0), "larger than the game loads"},
        {"the lowest height", bmp(1, INT32_MIN, 24, 0), "larger than the game loads"},
        {"1024x768 with ten bytes of pixels", bmp(1024, 768, 24, 10), "cut short"},
        {"run-length coded pixels of 4097x4097", bmp(4097, 4097, 8, 16, 0, 1), "larger than the game loads"},
        {"no pixels", bmp(0, 5, 24, 0), "holds no picture"},
        {"not a BMP", "GIF89a and then some", "not a BMP"},
    };
}

TEST_F(DataLimits, PicturesThatClaimTooMuchDoNotLoadAndAllocateLittle) {
    for (const PictureCase& c : oversized_pictures()) {
        const std::string file = write("picture.bmp", c.file);
        // The child passes only if the picture is refused, in time and without the growth;
        // 40000x40000 at 24 bits would take 4.8 GB.
        EXPECT_TRUE(in_child(c.what, 10, [&] { return !load_bmp(file); })) << c.what;
    }
}

TEST_F(DataLimits, RefusedPicturesSayWhy) {
    for (const PictureCase& c : oversized_pictures()) {
        // A new string for each case, so that a reason left from the case before cannot match.
        std::string why;
        EXPECT_FALSE(load_bmp(write("picture.bmp", c.file), &why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(DataLimits, PicturesWithinTheLimitsLoad) {
    struct Good {
        const char* what;
        std::string file;
        int w, h;
    };
    // Each file holds all the pixels it claims. 3x-2 has rows of 9 bytes padded to 12 and must
    // report a height of 2. The last case claims 100000 colours but holds 256, and must load all
    // the same.
    const std::vector<Good> cases = {
        {"the longest side", bmp24(MAX_PICTURE_SIDE, 1), MAX_PICTURE_SIDE, 1},
        {"a full screen", bmp24(1024, 768), 1024, 768},
        {"top-down rows", bmp(3, -2, 24, 2 * 12), 3, 2},
        {"8 bits with a palette", bmp(4, 4, 8, 256 * 4 + 16), 4, 4},
        {"32 bits", bmp(5, 3, 32, 5 * 3 * 4), 5, 3},
        {"a palette count past 256", bmp(2, 2, 8, 256 * 4 + 8, 100000), 2, 2},
    };
    for (const Good& c : cases) {
        SurfacePtr picture = load_bmp(write("good.bmp", c.file));
        // ASSERT, because the size checks below need a picture.
        ASSERT_TRUE(picture) << c.what;
        EXPECT_EQ(surface_width(picture.get()), c.w) << c.what;
        EXPECT_EQ(surface_height(picture.get()), c.h) << c.what;
    }
}

TEST_F(DataLimits, PictureBudgetStopsASetOfHugeFrames) {
    const std::string frame = write("frame.bmp", bmp24(1024, 768));
    const std::size_t one = surface_bytes(1024, 768);
    PictureBudget budget;
    std::size_t loaded = 0;
    std::string why;
    // The bound ends the loop even if the budget were never enforced; `loaded` would then be 1000
    // and fail the check. Each picture is dropped at once, so the budget counts what was loaded
    // and not what is still held.
    for (int i = 0; i < 1000; ++i) {
        if (!load_bmp(frame, budget, &why)) break;
        ++loaded;
    }
    EXPECT_EQ(loaded, SPRITE_SET_BUDGET / one);
    EXPECT_NE(why.find("more than is left of its sprite set's 32 MB"), std::string::npos) << why;
    // Exact equality also shows that the refused load took nothing from the budget.
    EXPECT_EQ(budget.bytes_left, SPRITE_SET_BUDGET - loaded * one);
    // A small frame still fits what is left.
    EXPECT_TRUE(load_bmp(write("small.bmp", bmp24(8, 8)), budget));
}

// --- sounds ------------------------------------------------------------------------

TEST(SoundLimits, RatesLengthsAndFormats) {
    struct Case {
        const char* what;
        std::string file;
        const char* why;         // nullptr: it loads
        std::uint64_t ms = 0;    // how long it plays when it loads
    };
    // Lengths follow from the bytes: 8820 bytes of 16-bit mono are 4410 frames, 100 ms at 44100
    // Hz. 240000 bytes at 4000 Hz and 8 bits are exactly 60 s, which still loads. The 64 bytes
    // behind the 2.9 GB claim are 32 frames, under a millisecond, hence 0. Cutting a file at 36
    // bytes removes the 8-byte header of its data chunk.
    const std::vector<Case> cases = {
        {"a game sound", wav(44100, 1, 16, 8820), nullptr, 100},
        {"1 Hz", wav(1, 1, 16, 8000), "outside the 4000 to 192000 Hz"},
        {"just below the lowest rate", wav(3999, 1, 16, 800), "outside the"},
        {"the lowest rate", wav(4000, 1, 8, 4000), nullptr, 1000},
        {"the highest rate", wav(192000, 2, 16, 768000), nullptr, 1000},
        {"just above the highest rate", wav(192001, 1, 16, 800), "outside the"},
        {"60 s", wav(4000, 1, 8, 240000), nullptr, 60000},
        {"61 s", wav(4000, 1, 8, 244000), "longer than the 60 s"},
        {"nine channels", wav(44100, 9, 16, 1800), "channels"},
        {"ADPCM", wav(44100, 1, 4, 100, 100, 2), "sound format the game does not play"},
        {"24 bits", wav(8000, 1, 24, 2400), nullptr, 100},
        {"a data chunk claiming 2.9 GB", wav(44100, 1, 16, 0xAD000000u, 64), nullptr, 0},
        {"not RIFF", "RIFX and more bytes", "not a RIFF WAVE"},
        {"no data chunk", wav(44100, 1, 16, 0).substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        WavInfo info;
        Sound sound;
        std::string why;
        const bool ok = parse_wav(c.file, info, &sound, &why);
        if (!c.why) {
            ASSERT_TRUE(ok) << c.what << ": " << why;
            EXPECT_EQ(sound_ms(sound), c.ms) << c.what;
        } else {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
            // A refused file must not leave samples behind in the caller's sound.
            EXPECT_TRUE(sound.samples.empty()) << c.what;
        }
    }
    // The claimed 2.9 GB read as the 64 bytes there are.
    WavInfo info;
    // Without a Sound to fill, parse_wav still reports the facts of the header.
    ASSERT_TRUE(parse_wav(wav(44100, 1, 16, 0xAD000000u, 64), info, nullptr));
    EXPECT_TRUE(info.data_cut);
    EXPECT_EQ(info.frames, 32u);
}

TEST_F(DataLimits, OneHertzWavOnTheRealBackEndPlaysNothingAndAllocatesLittle) {
    // 8 KB at 1 Hz once cost 1.9 GB and a freeze; 1 MB made the game abort.
    const std::string small = write("small.wav", wav(1, 1, 16, 8000));
    const std::string large = write("large.wav", wav(1, 1, 16, 1 << 20));
    const std::string good = write("good.wav", wav(22050, 2, 16, 88200));
    EXPECT_TRUE(in_child("1 Hz on the SDL back end", 20, [&] {
        // Set before the platform is created, as SDL looks for its drivers when it starts. The
        // change ends with the child and does not reach the other tests.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto platform = create_sdl_platform();
        if (!platform) {
            std::cerr << "no SDL platform with the offscreen and dummy drivers\n";
            return false;
        }
        platform->init_sound();
        const auto start = std::chrono::steady_clock::now();
        // Refused files come before, between and ahead of sounds that load. No single play is
        // checked: the test rests on the time, the growth and the absence of a crash.
        for (const std::string& file : {small, large, small, good, good}) {
            platform->stop_sound();
            platform->play_sound(file);
        }
        platform->release_sound();
        const auto spent = std::chrono::steady_clock::now() - start;
        // The 20 s alarm stops a hang; this tighter limit catches plays that do end but would
        // freeze the game for a while.
        if (spent > std::chrono::seconds(2)) {
            std::cerr << "the plays took " << std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()
                      << " ms\n";
            return false;
        }
        return true;
    }));
}

TEST_F(DataLimits, HeadlessBackEndTrustsNoSoundHeader) {
    const std::string one_hertz = write("slow.wav", wav(1, 1, 16, 8000));
    const std::string huge_claim = write("claim.wav", wav(44100, 1, 16, 0xAD000000u, 64));
    EXPECT_TRUE(in_child("headless plays", 10, [&] {
        std::ostringstream log;
        HeadlessPlatform platform(log);
        platform.play_sound(one_hertz);  // a file that does not load plays nothing
        // Asked before any sound that loads is played, so a true answer could only come from the
        // refused file.
        if (platform.sound_playing()) {
            std::cerr << "the 1 Hz file plays\n";
            return false;
        }
        platform.play_sound(huge_claim);  // plays the 32 frames there are
        return platform.sound_playing();
    }));
}

// --- files that are not files ------------------------------------------------------

TEST_F(DataLimits, FifosAndDevicesNamedLikeDataFilesAreNotRead) {
    // Nobody writes to these FIFOs, so an ordinary blocking open for reading would wait until the
    // alarm.
    for (const char* name : {"fifo_bitmaps.txt", "fifo_animation.txt", "fifo.bmp", "fifo.wav"}) {
        ASSERT_EQ(mkfifo(path(name).c_str(), 0600), 0) << name;
    }
    // Reading /dev/zero never reaches an end. Through a link, the name looks like a data file and
    // only the target shows what it is.
    for (const char* name : {"zero.txt", "zero.bmp", "zero.wav"}) fs::create_symlink("/dev/zero", dir_ / name);
    EXPECT_TRUE(in_child("FIFOs and /dev/zero", 10, [&] {
        // Failures are collected and not returned at once, so one run names each file that was
        // read.
        bool ok = true;
        for (const char* name : {"fifo_animation.txt", "zero.txt"}) {
            std::string contents;
            // Starts as true so that the check below proves the call clears it: a refused file is
            // not a file cut short.
            bool cut = true;
            if (read_data_file(path(name), contents, &cut) || !contents.empty() || cut) {
                std::cerr << name << " was read (" << contents.size() << " bytes)\n";
                ok = false;
            }
        }
        SpriteSet set;
        load_sprite_set(set, path("fifo_bitmaps.txt"), path("fifo_animation.txt"));
        if (set.frame_count != 0 || set.anim_count != 0) ok = false;
        for (const char* name : {"fifo.bmp", "zero.bmp"}) {
            if (load_bmp(path(name))) {
                std::cerr << name << " loaded\n";
                ok = false;
            }
        }
        std::ostringstream log;
        HeadlessPlatform platform(log);
        for (const char* name : {"fifo.wav", "zero.wav"}) {
            platform.play_sound(path(name));
            if (platform.sound_playing()) {
                std::cerr << name << " plays\n";
                ok = false;
            }
        }
        return ok;
    }));
}

TEST_F(DataLimits, SpecialFilesAreNamedForWhatTheyAre) {
    ASSERT_EQ(mkfifo(path("fifo.bmp").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.wav");
    fs::create_directory(dir_ / "folder.txt");
    EXPECT_EQ(special_file_kind(path("fifo.bmp")), "a FIFO");
    // The link is followed: the answer is the kind of its target.
    EXPECT_EQ(special_file_kind(path("zero.wav")), "a character device");
    EXPECT_EQ(special_file_kind(path("folder.txt")), "a directory");
    EXPECT_EQ(special_file_kind(write("plain.txt", "1\n")), "");
    EXPECT_EQ(special_file_kind(path("absent")), "");
    // Shared by the calls below. Comparing the whole text shows that each one replaces the reason
    // and does not add to it.
    std::string why;
    EXPECT_FALSE(load_bmp(path("fifo.bmp"), &why));
    EXPECT_EQ(why, "is a FIFO, not a regular file");
    Sound sound;
    EXPECT_FALSE(load_wav(path("zero.wav"), sound, &why));
    EXPECT_EQ(why, "is a character device, not a regular file");
    std::string contents;
    EXPECT_EQ(read_regular_file(path("folder.txt"), contents, 10, nullptr, &why), FileProblem::NotRegular);
    EXPECT_EQ(why, "is a directory, not a regular file");
    // A path with nothing behind it is a problem of its own, apart from NotRegular.
    EXPECT_EQ(read_regular_file(path("absent"), contents, 10), FileProblem::Missing);
}

TEST_F(DataLimits, RunningOutOfMemoryIsAFailedLoad) {
    if (UNDER_ASAN) GTEST_SKIP() << "the sanitizer reserves more address space than a limit leaves";
    // Its pixels alone are 4096 * 3072 * 3 bytes, 36 MB, more than the 24 MB the child is left
    // with. Both files are written before the fork, outside the limit.
    const std::string picture = write("big.bmp", bmp24(4096, 3072));
    const std::string music = write("long.wav", wav(44100, 2, 16, 44100 * 4 * 20));
    EXPECT_TRUE(in_child("loads with 24 MB to spare", 20, [&] {
        // Gives free heap memory back to the system first. Otherwise it would count in VmSize, and
        // the loads could reuse it on top of the 24 MB.
        malloc_trim(0);
        // VmSize is in kB and the limit in bytes, hence the last factor. The limit holds for the
        // child alone.
        const rlimit limit{(status_kb("VmSize") + 24 * 1024) * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
        std::string why;
        // An allocation failure must come back as a null picture: a bad_alloc that got out would
        // end the child with code 2.
        if (load_bmp(picture, &why)) {
            std::cerr << "the 4096x3072 picture loaded\n";
            return false;
        }
        Sound sound;
        if (!load_wav(music, sound, &why)) {  // its 3.5 MB of samples fit
            std::cerr << "the sound did not load: " << why << "\n";
            return false;
        }
        std::vector<std::uint8_t> out;
        // 20 s at 192000 Hz, 8 channels and 2 bytes a sample come to 61 MB, so the output cannot
        // be allocated, and `out` must be left empty.
        if (convert_sound(sound, {192000, 8, SampleType::S16}, out) || !out.empty()) {
            std::cerr << "the sound converted to " << out.size() << " bytes\n";
            return false;
        }
        std::ostringstream log;
        HeadlessPlatform platform(log);
        // Whether it plays is not checked; it only must not throw or crash under the limit.
        platform.play_sound(music);
        return true;
    }));
}

}  // namespace
}  // namespace bm
