// A versus fight on the headless platform with hand-built fighters: no files,
// every animation two entries of 100 ms, and simple hit boxes (a body 80 wide
// in a 200-wide frame, fists and feet reaching 50 pixels in front of it).
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless_platform.h"
#include "versus/versus.h"

namespace bm::test {

inline constexpr const char* FIGHTER_ANIMATIONS[] = {
    "stand",      "walk",      "l_punch",    "h_punch", "high_kick", "crouch", "crouch_kick", "crouch_punch",
    "jump1",      "jump2",     "jump_kick",  "jump_punch", "punched", "falling", "laying",
};

// Box n as left, top, right, bottom in a 200 x 180 frame, facing right.
inline void set_box(SpriteSet& set, int box, int l, int t, int r, int b) {
    set.hits[static_cast<std::size_t>(4 * box + 0)] = l;
    set.hits[static_cast<std::size_t>(4 * box + 1)] = t;
    set.hits[static_cast<std::size_t>(4 * box + 2)] = r;
    set.hits[static_cast<std::size_t>(4 * box + 3)] = b;
}

inline void add_animation(SpriteSet& set, std::string name, std::vector<int> frames, int delay) {
    set.anim_names.push_back(std::move(name));
    set.anim_last.push_back(static_cast<int>(frames.size()) - 1);
    set.anim_frames.push_back(std::move(frames));
    set.anim_delay.push_back(delay);
    set.anim_count = static_cast<int>(set.anim_names.size());
}

inline void build_fighter_set(SpriteSet& set) {
    set.frame_w = 200;
    set.frame_h = 180;
    for (const char* name : FIGHTER_ANIMATIONS) add_animation(set, name, {0, 1}, 100);
    set_box(set, 0, 60, 20, 140, 180);   // standing
    set_box(set, 1, 60, 20, 140, 180);   // standing, other crouching
    set_box(set, 2, 60, 20, 140, 180);   // walking body: hits[8] 60, hits[10] 140
    set_box(set, 3, 60, 90, 140, 180);   // low body
    set_box(set, 4, 60, 0, 140, 150);    // jump
    set_box(set, 5, 60, 90, 140, 180);   // crouch
    set_box(set, 6, 100, 40, 190, 80);   // heavy punch
    set_box(set, 7, 100, 40, 190, 80);   // light punch
    set_box(set, 8, 100, 30, 195, 100);  // high kick
    set_box(set, 9, 100, 110, 190, 140); // crouch punch
    set_box(set, 10, 100, 150, 195, 180);// crouch kick
    set_box(set, 11, 100, 60, 190, 140); // jump kicks
    set_box(set, 12, 60, 20, 140, 180);
}

inline int animation_index(const SpriteSet& set, std::string_view name) {
    for (int i = 0; i < set.anim_count; ++i) {
        if (set.anim_names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

// A game in the fight, as a match set-up and its intro leave it, without reading any file.
class Fight {
public:
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game = make_game(platform);

    Fight() {
        platform.set_frame_ms(16);
        build_fighter_set(game->player_sprites);
        build_fighter_set(game->versus_art.opponent_sprites);
        game->player = make_actor(set_id(game->sets, game->player_sprites));
        game->versus.opponent = make_actor(set_id(game->sets, game->versus_art.opponent_sprites));
        place(player(), 300, 0);
        place(opponent(), 600, 1);
        // As after the first fight tick: the push-back counters have run out.
        player().knockback_ticks = -1;
        opponent().knockback_ticks = -1;
        game->versus.menu_cursor.x = 211;
        game->versus.menu_cursor.y = 115;
        game->versus.fighting = 1;
        game->versus.intro_pending = 0;
        take_input(*game);
    }

    const SpriteSets& sets() const { return game->sets; }
    Actor& player() { return game->player; }
    Actor& opponent() { return game->versus.opponent; }
    VersusState& versus() { return game->versus; }
    SpriteSet& player_sprites() { return game->player_sprites; }
    SpriteSet& opponent_sprites() { return game->versus_art.opponent_sprites; }
    std::uint32_t tick() { return platform.tick_count(); }

    void place(Actor& fighter, float x, int facing) { place(game->sets, fighter, x, facing); }
    static void place(const SpriteSets& sets, Actor& fighter, float x, int facing) {
        set_animation(sets, fighter, "stand");
        fighter.x = x;
        fighter.y = FLOOR_Y;
        fighter.speed = 150;
        fighter.health = 1500;
        fighter.facing = static_cast<std::uint8_t>(facing);
    }

    // Moves the clock on by ms, as a pass of the main loop does.
    void advance(int ms) {
        platform.set_frame_ms(ms);
        platform.flip();
        game->previous_tick = game->current_tick;
        game->current_tick = platform.tick_count();
        take_input(*game);
    }

    // Puts the fighter into a state and animation with its cursor on the last entry.
    void on_last_frame(Actor& fighter, int state, std::string_view animation) {
        on_last_frame_in(game->sets, fighter, state, animation);
    }
    static void on_last_frame_in(const SpriteSets& sets, Actor& fighter, int state, std::string_view animation) {
        set_state(fighter, state);
        set_animation(sets, fighter, animation);
        fighter.frame_cursor = actor_set(sets, fighter)->anim_last[static_cast<std::size_t>(fighter.anim)];
    }
    void on_first_frame(Actor& fighter, int state, std::string_view animation) {
        set_state(fighter, state);
        set_animation(game->sets, fighter, animation);
        fighter.frame_cursor = 0;
    }

    void hold(Key key) {
        platform.set_key(key, true);
        take_input(*game);
    }
    void release(Key key) {
        platform.set_key(key, false);
        take_input(*game);
    }
    // The second player's keys.
    void hold_second(Key key) {
        platform.set_second_key(key, true);
        take_input(*game);
    }
    void release_second(Key key) {
        platform.set_second_key(key, false);
        take_input(*game);
    }
    void release_all() {
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) platform.set_key(static_cast<Key>(k), false);
        take_input(*game);
    }
};

}  // namespace bm::test
