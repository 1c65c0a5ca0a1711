// Named values: the formatter, the actor's and a rectangle's fields, records in
// records and in rows, the name list, and the game's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/screens.h"
#include "game/game.h"
#include "game/values.h"
#include "platform/headless_platform.h"
#include "sprites/actor.h"

namespace bm {
namespace {

TEST(Values, EachTypePrintsAsTheRunnerAlwaysHas) {
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value(-42), "-42"},
        {Value(std::numeric_limits<std::uint32_t>::max()), "4294967295"},
        {Value(std::int8_t{-128}), "-128"},
        {Value(std::uint8_t{255}), "255"},
        {Value(true), "1"},
        {Value(false), "0"},
        // Floats in their shortest form, which takes an exponent when that is shorter.
        {Value(0.1f), "0.1"},
        {Value(-12.5f), "-12.5"},
        {Value(100000.0f), "1e+05"},
        {Value(0.00001f), "1e-05"},
        // Fixed floats never do.
        {Value(FixedFloat{100000.0f}), "100000"},
        {Value(FixedFloat{823.20087f}), "823.20087"},
        {Value(FixedFloat{880.0f}), "880"},
        {Value(FixedFloat{0.00001f}), "0.00001"},
        {Value(std::string("art\\splash1.bmp")), "art\\splash1.bmp"},
        {Value(std::string()), ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_value(value), text);
}

TEST(Values, ActorFieldsByName) {
    SpriteSet set;
    set.anim_count = 2;
    set.anim_names = {"stand", "walk"};
    set.anim_frames = {{0}, {1}};
    set.anim_last = {0, 0};
    set.anim_delay = {100, 90};
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.x = 0.1f;
    a.y = -12.5f;
    a.facing = 1;
    a.health = 1234;
    set_animation(sets, a, "walk");
    set_state(a, 7);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x", "0.1"},     {"y", "-12.5"},      {"gravity", "1.5"},     {"facing", "1"}, {"health", "1234"},
        {"sprites", "1"}, {"anim_index", "1"}, {"frame_tick", "90"}, {"state", "7"}, {"prev_state", "0"},
        {"animate", "1"}, {"frame", "0"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(find_text(actor_fields(), a, name), expected) << name;
    for (const char* unknown : {"colour", "", "x.y", "X", "anim "}) {
        EXPECT_FALSE(find_value(actor_fields(), a, unknown)) << unknown;
    }
}

// An actor's animation name is in its set, which the game's table of sets
// finds by the actor's set id: the game's names read it for every actor.
TEST(Values, AnActorsAnimationNameComesFromItsSet) {
    std::ostringstream log;
    HeadlessPlatform platform(log);
    std::unique_ptr<Game> game = make_game(platform);
    Game& g = *game;
    for (SpriteSet* set : {&g.player_sprites, &g.adventure_art.enemy_set_b}) {
        set->anim_count = 2;
        set->anim_names = {"stand", "walk"};
        set->anim_frames = {{0}, {1}};
        set->anim_last = {0, 0};
        set->anim_delay = {100, 90};
    }
    g.adventure_art.enemy_set_b.anim_names = {"advfall", "l_punch"};
    g.player = make_actor(set_id(g.sets, g.player_sprites));
    set_animation(g.sets, g.player, "walk");
    Enemy e;
    e.actor = make_actor(set_id(g.sets, g.adventure_art.enemy_set_b));
    set_animation(g.sets, e.actor, "l_punch");
    g.adventure.enemies.push_back(e);
    g.adventure.enemy_count = 1;
    EXPECT_EQ(find_text(game_fields(), g, "player.anim"), "walk");
    EXPECT_EQ(find_text(game_fields(), g, "enemies[0].anim"), "l_punch");
    // Another set under the same animation number: its name.
    g.player.sprites = set_id(g.sets, g.adventure_art.enemy_set_b);
    EXPECT_EQ(find_text(game_fields(), g, "player.anim"), "l_punch");
    // Without a set, or past the set's animations, the animation has no name.
    g.player.sprites = NO_SET;
    EXPECT_EQ(find_text(game_fields(), g, "player.anim"), "");
    g.player.sprites = set_id(g.sets, g.player_sprites);
    g.player.anim = 2;
    EXPECT_EQ(find_text(game_fields(), g, "player.anim"), "");
    // Only a whole field name is an animation name.
    EXPECT_FALSE(find_value(game_fields(), g, "player.xanim"));
    EXPECT_FALSE(find_value(game_fields(), g, "enemies[1].anim"));
}

// A record in the shape adventure's enemies take: an actor inside, numbers and
// a name beside it, a count of the ones in play, and a rectangle.
struct Foe {
    Actor actor;
    int hp = 0;
    std::uint8_t active = 0;
    std::string name;
    std::array<char, 6> tag{};
};

struct Arena {
    std::vector<Foe> foes;
    int foe_count = 0;
    std::array<Actor, 2> slots;
    Rect view;
    const Actor* spotlight = nullptr;
    std::optional<Foe> pickup;
};

const Fields<Foe>& foe_fields() {
    static const Fields<Foe> fields{"FOE",
                                    {
                                        field("hp", &Foe::hp),
                                        field("active", &Foe::active),
                                        field("name", &Foe::name),
                                        field("tag", &Foe::tag),
                                        record("actor", &Foe::actor, actor_fields()),
                                    }};
    return fields;
}

const Fields<Arena>& arena_fields() {
    static const Fields<Arena> fields{
        "",
        {
            field("foe_count", &Arena::foe_count),
            list("foes", [](const Arena& a, std::size_t i) { return element(a.foes, i, a.foe_count); }, foe_fields(),
                 Index::Brackets),
            list("slots", [](const Arena& a, std::size_t i) { return element(a.slots, i); }, actor_fields()),
            record("view", &Arena::view, rect_fields()),
            record("spotlight", [](const Arena& a) { return a.spotlight; }, actor_fields()),
            record("pickup", [](const Arena& a) { return a.pickup ? &*a.pickup : nullptr; }, foe_fields()),
            computed("target", [](const Arena& a) -> Value {
                return a.foe_count > 0 ? Value(a.foe_count - 1) : Value(std::string("none"));
            }),
        }};
    return fields;
}

TEST(Values, RecordsInsideRecordsAndRows) {
    Arena arena;
    arena.foes.resize(3);
    arena.foe_count = 2;
    arena.foes[1].hp = 40;
    arena.foes[1].active = 1;
    arena.foes[1].name = "Kyle";
    arena.foes[1].tag = {'B', 'o', 's', 's', '\0', 'x'};
    arena.foes[0].tag = {'a', 'b', 'c', 'd', 'e', 'f'};  // no zero: all six
    arena.foes[1].actor.x = 312.5f;
    arena.foes[2].hp = 99;  // in the vector but not in play
    arena.slots[1].state = 6;
    arena.view = Rect{-3, 4, 1027, 772};
    const std::vector<std::pair<std::string, std::string>> known = {
        {"foe_count", "2"},          {"foes[1].hp", "40"},         {"foes[1].active", "1"},
        {"foes[1].name", "Kyle"},    {"foes[1].tag", "Boss"},      {"foes[0].tag", "abcdef"},
        {"foes[1].actor.x", "312.5"}, {"foes[0].hp", "0"},
        {"slots.1.state", "6"},      {"slots.0.state", "0"},       {"view.left", "-3"},
        {"view.bottom", "772"},      {"target", "1"},
    };
    for (const auto& [name, expected] : known) EXPECT_EQ(find_text(arena_fields(), arena, name), expected) << name;
    const char* unknown[] = {
        "foes[2].hp",         // past the count
        "foes[3].hp",         // past the vector
        "foes[99999999999999999999].hp",
        "foes[01].hp",        // one spelling per index
        "foes[-1].hp",  "foes[].hp",  "foes[1]hp",  "foes[1].",  "foes.1.hp",  "foes[1].actor",
        "foes[1].actor.colour",
        "slots.2.x",          // past the array
        "slots[0].x",   "slots.0",    "slots..x",   "slots.x.x",
        "view.width",   "view",       "view.",
        "spotlight.x",        // no record there now
        "pickup.hp",
        "foes",         "Foe_count",  "",
    };
    for (const char* name : unknown) EXPECT_FALSE(find_value(arena_fields(), arena, name)) << name;

    arena.spotlight = &arena.slots[1];
    EXPECT_EQ(find_text(arena_fields(), arena, "spotlight.state"), "6");
    arena.pickup.emplace();
    arena.pickup->active = 1;
    EXPECT_EQ(find_text(arena_fields(), arena, "pickup.active"), "1");
    arena.foe_count = 0;
    EXPECT_EQ(find_text(arena_fields(), arena, "target"), "none");
    EXPECT_FALSE(find_value(arena_fields(), arena, "foes[0].hp"));
}

TEST(Values, NamesWithPlaceholdersAndEachInnerTableOnce) {
    std::vector<std::string> names = all_names(arena_fields());
    std::vector<std::string> expected = {"foe_count",   "foes[N].FOE",     "slots.N.ACTOR", "view.RECT",
                                         "spotlight.ACTOR", "pickup.FOE",  "target",        "FOE.hp",
                                         "FOE.active",  "FOE.name",        "FOE.tag",       "FOE.actor.ACTOR"};
    for (const std::string& f : all_names(actor_fields())) expected.push_back("ACTOR." + f);
    for (const char* f : {"RECT.left", "RECT.top", "RECT.right", "RECT.bottom"}) expected.push_back(f);
    EXPECT_EQ(names, expected);
}

// One decoration, so scenery.N has an element (the decorations are kept in a
// fixed row or in a growing one; either way there is room for one).
template <class Scenery>
void hold_one_decoration(Scenery& scenery) {
    if constexpr (requires { scenery.actors.resize(1); }) {
        scenery.actors.resize(1);
    }
    scenery.count = 1;
}

// Every name the game lists, with each placeholder filled in, reads a value on a
// fresh game, and no two tables claim the same name.
TEST(Values, TheGamesNamesAreUniqueAndEachReads) {
    std::ostringstream log;
    HeadlessPlatform platform(log);
    std::unique_ptr<Game> game = make_game(platform);
    Game& g = *game;
    hold_one_decoration(g.versus.scenery);
    // Adventure's records that are there only while a level runs.
    g.adventure.enemies.resize(1);
    g.adventure.enemy_count = 1;
    g.adventure.health_pickup.emplace();

    const std::vector<std::string> names = all_names(game_fields());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // The fields of each placeholder word: ACTOR.x gives "x" under "ACTOR".
    std::map<std::string, std::vector<std::string>> tables;
    auto is_word = [](const std::string& w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    for (const std::string& name : names) {
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && is_word(name.substr(0, dot))) {
            tables[name.substr(0, dot)].push_back(name.substr(dot + 1));
        }
    }
    ASSERT_FALSE(tables["ACTOR"].empty());
    ASSERT_FALSE(tables["ENEMY"].empty());
    for (std::string name : names) {
        const std::size_t first_dot = name.find('.');
        if (first_dot != std::string::npos && is_word(name.substr(0, first_dot))) continue;
        if (const std::size_t n = name.find(".N."); n != std::string::npos) name.replace(n, 3, ".0.");
        if (const std::size_t n = name.find("[N]"); n != std::string::npos) name.replace(n, 3, "[0]");
        const std::size_t last_dot = name.rfind('.');
        if (last_dot != std::string::npos && is_word(name.substr(last_dot + 1))) {
            const std::string head = name.substr(0, last_dot + 1);
            const std::vector<std::string>& fields = tables[name.substr(last_dot + 1)];
            EXPECT_FALSE(fields.empty()) << name;
            for (const std::string& f : fields) {
                EXPECT_TRUE(find_value(game_fields(), g, head + f)) << head + f;
            }
        } else {
            EXPECT_TRUE(find_value(game_fields(), g, name)) << name;
        }
    }
    EXPECT_EQ(find_text(game_fields(), g, "background"), "none");
    EXPECT_EQ(find_text(game_fields(), g, "credits_y"), "880");
    EXPECT_EQ(find_text(game_fields(), g, "title_girls_sprites"), "0");
}

}  // namespace
}  // namespace bm
