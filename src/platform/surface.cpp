#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/sdl_surface.h"

namespace bm {

void SurfaceRelease::operator()(Surface* surface) const noexcept {
    if (surface) {
        SDL_FreeSurface(surface->sdl);
        delete surface;
    }
}

SurfacePtr wrap_surface(SDL_Surface* surface) {
    if (!surface) return {};
    SurfacePtr result(new Surface);
    result->sdl = surface;
    return result;
}

SurfacePtr create_surface(int width, int height) {
    if (width < 1 || height < 1) return {};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, GAME_PIXEL_FORMAT);
    if (!s) return {};
    SDL_FillRect(s, nullptr, 0);
    return wrap_surface(s);
}

std::string host_path(std::string_view game_path) {
    std::string out;
    out.reserve(game_path.size());
    for (char c : game_path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

SurfacePtr load_bmp(std::string_view game_path) {
    const std::string path = host_path(game_path);
    if (path.empty()) return {};
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return {};
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, GAME_PIXEL_FORMAT, 0);
    SDL_FreeSurface(loaded);
    return wrap_surface(converted);
}

int surface_width(const Surface* surface) { return surface ? surface->sdl->w : 0; }
int surface_height(const Surface* surface) { return surface ? surface->sdl->h : 0; }

namespace {
Uint32* pixel_at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch) + x;
}
}  // namespace

std::uint32_t get_pixel(const Surface& surface, int x, int y) {
    SDL_Surface* s = surface.sdl;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return *pixel_at(s, x, y) & 0xFFFFFFu;
}

void set_pixel(Surface& surface, int x, int y, std::uint32_t value) {
    SDL_Surface* s = surface.sdl;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    *pixel_at(s, x, y) = value & 0xFFFFFFu;
}

void fill_surface(Surface& surface, std::uint32_t value) { SDL_FillRect(surface.sdl, nullptr, value & 0xFFFFFFu); }

SurfacePtr copy_surface(const Surface& surface) {
    return wrap_surface(SDL_ConvertSurfaceFormat(surface.sdl, GAME_PIXEL_FORMAT, 0));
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
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>((p >> 16) & 255);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 255);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace bm
