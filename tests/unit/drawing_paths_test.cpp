// The game's own drawing paths against SDL's general blits (DrawPaths::Reference,
// the way the game first drew): the same pixels, byte for byte. First each
// primitive over a table of sizes, keys and places, on every edge of the screen;
// then the real game through every screen, two games on the same keys, one
// drawing each way, their back buffers compared after every pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens.h"
#include "app/shell.h"
#include "game/game.h"
#include "platform/drawing.h"
#include "platform/headless_platform.h"
#include "platform/surface.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t MAGENTA = rgb(255, 0, 255);

// Where two surfaces first differ, for the failure message.
std::string first_difference(const Surface& a, const Surface& b) {
    if (surface_width(&a) != surface_width(&b) || surface_height(&a) != surface_height(&b)) return "sizes differ";
    for (int y = 0; y < surface_height(&a); ++y) {
        for (int x = 0; x < surface_width(&a); ++x) {
            if (get_pixel(a, x, y) != get_pixel(b, x, y)) {
                std::ostringstream out;
                out << "first at (" << x << ", " << y << "): " << std::hex << get_pixel(a, x, y) << " against "
                    << get_pixel(b, x, y);
                return out.str();
            }
        }
    }
    return "the pixels' top bytes differ";
}

// Random pixels, `key_share` of them the key colour (in runs, as sprites have them).
SurfacePtr speckled(std::mt19937& rng, int w, int h, std::uint32_t key, double key_share) {
    SurfacePtr s = create_surface(w, h);
    std::uniform_real_distribution<double> share(0, 1);
    bool keyed = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (share(rng) < 0.2) keyed = share(rng) < key_share;
            set_pixel(*s, x, y, keyed ? key : rng() & 0xFFFFFFu);
        }
    }
    return s;
}

// A destination drawn the game's way and one drawn SDL's way, starting alike.
struct Pair {
    SurfacePtr fast;
    SurfacePtr reference;

    explicit Pair(const Surface& start) : fast(copy_surface(start)), reference(copy_surface(start)) {
        set_draw_paths(*reference, DrawPaths::Reference);
    }
    ::testing::AssertionResult same() const {
        if (pixels_identical(*fast, *reference)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << first_difference(*fast, *reference);
    }
};

// The same picture twice, so that each path keeps its own key state on its own copy.
struct Source {
    SurfacePtr fast;
    SurfacePtr reference;
    explicit Source(const Surface& picture) : fast(copy_surface(picture)), reference(copy_surface(picture)) {}
};

struct BlitCase {
    const char* what;
    int src_w, src_h;
    Rect rect;
    bool keyed;
    double key_share = 0.7;  // of the picture's pixels
};

TEST(DrawingPaths, BlitsDrawWhatSdlDrawsInEveryPlaceAndSize) {
    std::mt19937 rng(7);
    const BlitCase cases[] = {
        {"same size, inside", 200, 180, {300, 400, 500, 580}, true},
        {"same size, off the left and top", 200, 180, {-57, -33, 143, 147}, true},
        {"same size, off the right and bottom", 200, 180, {900, 700, 1100, 880}, true},
        {"same size, wholly off", 200, 180, {-400, 10, -200, 190}, true},
        {"same size, unkeyed, inside", 200, 180, {10, 20, 210, 200}, false},
        {"same size, unkeyed, off two edges", 200, 180, {950, -90, 1150, 90}, false},
        {"a whole screen, unkeyed", 1024, 768, {0, 0, 1024, 768}, false},
        {"a whole screen, keyed, scrolled left", 1024, 768, {-301, 0, 723, 768}, true},
        {"a keyed layer without a key pixel, scrolled left", 1024, 230, {-300, 365, 724, 595}, true, 0.0},
        {"a keyed layer without a key pixel, its other half", 1024, 230, {724, 365, 1748, 595}, true, 0.0},
        {"stretched wider, inside", 300, 14, {43, 26, 344, 40}, true},
        {"stretched narrower, inside", 300, 14, {680, 26, 681, 40}, true},
        {"stretched both ways, inside", 120, 150, {0, 0, 96, 126}, true},
        {"stretched up a lot, inside", 7, 5, {100, 100, 460, 377}, true},
        {"stretched, off the left", 200, 180, {-50, 100, 190, 300}, true},
        {"stretched, off the bottom right", 200, 180, {900, 650, 1130, 840}, true},
        {"stretched, unkeyed", 800, 600, {0, 0, 1024, 768}, false},
        {"stretched, unkeyed, partly off", 64, 64, {-20, -20, 100, 50}, false},
    };
    const SurfacePtr screen = speckled(rng, 1024, 768, MAGENTA, 0.0);
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SurfacePtr picture = speckled(rng, c.src_w, c.src_h, MAGENTA, c.key_share);
        Source source(*picture);
        Pair out(*screen);
        const ColorKey key{255, 0, 255};
        for (int twice = 0; twice < 2; ++twice) {  // the second blit finds the key already set
            draw_surface_in_rect(out.fast.get(), source.fast.get(), c.rect, c.keyed ? &key : nullptr);
            draw_surface_in_rect(out.reference.get(), source.reference.get(), c.rect, c.keyed ? &key : nullptr);
            EXPECT_TRUE(out.same());
        }
    }
}

