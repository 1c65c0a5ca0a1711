// What a frame of the game costs, measured on what the game really draws: the
// real art from the data directory, the blits each screen does, and whole
// passes of the main loop (tick and flip) on the heaviest screens, each against
// a plain copy of the 1024x768 back buffer timed in the same run. The last
// column of the table is that ratio: 1.0 costs as much as copying the screen once.
//
//   brassmoth_bench [--data DIR] [Google Benchmark flags, e.g. --benchmark_filter=fight]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "adventure/adventure.h"
#include "app/online.h"
#include "app/platform_layer.h"
#include "game/screens.h"
#include "app/shell.h"
#include "game/characters.h"
#include "game/game.h"
#include "game/match_state.h"
#include "platform/drawing.h"
#include "platform/frame_pacing.h"
#include "platform/headless_platform.h"
#include "platform/surface.h"
#include "sprites/sprite_set.h"
#include "versus/versus.h"

#ifndef BRASSMOTH_DATA
#define BRASSMOTH_DATA "data"
#endif

namespace bm {
namespace {

constexpr std::size_t SCREEN_BYTES = std::size_t{SCREEN_WIDTH} * SCREEN_HEIGHT * 4;
// Passes of the main loop timed on each screen: about half a minute of play.
constexpr int SCREEN_PASSES = 2000;

// ---- The reference, timed beside everything else ----

using Clock = std::chrono::steady_clock;

double ns_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

// A memcpy of the back buffer, timed in bursts between the iterations of
// whatever is measured, so that both see the same machine: a busy neighbour
// slows both alike, and the ratio of the two stays put. The bursts are long
// enough that the few iterations that start after one, with their data pushed
// out of the cache by it, hardly count.
class MemcpyReference {
public:
    MemcpyReference() : from_(SCREEN_BYTES, 1), to_(SCREEN_BYTES) {}

    // After each timed iteration: once BURST_NS of them have gone by, copy for
    // about as long.
    void after(double iteration_ns) {
        since_burst_ns_ += iteration_ns;
        if (since_burst_ns_ < BURST_NS) return;
        since_burst_ns_ = 0;
        double burst = 0;
        while (burst < BURST_NS) {
            const Clock::time_point t0 = Clock::now();
            std::memcpy(to_.data(), from_.data(), from_.size());
            benchmark::DoNotOptimize(to_.data());
            benchmark::ClobberMemory();
            const double ns = ns_between(t0, Clock::now());
            burst += ns;
            total_ns_ += ns;
            ++copies_;
        }
    }

