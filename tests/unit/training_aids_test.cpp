// The training aids: the hit boxes are the ones the hit tests take, the
// overlays go on the shown frame only and change nothing in the game, the keys
// answer only in training or with debug, the input display counts ticks, and
// a frozen stretch with its 16 ms steps is invisible to the game.
#include <gtest/gtest.h>

#include <sstream>

#include "adventure_test_support.h"
#include "app/shell.h"
#include "app/training_aids.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

constexpr std::uint32_t GREY = rgb(90, 90, 90);

// A training fight as the shell runs it: on the aids' clock, with a back
// buffer that starts grey (the hand-built fighters draw nothing).
struct AidedFight {
    std::ostringstream log;
    HeadlessPlatform platform{log};
    FrozenClock clock{platform};
    std::unique_ptr<Game> game = make_game(clock);
    TrainingAids aids;
    bool with_aids = true;

    explicit AidedFight(bool aided = true) : with_aids(aided) {
        aids.clock = &clock;
        platform.set_frame_ms(16);
        platform.init_display();
        fill_surface(*platform.back_buffer(), GREY);
        test::build_fighter_set(game->player_sprites);
        test::build_fighter_set(game->versus_art.opponent_sprites);
        game->player = make_actor(set_id(game->sets, game->player_sprites));
        game->versus.opponent = make_actor(set_id(game->sets, game->versus_art.opponent_sprites));
        Fight::place(game->sets, game->player, 300, FACING_RIGHT);
        Fight::place(game->sets, game->versus.opponent, 600, FACING_LEFT);
        game->versus.menu_cursor.x = 211;
        game->versus.menu_cursor.y = 115;
        game->versus.fighting = 1;
        game->versus.intro_pending = 0;
        game->versus.training = 1;
        game->screen = SCREEN_FIGHT;
    }

    bool pass() { return with_aids ? run_pass(*game, &aids) : run_pass(*game); }
    void tap(Key key) {
        platform.set_key(key, true);
        pass();
        platform.set_key(key, false);
    }
    const Surface& shown() { return *platform.presented(); }
};

bool same_pixels(const Surface& a, const Surface& b) {
    if (surface_width(&a) != surface_width(&b) || surface_height(&a) != surface_height(&b)) return false;
    for (int y = 0; y < surface_height(&a); ++y) {
        for (int x = 0; x < surface_width(&a); ++x) {
            if (get_pixel(a, x, y) != get_pixel(b, x, y)) return false;
        }
    }
    return true;
}

// What the game itself holds: both fighters, the counters and (unless left
// out) the frame clock.
std::string fight_state(const Game& g, bool with_clock = true) {
    std::ostringstream out;
    for (const Actor* f : {&g.player, &g.versus.opponent}) {
        out << f->x << ',' << f->y << ',' << f->state << ',' << f->anim << ',' << f->frame_cursor << ','
            << f->health << ',' << f->knockback_ticks << ',' << f->dir_x << ';';
    }
    if (with_clock) out << g.current_tick << ',' << g.previous_tick << ',';
    out << g.versus.punched_tick << ',' << g.random.state;
    return out.str();
}

struct BoxCase {
    const char* what;
    int player_state;
    const char* player_anim;
    bool player_last;
    float player_x;
    int opponent_state;
    const char* opponent_anim;
    bool opponent_last;
    float opponent_x;
    int player_box;
    int opponent_box;
    int result;
};

