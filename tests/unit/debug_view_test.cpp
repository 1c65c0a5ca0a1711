// The modes' debug views draw only boxes their hit tests took: versus, the boxes
// versus_hit chose for the frame shown, landing exactly when react_to_hits
// reacts to that frame; adventure, the blows a level tick landed, with the boxes
// the hit test placed when they were tested.
#include <gtest/gtest.h>

#include <algorithm>

#include "adventure/adventure.h"
#include "adventure/debug_view.h"
#include "adventure_test_support.h"
#include "versus/debug_view.h"
#include "versus_test_support.h"

namespace bm {
namespace {

constexpr std::uint32_t GREY = rgb(90, 90, 90);
constexpr std::uint32_t WHITE = rgb(255, 255, 255);

bool same(Rect a, Rect b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }
bool inside(Rect r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// Every pixel the view painted white lies in one of `landed`, and each of
// those shows white (its corners may lie under a box drawn after it).
void expect_white_only_in(const Surface& s, const std::vector<Rect>& landed) {
    int stray = 0;
    for (int y = 0; y < surface_height(&s); ++y) {
        for (int x = 0; x < surface_width(&s); ++x) {
            if (get_pixel(s, x, y) != WHITE) continue;
            bool in_one = false;
            for (const Rect& r : landed) in_one = in_one || inside(r, x, y);
            if (!in_one) ++stray;
        }
    }
    EXPECT_EQ(stray, 0) << "white pixels outside every box that landed";
    for (const Rect& r : landed) {
        int white = 0;
        for (int y = std::max(r.top, 0); y <= std::min(r.bottom, surface_height(&s) - 1); ++y) {
            for (int x = std::max(r.left, 0); x <= std::min(r.right, surface_width(&s) - 1); ++x) {
                if (get_pixel(s, x, y) == WHITE) ++white;
            }
        }
        EXPECT_GT(white, (r.right - r.left + 1) * (r.bottom - r.top + 1) / 4) << "a landed box is not shown white";
    }
}

SurfacePtr grey_frame() {
    SurfacePtr s = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
    fill_surface(*s, GREY);
    return s;
}

TEST(DebugView, VersusDrawsTheHitTestsBoxesAndLandsWhenTheFightReacts) {
    struct Case {
        const char* what;
        int player_state;
        const char* player_anim;
        bool player_last;
        int opponent_state;
        const char* opponent_anim;
        bool opponent_last;
        float opponent_x;
        bool player_reacts;    // the opponent is punched or knocked down
        bool opponent_reacts;  // the player is
    };
    const Case cases[] = {
        {"light punch reaching on its last entry", STATE_LIGHT_PUNCH, "l_punch", true, STATE_STAND, "stand", false, 400,
         true, false},
        {"light punch short of the body", STATE_LIGHT_PUNCH, "l_punch", true, STATE_STAND, "stand", false, 440, false,
         false},
        {"crouch kick ducks the CPU's punch into reach", STATE_CROUCH_KICK, "crouch_kick", false, STATE_LIGHT_PUNCH,
         "l_punch", true, 330, false, true},
        {"jump kick on a punched opponent", STATE_JUMP_KICK, "jump_kick", true, STATE_PUNCHED, "punched", false, 400,
         true, false},
        {"a walk that touches on its last entry strikes nothing", STATE_WALK_RIGHT, "walk", true, STATE_STAND, "stand",
         false, 380, false, false},
        {"both stand apart", STATE_STAND, "stand", false, STATE_STAND, "stand", false, 600, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Fight f;
        (c.player_last ? test::Fight::on_last_frame : test::Fight::on_first_frame)(f.player(), c.player_state,
                                                                                 c.player_anim);
        (c.opponent_last ? test::Fight::on_last_frame : test::Fight::on_first_frame)(f.opponent(), c.opponent_state,
                                                                                     c.opponent_anim);
        f.player().x = 300;
        f.opponent().x = c.opponent_x;
        const VersusHit hit = versus_hit(*f.game);
        const VersusBoxes b = versus_boxes(*f.game);
        EXPECT_EQ(b.player.hit_box, hit.player_box);
        EXPECT_EQ(b.opponent.hit_box, hit.opponent_box);
        EXPECT_TRUE(same(b.player.hit, hit.player_rect));
        EXPECT_TRUE(same(b.opponent.hit, hit.opponent_rect));

        SurfacePtr frame = grey_frame();
        draw_versus_boxes(*f.game, *frame);
        std::vector<Rect> landed;
        if (b.player.lands) landed.push_back(hit.player_rect);
        if (b.opponent.lands) landed.push_back(hit.opponent_rect);
        expect_white_only_in(*frame, landed);
        // Each fighter's hit-test box is outlined on its corner.
        EXPECT_NE(get_pixel(*frame, hit.player_rect.left, hit.player_rect.top), GREY);
        EXPECT_NE(get_pixel(*frame, hit.opponent_rect.right, hit.opponent_rect.bottom), GREY);

        // The fight's reaction to this very frame is what the view says lands.
        const int player_before = f.player().state;
        const int opponent_before = f.opponent().state;
        react_to_hits(*f.game);
        EXPECT_EQ(b.player.lands, c.player_reacts);
        EXPECT_EQ(b.opponent.lands, c.opponent_reacts);
        EXPECT_EQ(f.opponent().state != opponent_before, c.player_reacts);
        EXPECT_EQ(f.player().state != player_before, c.opponent_reacts);
    }
}

TEST(DebugView, AdventureShowsTheBlowsATickLandedWithTheBoxesTheyWereTestedWith) {
    struct Case {
        const char* what;
        int hero_state;
        const char* hero_anim;
        int enemy_state;
        const char* enemy_anim;
        float enemy_x;
        bool hero_lands;   // the enemy loses hit points
        bool enemy_lands;  // the hero loses health
    };
    const Case cases[] = {
        {"the hero's punch reaches", HERO_ATTACK, "l_punch", ENEMY_STAND, "stand", 600, true, false},
        {"the enemy's punch reaches", HERO_STAND, "stand", ENEMY_ATTACK, "l_punch", 560, false, true},
        {"the hero's punch falls short", HERO_ATTACK, "l_punch", ENEMY_STAND, "stand", 900, false, false},
        {"nobody attacks", HERO_STAND, "stand", ENEMY_STAND, "stand", 600, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Adventure g;
        g.game->screen = SCREEN_ADVENTURE;
        const int k = g.add_enemy('B', c.enemy_x, 550);
        g.on_last_entry(g.hero(), c.hero_state, c.hero_anim);
        g.on_last_entry(g.enemy(k).actor, c.enemy_state, c.enemy_anim);
        // The enemy's update tests it against the hero first thing, before
        // either moves: the hit test of the tick sees them as they are now.
        const Actor hero_then = g.hero();
        const Enemy enemy_then = g.enemy(k);
        const AdventureHit tested = adventure_hit(*g.game, enemy_then, hero_then);
        const int hp = g.enemy(k).hp;
        const int health = g.hero().health;
        g.advance(16);
        level_tick(*g.game, 1);
        EXPECT_EQ(g.enemy(k).hp < hp, c.hero_lands);
        EXPECT_EQ(g.hero().health < health, c.enemy_lands);

        const AdventureBoxes b = adventure_boxes(*g.game, true);
        if (c.hero_lands || c.enemy_lands) {
            ASSERT_EQ(b.landed.size(), 2u);
            // The enemy's box and the hero's, as the hit test placed them.
            EXPECT_TRUE(same(b.landed[0], tested.a_rect));
            EXPECT_TRUE(same(b.landed[1], tested.b_rect));
        } else {
            EXPECT_TRUE(b.landed.empty());
        }
        EXPECT_EQ(b.hero.lands, c.hero_lands);
        ASSERT_EQ(b.enemies.size(), 1u);
        EXPECT_EQ(b.enemies[0].boxes.lands, c.hero_lands);
        // The boxes of the frame shown are those a test of it would take.
        const AdventureHit now = adventure_hit(*g.game, g.enemy(k), g.hero());
        EXPECT_TRUE(same(b.enemies[0].boxes.hit, now.a_rect));
        EXPECT_TRUE(same(b.hero.hit, now.b_rect));

        SurfacePtr frame = grey_frame();
        draw_adventure_boxes(*g.game, true, *frame);
        std::vector<Rect> white = b.landed;
        if (b.hero.lands) white.push_back(b.hero.hit);
        if (b.enemies[0].boxes.lands) white.push_back(b.enemies[0].boxes.hit);
        expect_white_only_in(*frame, white);
        // A frame without a tick behind it shows no blow.
        EXPECT_TRUE(adventure_boxes(*g.game, false).landed.empty());
    }
}

}  // namespace
}  // namespace bm
