// Adventure enemies: turning toward the hero, the height window and reach of an
// attack, the decision bands and their timing, the punched and knocked-down
// timers, crowding, turning back at the edges and at other enemies, moving up
// and down the floor band.
#include <gtest/gtest.h>

#include <string>

#include "adventure_test_support.h"

namespace bm {
namespace {

using test::Adventure;

// The hero stands at (500, 550) facing right; its reference line is 550.
constexpr float HERO_X = 500;
constexpr float REF = 550;

struct FacingCase {
    float x;
    int facing;
    int state;
    int facing_after;
};

TEST(AdventureEnemy, TurnsOnlyWhenTheHeroIsMoreThan100Away) {
    const FacingCase cases[] = {
        {600, 0, ENEMY_STAND, 0},  {601, 0, ENEMY_STAND, 1}, {601, 1, ENEMY_STAND, 1},
        {400, 1, ENEMY_STAND, 1},  {399, 1, ENEMY_STAND, 0}, {399, 0, ENEMY_STAND, 0},
        {601, 0, ENEMY_KNOCKED_DOWN, 0},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " facing " + std::to_string(c.facing));
        Adventure f;
        const int i = f.add_enemy('B', c.x, 400, c.facing);  // well above: no attack
        set_state(f.enemy(i).actor, c.state);
        enemy_ai(*f.game, i);
        EXPECT_EQ(f.enemy(i).actor.facing, c.facing_after);
    }
}

struct AttackCase {
    const char* what;
    int level;
    char set;
    float dx;  // enemy x minus hero x
    float dy;  // enemy y minus the hero's reference line
    int hero_state;
    bool attacks;
};

TEST(AdventureEnemy, AttackStartsLevelWithTheHeroAndWithinReach) {
    const AttackCase cases[] = {
        {"in reach", 1, 'B', 60, 0, HERO_STAND, true},
        {"in reach on the left", 1, 'B', -60, 0, HERO_STAND, true},
        {"one pixel out", 1, 'B', 61, 0, HERO_STAND, false},
        {"19 below", 1, 'B', 30, 19, HERO_STAND, true},
        {"19 above", 1, 'B', 30, -19, HERO_STAND, true},
        {"exactly 20 below", 1, 'B', 30, 20, HERO_STAND, false},
        {"exactly 20 above", 1, 'B', 30, -20, HERO_STAND, false},
        {"hero lying", 1, 'B', 30, 0, HERO_LYING, true},
        {"level 3 set A from afar", 3, 'A', 800, 0, HERO_STAND, true},
        {"level 3 set A too far", 3, 'A', 801, 0, HERO_STAND, false},
        {"level 3 set A, hero thrown", 3, 'A', 30, 0, HERO_KNOCKED_DOWN, false},
        {"level 3 set A, hero lying", 3, 'A', 30, 0, HERO_LYING, false},
        {"level 3 set B", 3, 'B', 61, 0, HERO_STAND, false},
        {"level 2 set A", 2, 'A', 61, 0, HERO_STAND, false},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.what);
        Adventure f;
        f.start_level(c.level);
        f.clear_wave();
        set_state(f.hero(), c.hero_state);
        const int i = f.add_enemy(c.set, HERO_X + c.dx, REF + c.dy, c.dx > 0 ? FACING_LEFT : FACING_RIGHT);
        f.enemy(i).decide_tick = f.tick() - 500;
        enemy_ai(*f.game, i);
        const Enemy& e = f.enemy(i);
        EXPECT_EQ(e.actor.state == ENEMY_ATTACK, c.attacks);
        EXPECT_EQ(e.attack_started, c.attacks ? 1u : 0u);
        if (c.attacks) {
            EXPECT_EQ(e.decide_tick, f.tick());
            EXPECT_EQ(e.attack_tick, static_cast<int>(f.tick()));
        }
    }
}

TEST(AdventureEnemy, JumpingHeroIsMeasuredFromItsLandingFeetLine) {
    // In the air the reference line is the landing line plus the feet line: 550 + 180.
    for (float y : {550.0f, 711.0f, 729.0f, 749.0f, 750.0f}) {
        SCOPED_TRACE(y);
        Adventure f;
        set_state(f.hero(), HERO_JUMP);
        landing_line(f.hero()) = 550;
        f.hero().y = 430;
        const int i = f.add_enemy('B', HERO_X + 30, y);
        enemy_ai(*f.game, i);
        EXPECT_EQ(f.enemy(i).actor.state == ENEMY_ATTACK, y > 710 && y < 750);
    }
}

