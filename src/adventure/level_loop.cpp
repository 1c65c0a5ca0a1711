// One frame of a loaded level: the scrolling scenery, the enemies of the
// section, the move from section to section (a fight, then a walk to the right
// while the scenery scrolls, then the next fight), the bosses, the health
// pickup, the game over, and the level-complete countdown and level change.
// It changes the state and fills the frame view (game.view) as it goes, so a
// piece shows what stood at its moment of the tick (the scenery before this
// tick's scroll, the fighters after their moves); it draws nothing.
#include <algorithm>
#include <cstdlib>

#include "adventure/adventure.h"
#include "game/game.h"
#include "game/screens.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

// Where the level shows its texts (the length given with each is its own).
constexpr int SECTION_TEXT_X = 500;
constexpr int SECTION_TEXT_Y = 100;
constexpr int SECTION_NUMBER_X = 570;
constexpr int GAME_OVER_X = 500;
constexpr int GAME_OVER_Y = 500;
constexpr int GO_X = 950;
constexpr int GO_Y = 550;
constexpr int BOSS_FIGHT_X = 500;
constexpr int BOSS_FIGHT_Y = 200;
constexpr int LEVEL_COMPLETE_X = 480;
constexpr int LEVEL_COMPLETE_Y = 300;
constexpr int NEW_LEVEL_X = 500;
constexpr int NEW_LEVEL_Y = 340;
constexpr int COUNTDOWN_X = 520;
constexpr int COUNTDOWN_Y = 360;
constexpr int LOADING_X = 500;
constexpr int LOADING_Y = 380;

// Pickup: where a section places it, and how close an attacking hero must be.
constexpr float PICKUP_X = 1050;
constexpr float PICKUP_Y = 680;
constexpr int PICKUP_REACH_X = 90;
constexpr int PICKUP_REACH_Y = 80;

constexpr std::uint32_t BOSSES_DOWN_MS = 2500;
constexpr std::uint32_t LEVEL_CHANGE_MS = 3000;

// The game is over: "GAME OVER" stays; once it has shown for a while, an Enter
// pressed from then on goes back to the title with a fresh set of lives.
bool game_over(Game& game) {
    AdventureState& a = game.adventure;
    show_text(game, GAME_OVER_X, GAME_OVER_Y, "GAME OVER", 9, TEXT_HIGHLIGHTED);
    const std::uint32_t t = now(game);
    if (a.game_over_tick == 0) a.game_over_tick = t;
    const bool enter = key_down(game, Key::Return);
    if (!enter) {
        a.pause_latch = 0;
        return false;
    }
    if (t - a.game_over_tick < GAME_OVER_HOLD_MS) {
        a.pause_latch = 1;  // a press made too early must be let go first
        return false;
    }
    if (a.pause_latch != 0) return false;
    leave_adventure(game);
    a.lives = T.start_lives;
    a.jumps = T.start_jumps;
    a.points = 0;
    a.game_over_tick = 0;
    a.pause_latch = 1;
    return true;
}

}  // namespace

void show_level_scenery(Game& game) {
    const AdventureState& a = game.adventure;
    if (a.level != 1) {
        const Actor& layer = a.far_layer;
        show(game, layer);
        if (layer.x < 0 && layer.sprites) {
            Actor right = layer;  // the layer again, where the first copy ends
            right.x += static_cast<float>(layer.sprites->frame_w);
            show(game, right);
        }
    }
    const Rect r = a.scroll_rect;
    show_background_in_rect(game, r, a.background_key);
    if (r.left < 0) {
        // The picture repeats to the right, with one column of overlap.
        show_background_in_rect(game, Rect{r.right - 1, r.top, r.right + 1023, r.bottom}, a.background_key);
    }
}

void place_pickup(AdventureState& a) {
    if (!a.health_pickup) return;
    a.health_pickup->active = 1;
    a.health_pickup->actor.x = PICKUP_X;
    a.health_pickup->actor.y = PICKUP_Y;
}

void section_advance(Game& game) {
    AdventureState& a = game.adventure;
    const int next = a.section + 1;
    if (next > a.last_section) {
        a.section = SECTION_BOSS_SETUP;
    } else if (a.level == 1) {
        if (next == T.level_1_no_walk_section || next == T.level_1_last_no_walk_section) {
            a.enemy_count = 0;  // no walk: this tick's next-wave step spawns the section
        } else {
            a.scroll_left = std::min(wave_table(a)[static_cast<std::size_t>(next)] * T.level_1_walk_per_enemy, T.level_1_walk_most);
        }
        if (next == T.level_1_pickup_section || next == T.level_1_last_pickup_section) place_pickup(a);
    } else {
        if (next == T.no_walk_pickup_section) {
            a.enemy_count = 0;
            place_pickup(a);
        } else {
            a.scroll_left = wave_table(a)[static_cast<std::size_t>(next)] * T.walk_per_enemy;
        }
    }
    a.hud_target = NO_TARGET;
}

