#include <gtest/gtest.h>

#include <string>

#include "support/kit_fixture.h"
#include "term/screen_repaint.h"

namespace dw::test {
namespace {

struct CountingClock : ClockCheck {
    void clockCheck() override {}
    void repaintStatus() override { ++statusPaints; }
    int statusPaints = 0;
};

struct RepaintFixture : KitFixture {
    explicit RepaintFixture(Emulation emulation) : KitFixture(emulation) { out.setClockCheck(&clock); }

    // A picture with colours, a glyph in the last column, coloured blanks at
    // the end of the bottom row and the cursor left in the middle.
    void drawPicture(bool glyphInLastCell) {
        out.kitClearScreen();
        out.kitLocate(2, 5);
        out.kitSetColour(14, 1);
        out.kitPrint("\xC9\xCD\xBB Ductwright");
        out.kitSetColour(7, 0);
        out.kitLocate(10, 79);
        out.kitPrint("\xB2");
        out.kitLocate(23, 70);
        out.kitSetColour(15, 4);
        out.kitPrint(std::string(10, ' '));
        if (glyphInLastCell) {
            // Only AVATAR can draw there without scrolling: by ^Y.
            out.kitLocate(23, 80);
            out.kitPrint(std::string("\x19\xDB\x01", 3));
        }
        out.kitLocate(12, 30);
        out.kitSetColour(10, 0);
        out.kitPrint("Grid Row(A-J)    ? ");
    }
    // Chat's scrolled text over the picture.
    void scribble() {
        out.kitSetColour(3, 0);
        for (int line = 0; line < 30; ++line) out.kitPrintLine("Sysop Chat Mode Entered...");
    }

    CountingClock clock;
    ScreenRepaint repaint{out, screen, video, clock};
};

void expectWindowEqual(const VideoMemory& actual, const VideoMemory& expected) {
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(actual.at(row, column), expected.at(row, column)) << "row " << row << " column " << column;
        }
    }
}

struct RepaintCase {
    const char* name;
    Emulation emulation;
    bool glyphInLastCell;
};

class ScreenRepaintTest : public ::testing::TestWithParam<RepaintCase> {};

// The sysop's screen comes back whole, and a terminal that receives only the
// repaint's bytes, over whatever it showed, shows the same picture.
TEST_P(ScreenRepaintTest, BothScreensShowTheCopyAgain) {
    const RepaintCase& c = GetParam();
    RepaintFixture kit(c.emulation);
    kit.drawPicture(c.glyphInLastCell);
    const ScreenCopy before = kit.repaint.copy();
    kit.scribble();
    kit.machine.clearCallerReceived();
    kit.clock.statusPaints = 0;

    kit.repaint.repaint(before);

    expectWindowEqual(kit.video, before.video);
    EXPECT_EQ(kit.screen.cursorRow(), 12);
    EXPECT_EQ(kit.screen.cursorColumn(), 49);
    EXPECT_EQ(kit.screen.currentAttribute(), 10);
    EXPECT_EQ(kit.clock.statusPaints, 1);

    VideoMemory callerVideo;
    LocalScreen caller(callerVideo);
    caller.reset(23, true);
    caller.show(std::string(2000, '#'));
    caller.show(kit.machine.callerReceived());
    expectWindowEqual(callerVideo, before.video);
    EXPECT_EQ(caller.cursorRow(), 12);
    EXPECT_EQ(caller.cursorColumn(), 49);
    EXPECT_EQ(caller.currentAttribute(), 10);
}

INSTANTIATE_TEST_SUITE_P(, ScreenRepaintTest,
                         ::testing::Values(RepaintCase{"Ansi", Emulation::Ansi, false},
                                           RepaintCase{"Avatar", Emulation::Avatar, false},
                                           RepaintCase{"AvatarGlyphInTheLastCell", Emulation::Avatar, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The exact bytes of a small ANSI picture: a clear, each row that holds
// something from its first column, the colours as they change, the
// bottom-right blank by a clear to the end of the row, then the cursor.
TEST(ScreenRepaint, AnsiBytes) {
    RepaintFixture kit(Emulation::Ansi);
    kit.out.kitClearScreen();
    kit.out.kitLocate(3, 2);
    kit.out.kitSetColour(14, 0);
    kit.out.kitPrint("Hi");
    kit.out.kitLocate(23, 80);
    kit.out.kitSetColour(7, 1);
    kit.out.kitPrint("\x1b[K");
    kit.out.kitLocate(5, 6);
    const ScreenCopy before = kit.repaint.copy();
    kit.scribble();
    kit.machine.clearCallerReceived();

    kit.repaint.repaint(before);

    EXPECT_EQ(kit.machine.callerReceived(),
              "\x1b[0m\x1b[2J"
              "\x1b[3;1H \x1b[1m\x1b[33mHi"
              "\x1b[23;80H\x1b[0m\x1b[37m\x1b[44m\x1b[K"
              "\x1b[5;6H");
}

// A plain-text caller's terminal cannot be drawn on: nothing is sent, and
// the sysop's screen is put back as it was.
TEST(ScreenRepaint, PlainCallerGetsNothingAndTheSysopsScreenComesBack) {
    RepaintFixture kit(Emulation::Ascii);
    kit.out.kitClearScreen();
    kit.out.kitPrintLine("Welcome");
    kit.out.kitPrint("Your Choice ? ");
    const ScreenCopy before = kit.repaint.copy();
    kit.scribble();
    kit.machine.clearCallerReceived();
    kit.clock.statusPaints = 0;

    kit.repaint.repaint(before);

    EXPECT_EQ(kit.machine.callerReceived(), "");
    expectWindowEqual(kit.video, before.video);
    EXPECT_EQ(kit.video.cursorRow, 2);
    EXPECT_EQ(kit.video.cursorColumn, 15);
    EXPECT_EQ(kit.screen.currentAttribute(), 3);
    EXPECT_EQ(kit.clock.statusPaints, 1);
}

}  // namespace
}  // namespace dw::test
