#include "game/match_state.h"

#include <optional>
#include <sstream>

#include "game/game.h"
#include "game/state_visit.h"

namespace bm {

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

void load_match(Game& game, const MatchState& state) {
    game.current_tick = state.current_tick;
    game.previous_tick = state.previous_tick;
    game.random = state.random;
    game.player = state.player;
    game.player_character = state.player_character;
    game.versus = state.versus;
}

namespace {

template <class V>
void visit_match(V& v, const MatchState& s) {
    v("current_tick", s.current_tick);
    v("previous_tick", s.previous_tick);
    v("random", s.random.state);
    v("player_character", s.player_character);
    state_visit::actor(v, "player.", s.player);
    state_visit::versus(v, s.versus);
}

// Every value as its name and text, in checksum order.
class Lister {
public:
    template <class T>
    void operator()(const std::string& name, T value) {
        std::ostringstream text;
        if constexpr (sizeof(T) == 1) {
            text << static_cast<int>(value);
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

std::string first_difference(const MatchState& a, const MatchState& b) {
    Lister la;
    Lister lb;
    visit_match(la, a);
    visit_match(lb, b);
    for (std::size_t i = 0; i < la.entries.size() && i < lb.entries.size(); ++i) {
        if (la.entries[i].second != lb.entries[i].second) {
            return la.entries[i].first + " " + la.entries[i].second + " " + lb.entries[i].second;
        }
    }
    return {};
}

}  // namespace bm
