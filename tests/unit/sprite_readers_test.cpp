// The sprite data readers: lines, numbers, frame lists, animation tables,
// bitmap lists and hits files, and loading a whole set (and its actor) from files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "sprites/actor.h"
#include "sprites/sprite_set.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

// The count must not be negative, since the cast would turn it into an enormous length. Round
// parentheses pick the constructor that takes a count and a character.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// --- lines ---------------------------------------------------------------------

struct LinesCase {
    // The label is printed when a case fails, as the loop over the table would otherwise not tell
    // which one it was.
    const char* what;
    std::string contents;
    std::vector<std::string> lines;
};

// A read stops at a line feed or after 49 characters, whichever comes first. With 48 characters
// the line feed is still reached and consumed. With 49 the read is already full, so the line feed
// left behind comes out as an empty line of its own, unless the file ends there. A 60-character
// line splits into 49 and 11.
TEST(ReadLines, LimitLineEndsAndCarriageReturns) {
    const std::string l48 = repeat('a', 48);
    const std::string l49 = repeat('b', 49);
    const std::string l60 = repeat('c', 60);
    const std::vector<LinesCase> cases = {
        {"empty file", "", {}},
        {"last line without line feed", "one\ntwo", {"one", "two"}},
        {"last line with line feed", "one\ntwo\n", {"one", "two"}},
        {"empty lines count", "\n\nx\n", {"", "", "x"}},
        {"CR before LF is dropped", "one\r\ntwo\r\n", {"one", "two"}},
        {"lone CR stays", "a\rb\n", {"a\rb"}},
        {"48 characters read whole", l48 + "\nx", {l48, "x"}},
        {"49 characters are followed by an empty line", l49 + "\nx", {l49, "", "x"}},
        {"CR does not count toward the limit", l48 + "\r\nx", {l48, "x"}},
        {"49 characters and CRLF", l49 + "\r\nx", {l49, "", "x"}},
        {"long line goes on as the next line", l60 + "\nx", {l60.substr(0, 49), l60.substr(49), "x"}},
        {"49 characters at the end of the file", l49, {l49}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_lines(c.contents), c.lines) << c.what;
}

// --- numbers -------------------------------------------------------------------

TEST(ReadInt, ReadsLikeAtoi) {
    // Leading white space is skipped, one sign is taken, and digits are read up to the first other
    // character, so "- 5" gives 0 because a blank follows the sign. Standard atoi leaves numbers
    // too large for an int undefined; here they stop at INT_MAX or INT_MIN, and the cases pin that
    // down.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"150 ms", 150},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"\t\r\n 5", 5},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(read_int(text), value) << '"' << text << '"';
}

// --- frame lists ---------------------------------------------------------------

TEST(ParseFrameList, OneAndTwoDigitEntries) {
    // An entry takes at most two characters, so "123," splits into 12 and 3 without a comma
    // between them. Commas in a row add no entries, and the last comma is optional. In the case
    // with a blank, ' ' - '0' is 32 - 48 = -16, so the entry becomes 10 - 16 = -6 and is not
    // rejected.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"0,1,2,3,", {0, 1, 2, 3}},
        {"0,1,2,3", {0, 1, 2, 3}},
        {"12,5,34", {12, 5, 34}},
        {"7,10,11,", {7, 10, 11}},
        {"123,", {12, 3}},
        {"1,,2", {1, 2}},
        {"", {}},
        {",,,", {}},
        {"5", {5}},
        {"99,9", {99, 9}},
        // Every character but a comma counts as a digit: a blank is ' ' - '0'.
        {"1 ,2", {10 * 1 + (' ' - '0'), 2}},
    };
    for (const auto& [line, entries] : cases) EXPECT_EQ(parse_frame_list(line), entries) << '"' << line << '"';
}

// --- animation files -------------------------------------------------------------

const char* const EXAMPLE_ANIMATIONS = "2\n*\nstand\n4\n0,1,2,1,\n150\n*\nwalk\n3\n3,4,10\n90\n";

// The first line is the number of animations. Each animation is then a "*" line followed by its
// name, its frame count, its frame list and its delay, and all the tables share one index per
// animation.
TEST(ParseAnimationFile, ReadsTheExampleFile) {
    const AnimationTable t = parse_animation_file(EXAMPLE_ANIMATIONS);
    ASSERT_EQ(t.anim_count, 2);
    EXPECT_EQ(t.anim_names, (std::vector<std::string>{"stand", "walk"}));
    EXPECT_EQ(t.anim_frames, (std::vector<std::vector<int>>{{0, 1, 2, 1}, {3, 4, 10}}));
    // anim_last is the index of the last list entry, not a count: four entries give 3 and three
    // give 2.
    EXPECT_EQ(t.anim_last, (std::vector<int>{3, 2}));
    EXPECT_EQ(t.anim_delay, (std::vector<int>{150, 90}));
}

