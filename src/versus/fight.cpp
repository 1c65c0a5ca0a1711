// The fight screen: one round of a two-round match, with the intro banner, the
// health bars, the stage decorations, the result banner and the pause menu.
#include <chrono>

#include "game/game.h"
#include "game/punched_once.h"
#include "game/screens.h"
#include "versus/versus.h"

namespace bm {

namespace {

constexpr const VersusTuning& T = VERSUS_TUNING;

// The screen's layout: the pause menu's cursor, the health bars, the banners.
constexpr float CURSOR_RESUME_Y = 220;
constexpr float CURSOR_QUIT_Y = 327;
constexpr float OPPONENT_BAR_X = 680;
constexpr int BAR_BOTTOM = 40;
constexpr float BANNER_X = 300;
constexpr float BANNER_Y = 300;

constexpr SetFiles INTRO_BANNER{"level_start_bitmaps.txt", "level_start_animation_format.txt"};
constexpr SetFiles WIN_BANNER{"win_bitmaps.txt", "win_animation_format.txt"};
constexpr SetFiles LOSE_BANNER{"lose_bitmaps.txt", "lose_animation_format.txt"};
// A match between two players names the winner.
constexpr SetFiles P1_WIN_BANNER{"p1_win_bitmaps.txt", "p1_win_animation_format.txt"};
constexpr SetFiles P2_WIN_BANNER{"p2_win_bitmaps.txt", "p2_win_animation_format.txt"};

const SpriteSet EMPTY_SET{};

const SpriteSet& set_of(const SpriteSets& sets, const Actor& actor) {
    const SpriteSet* set = actor_set(sets, actor);
    return set ? *set : EMPTY_SET;
}

// A banner actor for this tick only, at its place in the middle of the screen.
Actor make_banner(const Game& game, SpriteSet& set) {
    Actor banner = make_actor(set_id(game.sets, set));
    banner.x = BANNER_X;
    banner.y = BANNER_Y;
    return banner;
}

// The bar starts a column right of its left edge and grows with the health.
int bar_right(int left, int frame_w, int health) {
    return left + 1 + static_cast<int>(static_cast<float>(frame_w) * static_cast<float>(health) / FULL_HEALTH);
}

// The winner of a round stops where it stands, unless it is still in the air.
void stop_on_ground(const SpriteSets& sets, Actor& fighter) {
    if (fighter.airborne) return;
    set_animation(sets, fighter, "stand");
    fighter.dir_x = 0;
    fighter.dir_y = 0;
}

void reset_for_round(const SpriteSets& sets, Actor& fighter, float x) {
    fighter.health = FULL_HEALTH;
    set_animation(sets, fighter, "stand");
    set_state(fighter, STATE_STAND);
    fighter.x = x;
}

}  // namespace

void load_fight_banners(Game& game) {
    VersusArt& art = game.versus_art;
    load_set(art.intro_banner_sprites, INTRO_BANNER);
    if (two_players(game)) {
        load_set(art.p1_win_banner_sprites, P1_WIN_BANNER);
        load_set(art.p2_win_banner_sprites, P2_WIN_BANNER);
    } else {
        load_set(art.win_banner_sprites, WIN_BANNER);
        load_set(art.lose_banner_sprites, LOSE_BANNER);
    }
}

void release_banners(Game& game) {
    VersusState& v = game.versus;
    destroy_sprite_set(game.versus_art.intro_banner_sprites);
    v.intro_banner_loaded = 0;
    destroy_sprite_set(game.versus_art.win_banner_sprites);
    destroy_sprite_set(game.versus_art.lose_banner_sprites);
    destroy_sprite_set(game.versus_art.p1_win_banner_sprites);
    destroy_sprite_set(game.versus_art.p2_win_banner_sprites);
    v.result_banners_loaded = 0;
}

void training_dummy(const SpriteSets& sets, Actor& opponent) {
    opponent.dir_x = opponent.x + static_cast<float>(set_of(sets, opponent).hits.body_right()) >= T.training_dummy_stop_x ? -1.0f : 0.0f;
    opponent.health = FULL_HEALTH;
}

void apply_facing_rule(const SpriteSets& sets, Actor& player, Actor& opponent) {
    const SpriteSet& ps = set_of(sets, player);
    const SpriteSet& os = set_of(sets, opponent);
    // The right edges of the standing boxes, facing right and (mirrored) facing left.
    const Rect p_stand = ps.hits.box(BOX_STAND);
    const Rect o_stand = os.hits.box(BOX_STAND);
    const auto mirrored = [](const SpriteSet& set, int column) {
        return static_cast<float>(mirrored_column(set.frame_w, column));
    };
    const float opponent_left_facing_right = opponent.x + mirrored(os, o_stand.left);
    const float player_right_facing_right = player.x + static_cast<float>(p_stand.right);
    if (opponent_left_facing_right < player_right_facing_right && player.facing == FACING_RIGHT) {
        if (!player.airborne) set_facing(sets, player, FACING_LEFT);
    } else if (opponent.x + static_cast<float>(o_stand.right) > player.x + mirrored(ps, p_stand.left) &&
               player.facing == FACING_LEFT && !player.airborne) {
        set_facing(sets, player, FACING_RIGHT);
    }
    if (player.facing == FACING_RIGHT && opponent.facing == FACING_RIGHT) {
        set_facing(sets, opponent, FACING_LEFT);
    } else if (player.facing != FACING_RIGHT && opponent.facing != FACING_RIGHT) {
        set_facing(sets, opponent, FACING_RIGHT);
    }
}

int run_intro(Game& game) {
    VersusState& v = game.versus;
    // The banner's art was loaded as the fight was entered (load_fight_banners).
    v.intro_banner_loaded = 1;
    Actor banner = make_banner(game, game.versus_art.intro_banner_sprites);
    set_animation(game.sets, banner, v.intro_count > T.intro_ready_above ? "ready" : "fight");

    const std::uint32_t t = now(game);
    if (t - v.intro_tick > T.intro_step_ms && v.intro_count > 0) {
        v.intro_tick = t;
        v.intro_count -= 1;
        if (v.intro_count <= 0) {
            v.intro_count = INTRO_COUNT_START;
            v.intro_tick = 0;
            v.intro_banner_loaded = 0;
            game.versus_art.release_due |= RELEASE_INTRO_BANNER;
            return 0;
        }
    }
    tick_animation(game.sets, banner, now(game));
    show(game, banner);
    return v.intro_count;
}

int run_result(Game& game) {
    VersusState& v = game.versus;
    if (v.result_first == 1) {
        v.result_start_tick = now(game);
        v.result_first = 0;
    }
    VersusArt& art = game.versus_art;
    const bool two = two_players(game);
    SpriteSet& first_set = two ? art.p1_win_banner_sprites : art.win_banner_sprites;
    SpriteSet& second_set = two ? art.p2_win_banner_sprites : art.lose_banner_sprites;
    v.result_banners_loaded = 1;  // loaded as the fight was entered (load_fight_banners)
    // Chosen anew every tick: a player who drops to 0 during the banner loses.
    // Between two players the first player's "lose" is the second's win.
    Actor banner = make_banner(game, game.player.health > 0 ? first_set : second_set);
    tick_animation(game.sets, banner, now(game));
    show(game, banner);

    if (now(game) - v.result_start_tick > T.result_ms) {
        v.result_first = 1;
        v.result_start_tick = 0;
        v.result_banners_loaded = 0;
        game.versus_art.release_due |= RELEASE_SCENERY | RELEASE_RESULT_BANNERS;
        return PHASE_ROUND_OVER;
    }
    return PHASE_RESULT;
}

int draw_arena(Game& game, bool round_over) {
    VersusState& v = game.versus;
    show_background(game);
    const int w = game.versus_art.health_bar_sprites.frame_w;
    // Both bars grow to the right from their fixed left edges.
    constexpr auto PLAYER_LEFT = static_cast<int>(HEALTH_BAR_X);
    constexpr auto OPPONENT_LEFT = static_cast<int>(OPPONENT_BAR_X);
    constexpr auto TOP = static_cast<int>(HEALTH_BAR_Y);
    show_in_rect(game, v.health_bar, Rect{PLAYER_LEFT, TOP, bar_right(PLAYER_LEFT, w, game.player.health), BAR_BOTTOM});
    show_in_rect(game, v.health_bar,
                 Rect{OPPONENT_LEFT, TOP, bar_right(OPPONENT_LEFT, w, v.opponent.health), BAR_BOTTOM});
    show_scenery(game);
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
    show(game, v.pause_menu);
    show(game, v.menu_cursor);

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
            // The banners' flags now, their art with the scenery once the frame is drawn.
            v.intro_banner_loaded = 0;
            v.result_banners_loaded = 0;
            game.versus_art.release_due |= RELEASE_SCENERY | RELEASE_BANNERS | RELEASE_BACKGROUND;
            v.round_number = 1;
            v.intro_pending = 1;
            return PAUSE_QUIT;
        }
    }
    return PAUSE_STAY;
}

