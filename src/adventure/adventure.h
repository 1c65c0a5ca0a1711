// Adventure mode inside: the three levels and their spawning, the level loop,
// the hero, the enemies, combat, the HUD, hero select, the pause menu and the
// credits roll. The level tick itself is in game/screens.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/adventure_state.h"
#include "platform/drawing.h"
#include "sprites/sprite_set.h"

namespace bm {

struct Game;

// ---- Levels: definitions, set-up, spawning, teardown ----

inline constexpr int HERO_FULL_HEALTH = 600;
inline constexpr float HERO_SPEED = 150.0f;

struct BossEntry {
    char set;  // 'A', 'B' or 'C'
    std::string_view name;
    float x;
    SetFiles own;  // the boss's own colours and mark of rank, on the figure, hits and key of its set
};

struct LevelDefinition {
    std::string_view background;
    int ground_y;
    SetFiles set_a;
    SetFiles set_b;
    SetFiles set_c;
    SetFiles far_layer;  // no bitmaps: the level has no far layer
    float far_layer_y;
    std::span<const int> sections;  // enemies per section; the last index is the last section
    std::span<const BossEntry> bosses;
    float boss_speed_bonus;  // added to the hero's speed
    int boss_hp;
    int boss_damage;
    bool keyed_background;   // the background is drawn with white as its key
    bool set_a_hits_hard;    // set A's enemies of the first wave punch for 10
};

// The definition of level 1, 2 or 3 (anything else gives level 3's).
const LevelDefinition& level_definition(int level);
// Enemies per section of the level being played (its definition's sections); empty before a level.
std::span<const int> wave_table(const AdventureState& a);

inline constexpr SetFiles PICKUP_FILES{"health_bitmaps.txt", "health_animation_format.txt", {}, ColorKey{0, 0, 0}};

// The display-name pools of regular enemies.
std::span<const std::string_view> male_names();
std::span<const std::string_view> female_names();

void level_setup(Game& game, int level);
void reset_scroll_rect(AdventureState& a, int x);
void spawn_enemy(Game& game, Enemy& enemy);
void spawn_boss(Game& game, Enemy& enemy, SpriteSet* set, std::string_view name);
void pick_male_name(Game& game, Enemy& enemy);
void pick_female_name(Game& game, Enemy& enemy);
// The set of boss-roster letter 'A', 'B' or 'C'.
SpriteSet* enemy_set(AdventureArt& art, char letter);
// The art boss `index` of the level wears: its own set when the level loaded
// it (the second colour sets are on), else the set of its roster letter.
SpriteSet* boss_set(AdventureArt& art, int level, int index);
// Whether an actor shows the set of a roster letter, or a boss's own set in
// its place (a boss of set A fights as set A does).
bool shows_set(const AdventureArt& art, int level, const Actor& actor, char letter);
// Frees the enemy array; the HUD's target went with it.
void release_enemies(AdventureState& a);
// Releases a set and leaves a fresh, empty record in its place.
void release_set(SpriteSet& set);
// Releases the bosses' own sets.
void release_boss_sets(AdventureArt& art);
// Teardown, then the flags that say where adventure mode was: the next
// adventure starts with hero select.
void leave_adventure(Game& game);

// ---- Level loop ----

// One frame of a loaded level. True on the tick it leaves adventure mode
// (Enter after the game is over).
bool level_loop(Game& game);
// The level drawn as it stands, with no rule run (a tick of the modern feel's hit-stop).
void draw_level_standing(Game& game);
// One tick of a level's rules (the screen's tick without the modern feel).
int level_rules(Game& game, int level);

// ---- The modern feel (adventure/feel.cpp) ----

// A blow landed: the level stands still for a few ticks (longer when heavy or
// a knock-down), a knock-down shakes the picture, and the blow is heard.
void feel_blow(Game& game, bool heavy, bool knock_down);
// The hero was knocked down without a blow of this tick: the picture shakes.
void feel_knock_down(Game& game);
// The hero's attack has played out without striking anyone: a miss is heard.
void feel_hero_miss(Game& game);
// A level tick with the modern feel: frozen while a hit-stop lasts, shaken after a knock-down.
int modern_level_tick(Game& game, int level);
// The far layer and the level background at their scroll positions.
void draw_level_scenery(Game& game);
void section_advance(Game& game);
void place_pickup(AdventureState& a);
void walk_and_scroll(Game& game);
void boss_setup(Game& game);
void boss_fight(Game& game);
void level_complete(Game& game);
void pickup_step(Game& game);
void next_wave(Game& game);

// How long "GAME OVER" shows before Enter may leave for the title menu.
inline constexpr std::uint32_t GAME_OVER_HOLD_MS = 3000;

// ---- Hero ----

enum HeroState : int {
    HERO_STAND = 0,
    HERO_WALK_RIGHT = 1,  // or down
    HERO_WALK_LEFT = 2,   // or up
    HERO_ATTACK = 3,
    HERO_SUPER = 4,
    HERO_JUMP = 11,
    HERO_JUMP_KICK = 12,
    HERO_PUNCHED = 16,
    HERO_KNOCKED_DOWN = 17,
    HERO_LYING = 18,
};

// The attack animation the A key starts for the hero with this combination
// count; empty when the press resets the count and keeps the animation.
std::string_view combo_animation(int player_character, int combo_count);

void hero_control(Game& game);
void hero_fall(Game& game);
void hero_down_check(Game& game);
// The landing line of the hero's jump or fall (kept in its gravity field).
inline float& landing_line(Actor& hero) { return hero.gravity; }
inline float landing_line(const Actor& hero) { return hero.gravity; }

// ---- Enemies ----

enum EnemyState : int {
    ENEMY_STAND = 0,
    ENEMY_WALK_RIGHT = 1,
    ENEMY_WALK_LEFT = 2,
    ENEMY_ATTACK = 3,
    ENEMY_MOVE_UP = 14,
    ENEMY_MOVE_DOWN = 15,
    ENEMY_PUNCHED = 16,
    ENEMY_KNOCKED_DOWN = 17,
};

void update_enemy(Game& game, int index);
// 1 while the enemy stays in play, 0 on the tick it leaves.
int enemy_ai(Game& game, int index);
// The hero's line the enemies measure heights against.
float hero_reference_line(const Game& game);

// ---- Combat ----

int boxes_meet(Rect p, Rect q);
// Which box of its hit record an actor offers in a test; `first` is the first
// actor of the test, `other` the second.
int adventure_box(const Game& game, const Actor& actor, bool first, const Actor& other);
// One test of `a` (first) against `b`: the box each offers, where it is placed
// and whether they meet (the boxes, within the height limit of b: the hero's
// or an enemy's).
struct AdventureHit {
    int a_box = BOX_STAND;
    int b_box = BOX_STAND;
    Rect a_rect;
    Rect b_rect;
    bool meets = false;
};
AdventureHit adventure_hit(const Game& game, const Actor& a, const Actor& b);
// adventure_hit(game, a, b).meets, as 1 or 0.
int hit_test_actors(const Game& game, const Actor& a, const Actor& b);
// Where `box` of the actor's hit record lies on the screen.
Rect placed_box(const Actor& actor, int box);
// Whether the box an actor offers is its attack's reach: a punch's fist, a jump kick's foot.
bool is_reach_box(const Actor& actor, int box);
void resolve_blows(Game& game, int index);
void knock_down_enemy(Game& game, Enemy& enemy);
bool is_enemy_of_set_a(const Game& game, const Actor& actor);

// ---- Head-up display and depth-ordered drawing ----

// The order the enemies are drawn in, from the highest depth line to the lowest (indexes).
std::vector<int> depth_order(AdventureState& a);
float depth_line(const Actor& actor);
float hero_depth_line(const Actor& hero);
void draw_fighters(Game& game);
void draw_enemy_bar(Game& game);
void draw_hero_panel(Game& game);
void draw_number(Game& game, int value, int x, int y, int length);
int decimal_digits(int value);

// ---- Hero select, pause menu, credits roll ----

void hero_select_tick(Game& game);
// Non-zero on the tick that leaves adventure mode.
int pause_menu_tick(Game& game);
int credits_roll_tick(Game& game);

}  // namespace bm
