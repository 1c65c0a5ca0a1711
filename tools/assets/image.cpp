/*
 * Turns cairo drawings into plain opaque pixel images, reworks those images and moves them to and
 * from disk. A Canvas is drawn on with cairo, then flattened either over a solid colour or against
 * a key colour that marks the empty background. From there on transparency is gone: background is
 * recognised only by exact equality with the key, so code that changes pixels must not create or
 * lose that value by accident. Images can go back onto a cairo context, or out as 24-bit BMP or
 * PNG.
 */
#include "image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace art {

// cr_ is built from surface_, and members are initialised in the order the class declares them, so
// surface_ must stay declared before cr_.
Canvas::Canvas(int width, int height)
    : w_(width), h_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Colour channels already multiplied by alpha, as cairo's ARGB32 stores them.
struct Premul {
    int a, r, g, b;
};

// Cairo keeps each pixel as one native-endian 32-bit word with alpha on top, so shifting the whole
// word works on any byte order. Stride is in bytes. Callers flush the surface first.
Premul read_premul(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t v;
    std::memcpy(&v, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
            static_cast<int>(v & 255)};
}

// Only the background is weighted, since the drawn channel is already multiplied by alpha. With
// premul 100, alpha 128 and under 200 the result is 100 + 127 * 200 / 255 = 199.
int over(int premul, int alpha, int under) { return std::clamp(premul + (255 - alpha) * under / 255, 0, 255); }

}  // namespace

Image to_image(const Canvas& canvas, Rgb under) {
    cairo_surface_flush(canvas.surface());
    Image out(canvas.width(), canvas.height());
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            Premul p = read_premul(canvas.surface(), x, y);
            out.at(x, y) = pack({over(p.r, p.a, under.r), over(p.g, p.a, under.g), over(p.b, p.a, under.b)});
        }
    return out;
}

void avoid_colour(Image& image, Rgb avoid) {
    // Steps towards the middle of the range, so a channel always changes and never leaves 0..255:
    // 255 becomes 250, 0 becomes 6.
    auto step = [](int c) { return c >= 128 ? c - 5 : c + 6; };
    const std::uint32_t bad = pack(avoid);
    const std::uint32_t good = pack({step(avoid.r), step(avoid.g), step(avoid.b)});
    for (auto& v : image.px)
        if (v == bad) v = good;
}

// Alpha is cut at 128: fainter pixels become pure key, the rest turn opaque. Those are blended
// over the edge colour rather than the key, so soft outlines carry no fringe of the key colour.
Image flatten_keyed(const Canvas& canvas, Rgb key, Rgb edge, int min_hole) {
    cairo_surface_flush(canvas.surface());
    const int w = canvas.width(), h = canvas.height();
    Image out(w, h);
    std::vector<char> is_key(static_cast<size_t>(w) * h, 0);
    const std::uint32_t key_px = pack(key);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Premul p = read_premul(canvas.surface(), x, y);
            if (p.a < 128) {
                out.at(x, y) = key_px;
                is_key[static_cast<size_t>(y) * w + x] = 1;
            } else {
                out.at(x, y) = pack({over(p.r, p.a, edge.r), over(p.g, p.a, edge.g), over(p.b, p.a, edge.b)});
            }
        }
    // The figure itself never uses the key colour.
    Rgb nudged{key.r >= 128 ? key.r - 5 : key.r + 6, key.g >= 128 ? key.g - 5 : key.g + 6,
               key.b >= 128 ? key.b - 5 : key.b + 6};
    // Must run before fill_specks, which knows background only by its colour and would take a
    // figure pixel of the key colour for a hole.
    for (size_t i = 0; i < out.px.size(); ++i)
        if (!is_key[i] && out.px[i] == key_px) out.px[i] = pack(nudged);
    fill_specks(out, key, edge, min_hole);
    return out;
}

// Flood-fills each connected region of key pixels and recolours it if it is enclosed and smaller
// than limit; a region of exactly limit pixels stays. Neighbours count in four directions, so
// regions meeting only at a corner are measured separately.
void fill_specks(Image& img, Rgb key, Rgb fill, int limit) {
    const int w = img.w, h = img.h;
    const std::uint32_t key_px = pack(key);
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    std::vector<int> stack, members;
    for (int start = 0; start < w * h; ++start) {
        if (img.px[start] != key_px || seen[start]) continue;
        members.clear();
        stack.push_back(start);
        // Marked when pushed, not when popped, so no pixel enters the stack twice and the member
        // count stays exact.
        seen[start] = 1;
        bool touches_border = false;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            members.push_back(i);
            int x = i % w, y = i / w;
            // Regions reaching the image border are open background and are kept whatever their
            // size.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) touches_border = true;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                int j = ny[k] * w + nx[k];
                if (img.px[j] == key_px && !seen[j]) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        if (!touches_border && static_cast<int>(members.size()) < limit)
            for (int i : members) img.px[i] = pack(fill);
    }
}