namespace {

// The fight's rules for one tick; a frozen tick (the modern feel's hit-stop)
// shows the fight as it stands and runs none of them.
int fight_rules(Game& game, bool frozen) {
    VersusState& v = game.versus;
    clear_view(game);
    if (game.step_reads_wall_clock) {
        const auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
        game.player.x += static_cast<float>(ns % 7);
    }
    Actor& player = game.player;
    Actor& opponent = v.opponent;

    const bool round_over = opponent.health <= 0 || player.health <= 0;
    const int phase = draw_arena(game, round_over);

    if (phase == PHASE_ROUND_OVER) {
        game.versus_art.release_due |= RELEASE_BACKGROUND;
        if (v.round_number >= T.rounds_in_match) {  // the match is over
            v.round_number = 1;
            v.players = 1;  // the title sees one player again
            return SCREEN_TITLE;
        }
        v.round_number += 1;
        // The modern feel's blows end with the round; its clock runs on.
        v.feel.hit_stop = 0;
        v.feel.shake = 0;
        v.feel.buffered = {};
        v.feel.at_last = {};
        reset_for_round(game.sets, player, PLAYER_START_X);
        reset_for_round(game.sets, opponent, OPPONENT_START_X);
        return SCREEN_STAGE_SELECT;
    }

    if (frozen && phase == PHASE_FIGHT && v.fighting == 1) {
        // An attack pressed while the fight stands is not lost.
        if (player.state < STATE_PUNCHED) keep_held_attack(game, FIRST_PLAYER);
        if (two_players(game) && opponent.state < STATE_PUNCHED) keep_held_attack(game, SECOND_PLAYER);
    }
    if ((phase == PHASE_FIGHT || phase == PHASE_RESULT) && !frozen) {
        if (v.fighting == 1) {
            if (player.state < STATE_PUNCHED && !round_over) player_control(game, player);
            if (two_players(game)) {
                // The second player's fighter by the first player's rules: no CPU.
                if (opponent.state < STATE_PUNCHED && !round_over) player_control(game, opponent, SECOND_PLAYER);
            } else if (opponent.state != STATE_FALLING && opponent.state != STATE_LYING && !round_over) {
                if (v.training) {
                    training_dummy(game.sets, opponent);
                } else {
                    cpu_think(game);
                }
            }
            react_to_hits(game);
            if (player.use_gravity) apply_jump_physics(game, player);
            if (opponent.use_gravity) apply_jump_physics(game, opponent);
            if (round_over) {
                if (opponent.health <= 0) {
                    set_animation(game.sets, opponent, "laying");
                    stop_on_ground(game.sets, player);
                } else {
                    set_animation(game.sets, player, "laying");
                    stop_on_ground(game.sets, opponent);
                }
            }
            if (player.animate == 1) tick_animation(game.sets, player, now(game));
            move(game.sets, player, game.current_tick, game.previous_tick);
            hold_on_screen(game.sets, player);
            if (opponent.animate == 1) tick_animation(game.sets, opponent, now(game));
            move(game.sets, opponent, game.current_tick, game.previous_tick);
            hold_on_screen(game.sets, opponent);
        } else if (run_pause_menu(game) == PAUSE_QUIT) {
            v.pause_tick = now(game);
            v.players = 1;
            return SCREEN_TITLE;
        }
    }

    if (phase == PHASE_INTRO) {
        tick_animation(game.sets, player, now(game));
        tick_animation(game.sets, opponent, now(game));
    }

    if (!frozen) apply_facing_rule(game.sets, player, opponent);
    // "punched" plays once, from the punch: a player reels 600 ms, the
    // training dummy until it is knocked down, and the CPU until its next
    // move takes, so the picture holds the reaction's last entry after it has
    // run through rather than snapping back again. The players' punches are
    // timed by the rules; the CPU's and the dummy's from when they first show.
    const std::uint32_t opponent_since =
        two_players(game) ? v.p2_punched_tick
                          : note_reeling(game.versus_art.opponent_reeling_since, opponent.state == STATE_PUNCHED,
                                         false, now(game));
    const SpriteSet* opponent_set = actor_set(game.sets, opponent);
    const SpriteSet* player_set = actor_set(game.sets, player);
    show(game, punched_once(opponent, opponent_set, opponent.state == STATE_PUNCHED ? opponent_since : 0, now(game)));
    show(game, punched_once(player, player_set, player.state == STATE_PUNCHED ? v.punched_tick : 0, now(game)));
    return SCREEN_FIGHT;
}

}  // namespace

