// Adventure levels: spawning and its random draws, each level's set-up, the
// section advance and the walks, the bosses, the level-complete countdown and
// level change, the health pickup, the game over and leaving adventure mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adventure_test_support.h"
#include "scratch_dir.h"

namespace bm {
namespace {

using test::Adventure;

// ---- Spawning ----------------------------------------------------------------

TEST(AdventureSpawn, EnemyTakesSevenDrawsInOrder) {
    Adventure f;
    AdventureArt& art = f.game->adventure_art;
    int per_set[3] = {0, 0, 0};
    int right_side = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        game_srand(*f.game, seed);
        // The generator is copied right after seeding, so the same seven numbers can be drawn
        // ahead of the spawn. Equal states afterwards show that seven were used, and the field
        // checks show which draw feeds which field. Swapping two draws in spawn_enemy would keep
        // the state equal and fail only those field checks.
        Random expected = f.game->random;
        int d[7];
        for (int& draw : d) draw = next_random(expected);

        Enemy e;
        // Fields a spawn has to reset are dirtied first, so the zero checks below can't pass just
        // because the Enemy was freshly made. An enemy slot that kept an old tick or mark would
        // start play in the middle of something.
        e.decide_tick = e.react_tick = 5;
        e.down_tick = e.attack_tick = 5;
        e.land_y = 5;
        e.pair_mark = 1;
        e.sort_mark = 1;
        e.attack_started = 1;
        // Filling the buffer leaves no zero in it, so the name reads back at the right length only
        // if the spawn writes its own terminator.
        e.name.fill('X');
        spawn_enemy(*f.game, e);

        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(f.game->random.state, expected.state);  // exactly seven draws
        // The 150 values split into three equal bands of 50 for sets a, b and c. A remainder of
        // 120, for example, picks enemy_set_c and counts in per_set[2], since 120 / 50 is 2.
        const int type = d[0] % 150;
        SpriteSet* set = type < 50 ? &art.enemy_set_a : type < 100 ? &art.enemy_set_b : &art.enemy_set_c;
        EXPECT_EQ(e.actor.sprites, set);
        ++per_set[type / 50];
        // 200 / 3 = 66 past the right edge, or at the left edge.
        const bool right = d[1] % 10 <= 5;
        // Remainders 0 to 5 pick the right side, which is six in ten. The count is checked after
        // the loop to be neither 0 nor 60, so both start positions have been exercised.
        right_side += right;
        EXPECT_EQ(e.actor.x, right ? 1090.0f : -20.0f);
        // The remainder is 0 to 49, so a spawned enemy stands between 550 and 599. Its hit points,
        // from the next draw, likewise lie between 100 and 149.
        EXPECT_EQ(e.actor.y, static_cast<float>(d[2] % 50 + 550));
        EXPECT_EQ(e.hp, d[3] % 50 + 100);
        EXPECT_EQ(e.hp_max, e.hp);
        // The uid adds up two draws, the fifth and the sixth, so it spends two numbers on one
        // field and leaves the seventh for the name.
        EXPECT_EQ(e.uid, d[4] % 1231231 + d[5] % 9999);
        const std::string_view name =
            set == &art.enemy_set_c ? female_names()[static_cast<std::size_t>(d[6] % 15)]
                                  : male_names()[static_cast<std::size_t>(d[6] % 16)];
        EXPECT_EQ(std::string_view(e.name.data()), name);  // copied with its terminating zero
        EXPECT_EQ(e.name_len, static_cast<int>(name.size()));

        EXPECT_EQ(e.actor.speed, 150.0f);
        EXPECT_EQ(e.active, 1);
        EXPECT_EQ(e.windup_ms, 300);
        EXPECT_EQ(e.damage, 2);
        // Both ticks were preset to 5, so the sum reads 5 if one was not reset and 10 if neither
        // was. The sums below work the same way with the values preset above.
        EXPECT_EQ(e.decide_tick + e.react_tick, 0u);
        EXPECT_EQ(e.down_tick + e.attack_tick + e.pair_mark, 0);
        EXPECT_EQ(e.land_y, 0.0f);
        EXPECT_EQ(e.sort_mark + e.attack_started, 0u);
        EXPECT_EQ(e.actor.state, 0);
    }
    // The product is above zero only if every one of the three sets came up at least once in the
    // 60 seeds. Without that, the checks for one set's name pool could pass without ever having
    // run.
    EXPECT_GT(per_set[0] * per_set[1] * per_set[2], 0);
    EXPECT_GT(right_side, 0);
    EXPECT_LT(right_side, 60);
}

TEST(AdventureSpawn, BossTakesFourDrawsAndKeepsItsDamage) {
    Adventure f;
    game_srand(*f.game, 77);
    Random expected = f.game->random;
    int d[4];
    for (int& draw : d) draw = next_random(expected);
    Enemy boss;
    // The damage is set before the call because spawn_boss leaves it as it finds it. A caller has
    // to give each boss its own damage, unlike an ordinary spawn, which ends with 2.
    boss.damage = 77;
    spawn_boss(*f.game, boss, EnemyKind::B, &f.game->adventure_art.enemy_set_b, "Natsuo");
    EXPECT_EQ(f.game->random.state, expected.state);
    EXPECT_EQ(boss.actor.sprites, &f.game->adventure_art.enemy_set_b);
    EXPECT_EQ(boss.actor.x, 900.0f);
    // The set, the name and the x of 900 need no random number here, which is why a boss takes
    // three draws fewer than an ordinary enemy. The remaining four go to y, the hit points and the
    // two parts of the uid.
    EXPECT_EQ(boss.actor.y, static_cast<float>(d[0] % 50 + 550));
    EXPECT_EQ(boss.hp, d[1] % 50 + 100);
    EXPECT_EQ(boss.hp_max, boss.hp);
    EXPECT_EQ(boss.uid, d[2] % 1231231 + d[3] % 9999);
    EXPECT_EQ(boss.damage, 77);
    EXPECT_EQ(std::string_view(boss.name.data()), "Natsuo");
    EXPECT_EQ(boss.name_len, 6);
    EXPECT_EQ(boss.windup_ms, 300);
    EXPECT_EQ(boss.active, 1);
}

TEST(AdventureSpawn, NamePoolsHoldShortNames) {
    // These sizes match the % 16 and % 15 applied to the seventh draw in the spawn test. A pool
    // that shrank without its modulus would be indexed past its end, and one that grew would hold
    // names that can't come up.
    ASSERT_EQ(male_names().size(), 16u);
    ASSERT_EQ(female_names().size(), 15u);
    for (auto pool : {male_names(), female_names()}) {
        for (std::string_view name : pool) {
            EXPECT_GT(name.size(), 0u);
            // At most 15 characters, so a name and its terminating zero fit in 16 bytes.
            EXPECT_LT(name.size(), 16u) << name;
        }
    }
}

// ---- Level set-up --------------------------------------------------------------

struct SetupCase {
    int level;
    int ground_y;
    // One entry for each section, holding the number of enemies in its wave. The position is the
    // section number, so five entries give sections 0 to 4 and a last_section of 4.
    std::vector<int> sections;
    float far_layer_y;  // 0: no far layer
    bool white_key;
};

TEST(AdventureLevels, SetupLoadsTheLevelAndSpawnsItsFirstWave) {
    const SetupCase cases[] = {
        {1, 650, {2, 3, 4, 2, 1}, 0, false},
        {2, 595, {2, 3, 4, 5, 4, 5, 7}, 395, true},
        {3, 595, {3, 4, 10, 4, 2, 3, 15}, 365, true},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Adventure f;
        AdventureState& a = f.a();
        // The key's parts add up to 6 and the far layer's y is 7, values no level sets. Level 1
        // has neither a white key nor a far layer, so both must still be there after its set-up,
        // while levels 2 and 3 must overwrite them.
        a.background_key = ColorKey{1, 2, 3};
        a.far_layer.y = 7;
        a.section = 3;
        a.level_loaded = 0;
        f.hero().gravity = 42;  // a landing line left over
        game_srand(*f.game, 5);
        Random expected = f.game->random;
        level_setup(*f.game, c.level);

        // The pickup and each enemy of the first wave draw seven numbers each.
        for (int i = 0; i < 7 * (1 + c.sections[0]); ++i) next_random(expected);
        // Level 1 starts with two enemies, so 7 * (1 + 2) = 21 numbers are used; level 3 starts
        // with three and uses 28. A set-up that skipped the pickup's draws would shift every
        // enemy's position, set and name for a given seed.
        EXPECT_EQ(f.game->random.state, expected.state);
        EXPECT_EQ(a.level_loaded, 1);
        EXPECT_EQ(a.section, 0);
        EXPECT_EQ(a.ground_y, c.ground_y);
        EXPECT_EQ(a.enemy_count, c.sections[0]);
        EXPECT_EQ(a.enemies.size(), static_cast<std::size_t>(c.sections[0]));
        for (const Enemy& e : a.enemies) EXPECT_EQ(e.active, 1);
        EXPECT_EQ(std::vector<int>(wave_table(a).begin(), wave_table(a).end()), c.sections);
        EXPECT_EQ(a.last_section, static_cast<int>(c.sections.size()) - 1);
        EXPECT_EQ(a.scroll_rect.left, 0);
        EXPECT_EQ(a.scroll_rect.top, 0);
        EXPECT_EQ(a.scroll_rect.right, 1024);
        EXPECT_EQ(a.scroll_rect.bottom, 768);
        EXPECT_EQ(landing_line(f.hero()), 0.0f);
        ASSERT_TRUE(a.health_pickup.has_value());
        // The pickup goes through the same seven draws as an enemy, yet must end up out of play
        // and wearing its own set. It becomes active only when a section advance places it.
        EXPECT_EQ(a.health_pickup->active, 0);
        EXPECT_EQ(a.health_pickup->actor.sprites, &f.game->adventure_art.pickup_set);
        EXPECT_EQ(a.background_key.r + a.background_key.g + a.background_key.b, c.white_key ? 765 : 6);
        if (c.far_layer_y > 0) {
            EXPECT_EQ(a.far_layer.sprites, &f.game->adventure_art.layer_set);
            EXPECT_EQ(a.far_layer.x, 0.0f);
            EXPECT_EQ(a.far_layer.y, c.far_layer_y);
        } else {
            EXPECT_EQ(a.far_layer.y, 7.0f);
        }
    }
}

struct FilesCase {
    int level;
    // A pointer to a member names which of the level's sets a row is about. The loop applies it
    // with .* to the level's definition, so a single loop covers sets a, b and c.
    SetFiles LevelDefinition::*set;
    const char* bitmaps;
    const char* hits;
    int key_r, key_g, key_b;
};

TEST(AdventureLevels, EachLevelLoadsItsOwnEnemySets) {
    using L = LevelDefinition;
    const FilesCase cases[] = {
        {1, &L::set_a, "ming_bitmaps.txt", "Ming_Hits.txt", 0, 0, 0},
        {1, &L::set_b, "kazo_bitmaps.txt", "Kazo_Hits.txt", 255, 0, 255},
        {1, &L::set_c, "mary_bitmaps.txt", "Mary_Hits.txt", 255, 255, 255},
        {2, &L::set_a, "brian_bitmaps.txt", "Brian_Hits.txt", 255, 255, 255},
        {2, &L::set_b, "punk_bitmaps.txt", "Kazo_Hits.txt", 255, 255, 255},
        {2, &L::set_c, "saori_bitmaps.txt", "Mary_Hits.txt", 255, 255, 255},
        {3, &L::set_a, "kyle_bitmaps.txt", "Kyle_Hits.txt", 255, 255, 255},
        {3, &L::set_b, "punk_bitmaps.txt", "Kazo_Hits.txt", 255, 255, 255},
        {3, &L::set_c, "myra_bitmaps.txt", "Mary_Hits.txt", 255, 255, 255},
    };
    for (const FilesCase& c : cases) {
        const SetFiles& files = level_definition(c.level).*c.set;
        SCOPED_TRACE(std::string(c.bitmaps) + " in level " + std::to_string(c.level));
        EXPECT_EQ(files.bitmaps, c.bitmaps);
        EXPECT_EQ(files.hits, c.hits);
        // A set without a key of its own compares as black. A row of 0, 0, 0 therefore accepts
        // both a missing key and an explicit black one.
        const ColorKey key = files.key.value_or(ColorKey{0, 0, 0});
        EXPECT_EQ(key.r, c.key_r);
        EXPECT_EQ(key.g, c.key_g);
        EXPECT_EQ(key.b, c.key_b);
    }
    EXPECT_EQ(level_definition(1).background, "art\\forest2.bmp");
    EXPECT_EQ(level_definition(2).background, "art\\hotel.bmp");
    EXPECT_EQ(level_definition(3).background, "art\\space.bmp");
    EXPECT_EQ(level_definition(2).far_layer.bitmaps, "scroll_city_bitmaps.txt");
    EXPECT_FALSE(level_definition(2).far_layer.key.has_value());
    EXPECT_EQ(level_definition(3).far_layer.bitmaps, "scroll_space_bitmaps.txt");
    // ASSERT ends the test here if the key is missing, so the next line never dereferences an
    // empty optional.
    ASSERT_TRUE(level_definition(3).far_layer.key.has_value());
    EXPECT_EQ(level_definition(3).far_layer.key->r, 123);
    EXPECT_TRUE(level_definition(1).far_layer.bitmaps.empty());
}

TEST(AdventureLevels, Level3SetAHitsHardOnlyInTheFirstWave) {
    int first_wave_a = 0;
    int later_a = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        Adventure f;
        // Which set an enemy gets is random, so ten seeds are played. The two counts checked at
        // the end show that set a turned up both in first waves and in later ones; without that,
        // the damage checks could pass without testing the difference.
        game_srand(*f.game, seed);
        f.start_level(3);
        AdventureState& a = f.a();
        for (const Enemy& e : a.enemies) {
            const bool set_a = e.actor.sprites == &f.game->adventure_art.enemy_set_a;
            first_wave_a += set_a;
            EXPECT_EQ(e.damage, set_a ? 10 : 2);
        }
        // Section 1, spawned by the level loop.
        a.enemy_count = 0;
        // next_wave acts once enemy_count is 0: it raises the section and spawns that section's
        // wave. Level 3's table starts 3, 4, so section 1 brings four enemies, and those of set a
        // no longer get the 10 damage of the first wave.
        next_wave(*f.game);
        ASSERT_EQ(a.section, 1);
        ASSERT_EQ(a.enemies.size(), 4u);
        for (const Enemy& e : a.enemies) {
            later_a += e.actor.sprites == &f.game->adventure_art.enemy_set_a;
            EXPECT_EQ(e.damage, 2);
        }
    }
    EXPECT_GT(first_wave_a, 0);
    EXPECT_GT(later_a, 0);
}