    // Reports the reference's time as counters, read by the table.
    void report(benchmark::State& state) const {
        if (copies_ == 0) return;
        state.counters["memcpy_ns"] = total_ns_ / static_cast<double>(copies_);
        state.counters["memcpy_count"] = static_cast<double>(copies_);
    }

private:
    static constexpr double BURST_NS = 20e6;
    std::vector<unsigned char> from_, to_;
    double since_burst_ns_ = 0;
    double total_ns_ = 0;
    long long copies_ = 0;
};

// Times `op` once an iteration (manual time: only the op counts), with the
// memcpy reference in between.
template <class Op>
void time_against_memcpy(benchmark::State& state, Op&& op) {
    MemcpyReference reference;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        op();
        benchmark::ClobberMemory();
        const double ns = ns_between(t0, Clock::now());
        state.SetIterationTime(ns / 1e9);
        reference.after(ns);
    }
    reference.report(state);
}

// The reference against itself: its ratio shows how steady the method is (1.0).
void memcpy_back_buffer(benchmark::State& state) {
    std::vector<unsigned char> from(SCREEN_BYTES, 1), to(SCREEN_BYTES);
    time_against_memcpy(state, [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    });
}

// ---- Single operations on the real art ----

SurfacePtr screen() { return create_surface(SCREEN_WIDTH, SCREEN_HEIGHT); }

// A pixel set straight into the back buffer: a large blit drawn again the same
// is only drawn where the back buffer was written since, which a set pixel
// leaves unknown, so the next blit is drawn whole, as on its first frame.
void forget_drawing(Surface& back) { set_pixel(back, 0, 0, 0); }

// A full-screen picture of the screen's own size, drawn whole, as every screen
// starts its first frame.
void background(benchmark::State& state) {
    SurfacePtr back = screen();
    SurfacePtr picture = load_bmp("art\\angkor.bmp");
    if (!picture) return state.SkipWithError("art\\angkor.bmp does not load");
    time_against_memcpy(state, [&] {
        forget_drawing(*back);
        draw_background(back.get(), picture.get());
    });
}

// Level 3's picture, keyed white over its far layer, before it scrolls, drawn whole.
void keyed_background(benchmark::State& state) {
    SurfacePtr back = screen();
    SurfacePtr picture = load_bmp("art\\space.bmp");
    if (!picture) return state.SkipWithError("art\\space.bmp does not load");
    const ColorKey white{255, 255, 255};
    time_against_memcpy(state, [&] {
        forget_drawing(*back);
        draw_surface_in_rect(back.get(), picture.get(), Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, &white);
    });
}

// Every frame of a set in turn, at (x, y), keyed with the set's key, drawn whole.
void set_frames(benchmark::State& state, const SetFiles& files, int x, int y) {
    SurfacePtr back = screen();
    SpriteSet set;
    load_set(set, files);
    std::vector<const Surface*> frames;
    for (const SurfacePtr& f : set.frames) {
        if (f) frames.push_back(f.get());
    }
    if (frames.empty()) return state.SkipWithError("the set has no frames");
    const Rect at{x, y, x + set.frame_w, y + set.frame_h};
    std::size_t i = 0;
    time_against_memcpy(state, [&] {
        forget_drawing(*back);
        blit_keyed(back.get(), frames[i], at, set.color_key);
        i = i + 1 == frames.size() ? 0 : i + 1;
    });
    destroy_sprite_set(set);
}

void fighter_frames(benchmark::State& state) { set_frames(state, fighter_files(FIGHTER_MING), 300, 550); }
void enemy_frames(benchmark::State& state) { set_frames(state, level_definition(3).set_c, 400, 560); }
void far_layer(benchmark::State& state) { set_frames(state, level_definition(3).far_layer, 0, 365); }

// One health bar at full health: the bar stretched one pixel wider than its picture.
void health_bar(benchmark::State& state) {
    SurfacePtr back = screen();
    SpriteSet set;
    load_set(set, SetFiles{"health_bar_bitmaps.txt", "health_bar_animation.txt"});
    if (set.frames.empty() || !set.frames[0]) return state.SkipWithError("no health bar");
    const int left = static_cast<int>(HEALTH_BAR_X);
    const Rect at{left, static_cast<int>(HEALTH_BAR_Y), left + 1 + set.frame_w, 40};
    time_against_memcpy(state, [&] { blit_keyed(back.get(), set.frames[0].get(), at, set.color_key); });
    destroy_sprite_set(set);
}

// The adventure HUD's texts of one tick: three labels, three numbers, the section.
void hud_text(benchmark::State& state) {
    SurfacePtr back = screen();
    TextCachePtr text = create_text_cache();
    if (!text) return state.SkipWithError("font not available");
    time_against_memcpy(state, [&] {
        draw_text(back.get(), text.get(), 97, 80, "Lives: ", 7, TEXT_HIGHLIGHTED);
        draw_text(back.get(), text.get(), 150, 80, "7", 1, TEXT_NORMAL);
        draw_text(back.get(), text.get(), 97, 100, "Jumps: ", 7, TEXT_HIGHLIGHTED);
        draw_text(back.get(), text.get(), 150, 100, "3", 1, TEXT_NORMAL);
        draw_text(back.get(), text.get(), 97, 60, "Points: ", 8, TEXT_HIGHLIGHTED);
        draw_text(back.get(), text.get(), 155, 60, "12500", 5, TEXT_NORMAL);
        draw_text(back.get(), text.get(), 480, 20, "SECTION: ", 9, TEXT_HIGHLIGHTED);
    });
}

// ---- Whole passes of the main loop ----

// The real game on the headless platform, driven by keys like a script.
struct Session {
    std::ostream log{nullptr};  // the event log is not kept
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game;

