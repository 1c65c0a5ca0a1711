// Versus mode's tuning numbers, named once. The rules read them from
// VERSUS_TUNING; the script runner lists them (versus_tuning.NAME).
#pragma once

#include <cstdint>

namespace bm {

struct VersusTuning {
    // Jumps and moves (speeds in pixels a tick, gravity per second).
    float jump_dir_y = -4.5f;                // a jump's first speed upwards, the player's and the CPU's dodge
    float jump_gravity_factor = 5.0f;        // gravity added a second: this times the fighter's gravity
    float running_jump_kick_dir_x = 6.0f;    // times the direction
    float running_jump_kick_dir_y = -3.3f;
    float running_jump_kick_gravity = 3.0f;
    float air_steer_limit = -5.0f;           // left steering in the air sets dir_x -1 above this speed
    float jump_kick_below_y = 500;           // Q in the air kicks only above this line
    float fighter_speed = 150;               // both fighters' speed, pixels a second at dir_x 1
    std::uint32_t get_up_ms = 500;

    // The CPU's jumps.
    float cpu_jump_dir_x = 3.0f;             // dodge and jump in, toward the player
    float cpu_jump_in_dir_y = -3.0f;
    float cpu_jump_away_right_dir_x = 2.0f;  // jumping away to the right...
    float cpu_jump_away_right_dir_y = -5.0f;
    float cpu_jump_away_left_dir_x = -2.0f;  // ...and to the left, lower
    float cpu_jump_away_left_dir_y = -3.0f;

    // The CPU's distance bands (pixels between the fighters).
    int near_distance = 90;                  // near at this or closer
    int middle_distance = 300;               // middle up to this, far beyond

    // The CPU's fighter: rand() mod the range, against the limits.
    int opponent_draw_range = 75;
    int opponent_second_at_most = 25;        // the second fighter at this or below,
    int opponent_first_at_most = 50;         //   the first up to this, else the third

    // The CPU's random plans: rand() mod the range, against the limit.
    int cpu_middle_choice_range = 10;        // at middle distance, the player on the ground:
    int cpu_close_in_below = 7;              //   close in below this, else jump in
    int cpu_jump_choice_range = 2;           // the player off the ground:
    int cpu_jump_away_is = 1;                //   jump away on this, else jump in
    int cpu_near_choice_range = 10;          // near:
    int cpu_punch_below = 4;                 //   punch below this, else kick
    int cpu_jump_kick_distance = 150;        // jumping in, the CPU kicks when the player is nearer

    // The round.
    std::uint32_t intro_step_ms = 250;       // the intro banner counts down a step this often
    int intro_ready_above = 5;               // the banner says "ready" above this count, then "fight"
    int rounds_in_match = 2;                 // the match is over after this round
    std::uint32_t result_ms = 2500;          // the result banner shows this long
    float training_dummy_stop_x = 450;       // the training dummy walks left while its body's right reaches this

    // Hits.
    std::uint32_t punched_too_long_ms = 600;  // a punch on the player ends in a fall this long after
    int push_back_ticks = 30;                 // the push back after a punch comes this many ticks later
    float push_back_pixels = 10;
    float knock_down_dir_x = 2.0f;                 // thrown away from the attacker
    float running_jump_kick_knock_down_dir_x = 4.0f;
    float kick_knock_down_dir_y = -2.0f;           // by the player's jump kicks
    float knock_down_dir_y = -1.5f;                // by a second punch, the CPU's jump kicks, a long punch

    // The modern feel (--modern): ticks the fight stands still when a blow
    // lands, the shake of a knock-down, and how long an attack pressed while it
    // could not start is kept.
    int modern_light_hit_stop_ticks = 4;       // a light punch
    int modern_heavy_hit_stop_ticks = 6;       // a heavy punch, a kick, a knock-down
    int modern_shake_ticks = 14;
    int modern_shake_pixels = 6;               // at its start; it dies away
    std::uint32_t modern_attack_buffer_ms = 200;
};

inline constexpr VersusTuning VERSUS_TUNING{};

}  // namespace bm
