// Match set-up and the stage decorations, loaded from small text files written
// into a scratch working directory (no pictures: frames stay empty).
#include <gtest/gtest.h>

#include "game/screens.h"
#include "scratch_dir.h"
#include "versus_test_support.h"

namespace bm {
namespace {

using test::ScratchDir;

// An animation file with one-entry animations of the given names.
std::string animation_file(std::initializer_list<const char*> names) {
    // The text is the number of animations, then for each one a star line, its name, the entry
    // count 2, the frame list 0,1 and the delay 100. The temple test at the end of the file counts
    // on these numbers: its cursor wraps after two entries and holds each for 100 ms.
    std::string s = std::to_string(names.size()) + "\n";
    for (const char* n : names) s += std::string("*\n") + n + "\n2\n0,1\n100\n";
    return s;
}

// Hits with the walking body (box 2) from left to right; everything else 0.
std::string hits_file(int left, int right) {
    std::string s;
    // A hits file is a flat list of 52 numbers, four per box in the order left, top, right,
    // bottom. Box n therefore starts at entry 4 * n, so box 2 has its left edge at entry 8 and its
    // right edge at entry 10.
    for (int i = 0; i < 52; ++i) s += std::to_string(i == 8 ? left : i == 10 ? right : 0) + ",";
    return s;
}

// Gives each of the three fighters a different left body edge, so that hits[8] of a loaded set
// tells whose files were read: 20 is fighter 0, 30 is fighter 1 and 40 is fighter 2. The tests
// below recognise the drawn opponent by this value.
void write_roster() {
    const char* names[] = {"ming", "kazo", "mw"};
    const char* hits[] = {"Ming_Hits.txt", "Kazo_Hits.txt", "mw_Hits.txt"};
    for (int i = 0; i < 3; ++i) {
        ScratchDir::write(std::string(names[i]) + "_animation_format.txt", animation_file({"walk", "stand"}));
        ScratchDir::write(hits[i], hits_file(20 + 10 * i, 80 + 10 * i));  // body widths 60, 60, 60 at 20/30/40
    }
}

TEST(VersusRoster, OpponentDrawsSplit26To25To24) {
    int count[3] = {0, 0, 0};
    // Every possible draw is tried once, so the counts below are exact shares and not samples.
    for (int r = 0; r < 75; ++r) ++count[opponent_for_draw(r)];
    EXPECT_EQ(count[1], 26);
    EXPECT_EQ(count[0], 25);
    EXPECT_EQ(count[2], 24);
    // Together with the counts these pin the edges of the ranges: 25 is the last draw for fighter
    // 1, 26 and 50 are the ends for fighter 0, and 51 is the first for fighter 2.
    EXPECT_EQ(opponent_for_draw(25), 1);
    EXPECT_EQ(opponent_for_draw(26), 0);
    EXPECT_EQ(opponent_for_draw(50), 0);
    EXPECT_EQ(opponent_for_draw(51), 2);
}

TEST(VersusRoster, RosterRows) {
    EXPECT_EQ(fighter_files(0).hits, "Ming_Hits.txt");
    EXPECT_EQ(fighter_files(1).bitmaps, "kazo_bitmaps.txt");
    // This must stop the test on failure, because the lines below read through both keys.
    ASSERT_TRUE(fighter_files(1).key && fighter_files(2).key);
    EXPECT_EQ(fighter_files(1).key->r, 255);
    EXPECT_EQ(fighter_files(1).key->g, 0);
    EXPECT_EQ(fighter_files(2).animations, "mw_animation_format.txt");
    EXPECT_EQ(fighter_files(2).key->g, 255);
}

// Runs each test with the roster files already in place, since set_up_match reads the fighters'
// animations and hits from disk.
class VersusMatch : public ::testing::Test {
protected:
    // Declared before the fight, so the directory is there before the fight is built and goes away
    // only after it.
    ScratchDir dir;
    test::Fight f;
    void SetUp() override { write_roster(); }
};

TEST_F(VersusMatch, SetUpPlacesFightersBarAndMenu) {
    // Both values are set to the opposite of what is expected afterwards, so the checks on facing
    // and fighting fail if set_up_match leaves them alone.
    f.player().facing = 1;
    f.versus().fighting = 0;
    set_up_match(*f.game, 1);
    const Actor& p = f.player();
    const Actor& o = f.opponent();
    EXPECT_EQ(f.game->player_character, 1);
    EXPECT_EQ(actor_set(f.sets(), p), &f.game->player_sprites);
    // 20 + 10 * 1: the left body edge written for fighter 1.
    EXPECT_EQ(f.game->player_sprites.hits[8], 30);
    EXPECT_EQ(f.game->player_sprites.color_key.r, 255);
    EXPECT_EQ(f.game->player_sprites.color_key.b, 255);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, FLOOR_Y);
    EXPECT_EQ(p.facing, 0);  // built afresh
    EXPECT_FLOAT_EQ(p.speed, 150);
    EXPECT_EQ(p.health, 1500);
    EXPECT_EQ(current_animation_name(f.sets(), p), "stand");
    EXPECT_EQ(actor_set(f.sets(), o), &f.game->versus_art.opponent_sprites);
    EXPECT_EQ(o.facing, 1);
    // The opponent is drawn at random here, but the result does not depend on the draw:
    // write_roster gives each fighter a body 60 wide (80 - 20, 90 - 30, 100 - 40).
    EXPECT_FLOAT_EQ(o.x, 600 - 60);
    EXPECT_FLOAT_EQ(o.y, FLOOR_Y);
    EXPECT_EQ(current_animation_name(f.sets(), o), "stand");
    EXPECT_FLOAT_EQ(f.versus().health_bar.x, 43);
    EXPECT_FLOAT_EQ(f.versus().health_bar.y, 26);
    EXPECT_FLOAT_EQ(f.versus().pause_menu.x, 144);
    EXPECT_FLOAT_EQ(f.versus().pause_menu.y, 80);
    EXPECT_EQ(f.game->versus_art.pause_menu_sprites.color_key.g, 255);
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.x, 211);
    EXPECT_FLOAT_EQ(f.versus().menu_cursor.y, 115);
    EXPECT_EQ(f.versus().fighting, 1);
}

