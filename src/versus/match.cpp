// The fighter roster and the set-up of a match: both fighters, the health bar
// and the pause menu with its cursor.
#include "app/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr FighterFiles ROSTER[FIGHTER_COUNT] = {
    {"ming_bitmaps.txt", "ming_animation_format.txt", "Ming_Hits.txt", {0, 0, 0}},
    {"kazo_bitmaps.txt", "kazo_animation_format.txt", "Kazo_Hits.txt", {255, 0, 255}},
    {"mw_bitmaps.txt", "mw_animation_format.txt", "mw_Hits.txt", {255, 255, 255}},
};

// Loads a fighter's art, hits and key into the set (releasing what it held) and
// builds the actor afresh from it.
void load_fighter(SpriteSet& set, Actor& actor, int fighter) {
    const FighterFiles& files = fighter_files(fighter);
    destroy_sprite_set(set);
    load_sprite_set(set, files.bitmaps, files.animations);
    actor = make_actor(&set);
    load_hits(set, files.hits);
    set_color_key(set, files.key.r, files.key.g, files.key.b);
}

void load_plain(SpriteSet& set, Actor& actor, std::string_view bitmaps, std::string_view animations) {
    destroy_sprite_set(set);
    load_sprite_set(set, bitmaps, animations);
    actor = make_actor(&set);
}

void place_fighter(Actor& fighter, float x) {
    set_animation(fighter, "stand");
    fighter.x = x;
    fighter.y = FLOOR_Y;
    fighter.speed = 150;
    fighter.health = FULL_HEALTH;
}

}  // namespace

const FighterFiles& fighter_files(int fighter) {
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
    load_fighter(game.versus.opponent_sprites, game.versus.opponent, fighter);
    return fighter;
}

void set_up_match(Game& game, int fighter) {
    VersusState& v = game.versus;
    load_fighter(game.player_sprites, game.player, fighter);
    game.player_character = fighter;

    load_opponent(game);

    load_plain(v.pause_menu_sprites, v.pause_menu, "pause_menu_bitmap.txt", "pause_menu_animation_format.txt");
    load_plain(v.menu_cursor_sprites, v.menu_cursor, "cursor_bitmap.txt", "cursor_animation_format.txt");
    load_plain(v.health_bar_sprites, v.health_bar, "health_bar_bitmaps.txt", "health_bar_animation.txt");
    v.health_bar.x = 43;
    v.health_bar.y = 26;

    place_fighter(game.player, 300);
    place_fighter(v.opponent, 600);
    set_facing(v.opponent, FACING_LEFT);

    set_color_key(v.pause_menu_sprites, 255, 255, 255);
    v.pause_menu.x = 144;
    v.pause_menu.y = 80;
    set_color_key(v.menu_cursor_sprites, 0, 0, 0);
    v.menu_cursor.x = 211;
    v.menu_cursor.y = 115;  // not yet on an item

    v.fighting = 1;
}

}  // namespace bm
