// The CPU opponent: a small rule machine run on every fight tick. It measures
// the distance to the player, keeps or picks a plan, and issues commands that
// change the opponent's move only on the last frame of its current animation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "game/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr const VersusTuning& T = VERSUS_TUNING;

// Both tests are strict, so at equal x neither holds: the dodge jump and the jump away are then
// refused, while the walk and the jump-in act as if the player were on the right.
bool right_of(const Actor& o, const Actor& p) { return o.x > p.x; }
bool left_of(const Actor& o, const Actor& p) { return o.x < p.x; }

// Reached only through cpu_command, once the current animation is on its last entry. Some commands
// have a further condition and change nothing when it fails; the caller is not told.
void apply_command(Game& game, int command) {
    Actor& o = game.versus.opponent;
    const Actor& p = game.player;
    switch (command) {
        case CMD_LIGHT_PUNCH:
            o.dir_x = 0;
            set_animation(game.sets, o, "l_punch");
            set_state(o, STATE_LIGHT_PUNCH);
            break;
        case CMD_HEAVY_PUNCH:
            o.dir_x = 0;
            set_animation(game.sets, o, "h_punch");
            set_state(o, STATE_HEAVY_PUNCH);
            break;
        case CMD_HIGH_KICK:
            // The high kick and the crouch punch also wait for animation_done, while the two
            // punches need only the last entry, so a tick that refuses a kick can still accept a
            // punch.
            if (animation_done(game.sets, o, now(game)) != 1) break;
            o.dir_x = 0;
            set_animation(game.sets, o, "high_kick");
            set_state(o, STATE_HIGH_KICK);
            break;
        case CMD_DODGE_JUMP:  // jump toward a player coming on (or standing); the state stays
            if (o.airborne) break;
            // With the opponent at x 500 and the player at 300, a player dir_x of 0 or 1 lets the
            // jump start, and -1 (moving off) refuses it.
            if (!((right_of(o, p) && p.dir_x >= 0) || (left_of(o, p) && p.dir_x <= 0))) break;
            set_animation(game.sets, o, "jump1");
            o.dir_x = right_of(o, p) ? -T.cpu_jump_dir_x : T.cpu_jump_dir_x;
            o.dir_y = T.jump_dir_y;
            o.airborne = 1;
            break;
        case CMD_JUMP_IN:
            // There is no airborne test here: cpu_act sends this command only from the ground, and
            // in mid-air it would launch the jump afresh.
            set_animation(game.sets, o, "jump1");
            o.dir_x = right_of(o, p) ? -T.cpu_jump_dir_x : T.cpu_jump_dir_x;
            set_state(o, STATE_JUMP);
            o.dir_y = T.cpu_jump_in_dir_y;
            o.airborne = 1;
            break;
        case CMD_JUMP_KICK:
            // The directions are left alone, so the kick follows the arc of the jump. The state
            // matters too: without it apply_jump_physics would put "jump2" over the kick on the
            // way down.
            set_animation(game.sets, o, "jump_kick");
            set_state(o, STATE_JUMP_KICK);
            break;
        case CMD_CROUCH_PUNCH:
            if (animation_done(game.sets, o, now(game)) != 1) break;
            o.dir_x = 0;
            set_animation(game.sets, o, "crouch_punch");
            set_state(o, STATE_CROUCH_PUNCH);
            break;
        case CMD_WALK_TOWARD:
            if (o.airborne) break;
            set_animation(game.sets, o, "walk");
            if (right_of(o, p)) {
                o.dir_x = -1;
                set_state(o, STATE_WALK_LEFT);
            } else {
                o.dir_x = 1;
                set_state(o, STATE_WALK_RIGHT);
            }
            break;
        case CMD_JUMP_AWAY:  // the state stays
            if (o.airborne || o.x == p.x) break;
            set_animation(game.sets, o, "jump1");
            if (right_of(o, p)) {
                o.dir_x = T.cpu_jump_away_right_dir_x;
                o.dir_y = T.cpu_jump_away_right_dir_y;
            } else {
                o.dir_x = T.cpu_jump_away_left_dir_x;
                o.dir_y = T.cpu_jump_away_left_dir_y;
            }
            o.airborne = 1;
            break;
        default:
            break;
    }
}

}  // namespace

// Each limit belongs to the nearer band: a distance of exactly middle_distance is still middle,
// and exactly near_distance is near.
DistanceBand distance_band(int fighter_distance) {
    if (fighter_distance > T.middle_distance) return BAND_FAR;
    if (fighter_distance > T.near_distance) return BAND_MIDDLE;
    return BAND_NEAR;
}

// The command is recorded even when the animation gate or apply_command refuses it. cpu_act
// chooses its next command from this record, so it tells what was last tried, not what the
// opponent is doing.
void cpu_command(Game& game, int command) {
    if (at_last_entry(game.sets, game.versus.opponent) == 1) apply_command(game, command);
    game.versus.cpu_last_command = static_cast<std::int8_t>(command);
}

