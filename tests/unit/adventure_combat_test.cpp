// Adventure combat: the box each state offers, the touch test and its height
// limits, the hero's blows with their points and combination counts, the jump
// kick, the super move, and the enemies' punches on the hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure_test_support.h"

namespace bm {
namespace {

using test::Adventure;

// Puts the hero and enemies into one exact pose, runs a combat function once or for a few ticks,
// and reads back health, states, points and sounds. A pose is a position, a state, an animation
// and its entry, because the boxes and the landing of a blow depend on them together.
// resolve_blows works in both directions for one enemy, the hero's blow on it and its punch on the
// hero, and update_enemy reaches the same code in a whole tick. Tests call sounds() before the
// blow to drop what was logged earlier, since afterwards they compare the exact list.
const std::vector<std::string> PUNCH_SOUND{"stop", "play punch.wav"};

// The flag first picks the function under test: first_box takes an Enemy, second_box a bare Actor.
// other_state is the state of the opponent, which changes the result only for set A of level 3.
struct BoxCase {
    int level;
    char set;  // 'H': the hero
    int state;
    const char* animation;
    bool first;
    int other_state;
    int box;
};

TEST(AdventureCombat, BoxByState) {
    // State 3 gives the punch box whatever the animation, even "advfall". States 12, 16 and 17
    // give the crouch box only while "advfall" plays, and a standing actor with that animation
    // keeps its standing box.
    const BoxCase cases[] = {
        {1, 'B', 1, "walk", true, 0, BOX_WALK},
        {1, 'B', 2, "walk", false, 0, BOX_WALK},
        {1, 'B', 3, "l_punch", true, 0, BOX_LIGHT_PUNCH},
        {1, 'H', 3, "h_punch", false, 3, BOX_LIGHT_PUNCH},
        {1, 'B', 3, "advfall", true, 0, BOX_LIGHT_PUNCH},
        // Level 3's first set meets an attacking or jump-kicking hero with its body.
        {3, 'A', 3, "l_punch", true, 3, BOX_STAND},
        {3, 'A', 3, "l_punch", true, 12, BOX_STAND},
        {3, 'A', 3, "l_punch", true, 11, BOX_LIGHT_PUNCH},
        {3, 'A', 3, "l_punch", false, 3, BOX_LIGHT_PUNCH},
        {3, 'B', 3, "l_punch", true, 3, BOX_LIGHT_PUNCH},
        {2, 'A', 3, "l_punch", true, 3, BOX_LIGHT_PUNCH},
        {1, 'B', 0, "stand", true, 0, BOX_STAND},
        {1, 'B', 0, "advfall", true, 0, BOX_STAND},
        {1, 'B', 17, "advfall", true, 0, BOX_CROUCH},
        {1, 'B', 16, "advfall", true, 0, BOX_CROUCH},
        {1, 'H', 12, "advfall", false, 0, BOX_CROUCH},
        {1, 'H', 12, "jump_kick", false, 0, BOX_JUMP_KICK},
        {1, 'H', 11, "jump1", false, 0, BOX_STAND},
        {1, 'H', 4, "super", false, 0, BOX_STAND},
        {1, 'B', 16, "punched", true, 0, BOX_STAND},
        {1, 'B', 17, "laying", true, 0, BOX_STAND},
        {1, 'B', 14, "walk", true, 0, BOX_STAND},
        {1, 'B', 15, "walk", true, 0, BOX_STAND},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " set " + c.set + " state " + std::to_string(c.state) +
                     " " + c.animation + (c.first ? " first" : " second") + " other " +
                     std::to_string(c.other_state));
        Adventure f;
        f.start_level(c.level);
        // The enemy under test is a local object outside the game's own list, so the level's wave
        // is not needed.
        f.clear_wave();
        Enemy enemy;
        Actor& actor = enemy.actor;
        // This assigns into the local enemy, so for 'H' it works on a copy and the game's hero
        // keeps its state.
        actor = c.set == 'H' ? f.hero() : make_actor(enemy_set(f.game->adventure_art, c.set));
        // The kind has to match the sprite set, because two sets in the same level and state can
        // have different boxes: on level 3, A stands where B punches. The hero's rows go through
        // second_box, which takes no kind.
        if (c.set != 'H') enemy.kind = enemy_kind(c.set);
        set_state(actor, c.state);
        set_animation(actor, c.animation);
        Actor other = make_actor(&f.game->adventure_art.enemy_set_b);
        set_state(other, c.other_state);
        EXPECT_EQ(c.first ? first_box(*f.game, enemy, other) : second_box(*f.game, actor, other), c.box);
    }
}

// The rectangles are written left, top, right, bottom.
struct MeetCase {
    Rect p;
    Rect q;
    int meet;
};

TEST(AdventureCombat, BoxesMeetOnSharedEdgesButNotOnEqualTops) {
    // Sideways, a shared edge is enough. In height, the top of one box must lie strictly between
    // the top and bottom of the other, so two boxes with equal tops do not meet even where they
    // overlap: neither top is inside the other box.
    const MeetCase cases[] = {
        {{0, 0, 10, 10}, {10, 5, 20, 15}, 1},  // shared vertical edge
        {{10, 5, 20, 15}, {0, 0, 10, 10}, 1},
        {{0, 0, 10, 10}, {11, 5, 20, 15}, 0},
        {{0, 0, 10, 10}, {5, 0, 15, 10}, 0},   // equal tops
        {{0, 5, 10, 15}, {0, 0, 10, 10}, 1},   // P's top inside Q
        {{0, 0, 10, 10}, {0, 10, 10, 20}, 0},  // Q's top on P's bottom
        {{0, 0, 10, 10}, {0, 9, 10, 20}, 1},
        {{0, 0, 100, 100}, {20, 20, 30, 30}, 1},
    };
    for (const MeetCase& c : cases) {
        EXPECT_EQ(boxes_meet(c.p, c.q), c.meet) << c.p.left << "," << c.p.top << " " << c.q.left << "," << c.q.top;
    }
}

TEST(AdventureCombat, TouchNeedsHeightsWithin35OfTheHeroAnd10OfAnotherEnemy) {
    // Both limits are exclusive: 34 touches and 35 does not, above as well as below.
    for (const float dy : {-35.0f, -34.0f, 34.0f, 35.0f}) {
        Adventure f;
        // The enemy has the hero's x, so the bodies overlap sideways and the height difference
        // alone decides.
        const int i = f.add_enemy('B', 500, 550 + dy);
        EXPECT_EQ(hit_test_actors(*f.game, f.enemy(i), f.hero()), dy > -35 && dy < 35 ? 1 : 0) << dy;
    }
    for (const float dy : {-10.0f, -9.0f, 9.0f, 10.0f}) {
        Adventure f;
        const int i = f.add_enemy('B', 500, 550);
        // Against another enemy the limit is much tighter: a difference of 10, which would still
        // touch the hero, is already too far.
        const int j = f.add_enemy('C', 500, 550 + dy);
        EXPECT_EQ(hit_test_actors(*f.game, f.enemy(i), f.enemy(j).actor), dy > -10 && dy < 10 ? 1 : 0)
            << dy;
    }
    // A left-facing fist is mirrored within the frame: from x + 10 to x + 100.
    for (const int facing : {FACING_LEFT, FACING_RIGHT}) {
        Adventure f;
        // At 600 facing left the fist covers 610 to 700 and reaches the hero's body at 560 to 640.
        // Facing right it points away from the hero.
        const int i = f.add_enemy('B', 600, 550, facing);
        set_state(f.enemy(i).actor, ENEMY_ATTACK);
        EXPECT_EQ(hit_test_actors(*f.game, f.enemy(i), f.hero()), facing == FACING_LEFT ? 1 : 0) << facing;
    }
}

// ---- The hero's blows -----------------------------------------------------------

// The hero at (500, 550) facing right with its fist (600..690) in the body of an
// enemy at 600 facing left (660..740).
class HeroBlow : public ::testing::Test {
protected:
    // This must stay above i: members are initialised in the order they are declared, and i is
    // made by a call on f.
    Adventure f;
    int i = f.add_enemy('B', 600, 550);
    Enemy& e() { return f.enemy(i); }
    // Only sets the pose in which a blow counts, the attack state on the last entry of the punch.
    // The test still has to call resolve_blows.
    void attack_lands() { f.on_last_entry(f.hero(), HERO_ATTACK, "l_punch"); }
};

TEST(AdventureBlows, PunchScoresTargetsAndCounts) {
    for (const int character : {0, 1}) {
        SCOPED_TRACE(character == 0 ? "ming" : "kazo");
        Adventure g;
        const int k = g.add_enemy('B', 600, 550);
        Enemy& en = g.enemy(k);
        g.game->player_character = character;
        // Starting from 300 shows that the 100 points are added, not assigned. In the same way
        // react_tick gets a value other than 0 so that its reset can be seen.
        g.a().points = 300;
        en.react_tick = 5;
        g.on_last_entry(g.hero(), HERO_ATTACK, "l_punch");
        g.sounds();
        resolve_blows(*g.game, k);
        EXPECT_EQ(en.actor.state, ENEMY_PUNCHED);
        // From a health of 100, character 0 takes 20 with a punch and character 1 takes 10; the
        // points are the same for both.
        EXPECT_EQ(en.hp, character == 0 ? 80 : 90);
        EXPECT_EQ(g.a().points, 400);
        EXPECT_EQ(g.a().hud_target, k);
        EXPECT_EQ(g.a().combo_count, 1);
        EXPECT_EQ(g.a().last_hit_tick, g.tick());
        EXPECT_EQ(en.react_tick, 0u);
        EXPECT_EQ(g.sounds(), PUNCH_SOUND);
    }
}

TEST(AdventureBlows, MingKnocksDownWithTheFifthHitKazoWithTheSixth) {
    for (const int character : {0, 1}) {
        SCOPED_TRACE(character == 0 ? "ming" : "kazo");
        Adventure g;
        const int k = g.add_enemy('B', 600, 550);
        Enemy& en = g.enemy(k);
        // Six hits take at most 120, so with 1000 the health cannot run out and a knockdown can
        // come only from the count.
        en.hp = 1000;
        g.game->player_character = character;
        std::vector<int> states;
        for (int hit = 1; hit <= 6; ++hit) {
            // Without this the blow after a knockdown would be ignored, since a fallen enemy is
            // not hit.
            set_state(en.actor, ENEMY_STAND);  // back on its feet for the next hit
            g.on_last_entry(g.hero(), HERO_ATTACK, "l_punch");
            resolve_blows(*g.game, k);
            states.push_back(en.actor.state);
            g.advance(100);  // within the combination's 500 ms
        }
        const int s = ENEMY_PUNCHED;
        const int d = ENEMY_KNOCKED_DOWN;
        // The count is a threshold, not a single moment: character 0 knocks down with the fifth
        // hit and again with the sixth.
        EXPECT_EQ(states, character == 0 ? (std::vector<int>{s, s, s, s, d, d}) : (std::vector<int>{s, s, s, s, s, d}));
        EXPECT_EQ(g.a().combo_count, 6);
        EXPECT_EQ(g.a().points, 600);
    }
}

struct LastHitCase {
    int character;
    int hp;
    bool knocked;
};

TEST(AdventureBlows, HitThatEmptiesTheHealthKnocksDownAtOnce) {
    // Health of exactly 0 is enough: 20 - 20 knocks down, 21 - 20 leaves 1 and is an ordinary
    // punch. Health already below 0 knocks down as well. With one hit per case the combination
    // count plays no part.
    const LastHitCase cases[] = {{0, 20, true}, {0, 21, false}, {1, 10, true}, {1, 11, false}, {0, -5, true}};
    for (const LastHitCase& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character) + " hp " + std::to_string(c.hp));
        Adventure g;
        const int k = g.add_enemy('B', 600, 550);
        Enemy& en = g.enemy(k);
        en.hp = c.hp;
        g.game->player_character = c.character;
        g.on_last_entry(g.hero(), HERO_ATTACK, "l_punch");
        resolve_blows(*g.game, k);
        EXPECT_EQ(en.actor.state, c.knocked ? ENEMY_KNOCKED_DOWN : ENEMY_PUNCHED);
        if (c.knocked) {
            // Thrown backwards: it faces left, so to the right.
            EXPECT_EQ(en.actor.dir_x, 2.3f);
            // y grows downwards, so a negative direction throws the enemy up. land_y keeps the
            // line it stood on when struck, 550, and react_tick takes the current tick, where a
            // plain punch sets it to 0.
            EXPECT_EQ(en.actor.dir_y, -2.0f);
            EXPECT_EQ(en.down_tick, 0);
            EXPECT_EQ(en.land_y, 550.0f);
            EXPECT_EQ(en.react_tick, g.tick());
        }
    }
}

