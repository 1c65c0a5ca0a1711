// The fighter-select screen: three fighters and a random slot in a row, a flame
// on the marked slot, a large portrait of it, and the select music.
#include "game/game.h"
#include "game/screens.h"
#include "versus/versus.h"
#include "platform/music.h"

namespace bm {

namespace {

struct Slot {
    float x;  // the face's x; the flame stands there while the slot is marked
    std::string_view portrait;
};
// The three fighters' slots, then the random choice.
constexpr int RANDOM_SLOT = FIGHTER_COUNT;
constexpr Slot SLOTS[RANDOM_SLOT + 1] = {
    {59, "mingface"},
    {297, "kazoface"},
    {535, "bobface"},
    {773, "question"},  // random
};
constexpr float FACE_ROW_Y = 465;

constexpr SetFiles FLAME{"flame_bitmaps.txt", "flame_animation_format.txt"};
constexpr SetFiles FIRST_FACE{"ming_face_bitmaps.txt", "ming_face_animations.txt", {}, ColorKey{0, 0, 128}};
constexpr SetFiles SECOND_FACE{"kazo_face_bitmaps.txt", "kazo_face_animations.txt", {}, ColorKey{0, 0, 128}};
constexpr SetFiles THIRD_FACE{"metal_face_bitmaps.txt", "metal_face_animations.txt", {}, ColorKey{255, 255, 255}};
constexpr SetFiles PORTRAIT{"portrait_bitmaps.txt", "portrait_animation_format.txt", {}, ColorKey{123, 123, 123}};

void place(Actor& actor, float x, float y) {
    actor.x = x;
    actor.y = y;
}

void load_screen(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    load_bitmap(game, "art\\char_select.bmp");
    load_actor(game.versus_art.fighter_select.flame_sprites, s.flame, FLAME);
    load_actor(game.versus_art.fighter_select.first_face_sprites, s.first_face, FIRST_FACE);
    load_actor(game.versus_art.fighter_select.second_face_sprites, s.second_face, SECOND_FACE);
    load_actor(game.versus_art.fighter_select.third_face_sprites, s.third_face, THIRD_FACE);
    load_actor(game.versus_art.fighter_select.portrait_sprites, s.portrait, PORTRAIT);
    place(s.flame, SLOTS[0].x, FACE_ROW_Y);
    place(s.first_face, SLOTS[0].x, FACE_ROW_Y);
    place(s.second_face, SLOTS[1].x, FACE_ROW_Y);
    place(s.third_face, SLOTS[2].x, FACE_ROW_Y);
    place(s.portrait, 50, 73);
    s.fighter_cursor = 0;
    s.fighter_select_loaded = 1;
    game.platform->stop_sound();
    game.platform->play_sound("char_sel.wav");
    game.platform->play_music(SELECT_MUSIC, SELECT_PIECE_MS);
}

// Shows "LOADING" at once, unloads the screen and sets up the match.
void confirm(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    game.platform->stop_sound();
    game.platform->stop_music();

    draw_background(game);
    draw(game, s.flame);
    draw(game, s.first_face);
    draw(game, s.third_face);
    draw_text(game, 450, 350, "LOADING", 7, TEXT_NORMAL);
    loading_flip(game);

    destroy_sprite_set(game.versus_art.fighter_select.third_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.first_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.second_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.flame_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.portrait_sprites);

    if (s.fighter_cursor == RANDOM_SLOT) s.fighter_cursor = game_rand(game) % FIGHTER_COUNT;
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
    // The cursor stays within 0 to RANDOM_SLOT; the clamp only guards the table.
    const Slot& slot =
        SLOTS[s.fighter_cursor < 0 ? 0 : s.fighter_cursor > RANDOM_SLOT ? RANDOM_SLOT : s.fighter_cursor];
    s.flame.x = slot.x;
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