// ---- Sections and walks ----------------------------------------------------------

struct AdvanceCase {
    int level;
    int section;
    int walk;        // steps of the walk; 0: no walk
    bool pickup;     // the pickup is placed
    // The value -1 stands for having left the numbered sections after the last one. No next wave
    // is due then, so enemy_count is expected to stay as it was even though there is no walk.
    int section_after;
};

TEST(AdventureSections, AdvanceSetsEachWalkOfEachLevel) {
    const AdvanceCase cases[] = {
        {1, 0, 250, false, 0}, {1, 1, 0, false, 1},   {1, 2, 200, true, 2},  {1, 3, 100, false, 3},
        {1, 4, 0, false, -1},
        {2, 0, 360, false, 0}, {2, 1, 480, false, 1}, {2, 2, 600, false, 2}, {2, 3, 0, true, 3},
        {2, 4, 600, false, 4}, {2, 5, 840, false, 5}, {2, 6, 0, false, -1},
        {3, 0, 480, false, 0}, {3, 1, 1200, false, 1}, {3, 2, 480, false, 2}, {3, 3, 0, true, 3},
        {3, 4, 360, false, 4}, {3, 5, 1800, false, 5}, {3, 6, 0, false, -1},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " after section " + std::to_string(c.section));
        Adventure f;
        f.start_level(c.level);
        AdventureState& a = f.a();
        a.section = c.section;
        a.hud_target = 0;
        // During a walk the count of the cleared wave has to stay above zero, because a zero count
        // is what makes next_wave spawn. Clearing it when the walk begins would bring on the next
        // enemies before the hero had walked anywhere.
        const int leftover = a.enemy_count;
        section_advance(*f.game);
        EXPECT_EQ(a.section, c.section_after);
        EXPECT_EQ(a.scroll_left, c.walk);
        // Without a walk this tick's next-wave step spawns the next section at once.
        const bool no_walk = c.walk == 0 && c.section_after >= 0;
        EXPECT_EQ(a.enemy_count, no_walk ? 0 : leftover);
        EXPECT_EQ(a.health_pickup->active, c.pickup ? 1 : 0);
        if (c.pickup) {
            EXPECT_EQ(a.health_pickup->actor.x, 1050.0f);
            EXPECT_EQ(a.health_pickup->actor.y, 680.0f);
        }
        EXPECT_EQ(a.hud_target, NO_TARGET);
    }
}