void walk_and_scroll(Game& game) {
    AdventureState& a = game.adventure;
    Actor& hero = game.player;
    const HitRecord& hits = game.player_sprites.hits;
    if (hero.x + static_cast<float>(hits.body_left()) >= T.scroll_from_x && hero.dir_x > 0) {
        const int step = static_cast<int>(pixel_of(elapsed_seconds(game) * hero.speed));
        const int left = a.scroll_rect.left;
        a.scroll_rect.left -= step;
        a.scroll_rect.right -= step;
        if (a.scroll_rect.left != left) a.scroll_left -= 1;
        if (a.scroll_rect.right <= 0) reset_scroll_rect(a, 0);  // the picture wraps around
        if (a.level == 2) {
            // The city drifts at 1000/3500 of the near scroll speed.
            a.far_layer.x -= static_cast<float>(game.current_tick - game.previous_tick) / T.city_drift_divisor * hero.speed;
            if (a.far_layer.x <= -1024.0f) a.far_layer.x = 0;  // a whole layer's width out
        }
        hero.x -= static_cast<float>(step);
        if (a.health_pickup && a.health_pickup->active) a.health_pickup->actor.x -= static_cast<float>(step);
    }
    show_text(game, GO_X, GO_Y, "GO->", 4, TEXT_NORMAL);
    if (a.scroll_left < 1) {
        a.enemy_count = 0;
        a.scroll_left = 0;
    }
}

void boss_setup(Game& game) {
    AdventureState& a = game.adventure;
    const LevelDefinition& def = level_definition(a.level);
    release_enemies(a);
    a.enemy_count = a.level == 3 ? T.level_3_bosses : T.bosses;
    a.enemies.resize(static_cast<std::size_t>(a.enemy_count));
    for (int i = 0; i < a.enemy_count; ++i) {
        Enemy& boss = a.enemies[static_cast<std::size_t>(i)];
        const BossEntry& entry = def.bosses[static_cast<std::size_t>(i) % def.bosses.size()];
        spawn_boss(game, boss, enemy_kind(entry.set), boss_set(game.adventure_art, a.level, i), entry.name);
        boss.actor.x = entry.x;
        boss.actor.y = T.boss_y;
        boss.actor.speed = game.player.speed + def.boss_speed_bonus;
        boss.hp = def.boss_hp;
        boss.hp_max = def.boss_hp;
        boss.damage = def.boss_damage;
    }
    a.hud_target = NO_TARGET;
    a.section = SECTION_BOSS_FIGHT;
}

void boss_fight(Game& game) {
    AdventureState& a = game.adventure;
    show_text(game, BOSS_FIGHT_X, BOSS_FIGHT_Y, "BOSS FIGHT", 10, TEXT_NORMAL);
    // Only the first two bosses must fall.
    if (a.enemies.size() < 2 || a.enemies[0].hp > 0 || a.enemies[1].hp > 0) return;
    const std::uint32_t t = now(game);
    if (a.level_timer == 0) {
        a.level_timer = t;
    } else if (t - a.level_timer > BOSSES_DOWN_MS) {
        a.section = SECTION_LEVEL_COMPLETE;
        a.level_timer = 0;
    }
}

void level_complete(Game& game) {
    AdventureState& a = game.adventure;
    a.scroll_left = 0;
    a.hud_target = NO_TARGET;
    show_text(game, LEVEL_COMPLETE_X, LEVEL_COMPLETE_Y, "LEVEL COMPLETE", 14, TEXT_NORMAL);
    show(game, game.player);
    if (a.level == 3) {
        a.adventure_won = 1;
        return;
    }
    if (a.level_timer == 0) a.level_timer = now(game);
    const std::uint32_t t = now(game) - a.level_timer;
    show_text(game, NEW_LEVEL_X, NEW_LEVEL_Y, "New level in", 12, TEXT_NORMAL);
    show_number(game, 3 - static_cast<int>(t / 1000), COUNTDOWN_X, COUNTDOWN_Y, 1);  // seconds left of the three
    // In seconds, as a double: the text shows from 2900 ms.
    if (static_cast<double>(t) / 1000.0 >= 2.9) show_text(game, LOADING_X, LOADING_Y, "Loading...", 10, TEXT_HIGHLIGHTED);
    if (t <= LEVEL_CHANGE_MS) return;

    // The next level: its tick loads it on the next pass, and frees this
    // level's art once this frame is drawn.
    a.level_loaded = 0;
    a.level += 1;
    game.player.health = HERO_FULL_HEALTH;
    game.adventure_art.due |= ADVENTURE_DUE_LEVEL_ART;
    release_enemies(a);
    a.enemy_count = 0;
    a.health_pickup.reset();
    a.level_timer = 0;
    a.section = 0;
}

