// Versus mode inside: match set-up, stage decorations, the fight's parts, the
// hit rules and the CPU opponent. The screen ticks themselves are in game/screens.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/characters.h"
#include "game/versus_tuning.h"
#include "platform/drawing.h"
#include "sprites/actor.h"
#include "sprites/hit_record.h"

namespace bm {

struct Game;

// ---- Fighter roster and match set-up ----

// The opponent a draw r of 0 to 74 gives: 0-25 fighter 1, 26-50 fighter 0, 51-74 fighter 2.
int opponent_for_draw(int r);

// Where both fighters start a match and every round.
inline constexpr float PLAYER_START_X = 300;
inline constexpr float OPPONENT_START_X = 600;
// The health bar's place (the player's bar starts there) and the pause menu
// cursor's column and row before it is on an item.
inline constexpr float HEALTH_BAR_X = 43;
inline constexpr float HEALTH_BAR_Y = 26;
inline constexpr float PAUSE_CURSOR_X = 211;
inline constexpr float PAUSE_CURSOR_OFF_Y = 115;

// Loads and places the fighters, the health bar and the pause menu for a match
// with the player as fighter n; picks and loads the opponent at random, or
// (between two players) loads the second player's fighter.
inline constexpr int CPU_PICKS = -1;
void set_up_match(Game& game, int fighter, int second_fighter = CPU_PICKS);
// Draws the opponent and loads it into the opponent's pair. Returns its fighter number.
int load_opponent(Game& game);

// ---- Stage scenery ----

enum StageNumber : int { STAGE_TEMPLE = 0, STAGE_ISLAND = 1, STAGE_FOREST = 2, STAGE_COUNT = 3 };

void load_scenery(Game& game);
// Adds the decorations to the frame view and animates them, once per tick.
void show_scenery(Game& game);

// ---- The fight screen ----

inline constexpr float FLOOR_Y = 550.0f;

enum ArenaPhase : int { PHASE_FIGHT = 0, PHASE_INTRO = 1, PHASE_RESULT = 2, PHASE_ROUND_OVER = 3 };

// A pause, a resume or a menu choice needs more than this since the last one.
inline constexpr std::uint32_t PAUSE_GUARD_MS = 500;

// What run_pause_menu returns.
enum PauseResult : int { PAUSE_QUIT = 0, PAUSE_STAY = 2 };

// The fight's rules for one tick, from the tick's input record: advances the
// state, fills the frame view (game.view) with what the frame shows and marks
// the art to release once it is drawn (versus_art.release_due); it draws,
// plays and releases nothing. Returns the screen to run next. fight_tick is
// this step, the drawing of its view, and the releases.
int fight_step(Game& game);
// Releases the art the last step marked.
void release_due_art(Game& game);
// The stage select's rules for one tick, filling the frame view; on Enter the
// chosen stage is set and stage_select_tick frees the screen's art and loads
// the stage once the frame is drawn.
int stage_select_step(Game& game, int* loaded);
// The fighter select's rules for one tick, filling the frame view; on the
// tick the picks are confirmed (random slots drawn), the view is the loading
// notice and fighter_select_tick sets up the match after showing it.
int fighter_select_step(Game& game);

// The arena's part of the step: background, bars, decorations, the intro and
// result banners (filling the view).
int draw_arena(Game& game, bool round_over);
int run_intro(Game& game);
int run_result(Game& game);
int run_pause_menu(Game& game);
// Turns the player toward the opponent (only on the ground) and the opponent
// the other way from the player.
void apply_facing_rule(const SpriteSets& sets, Actor& player, Actor& opponent);
// The training dummy: slides left until its walking box is left of x 450 and
// gets its health back.
void training_dummy(const SpriteSets& sets, Actor& opponent);
// The round's banners (the intro's, and the result's for one player or for
// two) are loaded as the fight is entered; the fight shows them and gives each
// back when it is done with it. release_banners gives back any still loaded.
void load_fight_banners(Game& game);
void release_banners(Game& game);

// ---- Fighter states, player control and jump physics ----

enum FighterState : int {
    STATE_STAND = 0,
    STATE_WALK_RIGHT = 1,
    STATE_WALK_LEFT = 2,
    STATE_LIGHT_PUNCH = 3,
    STATE_HEAVY_PUNCH = 4,
    STATE_HIGH_KICK = 5,
    STATE_UNUSED_KICK = 6,  // never entered; it has the high kick's box and counts as a blow
    STATE_CROUCH = 7,
    STATE_CROUCH_KICK = 8,
    STATE_CROUCH_PUNCH = 9,
    STATE_RUNNING_JUMP_KICK = 10,
    STATE_JUMP = 11,
    STATE_JUMP_KICK = 12,
    STATE_UNUSED = 13,  // never entered; it has a box of its own
    STATE_PUNCHED = 16,
    STATE_FALLING = 17,
    STATE_LYING = 18,
};

// Players: 0 the first, whose fighter is game.player; 1 the second, whose
// fighter is the opponent's while two play.
inline constexpr int FIRST_PLAYER = 0;
inline constexpr int SECOND_PLAYER = 1;
// A player's key in this tick.
bool player_key(const Game& game, int player, Key key);
// Whether two players play this match (a second player has joined).
bool two_players(const Game& game);
// The character a player's fighter plays.
int character_of(const Game& game, int player);

// Turns a player's keys into moves of their fighter.
void player_control(Game& game, Actor& fighter, int player = FIRST_PLAYER);
// The modern feel: keeps an attack (BufferedAttack) of a player for a moment,
// from now, to start as soon as it can; keep_held_attack keeps the one the
// player holds now, if any (while the fight stands frozen).
void keep_attack(Game& game, int player, std::uint8_t attack);
void keep_held_attack(Game& game, int player);
void apply_jump_physics(Game& game, Actor& fighter);

// ---- Hit detection, reactions and damage ----

enum HitResult : int { NO_HIT = 0, PLAYER_LANDS = 1, OPPONENT_LANDS = 2 };

// Which of the 13 boxes of its hit record a fighter in `state` offers.
// `other_crouches` is the other fighter's posture; `ducked` is the ducking
// condition of states 3 to 6 (the other fighter crouches and the opponent's
// animation is on its last frame).
HitBox box_for_state(int state, bool other_crouches, bool ducked);
bool player_crouches(int state);
bool opponent_crouches(int state);
// One pass of the hit test: the box each fighter offers (by its state and the
// other's posture, the ducking rule looking at the opponent's last entry), where
// it stands on the screen, who lands, and whether the lander's state strikes
// (a blow, a jump kick, and the first fighter's running jump kick for the
// player): the states that land without striking do nothing.
struct VersusHit {
    HitBox player_box = BOX_STAND;
    HitBox opponent_box = BOX_STAND;
    Rect player_rect;
    Rect opponent_rect;
    int result = NO_HIT;  // HitResult
    bool player_strikes = false;
    bool opponent_strikes = false;
};
VersusHit versus_hit(const Game& game);
// versus_hit(game).result.
int hit_test(Game& game);
void react_to_hits(Game& game);
// Puts the victim into the fall: the given motion, airborne, "falling", state 17.
void knock_down(const SpriteSets& sets, Actor& victim, float dir_x, float dir_y);

// ---- CPU opponent ----

enum CpuPlan : int {
    PLAN_NONE = 0,
    PLAN_DODGE = 4,
    PLAN_JUMP_IN = 11,
    PLAN_PUNCH = 12,
    PLAN_CLOSE_IN = 15,
    PLAN_KICK = 16,
    PLAN_JUMP_AWAY = 17,
};
// The commands the plans issue; each changes the opponent's move only on the
// last entry of its current animation.
enum CpuCommand : int {
    CMD_LIGHT_PUNCH = 0,
    CMD_HEAVY_PUNCH = 1,
    CMD_HIGH_KICK = 2,
    CMD_DODGE_JUMP = 4,   // jump toward a player who comes on or stands; the state stays
    CMD_JUMP_IN = 5,
    CMD_JUMP_KICK = 6,
    CMD_CROUCH_PUNCH = 7,
    CMD_WALK_TOWARD = 8,
    CMD_JUMP_AWAY = 17,   // the state stays
};
enum DistanceBand : int { BAND_NEAR = 0, BAND_MIDDLE = 1, BAND_FAR = 2 };
// The bands' widest distances are versus_tuning.near_distance and middle_distance.
DistanceBand distance_band(int fighter_distance);

void cpu_think(Game& game);
void cpu_act(Game& game);
// Issues a CpuCommand (any other number changes nothing but is still the last command).
void cpu_command(Game& game, int command);

}  // namespace bm