// Both health bars at every width the fight gives them, from nothing to one
// past full, the two bars of a tick at different widths, and each width again
// once it has been drawn before.
TEST(DrawingPaths, HealthBarAtEveryWidth) {
    std::mt19937 rng(11);
    const SurfacePtr bar = speckled(rng, 300, 14, 0, 0.3);
    Source source(*bar);
    const SurfacePtr screen = speckled(rng, 1024, 768, 0, 0.0);
    Pair out(*screen);
    auto both = [&](Rect r) {
        blit_keyed(out.fast.get(), source.fast.get(), r, ColorKey{0, 0, 0});
        blit_keyed(out.reference.get(), source.reference.get(), r, ColorKey{0, 0, 0});
    };
    for (int again = 0; again < 2; ++again) {
        for (int width = 1; width <= 301; ++width) {
            both(Rect{43, 26, 43 + width, 40});
            both(Rect{680, 26, 680 + 302 - width, 40});
            ASSERT_TRUE(out.same()) << "bars " << width << " and " << 302 - width << " wide";
        }
    }
}

// The key stays set between blits; a new key, no key, or new pixels must still
// give what SDL draws with the key set anew on every blit.
TEST(DrawingPaths, KeysAndPixelsThatChangeBetweenBlits) {
    std::mt19937 rng(3);
    const SurfacePtr picture = speckled(rng, 120, 90, MAGENTA, 0.5);
    for (int x = 0; x < 120; x += 3) set_pixel(*picture, x, 10, 0);  // some black too, the second key
    Source source(*picture);
    const SurfacePtr screen = speckled(rng, 400, 300, MAGENTA, 0.0);
    Pair out(*screen);
    const ColorKey magenta{255, 0, 255};
    const ColorKey black{0, 0, 0};
    struct Step {
        const ColorKey* key;
        Rect rect;
    };
    const Step steps[] = {
        {&magenta, {10, 10, 130, 100}}, {&black, {20, 30, 140, 120}},     {nullptr, {200, 5, 320, 95}},
        {&magenta, {-30, 150, 90, 240}}, {&magenta, {150, 150, 300, 260}}, {&black, {250, 220, 370, 310}},
        {&magenta, {60, 40, 180, 130}},
    };
    const Rect stretched{100, 20, 340, 200};  // twice the size
    for (const Step& step : steps) {
        for (const Rect& r : {step.rect, stretched}) {
            draw_surface_in_rect(out.fast.get(), source.fast.get(), r, step.key);
            draw_surface_in_rect(out.reference.get(), source.reference.get(), r, step.key);
            ASSERT_TRUE(out.same());
        }
    }
    // New pixels in a sprite already drawn keyed, unscaled and stretched: the
    // next blits show them.
    for (int x = 0; x < 120; ++x) {
        set_pixel(*source.fast, x, 45, rgb(10, 200, 30));
        set_pixel(*source.reference, x, 45, rgb(10, 200, 30));
    }
    fill_surface(*source.fast, MAGENTA);
    fill_surface(*source.reference, MAGENTA);
    set_pixel(*source.fast, 5, 5, rgb(1, 2, 3));
    set_pixel(*source.reference, 5, 5, rgb(1, 2, 3));
    for (const Rect& r : {Rect{60, 40, 180, 130}, stretched}) {
        draw_surface_in_rect(out.fast.get(), source.fast.get(), r, &magenta);
        draw_surface_in_rect(out.reference.get(), source.reference.get(), r, &magenta);
        EXPECT_TRUE(out.same());
    }
    EXPECT_EQ(get_pixel(*out.fast, 65, 45), rgb(1, 2, 3));
    EXPECT_EQ(get_pixel(*out.fast, 110, 30), rgb(1, 2, 3));  // the stretched one, twice the size

    // A keyed picture with no key pixel, then with one.
    const SurfacePtr solid = speckled(rng, 100, 60, MAGENTA, 0.0);
    Source layer(*solid);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            set_pixel(*layer.fast, 7, 8, MAGENTA);
            set_pixel(*layer.reference, 7, 8, MAGENTA);
        }
        fill_surface(*out.fast, rgb(9, 9, 9));
        fill_surface(*out.reference, rgb(9, 9, 9));
        draw_surface_in_rect(out.fast.get(), layer.fast.get(), Rect{250, 200, 350, 260}, &magenta);
        draw_surface_in_rect(out.reference.get(), layer.reference.get(), Rect{250, 200, 350, 260}, &magenta);
        EXPECT_TRUE(out.same());
    }
    EXPECT_EQ(get_pixel(*out.fast, 257, 208), rgb(9, 9, 9));
    EXPECT_EQ(get_pixel(*out.fast, 258, 208), get_pixel(*solid, 8, 8));
}