TEST(TrainingAids, VersusBoxesAreTheOnesTheHitTestTakesAndLandAsItSays) {
    const BoxCase cases[] = {
        {"both standing, touching", STATE_STAND, "stand", false, 300, STATE_STAND, "stand", false, 380, BOX_STAND,
         BOX_STAND, NO_HIT},
        {"light punch on its last entry reaches", STATE_LIGHT_PUNCH, "l_punch", true, 300, STATE_STAND, "stand", false,
         400, BOX_LIGHT_PUNCH, BOX_STAND, PLAYER_LANDS},
        {"light punch short of the body", STATE_LIGHT_PUNCH, "l_punch", true, 300, STATE_STAND, "stand", false, 440,
         BOX_LIGHT_PUNCH, BOX_STAND, NO_HIT},
        // A crouch-kicking player makes the CPU's punch low: it reaches.
        {"crouch kick ducks a punch into the low box", STATE_CROUCH_KICK, "crouch_kick", false, 300, STATE_LIGHT_PUNCH,
         "l_punch", true, 330, BOX_CROUCH_KICK, BOX_WALK_LOW, OPPONENT_LANDS},
        // A plain crouch counts as upright: the punch keeps its high box and misses.
        {"plain crouch does not duck", STATE_CROUCH, "crouch", false, 300, STATE_LIGHT_PUNCH, "l_punch", true, 330,
         BOX_CROUCH, BOX_LIGHT_PUNCH, NO_HIT},
        {"punch at a crouching opponent on its last entry", STATE_LIGHT_PUNCH, "l_punch", true, 300, STATE_CROUCH,
         "crouch", true, 380, BOX_WALK_LOW, BOX_CROUCH, PLAYER_LANDS},
        {"jump kick on a punched opponent", STATE_JUMP_KICK, "jump_kick", true, 300, STATE_PUNCHED, "punched", false,
         400, BOX_JUMP_KICK, BOX_WALK, PLAYER_LANDS},
        {"both on their last entries: the player wins", STATE_HEAVY_PUNCH, "h_punch", true, 300, STATE_HIGH_KICK,
         "high_kick", true, 360, BOX_HEAVY_PUNCH, BOX_HIGH_KICK, PLAYER_LANDS},
        // The hit test says a walk lands too; nothing reacts, so nothing flashes.
        {"a walk on its last entry", STATE_WALK_RIGHT, "walk", true, 300, STATE_STAND, "stand", false, 380, BOX_WALK,
         BOX_STAND, PLAYER_LANDS},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fight f;
        (f.*(c.player_last ? &Fight::on_last_frame : &Fight::on_first_frame))(f.player(), c.player_state, c.player_anim);
        (f.*(c.opponent_last ? &Fight::on_last_frame : &Fight::on_first_frame))(f.opponent(), c.opponent_state,
                                                                              c.opponent_anim);
        f.player().x = c.player_x;
        f.opponent().x = c.opponent_x;
        const VersusBoxes b = versus_boxes(*f.game);
        EXPECT_EQ(b.player.hit_box, c.player_box);
        EXPECT_EQ(b.opponent.hit_box, c.opponent_box);
        EXPECT_EQ(hit_test(*f.game), c.result);
        const bool blow = c.player_state != STATE_WALK_RIGHT;
        EXPECT_EQ(b.player.lands, c.result == PLAYER_LANDS && blow);
        EXPECT_EQ(b.opponent.lands, c.result == OPPONENT_LANDS);
        // The drawn boxes overlap exactly when the hit test's do.
        const bool overlap = boxes_overlap(b.player.hit, b.opponent.hit) == 1;
        EXPECT_EQ(overlap && (c.player_last || c.opponent_last), c.result != NO_HIT);
        EXPECT_EQ(b.player.attack, c.player_box >= BOX_HEAVY_PUNCH && c.player_box <= BOX_JUMP_KICK);
    }
}