    Session() {
        platform.set_frame_ms(16);
        game = make_game(platform);
    }
    ~Session() { shutdown(*game); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool pass() { return run_pass(*game); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) pass();
    }
    void hold(Key key) { platform.set_key(key, true); }
    void release(Key key) { platform.set_key(key, false); }
    void tap(Key key) {
        hold(key);
        pass();
        release(key);
    }
    // Runs passes until `done` holds; false when it does not within `passes`.
    bool until(const std::function<bool(const Game&)>& done, int passes = 2000) {
        for (int i = 0; i < passes; ++i) {
            if (done(*game)) return true;
            if (!pass()) return false;
        }
        return done(*game);
    }
    // Enter through the splash screens to the running title menu.
    bool to_title() {
        hold(Key::Return);
        const bool ok = until([](const Game& g) { return g.frontend.title.title_state == 1; });
        release(Key::Return);
        return ok;
    }
};

bool to_fighter_select(Session& s) {
    if (!s.to_title()) return false;
    s.hold(Key::Down);
    bool ok = s.until([](const Game& g) { return g.frontend.title.menu_item == 1; }, 100);
    s.release(Key::Down);
    s.hold(Key::Return);
    ok = ok && s.until([](const Game& g) { return g.screen == SCREEN_FIGHTER_SELECT; }, 100);
    s.release(Key::Return);
    s.frames(30);
    return ok;
}

bool to_fight(Session& s, int stage) {
    if (!to_fighter_select(s)) return false;
    s.hold(Key::Space);
    bool ok = s.until([](const Game& g) { return g.screen == SCREEN_STAGE_SELECT; }, 100);
    s.release(Key::Space);
    s.frames(1);
    for (int i = 0; i < stage; ++i) {
        s.tap(Key::Right);
        s.frames(20);
    }
    s.hold(Key::Return);
    ok = ok && s.until([](const Game& g) { return g.screen == SCREEN_FIGHT; }, 100);
    s.release(Key::Return);
    ok = ok && s.until([](const Game& g) { return g.versus.intro_pending == 0; }, 500);
    return ok && s.game->versus.stage == stage;
}

// Level 3's last wave: fifteen enemies, the far layer and the HUD with a target.
bool to_level_3(Session& s) {
    s.hold(Key::Return);
    bool ok = s.until([](const Game& g) { return g.screen == SCREEN_ADVENTURE; });
    s.release(Key::Return);
    s.frames(2);
    s.tap(Key::Space);
    s.frames(2);
    for (int level = 2; level <= 3 && ok; ++level) {
        s.tap(Key::G);
        ok = s.until([level](const Game& g) { return g.adventure.level == level && g.adventure.level_loaded == 1; },
                     400);
    }
    if (!ok) return false;
    AdventureState& a = s.game->adventure;
    a.section = a.last_section - 1;
    a.enemy_count = 0;
    next_wave(*s.game);
    return a.enemy_count == 15;
}

// Keeps everyone standing, so the screen stays as it is for as long as it is timed.
void keep_fighting(Game& game) {
    game.player.health = 1500;
    game.versus.opponent.health = 1500;
}
void keep_adventuring(Game& game) {
    game.player.health = HERO_FULL_HEALTH;
    game.adventure.lives = 7;
    if (game.adventure.enemy_count > 0) game.adventure.hud_target = 0;
}

void time_passes(benchmark::State& state, Session& s, int screen, void (*keep)(Game&)) {
    time_against_memcpy(state, [&] {
        if (keep) keep(*s.game);
        s.pass();
    });
    if (s.game->screen != screen) state.SkipWithError("the game left the screen while it was timed");
}

void fighter_select_pass(benchmark::State& state) {
    Session s;
    if (!to_fighter_select(s)) return state.SkipWithError("did not reach the fighter select");
    time_passes(state, s, SCREEN_FIGHTER_SELECT, nullptr);
}

void fight_pass(benchmark::State& state, int stage) {
    Session s;
    if (!to_fight(s, stage)) return state.SkipWithError("did not reach the fight");
    s.frames(120);  // the CPU walks in
    time_passes(state, s, SCREEN_FIGHT, keep_fighting);
}

// What a rollback of eight ticks costs: the match saved, restored to where it
// stood eight ticks back, and those eight ticks of the rules run again without
// drawing (the temple, the CPU in reach).
void match_rollback(benchmark::State& state) {
    Session s;
    if (!to_fight(s, STAGE_TEMPLE)) return state.SkipWithError("did not reach the fight");
    s.frames(120);
    keep_fighting(*s.game);
    Game& game = *s.game;
    const MatchState start = save_match(game);
    const TickInput input = game.input;
    time_against_memcpy(state, [&] {
        MatchState saved = save_match(game);
        benchmark::DoNotOptimize(&saved);
        load_match(game, start);
        TickInput tick = input;
        for (int i = 0; i < 8; ++i) {
            game.input = tick;
            fight_step(game);
            tick.tick_ms += 16;
            game.previous_tick = game.current_tick;
            game.current_tick = tick.tick_ms;
        }
    });
    if (game.screen != SCREEN_FIGHT) state.SkipWithError("the game left the fight while it was timed");
}

// Online, the largest rollback a drawn frame takes: the fight restored to
// where it stood PREDICTION_WINDOW ticks back and those ticks run again as
// the rollback runs them (each saved first, then its tick of the rules on
// both players' buttons, then its checksum), nothing drawn (the temple, both
// fighters players', one walking in, the other punching).
void online_rollback(benchmark::State& state) {
    Session s;
    if (!to_fight(s, STAGE_TEMPLE)) return state.SkipWithError("did not reach the fight");
    s.frames(120);
    keep_fighting(*s.game);
    Game& game = *s.game;
    game.versus.players = 2;
    OnlinePlay online;
    online.layer = std::make_unique<LockstepLayer>(*game.platform);
    FightAdapter fight;
    fight.game = &game;
    fight.online = &online;
    fight.next_screen = SCREEN_FIGHT;
    fight.tick = 1000;
    game.match_tick = 1000;
    const net::Buttons first = static_cast<net::Buttons>(button_bit(Key::Right) | button_bit(Key::A));
    const net::Buttons second = static_cast<net::Buttons>(button_bit(Key::S));
    const FightSnapshot start = fight.save();
    std::vector<SoundId> sounds;
    time_against_memcpy(state, [&] {
        fight.load(start);
        for (int i = 0; i < net::PREDICTION_WINDOW; ++i) {
            FightSnapshot saved = fight.save();
            benchmark::DoNotOptimize(&saved);
            sounds.clear();
            fight.step(first, second, sounds);
            benchmark::DoNotOptimize(fight.checksum());
        }
    });
    if (fight.next_screen != SCREEN_FIGHT) state.SkipWithError("the fight ended while it was timed");
    online.layer.reset();
}

void level_3_pass(benchmark::State& state) {
    Session s;
    if (!to_level_3(s)) return state.SkipWithError("did not reach level 3's last wave");
    for (int i = 0; i < 200; ++i) {  // the wave walks in from both edges
        keep_adventuring(*s.game);
        s.pass();
    }
    time_passes(state, s, SCREEN_ADVENTURE, keep_adventuring);
}

// ---- The present, on the real back end ----

// The game runs headless (its clock and keys), but draws into the real back
// end's back buffer once `shown` is set, and every flip also presents that on
// the real back end: what the present costs is timed on the frames a fight
// really draws.
class ShownToo final : public PlatformLayer {
public:
    ShownToo(Platform& headless, Platform& real) : PlatformLayer(headless), real_(real) {}
    Surface* back_buffer() override { return shown ? real_.back_buffer() : below().back_buffer(); }
    void flip() override {
        below().flip();
        if (!shown) return;
        const Clock::time_point t0 = Clock::now();
        real_.flip();
        present_ns = ns_between(t0, Clock::now());
    }
    bool shown = false;
    double present_ns = 0;

private:
    Platform& real_;
};

// The real back end on SDL's offscreen video driver with its software
// renderer drawing into the window's own pixels (unless SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION say otherwise), never waiting between presents;
// null when it does not open.
std::unique_ptr<Platform> offscreen_platform() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // The window's own pixels, not a texture of an OpenGL context behind them.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    PlatformOptions options;
    options.pace = false;
    std::unique_ptr<Platform> platform = create_sdl_platform(options);
    if (platform && !platform->init_display()) platform.reset();
    return platform;
}

