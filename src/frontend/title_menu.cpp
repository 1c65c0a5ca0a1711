// Screen 0: the first tick's device set-up, the two splash screens, the
// "Loading" notice and the title menu. What a screen loads (and the notice,
// shown at once) comes as it is entered; the steps show their frames.
#include <array>

#include "game/game.h"
#include "game/screens.h"

namespace bm {

namespace {

struct MenuRow {
    Rect outline;  // blue outline around the item's label (the label is in the picture)
    int girls_y;   // the sprite stands two pixels above the outline
    int screen;    // where Enter leads
};

constexpr int MENU_ITEMS = 5;
constexpr int ITEM_ADVENTURE = 0;
constexpr int ITEM_VERSUS = 1;
constexpr int ITEM_TRAINING = 2;
constexpr int ITEM_OPTIONS = 3;
constexpr int ITEM_EXIT = 4;

constexpr std::array<MenuRow, MENU_ITEMS> ROWS{{
    {{398, 312, 566, 358}, 310, SCREEN_ADVENTURE},
    {{398, 397, 566, 443}, 395, SCREEN_FIGHTER_SELECT},
    {{398, 482, 566, 528}, 480, SCREEN_FIGHTER_SELECT},
    {{398, 567, 566, 613}, 565, SCREEN_OPTIONS},
    {{398, 652, 566, 698}, 650, SCREEN_QUIT},
}};

constexpr SetFiles GIRLS{"girls_bitmaps.txt", "girls_animation_format.txt", {}, ColorKey{255, 255, 255}};
constexpr float GIRLS_X = 260.0f;

constexpr std::uint32_t SPLASH_DELAY_MS = 750;
constexpr std::uint32_t ENTER_DELAY_MS = 300;
constexpr std::uint32_t MOVE_DELAY_MS = 250;

// Unsigned difference, so a wrapped tick counter still gives the right age.
bool older_than(std::uint32_t now_tick, std::uint32_t then, std::uint32_t delay) {
    return static_cast<std::uint32_t>(now_tick - then) > delay;
}


// What a splash step shows as it is entered, before the tick's rules: a
// picture, or the loading notice, which is shown at once.
void enter_splash_step(Game& game) {
    TitleState& t = game.frontend.title;
    switch (t.menu_item) {
        case -6:
            load_bitmap(game, "art\\splash1.bmp");
            t.menu_item = -5;
            break;
        case -4:
            release_background(game);
            load_bitmap(game, "art\\splash2.bmp");
            t.menu_item = -3;
            // The jingle does not cut a sound that is still playing.
            game.platform->play_sound("brassmoth.wav");
            break;
        case -2:
            draw_background(game);
            draw_text(game, 500, 500, "Loading", 7, TEXT_NORMAL);
            // Show the notice now: the title loads later in this same tick.
            loading_flip(game);
            release_background(game);
            t.menu_item = 0;
            t.menu_tick = now(game);
            break;
        default:
            break;
    }
}

void load_title(Game& game) {
    TitleState& t = game.frontend.title;
    game.platform->stop_music();  // the title menu is quiet, whatever played before it
    load_bitmap(game, "art\\title.bmp");
    load_actor(game.frontend_art.title_girls_sprites, t.title_girls, GIRLS);
    t.title_girls.x = GIRLS_X;
    t.title_girls.y = static_cast<float>(ROWS[ITEM_ADVENTURE].girls_y);
    t.title_state = 1;
    t.menu_item = ITEM_ADVENTURE;
    t.menu_tick = now(game);
}

void release_title(Game& game) {
    release_frontend(game);
    release_background(game);
}

void play_click(Game& game) { ask_sound(game, SoundId::Select); }

// The splash screens' rules for one tick, into the frame view.
void splash_step(Game& game) {
    TitleState& t = game.frontend.title;
    clear_view(game);
    if (key_down(game, Key::Return) && older_than(now(game), t.menu_tick, SPLASH_DELAY_MS)) {
        ++t.menu_item;
        t.menu_tick = now(game);
    }
    show_background(game);
}

// The title menu's rules for one tick, into the frame view: the screen Enter
// leads to (title_tick frees the menu's art once the frame is drawn).
int title_menu_step(Game& game) {
    TitleState& t = game.frontend.title;
    clear_view(game);
    show_background(game);
    // menu_item only ever holds 0..4 here.
    const MenuRow& row = ROWS[static_cast<std::size_t>(t.menu_item)];
    t.title_girls.y = static_cast<float>(row.girls_y);
    show_rect(game, row.outline, COLOR_BLUE, RECT_FRAME);
    tick_animation(t.title_girls, now(game));
    show(game, t.title_girls);

    if (key_down(game, Key::Return) && older_than(now(game), t.menu_tick, ENTER_DELAY_MS)) {
        switch (t.menu_item) {
            case ITEM_VERSUS:
                game.versus.training = 0;
                break;
            case ITEM_TRAINING:
                game.versus.training = 1;
                break;
            default:
                break;
        }
        // Leaving for a mode loads the title afresh when screen 0 comes back;
        // leaving the program does not need it.
        if (t.menu_item != ITEM_EXIT) t.title_state = 0;
        return row.screen;
    }

    // Each accepted step sets menu_tick, so the later tests of this tick see no
    // time passed: one row per tick at most, and no wrap right after a step.
    if (key_down(game, Key::Up) && t.menu_item > 0 && older_than(now(game), t.menu_tick, MOVE_DELAY_MS)) {
        --t.menu_item;
        t.menu_tick = now(game);
        play_click(game);
    }
    if (key_down(game, Key::Down) && t.menu_item < MENU_ITEMS - 1 &&
        older_than(now(game), t.menu_tick, MOVE_DELAY_MS)) {
        ++t.menu_item;
        t.menu_tick = now(game);
        play_click(game);
    }
    // Wrapping round is silent.
    if (key_down(game, Key::Up) && t.menu_item == 0 && older_than(now(game), t.menu_tick, MOVE_DELAY_MS)) {
        t.menu_item = MENU_ITEMS - 1;
        t.menu_tick = now(game);
    }
    if (key_down(game, Key::Down) && t.menu_item == MENU_ITEMS - 1 &&
        older_than(now(game), t.menu_tick, MOVE_DELAY_MS)) {
        t.menu_item = 0;
        t.menu_tick = now(game);
    }
    return SCREEN_TITLE;
}

}  // namespace

void set_up_devices(Game& game) {
    Platform& platform = *game.platform;
    platform.init_sound();
    platform.init_display();
    platform.init_clipper();
    game_srand(game, static_cast<std::uint32_t>(calendar_now(game)));
    game.frontend.title.title_state = 0;
    platform.show_cursor(false);
}

void release_frontend(Game& game) {
    TitleState& t = game.frontend.title;
    destroy_sprite_set(game.frontend_art.title_girls_sprites);  // an empty set: nothing happens
    t.title_girls.sprites = nullptr;
}

int title_step(Game& game) {
    if (game.frontend.title.menu_item < 0) {
        splash_step(game);
        return SCREEN_TITLE;
    }
    return title_menu_step(game);
}

int title_tick(Game& game) {
    TitleState& t = game.frontend.title;

    if (t.title_state == -1) set_up_devices(game);

    enter_splash_step(game);
    if (t.menu_item >= 0 && t.title_state == 0) load_title(game);
    const int menu_item = t.menu_item;
    const int next = title_step(game);
    draw_view(game);
    if (next != SCREEN_TITLE) {
        // The menu's art goes once its last frame is drawn.
        release_title(game);
        if (menu_item == ITEM_OPTIONS) load_bitmap(game, "art\\options.bmp");
    }
    return next;
}

}  // namespace bm
