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
void spawn_boss(Game& game, Enemy& enemy, EnemyKind kind, SpriteSet* set, std::string_view name);
void pick_male_name(Game& game, Enemy& enemy);
void pick_female_name(Game& game, Enemy& enemy);
// The kind of boss-roster letter 'A', 'B' or 'C', and the set it shows.
EnemyKind enemy_kind(char letter);
SpriteSet* enemy_set(AdventureArt& art, EnemyKind kind);
SpriteSet* enemy_set(AdventureArt& art, char letter);
// The art boss `index` of the level wears: its own set when the level loaded
// it (the second colour sets are on), else the set of its roster letter.
SpriteSet* boss_set(AdventureArt& art, int level, int index);
// Frees the enemy array; the HUD's target went with it.
void release_enemies(AdventureState& a);
// Releases a set and leaves a fresh, empty record in its place.
void release_set(SpriteSet& set);
// Releases the bosses' own sets.
void release_boss_sets(AdventureArt& art);
// The flags that say where adventure mode was (the next adventure starts with
// hero select), with the level's enemies and pickup gone; the art goes after
// the frame is drawn (ADVENTURE_DUE_TEARDOWN).
void leave_adventure(Game& game);

// ---- The level's tick: its step, then its frame ----

// One tick of a loaded level (hero chosen): changes the state from the input
// record, fills the frame view and asks for its sounds (game.sounds); it
// draws, loads, frees and plays nothing, but leaves what is due for the art
// and the devices in game.adventure_art. Returns the next screen.
int level_step(Game& game, int level);
// Before the frame is drawn: the picture the step asked for.
void load_due_picture(Game& game);
// After it: the art the step is done with, and the mouse pointer.
void release_due_adventure_art(Game& game);

// ---- Level loop ----

// One frame of a loaded level, into a fresh frame view. True on the tick it
// leaves adventure mode (Enter after the game is over).
bool level_loop(Game& game);
// The level as it stands, into a fresh frame view, with no rule run (a tick
// of the modern feel's hit-stop).
void show_level_standing(Game& game);
// One step of a loaded level's rules: level_step without the modern feel.
int level_rules(Game& game, int level);

// ---- The modern feel (adventure/feel.cpp) ----

// A blow landed: the level stands still for a few ticks (longer when heavy or
// a knock-down), a knock-down shakes the picture, and the blow is heard.
void feel_blow(Game& game, bool heavy, bool knock_down);
// The hero was knocked down without a blow of this tick: the picture shakes.
void feel_knock_down(Game& game);
// The hero's attack has played out without striking anyone: a miss is heard.
void feel_hero_miss(Game& game);
// A level step with the modern feel: frozen while a hit-stop lasts, its
// picture shaken after a knock-down.
int modern_level_step(Game& game, int level);
// The far layer and the level background at their scroll positions.
void show_level_scenery(Game& game);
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
// Which box of its hit record an actor offers in a test against `other`: the
// first actor of a test is always an enemy, the second the hero or an enemy.
int first_box(const Game& game, const Enemy& first, const Actor& other);
int second_box(const Game& game, const Actor& second, const Actor& other);
// One test of enemy `a` (first) against `b`: the box each offers, where it is
// placed and whether they meet (the boxes, within the height limit of b: the
// hero's or an enemy's).
struct AdventureHit {
    int a_box = BOX_STAND;
    int b_box = BOX_STAND;
    Rect a_rect;
    Rect b_rect;
    bool meets = false;
};
AdventureHit adventure_hit(const Game& game, const Enemy& a, const Actor& b);
// adventure_hit(game, a, b).meets, as 1 or 0.
int hit_test_actors(const Game& game, const Enemy& a, const Actor& b);
// Where `box` of the actor's hit record lies on the screen.
Rect placed_box(const Actor& actor, int box);
// Whether the box an actor offers is its attack's reach: a punch's fist, a jump kick's foot.
bool is_reach_box(const Actor& actor, int box);
void resolve_blows(Game& game, int index);
void knock_down_enemy(Game& game, Enemy& enemy);
// Level 3's enemies of set A (and their boss) throw the hero and fight an
// attacker with their body.
bool throws_hero(const Game& game, const Enemy& enemy);

// ---- Head-up display and depth-ordered drawing, into the frame view ----

// The order the enemies are drawn in, from the highest depth line to the lowest (indexes).
std::vector<int> depth_order(AdventureState& a);
float depth_line(const Actor& actor);
float hero_depth_line(const Actor& hero);
void show_fighters(Game& game);
void show_enemy_bar(Game& game);
// The hero's bar, then the knock-down check (hero_down_check), then its face and counters.
void show_hero_panel(Game& game);
void show_number(Game& game, int value, int x, int y, int length);
int decimal_digits(int value);

// ---- Hero select, pause menu, credits roll ----

void hero_select_tick(Game& game);
// Its rules for one tick, into the frame view: true on the tick Space picks
// the hero (the view is then the loading notice).
bool hero_select_step(Game& game);
// Steps of the level, each into a fresh frame view: non-zero on the tick that
// leaves adventure mode.
int pause_menu_step(Game& game);
int credits_roll_step(Game& game);

}  // namespace bm
