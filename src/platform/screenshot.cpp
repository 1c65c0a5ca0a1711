#include "platform/screenshot.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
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

// Whether the file starts as every picture the game writes does: the PNG
// signature and a header for 1024x768 pixels, 8-bit RGB.
bool written_by_the_game(int fd) {
    static constexpr unsigned char START[] = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',  // signature
        0, 0, 0, 13, 'I', 'H', 'D', 'R',               // the header chunk
        0, 0, 4, 0, 0, 0, 3, 0,                        // 1024 by 768
        8, 2,                                          // 8-bit RGB
    };
    unsigned char head[sizeof START] = {};
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got == sizeof head && std::memcmp(head, START, sizeof START) == 0;
}

}  // namespace

bool write_shot(const Surface& frame, const std::string& dir, const std::string& name, std::string* why) {
    const std::string path = dir + "/" + name;
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) {
        struct stat info {};
        const bool ours = ::fstat(old, &info) == 0 && S_ISREG(info.st_mode) && written_by_the_game(old);
        ::close(old);
        if (!ours) {
            if (why) *why = path + " is there and is not a picture the game wrote; it is kept";
            return false;
        }
    } else if (errno != ENOENT) {
        const int e = errno;
        if (why) {
            *why = e == ELOOP ? path + " is a symbolic link; it is kept"
                              : "cannot write " + path + " (" + std::strerror(e) + ")";
        }
        return false;
    }
    // Beside it under a name of its own, then in its place: a link put there
    // meanwhile is replaced, never written through.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        if (why) *why = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    std::error_code error;
    if (!write_png(frame, temporary) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        if (why) *why = "cannot write " + path;
        return false;
    }
    // As a file made by fopen would be: readable as the user's umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path.c_str(), 0666 & ~mask);
    return true;
}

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