struct DownAttackCase {
    int state;
    int hp;
    bool attacks;
};

TEST(AdventureEnemy, BeatenEnemyOnTheGroundDoesNotStandUpPunching) {
    const DownAttackCase cases[] = {
        {ENEMY_KNOCKED_DOWN, 0, false}, {ENEMY_KNOCKED_DOWN, -15, false},
        {ENEMY_KNOCKED_DOWN, 10, true}, {ENEMY_PUNCHED, 10, true},  // the attack starts from any other state
    };
    for (const DownAttackCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " hp " + std::to_string(c.hp));
        Adventure f;
        const int i = f.add_enemy('B', HERO_X + 30, REF);
        Enemy& e = f.enemy(i);
        set_state(e.actor, c.state);
        e.hp = c.hp;
        e.land_y = REF;
        e.down_tick = static_cast<int>(f.tick());
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state == ENEMY_ATTACK, c.attacks);
    }
}

struct DecisionCase {
    const char* what;
    int hero_facing;
    float dx;
    float dy;
    int mod;   // the decision draws rand() mod this
    int draw;
    int state;
    bool quick;  // the next decision comes 250 ms later
};

TEST(AdventureEnemy, DecisionBandsCloseAndFar) {
    // Facing right the hero's front is x + 140 = 640 and the enemy's x + 60;
    // facing left the hero's is x + 60 = 560 and the enemy's x + 140.
    // Close: the fronts 120 apart; far: 320.
    const DecisionCase cases[] = {
        {"close, toward", 0, 200, 0, 100, 0, ENEMY_WALK_LEFT, false},
        {"close, toward", 0, 200, 0, 100, 69, ENEMY_WALK_LEFT, false},
        {"close, away", 0, 200, 0, 100, 70, ENEMY_WALK_RIGHT, false},
        {"close, away", 0, 200, 0, 100, 79, ENEMY_WALK_RIGHT, false},
        {"close, up", 0, 200, 0, 100, 80, ENEMY_MOVE_UP, false},
        {"close, up", 0, 200, 0, 100, 89, ENEMY_MOVE_UP, false},
        {"close, down", 0, 200, 0, 100, 90, ENEMY_MOVE_DOWN, false},
        {"close, down", 0, 200, 0, 100, 99, ENEMY_MOVE_DOWN, false},
        {"close on the left, toward", 1, -200, 0, 100, 10, ENEMY_WALK_RIGHT, false},
        {"close on the left, away", 1, -200, 0, 100, 75, ENEMY_WALK_LEFT, false},
        {"far, down", 0, 400, 0, 150, 0, ENEMY_MOVE_DOWN, true},
        {"far, down", 0, 400, 0, 150, 49, ENEMY_MOVE_DOWN, true},
        {"far, up", 0, 400, 0, 150, 50, ENEMY_MOVE_UP, true},
        {"far, up", 0, 400, 0, 150, 99, ENEMY_MOVE_UP, true},
        {"far, the way it faces", 0, 400, 0, 150, 100, ENEMY_WALK_LEFT, true},
        {"far, the way it faces", 0, 400, 0, 150, 149, ENEMY_WALK_LEFT, true},
        {"near but 20 below counts as far", 0, 200, 20, 150, 120, ENEMY_WALK_LEFT, true},
        {"fronts 250 apart are close", 0, 330, 0, 100, 0, ENEMY_WALK_LEFT, false},
        {"fronts 251 apart are far", 0, 331, 0, 150, 0, ENEMY_MOVE_DOWN, true},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " with draw " + std::to_string(c.draw));
        Adventure f;
        f.hero().facing = static_cast<std::uint8_t>(c.hero_facing);
        const int i = f.add_enemy('B', HERO_X + c.dx, REF + c.dy, c.dx > 0 ? FACING_LEFT : FACING_RIGHT);
        Enemy& e = f.enemy(i);
        e.decide_tick = f.tick() - 1000;
        e.attack_started = 1;
        f.next_draws({{c.mod, c.draw}});
        Random after_one = f.game->random;
        next_random(after_one);
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, c.state);
        EXPECT_EQ(e.decide_tick, f.tick() - (c.quick ? 750u : 0u));
        EXPECT_EQ(e.attack_started, 0u);
        EXPECT_EQ(f.game->random.state, after_one.state);  // one draw
    }
    // Far and facing away from the hero (within 100, so it does not turn): it walks away.
    Adventure f;
    const int i = f.add_enemy('B', HERO_X + 90, REF + 30, FACING_RIGHT);
    f.enemy(i).decide_tick = 0;
    f.next_draws({{150, 120}});
    enemy_ai(*f.game, i);
    EXPECT_EQ(f.enemy(i).actor.state, ENEMY_WALK_RIGHT);
}

