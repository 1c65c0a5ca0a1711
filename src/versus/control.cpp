// The player's fighter at the keyboard, and the gravity, landing and getting-up
// rule both fighters share.
#include "game/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr const VersusTuning& T = VERSUS_TUNING;

void enter(Actor& fighter, int state, std::string_view animation) {
    set_state(fighter, state);
    set_animation(fighter, animation);
}

// Walk, stop, walk again the same way, then Q: a long low flying kick.
void running_jump_kick(Actor& p, float direction) {
    enter(p, STATE_RUNNING_JUMP_KICK, "jump_kick");
    p.dir_x = T.running_jump_kick_dir_x * direction;
    p.dir_y = T.running_jump_kick_dir_y;
    p.airborne = 1;
    p.gravity = T.running_jump_kick_gravity;
}

}  // namespace

bool player_key(const Game& game, int player, Key key) { return player_down(game.input, player, key); }

void keep_attack(Game& game, int player, std::uint8_t attack) {
    FeelState& feel = game.versus.feel;
    const auto slot = static_cast<std::size_t>(player == FIRST_PLAYER ? 0 : 1);
    feel.buffered[slot] = attack;
    feel.buffered_tick[slot] = now(game);
}

void keep_held_attack(Game& game, int player) {
    const auto held = [&](Key key) { return player_key(game, player, key); };
    if (held(Key::A)) {
        keep_attack(game, player, BUFFER_A);
    } else if (held(Key::S)) {
        keep_attack(game, player, BUFFER_S);
    } else if (held(Key::Q)) {
        keep_attack(game, player, BUFFER_Q);
    }
}

bool two_players(const Game& game) { return game.versus.players == 2; }

int character_of(const Game& game, int player) {
    return player == FIRST_PLAYER ? game.player_character : game.versus.opponent_character;
}