TEST_F(HeroBlow, OnlyAFinishedAttackLandsAndNotOnAFallenEnemy) {
    // Still playing: nothing lands, but the touch keeps a punched enemy punched.
    f.on_last_entry(f.hero(), HERO_ATTACK, "l_punch", false);
    // A marker value: the touch alone sets it to 0 here, while in the second half it must still be
    // 5.
    e().react_tick = 5;
    resolve_blows(*f.game, i);
    EXPECT_EQ(e().hp, 100);
    EXPECT_EQ(e().react_tick, 0u);
    EXPECT_EQ(f.a().points, 0);

    // Knocked down (state 17; its body box kept under the fist here): nothing at all.
    attack_lands();
    set_state(e().actor, ENEMY_KNOCKED_DOWN);
    e().react_tick = 5;
    // Makes sure the boxes do touch, so that the missing blow is due to the enemy's state and not
    // to the distance.
    ASSERT_EQ(hit_test_actors(*f.game, e(), f.hero()), 1);
    resolve_blows(*f.game, i);
    EXPECT_EQ(e().hp, 100);
    EXPECT_EQ(e().react_tick, 5u);
    EXPECT_EQ(f.a().combo_count, 0);
}

TEST(AdventureBlows, CombinationEndsHalfASecondAfterTheLastHitWithoutATouch) {
    for (const int wait : {500, 501}) {
        Adventure g;
        // resolve_blows checks the age of the combination even for an enemy out of reach. The
        // limit is exclusive: at 500 ms the count is kept, at 501 it drops to 0.
        const int k = g.add_enemy('B', 900, 550);  // not touching
        g.a().combo_count = 3;
        g.a().last_hit_tick = g.tick();
        g.advance(wait);
        resolve_blows(*g.game, k);
        EXPECT_EQ(g.a().combo_count, wait > 500 ? 0 : 3) << wait;
    }
}

