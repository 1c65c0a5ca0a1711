// The hit record: boxes by number and by name, a box placed on the screen for a
// facing (mirrored within the frame when facing left), held to the int range
// with extreme hits files, and the overlap test.
#include <gtest/gtest.h>

#include <limits>

#include "sprites/actor.h"
#include "sprites/hit_record.h"

namespace bm {
namespace {

constexpr int BIG = std::numeric_limits<int>::max();
constexpr int SMALL = std::numeric_limits<int>::min();

void set_box(HitRecord& hits, int box, Rect r) {
    const auto at = static_cast<std::size_t>(4 * box);
    hits[at] = r.left;
    hits[at + 1] = r.top;
    hits[at + 2] = r.right;
    hits[at + 3] = r.bottom;
}

bool same(Rect a, Rect b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }

// A 200-wide frame with a body 60..140 and a light punch reaching to 190.
SpriteSet fighter_like_set() {
    SpriteSet set;
    set.frame_w = 200;
    set.frame_h = 180;
    set_box(set.hits, BOX_WALK, Rect{60, 20, 140, 180});
    set_box(set.hits, BOX_LIGHT_PUNCH, Rect{100, 40, 190, 80});
    return set;
}

TEST(HitRecord, BoxNReadsFourValuesFromFourN) {
    HitRecord hits;
    for (std::size_t i = 0; i < HitRecord::size(); ++i) hits[i] = static_cast<int>(i) + 1;
    for (int n = 0; n < HIT_BOX_COUNT; ++n) {
        const Rect b = hits.box(n);
        EXPECT_TRUE(same(b, Rect{4 * n + 1, 4 * n + 2, 4 * n + 3, 4 * n + 4})) << "box " << n;
    }
    // Box 12 is the last: values 48 to 51.
    EXPECT_EQ(hits.box(BOX_UNUSED).bottom, 52);
    // No box outside 0 to 12: an empty one, never a read past the record.
    for (int n : {-1, HIT_BOX_COUNT, 14, BIG, SMALL}) EXPECT_TRUE(same(hits.box(n), Rect{})) << "box " << n;
}

TEST(HitRecord, NamedEdgesAreThoseOfTheWalkingBoxesAndTheFeetLine) {
    HitRecord hits;
    set_box(hits, BOX_WALK, Rect{20, 5, 80, 170});
    set_box(hits, BOX_WALK_LOW, Rect{1, 2, 3, 175});
    EXPECT_EQ(hits.body_left(), 20);
    EXPECT_EQ(hits.body_right(), 80);
    EXPECT_EQ(hits.body_bottom(), 170);
    EXPECT_EQ(hits.body_width(), 60);
    EXPECT_EQ(hits.feet_line(), 175);
}

TEST(HitRecord, PlacedBoxMirrorsWithinTheFrameWhenFacingLeft) {
    const Rect punch{100, 40, 190, 80};
    struct Case {
        const char* what;
        float x, y;
        int frame_w;
        std::uint8_t facing;
        Rect want;
    };
    const Case cases[] = {
        {"facing right: moved by the position", 100.9f, 550.7f, 200, FACING_RIGHT, {200, 590, 290, 630}},
        // Facing left: left = x + frame_w - right, right = x + frame_w - left.
        {"facing left: mirrored, then moved", 100.9f, 550.7f, 200, FACING_LEFT, {110, 590, 200, 630}},
        {"an odd frame width", 0.0f, 0.0f, 201, FACING_LEFT, {11, 40, 101, 80}},
        {"any non-zero facing is left", 0.0f, 0.0f, 200, 2, {10, 40, 100, 80}},
        {"negative positions truncate toward zero", -1.7f, -0.5f, 200, FACING_RIGHT, {99, 40, 189, 80}},
        {"mirrored past the frame's left edge", -50.0f, 0.0f, 150, FACING_LEFT, {-90, 40, 0, 80}},
    };
    for (const Case& c : cases) {
        const Rect r = place_box(punch, c.x, c.y, c.frame_w, c.facing);
        EXPECT_TRUE(same(r, c.want)) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // Mirroring twice about the same frame gives the box back.
    const Rect once = place_box(punch, 0, 0, 200, FACING_LEFT);
    EXPECT_TRUE(same(place_box(once, 0, 0, 200, FACING_LEFT), punch));
    EXPECT_EQ(mirrored_column(200, 190), 10);
    EXPECT_EQ(mirrored_column(0, SMALL), std::int64_t{BIG} + 1) << "in 64 bits";
}

TEST(HitRecord, BoxOnScreenMirrorsWhenFacingLeft) {
    SpriteSet set = fighter_like_set();
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.x = 100.9f;
    a.y = 550.7f;
    a.facing = 0;
    Rect r = box_on_screen(sets, a, 7);  // 100, 40, 190, 80
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right, 290);
    EXPECT_EQ(r.top, 590);
    EXPECT_EQ(r.bottom, 630);
    a.facing = 1;
    r = box_on_screen(sets, a, 7);
    EXPECT_EQ(r.left, 100 + 200 - 190);
    EXPECT_EQ(r.right, 100 + 200 - 100);
    EXPECT_EQ(r.top, 590);
    // Truncation toward zero: -0.7 is column 0.
    a.x = -0.7f;
    a.facing = 0;
    EXPECT_EQ(box_on_screen(sets, a, 2).left, 60);
}

TEST(HitRecord, BoxOnScreenWithoutASetOrABoxIsEmpty) {
    SpriteSet set = fighter_like_set();
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    a.x = 300;
    a.y = 400;
    for (int n : {-1, HIT_BOX_COUNT, BIG}) EXPECT_TRUE(same(box_on_screen(sets, a, n), Rect{})) << "box " << n;
    const Actor loose = make_actor(NO_SET);
    EXPECT_TRUE(same(box_on_screen(sets, loose, BOX_WALK), Rect{}));
}

// A hits file may hold any int (the reader saturates); the sums of positions,
// frame widths and box edges must not overflow.
TEST(HitRecord, ExtremeBoxesGiveFarAwayBoxesNotWrappedOnes) {
    SpriteSet set = fighter_like_set();
    SpriteSets sets;
    Actor a = make_actor(add_set(sets, set));
    set_box(set.hits, 0, Rect{BIG, 0, BIG, 10});
    a.x = 10;
    Rect r = box_on_screen(sets, a, 0);
    EXPECT_EQ(r.left, BIG);
    EXPECT_EQ(r.right, BIG);
    a.facing = 1;  // mirrored: 10 + 200 - BIG
    r = box_on_screen(sets, a, 0);
    EXPECT_EQ(r.left, 210 - BIG);
    set_box(set.hits, 0, Rect{SMALL, 0, SMALL, 10});
    r = box_on_screen(sets, a, 0);  // 10 + 200 - SMALL is above the int range
    EXPECT_EQ(r.left, BIG);

    // Far positions (and not-a-number) stay far and keep their side.
    const Rect far = place_box(Rect{SMALL, SMALL, BIG, BIG}, 3.0e9f, -3.0e9f, 200, FACING_RIGHT);
    EXPECT_EQ(far.right, BIG);
    EXPECT_EQ(far.top, SMALL);
    EXPECT_EQ(place_box(Rect{0, 0, 10, 10}, -3.0e9f, 0, 200, FACING_RIGHT).right, -1000000000 + 10);
    EXPECT_EQ(place_box(Rect{0, 0, 10, 10}, std::numeric_limits<float>::quiet_NaN(), 0, 200, FACING_RIGHT).left,
              -1000000000);
}

TEST(HitRecord, TouchingEdgesOverlap) {
    const Rect p{0, 0, 10, 10};
    EXPECT_EQ(boxes_overlap(p, Rect{10, 10, 20, 20}), 1);
    EXPECT_EQ(boxes_overlap(p, Rect{11, 0, 20, 10}), 0);
    EXPECT_EQ(boxes_overlap(p, Rect{0, 11, 10, 20}), 0);
    EXPECT_EQ(boxes_overlap(p, Rect{-20, -20, -1, 5}), 0);
    EXPECT_EQ(boxes_overlap(p, Rect{-20, -20, 0, 0}), 1);
}

}  // namespace
}  // namespace bm
