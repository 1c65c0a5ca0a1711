/*
 * Carries the operations the screens share on one Game record: its clock and input, the background
 * slot, the list of things to show, sounds and random numbers. A pass takes its input with
 * take_input, and advance_clock moves the frame clock that elapsed_seconds measures. A tick calls
 * clear_view and then the show functions, which only record items; draw_view later paints them in
 * that order through the direct drawing functions. Sounds wait in a list in the same way until
 * play_sound_events plays and empties it.
 */
#include "game/game.h"

#include <algorithm>

namespace bm {

std::unique_ptr<Game> make_game(Platform& platform) {
    auto game = std::make_unique<Game>(platform);
    // Both clock values start at the same tick, so the first pass has no elapsed time.
    game->current_tick = platform.tick_count();
    // platform_tick must match as well, since advance_clock measures its first step from it.
    game->previous_tick = game->current_tick;
    game->platform_tick = game->current_tick;
    // Until the first pass takes its input: no keys, the clock as it stands. The
    // calendar and the keys are not read here, as a recorder notes their first
    // reading as the start of a pass.
    game->input.tick_ms = game->current_tick;
    return game;
}

void advance_clock(Game& game, std::uint32_t platform_tick) {
    // Unsigned subtraction stays right across the counter's wrap: from 0xFFFFFFF0 to 0x10 gives
    // 32. A clock set back by 16 gives 0xFFFFFFF0, in the upper half of the range, and adding that
    // to current_tick wraps round to 16 less.
    std::uint32_t step = platform_tick - game.platform_tick;
    // A clock set back (the training aids' freeze holds it at the tick before)
    // is followed as it is; only a step forward is held to a pass's most.
    const bool forward = step < 0x80000000u;
    if (forward) step = std::min(step, MAX_PASS_ELAPSED_MS);
    // The full platform tick is stored even when the step was cut, so the rest of a stall is
    // dropped: after 5000 ms the game moves on 100, and the next pass does not make up the other
    // 4900.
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
        // A key can set its bit in both masks, as the two players are asked separately; the second
        // player's mask takes only keys that player has.
        if (second_player_has_key(key) && platform.second_player_key_down(key)) input.buttons[1] |= button_bit(key);
    }
    return input;
}

void take_input(Game& game) { game.input = read_tick_input(*game.platform); }

void loading_flip(Game& game) {
    game.platform->flip();
    // Only the time is renewed. Keys and calendar stay as the pass took them, so the rest of the
    // tick still sees one set of input.
    game.input.tick_ms = game.platform->tick_count();
}

float elapsed_seconds(const Game& game) {
    // The difference is taken in unsigned integers before the division, so it survives the wrap
    // and large tick counts lose no precision; 16 ms gives 0.016.
    return static_cast<float>(static_cast<double>(game.current_tick - game.previous_tick) / 1000.0);
}

void load_bitmap(Game& game, std::string_view path) {
    SurfacePtr picture = load_bmp(path);
    if (!picture) return;  // a picture that does not load leaves the slot as it was
    // Picture and name change together, and only after a successful load, so background_name keeps
    // naming the picture in the slot.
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
    // The items themselves are left in place; add_to_view resets a slot when it hands it out
    // again.
    game.view.count = 0;
    game.view.offset_x = 0;
    game.view.offset_y = 0;
}

namespace {
// The next item of the view, or null when the view is full: no screen shows
// more than the capacity; anything past it is left out.
FrameView::Item* add_to_view(Game& game, FrameView::Item::Kind kind) {
    FrameView& view = game.view;
    if (view.count >= FrameView::CAPACITY) return nullptr;
    FrameView::Item& item = view.items[static_cast<std::size_t>(view.count++)];
    // The slot may still hold an item of an earlier tick, so it is set to its start values before
    // the caller fills in the fields its kind uses.
    item = FrameView::Item{};
    item.kind = kind;
    return &item;
}
}  // namespace

