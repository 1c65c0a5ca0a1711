// Adventure mode. Until its levels are built, screen 4 is a stand-in that keeps
// its screen (a blank frame) until Escape; the teardown already releases
// everything adventure mode can hold.
#include <charconv>

#include "app/game.h"
#include "app/screens.h"

namespace bm {

int level_tick(Game&, int) { return SCREEN_ADVENTURE; }

namespace {
void release_set(std::unique_ptr<SpriteSet>& set) {
    if (set) {
        destroy_sprite_set(*set);
        set.reset();
    }
}
}  // namespace

void adventure_teardown(Game& game) {
    AdventureState& a = game.adventure;
    release_set(a.enemy_set_a);
    release_set(a.enemy_set_b);
    release_set(a.enemy_set_c);
    release_set(a.select_set_d);
    release_set(a.portrait_set);
    release_set(a.pickup_set);
    release_set(a.layer_set);
    release_background(game);
}

bool adventure_value(const Game& game, std::string_view name, std::string& value) {
    const AdventureState& a = game.adventure;
    const int* field = nullptr;
    if (name == "level") field = &a.level;
    else if (name == "lives") field = &a.lives;
    else if (name == "jumps") field = &a.jumps;
    else if (name == "points") field = &a.points;
    else if (name == "level_loaded") field = &a.level_loaded;
    else if (name == "hero_chosen") field = &a.hero_chosen;
    if (!field) return false;
    value = std::to_string(*field);
    return true;
}

}  // namespace bm