// Every character in both modes over a busy picture, also cut by the screen's
// edges and overlapping earlier text, and the rectangles of every colour and mode.
// Frames as level 3 draws them, with what changes between them: a far layer
// that moves now and then under a keyed picture that scrolls, sprites, text and
// bars over them in new places, and now and then a pixel set, the whole screen
// filled, a picture's pixel changed or another key. A large blit drawn again
// the same is only drawn where the screen was written since; every frame must
// still come out as SDL draws it.
TEST(DrawingPaths, LargeBlitsDrawnAgainOverWhatWasDrawnSince) {
    std::mt19937 rng(13);
    TextCachePtr text = create_text_cache();
    ASSERT_TRUE(text) << "the game's font is missing";
    const SurfacePtr screen = speckled(rng, 1024, 768, MAGENTA, 0.0);
    const SurfacePtr picture = speckled(rng, 1024, 768, MAGENTA, 0.4);
    const SurfacePtr layer = speckled(rng, 1024, 230, MAGENTA, 0.0);
    const SurfacePtr sprite = speckled(rng, 150, 200, MAGENTA, 0.6);
    Source pictures(*picture), layers(*layer), sprites(*sprite);
    Pair out(*screen);
    ColorKey key{255, 0, 255};
    int layer_x = 0, scroll = 0;
    std::uniform_int_distribution<int> at(-100, 1000), chance(0, 9);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (chance(rng) < 3) layer_x -= 1 + chance(rng) * 40;
        if (chance(rng) < 2) scroll -= chance(rng) * 30;
        if (frame == 17) {
            set_pixel(*pictures.fast, 500, 400, 0x123456);
            set_pixel(*pictures.reference, 500, 400, 0x123456);
        }
        if (frame == 23) key = ColorKey{0x34, 0x12, 0x56};
        if (frame == 29) key = ColorKey{255, 0, 255};
        for (int way = 0; way < 2; ++way) {
            Surface* dest = way == 0 ? out.fast.get() : out.reference.get();
            Surface* far = way == 0 ? layers.fast.get() : layers.reference.get();
            Surface* near = way == 0 ? pictures.fast.get() : pictures.reference.get();
            Surface* actor = way == 0 ? sprites.fast.get() : sprites.reference.get();
            std::mt19937 places(static_cast<unsigned>(frame));  // the same places both ways
            const int lx = layer_x % 1024;
            blit_keyed(dest, far, Rect{lx, 365, lx + 1024, 595}, key);
            if (lx < 0) blit_keyed(dest, far, Rect{lx + 1024, 365, lx + 2048, 595}, key);
            const int sx = scroll % 1024;
            draw_surface_in_rect(dest, near, Rect{sx, 0, sx + 1024, 768}, &key);
            if (sx < 0) draw_surface_in_rect(dest, near, Rect{sx + 1023, 0, sx + 2047, 768}, &key);
            for (int i = 0; i < 8; ++i) {
                const int x = at(places), y = at(places) * 3 / 4;
                blit_keyed(dest, actor, Rect{x, y, x + 150, y + 200}, key);
            }
            draw_text(dest, text.get(), at(places), at(places) * 3 / 4, "SECTION: ", 9, TEXT_HIGHLIGHTED);
            const int bx = at(places);
            draw_rect(dest, Rect{bx, 127, bx + 90, 139}, COLOR_BLUE, RECT_FILL);
            draw_rect(dest, Rect{bx - 1, 126, bx + 121, 140}, COLOR_WHITE, RECT_FRAME);
            if (frame % 11 == 5) set_pixel(*dest, at(places), 470, 0xABCDEF);
            if (frame == 33) fill_surface(*dest, 0x00FF00);
        }
        ASSERT_TRUE(out.same());
    }
}