TEST_F(HeroBlow, PunchedEnemyStaysPunchedWhileTheHeroTouchesIt) {
    // 25 below the hero: touching (within 35) but not level enough to attack.
    e().actor.x = 560;
    e().actor.y = 575;
    set_state(e().actor, ENEMY_PUNCHED);
    ASSERT_EQ(hit_test_actors(*f.game, e(), f.hero()), 1);
    // 30 ticks of 16 ms are 480 ms, longer than the 336 ms in which the enemy recovers once the
    // hero has gone. Without the touch it would have left the punched state within this loop.
    for (int t = 0; t < 30; ++t) {
        f.advance(16);
        update_enemy(*f.game, i);
    }
    EXPECT_EQ(e().actor.state, ENEMY_PUNCHED);
    f.hero().x = 100;
    for (int t = 0; t < 21; ++t) {
        f.advance(16);
        update_enemy(*f.game, i);
    }
    const int s = e().actor.state;
    // The test accepts either direction, as it does not fix which one the enemy takes after
    // recovering.
    EXPECT_TRUE(s == ENEMY_MOVE_UP || s == ENEMY_MOVE_DOWN) << s;
}

struct JumpKickCase {
    float depth;  // the hero's landing line minus the enemy's y (their floor lines' difference)
    bool lands;
};

