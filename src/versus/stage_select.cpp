// The stage-select screen: temple, island and forest side by side, the one under
// the cursor highlighted; Enter loads that stage and starts the round. The
// screen's art loads as it is entered; its step shows the frame and draws nothing.
#include "game/game.h"
#include "game/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr std::uint32_t STAGE_KEY_DELAY_MS = 250;

constexpr SetFiles TEMPLE{"angkor_select_bitmaps.txt", "angkor_select_animation_format.txt"};
constexpr SetFiles ISLAND{"island_select_bitmaps.txt", "island_select_animation_format.txt"};
constexpr SetFiles FOREST{"forest_select_bitmaps.txt", "forest_select_animation_format.txt"};

void load_picture(Game& game, SpriteSet& set, Actor& actor, const SetFiles& files, float x) {
    load_actor(game.sets, set, actor, files);
    actor.x = x;
    actor.y = 385;
}

}  // namespace

int stage_select_step(Game& game, int* loaded) {
    VersusState& v = game.versus;
    StageSelectState& s = v.stage_select;
    clear_view(game);
    show_background(game);
    Actor* pictures[STAGE_COUNT] = {&s.temple, &s.island, &s.forest};
    for (Actor* picture : pictures) set_animation(game.sets, *picture, "not_selected");
    // The highlighted picture switches animation twice a tick, so its "selected"
    // animation starts over on every tick.
    if (s.stage_cursor >= 0 && s.stage_cursor < STAGE_COUNT) set_animation(game.sets, *pictures[s.stage_cursor], "selected");
    for (Actor* picture : pictures) {
        tick_animation(game.sets, *picture, now(game));
        show(game, *picture);
    }

    if (key_down(game, Key::Return)) {
        // The screen's art goes and the stage loads once this frame is drawn.
        v.stage = s.stage_cursor;
        *loaded = 0;
        s.stage_cursor = 0;
        s.stage_key_tick = 0;
        return SCREEN_FIGHT;
    }

    const std::uint32_t t = now(game);
    if (key_down(game, Key::Left) && s.stage_cursor > 0 && t - s.stage_key_tick > STAGE_KEY_DELAY_MS) {
        s.stage_cursor -= 1;
        s.stage_key_tick = t;
    }
    if (key_down(game, Key::Right) && s.stage_cursor < STAGE_COUNT - 1 &&
        now(game) - s.stage_key_tick > STAGE_KEY_DELAY_MS) {
        s.stage_cursor += 1;
        s.stage_key_tick = now(game);
    }
    return SCREEN_STAGE_SELECT;
}

int stage_select_tick(Game& game, int* loaded) {
    StageSelectState& s = game.versus.stage_select;
    if (*loaded == 0) {
        load_bitmap(game, "art\\level_select.bmp");
        load_picture(game, game.versus_art.stage_select.temple_sprites, s.temple, TEMPLE, 25);
        load_picture(game, game.versus_art.stage_select.island_sprites, s.island, ISLAND, 305);
        load_picture(game, game.versus_art.stage_select.forest_sprites, s.forest, FOREST, 585);
        *loaded = 1;
    }
    const int next = stage_select_step(game, loaded);
    draw_view(game);
    if (next == SCREEN_FIGHT) {
        destroy_sprite_set(game.versus_art.stage_select.temple_sprites);
        destroy_sprite_set(game.versus_art.stage_select.island_sprites);
        destroy_sprite_set(game.versus_art.stage_select.forest_sprites);
        release_background(game);
        load_scenery(game);
        load_fight_banners(game);
    }
    return next;
}

}  // namespace bm