// Whether this update took a decision (it draws a random number).
bool decides(Adventure& f, int i) {
    const std::uint32_t before = f.game->random.state;
    enemy_ai(*f.game, i);
    return f.game->random.state != before;
}

TEST(AdventureEnemy, DecisionsComeEverySecondOrAQuarterSecondWhenFar) {
    for (const float dx : {200.0f, 400.0f}) {
        const bool far = dx > 300;
        SCOPED_TRACE(far ? "far" : "close");
        Adventure f;
        const int i = f.add_enemy('B', HERO_X + dx, REF);  // out of reach: no attack
        f.enemy(i).decide_tick = f.tick() - 999;
        EXPECT_FALSE(decides(f, i));
        f.advance(1);
        EXPECT_TRUE(decides(f, i));
        // Updates without moving: the enemy stays as close or as far.
        const int wait = far ? 250 : 1000;
        f.advance(wait - 1);
        EXPECT_FALSE(decides(f, i));
        f.advance(1);
        EXPECT_TRUE(decides(f, i));
    }
}

TEST(AdventureEnemy, NoDecisionWhilePunchedOrKnockedDown) {
    for (int state : {ENEMY_PUNCHED, ENEMY_KNOCKED_DOWN}) {
        Adventure f;
        const int i = f.add_enemy('B', 900, 400);
        set_state(f.enemy(i).actor, state);
        f.enemy(i).decide_tick = 0;
        f.enemy(i).land_y = 400;
        EXPECT_FALSE(decides(f, i)) << state;
        EXPECT_EQ(f.enemy(i).actor.state, state);
    }
}

TEST(AdventureEnemy, AttackShowsItsStanceThenPunchesUntilTheNextDecision) {
    Adventure f;
    const int i = f.add_enemy('B', HERO_X + 40, REF);
    Enemy& e = f.enemy(i);
    e.decide_tick = f.tick() - 2000;
    f.next_draws({{100, 0}});  // the decision at the attack's end: walk toward the hero
    enemy_ai(*f.game, i);
    ASSERT_EQ(e.actor.state, ENEMY_ATTACK);
    const std::uint32_t start = f.tick();
    EXPECT_EQ(current_animation_name(e.actor), "stand");
    f.advance(300);
    enemy_ai(*f.game, i);
    EXPECT_EQ(current_animation_name(e.actor), "stand");
    f.advance(1);
    enemy_ai(*f.game, i);
    EXPECT_EQ(current_animation_name(e.actor), "l_punch");
    EXPECT_EQ(e.actor.dir_x + e.actor.dir_y, 0.0f);
    f.advance(static_cast<int>(start + 999 - f.tick()));
    enemy_ai(*f.game, i);
    EXPECT_EQ(e.actor.state, ENEMY_ATTACK);
    EXPECT_EQ(e.attack_tick, static_cast<int>(start));
    // The decision 1000 ms after the start ends the attack; the next tick may start another.
    f.advance(1);
    enemy_ai(*f.game, i);
    EXPECT_EQ(e.actor.state, ENEMY_WALK_LEFT);
    EXPECT_EQ(e.attack_started, 0u);
    EXPECT_EQ(e.attack_tick, 0);
    f.advance(16);
    enemy_ai(*f.game, i);
    EXPECT_EQ(e.actor.state, ENEMY_ATTACK);
    EXPECT_EQ(e.attack_tick, static_cast<int>(f.tick()));
}

struct CrowdCase {
    float d;  // the other record's x minus this one's
    bool other_active;
    bool gives_up;
};

