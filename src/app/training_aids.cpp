#include "app/training_aids.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <cstdlib>

#include "adventure/adventure.h"
#include "game/game.h"
#include "versus/versus.h"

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

constexpr Key AID_KEYS[AID_KEY_COUNT] = {Key::F1, Key::F2, Key::F3, Key::F5, Key::F6};
// The game keys the input display shows, in the order it names them.
constexpr Key SHOWN_KEYS[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::S,
                              Key::D,    Key::Q,     Key::G,  Key::Space, Key::Return};
constexpr const char* SHOWN_NAMES[] = {"<", ">", "^", "v", "A", "S", "D", "Q", "G", "Space", "Enter"};

// Outline colours: each fighter its own, attacks in warm colours, a landing blow white.
constexpr std::uint32_t PLAYER_BODY = rgb(0, 200, 255);
constexpr std::uint32_t PLAYER_HIT = rgb(0, 255, 120);
constexpr std::uint32_t PLAYER_ATTACK = rgb(255, 230, 0);
constexpr std::uint32_t OTHER_BODY = rgb(200, 90, 255);
constexpr std::uint32_t OTHER_HIT = rgb(255, 110, 220);
constexpr std::uint32_t OTHER_ATTACK = rgb(255, 60, 30);
constexpr std::uint32_t LANDS = rgb(255, 255, 255);

int bit_of(Key key) { return static_cast<int>(key); }

std::uint32_t keys_held(Game& game) {
    std::uint32_t keys = 0;
    for (Key k : SHOWN_KEYS) {
        if (key_down(game, k)) keys |= 1u << bit_of(k);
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

void take_snapshot(Game& game, TrainingAids& aids) {
    const AdventureState& a = game.adventure;
    aids.snapshot = game.screen == SCREEN_ADVENTURE;
    if (!aids.snapshot) return;
    aids.hero_before = game.player;
    aids.hero_health_before = game.player.health;
    aids.enemies_before.clear();
    aids.enemy_hp_before.clear();
    aids.enemy_active_before.clear();
    for (const Enemy& e : a.enemies) {
        aids.enemies_before.push_back(e.actor);
        aids.enemy_hp_before.push_back(e.hp);
        aids.enemy_active_before.push_back(e.active);
    }
}

void count_input(TrainingAids& aids, std::uint32_t keys) {
    if (!aids.input_runs.empty() && aids.input_runs.front().keys == keys) {
        if (aids.input_runs.front().ticks < 99999) aids.input_runs.front().ticks += 1;
        return;
    }
    aids.input_runs.push_front(InputRun{keys, 1});
    while (aids.input_runs.size() > INPUT_RUNS_SHOWN) aids.input_runs.pop_back();
}

// ---- Drawing ----

// A rectangle's edge pixels, the columns left and right and the rows top and
// bottom themselves (the hit test's edges count as inside), `thickness` deep.
void outline(Surface& s, Rect r, std::uint32_t colour, int thickness) {
    const int w = surface_width(&s);
    const int h = surface_height(&s);
    if (r.right < r.left || r.bottom < r.top) return;
    if (r.right < 0 || r.bottom < 0 || r.left >= w || r.top >= h) return;
    for (int t = 0; t < thickness; ++t) {
        const int left = r.left + t, right = r.right - t, top = r.top + t, bottom = r.bottom - t;
        if (left > right || top > bottom) break;
        for (int x = std::max(left, 0); x <= std::min(right, w - 1); ++x) {
            set_pixel(s, x, top, colour);
            set_pixel(s, x, bottom, colour);
        }
        for (int y = std::max(top, 0); y <= std::min(bottom, h - 1); ++y) {
            set_pixel(s, left, y, colour);
            set_pixel(s, right, y, colour);
        }
    }
}

// Every other pixel inside the rectangle, so the art shows through.
void hatch(Surface& s, Rect r, std::uint32_t colour) {
    const int w = surface_width(&s);
    const int h = surface_height(&s);
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, h - 1); ++y) {
        for (int x = std::max(r.left, 0); x <= std::min(r.right, w - 1); ++x) {
            if (((x + y) & 1) == 0) set_pixel(s, x, y, colour);
        }
    }
}

