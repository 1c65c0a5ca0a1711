/*
 * Copies the part of a Game that one mode's rules work on into a plain record and back, and turns
 * such a record into a checksum, a text listing or the first differing value. Each record type has
 * one visiting function, which hands its values to a visitor: state_visit::Hasher gathers bytes
 * for the checksum, Lister gathers text. Because both visitors go through the same function, a
 * listing's order is the checksum's order.
 */
#include "game/match_state.h"

#include <iomanip>
#include <optional>
#include <sstream>

#include "game/game.h"
#include "game/state_visit.h"

namespace bm {

// Goes by value, so later ticks of the game leave the record as it was. A field added to
// MatchState has to be added here, in load_match and in visit_match, or it is lost on restoring or
// left out of the checksum.
MatchState save_match(const Game& game) {
    MatchState state;
    state.current_tick = game.current_tick;
    state.previous_tick = game.previous_tick;
    state.random = game.random;
    state.player = game.player;
    state.player_character = game.player_character;
    state.versus = game.versus;
    return state;
}

// Overwrites just these six members; game.adventure and the rest of the Game stay as they are.
void load_match(Game& game, const MatchState& state) {
    game.current_tick = state.current_tick;
    game.previous_tick = state.previous_tick;
    game.random = state.random;
    game.player = state.player;
    game.player_character = state.player_character;
    game.versus = state.versus;
}

namespace {

// The order of these calls is part of the checksum: moving, adding or dropping one changes the sum
// of the same state.
template <class V>
void visit_match(V& v, const MatchState& s) {
    v("current_tick", s.current_tick);
    v("previous_tick", s.previous_tick);
    v("random", s.random.state);
    v("player_character", s.player_character);
    state_visit::actor(v, "player.", s.player);
    state_visit::versus(v, s.versus);
}

template <class V>
void visit_level(V& v, const LevelState& s) {
    v("current_tick", s.current_tick);
    v("previous_tick", s.previous_tick);
    v("random", s.random.state);
    v("player_character", s.player_character);
    state_visit::actor(v, "player.", s.player);
    state_visit::adventure(v, s.adventure);
}

// Every value as its name and text, in checksum order.
class Lister {
public:
    template <class T>
    void operator()(const std::string& name, T value) {
        std::ostringstream text;
        // One-byte integers would stream as characters, 65 as "A", so they go through int; a bool
        // comes out as 0 or 1.
        if constexpr (sizeof(T) == 1) {
            text << static_cast<int>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            // Nine significant digits tell any two different finite floats apart: 0.1f gives
            // 0.100000001.
            text << std::setprecision(9) << value;
        } else {
            text << value;
        }
        entries.emplace_back(name, text.str());
    }
    std::vector<std::pair<std::string, std::string>> entries;
};

}  // namespace

std::uint64_t match_checksum(const MatchState& state) {
    state_visit::Hasher hasher;
    visit_match(hasher, state);
    return hasher.digest();
}

std::uint64_t match_checksum(const Game& game) { return match_checksum(save_match(game)); }

namespace {
// Compares name and text together, position by position, and stops at the first pair that differs.
std::string first_listed_difference(const Lister& la, const Lister& lb) {
    for (std::size_t i = 0; i < la.entries.size() && i < lb.entries.size(); ++i) {
        if (la.entries[i] != lb.entries[i]) {
            return la.entries[i].first + " " + la.entries[i].second + " " + lb.entries[i].second;
        }
    }
    return {};
}
}  // namespace

std::string first_difference(const MatchState& a, const MatchState& b) {
    Lister la;
    Lister lb;
    visit_match(la, a);
    visit_match(lb, b);
    return first_listed_difference(la, lb);
}

std::string list_match(const MatchState& state) {
    Lister lister;
    visit_match(lister, state);
    std::string text;
    for (const auto& [name, value] : lister.entries) text += name + " " + value + "\n";
    return text;
}

LevelState save_level(const Game& game) {
    LevelState state;
    state.current_tick = game.current_tick;
    state.previous_tick = game.previous_tick;
    state.random = game.random;
    state.player = game.player;
    state.player_character = game.player_character;
    state.adventure = game.adventure;
    return state;
}

// The counterpart of save_level; game.versus is left alone.
void load_level(Game& game, const LevelState& state) {
    game.current_tick = state.current_tick;
    game.previous_tick = state.previous_tick;
    game.random = state.random;
    game.player = state.player;
    game.player_character = state.player_character;
    game.adventure = state.adventure;
}

std::uint64_t level_checksum(const LevelState& state) {
    state_visit::Hasher hasher;
    visit_level(hasher, state);
    return hasher.digest();
}

std::string first_difference(const LevelState& a, const LevelState& b) {
    Lister la;
    Lister lb;
    visit_level(la, a);
    visit_level(lb, b);
    return first_listed_difference(la, lb);
}

}  // namespace bm
