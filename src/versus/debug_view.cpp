/*
 * Turns the current fight state into the boxes and text lines of the debug view without changing
 * the fight. Both the drawing and the panel start from versus_boxes, which runs the hit test
 * afresh on the fighters as they stand, so the two agree when called on the same state. The panel
 * then adds each fighter's state, animation, health and place, and for the opponent also the
 * distance and the CPU's plan and last command.
 */
#include "versus/debug_view.h"

#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "versus/versus.h"

namespace bm {

namespace {

// The panel prints the number beside the name, so a state without a case here still shows its
// value next to the dash.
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

// A range test, so it relies on the attack boxes being numbered without a gap from the heavy punch
// to the jump kick. A box added between those two counts as an attack.
bool is_attack_box(int box) { return box >= BOX_HEAVY_PUNCH && box <= BOX_JUMP_KICK; }

// The hit rectangle arrives already placed by versus_hit, while the body is placed here and is the
// walk box whatever the fighter is doing.
ActorBoxes actor_boxes(const SpriteSets& sets, const Actor& actor, HitBox hit_box, Rect hit, bool lands) {
    ActorBoxes b;
    b.hit_box = hit_box;
    b.hit = hit;
    b.body = box_on_screen(sets, actor, BOX_WALK);
    b.attack = is_attack_box(hit_box);
    b.lands = lands;
    return b;
}

std::vector<std::string> versus_block(const Game& game, const Actor& fighter, bool player_side,
                                      const ActorBoxes& boxes) {
    const VersusState& v = game.versus;
    std::vector<std::string> lines;
    const int character = player_side ? game.player_character : -1;
    if (player_side) {
        lines.push_back(panel_format("PLAYER  %s", fighter_name(character)));
    } else {
        lines.push_back(std::string("OPPONENT  ") + (v.training ? "training dummy" : "CPU"));
    }
    lines.push_back(panel_format("state %d %s", fighter.state, versus_state_name(fighter.state)));
    lines.push_back(animation_line(game.sets, fighter));
    lines.push_back(panel_format("health %d  knockback_ticks %d", fighter.health, fighter.knockback_ticks));
    lines.push_back(place_line(fighter));
    lines.push_back(box_line(boxes));
    if (!player_side) {
        // Measured anew rather than read from fighter_distance, which cpu_think sets before the
        // fighters move and leaves untouched when it does not run. The band shown can therefore
        // differ from the one the CPU last acted on.
        const long long distance =
            std::llabs(static_cast<long long>(pixel_of(game.player.x)) - static_cast<long long>(pixel_of(fighter.x)));
        // The cap of 1073741824 keeps the narrowing to int in range; the line below prints the
        // uncapped distance.
        const DistanceBand band = distance_band(static_cast<int>(std::min<long long>(distance, 1 << 30)));
        lines.push_back(panel_format("distance %lld %s", distance,
                                     band == BAND_NEAR ? "near" : band == BAND_MIDDLE ? "middle" : "far"));
        // Punch and kick plans are cleared in the tick that picks them, so after a tick they show
        // up through the last command, not here.
        lines.push_back(panel_format("plan %d %s", v.cpu_plan, plan_name(v.cpu_plan)));
        // This may be a command that was refused; the state and animation lines above tell whether
        // it took.
        lines.push_back(panel_format("last command %d %s", v.cpu_last_command, command_name(v.cpu_last_command)));
    }
    return lines;
}

}  // namespace

VersusBoxes versus_boxes(const Game& game) {
    // One call serves both fighters. It gives a single result, so at most one side is marked as
    // landing: with OPPONENT_LANDS the player's mark is false even if player_strikes is set.
    const VersusHit hit = versus_hit(game);
    VersusBoxes b;
    b.player = actor_boxes(game.sets, game.player, hit.player_box, hit.player_rect,
                           hit.result == PLAYER_LANDS && hit.player_strikes);
    b.opponent = actor_boxes(game.sets, game.versus.opponent, hit.opponent_box, hit.opponent_rect,
                             hit.result == OPPONENT_LANDS && hit.opponent_strikes);
    return b;
}

void draw_versus_boxes(Game& game, Surface& back) {
    const VersusBoxes b = versus_boxes(game);
    // The opponent goes first, so the player's boxes lie on top where they overlap.
    draw_actor_boxes(back, b.opponent, false);
    draw_actor_boxes(back, b.player, true);
}

PanelBlocks versus_panel(const Game& game) {
    const VersusBoxes b = versus_boxes(game);
    return {versus_block(game, game.player, true, b.player),
            versus_block(game, game.versus.opponent, false, b.opponent)};
}

}  // namespace bm