// fight_rules skips this while the opponent is falling or lying, but not while it is punched, so a
// command can take over from the punched animation at its last entry.
void cpu_think(Game& game) {
    VersusState& v = game.versus;
    const Actor& p = game.player;
    const Actor& o = v.opponent;

    // Reseeded from the calendar time every tick: within one second the same
    // situation gives the same choice.
    game_srand(game, static_cast<std::uint32_t>(calendar_now(game)));
    const std::int64_t distance = std::abs(pixel_of(p.x) - pixel_of(o.x));
    v.fighter_distance = static_cast<int>(std::min<std::int64_t>(distance, std::numeric_limits<int>::max()));

    // Only the old plan is lost: in the middle and near bands a new one is picked further down in
    // this same tick.
    if (o.state == STATE_PUNCHED) v.cpu_plan = PLAN_NONE;
    // The dodge replaces whatever plan was pending and skips the bands, so no walk command is sent
    // ahead of it.
    if (p.state == STATE_RUNNING_JUMP_KICK) {
        v.cpu_plan = PLAN_DODGE;
    } else {
        switch (distance_band(v.fighter_distance)) {
            case BAND_FAR:
                cpu_command(game, CMD_WALK_TOWARD);  // and a pending plan still acts below
                break;
            case BAND_MIDDLE:
                if (v.cpu_plan == PLAN_NONE) {
                    // Drawn before the player's state is looked at, so the jump choice below uses
                    // the second number after the seed. Moving this draw would change which plan a
                    // given second produces.
                    const int r = game_rand(game) % T.cpu_middle_choice_range;
                    if (p.state > STATE_WALK_LEFT) {
                        v.cpu_plan = game_rand(game) % T.cpu_jump_choice_range == T.cpu_jump_away_is ? PLAN_JUMP_AWAY : PLAN_JUMP_IN;
                    } else {
                        v.cpu_plan = r < T.cpu_close_in_below ? PLAN_CLOSE_IN : PLAN_JUMP_IN;
                    }
                }
                break;
            case BAND_NEAR:
                if (v.cpu_plan == PLAN_NONE) v.cpu_plan = game_rand(game) % T.cpu_near_choice_range < T.cpu_punch_below ? PLAN_PUNCH : PLAN_KICK;
                break;
        }
    }
    cpu_act(game);
}

// Carries out the plan for one tick. Punch and kick plans end after a single attempt; the others
// stay until their own end condition holds, and meanwhile cpu_think picks nothing new.
void cpu_act(Game& game) {
    VersusState& v = game.versus;
    Actor& p = game.player;
    const Actor& o = v.opponent;
    switch (v.cpu_plan) {
        case PLAN_JUMP_IN:
            if (!o.airborne) {
                // Back on the ground after a jump kick was tried, the plan ends with a walk. If
                // none was tried, the jump-in is sent again.
                if (v.cpu_last_command == CMD_JUMP_KICK) {
                    cpu_command(game, CMD_WALK_TOWARD);
                    v.cpu_plan = PLAN_NONE;
                } else {
                    cpu_command(game, CMD_JUMP_IN);
                }
            }
            // Airborne is read again because the command above may have just started the jump.
            if (o.airborne && v.fighter_distance < T.cpu_jump_kick_distance) cpu_command(game, CMD_JUMP_KICK);
            break;
        case PLAN_PUNCH:
            // Attempts alternate between the heavy and the light punch.
            cpu_command(game, v.cpu_last_command == CMD_HEAVY_PUNCH ? CMD_LIGHT_PUNCH : CMD_HEAVY_PUNCH);
            v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_JUMP_AWAY:
            // The jump away is repeated only while the player's state is numbered above the walks;
            // once the player stands or walks, the plan is dropped.
            if (p.state > STATE_WALK_LEFT) {
                cpu_command(game, CMD_JUMP_AWAY);
            } else {
                v.cpu_plan = PLAN_NONE;
            }
            break;
        case PLAN_KICK:
            // Attempts alternate between the high kick and the crouch punch.
            cpu_command(game, v.cpu_last_command == CMD_HIGH_KICK ? CMD_CROUCH_PUNCH : CMD_HIGH_KICK);
            v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_CLOSE_IN:
            cpu_command(game, CMD_WALK_TOWARD);
            // Strictly below, unlike the near band: at exactly near_distance the opponent keeps
            // walking, and the plan ends on a later, closer tick.
            if (v.fighter_distance < T.near_distance) v.cpu_plan = PLAN_NONE;
            break;
        case PLAN_DODGE:
            // The end is judged by the animation, not the state that set the plan, so any
            // "jump_kick" of the player keeps the dodge going.
            if (animation_name(game.sets, p) == "jump_kick") {
                cpu_command(game, CMD_DODGE_JUMP);
            } else {
                v.cpu_plan = PLAN_NONE;
            }
            break;
        default:
            break;
    }
}

}  // namespace bm
