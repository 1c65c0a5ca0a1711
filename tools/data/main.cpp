// brassmoth-data: looks at the game's data files the way the game reads them.
//
//   brassmoth-data sprites BITMAP_LIST ANIMATION [HITS]
//       Loads a sprite set from the current directory exactly as the game does
//       and prints what it holds, then a warning for everything the game takes
//       silently but a person writing the files by hand wants to know about.
//   brassmoth-data lint DIR
//       Checks a whole data directory.
//
// Exit status: 0 when the files were read (warnings or not), 2 on bad arguments.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sprites/sprite_set.h"
#include "sprites_report.h"

#include "lint.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: brassmoth-data sprites BITMAP_LIST ANIMATION [HITS]\n"
           "       brassmoth-data lint DIR\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage(std::cerr);
        return 2;
    }
    if (args[0] == "sprites") {
        if (args.size() != 3 && args.size() != 4) {
            usage(std::cerr);
            return 2;
        }
        const std::string_view hits = args.size() == 4 ? args[3] : std::string_view{};
        bm::report_sprite_set(std::cout, args[1], args[2], hits);
        return 0;
    }
    if (args[0] == "lint") {
        if (args.size() != 2) {
            usage(std::cerr);
            return 2;
        }
        return bm::run_lint(std::string(args[1]), std::cout);
    }
    usage(std::cerr);
    return 2;
}
