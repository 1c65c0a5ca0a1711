// Fuzz harness: the bitmap list reader, with and without its warnings.
#include "fuzz_support.h"
#include "sprites/sprite_set.h"

// Reads the input as a bitmap list and checks that the frame count, paths, line numbers and
// warnings keep to their limits and agree with each other. It then reads the same text without
// warnings, and last runs the line splitter on its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string_view text = bm::fuzz::text_of(data, size);
    bm::LoadWarnings warnings;
    const bm::BitmapList list = bm::parse_bitmap_list(text, "fuzz_bitmaps.txt", &warnings);
    check(list.frame_count >= 0 && list.frame_count <= bm::MAX_FRAMES, "frame_count within its cap");
    check(list.paths.size() == static_cast<std::size_t>(list.frame_count), "one path entry a frame");
    check(list.lines.size() == list.paths.size(), "one line number a frame");
    for (const std::string& path : list.paths) check(path.size() <= bm::LINE_LIMIT, "paths within the line limit");
    check(warnings.size() <= 101, "warnings bounded");
    // Only the paths and the count are compared; the line numbers are left out.
    const bm::BitmapList quiet = bm::parse_bitmap_list(text);
    check(quiet.paths == list.paths && quiet.frame_count == list.frame_count, "warnings change nothing read");
    for (const std::string& line : bm::read_lines(text)) check(line.size() <= bm::LINE_LIMIT, "lines within the limit");
    return 0;
}
