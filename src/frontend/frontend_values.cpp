// The front end's state by name, for the script runner.
#include "game/screens.h"
#include "game/credits.h"
#include "game/game.h"
#include "game/values.h"

namespace bm {

// The tables are function statics, built once on the first call and then handed out by reference,
// so callers share one list. The inner tables come first because the last one mounts them.
const Fields<Game>& frontend_fields() {
    static const Fields<TitleState> title{
        "",
        {
            field("title_state", &TitleState::title_state),
            field("menu_item", &TitleState::menu_item),
            field("menu_tick", &TitleState::menu_tick),
            record("title_girls", &TitleState::title_girls, actor_fields()),
        }};
    // The hover groups are a set, so they go out as text made by group_letters: with groups A and
    // D set the value is "AD".
    static const Fields<OptionsState> options{
        "",
        {
            field("options_state", &OptionsState::options_state),
            field("credits_y", &OptionsState::credits_y, FloatText::Fixed),
            field("enter_latch", &OptionsState::enter_latch),
            field("up_latch", &OptionsState::up_latch),
            field("down_latch", &OptionsState::down_latch),
            // The groups' letters A to G, or "-".
            computed("credits_hover_groups",
                     [](const OptionsState& o) -> Value { return group_letters(o.hover_groups); }),
        }};
    // Each mount finds its state inside the Game it is given, so the inner tables need to know
    // only TitleState or OptionsState. title_girls_sprites is computed at this level because its
    // sprite set lives in frontend_art, beside the state and not in it.
    static const Fields<Game> fields{"",
                                     {
                                         mount([](const Game& g) { return &g.frontend.title; }, title),
                                         // 1 while the title's pair has its art loaded.
                                         computed("title_girls_sprites",
                                                  [](const Game& g) -> Value {
                                                      return set_loaded(g.frontend_art.title_girls_sprites) ? 1 : 0;
                                                  }),
                                         mount([](const Game& g) { return &g.frontend.options; }, options),
                                     }};
    return fields;
}

}  // namespace bm
