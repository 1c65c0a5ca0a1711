// The fighter roster and the set-up of a match: both fighters, the health bar
// and the pause menu with its cursor.
#include "app/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr SetFiles ROSTER[FIGHTER_COUNT] = {
    {"ming_bitmaps.txt", "ming_animation_format.txt", "Ming_Hits.txt", ColorKey{0, 0, 0}},
    {"kazo_bitmaps.txt", "kazo_animation_format.txt", "Kazo_Hits.txt", ColorKey{255, 0, 255}},
    {"mw_bitmaps.txt", "mw_animation_format.txt", "mw_Hits.txt", ColorKey{255, 255, 255}},
};

constexpr SetFiles PAUSE_MENU{"pause_menu_bitmap.txt", "pause_menu_animation_format.txt", {}, ColorKey{255, 255, 255}};
constexpr SetFiles MENU_CURSOR{"cursor_bitmap.txt", "cursor_animation_format.txt", {}, ColorKey{0, 0, 0}};
constexpr SetFiles HEALTH_BAR{"health_bar_bitmaps.txt", "health_bar_animation.txt"};

void place_fighter(Actor& fighter, float x) {
    set_animation(fighter, "stand");
    fighter.x = x;
    fighter.y = FLOOR_Y;
    fighter.speed = 150;
    fighter.health = FULL_HEALTH;
}

}  // namespace

const SetFiles& fighter_files(int fighter) {
    if (fighter < 0 || fighter >= FIGHTER_COUNT) return ROSTER[0];
    return ROSTER[fighter];
}

int opponent_for_draw(int r) {
    if (r <= 25) return 1;
    if (r <= 50) return 0;
    return 2;
}

int load_opponent(Game& game) {
    int fighter = opponent_for_draw(game_rand(game) % 75);
    load_actor(game.versus.opponent_sprites, game.versus.opponent, fighter_files(fighter));
    return fighter;
}

void set_up_match(Game& game, int fighter) {
    VersusState& v = game.versus;
    load_actor(game.player_sprites, game.player, fighter_files(fighter));
    game.player_character = fighter;

    load_opponent(game);

    load_actor(v.pause_menu_sprites, v.pause_menu, PAUSE_MENU);
    load_actor(v.menu_cursor_sprites, v.menu_cursor, MENU_CURSOR);
    load_actor(v.health_bar_sprites, v.health_bar, HEALTH_BAR);
    v.health_bar.x = 43;
    v.health_bar.y = 26;

    place_fighter(game.player, 300);
    place_fighter(v.opponent, 600);
    set_facing(v.opponent, FACING_LEFT);

    v.pause_menu.x = 144;
    v.pause_menu.y = 80;
    v.menu_cursor.x = 211;
    v.menu_cursor.y = 115;  // not yet on an item

    v.fighting = 1;
}

}  // namespace bm
