// Screen 5: the options menu with its controls page and credits page.
#include <array>
#include <string_view>

#include "game/game.h"
#include "game/screens.h"
#include "game/credits.h"

namespace bm {

namespace {

constexpr int ITEM_CONTROLS = 0;
constexpr int ITEM_CREDITS = 1;
constexpr int ITEM_DONE = 2;
constexpr int PAGE_CREDITS = 4;
constexpr int PAGE_CONTROLS = 5;

struct MenuEntry {
    std::string_view text;
    int y;
};
constexpr int MENU_X = 400;
constexpr std::array<MenuEntry, 3> MENU{{{"Controls", 200}, {"Credits", 400}, {"Done", 600}}};

constexpr float CREDITS_END_Y = 100.0f;

void draw_menu(Game& game, int selected) {
    for (int i = 0; i < static_cast<int>(MENU.size()); ++i) {
        const MenuEntry& entry = MENU[static_cast<std::size_t>(i)];
        // The selected item stands out in black on white; the others are green on black.
        draw_text(game, MENU_X, entry.y, entry.text, static_cast<int>(entry.text.size()), i == selected ? TEXT_NORMAL : TEXT_HIGHLIGHTED);
    }
}

void back_to_menu(Game& game) {
    load_bitmap(game, "art//options.bmp");
    game.frontend.options.options_state = ITEM_CONTROLS;
}

}  // namespace

int options_tick(Game& game) {
    OptionsState& o = game.frontend.options;
    draw_background(game);
    if (o.options_state >= ITEM_CONTROLS && o.options_state <= ITEM_DONE) draw_menu(game, o.options_state);

    if (key_down(game, Key::Return) && o.enter_latch == 0) {
        o.enter_latch = 1;
        if (o.options_state != PAGE_CREDITS) release_background(game);
        switch (o.options_state) {
            case ITEM_CONTROLS:
                load_bitmap(game, "art//controls.bmp");
                o.options_state = PAGE_CONTROLS;
                break;
            case ITEM_CREDITS:
                load_bitmap(game, "art//team.bmp");
                o.options_state = PAGE_CREDITS;
                game.platform->show_cursor(true);
                break;
            case ITEM_DONE:
                o.credits_y = CREDITS_START_Y;
                return SCREEN_TITLE;
            case PAGE_CREDITS:
                if (o.credits_y > CREDITS_END_Y) {
                    o.credits_y = CREDITS_END_Y;  // the first Enter shows the whole list
                } else {
                    release_background(game);
                    back_to_menu(game);
                    o.credits_y = CREDITS_START_Y;
                    game.platform->show_cursor(false);
                }
                break;
            case PAGE_CONTROLS:
                back_to_menu(game);
                break;
            default:
                break;
        }
    }

    if (o.options_state == PAGE_CREDITS) {
        // The pointer is looked at on every tick, also while the list still moves.
        o.hover_groups = credits_hover_groups(game.mouse_x, game.mouse_y);
        draw_credits(game, static_cast<int>(o.credits_y), o.hover_groups);
        if (o.credits_y > CREDITS_END_Y) {
            // 50 pixels per second with the frame clock.
            const float elapsed_ms = static_cast<float>(game.current_tick - game.previous_tick);
            o.credits_y -= elapsed_ms / 500.0f * 25.0f;
        }
    } else if (key_down(game, Key::Down) && o.options_state < ITEM_DONE && o.down_latch == 0) {
        ++o.options_state;
        o.down_latch = 1;
    } else if (key_down(game, Key::Up) && (o.options_state == ITEM_CREDITS || o.options_state == ITEM_DONE) && o.up_latch == 0) {
        --o.options_state;
        o.up_latch = 1;
    }

    if (!key_down(game, Key::Return)) o.enter_latch = 0;
    if (!key_down(game, Key::Up)) o.up_latch = 0;
    if (!key_down(game, Key::Down)) o.down_latch = 0;
    return SCREEN_OPTIONS;
}

}  // namespace bm