TEST(DrawingPaths, TextAndRectangles) {
    std::mt19937 rng(5);
    TextCachePtr text = create_text_cache();
    ASSERT_TRUE(text) << "the game's font is missing";
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const SurfacePtr screen = speckled(rng, 1024, 768, 0, 0.0);
    Pair out(*screen);
    struct Place {
        int x, y, from, length, mode;
    };
    const Place places[] = {
        {10, 10, 0, 64, 0},    {10, 30, 64, 64, 1},  {10, 50, 128, 64, 0}, {10, 70, 192, 70, 1},
        {-7, 200, 30, 20, 0},  {1000, 210, 40, 20, 1}, {300, -6, 50, 12, 0}, {300, 762, 60, 12, 1},
        {14, 12, 33, 40, 1},   {500, 500, 0, 300, 0},  {97, 80, 0, 0, 1},
    };
    for (const Place& p : places) {
        const std::string_view part = std::string_view(all).substr(static_cast<std::size_t>(p.from));
        draw_text(out.fast.get(), text.get(), p.x, p.y, part, p.length, p.mode);
        draw_text(out.reference.get(), text.get(), p.x, p.y, part, p.length, p.mode);
        ASSERT_TRUE(out.same()) << "text at " << p.x << ", " << p.y;
    }
    const Rect rects[] = {{2, 127, 120, 139}, {1, 126, 121, 140}, {-5, -5, 30, 30}, {1000, 700, 1100, 800}, {5, 5, 6, 6}};
    for (const Rect& r : rects) {
        for (int colour = 0; colour < 4; ++colour) {
            for (int mode : {RECT_FILL, RECT_FRAME}) {
                draw_rect(out.fast.get(), r, colour, mode);
                draw_rect(out.reference.get(), r, colour, mode);
                ASSERT_TRUE(out.same()) << "rectangle " << r.left << ", " << r.top << " colour " << colour;
            }
        }
    }
}

// ---- The whole game, both ways ----

// The game on the headless platform, on keys like a script.
struct Session {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game;

    explicit Session(DrawPaths paths) {
        platform.set_frame_ms(16);
        platform.set_draw_paths(paths);
        game = make_game(platform);
    }
    ~Session() { shutdown(*game); }
};

// Two games on the same keys; every pass compares what they show.
class Twins {
public:
    Twins() : fast_(DrawPaths::Fast), reference_(DrawPaths::Reference) {}

