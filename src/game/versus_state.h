// State of versus mode: the per-match objects, the stage decorations, and the
// state of the fighter-select, stage-select and fight screens.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "game/feel_state.h"
#include "sprites/actor.h"
#include "sprites/sprite_set.h"

namespace bm {

// The fighter-select screen.
struct FighterSelectState {
    int fighter_cursor = 0;  // the marked slot, 0 to 3 (3 is the random choice)
    int fighter_select_loaded = 0;
    int left_latch = 0;  // 1 while the arrow that moved the cursor is still held
    int right_latch = 0;
    // With a second player: both confirm before the match is set up, and the
    // second player has a cursor, latches and a pick of their own.
    int p1_confirmed = 0;
    int p2_cursor = 0;
    int p2_confirmed = 0;
    int p2_left_latch = 0;
    int p2_right_latch = 0;
    int p2_join_latch = 0;  // 1 while the join (or leave) key that acted is still held
    Actor flame;
    Actor first_face;
    Actor second_face;
    Actor third_face;
    Actor portrait;
};

// The stage-select screen. Its loaded flag is the shell's stage_select_loaded.
struct StageSelectState {
    int stage_cursor = 0;
    std::uint32_t stage_key_tick = 0;  // tick count of the last cursor move
    Actor temple;
    Actor island;
    Actor forest;
};

// The round intro counts down from here.
inline constexpr int INTRO_COUNT_START = 10;

// Most decorations a stage has (the island's five).
inline constexpr int MAX_DECORATIONS = 5;

// The animated decorations of the current stage: the first `count` actors,
// actors[i] built from the art's scenery_sets[i]; the rest stay empty.
struct StageScenery {
    std::array<Actor, MAX_DECORATIONS> actors{};
    int count = 0;
};

struct VersusState {
    int training = 0;  // set by the title menu: 1 fights the dummy instead of the CPU
    // 2 while a second player has joined on the fighter select: they drive the
    // opponent's fighter. Back to 1 when they leave or the title is reached.
    int players = 1;
    // The fighter the opponent's pair plays: the CPU's pick or the second player's.
    int opponent_character = 0;
    int paused_by = 0;  // the player whose pause key opened the pause menu, who works it

    // The per-match objects (the player's pair lives in the Game record).
    Actor opponent;
    Actor health_bar;
    Actor pause_menu;
    Actor menu_cursor;

    FighterSelectState fighter_select;
    StageSelectState stage_select;

    // The chosen stage: 0 temple, 1 island, 2 forest.
    int stage = 0;
    StageScenery scenery;

    // The fight screen.
    int round_number = 1;
    int fighting = 0;  // 1 while the fight runs, 0 while the pause menu shows
    std::uint32_t pause_tick = 0;
    int intro_pending = 1;
    int intro_count = INTRO_COUNT_START;
    std::uint32_t intro_tick = 0;
    int result_first = 1;
    std::uint32_t result_start_tick = 0;

    // The banners' art stays loaded while a banner shows; the banner actor itself
    // is built afresh on every tick.
    int intro_banner_loaded = 0;
    int result_banners_loaded = 0;

    // Falling and hit reactions.
    std::uint32_t laying_tick = 0;   // when the last fighter landed from a fall
    std::uint32_t punched_tick = 0;  // when the player's current punched state began; 0 when not timing
    std::uint32_t p2_punched_tick = 0;  // the same for the second player's fighter

    // The CPU opponent; kept across rounds and matches.
    std::int8_t cpu_plan = 0;
    std::int8_t cpu_last_command = 0;
    int fighter_distance = 0;

    // The modern feel, when the match is played with it (set at match set-up).
    FeelState feel;
};

// The state is a plain value: saving it is a copy, restoring it a copy back.
// Its actors name their sets by id (Actor::sprites); the sets are in the art.
static_assert(std::is_trivially_copyable_v<VersusState>);

// Versus mode's art, beside its state: the sprite sets its actors show. The
// state holds no set, so a copy of it is a copy of the fight.
struct FighterSelectArt {
    SpriteSet flame_sprites;
    SpriteSet first_face_sprites;
    SpriteSet second_face_sprites;
    SpriteSet third_face_sprites;
    SpriteSet portrait_sprites;
};

struct StageSelectArt {
    SpriteSet temple_sprites;
    SpriteSet island_sprites;
    SpriteSet forest_sprites;
};

// What the fight's art gives back once the frame is drawn (VersusArt::release_due).
enum VersusRelease : std::uint8_t {
    RELEASE_SCENERY = 1,         // the stage decorations
    RELEASE_INTRO_BANNER = 2,
    RELEASE_RESULT_BANNERS = 4,  // the win and lose banners (and the two players' ones)
    RELEASE_BANNERS = 8,         // all three banners
    RELEASE_BACKGROUND = 16,
};

struct VersusArt {
    std::uint8_t release_due = 0;  // VersusRelease bits the last fight step set
    SpriteSet opponent_sprites;
    SpriteSet health_bar_sprites;
    SpriteSet pause_menu_sprites;
    SpriteSet menu_cursor_sprites;
    FighterSelectArt fighter_select;
    StageSelectArt stage_select;
    std::array<SpriteSet, MAX_DECORATIONS> scenery_sets{};
    SpriteSet intro_banner_sprites;
    SpriteSet win_banner_sprites;
    SpriteSet lose_banner_sprites;
    SpriteSet p1_win_banner_sprites;  // a match between two players
    SpriteSet p2_win_banner_sprites;
    // When the picture first showed the CPU's fighter or the dummy reeling
    // from a punch (0: it is not), for "punched" to play once (the rules keep
    // no clock on it).
    std::uint32_t opponent_reeling_since = 0;
};

}  // namespace bm