// A fight on the temple, each pass presented on the real back end: the
// iteration time is the present (the flip of the real back end: the upload of
// what changed, the copy to the target and the present itself). Beside it, the
// pacing's poll-to-present times of these passes (from the pass's start to its
// frame handed to the display), fed to a pacer as the real back end feeds its
// own, and the margin that pacer takes from them.
void present_pass(benchmark::State& state) {
    std::unique_ptr<Platform> real = offscreen_platform();
    if (!real) return state.SkipWithError("SDL's offscreen video driver does not open");
    std::ostream log{nullptr};
    HeadlessPlatform headless{log};
    headless.set_frame_ms(16);
    ShownToo layer(headless, *real);
    auto game = make_game(layer);
    const auto pass = [&] { return run_pass(*game); };
    const auto hold = [&](Key k) { headless.set_key(k, true); };
    const auto release = [&](Key k) { headless.set_key(k, false); };
    const auto until = [&](const std::function<bool(const Game&)>& done, int most) {
        for (int i = 0; i < most && !done(*game); ++i) pass();
        return done(*game);
    };
    hold(Key::Return);
    bool ok = until([](const Game& g) { return g.frontend.title.title_state == 1; }, 2000);
    release(Key::Return);
    hold(Key::Down);
    ok = ok && until([](const Game& g) { return g.frontend.title.menu_item == 1; }, 100);
    release(Key::Down);
    hold(Key::Return);
    ok = ok && until([](const Game& g) { return g.screen == SCREEN_FIGHTER_SELECT; }, 100);
    release(Key::Return);
    for (int i = 0; i < 30; ++i) pass();
    hold(Key::Space);
    ok = ok && until([](const Game& g) { return g.screen == SCREEN_STAGE_SELECT; }, 100);
    release(Key::Space);
    pass();
    hold(Key::Return);
    ok = ok && until([](const Game& g) { return g.screen == SCREEN_FIGHT; }, 100);
    release(Key::Return);
    ok = ok && until([](const Game& g) { return g.versus.intro_pending == 0; }, 500);
    if (!ok) {
        shutdown(*game);
        return state.SkipWithError("did not reach the fight");
    }
    for (int i = 0; i < 120; ++i) pass();
    // From here the game draws into the real back buffer, which starts as the frame on the screen.
    draw_background(real->back_buffer(), headless.back_buffer());
    layer.shown = true;
    pass();

    FramePacer pacer = start_pacing(true, 60, 0);
    double at_ms = 0;
    MemcpyReference reference;
    for (auto _ : state) {
        keep_fighting(*game);
        const Clock::time_point t0 = Clock::now();
        pass();
        const double pass_ns = ns_between(t0, Clock::now());
        state.SetIterationTime(layer.present_ns / 1e9);
        reference.after(pass_ns);
        // No present of the offscreen driver waits: its end is when the frame was handed over.
        after_wait(pacer, at_ms);
        at_ms += pass_ns / 1e6;
        after_present(pacer, at_ms, at_ms);
    }
    reference.report(state);
    state.counters["> pacing: poll to present, median"] = poll_to_present_ms(pacer, 0.5) * 1e6;
    state.counters["> pacing: poll to present, 99th percentile"] = poll_to_present_ms(pacer, 0.99) * 1e6;
    state.counters["> pacing: margin (99th percentile + 1.5 ms)"] = pacer.margin_ms * 1e6;
    if (game->screen != SCREEN_FIGHT) state.SkipWithError("the game left the fight while it was timed");
    layer.shown = false;
    shutdown(*game);
}

