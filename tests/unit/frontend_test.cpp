// The front end driven through the main loop on the headless platform: title
// menu outline, credits hover areas, and which credit lines light up.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "app/shell.h"
#include "game/credits.h"
#include "platform/headless_platform.h"

namespace bm {
namespace {

constexpr std::uint32_t BLUE = rgb(98, 98, 255);
constexpr std::uint32_t GREEN = rgb(54, 255, 32);
constexpr std::uint32_t WHITE = rgb(255, 255, 255);
constexpr std::uint32_t GREY = rgb(90, 90, 90);

// ---- Hover areas -----------------------------------------------------------

struct HoverCase {
    int x;
    int y;
    const char* groups;
};

TEST(CreditsHover, AreaBoundsAreInclusive) {
    const HoverCase cases[] = {
        {0, 0, "-"},
        {400, 700, "A"},    {335, 625, "A"},  {334, 625, "-"}, {417, 766, "A"}, {418, 766, "-"},
        {351, 569, "A"},    {387, 627, "A"},  {350, 569, "-"},  {351, 568, "-"},  {388, 624, "-"},
        {520, 500, "B"},    {511, 484, "B"},  {538, 523, "B"},  {510, 484, "-"},  {538, 524, "-"},
        {84, 618, "C"},     {175, 766, "C"},  {83, 700, "-"},   {176, 700, "-"},
        {124, 555, "C"},    {160, 612, "C"},  {124, 554, "-"},  {161, 612, "-"},  {140, 615, "-"},
        {665, 636, "D"},    {775, 763, "D"},  {689, 573, "D"},  {726, 635, "D"},  {688, 600, "-"},
        {727, 600, "-"},    {700, 572, "-"},  {776, 700, "-"},  {664, 700, "-"},
        {665, 764, "E"},    {775, 766, "E"},  {776, 766, "-"},  {664, 766, "-"},
        {154, 14, "F"},     {299, 110, "F"},  {153, 50, "-"},   {200, 13, "-"},   {300, 50, "-"},  {200, 111, "-"},
        {899, 533, "G"},    {920, 553, "G"},  {898, 540, "-"},  {921, 540, "-"},  {910, 532, "-"}, {910, 554, "-"},
    };
    for (const HoverCase& c : cases) {
        EXPECT_EQ(group_letters(credits_hover_groups(c.x, c.y)), c.groups) << "at " << c.x << ", " << c.y;
    }
}

TEST(CreditsHover, EveryAreaLightsAtLeastOneLineOfItsGroup) {
    for (const HoverArea& area : hover_areas()) {
        EXPECT_LE(area.left, area.right);
        EXPECT_LE(area.top, area.bottom);
        EXPECT_LE(area.bottom, MOUSE_Y_MAX);
        // The corners of each rectangle hit its group.
        EXPECT_TRUE(credits_hover_groups(area.left, area.top).test(static_cast<std::size_t>(area.group)));
        EXPECT_TRUE(credits_hover_groups(area.right, area.bottom).test(static_cast<std::size_t>(area.group)));
        bool has_line = false;
        for (const CreditLine& line : credit_lines()) has_line = has_line || line.group == area.group;
        EXPECT_TRUE(has_line) << "group " << area.group;
    }
}

TEST(CreditsList, StandsAsTheListAtTopHundredSays) {
    const auto lines = credit_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "Kestrava");
    EXPECT_EQ(100 + lines.front().offset, 60);
    EXPECT_EQ(lines.back().text, "Presented by Tallowmere, 2004");
    EXPECT_EQ(100 + lines.back().offset, 685);
    // Drawn top to bottom.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1].offset, lines[i].offset);
}

// ---- The front end through the main loop ------------------------------------

class FrontEnd : public ::testing::Test {
protected:
    std::ostringstream log;
    HeadlessPlatform platform{log};
    std::unique_ptr<Game> game = make_game(platform);

    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run_pass(*game));
    }
    // Runs passes until the condition holds; fails the test after `limit` passes.
    void run_until(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) ASSERT_TRUE(run_pass(*game));
        ASSERT_TRUE(done());
    }
    void hold(Key key) { platform.set_key(key, true); }
    void release(Key key) { platform.set_key(key, false); }

    // Through both splash screens to the title menu, Enter released.
    void to_title() {
        hold(Key::Return);
        run_until([&] { return game->frontend.title.title_state == 1; });
        release(Key::Return);
        frames(1);
    }
    // One step of the title selection with the key held until the step is taken.
    void title_step(Key key) {
        const int before = game->frontend.title.menu_item;
        hold(key);
        run_until([&] { return game->frontend.title.menu_item != before; });
        release(key);
        frames(1);
    }
    // A key pressed for one pass and released for one pass.
    void tap(Key key) {
        hold(key);
        frames(1);
        release(key);
        frames(1);
    }
    void to_options() {
        to_title();
        for (int i = 0; i < 3; ++i) title_step(Key::Down);
        hold(Key::Return);
        run_until([&] { return game->screen == SCREEN_OPTIONS; });
        release(Key::Return);
        frames(1);
    }
    // A plain picture in the background slot, so that a screenshot shows only
    // what the code draws over it.
    void plain_background() {
        game->background_surface = create_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
        fill_surface(*game->background_surface, GREY);
    }
    const Surface& shown() {
        const Surface* s = platform.presented();
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

// Whether every pixel of the one-pixel outline of the rectangle has the colour.
bool outlined(const Surface& s, Rect r, std::uint32_t colour) {
    for (int x = r.left; x < r.right; ++x) {
        if (get_pixel(s, x, r.top) != colour || get_pixel(s, x, r.bottom - 1) != colour) return false;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if (get_pixel(s, r.left, y) != colour || get_pixel(s, r.right - 1, y) != colour) return false;
    }
    return true;
}

TEST_F(FrontEnd, TitleOutlineFollowsTheSelection) {
    to_title();
    plain_background();
    frames(1);
    const Rect rows[] = {
        {398, 312, 566, 358}, {398, 397, 566, 443}, {398, 482, 566, 528}, {398, 567, 566, 613}, {398, 652, 566, 698},
    };
    const int walk[] = {0, 1, 2, 3, 4, 0};  // down four rows, then the wrap back to the top
    for (int step = 0; step < 6; ++step) {
        if (step > 0) title_step(Key::Down);
        ASSERT_EQ(game->frontend.title.menu_item, walk[step]);
        const Surface& s = shown();
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(outlined(s, rows[row], BLUE), row == walk[step]) << "step " << step << " row " << row;
        }
        // An outline, not a filled box: the inside keeps the picture.
        const Rect& r = rows[walk[step]];
        EXPECT_EQ(get_pixel(s, r.left + 1, r.top + 1), GREY);
        EXPECT_EQ(get_pixel(s, r.left - 1, r.top), GREY);
        EXPECT_EQ(get_pixel(s, r.right, r.bottom - 1), GREY);
        EXPECT_EQ(game->frontend.title.title_girls.y, static_cast<float>(r.top - 2));
    }
}