// Plays level-loop ticks of walking right until the next section's wave is up.
struct WalkCase {
    // The section field is the one whose enemies are already out of play when the walk begins;
    // next_wave is the size of the wave that follows it. For level 1 after section 0 that is the
    // second entry of 2, 3, 4, 2, 1, so 3.
    int level;
    int section;  // the section just cleared
    int steps;    // ticks in which the scenery moved
    int next_wave;
};

TEST(AdventureSections, WalkLastsItsStepsThenTheNextWaveComes) {
    const WalkCase cases[] = {{1, 0, 250, 3}, {1, 2, 200, 2}, {2, 0, 360, 3}, {3, 5, 1800, 15}};
    for (const WalkCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " after section " + std::to_string(c.section));
        Adventure f;
        f.start_level(c.level);
        AdventureState& a = f.a();
        a.section = c.section;
        for (Enemy& e : a.enemies) e.active = 0;
        f.hold(Key::Right);
        f.hero().dir_x = 1;  // already walking right
        int moved = 0;
        int ticks = 0;
        // The longest walk here is 1800 ticks, so a limit of 3000 is never reached by a working
        // walk. If the section never advanced, the loop would still end and the checks below would
        // report it.
        while (a.section == c.section && ticks < 3000) {
            f.hero().x = 500;  // the hero stays put, as it does apart from the dropped fractions
            const int left = a.scroll_rect.left;
            // At 150 pixels a second, 16 ms is 2.4 pixels, cut to 2, so every tick of the walk
            // moves the scenery and counts as a step.
            f.advance(16);
            f.plain_screen();
            level_loop(*f.game);
            f.finish_frame();
            // A changed left edge counts as a move in either direction, so the tick on which the
            // background wraps back to 0 is counted too. The 1800 steps at 2 pixels each make 3600
            // pixels, which wraps a 1024-pixel picture three times.
            moved += a.scroll_rect.left != left;
            ++ticks;
            // The sign is looked for on ticks 1, 51, 101 and so on. The tick that ends the walk
            // has already raised the section, so the first condition leaves it out.
            if (a.section == c.section && ticks % 50 == 1) {
                EXPECT_TRUE(f.shows(950, 550, "GO->", 0)) << "tick " << ticks;
            }
        }
        EXPECT_EQ(moved, c.steps);
        // No tick is lost at either end: the tick that finds the section cleared already takes the
        // first step, and the tick of the last step already spawns the next wave. One extra tick
        // here would mean that the order inside the level loop had changed.
        EXPECT_EQ(ticks, c.steps);
        EXPECT_EQ(a.section, c.section + 1);
        EXPECT_EQ(a.scroll_left, 0);
        EXPECT_EQ(a.enemy_count, c.next_wave);
        EXPECT_EQ(a.enemies.size(), static_cast<std::size_t>(c.next_wave));
    }
}

