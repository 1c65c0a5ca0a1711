// Adventure mode's state by name, for the script runner.
//
// A new value is one line in the table below (game/values.h has every kind):
//   field("enemy_count", &AdventureState::enemy_count),    int, uint32, int8, uint8, bool, float, string, char array
//   computed("hud_target", [](const AdventureState& a) -> Value {
//       return a.hud_target == NO_TARGET ? Value(std::string("none")) : Value(a.hud_target); }),
//   record("far_layer", &AdventureState::far_layer, actor_fields()),      far_layer.x, far_layer.anim, ...
//   record("scroll_rect", &AdventureState::scroll_rect, rect_fields()),   scroll_rect.left, ...
//   list("select_slots", [](const AdventureState& a, std::size_t i) { return element(a.select_slots, i); },
//        actor_fields(), Index::Brackets),                                select_slots[0].x, ...
// A record of the mode's own gets a table beside this one, with the word that
// stands for its fields in the name list:
//   const Fields<Enemy>& enemy_fields() {
//       static const Fields<Enemy> fields{"ENEMY", {field("hp", &Enemy::hp), field("name", &Enemy::name),
//                                                   record("actor", &Enemy::actor, actor_fields())}};
//       return fields;
//   }
// and is reached as a row, only its first enemy_count elements, or as one record
// that may be absent (null reads as unknown):
//   list("enemies", [](const AdventureState& a, std::size_t i) { return element(a.enemies, i, a.enemy_count); },
//        enemy_fields(), Index::Brackets),                                enemies[0].hp, enemies[0].actor.x
//   record("health_pickup", [](const AdventureState& a) { return a.health_pickup ? &*a.health_pickup : nullptr; },
//          enemy_fields()),                                               health_pickup.active, ...
// Every name goes into README.md's table as well (make test checks).
#include "game/screens.h"
#include "game/game.h"
#include "game/values.h"