void player_control(Game& game, Actor& p, int player) {
    VersusState& v = game.versus;
    const auto held = [&](Key key) { return player_key(game, player, key); };
    const bool right = held(Key::Right);
    const bool left = held(Key::Left);
    const bool down = held(Key::Down);
    const bool up = held(Key::Up);
    bool a = held(Key::A);
    bool s = held(Key::S);
    bool q = held(Key::Q);
    bool acted = false;
    FeelState& feel = v.feel;
    const bool modern = feel.on != 0;

    // Walking; Right wins over Left.
    if (right) {
        if (!p.airborne) {
            if (p.older_state == STATE_WALK_RIGHT && q) {
                running_jump_kick(p, 1);
            } else if (p.state != STATE_WALK_RIGHT) {
                enter(p, STATE_WALK_RIGHT, "walk");
            }
            if (!(p.dir_x > 1)) p.dir_x = 1;
        }
        acted = true;
    } else if (left && p.dir_x * p.speed + 1 < p.x) {
        if (!p.airborne) {
            if (p.older_state == STATE_WALK_LEFT && q) {
                running_jump_kick(p, -1);
            } else if (p.state != STATE_WALK_LEFT) {
                enter(p, STATE_WALK_LEFT, "walk");
                p.dir_x = -1;
            }
        }
        if (p.dir_x > T.air_steer_limit) p.dir_x = -1;  // also steers left in the air
        acted = true;
        if (!p.airborne) enter(p, STATE_WALK_LEFT, "walk");
    } else if (modern && !p.airborne && (p.state == STATE_WALK_RIGHT || p.state == STATE_WALK_LEFT)) {
        // The modern feel: a walk stops as soon as its key is let go.
        enter(p, STATE_STAND, "stand");
        p.dir_x = 0;
    }

    // Crouching and jumping. The crouch punch is the CPU's alone: a punch key
    // held in the crouch turns the fighter back to the standing punch.
    if (down && p.y == FLOOR_Y) {
        p.dir_y = 0;
        p.dir_x = 0;
        p.airborne = 0;
        if (q) {
            enter(p, STATE_CROUCH_KICK, "crouch_kick");
        } else {
            enter(p, STATE_CROUCH, "crouch");
        }
        acted = true;
    } else if (up && !p.airborne) {
        p.dir_y = T.jump_dir_y;
        p.airborne = 1;
        enter(p, STATE_JUMP, "jump1");
        acted = true;
    }

    // The modern feel: an attack pressed while it could not start is kept a
    // moment, and starts on the first tick it can (a walk has stopped).
    const auto slot = static_cast<std::size_t>(player == FIRST_PLAYER ? 0 : 1);
    const bool pressed = a || s || q;
    if (modern && !pressed && feel.buffered[slot] != BUFFER_NONE) {
        if (now(game) - feel.buffered_tick[slot] > T.modern_attack_buffer_ms) {
            feel.buffered[slot] = BUFFER_NONE;
        } else if (!p.airborne) {
            a = feel.buffered[slot] == BUFFER_A;
            s = feel.buffered[slot] == BUFFER_S;
            q = feel.buffered[slot] == BUFFER_Q;
        }
    }

    // Blows; A wins over S, and S over Q.
    bool blow = false;  // a blow started (or went on) this tick
    if (a) {
        if (p.dir_x == 0 && !p.airborne) {
            enter(p, STATE_LIGHT_PUNCH, "l_punch");
            p.dir_x = 0;
            acted = blow = true;
        }
        if (p.airborne) {
            set_animation(p, "jump_punch");
            acted = blow = true;
        }
    } else if (s) {
        if (!p.airborne) {
            enter(p, STATE_HEAVY_PUNCH, "h_punch");
            p.dir_x = 0;
            acted = blow = true;
        }
    } else if (q && p.state != STATE_CROUCH_KICK) {
        if (!p.airborne && p.dir_x == 0) {
            enter(p, STATE_HIGH_KICK, "high_kick");
            p.dir_x = 0;
            acted = blow = true;
        } else if (p.y < T.jump_kick_below_y) {
            enter(p, STATE_JUMP_KICK, "jump_kick");
            acted = blow = true;
        }
    }
    if (modern) {
        if (blow) {
            feel.buffered[slot] = BUFFER_NONE;
        } else if (pressed) {
            keep_attack(game, player, a ? BUFFER_A : s ? BUFFER_S : BUFFER_Q);
        }
    }

    // Ming gets her light jumps back whenever she stands.
    if (fighter_traits(character_of(game, player)).jumps_back_standing && p.state == STATE_STAND) {
        p.gravity = START_GRAVITY;
    }

    // A move runs to the end of its animation before the fighter stands again.
    if (animation_done(p, now(game)) == 0) acted = true;
    if (!acted && p.state != STATE_STAND && !p.airborne) {
        enter(p, STATE_STAND, "stand");
        p.dir_x = 0;
    }

    if (held(Key::Space) && now(game) - v.pause_tick > PAUSE_GUARD_MS) {
        v.fighting = 0;
        v.pause_tick = now(game);
        v.paused_by = player;  // who paused works the menu
    }
}

void apply_jump_physics(Game& game, Actor& f) {
    VersusState& v = game.versus;
    const std::uint32_t t = now(game);
    if (f.y < FLOOR_Y) {
        if (static_cast<int>(t) != f.gravity_tick) {
            f.dir_y += T.jump_gravity_factor * f.gravity * elapsed_seconds(game);
            f.gravity_tick = static_cast<int>(t);
        }
        if (f.dir_y > 0 && f.state != STATE_JUMP_KICK && f.state != STATE_FALLING) set_animation(f, "jump2");
    }
    if (f.state == STATE_LYING && t - v.laying_tick > T.get_up_ms) enter(f, STATE_STAND, "stand");
    if (f.y > FLOOR_Y) {
        f.y = FLOOR_Y;
        f.dir_y = 0;
        f.dir_x = 0;
        f.gravity_tick = 0;
        f.airborne = 0;
        if (f.state == STATE_FALLING) {
            enter(f, STATE_LYING, "laying");
            v.laying_tick = t;
        }
    }
}

}  // namespace bm