// ---- The table ----

// Collects every run and prints one table at the end: each time with the time
// of the memcpy reference beside it, and their ratio last.
class RatioTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            Row row;
            row.name = run.run_name.function_name;
            row.error = run.error_occurred ? run.error_message : std::string();
            row.ns = run.GetAdjustedRealTime() * multiplier(run.time_unit);
            row.iterations = run.iterations;
            const auto reference = run.counters.find("memcpy_ns");
            if (reference != run.counters.end()) row.memcpy_ns = reference->second.value;
            rows_.push_back(row);
            // Counters named "> what" are rows of their own, times beside the same reference.
            for (const auto& [name, counter] : run.counters) {
                if (name.rfind("> ", 0) != 0 || !row.error.empty()) continue;
                Row extra = row;
                extra.name = name.substr(2);
                extra.ns = counter.value;
                rows_.push_back(extra);
            }
            std::fprintf(stderr, ".");
        }
    }

    void Finalize() override {
        std::fprintf(stderr, "\n");
        std::printf("\n%-44s %10s %11s %10s %9s\n", "What (a pass is one tick and its flip)", "us each", "memcpy us",
                    "iterations", "memcpys");
        std::printf("%-44s %10s %11s %10s %9s\n", std::string(44, '-').c_str(), "-------", "---------", "----------",
                    "-------");
        for (const Row& row : rows_) {
            if (!row.error.empty()) {
                std::printf("%-44s %s\n", row.name.c_str(), row.error.c_str());
                continue;
            }
            const double ratio = row.memcpy_ns > 0 ? row.ns / row.memcpy_ns : 0;
            std::printf("%-44s %10.2f %11.2f %10lld %9.3f\n", row.name.c_str(), row.ns / 1000.0,
                        row.memcpy_ns / 1000.0, row.iterations, ratio);
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        std::string name;
        std::string error;
        double ns = 0;
        double memcpy_ns = 0;
        long long iterations = 0;
    };
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kNanosecond: break;
        }
        return 1;
    }
    std::vector<Row> rows_;
};

