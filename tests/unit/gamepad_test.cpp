// Which keys the pads give: the quit chord's second, counted on a clock that
// may wrap, and Back and Start giving neither Space nor Enter while held together.
#include <gtest/gtest.h>

#include <string>

#include "platform/gamepad.h"

namespace bm {
namespace {

PadSnapshot holding(std::initializer_list<PadButton> buttons) {
    PadSnapshot pads;
    for (PadButton b : buttons) pads.held[static_cast<std::size_t>(b)] = true;
    return pads;
}

bool gives(const PadSnapshot& pads, PadChord& chord, Key key, std::uint32_t now) {
    update_pad_chord(chord, pads, now);
    return pad_key_down(pads, chord, key, now);
}

TEST(PadChord, BackAndStartGiveEscapeAfterOneSecondAcrossTheClockWrap) {
    for (const std::uint32_t start : {0u, 5000u, 0xFFFFFF00u}) {
        SCOPED_TRACE(start);
        const PadSnapshot both = holding({PadButton::Back, PadButton::Start});
        PadChord chord;
        EXPECT_FALSE(gives(both, chord, Key::Escape, start));
        EXPECT_FALSE(gives(both, chord, Key::Escape, start + 999));
        EXPECT_FALSE(gives(both, chord, Key::Return, start + 999));
        EXPECT_FALSE(gives(both, chord, Key::Space, start + 999));
        EXPECT_TRUE(gives(both, chord, Key::Escape, start + 1000));
        EXPECT_TRUE(gives(both, chord, Key::Escape, start + 60000));
        // One let go: the count starts over from the next time both are held.
        const PadSnapshot back = holding({PadButton::Back});
        EXPECT_FALSE(gives(back, chord, Key::Escape, start + 60001));
        EXPECT_TRUE(gives(back, chord, Key::Space, start + 60001));
        EXPECT_FALSE(gives(both, chord, Key::Escape, start + 60002));
        EXPECT_FALSE(gives(both, chord, Key::Escape, start + 61001));
        EXPECT_TRUE(gives(both, chord, Key::Escape, start + 61002));
    }
}

TEST(PadChord, StartAloneIsEnterAndNeverEscape) {
    const PadSnapshot start = holding({PadButton::Start});
    PadChord chord;
    EXPECT_TRUE(gives(start, chord, Key::Return, 0));
    EXPECT_FALSE(gives(start, chord, Key::Escape, 5000));
    EXPECT_FALSE(chord.since.has_value());
}

TEST(PadButtons, KeyOfAPressOnItsOwn) {
    const PadSnapshot none;
    EXPECT_EQ(pad_button_key(PadButton::South, none), Key::A);
    EXPECT_EQ(pad_button_key(PadButton::East, none), Key::S);
    EXPECT_EQ(pad_button_key(PadButton::West, none), Key::Q);
    EXPECT_EQ(pad_button_key(PadButton::North, none), Key::D);
    EXPECT_EQ(pad_button_key(PadButton::Start, none), Key::Return);
    EXPECT_EQ(pad_button_key(PadButton::Back, none), Key::Space);
    EXPECT_EQ(pad_button_key(PadButton::Start, holding({PadButton::Back})), Key::Count);
    EXPECT_EQ(pad_button_key(PadButton::Back, holding({PadButton::Start})), Key::Count);
    EXPECT_EQ(pad_button_key(PadButton::South, holding({PadButton::Start})), Key::A);
}

TEST(PadStick, ArrowsFromTheThresholdOn) {
    PadSnapshot pads;
    PadChord chord;
    pads.stick_x = -PAD_STICK_THRESHOLD + 1;
    EXPECT_FALSE(gives(pads, chord, Key::Left, 0));
    pads.stick_x = -PAD_STICK_THRESHOLD;
    EXPECT_TRUE(gives(pads, chord, Key::Left, 0));
    EXPECT_FALSE(gives(pads, chord, Key::Right, 0));
    pads.stick_y = 32767;
    EXPECT_TRUE(gives(pads, chord, Key::Down, 0));
    EXPECT_FALSE(gives(pads, chord, Key::G, 0)) << "G has no button";
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// gamecontrollerdb.txt as SDL reads it: only the lines for this platform, by
// GUID, a later line winning; a pad's name checksum may be left at 0000.
TEST(PadMappings, OnlyThisPlatformsLinesByGuid) {
    const std::string text =
        "# comment,with,commas\n"
        "\n"
        "03000000aaaa00000100000000000000,Old,a:b0,platform:Linux,\n"
        "  03000000AAAA00000100000000000000,New,a:b1,platform:linux,\r\n"  // the same pad, later: it wins
        "03000000bbbb00000100000000000000,Win,a:b0,platform:Windows,\n"
        "03000000cccc00000100000000000000,No platform,a:b0,\n"
        "03000000dddd00000100000000000000,Cut,a:b0,platform:Linux\n"      // the field has no comma: SDL skips it
        "not-a-guid,Name,a:b0,platform:Linux,\n"
        "0300000000000000010000000000000,Short,a:b0,platform:Linux,\n"
        "030012340000000002000000000000,x\n"
        "05000000eeee00000100000000000000,Any name,a:b2,platform:Linux,\n";
    const auto mappings = read_controller_mappings(text, "Linux");
    ASSERT_EQ(mappings.size(), 2u);
    EXPECT_EQ(mapping_for_guid(mappings, "03000000aaaa00000100000000000000"),
              "03000000AAAA00000100000000000000,New,a:b1,platform:linux,");
    EXPECT_EQ(mapping_for_guid(mappings, "03000000bbbb00000100000000000000"), "");
    EXPECT_EQ(mapping_for_guid(mappings, "03000000cccc00000100000000000000"), "");
    // The same pad with its name's checksum in digits 4 to 7.
    EXPECT_EQ(mapping_for_guid(mappings, "05001234eeee00000100000000000000"),
              "05000000eeee00000100000000000000,Any name,a:b2,platform:Linux,");
    EXPECT_EQ(mapping_for_guid(mappings, "05001234ffff00000100000000000000"), "");
    EXPECT_EQ(mapping_for_guid(mappings, "short"), "");
    EXPECT_EQ(read_controller_mappings(text, "Windows").size(), 1u);
}

}  // namespace
}  // namespace bm
