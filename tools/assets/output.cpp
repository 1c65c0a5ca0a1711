/*
 * Turns generated pictures, samples and tables into files under one output folder. Frames, lists
 * and sounds are each built in memory as one string and written in binary mode, so line ends stay
 * as given; pictures go through the BMP writer. A sprite set passes through the picture and text
 * writers, then leaves a record in a list guarded by a mutex, because several worker threads share
 * one Output. A problem is printed and counted while the work goes on, and the program turns the
 * count into its exit status.
 */
#include "output.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace art {

namespace {

// unique_ptr calls this for non-null pointers only, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

bool write_file(const std::string& path, const std::string& bytes) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

std::string frame_list(const std::vector<int>& frames) {
    std::string s;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(frames[i]);
    }
    return s;
}

}  // namespace

// Creates each prefix in turn: "out/art" makes "out", then "out/art". A leading slash leaves the
// prefix empty and is skipped. An existing folder counts as success, so tasks sharing a parent
// folder can race here.
bool make_dirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

void Output::fail(const std::string& what) {
    std::fprintf(stderr, "brassmoth-assets: %s\n", what.c_str());
    ++failures_;
}

void Output::text(const std::string& name, const std::string& contents) {
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        // The length excludes the newline and counts bytes: 48 passes, 49 is reported. The file is
        // still written.
        if (end - start >= 49) fail(name + ": line longer than 48 characters");
        start = end + 1;
    }
    if (contents.find('\r') != std::string::npos) fail(name + ": carriage return in a text file");
    if (!write_file(dir_ + "/" + name, contents)) fail("cannot write " + name);
}

void Output::picture(const std::string& name, const Image& image) {
    size_t slash = name.rfind('/');
    if (slash != std::string::npos && !make_dirs(dir_ + "/" + name.substr(0, slash)))
        fail("cannot create the folder of " + name);
    if (!write_bmp(dir_ + "/" + name, image)) fail("cannot write " + name);
}

void Output::sound(const std::string& name, const std::vector<float>& samples, int rate) {
    std::string b;
    auto put16 = [&b](unsigned v) {
        b += static_cast<char>(v & 255);
        b += static_cast<char>((v >> 8) & 255);
    };
    auto put32 = [&b](unsigned v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
    };
    const unsigned data = static_cast<unsigned>(samples.size() * 2);
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 22050 samples, data is 44100 and this is 44136.
    put32(36 + data);
    b += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<unsigned>(rate));
    put32(static_cast<unsigned>(rate * 2));
    put16(2);
    put16(16);
    b += "data";
    put32(data);
    for (float s : samples) {
        // Clamping first keeps the result within -32767 to 32767, so the 16-bit cast cannot wrap.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    if (!write_file(dir_ + "/" + name, b)) fail("cannot write " + name);
}

void Output::sprite_set(const SpriteSetFiles& set, const std::string& hits_file) {
    const int n = static_cast<int>(set.frames.size());
    // At most 100 frames keeps the indexes 00 to 99 at two digits.
    if (n == 0 || n > 100) fail(set.bitmap_list + ": needs 1 to 100 frames, has " + std::to_string(n));
    std::string list = std::to_string(set.turns ? 2 * n : n) + "\n";
    auto frame_name = [&](int i, bool left) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%02d.bmp", set.turns ? (left ? "l" : "r") : "f", i);
        return set.art_dir + "/" + buf;
    };
    for (int i = 0; i < n; ++i) {
        if (set.frames[i].w != set.frames[0].w || set.frames[i].h != set.frames[0].h)
            fail(set.bitmap_list + ": frames of different sizes");
        picture(frame_name(i, false), set.frames[i]);
        list += frame_name(i, false) + "\n";
    }
    // Mirrored frames follow all the originals, so frame i has its mirror at i + n: three frames
    // list r00, r01, r02, l00, l01, l02.
    if (set.turns)
        for (int i = 0; i < n; ++i) {
            picture(frame_name(i, true), mirrored(set.frames[i]));
            list += frame_name(i, true) + "\n";
        }
    text(set.bitmap_list, list);

    std::string anims = std::to_string(set.animations.size()) + "\n";
    for (const Animation& a : set.animations) {
        // Animations index the unmirrored frames only, so the bound is n even when the list holds
        // 2n.
        for (int f : a.frames)
            if (f < 0 || f >= n) fail(set.animation_file + ": " + a.name + " uses a frame it does not have");
        anims += "*\n" + a.name + "\n" + std::to_string(a.frames.size()) + "\n" + frame_list(a.frames) + "\n" +
                 std::to_string(a.delay) + "\n";
    }
    text(set.animation_file, anims);

    std::lock_guard<std::mutex> lock(mutex_);
    sets_.push_back({set.bitmap_list, set.animation_file, hits_file, set.turns, set.key, set.keyed});
}

void Output::hits(const std::string& name, const std::array<int, 52>& v) {
    // One box per line: left, top, right, bottom, each followed by its comma.
    std::string s;
    for (int box = 0; box < 13; ++box) {
        for (int k = 0; k < 4; ++k) s += std::to_string(v[box * 4 + k]) + ",";
        s += "\n";
    }
    text(name, s);
}

std::vector<WrittenSet> Output::written_sets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WrittenSet> sets = sets_;
    // Tasks finish in varying order; sorting the copy by list name gives callers a repeatable one.
    std::sort(sets.begin(), sets.end(),
              [](const WrittenSet& a, const WrittenSet& b) { return a.bitmap_list < b.bitmap_list; });
    return sets;
}

}  // namespace art
