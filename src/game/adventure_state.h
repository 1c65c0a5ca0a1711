// State of adventure mode that lives across ticks, levels and adventures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "game/adventure_tuning.h"
#include "game/feel_state.h"
#include "game/fixed_list.h"
#include "platform/drawing.h"
#include "sprites/actor.h"
#include "sprites/sprite_set.h"

namespace bm {

// Longest enemy display name, without its terminating zero.
inline constexpr int ENEMY_NAME_MAX = 15;

// Which of the level's three enemy sets an enemy fights as: a boss fights as
// the set of its roster letter, whatever colours it wears.
enum class EnemyKind : std::uint8_t { A, B, C };

// An enemy of the current wave (or a boss): its actor and what the fight
// needs to know about it. The health pickup is one of these too, of which only
// the actor and `active` are used.
struct Enemy {
    Actor actor;
    EnemyKind kind = EnemyKind::A;
    bool active = false;              // in play: updated, drawn, counted as alive
    std::uint32_t decide_tick = 0;    // last decision
    std::uint32_t react_tick = 0;     // when the current stun or knock-down began
    int down_tick = 0;                // first tick of the current knock-down; 0 when not down
    int attack_tick = 0;              // when the current attack began; 0 outside an attack
    int hp = 0;
    int hp_max = 0;                   // hit points at spawn: the full width of its bar
    int name_len = 0;
    int uid = 0;                      // random identity
    std::uint32_t sort_mark = 0;      // scratch mark of the depth sort; 0 between sorts
    int pair_mark = 0;                // set when two walking enemies have turned apart this tick
    std::uint32_t attack_started = 0;
    int windup_ms = 0;                // how long an attack shows its stance before the punch
    int damage = 0;                   // hero health lost per landed punch
    float land_y = 0;                 // y at which the current knock-down began
    std::array<char, ENEMY_NAME_MAX + 1> name{};
};

// A blow that landed, with the boxes its hit test placed: what the training
// aids show of it.
struct LandedBlow {
    int enemy = 0;          // index into `enemies`
    bool by_hero = false;   // the hero's blow on the enemy; else the enemy's punch on the hero
    bool box_test = true;   // false for the super move, which strikes by reach, not by box
    Rect enemy_box;         // the box the enemy offered
    Rect hero_box;          // the box the hero offered (unused without a box test)
};

// The most enemies a level has in play at once: its largest wave (fifteen) and more.
inline constexpr std::size_t MAX_ENEMIES = 24;
// The most blows a tick lands: one for each enemy's update, or the super move's on each.
inline constexpr std::size_t MAX_BLOWS = 2 * MAX_ENEMIES;

// Value of `hud_target` when no enemy is targeted.
inline constexpr int NO_TARGET = -1;

// Section numbers below 0: the boss set-up is due, the boss fight, the level is complete.
enum SectionState : int { SECTION_BOSS_SETUP = -1, SECTION_BOSS_FIGHT = -2, SECTION_LEVEL_COMPLETE = -3 };

struct AdventureState {
    // Carried across levels and adventures.
    int level = 1;
    int lives = ADVENTURE_TUNING.start_lives;
    int jumps = ADVENTURE_TUNING.start_jumps;
    int points = 0;
    int level_loaded = 0;
    int hero_chosen = 0;

    // The level being played.
    int ground_y = 665;    // top of the floor band: the highest feet line walkers may reach
    int enemy_count = 0;   // the records of `enemies` in play this section
    FixedList<Enemy, MAX_ENEMIES> enemies;
    int section = 0;
    int last_section = 0;
    int wave_level = 0;  // the level whose enemies per section the sections follow (wave_table); 0: none
    int hud_target = NO_TARGET;       // index into `enemies` of the enemy whose bar the HUD shows
    std::optional<Enemy> health_pickup;
    Actor far_layer;
    Rect scroll_rect;       // where the level background is drawn
    ColorKey background_key;
    int scroll_left = 0;    // walk steps still owed before the next wave
    std::uint32_t level_timer = 0;  // end of the boss fight and the level-complete countdown; 0: not running
    bool adventure_won = false;
    bool paused = false;
    std::uint32_t game_over_tick = 0;  // when "GAME OVER" was first shown; 0 while the game is on
    FixedList<LandedBlow, MAX_BLOWS> blows;  // the blows landed this tick; emptied as each level tick starts

    // The hero's controls.
    int combo_count = 0;
    std::uint32_t last_hit_tick = 0;
    int attack_latch = 0;
    int jump_latch = 0;
    int super_latch = 0;
    int pause_latch = 0;  // shared with the pause menu
    std::uint32_t jump_refill_tick = 0;
    std::uint32_t hero_fall_tick = 0;

    // Hero select. Its four slots borrow the three enemy sets and a fourth set.
    int hero_choice = 0;  // 0 kazo (left), 1 ming (right)
    bool select_arrow_held = false;  // an arrow was held on the last hero select tick
    int select_loaded = 0;
    std::array<Actor, 4> select_slots;
    // The hero's face in the HUD.
    Actor portrait;

    // The credits roll after the third level.
    float roll_y = 888.0f;
    int roll_stage = 0;
    int roll_latch = 0;

    // The modern feel, when the adventure is played with it (set as each level starts).
    FeelState feel;
};

// A plain value, as the fight's state is: its art is in AdventureArt.
static_assert(std::is_trivially_copyable_v<AdventureState>);

// Adventure mode's art, beside its state: the sets its actors show (an
// enemy of kind A shows set A, or its own colours as a boss).
struct AdventureArt {
    SpriteSet enemy_set_a;
    SpriteSet enemy_set_b;
    SpriteSet enemy_set_c;  // the female set
    std::array<SpriteSet, 3> boss_sets;  // each boss's own colours, by roster index (empty: its set's)
    SpriteSet pickup_set;
    SpriteSet layer_set;
    SpriteSet select_set_d;  // the hero select's fourth slot
    SpriteSet portrait_set;  // the hero's face in the HUD
    // By enemy index: when the picture first showed it reeling from the
    // hero's latest blow (0: it is not), for "punched" to play once a blow.
    std::array<std::uint32_t, MAX_ENEMIES> enemy_reeling_since{};

    // What a level's step leaves for its tick to do with the art and the
    // devices (ADVENTURE_DUE_*): the step draws, loads and frees nothing, and
    // a frame shows the art of the moment it was stepped.
    std::uint8_t due = 0;
    // The picture the credits roll moves on to, loaded before its frame is drawn ("": none).
    std::string_view picture_due;
};

// After the frame is drawn: the level's own art goes (the next level is due);
// all of adventure mode's art goes (adventure_teardown); the mouse pointer shows
// (the team photo) or hides again.
inline constexpr std::uint8_t ADVENTURE_DUE_LEVEL_ART = 1;
inline constexpr std::uint8_t ADVENTURE_DUE_TEARDOWN = 2;
inline constexpr std::uint8_t ADVENTURE_DUE_SHOW_CURSOR = 4;
inline constexpr std::uint8_t ADVENTURE_DUE_HIDE_CURSOR = 8;

}  // namespace bm
