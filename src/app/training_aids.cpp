#include "app/training_aids.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "game/game.h"
#include "net/readout.h"

namespace bm {

std::uint32_t FrozenClock::tick_count() { return frozen_ ? frozen_at_ : below().tick_count() - offset_; }

std::int64_t FrozenClock::calendar_time() {
    return frozen_ ? frozen_calendar_ : below().calendar_time() - calendar_offset_;
}

void FrozenClock::freeze(std::uint32_t at) {
    if (frozen_) return;
    frozen_at_ = at;
    frozen_calendar_ = calendar_time();
    frozen_ = true;
}

void FrozenClock::thaw() {
    if (!frozen_) return;
    // From here the game's clocks run on from where they stood.
    offset_ = below().tick_count() - frozen_at_;
    calendar_offset_ = below().calendar_time() - frozen_calendar_;
    frozen_ = false;
}

void FrozenClock::step(std::uint32_t ms) {
    if (frozen_) frozen_at_ += ms;
}

namespace {

constexpr Key AID_KEYS[AID_KEY_COUNT] = {Key::F1, Key::F2, Key::F3, Key::F5, Key::F6, Key::F4};
// The game keys the input display shows, in the order it names them.
constexpr Key SHOWN_KEYS[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::S,
                              Key::D,    Key::Q,     Key::G,  Key::Space, Key::Return};
constexpr const char* SHOWN_NAMES[] = {"<", ">", "^", "v", "A", "S", "D", "Q", "G", "Space", "Enter"};

int bit_of(Key key) { return static_cast<int>(key); }

std::uint32_t keys_held(Game& game) {
    std::uint32_t keys = 0;
    for (Key k : SHOWN_KEYS) {
        if (game.platform->key_down(k)) keys |= 1u << bit_of(k);
    }
    return keys;
}

void restore_frame(Game& game, TrainingAids& aids) {
    if (!aids.overlays_drawn) return;
    aids.overlays_drawn = false;
    Surface* back = screen_surface(game);
    if (!back || !aids.saved_frame) return;
    draw_surface_in_rect(back, aids.saved_frame.get(), Rect{0, 0, surface_width(back), surface_height(back)}, nullptr);
}

bool save_frame(Game& game, TrainingAids& aids) {
    Surface* back = screen_surface(game);
    if (!back) return false;
    const int w = surface_width(back);
    const int h = surface_height(back);
    if (!aids.saved_frame || surface_width(aids.saved_frame.get()) != w || surface_height(aids.saved_frame.get()) != h) {
        aids.saved_frame = create_surface(w, h);
        if (!aids.saved_frame) return false;
    }
    draw_surface_in_rect(aids.saved_frame.get(), back, Rect{0, 0, w, h}, nullptr);
    aids.overlays_drawn = true;
    return true;
}

void count_input(TrainingAids& aids, std::uint32_t keys) {
    if (!aids.input_runs.empty() && aids.input_runs.front().keys == keys) {
        if (aids.input_runs.front().ticks < 99999) aids.input_runs.front().ticks += 1;
        return;
    }
    aids.input_runs.push_front(InputRun{keys, 1});
    while (aids.input_runs.size() > INPUT_RUNS_SHOWN) aids.input_runs.pop_back();
}

void draw_lines(Game& game, int x, int y, const std::vector<std::string>& lines) {
    Surface* back = screen_surface(game);
    TextCache* text = game.platform->text();
    const int step = std::max(text_height(text), 12) + 1;
    for (const std::string& line : lines) {
        draw_text(back, text, x, y, line, static_cast<int>(line.size()), TEXT_HIGHLIGHTED);
        y += step;
    }
}

// Where the overlays' text goes: above the fighters' lane. In versus the lane
// starts below the stage's sky (the highest jump stays under y 380); in
// adventure mode the HUD holds the top left and the floor band the bottom.
int panel_top(const Game& game) { return game.screen == SCREEN_FIGHT ? 48 : 150; }

}  // namespace

bool aids_active(const Game& game, const TrainingAids& aids) {
    return aids.debug || (game.screen == SCREEN_FIGHT && game.versus.training != 0);
}

bool aids_before_tick(Game& game, TrainingAids& aids) {
    restore_frame(game, aids);
    std::array<bool, AID_KEY_COUNT> pressed{};
    for (int k = 0; k < AID_KEY_COUNT; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool down = game.platform->key_down(AID_KEYS[k]);
        pressed[i] = down && !aids.held[i];
        aids.held[i] = down;
    }
    aids.adventure_ticked = false;
    if (pressed[AID_READOUT] && aids.session) aids.readout = !aids.readout;
    FrozenClock* clock = aids.clock;
    const bool frozen = clock && clock->frozen();
    if (!aids_active(game, aids)) {
        // Leaving training lets the clock run again, from the next pass.
        aids.step_due = false;
        if (!frozen) return true;
        clock->thaw();
        return false;
    }
    if (pressed[AID_BOXES]) aids.boxes = !aids.boxes;
    if (pressed[AID_PANEL]) aids.panel = !aids.panel;
    if (pressed[AID_INPUTS]) aids.inputs = !aids.inputs;
    if (clock && pressed[AID_FREEZE]) {
        // Either way this pass shows the frame as it stands: frozen from now,
        // or running again from the next pass, whose tick then sees one
        // ordinary pass of time go by.
        aids.step_due = false;
        if (frozen) {
            clock->thaw();
        } else {
            // Back to the clock of the last tick: the pass since then is given
            // back, so the tick after the freeze sees what this one would have.
            clock->freeze(game.previous_tick);
        }
        return false;
    }
    if (frozen) {
        if (!aids.step_due) {
            // F6: the clock moves on by the step now, so the next pass's tick
            // sees exactly that much time go by.
            if (pressed[AID_STEP]) {
                clock->step(STEP_MS);
                aids.step_due = true;
            }
            return false;
        }
        aids.step_due = false;
    }
    aids.adventure_ticked = game.screen == SCREEN_ADVENTURE;
    return true;
}

void aids_after_tick(Game& game, TrainingAids& aids, bool ticked) {
    const bool readout = aids.session && aids.readout;
    const bool active = aids_active(game, aids);
    if (!active && !readout) return;
    if (active && ticked) count_input(aids, keys_held(game));
    const bool frozen = aids.clock && aids.clock->frozen();
    const bool overlays = active && (aids.boxes || aids.panel || aids.inputs || frozen);
    if (!overlays && !readout) return;
    if (!save_frame(game, aids)) return;
    if (readout) {
        const std::vector<std::string> lines = net::readout_lines(aids.session->stats());
        const int step = std::max(text_height(game.platform->text()), 12) + 1;
        draw_lines(game, 8, SCREEN_HEIGHT - 8 - step * static_cast<int>(lines.size()), lines);
    }
    if (!overlays) return;
    Surface& back = *screen_surface(game);
    const int top = panel_top(game);

    if (aids.boxes) {
        if (game.screen == SCREEN_FIGHT) {
            draw_versus_boxes(game, back);
        } else if (game.screen == SCREEN_ADVENTURE && game.adventure.hero_chosen) {
            draw_adventure_boxes(game, aids.adventure_ticked, back);
        }
    }
    if (aids.panel) {
        const std::vector<std::vector<std::string>> blocks = panel_blocks(game);
        if (!blocks.empty()) draw_lines(game, 8, top, blocks[0]);
        if (blocks.size() > 1) draw_lines(game, 700, top, blocks[1]);
    }
    if (aids.inputs) {
        std::vector<std::string> lines = input_lines(aids);
        lines.insert(lines.begin(), "INPUT  ticks");
        draw_lines(game, 440, top, lines);
    }
    if (frozen) {
        draw_lines(game, 440, top > 100 ? top - 20 : SCREEN_HEIGHT - 20,
                   {aids.step_due ? "FROZEN: one step" : "FROZEN  F5 runs, F6 steps 16 ms"});
    }
}

PanelBlocks panel_blocks(Game& game) {
    if (game.screen == SCREEN_FIGHT) return versus_panel(game);
    if (game.screen == SCREEN_ADVENTURE && game.adventure.hero_chosen) return adventure_panel(game);
    PanelBlocks blocks;
    blocks.push_back({panel_format("screen %d", game.screen),
                      panel_format("tick %u  elapsed %d ms", game.current_tick,
                             static_cast<int>(game.current_tick - game.previous_tick)),
                      panel_format("mouse %d %d", game.mouse_x, game.mouse_y)});
    return blocks;
}

std::vector<std::string> input_lines(const TrainingAids& aids) {
    std::vector<std::string> lines;
    for (const InputRun& run : aids.input_runs) {
        std::string keys;
        for (std::size_t i = 0; i < std::size(SHOWN_KEYS); ++i) {
            if (run.keys & (1u << bit_of(SHOWN_KEYS[i]))) {
                if (!keys.empty()) keys += ' ';
                keys += SHOWN_NAMES[i];
            }
        }
        if (keys.empty()) keys = "-";
        lines.push_back(panel_format("%-14s %5d", keys.c_str(), run.ticks));
    }
    return lines;
}

}  // namespace bm
