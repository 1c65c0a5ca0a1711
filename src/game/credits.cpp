/*
 * Keeps the credits list and the hover boxes of the team photo as constant tables, linked only by
 * group number. A pointer position becomes a set of groups, and drawing takes that set to pick out
 * the lines of the same groups; the set can also be spelled as letters. Nothing is remembered
 * between calls, so the caller holds the set and the list's height.
 */
#include "game/credits.h"

#include <array>

#include "game/game.h"

namespace bm {

namespace {

// Our makers. Person numbers as they appear in the roles below:
// 1 designer, 2 technical director (also music and effects), 3 product manager,
// 4 producer, 5 to 9 special thanks, 10 executive producer.
constexpr std::string_view PERSON_1 = "Marisol Quenby";
constexpr std::string_view PERSON_2 = "Teodor Halvik";
constexpr std::string_view PERSON_3 = "Junia Castellane";
constexpr std::string_view PERSON_4 = "Rowan Ebberly";
constexpr std::string_view PERSON_5 = "Priya Doverell";
constexpr std::string_view PERSON_6 = "Anselm Korte";
constexpr std::string_view PERSON_7 = "Lucinda Farrow";
constexpr std::string_view PERSON_8 = "Benedek Istvanfi";
constexpr std::string_view PERSON_9 = "Yara Mollencott";
constexpr std::string_view PERSON_10 = "Cornelius Aptwood";

// The first number is the offset from the list's top: with the top at 100, "Designer" is drawn at
// y 100 and "Music & SE" at 410. Someone with several roles has the same group on each name line,
// so all of them light up together.
constexpr std::array<CreditLine, 27> LINES{{
    {-40, 388, "Kestrava", NO_GROUP},
    {0, 400, "Designer", GROUP_A},
    {20, 400, PERSON_1, GROUP_A},
    {50, 400, "Technical Director", GROUP_D},
    {70, 400, PERSON_2, GROUP_D},
    {100, 400, "Product Manager", GROUP_C},
    {120, 400, PERSON_3, GROUP_C},
    {150, 400, "Producer", NO_GROUP},
    {170, 400, PERSON_4, GROUP_F},
    {200, 400, "Artists", GROUP_A},
    {220, 400, PERSON_2, GROUP_D},
    {240, 400, PERSON_4, GROUP_F},
    {260, 400, PERSON_1, GROUP_A},
    {280, 400, PERSON_3, GROUP_C},
    {310, 400, "Music & SE", GROUP_D},
    {330, 400, PERSON_2, GROUP_D},
    {360, 400, "Special Thanks", NO_GROUP},
    {380, 400, PERSON_5, GROUP_E},
    {400, 400, PERSON_6, NO_GROUP},
    {420, 400, PERSON_7, NO_GROUP},
    {440, 400, PERSON_8, GROUP_G},
    {460, 400, PERSON_9, NO_GROUP},
    {480, 400, PERSON_10, GROUP_B},
    {510, 400, "Executive Producer", GROUP_B},
    {530, 400, PERSON_10, GROUP_B},
    {560, 362, "A Brassmoth Studios Production", NO_GROUP},
    {CREDITS_LAST_OFFSET, 400, "Presented by Tallowmere, 2004", NO_GROUP},
}};

// The people of the team photo (art\team.bmp).
constexpr std::array<HoverArea, 10> AREAS{{
    {GROUP_A, 335, 625, 417, MOUSE_Y_MAX},
    {GROUP_A, 351, 569, 387, 627},
    {GROUP_B, 511, 484, 538, 523},
    {GROUP_C, 84, 618, 175, MOUSE_Y_MAX},
    {GROUP_C, 124, 555, 160, 612},
    {GROUP_D, 665, 636, 775, 763},
    {GROUP_D, 689, 573, 726, 635},
    {GROUP_E, 665, 764, 775, MOUSE_Y_MAX},
    {GROUP_F, 154, 14, 299, 110},
    {GROUP_G, 899, 533, 920, 553},
}};

}  // namespace

std::span<const CreditLine> credit_lines() { return LINES; }

std::span<const HoverArea> hover_areas() { return AREAS; }

// Box edges count as inside: at x 700, y 763 still gives group D, and group E's box starts at 764.
// Two boxes of one group may overlap, as setting a group twice changes nothing. Outside the boxes
// the set stays empty.
CreditGroups credits_hover_groups(int mouse_x, int mouse_y) {
    CreditGroups groups;
    for (const HoverArea& area : hover_areas()) {
        if (mouse_x >= area.left && mouse_x <= area.right && mouse_y >= area.top && mouse_y <= area.bottom) {
            groups.set(static_cast<std::size_t>(area.group));
        }
    }
    return groups;
}

void draw_credits(Game& game, int top_y, CreditGroups groups) {
    for (const CreditLine& line : LINES) {
        // NO_GROUP is ruled out before the set is tested, so it is never used as an index and
        // those lines never light up.
        const bool hit = line.group != NO_GROUP && groups.test(static_cast<std::size_t>(line.group));
        // As in the options menu, TEXT_NORMAL is the style that stands out, so it goes to the
        // lines that are hit.
        draw_text(game, line.x, top_y + line.offset, line.text, static_cast<int>(line.text.size()), hit ? TEXT_NORMAL : TEXT_HIGHLIGHTED);
    }
}

std::string group_letters(CreditGroups groups) {
    std::string letters;
    for (int g = 0; g < GROUP_COUNT; ++g) {
        // Group number 0 gives A and 3 gives D; the letters come out in group order, whichever box
        // was hit first.
        if (groups.test(static_cast<std::size_t>(g))) letters += static_cast<char>('A' + g);
    }
    return letters.empty() ? "-" : letters;
}

}  // namespace bm
