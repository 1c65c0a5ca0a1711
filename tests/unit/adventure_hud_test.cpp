// The adventure HUD and the depth-ordered drawing, read off the back buffer
// once the frame view is drawn:
// who is drawn over whom, the targeted enemy's bar and name, the hero's bar,
// and the lives, jumps and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adventure_test_support.h"

namespace bm {
namespace {

using test::Adventure;
using test::HERO_YELLOW;
using test::SCREEN_GREY;
using test::SET_A_RED;
using test::SET_B_GREEN;
using test::SET_C_BLUE;

constexpr std::uint32_t BAR_BLUE = rgb(98, 98, 255);
constexpr std::uint32_t BAR_RED = rgb(255, 0, 0);
constexpr std::uint32_t WHITE = rgb(255, 255, 255);
constexpr std::uint32_t BLACK = rgb(0, 0, 0);

// ---- Depth order ---------------------------------------------------------------

TEST(AdventureDepth, LowerStandingEnemiesComeLaterAndTiesGoToTheLaterIndex) {
    Adventure f;
    // Depth lines 700, 650, 700 (y + 180).
    f.add_enemy('A', 100, 520);
    f.add_enemy('B', 160, 470);
    f.add_enemy('C', 130, 520);
    EXPECT_EQ(depth_order(f.game->sets, f.a()), (std::vector<int>{1, 2, 0}));
    for (const Enemy& e : f.a().enemies) EXPECT_EQ(e.sort_mark, 0u);

    // Drawn in that order: index 0 over index 2 over index 1.
    f.hero().x = 800;
    f.hero().y = 200;
    f.plain_screen();
    show_fighters(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.pixel(140, 660), SET_A_RED);    // 0 over 2
    EXPECT_EQ(f.pixel(200, 600), SET_A_RED);    // 0 over 2 over 1
    EXPECT_EQ(f.pixel(310, 600), SET_C_BLUE);   // 2 over 1
    EXPECT_EQ(f.pixel(340, 600), SET_B_GREEN);  // 1 alone
}

TEST(AdventureDepth, EnemiesSharingAUidAreEachDrawnOnce) {
    Adventure f;
    f.add_enemy('A', 100, 520);  // depth 700
    f.add_enemy('B', 150, 470);  // depth 650
    f.enemy(1).uid = f.enemy(0).uid;
    EXPECT_EQ(depth_order(f.game->sets, f.a()), (std::vector<int>{1, 0}));
    f.hero().x = 800;
    f.plain_screen();
    show_fighters(*f.game);
    f.finish_frame();
    // The lower one (index 0) stands in front.
    EXPECT_EQ(f.pixel(200, 660), SET_A_RED);
}

struct HeroDepthCase {
    const char* what;
    int state;
    float y;
    float landing;
    std::uint32_t over_670;  // the colour where the hero and the enemy at depth 670 overlap
    std::uint32_t over_690;  // ... and the enemy at depth 690
};

TEST(AdventureDepth, HeroStandsBetweenThoseAboveAndBelowItsLine) {
    const HeroDepthCase cases[] = {
        // Jumping from depth 680, high in the air: still between the two.
        {"jumping", HERO_JUMP, 450, 500, HERO_YELLOW, SET_B_GREEN},
        {"jump kick", HERO_JUMP_KICK, 450, 500, HERO_YELLOW, SET_B_GREEN},
        // Standing with the same frame position: its line is 630, behind both.
        {"standing", HERO_STAND, 450, 500, SET_A_RED, SET_B_GREEN},
        {"standing low", HERO_STAND, 520, 0, HERO_YELLOW, HERO_YELLOW},  // line 700
        {"level with one", HERO_STAND, 490, 0, HERO_YELLOW, SET_B_GREEN},  // line 670: the enemy goes behind
    };
    for (const HeroDepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        Adventure f;
        f.add_enemy('A', 100, 490);  // depth 670, frame 100..299 x 490..669
        f.add_enemy('B', 200, 510);  // depth 690, frame 200..399 x 510..689
        set_state(f.hero(), c.state);
        landing_line(f.hero()) = c.landing;
        f.hero().x = 150;  // frame 150..349
        f.hero().y = c.y;
        f.plain_screen();
        show_fighters(*f.game);
        f.finish_frame();
        EXPECT_EQ(f.pixel(160, 600), c.over_670);
        EXPECT_EQ(f.pixel(320, 600), c.over_690);
    }
}

TEST(AdventureDepth, LostLastLifeHidesTheHeroButNotTheEnemies) {
    Adventure f;
    f.add_enemy('A', 100, 490);
    const int gone = f.add_enemy('B', 600, 550);
    f.enemy(gone).active = 0;
    f.a().lives = -1;
    f.plain_screen();
    show_fighters(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.pixel(150, 600), SET_A_RED);
    EXPECT_EQ(f.pixel(550, 600), SCREEN_GREY);  // the hero's place
    EXPECT_EQ(f.pixel(750, 600), SCREEN_GREY);  // out of play: not drawn
    f.a().lives = 0;
    show_fighters(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.pixel(550, 600), HERO_YELLOW);
}

// ---- The targeted enemy's bar ------------------------------------------------------

struct BarCase {
    int hp;
    int hp_max;
    int red_columns;  // -1: no bar at all
};

TEST(AdventureHud, TargetBarShowsTheShareOfHitPointsLeft) {
    const BarCase cases[] = {{50, 100, 50}, {100, 100, 100}, {149, 149, 100}, {1, 3, 33}, {0, 120, 0}, {-1, 120, -1}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.hp_max));
        Adventure f;
        f.add_enemy('A', 900, 300);
        const int i = f.add_enemy('B', -20.7f, 400.9f);  // bar at -20 + 200 / 2, 400
        Enemy& e = f.enemy(i);
        e.hp = c.hp;
        e.hp_max = c.hp_max;
        const std::string name = "Gideon";
        std::copy(name.begin(), name.end(), e.name.begin());
        e.name_len = 6;
        f.a().hud_target = i;
        f.plain_screen();
        show_enemy_bar(*f.game);
        f.finish_frame();
        const int cx = 80;
        const int ty = 400;
        if (c.red_columns < 0) {
            EXPECT_EQ(f.pixel(cx - 1, ty - 1), SCREEN_GREY);
            EXPECT_EQ(f.pixel(cx, ty), SCREEN_GREY);
            EXPECT_FALSE(f.shows(cx, ty - 20, "Gideon", 1));
            continue;
        }
        EXPECT_TRUE(f.shows(cx, ty - 20, "Gideon", 1));
        // A black frame 101 wide and 12 high around a red bar 10 high.
        for (const auto& [x, y] : {std::pair{cx - 1, ty - 1}, {cx + 99, ty - 1}, {cx - 1, ty + 10}, {cx + 99, ty + 10}}) {
            EXPECT_EQ(f.pixel(x, y), BLACK) << x << "," << y;
        }
        EXPECT_EQ(f.pixel(cx + 100, ty + 5), SCREEN_GREY);
        EXPECT_EQ(f.pixel(cx + 50, ty + 11), SCREEN_GREY);
        int red = 0;
        for (int x = cx; x < cx + 99; ++x) red += f.pixel(x, ty + 5) == BAR_RED;
        EXPECT_EQ(red, std::min(c.red_columns, 99));
        EXPECT_EQ(f.pixel(cx, ty + 9) == BAR_RED, c.red_columns > 0);
    }
}

