// Pieces every fuzz harness shares: a scratch file for the readers that take a
// path, and a check that stops the run on a broken promise.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace bm::fuzz {

// Aborts (a finding) when a promise of the code under test does not hold.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A directory of this process's own, removed when the process ends normally.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        std::error_code error;
        const std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        path = base + "/brassmoth-fuzz-XXXXXX";
        if (!mkdtemp(path.data())) std::abort();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const std::string& scratch_dir() {
    static const ScratchDir dir;
    return dir.path;
}

// Writes the input as a file of that name in the scratch directory; returns its path.
inline std::string write_scratch(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch_dir() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

}  // namespace bm::fuzz
