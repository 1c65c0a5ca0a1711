// A scratch directory made the working directory for a test's lifetime, for
// tests that load the game's small text files by their plain names.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace bm::test {

class ScratchDir {
public:
    ScratchDir() {
        namespace fs = std::filesystem;
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("brassmoth_scratch_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace bm::test