TEST(AdventureSections, SectionsWithoutAWalkFollowOnTheSameTick) {
    const int cases[][3] = {{1, 1, 4}, {2, 3, 4}, {3, 3, 2}};  // level, section cleared, next wave
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c[0]));
        Adventure f;
        f.start_level(c[0]);
        AdventureState& a = f.a();
        a.section = c[1];
        for (Enemy& e : a.enemies) e.active = 0;
        f.advance(16);
        f.plain_screen();
        level_loop(*f.game);
        f.finish_frame();
        // Within one level_loop the section advance has to come before the next-wave step. The
        // advance zeroes enemy_count because there is no walk, and next_wave then sees the zero
        // and moves on in the same tick, so the sign never shows.
        EXPECT_EQ(a.section, c[1] + 1);
        EXPECT_EQ(a.enemy_count, c[2]);
        EXPECT_EQ(a.scroll_left, 0);
        EXPECT_FALSE(f.shows(950, 550, "GO->", 0));
        for (const Enemy& e : a.enemies) EXPECT_EQ(e.active, 1);
    }
}

TEST(AdventureSections, LastEnemyLeavingPlayStillCountsOnThatTick) {
    Adventure f;
    f.start_level(1);
    AdventureState& a = f.a();
    for (Enemy& e : a.enemies) e.active = 0;
    Enemy& last = a.enemies[0];
    last.active = 1;
    last.hp = 0;
    last.actor.x = 900;
    knock_down_enemy(*f.game, last);
    last.down_tick = static_cast<int>(f.tick()) - 1501;  // lying long enough: it leaves on its next update
    f.advance(16);
    level_loop(*f.game);
    // The check for a cleared section still saw this enemy in play on the tick it left, so the
    // walk is set up only one tick later. On that second tick the full 250 steps are still left,
    // as none has been walked yet.
    EXPECT_EQ(last.active, 0);
    EXPECT_EQ(a.scroll_left, 0);  // no walk yet
    f.advance(16);
    level_loop(*f.game);
    EXPECT_EQ(a.scroll_left, 250);
    EXPECT_EQ(a.section, 0);
}

struct ScrollCase {
    float hero_x;  // body left edge at hero_x + 60
    float dir_x;
    int frame_ms;
    int step;      // pixels the scenery moves; 0: nothing moves and the walk is not shortened
};

TEST(AdventureSections, WalkScrollsOnlyWhileTheHeroWalksRightPastTheMiddle) {
    const ScrollCase cases[] = {
        {340, 1, 16, 2},   // 2.4 pixels of walking, truncated
        {340, 1, 100, 15},
        {339, 1, 16, 0},   // body edge at 399
        {340, 0, 16, 0},
        {340, -1, 16, 0},
        {340, 1, 6, 0},    // 0.9 pixels: too little to move
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.hero_x) + " dir " + std::to_string(c.dir_x) + " ms " +
                     std::to_string(c.frame_ms));
        Adventure f;
        f.start_level(2);
        AdventureState& a = f.a();
        a.scroll_left = 100;
        // The pickup is put in play at 1050, 680 so the test can follow it: it belongs to the
        // scenery and must shift by the same whole pixels as the background.
        place_pickup(a);
        f.hero().x = c.hero_x;
        f.hero().dir_x = c.dir_x;
        f.advance(c.frame_ms);
        f.plain_screen();
        walk_and_scroll(*f.game);
        f.finish_frame();
        // The walk is counted in ticks that moved something, not in pixels. A 100 ms frame moves
        // 15 pixels and a 16 ms frame 2, yet each takes one step off the 100.
        EXPECT_EQ(a.scroll_left, c.step > 0 ? 99 : 100);
        EXPECT_EQ(a.scroll_rect.left, -c.step);
        EXPECT_EQ(a.scroll_rect.right, 1024 - c.step);
        // The hero is pushed back by the pixels the scenery moved, which cancels his own walking
        // except for the fraction cut off. At 16 ms he would walk 2.4 pixels and is moved back 2.
        EXPECT_EQ(f.hero().x, c.hero_x - static_cast<float>(c.step));
        EXPECT_EQ(a.health_pickup->actor.x, 1050.0f - static_cast<float>(c.step));
        // The city far behind drifts at 1000/3500 of the walking speed while
        // the hero walks right past the middle, even when the scenery does not move.
        const bool walking = c.hero_x + 60 >= 400 && c.dir_x > 0;
        // At 16 ms the drift is 16 / 3500 * 150, about 0.69 pixels, and it is not truncated. In
        // the 6 ms case it is about 0.26 while the scenery stands still, so the layer moves on a
        // tick that takes no step off the walk.
        const float drift = walking ? static_cast<float>(c.frame_ms) / 3500.0f * 150.0f : 0.0f;
        EXPECT_NEAR(a.far_layer.x, -drift, 1e-4);
        EXPECT_TRUE(f.shows(950, 550, "GO->", 0));
    }
}

TEST(AdventureSections, BackgroundWrapsAndRepeatsToItsRight) {
    Adventure f;
    AdventureState& a = f.a();
    a.scroll_left = 10;
    // The right edge stands at 15 and a 100 ms frame moves exactly 15 pixels, bringing the
    // rectangle to -1024 and 0. It must jump back to 0 and 1024 on that very tick, and the wrap
    // still uses up one of the ten steps.
    a.scroll_rect = Rect{-1009, 0, 15, 768};
    f.hero().x = 400;
    f.hero().dir_x = 1;
    f.advance(100);  // 15 pixels: the right edge reaches 0
    walk_and_scroll(*f.game);
    EXPECT_EQ(a.scroll_rect.left, 0);
    EXPECT_EQ(a.scroll_rect.right, 1024);
    EXPECT_EQ(a.scroll_left, 9);

    // While the left edge is negative the picture is drawn again to its right,
    // one column overlapping: the screen is covered.
    f.game->background_surface = create_surface(1024, 768);
    fill_surface(*f.game->background_surface, rgb(0, 120, 0));
    // A single blue pixel marks the picture's first column. The first copy ends with column 423,
    // so finding the blue at x 423 shows that the second copy starts there and not at 424, which
    // would leave no overlap.
    set_pixel(*f.game->background_surface, 0, 10, rgb(0, 0, 200));
    a.scroll_rect = Rect{-600, 0, 424, 768};
    f.plain_screen();
    show_level_scenery(*f.game);
    f.finish_frame();
    // The four columns are the two ends of the screen and the two sides of the seam between the
    // copies, where a gap would show the grey behind.
    for (int x : {0, 423, 424, 1023}) EXPECT_NE(f.pixel(x, 300), test::SCREEN_GREY) << x;
    EXPECT_EQ(f.pixel(423, 10), rgb(0, 0, 200));  // the copy's first column over the last of the first
}

