// A sprite set: the loaded art of one character or object, read from a bitmap
// list file and an animation file, with its hit record and colour key.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing.h"
#include "platform/surface.h"
#include "sprites/hit_record.h"

namespace bm {

// Longest animation name a set keeps; longer names are cut.
inline constexpr int ANIM_NAME_MAX = 19;
// Longest line the readers take in one piece; the rest reads as the next line.
inline constexpr int LINE_LIMIT = 49;
// Caps on what a count line may allocate, so a broken file cannot exhaust memory.
inline constexpr int MAX_FRAMES = 4096;
inline constexpr int MAX_ANIMATIONS = 1024;
inline constexpr int MAX_SEQUENCE = 4096;
// Longest hits token; a longer one is cut there and the rest starts the next token.
inline constexpr int HIT_TOKEN_MAX = 19;
// Data files are a few kilobytes; anything past this much is not read.
inline constexpr std::size_t MAX_DATA_FILE = std::size_t{4} << 20;

struct SpriteSet {
    std::vector<SurfacePtr> frames;  // frame_count entries; an empty entry did not load
    int frame_w = 0;                 // size of the last frame bitmap that loaded
    int frame_h = 0;
    int frame_count = 0;
    std::vector<std::vector<int>> anim_frames;  // per animation, its sequence of frame numbers
    std::vector<int> anim_last;                 // per animation, index of its last entry
    std::vector<int> anim_delay;                // per animation, milliseconds per entry
    int anim_count = 0;
    std::vector<std::string> anim_names;  // per animation, at most ANIM_NAME_MAX characters
    HitRecord hits;
    ColorKey color_key;
};

// Something the loaders accept silently but a person writing the file wants to
// know about (reported by brassmoth-data, ignored by the game).
struct LoadWarning {
    // Most warnings matter for every set; one matters only for a set that turns.
    enum class Kind { General, OutsideFacingHalf };
    std::string file;
    int line = 0;
    std::string text;
    Kind kind = Kind::General;
};
using LoadWarnings = std::vector<LoadWarning>;

// Fills the set from the two files (game paths, relative to the working
// directory). Clears the colour key and the tables first; a missing file reads
// as empty and is never created.
void load_sprite_set(SpriteSet& set, std::string_view bitmap_list, std::string_view animation_file,
                     LoadWarnings* warnings = nullptr);
// Releases every table and frame surface; counts, sizes, hits and key stay.
void destroy_sprite_set(SpriteSet& set);
// Whether the set holds frames or animations (a destroyed set holds neither).
bool set_loaded(const SpriteSet& set);
void set_color_key(SpriteSet& set, int r, int g, int b);
// Reads the 52 comma-terminated values of a hits file into set.hits.
void load_hits(SpriteSet& set, std::string_view hits_file, LoadWarnings* warnings = nullptr);

// What a set is made of: its two files, the hits file of a fighting character
// and the colour key.
struct SetFiles {
    std::string_view bitmaps;
    std::string_view animations;
    std::string_view hits = {};            // empty: the set reads no hits file
    std::optional<ColorKey> key = {};      // none: the set keeps the loader's (0, 0, 0)
};
// Releases what the set held, loads its two files, gives it its key and reads
// its hits file, in that order. The hit record is left alone when there is no
// hits file.
void load_set(SpriteSet& set, const SetFiles& files);

// The readers on their own, over file contents, for tests and tools.
struct AnimationTable {
    int anim_count = 0;
    std::vector<std::vector<int>> anim_frames;
    std::vector<int> anim_last;
    std::vector<int> anim_delay;
    std::vector<std::string> anim_names;
    std::vector<int> list_lines;  // per animation, the file line of its frame list (0: none)
};
AnimationTable parse_animation_file(std::string_view contents, std::string_view file_name = {},
                                    LoadWarnings* warnings = nullptr);
struct BitmapList {
    int frame_count = 0;
    std::vector<std::string> paths;  // frame_count entries (empty where no line gave one)
    std::vector<int> lines;          // per entry, the file line it came from (0: none)
};
BitmapList parse_bitmap_list(std::string_view contents, std::string_view file_name = {},
                             LoadWarnings* warnings = nullptr);
std::array<int, HIT_VALUES> parse_hits(std::string_view contents, std::string_view file_name = {},
                                       LoadWarnings* warnings = nullptr);

// Reads a data file (game path) whole, opened read-only: a missing or unreadable
// file gives false and empty contents and is never created. At most
// MAX_DATA_FILE bytes are read; *cut (when given) tells whether there was more.
bool read_data_file(std::string_view game_path, std::string& contents, bool* cut = nullptr);

// Splits contents into lines the way the readers do (49-character limit, CR before LF dropped).
std::vector<std::string> read_lines(std::string_view contents);
// atoi: leading blanks, optional sign, digits up to the first other character.
int read_int(std::string_view text);
// A frame-list line: one- or two-digit numbers, commas skipped ("123," gives 12 and 3).
std::vector<int> parse_frame_list(std::string_view line);

}  // namespace bm