    ::testing::AssertionResult pass() {
        run_pass(*fast_.game);
        run_pass(*reference_.game);
        ++passes_;
        const Surface* a = fast_.platform.presented();
        const Surface* b = reference_.platform.presented();
        if (fast_.game->screen != reference_.game->screen) {
            return ::testing::AssertionFailure() << "the games went apart at pass " << passes_;
        }
        if (!a || !b) return ::testing::AssertionSuccess();
        if (pixels_identical(*a, *b)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pass " << passes_ << " on screen " << fast_.game->screen << ": "
                                             << first_difference(*a, *b);
    }
    ::testing::AssertionResult frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (auto r = pass(); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    void hold(Key key) { set(key, true); }
    void release(Key key) { set(key, false); }
    ::testing::AssertionResult tap(Key key, int then = 0) {
        hold(key);
        auto r = pass();
        release(key);
        return r ? frames(then) : r;
    }
    // Passes until `done` holds in the game drawn the game's way.
    ::testing::AssertionResult until(const std::function<bool(const Game&)>& done, int most = 2000) {
        for (int i = 0; i < most && !done(*fast_.game); ++i) {
            if (auto r = pass(); !r) return r;
        }
        if (done(*fast_.game)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not reached within " << most << " passes";
    }
    // Sets a value in both games alike.
    void both(const std::function<void(Game&)>& change) {
        change(*fast_.game);
        change(*reference_.game);
    }
    const Game& game() const { return *fast_.game; }
    int passes() const { return passes_; }

private:
    void set(Key key, bool down) {
        fast_.platform.set_key(key, down);
        reference_.platform.set_key(key, down);
    }
    Session fast_;
    Session reference_;
    int passes_ = 0;
};

// The tests run in the data directory, where the game finds its art.
class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::error_code ec;
        fs::current_path(BRASSMOTH_DATA, ec);
        if (ec || !fs::exists("art")) GTEST_SKIP() << "no game data in " << BRASSMOTH_DATA;
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(previous_, ec);
    }
    fs::path previous_;
};

bool on_title(const Game& g) { return g.frontend.title.title_state == 1; }

TEST_F(WholeGame, SplashTitleOptionsControlsAndCredits) {
    Twins t;
    t.hold(Key::Return);
    ASSERT_TRUE(t.until(on_title));
    t.release(Key::Return);
    ASSERT_TRUE(t.frames(40));  // the title's pair animates beside the item
    t.hold(Key::Down);
    ASSERT_TRUE(t.until([](const Game& g) { return g.frontend.title.menu_item == 3; }, 200));
    t.release(Key::Down);
    t.hold(Key::Return);
    ASSERT_TRUE(t.until([](const Game& g) { return g.screen == SCREEN_OPTIONS; }, 100));
    t.release(Key::Return);
    ASSERT_TRUE(t.frames(10));
    ASSERT_TRUE(t.tap(Key::Return, 30));  // the controls page
    ASSERT_TRUE(t.tap(Key::Return, 10));
    ASSERT_TRUE(t.tap(Key::Down, 3));
    ASSERT_TRUE(t.tap(Key::Down, 3));
    ASSERT_TRUE(t.tap(Key::Return, 300));  // the credits roll up, text over text
    ASSERT_TRUE(t.tap(Key::Return, 10));
    EXPECT_GT(t.passes(), 400);
}

// From the title menu, through the fighter select (every face, and the random
// one), to the stage select.
::testing::AssertionResult to_stage_select(Twins& t) {
    t.hold(Key::Down);
    auto r = t.until([](const Game& g) { return g.frontend.title.menu_item == 1; }, 200);
    t.release(Key::Down);
    if (!r) return r;
    t.hold(Key::Return);
    r = t.until([](const Game& g) { return g.screen == SCREEN_FIGHTER_SELECT; }, 100);
    t.release(Key::Return);
    for (Key k : {Key::Right, Key::Right, Key::Right, Key::Left, Key::Left}) {
        if (r) r = t.tap(k, 8);
    }
    if (!r) return r;
    t.hold(Key::Space);
    r = t.until([](const Game& g) { return g.screen == SCREEN_STAGE_SELECT; }, 100);
    t.release(Key::Space);
    return r;
}

TEST_F(WholeGame, FighterSelectStageSelectAndAFightOnEachStage) {
    Twins t;
    t.hold(Key::Return);
    ASSERT_TRUE(t.until(on_title));
    t.release(Key::Return);
    ASSERT_TRUE(to_stage_select(t));
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(t.frames(2));
        for (int i = 0; i < stage; ++i) ASSERT_TRUE(t.tap(Key::Right, 20));
        t.hold(Key::Return);
        ASSERT_TRUE(t.until([](const Game& g) { return g.screen == SCREEN_FIGHT; }, 100));
        t.release(Key::Return);
        ASSERT_TRUE(t.until([](const Game& g) { return g.versus.intro_pending == 0; }, 400));
        // The fight, with both bars shrinking through their widths.
        for (int i = 0; i < 120; ++i) {
            t.both([i](Game& g) {
                g.player.health = 1500 - 12 * i;
                g.versus.opponent.health = 1500 - 7 * i;
            });
            ASSERT_TRUE(t.pass());
        }
        if (stage == 2) break;
        // The player falls: the banner, then the stage select for round two,
        // or after it the title menu, and a new match.
        t.both([](Game& g) { g.player.health = 0; });
        ASSERT_TRUE(t.until([](const Game& g) { return g.screen != SCREEN_FIGHT; }, 600));
        if (t.game().screen == SCREEN_TITLE) {
            ASSERT_TRUE(t.until(on_title, 100));
            ASSERT_TRUE(to_stage_select(t));
        }
        ASSERT_EQ(t.game().screen, SCREEN_STAGE_SELECT);
    }
    // The pause menu over the fight, its cursor moved, then resumed.
    ASSERT_TRUE(t.tap(Key::Space, 30));
    ASSERT_TRUE(t.tap(Key::Up, 10));
    ASSERT_TRUE(t.tap(Key::Space, 30));
    EXPECT_EQ(t.game().screen, SCREEN_FIGHT);
}