TEST(AdventureSections, LastWalkStepStartsTheNextWave) {
    Adventure f;
    AdventureState& a = f.a();
    // Two enemies are still counted from the cleared wave. The step that brings scroll_left down
    // to 0 must also zero this count, since next_wave waits for it; otherwise the level would stop
    // after the walk with no enemies coming.
    a.enemy_count = 2;
    a.scroll_left = 1;
    f.hero().x = 400;
    f.hero().dir_x = 1;
    f.advance(16);
    walk_and_scroll(*f.game);
    EXPECT_EQ(a.scroll_left, 0);
    EXPECT_EQ(a.enemy_count, 0);
}

// ---- Bosses --------------------------------------------------------------------

struct BossCase {
    int level;
    // The three lists run in parallel: entry i of the names, sets and xs describes the same boss,
    // and the roster's order is also the order in the enemies array.
    std::vector<std::string> names;
    std::vector<char> sets;
    std::vector<float> xs;
    float speed;
    int hp;
    int damage;
};

TEST(AdventureBosses, EachLevelSetsUpItsRoster) {
    const BossCase cases[] = {
        {1, {"Jubei", "Natsuo"}, {'B', 'B'}, {1024, -20}, 250, 400, 4},
        {2, {"Saori", "Derick"}, {'C', 'B'}, {1024, -20}, 200, 500, 6},
        {3, {"Myra", "Kyle", "Leon"}, {'C', 'A', 'A'}, {1024, -20, 500}, 200, 500, 6},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Adventure f;
        f.start_level(c.level);
        AdventureState& a = f.a();
        a.section = SECTION_BOSS_SETUP;
        a.hud_target = 0;
        Random expected = f.game->random;
        boss_setup(*f.game);
        // Each boss goes through spawn_boss and takes its four draws, so level 3 uses twelve for
        // its three bosses.
        for (std::size_t i = 0; i < 4 * c.names.size(); ++i) next_random(expected);
        EXPECT_EQ(f.game->random.state, expected.state);
        EXPECT_EQ(a.section, SECTION_BOSS_FIGHT);
        EXPECT_EQ(a.hud_target, NO_TARGET);
        ASSERT_EQ(a.enemy_count, static_cast<int>(c.names.size()));
        ASSERT_EQ(a.enemies.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const Enemy& boss = a.enemies[i];
            SCOPED_TRACE(c.names[i]);
            EXPECT_EQ(std::string_view(boss.name.data()), c.names[i]);
            EXPECT_EQ(boss.name_len, static_cast<int>(c.names[i].size()));
            EXPECT_EQ(boss.actor.sprites, enemy_set(f.game->adventure_art, c.sets[i]));
            EXPECT_EQ(boss.actor.x, c.xs[i]);
            // spawn_boss draws a y between 550 and 599 and hit points between 100 and 149, and the
            // set-up then writes the level's own values over them. The draws are still spent,
            // which the state check above depends on.
            EXPECT_EQ(boss.actor.y, 550.0f);
            EXPECT_EQ(boss.actor.speed, c.speed);  // the hero's 150 and the level's bonus
            EXPECT_EQ(boss.hp, c.hp);
            EXPECT_EQ(boss.hp_max, c.hp);
            EXPECT_EQ(boss.damage, c.damage);
            EXPECT_EQ(boss.active, 1);
        }
    }
}

// Each boss wears its own set when the second colour sets are on (the usual
// way), on its roster letter's hits and key, and still fights as its letter's
// set does; with the classic colours the level loads none and the bosses wear
// the level's sets. The level change and the teardown release them.
TEST(AdventureBosses, WearTheirOwnSetsUnlessClassicColours) {
    for (const bool second_colours : {true, false}) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + (second_colours ? ", own sets" : ", classic"));
            test::ScratchDir dir;
            const LevelDefinition& def = level_definition(level);
            for (const BossEntry& b : def.bosses) {
                ASSERT_TRUE(b.own.bitmaps.starts_with("boss_"));
                // The roster letter points at one of the level's three ordinary sets. A boss's own
                // set has to share that set's hits file, because the boss keeps fighting as that
                // letter whichever bitmaps it wears.
                const SetFiles& of = *(b.set == 'A' ? &def.set_a : b.set == 'B' ? &def.set_b : &def.set_c);
                EXPECT_EQ(b.own.hits, of.hits);
                EXPECT_EQ(b.own.key.value_or(ColorKey{}).g, of.key.value_or(ColorKey{}).g);
                test::ScratchDir::write(std::string(b.own.animations), "1\n*\nstand\n2\n0,1\n100\n");
            }
            Adventure f;
            // The option has to be set before the level starts, because loading the level is what
            // decides whether the bosses' own sets are loaded.
            f.game->options.mirror_colours = second_colours;
            f.start_level(level);
            AdventureState& a = f.a();
            AdventureArt& art = f.game->adventure_art;
            boss_setup(*f.game);
            ASSERT_EQ(a.enemies.size(), def.bosses.size());
            for (std::size_t i = 0; i < def.bosses.size(); ++i) {
                const Actor& boss = a.enemies[i].actor;
                const char letter = def.bosses[i].set;
                EXPECT_EQ(boss.sprites, second_colours ? &art.boss_sets[i] : enemy_set(art, letter));
                EXPECT_EQ(set_loaded(art.boss_sets[i]), second_colours);
                // Whatever its colours, a boss fights as the set of its roster letter.
                EXPECT_EQ(a.enemies[i].kind, enemy_kind(letter));
                EXPECT_EQ(throws_hero(*f.game, a.enemies[i]), level == 3 && letter == 'A');
            }
            // Levels 1 and 2 release the sets through the level change: the first call starts the
            // countdown and the second, 3001 ms later, changes the level. Level 3 has no next
            // level, so the teardown is used for it instead.
            if (level < 3) {
                a.section = SECTION_LEVEL_COMPLETE;
                level_complete(*f.game);
                f.finish_frame();
                f.advance(3001);
                level_complete(*f.game);
                f.finish_frame();
            } else {
                adventure_teardown(*f.game);
            }
            for (const SpriteSet& set : art.boss_sets) EXPECT_FALSE(set_loaded(set));
        }
    }
}

