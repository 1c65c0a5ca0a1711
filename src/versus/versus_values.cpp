// Versus mode's state by name, for the script runner.
#include "game/screens.h"
#include "game/game.h"
#include "game/values.h"
#include "game/versus_tuning.h"

namespace bm {

namespace {

// stage_picture.N: the stage-select screen's three pictures in stage order.
const Actor* stage_picture(const StageSelectState& s, std::size_t index) {
    // The pictures are separate members, so the index is mapped by hand. The order is that of
    // StageNumber and of the pictures array in stage_select_step: with stage_cursor at 1, the
    // highlighted picture is the island, which is also index 1 here. A change to the stage order
    // has to be made in all three places.
    switch (index) {
        case 0: return &s.temple;
        case 1: return &s.island;
        case 2: return &s.forest;
        // Index 3 and everything above it has no picture, and null says so to the list that uses
        // this lookup.
        default: return nullptr;
    }
}

// The tuning table: every number the rules are tuned by.
const Fields<VersusTuning>& tuning_fields() {
    // Each entry ties a script name to a member of VersusTuning through a member pointer, so the
    // table describes the layout and holds no values. Which object it reads is settled where it is
    // used: the "versus_tuning" record in versus_fields points it at VERSUS_TUNING. A number added
    // to the struct can be reached by name here only after it gets an entry of its own. The table
    // is built on the first call and shared by later ones.
    static const Fields<VersusTuning> fields{
        "VERSUSTUNING",
        {
            field("jump_dir_y", &VersusTuning::jump_dir_y),
            field("jump_gravity_factor", &VersusTuning::jump_gravity_factor),
            field("running_jump_kick_dir_x", &VersusTuning::running_jump_kick_dir_x),
            field("running_jump_kick_dir_y", &VersusTuning::running_jump_kick_dir_y),
            field("running_jump_kick_gravity", &VersusTuning::running_jump_kick_gravity),
            field("air_steer_limit", &VersusTuning::air_steer_limit),
            field("jump_kick_below_y", &VersusTuning::jump_kick_below_y),
            field("fighter_speed", &VersusTuning::fighter_speed),
            field("get_up_ms", &VersusTuning::get_up_ms),
            field("cpu_jump_dir_x", &VersusTuning::cpu_jump_dir_x),
            field("cpu_jump_in_dir_y", &VersusTuning::cpu_jump_in_dir_y),
            field("cpu_jump_away_right_dir_x", &VersusTuning::cpu_jump_away_right_dir_x),
            field("cpu_jump_away_right_dir_y", &VersusTuning::cpu_jump_away_right_dir_y),
            field("cpu_jump_away_left_dir_x", &VersusTuning::cpu_jump_away_left_dir_x),
            field("cpu_jump_away_left_dir_y", &VersusTuning::cpu_jump_away_left_dir_y),
            field("near_distance", &VersusTuning::near_distance),
            field("middle_distance", &VersusTuning::middle_distance),
            field("opponent_draw_range", &VersusTuning::opponent_draw_range),
            field("opponent_second_at_most", &VersusTuning::opponent_second_at_most),
            field("opponent_first_at_most", &VersusTuning::opponent_first_at_most),
            field("cpu_middle_choice_range", &VersusTuning::cpu_middle_choice_range),
            field("cpu_close_in_below", &VersusTuning::cpu_close_in_below),
            field("cpu_jump_choice_range", &VersusTuning::cpu_jump_choice_range),
            field("cpu_jump_away_is", &VersusTuning::cpu_jump_away_is),
            field("cpu_near_choice_range", &VersusTuning::cpu_near_choice_range),
            field("cpu_punch_below", &VersusTuning::cpu_punch_below),
            field("cpu_jump_kick_distance", &VersusTuning::cpu_jump_kick_distance),
            field("intro_step_ms", &VersusTuning::intro_step_ms),
            field("intro_ready_above", &VersusTuning::intro_ready_above),
            field("rounds_in_match", &VersusTuning::rounds_in_match),
            field("result_ms", &VersusTuning::result_ms),
            field("training_dummy_stop_x", &VersusTuning::training_dummy_stop_x),
            field("punched_too_long_ms", &VersusTuning::punched_too_long_ms),
            field("push_back_ticks", &VersusTuning::push_back_ticks),
            field("push_back_pixels", &VersusTuning::push_back_pixels),
            field("knock_down_dir_x", &VersusTuning::knock_down_dir_x),
            field("running_jump_kick_knock_down_dir_x", &VersusTuning::running_jump_kick_knock_down_dir_x),
            field("kick_knock_down_dir_y", &VersusTuning::kick_knock_down_dir_y),
            field("knock_down_dir_y", &VersusTuning::knock_down_dir_y),
            field("modern_light_hit_stop_ticks", &VersusTuning::modern_light_hit_stop_ticks),
            field("modern_heavy_hit_stop_ticks", &VersusTuning::modern_heavy_hit_stop_ticks),
            field("modern_shake_ticks", &VersusTuning::modern_shake_ticks),
            field("modern_shake_pixels", &VersusTuning::modern_shake_pixels),
            field("modern_attack_buffer_ms", &VersusTuning::modern_attack_buffer_ms),
        }};
    return fields;
}

}  // namespace

// Builds the tables from the inside out: fighter select, stage select and the match first, then
// the Game table that mounts all three. The inner ones are static like the outer one, so they live
// as long as it does. mount is given no name, unlike record and list, so names should stay
// distinct across the three mounted tables.
const Fields<Game>& versus_fields() {
    // Plain members are named directly, while the flame and the portrait are whole actors and go
    // through the shared actor_fields table. The second player's entries carry the prefix p2_; the
    // matching entries of the first player mostly have none, p1_confirmed being the exception.
    static const Fields<FighterSelectState> fighter_select{
        "",
        {
            field("fighter_cursor", &FighterSelectState::fighter_cursor),
            field("fighter_select_loaded", &FighterSelectState::fighter_select_loaded),
            field("left_latch", &FighterSelectState::left_latch),
            field("right_latch", &FighterSelectState::right_latch),
            field("p1_confirmed", &FighterSelectState::p1_confirmed),
            field("p2_cursor", &FighterSelectState::p2_cursor),
            field("p2_confirmed", &FighterSelectState::p2_confirmed),
            field("p2_left_latch", &FighterSelectState::p2_left_latch),
            field("p2_right_latch", &FighterSelectState::p2_right_latch),
            field("p2_join_latch", &FighterSelectState::p2_join_latch),
            record("flame", &FighterSelectState::flame, actor_fields()),
            record("portrait", &FighterSelectState::portrait, actor_fields()),
        }};
    // These describe the screen while it is open, not the final choice. On Enter,
    // stage_select_step copies the cursor into VersusState::stage and sets both the cursor and the
    // key tick to 0: with the cursor at 2, a script then finds stage 2 and stage_cursor 0.
    // stage_key_tick is the time of the last cursor move, and the next move must come more than
    // 250 ms after it.
    static const Fields<StageSelectState> stage_select{
        "",
        {
            field("stage_cursor", &StageSelectState::stage_cursor),
            field("stage_key_tick", &StageSelectState::stage_key_tick),
            list("stage_picture", stage_picture, actor_fields()),
        }};
    // Members of nested structs, such as feel.hit_stop, cannot be named by one member pointer of
    // VersusState, so they are computed entries whose functions return a value read from the const
    // state. The scenery list passes scenery.count to element, so its length follows what
    // load_scenery filled: 2 for the temple, 5 for the island, 1 for the forest, 0 after a
    // release. The buffered attacks are indexed by player, 0 for FIRST_PLAYER and 1 for
    // SECOND_PLAYER. The versus_tuning record ignores the state it is given, because the tuning
    // numbers live in an object outside it.
    static const Fields<VersusState> versus{
        "",
        {
            field("training", &VersusState::training),
            field("players", &VersusState::players),
            field("opponent_character", &VersusState::opponent_character),
            field("paused_by", &VersusState::paused_by),
            field("stage", &VersusState::stage),
            computed("scenery.count", [](const VersusState& v) -> Value { return v.scenery.count; }),
            list("scenery",
                 [](const VersusState& v, std::size_t i) { return element(v.scenery.actors, i, v.scenery.count); },
                 actor_fields()),
            field("round_number", &VersusState::round_number),
            field("fighting", &VersusState::fighting),
            field("pause_tick", &VersusState::pause_tick),
            field("intro_pending", &VersusState::intro_pending),
            field("intro_count", &VersusState::intro_count),
            field("intro_tick", &VersusState::intro_tick),
            field("result_first", &VersusState::result_first),
            field("result_start_tick", &VersusState::result_start_tick),
            field("laying_tick", &VersusState::laying_tick),
            field("punched_tick", &VersusState::punched_tick),
            field("p2_punched_tick", &VersusState::p2_punched_tick),
            field("cpu_plan", &VersusState::cpu_plan),
            field("cpu_last_command", &VersusState::cpu_last_command),
            field("fighter_distance", &VersusState::fighter_distance),
            // The modern feel of the match: on or not, the hit-stop and shake
            // ticks still to go, how far the fight's clock stands behind, and
            // each player's kept attack (0 none, 1 A, 2 S, 3 Q).
            computed("modern", [](const VersusState& v) -> Value { return v.feel.on; }),
            computed("hit_stop", [](const VersusState& v) -> Value { return v.feel.hit_stop; }),
            computed("shake", [](const VersusState& v) -> Value { return v.feel.shake; }),
            computed("frozen_ms", [](const VersusState& v) -> Value { return v.feel.frozen_ms; }),
            computed("buffered_attack", [](const VersusState& v) -> Value { return v.feel.buffered[0]; }),
            computed("p2_buffered_attack", [](const VersusState& v) -> Value { return v.feel.buffered[1]; }),
            record("opponent", &VersusState::opponent, actor_fields()),
            record("menu_cursor", &VersusState::menu_cursor, actor_fields()),
            record("pause_menu", &VersusState::pause_menu, actor_fields()),
            record("health_bar", &VersusState::health_bar, actor_fields()),
            record("versus_tuning", [](const VersusState&) { return &VERSUS_TUNING; }, tuning_fields()),
        }};
    // The select screens' states sit two levels down, inside Game::versus, so small functions
    // fetch their addresses; the match state is a direct member and a member pointer is enough.
    // The sprite measures are added at this level because versus_art belongs to Game and cannot be
    // reached from a VersusState. The dots in their names are part of the plain text given to
    // computed; no record called opponent_sprites stands behind them.
    static const Fields<Game> fields{
        "",
        {
            mount([](const Game& g) { return &g.versus.fighter_select; }, fighter_select),
            mount([](const Game& g) { return &g.versus.stage_select; }, stage_select),
            mount(&Game::versus, versus),
            // The art's measures, under the names they had when the sets were in the state.
            computed("opponent_sprites.frame_w",
                     [](const Game& g) -> Value { return g.versus_art.opponent_sprites.frame_w; }),
            computed("opponent_sprites.anim_count",
                     [](const Game& g) -> Value { return g.versus_art.opponent_sprites.anim_count; }),
            computed("health_bar_sprites.frame_w",
                     [](const Game& g) -> Value { return g.versus_art.health_bar_sprites.frame_w; }),
        }};
    // Hands out the same table on every call, so a caller may hold on to the reference.
    return fields;
}

}  // namespace bm