TEST_F(VersusMatch, OpponentComesFromTheFirstDrawOfTheGenerator) {
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        // A second generator with the same seed foretells the draw. This holds only while
        // set_up_match takes the opponent from its first random number; another draw placed before
        // it would shift the sequence and break this test.
        Random copy;
        seed_random(copy, seed);
        const int want = opponent_for_draw(next_random(copy) % 75);
        // Seeded again right before the set-up, so that numbers used up by the previous round do
        // not count.
        game_srand(*f.game, seed);
        set_up_match(*f.game, 0);
        // The roster rows differ in their hit records.
        EXPECT_EQ(f.game->versus_art.opponent_sprites.hits[8], 20 + 10 * want) << "seed " << seed;
    }
}

TEST_F(VersusMatch, MirrorMatchWearsTheSecondColoursOnlyWhenAskedFor) {
    // The second colour sets: the same hits files, another animation list.
    const char* names[] = {"ming_alt", "kazo_alt", "mw_alt"};
    // Three animations instead of the two in the ordinary files, so anim_count shows which colour
    // set was loaded while the hits stay the same.
    for (const char* n : names) {
        ScratchDir::write(std::string(n) + "_animation_format.txt", animation_file({"stand", "walk", "alt"}));
    }
    for (const bool mirror_colours : {false, true}) {
        f.game->options.mirror_colours = mirror_colours;
        int mirrors = 0;
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            Random copy;
            seed_random(copy, seed);
            const int opponent = opponent_for_draw(next_random(copy) % 75);
            game_srand(*f.game, seed);
            set_up_match(*f.game, 1);
            // The player is fighter 1 throughout, so a draw of 1 is the mirror match.
            const bool mirror = opponent == 1;
            mirrors += mirror ? 1 : 0;
            const bool second_colours = f.game->versus_art.opponent_sprites.anim_count == 3;
            EXPECT_EQ(second_colours, mirror_colours && mirror) << "seed " << seed;
            EXPECT_EQ(f.game->versus_art.opponent_sprites.hits[8], 20 + 10 * opponent) << "same hits, seed " << seed;
            EXPECT_EQ(f.game->player_sprites.anim_count, 2) << "the player keeps its own colours";
        }
        // Guards against an empty proof: without at least one mirror among the 39 seeds, the
        // second colours would not have been tested.
        EXPECT_GT(mirrors, 0);
    }
}