// Nothing but the kind is recorded, so the null of a full view needs no check here.
void show_background(Game& game) { add_to_view(game, FrameView::Item::Kind::Background); }
void show_background_in_rect(Game& game, Rect rect, ColorKey key) {
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::BackgroundInRect)) {
        item->rect = rect;
        item->key = key;
    }
}
void show(Game& game, const Actor& actor) {
    // The actor is copied, so moving it later in the same tick does not change what is shown.
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::Actor)) item->actor = actor;
}
void show_in_rect(Game& game, const Actor& actor, Rect rect) {
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::ActorInRect)) {
        item->actor = actor;
        item->rect = rect;
    }
}
void show_text(Game& game, int x, int y, std::string_view text, int length, int highlighted) {
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::Text)) {
        // The stored text has no terminator; text_size marks its end. A text of 40 characters
        // keeps its first 32, while length is stored as it was passed.
        const std::size_t n = std::min(text.size(), item->text.size());
        std::copy_n(text.begin(), n, item->text.begin());
        item->text_size = static_cast<std::uint8_t>(n);
        item->x = x;
        item->y = y;
        item->length = length;
        item->mode = highlighted;
    }
}
void show_rect(Game& game, Rect rect, int color_code, int mode) {
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::Box)) {
        item->rect = rect;
        item->color = color_code;
        item->mode = mode;
    }
}
void show_credits(Game& game, int top_y, CreditGroups groups) {
    if (FrameView::Item* item = add_to_view(game, FrameView::Item::Kind::Credits)) {
        item->y = top_y;
        // The bit set travels as a plain number, groups A and C as 5, and draw_view turns it back
        // into CreditGroups.
        item->groups = groups.to_ulong();
    }
}

void draw_view(Game& game) {
    using Kind = FrameView::Item::Kind;
    // A shaken picture: everything moved by the offset, black where the
    // picture has moved away from the edge.
    const int dx = game.view.offset_x;
    const int dy = game.view.offset_y;
    const bool shaken = dx != 0 || dy != 0;
    const auto moved = [dx, dy](Rect r) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    // The black goes down before the items. With an offset of (4, -2) the moved background leaves
    // a strip 4 pixels wide at the left and 2 high at the bottom, which would otherwise keep what
    // the buffer held before.
    if (shaken) draw_rect(game, Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOR_BLACK, RECT_FILL);
    for (int i = 0; i < game.view.count; ++i) {
        const FrameView::Item& item = game.view.items[static_cast<std::size_t>(i)];
        switch (item.kind) {
            case Kind::Background:
                if (shaken) {
                    draw_surface_in_rect(screen_surface(game), game.background_surface.get(),
                                         moved(Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}), nullptr);
                } else {
                    draw_background(game);
                }
                break;
            case Kind::BackgroundInRect:
                draw_surface_in_rect(screen_surface(game), game.background_surface.get(), moved(item.rect), &item.key);
                break;
            case Kind::Actor:
                if (shaken) {
                    // The shift is made on a copy: the view stays as the tick filled it, so
                    // drawing it again does not add the offset twice.
                    Actor shifted = item.actor;
                    shifted.x += static_cast<float>(dx);
                    shifted.y += static_cast<float>(dy);
                    draw(game, shifted);
                } else {
                    draw(game, item.actor);
                }
                break;
            case Kind::ActorInRect: draw_in_rect(game, item.actor, moved(item.rect)); break;
            case Kind::Text:
                draw_text(game, item.x + dx, item.y + dy, std::string_view(item.text.data(), item.text_size), item.length,
                          item.mode);
                break;
            case Kind::Box: draw_rect(game, moved(item.rect), item.color, item.mode); break;
            case Kind::Credits: draw_credits(game, item.y + dy, CreditGroups(item.groups)); break;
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
        case SoundId::Select: return "select.wav";
    }
    // Reached only by a value outside the enumerators, as the switch returns for those listed.
    return "punch.wav";
}

void play_sound_events(Game& game) {
    for (SoundId sound : game.sounds) {
        // With several sounds in the list each cuts the one before, so the last asked for is the
        // one left playing. An empty list stops nothing, and a sound from an earlier tick plays
        // on.
        game.platform->stop_sound();
        game.platform->play_sound(sound_file(sound));
    }
    game.sounds.clear();
}

// Draws from the generator inside this record, so the sequence depends on this game's seed and on
// the number of earlier draws, not on other games.
int game_rand(Game& game) { return next_random(game.random); }

void game_srand(Game& game, std::uint32_t seed) { seed_random(game.random, seed); }

}  // namespace bm