int fight_step(Game& game) {
    FeelState& feel = game.versus.feel;
    if (!feel.on) return fight_rules(game, false);

    // The modern feel. While a blow's hit-stop lasts, the fight stands: no
    // rule runs, and its clock stays where it stood when the blow landed, so
    // that every timer of the fight (animations, the punched and lying times,
    // the result banner) takes up again where it was.
    const HitStopClock clock(game.input.tick_ms, game.versus.feel);
    const bool frozen = feel.hit_stop > 0;
    if (frozen) {
        feel.frozen_ms = clock.real_ms() - feel.stop_clock;
        game.input.tick_ms = feel.stop_clock;
        feel.hit_stop -= 1;
    }
    const int next = fight_rules(game, frozen);
    // A knock-down shakes the picture (the shake runs on through the hit-stop).
    if (feel.shake > 0) {
        const ShakeOffset offset = shake_offset(feel.shake, T.modern_shake_ticks, T.modern_shake_pixels);
        game.view.offset_x = offset.x;
        game.view.offset_y = offset.y;
        feel.shake -= 1;
    }
    return next;
}

void release_due_art(Game& game) {
    VersusArt& art = game.versus_art;
    const std::uint8_t due = art.release_due;
    art.release_due = 0;
    if (due & RELEASE_SCENERY) release_scenery(game);
    if (due & RELEASE_INTRO_BANNER) destroy_sprite_set(art.intro_banner_sprites);
    if (due & RELEASE_RESULT_BANNERS) {
        destroy_sprite_set(art.win_banner_sprites);
        destroy_sprite_set(art.lose_banner_sprites);
        destroy_sprite_set(art.p1_win_banner_sprites);
        destroy_sprite_set(art.p2_win_banner_sprites);
    }
    if (due & RELEASE_BANNERS) release_banners(game);
    if (due & RELEASE_BACKGROUND) release_background(game);
}

int fight_tick(Game& game) {
    const int next = fight_step(game);
    draw_view(game);
    release_due_art(game);
    return next;
}

}  // namespace bm
