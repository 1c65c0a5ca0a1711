// Versus mode's state by name, for the script runner.
#include <string>

#include "app/game.h"
#include "app/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

bool prefixed_actor(std::string_view name, std::string_view prefix, const Actor& actor, std::string& value) {
    if (!name.starts_with(prefix)) return false;
    return actor_field(actor, name.substr(prefix.size()), value);
}

// "scenery.N.FIELD": a field of decoration N.
bool scenery_actor(const StageScenery& scenery, std::string_view name, std::string& value) {
    constexpr std::string_view prefix = "scenery.";
    if (!name.starts_with(prefix)) return false;
    std::string_view rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    int index = 0;
    for (char c : rest.substr(0, dot)) {
        if (c < '0' || c > '9' || index > 1000) return false;
        index = index * 10 + (c - '0');
    }
    if (index >= scenery.count || index >= static_cast<int>(scenery.actors.size())) return false;
    return actor_field(scenery.actors[static_cast<std::size_t>(index)], rest.substr(dot + 1), value);
}

}  // namespace

bool versus_value(const Game& game, std::string_view name, std::string& value) {
    const VersusState& v = game.versus;
    const FighterSelectState& fs = v.fighter_select;
    const StageSelectState& ss = v.stage_select;
    auto number = [&value](long long n) {
        value = std::to_string(n);
        return true;
    };
    if (name == "fighter_cursor") return number(fs.fighter_cursor);
    if (name == "fighter_select_loaded") return number(fs.fighter_select_loaded);
    if (name == "left_latch") return number(fs.left_latch);
    if (name == "right_latch") return number(fs.right_latch);
    if (name == "stage_cursor") return number(ss.stage_cursor);
    if (name == "stage_key_tick") return number(ss.stage_key_tick);
    if (name == "stage") return number(v.stage);
    if (name == "scenery.count") return number(v.scenery.count);
    if (name == "round_number") return number(v.round_number);
    if (name == "fighting") return number(v.fighting);
    if (name == "pause_tick") return number(v.pause_tick);
    if (name == "intro_pending") return number(v.intro_pending);
    if (name == "intro_count") return number(v.intro_count);
    if (name == "intro_tick") return number(v.intro_tick);
    if (name == "result_first") return number(v.result_first);
    if (name == "result_start_tick") return number(v.result_start_tick);
    if (name == "laying_tick") return number(v.laying_tick);
    if (name == "punched_tick") return number(v.punched_tick);
    if (name == "cpu_plan") return number(v.cpu_plan);
    if (name == "cpu_last_command") return number(v.cpu_last_command);
    if (name == "fighter_distance") return number(v.fighter_distance);
    if (name == "opponent_sprites.frame_w") return number(v.opponent_sprites.frame_w);
    if (name == "opponent_sprites.anim_count") return number(v.opponent_sprites.anim_count);
    if (name == "player_sprites.frame_w") return number(game.player_sprites.frame_w);
    if (name == "health_bar_sprites.frame_w") return number(v.health_bar_sprites.frame_w);
    return prefixed_actor(name, "opponent.", v.opponent, value) ||
           prefixed_actor(name, "menu_cursor.", v.menu_cursor, value) ||
           prefixed_actor(name, "pause_menu.", v.pause_menu, value) ||
           prefixed_actor(name, "health_bar.", v.health_bar, value) ||
           prefixed_actor(name, "flame.", fs.flame, value) || prefixed_actor(name, "portrait.", fs.portrait, value) ||
           prefixed_actor(name, "stage_picture.0.", ss.temple, value) ||
           prefixed_actor(name, "stage_picture.1.", ss.island, value) ||
           prefixed_actor(name, "stage_picture.2.", ss.forest, value) || scenery_actor(v.scenery, name, value);
}

}  // namespace bm
