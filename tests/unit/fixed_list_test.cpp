// The in-place list of the state records: it never grows past its room, and
// what it drops goes back to the start value.
#include <gtest/gtest.h>

#include "game/fixed_list.h"

namespace bm {
namespace {

TEST(FixedList, StopsAtItsRoomAndResetsWhatItDrops) {
    FixedList<int, 3> list;
    list.resize(5);  // more than the room: the room
    EXPECT_EQ(list.size(), 3u);
    list[2] = 7;
    list.push_back(9);  // full: left out
    EXPECT_EQ(list.size(), 3u);
    EXPECT_THROW(list.at(3), std::out_of_range);

    list.resize(2);  // record 2 goes back to 0
    list.resize(3);
    EXPECT_EQ(list[2], 0);
    list.pop_back();
    list.emplace_back(4);
    EXPECT_EQ(list.at(2), 4);
    int sum = 0;
    for (int v : list) sum += v;
    EXPECT_EQ(sum, 4);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.pop_back();  // nothing to take: stays empty
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace bm
