// An adventure level on the headless platform with hand-built art and no
// files: every set is a 200 x 180 frame of one colour (so the back buffer
// shows who was drawn last), every animation two entries of 100 ms, and the
// same boxes for everyone: a body 60..140 wide standing on the feet line 180,
// a fist reaching to 190 and a jump kick to 190.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adventure/adventure.h"
#include "game/game.h"
#include "game/screens.h"
#include "platform/headless_platform.h"
#include "versus_test_support.h"

namespace bm::test {

inline constexpr const char* ADVENTURE_ANIMATIONS[] = {
    "stand", "walk", "l_punch", "h_punch", "high_kick", "super", "jump1", "jump_kick", "punched", "advfall", "laying",
};

inline constexpr std::uint32_t SCREEN_GREY = rgb(90, 90, 90);
inline constexpr std::uint32_t SET_A_RED = rgb(200, 30, 30);
inline constexpr std::uint32_t SET_B_GREEN = rgb(30, 200, 30);
inline constexpr std::uint32_t SET_C_BLUE = rgb(30, 30, 200);
inline constexpr std::uint32_t HERO_YELLOW = rgb(230, 230, 20);
inline constexpr std::uint32_t PICKUP_PINK = rgb(230, 20, 230);

// Box numbers and edges shared by every hand-built set.
inline constexpr int BODY_LEFT = 60;
inline constexpr int BODY_RIGHT = 140;
inline constexpr int BODY_BOTTOM = 180;  // hits[11]
inline constexpr int FEET = 180;         // hits[15]: the depth line is y + 180
inline constexpr int FRAME_W = 200;
inline constexpr int FRAME_H = 180;

// Two right-facing frames and their two mirrored ones, all of one colour.
inline void build_adventure_set(SpriteSet& set, std::uint32_t colour) {
    set = SpriteSet{};
    set.frame_w = FRAME_W;
    set.frame_h = FRAME_H;
    set.frame_count = 4;
    for (int i = 0; i < set.frame_count; ++i) {
        SurfacePtr frame = create_surface(FRAME_W, FRAME_H);
        fill_surface(*frame, colour);
        set.frames.push_back(std::move(frame));
    }
    for (const char* name : ADVENTURE_ANIMATIONS) add_animation(set, name, {0, 1}, 100);
    set_box(set, BOX_STAND, 60, 20, 140, 180);
    set_box(set, BOX_WALK, BODY_LEFT, 20, BODY_RIGHT, BODY_BOTTOM);
    set_box(set, BOX_WALK_LOW, 60, 90, 140, FEET);
    set_box(set, BOX_CROUCH, 20, 120, 180, 180);  // lying body
    set_box(set, BOX_LIGHT_PUNCH, 100, 40, 190, 80);
    set_box(set, BOX_JUMP_KICK, 100, 60, 190, 140);
}

// A game inside a loaded level, as level_setup leaves it, but with the sets
// above in place of the level's files and the hero standing at (500, 550).
class Adventure {
public:
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game = make_game(platform);

    Adventure() {
        platform.init_display();
        platform.set_frame_ms(16);
        build_adventure_set(game->player_sprites, HERO_YELLOW);
        game->player = make_actor(&game->player_sprites);
        set_animation(hero(), "stand");
        hero().x = 500;
        hero().y = 550;
        hero().speed = HERO_SPEED;
        hero().health = HERO_FULL_HEALTH;
        a().hero_chosen = 1;
        start_level(1);
        clear_wave();
        game_srand(*game, 1);
    }

    Actor& hero() { return game->player; }
    AdventureState& a() { return game->adventure; }
    Enemy& enemy(int i) { return a().enemies.at(static_cast<std::size_t>(i)); }
    std::uint32_t tick() { return platform.tick_count(); }

    // Loads the level the way its first tick does, then puts the hand-built
    // art into the sets (the records stay where they are, so the spawned
    // enemies keep pointing at them) and drops any background picture, so
    // that the screen shows only what the code draws.
    void start_level(int level) {
        a().level = level;
        level_setup(*game, level);
        build_sets();
        release_background(*game);
    }
    void build_sets() {
        build_adventure_set(game->adventure_art.enemy_set_a, SET_A_RED);
        build_adventure_set(game->adventure_art.enemy_set_b, SET_B_GREEN);
        build_adventure_set(game->adventure_art.enemy_set_c, SET_C_BLUE);
        build_adventure_set(game->adventure_art.pickup_set, PICKUP_PINK);
        build_adventure_set(game->adventure_art.layer_set, rgb(10, 10, 10));
    }

    // An empty wave: the tests add the enemies they need.
    void clear_wave() {
        release_enemies(a());
        a().enemy_count = 0;
    }

