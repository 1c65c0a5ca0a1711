// brassmoth-assets OUTDIR: draws, composes and synthesizes every file the game
// reads into OUTDIR. The output is the same, byte for byte, on every run.
// With --sheet FILE.png it also writes a contact sheet of every sprite set.
// brassmoth-assets --icons DIR writes the desktop icon at every size instead.
// brassmoth-assets --joins FILE.bmp... tells whether each level background
// joins its next copy without a seam (the check the generator makes of its own).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "characters.h"
#include "icon.h"
#include "joins.h"
#include "output.h"
#include "pictures.h"
#include "sheet.h"
#include "music.h"
#include "sounds.h"
#include "sprites.h"

namespace {

using Task = std::function<void(art::Output&)>;

std::vector<Task> all_tasks() {
    std::vector<Task> tasks;
    for (const art::Character& c : art::characters())
        tasks.push_back([&c](art::Output& out) { art::write_character(out, c); });
    art::add_picture_tasks(tasks);
    art::add_sprite_tasks(tasks);
    art::add_sound_tasks(tasks);
    art::add_music_tasks(tasks);
    return tasks;
}

void run(const std::vector<Task>& tasks, art::Output& out) {
    // Each task writes its own files, so the order they finish in does not matter.
    std::atomic<size_t> next{0};
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < n; ++i)
        workers.emplace_back([&] {
            for (size_t k = next++; k < tasks.size(); k = next++) tasks[k](out);
        });
    for (auto& w : workers) w.join();
}

int usage() {
    std::fprintf(stderr, "usage: brassmoth-assets [--sheet FILE.png] OUTDIR\n"
                         "       brassmoth-assets --icons DIR\n"
                         "       brassmoth-assets --joins FILE.bmp...\n");
    return 2;
}

// 0 when every picture joins cleanly, 1 when one does not, 2 for a file that
// is no picture of ours.
int check_joins(int n, char** files) {
    int faults = 0;
    for (int i = 0; i < n; ++i) {
        art::Image img;
        if (!art::read_bmp(files[i], img)) {
            std::fprintf(stderr, "brassmoth-assets: %s is not a 24-bit BMP picture\n", files[i]);
            return 2;
        }
        const std::string fault = art::join_fault(img);
        if (fault.empty()) {
            std::printf("%s: joins cleanly\n", files[i]);
        } else {
            std::printf("%s: %s\n", files[i], fault.c_str());
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sheet, dir;
    if (argc >= 2 && std::strcmp(argv[1], "--joins") == 0)
        return argc == 2 ? usage() : check_joins(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        if (art::write_icons(argv[2])) return 0;
        std::fprintf(stderr, "brassmoth-assets: cannot write the icons in %s\n", argv[2]);
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0) {
            if (i + 1 >= argc) return usage();
            sheet = argv[++i];
        } else if (argv[i][0] == '-' || !dir.empty()) {
            return usage();
        } else {
            dir = argv[i];
        }
    }
    if (dir.empty()) return usage();
    if (!art::make_dirs(dir + "/art")) {
        std::fprintf(stderr, "brassmoth-assets: cannot create %s\n", dir.c_str());
        return 1;
    }
    art::Output out(dir);
    run(all_tasks(), out);
    if (!sheet.empty() && !art::write_sheet(out, sheet)) out.fail("cannot write the contact sheet " + sheet);
    return out.failures() == 0 ? 0 : 1;
}
