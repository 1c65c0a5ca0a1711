// Where the generated files go: the data directory, with the text formats the
// game reads (bitmap lists, animation tables, hits files) written from records.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "image.h"

namespace art {

struct Animation {
    std::string name;
    std::vector<int> frames;  // frame numbers within the right-facing half
    int delay = 100;          // milliseconds per entry
};

// One sprite set as the game loads it.
struct SpriteSetFiles {
    std::string bitmap_list;     // "ming_bitmaps.txt"
    std::string animation_file;  // "ming_animation_format.txt"
    std::string art_dir;         // "art/ming": where its frames go
    bool turns = false;          // right-facing frames, then the same mirrored
    Rgb key{0, 0, 0};            // the colour the game keys out (for the contact sheet)
    bool keyed = true;           // false where the game draws the set without a key
    std::vector<Image> frames;   // right-facing (or only) frames
    std::vector<Animation> animations;
};

// What the contact sheet needs to know of a written set.
struct WrittenSet {
    std::string bitmap_list;
    std::string animation_file;
    std::string hits_file;  // empty when the set has none
    bool turns = false;
    Rgb key{0, 0, 0};
    bool keyed = true;
};

class Output {
public:
    explicit Output(std::string dir) : dir_(std::move(dir)) {}

    const std::string& dir() const { return dir_; }
    // Text files: LF line ends, every line shorter than 49 characters.
    void text(const std::string& name, const std::string& contents);
    void picture(const std::string& name, const Image& image);
    void sound(const std::string& name, const std::vector<float>& samples, int rate);
    void sprite_set(const SpriteSetFiles& set, const std::string& hits_file = {});
    void hits(const std::string& name, const std::array<int, 52>& values);

    void fail(const std::string& what);
    int failures() const { return failures_.load(); }
    std::vector<WrittenSet> written_sets() const;

private:
    std::string dir_;
    std::atomic<int> failures_{0};
    mutable std::mutex mutex_;
    std::vector<WrittenSet> sets_;
};

bool make_dirs(const std::string& path);

}  // namespace art
