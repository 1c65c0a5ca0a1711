// The fight screen: one round of a two-round match, with the intro banner, the
// health bars, the stage decorations, the result banner and the pause menu.
#include "game/game.h"
#include "game/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr std::uint32_t INTRO_STEP_MS = 250;
constexpr std::uint32_t RESULT_MS = 2500;
constexpr float CURSOR_RESUME_Y = 220;
constexpr float CURSOR_QUIT_Y = 327;
constexpr float OPPONENT_BAR_X = 680;
constexpr int BAR_BOTTOM = 40;

constexpr SetFiles INTRO_BANNER{"level_start_bitmaps.txt", "level_start_animation_format.txt"};
constexpr SetFiles WIN_BANNER{"win_bitmaps.txt", "win_animation_format.txt"};
constexpr SetFiles LOSE_BANNER{"lose_bitmaps.txt", "lose_animation_format.txt"};
// A match between two players names the winner.
constexpr SetFiles P1_WIN_BANNER{"p1_win_bitmaps.txt", "p1_win_animation_format.txt"};
constexpr SetFiles P2_WIN_BANNER{"p2_win_bitmaps.txt", "p2_win_animation_format.txt"};

const SpriteSet EMPTY_SET{};

const SpriteSet& set_of(const Actor& actor) { return actor.sprites ? *actor.sprites : EMPTY_SET; }

// A banner actor for this tick only, at its place in the middle of the screen.
Actor make_banner(SpriteSet& set) {
    Actor banner = make_actor(&set);
    banner.x = 300;
    banner.y = 300;
    return banner;
}

int bar_right(int left, int frame_w, int health) {
    return left + 1 + static_cast<int>(static_cast<float>(frame_w) * static_cast<float>(health) / FULL_HEALTH);
}

// The winner of a round stops where it stands, unless it is still in the air.
void stop_on_ground(Actor& fighter) {
    if (fighter.airborne) return;
    set_animation(fighter, "stand");
    fighter.dir_x = 0;
    fighter.dir_y = 0;
}

void reset_for_round(Actor& fighter, float x) {
    fighter.health = FULL_HEALTH;
    set_animation(fighter, "stand");
    set_state(fighter, STATE_STAND);
    fighter.x = x;
}

}  // namespace

void release_banners(Game& game) {
    VersusState& v = game.versus;
    destroy_sprite_set(v.intro_banner_sprites);
    v.intro_banner_loaded = 0;
    destroy_sprite_set(v.win_banner_sprites);
    destroy_sprite_set(v.lose_banner_sprites);
    destroy_sprite_set(v.p1_win_banner_sprites);
    destroy_sprite_set(v.p2_win_banner_sprites);
    v.result_banners_loaded = 0;
}

void training_dummy(Actor& opponent) {
    opponent.dir_x = opponent.x + static_cast<float>(set_of(opponent).hits.body_right()) >= 450 ? -1.0f : 0.0f;
    opponent.health = FULL_HEALTH;
}

void apply_facing_rule(Actor& player, Actor& opponent) {
    const SpriteSet& ps = set_of(player);
    const SpriteSet& os = set_of(opponent);
    // The right edges of the standing boxes, facing right and (mirrored) facing left.
    const Rect p_stand = ps.hits.box(BOX_STAND);
    const Rect o_stand = os.hits.box(BOX_STAND);
    const auto mirrored = [](const SpriteSet& set, int column) {
        return static_cast<float>(mirrored_column(set.frame_w, column));
    };
    const float opponent_left_facing_right = opponent.x + mirrored(os, o_stand.left);
    const float player_right_facing_right = player.x + static_cast<float>(p_stand.right);
    if (opponent_left_facing_right < player_right_facing_right && player.facing == FACING_RIGHT) {
        if (!player.airborne) set_facing(player, FACING_LEFT);
    } else if (opponent.x + static_cast<float>(o_stand.right) > player.x + mirrored(ps, p_stand.left) &&
               player.facing == FACING_LEFT && !player.airborne) {
        set_facing(player, FACING_RIGHT);
    }
    if (player.facing == FACING_RIGHT && opponent.facing == FACING_RIGHT) {
        set_facing(opponent, FACING_LEFT);
    } else if (player.facing != FACING_RIGHT && opponent.facing != FACING_RIGHT) {
        set_facing(opponent, FACING_RIGHT);
    }
}

