// Off-screen pixel surfaces: the back buffer, full-screen pictures and sprite frames.
//
// Every surface is 32 bits per pixel with blue in bits 0-7, green in 8-15 and red
// in 16-23, so colour keys compare against raw pixel values the same way on every
// back end. Surfaces are owned through SurfacePtr; an empty pointer is "no picture"
// and every drawing operation treats it as "draw nothing".
#pragma once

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

// Loads a BMP file (game path, see host_path) into a surface of exactly the
// picture's size. Returns an empty pointer when the file is missing or is not a BMP.
SurfacePtr load_bmp(std::string_view game_path);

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