TEST(AdventureBosses, FightEndsTwoAndAHalfSecondsAfterTheFirstTwoFall) {
    Adventure f;
    f.start_level(3);
    AdventureState& a = f.a();
    a.section = SECTION_BOSS_SETUP;
    boss_setup(*f.game);
    f.plain_screen();
    boss_fight(*f.game);
    f.finish_frame();
    EXPECT_TRUE(f.shows(500, 200, "BOSS FIGHT", 0));
    EXPECT_EQ(a.level_timer, 0u);

    a.enemies[0].hp = 0;
    // One hit point is enough to keep the fight going; the first two bosses must both be at 0 or
    // below before the timer starts.
    a.enemies[1].hp = 1;  // Kyle still stands
    boss_fight(*f.game);
    EXPECT_EQ(a.level_timer, 0u);

    a.enemies[1].hp = -10;  // Leon need not fall
    boss_fight(*f.game);
    const std::uint32_t started = f.tick();
    // The timer holds the tick at which it was started, and 0 means that it is not running. Later
    // calls must leave the stored tick alone, or the wait would never end.
    EXPECT_EQ(a.level_timer, started);
    // At exactly 2500 ms the fight still goes on, and one more millisecond ends it. The timer
    // returns to 0 so that the next stage does not begin with the fight's start time.
    f.advance(2500);
    boss_fight(*f.game);
    EXPECT_EQ(a.section, SECTION_BOSS_FIGHT);
    f.advance(1);
    boss_fight(*f.game);
    EXPECT_EQ(a.section, SECTION_LEVEL_COMPLETE);
    EXPECT_EQ(a.level_timer, 0u);
}

// ---- Level complete --------------------------------------------------------------

TEST(AdventureLevelComplete, CountsDownThenChangesTheLevel) {
    Adventure f;
    AdventureState& a = f.a();
    f.add_enemy('A', 300, 550);
    // A HUD target and five steps of a walk are left over on purpose. Both have to be cleared by
    // the first tick of the countdown, as the checks in the loop expect from offset 0 on.
    a.hud_target = 0;
    a.scroll_left = 5;
    a.section = SECTION_LEVEL_COMPLETE;
    f.hero().health = 30;
    const std::uint32_t start = f.tick();
    struct Step {
        std::uint32_t at;
        const char* digit;
        bool loading;
    };
    const Step steps[] = {{0, "3", false},    {999, "3", false},  {1000, "2", false},
                          {2000, "1", false}, {2899, "1", false}, {2900, "1", true}};
    for (const Step& s : steps) {
        // Each offset is measured from the start, so the time already passed is taken off: going
        // from 999 to 1000 advances by 1 ms. The digit changes exactly on the full second, and
        // "Loading..." joins it for the last 100 ms.
        f.advance(static_cast<int>(start + s.at - f.tick()));
        f.plain_screen();
        EXPECT_FALSE(level_loop(*f.game));
        f.finish_frame();
        SCOPED_TRACE(s.at);
        EXPECT_EQ(a.level, 1);
        EXPECT_EQ(a.scroll_left, 0);
        EXPECT_EQ(a.hud_target, NO_TARGET);
        EXPECT_TRUE(f.shows(480, 300, "LEVEL COMPLETE", 0));
        EXPECT_TRUE(f.shows(500, 340, "New level in", 0));
        EXPECT_TRUE(f.shows(520, 360, s.digit, 0));
        EXPECT_EQ(f.shows(500, 380, "Loading...", 1), s.loading);
        // No section counter, no HUD.
        EXPECT_EQ(f.pixel(10, 130), test::SCREEN_GREY);
        EXPECT_FALSE(f.shows(500, 100, "SECTION: ", 1));
    }
    // At exactly 3000 ms the old level is still there; the change needs more than that, so it
    // comes at 3001.
    f.advance(static_cast<int>(start + 3000 - f.tick()));
    level_loop(*f.game);
    f.finish_frame();
    EXPECT_EQ(a.level, 1);
    f.advance(1);
    level_loop(*f.game);
    f.finish_frame();
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.level_loaded, 0);
    EXPECT_EQ(a.section, 0);
    EXPECT_EQ(a.level_timer, 0u);
    EXPECT_EQ(f.hero().health, 600);
    // The level's art and enemies are gone, and nothing points at them.
    EXPECT_TRUE(a.enemies.empty());
    EXPECT_EQ(a.enemy_count, 0);
    EXPECT_FALSE(a.health_pickup.has_value());
    EXPECT_EQ(a.hud_target, NO_TARGET);
    EXPECT_FALSE(set_loaded(f.game->adventure_art.enemy_set_a));
    EXPECT_FALSE(set_loaded(f.game->adventure_art.pickup_set));
    EXPECT_FALSE(set_loaded(f.game->adventure_art.layer_set));
    // The next pass loads level 2 and plays it.
    EXPECT_EQ(level_tick(*f.game, 2), SCREEN_ADVENTURE);
    // One level_tick both sets up the level, since level_loaded was 0, and plays its first tick.
    // The two enemies are the first entry in level 2's wave table.
    EXPECT_EQ(a.level_loaded, 1);
    EXPECT_EQ(a.enemy_count, 2);
}

TEST(AdventureLevelComplete, Level3GoesOnToTheCredits) {
    Adventure f;
    f.start_level(3);
    AdventureState& a = f.a();
    a.section = SECTION_LEVEL_COMPLETE;
    f.plain_screen();
    level_loop(*f.game);
    f.finish_frame();
    // The last level has no countdown: the win is flagged on the first tick and the level number
    // stays at 3.
    EXPECT_EQ(a.adventure_won, 1);
    EXPECT_EQ(a.level, 3);
    EXPECT_TRUE(f.shows(480, 300, "LEVEL COMPLETE", 0));
    EXPECT_FALSE(f.shows(500, 340, "New level in", 0));
}

