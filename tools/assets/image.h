// Pixel pictures as the generator hands them to the writers, and the cairo
// canvas every piece of art is drawn on.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// An opaque RGB colour (components 0..255).
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::uint32_t pack(Rgb c) {
    return (static_cast<std::uint32_t>(c.r & 255) << 16) | (static_cast<std::uint32_t>(c.g & 255) << 8) |
           static_cast<std::uint32_t>(c.b & 255);
}
inline Rgb unpack(std::uint32_t v) {
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

// An opaque picture, one 0xRRGGBB value per pixel, rows top to bottom.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> px;

    Image() = default;
    Image(int width, int height, std::uint32_t fill = 0) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    std::uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// A cairo image surface with its context, released together.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_;
    int h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The canvas composited over an opaque colour.
Image to_image(const Canvas& canvas, Rgb under = {0, 0, 0});

// Enclosed specks of key colour smaller than this are paint, not gaps: the
// generator fills them, and brassmoth-data lint reports any that remain.
inline constexpr int SPECK_LIMIT = 32;

// A keyed sprite: every pixel less than half covered becomes exactly the key;
// the others are blended toward `edge` (the figure's own outline colour) for
// whatever coverage they lack, so no pixel leans toward the key. Pixels of the
// figure that happen to equal the key are nudged off it, and enclosed specks of
// key smaller than `min_hole` pixels are filled with `edge`.
Image flatten_keyed(const Canvas& canvas, Rgb key, Rgb edge, int min_hole = SPECK_LIMIT);
// Fills every enclosed region of `key` smaller than `limit` pixels with `fill`.
void fill_specks(Image& image, Rgb key, Rgb fill, int limit = SPECK_LIMIT);

// Replaces every pixel equal to `avoid` by a neighbour colour one step away.
void avoid_colour(Image& image, Rgb avoid);

Image mirrored(const Image& image);
// Box-filtered scaling to an exact size (used for thumbnails).
Image scaled(const Image& image, int w, int h);
// Copies an image onto a cairo context as a source surface at (x, y).
void paint_image(cairo_t* cr, const Image& image, double x, double y, double alpha = 1.0);

// Writers. Both return false when the file cannot be written.
bool write_bmp(const std::string& path, const Image& image);
bool read_bmp(const std::string& path, Image& image);
bool write_png(const std::string& path, const Image& image);

}  // namespace art
