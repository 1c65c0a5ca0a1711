// What one frame's drawing costs: the blits and text every screen does each tick,
// beside a plain copy of a whole back buffer for reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/drawing.h"
#include "platform/surface.h"

namespace {

bm::SurfacePtr checkered(int w, int h) {
    bm::SurfacePtr s = bm::create_surface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) bm::set_pixel(*s, x, y, ((x / 8 + y / 8) & 1) ? bm::rgb(200, 40, 90) : bm::rgb(0, 0, 0));
    }
    return s;
}

void stretched_background(benchmark::State& state) {
    auto back = bm::create_surface(1024, 768);
    auto picture = checkered(800, 600);  // a picture of another size is stretched to the screen
    for (auto _ : state) {
        bm::draw_background(back.get(), picture.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(stretched_background);

void keyed_sprite(benchmark::State& state) {
    auto back = bm::create_surface(1024, 768);
    auto frame = checkered(200, 180);
    for (auto _ : state) {
        bm::blit_keyed(back.get(), frame.get(), bm::Rect{300, 550, 500, 730}, bm::ColorKey{0, 0, 0});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(keyed_sprite);

void text_20_characters(benchmark::State& state) {
    auto back = bm::create_surface(1024, 768);
    auto cache = bm::create_text_cache();
    if (!cache) {
        state.SkipWithError("font not available");
        return;
    }
    for (auto _ : state) {
        bm::draw_text(back.get(), cache.get(), 100, 100, "Brassmoth Studios 20", 20, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(text_20_characters);

void reference_memcpy(benchmark::State& state) {
    std::vector<unsigned char> a(1024 * 768 * 4, 1), b(1024 * 768 * 4);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(reference_memcpy);

}  // namespace

BENCHMARK_MAIN();
