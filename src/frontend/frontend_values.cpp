// The front end's screen state by name, for the script runner.
#include <charconv>
#include <string>

#include "app/game.h"
#include "app/screens.h"
#include "frontend/credits.h"

namespace bm {

namespace {

std::string float_text(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool frontend_value(const Game& game, std::string_view name, std::string& value) {
    const TitleState& t = game.frontend.title;
    const OptionsState& o = game.frontend.options;
    if (name == "title_state") value = std::to_string(t.title_state);
    else if (name == "menu_item") value = std::to_string(t.menu_item);
    else if (name == "menu_tick") value = std::to_string(t.menu_tick);
    else if (name == "training") value = std::to_string(game.versus.training);
    else if (name == "title_girls_sprites") value = set_loaded(t.title_girls_sprites) ? "1" : "0";
    else if (name == "options_state") value = std::to_string(o.options_state);
    else if (name == "credits_y") value = float_text(o.credits_y);
    else if (name == "enter_latch") value = std::to_string(o.enter_latch);
    else if (name == "up_latch") value = std::to_string(o.up_latch);
    else if (name == "down_latch") value = std::to_string(o.down_latch);
    else if (name == "credits_hover_groups") value = group_letters(o.hover_groups);
    else if (name.starts_with("title_girls.")) return actor_field(t.title_girls, name.substr(12), value);
    else return false;
    return true;
}

}  // namespace bm
