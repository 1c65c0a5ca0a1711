// Actors: animation timing, set_animation, motion and its clamp, turning, the
// state history, frame choice and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "sprites/actor.h"

namespace bm {
namespace {

// Runs the actor functions on sprite sets built in memory, so no image files are read. A test
// fills a set, registers it in a SpriteSets table with add_set and makes an actor from the id it
// gets back. The functions then take the table and the actor, and find the set through that id.
// The table hands back the address of the caller's own set, so the set has to outlive the table.
// Time comes in as an argument, which lets a test stand exactly on a delay's limit or on the wrap
// of the tick counter.
struct Anim {
    std::string name;
    std::vector<int> frames;
    int delay;
};

// The animation vectors run in parallel: entry i of each one belongs to animation i. The frame
// numbers in an animation are not checked against frame_count, so timing tests can use frames 10
// to 12 in a set with no frame slots at all.
SpriteSet make_set(const std::vector<Anim>& anims, int frame_count = 0) {
    SpriteSet set;
    set.anim_count = static_cast<int>(anims.size());
    for (const auto& a : anims) {
        set.anim_names.push_back(a.name);
        set.anim_frames.push_back(a.frames);
        // This is the index of the last entry, not the count: {20, 21, 22, 23} gives 3, and an
        // animation without entries gives -1.
        set.anim_last.push_back(static_cast<int>(a.frames.size()) - 1);
        set.anim_delay.push_back(a.delay);
    }
    set.frame_count = frame_count;
    // The slots stay empty; a test that needs pictures puts its own surfaces in them.
    set.frames.resize(static_cast<std::size_t>(frame_count));
    return set;
}

constexpr std::uint32_t T = 100000;  // a tick count well after start-up

TEST(Actor, ConstructedWithStartValues) {
    SpriteSet set;
    SpriteSets sets;
    // The first id is 1, and actor_set must lead back to the very object that was added, not to a
    // copy with the same contents.
    const Actor a = make_actor(add_set(sets, set));
    EXPECT_EQ(a.sprites, 1);
    EXPECT_EQ(actor_set(sets, a), &set);
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(a.frame_tick, 0);
    EXPECT_EQ(a.animate, 1);
    EXPECT_EQ(a.use_gravity, 1);
    EXPECT_EQ(a.gravity, 1.5f);
    EXPECT_EQ(a.health, 1500);
    EXPECT_EQ(a.facing, 0);
    EXPECT_EQ(animation_name(sets, a), "");
}

// The table the actors name their sets through: ids from 1 in the order the
// sets were added, none for a set it does not hold or an id it never gave.
TEST(Actor, SetTableGivesIdsInOrder) {
    SpriteSet first;
    SpriteSet second;
    // The three sets hold the same default contents, so set_id can tell them apart only by
    // address. That is why this one, which was not added, has no id.
    SpriteSet stranger;
    SpriteSets sets;
    EXPECT_EQ(add_set(sets, first), 1);
    EXPECT_EQ(add_set(sets, second), 2);
    EXPECT_EQ(set_id(sets, second), 2);
    EXPECT_EQ(set_id(sets, stranger), NO_SET);
    EXPECT_EQ(find_set(sets, 1), &first);
    EXPECT_EQ(find_set(sets, NO_SET), nullptr);
    EXPECT_EQ(find_set(sets, 3), nullptr);
    EXPECT_EQ(find_set(sets, 0xffff), nullptr);
    // A full table gives out no more ids.
    SpriteSets full;
    // The same set added again gets a new id each time, so one object is enough to fill the table.
    // Ids run from 1 to MAX_SETS - 1, and the next add fails.
    for (int i = 1; i < MAX_SETS; ++i) EXPECT_EQ(add_set(full, first), i);
    EXPECT_EQ(add_set(full, second), NO_SET);
    EXPECT_EQ(set_id(full, second), NO_SET);
}

TEST(Actor, FreshActorAdvancesAtOnce) {
    SpriteSet set = make_set({{"stand", {10, 11, 12}, 150}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    // A new actor's frame_tick is 0, so 100000 ms seem to have passed against a delay of 150. The
    // first tick therefore steps the cursor from 0 to 1, and frame 11 shows before frame 10 has
    // had a turn.
    tick_animation(sets, a, T);
    EXPECT_EQ(a.frame_cursor, 1);
    EXPECT_EQ(a.frame, 11);
    EXPECT_EQ(a.frame_tick, static_cast<int>(T));
}

TEST(Actor, AdvancesOnceWhenTheDelayHasPassed) {
    SpriteSet set = make_set({{"walk", {0, 1, 2, 3}, 100}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    // Starting the delay at T keeps the first call from advancing at once, as it would with a
    // frame_tick of 0. The limit is inclusive: 99 ms are too few and 100 are enough.
    a.frame_tick = static_cast<int>(T);
    tick_animation(sets, a, T + 99);
    EXPECT_EQ(a.frame_cursor, 0);
    tick_animation(sets, a, T + 100);
    EXPECT_EQ(a.frame_cursor, 1);
    // However late the call, one entry only; the next delay counts from now.
    tick_animation(sets, a, T + 1000);
    EXPECT_EQ(a.frame_cursor, 2);
    // The late call at T + 1000 set frame_tick to that tick, so the next entry is due at T + 1100.
    // The missed delays are not caught up.
    tick_animation(sets, a, T + 1099);
    EXPECT_EQ(a.frame_cursor, 2);
    tick_animation(sets, a, T + 1100);
    EXPECT_EQ(a.frame_cursor, 3);
}

TEST(Actor, ElapsedTimeIsAWrappingDifference) {
    SpriteSet set = make_set({{"walk", {0, 1}, 150}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.frame_tick = 150;  // as set_animation leaves it
    // The difference is 0x7FFFFFCE here, the last stretch in which a signed reading would still be
    // positive. The next step goes past it.
    tick_animation(sets, a, 0x80000000u + 100);
    EXPECT_EQ(a.frame_cursor, 1);
    // A machine up for more than 2^31 ms: the animation still advances at once.
    a.frame_tick = 150;
    // 0x90000000 - 150 is above 2^31, so as a signed number it would be negative and the animation
    // would stand still. Read as unsigned it is far more than the delay, and the cursor loops from
    // 1 back to 0.
    tick_animation(sets, a, 0x90000000u);
    EXPECT_EQ(a.frame_cursor, 0);
    EXPECT_EQ(a.frame_tick, static_cast<int>(0x90000000u));
    tick_animation(sets, a, 0x90000000u + 149);
    EXPECT_EQ(a.frame_cursor, 0) << "the delay counts from the advance";
    tick_animation(sets, a, 0x90000000u + 150);
    EXPECT_EQ(a.frame_cursor, 1);
    // Across the 32-bit wrap of the tick counter the difference stays small.
    a.frame_tick = static_cast<int>(0xFFFFFFF0u);
    // 0x100 - 0xFFFFFFF0 wraps to 0x110, which is 272 and so more than the delay of 150.
    tick_animation(sets, a, 0x00000100u);
    EXPECT_EQ(a.frame_tick, 0x100) << "272 ms had passed";
    EXPECT_EQ(a.frame_cursor, 0);
}

TEST(Actor, SetAnimationThenPlaysAndLoops) {
    SpriteSet set = make_set({{"stand", {0}, 100}, {"punch", {20, 21, 22, 23}, 50}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.frame = 7;
    // The frame was set to 7 by hand, a number in neither animation, to show that set_animation
    // resets the cursor and frame_tick but leaves the picture to the next tick.
    set_animation(sets, a, "punch");
    EXPECT_EQ(a.anim, 1);
    EXPECT_EQ(a.frame_cursor, 0);
    EXPECT_EQ(a.frame_tick, 50) << "the delay itself, not a tick count";
    EXPECT_EQ(a.frame, 7) << "the previous frame shows until the next tick";

    std::vector<int> cursors;
    std::vector<int> frames;
    std::uint32_t now = T;
    for (int i = 0; i < 8; ++i) {
        tick_animation(sets, a, now);
        // Asking for the animation already playing must not reset the cursor. If it did, the
        // cursor would read 0 after each pass and the punch would not get beyond its second entry.
        set_animation(sets, a, "punch");  // asked for every tick: plays on undisturbed
        cursors.push_back(a.frame_cursor);
        frames.push_back(a.frame);
        now += 50;
    }
    // The clock moves by exactly one delay per pass, so each tick advances one entry. The first
    // one steps off entry 0 at once, which is why the list begins with 1 and entry 0 first shows
    // on the loop.
    EXPECT_EQ(cursors, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(frames, (std::vector<int>{21, 22, 23, 20, 21, 22, 23, 20}));
}

TEST(Actor, SetAnimationByExactName) {
    // Two animations share the name "walk", so the search order shows: index 1 has to win over
    // index 2.
    SpriteSet set = make_set({{"stand", {0}, 100}, {"walk", {1}, 90}, {"walk", {2}, 80}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.frame_cursor = 0;
    set_animation(sets, a, "Walk");
    EXPECT_EQ(a.anim, 0) << "names compare case-sensitively";
    set_animation(sets, a, "jump");
    EXPECT_EQ(a.anim, 0);
    EXPECT_EQ(a.frame_tick, 0) << "an unknown name changes nothing";
    set_animation(sets, a, "walk");
    EXPECT_EQ(a.anim, 1) << "the first animation of that name";
    EXPECT_EQ(animation_name(sets, a), "walk");
}

TEST(Actor, OneEntryAnimation) {
    SpriteSet set = make_set({{"stand", {0}, 100}, {"hit", {5}, 200}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    set_animation(sets, a, "hit");
    // With a single entry, entry 0 is also the last, so this holds before any tick. The tick at T
    // then loads frame 5 and starts the delay from which animation_done counts its 200 ms.
    EXPECT_EQ(at_last_entry(sets, a), 1);
    tick_animation(sets, a, T);
    EXPECT_EQ(a.frame_cursor, 0);
    EXPECT_EQ(a.frame, 5);
    EXPECT_EQ(animation_done(sets, a, T + 199), 0);
    EXPECT_EQ(animation_done(sets, a, T + 200), 1);
    tick_animation(sets, a, T + 200);
    EXPECT_EQ(a.frame_cursor, 0);
}

TEST(Actor, AnimationDoneOnlyAtTheLastEntry) {
    SpriteSet set = make_set({{"kick", {0, 1, 2}, 100}});
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.frame_tick = static_cast<int>(T);
    // Plenty of time has passed, but the cursor is still on entry 0. Both conditions are needed:
    // the last entry and its full delay.
    EXPECT_EQ(animation_done(sets, a, T + 5000), 0);
    EXPECT_EQ(at_last_entry(sets, a), 0);
    a.frame_cursor = 2;
    EXPECT_EQ(at_last_entry(sets, a), 1);
    EXPECT_EQ(animation_done(sets, a, T + 99), 0);
    EXPECT_EQ(animation_done(sets, a, T + 100), 1);
    // Unsigned difference: a frame_tick "ahead" of now reads as a long time ago.
    EXPECT_EQ(animation_done(sets, a, T - 10), 1);
}

TEST(Actor, SetsWithoutAnimationsDoNothing) {
    SpriteSet empty;
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, empty));
    a.frame = 3;
    // Every call must find that there is no animation 0 and leave the actor as it was; frame 3 and
    // frame_tick 0 are the witnesses.
    tick_animation(sets, a, T);
    set_animation(sets, a, "stand");
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.frame_tick, 0);
    EXPECT_EQ(at_last_entry(sets, a), 0);
    EXPECT_EQ(animation_done(sets, a, T), 0);
    EXPECT_EQ(animation_name(sets, a), "");
    EXPECT_EQ(current_frame(sets, a), nullptr);

    // An animation index the set does not have (a set reloaded smaller).
    SpriteSet one = make_set({{"stand", {4}, 10}});
    a = make_actor(add_set(sets, one));
    // The set has one animation, so index 5 lies past the end of its vectors. The tick must stop
    // before it reads there, and the name comes back empty.
    a.anim = 5;
    tick_animation(sets, a, T);
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(current_animation_name(sets, a), "");

    // An animation whose count was 0: it advances nothing and shows its old frame.
    SpriteSet hollow = make_set({{"none", {}, 10}});
    // The last index of this animation is -1, so cursor 0 does not count as the last entry.
    a = make_actor(add_set(sets, hollow));
    a.frame = 6;
    tick_animation(sets, a, T);
    EXPECT_EQ(a.frame, 6);
    EXPECT_EQ(a.frame_cursor, 0);
    EXPECT_EQ(at_last_entry(sets, a), 0);

    // An actor may have no set at all. Most of these calls have no expectation of their own; the
    // test is that they return without following a null set.
    Actor loose = make_actor(NO_SET);
    tick_animation(sets, loose, T);
    set_animation(sets, loose, "x");
    move(sets, loose, T + 16, T);
    set_facing(sets, loose, 1);
    EXPECT_EQ(current_frame(sets, loose), nullptr);
}

TEST(Actor, MoveWithTheFrameClockAndTheStrictClamp) {
    SpriteSet set;
    // The body runs from x + hits[8] to x + hits[10]. With 20 and 80 the clamp holds x between -20
    // and 944, since 944 + 80 = 1024.
    set.hits[8] = 20;
    set.hits[10] = 80;
    struct Case {
        const char* what;
        float x, dir_x, speed;
        std::uint32_t dt_ms;
        float expected;
    };
    const std::vector<Case> cases = {
        {"plain step", 100.0f, 1.0f, 200.0f, 50, 110.0f},
        {"leftward step", 100.0f, -1.0f, 200.0f, 50, 90.0f},
        {"past the right edge", 940.0f, 1.0f, 400.0f, 100, 944.0f},
        {"past the left edge", -10.0f, -1.0f, 400.0f, 100, -20.0f},
        {"right body edge exactly on 1024 stays", 944.0f, 0.0f, 0.0f, 16, 944.0f},
        {"left body edge exactly on 0 stays", -20.0f, 0.0f, 0.0f, 16, -20.0f},
        {"already beyond, not moving: pulled back", 2000.0f, 0.0f, 0.0f, 16, 944.0f},
    };
    for (const auto& c : cases) {
        SpriteSets sets;
        Actor a = make_actor(add_set(sets, set));
        a.x = c.x;
        a.dir_x = c.dir_x;
        a.speed = c.speed;
        // The step is direction * speed * seconds, taken before the clamp: 100 + 200 * 0.05 = 110,
        // while 940 + 400 * 0.1 = 980 is pulled back to 944.
        move(sets, a, T + c.dt_ms, T);
        EXPECT_FLOAT_EQ(a.x, c.expected) << c.what;
    }

    // Strictness shows with a body wider than the screen: its right edge
    // exactly on 1024 is left alone, so the left test pulls it to 0.
    SpriteSet wide;
    wide.hits[10] = 2000;
    SpriteSets sets;
    Actor w = make_actor(add_set(sets, wide));
    // -976 + 2000 = 1024 puts the right edge on the limit while the left edge is far outside at
    // -976.
    w.x = -976.0f;
    move(sets, w, T, T);
    EXPECT_EQ(w.x, 0.0f);

    // Without hit values both body edges lie on x itself, so x is held between 0 and 1024: 1120
    // becomes 1024, and 1024 - 5000 becomes 0.
    SpriteSet no_hits;
    Actor a = make_actor(add_set(sets, no_hits));
    a.x = 1020.0f;
    a.dir_x = 1.0f;
    a.speed = 1000.0f;
    move(sets, a, T + 100, T);
    EXPECT_EQ(a.x, 1024.0f);
    a.dir_x = -1.0f;
    a.speed = 50000.0f;
    move(sets, a, T + 100, T);
    EXPECT_EQ(a.x, 0.0f);
}

TEST(Actor, MoveVerticallyWithoutClampAcrossTheTickWrap) {
    SpriteSet set;
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.y = 700.0f;
    a.dir_y = 2.5f;
    a.speed = 100.0f;
    // 6 - 0xFFFFFFFC is 10 in unsigned arithmetic, so y moves by 2.5 * 100 * 0.01 = 2.5.
    move(sets, a, 6u, 0xFFFFFFFCu);  // 10 ms across the wrap of the tick counter
    EXPECT_FLOAT_EQ(a.y, 702.5f);
    a.y = -5000.0f;
    move(sets, a, 6u, 0xFFFFFFFCu);
    EXPECT_FLOAT_EQ(a.y, -4997.5f) << "y is not clamped";
}

TEST(Actor, TurningShiftsByTheBodyWidth) {
    SpriteSet set;
    set.hits[8] = 20;
    set.hits[10] = 80;
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.x = 300.0f;
    // The shift is hits[10] - hits[8] = 60. Facing 1 moves x left by that much and turning back
    // returns it, so repeated turns do not make the actor drift.
    set_facing(sets, a, 1);
    EXPECT_EQ(a.x, 240.0f);
    EXPECT_EQ(a.facing, 1);
    set_facing(sets, a, 1);
    EXPECT_EQ(a.x, 240.0f) << "already facing that way";
    set_facing(sets, a, 0);
    EXPECT_EQ(a.x, 300.0f);
    set_facing(sets, a, 2);  // any value but 1 shifts right
    EXPECT_EQ(a.x, 360.0f);
    EXPECT_EQ(a.facing, 2);
}

TEST(Actor, StateHistory) {
    SpriteSet set;
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    // The repeated 1 must not enter the history. If it did, oldest_state would already be 1 after
    // this loop instead of 0.
    for (int s : {1, 1, 2, 3}) set_state(a, s);
    EXPECT_EQ(a.state, 3);
    EXPECT_EQ(a.prev_state, 2);
    EXPECT_EQ(a.older_state, 1);
    EXPECT_EQ(a.oldest_state, 0);
    set_state(a, 4);
    EXPECT_EQ(a.oldest_state, 1);
}

// Sets with real frame surfaces: frame i is filled with colour i + 1.
SpriteSet set_with_frames(int count, int w, int h) {
    // The count makes the empty slots that the loop fills; the one animation is there so that the
    // set is not without any.
    SpriteSet set = make_set({{"stand", {0}, 100}}, count);
    for (int i = 0; i < count; ++i) {
        set.frames[static_cast<std::size_t>(i)] = create_surface(w, h);
        fill_surface(*set.frames[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i + 1));
    }
    set.frame_w = w;
    set.frame_h = h;
    return set;
}

TEST(Actor, FrameChoiceByFacing) {
    SpriteSet set = set_with_frames(6, 2, 2);
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    struct Case {
        int frame;
        std::uint8_t facing;
        int index;  // -1: no frame
    };
    // Facing 1 takes its pictures from the second half of the set: with 6 frames, frame 2 becomes
    // 2 + 3 = 5, and frame 3 would be 6, which does not exist. Facing 0 may use the whole range,
    // so frame 5 is still valid there.
    for (const Case& c : std::vector<Case>{
             {0, 0, 0}, {2, 0, 2}, {0, 1, 3}, {2, 1, 5}, {3, 1, -1}, {5, 0, 5}, {6, 0, -1}, {-1, 0, -1}, {99, 1, -1}}) {
        a.frame = c.frame;
        a.facing = c.facing;
        const Surface* expected = c.index < 0 ? nullptr : set.frames[static_cast<std::size_t>(c.index)].get();
        EXPECT_EQ(current_frame(sets, a), expected) << "frame " << c.frame << " facing " << int{c.facing};
    }
}

TEST(Actor, DrawAtTruncatedPositionWithTheKey) {
    SpriteSet set = make_set({{"stand", {0}, 100}}, 1);
    set.frames[0] = create_surface(3, 1);
    set_pixel(*set.frames[0], 0, 0, rgb(10, 0, 0));
    set_pixel(*set.frames[0], 1, 0, rgb(128, 0, 0));  // the key colour of (0, 0, 128)
    set_pixel(*set.frames[0], 2, 0, rgb(30, 0, 0));
    set.frame_w = 3;
    set.frame_h = 1;
    // The key's components come in the opposite order to those of rgb, so 0, 0, 128 matches the
    // middle pixel, rgb(128, 0, 0).
    set_color_key(set, 0, 0, 128);
    SurfacePtr screen = create_surface(6, 2);

    struct Case {
        float x;
        std::vector<std::uint32_t> row;
    };
    const std::uint32_t bg = rgb(1, 1, 1);
    // The position is cut toward zero, not rounded down: -0.7 draws at 0, and -1.2 at -1, where
    // the first pixel is lost. The huge value and NaN have no int value, so they must draw
    // nothing.
    const std::vector<Case> cases = {
        {2.0f, {bg, bg, rgb(10, 0, 0), bg, rgb(30, 0, 0), bg}},
        {-0.7f, {rgb(10, 0, 0), bg, rgb(30, 0, 0), bg, bg, bg}},
        {-1.2f, {bg, rgb(30, 0, 0), bg, bg, bg, bg}},
        {4.9f, {bg, bg, bg, bg, rgb(10, 0, 0), bg}},
        {1.0e30f, {bg, bg, bg, bg, bg, bg}},
        {std::numeric_limits<float>::quiet_NaN(), {bg, bg, bg, bg, bg, bg}},
    };
    for (const auto& c : cases) {
        fill_surface(*screen, bg);
        SpriteSets sets;
        Actor a = make_actor(add_set(sets, set));
        a.x = c.x;
        draw(sets, a, screen.get());
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 6; ++x) row.push_back(get_pixel(*screen, x, 0));
        EXPECT_EQ(row, c.row) << "x = " << c.x;
        EXPECT_EQ(get_pixel(*screen, 0, 1), bg) << "one row high";
    }

    // A frame past the set's frames draws nothing.
    fill_surface(*screen, bg);
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    // The set has one frame, so index 1 is just past its end; both drawing functions must leave
    // the background alone.
    a.frame = 1;
    draw(sets, a, screen.get());
    draw_in_rect(sets, a, screen.get(), Rect{0, 0, 6, 2});
    for (int x = 0; x < 6; ++x) EXPECT_EQ(get_pixel(*screen, x, 0), bg);

    // draw_in_rect stretches the frame into the rectangle, keyed.
    a.frame = 0;
    draw_in_rect(sets, a, screen.get(), Rect{0, 0, 6, 2});
    // Three pixels stretched over six columns take two columns each, and the single row fills both
    // rows. Column 2 falls on the key pixel and keeps the background.
    EXPECT_EQ(get_pixel(*screen, 0, 1), rgb(10, 0, 0));
    EXPECT_EQ(get_pixel(*screen, 2, 1), bg);
    EXPECT_EQ(get_pixel(*screen, 5, 1), rgb(30, 0, 0));
}

}  // namespace
}  // namespace bm
