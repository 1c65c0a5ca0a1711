// Loading and releasing a sprite set: its animation table, its frame bitmaps,
// its hit record and its colour key.
#include "sprites/sprite_set.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sprites/reader_detail.h"

namespace bm {

namespace {

// The whole file, or "" when it is missing; a warning for what the game would
// quietly read as empty or cut.
bool read_for_loader(std::string_view path, std::string& contents, detail::WarningSink& warn,
                     std::string_view empty_means) {
    bool cut = false;
    if (!read_data_file(path, contents, &cut)) {
        warn.add(0, "file not found: " + std::string(empty_means));
        return false;
    }
    if (cut) warn.add(0, "file is longer than " + std::to_string(MAX_DATA_FILE) + " bytes: the rest is not read");
    return true;
}

// Frame numbers the set cannot show: past the end, or in the mirrored half,
// where an actor facing left would look past the end.
void check_frame_numbers(const SpriteSet& set, const std::vector<int>& list_lines, detail::WarningSink& warn) {
    const int half = set.frame_count / 2;
    for (std::size_t s = 0; s < set.anim_frames.size(); ++s) {
        const std::string& name = set.anim_names[s];
        const std::vector<int>& frames = set.anim_frames[s];
        auto past = std::find_if(frames.begin(), frames.end(), [&](int f) { return f < 0 || f >= set.frame_count; });
        if (past != frames.end()) {
            warn.add(list_lines[s], "animation " + detail::in_quotes(name) + " shows frame " + std::to_string(*past) +
                                        ", past frame_count " + std::to_string(set.frame_count) + ": it draws nothing");
            continue;
        }
        auto mirrored = std::find_if(frames.begin(), frames.end(), [&](int f) { return f >= half; });
        if (mirrored != frames.end()) {
            warn.add(list_lines[s], "animation " + detail::in_quotes(name) + " shows frame " +
                                        std::to_string(*mirrored) + ", outside the " + std::to_string(half) +
                                        " frames of each facing: turned left it draws nothing",
                     LoadWarning::Kind::OutsideFacingHalf);
        }
    }
}

}  // namespace

void load_sprite_set(SpriteSet& set, std::string_view bitmap_list, std::string_view animation_file,
                     LoadWarnings* warnings) {
    set.color_key = {};
    set.frames.clear();
    set.anim_frames.clear();
    set.anim_last.clear();
    set.anim_delay.clear();
    set.anim_names.clear();

    detail::WarningSink anim_warn(warnings, animation_file);
    std::string anim_text;
    read_for_loader(animation_file, anim_text, anim_warn, "the set has no animations");
    AnimationTable table = parse_animation_file(anim_text, animation_file, warnings);
    set.anim_count = table.anim_count;
    set.anim_frames = std::move(table.anim_frames);
    set.anim_last = std::move(table.anim_last);
    set.anim_delay = std::move(table.anim_delay);
    set.anim_names = std::move(table.anim_names);

    detail::WarningSink list_warn(warnings, bitmap_list);
    std::string list_text;
    read_for_loader(bitmap_list, list_text, list_warn, "the set has no frames");
    const BitmapList list = parse_bitmap_list(list_text, bitmap_list, warnings);
    set.frame_count = list.frame_count;
    set.frames.resize(static_cast<std::size_t>(list.frame_count));
    // What the set's frames may take together (SPRITE_SET_BUDGET): a frame that
    // does not fit what is left stays empty, like one that does not load.
    PictureBudget budget;
    for (std::size_t i = 0; i < list.paths.size(); ++i) {
        const std::string& path = list.paths[i];
        if (path.empty()) continue;
        SurfacePtr frame = load_bmp(path, budget);
        if (!frame) {
            list_warn.add(list.lines[i], "frame " + std::to_string(i) + " bitmap " + detail::in_quotes(path) +
                                             " did not load: the frame stays empty");
            continue;
        }
        // Every frame is drawn at the size of the last bitmap that loaded.
        set.frame_w = surface_width(frame.get());
        set.frame_h = surface_height(frame.get());
        set.frames[i] = std::move(frame);
    }

    if (warnings) {
        for (std::size_t i = 0; i < set.frames.size(); ++i) {
            const Surface* frame = set.frames[i].get();
            if (!frame) continue;
            const int w = surface_width(frame);
            const int h = surface_height(frame);
            if (w == set.frame_w && h == set.frame_h) continue;
            list_warn.add(list.lines[i], "frame " + std::to_string(i) + " is " + std::to_string(w) + "x" +
                                             std::to_string(h) + " but every frame is drawn at the last size, " +
                                             std::to_string(set.frame_w) + "x" + std::to_string(set.frame_h));
        }
        detail::WarningSink frame_warn(warnings, animation_file);
        check_frame_numbers(set, table.list_lines, frame_warn);
    }
}

void destroy_sprite_set(SpriteSet& set) {
    set.anim_frames.clear();
    set.anim_names.clear();
    set.anim_delay.clear();
    set.anim_last.clear();
    set.frames.clear();  // releases every frame surface
}

void set_color_key(SpriteSet& set, int r, int g, int b) { set.color_key = {r, g, b}; }

void load_hits(SpriteSet& set, std::string_view hits_file, LoadWarnings* warnings) {
    detail::WarningSink warn(warnings, hits_file);
    std::string text;
    const bool found = read_for_loader(hits_file, text, warn, "all 52 values read as 0");
    set.hits.values = parse_hits(text, hits_file, found ? warnings : nullptr);
}

bool set_loaded(const SpriteSet& set) { return !set.frames.empty() || !set.anim_names.empty(); }

void load_set(SpriteSet& set, const SetFiles& files) {
    destroy_sprite_set(set);
    load_sprite_set(set, files.bitmaps, files.animations);
    if (files.key) set_color_key(set, files.key->r, files.key->g, files.key->b);
    if (!files.hits.empty()) load_hits(set, files.hits);
}

}  // namespace bm
