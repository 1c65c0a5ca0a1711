// The fighter roster and the set-up of a match: both fighters, the health bar
// and the pause menu with its cursor; and the release of all versus art.
#include "game/game.h"
#include "game/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr SetFiles PAUSE_MENU{"pause_menu_bitmap.txt", "pause_menu_animation_format.txt", {}, ColorKey{255, 255, 255}};
constexpr SetFiles MENU_CURSOR{"cursor_bitmap.txt", "cursor_animation_format.txt", {}, ColorKey{0, 0, 0}};
constexpr SetFiles HEALTH_BAR{"health_bar_bitmaps.txt", "health_bar_animation.txt"};

void place_fighter(Actor& fighter, float x) {
    set_animation(fighter, "stand");
    fighter.x = x;
    fighter.y = FLOOR_Y;
    fighter.speed = VERSUS_TUNING.fighter_speed;
    fighter.health = FULL_HEALTH;
}

}  // namespace

int opponent_for_draw(int r) {
    if (r <= VERSUS_TUNING.opponent_second_at_most) return 1;
    if (r <= VERSUS_TUNING.opponent_first_at_most) return 0;
    return 2;
}

namespace {

// With mirror colours on, the opponent's copy of the player's own fighter
// wears the second colour set.
void load_opponent_as(Game& game, int fighter) {
    const bool mirror = game.options.mirror_colours && fighter == game.player_character;
    load_actor(game.versus_art.opponent_sprites, game.versus.opponent,
               mirror ? second_colour_files(fighter) : fighter_files(fighter));
    game.versus.opponent_character = fighter;
}

}  // namespace

int load_opponent(Game& game) {
    const int fighter = opponent_for_draw(game_rand(game) % VERSUS_TUNING.opponent_draw_range);
    load_opponent_as(game, fighter);
    return fighter;
}

void release_versus(Game& game) {
    VersusState& v = game.versus;
    release_actor(game.versus_art.opponent_sprites, v.opponent);
    release_actor(game.versus_art.health_bar_sprites, v.health_bar);
    release_actor(game.versus_art.pause_menu_sprites, v.pause_menu);
    release_actor(game.versus_art.menu_cursor_sprites, v.menu_cursor);
    release_banners(game);
    FighterSelectState& fs = v.fighter_select;
    release_actor(game.versus_art.fighter_select.flame_sprites, fs.flame);
    release_actor(game.versus_art.fighter_select.first_face_sprites, fs.first_face);
    release_actor(game.versus_art.fighter_select.second_face_sprites, fs.second_face);
    release_actor(game.versus_art.fighter_select.third_face_sprites, fs.third_face);
    release_actor(game.versus_art.fighter_select.portrait_sprites, fs.portrait);
    fs.fighter_select_loaded = 0;
    StageSelectState& ss = v.stage_select;
    release_actor(game.versus_art.stage_select.temple_sprites, ss.temple);
    release_actor(game.versus_art.stage_select.island_sprites, ss.island);
    release_actor(game.versus_art.stage_select.forest_sprites, ss.forest);
    game.stage_select_loaded = 0;
}

void set_up_match(Game& game, int fighter, int second_fighter) {
    VersusState& v = game.versus;
    load_actor(game.player_sprites, game.player, fighter_files(fighter));
    game.player_character = fighter;

    if (second_fighter == CPU_PICKS) {
        load_opponent(game);
    } else {
        load_opponent_as(game, second_fighter);  // the second player's pick: the CPU picks nothing
    }
    v.p2_punched_tick = 0;
    v.paused_by = FIRST_PLAYER;
    // The match is played by the modern feel's rules or by none of them, from start to end.
    v.feel = FeelState{};
    v.feel.on = game.options.modern ? 1 : 0;

    load_actor(game.versus_art.pause_menu_sprites, v.pause_menu, PAUSE_MENU);
    load_actor(game.versus_art.menu_cursor_sprites, v.menu_cursor, MENU_CURSOR);
    load_actor(game.versus_art.health_bar_sprites, v.health_bar, HEALTH_BAR);
    v.health_bar.x = HEALTH_BAR_X;
    v.health_bar.y = HEALTH_BAR_Y;

    place_fighter(game.player, PLAYER_START_X);
    place_fighter(v.opponent, OPPONENT_START_X);
    set_facing(v.opponent, FACING_LEFT);

    v.pause_menu.x = 144;
    v.pause_menu.y = 80;
    v.menu_cursor.x = PAUSE_CURSOR_X;
    v.menu_cursor.y = PAUSE_CURSOR_OFF_Y;  // not yet on an item

    v.fighting = 1;
}

}  // namespace bm