TEST(AdventureEnemy, AttackerGivesUpWhenCrowded) {
    const CrowdCase cases[] = {
        {1, true, false}, {1.9f, true, false}, {2, true, true},   {10, true, true},  {-10, true, true},
        {24, true, true}, {24.9f, true, true}, {25, true, false}, {10, false, true},  // out of play, still there
    };
    for (const CrowdCase& c : cases) {
        SCOPED_TRACE("d " + std::to_string(c.d) + (c.other_active ? "" : " inactive"));
        Adventure f;
        const int i = f.add_enemy('B', HERO_X + 40, REF);
        const int j = f.add_enemy('C', HERO_X + 40 + c.d, 300);
        f.enemy(j).active = c.other_active ? 1 : 0;
        Enemy& e = f.enemy(i);
        set_state(e.actor, ENEMY_ATTACK);
        e.attack_started = 1;
        e.attack_tick = static_cast<int>(f.tick());
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, c.gives_up ? ENEMY_STAND : ENEMY_ATTACK);
    }
}

struct TimerCase {
    int draw;  // rand() mod 50
    int state;
};

TEST(AdventureEnemy, PunchedEnemyMovesOffAfter320Ms) {
    const TimerCase cases[] = {{26, ENEMY_MOVE_UP}, {49, ENEMY_MOVE_UP}, {25, ENEMY_MOVE_DOWN}, {0, ENEMY_MOVE_DOWN}};
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.draw);
        Adventure f;
        const int i = f.add_enemy('B', 900, 550);
        Enemy& e = f.enemy(i);
        set_state(e.actor, ENEMY_PUNCHED);
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.react_tick, f.tick());
        EXPECT_EQ(current_animation_name(e.actor), "punched");
        f.advance(319);
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, ENEMY_PUNCHED);
        f.advance(1);
        f.next_draws({{50, c.draw}});
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, c.state);
        EXPECT_EQ(e.react_tick, 0u);
    }
}

TEST(AdventureEnemy, KnockedDownEnemyFallsLiesAndGetsUpAfter1500Ms) {
    for (const TimerCase& c : {TimerCase{26, ENEMY_MOVE_UP}, TimerCase{25, ENEMY_MOVE_DOWN}}) {
        SCOPED_TRACE(c.draw);
        Adventure f;
        const int i = f.add_enemy('B', 900, 550);
        Enemy& e = f.enemy(i);
        e.actor.facing = FACING_RIGHT;
        knock_down_enemy(*f.game, e);
        EXPECT_EQ(e.actor.dir_x, -2.3f);
        f.advance(16);
        enemy_ai(*f.game, i);
        const std::uint32_t first = f.tick();
        EXPECT_EQ(e.down_tick, static_cast<int>(first));
        EXPECT_EQ(current_animation_name(e.actor), "advfall");
        EXPECT_NEAR(e.actor.dir_y, -2.0f + 0.16f, 1e-5);  // gravity, 10 per second
        EXPECT_EQ(e.actor.dir_x, -2.3f);
        // Below the line it was struck on, it lies still.
        e.actor.y = 551;
        f.advance(16);
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.dir_x, 0.0f);
        EXPECT_EQ(e.actor.dir_y, 0.0f);
        f.advance(static_cast<int>(first + 1500 - f.tick()));
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, ENEMY_KNOCKED_DOWN);
        f.advance(1);
        f.next_draws({{50, c.draw}});
        EXPECT_EQ(enemy_ai(*f.game, i), 1);
        EXPECT_EQ(e.actor.state, c.state);
        EXPECT_EQ(e.down_tick, 0);
        EXPECT_EQ(e.active, 1);
    }
}

TEST(AdventureEnemy, BeatenEnemyLeavesPlayAfter1500Ms) {
    for (const bool targeted : {true, false}) {
        Adventure f;
        const int other = f.add_enemy('A', 100, 300);
        const int i = f.add_enemy('B', 900, 550);
        Enemy& e = f.enemy(i);
        e.hp = 0;
        knock_down_enemy(*f.game, e);
        f.a().hud_target = targeted ? i : other;
        enemy_ai(*f.game, i);
        const std::uint32_t first = f.tick();
        f.advance(1500);
        EXPECT_EQ(enemy_ai(*f.game, i), 1);
        e.actor.y = 400;  // feet far above the floor band: a step that ran would move them
        f.advance(1);
        EXPECT_EQ(enemy_ai(*f.game, i), 0);
        EXPECT_EQ(e.active, 0);
        EXPECT_EQ(e.actor.y, 400.0f);
        EXPECT_EQ(f.a().hud_target, targeted ? NO_TARGET : other);
        EXPECT_EQ(f.tick() - first, 1501u);
    }
}