    // An enemy standing at (x, y) with 100 of 100 hit points, given its own uid.
    int add_enemy(char set, float x, float y, int facing = FACING_LEFT) {
        Enemy e;
        e.actor = make_actor(enemy_set(game->adventure_art, set));
        e.kind = enemy_kind(set);
        set_animation(e.actor, "stand");
        e.actor.x = x;
        e.actor.y = y;
        e.actor.speed = 150;
        e.actor.facing = static_cast<std::uint8_t>(facing);
        e.active = 1;
        e.hp = 100;
        e.hp_max = 100;
        e.uid = static_cast<int>(a().enemies.size()) + 1;
        e.windup_ms = 300;
        e.damage = 2;
        // Just decided: no new decision on the next update unless a test asks for one.
        e.decide_tick = tick();
        a().enemies.push_back(e);
        a().enemy_count = static_cast<int>(a().enemies.size());
        return a().enemy_count - 1;
    }

    // Moves the clock on by ms, as a pass of the main loop does.
    void advance(int ms) {
        platform.set_frame_ms(ms);
        platform.flip();
        game->previous_tick = game->current_tick;
        game->current_tick = platform.tick_count();
        take_input(*game);
    }

    // The actor plays the animation, on its last entry, with its delay over
    // (animation_done) when `done`.
    void on_last_entry(Actor& actor, int state, std::string_view animation, bool done = true) {
        set_state(actor, state);
        set_animation(actor, animation);
        actor.frame_cursor = actor.sprites->anim_last[static_cast<std::size_t>(actor.anim)];
        actor.frame_tick = static_cast<int>(tick()) - (done ? 100 : 0);
    }

    void hold(Key key) {
        platform.set_key(key, true);
        take_input(*game);
    }
    void release(Key key) {
        platform.set_key(key, false);
        take_input(*game);
    }
    void release_all() {
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) platform.set_key(static_cast<Key>(k), false);
        take_input(*game);
    }

    // The next draws of the game's generator give these values (each draw mod
    // its modulus), found by trying seeds.
    void next_draws(std::initializer_list<std::pair<int, int>> draws) {
        for (std::uint32_t seed = 1; seed < 50'000'000; ++seed) {
            Random r{seed};
            bool all = true;
            for (const auto& [mod, value] : draws) {
                if (next_random(r) % mod != value) {
                    all = false;
                    break;
                }
            }
            if (all) {
                game->random.state = seed;
                return;
            }
        }
        ADD_FAILURE() << "no seed gives those draws";
    }

    // ---- The screen ----

    Surface& screen() { return *platform.back_buffer(); }
    // A grey screen and a fresh frame view.
    void plain_screen() {
        fill_surface(screen(), SCREEN_GREY);
        clear_view(*game);
    }
    // What the level's tick does after its step: the picture it asked for,
    // the frame it showed drawn, the art it is done with freed; then a fresh view.
    void finish_frame() {
        load_due_picture(*game);
        draw_view(*game);
        release_due_adventure_art(*game);
        clear_view(*game);
    }
    std::uint32_t pixel(int x, int y) { return get_pixel(screen(), x, y); }

    // Whether the text stands at (x, y) in that mode on the back buffer (or
    // on `on`): drawing it there again changes no pixel of its box (text boxes
    // are opaque), and the column just after the box is not more text paper.
    bool shows(int x, int y, std::string_view text, int highlighted, const Surface* on = nullptr) {
        const Surface* shown = on ? on : platform.back_buffer();
        const Surface& s = *shown;
        SurfacePtr copy = copy_surface(s);
        draw_text(copy.get(), platform.text(), x, y, text, static_cast<int>(text.size()), highlighted);
        const int w = text_width(platform.text(), text);
        const int h = text_height(platform.text());
        for (int py = y; py < y + h; ++py) {
            for (int px = x; px < x + w; ++px) {
                if (get_pixel(*copy, px, py) != get_pixel(s, px, py)) return false;
            }
        }
        const std::uint32_t paper = highlighted ? rgb(0, 0, 0) : rgb(255, 255, 255);
        return get_pixel(s, x + w, y + h / 2) != paper;
    }

    // The sound events logged since the last call ("stop", "play punch.wav", ...).
    std::vector<std::string> sounds() {
        play_sound_events(*game);  // as the shell does after each tick
        std::vector<std::string> found;
        std::istringstream lines(log.str());
        std::string line;
        while (std::getline(lines, line)) {
            const auto at = line.find(" sound ");
            if (at != std::string::npos) found.push_back(line.substr(at + 7));
        }
        log.str("");
        return found;
    }
};

}  // namespace bm::test