TEST(ParseAnimationFile, LineEndsDoNotChangeTheTable) {
    std::string crlf;
    // Every line feed becomes a carriage return and line feed, so the same text is read with the
    // other kind of line end.
    for (char c : std::string(EXAMPLE_ANIMATIONS)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string no_final_lf = EXAMPLE_ANIMATIONS;
    // Without its last character the text ends right after "90", so the delay has to be accepted
    // at the end of the file.
    no_final_lf.pop_back();
    const AnimationTable lf = parse_animation_file(EXAMPLE_ANIMATIONS);
    for (const std::string& variant : {crlf, no_final_lf}) {
        const AnimationTable t = parse_animation_file(variant);
        EXPECT_EQ(t.anim_names, lf.anim_names);
        EXPECT_EQ(t.anim_frames, lf.anim_frames);
        EXPECT_EQ(t.anim_last, lf.anim_last);
        EXPECT_EQ(t.anim_delay, lf.anim_delay) << "the last delay line counts without its line feed";
    }
}

TEST(ParseAnimationFile, CommentsAndIgnoredLines) {
    // Capitalised, blank, digit and punctuation lines between animations are
    // ignored; a capitalised name is ignored with it and its lines read as
    // ordinary (ignored) lines, so its slot stays empty.
    const AnimationTable t = parse_animation_file(
        "3\nAnimations of the demo set\n\n*\nstand\n1\n5\n100\n-- next --\n*\nWalk\n2\n1,2\n90\n 42\n*\njump\n2\n7,8\n60\n");
    ASSERT_EQ(t.anim_count, 3);
    // The "*" line itself uses up the slot, whatever follows it. So "jump" lands in slot 2 and
    // does not move down into the slot that "Walk" left empty.
    EXPECT_EQ(t.anim_names, (std::vector<std::string>{"stand", "", "jump"}));
    EXPECT_EQ(t.anim_frames[0], std::vector<int>{5});
    EXPECT_TRUE(t.anim_frames[1].empty());
    EXPECT_EQ(t.anim_last[1], -1);
    EXPECT_EQ(t.anim_frames[2], (std::vector<int>{7, 8}));
    EXPECT_EQ(t.anim_delay[2], 60);
}

TEST(ParseAnimationFile, NameLinesWithoutRoom) {
    // A name before the first "*" is ignored, but its three lines are still
    // taken as its count, list and delay (here three "*" lines, which therefore
    // open no slots).
    AnimationTable t = parse_animation_file("1\norphan\n*\n*\n*\n*\nstand\n1\n4\n50\n");
    // Only the fourth "*" opens a slot. Had the first three opened slots too, "stand" would have
    // come after the single slot and been dropped.
    ASSERT_EQ(t.anim_count, 1);
    EXPECT_EQ(t.anim_names[0], "stand");
    EXPECT_EQ(t.anim_frames[0], std::vector<int>{4});

    // More "*" slots than anim_count: the extra ones are ignored.
    t = parse_animation_file("1\n*\nstand\n1\n4\n50\n*\nwalk\n1\n5\n60\n*\nrun\n1\n6\n70\n");
    // The tables are sized from the first line and do not grow with the file, so "walk" and "run"
    // find no slot and "stand" is not overwritten.
    ASSERT_EQ(t.anim_names.size(), 1u);
    EXPECT_EQ(t.anim_names[0], "stand");
    EXPECT_EQ(t.anim_delay[0], 50);
}

TEST(ParseAnimationFile, CountsAndListsThatDoNotFit) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> frames;
        int last;
    };
    // The count line decides the length of the table, not the list. A count of 5 with "3,4" is
    // filled up with zeros and its last index is 4, while a count of 2 with four entries keeps 3
    // and 4 and its last index is 1. A count of zero or less gives no entries and a last index of
    // -1.
    const std::vector<Case> cases = {
        {"short list leaves zeros", "1\n*\na\n5\n3,4\n10\n", {3, 4, 0, 0, 0}, 4},
        {"long list is cut to its count", "1\n*\na\n2\n3,4,5,6\n10\n", {3, 4}, 1},
        {"zero count", "1\n*\na\n0\n3,4\n10\n", {}, -1},
        {"negative count reads as 0", "1\n*\na\n-5\n3,4\n10\n", {}, -1},
        {"count without digits reads as 0", "1\n*\na\nfour\n3,4\n10\n", {}, -1},
    };
    for (const auto& c : cases) {
        const AnimationTable t = parse_animation_file(c.file);
        ASSERT_EQ(t.anim_frames.size(), 1u) << c.what;
        EXPECT_EQ(t.anim_frames[0], c.frames) << c.what;
        EXPECT_EQ(t.anim_last[0], c.last) << c.what;
    }

    // The count comes straight from the file and sizes a vector, so it is capped at MAX_SEQUENCE
    // before anything is allocated. anim_last has to follow the capped length; with the count from
    // the file it would point far past the end.
    const AnimationTable huge = parse_animation_file("1\n*\na\n2000000000\n1\n10\n");
    ASSERT_EQ(huge.anim_frames.size(), 1u);
    EXPECT_EQ(huge.anim_frames[0].size(), static_cast<std::size_t>(MAX_SEQUENCE));
    EXPECT_EQ(huge.anim_last[0], MAX_SEQUENCE - 1);
}