struct EdgeCase {
    int state;
    float x;
    int state_after;
    float dir_x;
};

TEST(AdventureEnemy, WalkersTurnBackAtTheScreenEdges) {
    const EdgeCase cases[] = {
        {ENEMY_WALK_RIGHT, 1024, ENEMY_WALK_RIGHT, 1}, {ENEMY_WALK_RIGHT, 1025, ENEMY_WALK_LEFT, -1},
        {ENEMY_WALK_LEFT, -10, ENEMY_WALK_LEFT, -1},   {ENEMY_WALK_LEFT, -11, ENEMY_WALK_RIGHT, 1},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " x " + std::to_string(c.x));
        Adventure f;
        const int i = f.add_enemy('B', c.x, 400, c.x > HERO_X ? FACING_LEFT : FACING_RIGHT);
        set_state(f.enemy(i).actor, c.state);
        enemy_ai(*f.game, i);
        EXPECT_EQ(f.enemy(i).actor.state, c.state_after);
        EXPECT_EQ(f.enemy(i).actor.dir_x, c.dir_x);
    }
    // Spawned at the left edge and deciding to walk the way it faces (left): right at once.
    Adventure f;
    const int i = f.add_enemy('B', -20, 400, FACING_LEFT);
    f.enemy(i).decide_tick = 0;
    f.hero().x = -300;  // no turn toward the hero
    f.next_draws({{150, 120}});
    enemy_ai(*f.game, i);
    EXPECT_EQ(f.enemy(i).actor.state, ENEMY_WALK_RIGHT);
    EXPECT_EQ(f.enemy(i).actor.dir_x, 1.0f);
}

struct AvoidCase {
    const char* what;
    int state;
    bool other_active;
    bool same_uid;
    int other_pair_mark;
    bool turns;
};

TEST(AdventureEnemy, WalkersTurnAwayFromOtherEnemies) {
    const AvoidCase cases[] = {
        {"right into an active one", ENEMY_WALK_RIGHT, true, false, 0, true},
        {"right into one out of play", ENEMY_WALK_RIGHT, false, false, 0, false},
        {"right into one with its uid", ENEMY_WALK_RIGHT, true, true, 0, false},
        {"right into one already paired", ENEMY_WALK_RIGHT, true, false, 1, false},
        {"left into an active one", ENEMY_WALK_LEFT, true, false, 0, true},
        {"left into one out of play", ENEMY_WALK_LEFT, false, false, 0, true},
        {"left into one with its uid", ENEMY_WALK_LEFT, true, true, 0, false},
        {"left into one already paired", ENEMY_WALK_LEFT, true, false, 1, false},
    };
    for (const AvoidCase& c : cases) {
        SCOPED_TRACE(c.what);
        Adventure f;
        // Bodies 60..140 overlapping, 5 pixels apart in height.
        const int i = f.add_enemy('B', 300, 550, FACING_RIGHT);
        const int j = f.add_enemy('C', 350, 555);
        Enemy& e = f.enemy(i);
        Enemy& other = f.enemy(j);
        set_state(e.actor, c.state);
        other.active = c.other_active ? 1 : 0;
        if (c.same_uid) other.uid = e.uid;
        other.pair_mark = c.other_pair_mark;
        ASSERT_EQ(hit_test_actors(*f.game, e, other.actor), 1);
        enemy_ai(*f.game, i);
        const bool was_right = c.state == ENEMY_WALK_RIGHT;
        const int expected = c.turns != was_right ? ENEMY_WALK_RIGHT : ENEMY_WALK_LEFT;
        EXPECT_EQ(e.actor.state, expected);
        EXPECT_EQ(e.actor.dir_x, expected == ENEMY_WALK_RIGHT ? 1.0f : -1.0f);
        EXPECT_EQ(current_animation_name(e.actor), "walk");
        // Only a walker turning right marks the pair.
        const bool marks = c.turns && !was_right;
        EXPECT_EQ(e.pair_mark, marks ? 1 : 0);
        EXPECT_EQ(other.pair_mark, marks ? 1 : c.other_pair_mark);
    }
}

struct UpDownCase {
    int state;
    float y;  // feet at y + 180; the floor band begins at 650, the frame's bottom reaches 768 at 588
    int state_after;
    float dir_x;
    float dir_y;
};

