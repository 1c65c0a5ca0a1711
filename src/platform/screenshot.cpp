#include "platform/screenshot.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace bm {

namespace {

// Up to this many screenshots taken within one second get their own names.
constexpr int MAX_SAME_SECOND = 1000;

// Claims the name by creating the file, so two shots never share one.
bool claim(const std::string& path, int* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

std::string screenshot_name(const std::tm& local_time) {
    std::array<char, 64> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), "brassmoth-%Y-%m-%d_%H-%M-%S", &local_time);
    return std::string(text.data(), n) + ".png";
}

bool save_screenshot(const Surface& frame, const std::string& dir, std::time_t now, std::string* written,
                     std::string* why) {
    if (dir.empty()) {
        if (why) *why = "no folder for screenshots: neither XDG_PICTURES_DIR nor HOME is set";
        return false;
    }
    if (dir.find('\0') != std::string::npos) {
        if (why) *why = "the folder for screenshots has no usable name";
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        if (why) *why = "cannot make the folder " + dir + " (" + error.message() + ")";
        return false;
    }
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_name(local);
    const std::string stem = name.substr(0, name.size() - 4);
    std::string path;
    int claim_error = 0;
    for (int n = 1; n <= MAX_SAME_SECOND; ++n) {
        const std::string candidate = dir + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ".png");
        if (claim(candidate, &claim_error)) {
            path = candidate;
            break;
        }
        if (claim_error != EEXIST) break;
    }
    if (path.empty()) {
        if (why) {
            *why = claim_error == EEXIST ? "every name for this second is taken in " + dir
                                         : "cannot write in " + dir + " (" + std::strerror(claim_error) + ")";
        }
        return false;
    }
    if (!write_png(frame, path)) {
        std::filesystem::remove(path, error);
        if (why) *why = "cannot write " + path;
        return false;
    }
    if (written) *written = path;
    return true;
}

}  // namespace bm