int run_intro(Game& game) {
    VersusState& v = game.versus;
    if (!v.intro_banner_loaded) {
        load_set(v.intro_banner_sprites, INTRO_BANNER);
        v.intro_banner_loaded = 1;
    }
    Actor banner = make_banner(v.intro_banner_sprites);
    set_animation(banner, v.intro_count > 5 ? "ready" : "fight");

    const std::uint32_t t = now(game);
    if (t - v.intro_tick > INTRO_STEP_MS && v.intro_count > 0) {
        v.intro_tick = t;
        v.intro_count -= 1;
        if (v.intro_count <= 0) {
            v.intro_count = INTRO_COUNT_START;
            v.intro_tick = 0;
            destroy_sprite_set(v.intro_banner_sprites);
            v.intro_banner_loaded = 0;
            return 0;
        }
    }
    tick_animation(banner, now(game));
    draw(game, banner);
    return v.intro_count;
}

int run_result(Game& game) {
    VersusState& v = game.versus;
    if (v.result_first == 1) {
        v.result_start_tick = now(game);
        v.result_first = 0;
    }
    const bool two = two_players(game);
    if (!v.result_banners_loaded) {
        if (two) {
            load_set(v.p1_win_banner_sprites, P1_WIN_BANNER);
            load_set(v.p2_win_banner_sprites, P2_WIN_BANNER);
        } else {
            load_set(v.win_banner_sprites, WIN_BANNER);
            load_set(v.lose_banner_sprites, LOSE_BANNER);
        }
        v.result_banners_loaded = 1;
    }
    // Chosen anew every tick: a player who drops to 0 during the banner loses.
    // Between two players the first player's "lose" is the second's win.
    const bool first_wins = game.player.health > 0;
    SpriteSet& shown = two ? (first_wins ? v.p1_win_banner_sprites : v.p2_win_banner_sprites)
                           : (first_wins ? v.win_banner_sprites : v.lose_banner_sprites);
    Actor banner = make_banner(shown);
    tick_animation(banner, now(game));
    draw(game, banner);

    if (now(game) - v.result_start_tick > RESULT_MS) {
        v.result_first = 1;
        v.result_start_tick = 0;
        release_scenery(game);
        destroy_sprite_set(v.win_banner_sprites);
        destroy_sprite_set(v.lose_banner_sprites);
        destroy_sprite_set(v.p1_win_banner_sprites);
        destroy_sprite_set(v.p2_win_banner_sprites);
        v.result_banners_loaded = 0;
        return PHASE_ROUND_OVER;
    }
    return PHASE_RESULT;
}

int draw_arena(Game& game, bool round_over) {
    VersusState& v = game.versus;
    draw_background(game);
    const int w = v.health_bar_sprites.frame_w;
    // Both bars grow to the right from their fixed left edges.
    constexpr auto PLAYER_LEFT = static_cast<int>(HEALTH_BAR_X);
    constexpr auto OPPONENT_LEFT = static_cast<int>(OPPONENT_BAR_X);
    constexpr auto TOP = static_cast<int>(HEALTH_BAR_Y);
    draw_in_rect(game, v.health_bar, Rect{PLAYER_LEFT, TOP, bar_right(PLAYER_LEFT, w, game.player.health), BAR_BOTTOM});
    draw_in_rect(game, v.health_bar,
                 Rect{OPPONENT_LEFT, TOP, bar_right(OPPONENT_LEFT, w, v.opponent.health), BAR_BOTTOM});
    draw_scenery(game);
    if (v.intro_pending != 0) {
        v.intro_pending = run_intro(game);
        return PHASE_INTRO;
    }
    if (!round_over) return PHASE_FIGHT;
    if (run_result(game) == PHASE_ROUND_OVER) {
        v.intro_pending = 1;  // the next round starts with its intro
        return PHASE_ROUND_OVER;
    }
    return PHASE_RESULT;
}

