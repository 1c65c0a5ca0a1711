// The two ways out of adventure mode: the pause menu over the level's scenery,
// and the credits roll after the third level, over forest, hotel and the team
// photo.
#include "adventure/adventure.h"
#include "game/game.h"
#include "game/credits.h"

namespace bm {

namespace {

constexpr float ROLL_START_Y = 888.0f;
// The roll stops with its top here; the team photo shows from then on.
constexpr float ROLL_STOP_Y = 100.0f;

// The next background of the roll, at most one change per tick.
void roll_background(Game& game) {
    AdventureState& a = game.adventure;
    const char* next = nullptr;
    if (a.roll_y <= 650 && a.roll_stage == 0) {
        next = "art\\forest.bmp";
    } else if (a.roll_y <= 400 && a.roll_stage == 1) {
        next = "art\\hotel.bmp";
    } else if (a.roll_y <= ROLL_STOP_Y && a.roll_stage == 2) {
        next = "art\\team.bmp";
    }
    if (!next) return;
    // Loaded before this frame is drawn.
    game.adventure_art.picture_due = next;
    a.roll_stage += 1;
    if (a.roll_stage == 3) game.adventure_art.due |= ADVENTURE_DUE_SHOW_CURSOR;
}

}  // namespace

int pause_menu_step(Game& game) {
    AdventureState& a = game.adventure;
    clear_view(game);
    show_level_scenery(game);
    show_text(game, 400, 400, "PRESS ENTER TO RESUME", 21, TEXT_HIGHLIGHTED);
    show_text(game, 385, 430, "PRESS SPACE TO EXIT TO MENU", 27, TEXT_HIGHLIGHTED);
    const bool enter = key_down(game, Key::Return);
    if (enter && a.pause_latch == 0) {
        a.pause_latch = 1;
        a.paused = 0;
    }
    if (!enter) a.pause_latch = 0;
    if (key_down(game, Key::Space)) {
        leave_adventure(game);
        return 1;
    }
    return 0;
}

int credits_roll_step(Game& game) {
    AdventureState& a = game.adventure;
    clear_view(game);
    roll_background(game);
    show_background(game);
    const CreditGroups groups =
        a.roll_y <= ROLL_STOP_Y ? credits_hover_groups(game.mouse_x, game.mouse_y) : CreditGroups{};
    show_credits(game, static_cast<int>(pixel_of(a.roll_y)), groups);

    const bool enter = key_down(game, Key::Return);
    if (enter && a.roll_latch == 0) {
        if (a.roll_y <= ROLL_STOP_Y) {
            leave_adventure(game);
            game.adventure_art.due |= ADVENTURE_DUE_HIDE_CURSOR;
            a.roll_y = ROLL_START_Y;
            a.roll_stage = 0;
            return 1;
        }
        a.roll_y = ROLL_STOP_Y;
        a.roll_latch = 1;
    }
    if (!enter) a.roll_latch = 0;
    if (a.roll_y > ROLL_STOP_Y) {
        a.roll_y -= static_cast<float>(game.current_tick - game.previous_tick) / 500.0f * 25.0f;
    }
    return 0;
}

}  // namespace bm
