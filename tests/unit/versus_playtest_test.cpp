// Found by playing the fight: a fighter turned left walking off the right edge
// of the screen, what a punch key does in the crouch, and box sums overflowing
// with extreme hits files.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/screens.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::Fight;

// Our fighters' art puts the body at 55..100 of a 200-wide frame, its right edge
// on the frame's middle; mirrored, facing left, it lies at x + 100 .. x + 145.
void body_like_our_fighters(SpriteSet& set) {
    test::set_box(set, 0, 55, 26, 100, 174);
    test::set_box(set, 2, 55, 26, 100, 174);
}

float body_right_on_screen(const SpriteSets& sets, const Actor& a) {
    return a.facing == 0 ? a.x + static_cast<float>(actor_set(sets, a)->hits[10])
                         : a.x + static_cast<float>(actor_set(sets, a)->frame_w - actor_set(sets, a)->hits[8]);
}

TEST(VersusScreenEdge, AFighterFacingLeftCannotWalkOffTheRightEdge) {
    Fight f;
    body_like_our_fighters(f.player_sprites());
    f.versus().training = 1;
    // The dummy stands behind the player, so the player keeps facing left while
    // it walks right, as after passing the opponent.
    f.player().x = 700;
    f.player().facing = 1;
    f.opponent().x = 100;
    f.opponent().facing = 0;
    f.hold(Key::Right);
    for (int i = 0; i < 200; ++i) {
        f.advance(16);
        fight_tick(*f.game);
    }
    ASSERT_EQ(f.player().facing, 1);
    EXPECT_EQ(f.player().state, STATE_WALK_RIGHT);
    // The whole body stays in view, against the edge.
    EXPECT_FLOAT_EQ(body_right_on_screen(f.sets(), f.player()), 1024);
    EXPECT_FLOAT_EQ(f.player().x, 879);
}

TEST(VersusScreenEdge, HoldOnScreenUsesTheMirroredBody) {
    struct Case {
        int body_l, body_r;  // the body in the right-facing frames
        float x;
        std::uint8_t facing;
        float want_x;
    };
    const Case cases[] = {
        {55, 100, 950, 1, 879},   // mirrored body 100..145: pulled back to the right edge
        {55, 100, 879, 1, 879},   // exactly on the edge stays
        {55, 100, -55, 1, -55},   // at the left edge (where move() holds it) it is in view
        {120, 180, -120, 1, -20}, // mirrored body 20..80 would start off the left edge
        {55, 100, 950, 0, 950},   // facing right: move() alone holds the body
        {60, 140, 900, 1, 884},   // a centred body: the same bound as move()'s
    };
    for (const Case& c : cases) {
        Fight f;
        test::set_box(f.player_sprites(), 2, c.body_l, 20, c.body_r, 180);
        f.player().x = c.x;
        f.player().facing = c.facing;
        hold_on_screen(f.sets(), f.player());
        EXPECT_FLOAT_EQ(f.player().x, c.want_x) << c.body_l << ".." << c.body_r << " at " << c.x;
    }
}

// One fight pass for the player alone: control, physics, animation, motion.
void player_pass(Fight& f, int ms = 16) {
    f.advance(ms);
    if (f.player().state < STATE_PUNCHED) player_control(*f.game, f.player());
    apply_jump_physics(*f.game, f.player());
    tick_animation(f.sets(), f.player(), f.tick());
    move(f.sets(), f.player(), f.game->current_tick, f.game->previous_tick);
}

TEST(VersusCrouch, APunchKeyInTheCrouchIsTheStandingPunchAndQTheCrouchKick) {
    // The crouch punch belongs to the CPU: with Down held, A and S still give the
    // standing punches, which the crouch takes over again on the next tick.
    struct Case { Key key; int state; const char* anim; };
    for (Case c : {Case{Key::A, STATE_LIGHT_PUNCH, "l_punch"}, Case{Key::S, STATE_HEAVY_PUNCH, "h_punch"},
                   Case{Key::Q, STATE_CROUCH_KICK, "crouch_kick"}}) {
        Fight f;
        f.hold(Key::Down);
        f.hold(c.key);
        player_pass(f);
        EXPECT_EQ(f.player().state, c.state) << c.anim;
        EXPECT_EQ(current_animation_name(f.sets(), f.player()), c.anim);
        EXPECT_FLOAT_EQ(f.player().y, FLOOR_Y);
    }
}

// A hits file may hold any int (the reader saturates); the sums of positions,
// frame widths and box edges must not overflow. (The boxes themselves:
// hit_record_test.cpp.)
TEST(VersusBadHits, ExtremeStandingBoxesDoNotTurnThePlayer) {
    constexpr int SMALL = std::numeric_limits<int>::min();
    // The facing rule: a standing box starting at SMALL puts the opponent's
    // left-facing right edge far to the right, so the player does not turn.
    Fight g;
    test::set_box(g.opponent_sprites(), 0, SMALL, 0, 100, 180);
    apply_facing_rule(g.sets(), g.player(), g.opponent());
    EXPECT_EQ(g.player().facing, 0);
    EXPECT_FLOAT_EQ(g.player().x, 300);
}

TEST(VersusBadHits, TheCpuMeasuresHugeDistancesWithoutOverflow) {
    Fight f;
    f.player().x = 2147483648.0f;  // where an edge clamp by a huge box can leave a fighter
    f.opponent().x = -2147482880.0f;
    cpu_think(*f.game);
    EXPECT_GT(f.versus().fighter_distance, 300);
    EXPECT_EQ(distance_band(f.versus().fighter_distance), BAND_FAR);
}

}  // namespace
}  // namespace bm
