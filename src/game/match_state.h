// A versus match as one plain value: what the fight's rules read and change
// from tick to tick (the shell's frame clock, the random generator, the
// player's fighter and versus mode's state). Saving a match is a copy of it,
// restoring one a copy back; its checksum is the same on every machine that
// ran the same ticks from the same inputs.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/adventure_state.h"
#include "game/random.h"
#include "game/versus_state.h"
#include "sprites/actor.h"

namespace bm {

struct Game;

struct MatchState {
    std::uint32_t current_tick = 0;
    std::uint32_t previous_tick = 0;
    Random random;
    Actor player;
    int player_character = 0;
    VersusState versus;
};
static_assert(std::is_trivially_copyable_v<MatchState>);

MatchState save_match(const Game& game);
void load_match(Game& game, const MatchState& state);

// XXH3 64 over the state's values in a fixed order: every number by its bits
// (little-endian, floats by their bit pattern), never padding or an address.
// An actor's set counts only as there or not.
std::uint64_t match_checksum(const MatchState& state);
std::uint64_t match_checksum(const Game& game);

// The first value, in checksum order, in which two states differ, as
// "NAME A B" (the name as the script runner reads it where it has one); empty
// when they agree.
std::string first_difference(const MatchState& a, const MatchState& b);

// Every value of the state in checksum order, "NAME VALUE" a line: what a
// bug report about two games that went apart needs.
std::string list_match(const MatchState& state);

// An adventure level the same way: the frame clock, the random generator, the
// hero and adventure mode's state; its sets are in the art record.
struct LevelState {
    std::uint32_t current_tick = 0;
    std::uint32_t previous_tick = 0;
    Random random;
    Actor player;
    int player_character = 0;
    AdventureState adventure;
};
static_assert(std::is_trivially_copyable_v<LevelState>);

LevelState save_level(const Game& game);
void load_level(Game& game, const LevelState& state);
std::uint64_t level_checksum(const LevelState& state);
std::string first_difference(const LevelState& a, const LevelState& b);

}  // namespace bm