TEST_F(WholeGame, HeroSelectAndTheThreeLevels) {
    Twins t;
    t.hold(Key::Return);
    ASSERT_TRUE(t.until([](const Game& g) { return g.screen == SCREEN_ADVENTURE; }));
    t.release(Key::Return);
    ASSERT_TRUE(t.frames(10));
    ASSERT_TRUE(t.tap(Key::Right, 10));
    ASSERT_TRUE(t.tap(Key::Left, 10));
    ASSERT_TRUE(t.tap(Key::Space, 2));  // "LOADING...", then level 1
    t.hold(Key::Right);
    ASSERT_TRUE(t.frames(60));
    t.release(Key::Right);
    for (Key k : {Key::A, Key::S, Key::A, Key::D}) ASSERT_TRUE(t.tap(k, 25));
    ASSERT_TRUE(t.tap(Key::Return, 10));  // the pause menu
    ASSERT_TRUE(t.tap(Key::Return, 10));
    for (int level = 2; level <= 3; ++level) {
        ASSERT_TRUE(t.tap(Key::G));
        ASSERT_TRUE(t.until([level](const Game& g) { return g.adventure.level == level && g.adventure.level_loaded == 1; },
                            400));
        // Far layers: the city moves while the hero walks; space drifts by itself.
        t.hold(Key::Right);
        ASSERT_TRUE(t.frames(80));
        t.release(Key::Right);
        t.both([](Game& g) { g.adventure.hud_target = 0; });
        ASSERT_TRUE(t.frames(80));
    }
    // Space scrolled past its left edge: the layer is drawn twice.
    t.both([](Game& g) { g.adventure.far_layer.x = -317.5f; });
    ASSERT_TRUE(t.frames(10));
    ASSERT_TRUE(t.tap(Key::G));
    ASSERT_TRUE(t.until([](const Game& g) { return g.adventure.adventure_won != 0; }, 400));
    ASSERT_TRUE(t.frames(200));  // the credits roll over the pictures
}

}  // namespace
}  // namespace bm