int run_pause_menu(Game& game) {
    VersusState& v = game.versus;
    draw(game, v.pause_menu);
    draw(game, v.menu_cursor);

    // Whoever paused works the menu.
    const auto held = [&](Key key) { return player_key(game, v.paused_by, key); };
    float& cursor_y = v.menu_cursor.y;
    if ((held(Key::Down) && cursor_y == CURSOR_RESUME_Y) || cursor_y == PAUSE_CURSOR_OFF_Y) {
        cursor_y = CURSOR_QUIT_Y;
    } else if (held(Key::Up) && cursor_y == CURSOR_QUIT_Y) {
        cursor_y = CURSOR_RESUME_Y;
    }

    if (held(Key::Space) && now(game) - v.pause_tick > PAUSE_GUARD_MS) {
        if (cursor_y == CURSOR_RESUME_Y) {
            v.fighting = 1;
            v.pause_tick = now(game);
            return PAUSE_STAY;
        }
        if (cursor_y == CURSOR_QUIT_Y) {
            v.pause_tick = now(game);
            release_scenery(game);
            release_banners(game);
            release_background(game);
            v.round_number = 1;
            v.intro_pending = 1;
            return PAUSE_QUIT;
        }
    }
    return PAUSE_STAY;
}

int fight_tick(Game& game) {
    VersusState& v = game.versus;
    Actor& player = game.player;
    Actor& opponent = v.opponent;

    const bool round_over = opponent.health <= 0 || player.health <= 0;
    const int phase = draw_arena(game, round_over);

    if (phase == PHASE_ROUND_OVER) {
        if (v.round_number >= 2) {  // the match is over
            v.round_number = 1;
            v.players = 1;  // the title sees one player again
            release_background(game);
            return SCREEN_TITLE;
        }
        v.round_number += 1;
        reset_for_round(player, PLAYER_START_X);
        reset_for_round(opponent, OPPONENT_START_X);
        release_background(game);
        return SCREEN_STAGE_SELECT;
    }

    if (phase == PHASE_FIGHT || phase == PHASE_RESULT) {
        if (v.fighting == 1) {
            if (player.state < STATE_PUNCHED && !round_over) player_control(game, player);
            if (two_players(game)) {
                // The second player's fighter by the first player's rules: no CPU.
                if (opponent.state < STATE_PUNCHED && !round_over) player_control(game, opponent, SECOND_PLAYER);
            } else if (opponent.state != STATE_FALLING && opponent.state != STATE_LYING && !round_over) {
                if (v.training) {
                    training_dummy(opponent);
                } else {
                    cpu_think(game);
                }
            }
            react_to_hits(game);
            if (player.use_gravity) apply_jump_physics(game, player);
            if (opponent.use_gravity) apply_jump_physics(game, opponent);
            if (round_over) {
                if (opponent.health <= 0) {
                    set_animation(opponent, "laying");
                    stop_on_ground(player);
                } else {
                    set_animation(player, "laying");
                    stop_on_ground(opponent);
                }
            }
            if (player.animate == 1) tick_animation(player, now(game));
            move(player, game.current_tick, game.previous_tick);
            hold_on_screen(player);
            if (opponent.animate == 1) tick_animation(opponent, now(game));
            move(opponent, game.current_tick, game.previous_tick);
            hold_on_screen(opponent);
        } else if (run_pause_menu(game) == PAUSE_QUIT) {
            v.pause_tick = now(game);
            v.players = 1;
            return SCREEN_TITLE;
        }
    }

    if (phase == PHASE_INTRO) {
        tick_animation(player, now(game));
        tick_animation(opponent, now(game));
    }

    apply_facing_rule(player, opponent);
    draw(game, opponent);
    draw(game, player);
    return SCREEN_FIGHT;
}

}  // namespace bm
