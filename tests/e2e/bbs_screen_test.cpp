// Why e2e: it checks the libvterm screen that every other e2e test reads its answers from.
// The harness's picture of a BBS caller's screen: the feed's translations
// and the PC colours read back from libvterm, each fed whole and split at
// every byte.
#include <gtest/gtest.h>

#include <string>

#include "support/bbs_feed.h"
#include "support/harness.h"

namespace dw::e2e {
namespace {

// Row and column count from 1. The attribute holds the foreground in its low four bits, the
// background above them and blink in the top bit.
struct PaintCase {
    const char* name;
    std::string received;  // what the caller's terminal got
    int row;
    int column;
    ScreenCell expected;
};

class BbsScreenTest : public testing::TestWithParam<PaintCase> {};

TEST_P(BbsScreenTest, PaintsTheCellAsABbsTerminal) {
    const PaintCase& paint = GetParam();
    // Runs from 0 to the full size, so the text is also fed whole, with an empty piece before or
    // after it. Screen and feed are new for each split, but both pieces go through the same feed,
    // which must remember a sequence cut in two.
    for (std::size_t split = 0; split <= paint.received.size(); ++split) {
        VtermScreen screen(25, 80);
        BbsFeed feed;
        screen.feed(feed.translate(std::string_view(paint.received).substr(0, split)));
        screen.feed(feed.translate(std::string_view(paint.received).substr(split)));
        const ScreenCell cell = screen.cell(paint.row, paint.column);
        EXPECT_EQ(cell.character, paint.expected.character) << "split at " << split;
        EXPECT_EQ(cell.attribute, paint.expected.attribute) << "split at " << split;
    }
}

// Colours change from ANSI to PC order: code 34 is PC blue, 1, and bold adds 8, giving 0x09; 41
// with 33 gives 0x46. In the wrap case X moves the cursor to row 2 at once, so CR LF puts Y in row
// 3; a delayed wrap would leave it in row 2. The names become test names, so they must be unique
// and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Conventions, BbsScreenTest,
    testing::Values(
        PaintCase{"ClearHomes", "\x1b[5;5H\x1b[2JA", 1, 1, {U'A', 0x07}},
        PaintCase{"HighGlyph", "\x1b[3;3H\xB2", 3, 3, {U'\u2593', 0x07}},
        PaintCase{"C1RangeIsAGlyph", "\x80\x9B", 1, 2, {U'\u00A2', 0x07}},
        PaintCase{"LowPicture", "\x10", 1, 1, {U'\u25BA', 0x07}},
        PaintCase{"WrapsAtOnceInColumn80", "\x1b[1;80HX\r\nY", 3, 1, {U'Y', 0x07}},
        PaintCase{"BoldIsBright", "\x1b[1m\x1b[34mA", 1, 1, {U'A', 0x09}},
        PaintCase{"BrightCodeIsBright", "\x1b[94mA", 1, 1, {U'A', 0x09}},
        PaintCase{"ResetIsGreyOnBlack", "\x1b[1;31;44m\x1b[0mA", 1, 1, {U'A', 0x07}},
        PaintCase{"BackgroundAndForeground", "\x1b[41m\x1b[33mA", 1, 1, {U'A', 0x46}},
        PaintCase{"BlinkIsTheTopBit", "\x1b[5;32mA", 1, 1, {U'A', 0x82}},
        PaintCase{"ClearedCellTakesTheBackground", "\x1b[46m\x1b[2J", 25, 80, {U' ', 0x37}}),
    [](const testing::TestParamInfo<PaintCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
