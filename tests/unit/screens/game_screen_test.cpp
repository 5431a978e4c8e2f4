/*
 * Checks the drawing functions of the game screen: the frame, the grid labels, the side panel, the
 * queue boxes, single cells and the prompt rows. Most tests make one drawing call on a fresh
 * ScreenFixture and look at it twice, first as the exact bytes sent to the caller and then as
 * characters and attributes on the local screen. The byte checks fix the order of drawing and the
 * colour codes, and a colour code is expected just where the colour changes, so the colour left by
 * an earlier call matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/game_screen.h"
#include "term/colour_code_printer.h"
#include "support/open_kit.h"

namespace dw::test {
namespace {

struct ScreenFixture {
    ScreenFixture() {
        openKit(kit, remoteCaller());
        // Drops what openKit sent, so that the exact comparisons start with the drawing under
        // test.
        machine.clearCallerReceived();
    }
    std::string row(int r, int from, int to) const { return screenRow(kit.localVideo(), r, from, to); }
    int attribute(int r, int c) const { return kit.localVideo().at(r, c).attribute; }

    SimulatedPlatform machine;
    Kit kit{machine};
};

std::string at(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }
// 0xB1 is the medium shade block in code page 437.
std::string shades(std::size_t count) { return std::string(count, '\xB1'); }

TEST(GameScreen, FrameOfShadesAndTheRainbowTitle) {
    ScreenFixture s;
    drawFrame(s.kit);

    // The strips overlap, and the order counts because the bytes are compared as one string. Rows
    // 1, 22 and 23 come first, then the short strips of the side panel, then the uprights row by
    // row.
    std::string expected = "\x1b[32m" + at(1, 1) + shades(79) + at(22, 1) + shades(79) + at(23, 1) + shades(79) +
                           at(3, 1) + shades(26) + at(2, 1) + shades(1) + at(2, 78) + shades(1) + at(11, 20) +
                           shades(7) + at(7, 20) + shades(7);
    for (int r = 2; r <= 23; ++r) {
        expected += at(r, 1) + shades(1);
        // The upright at column 20 runs from row 4 to row 10 and forms the left side of the queue
        // boxes.
        if (r > 3 && r < 11) expected += at(r, 20) + shades(1);
        expected += at(r, 26) + shades(2) + at(r, 78) + shades(2);
    }
    expected += at(2, 8) +
                "\x1b[1m\x1b[32mD\x1b[36mU\x1b[31mC\x1b[35mT\x1b[33mW\x1b[37mR\x1b[32mI\x1b[36mG\x1b[31mH\x1b[35mT";
    EXPECT_EQ(s.machine.callerReceived(), expected);

    EXPECT_EQ(s.row(1, 1, 80), shades(79) + " ");
    EXPECT_EQ(s.row(22, 1, 80), shades(79) + " ");
    EXPECT_EQ(s.row(23, 1, 80), shades(79) + " ");
    EXPECT_EQ(s.row(2, 1, 27), shades(1) + "      DUCTWRIGHT        " + shades(2));
    // 26 shades come from the strip on row 3, and the 27th from the two-wide upright at columns 26
    // and 27.
    EXPECT_EQ(s.row(3, 1, 28), shades(27) + " ");
    EXPECT_EQ(s.row(5, 1, 28), shades(1) + std::string(18, ' ') + shades(1) + "     " + shades(2) + " ");
    EXPECT_EQ(s.row(7, 19, 28), " " + shades(8) + " ");
    EXPECT_EQ(s.row(11, 19, 28), " " + shades(8) + " ");
    EXPECT_EQ(s.row(12, 19, 28), std::string(7, ' ') + shades(2) + " ");
    EXPECT_EQ(s.row(5, 77, 80), " " + shades(2) + " ");
    EXPECT_EQ(s.attribute(5, 1), 2);
    EXPECT_EQ(s.attribute(23, 79), 2);
    // The title steps through the bright colours 10 to 15 and then starts again at 10. The ANSI
    // codes look out of order beside them because ANSI numbers its colours differently: attribute
    // 11, bright cyan, is code 36, and 12, bright red, is 31.
    const int title[] = {10, 11, 12, 13, 14, 15, 10, 11, 12, 13};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.attribute(2, 8 + i), title[i]) << i;
}

TEST(GameScreen, GridLabelsShowEveryCellsCoordinates) {
    ScreenFixture s;
    drawGridLabels(s.kit);
    const std::string firstTop = at(2, 28) + "  A :  A :  A :  A :  A :  A :  A :  A :  A :  A :";
    const std::string firstBottom = at(3, 28) + "...0....1....2....3....4....5....6....7....8....9.";
    EXPECT_EQ(s.machine.callerReceived().substr(0, firstTop.size() + firstBottom.size()), firstTop + firstBottom);
    EXPECT_EQ(s.row(2, 28, 32), "  A :");  // cell 1
    EXPECT_EQ(s.row(3, 28, 32), "...0.");
    EXPECT_EQ(s.row(20, 73, 77), "  J :");  // cell 100
    EXPECT_EQ(s.row(21, 73, 77), "...9.");
    // Cells are five columns wide and two rows high, counted from 1. For cell 34, 33 / 10 = 3
    // gives letter D and row 2 + 2 * 3 = 8, and 33 % 10 = 3 gives digit 3 and column 28 + 5 * 3 =
    // 43.
    EXPECT_EQ(s.row(8, 43, 47), "  D :");  // cell 34, D3
    EXPECT_EQ(s.row(9, 43, 47), "...3.");
    // One column more on each side shows that the labels stay between columns 28 and 77 and leave
    // their neighbours blank.
    EXPECT_EQ(s.row(20, 27, 78), "   J :  J :  J :  J :  J :  J :  J :  J :  J :  J : ");
}

TEST(GameScreen, SidePanelLabelsValuesAndNamesCutTo20) {
    ScreenFixture s;
    SidePanelValues values;
    values.LoadsToday = 2;
    values.gamesPerTurn = 3;
    // 29 characters, so the last nine are cut. The full name would run past the panel and over the
    // upright at column 26.
    values.topScorerName = "Bartholomew Fitzgerald-Smythe";
    values.topScoreShown = 4500;
    values.callerName = "John Smith";
    drawSidePanel(s.kit, values);
    // The labels for pipes and grids get no values from this call. No colour codes are expected
    // either, so the panel appears in whatever colour is current.
    EXPECT_EQ(s.machine.callerReceived(),
              at(11, 2) + "Top Scorer:" + at(13, 2) + "Top Score :" + at(6, 2) + "Pipes Used:" + at(7, 2) +
                  "Pipes Left:" + at(8, 2) + "Grids Used:" + at(14, 2) + "Player Now:" + at(4, 3) +
                  "Game  2 of 3 " + at(12, 2) + "Bartholomew Fitzgera" + at(15, 2) + "John Smith" + at(13, 13) +
                  " 4500  ");
    EXPECT_EQ(s.row(4, 3, 16), "Game  2 of 3  ");
    EXPECT_EQ(s.row(12, 2, 23), "Bartholomew Fitzgera  ");
    EXPECT_EQ(s.row(13, 2, 20), "Top Score : 4500   ");
}

// A truck as the first load of the day gets it, with `left` pieces in it.
Truck truckWith(int left) {
    // The fixed seed and the fixed clock reading keep the shuffle the same on every call. The
    // queue test relies on this when it compares trucks from separate calls that differ by one
    // piece.
    PipeRandom random(1);
    Truck truck;
    truck.shuffle(random, [] { return ClockReading{DateTime{2026, 12, 17, 10, 0, 0, 0}, 655200}; }, [](int) {});
    while (truck.TruckCount() > left) truck.takeCurrent();
    return truck;
}

TEST(GameScreen, QueueBoxesShowTheCurrentAndTheNextPiece) {
    const std::string toCurrent = "\x1b[1m\x1b[37m\x1b[46m", backFromCurrent = "\x1b[33m\x1b[40m";
    // Once the first box has been drawn, bold stays on through the yellow, so later changes leave
    // out the bold code.
    const std::string toCurrentAgain = "\x1b[37m\x1b[46m";
    const std::string toNext = "\x1b[34m\x1b[47m", backFromNext = "\x1b[33m\x1b[40m";
    const std::string toBlank = "\x1b[0m\x1b[30m", backFromBlank = "\x1b[1m\x1b[33m";
    const std::string blank(5, ' ');
    struct Case {
        int left;
        bool current;
        bool next;
    } cases[] = {{120, true, true}, {1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        ScreenFixture s;
        // The boxes as the load left them one piece earlier.
        const Truck truck = truckWith(c.left);
        const Truck before = truckWith(c.left + 1);
        // This earlier drawing also sets up the empty truck: showing the last piece blanks the
        // upper box, and the call for 0 pieces then has just the lower box to clear. A full truck
        // has no earlier state, so the step is skipped for it.
        if (c.left < 120) showQueueBoxes(s.kit, before, c.left + 1);
        s.machine.clearCallerReceived();
        showQueueBoxes(s.kit, truck, c.left);

        std::string expected;
        if (c.current) {
            const Picture& now = truck.PieceGlyph(c.left);
            const std::string enter = c.left == 120 ? toCurrent : toCurrentAgain;
            expected += at(8, 21) + enter + now.top + backFromCurrent + at(9, 21) + toCurrentAgain + now.bottom +
                        backFromCurrent;
            if (c.next) {
                // Pieces are taken from the highest number down, so with 120 left the current
                // piece is 120 and the next one is 119.
                const Picture& next = truck.PieceGlyph(c.left - 1);
                expected += at(5, 21) + toNext + next.top + backFromNext + at(6, 21) + toNext + next.bottom +
                            backFromNext;
            } else {
                expected += at(5, 21) + toBlank + blank + backFromBlank + at(6, 21) + toBlank + blank + backFromBlank;
            }
        } else {
            expected += at(8, 21) + toBlank + blank + backFromBlank + at(9, 21) + toBlank + blank + backFromBlank;
        }
        EXPECT_EQ(s.machine.callerReceived(), expected) << c.left;

        const auto box = [&](int row) { return s.row(row, 21, 25); };
        if (c.current) {
            EXPECT_EQ(box(8), truck.PieceGlyph(c.left).top);
            EXPECT_EQ(box(9), truck.PieceGlyph(c.left).bottom);
            // 0x3F is bright white on cyan, and 0x79 for the next piece is bright blue on light
            // grey.
            EXPECT_EQ(s.attribute(8, 21), 0x3F);
        } else {
            EXPECT_EQ(box(8), blank);
            EXPECT_EQ(box(9), blank);
            EXPECT_EQ(s.attribute(9, 25), 0x00);
        }
        if (c.next) {
            EXPECT_EQ(box(5), truck.PieceGlyph(119).top);
            EXPECT_EQ(box(6), truck.PieceGlyph(119).bottom);
            EXPECT_EQ(s.attribute(6, 25), 0x79);
        } else {
            EXPECT_EQ(box(5), blank);
            EXPECT_EQ(box(6), blank);
            EXPECT_EQ(s.attribute(5, 21), 0x00);
        }
    }
}

TEST(GameScreen, CellsOneAndHundredAndTheClearedBoxes) {
    ScreenFixture s;
    const Picture& cross = piecePicture(PieceKind::Cross);
    drawCell(s.kit, 1, cross, "@X3F");
    drawCell(s.kit, 100, cross, "@X39");
    // Going from @X3F to @X39 changes just the foreground, so the second cell needs a single code;
    // bold and the cyan background carry over.
    EXPECT_EQ(s.machine.callerReceived(), at(2, 28) + "\x1b[1m\x1b[37m\x1b[46m" + cross.top + at(3, 28) +
                                              cross.bottom + at(20, 73) + "\x1b[34m" + cross.top + at(21, 73) +
                                              cross.bottom);
    EXPECT_EQ(s.row(2, 28, 32), cross.top);
    EXPECT_EQ(s.row(3, 28, 32), cross.bottom);
    EXPECT_EQ(s.row(20, 73, 77), cross.top);
    EXPECT_EQ(s.row(21, 73, 77), cross.bottom);
    EXPECT_EQ(s.attribute(3, 32), 0x3F);
    EXPECT_EQ(s.attribute(21, 73), 0x39);

    s.machine.clearCallerReceived();
    clearQueueBoxes(s.kit);
    // The reset removes the cyan background along with bold, so no separate code for a black
    // background is expected.
    const std::string blank = "\x1b[0m\x1b[30m     \x1b[1m\x1b[33m";
    const std::string blankAgain = "\x1b[0m\x1b[30m     \x1b[1m\x1b[33m";
    EXPECT_EQ(s.machine.callerReceived(),
              at(5, 21) + blank + at(6, 21) + blankAgain + at(8, 21) + blankAgain + at(9, 21) + blankAgain);
}

TEST(GameScreen, PromptRowsAreBlanked) {
    ScreenFixture s;
    printWithCodes(s.kit, "Grid Column(0-9) ? 4", 21, 2);
    s.machine.clearCallerReceived();
    clearPromptRows(s.kit, 2);
    const std::string blanks(24, ' ');
    EXPECT_EQ(s.machine.callerReceived(),
              at(20, 2) + "\x1b[1m\x1b[33m" + blanks + at(21, 2) + blanks + at(22, 2) + blanks);
    // The 24 blanks fill columns 2 to 25 and stop short of the frame, which begins at column 26.
    for (const int r : {20, 21, 22}) EXPECT_EQ(s.row(r, 1, 27), " " + blanks + "  ") << r;
    // The blanks are written in yellow, so text printed next without a colour of its own comes out
    // yellow too.
    EXPECT_EQ(s.attribute(21, 25), 0x0E);
}

}  // namespace
}  // namespace dw::test
