// Hero select: kazo on the left, ming on the right, a flame burning behind the
// chosen one. Space loads the hero and its face for the HUD. The screen loads
// as it is entered, its step shows the frame, and the tick draws it (on Space
// the loading notice, shown at once before the hero loads).
#include <array>

#include "adventure/adventure.h"
#include "game/characters.h"
#include "game/game.h"
#include "platform/music.h"

namespace bm {

namespace {

struct SlotPlace {
    float x;
    float y;
};
// Ming's flame and face on the right, kazo's on the left; each face over its flame.
constexpr std::array<SlotPlace, 4> SLOT_PLACES{{{773, 464}, {773, 465}, {59, 465}, {59, 465}}};

constexpr SetFiles FLAME_FILES{"flame_bitmaps.txt", "flame_animation_format.txt", {}, std::nullopt};
constexpr SetFiles MING_SELECT_FACE{"ming_face_bitmaps.txt", "ming_face_animations.txt", {}, ColorKey{0, 0, 128}};
constexpr SetFiles KAZO_SELECT_FACE{"kazo_face_bitmaps.txt", "kazo_face_animations.txt", {}, ColorKey{0, 0, 128}};

// The two heroes, by choice: their art is the roster's (fighter_files), and
// their faces in the HUD.
struct HeroFiles {
    int player_character;
    SetFiles face;
};
constexpr std::array<HeroFiles, 2> HEROES{{
    {FIGHTER_KAZO, {"kazo_face_bitmaps.txt", "kazo_face_animations.txt", {}, ColorKey{255, 255, 0}}},
    {FIGHTER_MING, {"ming_face_bitmaps.txt", "ming_face_animations.txt", {}, std::nullopt}},
}};

// The four slots' sets: the hero select borrows the level's three enemy sets.
std::array<SpriteSet*, 4> slot_sets(AdventureArt& art) {
    return {&art.enemy_set_a, &art.enemy_set_b, &art.enemy_set_c, &art.select_set_d};
}

void load_select(Game& game) {
    AdventureState& a = game.adventure;
    const auto sets = slot_sets(game.adventure_art);
    for (SpriteSet* set : sets) release_set(*set);
    load_bitmap(game, "art\\adv_char_select2.bmp");
    const std::array<const SetFiles*, 4> files{&FLAME_FILES, &MING_SELECT_FACE, &FLAME_FILES, &KAZO_SELECT_FACE};
    for (std::size_t i = 0; i < sets.size(); ++i) {
        load_set(*sets[i], *files[i]);
        a.select_slots[i] = make_actor(sets[i]);
        a.select_slots[i].x = SLOT_PLACES[i].x;
        a.select_slots[i].y = SLOT_PLACES[i].y;
    }
    a.select_loaded = 1;
    game.platform->stop_sound();
    game.platform->play_sound("char_sel.wav");
    game.platform->play_music(SELECT_MUSIC, SELECT_PIECE_MS);
}

void show_select(Game& game) {
    show_background(game);
    for (const Actor& slot : game.adventure.select_slots) show(game, slot);
}

// Shows "LOADING..." at once (the frame the step showed), frees the screen's
// own art and loads the hero.
void confirm(Game& game) {
    AdventureState& a = game.adventure;
    game.platform->stop_sound();
    game.platform->stop_music();
    draw_view(game);
    loading_flip(game);

    for (SpriteSet* set : slot_sets(game.adventure_art)) destroy_sprite_set(*set);
    release_set(game.adventure_art.portrait_set);

    const HeroFiles& chosen = HEROES[a.hero_choice == 1 ? 1 : 0];
    load_set(game.player_sprites, fighter_files(chosen.player_character));
    game.player = make_actor(&game.player_sprites);
    set_animation(game.player, "stand");
    game.player.x = 0;
    game.player.y = 550;
    game.player.speed = HERO_SPEED;
    game.player_character = chosen.player_character;

    load_set(game.adventure_art.portrait_set, chosen.face);
    a.portrait = make_actor(&game.adventure_art.portrait_set);
    a.portrait.x = 1;
    a.portrait.y = 600;

    game.player.health = HERO_FULL_HEALTH;
    game.player.x = 500;

    for (SpriteSet* set : slot_sets(game.adventure_art)) release_set(*set);
    a.select_slots = {};
    release_background(game);
    a.select_loaded = 0;
    a.hero_choice = 0;
    a.hero_chosen = 1;
}

}  // namespace

bool hero_select_step(Game& game) {
    AdventureState& a = game.adventure;
    clear_view(game);

    // Only the chosen side's flame burns; the other stays on its frame.
    tick_animation(a.select_slots[a.hero_choice == 1 ? 0 : 2], now(game));
    show_select(game);

    if (key_down(game, Key::Space)) {
        // The loading notice over the screen drawn once more.
        show_select(game);
        show_text(game, 500, 500, "LOADING...", 10, TEXT_HIGHLIGHTED);
        return true;
    }
    // The first arrow held wins: with both held the choice stays what the one
    // held first made it; both going down in the same tick is Right's.
    const bool right = key_down(game, Key::Right);
    const bool left = key_down(game, Key::Left);
    if (right && (!left || !a.select_arrow_held)) {
        a.hero_choice = 1;
    } else if (left && !right) {
        a.hero_choice = 0;
    }
    a.select_arrow_held = left || right;
    return false;
}

void hero_select_tick(Game& game) {
    if (game.adventure.select_loaded == 0) load_select(game);
    if (hero_select_step(game)) {
        confirm(game);
    } else {
        draw_view(game);
    }
}

}  // namespace bm
