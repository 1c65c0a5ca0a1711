#include "game/game.h"

#include <algorithm>

namespace bm {

std::unique_ptr<Game> make_game(Platform& platform) {
    auto game = std::make_unique<Game>(platform);
    // Both clock values start at the same tick, so the first pass has no elapsed time.
    game->current_tick = platform.tick_count();
    game->previous_tick = game->current_tick;
    game->platform_tick = game->current_tick;
    // Until the first pass takes its input: no keys, the clock as it stands. The
    // calendar and the keys are not read here, as a recorder notes their first
    // reading as the start of a pass.
    game->input.tick_ms = game->current_tick;
    return game;
}

void advance_clock(Game& game, std::uint32_t platform_tick) {
    std::uint32_t step = platform_tick - game.platform_tick;
    // A clock set back (the training aids' freeze holds it at the tick before)
    // is followed as it is; only a step forward is held to a pass's most.
    const bool forward = step < 0x80000000u;
    if (forward) step = std::min(step, MAX_PASS_ELAPSED_MS);
    game.platform_tick = platform_tick;
    game.previous_tick = game.current_tick;
    game.current_tick += step;
}

TickInput read_tick_input(Platform& platform) {
    TickInput input;
    input.tick_ms = platform.tick_count();
    input.calendar = platform.calendar_time();
    for (std::size_t k = 0; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        if (platform.key_down(key)) input.buttons[0] |= button_bit(key);
        if (second_player_has_key(key) && platform.second_player_key_down(key)) input.buttons[1] |= button_bit(key);
    }
    return input;
}

void take_input(Game& game) { game.input = read_tick_input(*game.platform); }

void loading_flip(Game& game) {
    game.platform->flip();
    game.input.tick_ms = game.platform->tick_count();
}

float elapsed_seconds(const Game& game) {
    return static_cast<float>(static_cast<double>(game.current_tick - game.previous_tick) / 1000.0);
}

void load_bitmap(Game& game, std::string_view path) {
    SurfacePtr picture = load_bmp(path);
    if (!picture) return;  // a picture that does not load leaves the slot as it was
    game.background_surface = std::move(picture);
    game.background_name = std::string(path);
}

void release_background(Game& game) {
    game.background_surface.reset();
    game.background_name.clear();
}

void draw_background(Game& game) { draw_background(screen_surface(game), game.background_surface.get()); }

void draw_text(Game& game, int x, int y, std::string_view text, int length, int highlighted) {
    draw_text(screen_surface(game), game.platform->text(), x, y, text, length, highlighted);
}

void draw_rect(Game& game, Rect rect, int color_code, int mode) {
    draw_rect(screen_surface(game), rect, color_code, mode);
}

void draw(Game& game, const Actor& actor) { draw(actor, screen_surface(game)); }

void draw_in_rect(Game& game, const Actor& actor, Rect rect) { draw_in_rect(actor, screen_surface(game), rect); }

void clear_view(Game& game) {
    game.view.count = 0;
    game.view.offset_x = 0;
    game.view.offset_y = 0;
}

namespace {
void add_to_view(Game& game, FrameView::Item::Kind kind, const Actor& actor, Rect rect) {
    FrameView& view = game.view;
    // No screen shows more than the capacity; anything past it is left out.
    if (view.count >= FrameView::CAPACITY) return;
    FrameView::Item& item = view.items[static_cast<std::size_t>(view.count++)];
    item.kind = kind;
    item.actor = actor;
    item.rect = rect;
}
}  // namespace

void show_background(Game& game) { add_to_view(game, FrameView::Item::Kind::Background, Actor{}, Rect{}); }
void show(Game& game, const Actor& actor) { add_to_view(game, FrameView::Item::Kind::Actor, actor, Rect{}); }
void show_in_rect(Game& game, const Actor& actor, Rect rect) {
    add_to_view(game, FrameView::Item::Kind::ActorInRect, actor, rect);
}

void draw_view(Game& game) {
    const int dx = game.view.offset_x;
    const int dy = game.view.offset_y;
    const bool moved = dx != 0 || dy != 0;
    Surface* screen = screen_surface(game);
    for (int i = 0; i < game.view.count; ++i) {
        const FrameView::Item& item = game.view.items[static_cast<std::size_t>(i)];
        if (!moved) {
            switch (item.kind) {
                case FrameView::Item::Kind::Background: draw_background(game); break;
                case FrameView::Item::Kind::Actor: draw(game, item.actor); break;
                case FrameView::Item::Kind::ActorInRect: draw_in_rect(game, item.actor, item.rect); break;
            }
            continue;
        }
        // A shaken picture: everything moved by the offset, black where the
        // background has moved away from the edge.
        switch (item.kind) {
            case FrameView::Item::Kind::Background:
                if (!screen) break;
                draw_rect(game, Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOR_BLACK, RECT_FILL);
                draw_surface_in_rect(screen, game.background_surface.get(),
                                     Rect{dx, dy, SCREEN_WIDTH + dx, SCREEN_HEIGHT + dy}, nullptr);
                break;
            case FrameView::Item::Kind::Actor: {
                Actor moved_actor = item.actor;
                moved_actor.x += static_cast<float>(dx);
                moved_actor.y += static_cast<float>(dy);
                draw(game, moved_actor);
                break;
            }
            case FrameView::Item::Kind::ActorInRect:
                draw_in_rect(game, item.actor,
                             Rect{item.rect.left + dx, item.rect.top + dy, item.rect.right + dx, item.rect.bottom + dy});
                break;
        }
    }
}

std::string_view sound_file(SoundId sound) {
    switch (sound) {
        case SoundId::Punch: return "punch.wav";
        case SoundId::Health: return "health.wav";
        case SoundId::LightHit: return "hit_light.wav";
        case SoundId::HeavyHit: return "hit_heavy.wav";
        case SoundId::Miss: return "miss.wav";
    }
    return "punch.wav";
}

void play_sound_events(Game& game) {
    for (SoundId sound : game.sounds) {
        game.platform->stop_sound();
        game.platform->play_sound(sound_file(sound));
    }
    game.sounds.clear();
}

int game_rand(Game& game) { return next_random(game.random); }

void game_srand(Game& game, std::uint32_t seed) { seed_random(game.random, seed); }

}  // namespace bm