TEST(AdventureBlows, JumpKickLandsOnlyWithTheFloorLinesWithin20) {
    // Only the positive side has a limit: 19 lands and 20 does not, but -100 still lands.
    const JumpKickCase cases[] = {{19, true}, {20, false}, {0, true}, {-100, true}, {60, false}};
    for (const JumpKickCase& c : cases) {
        SCOPED_TRACE(c.depth);
        Adventure g;
        const int k = g.add_enemy('B', 600, 550);
        Enemy& en = g.enemy(k);
        set_state(g.hero(), HERO_JUMP_KICK);
        set_animation(g.hero(), "jump_kick");
        // Only the landing line changes from case to case. The hero's own y stays, so the boxes
        // touch in all of them, as the assertion below confirms.
        landing_line(g.hero()) = 550 + c.depth;
        ASSERT_EQ(hit_test_actors(*g.game, en, g.hero()), 1);
        g.sounds();
        resolve_blows(*g.game, k);
        // A jump kick takes 30 and scores 50, and it knocks down at once without adding to the
        // combination. A miss leaves even the displayed target unset.
        EXPECT_EQ(en.hp, c.lands ? 70 : 100);
        EXPECT_EQ(g.a().points, c.lands ? 50 : 0);
        EXPECT_EQ(en.actor.state, c.lands ? ENEMY_KNOCKED_DOWN : ENEMY_STAND);
        EXPECT_EQ(g.a().hud_target, c.lands ? k : NO_TARGET);
        EXPECT_EQ(g.sounds(), c.lands ? PUNCH_SOUND : std::vector<std::string>{});
        EXPECT_EQ(g.a().combo_count, 0);
    }
}