TEST(ParseAnimationFile, AnimationCountBounds) {
    EXPECT_EQ(parse_animation_file("").anim_count, 0);
    // A negative count must become 0 before it sizes the tables. The animation that follows then
    // has no slot to go into.
    const AnimationTable negative = parse_animation_file("-3\n*\na\n1\n1\n10\n");
    EXPECT_EQ(negative.anim_count, 0);
    EXPECT_TRUE(negative.anim_names.empty());
    // The cap changes only the number of slots. The one animation in the file is still read into
    // slot 0, and the other slots stay unused.
    const AnimationTable huge = parse_animation_file("999999999\n*\na\n1\n1\n10\n");
    EXPECT_EQ(huge.anim_count, MAX_ANIMATIONS);
    EXPECT_EQ(huge.anim_names.size(), static_cast<std::size_t>(MAX_ANIMATIONS));
    EXPECT_EQ(huge.anim_names[0], "a");
}

TEST(ParseAnimationFile, LongNamesAreCut) {
    const AnimationTable t = parse_animation_file("1\n*\nabcdefghijklmnopqrstuvwxyz\n1\n2\n30\n");
    ASSERT_EQ(t.anim_names.size(), 1u);
    // The 19 letters from a to s are kept. The rest of the name is dropped and not passed on as a
    // new line, which is why the delay below still reads 30.
    EXPECT_EQ(t.anim_names[0], "abcdefghijklmnopqrs");
    EXPECT_EQ(t.anim_delay[0], 30);
}

TEST(ParseAnimationFile, LongFrameListSpillsIntoTheDelayLine) {
    // 30 one-digit entries make a 59-character line: the reader takes 49
    // characters (25 entries), and the rest becomes the delay line, which has
    // no leading digits; the real delay line is then an ignored line.
    std::string list;
    // Thirty digits and 29 commas make the 59 characters, with no comma at the end.
    for (int i = 0; i < 30; ++i) list += (i ? "," : "") + std::to_string(i % 10);
    const AnimationTable t = parse_animation_file("1\n*\nlong\n30\n" + list + "\n100\n");
    ASSERT_EQ(t.anim_frames.size(), 1u);
    std::vector<int> expected(30, 0);
    // The digits sit at positions 0, 2, 4 and so on up to 48, so 49 characters hold 25 of them.
    // Entries 25 to 29 keep the zero they were given above, because the count line still says 30.
    for (int i = 0; i < 25; ++i) expected[static_cast<std::size_t>(i)] = i % 10;
    EXPECT_EQ(t.anim_frames[0], expected);
    // The ten characters left over are ",5,6,7,8,9". They begin with a comma, so as a number they
    // read 0, and the 100 on the next line is never taken as the delay.
    EXPECT_EQ(t.anim_delay[0], 0);
}

TEST(ParseAnimationFile, FileEndingInsideAnAnimation) {
    AnimationTable t = parse_animation_file("1\n*\nstand");
    ASSERT_EQ(t.anim_names.size(), 1u);
    EXPECT_EQ(t.anim_names[0], "stand");
    // A name with nothing after it keeps its slot but gets no frames, so a slot can have a name
    // and still have nothing to show.
    EXPECT_TRUE(t.anim_frames[0].empty());
    t = parse_animation_file("1\n*\nstand\n3\n1,2");
    EXPECT_EQ(t.anim_frames[0], (std::vector<int>{1, 2, 0}));
    // The list is the last line here, so the delay was never given and stays 0.
    EXPECT_EQ(t.anim_delay[0], 0);
}

