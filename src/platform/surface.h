// Off-screen pixel surfaces: the back buffer, full-screen pictures and sprite frames.
//
// Every surface is 32 bits per pixel with blue in bits 0-7, green in 8-15 and red
// in 16-23, so colour keys compare against raw pixel values the same way on every
// back end. Surfaces are owned through SurfacePtr; an empty pointer is "no picture"
// and every drawing operation treats it as "draw nothing".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bm {

struct Surface;  // defined by the platform layer

struct SurfaceRelease {
    void operator()(Surface* surface) const noexcept;
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceRelease>;

// A new surface of the given size, filled with 0. Sizes below 1 give an empty pointer.
SurfacePtr create_surface(int width, int height);

// The largest picture the game loads: at most 16384 pixels on a side and
// 16 777 216 pixels in all (4096x4096, 64 MB as a surface). The game's own
// largest pictures, 1024x768, are under 5% of that.
inline constexpr int MAX_PICTURE_SIDE = 16384;
inline constexpr std::int64_t MAX_PICTURE_PIXELS = std::int64_t{4096} * 4096;
// A BMP file larger than this is not read at all: the largest picture above as
// 32-bit pixels, plus room for headers and a palette.
inline constexpr std::uint64_t MAX_PICTURE_FILE = std::uint64_t{65} << 20;
// What all the frames of one sprite set may take together as surfaces: 32 MB.
// The game's largest sets, the two heroes, take 16 MB.
inline constexpr std::size_t SPRITE_SET_BUDGET = std::size_t{32} << 20;

// What a BMP header says, once it has passed the checks.
struct PictureInfo {
    int width = 0;
    int height = 0;
    int bits = 0;  // bits a pixel in the file
};
// Checks the start of a BMP file (`head`: at least its first 54 bytes when the
// file has them) and the file's size against the limits above, before anything
// is allocated for it. On false, *why says what is wrong, in words for a person.
bool check_bmp_header(std::string_view head, std::uint64_t file_size, PictureInfo& info, std::string* why = nullptr);
// Bytes a surface of that size takes.
std::size_t surface_bytes(int width, int height);

// Loads a BMP file (game path, see host_path) into a surface of exactly the
// picture's size. Returns an empty pointer when the file is missing, is not a
// regular file, is not a BMP, is larger than the limits above, or when memory
// runs out; *why (when given) then says which.
SurfacePtr load_bmp(std::string_view game_path, std::string* why = nullptr);

// What is left of a sprite set's budget while its frames load.
struct PictureBudget {
    std::size_t bytes_left = SPRITE_SET_BUDGET;
};
// The same, for a picture that must also fit what is left of the budget; the
// picture's bytes are taken from the budget when it loads.
SurfacePtr load_bmp(std::string_view game_path, PictureBudget& budget, std::string* why = nullptr);

// Maps a path as the game writes it ("art\\title.bmp", "art//options.bmp") to the
// host's form ("art/title.bmp"): backslashes become slashes and runs of slashes collapse.
std::string host_path(std::string_view game_path);

int surface_width(const Surface* surface);   // 0 for an empty surface
int surface_height(const Surface* surface);  // 0 for an empty surface

// Raw pixel access for tests, tools and screenshots. Out-of-range reads give 0 and
// out-of-range writes do nothing.
std::uint32_t get_pixel(const Surface& surface, int x, int y);
void set_pixel(Surface& surface, int x, int y, std::uint32_t value);
void fill_surface(Surface& surface, std::uint32_t value);

// A copy of the surface's pixels.
SurfacePtr copy_surface(const Surface& surface);

// Whether the two surfaces have the same size and the same pixels, byte for byte.
bool pixels_identical(const Surface& a, const Surface& b);

// Writes the surface as an RGB PNG file. Returns false (and writes nothing usable)
// when the file cannot be written.
bool write_png(const Surface& surface, const std::string& host_file);

// Writes the surface as a 24-bit BMP file (for tests and tools that make fixtures).
bool write_bmp(const Surface& surface, const std::string& host_file);

// Raw pixel value of a colour given as red, green, blue.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r & 255) << 16) | (static_cast<std::uint32_t>(g & 255) << 8) |
           static_cast<std::uint32_t>(b & 255);
}

}  // namespace bm
