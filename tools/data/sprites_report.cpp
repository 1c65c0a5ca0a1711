/*
 * Loads a sprite set, then prints it as text: sizes, frames, animations, hits if a file was named,
 * and last the warnings both loads gathered. Frames pair by index with paths parsed from the list.
 */
#include "sprites_report.h"

#include <string>

#include "sprites/sprite_set.h"

namespace bm {

void report_sprite_set(std::ostream& out, std::string_view bitmap_list, std::string_view animation_file,
                       std::string_view hits_file) {
    SpriteSet set;
    LoadWarnings warnings;
    load_sprite_set(set, bitmap_list, animation_file, &warnings);
    if (!hits_file.empty()) load_hits(set, hits_file, &warnings);

    // The paths as the list file gives them, read once more (read-only) for the report.
    std::string list_text;
    read_data_file(bitmap_list, list_text);
    const BitmapList list = parse_bitmap_list(list_text);

    out << "frame_count " << set.frame_count << '\n';
    out << "frame_size " << set.frame_w << ' ' << set.frame_h << '\n';
    for (std::size_t i = 0; i < set.frames.size(); ++i) {
        // A frame past the end of the list gets an empty path: with 3 paths, frame 3 prints as
        // empty.
        const std::string path = i < list.paths.size() ? list.paths[i] : std::string{};
        out << "frame " << i << ' ';
        // The path is tested first, so "missing" means a listed frame without a surface.
        if (path.empty()) {
            out << "- empty\n";
        } else if (const Surface* frame = set.frames[i].get()) {
            out << path << " loaded " << surface_width(frame) << 'x' << surface_height(frame) << '\n';
        } else {
            out << path << " missing\n";
        }
    }
    out << "anim_count " << set.anim_count << '\n';
    // Only anim_names bounds this loop, so anim_last, anim_delay and anim_frames must be at least
    // as long.
    for (std::size_t a = 0; a < set.anim_names.size(); ++a) {
        const std::string& name = set.anim_names[a];
        out << "anim " << a << ' ' << (name.empty() ? "-" : name) << " last=" << set.anim_last[a]
            << " delay=" << set.anim_delay[a] << " frames=";
        const auto& sequence = set.anim_frames[a];
        for (std::size_t e = 0; e < sequence.size(); ++e) out << (e ? "," : "") << sequence[e];
        out << '\n';
    }
    if (!hits_file.empty()) {
        out << "hits ";
        // The comma precedes each entry but the first: 4 and 7 print as 4,7.
        for (std::size_t h = 0; h < set.hits.size(); ++h) out << (h ? "," : "") << set.hits[h];
        out << '\n';
    }
    for (const LoadWarning& w : warnings) out << "warning " << w.file << ':' << w.line << ": " << w.text << '\n';
}

}  // namespace bm
