#include "app/shell.h"

#include "game/screens.h"
#include "app/online.h"
#include "app/training_aids.h"
#include "versus/versus.h"

namespace bm {

namespace {

// What the window does with a message it is given.
void window_proc(Game& game, const Message& message) {
    switch (message.type) {
        case Message::Type::Destroy:
            game.platform->post_message(Message::Type::Quit);
            break;
        case Message::Type::MouseMove:
            game.mouse_x = message.x;
            game.mouse_y = message.y > MOUSE_Y_MAX ? MOUSE_Y_MAX : message.y;
            break;
        case Message::Type::Quit:
        case Message::Type::Other:
            break;
    }
}
// The aids' readout shows the session there is now (on from its start in --debug).
void show_session(TrainingAids* aids, const OnlinePlay* online) {
    if (!aids || !online) return;
    const bool on = online->phase != OnlinePhase::off && !online->replaying;
    const net::NetSession* session = on && online->session ? &*online->session : nullptr;
    if (session && !aids->session) aids->readout = aids->readout || aids->debug;
    aids->session = session;
}

}  // namespace

int run_screen(Game& game) {
    switch (game.screen) {
        case SCREEN_TITLE: return title_tick(game);
        case SCREEN_FIGHTER_SELECT: return fighter_select_tick(game);
        case SCREEN_STAGE_SELECT: return stage_select_tick(game, &game.stage_select_loaded);
        case SCREEN_FIGHT: return fight_tick(game);
        case SCREEN_ADVENTURE: {
            const int level = game.adventure.level;
            return level_tick(game, level == 1 || level == 2 ? level : 3);
        }
        case SCREEN_OPTIONS: return options_tick(game);
        default: return game.screen;  // no tick: the loop still flips and advances the clock
    }
}

bool on_match_clock(const Game& game) { return game.screen == SCREEN_FIGHT && game.versus.players == 2; }

namespace {

void change_screen(Game& game, int next) {
    if (next != game.screen) game.platform->screen_changed(game.screen, next);
    game.screen = next;
}

// The fight's ticks whose time has come on the match's clock, with the frame
// clock stepping from tick to tick. The ticks due from the last pass's start
// up to this one's take the input read at the last pass's start: a tick sees
// what was held at its own time as nearly as the passes tell it, and the same
// whatever the passes took.
// One step of the fight, shown to the watch.
int watched_step(Game& game, const FightWatch* watch) {
    if (watch && watch->before_step) watch->before_step(game);
    const int next = fight_step(game);
    if (watch && watch->after_step) watch->after_step(game);
    return next;
}

void run_match_ticks(Game& game, const FightWatch* watch) {
    Platform& platform = *game.platform;
    const std::uint32_t platform_now = platform.tick_count();
    const TickInput sampled = read_tick_input(platform);
    if (!game.match_clock) {
        // The clock goes on from the tick the match had reached, which is due now.
        game.match_start = platform_now - match_tick_ms(game.match_tick);
        game.match_clock = true;
        game.match_input = sampled;
        return;
    }
    std::uint32_t ran = 0;
    // match_tick is the next tick to run.
    while (on_match_clock(game) && platform_now - game.match_start > match_tick_ms(game.match_tick)) {
        if (ran == MAX_MATCH_TICKS_PER_PASS) {
            // A stall: the ticks it missed are not caught up.
            game.match_start = platform_now - match_tick_ms(game.match_tick);
            break;
        }
        const std::uint32_t n = game.match_tick;
        game.current_tick = game.match_start + match_tick_ms(n);
        game.previous_tick = n == 0 ? game.current_tick : game.match_start + match_tick_ms(n - 1);
        game.input = game.match_input;
        game.input.tick_ms = game.current_tick;
        game.match_tick = n + 1;
        const int next = watched_step(game, watch);
        // Each tick's sounds are asked for in turn; each cuts the one before.
        play_sound_events(game);
        change_screen(game, next);
        ++ran;
    }
    game.match_input = sampled;
    // The newest tick's frame; the art the ticks are done with goes after it.
    if (ran > 0) {
        draw_view(game);
        release_due_art(game);
    }
}

}  // namespace

bool run_pass(Game& game) { return run_pass(game, nullptr, nullptr, nullptr); }

bool run_pass(Game& game, TrainingAids* aids) { return run_pass(game, aids, nullptr, nullptr); }

bool run_pass(Game& game, TrainingAids* aids, const FightWatch* watch) {
    return run_pass(game, aids, watch, nullptr);
}

bool run_pass(Game& game, TrainingAids* aids, const FightWatch* watch, OnlinePlay* online) {
    if (game.loop_ended) return false;
    Platform& platform = *game.platform;

    Message message;
    if (platform.take_message(message)) {
        if (message.type == Message::Type::Quit) {
            game.loop_ended = true;
            return false;
        }
        window_proc(game, message);
    }

    // Escape ends the game from every screen, through the window's destroy
    // message; on the online screen it gives up waiting instead.
    const bool online_screen = online && game.screen == SCREEN_ONLINE;
    if (platform.key_down(Key::Escape) && !online_screen) platform.post_message(Message::Type::Destroy);
    show_session(aids, online);
    if (online) online_background(*online);

    if (game.screen == SCREEN_QUIT) {
        game.loop_ended = true;
        return false;
    }
    // Online, the fight runs ahead of the other game and rolls back.
    if (online && online->phase == OnlinePhase::playing && game.screen == SCREEN_FIGHT) {
        rollback_fight_pass(game, *online);
        lockstep_overlay(game, *online);
        show_session(aids, online);
        game.platform->flip();
        game.platform_tick = game.platform->tick_count();
        return true;
    }
    // Online, the versus screens run in step with the other game: a pass whose
    // tick cannot run yet shows the last frame again and moves no clock.
    if (online && online->phase == OnlinePhase::playing && !lockstep_before_tick(game, *online)) {
        if (aids) aids_before_tick(game, *aids);
        lockstep_overlay(game, *online);
        show_session(aids, online);
        if (aids) aids_after_tick(game, *aids, false);
        game.platform->flip();  // the layer may be gone: the session ended
        return true;
    }
    const bool in_step = online && online->phase == OnlinePhase::playing;
    const bool tick = aids == nullptr || aids_before_tick(game, *aids);
    const bool match = tick && on_match_clock(game);
    if (match) {
        run_match_ticks(game, watch);
    } else if (tick && watch && game.screen == SCREEN_FIGHT) {
        take_input(game);
        const int next = watched_step(game, watch);
        draw_view(game);
        release_due_art(game);
        play_sound_events(game);
        change_screen(game, next);
    } else if (tick) {
        take_input(game);
        const int next = online_screen ? online_tick(game, *online) : run_screen(game);
        play_sound_events(game);
        change_screen(game, next);
    }
    // The match's clock waits while the fight does not run on it.
    if (!on_match_clock(game) || !tick) game.match_clock = false;
    if (game.versus.players < 2) game.match_tick = 0;
    if (tick) {
        // A pad's Start joins as the second player only where one may join.
        const bool join_open = game.screen == SCREEN_FIGHTER_SELECT && game.versus.training == 0 &&
                               game.versus.players < 2;
        platform.seats_changed(join_open, game.versus.players == 2);
    }
    if (in_step && tick) lockstep_after_tick(game, *online);
    // The tick may have ended the session or started one.
    show_session(aids, online);
    if (aids) aids_after_tick(game, *aids, tick);

    // The platform the game is on now: a tick may have put it on the online
    // layer or taken it off.
    game.platform->flip();
    if (match && on_match_clock(game)) {
        // The frame clock stays at the match's newest tick: the match holds
        // nothing of how long the passes took.
        game.platform_tick = game.platform->tick_count();
    } else {
        advance_clock(game, game.platform->tick_count());
    }
    return true;
}

void shutdown(Game& game) {
    // The player's pair first: both modes load the player's fighter or hero into it.
    release_actor(game.player_sprites, game.player);
    // Versus mode's own pairs, in the order opponent, health bar, pause menu,
    // cursor, then its banners and select screens.
    release_versus(game);
    // Adventure mode may hold sets from any screen it was left on; its teardown
    // frees only what is present.
    adventure_teardown(game);
    // The stage decorations go after the adventure teardown (versus).
    release_scenery(game);
    // The title's animated pair, when the game ends on the title menu.
    release_frontend(game);
    release_background(game);
    game.platform->release_clipper();
    game.platform->release_display();
    game.platform->release_sound();
}

int run_game(Platform& platform, bool debug) {
    // The game's clock goes through the aids, which can stop it.
    FrozenClock clock(platform);
    TrainingAids aids;
    aids.clock = &clock;
    aids.debug = debug;
    auto game = make_game(clock);
    while (run_pass(*game, &aids)) {
    }
    shutdown(*game);
    return 0;
}

}  // namespace bm