namespace bm {

namespace {

// Gives the values of adventure mode names that can be looked up from a Game, by building static
// tables that pair a name with a member pointer or a small function. The tables nest: the outer
// one takes a Game to its adventure state, whose table leads on to the enemy, actor, rectangle and
// tuning tables. Nothing is copied when a table is built, so a lookup sees the state as it stands
// at that moment. Each table is built on the first call of its function and then shared, and the
// computed values take the state as const, so reading them changes nothing in it.
const Fields<Enemy>& enemy_fields() {
    // One table serves two owners: the rows of "enemies" and the single "health_pickup", so a line
    // added here turns up under both. The actor is mounted without a name of its own, which puts
    // its fields beside the enemy's: the x of the first enemy is enemies[0].x, with no "actor"
    // step between. A new name here must therefore differ from the names in actor_fields(), or one
    // name would stand for two values.
    static const Fields<Enemy> fields{
        "ENEMY",
        {
            mount(&Enemy::actor, actor_fields()),
            field("active", &Enemy::active),
            field("decide_tick", &Enemy::decide_tick),
            field("react_tick", &Enemy::react_tick),
            field("down_tick", &Enemy::down_tick),
            field("attack_tick", &Enemy::attack_tick),
            field("hp", &Enemy::hp),
            field("hp_max", &Enemy::hp_max),
            field("name_len", &Enemy::name_len),
            field("uid", &Enemy::uid),
            field("sort_mark", &Enemy::sort_mark),
            field("pair_mark", &Enemy::pair_mark),
            field("attack_started", &Enemy::attack_started),
            field("windup_ms", &Enemy::windup_ms),
            field("damage", &Enemy::damage),
            field("land_y", &Enemy::land_y),
            field("name", &Enemy::name),
        }};
    // The reference stays good after the call because the table is a function-local static. It is
    // also built on first use, so the state table can ask for it while being built itself,
    // whatever order the program's source files are initialised in.
    return fields;
}

// The tuning table: every number the rules are tuned by.
const Fields<AdventureTuning>& tuning_fields() {
    // The strings are the names scripts use and the member pointers are what the compiler checks,
    // so a member can be renamed without touching scripts, while a changed string breaks them. Two
    // lines with swapped pointers of the same type would still compile, so keep each name beside
    // its own member. The numbers read as stored, before a rule gives them a sign or a comparison:
    // thrown_dir_x is negated for an enemy that does not face left, super_reach still strikes at
    // exactly that distance, and hero_height_limit already misses at it.
    static const Fields<AdventureTuning> fields{
        "ADVENTURETUNING",
        {
            field("start_lives", &AdventureTuning::start_lives),
            field("start_jumps", &AdventureTuning::start_jumps),
            field("max_jumps", &AdventureTuning::max_jumps),
            field("jump_refill_ms", &AdventureTuning::jump_refill_ms),
            field("jump_dir_y", &AdventureTuning::jump_dir_y),
            field("fall_gravity", &AdventureTuning::fall_gravity),
            field("walk_dir_y", &AdventureTuning::walk_dir_y),
            field("super_cost", &AdventureTuning::super_cost),
            field("floor_bottom", &AdventureTuning::floor_bottom),
            field("respawn_x", &AdventureTuning::respawn_x),
            field("respawn_y", &AdventureTuning::respawn_y),
            field("hero_thrown_dir_y", &AdventureTuning::hero_thrown_dir_y),
            field("thrown_dir_x", &AdventureTuning::thrown_dir_x),
            field("thrown_dir_y", &AdventureTuning::thrown_dir_y),
            field("combo_window_ms", &AdventureTuning::combo_window_ms),
            field("super_reach", &AdventureTuning::super_reach),
            field("super_damage", &AdventureTuning::super_damage),
            field("jump_kick_depth", &AdventureTuning::jump_kick_depth),
            field("jump_kick_damage", &AdventureTuning::jump_kick_damage),
            field("jump_kick_points", &AdventureTuning::jump_kick_points),
            field("punch_points", &AdventureTuning::punch_points),
            field("hero_height_limit", &AdventureTuning::hero_height_limit),
            field("enemy_height_limit", &AdventureTuning::enemy_height_limit),
            field("level_3_punch_damage", &AdventureTuning::level_3_punch_damage),
            field("level_3_throw_dir_x", &AdventureTuning::level_3_throw_dir_x),
            field("level_3_throw_dir_y", &AdventureTuning::level_3_throw_dir_y),
            field("decision_ms", &AdventureTuning::decision_ms),
            field("quick_decision_ms", &AdventureTuning::quick_decision_ms),
            field("punched_ms", &AdventureTuning::punched_ms),
            field("knocked_down_ms", &AdventureTuning::knocked_down_ms),
            field("turn_distance", &AdventureTuning::turn_distance),
            field("reach", &AdventureTuning::reach),
            field("ranged_reach", &AdventureTuning::ranged_reach),
            field("height_window", &AdventureTuning::height_window),
            field("close_gap", &AdventureTuning::close_gap),
            field("crowd_min", &AdventureTuning::crowd_min),
            field("crowd_max", &AdventureTuning::crowd_max),
            field("left_turn_back", &AdventureTuning::left_turn_back),
            field("floor_drop", &AdventureTuning::floor_drop),
            field("level_1_no_walk_section", &AdventureTuning::level_1_no_walk_section),
            field("level_1_last_no_walk_section", &AdventureTuning::level_1_last_no_walk_section),
            field("level_1_pickup_section", &AdventureTuning::level_1_pickup_section),
            field("level_1_last_pickup_section", &AdventureTuning::level_1_last_pickup_section),
            field("no_walk_pickup_section", &AdventureTuning::no_walk_pickup_section),
            field("level_1_walk_per_enemy", &AdventureTuning::level_1_walk_per_enemy),
            field("level_1_walk_most", &AdventureTuning::level_1_walk_most),
            field("walk_per_enemy", &AdventureTuning::walk_per_enemy),
            field("scroll_from_x", &AdventureTuning::scroll_from_x),
            field("city_drift_divisor", &AdventureTuning::city_drift_divisor),
            field("boss_y", &AdventureTuning::boss_y),
            field("bosses", &AdventureTuning::bosses),
            field("level_3_bosses", &AdventureTuning::level_3_bosses),
            field("spawn_y_range", &AdventureTuning::spawn_y_range),
            field("spawn_y_least", &AdventureTuning::spawn_y_least),
            field("spawn_speed", &AdventureTuning::spawn_speed),
            field("spawn_hp_range", &AdventureTuning::spawn_hp_range),
            field("spawn_hp_least", &AdventureTuning::spawn_hp_least),
            field("spawn_windup_ms", &AdventureTuning::spawn_windup_ms),
            field("spawn_damage", &AdventureTuning::spawn_damage),
            field("set_a_hard_damage", &AdventureTuning::set_a_hard_damage),
            field("spawn_side_range", &AdventureTuning::spawn_side_range),
            field("spawn_right_upto", &AdventureTuning::spawn_right_upto),
            field("spawn_left_x", &AdventureTuning::spawn_left_x),
            field("boss_x", &AdventureTuning::boss_x),
            field("uid_first_range", &AdventureTuning::uid_first_range),
            field("uid_second_range", &AdventureTuning::uid_second_range),
            field("far_layer_drift", &AdventureTuning::far_layer_drift),
            field("kind_range", &AdventureTuning::kind_range),
            field("kind_a_below", &AdventureTuning::kind_a_below),
            field("kind_b_below", &AdventureTuning::kind_b_below),
            field("close_choice_range", &AdventureTuning::close_choice_range),
            field("close_walk_toward_below", &AdventureTuning::close_walk_toward_below),
            field("close_walk_away_below", &AdventureTuning::close_walk_away_below),
            field("close_move_up_below", &AdventureTuning::close_move_up_below),
            field("far_choice_range", &AdventureTuning::far_choice_range),
            field("far_move_down_below", &AdventureTuning::far_move_down_below),
            field("far_move_up_below", &AdventureTuning::far_move_up_below),
            field("up_or_down_range", &AdventureTuning::up_or_down_range),
            field("move_up_above", &AdventureTuning::move_up_above),
            field("modern_light_hit_stop_ticks", &AdventureTuning::modern_light_hit_stop_ticks),
            field("modern_heavy_hit_stop_ticks", &AdventureTuning::modern_heavy_hit_stop_ticks),
            field("modern_shake_ticks", &AdventureTuning::modern_shake_ticks),
            field("modern_shake_pixels", &AdventureTuning::modern_shake_pixels),
        }};
    // Returned by reference to the one static table. The state table below hangs it under
    // "adventure_tuning", so a number is reached as adventure_tuning.punch_points, apart from the
    // live state's own names.
    return fields;
}

}  // namespace

// The entry point for adventure mode's names, typed on Game although the values live in
// AdventureState. To resolve enemies[0].hp, the mounted state table finds "enemies", its function
// picks row 0, and enemy_fields() supplies hp.
const Fields<Game>& adventure_fields() {
    // The enemy list passes enemy_count along with the array, so with a count of 2 enemies[1] can
    // be read and enemies[2] is unknown, even if the array is longer. The pickup is tested before
    // it is dereferenced, since it may be absent. The modern feel's values are computed because
    // one member pointer cannot reach a member inside a.feel. The tuning record ignores the state
    // it is given and returns the address of the shared ADVENTURE_TUNING, the same numbers combat
    // reads. "hero_portrait" is the one field here whose script name differs from its member,
    // portrait.
    static const Fields<AdventureState> state{
        "",
        {
            field("level", &AdventureState::level),
            field("lives", &AdventureState::lives),
            field("jumps", &AdventureState::jumps),
            field("points", &AdventureState::points),
            field("level_loaded", &AdventureState::level_loaded),
            field("hero_chosen", &AdventureState::hero_chosen),
            field("ground_y", &AdventureState::ground_y),
            field("enemy_count", &AdventureState::enemy_count),
            list("enemies", [](const AdventureState& a, std::size_t i) { return element(a.enemies, i, a.enemy_count); },
                 enemy_fields(), Index::Brackets),
            field("section", &AdventureState::section),
            field("last_section", &AdventureState::last_section),
            computed("hud_target", [](const AdventureState& a) -> Value {
                // The target is an index into the enemies, set by combat when the hero's blow
                // lands: after a hit on enemies[2] this reads 2, and with NO_TARGET it reads none,
                // so a script need not know the marker's number. Both arms are wrapped in Value
                // because a conditional needs one common type, and a string and a number have
                // none.
                return a.hud_target == NO_TARGET ? Value(std::string("none")) : Value(a.hud_target);
            }),
            record("health_pickup",
                   [](const AdventureState& a) { return a.health_pickup ? &*a.health_pickup : nullptr; },
                   enemy_fields()),
            record("far_layer", &AdventureState::far_layer, actor_fields()),
            record("scroll_rect", &AdventureState::scroll_rect, rect_fields()),
            computed("background_key", [](const AdventureState& a) -> Value {
                // A reference is enough here: the key belongs to the state, which outlives the
                // call, and the text built from it is returned by value.
                const ColorKey& k = a.background_key;
                // The three channels become one text in the order red, green, blue, as decimal
                // numbers without spaces or padding: ColorKey{0, 0, 0} reads 0,0,0. A script
                // comparing the key has to match that form exactly. The sum has to start with a
                // std::string, as it does, for the + signs to join text.
                return std::to_string(k.r) + "," + std::to_string(k.g) + "," + std::to_string(k.b);
            }),
            field("scroll_left", &AdventureState::scroll_left),
            field("level_timer", &AdventureState::level_timer),
            field("adventure_won", &AdventureState::adventure_won),
            field("paused", &AdventureState::paused),
            field("game_over_tick", &AdventureState::game_over_tick),
            field("combo_count", &AdventureState::combo_count),
            field("last_hit_tick", &AdventureState::last_hit_tick),
            field("attack_latch", &AdventureState::attack_latch),
            field("jump_latch", &AdventureState::jump_latch),
            field("super_latch", &AdventureState::super_latch),
            field("pause_latch", &AdventureState::pause_latch),
            field("jump_refill_tick", &AdventureState::jump_refill_tick),
            field("hero_fall_tick", &AdventureState::hero_fall_tick),
            field("hero_choice", &AdventureState::hero_choice),
            field("select_loaded", &AdventureState::select_loaded),
            list("select_slots", [](const AdventureState& a, std::size_t i) { return element(a.select_slots, i); },
                 actor_fields(), Index::Brackets),
            record("hero_portrait", &AdventureState::portrait, actor_fields()),
            field("roll_y", &AdventureState::roll_y, FloatText::Fixed),
            field("roll_stage", &AdventureState::roll_stage),
            field("roll_latch", &AdventureState::roll_latch),
            // The modern feel of the adventure: on or not, the hit-stop and
            // shake ticks still to go, how far the level's clock stands behind.
            computed("level_modern", [](const AdventureState& a) -> Value { return a.feel.on; }),
            computed("level_hit_stop", [](const AdventureState& a) -> Value { return a.feel.hit_stop; }),
            computed("level_shake", [](const AdventureState& a) -> Value { return a.feel.shake; }),
            computed("level_frozen_ms", [](const AdventureState& a) -> Value { return a.feel.frozen_ms; }),
            record("adventure_tuning", [](const AdventureState&) { return &ADVENTURE_TUNING; }, tuning_fields()),
        }};
    // Mounting adds no name, so the state's fields are reached straight from the Game: "lives",
    // not "adventure.lives". They therefore share one level with whatever else is looked up on a
    // Game, and a new name should be distinct there too. The state table must be built first, as
    // this line uses it, and being static as well it lasts as long as this one.
    static const Fields<Game> fields{"", {mount(&Game::adventure, state)}};
    // Later calls skip both initialisers and return the same object, so asking for the table again
    // costs next to nothing and callers may keep the reference.
    return fields;
}

}  // namespace bm