TEST(TrainingAids, OverlaysShowOnTheShownFrameOnlyAndChangeNothingInTheGame) {
    AidedFight aided;
    AidedFight plain(false);
    // The same passes for both: walk in, punch, stand; the aided one also
    // switches every overlay on, and later off again.
    auto both = [&](Key key, bool down) {
        aided.platform.set_key(key, down);
        plain.platform.set_key(key, down);
    };
    aided.platform.set_key(Key::F1, true);
    aided.platform.set_key(Key::F2, true);
    aided.platform.set_key(Key::F3, true);
    for (int i = 0; i < 40; ++i) {
        both(Key::Right, i < 20);
        both(Key::A, i >= 24 && i < 26);
        if (i == 1) {
            aided.platform.set_key(Key::F1, false);
            aided.platform.set_key(Key::F2, false);
            aided.platform.set_key(Key::F3, false);
        }
        ASSERT_TRUE(aided.pass());
        ASSERT_TRUE(plain.pass());
        ASSERT_EQ(fight_state(*aided.game), fight_state(*plain.game)) << "pass " << i;
        if (i % 8 == 0) {
            ASSERT_TRUE(aided.aids.overlays_drawn);
            // The game's own frame is kept whole beside the overlays.
            EXPECT_TRUE(same_pixels(*aided.aids.saved_frame, plain.shown())) << "pass " << i;
            EXPECT_FALSE(same_pixels(aided.shown(), plain.shown())) << "pass " << i;
        }
    }
    EXPECT_TRUE(aided.aids.boxes && aided.aids.panel && aided.aids.inputs);
    // All off again: the shown frames are the same once more.
    aided.platform.set_key(Key::F1, true);
    aided.platform.set_key(Key::F2, true);
    aided.platform.set_key(Key::F3, true);
    ASSERT_TRUE(aided.pass());
    ASSERT_TRUE(plain.pass());
    EXPECT_FALSE(aided.aids.boxes || aided.aids.panel || aided.aids.inputs);
    EXPECT_FALSE(aided.aids.overlays_drawn);
    EXPECT_TRUE(same_pixels(aided.shown(), plain.shown()));
    EXPECT_EQ(fight_state(*aided.game), fight_state(*plain.game));
}

