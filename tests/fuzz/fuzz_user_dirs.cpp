// Fuzz harness: the pictures folder read from user-dirs.dirs. What it names is
// an absolute path with no NUL in it, or nothing.
#include <string>

#include "fuzz_support.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    const std::string_view text = bm::fuzz::text_of(data, size);
    for (const char* home : {"/home/player", ""}) {
        const std::string dir = bm::pictures_dir_in_user_dirs(text, home);
        if (dir.empty()) continue;
        check(dir.front() == '/', "the pictures folder is an absolute path");
        check(dir.find('\0') == std::string::npos, "the pictures folder has no NUL");
        check(dir.find('\n') == std::string::npos, "the pictures folder is one line");
    }
    return 0;
}
