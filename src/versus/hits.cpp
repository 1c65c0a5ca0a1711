// Who hits whom: one box per fighter from its hit record by state and posture,
// the overlap test, the reactions (punched or knocked down), the delayed push
// back, and the damage of every tick spent hurt.
#include <cstdint>

#include "game/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr const VersusTuning& T = VERSUS_TUNING;

// The punches and kicks a fighter throws standing: states 3 to 6.
bool is_blow(int state) { return state >= STATE_LIGHT_PUNCH && state <= STATE_UNUSED_KICK; }

// Pushed away from the attacker: the way the attacker faces.
float away_from(const Actor& attacker, float amount) { return attacker.facing == FACING_RIGHT ? amount : -amount; }

void punch(Actor& victim) {
    set_animation(victim, "punched");
    set_state(victim, STATE_PUNCHED);
    victim.dir_x = 0;
    if (victim.knockback_ticks == 0) victim.knockback_ticks = T.push_back_ticks;
}

void count_push_back(Actor& f) {
    if (f.knockback_ticks < 0) return;
    f.knockback_ticks -= 1;
    if (f.knockback_ticks <= 0 && f.state < STATE_FALLING) {
        f.x += f.facing == FACING_RIGHT ? -T.push_back_pixels : T.push_back_pixels;
    }
}

void take_damage(Actor& f) {
    if (f.state >= STATE_PUNCHED && f.health > -1) f.health -= 1;
}

// What this tick's hit test did: whose blow (0 the player's, 1 the
// opponent's, -1 none) punched or knocked down the other, from which state.
struct Landed {
    int fighter = -1;
    int by_state = STATE_STAND;
    bool punched = false;
    bool knocked_down = false;
};

// The modern feel's answer to a tick's blows: a blow that landed stops the
// fight for a few ticks (longer for a heavy one) and is heard light or heavy;
// a knock-down also shakes the picture; a blow that arrives at its last entry
// without landing is heard as a miss, once.
void feel_the_blows(Game& game, const VersusHit& hit, const Landed& landed) {
    FeelState& feel = game.versus.feel;
    const Actor* fighters[2] = {&game.player, &game.versus.opponent};
    const bool strikes[2] = {hit.player_strikes, hit.opponent_strikes};
    // A blow that arrives touching the other fighter is no miss, even when it
    // does nothing (the other is already reeling from the last one).
    const int touches[2] = {PLAYER_LANDS, OPPONENT_LANDS};
    bool missed = false;
    for (int i = 0; i < 2; ++i) {
        const bool arrived = strikes[i] && at_last_entry(*fighters[i]) == 1;
        const auto k = static_cast<std::size_t>(i);
        if (arrived && !feel.at_last[k] && hit.result != touches[i]) missed = true;
        // A punch or kick held on starts again, and is heard again; a jump
        // kick is one blow for the whole flight.
        const bool flying = fighters[i]->state == STATE_JUMP_KICK || fighters[i]->state == STATE_RUNNING_JUMP_KICK;
        feel.at_last[k] = arrived || (strikes[i] && flying && feel.at_last[k]) ? 1 : 0;
    }
    if (landed.fighter < 0) {
        if (missed) ask_sound(game, SoundId::Miss);
        return;
    }
    // A blow that lands drowns out any that missed on the same tick.
    const bool light = landed.by_state == STATE_LIGHT_PUNCH && !landed.knocked_down;
    feel.hit_stop = static_cast<std::uint8_t>(light ? T.modern_light_hit_stop_ticks : T.modern_heavy_hit_stop_ticks);
    feel.stop_clock = now(game);
    if (landed.knocked_down) feel.shake = static_cast<std::uint8_t>(T.modern_shake_ticks);
    ask_sound(game, light ? SoundId::LightHit : SoundId::HeavyHit);
}

}  // namespace

bool player_crouches(int state) { return state == STATE_CROUCH_KICK || state == STATE_CROUCH_PUNCH; }

bool opponent_crouches(int state) {
    return state == STATE_CROUCH || state == STATE_CROUCH_KICK || state == STATE_CROUCH_PUNCH;
}

HitBox box_for_state(int state, bool other_crouches, bool ducked) {
    switch (state) {
        case STATE_STAND: return other_crouches ? BOX_STAND_LOW : BOX_STAND;
        case STATE_WALK_RIGHT:
        case STATE_WALK_LEFT:
        case STATE_PUNCHED: return other_crouches ? BOX_WALK_LOW : BOX_WALK;
        // A crouching other ducks under punches and kicks: the low box instead.
        case STATE_LIGHT_PUNCH: return ducked ? BOX_WALK_LOW : BOX_LIGHT_PUNCH;
        case STATE_HEAVY_PUNCH: return ducked ? BOX_WALK_LOW : BOX_HEAVY_PUNCH;
        case STATE_HIGH_KICK:
        case STATE_UNUSED_KICK: return ducked ? BOX_WALK_LOW : BOX_HIGH_KICK;
        case STATE_CROUCH: return BOX_CROUCH;
        case STATE_CROUCH_KICK: return BOX_CROUCH_KICK;
        case STATE_CROUCH_PUNCH: return BOX_CROUCH_PUNCH;
        case STATE_RUNNING_JUMP_KICK:
        case STATE_JUMP_KICK: return BOX_JUMP_KICK;
        case STATE_JUMP: return BOX_JUMP;
        case STATE_UNUSED: return BOX_UNUSED;
        default: return BOX_WALK_LOW;  // falling, lying and any state without a box of its own
    }
}

