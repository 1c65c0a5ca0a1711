// The enemies of a wave and the bosses: they turn toward the hero, attack when
// level with it and close, take a random decision every second (sooner when
// the hero is out of reach), walk and keep apart, move up and down the floor
// band, reel when punched, fly and lie when knocked down, and leave play beaten.
#include <cstdlib>

#include "adventure/adventure.h"
#include "game/game.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

long long distance(float a, float b) { return std::llabs(pixel_of(a) - pixel_of(b)); }

// Moves off up or down at random.
int up_or_down(Game& game) { return game_rand(game) % T.up_or_down_range > T.move_up_above ? ENEMY_MOVE_UP : ENEMY_MOVE_DOWN; }

void stand_still(Actor& e) {
    e.dir_x = 0;
    e.dir_y = 0;
}

// The first other enemy (another uid, not yet paired this tick) this walking
// enemy touches; -1 when there is none.
int touching_walker(Game& game, int index, bool active_only) {
    AdventureState& a = game.adventure;
    const Enemy& e = a.enemies[static_cast<std::size_t>(index)];
    for (int j = 0; j < a.enemy_count && j < static_cast<int>(a.enemies.size()); ++j) {
        const Enemy& other = a.enemies[static_cast<std::size_t>(j)];
        if (other.uid == e.uid || other.pair_mark != 0) continue;
        if (active_only && other.active == 0) continue;
        if (hit_test_actors(game, e, other.actor)) return j;
    }
    return -1;
}

bool crowded(const AdventureState& a, const Enemy& e) {
    for (int j = 0; j < a.enemy_count && j < static_cast<int>(a.enemies.size()); ++j) {
        const long long d = distance(a.enemies[static_cast<std::size_t>(j)].actor.x, e.actor.x);
        if (d > T.crowd_min && d < T.crowd_max) return true;
    }
    return false;
}

}  // namespace

float hero_reference_line(const Game& game) {
    const Actor& hero = game.player;
    if (hero.state == HERO_JUMP || hero.state == HERO_JUMP_KICK) {
        return landing_line(hero) + static_cast<float>(game.player_sprites.hits.feet_line());
    }
    return hero.y;
}

void update_enemy(Game& game, int index) {
    AdventureState& a = game.adventure;
    // While the game is over nothing fights any more.
    if (game.player.state < HERO_KNOCKED_DOWN && a.lives >= 0) resolve_blows(game, index);
    if (a.lives < 0) return;
    if (enemy_ai(game, index) == 1) {
        Enemy& e = a.enemies[static_cast<std::size_t>(index)];
        if (e.active) {
            move(e.actor, game.current_tick, game.previous_tick);
            hold_on_screen(e.actor);  // by its facing: a left-facing body is drawn mirrored
            tick_animation(e.actor, now(game));
        }
    }
}