TEST(AdventureLevelComplete, GKeyEndsTheLevelAtOnce) {
    Adventure f;
    AdventureState& a = f.a();
    const int i = f.add_enemy('A', 300, 550);
    f.hold(Key::G);
    f.plain_screen();
    level_loop(*f.game);
    f.finish_frame();
    EXPECT_EQ(a.section, SECTION_LEVEL_COMPLETE);
    EXPECT_TRUE(f.shows(480, 300, "LEVEL COMPLETE", 0));
    // The enemies stop: the next tick neither updates nor draws them.
    f.enemy(i).decide_tick = 0;  // would decide on its next update
    const Random before = f.game->random;
    f.advance(16);
    f.plain_screen();
    level_loop(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.enemy(i).decide_tick, 0u);
    EXPECT_EQ(f.game->random.state, before.state);
    // An enemy of set a at 300, 550 covers this pixel when it is drawn, so grey here means it was
    // left out.
    EXPECT_EQ(f.pixel(350, 600), test::SCREEN_GREY);
}

// ---- Health pickup ---------------------------------------------------------------

struct PickupCase {
    int state;
    float dx;  // hero's body middle minus the pickup's x
    float dy;  // hero's body bottom minus the pickup's y
    bool taken;
};

TEST(AdventurePickup, AnAttackCloseByTakesIt) {
    const PickupCase cases[] = {
        {HERO_ATTACK, 0, 0, true},     {HERO_ATTACK, 89, 0, true},   {HERO_ATTACK, -89, 79, true},
        {HERO_ATTACK, 90, 0, false},   {HERO_ATTACK, -90, 0, false}, {HERO_ATTACK, 0, 80, false},
        {HERO_ATTACK, 0, -80, false},  {HERO_STAND, 0, 0, false},    {HERO_WALK_RIGHT, 0, 0, false},
        {HERO_SUPER, 0, 0, false},
    };
    for (const PickupCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " dx " + std::to_string(c.dx) + " dy " +
                     std::to_string(c.dy));
        Adventure f;
        AdventureState& a = f.a();
        place_pickup(a);
        a.health_pickup->actor.x = 600;
        a.health_pickup->actor.y = 730;
        set_state(f.hero(), c.state);
        // The pickup lies at 600, 730, so these two lines put the hero's body exactly dx and dy
        // away from it. The rows around the limits show that a distance of 89 across or 79 down
        // still takes it, while 90 or 80 does not.
        f.hero().x = 500 + c.dx;  // body middle at x + 100
        f.hero().y = 550 + c.dy;  // body bottom at y + 180
        f.hero().health = 120;
        f.sounds();
        f.plain_screen();
        pickup_step(*f.game);
        f.finish_frame();
        EXPECT_EQ(a.health_pickup->active, c.taken ? 0 : 1);
        EXPECT_EQ(f.hero().health, c.taken ? 600 : 120);
        const std::vector<std::string> sounds =
            c.taken ? std::vector<std::string>{"stop", "play health.wav"} : std::vector<std::string>{};
        EXPECT_EQ(f.sounds(), sounds);
        EXPECT_EQ(f.pixel(610, 740), test::PICKUP_PINK);  // drawn, taken or not
    }
}

TEST(AdventurePickup, LeavesPlayWhenScrolledOut) {
    Adventure f;
    AdventureState& a = f.a();
    place_pickup(a);
    // The limit itself counts as gone: at -19 the pickup stays in play, at -20 it leaves.
    a.health_pickup->actor.x = -19;
    pickup_step(*f.game);
    EXPECT_EQ(a.health_pickup->active, 1);
    a.health_pickup->actor.x = -20;
    pickup_step(*f.game);
    EXPECT_EQ(a.health_pickup->active, 0);
}

// ---- The HUD's target goes with the enemy array ------------------------------------

TEST(AdventureTarget, EveryReleaseOfTheEnemiesClearsTheTarget) {
    struct Release {
        const char* what;
        std::function<void(Adventure&)> run;
    };
    const Release releases[] = {
        {"next wave",
         [](Adventure& f) {
             // next_wave does nothing while enemies are still counted, so the count has to be
             // zeroed for the array to be replaced at all.
             f.a().enemy_count = 0;
             next_wave(*f.game);
         }},
        {"boss set-up", [](Adventure& f) { boss_setup(*f.game); }},
        {"level change",
         [](Adventure& f) {
             f.a().section = SECTION_LEVEL_COMPLETE;
             level_complete(*f.game);
             f.finish_frame();
             f.advance(3001);
             level_complete(*f.game);
             f.finish_frame();
         }},
        {"level set-up", [](Adventure& f) { level_setup(*f.game, 1); }},
        {"pause menu exit",
         [](Adventure& f) {
             f.a().paused = 1;
             f.hold(Key::Space);
             pause_menu_step(*f.game);
             f.finish_frame();
         }},
        {"teardown", [](Adventure& f) { adventure_teardown(*f.game); }},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.what);
        Adventure f;
        f.add_enemy('A', 300, 550);
        f.add_enemy('B', 500, 550);
        // The target is an index into the enemies array, here the second enemy. Once the array is
        // replaced or emptied, a kept index would name a different enemy or lie past the end, so
        // each way of releasing the enemies has to reset it.
        f.a().hud_target = 1;
        r.run(f);
        EXPECT_EQ(f.a().hud_target, NO_TARGET);
    }
}

// ---- Game over, pausing and leaving ------------------------------------------------

TEST(AdventureGameOver, EnterAfterThreeSecondsGoesToTheTitleWithFreshCounters) {
    Adventure f;
    AdventureState& a = f.a();
    // Marking the level as loaded lets level_tick go straight to playing it, without a set-up that
    // would replace the enemy added below.
    a.level_loaded = 1;
    // Lives below zero are what makes the game over; the hero is then no longer drawn or fought.
    a.lives = -1;
    a.jumps = 0;
    a.points = 4200;
    f.add_enemy('A', 300, 550);
    const std::uint32_t start = f.tick();
    f.plain_screen();
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    EXPECT_TRUE(f.shows(500, 500, "GAME OVER", 1));
    // The hero is not drawn; the enemies are.
    EXPECT_EQ(f.pixel(600, 600), test::SCREEN_GREY);
    EXPECT_EQ(f.pixel(350, 600), test::SET_A_RED);

    // Enter before the three seconds are up does nothing.
    f.advance(2000);
    f.hold(Key::Return);
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    f.release(Key::Return);
    f.advance(static_cast<int>(start + 2999 - f.tick()));
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    f.hold(Key::Return);
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    EXPECT_EQ(a.lives, -1);
    // A press made before then, still held past the three seconds, must be let go first.
    f.advance(16);
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);

    f.release(Key::Return);
    f.advance(1);
    // This tick with Enter up is needed: a release is noticed only when a tick runs. Without it
    // the press below would look like the old one still being held.
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    f.hold(Key::Return);
    f.advance(16);
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_TITLE);
    // A game over puts lives, jumps and points back to their starting values, whereas leaving by
    // the pause menu keeps them, as CountersCarryIntoTheNextAdventure checks.
    EXPECT_EQ(a.lives, 7);
    EXPECT_EQ(a.jumps, 3);
    EXPECT_EQ(a.points, 0);
    EXPECT_EQ(a.hero_chosen, 0);
    EXPECT_EQ(a.level_loaded, 0);
    EXPECT_EQ(a.level, 1);
    EXPECT_TRUE(a.enemies.empty());
    EXPECT_EQ(a.enemy_count, 0);
}

