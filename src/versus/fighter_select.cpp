// The fighter-select screen: three fighters and a random slot in a row, a flame
// on the marked slot, a large portrait of it, and the select music. The screen
// loads as it is entered; its step shows the frame, the tick draws it (and on
// leaving shows the loading notice at once, then sets up the match).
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
    s.p1_confirmed = 0;
    s.p2_cursor = 0;
    s.p2_confirmed = 0;
    s.p2_left_latch = 0;
    s.p2_right_latch = 0;
    s.fighter_select_loaded = 1;
    game.platform->stop_sound();
    game.platform->play_sound("char_sel.wav");
    game.platform->play_music(SELECT_MUSIC, SELECT_PIECE_MS);
}

// The confirmed picks: a random slot becomes a fighter, and the frame is the
// loading notice over the screen.
void confirm(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    if (s.fighter_cursor == RANDOM_SLOT) s.fighter_cursor = game_rand(game) % FIGHTER_COUNT;
    if (two_players(game) && s.p2_cursor == RANDOM_SLOT) s.p2_cursor = game_rand(game) % FIGHTER_COUNT;
    show_background(game);
    show(game, s.flame);
    show(game, s.first_face);
    show(game, s.third_face);
    show_text(game, 450, 350, "LOADING", 7, TEXT_NORMAL);
}

// Shows the loading notice at once, unloads the screen and sets up the match.
void leave_for_the_match(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    game.platform->stop_sound();
    game.platform->stop_music();
    draw_view(game);
    loading_flip(game);

    destroy_sprite_set(game.versus_art.fighter_select.third_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.first_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.second_face_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.flame_sprites);
    destroy_sprite_set(game.versus_art.fighter_select.portrait_sprites);

    if (two_players(game)) {
        set_up_match(game, s.fighter_cursor, s.p2_cursor);
    } else {
        set_up_match(game, s.fighter_cursor);
    }

    release_background(game);
    s.fighter_select_loaded = 0;
}

// Each press of an arrow moves a cursor one slot, whatever its length.
void move_cursor(int& cursor, int& left_latch, int& right_latch, bool left, bool right) {
    if (left && cursor > 0 && left_latch == 0) {
        cursor -= 1;
        left_latch = 1;
    }
    if (right && cursor < RANDOM_SLOT && right_latch == 0) {
        cursor += 1;
        right_latch = 1;
    }
    if (!left) left_latch = 0;
    if (!right) right_latch = 0;
}

// The cursors stay within 0 to RANDOM_SLOT; the clamp only guards the table.
const Slot& slot_of(int cursor) { return SLOTS[cursor < 0 ? 0 : cursor > RANDOM_SLOT ? RANDOM_SLOT : cursor]; }

// A second player joins with their join key and leaves with their back key
// before they have confirmed; not in training.
void join_or_leave(Game& game) {
    VersusState& v = game.versus;
    FighterSelectState& s = v.fighter_select;
    const bool join = player_key(game, SECOND_PLAYER, Key::Return);
    const bool leave = player_key(game, SECOND_PLAYER, Key::Escape);
    if (v.training == 0 && s.p2_join_latch == 0) {
        if (v.players == 1 && join) {
            v.players = 2;
            s.p2_cursor = 0;
            s.p2_confirmed = 0;
            s.p2_left_latch = 1;  // an arrow already held moves nothing
            s.p2_right_latch = 1;
            s.p2_join_latch = 1;
        } else if (v.players == 2 && s.p2_confirmed == 0 && leave) {
            v.players = 1;
            s.p2_join_latch = 1;
        }
    }
    if (!join && !leave) s.p2_join_latch = 0;
}

// The slots' cards as the screen shows them, from a slot's x and the row's y.
constexpr int CARD_LEFT = -4;
constexpr int CARD_RIGHT = 204;
constexpr int CARD_TOP = -4;
constexpr int CARD_BOTTOM = 284;
constexpr int TAG_W = 44;
constexpr int TAG_H = 22;