void pickup_step(Game& game) {
    AdventureState& a = game.adventure;
    if (!a.health_pickup || a.health_pickup->active != 1) return;
    Actor& pickup = a.health_pickup->actor;
    show(game, pickup);
    const Actor& hero = game.player;
    const HitRecord& hits = game.player_sprites.hits;
    if (hero.state == HERO_ATTACK) {
        const long long dx = pixel_of(hero.x) + (hits.body_left() + hits.body_right()) / 2 - pixel_of(pickup.x);
        const long long dy = pixel_of(hero.y) + hits.body_bottom() - pixel_of(pickup.y);
        if (std::llabs(dx) < PICKUP_REACH_X && std::llabs(dy) < PICKUP_REACH_Y) {
            a.health_pickup->active = 0;
            game.player.health = HERO_FULL_HEALTH;  // a refill, not an addition
            ask_sound(game, SoundId::Health);
        }
    }
    if (pickup.x <= -20) a.health_pickup->active = 0;  // scrolled out of the level
}

void next_wave(Game& game) {
    AdventureState& a = game.adventure;
    if (a.enemy_count >= 1) return;
    a.section += 1;
    if (a.section > a.last_section || a.section < 0) return;
    a.enemy_count = wave_table(a)[static_cast<std::size_t>(a.section)];
    release_enemies(a);
    a.enemies.resize(static_cast<std::size_t>(a.enemy_count));
    for (Enemy& enemy : a.enemies) spawn_enemy(game, enemy);
}

void show_level_standing(Game& game) {
    AdventureState& a = game.adventure;
    clear_view(game);
    show_level_scenery(game);
    if (a.section == SECTION_BOSS_FIGHT) show_text(game, BOSS_FIGHT_X, BOSS_FIGHT_Y, "BOSS FIGHT", 10, TEXT_NORMAL);
    if (a.scroll_left > 0) show_text(game, GO_X, GO_Y, "GO->", 4, TEXT_NORMAL);
    if (a.lives < 0) show_text(game, GAME_OVER_X, GAME_OVER_Y, "GAME OVER", 9, TEXT_HIGHLIGHTED);
    if (a.health_pickup && a.health_pickup->active == 1) show(game, a.health_pickup->actor);
    show_fighters(game);
    show_enemy_bar(game);
    show_hero_panel(game);
    show_text(game, SECTION_TEXT_X, SECTION_TEXT_Y, "SECTION: ", 9, TEXT_HIGHLIGHTED);
    show_number(game, a.section, SECTION_NUMBER_X, SECTION_TEXT_Y, 1);
}

bool level_loop(Game& game) {
    AdventureState& a = game.adventure;
    clear_view(game);

    show_level_scenery(game);

    bool any_active = false;
    if (a.section != SECTION_LEVEL_COMPLETE) {
        for (int i = 0; i < a.enemy_count && i < static_cast<int>(a.enemies.size()); ++i) {
            if (a.enemies[static_cast<std::size_t>(i)].active == 0) continue;
            update_enemy(game, i);
            any_active = true;  // counts even when it left play during its update
        }
    }

    if (!any_active && a.scroll_left == 0 && a.section >= 0) section_advance(game);

    if (key_down(game, Key::G)) a.section = SECTION_LEVEL_COMPLETE;

    if (a.section == SECTION_BOSS_SETUP) {
        boss_setup(game);
    } else if (a.section == SECTION_BOSS_FIGHT) {
        boss_fight(game);
    } else if (a.section == SECTION_LEVEL_COMPLETE) {
        level_complete(game);
        return false;
    }

    if (a.scroll_left > 0) walk_and_scroll(game);

    if (a.lives < 0) {
        if (game_over(game)) return true;
    } else if (game.player.state < HERO_KNOCKED_DOWN) {
        feel_hero_miss(game);
        hero_control(game);
    }

    move(game.player, game.current_tick, game.previous_tick);
    hold_on_screen(game.player);  // by its facing, as the enemies and the versus fighters
    hero_fall(game);
    tick_animation(game.player, now(game));

    pickup_step(game);

    show_fighters(game);
    show_enemy_bar(game);
    show_hero_panel(game);

    for (int i = 0; i < a.enemy_count && i < static_cast<int>(a.enemies.size()); ++i) {
        a.enemies[static_cast<std::size_t>(i)].pair_mark = 0;
    }

    next_wave(game);

    show_text(game, SECTION_TEXT_X, SECTION_TEXT_Y, "SECTION: ", 9, TEXT_HIGHLIGHTED);
    show_number(game, a.section, SECTION_NUMBER_X, SECTION_TEXT_Y, 1);
    return false;
}

}  // namespace bm