// ---- Stage scenery ------------------------------------------------------------

void write_scenery_files() {
    // Each decoration file holds the same seven names, so whichever animation a decoration asks
    // for is found in its own file.
    for (const char* n : {"monk", "dancer", "waves", "babe1", "babe2", "babe3", "volleyball"}) {
        ScratchDir::write(std::string(n) + "_animation_format.txt",
                          animation_file({"levitate", "dance", "wave", "legs1", "legs2", "legs3", "game"}));
    }
}

// A frame in the set, so that it counts as loaded without any file.
void give_frame(SpriteSet& set) {
    set.frames.push_back(create_surface(2, 2));
    // The count is kept beside the vector and has to be brought in line by hand after each push.
    set.frame_count = static_cast<int>(set.frames.size());
}

TEST_F(VersusMatch, ReleaseVersusLeavesOnlyThePlayersPairAndTheScenery) {
    write_scenery_files();
    set_up_match(*f.game, 1);
    f.versus().stage = 0;
    load_scenery(*f.game);
    VersusState& v = f.versus();
    VersusArt& art = f.game->versus_art;
    FighterSelectState& fs = v.fighter_select;
    StageSelectState& ss = v.stage_select;
    FighterSelectArt& fsa = art.fighter_select;
    StageSelectArt& ssa = art.stage_select;
    // The sets that release_versus has to empty. The match set-up above does not fill those of the
    // select screens and banners, so each set gets a frame first; otherwise the check after the
    // release could pass on a set that was empty all along.
    SpriteSet* released[] = {&art.opponent_sprites,   &art.health_bar_sprites,   &art.pause_menu_sprites,
                             &art.menu_cursor_sprites, &art.intro_banner_sprites, &art.win_banner_sprites,
                             &art.lose_banner_sprites, &fsa.flame_sprites,       &fsa.first_face_sprites,
                             &fsa.second_face_sprites, &fsa.third_face_sprites, &fsa.portrait_sprites,
                             &ssa.temple_sprites,     &ssa.island_sprites,      &ssa.forest_sprites};
    for (SpriteSet* set : released) give_frame(*set);
    // These two actors are tied to their sets by id, so the test can see that the release also
    // detaches the actors and does not leave them pointing at emptied sets.
    fs.flame = make_actor(set_id(f.sets(), fsa.flame_sprites));
    ss.forest = make_actor(set_id(f.sets(), ssa.forest_sprites));
    // The loaded flags are raised by hand, since no select screen or banner was opened here; they
    // have to drop with the art.
    fs.fighter_select_loaded = 1;
    f.game->stage_select_loaded = 1;
    v.intro_banner_loaded = 1;
    v.result_banners_loaded = 1;

    release_versus(*f.game);
    for (std::size_t i = 0; i < std::size(released); ++i) EXPECT_FALSE(set_loaded(*released[i])) << "set " << i;
    for (const Actor* a : {&v.opponent, &v.health_bar, &v.pause_menu, &v.menu_cursor, &fs.flame, &ss.forest}) {
        EXPECT_EQ(a->sprites, NO_SET);
    }
    EXPECT_EQ(fs.fighter_select_loaded, 0);
    EXPECT_EQ(f.game->stage_select_loaded, 0);
    EXPECT_EQ(v.intro_banner_loaded, 0);
    EXPECT_EQ(v.result_banners_loaded, 0);
    // Both modes share the player's pair; the decorations have a release of their own.
    EXPECT_TRUE(set_loaded(f.game->player_sprites));
    EXPECT_EQ(actor_set(f.sets(), f.player()), &f.game->player_sprites);
    // Stage 0 has two decorations, and both must outlive the release of the fight.
    EXPECT_EQ(v.scenery.count, 2);
    EXPECT_TRUE(set_loaded(art.scenery_sets[0]));
    release_versus(*f.game);  // twice in a row does nothing
    EXPECT_TRUE(set_loaded(f.game->player_sprites));
}