VersusHit versus_hit(const Game& game) {
    const Actor& p = game.player;
    const Actor& o = game.versus.opponent;
    const bool opponent_last = at_last_entry(o) == 1;
    const bool o_crouches = opponent_crouches(o.state);
    const bool p_crouches = player_crouches(p.state);
    VersusHit hit;
    hit.player_box = box_for_state(p.state, o_crouches, o_crouches && opponent_last);
    hit.opponent_box = box_for_state(o.state, p_crouches, p_crouches && opponent_last);
    hit.player_rect = box_on_screen(p, hit.player_box);
    hit.opponent_rect = box_on_screen(o, hit.opponent_box);
    if (boxes_overlap(hit.player_rect, hit.opponent_rect)) {
        if (at_last_entry(p) == 1) {
            hit.result = PLAYER_LANDS;
        } else if (opponent_last) {
            hit.result = OPPONENT_LANDS;
        }
    }
    hit.player_strikes = is_blow(p.state) || p.state == STATE_JUMP_KICK ||
                         (p.state == STATE_RUNNING_JUMP_KICK && fighter_traits(game.player_character).running_jump_kick_knocks_down);
    hit.opponent_strikes = is_blow(o.state) || o.state == STATE_JUMP_KICK || o.state == STATE_RUNNING_JUMP_KICK;
    return hit;
}

int hit_test(Game& game) { return versus_hit(game).result; }

void knock_down(Actor& victim, float dir_x, float dir_y) {
    victim.dir_x = dir_x;
    victim.dir_y = dir_y;
    victim.airborne = 1;
    set_animation(victim, "falling");
    set_state(victim, STATE_FALLING);
}

void react_to_hits(Game& game) {
    VersusState& v = game.versus;
    Actor& p = game.player;
    Actor& o = v.opponent;

    // Every reaction below is to a striking state: one that lands without
    // striking does nothing.
    const VersusHit hit = versus_hit(game);
    Landed landed;
    const int player_was = p.state;
    const int opponent_was = o.state;
    if (hit.result == PLAYER_LANDS && hit.player_strikes) {
        landed.by_state = p.state;
        if (fighter_traits(game.player_character).running_jump_kick_knocks_down && p.state == STATE_RUNNING_JUMP_KICK) {
            p.dir_x = 0;
            knock_down(o, away_from(p, T.running_jump_kick_knock_down_dir_x), T.kick_knock_down_dir_y);
            landed.knocked_down = true;
        }
        if (p.state == STATE_JUMP_KICK) {
            p.dir_x = 0;
            knock_down(o, away_from(p, T.knock_down_dir_x), T.kick_knock_down_dir_y);
            landed.knocked_down = true;
        } else if (is_blow(p.state) && o.state != STATE_PUNCHED && o.state != STATE_FALLING) {
            if (o.oldest_state == STATE_PUNCHED) {
                p.dir_x = 0;
                knock_down(o, away_from(p, T.knock_down_dir_x), T.knock_down_dir_y);
                landed.knocked_down = true;
            } else {
                punch(o);
                landed.punched = true;
            }
        }
        // A kick that throws a falling fighter on is no new blow.
        if (opponent_was == STATE_FALLING) landed.knocked_down = false;
        landed.fighter = landed.knocked_down || landed.punched ? 0 : -1;
    } else if (hit.result == OPPONENT_LANDS && hit.opponent_strikes) {
        landed.by_state = o.state;
        if (o.state == STATE_JUMP_KICK || o.state == STATE_RUNNING_JUMP_KICK) {
            o.dir_x = 0;
            knock_down(p, away_from(o, T.knock_down_dir_x), T.knock_down_dir_y);
            landed.knocked_down = true;
        }
        if (is_blow(o.state) && p.state != STATE_FALLING && p.state != STATE_PUNCHED) {
            punch(p);
            landed.punched = true;
        }
        if (player_was == STATE_FALLING) landed.knocked_down = false;
        landed.fighter = landed.knocked_down || landed.punched ? 1 : -1;
    }
    if (v.feel.on) feel_the_blows(game, hit, landed);

    count_push_back(p);
    count_push_back(o);

    // However it started, a punch on the player ends in a fall 600 ms later.
    if (p.state == STATE_PUNCHED) {
        const std::uint32_t t = now(game);
        if (v.punched_tick == 0) {
            v.punched_tick = t;
        } else if (t - v.punched_tick > T.punched_too_long_ms) {
            o.dir_x = 0;
            knock_down(p, away_from(o, T.knock_down_dir_x), T.knock_down_dir_y);
            v.punched_tick = 0;
        }
    }
    // The second player's fighter, which no CPU move takes out of a punch, is
    // under the same rule as the player's.
    if (two_players(game) && o.state == STATE_PUNCHED) {
        const std::uint32_t t = now(game);
        if (v.p2_punched_tick == 0) {
            v.p2_punched_tick = t;
        } else if (t - v.p2_punched_tick > T.punched_too_long_ms) {
            p.dir_x = 0;
            knock_down(o, away_from(p, T.knock_down_dir_x), T.knock_down_dir_y);
            v.p2_punched_tick = 0;
        }
    }

    take_damage(p);
    take_damage(o);

    if (p.state == STATE_FALLING) p.knockback_ticks = 1;
    if (o.state == STATE_FALLING) o.knockback_ticks = 1;
}

}  // namespace bm