TEST(AdventureHud, NoTargetNoBar) {
    Adventure f;
    f.add_enemy('B', 300, 400);
    for (const int target : {NO_TARGET, 1, 7}) {  // none, and indexes no enemy has
        f.a().hud_target = target;
        f.plain_screen();
        show_enemy_bar(*f.game);
        f.finish_frame();
        EXPECT_EQ(f.pixel(399, 399), SCREEN_GREY) << target;
    }
}

// ---- The hero's panel ----------------------------------------------------------------

struct HealthCase {
    int health;
    int last_blue_column;  // 1: none
};

TEST(AdventureHud, HeroBarIsAFifthOfTheHealth) {
    const HealthCase cases[] = {{600, 119}, {300, 59}, {599, 118}, {15, 2}, {14, 1}, {0, 1}, {-50, 1}};
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.health);
        Adventure f;
        f.hero().health = c.health;
        set_state(f.hero(), HERO_KNOCKED_DOWN);  // no knock-down check in the way
        f.plain_screen();
        show_hero_panel(*f.game);
        f.finish_frame();
        for (int x = 2; x <= 119; ++x) {
            EXPECT_EQ(f.pixel(x, 127) == BAR_BLUE, x <= c.last_blue_column) << x;
            EXPECT_EQ(f.pixel(x, 138) == BAR_BLUE, x <= c.last_blue_column) << x;
        }
        EXPECT_NE(f.pixel(50, 139), BAR_BLUE);
        // The white frame from (1, 126) to (120, 139).
        for (const auto& [x, y] : {std::pair{1, 126}, {120, 126}, {1, 139}, {120, 139}, {60, 126}, {60, 139}}) {
            EXPECT_EQ(f.pixel(x, y), WHITE) << x << "," << y;
        }
        EXPECT_EQ(f.pixel(121, 130), SCREEN_GREY);
        EXPECT_EQ(f.pixel(60, 140), SCREEN_GREY);
    }
}