int enemy_ai(Game& game, int index) {
    AdventureState& a = game.adventure;
    Enemy& enemy = a.enemies[static_cast<std::size_t>(index)];
    Actor& e = enemy.actor;
    const Actor& hero = game.player;
    const SpriteSet& hero_set = game.player_sprites;
    const int frame_w = e.sprites ? e.sprites->frame_w : 0;
    const int frame_h = e.sprites ? e.sprites->frame_h : 0;
    const HitRecord no_hits{};
    const HitRecord& hits = e.sprites ? e.sprites->hits : no_hits;
    const std::uint32_t t = now(game);
    const float ref = hero_reference_line(game);

    // 1. Turn toward the hero once it is well over to the other side.
    if (e.state < ENEMY_KNOCKED_DOWN) {
        if (hero.x + T.turn_distance < e.x && e.facing == FACING_RIGHT) {
            set_facing(e, FACING_LEFT);
        } else if (hero.x - T.turn_distance > e.x && e.facing != FACING_RIGHT) {
            set_facing(e, FACING_RIGHT);
        }
    }

    // 2. The gap between the two fronts, as the hero faces.
    float hero_front = 0;
    float enemy_front = 0;
    if (hero.facing == FACING_LEFT) {
        hero_front = hero.x + static_cast<float>(hero_set.frame_w - hero_set.hits.body_right());
        enemy_front = e.x + static_cast<float>(hits.body_right());
    } else {
        hero_front = hero.x + static_cast<float>(hero_set.hits.body_right());
        enemy_front = e.x + static_cast<float>(frame_w - hits.body_right());
    }
    const long long gap = distance(hero_front, enemy_front);
    const bool level_with_hero = e.y > ref - T.height_window && e.y < ref + T.height_window;

    // 3. Attack start. A beaten enemy lying on the ground stays down.
    const bool beaten_down = enemy.hp <= 0 && e.state == ENEMY_KNOCKED_DOWN;
    if (level_with_hero && enemy.attack_started == 0 && !beaten_down) {
        bool start = false;
        if (throws_hero(game, enemy)) {
            start = distance(e.x, hero.x) <= T.ranged_reach && hero.state != HERO_KNOCKED_DOWN &&
                    hero.state != HERO_LYING;
        } else {
            start = distance(e.x, hero.x) <= T.reach;
        }
        if (start) {
            set_state(e, ENEMY_ATTACK);
            enemy.attack_started = 1;
            enemy.decide_tick = t;
            enemy.attack_tick = static_cast<int>(t);
        }
    }

    // 4. A new decision every second, or a quarter second after a far one.
    if (t - enemy.decide_tick >= T.decision_ms && e.state < ENEMY_PUNCHED) {
        if (level_with_hero && gap <= T.close_gap) {
            const int r = game_rand(game) % T.close_choice_range;
            const bool hero_right = e.x < hero.x;
            if (r < T.close_walk_toward_below) {
                set_state(e, hero_right ? ENEMY_WALK_RIGHT : ENEMY_WALK_LEFT);
            } else if (r < T.close_walk_away_below) {
                set_state(e, hero_right ? ENEMY_WALK_LEFT : ENEMY_WALK_RIGHT);
            } else if (r < T.close_move_up_below) {
                set_state(e, ENEMY_MOVE_UP);
            } else {
                set_state(e, ENEMY_MOVE_DOWN);
            }
            enemy.decide_tick = t;
        } else {
            const int r = game_rand(game) % T.far_choice_range;
            if (r < T.far_move_down_below) {
                set_state(e, ENEMY_MOVE_DOWN);
            } else if (r < T.far_move_up_below) {
                set_state(e, ENEMY_MOVE_UP);
            } else {
                set_state(e, e.facing == FACING_LEFT ? ENEMY_WALK_LEFT : ENEMY_WALK_RIGHT);
            }
            enemy.decide_tick = t - T.quick_decision_ms;
        }
        enemy.attack_started = 0;
    }

    // 5. A punched enemy recovers a while after the last touch.
    if (e.state == ENEMY_PUNCHED) {
        if (enemy.react_tick == 0) {
            enemy.react_tick = t;
        } else if (t - enemy.react_tick >= T.punched_ms) {
            enemy.react_tick = 0;
            set_state(e, up_or_down(game));
        }
    }

    // 6. What the state does.
    switch (e.state) {
        case ENEMY_WALK_RIGHT:
            if (e.x > SCREEN_WIDTH) {
                e.dir_x = -1;
                e.dir_y = 0;
                set_state(e, ENEMY_WALK_LEFT);
            } else if (touching_walker(game, index, true) >= 0) {
                set_state(e, ENEMY_WALK_LEFT);
                set_animation(e, "walk");
                e.dir_x = -1;
                e.dir_y = 0;
            } else {
                e.dir_x = 1;
                e.dir_y = 0;
                set_animation(e, "walk");
            }
            break;
        case ENEMY_WALK_LEFT:
            if (e.x < T.left_turn_back) {
                e.dir_x = 1;
                e.dir_y = 0;
                set_state(e, ENEMY_WALK_RIGHT);
            } else if (const int j = touching_walker(game, index, false); j >= 0) {
                // Records out of play count too: a walker may turn where a beaten enemy lay.
                set_state(e, ENEMY_WALK_RIGHT);
                set_animation(e, "walk");
                e.dir_x = 1;
                e.dir_y = 0;
                enemy.pair_mark = 1;
                a.enemies[static_cast<std::size_t>(j)].pair_mark = 1;
            } else {
                e.dir_x = -1;
                e.dir_y = 0;
                set_animation(e, "walk");
            }
            break;
        case ENEMY_MOVE_UP:
            if (static_cast<float>(a.ground_y) >= e.y + static_cast<float>(hits.feet_line())) {
                stand_still(e);
                set_state(e, ENEMY_STAND);
                set_animation(e, "stand");
            } else {
                e.dir_y = -1;
                set_animation(e, "walk");
            }
            break;
        case ENEMY_MOVE_DOWN:
            if (static_cast<float>(SCREEN_HEIGHT - frame_h) > e.y) {
                e.dir_y = 1;
                set_animation(e, "walk");
            } else {
                stand_still(e);
                set_state(e, ENEMY_STAND);
                set_animation(e, "stand");
            }
            break;
        case ENEMY_ATTACK: {
            stand_still(e);
            if (crowded(a, enemy)) set_state(e, ENEMY_STAND);
            if (enemy.attack_tick == 0) {
                enemy.attack_tick = static_cast<int>(t);
            } else if (static_cast<std::int32_t>(t - static_cast<std::uint32_t>(enemy.attack_tick)) > enemy.windup_ms) {
                set_animation(e, "l_punch");
            } else {
                set_animation(e, "stand");
            }
            break;
        }
        case ENEMY_PUNCHED:
            stand_still(e);
            set_animation(e, "punched");
            break;
        case ENEMY_KNOCKED_DOWN: {
            const auto down_for = static_cast<std::int32_t>(t - static_cast<std::uint32_t>(enemy.down_tick));
            set_animation(e, "advfall");
            if (e.y <= enemy.land_y) {
                if (t - enemy.react_tick >= 1) {  // at least a millisecond since the blow
                    // The order of the operations stays as it is: it rounds unlike the hero's.
                    e.dir_y += static_cast<float>(game.current_tick - game.previous_tick) / 1000.0f * T.fall_gravity;
                }
            } else {
                stand_still(e);
            }
            if (enemy.down_tick == 0) {
                enemy.down_tick = static_cast<int>(t);
            } else if (down_for > T.knocked_down_ms) {
                stand_still(e);
                if (enemy.hp > 0) {
                    set_state(e, up_or_down(game));
                    enemy.down_tick = 0;
                } else {
                    enemy.active = 0;
                    if (a.hud_target == index) a.hud_target = NO_TARGET;
                    return 0;
                }
            }
            break;
        }
        case ENEMY_STAND:
            set_animation(e, "stand");
            stand_still(e);
            break;
        default:
            stand_still(e);
            set_state(e, ENEMY_STAND);
            set_animation(e, "stand");
            break;
    }

    // 7. Feet well above the floor band drop back to it.
    if (static_cast<float>(a.ground_y - T.floor_drop) > e.y + static_cast<float>(hits.feet_line())) {
        e.y = static_cast<float>(a.ground_y - frame_h);
    }

    // 8.
    if (e.state != ENEMY_ATTACK) enemy.attack_tick = 0;
    return 1;
}

}  // namespace bm
