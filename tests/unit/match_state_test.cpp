// The versus match as a value: a saved match restored and run again from the
// same inputs ends where the first run did, and the checksum sees every value
// and no address.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/match_state.h"
#include "versus_test_support.h"

namespace bm {
namespace {

struct Step {
    std::vector<Key> held;
    int ms;
};

// A few hundred ms of a fight: walking in, punches, a jump, standing still.
const std::vector<Step>& steps() {
    static const std::vector<Step> list = [] {
        std::vector<Step> out;
        for (int i = 0; i < 12; ++i) out.push_back({{Key::Right}, 16});
        for (int i = 0; i < 6; ++i) out.push_back({{Key::A}, 17});
        for (int i = 0; i < 4; ++i) out.push_back({{Key::Up, Key::Left}, 16});
        for (int i = 0; i < 20; ++i) out.push_back({{}, 33});
        for (int i = 0; i < 5; ++i) out.push_back({{Key::Q}, 16});
        return out;
    }();
    return list;
}

// What the first run's ticks read, and the frame clock the shell set after each.
struct Recorded {
    std::vector<TickInput> inputs;
    std::vector<std::uint32_t> clocks;
    std::vector<std::uint64_t> checksums;
};

Recorded run_steps(test::Fight& f) {
    Recorded r;
    for (const Step& s : steps()) {
        f.release_all();
        for (Key k : s.held) f.hold(k);
        r.inputs.push_back(f.game->input);
        fight_step(*f.game);
        r.checksums.push_back(match_checksum(*f.game));
        f.advance(s.ms);
        r.clocks.push_back(f.game->current_tick);
    }
    return r;
}

// The same ticks from the recorded inputs alone, as the sync test runs them.
std::vector<std::uint64_t> run_again(Game& game, const Recorded& r) {
    std::vector<std::uint64_t> checksums;
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        game.input = r.inputs[i];
        fight_step(game);
        checksums.push_back(match_checksum(game));
        game.previous_tick = game.current_tick;
        game.current_tick = r.clocks[i];
    }
    return checksums;
}

TEST(MatchState, ARestoredMatchRunsAgainToTheSameChecksums) {
    test::Fight f;
    const MatchState start = save_match(*f.game);
    const Recorded first = run_steps(f);
    const MatchState end = save_match(*f.game);
    EXPECT_NE(first.checksums.front(), first.checksums.back());
    EXPECT_NE(end.player.x, start.player.x);
    EXPECT_NE(end.random.state, start.random.state);  // the CPU drew

    load_match(*f.game, start);
    EXPECT_EQ(match_checksum(*f.game), match_checksum(start));
    EXPECT_EQ(run_again(*f.game, first), first.checksums);
    EXPECT_EQ(first_difference(end, save_match(*f.game)), "");
}

TEST(MatchState, TheChecksumSeesEveryKindOfValueAndNamesTheFirstDifference) {
    test::Fight f;
    const MatchState base = save_match(*f.game);
    const struct {
        const char* name;
        std::function<void(MatchState&)> change;
    } cases[] = {
        {"current_tick", [](MatchState& s) { s.current_tick += 1; }},
        {"random", [](MatchState& s) { s.random.state ^= 0x80000000u; }},
        {"player.x", [](MatchState& s) { s.player.x += 0.5f; }},
        {"player.dir_y", [](MatchState& s) { s.player.dir_y = -0.0f; }},  // another bit pattern than 0
        {"player.facing", [](MatchState& s) { s.player.facing ^= 1; }},
        {"intro_count", [](MatchState& s) { s.versus.intro_count -= 1; }},
        {"cpu_plan", [](MatchState& s) { s.versus.cpu_plan = -1; }},
        {"scenery.4.frame_cursor", [](MatchState& s) { s.versus.scenery.actors[4].frame_cursor = 1; }},
        {"opponent.health", [](MatchState& s) { s.versus.opponent.health -= 1; }},
        {"menu_cursor.y", [](MatchState& s) { s.versus.menu_cursor.y += 1; }},
    };
    for (const auto& c : cases) {
        MatchState changed = base;
        c.change(changed);
        EXPECT_NE(match_checksum(changed), match_checksum(base)) << c.name;
        const std::string difference = first_difference(base, changed);
        EXPECT_EQ(difference.substr(0, difference.find(' ')), c.name);
    }
}

TEST(MatchState, TheChecksumReadsNoAddress) {
    // Two games, their art at other addresses: the same fight is the same value.
    test::Fight f;
    test::Fight g;
    ASSERT_NE(&f.game->player_sprites, &g.game->player_sprites);
    const MatchState base = save_match(*f.game);
    EXPECT_EQ(match_checksum(save_match(*g.game)), match_checksum(base));
    // Which set a fighter shows is a value, though: another set, another sum.
    MatchState moved = base;
    moved.player.sprites = moved.versus.opponent.sprites;
    EXPECT_NE(match_checksum(moved), match_checksum(base));
    moved.player.sprites = NO_SET;
    EXPECT_NE(match_checksum(moved), match_checksum(base));
}

TEST(MatchState, ASaveRestoredInAnotherGameShowsThatGamesArt) {
    // A save is a value with no address in it: restored into another game,
    // its fighters show that game's sets, not the ones of the game it came from.
    test::Fight f;
    test::Fight g;
    f.place(f.player(), 300, FACING_RIGHT);
    set_animation(f.sets(), f.player(), "walk");
    set_animation(f.sets(), f.opponent(), "h_punch");
    const MatchState saved = save_match(*f.game);
    f.game.reset();  // the first game and its art are gone
    load_match(*g.game, saved);
    EXPECT_EQ(actor_set(g.sets(), g.player()), &g.game->player_sprites);
    EXPECT_EQ(actor_set(g.sets(), g.opponent()), &g.game->versus_art.opponent_sprites);
    EXPECT_EQ(current_animation_name(g.sets(), g.player()), "walk");
    EXPECT_EQ(current_animation_name(g.sets(), g.opponent()), "h_punch");
    EXPECT_EQ(match_checksum(*g.game), match_checksum(saved));
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

TEST(LevelState, TheChecksumSeesTheEnemiesThePickupAndTheBlows) {
    LevelState base;
    base.adventure.enemies.resize(2);
    base.adventure.enemy_count = 2;
    const struct {
        const char* name;
        std::function<void(LevelState&)> change;
    } cases[] = {
        {"enemies.size", [](LevelState& s) { s.adventure.enemies.pop_back(); }},
        {"enemy.1.hp", [](LevelState& s) { s.adventure.enemies[1].hp = 3; }},
        {"enemy.0.actor.y", [](LevelState& s) { s.adventure.enemies[0].actor.y = 551; }},
        {"enemy.0.name.2", [](LevelState& s) { s.adventure.enemies[0].name[2] = 'x'; }},
        {"health_pickup.present", [](LevelState& s) { s.adventure.health_pickup.emplace(); }},
        {"blows.size", [](LevelState& s) { s.adventure.blows.emplace_back(); }},
        {"scroll_rect.left", [](LevelState& s) { s.adventure.scroll_rect.left = -4; }},
        {"roll_y", [](LevelState& s) { s.adventure.roll_y += 0.25f; }},
    };
    for (const auto& c : cases) {
        LevelState changed = base;
        c.change(changed);
        EXPECT_NE(level_checksum(changed), level_checksum(base)) << c.name;
        const std::string difference = first_difference(base, changed);
        EXPECT_EQ(difference.substr(0, difference.find(' ')), c.name);
    }
    // A copy is the same level.
    const LevelState copy = base;
    EXPECT_EQ(level_checksum(copy), level_checksum(base));
    EXPECT_EQ(first_difference(copy, base), "");
}

}  // namespace
}  // namespace bm
