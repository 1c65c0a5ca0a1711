// Adventure mode's tuning numbers, named once. The rules read them from
// ADVENTURE_TUNING; the script runner lists them (adventure_tuning.NAME).
#pragma once

#include <cstdint>

namespace bm {

struct AdventureTuning {
    // Carried across levels: what an adventure starts with.
    int start_lives = 7;
    int start_jumps = 3;

    // The hero.
    int max_jumps = 3;
    std::uint32_t jump_refill_ms = 2500;  // one jump back after this long
    float jump_dir_y = -4.0f;             // the jump's first speed upwards
    float fall_gravity = 10.0f;           // added to the fall's speed per second
    float walk_dir_y = 1.0f;              // walking up or down
    int super_cost = 50;                  // health the super move costs, when the hero has more
    int floor_bottom = 800;               // the lowest feet line a hero walking down may reach
    float respawn_x = 10;                 // where a hero who lost a life comes back
    float respawn_y = 600;
    float hero_thrown_dir_y = -0.5f;      // the hero knocked down (thrown backwards at thrown_dir_x)

    // Blows.
    float thrown_dir_x = 2.3f;  // sideways speed of anyone knocked down and thrown backwards
    float thrown_dir_y = -2.0f; // an enemy's upward speed when knocked down
    std::uint32_t combo_window_ms = 500;  // a miss this long after the last hit ends the combination
    int super_reach = 80;                 // from the hero's reference point, in x and in y
    int super_damage = 20;
    int jump_kick_depth = 20;   // how far above the enemy's floor a jump kick still reaches
    int jump_kick_damage = 30;
    int jump_kick_points = 50;
    int punch_points = 100;
    int hero_height_limit = 35;   // the feet lines of a blow on the hero differ by less
    int enemy_height_limit = 10;  // the feet lines of a blow on an enemy differ by less
    int level_3_punch_damage = 100;  // level 3's first set knocks the hero down
    float level_3_throw_dir_x = 5.0f;
    float level_3_throw_dir_y = -2.5f;

    // The enemies.
    std::uint32_t decision_ms = 1000;       // a new decision this long after the last
    std::uint32_t quick_decision_ms = 750;  // after a far one: 250 ms later
    std::uint32_t punched_ms = 320;         // a punched enemy recovers this long after the last touch
    int knocked_down_ms = 1500;
    float turn_distance = 100;              // the hero this far over to the other side turns the enemy
    int reach = 60;
    int ranged_reach = 800;                 // level 3's first enemy set strikes from afar
    float height_window = 20;
    int close_gap = 250;
    int crowd_min = 1;                      // another enemy strictly between these, in x, crowds an attacker
    int crowd_max = 25;
    float left_turn_back = -10;             // a walker going left turns back below this x
    int floor_drop = 10;                    // feet more than this above the floor band drop back to it

    // The level's sections: level 1's sections 2 and 5 and the later levels'
    // section 4 come with no walk; level 1's sections 3 and 5 and the later
    // levels' section 4 place the health pickup.
    int level_1_no_walk_section = 2;
    int level_1_last_no_walk_section = 5;
    int level_1_pickup_section = 3;
    int level_1_last_pickup_section = 5;
    int no_walk_pickup_section = 4;
    int level_1_walk_per_enemy = 100;       // the walk before a section: walk steps per enemy of it,
    int level_1_walk_most = 250;            // at most this many in level 1,
    int walk_per_enemy = 120;               // and unbounded in the later levels
    float scroll_from_x = 400;              // the walk scrolls once the hero's body reaches this far right
    float city_drift_divisor = 3500.0f;     // level 2's far layer: elapsed ms / this * the hero's speed
    float boss_y = 550;
    int bosses = 2;                         // how many bosses a level has...
    int level_3_bosses = 3;                 // ...and the last

    // Spawning: rand() mod the range, added to the least.
    int spawn_y_range = 50;                 // the feet start anywhere from spawn_y_least down
    int spawn_y_least = 550;
    float spawn_speed = 150;
    int spawn_hp_range = 50;
    int spawn_hp_least = 100;
    int spawn_windup_ms = 300;              // the stance before an attack's punch
    int spawn_damage = 2;                   // a wave enemy's punch on the hero
    int set_a_hard_damage = 10;             // set A's punch where the level says it hits hard
    int spawn_side_range = 10;              // enters from the right up to spawn_right_upto, else from the left
    int spawn_right_upto = 5;
    float spawn_left_x = -20;
    float boss_x = 900;                     // a boss comes in here, whatever its entry says
    int uid_first_range = 1231231;          // the random identity: one draw mod each, added
    int uid_second_range = 9999;
    float far_layer_drift = 15.0f;          // level 3's far layer, pixels a second to the left

    // The enemies' random choices: rand() mod the range, against the limits in order.
    int kind_range = 150;                   // a wave enemy's kind: set A below kind_a_below,
    int kind_a_below = 50;                  //   set B below kind_b_below, else the female set
    int kind_b_below = 100;
    int close_choice_range = 100;           // the hero close:
    int close_walk_toward_below = 70;       //   walk toward the hero
    int close_walk_away_below = 80;         //   walk away from it
    int close_move_up_below = 90;           //   move up, else down
    int far_choice_range = 150;             // the hero far:
    int far_move_down_below = 50;           //   move down
    int far_move_up_below = 100;            //   move up, else walk the way it faces
    int up_or_down_range = 50;              // getting up or over being punched:
    int move_up_above = 25;                 //   move up above this, else down

    // The modern feel (--modern): ticks the level stands still when a blow
    // lands, and the shake of a knock-down.
    int modern_light_hit_stop_ticks = 4;    // a punch of the hero's combination's first two, an enemy's punch
    int modern_heavy_hit_stop_ticks = 6;    // a heavy punch, a kick, a knock-down
    int modern_shake_ticks = 14;
    int modern_shake_pixels = 6;            // at its start; it dies away
};

inline constexpr AdventureTuning ADVENTURE_TUNING{};

}  // namespace bm
