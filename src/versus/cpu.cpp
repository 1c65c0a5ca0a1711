// The CPU opponent: a small rule machine run on every fight tick. It measures
// the distance to the player, keeps or picks a plan, and issues commands that
// change the opponent's move only on the last frame of its current animation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "app/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

bool right_of(const Actor& o, const Actor& p) { return o.x > p.x; }
bool left_of(const Actor& o, const Actor& p) { return o.x < p.x; }

void apply_command(Game& game, int command) {
    Actor& o = game.versus.opponent;
    const Actor& p = game.player;
    switch (command) {
        case 0:
            o.dir_x = 0;
            set_animation(o, "l_punch");
            set_state(o, STATE_LIGHT_PUNCH);
            break;
        case 1:
            o.dir_x = 0;
            set_animation(o, "h_punch");
            set_state(o, STATE_HEAVY_PUNCH);
            break;
        case 2:
            if (animation_done(o, now(game)) != 1) break;
            o.dir_x = 0;
            set_animation(o, "high_kick");
            set_state(o, STATE_HIGH_KICK);
            break;
        case 4:  // jump toward a player coming on (or standing); the state stays
            if (o.airborne) break;
            if (!((right_of(o, p) && p.dir_x >= 0) || (left_of(o, p) && p.dir_x <= 0))) break;
            set_animation(o, "jump1");
            o.dir_x = right_of(o, p) ? -3.0f : 3.0f;
            o.dir_y = -4.5f;
            o.airborne = 1;
            break;
        case 5:  // jump in
            set_animation(o, "jump1");
            o.dir_x = right_of(o, p) ? -3.0f : 3.0f;
            set_state(o, STATE_JUMP);
            o.dir_y = -3.0f;
            o.airborne = 1;
            break;
        case 6:
            set_animation(o, "jump_kick");
            set_state(o, STATE_JUMP_KICK);
            break;
        case 7:
            if (animation_done(o, now(game)) != 1) break;
            o.dir_x = 0;
            set_animation(o, "crouch_punch");
            set_state(o, STATE_CROUCH_PUNCH);
            break;
        case 8:  // walk toward the player
            if (o.airborne) break;
            set_animation(o, "walk");
            if (right_of(o, p)) {
                o.dir_x = -1;
                set_state(o, STATE_WALK_LEFT);
            } else {
                o.dir_x = 1;
                set_state(o, STATE_WALK_RIGHT);
            }
            break;
        case 17:  // jump away; the state stays
            if (o.airborne || o.x == p.x) break;
            set_animation(o, "jump1");
            if (right_of(o, p)) {
                o.dir_x = 2;
                o.dir_y = -5;
            } else {
                o.dir_x = -2;
                o.dir_y = -3;
            }
            o.airborne = 1;
            break;
        default:
            break;
    }
}

}  // namespace

DistanceBand distance_band(int fighter_distance) {
    if (fighter_distance > 300) return BAND_FAR;
    if (fighter_distance > 90) return BAND_MIDDLE;
    return BAND_NEAR;
}

void cpu_command(Game& game, int command) {
    if (at_last_entry(game.versus.opponent) == 1) apply_command(game, command);
    game.versus.cpu_last_command = static_cast<std::int8_t>(command);
}

void cpu_think(Game& game) {
    VersusState& v = game.versus;
    const Actor& p = game.player;
    const Actor& o = v.opponent;

    // Reseeded from the calendar time every tick: within one second the same
    // situation gives the same choice.
    game_srand(game, static_cast<std::uint32_t>(game.platform->calendar_time()));
    const std::int64_t distance = std::abs(pixel_of(p.x) - pixel_of(o.x));
    v.fighter_distance = static_cast<int>(std::min<std::int64_t>(distance, std::numeric_limits<int>::max()));

    if (o.state == STATE_PUNCHED) v.cpu_plan = PLAN_NONE;
    if (p.state == STATE_RUNNING_JUMP_KICK) {
        v.cpu_plan = PLAN_DODGE;
    } else {
        switch (distance_band(v.fighter_distance)) {
            case BAND_FAR:
                cpu_command(game, 8);  // and a pending plan still acts below
                break;
            case BAND_MIDDLE:
                if (v.cpu_plan == PLAN_NONE) {
                    const int r = game_rand(game) % 10;
                    if (p.state > STATE_WALK_LEFT) {
                        v.cpu_plan = game_rand(game) % 2 == 1 ? PLAN_JUMP_AWAY : PLAN_JUMP_IN;
                    } else {
                        v.cpu_plan = r < 7 ? PLAN_CLOSE_IN : PLAN_JUMP_IN;
                    }
                }
                break;
            case BAND_NEAR:
                if (v.cpu_plan == PLAN_NONE) v.cpu_plan = game_rand(game) % 10 < 4 ? PLAN_PUNCH : PLAN_KICK;
                break;
        }
    }
    cpu_act(game);
}

void cpu_act(Game& game) {
    VersusState& v = game.versus;
    Actor& p = game.player;
    const Actor& o = v.opponent;
    switch (v.cpu_plan) {
        case PLAN_JUMP_IN:
            if (!o.airborne) {
                if (v.cpu_last_command == 6) {
                    cpu_command(game, 8);
                    v.cpu_plan = PLAN_NONE;
                } else {
                    cpu_command(game, 5);
                }
            }
            if (o.airborne && v.fighter_distance < 150) cpu_command(game, 6);
            break;
        case PLAN_PUNCH:
            cpu_command(game, v.cpu_last_command == 1 ? 0 : 1);
            v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_JUMP_AWAY:
            if (p.state > STATE_WALK_LEFT) {
                cpu_command(game, 17);
            } else {
                v.cpu_plan = PLAN_NONE;
            }
            break;
        case PLAN_KICK:
            cpu_command(game, v.cpu_last_command == 2 ? 7 : 2);
            v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_CLOSE_IN:
            cpu_command(game, 8);
            if (v.fighter_distance < 90) v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_DODGE:
            if (animation_name(p) == "jump_kick") {
                cpu_command(game, 4);
            } else {
                v.cpu_plan = PLAN_NONE;
            }
            break;
        default:
            break;
    }
}

}  // namespace bm