struct CounterCase {
    int lives;
    int jumps;
    int points;
    const char* lives_text;
    const char* jumps_text;
    const char* points_text;
};

TEST(AdventureHud, CountersShowTheirDigits) {
    const CounterCase cases[] = {
        {7, 3, 0, "7", "3", "0"},
        {-1, 0, 100, "-", "0", "100"},  // lives below 0 show only the sign
        {12, 2, 100000, "1", "2", "100000"},
        {0, 1, 99, "0", "1", "99"},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(std::string(c.lives_text) + " " + c.points_text);
        Adventure f;
        f.a().lives = c.lives;
        f.a().jumps = c.jumps;
        f.a().points = c.points;
        f.plain_screen();
        show_hero_panel(*f.game);
        f.finish_frame();
        EXPECT_TRUE(f.shows(97, 80, "Lives: ", 1));
        EXPECT_TRUE(f.shows(150, 80, c.lives_text, 0));
        EXPECT_TRUE(f.shows(97, 100, "Jumps: ", 1));
        EXPECT_TRUE(f.shows(150, 100, c.jumps_text, 0));
        EXPECT_TRUE(f.shows(97, 60, "Points: ", 1));
        EXPECT_TRUE(f.shows(155, 60, c.points_text, 0));
    }
    const int digits[][2] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {100000, 6},
                             {2147483647, 10}};
    for (const auto& d : digits) EXPECT_EQ(decimal_digits(d[0]), d[1]) << d[0];
}

TEST(AdventureHud, FaceFillsTheTopLeftCorner) {
    Adventure f;
    test::build_adventure_set(f.game->adventure_art.portrait_set, rgb(0, 200, 200));
    f.a().portrait = make_actor(set_id(f.sets(), f.game->adventure_art.portrait_set));
    f.a().portrait.x = 1;
    f.a().portrait.y = 600;
    f.plain_screen();
    show_hero_panel(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.pixel(0, 0), rgb(0, 200, 200));
    EXPECT_EQ(f.pixel(95, 125), rgb(0, 200, 200));
    EXPECT_NE(f.pixel(96, 50), rgb(0, 200, 200));
    EXPECT_NE(f.pixel(50, 126), rgb(0, 200, 200));
    EXPECT_EQ(f.pixel(50, 650), SCREEN_GREY);  // not at the actor's own position
}

