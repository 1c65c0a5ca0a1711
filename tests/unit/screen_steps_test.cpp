// Every screen's step changes the state and fills the frame view, and nothing
// else: it draws nothing, shows nothing, plays nothing and loads or frees no
// art, even on the ticks that leave a screen or move to another picture;
// what it leaves due is done by the tick once the frame is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adventure_test_support.h"
#include "versus/versus.h"

namespace bm {
namespace {

using test::Adventure;

struct StepCase {
    const char* what;
    std::function<void(Adventure&)> set_up;
    std::function<int(Adventure&)> step;
    // What the step must have done to the state, and must not yet have done to the art.
    std::function<void(Adventure&)> after;
};

TEST(ScreenSteps, AStepChangesTheStateAndShowsItsFrameButTouchesNoDevice) {
    const StepCase cases[] = {
        {"level loop",
         [](Adventure& f) {
             f.add_enemy('A', 300, 550);
             f.advance(16);
             f.hold(Key::Right);
         },
         [](Adventure& f) { return level_step(*f.game, 1); },
         [](Adventure& f) { EXPECT_GT(f.hero().x, 500.0f); }},
        {"level change",
         [](Adventure& f) {
             f.a().section = SECTION_LEVEL_COMPLETE;
             level_complete(*f.game);  // the countdown starts
             f.advance(3001);
         },
         [](Adventure& f) { return level_step(*f.game, 1); },
         [](Adventure& f) {
             EXPECT_EQ(f.a().level, 2);
             EXPECT_EQ(f.a().level_loaded, 0);
             EXPECT_TRUE(set_loaded(f.game->adventure_art.enemy_set_a));
             release_due_adventure_art(*f.game);
             EXPECT_FALSE(set_loaded(f.game->adventure_art.enemy_set_a));
             EXPECT_FALSE(set_loaded(f.game->adventure_art.pickup_set));
         }},
        {"pause menu left for the title",
         [](Adventure& f) {
             f.a().paused = 1;
             f.hold(Key::Space);
         },
         [](Adventure& f) { return level_step(*f.game, 1); },
         [](Adventure& f) {
             EXPECT_EQ(f.a().hero_chosen, 0);
             EXPECT_TRUE(set_loaded(f.game->adventure_art.enemy_set_b));
             release_due_adventure_art(*f.game);
             EXPECT_FALSE(set_loaded(f.game->adventure_art.enemy_set_b));
         }},
        {"credits roll reaching the forest",
         [](Adventure& f) {
             f.start_level(3);
             f.a().adventure_won = 1;
             f.a().roll_y = 640;
         },
         [](Adventure& f) { return level_step(*f.game, 3); },
         [](Adventure& f) {
             EXPECT_EQ(f.a().roll_stage, 1);
             EXPECT_EQ(f.game->adventure_art.picture_due, "art\\forest.bmp");
         }},
        {"hero select confirmed",
         [](Adventure& f) {
             f.a().hero_chosen = 0;
             f.hold(Key::Space);
         },
         [](Adventure& f) { return hero_select_step(*f.game) ? 1 : 0; },
         [](Adventure& f) {
             EXPECT_EQ(f.a().hero_chosen, 0);  // the hero loads after the notice is shown
             EXPECT_EQ(f.game->player_sprites.frame_w, test::FRAME_W);
         }},
        {"title menu left for the options",
         [](Adventure& f) {
             TitleState& t = f.game->frontend.title;
             t.title_state = 1;
             t.menu_item = 3;
             t.menu_tick = f.tick() - 1000;
             f.hold(Key::Return);
         },
         [](Adventure& f) { return title_step(*f.game); },
         [](Adventure& f) { EXPECT_EQ(f.game->frontend.title.title_state, 0); }},
        {"title menu click",
         [](Adventure& f) {
             TitleState& t = f.game->frontend.title;
             t.title_state = 1;
             t.menu_item = 1;
             t.menu_tick = f.tick() - 1000;
             f.hold(Key::Down);
         },
         [](Adventure& f) { return title_step(*f.game); },
         [](Adventure& f) {
             EXPECT_EQ(f.game->frontend.title.menu_item, 2);
             EXPECT_EQ(f.game->sounds, std::vector<SoundId>{SoundId::Select});
         }},
        {"options to the credits page",
         [](Adventure& f) {
             f.game->frontend.options.options_state = 1;
             f.game->frontend.options.enter_latch = 0;
             f.hold(Key::Return);
         },
         [](Adventure& f) { return options_step(*f.game); },
         [](Adventure& f) { EXPECT_EQ(f.game->frontend.options.options_state, 4); }},
        {"fighter select confirmed",
         [](Adventure& f) { f.hold(Key::Space); },
         [](Adventure& f) { return fighter_select_step(*f.game); },
         [](Adventure& f) {
             // The match is set up after the notice is shown.
             EXPECT_EQ(f.game->player_sprites.frame_w, test::FRAME_W);
         }},
        {"stage select confirmed",
         [](Adventure& f) {
             f.game->versus.stage_select.stage_cursor = 2;
             f.hold(Key::Return);
         },
         [](Adventure& f) {
             int loaded = 1;
             const int next = stage_select_step(*f.game, &loaded);
             EXPECT_EQ(loaded, 0);
             return next;
         },
         [](Adventure& f) { EXPECT_EQ(f.game->versus.stage, 2); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Adventure f;
        c.set_up(f);
        // A picture in the background slot, which no step may free or replace.
        f.game->background_surface = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
        const Surface* picture = f.game->background_surface.get();
        f.plain_screen();
        const SurfacePtr before = copy_surface(f.screen());
        const std::uint64_t clock = f.platform.elapsed_ms();
        f.log.str("");

        c.step(f);

        EXPECT_TRUE(pixels_identical(*before, f.screen()));
        EXPECT_EQ(f.platform.elapsed_ms(), clock);  // no flip
        EXPECT_EQ(f.log.str(), "");                 // no sound, music or pointer
        EXPECT_EQ(f.game->background_surface.get(), picture);
        EXPECT_GT(f.game->view.count, 0);
        c.after(f);
    }
}

}  // namespace
}  // namespace bm