// A player's tag above a card: "P1" on blue at its left, "P2" on red at its
// right, with "READY" beside it once that player has confirmed.
void show_tag(Game& game, int slot_x, int player, bool ready) {
    const int top = static_cast<int>(FACE_ROW_Y) + CARD_TOP - TAG_H - 4;
    const int left = player == FIRST_PLAYER ? slot_x + CARD_LEFT : slot_x + CARD_RIGHT - TAG_W;
    show_rect(game, Rect{left, top, left + TAG_W, top + TAG_H}, player == FIRST_PLAYER ? COLOR_BLUE : COLOR_RED,
              RECT_FILL);
    show_text(game, left + 12, top + 3, player == FIRST_PLAYER ? "P1" : "P2", 2, TEXT_NORMAL);
    if (ready) {
        const int ready_x = player == FIRST_PLAYER ? left + TAG_W + 6 : left - 64;
        show_text(game, ready_x, top + 3, "READY", 5, TEXT_HIGHLIGHTED);
    }
}

// With two players: the flame marks the first player's slot and a red frame
// the second's, each with its player's tag.
void show_player_marks(Game& game, const FighterSelectState& s) {
    const int x2 = static_cast<int>(slot_of(s.p2_cursor).x);
    const int y = static_cast<int>(FACE_ROW_Y);
    for (int i = 0; i < 4; ++i) {
        show_rect(game, Rect{x2 + CARD_LEFT - i, y + CARD_TOP - i, x2 + CARD_RIGHT + i, y + CARD_BOTTOM + i}, COLOR_RED,
                  RECT_FRAME);
    }
    show_tag(game, static_cast<int>(slot_of(s.fighter_cursor).x), FIRST_PLAYER, s.p1_confirmed != 0);
    show_tag(game, x2, SECOND_PLAYER, s.p2_confirmed != 0);
}

}  // namespace

int fighter_select_step(Game& game) {
    FighterSelectState& s = game.versus.fighter_select;
    clear_view(game);
    join_or_leave(game);
    const bool two = two_players(game);

    if (!two) {
        // One player: Space confirms at once (or the first player had already
        // confirmed when the second left).
        if (key_down(game, Key::Space) || s.p1_confirmed) {
            confirm(game);
            return SCREEN_STAGE_SELECT;
        }
    } else {
        if (key_down(game, Key::Space)) s.p1_confirmed = 1;
        if (player_key(game, SECOND_PLAYER, Key::Space)) s.p2_confirmed = 1;
        if (s.p1_confirmed && s.p2_confirmed) {
            confirm(game);
            return SCREEN_STAGE_SELECT;
        }
    }

    if (s.p1_confirmed == 0) {
        move_cursor(s.fighter_cursor, s.left_latch, s.right_latch, key_down(game, Key::Left),
                    key_down(game, Key::Right));
    }
    if (two && s.p2_confirmed == 0) {
        move_cursor(s.p2_cursor, s.p2_left_latch, s.p2_right_latch, player_key(game, SECOND_PLAYER, Key::Left),
                    player_key(game, SECOND_PLAYER, Key::Right));
    }

    show_background(game);
    const Slot& slot = slot_of(s.fighter_cursor);
    s.flame.x = slot.x;
    set_animation(s.portrait, slot.portrait);
    tick_animation(s.portrait, now(game));

    show(game, s.flame);
    show(game, s.first_face);
    show(game, s.second_face);
    show(game, s.third_face);
    show(game, s.portrait);
    if (two) show_player_marks(game, s);
    tick_animation(s.flame, now(game));
    return SCREEN_FIGHTER_SELECT;
}

int fighter_select_tick(Game& game) {
    if (game.versus.fighter_select.fighter_select_loaded == 0) load_screen(game);
    const int next = fighter_select_step(game);
    if (next == SCREEN_STAGE_SELECT) {
        leave_for_the_match(game);
    } else {
        draw_view(game);
    }
    return next;
}

}  // namespace bm
