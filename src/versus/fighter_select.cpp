// The fighter-select screen: three fighters and a random slot in a row, a flame
// on the marked slot, a large portrait of it, and the select music.
#include "app/game.h"
#include "app/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

struct Slot {
    float flame_x;
    std::string_view portrait;
};
constexpr Slot SLOTS[4] = {
    {59, "mingface"},
    {297, "kazoface"},
    {535, "bobface"},
    {773, "question"},  // random
};
constexpr int RANDOM_SLOT = 3;
constexpr float FACE_ROW_Y = 465;

void load_one(SpriteSet& set, Actor& actor, std::string_view bitmaps, std::string_view animations) {
    destroy_sprite_set(set);
    load_sprite_set(set, bitmaps, animations);
    actor = make_actor(&set);
}

void place(Actor& actor, float x, float y) {
    actor.x = x;
    actor.y = y;
}

void load_screen(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    load_bitmap(game, "art\\char_select.bmp");
    load_one(s.flame_sprites, s.flame, "flame_bitmaps.txt", "flame_animation_format.txt");
    load_one(s.first_face_sprites, s.first_face, "ming_face_bitmaps.txt", "ming_face_animations.txt");
    load_one(s.second_face_sprites, s.second_face, "kazo_face_bitmaps.txt", "kazo_face_animations.txt");
    load_one(s.third_face_sprites, s.third_face, "metal_face_bitmaps.txt", "metal_face_animations.txt");
    load_one(s.portrait_sprites, s.portrait, "portrait_bitmaps.txt", "portrait_animation_format.txt");
    set_color_key(s.first_face_sprites, 0, 0, 128);
    set_color_key(s.second_face_sprites, 0, 0, 128);
    set_color_key(s.third_face_sprites, 255, 255, 255);
    set_color_key(s.portrait_sprites, 123, 123, 123);
    place(s.flame, SLOTS[0].flame_x, FACE_ROW_Y);
    place(s.first_face, 59, FACE_ROW_Y);
    place(s.second_face, 297, FACE_ROW_Y);
    place(s.third_face, 535, FACE_ROW_Y);
    place(s.portrait, 50, 73);
    s.fighter_cursor = 0;
    s.fighter_select_loaded = 1;
    game.platform->stop_sound();
    game.platform->play_sound("char_sel.wav");
}

// Shows "LOADING" at once, unloads the screen and sets up the match.
void confirm(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    game.platform->stop_sound();

    draw_background(game);
    draw(game, s.flame);
    draw(game, s.first_face);
    draw(game, s.third_face);
    draw_text(game, 450, 350, "LOADING", 7, 0);
    game.platform->flip();

    destroy_sprite_set(s.third_face_sprites);
    destroy_sprite_set(s.first_face_sprites);
    destroy_sprite_set(s.second_face_sprites);
    destroy_sprite_set(s.flame_sprites);
    destroy_sprite_set(s.portrait_sprites);

    if (s.fighter_cursor == RANDOM_SLOT) s.fighter_cursor = game_rand(game) % 3;
    set_up_match(game, s.fighter_cursor);

    release_background(game);
    s.fighter_select_loaded = 0;
}

}  // namespace

int fighter_select_tick(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    if (s.fighter_select_loaded == 0) load_screen(game);

    if (key_down(game, Key::Space)) {
        confirm(game);
        return SCREEN_STAGE_SELECT;
    }

    const bool left = key_down(game, Key::Left);
    const bool right = key_down(game, Key::Right);
    if (left && s.fighter_cursor > 0 && s.left_latch == 0) {
        s.fighter_cursor -= 1;
        s.left_latch = 1;
    }
    if (right && s.fighter_cursor < RANDOM_SLOT && s.right_latch == 0) {
        s.fighter_cursor += 1;
        s.right_latch = 1;
    }
    if (!left) s.left_latch = 0;
    if (!right) s.right_latch = 0;

    draw_background(game);
    // The cursor stays within 0 to 3; the clamp only guards the table.
    const Slot& slot = SLOTS[s.fighter_cursor < 0 ? 0 : s.fighter_cursor > 3 ? 3 : s.fighter_cursor];
    s.flame.x = slot.flame_x;
    set_animation(s.portrait, slot.portrait);
    tick_animation(s.portrait, now(game));

    draw(game, s.flame);
    draw(game, s.first_face);
    draw(game, s.second_face);
    draw(game, s.third_face);
    draw(game, s.portrait);
    tick_animation(s.flame, now(game));
    return SCREEN_FIGHTER_SELECT;
}

}  // namespace bm