void draw_actor_boxes(Surface& s, const ActorBoxes& b, bool player_side) {
    outline(s, b.body, player_side ? PLAYER_BODY : OTHER_BODY, 1);
    const std::uint32_t colour =
        b.attack ? (player_side ? PLAYER_ATTACK : OTHER_ATTACK) : (player_side ? PLAYER_HIT : OTHER_HIT);
    if (b.lands) {
        hatch(s, b.hit, LANDS);
        outline(s, b.hit, LANDS, 3);
    } else {
        outline(s, b.hit, colour, 2);
    }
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

const char* versus_state_name(int state) {
    switch (state) {
        case STATE_STAND: return "stand";
        case STATE_WALK_RIGHT: return "walk right";
        case STATE_WALK_LEFT: return "walk left";
        case STATE_LIGHT_PUNCH: return "light punch";
        case STATE_HEAVY_PUNCH: return "heavy punch";
        case STATE_HIGH_KICK: return "high kick";
        case STATE_UNUSED_KICK: return "kick (unused)";
        case STATE_CROUCH: return "crouch";
        case STATE_CROUCH_KICK: return "crouch kick";
        case STATE_CROUCH_PUNCH: return "crouch punch";
        case STATE_RUNNING_JUMP_KICK: return "running jump kick";
        case STATE_JUMP: return "jump";
        case STATE_JUMP_KICK: return "jump kick";
        case STATE_UNUSED: return "unused";
        case STATE_PUNCHED: return "punched";
        case STATE_FALLING: return "falling";
        case STATE_LYING: return "lying";
        default: return "-";
    }
}

const char* hero_state_name(int state) {
    switch (state) {
        case HERO_STAND: return "stand";
        case HERO_WALK_RIGHT: return "walk right/down";
        case HERO_WALK_LEFT: return "walk left/up";
        case HERO_ATTACK: return "attack";
        case HERO_SUPER: return "super move";
        case HERO_JUMP: return "jump";
        case HERO_JUMP_KICK: return "jump kick";
        case HERO_PUNCHED: return "punched";
        case HERO_KNOCKED_DOWN: return "knocked down";
        case HERO_LYING: return "lying";
        default: return "-";
    }
}

const char* enemy_state_name(int state) {
    switch (state) {
        case ENEMY_STAND: return "stand";
        case ENEMY_WALK_RIGHT: return "walk right";
        case ENEMY_WALK_LEFT: return "walk left";
        case ENEMY_ATTACK: return "attack";
        case ENEMY_MOVE_UP: return "move up";
        case ENEMY_MOVE_DOWN: return "move down";
        case ENEMY_PUNCHED: return "punched";
        case ENEMY_KNOCKED_DOWN: return "knocked down";
        default: return "-";
    }
}

const char* plan_name(int plan) {
    switch (plan) {
        case PLAN_NONE: return "none";
        case PLAN_DODGE: return "dodge";
        case PLAN_JUMP_IN: return "jump in";
        case PLAN_PUNCH: return "punch";
        case PLAN_CLOSE_IN: return "close in";
        case PLAN_KICK: return "kick";
        case PLAN_JUMP_AWAY: return "jump away";
        default: return "?";
    }
}

const char* command_name(int command) {
    switch (command) {
        case CMD_LIGHT_PUNCH: return "light punch";
        case CMD_HEAVY_PUNCH: return "heavy punch";
        case CMD_HIGH_KICK: return "high kick";
        case CMD_DODGE_JUMP: return "dodge jump";
        case CMD_JUMP_IN: return "jump in";
        case CMD_JUMP_KICK: return "jump kick";
        case CMD_CROUCH_PUNCH: return "crouch punch";
        case CMD_WALK_TOWARD: return "walk toward";
        case CMD_JUMP_AWAY: return "jump away";
        default: return "?";
    }
}

const char* box_name(int box) {
    switch (box) {
        case BOX_STAND: return "stand";
        case BOX_STAND_LOW: return "stand, other low";
        case BOX_WALK: return "walk";
        case BOX_WALK_LOW: return "walk, low";
        case BOX_JUMP: return "jump";
        case BOX_CROUCH: return "crouch/down";
        case BOX_HEAVY_PUNCH: return "heavy punch";
        case BOX_LIGHT_PUNCH: return "punch";
        case BOX_HIGH_KICK: return "high kick";
        case BOX_CROUCH_PUNCH: return "crouch punch";
        case BOX_CROUCH_KICK: return "crouch kick";
        case BOX_JUMP_KICK: return "jump kick";
        default: return "unused";
    }
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char buffer[160];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

std::string animation_line(const Actor& actor) {
    const std::string name(current_animation_name(actor));
    int entries = 0;
    if (actor.sprites && actor.anim >= 0 && actor.anim < static_cast<int>(actor.sprites->anim_last.size())) {
        entries = actor.sprites->anim_last[static_cast<std::size_t>(actor.anim)] + 1;
    }
    return format("anim %s entry %d of %d", name.empty() ? "-" : name.c_str(), actor.frame_cursor + 1, entries);
}

std::string place_line(const Actor& actor) {
    return format("x %.1f  y %.1f  facing %s%s", static_cast<double>(actor.x), static_cast<double>(actor.y),
                  actor.facing == FACING_RIGHT ? "right" : "left", actor.airborne ? "  in the air" : "");
}

std::string box_line(const ActorBoxes& b) {
    return format("box %d %s%s", b.hit_box, box_name(b.hit_box), b.lands ? "  LANDS" : "");
}

const char* fighter_name(int character) {
    switch (character) {
        case 0: return "ming";
        case 1: return "kazo";
        case 2: return "mw";
        default: return "?";
    }
}

// The punches and kicks thrown standing: states 3 to 6.
bool is_blow(int state) { return state >= STATE_LIGHT_PUNCH && state <= STATE_UNUSED_KICK; }

bool is_attack_box(int box) { return box >= BOX_HEAVY_PUNCH && box <= BOX_JUMP_KICK; }

ActorBoxes actor_boxes(const Actor& actor, int hit_box) {
    ActorBoxes b;
    b.hit_box = hit_box;
    b.hit = box_on_screen(actor, hit_box);
    b.body = box_on_screen(actor, BOX_WALK);
    b.attack = is_attack_box(hit_box);
    return b;
}

Rect adventure_placed(const Actor& actor, int box) {
    if (!actor.sprites) return Rect{};
    return place_box(actor.sprites->hits.box(box), actor.x, actor.y, actor.sprites->frame_w, actor.facing);
}

ActorBoxes adventure_actor_boxes(const Game& game, const Actor& actor, bool first, const Actor& other) {
    ActorBoxes b;
    b.hit_box = adventure_box(game, actor, first, other);
    b.hit = adventure_placed(actor, b.hit_box);
    b.body = adventure_placed(actor, BOX_WALK);
    b.attack = (actor.state == HERO_ATTACK && b.hit_box == BOX_LIGHT_PUNCH) ||
               (actor.state == HERO_JUMP_KICK && b.hit_box == BOX_JUMP_KICK);
    return b;
}

std::vector<std::string> versus_block(Game& game, const Actor& fighter, bool player_side, const ActorBoxes& boxes) {
    const VersusState& v = game.versus;
    std::vector<std::string> lines;
    const int character = player_side ? game.player_character : -1;
    if (player_side) {
        lines.push_back(format("PLAYER  %s", fighter_name(character)));
    } else {
        lines.push_back(std::string("OPPONENT  ") + (v.training ? "training dummy" : "CPU"));
    }
    lines.push_back(format("state %d %s", fighter.state, versus_state_name(fighter.state)));
    lines.push_back(animation_line(fighter));
    lines.push_back(format("health %d  knockback_ticks %d", fighter.health, fighter.knockback_ticks));
    lines.push_back(place_line(fighter));
    lines.push_back(box_line(boxes));
    if (!player_side) {
        const long long distance =
            std::llabs(static_cast<long long>(pixel_of(game.player.x)) - static_cast<long long>(pixel_of(fighter.x)));
        const DistanceBand band = distance_band(static_cast<int>(std::min<long long>(distance, 1 << 30)));
        lines.push_back(format("distance %lld %s", distance,
                               band == BAND_NEAR ? "near" : band == BAND_MIDDLE ? "middle" : "far"));
        lines.push_back(format("plan %d %s", v.cpu_plan, plan_name(v.cpu_plan)));
        lines.push_back(format("last command %d %s", v.cpu_last_command, command_name(v.cpu_last_command)));
    }
    return lines;
}

}  // namespace

bool aids_active(const Game& game, const TrainingAids& aids) {
    return aids.debug || (game.screen == SCREEN_FIGHT && game.versus.training != 0);
}

bool aids_before_tick(Game& game, TrainingAids& aids) {
    restore_frame(game, aids);
    std::array<bool, AID_KEY_COUNT> pressed{};
    for (int k = 0; k < AID_KEY_COUNT; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool down = key_down(game, AID_KEYS[k]);
        pressed[i] = down && !aids.held[i];
        aids.held[i] = down;
    }
    aids.snapshot = false;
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
    take_snapshot(game, aids);
    return true;
}

void aids_after_tick(Game& game, TrainingAids& aids, bool ticked) {
    if (!aids_active(game, aids)) return;
    if (ticked) count_input(aids, keys_held(game));
    const bool frozen = aids.clock && aids.clock->frozen();
    if (!aids.boxes && !aids.panel && !aids.inputs && !frozen) return;
    if (!save_frame(game, aids)) return;
    Surface& back = *screen_surface(game);
    const int top = panel_top(game);

    if (aids.boxes) {
        if (game.screen == SCREEN_FIGHT) {
            const VersusBoxes b = versus_boxes(game);
            draw_actor_boxes(back, b.opponent, false);
            draw_actor_boxes(back, b.player, true);
        } else if (game.screen == SCREEN_ADVENTURE && game.adventure.hero_chosen) {
            const AdventureBoxes b = adventure_boxes(game, aids);
            for (const EnemyBoxes& e : b.enemies) draw_actor_boxes(back, e.boxes, false);
            draw_actor_boxes(back, b.hero, true);
            for (const Rect& r : b.landed) {
                hatch(back, r, LANDS);
                outline(back, r, LANDS, 3);
            }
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

VersusBoxes versus_boxes(Game& game) {
    const Actor& p = game.player;
    const Actor& o = game.versus.opponent;
    // The hit test's choice: each fighter's box by its state and the other's
    // posture, the ducking rule looking at the opponent's last entry.
    const bool opponent_last = at_last_entry(o) == 1;
    const bool o_crouches = opponent_crouches(o.state);
    const bool p_crouches = player_crouches(p.state);
    VersusBoxes b;
    b.player = actor_boxes(p, box_for_state(p.state, o_crouches, o_crouches && opponent_last));
    b.opponent = actor_boxes(o, box_for_state(o.state, p_crouches, p_crouches && opponent_last));
    // Any state "lands" when the hit test finds its box over the other's on
    // its last entry; only blows and jump kicks do something then.
    const int result = hit_test(game);
    const bool player_strikes = is_blow(p.state) || p.state == STATE_JUMP_KICK ||
                                (p.state == STATE_RUNNING_JUMP_KICK && game.player_character == FIGHTER_MING);
    const bool opponent_strikes =
        is_blow(o.state) || o.state == STATE_JUMP_KICK || o.state == STATE_RUNNING_JUMP_KICK;
    b.player.lands = result == PLAYER_LANDS && player_strikes;
    b.opponent.lands = result == OPPONENT_LANDS && opponent_strikes;
    return b;
}

AdventureBoxes adventure_boxes(const Game& game, const TrainingAids& aids) {
    const AdventureState& a = game.adventure;
    const Actor& hero = game.player;
    AdventureBoxes b;
    // The hero is always the second actor of a test against an enemy.
    b.hero = adventure_actor_boxes(game, hero, false, hero);
    for (std::size_t i = 0; i < a.enemies.size(); ++i) {
        const Enemy& e = a.enemies[i];
        if (!e.active) continue;
        b.enemies.push_back(EnemyBoxes{static_cast<int>(i), adventure_actor_boxes(game, e.actor, true, hero)});
    }
    if (!aids.snapshot) return b;
    // Blows of this tick, found by what they did, drawn with the boxes the
    // actors had when the blows were tested (the combat step runs first in an
    // enemy's update, before the hero moves).
    const Actor& hero_then = aids.hero_before;
    bool hero_struck_someone = false;
    for (std::size_t i = 0; i < a.enemies.size() && i < aids.enemies_before.size(); ++i) {
        if (!aids.enemy_active_before[i]) continue;
        const Actor& enemy_then = aids.enemies_before[i];
        if (a.enemies[i].hp < aids.enemy_hp_before[i]) {
            b.landed.push_back(adventure_placed(enemy_then, adventure_box(game, enemy_then, true, hero_then)));
            hero_struck_someone = true;
            for (EnemyBoxes& eb : b.enemies) {
                if (eb.index == static_cast<int>(i)) eb.boxes.lands = true;
            }
        }
    }
    if (hero_struck_someone && hero_then.state != HERO_SUPER) {
        b.landed.push_back(adventure_placed(hero_then, adventure_box(game, hero_then, false, hero_then)));
        b.hero.lands = true;
    }
    if (hero.health < aids.hero_health_before) {
        b.landed.push_back(adventure_placed(hero_then, adventure_box(game, hero_then, false, hero_then)));
        for (std::size_t i = 0; i < aids.enemies_before.size(); ++i) {
            if (!aids.enemy_active_before[i]) continue;
            const Actor& enemy_then = aids.enemies_before[i];
            if (current_animation_name(enemy_then) == "l_punch" && at_last_entry(enemy_then) == 1) {
                b.landed.push_back(adventure_placed(enemy_then, adventure_box(game, enemy_then, true, hero_then)));
            }
        }
    }
    return b;
}

std::vector<std::vector<std::string>> panel_blocks(Game& game) {
    std::vector<std::vector<std::string>> blocks;
    if (game.screen == SCREEN_FIGHT) {
        const VersusBoxes b = versus_boxes(game);
        blocks.push_back(versus_block(game, game.player, true, b.player));
        blocks.push_back(versus_block(game, game.versus.opponent, false, b.opponent));
        return blocks;
    }
    if (game.screen == SCREEN_ADVENTURE && game.adventure.hero_chosen) {
        const AdventureState& a = game.adventure;
        const Actor& hero = game.player;
        const ActorBoxes hero_boxes = adventure_actor_boxes(game, hero, false, hero);
        std::vector<std::string> h;
        h.push_back(format("HERO  %s", fighter_name(game.player_character)));
        h.push_back(format("state %d %s", hero.state, hero_state_name(hero.state)));
        h.push_back(animation_line(hero));
        h.push_back(format("health %d  landing line %.1f", hero.health, static_cast<double>(landing_line(hero))));
        h.push_back(format("combo %d  points %d", a.combo_count, a.points));
        h.push_back(place_line(hero));
        h.push_back(box_line(hero_boxes));
        blocks.push_back(std::move(h));
        std::vector<std::string> t;
        if (a.hud_target >= 0 && a.hud_target < static_cast<int>(a.enemies.size())) {
            const Enemy& e = a.enemies[static_cast<std::size_t>(a.hud_target)];
            const std::string name(e.name.data(), static_cast<std::size_t>(std::clamp(e.name_len, 0, ENEMY_NAME_MAX)));
            t.push_back(format("TARGET  enemies[%d] %s%s", a.hud_target, name.c_str(), e.active ? "" : " (gone)"));
            t.push_back(format("state %d %s", e.actor.state, enemy_state_name(e.actor.state)));
            t.push_back(animation_line(e.actor));
            t.push_back(format("hp %d of %d  damage %d", e.hp, e.hp_max, e.damage));
            t.push_back(place_line(e.actor));
            t.push_back(box_line(adventure_actor_boxes(game, e.actor, true, hero)));
        } else {
            t.push_back("TARGET  none");
        }
        blocks.push_back(std::move(t));
        return blocks;
    }
    blocks.push_back({format("screen %d", game.screen),
                      format("tick %u  elapsed %d ms", game.current_tick,
                             static_cast<int>(game.current_tick - game.previous_tick)),
                      format("mouse %d %d", game.mouse_x, game.mouse_y)});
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
        lines.push_back(format("%-14s %5d", keys.c_str(), run.ticks));
    }
    return lines;
}

}  // namespace bm