void register_benchmarks() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("memcpy of the back buffer (itself)", memcpy_back_buffer)->UseManualTime();
    RegisterBenchmark("background, same size (temple)", background)->UseManualTime();
    RegisterBenchmark("background, keyed (level 3)", keyed_background)->UseManualTime();
    RegisterBenchmark("sprite frames: fighter (ming)", fighter_frames)->UseManualTime();
    RegisterBenchmark("sprite frames: enemy (myra)", enemy_frames)->UseManualTime();
    RegisterBenchmark("sprite frames: far layer (level 3)", far_layer)->UseManualTime();
    RegisterBenchmark("health bar (stretched by one)", health_bar)->UseManualTime();
    RegisterBenchmark("HUD texts (7 draws)", hud_text)->UseManualTime();
    RegisterBenchmark("pass: fighter select", fighter_select_pass)->UseManualTime()->Iterations(SCREEN_PASSES);
    const char* const stages[] = {"pass: fight, temple", "pass: fight, island", "pass: fight, forest"};
    for (int stage = 0; stage < 3; ++stage) {
        RegisterBenchmark(stages[stage], fight_pass, stage)->UseManualTime()->Iterations(SCREEN_PASSES);
    }
    // A rollback costs about a microsecond: enough of them for the memcpy reference to run between.
    RegisterBenchmark("match: save + restore + 8 simulated ticks", match_rollback)
        ->UseManualTime()
        ->Iterations(100 * SCREEN_PASSES);
    // The mark for it is a quarter of a memcpy of the screen a drawn frame.
    RegisterBenchmark("online: largest rollback, 8 ticks (mark 0.25)", online_rollback)
        ->UseManualTime()
        ->Iterations(20 * SCREEN_PASSES);
    RegisterBenchmark("pass: level 3, 15 enemies, far layer, HUD", level_3_pass)
        ->UseManualTime()
        ->Iterations(SCREEN_PASSES);
    RegisterBenchmark("present: offscreen driver, fight (temple)", present_pass)
        ->UseManualTime()
        ->Iterations(SCREEN_PASSES);
}

}  // namespace
}  // namespace bm

int main(int argc, char** argv) {
    std::string data = BRASSMOTH_DATA;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    // The game reads its art relative to the working directory.
    if (chdir(data.c_str()) != 0) {
        std::fprintf(stderr, "brassmoth_bench: cannot enter the data directory %s\n", data.c_str());
        return 2;
    }
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 2;
    bm::register_benchmarks();
    bm::RatioTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