struct SuperCase {
    float dx;
    float dy;
    bool struck;
};

TEST(AdventureBlows, SuperMoveStrikesEveryEnemyInRangeOnce) {
    // The reference points are x + 140 / 2 and y + 180 / 2 for everyone here.
    const SuperCase cases[] = {
        {80, 0, true},  {81, 0, false}, {-80, 0, true}, {-81, 0, false}, {0, 80, true},
        {0, 81, false}, {0, -80, true}, {0, -81, false}, {80, 80, true}, {-80, -80, true},
    };
    Adventure g;
    // With the wave gone, the enemies added next take the indexes from 0, which lets the loop
    // below pair enemy k with case k.
    g.clear_wave();
    for (const SuperCase& c : cases) g.add_enemy('C', 500 + c.dx, 550 + c.dy);
    // It stands exactly where the hero does, well within range, so only active = 0 can spare it.
    const int out_of_play = g.add_enemy('C', 500, 550);
    g.enemy(out_of_play).active = 0;
    set_state(g.hero(), HERO_SUPER);
    set_animation(g.hero(), "super");
    g.a().points = 100;
    g.sounds();
    resolve_blows(*g.game, 3);  // the update of any one enemy strikes them all
    // The enemies are struck in index order and each one becomes the displayed target, so the last
    // one struck remains, index 9 here.
    int last_struck = NO_TARGET;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Enemy& en = g.a().enemies[k];
        SCOPED_TRACE("dx " + std::to_string(cases[k].dx) + " dy " + std::to_string(cases[k].dy));
        EXPECT_EQ(en.hp, cases[k].struck ? 80 : 100);
        EXPECT_EQ(en.actor.state, cases[k].struck ? ENEMY_KNOCKED_DOWN : ENEMY_STAND);
        if (cases[k].struck) last_struck = static_cast<int>(k);
    }
    EXPECT_EQ(g.enemy(out_of_play).hp, 100);
    // Unlike a punch or a jump kick, the super move gives no points and plays no punch sound.
    EXPECT_EQ(g.a().points, 100);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{});
    EXPECT_EQ(g.a().hud_target, last_struck);
    // The other enemies' updates this tick, and later ticks while they lie, strike nothing more.
    for (int k = 0; k < g.a().enemy_count; ++k) resolve_blows(*g.game, k);
    // The hero is still in its super move, but those struck are now knocked down and are passed
    // over, so their health stays at 80 and does not fall to 60.
    for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(g.a().enemies[k].hp, cases[k].struck ? 80 : 100);
}

// ---- Enemy punches -----------------------------------------------------------------

// An enemy at 590 facing left, its fist (600..690) over the hero's body
// (560..640), on the last entry of "l_punch".
class EnemyPunch : public ::testing::Test {
protected:
    // Declared before i, whose initialiser already uses it.
    Adventure f;
    int i = f.add_enemy('B', 590, 550);
    Enemy& e() { return f.enemy(i); }
    void SetUp() override {
        f.on_last_entry(e().actor, ENEMY_ATTACK, "l_punch");
        // The punch is set up as already under way since the current tick, and the damage is fixed
        // at 6 so that the tests can work out the hero's health.
        e().attack_started = 1;
        e().attack_tick = static_cast<int>(f.tick());
        e().damage = 6;
        f.sounds();
    }
};

// The animation goes with the state because the hero's box is chosen from both.
struct HeroStateCase {
    int state;
    const char* animation;
    bool lands;
};

TEST(AdventureEnemyPunch, LandsUnlessTheHeroIsInTheAirDownOrInItsSuperMove) {
    const HeroStateCase cases[] = {
        {HERO_STAND, "stand", true},     {HERO_WALK_LEFT, "walk", true}, {HERO_ATTACK, "l_punch", true},
        {HERO_PUNCHED, "punched", true}, {HERO_JUMP, "jump1", false},    {HERO_JUMP_KICK, "jump_kick", false},
        {HERO_SUPER, "super", false},    {HERO_KNOCKED_DOWN, "advfall", false}, {HERO_LYING, "laying", false},
    };
    for (const HeroStateCase& c : cases) {
        SCOPED_TRACE("hero state " + std::to_string(c.state));
        Adventure g;
        const int k = g.add_enemy('B', 590, 550);
        Enemy& en = g.enemy(k);
        g.on_last_entry(en.actor, ENEMY_ATTACK, "l_punch");
        en.attack_started = 1;
        en.damage = 6;
        set_state(g.hero(), c.state);
        set_animation(g.hero(), c.animation);
        landing_line(g.hero()) = 550;
        g.hero().y = 552;  // so that an attacking hero's fist box does not share the enemy's top
        g.hero().health = 300;
        g.sounds();
        // Goes through the enemy's whole update rather than resolve_blows alone, so the punch must
        // also survive the rest of the tick's work. A hit takes 300 to 294; otherwise both health
        // and state stay as they were.
        update_enemy(*g.game, k);
        EXPECT_EQ(g.hero().health, c.lands ? 294 : 300);
        EXPECT_EQ(g.hero().state, c.lands ? HERO_PUNCHED : c.state);
        EXPECT_EQ(g.sounds(), c.lands ? PUNCH_SOUND : std::vector<std::string>{});
    }
}

