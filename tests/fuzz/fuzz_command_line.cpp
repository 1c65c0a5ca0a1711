// Fuzz harness: the game's command line. The input is the arguments, split at
// NUL bytes. The parse never reads past them; it either says what is wrong
// or gives options the game can use.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bm::fuzz::check;
    std::vector<std::string> words{"brassmoth"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() || size == 0) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const bm::CommandLine line = bm::parse_command_line(static_cast<int>(words.size()), argv.data());
    if (!line.error.empty()) return 0;
    check(!(line.windowed && line.fullscreen), "never both windowed and full screen");
    check(line.record_file.find('\0') == std::string::npos, "file names hold no NUL");
    check(line.data_dir.find('\0') == std::string::npos, "folder names hold no NUL");
    return 0;
}
