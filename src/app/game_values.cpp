// The shell's state by name, and with it every mode's: the table the script
// runner reads the game through.
#include "game/screens.h"
#include "game/game.h"
#include "game/values.h"

namespace bm {

const Fields<Game>& game_fields() {
    static const Fields<Game> fields = [] {
        Fields<Game> all{
            "",
            {
                field("screen", &Game::screen),
                field("current_tick", &Game::current_tick),
                field("previous_tick", &Game::previous_tick),
                field("mouse_x", &Game::mouse_x),
                field("mouse_y", &Game::mouse_y),
                field("stage_select_loaded", &Game::stage_select_loaded),
                field("match_tick", &Game::match_tick),
                field("player_character", &Game::player_character),
                // The picture's path as the game named it, or "none".
                computed("background",
                         [](const Game& g) -> Value { return g.background_surface ? g.background_name : "none"; }),
                record("player", &Game::player, actor_fields()),
                computed("player_sprites.frame_w", [](const Game& g) -> Value { return g.player_sprites.frame_w; }),
            }};
        for (const Fields<Game>* mode : {&frontend_fields(), &versus_fields(), &adventure_fields()}) {
            all.entries.insert(all.entries.end(), mode->entries.begin(), mode->entries.end());
        }
        return all;
    }();
    return fields;
}

}  // namespace bm