TEST(TrainingAids, KeysAnswerInTrainingOnlyUnlessStartedWithDebug) {
    struct Case {
        const char* what;
        int screen;
        int training;
        bool debug;
        bool answers;
    };
    const Case cases[] = {
        {"training fight", SCREEN_FIGHT, 1, false, true},
        {"fight against the CPU", SCREEN_FIGHT, 0, false, false},
        {"title menu", SCREEN_TITLE, 1, false, false},
        {"fight against the CPU with debug", SCREEN_FIGHT, 0, true, true},
        {"options with debug", SCREEN_OPTIONS, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AidedFight f;
        f.game->versus.training = c.training;
        f.aids.debug = c.debug;
        f.game->screen = c.screen;
        f.platform.set_key(Key::F1, true);
        f.platform.set_key(Key::F5, true);
        // The aids decide before the tick, on the screen about to run.
        EXPECT_EQ(aids_before_tick(*f.game, f.aids), !c.answers);
        EXPECT_EQ(f.aids.boxes, c.answers);
        EXPECT_EQ(f.clock.frozen(), c.answers);
    }
}

TEST(TrainingAids, BoxOutlinesLieOnTheHitTestsEdgesAndALandingBlowIsWhite) {
    AidedFight f;
    f.tap(Key::F1);
    ASSERT_TRUE(f.aids.boxes);
    // Frozen, so that the frame shows the fighters just as they are put here:
    // the player's light punch on its last entry, reaching the dummy.
    f.tap(Key::F5);
    Fight::on_last_frame_in(f.game->sets, f.game->player, STATE_LIGHT_PUNCH, "l_punch");
    f.game->versus.opponent.x = 400;
    ASSERT_TRUE(f.pass());
    const VersusBoxes b = versus_boxes(*f.game);
    ASSERT_TRUE(b.player.lands);
    const Surface& shown = f.shown();
    const Rect fist = b.player.hit;
    for (auto [x, y] : {std::pair{fist.left, fist.top}, {fist.right, fist.bottom}, {fist.left, fist.bottom}}) {
        EXPECT_EQ(get_pixel(shown, x, y), rgb(255, 255, 255)) << x << "," << y;
    }
    EXPECT_EQ(get_pixel(shown, fist.left - 1, fist.top - 1), GREY);
    // The dummy's body box is outlined in a colour of its own on its edges.
    const Rect body = b.opponent.hit;
    EXPECT_NE(get_pixel(shown, body.right, body.top), GREY);
    EXPECT_NE(get_pixel(shown, body.right, body.top), rgb(255, 255, 255));
    EXPECT_EQ(get_pixel(shown, body.right + 3, body.top), GREY);
    // And the game's frame under it is untouched.
    EXPECT_EQ(get_pixel(*f.aids.saved_frame, fist.left, fist.top), GREY);
}

TEST(TrainingAids, FrozenStretchWithItsStepsIsInvisibleToTheGame) {
    AidedFight aided;
    AidedFight plain(false);
    // The dummy slides left on its own, so every tick shows.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(aided.pass());
        ASSERT_TRUE(plain.pass());
    }
    aided.tap(Key::F6);  // not frozen: an ordinary pass
    ASSERT_TRUE(plain.pass());
    ASSERT_EQ(fight_state(*aided.game), fight_state(*plain.game));

    aided.tap(Key::F5);
    ASSERT_TRUE(aided.clock.frozen());
    const std::string frozen = fight_state(*aided.game, false);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(aided.pass());
    EXPECT_EQ(fight_state(*aided.game, false), frozen) << "nothing moves while frozen";
    EXPECT_EQ(aided.game->current_tick, aided.game->previous_tick) << "no time passes for the game";
    EXPECT_EQ(aided.platform.tick_count() - aided.game->current_tick, 16u * 22) << "the window's clock ran on";

    for (int step = 0; step < 3; ++step) {
        const float x = aided.game->versus.opponent.x;
        aided.tap(Key::F6);
        EXPECT_EQ(aided.game->versus.opponent.x, x) << "the step comes on the next pass";
        EXPECT_EQ(aided.game->current_tick - aided.game->previous_tick, STEP_MS);
        ASSERT_TRUE(aided.pass());
        EXPECT_FLOAT_EQ(aided.game->versus.opponent.x, x - 150 * 0.016f) << "one tick of 16 ms";
        ASSERT_TRUE(plain.pass());
        ASSERT_EQ(fight_state(*aided.game, false), fight_state(*plain.game, false)) << "step " << step;
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(aided.pass());
        ASSERT_EQ(fight_state(*aided.game, false), fight_state(*plain.game, false)) << "after step " << step;
    }

    // Running again: every tick from here is the plain game's, clock and all.
    aided.tap(Key::F5);
    EXPECT_FALSE(aided.clock.frozen());
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(aided.pass());
        ASSERT_TRUE(plain.pass());
        ASSERT_EQ(fight_state(*aided.game), fight_state(*plain.game)) << "pass " << i << " after the thaw";
    }
}

TEST(TrainingAids, InputDisplayCountsTheTicksEachInputWasHeld) {
    AidedFight f;
    auto hold = [&](std::initializer_list<Key> keys, int passes) {
        for (Key k : keys) f.platform.set_key(k, true);
        for (int i = 0; i < passes; ++i) ASSERT_TRUE(f.pass());
        for (Key k : keys) f.platform.set_key(k, false);
    };
    hold({Key::Right}, 4);
    hold({Key::Right, Key::A}, 2);
    hold({}, 3);
    // Frozen passes are not ticks.
    f.tap(Key::F5);
    hold({Key::Q}, 5);
    std::vector<std::string> lines = input_lines(f.aids);
    for (std::string& line : lines) {
        // One blank between the keys and the count, however they are lined up.
        std::string single;
        for (char c : line) {
            if (c != ' ' || single.empty() || single.back() != ' ') single += c;
        }
        line = single;
    }
    const std::vector<std::string> want = {"- 3", "> A 2", "> 4"};
    EXPECT_EQ(lines, want);
}

