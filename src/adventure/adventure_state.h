// State of adventure mode that lives across ticks, levels and adventures.
#pragma once

#include <memory>
#include <vector>

#include "sprites/actor.h"
#include "sprites/sprite_set.h"

namespace bm {

struct AdventureState {
    int level = 1;
    int lives = 7;
    int jumps = 3;
    int points = 0;
    int level_loaded = 0;
    int hero_chosen = 0;
    std::unique_ptr<SpriteSet> enemy_set_a;
    std::unique_ptr<SpriteSet> enemy_set_b;
    std::unique_ptr<SpriteSet> enemy_set_c;
    std::unique_ptr<SpriteSet> select_set_d;
    std::unique_ptr<SpriteSet> portrait_set;
    std::unique_ptr<SpriteSet> pickup_set;
    std::unique_ptr<SpriteSet> layer_set;
};

}  // namespace bm