TEST_F(VersusMatch, EachStageHasItsDecorations) {
    write_scenery_files();
    // The order matters: stage 2 with its single decoration comes right after stage 1 with five,
    // so anything left over in places 1 to 4 is caught.
    const struct {
        int stage;
        int count;
        float first_y;
        const char* first_animation;
    } cases[] = {{0, 2, 550, "levitate"}, {1, 5, 482, "wave"}, {2, 1, 550, "levitate"}};
    for (const auto& c : cases) {
        f.versus().stage = c.stage;
        load_scenery(*f.game);
        StageScenery& s = f.versus().scenery;
        // A wrong count ends the test here, before the loop below relies on it.
        ASSERT_EQ(s.count, c.count) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(s.actors[0].y, c.first_y);
        EXPECT_EQ(current_animation_name(f.sets(), s.actors[0]), c.first_animation);
        for (int i = 0; i < MAX_DECORATIONS; ++i) {
            const Actor& actor = s.actors[static_cast<std::size_t>(i)];
            const SpriteSet& set = f.game->versus_art.scenery_sets[static_cast<std::size_t>(i)];
            if (i < s.count) {
                // Compared by address: decoration i must draw from set i and not merely from one
                // with equal contents.
                EXPECT_EQ(actor_set(f.sets(), actor), &set);
                EXPECT_EQ(set.color_key.r, 255);
            } else {
                // Only the stage's own decorations are built, also after a stage with more.
                EXPECT_EQ(actor_set(f.sets(), actor), nullptr) << "stage " << c.stage << " decoration " << i;
                EXPECT_FALSE(set_loaded(set)) << "stage " << c.stage << " decoration " << i;
            }
        }
    }
    // The island's figures stand where they belong.
    f.versus().stage = 1;
    load_scenery(*f.game);
    const auto& a = f.versus().scenery.actors;
    EXPECT_FLOAT_EQ(a[1].x, 765);
    EXPECT_EQ(current_animation_name(f.sets(), a[2]), "legs2");
    EXPECT_FLOAT_EQ(a[3].y, 615);
    EXPECT_FLOAT_EQ(a[4].x, 8);

    release_scenery(*f.game);
    EXPECT_EQ(f.versus().scenery.count, 0);
    for (int i = 0; i < MAX_DECORATIONS; ++i) {
        EXPECT_EQ(actor_set(f.sets(), f.versus().scenery.actors[static_cast<std::size_t>(i)]), nullptr) << i;
        EXPECT_FALSE(set_loaded(f.game->versus_art.scenery_sets[static_cast<std::size_t>(i)])) << i;
    }
    release_scenery(*f.game);  // twice in a row does nothing
    EXPECT_EQ(f.versus().scenery.count, 0);

    f.versus().stage = 7;  // no such stage: nothing loads
    load_scenery(*f.game);
    EXPECT_EQ(f.versus().scenery.count, 0);
    // Nothing is checked after this call; drawing a stage without decorations just has to return.
    show_scenery(*f.game);
}

TEST_F(VersusMatch, TempleFiguresAdvanceOncePerTick) {
    write_scenery_files();
    f.versus().stage = 0;
    load_scenery(*f.game);
    Actor& monk = f.versus().scenery.actors[0];
    Actor& dancer = f.versus().scenery.actors[1];
    EXPECT_FLOAT_EQ(monk.x, 0);  // until the first draw
    // Each tick moves the one monk through all five places and animates it once.
    for (int tick = 0; tick < 6; ++tick) {
        const int before = monk.frame_cursor;
        show_scenery(*f.game);
        // The actor keeps the last place it was drawn at, the fifth: 75 + 175 * 4 = 775, and for
        // the dancer 200 + 125 * 4 = 700.
        EXPECT_FLOAT_EQ(monk.x, 75 + 175 * 4);
        EXPECT_FLOAT_EQ(dancer.x, 200 + 125 * 4);
        // The first show steps the cursor to 1. The other five come 16 ms apart, the last one 80
        // ms after the first, which is still short of the 100 ms delay.
        EXPECT_EQ(monk.frame_cursor, tick == 0 ? 1 : before);  // 100 ms not yet over
        f.advance(16);
    }
    f.advance(100);
    const int before = monk.frame_cursor;
    show_scenery(*f.game);
    // By now 196 ms have passed since the last step, yet one show moves the cursor by one entry
    // only: from 1 it wraps to 0.
    EXPECT_EQ(monk.frame_cursor, (before + 1) % 2);
}

}  // namespace
}  // namespace bm
