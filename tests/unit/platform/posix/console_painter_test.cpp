/*
 * Checks the exact bytes a ConsolePainter writes to bring a terminal into line with a VideoMemory
 * screen. The painter remembers what the terminal shows, so each paint depends on the ones before
 * it: the first, or one after invalidate, clears and sends every cell, and later ones send only
 * what differs. Rows and columns count from 1 on a screen of 25 by 80. An attribute holds the
 * foreground in its low four bits, the background in the next three and blink in the top one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/console_painter.h"

namespace dw {
namespace {

std::string cup(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// A painter that has shown the blank screen (grey on black, cursor at the
// top left), with that first paint's bytes thrown away.
struct Painted {
    // The two belong together: a fresh painter would know nothing of the terminal and send the
    // whole screen again.
    ConsolePainter painter;
    VideoMemory screen;
    Painted() {
        std::string ignored;
        painter.paint(screen, ignored);
    }
    std::string paint() {
        std::string out;
        painter.paint(screen, out);
        return out;
    }
};

TEST(ConsolePainter, FirstPaintClearsAndSendsEveryCell) {
    ConsolePainter painter;
    VideoMemory screen;
    screen.at(1, 1) = {'A', 0x1F};
    screen.at(25, 80) = {0xDB, 0x0C};
    screen.cursorRow = 3;
    screen.cursorColumn = 7;
    std::string out;
    painter.paint(screen, out);

    // The first colour goes out in full, with a leading 0; later codes name only what changes, so
    // the step from 0x07 to 0x0C is just 91. Row 1 needs no move, as the clear has put the cursor
    // home.
    std::string expected = "\x1b[0m\x1b[2J\x1b[H\x1b[0;97;44mA\x1b[37;40m" + std::string(79, ' ');
    for (int row = 2; row <= 24; ++row) expected += cup(row, 1) + std::string(80, ' ');
    expected += cup(25, 1) + std::string(79, ' ') + "\x1b[91m\xE2\x96\x88" + cup(3, 7);
    EXPECT_EQ(out, expected);
}

TEST(ConsolePainter, UnchangedScreenSendsOnlyACursorMove) {
    Painted p;
    EXPECT_EQ(p.paint(), "");
    p.screen.cursorRow = 5;
    p.screen.cursorColumn = 10;
    EXPECT_EQ(p.paint(), cup(5, 10));
    EXPECT_EQ(p.paint(), "");
    p.screen.cursorRow = 99;  // off the screen: kept at its edge
    p.screen.cursorColumn = 0;
    EXPECT_EQ(p.paint(), cup(25, 1));
}

TEST(ConsolePainter, RunsOfChangedCellsAndColourChangeInMidRow) {
    Painted p;
    p.screen.at(3, 10) = {'a', 7};
    p.screen.at(3, 11) = {'b', 7};
    p.screen.at(3, 12) = {'c', 0x0E};
    p.screen.at(3, 14) = {'d', 0x0E};
    p.screen.at(4, 1) = {'e', 0x0E};
    // Column 13 is unchanged, so the run stops after c and a move leads to column 14. The colour
    // outlasts moves, so d and e need no code. The last move returns the cursor to where the
    // screen has it.
    EXPECT_EQ(p.paint(), cup(3, 10) + "ab\x1b[93mc" + cup(3, 14) + "d" + cup(4, 1) + "e" + cup(1, 1));
    // Only what differs from the picture now shown goes out again.
    p.screen.at(3, 11) = {'B', 0x0E};
    // Writing B in column 11 leaves the terminal's cursor in column 12, just where the screen
    // wants it, so no move follows.
    p.screen.cursorColumn = 12;
    p.screen.cursorRow = 3;
    EXPECT_EQ(p.paint(), cup(3, 11) + "B");
}

TEST(ConsolePainter, LastColumnIsFollowedByACursorMove) {
    Painted p;
    p.screen.at(1, 80) = {'X', 7};
    // This cell comes right after column 80, yet a move is expected: terminals may hold the wrap
    // back after the last column, so the cursor's place cannot be relied on.
    p.screen.at(2, 1) = {'Y', 7};
    EXPECT_EQ(p.paint(), cup(1, 80) + "X" + cup(2, 1) + "Y" + cup(1, 1));
}

struct ColourCase {
    std::uint8_t attribute;
    const char* sgr;  // sent after the terminal showed grey on black
};

// PC colour numbers put blue and red the other way round from ANSI.
const ColourCase kColours[] = {
    {0x00, "\x1b[30m"},      {0x01, "\x1b[34m"},      {0x02, "\x1b[32m"},
    {0x03, "\x1b[36m"},      {0x04, "\x1b[31m"},      {0x05, "\x1b[35m"},
    {0x06, "\x1b[33m"},      {0x08, "\x1b[90m"},      {0x09, "\x1b[94m"},
    {0x0C, "\x1b[91m"},      {0x0F, "\x1b[97m"},      {0x17, "\x1b[44m"},
    {0x47, "\x1b[41m"},      {0x67, "\x1b[43m"},      {0x70, "\x1b[30;47m"},
    {0x87, "\x1b[5m"},       {0xCE, "\x1b[93;41;5m"}, {0x1E, "\x1b[93;44m"},
};

TEST(ConsolePainter, BrightBackgroundAndBlinkColours) {
    for (const ColourCase& c : kColours) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        // A new painter for each case makes the code hold only the difference from 0x07: 0x17
        // keeps the foreground and sends 44 alone, while 0x70 changes both and sends 30;47.
        Painted p;
        p.screen.at(2, 2) = {'x', c.attribute};
        EXPECT_EQ(p.paint(), cup(2, 2) + c.sgr + "x" + cup(1, 1));
    }
}

TEST(ConsolePainter, BlinkEndsWithItsOwnReset) {
    Painted p;
    p.screen.at(1, 1) = {'a', 0x87};
    p.screen.at(1, 2) = {'b', 0x07};
    // The attributes differ only in the top bit, so 25 switches blink off and leaves the colours
    // as they are.
    EXPECT_EQ(p.paint(), "\x1b[5ma\x1b[25mb" + cup(1, 1));
}

TEST(ConsolePainter, Cp437CharactersGoOutAsUtf8) {
    Painted p;
    p.screen.at(1, 1) = {0xC9, 7};
    p.screen.at(1, 2) = {0xCD, 7};
    p.screen.at(1, 3) = {0x01, 7};
    p.screen.at(1, 4) = {0x00, 0x70};  // NUL shows as a blank
    EXPECT_EQ(p.paint(), "\xE2\x95\x94\xE2\x95\x90\xE2\x98\xBA\x1b[30;47m " + cup(1, 1));
}

TEST(ConsolePainter, InvalidateRepaintsEverythingFromAClearTerminal) {
    Painted p;
    p.screen.at(1, 1) = {'Z', 0x07};
    p.paint();
    p.painter.invalidate();
    // The colour goes out in full as 0;37;40 although the terminal last had the same one, because
    // after invalidate the painter relies on nothing it sent before.
    std::string expected = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40mZ" + std::string(79, ' ');
    for (int row = 2; row <= 25; ++row) expected += cup(row, 1) + std::string(80, ' ');
    EXPECT_EQ(p.paint(), expected + cup(1, 1));
}

TEST(ConsolePainter, FinishLeavesTheLineBelowTheCursor) {
    ConsolePainter painter;
    EXPECT_EQ(painter.finish(), "");  // the terminal was never touched
    VideoMemory screen;
    screen.cursorRow = 25;
    std::string out;
    painter.paint(screen, out);
    // Colours are reset, the cursor is made visible and put at the row of the last paint, and CR
    // LF then takes it to the start of the next line.
    EXPECT_EQ(painter.finish(), "\x1b[0m\x1b[?25h\x1b[25;1H\r\n");
    screen.cursorRow = 12;
    painter.paint(screen, out);
    EXPECT_EQ(painter.finish(), "\x1b[0m\x1b[?25h\x1b[12;1H\r\n");
}

}  // namespace
}  // namespace dw