TEST(AdventureEnemy, MovesUpAndDownTheFloorBandDiagonally) {
    const UpDownCase cases[] = {
        {ENEMY_MOVE_UP, 471, ENEMY_MOVE_UP, 1, -1},  {ENEMY_MOVE_UP, 470, ENEMY_STAND, 0, 0},
        {ENEMY_MOVE_DOWN, 587, ENEMY_MOVE_DOWN, 1, 1}, {ENEMY_MOVE_DOWN, 588, ENEMY_STAND, 0, 0},
        {5, 550, ENEMY_STAND, 0, 0},  // a state enemies do not have
    };
    for (const UpDownCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " y " + std::to_string(c.y));
        Adventure f;
        const int i = f.add_enemy('B', 900, c.y);
        Enemy& e = f.enemy(i);
        set_state(e.actor, c.state);
        e.actor.dir_x = 1;  // it walked right before
        enemy_ai(*f.game, i);
        EXPECT_EQ(e.actor.state, c.state_after);
        EXPECT_EQ(e.actor.dir_x, c.dir_x);
        EXPECT_EQ(e.actor.dir_y, c.dir_y);
        EXPECT_EQ(current_animation_name(e.actor), c.state_after == ENEMY_STAND ? "stand" : "walk");
    }
}

TEST(AdventureEnemy, FeetWellAboveTheFloorDropBackToIt) {
    for (const float y : {459.0f, 460.0f}) {
        Adventure f;
        const int i = f.add_enemy('B', 900, y);
        enemy_ai(*f.game, i);
        // 650 - 10 > y + 180 puts the frame's top at 650 - 180.
        EXPECT_EQ(f.enemy(i).actor.y, y < 460 ? 470.0f : y) << y;
    }
}

TEST(AdventureEnemy, UpdateMovesAndAnimatesOnlyWhileTheGameIsOn) {
    for (const int lives : {0, -1}) {
        SCOPED_TRACE(lives);
        Adventure f;
        f.a().lives = lives;
        const int i = f.add_enemy('B', 700, 400);
        Enemy& e = f.enemy(i);
        set_state(e.actor, ENEMY_WALK_LEFT);
        e.actor.dir_x = -1;
        f.advance(100);
        update_enemy(*f.game, i);
        EXPECT_NEAR(e.actor.x, lives >= 0 ? 685.0f : 700.0f, 1e-3);
        EXPECT_EQ(e.actor.frame_cursor, lives >= 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// A body facing left is drawn mirrored: it is held on the screen by where it
// is drawn, an enemy's and the hero's alike, as the versus fighters are.
TEST(AdventureBodies, HeldOnTheScreenByTheirFacing) {
    struct Case {
        float x;
        int facing;
        float want_x;
    };
    // The body at columns 20..80 of a 200-wide frame; mirrored, at 120..180.
    const Case cases[] = {
        {950, FACING_LEFT, 844},   // drawn at 1064..1124 before: pulled in by its drawn right edge
        {844, FACING_LEFT, 844},   // exactly on the edge stays
        {-150, FACING_LEFT, -20},  // at the left edge, where move() holds it, it is in view
        {950, FACING_RIGHT, 944},  // facing right: move() alone holds it (the hero; an enemy turns to it)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.facing == FACING_LEFT ? " left" : " right"));
        Adventure f;
        f.start_level(1);
        f.clear_wave();
        test::set_box(f.game->adventure_art.enemy_set_b, BOX_WALK, 20, 20, 80, 180);
        test::set_box(f.game->player_sprites, BOX_WALK, 20, 20, 80, 180);
        const int i = f.add_enemy('B', c.x, 400, c.facing);
        Enemy& e = f.enemy(i);
        set_state(e.actor, ENEMY_STAND);
        f.advance(16);
        update_enemy(*f.game, i);
        if (c.facing == FACING_LEFT) {
            EXPECT_FLOAT_EQ(e.actor.x, c.want_x) << "enemy";
            const Rect body = box_on_screen(e.actor, BOX_WALK);
            EXPECT_GE(body.left, 0);
            EXPECT_LE(body.right, SCREEN_WIDTH);
        }

        f.hero().x = c.x;
        f.hero().facing = static_cast<std::uint8_t>(c.facing);
        f.hero().dir_x = 0;
        f.advance(16);
        level_loop(*f.game);
        EXPECT_FLOAT_EQ(f.hero().x, c.want_x) << "hero";
    }
}

}  // namespace
}  // namespace bm
