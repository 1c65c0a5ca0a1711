// The adventure hero: walking in four directions, attacks chosen by the
// combination count, jumps with their refill, the super move, the pause key;
// the fall under gravity, the time on the ground and the loss of a life.
#include "adventure/adventure.h"
#include "game/characters.h"
#include "game/game.h"

namespace bm {

namespace {

constexpr const AdventureTuning& T = ADVENTURE_TUNING;

bool one_of(int state, int a, int b) { return state == a || state == b; }

}  // namespace

// The tests depend on their order. If the limits were 2, 3 and 4, counts 0 to 2 would give the
// light punch, 3 the heavy punch, 4 the high kick, and 5 an empty name, which hero_control takes
// as the end of the chain.
std::string_view combo_animation(int player_character, int combo_count) {
    const FighterTraits& traits = fighter_traits(player_character);
    if (combo_count <= traits.hero_combo_light_punch_upto) return "l_punch";
    if (combo_count == traits.hero_combo_heavy_punch_at) return "h_punch";
    if (combo_count <= traits.hero_combo_high_kick_upto) return "high_kick";
    return {};
}

// Reads the keys and sets the hero's state, animation and direction; later steps override earlier
// ones within a tick. The busy flag records whether something still occupies the hero, and if
// nothing does, the hero ends up standing. It must not run while the hero is knocked down or
// lying, because the last step would stand it up at once.
void hero_control(Game& game) {
    AdventureState& a = game.adventure;
    Actor& hero = game.player;
    const HitRecord& hits = game.player_sprites.hits;
    const std::uint32_t t = now(game);
    bool busy = false;

    const bool enter = key_down(game, Key::Return);
    // The latch makes one press pause once: a key still held after the pause ends does not pause
    // again until it has been released.
    if (enter && a.pause_latch == 0) {
        a.paused = 1;
        a.pause_latch = 1;
    }
    if (!enter) a.pause_latch = 0;

    const bool punched = hero.state == HERO_PUNCHED;
    if (punched) {
        // Only the super move can interrupt being punched.
        set_animation(hero, "punched");
        hero.dir_x = 0;
        hero.dir_y = 0;
        busy = true;
    }

    if (!punched) {
        // In the air the hero keeps the direction it jumped with.
        if (!one_of(hero.state, HERO_JUMP, HERO_JUMP_KICK)) {
            const bool up = key_down(game, Key::Up);
            const bool down = key_down(game, Key::Down);
            const bool left = key_down(game, Key::Left);
            const bool right = key_down(game, Key::Right);
            const float body_left = hero.x + static_cast<float>(hits.body_left());
            const float body_right = hero.x + static_cast<float>(hits.body_right());
            const float feet = hero.y + static_cast<float>(hits.feet_line());
            // The vertical keys come first and the sideways keys may then replace the state and
            // dir_x, so Up with Right moves diagonally in HERO_WALK_RIGHT. Each pair clears the
            // other axis only when no key for that axis is held. Up wins over Down, and Left over
            // Right.
            if (up || down) {
                if (!left && !right) hero.dir_x = 0;
                hero.dir_y = up ? -T.walk_dir_y : T.walk_dir_y;
                set_animation(hero, "walk");
                set_state(hero, up ? HERO_WALK_LEFT : HERO_WALK_RIGHT);
                if (body_left <= 0 || body_right > SCREEN_WIDTH) hero.dir_x = 0;
                busy = true;
                // Up stops where the feet reach the top of the floor band, Down
                // where they reach its bottom; each checks only its own limit.
                if (up && static_cast<float>(a.ground_y) > feet) hero.dir_y = 0;
                if (!up && feet > T.floor_bottom) hero.dir_y = 0;
            }
            if (left) {
                if (hero.facing == FACING_RIGHT) set_facing(hero, FACING_LEFT);
                if (!up && !down) hero.dir_y = 0;
                hero.dir_x = -1;
                set_animation(hero, "walk");
                set_state(hero, HERO_WALK_LEFT);
                // Only the edge being walked toward is checked, so a hero standing at the left
                // edge can still walk right.
                if (hero.x + static_cast<float>(hits.body_left()) <= 0) hero.dir_x = 0;
                busy = true;
            } else if (right) {
                if (hero.facing != FACING_RIGHT) set_facing(hero, FACING_RIGHT);
                if (!up && !down) hero.dir_y = 0;
                hero.dir_x = 1;
                set_animation(hero, "walk");
                set_state(hero, HERO_WALK_RIGHT);
                if (hero.x + static_cast<float>(hits.body_right()) > SCREEN_WIDTH) hero.dir_x = 0;
                busy = true;
            }
        }

        const bool attack = key_down(game, Key::A);
        if (attack && a.attack_latch == 0) {
            // A jump turns into a jump kick without touching the direction, so the flight path
            // stays the same. On the ground the attack stops the hero first.
            if (hero.state == HERO_JUMP) {
                set_animation(hero, "jump_kick");
                set_state(hero, HERO_JUMP_KICK);
            } else if (hero.state != HERO_JUMP_KICK) {
                hero.dir_x = 0;
                hero.dir_y = 0;
                const std::string_view move = combo_animation(game.player_character, a.combo_count);
                if (move.empty()) {
                    a.combo_count = 0;  // the attack plays whatever animation is current
                } else {
                    set_animation(hero, move);
                }
                set_state(hero, HERO_ATTACK);
            }
            busy = true;
            a.attack_latch = 1;
        }
        if (!attack) a.attack_latch = 0;

        const bool jump = key_down(game, Key::S);
        // The range test relies on the order of the state values and admits only standing and
        // walking. dir_x is left alone, so a walking hero jumps sideways.
        if (jump && hero.state <= HERO_WALK_LEFT && hero.state >= HERO_STAND && a.jump_latch == 0 && a.jumps > 0) {
            hero.dir_y = T.jump_dir_y;
            set_state(hero, HERO_JUMP);
            set_animation(hero, "jump1");
            // Remembers the height to come down to. hero_fall counts a hero at or below this line
            // as landed, so the hero has to be moved off it before hero_fall next runs, or the
            // jump ends immediately.
            landing_line(hero) = hero.y;
            a.hero_fall_tick = t;
            a.jump_latch = 1;
            a.jumps -= 1;
            a.jump_refill_tick = t;
            busy = true;
        }
        // Gives back one jump per interval, counted from the last jump or the last refill, so two
        // spent jumps take two intervals. The timer restarts even when the jumps are full.
        if (t - a.jump_refill_tick > T.jump_refill_ms) {
            if (a.jumps < T.max_jumps) a.jumps += 1;
            a.jump_refill_tick = t;
        }
        if (!jump) a.jump_latch = 0;
    }

    const bool super = key_down(game, Key::D);
    if (super && a.super_latch == 0 && one_of(hero.state, HERO_STAND, HERO_PUNCHED)) {
        set_animation(hero, "super");
        set_state(hero, HERO_SUPER);
        // The cost is taken only when more than that much health is left, so the move itself
        // cannot bring the hero down; a hero with exactly the cost left pays nothing.
        if (hero.health > T.super_cost) hero.health -= T.super_cost;
        a.super_latch = 1;
        busy = true;
    }
    if (!super) a.super_latch = 0;

    if (hero.state == HERO_ATTACK || hero.state == HERO_SUPER || hero.state == HERO_PUNCHED) {
        // Replaces whatever busy was set to above: these three states last until their animation
        // is done, and then the hero stands.
        busy = animation_done(hero, t) == 0;
    }
    if (one_of(hero.state, HERO_JUMP, HERO_JUMP_KICK)) busy = true;

    if (!busy) {
        hero.dir_x = 0;
        hero.dir_y = 0;
        set_animation(hero, "stand");
        set_state(hero, HERO_STAND);
    }
}

void hero_fall(Game& game) {
    AdventureState& a = game.adventure;
    Actor& hero = game.player;
    const std::uint32_t t = now(game);
    const float landing = landing_line(hero);

    // A grounded hero has a landing line of 0, so gravity leaves it alone at any y from 0 up. The
    // tick check stops gravity being added twice within one millisecond.
    if (hero.y < landing && t - a.hero_fall_tick >= 1) {
        // A 16 ms tick adds 16 * fall_gravity / 1000. The enemies' fall divides before it
        // multiplies, which can round differently, so reordering this would alter the hero's arc.
        hero.dir_y += static_cast<float>(game.current_tick - game.previous_tick) * T.fall_gravity / 1000.0f;  // per millisecond
        a.hero_fall_tick = t;
    }

    if (hero.y >= landing) {
        if (hero.state == HERO_KNOCKED_DOWN) {
            set_state(hero, HERO_LYING);
            set_animation(hero, "laying");
            hero.dir_x = 0;
            hero.dir_y = 0;
            return;
        }
        if (one_of(hero.state, HERO_JUMP, HERO_JUMP_KICK)) {
            hero.dir_y = 0;
            hero.dir_x = 0;
            landing_line(hero) = 0;
            set_animation(hero, "stand");
            set_state(hero, HERO_STAND);
            return;
        }
    }

    // A hero with health left simply gets up where it lies; only one at zero or below goes on to
    // lose a life.
    if (hero.state == HERO_LYING && animation_done(hero, t)) {
        set_state(hero, HERO_STAND);
        set_animation(hero, "stand");
        landing_line(hero) = 0;
        if (hero.health <= 0) {
            // A life is lost: the hero comes back at the left with full health
            // and every enemy is thrown to the right.
            hero.health = HERO_FULL_HEALTH;
            hero.x = T.respawn_x;
            hero.y = T.respawn_y;
            // Play goes on at 0 lives; the next loss makes it -1, which update_enemy takes as the
            // end of the game.
            a.lives -= 1;
            a.hud_target = NO_TARGET;
            for (int i = 0; i < a.enemy_count && i < static_cast<int>(a.enemies.size()); ++i) {
                Enemy& e = a.enemies[static_cast<std::size_t>(i)];
                set_state(e.actor, ENEMY_KNOCKED_DOWN);
                e.actor.dir_x = T.thrown_dir_x;
                e.actor.dir_y = T.thrown_dir_y;
                // Zero makes enemy_ai time the knock-down afresh, and land_y makes the enemy fall
                // back to its present height. Its hp is unchanged, so an enemy that still has some
                // gets up again.
                e.down_tick = 0;
                e.land_y = e.actor.y;
                e.react_tick = t;
            }
        }
    }
}

void hero_down_check(Game& game) {
    Actor& hero = game.player;
    // The state check keeps a hero already falling or lying from being thrown again. Health stays
    // at or below zero through the fall, which is how hero_fall later knows to take a life.
    if (hero.health > 0 || hero.state >= HERO_KNOCKED_DOWN) return;
    set_state(hero, HERO_KNOCKED_DOWN);
    hero.dir_x = hero.facing == FACING_LEFT ? T.thrown_dir_x : -T.thrown_dir_x;  // thrown backwards
    hero.dir_y = T.hero_thrown_dir_y;
    set_animation(hero, "advfall");
    landing_line(hero) = hero.y;
    game.adventure.hero_fall_tick = now(game);
    feel_knock_down(game);
}

}  // namespace bm
