// Text from outside shown on a terminal: what could drive the terminal is
// written as \xNN, everything else stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/printable.h"

namespace bm {
namespace {

TEST(Printable, ControlsAndBrokenUtf8AreQuoted) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text, 42 = W ; [keys]", "plain text, 42 = W ; [keys]"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x7f", "\\x7f"},
        {"Bilder \xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\x9b", "Bilder \xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\x9b"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},      // the C1 control CSI, in UTF-8
        {"\x9b" "2J", "\\x9b2J"},               // CSI as one byte
        {"\xc3", "\\xc3"},                      // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},             // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},    // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out);
}

}  // namespace
}  // namespace bm
