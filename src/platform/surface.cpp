/*
 * Creates, loads, copies and saves surfaces whose pixels lie in a vector that an SDL record points
 * into. Creating, copying and loading all end in own_surface, so the surfaces made here have rows
 * of exactly width * 4 bytes with no padding. A BMP goes through host_path, the file checks,
 * check_bmp_header and the optional budget before SDL decodes it; the result is converted to the
 * game's format and copied by wrap_surface. Code that changes pixels must also raise the write
 * count and let SDL renew any run-length code. Failures come back as an empty pointer or false.
 */
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/byte_reading.h"
#include "platform/data_file.h"
#include "platform/sdl_surface.h"

namespace bm {

void SurfaceRelease::operator()(Surface* surface) const noexcept {
    if (surface) {
        SDL_FreeSurface(surface->sdl);  // the pixels go with the record, after SDL is done with them
        delete surface;
    }
}

namespace {

// A surface of our own pixels (left as they are), or empty when memory runs out.
SurfacePtr own_surface(int width, int height) {
    // The nothrow form reports a failed allocation as null, but make_shared and the vector can
    // only throw, hence the try below.
    SurfacePtr result(new (std::nothrow) Surface);
    if (!result) return {};
    try {
        result->identity = std::make_shared<const bool>(true);
        result->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        return {};
    }
    // SDL borrows the buffer and does not copy it, so the vector must not be resized while this
    // record exists. The pitch is in bytes: 100 pixels give 400.
    result->sdl = SDL_CreateRGBSurfaceWithFormatFrom(result->pixels.data(), width, height, 32, width * 4,
                                                     GAME_PIXEL_FORMAT);
    if (!result->sdl) return {};
    return result;
}

}  // namespace

// Takes over the SDL surface and frees it even when no memory is left for the copy, so the caller
// must not touch it afterwards. Bytes are copied without conversion: the source must already be in
// the game's 32-bit format. Null gives an empty result, which lets a failed conversion be passed
// straight in.
SurfacePtr wrap_surface(SDL_Surface* surface) {
    if (!surface) return {};
    SurfacePtr result = own_surface(surface->w, surface->h);
    if (result) {
        SDL_LockSurface(surface);
        const auto row_bytes = static_cast<std::size_t>(surface->w) * 4;
        for (int y = 0; y < surface->h; ++y) {
            // Row by row, because SDL's pitch may be wider than the picture. The target offset
            // counts pixels and the source offset counts bytes: at width 3, row 2 starts at
            // element 6 here but at byte 2 * pitch there.
            std::memcpy(result->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w),
                        static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        row_bytes);
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return result;
}

void pixels_written(Surface& s) {
    ++s.writes;
    // Unlocking makes SDL code the surface again; without this, later blits could go on drawing
    // the old pixels. So call this after the pixels have changed, not before.
    if (s.sdl->flags & SDL_RLEACCEL) {
        SDL_LockSurface(s.sdl);
        SDL_UnlockSurface(s.sdl);
    }
}

SurfacePtr create_surface(int width, int height) {
    // Must come before own_surface, where a negative side cast to size_t would become a huge
    // count.
    if (width < 1 || height < 1) return {};
    return own_surface(width, height);  // a new vector's pixels are 0
}

std::string host_path(std::string_view game_path) {
    std::string out;
    out.reserve(game_path.size());
    for (char c : game_path) {
        // Converted before the run test, so a backslash followed by a slash also collapses to one
        // slash. A single leading slash is kept.
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

std::size_t surface_bytes(int width, int height) {
    if (width < 1 || height < 1) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

namespace {

constexpr std::uint32_t BI_RLE8 = 1, BI_RLE4 = 2;
// The start of a BMP file that holds every header field and colour mask.
constexpr std::size_t BMP_HEAD_BYTES = 14 + 124 + 16;

std::string size_text(std::int64_t w, std::int64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

bool check_bmp_header(std::string_view head, std::uint64_t file_size, PictureInfo& info, std::string* why) {
    info = {};
    // 18 bytes reach just past the two fields read next, the pixel offset at 10 and the header
    // size at 14.
    if (head.size() < 18 || head[0] != 'B' || head[1] != 'M') return refuse(why, "is not a BMP file");
    const std::uint64_t pixels_at = le32(head, 10);
    const std::uint32_t header_size = le32(head, 14);
    std::int64_t w = 0, h = 0;
    std::uint32_t bits = 0, compression = 0;
    // This short header holds 16-bit unsigned sides and ends at byte 14 + 12 = 26; the longer ones
    // hold 32-bit signed sides and need 14 + 40 = 54.
    if (header_size == 12) {
        if (head.size() < 26) return refuse(why, "is a BMP file cut short inside its header");
        w = le16(head, 18);
        h = le16(head, 20);
        bits = le16(head, 24);
    } else if (header_size >= 40) {
        if (head.size() < 54) return refuse(why, "is a BMP file cut short inside its header");
        // The cast restores the sign, so a stored 0xFFFFFFF8 reads as -8. Held in 64 bits, even
        // the lowest 32-bit height can be negated below without overflow.
        w = static_cast<std::int32_t>(le32(head, 18));
        h = static_cast<std::int32_t>(le32(head, 22));
        bits = le16(head, 28);
        compression = le32(head, 30);
    } else {
        return refuse(why, "is a BMP file with a header of " + std::to_string(header_size) + " bytes, which no BMP has");
    }
    if (h < 0) h = -h;  // rows stored top-down
    if (w < 1 || h < 1) return refuse(why, "is a BMP file of " + size_text(w, h) + " pixels, which holds no picture");
    // Both limits are needed: 16384x1024 is exactly 16777216 pixels and passes, while 16384x1025
    // has legal sides but too many pixels.
    if (w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE || w * h > MAX_PICTURE_PIXELS) {
        return refuse(why, "is " + size_text(w, h) + ", larger than the game loads (at most " +
                               std::to_string(MAX_PICTURE_SIDE) + " pixels on a side and " +
                               std::to_string(MAX_PICTURE_PIXELS) + " pixels in all)");
    }
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        return refuse(why, "is a BMP file of " + std::to_string(bits) + " bits a pixel, which no BMP has");
    }
    // Run-length coded pixels may take any number of bytes; every other kind
    // (SDL reads what it does not know as plain rows) needs all its rows.
    const bool packed = compression != BI_RLE8 && compression != BI_RLE4;
    // Must precede the subtraction below, which is unsigned and would wrap to a huge number of
    // available bytes.
    if (pixels_at > file_size) return refuse(why, "is a BMP file whose pixels would start past its end");
    if (packed) {
        // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
        // = 4 units, so 16 bytes.
        const std::uint64_t row = (static_cast<std::uint64_t>(w) * bits + 31) / 32 * 4;
        const std::uint64_t needed = row * static_cast<std::uint64_t>(h);
        if (file_size - pixels_at < needed) {
            return refuse(why, "is a BMP file cut short: its " + size_text(w, h) + " pixels need " +
                                   std::to_string(needed) + " bytes, the file holds " +
                                   std::to_string(file_size - pixels_at));
        }
    }
    info.width = static_cast<int>(w);
    info.height = static_cast<int>(h);
    info.bits = static_cast<int>(bits);
    return true;
}

namespace {

// Shared body of both load_bmp overloads; a null budget means no set limit applies. The budget is
// reduced only on success, so a refused picture costs nothing.
SurfacePtr load_checked_bmp(std::string_view game_path, PictureBudget* budget, std::string* why) {
    const std::string path = host_path(game_path);
    if (path.empty()) {
        refuse(why, "missing");
        return {};
    }
    DataFile file;
    if (open_data_file(path, file, why) != FileProblem::None) return {};
    if (file.size() > MAX_PICTURE_FILE) {
        refuse(why, "is " + std::to_string(file.size()) + " bytes, larger than any picture the game loads (" +
                        std::to_string(MAX_PICTURE_FILE) + " bytes)");
        return {};
    }
    std::string head;
    if (!read_up_to(file, head, BMP_HEAD_BYTES)) {
        refuse(why, "cannot be read");
        return {};
    }
    PictureInfo info;
    if (!check_bmp_header(head, file.size(), info, why)) return {};
    const std::size_t bytes = surface_bytes(info.width, info.height);
    if (budget && bytes > budget->bytes_left) {
        refuse(why, "is " + size_text(info.width, info.height) + " and would take " + std::to_string(bytes >> 10) +
                        " KB, more than is left of its sprite set's " + std::to_string(SPRITE_SET_BUDGET >> 20) +
                        " MB (" + std::to_string(budget->bytes_left >> 10) + " KB)");
        return {};
    }

    // SDL reads the rest from the same open file, from its start.
    if (::lseek(file.fd(), 0, SEEK_SET) != 0) {
        refuse(why, "cannot be read");
        return {};
    }
    // Once this succeeds, closing the stream closes the descriptor too, so the file object must
    // give it up before any later step can fail.
    std::FILE* stream = ::fdopen(file.fd(), "rb");
    if (!stream) {
        refuse(why, "cannot be read");
        return {};
    }
    file.release();  // the stream owns the descriptor now
    // SDL_TRUE makes closing the source close the stream. If no source was made, the stream is
    // still ours to close.
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (!source) {
        std::fclose(stream);
        refuse(why, "cannot be read (out of memory)");
        return {};
    }
    // The 1 makes SDL close the source whether or not the load succeeds, so the returns below have
    // no file to clean up.
    SDL_Surface* loaded = SDL_LoadBMP_RW(source, 1);
    if (!loaded) {
        refuse(why, std::string("is a BMP file that does not load (") + SDL_GetError() + ")");
        return {};
    }
    // The limits and the budget were checked against the header's size, so a picture decoded at
    // another size would escape both.
    if (loaded->w != info.width || loaded->h != info.height) {
        SDL_FreeSurface(loaded);
        refuse(why, "is a BMP file that does not load as the " + size_text(info.width, info.height) +
                        " picture its header names");
        return {};
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, GAME_PIXEL_FORMAT, 0);
    SDL_FreeSurface(loaded);
    SurfacePtr picture = wrap_surface(converted);
    if (!picture) {
        refuse(why, "is " + size_text(info.width, info.height) + ", and memory ran out while loading it");
        return {};
    }
    // The same figure was compared with bytes_left above, so this unsigned subtraction cannot
    // wrap.
    if (budget) budget->bytes_left -= bytes;
    return picture;
}

}  // namespace

SurfacePtr load_bmp(std::string_view game_path, std::string* why) { return load_checked_bmp(game_path, nullptr, why); }

SurfacePtr load_bmp(std::string_view game_path, PictureBudget& budget, std::string* why) {
    return load_checked_bmp(game_path, &budget, why);
}

int surface_width(const Surface* surface) { return surface ? surface->sdl->w : 0; }
int surface_height(const Surface* surface) { return surface ? surface->sdl->h : 0; }

namespace {
// Does no range check; callers do that first. The row offset is in bytes and x in pixels: with a
// pitch of 400, (3, 2) lies at byte 800 + 12 = 812.
Uint32* pixel_at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch) + x;
}
}  // namespace

std::uint32_t get_pixel(const Surface& surface, int x, int y) {
    SDL_Surface* s = surface.sdl;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return *pixel_at(s, x, y) & 0xFFFFFFu;
}

// Writes go through a lock, so that a sprite SDL keeps run-length coded is
// coded again from the new pixels.
void set_pixel(Surface& surface, int x, int y, std::uint32_t value) {
    SDL_Surface* s = surface.sdl;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    SDL_LockSurface(s);
    *pixel_at(s, x, y) = value & 0xFFFFFFu;
    SDL_UnlockSurface(s);
    // Counted directly, since pixels_written would repeat the lock cycle just done.
    ++surface.writes;
}

void fill_surface(Surface& surface, std::uint32_t value) {
    SDL_FillRect(surface.sdl, nullptr, value & 0xFFFFFFu);
    pixels_written(surface);
}

// Both vectors hold width * height elements, so the copy fits exactly. The new surface keeps its
// own identity, and the write count is not carried over.
SurfacePtr copy_surface(const Surface& surface) {
    SurfacePtr copy = own_surface(surface.sdl->w, surface.sdl->h);
    if (copy) std::copy(surface.pixels.begin(), surface.pixels.end(), copy->pixels.begin());
    return copy;
}

bool pixels_identical(const Surface& a, const Surface& b) {
    // Sizes are compared too, since 2x3 and 3x2 hold equally many elements. The vectors compare
    // all 32 bits, including the top 8 that get_pixel masks off.
    return a.sdl->w == b.sdl->w && a.sdl->h == b.sdl->h && a.pixels == b.pixels;
}

bool write_bmp(const Surface& surface, const std::string& host_file) {
    SDL_Surface* rgb24 = SDL_ConvertSurfaceFormat(surface.sdl, SDL_PIXELFORMAT_BGR24, 0);
    if (!rgb24) return false;
    const bool ok = SDL_SaveBMP(rgb24, host_file.c_str()) == 0;
    SDL_FreeSurface(rgb24);
    return ok;
}

bool write_png(const Surface& surface, const std::string& host_file) {
    std::FILE* file = std::fopen(host_file.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // libpng accepts null pointers here, so one path serves a failure of either structure.
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int w = surface.sdl->w;
    const int h = surface.sdl->h;
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
    // libpng reports errors by longjmp; nothing with a destructor lives between
    // here and the writes below except `row`, which outlives the jump target.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = get_pixel(surface, x, y);
            // PNG wants red first: pixel 0x123456 becomes the bytes 0x12, 0x34, 0x56.
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>((p >> 16) & 255);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 255);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here; the result
    // must count.
    return std::fclose(file) == 0;
}

}  // namespace bm