TEST_F(EnemyPunch, HitsOnEveryTickItsLastEntryShows) {
    // Being punched does not protect the hero: three calls take 6 each, 600 down to 582. The
    // damage therefore depends on how many ticks the last entry stays on show.
    for (int t = 0; t < 3; ++t) resolve_blows(*f.game, i);
    EXPECT_EQ(f.hero().health, 600 - 3 * 6);
    EXPECT_EQ(f.hero().state, HERO_PUNCHED);
    // One entry earlier nothing lands.
    e().actor.frame_cursor = 0;
    resolve_blows(*f.game, i);
    EXPECT_EQ(f.hero().health, 582);
}

struct ThrowCase {
    int hero_facing;
    float enemy_x;  // the hero stands at 500
    int enemy_facing;
    float dir_x;
};

// If the bodies are clear of each other the hero flies away from the enemy. If they overlap, its
// own facing decides: right gives 5 and left gives -5. An enemy at 550 has its body at 610 to 690,
// which overlaps the hero's 560 to 640.
TEST(AdventureCombat, Level3SetAPunchKnocksTheHeroDown) {
    const ThrowCase cases[] = {
        {FACING_LEFT, 400, FACING_RIGHT, 5},   // clear on the hero's left
        {FACING_LEFT, 600, FACING_LEFT, -5},
        {FACING_RIGHT, 600, FACING_LEFT, -5},  // clear on the hero's right
        {FACING_RIGHT, 400, FACING_RIGHT, 5},
        {FACING_RIGHT, 550, FACING_LEFT, 5},   // bodies overlapping
        {FACING_LEFT, 450, FACING_RIGHT, -5},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE("hero facing " + std::to_string(c.hero_facing) + " enemy at " + std::to_string(c.enemy_x));
        Adventure f;
        f.start_level(3);
        // The order matters: the level brings its own wave, which has to go before the test adds
        // its enemy.
        f.clear_wave();
        f.hero().facing = static_cast<std::uint8_t>(c.hero_facing);
        const int i = f.add_enemy('A', c.enemy_x, 550, c.enemy_facing);
        f.on_last_entry(f.enemy(i).actor, ENEMY_ATTACK, "l_punch");
        ASSERT_EQ(hit_test_actors(*f.game, f.enemy(i), f.hero()), 1);
        f.sounds();
        resolve_blows(*f.game, i);
        EXPECT_EQ(f.hero().state, HERO_KNOCKED_DOWN);
        // This blow takes 100 of the hero's 600 and makes no punch sound. The landing line is the
        // y at which the hero stood, so the fall ends on the same floor line.
        EXPECT_EQ(f.hero().health, 500);
        EXPECT_EQ(f.hero().dir_x, c.dir_x);
        EXPECT_EQ(f.hero().dir_y, -2.5f);
        EXPECT_EQ(landing_line(f.hero()), 550.0f);
        EXPECT_EQ(current_animation_name(f.hero()), "advfall");
        EXPECT_EQ(f.a().hero_fall_tick, f.tick());
        EXPECT_EQ(f.sounds(), std::vector<std::string>{});
    }
    // Set B of level 3 only punches.
    Adventure f;
    f.start_level(3);
    f.clear_wave();
    const int i = f.add_enemy('B', 590, 550);
    // The damage is not set here, so the enemy strikes with the value it was created with, and the
    // hero loses 2.
    f.on_last_entry(f.enemy(i).actor, ENEMY_ATTACK, "l_punch");
    resolve_blows(*f.game, i);
    EXPECT_EQ(f.hero().state, HERO_PUNCHED);
    EXPECT_EQ(f.hero().health, 598);
}

}  // namespace
}  // namespace bm