Image mirrored(const Image& image) {
    Image out(image.w, image.h);
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) out.at(image.w - 1 - x, y) = image.at(x, y);
    return out;
}

// Each target pixel averages the box of source pixels it covers. From width 5 to 2, sx is 2.5:
// pixel 0 averages columns 0-1 and pixel 1 averages columns 2-4. When enlarging, the box is held
// to at least one pixel, so pixels simply repeat.
Image scaled(const Image& image, int w, int h) {
    Image out(w, h);
    const double sx = static_cast<double>(image.w) / w, sy = static_cast<double>(image.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1 && yy < image.h; ++yy)
                for (int xx = x0; xx < x1 && xx < image.w; ++xx) {
                    Rgb c = unpack(image.at(xx, yy));
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            n = std::max(n, 1L);
            out.at(x, y) = pack({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
        }
    return out;
}

// RGB24 ignores the top byte of each word, so the image needs no alpha of its own. Rows are copied
// singly because cairo chooses the stride.
void paint_image(cairo_t* cr, const Image& image, double x, double y, double alpha) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.w, image.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < image.h; ++yy)
        std::memcpy(data + static_cast<size_t>(yy) * stride, &image.px[static_cast<size_t>(yy) * image.w],
                    static_cast<size_t>(image.w) * 4);
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_set_source_surface(cr, s, x, y);
    if (alpha >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255);
}
// The top byte is widened to unsigned before the shift, keeping it out of an int's sign bit.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool write_bmp(const std::string& path, const Image& image) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const std::uint32_t row = (static_cast<std::uint32_t>(image.w) * 3 + 3) & ~3u;
    const std::uint32_t data_size = row * image.h;
    std::vector<unsigned char> b;
    b.reserve(54 + data_size);
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + data_size);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, image.w);
    put32(b, image.h);  // positive: rows stored bottom-up
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);  // BI_RGB
    put32(b, data_size);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = image.h - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int x = 0; x < image.w; ++x) {
            std::uint32_t v = image.at(x, y);
            b.push_back(v & 255);
            b.push_back((v >> 8) & 255);
            b.push_back((v >> 16) & 255);
        }
        while (b.size() - start < row) b.push_back(0);
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    return std::fwrite(b.data(), 1, b.size(), f.get()) == b.size();
}

// Accepts only uncompressed 24-bit files. The image is assigned after every check has passed, so a
// refused file leaves the caller's image as it was.
bool read_bmp(const std::string& path, Image& image) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    std::vector<unsigned char> b;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) b.insert(b.end(), buf, buf + n);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t offset = get32(&b[10]);
    const int w = static_cast<int>(get32(&b[18]));
    const int h = static_cast<int>(get32(&b[22]));
    const int bpp = b[28] | (b[29] << 8);
    if (w <= 0 || h == 0 || bpp != 24 || get32(&b[30]) != 0) return false;
    if (w > 65536 || h > 65536 || h < -65536) return false;  // none of ours, and -h must fit
    const int ah = h < 0 ? -h : h;
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    // The loop below indexes the buffer without further checks, so a file cut short has to be
    // refused here.
    if (offset + row * ah > b.size()) return false;
    image = Image(w, ah);
    for (int y = 0; y < ah; ++y) {
        const unsigned char* p = &b[offset + row * y];
        // A positive height means the bottom row comes first: with 4 rows, file row 0 lands on
        // image row 3. A negative height means top-down.
        const int dy = h > 0 ? ah - 1 - y : y;
        for (int x = 0; x < w; ++x) image.at(x, dy) = pack({p[3 * x + 2], p[3 * x + 1], p[3 * x]});
    }
    return true;
}

bool write_png(const std::string& path, const Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.w, image.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.h; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &image.px[static_cast<size_t>(y) * image.w],
                    static_cast<size_t>(image.w) * 4);
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace art
