// Opening the game's data files without trusting what lies in the data folder:
// only regular files are read, a FIFO or a device never blocks or floods the
// game, and nothing is ever read past a cap the caller gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bm {

enum class FileProblem {
    None,
    Missing,     // no such file (or a path that cannot name one)
    NotRegular,  // a directory, FIFO, device or socket
    TooLarge,    // larger than the reader takes
    Unreadable,  // no permission, or a read failed
};

// An open regular file, closed when it goes. Opened read-only and without
// blocking, then checked with fstat; `size` is what fstat reported.
class DataFile {
public:
    DataFile() = default;
    DataFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    ~DataFile();

    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }
    // Gives up the descriptor (the caller closes it).
    int release();

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Opens a host path when it is a regular file. On a problem the file stays
// closed and *why (when given) says what the path is instead, in words for a
// person ("is a FIFO, not a regular file").
FileProblem open_data_file(const std::string& host_path, DataFile& file, std::string* why = nullptr);

// Reads up to `cap` bytes from the current position (fewer at the end of the
// file). Returns false when a read fails.
bool read_up_to(const DataFile& file, std::string& out, std::size_t cap);

// Reads a regular file whole, at most `cap` bytes of it; *cut (when given)
// tells whether the file held more. Contents stay empty on a problem.
FileProblem read_regular_file(const std::string& host_path, std::string& contents, std::size_t cap, bool* cut = nullptr,
                              std::string* why = nullptr);

// What kind of thing a path is when it is not a regular file, following links:
// "a FIFO", "a character device", ... ("" for a regular file or a missing path).
std::string special_file_kind(const std::string& host_path);

}  // namespace bm
