/*
 * Opens host paths as regular files and reads them into strings under a byte cap. open_data_file
 * checks the path, opens it and judges the resulting descriptor with fstat, then hands it to a
 * DataFile, which owns and closes it. read_up_to takes bytes from that descriptor's current
 * offset, and read_regular_file runs the two in turn. Failures come back as a FileProblem or
 * false.
 */
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace bm {

namespace {

// Callers rule out regular files first: one would fall through to "a special file".
std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

// The source is left with -1, so only one object closes the descriptor.
DataFile::DataFile(DataFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    // Without this check, self-assignment would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

DataFile::~DataFile() {
    if (fd_ >= 0) ::close(fd_);
}

int DataFile::release() {
    size_ = 0;
    return std::exchange(fd_, -1);
}

FileProblem open_data_file(const std::string& host_path, DataFile& file, std::string* why) {
    // Closes whatever the caller's object held, so every failure return below leaves it empty.
    file = DataFile{};
    // c_str() would end at an embedded NUL and open a shorter path than the one given.
    if (host_path.empty() || host_path.find('\0') != std::string::npos) {
        say(why, "is not a file name");
        return FileProblem::Missing;
    }
    // Non-blocking, so a FIFO with no writer (or a device) cannot hold the game
    // in open(); what it is is decided by fstat on what was opened.
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Copied at once, before a later call can overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP) {
            say(why, "missing");
            return FileProblem::Missing;
        }
        if (error == ENXIO) {  // a socket or a FIFO that refuses a reader
            // There is no descriptor to fstat here, so the path is looked up again by name; that
            // can fail or find something else, hence the fallback wording.
            const std::string kind = special_file_kind(host_path);
            say(why, "is " + (kind.empty() ? std::string("a special file") : kind) + ", not a regular file");
            return FileProblem::NotRegular;
        }
        say(why, "cannot be opened");
        return FileProblem::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        say(why, "cannot be opened");
        return FileProblem::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        say(why, "is " + kind_of(info.st_mode) + ", not a regular file");
        return FileProblem::NotRegular;
    }
    // A regular file reads the same blocking or not; reads are plain from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = DataFile(fd, info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0);
    return FileProblem::None;
}

bool read_up_to(const DataFile& file, std::string& out, std::size_t cap) {
    out.clear();
    if (file.fd() < 0) return false;
    try {
        // The size only guides the reservation; the loop runs to the cap or the end of the file,
        // even if the file has since grown or shrunk.
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cap, file.size())));
        char buffer[1 << 16];
        while (out.size() < cap) {
            // With a cap of 70000, a full first read of 65536 leaves 4464 to ask for.
            const std::size_t want = std::min(sizeof buffer, cap - out.size());
            const ssize_t got = ::read(file.fd(), buffer, want);
            if (got < 0) {
                if (errno == EINTR) continue;
                out.clear();
                return false;
            }
            // A short read just loops again; only zero bytes means the end.
            if (got == 0) break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        return false;
    }
    return true;
}

FileProblem read_regular_file(const std::string& host_path, std::string& contents, std::size_t cap, bool* cut,
                              std::string* why) {
    contents.clear();
    if (cut) *cut = false;
    DataFile file;
    const FileProblem problem = open_data_file(host_path, file, why);
    if (problem != FileProblem::None) return problem;
    if (!read_up_to(file, contents, cap)) {
        say(why, "cannot be read");
        return FileProblem::Unreadable;
    }
    // Fewer bytes than the cap means the end was reached. At exactly the cap, the probe continues
    // from the offset where the first read stopped, which catches growth since fstat: cap 4,
    // reported size 4 and a fifth byte now present gives true. A failed probe leaves false.
    if (cut && contents.size() == cap) {
        // One byte more tells whether the file went on past the cap.
        std::string more;
        *cut = file.size() > cap || (read_up_to(file, more, 1) && !more.empty());
    }
    return FileProblem::None;
}

std::string special_file_kind(const std::string& host_path) {
    struct stat info {};
    if (host_path.empty() || ::stat(host_path.c_str(), &info) != 0) return {};
    if (S_ISREG(info.st_mode)) return {};
    return kind_of(info.st_mode);
}

}  // namespace bm
