// The stage backgrounds and their animated decorations.
#include <iterator>
#include <optional>
#include <span>

#include "game/game.h"
#include "game/screens.h"
#include "versus/versus.h"
#include "platform/music.h"

namespace bm {

namespace {

// Sets up a stage's background, music and moving decorations from constant tables, then draws and
// animates them each tick. load_scenery takes the row of STAGES that v.stage selects and fills one
// actor and one sprite set per decoration, using the same index for both. show_scenery reads
// v.stage again to choose the layout and draws the actors that were loaded. The two meet in
// scenery.count, which release_scenery sets back to 0; at 0 nothing is drawn.
struct Decoration {
    SetFiles files;
    std::string_view animation;
    float x;
    float y;
};

// Every decoration is keyed with white.
constexpr std::optional<ColorKey> WHITE = ColorKey{255, 255, 255};

// The temple's and the forest's figures are drawn five times in a row; their x
// is set before each copy is drawn, so it starts at 0.
constexpr Decoration MONK{{"monk_bitmaps.txt", "monk_animation_format.txt", {}, WHITE}, "levitate", 0, 550};
constexpr Decoration DANCER{{"dancer_bitmaps.txt", "dancer_animation_format.txt", {}, WHITE}, "dance", 0, 410};

// The order counts: show_scenery draws entry 0 as the monks' row and entry 1 as the dancers', each
// with its own start and step.
constexpr Decoration TEMPLE[] = {MONK, DANCER};
constexpr Decoration ISLAND[] = {
    {{"waves_bitmaps.txt", "waves_animation_format.txt", {}, WHITE}, "wave", 0, 482},
    {{"babe1_bitmaps.txt", "babe1_animation_format.txt", {}, WHITE}, "legs1", 765, 600},
    {{"babe2_bitmaps.txt", "babe2_animation_format.txt", {}, WHITE}, "legs2", 465, 605},
    {{"babe3_bitmaps.txt", "babe3_animation_format.txt", {}, WHITE}, "legs3", 810, 615},
    {{"volleyball_bitmaps.txt", "volleyball_animation_format.txt", {}, WHITE}, "game", 8, 555},
};
constexpr Decoration FOREST[] = {MONK};
// load_scenery uses a decoration's place in its table as the index of its actor and sprite set
// without a bounds check, so the lengths are held down here.
static_assert(std::size(TEMPLE) <= MAX_DECORATIONS && std::size(ISLAND) <= MAX_DECORATIONS &&
              std::size(FOREST) <= MAX_DECORATIONS);

struct Stage {
    std::string_view background;
    std::span<const Decoration> decorations;
};
// Indexed by StageNumber, so the rows must stay in the order temple, island, forest. STAGE_MUSIC
// is read with the same number.
constexpr Stage STAGES[STAGE_COUNT] = {
    {"art\\angkor.bmp", TEMPLE},
    {"art\\island.bmp", ISLAND},
    {"art\\forest.bmp", FOREST},
};

// One actor drawn in a row of five copies, then animated once.
void draw_row(Game& game, Actor& actor, float start, float step) {
    for (int k = 0; k < 5; ++k) {
        // A start of 75 and a step of 175 put the copies at x 75, 250, 425, 600 and 775.
        actor.x = start + step * static_cast<float>(k);
        show(game, actor);
    }
    // Ticked after the loop, so that all five copies show the same moment of the animation.
    tick_animation(game.sets, actor, now(game));
}

}  // namespace

void load_scenery(Game& game) {
    VersusState& v = game.versus;
    // Comes before the range check, so a stage number outside the table still drops the old
    // decorations and leaves the count at 0.
    release_scenery(game);
    if (v.stage < 0 || v.stage >= STAGE_COUNT) return;  // no such stage: nothing to show
    const Stage& stage = STAGES[v.stage];
    load_bitmap(game, stage.background);
    game.platform->play_music(STAGE_MUSIC[v.stage]);

    StageScenery& scenery = v.scenery;
    const int count = static_cast<int>(stage.decorations.size());
    scenery.count = count;
    for (int i = 0; i < count; ++i) {
        const Decoration& d = stage.decorations[static_cast<std::size_t>(i)];
        Actor& actor = scenery.actors[static_cast<std::size_t>(i)];
        load_actor(game.sets, game.versus_art.scenery_sets[static_cast<std::size_t>(i)], actor, d.files);
        actor.x = d.x;
        actor.y = d.y;
        set_animation(game.sets, actor, d.animation);
    }
}

void show_scenery(Game& game) {
    VersusState& v = game.versus;
    StageScenery& scenery = v.scenery;
    if (scenery.count <= 0) return;
    auto& actors = scenery.actors;
    switch (v.stage) {
        case STAGE_TEMPLE:
            // The count dates from the last load while v.stage is read now; both rows need their
            // actor, so fewer than two draws neither.
            if (scenery.count < 2) return;
            draw_row(game, actors[0], 75, 175);
            draw_row(game, actors[1], 200, 125);
            break;
        case STAGE_ISLAND:
            for (int i = 0; i < scenery.count; ++i) {
                Actor& actor = actors[static_cast<std::size_t>(i)];
                show(game, actor);
                tick_animation(game.sets, actor, now(game));
            }
            break;
        case STAGE_FOREST:
            draw_row(game, actors[0], 75, 175);
            break;
        default:
            break;
    }
}

void release_scenery(Game& game) {
    StageScenery& scenery = game.versus.scenery;
    // Goes over every slot, not just the first count of them, so the result does not depend on
    // what the count says.
    for (std::size_t i = 0; i < scenery.actors.size(); ++i) release_actor(game.versus_art.scenery_sets[i], scenery.actors[i]);
    scenery.count = 0;
}

}  // namespace bm