TEST(AdventureHud, PanelKnocksDownAHeroWithoutHealth) {
    Adventure f;
    f.hero().health = 0;
    f.plain_screen();
    show_hero_panel(*f.game);
    f.finish_frame();
    EXPECT_EQ(f.hero().state, HERO_KNOCKED_DOWN);
}

TEST(AdventureHud, SectionCounterShowsTheFirstCharacter) {
    for (const int section : {0, 3, static_cast<int>(SECTION_BOSS_FIGHT)}) {
        Adventure f;
        f.add_enemy('B', 900, 300);
        f.a().section = section;
        f.plain_screen();
        level_loop(*f.game);
        f.finish_frame();
        EXPECT_TRUE(f.shows(500, 100, "SECTION: ", 1)) << section;
        EXPECT_TRUE(f.shows(570, 100, section < 0 ? "-" : std::to_string(section), 0)) << section;
    }
}

// A punched enemy stays punched while the hero's blows land and for 320 ms
// after the last, its "punched" looping all the while. The picture plays it
// once from each blow: the snap and the recovery, then the guard held until
// the next blow snaps it back again.
TEST(AdventureHud, APunchedEnemyShowsTheSnapOnceABlow) {
    constexpr int GUARD = 7, SNAP = 8, RECOVER = 9;
    Adventure f;
    const int e = f.add_enemy('A', 200, 520);
    SpriteSet& s = f.game->adventure_art.enemy_set_a;
    const auto i = static_cast<std::size_t>(
        std::find(s.anim_names.begin(), s.anim_names.end(), "punched") - s.anim_names.begin());
    ASSERT_LT(i, s.anim_names.size());
    s.anim_frames[i] = {GUARD, SNAP, RECOVER, GUARD};
    s.anim_last[i] = 3;
    s.anim_delay[i] = 48;
    Actor& enemy = f.enemy(e).actor;
    set_state(enemy, ENEMY_PUNCHED);
    set_animation(f.sets(), enemy, "punched");
    // One tick: the animation runs on, the fighters are shown; the enemy's frame as shown.
    auto step = [&] {
        f.advance(16);
        tick_animation(f.sets(), enemy, now(*f.game));
        clear_view(*f.game);
        show_fighters(*f.game);
        const FrameView& view = f.game->view;
        const auto item = std::find_if(view.items.begin(), view.items.begin() + view.count,
                                       [&](const FrameView::Item& it) { return it.actor.x == enemy.x; });
        return item == view.items.begin() + view.count ? -1 : item->actor.frame;
    };
    constexpr int SECOND_BLOW = 20;
    std::vector<int> shown, played;
    for (int n = 0; n < 40; ++n) {
        f.a().blows.clear();
        if (n == 0 || n == SECOND_BLOW) f.a().blows.push_back(LandedBlow{e, true, true, Rect{}, Rect{}});
        shown.push_back(step());
        played.push_back(enemy.frame);
    }
    // the animation loops on: its snap comes round again between the blows ...
    EXPECT_GT(std::count(played.begin(), played.begin() + SECOND_BLOW, SNAP), 1);
    // ... and the picture snaps once a blow: snap, recovery, the guard held
    const std::vector<int> one_blow = {SNAP, SNAP, SNAP, RECOVER, RECOVER, RECOVER};
    for (const int from : {0, SECOND_BLOW}) {
        SCOPED_TRACE(from);
        const auto at = shown.begin() + from;
        EXPECT_EQ(std::vector<int>(at, at + 6), one_blow);
        EXPECT_TRUE(std::all_of(at + 6, from == 0 ? shown.begin() + SECOND_BLOW : shown.end(),
                                [](int fr) { return fr == GUARD; }));
    }
    // once it is no longer punched it shows as it plays
    set_state(enemy, ENEMY_STAND);
    set_animation(f.sets(), enemy, "stand");
    EXPECT_EQ(step(), enemy.frame);
}

}  // namespace
}  // namespace bm
