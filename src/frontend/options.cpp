// Screen 5: the options menu with its controls page and credits page. The
// step shows the frame; the tick draws it and then changes the picture.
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

void show_menu(Game& game, int selected) {
    for (int i = 0; i < static_cast<int>(MENU.size()); ++i) {
        const MenuEntry& entry = MENU[static_cast<std::size_t>(i)];
        // The selected item stands out in black on white; the others are green on black.
        show_text(game, MENU_X, entry.y, entry.text, static_cast<int>(entry.text.size()), i == selected ? TEXT_NORMAL : TEXT_HIGHLIGHTED);
    }
}

// The picture behind a state of the screen: the menu's, the credits page's or the controls page's.
std::string_view picture_of(int options_state) {
    if (options_state == PAGE_CREDITS) return "art//team.bmp";
    if (options_state == PAGE_CONTROLS) return "art//controls.bmp";
    return "art//options.bmp";
}

}  // namespace

// The options' rules for one tick, into the frame view: the page a press
// leads to shows its picture from the next frame on (options_tick loads it).
int options_step(Game& game) {
    OptionsState& o = game.frontend.options;
    clear_view(game);
    show_background(game);
    if (o.options_state >= ITEM_CONTROLS && o.options_state <= ITEM_DONE) show_menu(game, o.options_state);

    if (key_down(game, Key::Return) && o.enter_latch == 0) {
        o.enter_latch = 1;
        switch (o.options_state) {
            case ITEM_CONTROLS:
                o.options_state = PAGE_CONTROLS;
                break;
            case ITEM_CREDITS:
                o.options_state = PAGE_CREDITS;
                break;
            case ITEM_DONE:
                o.credits_y = CREDITS_START_Y;
                return SCREEN_TITLE;
            case PAGE_CREDITS:
                if (o.credits_y > CREDITS_END_Y) {
                    o.credits_y = CREDITS_END_Y;  // the first Enter shows the whole list
                } else {
                    o.options_state = ITEM_CONTROLS;
                    o.credits_y = CREDITS_START_Y;
                }
                break;
            case PAGE_CONTROLS:
                o.options_state = ITEM_CONTROLS;
                break;
            default:
                break;
        }
    }

    if (o.options_state == PAGE_CREDITS) {
        // The pointer is looked at on every tick, also while the list still moves.
        o.hover_groups = credits_hover_groups(game.mouse_x, game.mouse_y);
        show_credits(game, static_cast<int>(o.credits_y), o.hover_groups);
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

int options_tick(Game& game) {
    const OptionsState& o = game.frontend.options;
    const int before = o.options_state;
    const int next = options_step(game);
    draw_view(game);
    // Once the frame is drawn: the picture of the page the step went to, the
    // pointer on the credits page, and no picture on the way back to the title.
    if (next == SCREEN_TITLE) {
        release_background(game);
    } else if (picture_of(o.options_state) != picture_of(before)) {
        release_background(game);
        load_bitmap(game, picture_of(o.options_state));
    }
    if (before != PAGE_CREDITS && o.options_state == PAGE_CREDITS) game.platform->show_cursor(true);
    if (before == PAGE_CREDITS && o.options_state != PAGE_CREDITS) game.platform->show_cursor(false);
    return next;
}

}  // namespace bm
