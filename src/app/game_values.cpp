// The shell's state by name, and with it every mode's: the table the script
// runner reads the game through.
#include "game/screens.h"
#include "game/game.h"
#include "game/values.h"

namespace bm {

namespace {

// NAME.anim (or a mounted actor's bare anim): read NAME.anim_index and
// NAME.sprites and look the name up in the game's sets.
std::optional<Value> actor_animation_name(const Game& game, std::string_view name) {
    constexpr std::string_view ANIM = "anim";
    if (!name.ends_with(ANIM)) return std::nullopt;
    const std::string_view prefix = name.substr(0, name.size() - ANIM.size());
    if (!prefix.empty() && prefix.back() != '.') return std::nullopt;
    const std::optional<Value> index = find_value(game_fields(), game, std::string(prefix) + "anim_index");
    const std::optional<Value> set = find_value(game_fields(), game, std::string(prefix) + "sprites");
    if (!index || !set || !std::holds_alternative<int>(*index) || !std::holds_alternative<int>(*set)) {
        return std::nullopt;
    }
    Actor actor;
    actor.anim = std::get<int>(*index);
    actor.sprites = static_cast<SetId>(std::get<int>(*set));
    return std::string(current_animation_name(game.sets, actor));
}

}  // namespace

const Fields<Game>& game_fields() {
    static const Fields<Game> fields = [] {
        Fields<Game> all{
            "",
            {
                // Any actor's "anim": the name its set gives its animation number.
                Field<Game>{[](const Game& g, std::string_view name) -> std::optional<Value> {
                                return actor_animation_name(g, name);
                            },
                            [](const std::string&, NameList&) {}},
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
