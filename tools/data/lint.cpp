// brassmoth-data lint: every file the game opens, checked the way the game and
// its screens use it. The table below is the whole list of what is checked.
#include "lint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "platform/sound_file.h"
#include "platform/surface.h"
#include "sprites/sprite_set.h"

namespace bm {

namespace {

// A colour as the screen shows it (the game's key triples name blue first).
struct Colour {
    int r = 0, g = 0, b = 0;
};

enum class KeyRule {
    Around,  // the transparent colour surrounds the figure and is never used inside it
    Absent,  // the colour is never used at all (the set is drawn with it as the key)
};

struct KeyUse {
    Colour colour;
    KeyRule rule;
};

constexpr Colour BLACK{0, 0, 0}, WHITE{255, 255, 255}, MAGENTA{255, 0, 255}, GREY{123, 123, 123},
    DARK_RED{128, 0, 0}, CYAN{0, 255, 255};

struct SetRule {
    const char* bitmap_list;
    const char* animation_file;
    const char* hits_file;  // nullptr when the set reads none
    bool turns;             // right-facing frames, then the same frames mirrored
    std::vector<const char*> animations;
    std::vector<KeyUse> keys;
    int max_w = 0, max_h = 0;  // largest frame the screen has room for (0: any)
    int min_w = 0;             // narrowest frame that still covers its place (0: any)
    bool fills = false;        // a panel or strip meant to fill its frame to the edges
};

const std::vector<const char*> VERSUS = {"stand",        "walk",  "l_punch", "h_punch",   "high_kick",
                                         "crouch",       "crouch_kick",      "crouch_punch", "jump1",
                                         "jump2",        "jump_kick",        "jump_punch",   "punched",
                                         "falling",      "laying"};
const std::vector<const char*> HERO = {"stand",     "walk",         "l_punch", "h_punch", "high_kick", "crouch",
                                       "crouch_kick", "crouch_punch", "jump1",   "jump2",   "jump_kick",
                                       "jump_punch",  "punched",      "falling", "laying",  "advfall", "super"};
const std::vector<const char*> ENEMY = {"stand", "walk", "l_punch", "punched", "advfall"};

// Every sprite set the game loads, with the key colours it is drawn with.
const std::vector<SetRule>& set_rules() {
    static const std::vector<SetRule> rules = {
        // characters
        {"ming_bitmaps.txt", "ming_animation_format.txt", "Ming_Hits.txt", true, HERO, {{BLACK, KeyRule::Around}}},
        {"kazo_bitmaps.txt", "kazo_animation_format.txt", "Kazo_Hits.txt", true, HERO, {{MAGENTA, KeyRule::Around}}},
        {"mw_bitmaps.txt", "mw_animation_format.txt", "mw_Hits.txt", true, VERSUS, {{WHITE, KeyRule::Around}}},
        // the fighters' second colour sets, for the opponent of a mirror match
        {"ming_alt_bitmaps.txt", "ming_alt_animation_format.txt", "Ming_Hits.txt", true, HERO, {{BLACK, KeyRule::Around}}},
        {"kazo_alt_bitmaps.txt", "kazo_alt_animation_format.txt", "Kazo_Hits.txt", true, HERO,
         {{MAGENTA, KeyRule::Around}}},
        {"mw_alt_bitmaps.txt", "mw_alt_animation_format.txt", "mw_Hits.txt", true, VERSUS, {{WHITE, KeyRule::Around}}},
        {"brian_bitmaps.txt", "brian_animation_format.txt", "Brian_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        {"punk_bitmaps.txt", "punk_animation_format.txt", "Kazo_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        {"mary_bitmaps.txt", "mary_animation_format.txt", "Mary_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        {"saori_bitmaps.txt", "saori_animation_format.txt", "Mary_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        {"kyle_bitmaps.txt", "kyle_animation_format.txt", "Kyle_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        {"myra_bitmaps.txt", "myra_animation_format.txt", "Mary_Hits.txt", true, ENEMY, {{WHITE, KeyRule::Around}}},
        // the bosses' own colour sets, on the hits and key of the set each would wear
        {"boss_jubei_bitmaps.txt", "boss_jubei_animation_format.txt", "Kazo_Hits.txt", true, ENEMY,
         {{MAGENTA, KeyRule::Around}}},
        {"boss_natsuo_bitmaps.txt", "boss_natsuo_animation_format.txt", "Kazo_Hits.txt", true, ENEMY,
         {{MAGENTA, KeyRule::Around}}},
        {"boss_saori_bitmaps.txt", "boss_saori_animation_format.txt", "Mary_Hits.txt", true, ENEMY,
         {{WHITE, KeyRule::Around}}},
        {"boss_derick_bitmaps.txt", "boss_derick_animation_format.txt", "Kazo_Hits.txt", true, ENEMY,
         {{WHITE, KeyRule::Around}}},
        {"boss_myra_bitmaps.txt", "boss_myra_animation_format.txt", "Mary_Hits.txt", true, ENEMY,
         {{WHITE, KeyRule::Around}}},
        {"boss_kyle_bitmaps.txt", "boss_kyle_animation_format.txt", "Kyle_Hits.txt", true, ENEMY,
         {{WHITE, KeyRule::Around}}},
        {"boss_leon_bitmaps.txt", "boss_leon_animation_format.txt", "Kyle_Hits.txt", true, ENEMY,
         {{WHITE, KeyRule::Around}}},
        // select screens and the head-up display
        // (the flame rings its slot to the edges; the faces and portraits are framed cards)
        {"flame_bitmaps.txt", "flame_animation_format.txt", nullptr, false, {}, {{BLACK, KeyRule::Around}}, 0, 0, 0, true},
        {"ming_face_bitmaps.txt", "ming_face_animations.txt", nullptr, false, {},
         {{DARK_RED, KeyRule::Around}, {BLACK, KeyRule::Absent}}, 0, 0, 0, true},
        {"kazo_face_bitmaps.txt", "kazo_face_animations.txt", nullptr, false, {},
         {{DARK_RED, KeyRule::Around}, {CYAN, KeyRule::Absent}}, 0, 0, 0, true},
        {"metal_face_bitmaps.txt", "metal_face_animations.txt", nullptr, false, {}, {{WHITE, KeyRule::Around}}, 0, 0, 0,
         true},
        // drawn at (50, 73): its bottom must stay above the face row at y 465
        {"portrait_bitmaps.txt", "portrait_animation_format.txt", nullptr, false,
         {"mingface", "kazoface", "bobface", "question"}, {{GREY, KeyRule::Around}}, 0, 465 - 73, 0, true},
        // beside the title items at x 260: ends left of x 398, under 85 high
        {"girls_bitmaps.txt", "girls_animation_format.txt", nullptr, false, {}, {{WHITE, KeyRule::Around}}, 398 - 260, 84},
        {"health_bitmaps.txt", "health_animation_format.txt", nullptr, false, {}, {{BLACK, KeyRule::Around}}},
        {"health_bar_bitmaps.txt", "health_bar_animation.txt", nullptr, false, {}, {{BLACK, KeyRule::Absent}}},
        {"pause_menu_bitmap.txt", "pause_menu_animation_format.txt", nullptr, false, {}, {{WHITE, KeyRule::Around}}},
        {"cursor_bitmap.txt", "cursor_animation_format.txt", nullptr, false, {}, {{BLACK, KeyRule::Around}}},
        // far layers: drawn first, with nothing behind them
        {"scroll_city_bitmaps.txt", "scroll_city_animation.txt", nullptr, false, {}, {{BLACK, KeyRule::Absent}}, 0, 0,
         1024},
        {"scroll_space_bitmaps.txt", "scroll_space_animations.txt", nullptr, false, {}, {{GREY, KeyRule::Absent}}, 0, 0,
         1024},
        // banners
        {"level_start_bitmaps.txt", "level_start_animation_format.txt", nullptr, false, {"ready", "fight"},
         {{BLACK, KeyRule::Around}}},
        {"win_bitmaps.txt", "win_animation_format.txt", nullptr, false, {}, {{BLACK, KeyRule::Around}}},
        {"lose_bitmaps.txt", "lose_animation_format.txt", nullptr, false, {}, {{BLACK, KeyRule::Around}}},
        // the two-player match's result banners
        {"p1_win_bitmaps.txt", "p1_win_animation_format.txt", nullptr, false, {"p1_win"}, {{BLACK, KeyRule::Around}}},
        {"p2_win_bitmaps.txt", "p2_win_animation_format.txt", nullptr, false, {"p2_win"}, {{BLACK, KeyRule::Around}}},
        // stage thumbnails at x 25 / 305 / 585: at most 275 wide
        {"angkor_select_bitmaps.txt", "angkor_select_animation_format.txt", nullptr, false,
         {"selected", "not_selected"}, {{BLACK, KeyRule::Around}}, 275},
        {"island_select_bitmaps.txt", "island_select_animation_format.txt", nullptr, false,
         {"selected", "not_selected"}, {{BLACK, KeyRule::Around}}, 275},
        {"forest_select_bitmaps.txt", "forest_select_animation_format.txt", nullptr, false,
         {"selected", "not_selected"}, {{BLACK, KeyRule::Around}}, 275},
        // stage decorations
        {"monk_bitmaps.txt", "monk_animation_format.txt", nullptr, false, {"levitate"}, {{WHITE, KeyRule::Around}}, 169},
        {"dancer_bitmaps.txt", "dancer_animation_format.txt", nullptr, false, {"dance"}, {{WHITE, KeyRule::Around}}, 119},
        // (the surf runs across the whole screen)
        {"waves_bitmaps.txt", "waves_animation_format.txt", nullptr, false, {"wave"}, {{WHITE, KeyRule::Around}}, 0, 0,
         1024, true},
        {"babe1_bitmaps.txt", "babe1_animation_format.txt", nullptr, false, {"legs1"}, {{WHITE, KeyRule::Around}}},
        {"babe2_bitmaps.txt", "babe2_animation_format.txt", nullptr, false, {"legs2"}, {{WHITE, KeyRule::Around}}},
        {"babe3_bitmaps.txt", "babe3_animation_format.txt", nullptr, false, {"legs3"}, {{WHITE, KeyRule::Around}}},
        {"volleyball_bitmaps.txt", "volleyball_animation_format.txt", nullptr, false, {"game"},
         {{WHITE, KeyRule::Around}}},
    };
    return rules;
}

// Full-screen pictures. A level background is drawn keyed; `band_layer` names
// the far layer whose rectangle (from `band_y`, as tall as that layer) is the
// only place the key colour may appear.
struct PictureRule {
    const char* file;
    bool level = false;
    const char* band_layer = nullptr;
    int band_y = 0;
};

const std::vector<PictureRule>& picture_rules() {
    static const std::vector<PictureRule> rules = {
        {"art/splash1.bmp"},       {"art/splash2.bmp"},     {"art/title.bmp"},
        {"art/options.bmp"},       {"art/controls.bmp"},    {"art/online.bmp"},  {"art/team.bmp"},
        {"art/adv_char_select2.bmp"}, {"art/char_select.bmp"}, {"art/level_select.bmp"},
        {"art/angkor.bmp"},        {"art/island.bmp"},      {"art/forest.bmp"},
        {"art/forest2.bmp", true},  // level 1: keyed black or white depending on what ran before
        {"art/hotel.bmp", true, "scroll_city_bitmaps.txt", 395},
        {"art/space.bmp", true, "scroll_space_bitmaps.txt", 365},
    };
    return rules;
}

struct SoundRule {
    const char* file;
    double min_seconds, max_seconds;
    bool loops = false;  // music: starts over at its end, so its last sample must run on into its first
};

const std::vector<SoundRule>& sound_rules() {
    static const std::vector<SoundRule> rules = {
        {"brassmoth.wav", 1.0, 3.5}, {"select.wav", 0.01, 0.15}, {"char_sel.wav", 59.5, 60.0},
        {"health.wav", 0.1, 1.0},    {"punch.wav", 0.05, 0.3},
        {"hit_light.wav", 0.05, 0.3}, {"hit_heavy.wav", 0.05, 0.4}, {"miss.wav", 0.05, 0.3},
        // the music, on a channel of its own: a tune for each stage and level, and the select screens'
        {"music_angkor.wav", 60, MAX_MUSIC_SECONDS, true}, {"music_island.wav", 60, MAX_MUSIC_SECONDS, true},
        {"music_forest.wav", 60, MAX_MUSIC_SECONDS, true}, {"music_level1.wav", 60, MAX_MUSIC_SECONDS, true},
        {"music_level2.wav", 60, MAX_MUSIC_SECONDS, true}, {"music_level3.wav", 60, MAX_MUSIC_SECONDS, true},
        {"music_select.wav", 60, MAX_MUSIC_SECONDS, true},
    };
    return rules;
}

// Enclosed specks of a key colour smaller than this read as paint inside the figure.
constexpr int SPECK_LIMIT = 32;

struct Problems {
    std::vector<std::pair<std::string, std::string>> list;
    void add(const std::string& file, const std::string& text) { list.emplace_back(file, text); }
};

std::string colour_name(Colour c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::uint32_t raw(Colour c) { return rgb(c.r, c.g, c.b); }

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// "missing", or what the path is when it is there but not a regular file (the
// game reads only regular files and takes anything else as missing).
std::string absent(const std::string& path) {
    const std::string kind = special_file_kind(path);
    if (kind.empty()) return "missing";
    return "is " + kind + ", not a regular file: the game takes it as missing";
}

// The frames' paths as the bitmap list names them (after its count line).
std::vector<std::string> list_paths(const std::string& list_file) {
    std::string text;
    read_data_file(list_file, text);
    return parse_bitmap_list(text).paths;
}

// Where the first enclosed speck of `key` lies, or -1.
int find_speck(const Surface& s, std::uint32_t key) {
    const int w = surface_width(&s), h = surface_height(&s);
    std::vector<int> seen(static_cast<size_t>(w) * h, 0);
    std::vector<int> stack;
    auto is_key = [&](int x, int y) { return get_pixel(s, x, y) == key; };
    auto flood = [&](int start, int mark) {
        int size = 0;
        stack.push_back(start);
        seen[start] = mark;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++size;
            int x = i % w, y = i / w;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                int j = ny[k] * w + nx[k];
                if (!seen[j] && is_key(nx[k], ny[k])) {
                    seen[j] = mark;
                    stack.push_back(j);
                }
            }
        }
        return size;
    };
    // the surround: key pixels connected to the frame's edge
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            if (!seen[y * w + x] && is_key(x, y)) flood(y * w + x, 1);
    for (int y = 0; y < h; ++y)
        for (int x : {0, w - 1})
            if (!seen[y * w + x] && is_key(x, y)) flood(y * w + x, 1);
    for (int i = 0; i < w * h; ++i)
        if (!seen[i] && is_key(i % w, i / w) && flood(i, 2) < SPECK_LIMIT) return i;
    return -1;
}

int count_colour(const Surface& s, std::uint32_t value) {
    int n = 0;
    for (int y = 0; y < surface_height(&s); ++y)
        for (int x = 0; x < surface_width(&s); ++x)
            if (get_pixel(s, x, y) == value) ++n;
    return n;
}

// The picture's pixels (none of the frame's transparent colours) on each of the
// frame's outer rows and columns: a figure that reaches them is cut off there.
struct EdgeTouch {
    const char* edge;
    int count = 0, from = -1, to = -1;  // pixels, and the first and last column or row they lie on
};

std::vector<EdgeTouch> edge_touches(const Surface& s, const std::vector<std::uint32_t>& keys) {
    const int w = surface_width(&s), h = surface_height(&s);
    auto opaque = [&](int x, int y) {
        return std::find(keys.begin(), keys.end(), get_pixel(s, x, y)) == keys.end();
    };
    std::vector<EdgeTouch> out;
    auto scan = [&](const char* edge, int n, auto at) {
        EdgeTouch t{edge};
        for (int i = 0; i < n; ++i) {
            if (!at(i)) continue;
            if (t.count++ == 0) t.from = i;
            t.to = i;
        }
        if (t.count > 0) out.push_back(t);
    };
    scan("top", w, [&](int x) { return opaque(x, 0); });
    scan("bottom", w, [&](int x) { return opaque(x, h - 1); });
    scan("left", h, [&](int y) { return opaque(0, y); });
    scan("right", h, [&](int y) { return opaque(w - 1, y); });
    return out;
}

bool mirrors(const Surface& a, const Surface& b) {
    const int w = surface_width(&a), h = surface_height(&a);
    if (surface_width(&b) != w || surface_height(&b) != h) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (get_pixel(a, x, y) != get_pixel(b, w - 1 - x, y)) return false;
    return true;
}

// The BMP header, read without trusting it (a regular file only, its first
// bytes only) and checked against what the game loads.
bool loadable_bmp(const std::string& file, PictureInfo& info, std::uint32_t& compression, std::string& why) {
    DataFile f;
    if (open_data_file(file, f, &why) != FileProblem::None) return false;
    if (f.size() > MAX_PICTURE_FILE) {
        why = "is " + std::to_string(f.size()) + " bytes, larger than any picture the game loads (" +
              std::to_string(MAX_PICTURE_FILE) + " bytes)";
        return false;
    }
    std::string head;
    if (!read_up_to(f, head, 54)) {
        why = "cannot be read";
        return false;
    }
    if (!check_bmp_header(head, f.size(), info, &why)) return false;
    compression = head.size() >= 34 ? static_cast<unsigned char>(head[30]) | static_cast<unsigned char>(head[31]) << 8 : 0;
    return true;
}

// ... and 24 bits a pixel, uncompressed, as the game's own pictures are.
bool bmp_header(const std::string& file, int& w, int& h, std::string& why) {
    PictureInfo info;
    std::uint32_t compression = 0;
    if (!loadable_bmp(file, info, compression, why)) return false;
    w = info.width;
    h = info.height;
    if (info.bits != 24 || compression != 0) {
        why = "is a " + std::to_string(info.bits) + "-bit" + (compression ? " compressed" : "") +
              " BMP, not 24-bit uncompressed";
        return false;
    }
    return true;
}

// A data text file the game cuts short.
void check_data_size(const std::string& file, Problems& p) {
    std::string text;
    bool cut = false;
    if (read_data_file(file, text, &cut) && cut)
        p.add(file, "is larger than the " + std::to_string(MAX_DATA_FILE) + " bytes the game reads of it");
}

// The frame bitmaps a list names, one by one: each must be a regular file the
// game loads, and together they must fit the set's memory budget.
void check_frame_files(const std::string& list, Problems& p) {
    std::size_t used = 0;
    bool over = false;
    for (const std::string& path : list_paths(list)) {
        if (path.empty()) continue;
        const std::string file = host_path(path);
        if (!exists(file)) {
            p.add(file, absent(file) + " (named by " + list + ")");
            continue;
        }
        PictureInfo info;
        std::uint32_t compression = 0;
        std::string why;
        if (!loadable_bmp(file, info, compression, why)) {
            p.add(file, why + " (named by " + list + ")");
            continue;
        }
        const std::size_t bytes = surface_bytes(info.width, info.height);
        if (!over && used + bytes > SPRITE_SET_BUDGET) {
            over = true;
            p.add(file, "the frames of " + list + " take more than the " + std::to_string(SPRITE_SET_BUDGET >> 20) +
                            " MB a sprite set may use: this one and the ones after it that do not fit stay empty");
        }
        if (used + bytes <= SPRITE_SET_BUDGET) used += bytes;
    }
}

// The loader also warns when an animation shows a frame of the mirrored half;
// that only matters for sets that turn.
bool facing_warning(const LoadWarning& w) { return w.kind == LoadWarning::Kind::OutsideFacingHalf; }

void check_set(const SetRule& rule, Problems& p, std::map<std::string, std::pair<int, int>>& sizes) {
    const std::string list = rule.bitmap_list, anim = rule.animation_file;
    bool present = true;
    for (const std::string& f : {list, anim}) {
        if (!exists(f)) {
            p.add(f, absent(f));
            present = false;
        }
    }
    if (rule.hits_file && !exists(rule.hits_file)) p.add(rule.hits_file, absent(rule.hits_file));
    if (!present) return;
    check_data_size(list, p);
    check_data_size(anim, p);
    if (rule.hits_file) check_data_size(rule.hits_file, p);
    check_frame_files(list, p);

    SpriteSet set;
    LoadWarnings warnings;
    load_sprite_set(set, list, anim, &warnings);
    if (rule.hits_file && exists(rule.hits_file)) load_hits(set, rule.hits_file, &warnings);
    for (const LoadWarning& w : warnings) {
        if (!rule.turns && facing_warning(w)) continue;
        p.add(w.file, (w.line > 0 ? "line " + std::to_string(w.line) + ": " : std::string()) + w.text);
    }

    for (const char* name : rule.animations) {
        bool found = false;
        for (const std::string& n : set.anim_names) found = found || n == name;
        if (!found) p.add(anim, "no animation \"" + std::string(name) + "\"");
    }
    if (set.anim_count < 1) p.add(anim, "no animations");
    if (set.frame_count < 1) p.add(list, "no frames");

    const std::vector<std::string> paths = list_paths(list);
    auto frame_file = [&](size_t i) { return i < paths.size() ? host_path(paths[i]) : list; };
    // One size for every frame, within the room the screen gives it.
    for (size_t i = 0; i < set.frames.size(); ++i) {
        const Surface* f = set.frames[i].get();
        if (!f) continue;
        const int w = surface_width(f), h = surface_height(f);
        if (w != set.frame_w || h != set.frame_h)
            p.add(frame_file(i), std::to_string(w) + "x" + std::to_string(h) + ", but the set's frames are " +
                                     std::to_string(set.frame_w) + "x" + std::to_string(set.frame_h));
    }
    if (rule.max_w && set.frame_w > rule.max_w)
        p.add(list, "frames are " + std::to_string(set.frame_w) + " wide, at most " + std::to_string(rule.max_w) + " fit");
    if (rule.max_h && set.frame_h > rule.max_h)
        p.add(list, "frames are " + std::to_string(set.frame_h) + " high, at most " + std::to_string(rule.max_h) + " fit");
    if (rule.min_w && set.frame_w < rule.min_w)
        p.add(list, "frames are " + std::to_string(set.frame_w) + " wide, the screen needs " + std::to_string(rule.min_w));
    sizes[list] = {set.frame_w, set.frame_h};

    // A set that turns: the second half mirrors the first, frame by frame.
    if (rule.turns) {
        if (set.frame_count % 2 != 0) {
            p.add(list, "a turning set needs an even frame count, has " + std::to_string(set.frame_count));
        } else {
            const size_t half = set.frames.size() / 2;
            for (size_t i = 0; i < half; ++i) {
                const Surface *a = set.frames[i].get(), *b = set.frames[half + i].get();
                if (a && b && !mirrors(*a, *b))
                    p.add(frame_file(half + i), "is not the mirror image of frame " + std::to_string(i) + " (" +
                                                    frame_file(i) + ")");
            }
        }
    }

    // Key colours around the figures, and never inside them.
    for (size_t i = 0; i < set.frames.size(); ++i) {
        const Surface* f = set.frames[i].get();
        if (!f) continue;
        for (const KeyUse& k : rule.keys) {
            const std::uint32_t key = raw(k.colour);
            if (k.rule == KeyRule::Absent) {
                int n = count_colour(*f, key);
                if (n > 0)
                    p.add(frame_file(i), std::to_string(n) + " pixels of " + colour_name(k.colour) +
                                             ", which the game draws as transparent here");
                continue;
            }
            if (count_colour(*f, key) == 0) {
                p.add(frame_file(i), "the key colour " + colour_name(k.colour) + " is nowhere in the frame");
                continue;
            }
            int speck = find_speck(*f, key);
            if (speck >= 0) {
                const int w = surface_width(f);
                p.add(frame_file(i), "the key colour " + colour_name(k.colour) + " is used inside the figure at (" +
                                         std::to_string(speck % w) + ", " + std::to_string(speck / w) + ")");
            }
        }
    }

    // Nothing of the picture on the frame's outer rows and columns, where the
    // frame's edge would cut it off (panels and strips that fill their frame aside).
    std::vector<std::uint32_t> around;
    for (const KeyUse& k : rule.keys)
        if (k.rule == KeyRule::Around) around.push_back(raw(k.colour));
    for (size_t i = 0; i < set.frames.size() && !rule.fills && !around.empty(); ++i) {
        const Surface* f = set.frames[i].get();
        if (!f) continue;
        for (const EdgeTouch& t : edge_touches(*f, around)) {
            const bool row = t.edge[0] == 't' || t.edge[0] == 'b';
            p.add(frame_file(i), "frame " + std::to_string(i) + " of " + list + ": " + std::to_string(t.count) +
                                     " pixels of the picture on its " + t.edge + " edge (" + (row ? "x " : "y ") +
                                     std::to_string(t.from) + " to " + std::to_string(t.to) +
                                     "): the frame cuts it off there");
        }
    }

    // Hit boxes inside the frame they describe.
    if (rule.hits_file && exists(rule.hits_file)) {
        static const char* const names[13] = {"standing",    "standing (other crouches)", "walking", "legs and feet line",
                                              "jump",        "crouch / knocked down",     "heavy punch", "light punch",
                                              "high kick",   "crouch punch",              "crouch kick", "jump kick",
                                              "state 13"};
        for (int box = 0; box < 13; ++box) {
            const int l = set.hits[4 * box], t = set.hits[4 * box + 1], r = set.hits[4 * box + 2],
                      b = set.hits[4 * box + 3];
            if (l < 0 || t < 0 || r > set.frame_w || b > set.frame_h || l > r || t > b)
                p.add(rule.hits_file, "box " + std::to_string(box) + " (" + names[box] + ") " + std::to_string(l) + "," +
                                          std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) +
                                          " does not lie within the " + std::to_string(set.frame_w) + "x" +
                                          std::to_string(set.frame_h) + " frames of " + list);
        }
    }
}

void check_picture(const PictureRule& rule, const std::map<std::string, std::pair<int, int>>& sizes, Problems& p) {
    const std::string file = rule.file;
    if (!exists(file)) {
        p.add(file, absent(file));
        return;
    }
    int w = 0, h = 0;
    std::string why;
    if (!bmp_header(file, w, h, why)) {
        p.add(file, why);
        return;
    }
    if (w != 1024 || h != 768) p.add(file, "is " + std::to_string(w) + "x" + std::to_string(h) + ", not 1024x768");
    SurfacePtr pic = load_bmp(file, &why);
    if (!pic) {
        p.add(file, "does not load: it " + why);
        return;
    }
    if (!rule.level) return;
    // Transparent only inside the far layer's rectangle (none for level 1).
    int band_top = 0, band_bottom = 0;
    if (rule.band_layer) {
        auto it = sizes.find(rule.band_layer);
        const int layer_h = it == sizes.end() ? 0 : it->second.second;
        band_top = rule.band_y;
        band_bottom = rule.band_y + layer_h;
    }
    const std::uint32_t white = raw(WHITE), black = raw(BLACK);
    int outside = 0, inside = 0, blacks = 0, first_y = -1;
    for (int y = 0; y < surface_height(pic.get()); ++y)
        for (int x = 0; x < surface_width(pic.get()); ++x) {
            const std::uint32_t v = get_pixel(*pic, x, y);
            if (v == white) {
                if (y >= band_top && y < band_bottom) {
                    ++inside;
                } else {
                    if (first_y < 0) first_y = y;
                    ++outside;
                }
            }
            if (!rule.band_layer && v == black) ++blacks;
        }
    if (outside > 0) {
        std::string where = rule.band_layer ? "outside its far layer's rectangle (y " + std::to_string(band_top) + " to " +
                                                  std::to_string(band_bottom - 1) + ")"
                                            : "where nothing is drawn behind it";
        p.add(file, std::to_string(outside) + " pure white pixels " + where + ", first at y " + std::to_string(first_y));
    }
    if (blacks > 0) p.add(file, std::to_string(blacks) + " pure black pixels, where nothing is drawn behind it");
    if (rule.band_layer && inside == 0)
        p.add(file, "no window: nothing in y " + std::to_string(band_top) + " to " + std::to_string(band_bottom - 1) +
                        " is white, so the far layer never shows");
}

// A piece that loops clicks where it starts over when its last sample and its
// first lie further apart than the steps the sound makes around them: the
// step over the join may be at most twice the largest of the 20 ms either side.
void check_join(const std::string& file, const Sound& sound, Problems& p) {
    const std::size_t n = sound.samples.size() / 2;
    const auto at = [&](std::size_t i) {
        const std::size_t k = (i % n) * 2;
        return static_cast<int>(static_cast<std::int16_t>(sound.samples[k] | (sound.samples[k + 1] << 8)));
    };
    const std::size_t side = static_cast<std::size_t>(sound.format.rate) / 50;
    if (n < 4 * side) return;
    int near = 0;
    for (std::size_t i = n - side; i < n + side; ++i) {
        if (i == n - 1) continue;  // the join itself
        near = std::max(near, std::abs(at(i + 1) - at(i)));
    }
    const int join = std::abs(at(0) - at(n - 1));
    if (join > 2 * near + 4)
        p.add(file, "clicks where it starts over: its last sample and its first are " + std::to_string(join) +
                        " apart, where the steps around them reach " + std::to_string(near));
}

void check_sound(const SoundRule& rule, Problems& p) {
    const std::string file = rule.file;
    // Read as the game reads it: a regular file, and no more of it than the game takes.
    std::string b;
    bool cut = false;
    std::string why;
    const FileProblem problem = read_regular_file(file, b, static_cast<std::size_t>(MAX_SOUND_FILE), &cut, &why);
    if (problem != FileProblem::None) {
        p.add(file, problem == FileProblem::NotRegular ? why + ": the game plays nothing" : why);
        return;
    }
    if (cut) {
        p.add(file, "is larger than the " + std::to_string(MAX_SOUND_FILE) + " bytes of any sound the game plays: it plays nothing");
        return;
    }
    WavInfo info;
    Sound sound;
    if (!parse_wav(b, info, &sound, &why, rule.loops ? MAX_MUSIC_SECONDS : MAX_SOUND_SECONDS)) {
        p.add(file, why + (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 ? ": the game plays nothing" : ""));
        return;
    }
    if (info.data_cut) {
        p.add(file, "chunk \"data\" runs past the end of the file");
        return;
    }
    if (info.format_tag != 1 || info.bits != 16 || info.format.channels != 1) {
        p.add(file, "is format " + std::to_string(info.format_tag) + ", " + std::to_string(info.bits) + " bits, " +
                        std::to_string(info.format.channels) + " channels; the game's sounds are 16-bit mono PCM");
        return;
    }
    const double seconds = info.seconds();
    if (seconds < rule.min_seconds || seconds > rule.max_seconds) {
        std::ostringstream msg;
        msg.precision(3);
        msg << "lasts " << seconds << " s; it should last " << rule.min_seconds << " to " << rule.max_seconds << " s";
        p.add(file, msg.str());
    }
    if (rule.loops) check_join(file, sound, p);
}

}  // namespace

int run_lint(const std::string& data_dir, std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_directory(data_dir, error)) {
        out << "brassmoth-data lint: " << data_dir << " is not a directory\n";
        return 2;
    }
    // The game reads everything relative to its working directory.
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(data_dir, error);
    if (error) {
        out << "brassmoth-data lint: cannot enter " << data_dir << "\n";
        return 2;
    }
    Problems p;
    std::map<std::string, std::pair<int, int>> sizes;
    for (const SetRule& rule : set_rules()) check_set(rule, p, sizes);
    for (const PictureRule& rule : picture_rules()) check_picture(rule, sizes, p);
    for (const SoundRule& rule : sound_rules()) check_sound(rule, p);
    std::filesystem::current_path(previous, error);

    for (const auto& [file, text] : p.list) out << "problem " << file << ": " << text << "\n";
    out << p.list.size() << " problems\n";
    return p.list.empty() ? 0 : 1;
}

}  // namespace bm