// How a text box on the screen looks: normal (black on white), highlighted
// (green on black), or neither.
enum class Look { Normal, Highlighted, Other };

Look text_look(const Surface& s, const TextCache* cache, int x, int y, std::string_view text) {
    const int w = text_width(cache, text);
    const int h = text_height(cache);
    int white = 0, green = 0;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            const std::uint32_t p = get_pixel(s, px, py);
            white += p == WHITE;
            green += p == GREEN;
        }
    }
    if (white > 0 && green == 0) return Look::Normal;
    if (green > 0 && white == 0) return Look::Highlighted;
    return Look::Other;
}

// Indices into credit_lines() of the lines drawn black on white.
std::vector<std::size_t> normal_lines(const Surface& s, const TextCache* cache, int top_y) {
    std::vector<std::size_t> found;
    const auto lines = credit_lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Look look = text_look(s, cache, lines[i].x, top_y + lines[i].offset, lines[i].text);
        EXPECT_NE(look, Look::Other) << lines[i].text;
        if (look == Look::Normal) found.push_back(i);
    }
    return found;
}

TEST_F(FrontEnd, LoadingNoticeIsShownBeforeTheTitleLoads) {
    hold(Key::Return);
    run_until([&] { return game->frontend.title.menu_item == -2; });
    release(Key::Return);
    plain_background();
    // The next tick shows the notice over the second splash with a flip of its
    // own, then loads the title. Nothing here draws over (500, 500) afterwards,
    // and the title picture is missing in the test's working directory, so the
    // notice stays in the back buffer.
    ASSERT_EQ(load_bmp("art\\title.bmp"), nullptr);
    const std::uint64_t before = platform.elapsed_ms();
    frames(1);
    EXPECT_EQ(platform.elapsed_ms() - before, 32u);  // two flips in that pass
    EXPECT_EQ(game->frontend.title.title_state, 1);
    EXPECT_EQ(game->frontend.title.menu_item, 0);
    EXPECT_EQ(text_look(shown(), platform.text(), 500, 500, "Loading"), Look::Normal);
    EXPECT_EQ(get_pixel(shown(), 499, 500), GREY);
}

TEST_F(FrontEnd, OptionsMenuMarksTheSelectedItem) {
    to_options();
    plain_background();
    frames(1);
    const TextCache* cache = platform.text();
    ASSERT_NE(cache, nullptr);
    const char* items[] = {"Controls", "Credits", "Done"};
    const int ys[] = {200, 400, 600};
    for (int selected = 0; selected < 3; ++selected) {
        if (selected > 0) tap(Key::Down);
        ASSERT_EQ(game->frontend.options.options_state, selected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(text_look(shown(), cache, 400, ys[i], items[i]), i == selected ? Look::Normal : Look::Highlighted)
                << items[i] << " with " << items[selected] << " selected";
        }
    }
}

TEST_F(FrontEnd, CreditLinesOfThePersonUnderThePointerLightUp) {
    to_options();
    tap(Key::Down);
    tap(Key::Return);
    ASSERT_EQ(game->frontend.options.options_state, 4);
    const TextCache* cache = platform.text();
    ASSERT_NE(cache, nullptr);

    // While the list still moves: the pointer over person 1 (group A).
    platform.push_mouse_move(400, 700);
    run_until([&] { return game->frontend.options.credits_y < 140; });
    // A pass draws the list where it stands, then scrolls it.
    const float drawn_at = game->frontend.options.credits_y;
    frames(1);
    ASSERT_LT(game->frontend.options.credits_y, drawn_at);
    EXPECT_EQ(normal_lines(shown(), cache, static_cast<int>(drawn_at)), (std::vector<std::size_t>{1, 2, 9, 12}));

    // Enter puts the list at its end; then the pointer moves over person 10 (group B).
    tap(Key::Return);
    ASSERT_EQ(game->frontend.options.credits_y, 100.0f);
    platform.push_mouse_move(520, 500);
    frames(2);
    EXPECT_EQ(normal_lines(shown(), cache, 100), (std::vector<std::size_t>{22, 23, 24}));

    // Nowhere: every line green on black.
    platform.push_mouse_move(0, 0);
    frames(2);
    EXPECT_EQ(normal_lines(shown(), cache, 100), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace bm