TEST(AdventureGameOver, NothingFightsWhileTheGameIsOver) {
    Adventure f;
    AdventureState& a = f.a();
    a.lives = -1;
    // An enemy frozen on its last punch frame right next to the respawned hero.
    const int i = f.add_enemy('A', 520, 550);
    f.on_last_entry(f.enemy(i).actor, ENEMY_ATTACK, "l_punch");
    // This proves that the punch would land if the fight were running. Without it, unchanged
    // health after the five ticks could simply mean that the enemy stood too far away.
    ASSERT_EQ(hit_test_actors(*f.game, f.enemy(i), f.hero()), 1);
    f.sounds();
    for (int t = 0; t < 5; ++t) {
        f.advance(16);
        level_loop(*f.game);
    }
    EXPECT_EQ(f.hero().health, 600);
    EXPECT_EQ(f.hero().state, HERO_STAND);
    EXPECT_EQ(a.lives, -1);
    EXPECT_EQ(f.sounds(), std::vector<std::string>{});
    EXPECT_EQ(f.enemy(i).actor.x, 520.0f);
}

TEST(AdventureLeaving, PauseMenuOpensAndClosesOncePerPress) {
    Adventure f;
    AdventureState& a = f.a();
    a.level_loaded = 1;
    f.hold(Key::Return);
    level_tick(*f.game, 1);
    EXPECT_EQ(a.paused, 1);
    for (int t = 0; t < 3; ++t) level_tick(*f.game, 1);  // Enter still held
    EXPECT_EQ(a.paused, 1);
    f.release(Key::Return);
    // A tick with the key up has to pass before the next press counts as a new one.
    level_tick(*f.game, 1);
    f.hold(Key::Return);
    f.plain_screen();
    level_tick(*f.game, 1);
    // The tick that closes the menu still draws it, so its two lines are on the screen although
    // paused is already 0.
    EXPECT_EQ(a.paused, 0);
    EXPECT_TRUE(f.shows(400, 400, "PRESS ENTER TO RESUME", 1));
    EXPECT_TRUE(f.shows(385, 430, "PRESS SPACE TO EXIT TO MENU", 1));
    // Enter still held: the level runs and does not pause again.
    level_tick(*f.game, 1);
    EXPECT_EQ(a.paused, 0);
}

TEST(AdventureLeaving, CountersCarryIntoTheNextAdventure) {
    Adventure f;
    AdventureState& a = f.a();
    a.level = 2;
    f.start_level(2);
    a.lives = 3;
    a.jumps = 1;
    a.points = 900;
    // Space leaves the adventure only from the pause menu, so the level is paused before the key
    // is held.
    a.paused = 1;
    a.scroll_left = 40;
    a.level_timer = 12345;  // a boss fight left with its timer running
    f.hold(Key::Space);
    EXPECT_EQ(level_tick(*f.game, 2), SCREEN_TITLE);
    EXPECT_EQ(a.lives, 3);
    EXPECT_EQ(a.jumps, 1);
    EXPECT_EQ(a.points, 900);
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.hero_chosen, 0);
    EXPECT_EQ(a.level_loaded, 0);
    EXPECT_EQ(a.paused, 0);
    EXPECT_EQ(a.enemy_count, 0);
    EXPECT_EQ(a.scroll_left, 0);
    EXPECT_EQ(a.level_timer, 0u);
    EXPECT_FALSE(set_loaded(f.game->adventure_art.enemy_set_a));
    EXPECT_FALSE(a.health_pickup.has_value());
    adventure_teardown(*f.game);  // a second release finds nothing to free

    // The next adventure begins with hero select and the same counters.
    f.release(Key::Space);
    EXPECT_EQ(level_tick(*f.game, 1), SCREEN_ADVENTURE);
    EXPECT_EQ(a.select_loaded, 1);
    EXPECT_EQ(a.level_loaded, 0);
    f.hold(Key::Space);
    a.jump_refill_tick = f.tick();  // no jump is due back on this tick
    // With Space held, two passes lead from hero select to a loaded level. The set-up of that
    // level must not touch lives, jumps or points.
    level_tick(*f.game, 1);
    level_tick(*f.game, 1);
    EXPECT_EQ(a.level_loaded, 1);
    EXPECT_EQ(a.lives, 3);
    EXPECT_EQ(a.jumps, 1);
    EXPECT_EQ(a.points, 900);
}

TEST(AdventureLevels, Level3FarLayerDriftsOnEveryTick) {
    Adventure f;
    f.start_level(3);
    AdventureState& a = f.a();
    a.paused = 1;  // also while paused
    f.advance(1000);
    level_tick(*f.game, 3);
    // The layer drifts 15 pixels a second whatever the hero does, unlike level 2's, which moves
    // only while he walks right past the middle.
    EXPECT_NEAR(a.far_layer.x, -15.0f, 1e-3);
    a.far_layer.x = -1020;
    f.advance(200);  // -1023: not yet
    level_tick(*f.game, 3);
    EXPECT_NEAR(a.far_layer.x, -1023.0f, 1e-3);
    f.advance(100);  // -1024.5 wraps to 0
    level_tick(*f.game, 3);
    // The wrap sets the layer to 0 and drops the half pixel beyond -1024 instead of carrying it
    // over, so an exact comparison holds here.
    EXPECT_EQ(a.far_layer.x, 0.0f);
    a.far_layer.x = -1009;
    f.advance(1000);  // exactly -1024 wraps too
    level_tick(*f.game, 3);
    EXPECT_EQ(a.far_layer.x, 0.0f);
}

}  // namespace
}  // namespace bm