TEST(TrainingAids, AdventureBlowsFlashWithTheBoxesTheyLandedWith) {
    // The hero's punch: the combat step finds it landing before the hero's own
    // control puts it back to standing in the same tick.
    {
        test::Adventure g;
        const int k = g.add_enemy('B', 600, 550);
        TrainingAids aids;
        aids.debug = true;
        g.game->screen = SCREEN_ADVENTURE;
        g.on_last_entry(g.hero(), HERO_ATTACK, "l_punch");
        const Actor hero_then = g.hero();
        ASSERT_TRUE(aids_before_tick(*g.game, aids));
        resolve_blows(*g.game, k);
        ASSERT_LT(g.enemy(k).hp, 100);
        set_state(g.hero(), HERO_STAND);
        const AdventureBoxes b = adventure_boxes(*g.game, aids);
        EXPECT_TRUE(b.hero.lands);
        EXPECT_EQ(b.hero.hit_box, BOX_STAND);
        ASSERT_EQ(b.enemies.size(), 1u);
        EXPECT_TRUE(b.enemies[0].boxes.lands);
        const Rect fist = place_box(g.game->player_sprites.hits.box(BOX_LIGHT_PUNCH), hero_then.x, hero_then.y,
                                    g.game->player_sprites.frame_w, hero_then.facing);
        bool shown = false;
        for (const Rect& r : b.landed) {
            shown = shown || (r.left == fist.left && r.top == fist.top && r.right == fist.right && r.bottom == fist.bottom);
        }
        EXPECT_TRUE(shown) << "the fist that landed";
    }
    // An enemy's punch on the hero.
    {
        test::Adventure g;
        const int k = g.add_enemy('B', 560, 550);
        TrainingAids aids;
        aids.debug = true;
        g.game->screen = SCREEN_ADVENTURE;
        g.on_last_entry(g.enemy(k).actor, ENEMY_ATTACK, "l_punch");
        ASSERT_TRUE(aids_before_tick(*g.game, aids));
        const int health = g.hero().health;
        resolve_blows(*g.game, k);
        ASSERT_LT(g.hero().health, health);
        const AdventureBoxes b = adventure_boxes(*g.game, aids);
        const Actor& e = g.enemy(k).actor;
        const SpriteSet& e_set = *actor_set(g.sets(), e);
        const Rect fist = place_box(e_set.hits.box(BOX_LIGHT_PUNCH), e.x, e.y, e_set.frame_w, e.facing);
        bool shown = false;
        for (const Rect& r : b.landed) shown = shown || (r.left == fist.left && r.right == fist.right && r.top == fist.top);
        EXPECT_TRUE(shown) << "the enemy's fist";
        EXPECT_FALSE(b.hero.lands);
    }
    // Nothing lands: nothing flashes.
    {
        test::Adventure g;
        g.add_enemy('B', 900, 550);
        TrainingAids aids;
        aids.debug = true;
        g.game->screen = SCREEN_ADVENTURE;
        ASSERT_TRUE(aids_before_tick(*g.game, aids));
        EXPECT_TRUE(adventure_boxes(*g.game, aids).landed.empty());
    }
}

TEST(TrainingAids, PanelNamesTheFightersStatesAndTheCpusPlan) {
    Fight f;
    f.on_last_frame(f.player(), STATE_LIGHT_PUNCH, "l_punch");
    f.opponent().x = 400;
    f.versus().cpu_plan = PLAN_KICK;
    f.versus().cpu_last_command = CMD_HIGH_KICK;
    f.opponent().knockback_ticks = 28;
    f.game->screen = SCREEN_FIGHT;
    const auto blocks = panel_blocks(*f.game);
    ASSERT_EQ(blocks.size(), 2u);
    auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(blocks[0], "state 3 light punch"));
    EXPECT_TRUE(has(blocks[0], "anim l_punch entry 2 of 2"));
    EXPECT_TRUE(has(blocks[0], "box 7 punch  LANDS"));
    EXPECT_TRUE(has(blocks[1], "knockback_ticks 28"));
    EXPECT_TRUE(has(blocks[1], "distance 100 middle"));
    EXPECT_TRUE(has(blocks[1], "plan 16 kick"));
    EXPECT_TRUE(has(blocks[1], "last command 2 high kick"));
}

}  // namespace
}  // namespace bm