TEST(ParseAnimationFile, WarningsNameWhatWentWrong) {
    LoadWarnings warnings;
    parse_animation_file("2\nearly\n1\n0\n10\n*\nabcdefghijklmnopqrstuvwxyz\n3\n1,2\n50\n*\n*\nextra\n1\n0\n10\n",
                         "demo.txt", &warnings);
    // The file and line must match exactly but only a part of the text, so the wording around that
    // part may change without breaking the test.
    auto has = [&](int line, const std::string& part) {
        for (const auto& w : warnings) {
            if (w.file == "demo.txt" && w.line == line && w.text.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(2, "before the first \"*\""));
    EXPECT_TRUE(has(7, "longer than 19 characters"));
    EXPECT_TRUE(has(9, "lists 2 frames for its count of 3"));
    EXPECT_TRUE(has(13, "beyond anim_count 2"));
    EXPECT_TRUE(has(1, "slot 1 of the 2 holds no animation"));

    warnings.clear();
    parse_animation_file(EXAMPLE_ANIMATIONS, "example.txt", &warnings);
    // The message after the arrows is evaluated only when the expectation fails. At that point the
    // list is not empty, so front() has an element to return.
    EXPECT_TRUE(warnings.empty()) << warnings.front().text;
}

// --- bitmap lists --------------------------------------------------------------

TEST(ParseBitmapList, PathsInOrder) {
    struct Case {
        const char* what;
        std::string file;
        int count;
        std::vector<std::string> paths;
    };
    // After the count, the position of a line is its frame number, and paths always has exactly
    // frame_count entries. An empty line must therefore keep its place: if it were skipped, c.bmp
    // would become frame 1 instead of 2 and animations would show the wrong pictures.
    const std::vector<Case> cases = {
        {"one path a line", "3\na.bmp\nb.bmp\nc.bmp", 3, {"a.bmp", "b.bmp", "c.bmp"}},
        {"trailing empty line", "3\na.bmp\nb.bmp\nc.bmp\n\n", 3, {"a.bmp", "b.bmp", "c.bmp"}},
        {"CRLF", "2\r\na.bmp\r\nb.bmp\r\n", 2, {"a.bmp", "b.bmp"}},
        {"empty line takes its frame number", "3\na.bmp\n\nc.bmp\n", 3, {"a.bmp", "", "c.bmp"}},
        {"fewer paths than frames", "4\na.bmp\n", 4, {"a.bmp", "", "", ""}},
        {"lines beyond the count are ignored", "1\na.bmp\nb.bmp\n", 1, {"a.bmp"}},
        {"negative count", "-2\na.bmp\n", 0, {}},
        {"empty file", "", 0, {}},
    };
    for (const auto& c : cases) {
        const BitmapList list = parse_bitmap_list(c.file);
        EXPECT_EQ(list.frame_count, c.count) << c.what;
        EXPECT_EQ(list.paths, c.paths) << c.what;
    }
    // The cap holds before paths is sized, so a huge count in a small file cannot ask for a huge
    // table.
    const BitmapList huge = parse_bitmap_list("1000000000\na.bmp\n");
    EXPECT_EQ(huge.frame_count, MAX_FRAMES);
    EXPECT_EQ(huge.paths.size(), static_cast<std::size_t>(MAX_FRAMES));
}

// --- hits files ----------------------------------------------------------------

std::array<int, HIT_VALUES> hits_of(std::initializer_list<int> values) {
    // The braces set every value to zero, so whatever the caller leaves out matches what a short
    // hits file should read as.
    std::array<int, HIT_VALUES> hits{};
    std::size_t i = 0;
    // The caller must give no more than HIT_VALUES values, because i counts up without a check.
    for (int v : values) hits[i++] = v;
    return hits;
}

TEST(ParseHits, OneLineAndOneValueALineAgree) {
    std::string one_line;
    std::string per_line;
    std::array<int, HIT_VALUES> expected{};
    for (int i = 0; i < HIT_VALUES; ++i) {
        // The values run from -20 in steps of 7, so they have one to three digits and both signs.
        // As no two are equal, a value read into the wrong place would show.
        expected[static_cast<std::size_t>(i)] = i * 7 - 20;
        one_line += std::to_string(i * 7 - 20) + ",";
        // The line feed stands after the comma, so it belongs to the next token, where it is
        // skipped as leading white space.
        per_line += std::to_string(i * 7 - 20) + ",\n";
    }
    EXPECT_EQ(parse_hits(one_line), expected);
    EXPECT_EQ(parse_hits(per_line), expected);
    one_line.pop_back();
    EXPECT_EQ(parse_hits(one_line), expected) << "the last comma may be left out";
}

TEST(ParseHits, TokenRules) {
    // Both tokens have the value 2 and differ only in length, one just below the limit of 19
    // characters and one right at it.
    const std::string zeros18 = repeat('0', 17) + "2";  // 18 characters
    const std::string zeros19 = repeat('0', 18) + "2";  // 19 characters
    struct Case {
        const char* what;
        std::string file;
        std::array<int, HIT_VALUES> hits;
    };
    // A token ends at a comma or after 19 characters; a line feed does not end it. So "20\n30" is
    // a single token that reads 20, and the 30 is lost. A token of exactly 19 characters is cut
    // off just before its comma. That comma then closes an empty token worth 0, which pushes the 3
    // from index 2 to index 3. A line feed inside a token counts toward the 19, a carriage return
    // before it does not.
    const std::vector<Case> cases = {
        {"empty file", "", hits_of({})},
        {"short file fills zeros", "1,2,3,4,5,6,7,8,9,10,", hits_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"negative values", "-5,3,-0,", hits_of({-5, 3, 0})},
        {"values over several lines", "10,20,30,\n40,", hits_of({10, 20, 30, 40})},
        {"a line break without a comma swallows a value", "10,20\n30,40,", hits_of({10, 20, 40})},
        {"a token without a number reads 0", "5,x,7,", hits_of({5, 0, 7})},
        {"an 18-character token is whole", "1," + zeros18 + ",3,", hits_of({1, 2, 3})},
        {"a 19-character token shifts the rest", "1," + zeros19 + ",3,", hits_of({1, 2, 0, 3})},
        {"the rest of a long token is the next one", "1," + repeat(' ', 19) + "8,9,", hits_of({1, 0, 8, 9})},
        {"CR before LF is not a character of the token", "1,\r\n" + repeat('0', 16) + "9,3,", hits_of({1, 9, 3})},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_hits(c.file), c.hits) << c.what;

    std::string sixty;
    std::array<int, HIT_VALUES> first52{};
    for (int i = 0; i < 60; ++i) {
        sixty += std::to_string(i) + ",";
        // The expected array ends at HIT_VALUES, while the text goes on to 60 values.
        if (i < HIT_VALUES) first52[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(parse_hits(sixty), first52) << "values past 52 are ignored";
}

TEST(ParseHits, Warnings) {
    LoadWarnings warnings;
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += std::to_string(i) + ",";
    parse_hits("10,20\n30," + repeat('0', 19) + ",\n" + sixty, "h.txt", &warnings);
    auto has = [&](int line, const std::string& part) {
        for (const auto& w : warnings) {
            if (w.line == line && w.text.find(part) != std::string::npos) return true;
        }
        return false;
    };
    // The message spells the line feed as a backslash and an n, so a warning that quotes a token
    // stays on one line.
    EXPECT_TRUE(has(1, "hits[1] token \"20\\n30\" reads as 20"));
    EXPECT_TRUE(has(2, "reaches 19 characters"));
    EXPECT_TRUE(has(3, "more than 52 values"));

    warnings.clear();
    parse_hits("1,2,3,\n", "short.txt", &warnings);
    // The line feed after the last comma must neither count as a fourth value nor raise a warning
    // of its own.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("holds 3 values"), std::string::npos) << warnings[0].text;
}

// --- any bytes at all ------------------------------------------------------------

TEST(Readers, ArbitraryBytesKeepTablesConsistent) {
    // The seed is fixed and the C++ standard defines the output of mt19937, so a failing round
    // comes out the same on the next run.
    std::mt19937 rng(20240611);
    const std::string alphabet = "*abz019,-\n\r \tZ";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 3000);
        for (int i = 0; i < length; ++i) {
            // Three characters in four come from the small alphabet, which has the stars,
            // lower-case letters, digits, commas and line ends the readers react to. That gets the
            // random text past the first line, while the remaining quarter can be any byte,
            // including zero.
            text += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        }
        LoadWarnings warnings;
        const AnimationTable t = parse_animation_file(text, "any", &warnings);
        ASSERT_GE(t.anim_count, 0);
        ASSERT_LE(t.anim_count, MAX_ANIMATIONS);
        const auto n = static_cast<std::size_t>(t.anim_count);
        ASSERT_EQ(t.anim_frames.size(), n);
        ASSERT_EQ(t.anim_last.size(), n);
        ASSERT_EQ(t.anim_delay.size(), n);
        ASSERT_EQ(t.anim_names.size(), n);
        for (std::size_t s = 0; s < n; ++s) {
            // This holds for empty slots too, where 0 - 1 = -1. The size is cast to int before the
            // subtraction, since an unsigned 0 - 1 would wrap round to a huge number.
            ASSERT_EQ(static_cast<int>(t.anim_frames[s].size()) - 1, t.anim_last[s]);
            ASSERT_LE(t.anim_names[s].size(), static_cast<std::size_t>(ANIM_NAME_MAX));
        }
        const BitmapList list = parse_bitmap_list(text, "any", &warnings);
        // A negative frame_count would turn into a huge size here, so the comparison rules that
        // out as well.
        ASSERT_EQ(list.paths.size(), static_cast<std::size_t>(list.frame_count));
        ASSERT_LE(list.frame_count, MAX_FRAMES);
        parse_hits(text, "any", &warnings);
        // The three readers were given the same list, so 303 is the limit for all of them together
        // in one round, however long the text was.
        ASSERT_LE(warnings.size(), 303u) << "each reader keeps its warnings bounded";
    }
}

// --- loading from files ----------------------------------------------------------

// Runs a test in a fresh directory of its own, as the game runs in its data directory.
class InTempDir : public ::testing::Test {
protected:
    // The old directory is saved before anything can fail, because TearDown runs even when SetUp
    // stops at the assertion. mkdtemp replaces the six X characters in place, so it needs a buffer
    // it can write to and not a literal.
    void SetUp() override {
        old_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "brassmoth-sprites-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The process has to leave the directory before it is deleted. Otherwise the next test
        // would start in a directory that no longer exists, and asking for the current path would
        // fail.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void write(const std::string& name, const std::string& contents) {
        // A bare file name has an empty parent path, so the current directory takes its place.
        fs::create_directories(fs::path(name).parent_path().empty() ? "." : fs::path(name).parent_path());
        // Binary mode keeps line ends as they were given. The stream is a temporary, so it is
        // closed and its contents are written out by the end of this statement, before a loader
        // opens the file.
        std::ofstream(name, std::ios::binary) << contents;
    }
    static void write_picture(const std::string& name, int w, int h, std::uint32_t color) {
        // The name must include a folder, because its parent path is used as it is.
        fs::create_directories(fs::path(name).parent_path());
        SurfacePtr s = create_surface(w, h);
        fill_surface(*s, color);
        // A failure here leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(write_bmp(*s, name));
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) names.push_back(e.path().string());
        // Directory iteration has no fixed order, so two listings can only be compared once they
        // are sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path old_;
    fs::path dir_;
};

TEST_F(InTempDir, LoadsFramesAndAnimations) {
    write_picture("art/a.bmp", 96, 128, rgb(200, 0, 0));
    write_picture("art/b.bmp", 96, 128, rgb(0, 200, 0));
    write_picture("art/c.bmp", 100, 130, rgb(0, 0, 200));
    // The paths mix backslashes, single slashes and a doubled slash, all of which have to find the
    // file. Frame 1 is an empty line and frame 3 names no file, so both must end up null without
    // moving the frames after them.
    write("demo_bitmaps.txt", "5\nart\\a.bmp\n\nart/b.bmp\nart/missing.bmp\nart//c.bmp\n");
    write("demo_animation.txt", EXAMPLE_ANIMATIONS);

    SpriteSet set;
    // The hit record and the colour key are set before loading to show that they are treated
    // differently: the record survives, while the key goes back to (0, 0, 0). A caller therefore
    // has to set the key after loading.
    set.hits[3] = 77;
    set_color_key(set, 1, 2, 3);
    load_sprite_set(set, "demo_bitmaps.txt", "demo_animation.txt");
    EXPECT_EQ(set.frame_count, 5);
    ASSERT_EQ(set.frames.size(), 5u);
    EXPECT_NE(set.frames[0], nullptr);
    EXPECT_EQ(set.frames[1], nullptr);
    EXPECT_NE(set.frames[2], nullptr);
    EXPECT_EQ(set.frames[3], nullptr);
    ASSERT_NE(set.frames[4], nullptr);
    // The blue pixel shows that frame 4 really holds c.bmp and that the two empty frames did not
    // shift it.
    EXPECT_EQ(get_pixel(*set.frames[4], 0, 0), rgb(0, 0, 200));
    EXPECT_EQ(set.frame_w, 100) << "the size of the last bitmap that loaded";
    EXPECT_EQ(set.frame_h, 130);
    EXPECT_EQ(set.anim_count, 2);
    EXPECT_EQ(set.anim_names, (std::vector<std::string>{"stand", "walk"}));
    EXPECT_EQ(set.hits[3], 77) << "loading leaves the hit record alone";
    EXPECT_EQ(set.color_key.r, 0);
    EXPECT_EQ(set.color_key.g, 0);
    EXPECT_EQ(set.color_key.b, 0);

    // A last bitmap that fails to load leaves the sizes of the one before.
    write("short_bitmaps.txt", "3\nart/c.bmp\nart/a.bmp\nart/missing.bmp\n");
    load_sprite_set(set, "short_bitmaps.txt", "demo_animation.txt");
    // Frame 1, a.bmp, is the last to load, so its 96 by 128 replaces the 100 by 130 of frame 0.
    EXPECT_EQ(set.frame_w, 96);
    EXPECT_EQ(set.frame_h, 128);
    EXPECT_EQ(set.anim_names.size(), 2u) << "loading again replaces the tables";
}

TEST_F(InTempDir, MissingFilesReadAsEmptyAndAreNotCreated) {
    const auto before = listing();
    SpriteSet set;
    // The nines make sure that the zeros found later were written by load_hits and are not just
    // the starting values.
    set.hits.values.fill(9);
    load_sprite_set(set, "none_bitmaps.txt", "none_animation.txt");
    load_hits(set, "None_Hits.txt");
    EXPECT_EQ(set.frame_count, 0);
    EXPECT_EQ(set.anim_count, 0);
    EXPECT_TRUE(set.frames.empty());
    EXPECT_TRUE(set.anim_names.empty());
    EXPECT_EQ(set.hits.values, hits_of({})) << "a missing hits file reads as 52 zeros";
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(fs::exists("none_bitmaps.txt"));
}

TEST_F(InTempDir, HitsLeaveTheRestOfTheSetAlone) {
    write_picture("art/a.bmp", 4, 4, rgb(1, 2, 3));
    write("s_bitmaps.txt", "1\nart/a.bmp\n");
    write("s_animation.txt", EXAMPLE_ANIMATIONS);
    write("S_Hits.txt", "20,10,80,160,\n22,12,78,158,\n");
    SpriteSet set;
    load_sprite_set(set, "s_bitmaps.txt", "s_animation.txt");
    set_color_key(set, 255, 0, 255);
    // The address is kept so that an unchanged pointer proves the frame was neither released nor
    // loaded again.
    const Surface* frame = set.frames[0].get();
    load_hits(set, "S_Hits.txt");
    EXPECT_EQ(set.hits.values, hits_of({20, 10, 80, 160, 22, 12, 78, 158}));
    EXPECT_EQ(set.frames[0].get(), frame);
    EXPECT_EQ(set.anim_names.size(), 2u);
    EXPECT_EQ(set.color_key.r, 255);
    EXPECT_EQ(set.color_key.b, 255);
}

TEST_F(InTempDir, LoaderWarnings) {
    write_picture("art/a.bmp", 4, 4, rgb(1, 2, 3));
    write("w_bitmaps.txt", "4\nart/a.bmp\nart/gone.bmp\nart/a.bmp\nart/a.bmp\n");
    write("w_animation.txt", "3\n*\nstand\n2\n0,1\n100\n*\nwalk\n2\n2,9\n100\n*\nrun\n1\n3\n50\n");
    SpriteSet set;
    LoadWarnings warnings;
    load_sprite_set(set, "w_bitmaps.txt", "w_animation.txt", &warnings);
    std::vector<std::string> texts;
    for (const auto& w : warnings) texts.push_back(w.file + ":" + std::to_string(w.line) + ": " + w.text);
    auto has = [&](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("w_bitmaps.txt:3: frame 1 bitmap \"art/gone.bmp\" did not load")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has("w_animation.txt:10: animation \"walk\" shows frame 9, past frame_count 4"))
        << ::testing::PrintToString(texts);
    // Four frames split over two facings leave 4 / 2 = 2 for each, so only 0 and 1 may appear in a
    // list.
    EXPECT_TRUE(has("w_animation.txt:15: animation \"run\" shows frame 3, outside the 2 frames of each facing"))
        << ::testing::PrintToString(texts);
    // Frame 2 in the list of "walk" is outside the facing's share as well, but that list still
    // gives only the one warning about frame 9.
    EXPECT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
}

TEST_F(InTempDir, DestroyReleasesTablesAndKeepsCounts) {
    write_picture("art/a.bmp", 4, 4, rgb(1, 2, 3));
    write("d_bitmaps.txt", "2\nart/a.bmp\nart/a.bmp\n");
    write("d_animation.txt", EXAMPLE_ANIMATIONS);
    SpriteSet set;
    load_sprite_set(set, "d_bitmaps.txt", "d_animation.txt");
    set_color_key(set, 9, 8, 7);
    destroy_sprite_set(set);
    EXPECT_TRUE(set.frames.empty());
    EXPECT_TRUE(set.anim_frames.empty());
    EXPECT_TRUE(set.anim_names.empty());
    EXPECT_TRUE(set.anim_last.empty());
    EXPECT_TRUE(set.anim_delay.empty());
    // The counts outlive the tables they describe. After a destroy, a loop up to anim_count would
    // run over empty vectors, so set_loaded is the question to ask first.
    EXPECT_EQ(set.frame_count, 2);
    EXPECT_EQ(set.anim_count, 2);
    EXPECT_EQ(set.frame_w, 4);
    EXPECT_EQ(set.color_key.r, 9);
    destroy_sprite_set(set);  // an empty set: nothing happens
    EXPECT_TRUE(set.frames.empty());
}

TEST_F(InTempDir, LoadSetReleasesLoadsKeysAndReadsHitsInOneCall) {
    write_picture("art/a.bmp", 4, 4, rgb(1, 2, 3));
    write_picture("art/big.bmp", 8, 6, rgb(1, 2, 3));
    write("one_bitmaps.txt", "1\nart/a.bmp\n");
    write("two_bitmaps.txt", "2\nart/big.bmp\nart/big.bmp\n");
    write("l_animation.txt", EXAMPLE_ANIMATIONS);
    write("L_Hits.txt", "20,10,80,160,\n");

    SpriteSet set;
    EXPECT_FALSE(set_loaded(set)) << "a new set holds nothing";
    load_sprite_set(set, "two_bitmaps.txt", "l_animation.txt");
    // Filling the record and the key with other values shows that load_set replaces both. The
    // short hits file must also turn the 48 values it does not give back to zero.
    set.hits.values.fill(7);
    set_color_key(set, 9, 9, 9);

    // A set with a hits file and a key: the old frames go, the key and the hits come.
    load_set(set, SetFiles{"one_bitmaps.txt", "l_animation.txt", "L_Hits.txt", ColorKey{255, 0, 255}});
    EXPECT_TRUE(set_loaded(set));
    ASSERT_EQ(set.frames.size(), 1u);
    EXPECT_EQ(set.frame_w, 4);
    EXPECT_EQ(set.anim_names, (std::vector<std::string>{"stand", "walk"}));
    EXPECT_EQ(set.color_key.r, 255);
    EXPECT_EQ(set.color_key.g, 0);
    EXPECT_EQ(set.color_key.b, 255);
    EXPECT_EQ(set.hits.values, hits_of({20, 10, 80, 160}));

    // Without a key the loader's (0, 0, 0) stays; without a hits file the record stays.
    set.hits[51] = 5;
    load_set(set, SetFiles{"two_bitmaps.txt", "l_animation.txt"});
    EXPECT_EQ(set.frames.size(), 2u);
    EXPECT_EQ(set.frame_w, 8);
    EXPECT_EQ(set.color_key.r, 0);
    EXPECT_EQ(set.color_key.b, 0);
    EXPECT_EQ(set.hits[0], 20);
    EXPECT_EQ(set.hits[51], 5);

    destroy_sprite_set(set);
    EXPECT_FALSE(set_loaded(set)) << "a destroyed set holds nothing, though its counts stay";
    // Missing files load nothing: the set does not count as loaded.
    load_set(set, SetFiles{"none_bitmaps.txt", "none_animation.txt"});
    EXPECT_FALSE(set_loaded(set));
    // Frames alone, or animations alone, count.
    load_set(set, SetFiles{"one_bitmaps.txt", "none_animation.txt"});
    EXPECT_TRUE(set_loaded(set));
    // The frame from the call before has to be released here, so the set counts as loaded through
    // its animations alone.
    load_set(set, SetFiles{"none_bitmaps.txt", "l_animation.txt"});
    EXPECT_TRUE(set_loaded(set));
}

TEST_F(InTempDir, LoadActorBuildsTheActorAfreshOnTheLoadedSet) {
    write_picture("art/a.bmp", 4, 4, rgb(1, 2, 3));
    write("one_bitmaps.txt", "1\nart/a.bmp\n");
    write("l_animation.txt", EXAMPLE_ANIMATIONS);
    SpriteSet set;
    Actor actor;
    // The actor is given values other than its defaults, so the checks below can tell a fresh
    // actor from one that was merely attached to the set.
    actor.x = 50;
    actor.facing = FACING_LEFT;
    actor.state = 4;
    SpriteSets sets;
    // The set is registered before the actor is loaded, because the actor refers to its set by
    // this id and not by a pointer.
    const SetId id = add_set(sets, set);
    load_actor(sets, set, actor, SetFiles{"one_bitmaps.txt", "l_animation.txt", {}, ColorKey{0, 0, 128}});
    EXPECT_EQ(actor.sprites, id);
    EXPECT_EQ(actor.x, 0.0f) << "the caller places it afterwards";
    EXPECT_EQ(actor.facing, FACING_RIGHT);
    EXPECT_EQ(actor.state, 0);
    EXPECT_EQ(set.color_key.b, 128);
    EXPECT_TRUE(set_loaded(set));

    // One call undoes both sides: the actor loses its id and the set loses its tables, so no actor
    // is left pointing at an emptied set.
    release_actor(set, actor);
    EXPECT_EQ(actor.sprites, NO_SET);
    EXPECT_FALSE(set_loaded(set));
    release_actor(set, actor);  // twice does nothing more
    EXPECT_FALSE(set_loaded(set));
}

TEST_F(InTempDir, DataFilesAreReadUpToALimit) {
    std::string contents;
    // The flag starts as true so that the false below proves it was written even though the file
    // could not be opened.
    bool cut = true;
    EXPECT_FALSE(read_data_file("absent.txt", contents, &cut));
    EXPECT_FALSE(cut);
    write("big.txt", std::string(MAX_DATA_FILE + 10, '7'));
    ASSERT_TRUE(read_data_file("big.txt", contents, &cut));
    // An oversized file still counts as read: the call returns true with exactly MAX_DATA_FILE
    // bytes, and only the flag tells that the last ten are gone.
    EXPECT_EQ(contents.size(), MAX_DATA_FILE);
    EXPECT_TRUE(cut);
    // On POSIX systems a directory can be opened for reading like a file, so success in opening it
    // is not enough to call it data.
    fs::create_directory("folder");
    EXPECT_FALSE(read_data_file("folder", contents));
}

TEST_F(InTempDir, FramesPastTheSetsMemoryBudgetStayEmpty) {
    write_picture("art/big.bmp", 1024, 768, rgb(1, 2, 3));
    std::string list = "12\n";
    for (int i = 0; i < 12; ++i) list += "art\\big.bmp\n";
    write("big_bitmaps.txt", list);
    write("big_animation.txt", "0\n");
    SpriteSet set;
    load_sprite_set(set, "big_bitmaps.txt", "big_animation.txt");
    // Whole-number division gives how many full pictures the budget holds, so the expectation
    // follows the constant if the budget is changed.
    const std::size_t fit = SPRITE_SET_BUDGET / surface_bytes(1024, 768);
    ASSERT_EQ(set.frames.size(), 12u);
    // The table keeps all 12 places and the ones past the budget are null, so frame numbers stay
    // valid and whoever draws a frame has to expect a null one.
    for (std::size_t i = 0; i < set.frames.size(); ++i) EXPECT_EQ(set.frames[i] != nullptr, i < fit) << "frame " << i;
}

}  // namespace
}  // namespace bm
