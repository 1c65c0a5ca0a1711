// Adventure mode's state by name, for the script runner.
//
// A new value is one line in the table below (game/values.h has every kind):
//   field("enemy_count", &AdventureState::enemy_count),    int, uint32, int8, uint8, bool, float, string, char array
//   computed("hud_target", [](const AdventureState& a) -> Value {
//       return a.hud_target == NO_TARGET ? Value(std::string("none")) : Value(a.hud_target); }),
//   record("far_layer", &AdventureState::far_layer, actor_fields()),      far_layer.x, far_layer.anim, ...
//   record("scroll_rect", &AdventureState::scroll_rect, rect_fields()),   scroll_rect.left, ...
//   list("select_slots", [](const AdventureState& a, std::size_t i) { return element(a.select_slots, i); },
//        actor_fields(), Index::Brackets),                                select_slots[0].x, ...
// A record of the mode's own gets a table beside this one, with the word that
// stands for its fields in the name list:
//   const Fields<Enemy>& enemy_fields() {
//       static const Fields<Enemy> fields{"ENEMY", {field("hp", &Enemy::hp), field("name", &Enemy::name),
//                                                   record("actor", &Enemy::actor, actor_fields())}};
//       return fields;
//   }
// and is reached as a row, only its first enemy_count elements, or as one record
// that may be absent (null reads as unknown):
//   list("enemies", [](const AdventureState& a, std::size_t i) { return element(a.enemies, i, a.enemy_count); },
//        enemy_fields(), Index::Brackets),                                enemies[0].hp, enemies[0].actor.x
//   record("health_pickup", [](const AdventureState& a) { return a.health_pickup ? &*a.health_pickup : nullptr; },
//          enemy_fields()),                                               health_pickup.active, ...
// Every name goes into README.md's table as well (make test checks).
#include "app/screens.h"
#include "game/game.h"
#include "game/values.h"

namespace bm {

const Fields<Game>& adventure_fields() {
    static const Fields<AdventureState> state{
        "",
        {
            field("level", &AdventureState::level),
            field("lives", &AdventureState::lives),
            field("jumps", &AdventureState::jumps),
            field("points", &AdventureState::points),
            field("level_loaded", &AdventureState::level_loaded),
            field("hero_chosen", &AdventureState::hero_chosen),
        }};
    static const Fields<Game> fields{"", {mount(&Game::adventure, state)}};
    return fields;
}

}  // namespace bm
