/*
 * Checks the title picture and the two instruction pages twice over: byte by byte as an ANSI
 * caller receives them, and cell by cell as the local video memory holds them. Small helpers build
 * the expected bytes and cells, and the page tables feed both comparisons, so an edit to a table
 * changes both expectations at once. The fixtures open a kit on a simulated machine and drop the
 * start-up bytes before a screen is drawn. Time is simulated too, so a test can tell whether
 * drawing slept and when a key wait began or ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "door/door_exit.h"
#include "screens/instructions.h"
#include "screens/title_art.h"
#include "screens/title_screen.h"
#include "support/open_kit.h"
#include "support/recording_terminal.h"

namespace dw::test {
namespace {

// The reset comes before the erase and leaves dim light grey (attribute 7) in force. That is why
// the expected bytes right after a clear switch bright on before a bright colour, even when the
// previous page ended in one.
constexpr const char* kAnsiClear = "\x1b[0m\x1b[2J";
// As a plain char this may be negative, so it serves only to build strings; cell checks use the
// unsigned value 0xB2.
constexpr char kShade = '\xB2';

// An ANSI caller's kit with nothing sent yet.
struct AnsiCall {
    // The clear has to follow openKit: the tests compare from the first received byte, and
    // anything sent while opening would shift every offset.
    AnsiCall() {
        openKit(kit, remoteCaller());
        machine.clearCallerReceived();
    }
    // Declared before the kit, which is built from a reference to it: members are constructed in
    // this order and destroyed in reverse, so the machine outlives the kit.
    SimulatedPlatform machine;
    Kit kit{machine};
};

// Calls back when a key wait begins or goes idle, so a test can look at
// the screen while the door waits.
struct WatchingSupervision : CallSupervision {
    // Either callback may stay unset. The overrides test for that first, because calling an empty
    // std::function throws std::bad_function_call.
    std::function<void()> onKeyWait;
    std::function<void()> onIdle;
    void lookAtCall(int) override {}
    void startKeyWait() override {
        if (onKeyWait) onKeyWait();
    }
    void inactivityCheck() override {
        if (onIdle) onIdle();
    }
    void timeUsedUp(ClockLook) override {}
};

// Row comes first and both count from 1: row 2, column 29 gives ESC [2;29H.
std::string ansiLocate(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// What an ANSI caller receives for a rainbow text: colours 10 to 15 in
// turn, with the bright attribute switched on first when dim colours were
// in force.
std::string ansiRainbow(std::string_view text, bool fromDim) {
    // Indexed by the low three bits of a PC colour. PC and ANSI number their colours differently,
    // with blue and red swapped for instance: PC blue is 1 and maps to 34, PC red is 4 and maps to
    // 31.
    static const char* const kForeground[] = {"30", "34", "32", "36", "31", "35", "33", "37"};
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // All six colours have the bright bit, so bright is needed at most once, before the first
        // character; after that only the foreground changes.
        if (i == 0 && fromDim) bytes += "\x1b[1m";
        // Character 0 has colour 10, 10 & 7 = 2, so "32"; character 5 has colour 15, index 7, so
        // "37"; character 6 wraps to "32" again. Neighbours always differ in colour, so every
        // character, blanks included, carries its own code.
        bytes += std::string("\x1b[") + kForeground[(10 + i % 6) & 7] + "m";
        bytes += text[i];
    }
    return bytes;
}

// The cells a rainbow text leaves on the local screen.
void expectRainbowCells(const VideoMemory& video, std::string_view text, int row, int column) {
    // The colour restarts at 10 with each text and blanks take part in the cycle. The attribute is
    // the bare colour number, which means a black background.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        EXPECT_EQ(video.at(row, c), (Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(10 + i % 6)}))
            << "row " << row << " column " << c;
    }
}

bool inside(int value, int from, int to) { return value >= from && value <= to; }

// ---------------------------------------------------------------- title --

TEST(ScreensTitle, CallerGetsTheFrameFirstAndTheRainbowLinesLast) {
    AnsiCall call;
    showTitle(call.kit);
    const std::string& received = call.machine.callerReceived();

    // 77 characters from column 2 reach column 78; the 3-wide sides cover columns 2 to 4 and 76 to
    // 78, flush with the ends of the bands.
    const std::string band(77, kShade);
    const std::string side(3, kShade);
    std::string frame = kAnsiClear;
    // Green is sent only on the first row. It stays in force for the rest of the frame, and a
    // colour that does not change sends nothing.
    for (int row = 1; row <= 3; ++row) frame += ansiLocate(row, 2) + (row == 1 ? "\x1b[32m" : "") + band;
    // The right side is drawn before the left in each row. Rows 3 and 20 belong to the bands as
    // well and are sent twice, which the screen does not show but the byte order does.
    for (int row = 3; row <= 20; ++row) frame += ansiLocate(row, 76) + side + ansiLocate(row, 2) + side;
    for (int row = 20; row <= 23; ++row) frame += ansiLocate(row, 2) + band;
    ASSERT_GT(received.size(), frame.size());
    EXPECT_EQ(received.substr(0, frame.size()), frame);

    // The picture ends in light grey; the first rainbow ends in colour 14.
    const std::string lines = ansiLocate(2, 29) + ansiRainbow(" A Game by Ned Vantrel ", true) + ansiLocate(21, 33) +
                              ansiRainbow(" Version 6.17 ", false);
    // Must stop the test on failure: the sizes are unsigned, so a shorter reply would make the
    // subtraction below wrap and substr throw.
    ASSERT_GT(received.size(), lines.size());
    EXPECT_EQ(received.substr(received.size() - lines.size()), lines);
    // The picture itself starts at its top row right after the frame.
    EXPECT_EQ(received.substr(frame.size(), 6), ansiLocate(5, 7));
}

// Every cell of the window: the frame, the two rainbow lines, and blanks
// everywhere outside the picture's rectangle (rows 5-15, columns 7-72).
TEST(ScreensTitle, FrameRainbowLinesAndBlankMargins) {
    AnsiCall call;
    showTitle(call.kit);
    const VideoMemory& video = call.kit.localVideo();
    expectRainbowCells(video, " A Game by Ned Vantrel ", 2, 29);
    expectRainbowCells(video, " Version 6.17 ", 21, 33);
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Both rainbow lines lie on top of the bands and were checked above: 23 characters
            // from column 29 end at 51, and 14 from column 33 end at 46.
            if ((row == 2 && inside(column, 29, 51)) || (row == 21 && inside(column, 33, 46))) continue;
            if (inside(row, kTitleArtTopRow, 15) && inside(column, kTitleArtColumn, 72)) continue;
            // For example, row 10 column 3 is a side, row 21 column 60 is band, and row 10 column
            // 73 is a blank margin. Columns 1, 79 and 80 stay blank in every row.
            const bool band = (row <= 3 || row >= 20) && inside(column, 2, 78);
            const bool sides = inside(row, 3, 20) && (inside(column, 2, 4) || inside(column, 76, 78));
            const Cell expected = band || sides ? Cell{0xB2, 0x02} : Cell{' ', 7};
            EXPECT_EQ(video.at(row, column), expected) << "row " << row << " column " << column;
        }
    }
    // The cursor rests just past the version line, 33 + 14 = 47, so nothing drawn after it moved
    // the cursor.
    EXPECT_EQ(call.kit.localScreen().cursorRow(), 21);
    EXPECT_EQ(call.kit.localScreen().cursorColumn(), 47);
}

TEST(ScreensTitle, PictureLinesFitTheirRowsAndHoldNoControlBytes) {
    const auto art = titleArt();
    ASSERT_EQ(art.size(), 11u);
    for (std::size_t i = 0; i < art.size(); ++i) {
        std::size_t visible = 0;
        for (std::size_t k = 0; k < art[i].size(); ++k) {
            // A colour code is four characters long and takes no room on the screen. Adding 3 here
            // and 1 in the loop header steps over it: "@X0EHi" goes from index 0 to 4 and counts 2
            // visible characters.
            if (art[i].compare(k, 2, "@X") == 0) {
                k += 3;
                continue;
            }
            // Without the cast, bytes from 0x80 up, such as the shades, would be negative where
            // char is signed and would fail the comparison.
            EXPECT_GE(static_cast<unsigned char>(art[i][k]), 0x20) << "line " << i << " byte " << k;
            ++visible;
        }
        EXPECT_LE(visible, static_cast<std::size_t>(kTitleArtWidth)) << "line " << i;
    }
}

TEST(ScreensTitle, LetteringBesideAPictureInRedLightBlueAndGrey) {
    AnsiCall call;
    showTitle(call.kit);
    const VideoMemory& video = call.kit.localVideo();
    // The two starting values lie outside the picture's columns, so the first hit replaces them.
    // If no lettering is found, the 0 stays and fails the check below.
    int lastLetterColumn = 0;
    int firstPictureColumn = 80;
    std::set<int> pictureColours;
    for (int row = 5; row <= 12; ++row) {
        for (int column = 7; column <= 72; ++column) {
            const Cell cell = video.at(row, column);
            if (cell.character == ' ') continue;
            // Attribute alone tells lettering from picture: whatever is not blank and not 0x0A
            // counts as picture. Lettering must also use characters from the box-drawing range of
            // the PC character set.
            if (cell.attribute == 0x0A) {
                EXPECT_TRUE(inside(cell.character, 0xB3, 0xDA)) << "row " << row << " column " << column;
                lastLetterColumn = std::max(lastLetterColumn, column);
            } else {
                pictureColours.insert(cell.attribute);
                firstPictureColumn = std::min(firstPictureColumn, column);
            }
        }
    }
    EXPECT_GT(lastLetterColumn, 0);
    // Compared over all eight rows together: the rightmost letter of any row must lie left of the
    // leftmost picture cell of any other.
    EXPECT_LT(lastLetterColumn, firstPictureColumn);
    // Set equality works both ways: no other colour may appear, and each of the four must appear
    // at least once.
    EXPECT_EQ(pictureColours, (std::set<int>{0x04, 0x07, 0x08, 0x09}));

    // 6 blanks, 20 letters and 40 blanks fill the 66 columns from 7 to 72, which puts the text at
    // columns 13 to 32.
    EXPECT_EQ(screenRow(video, 13, 7, 72), std::string(6, ' ') + "A Game by Fernbright" + std::string(40, ' '));
    for (int column = 13; column <= 32; ++column) EXPECT_EQ(video.at(13, column).attribute, 0x0F) << column;

    for (int row = 14; row <= 15; ++row) {
        std::set<int> wallColours;
        for (int column = 7; column <= 72; ++column) {
            const Cell cell = video.at(row, column);
            // Only shade characters and the full block are allowed, so a blank anywhere in these
            // two rows fails. Both attributes must occur in each row.
            EXPECT_TRUE(inside(cell.character, 0xB0, 0xB2) || cell.character == 0xDB)
                << "row " << row << " column " << column;
            wallColours.insert(cell.attribute);
        }
        EXPECT_EQ(wallColours, (std::set<int>{0x07, 0x67})) << "row " << row;
    }
}

TEST(ScreensTitle, DrawsWithoutWaitingOrReadingKeys) {
    AnsiCall call;
    // The key is on the link before drawing starts, so a screen that polled for keys would swallow
    // it. The unchanged clock shows that drawing never slept.
    call.machine.callerBytesAt(0, "3");
    const std::int64_t before = call.machine.elapsedMillis();
    showTitle(call.kit);
    EXPECT_EQ(call.machine.elapsedMillis(), before);
    EXPECT_EQ(call.kit.readKeyNow(), "3");
}

// --------------------------------------------------------- instructions --

struct Line {
    int row;
    int attribute;       // the colour the line shows in
    // Empty when the line before, or the end of the heading, already left this colour in force.
    // When lines are reordered or recoloured, this has to be worked out again.
    const char* colour;  // what the caller receives for its colour code
    // Trailing blanks count: they are sent, and they take the line's colour, while cells past the
    // text stay light grey.
    std::string text;
};

// The heading (rainbow, top row) and the lines after it.
struct Page {
    // Its length decides which colour is in force for the first line. Page 1's 59 characters end
    // at index 58, and 58 % 6 = 4 gives colour 14; page 2's 56 end at index 55, and 55 % 6 = 1
    // gives 11.
    std::string heading;
    std::vector<Line> lines;
};

// Page 1's heading ends in colour 14, so its first yellow code sends nothing.
const Page kPageOne = {
    "                       INSTRUCTIONS FOR PLAYING DUCTWRIGHT ",
    {
        {3, 0x0E, "", "  "},
        {4, 0x0E, "", "   The playing area is a 10 by 10 grid. When you first start the game, a pipe"},
        {5, 0x0E, "", "   will be on the grid. Your job is to connect more pipes to it until the grid"},
        {6, 0x0E, "", "   is completely full. The pipes you add must continue the flow of fluid as "},
        {7, 0x0E, "", "   points are awarded only to pipes that will actually continue the flow."},
        {8, 0x0E, "", "   25 points are awarded for each piece connected that continue the flow with "},
        {9, 0x0E, "", "   a bonus of 50 points for using the second direction on a cross piece.   "},
        {10, 0x0E, "", "  "},
        {11, 0x0A, "\x1b[32m", "   Enter the co-ordinate where you want to place the NOW! pipe and then at  "},
        {12, 0x0A, "", "   the You Sure prompt, press Y to place it in the grid."},
        {13, 0x0A, "", "  "},
        {14, 0x0F, "\x1b[37m", "   When you get a pipe that you don't want to use, press the K key and the  "},
        {15, 0x0F, "", "   piece will be exterminated. Caution should be used in your planning. Once"},
        {16, 0x0F, "", "   a pipe is added to the grid, it can not be removed."},
        {17, 0x0F, "", "  "},
        {18, 0x0B, "\x1b[36m", "   Exterminated pipes are gone permanatly from play!"},
        {19, 0x0B, "", "  "},
        {20, 0x0D, "\x1b[35m", "   Pressing the 'Q' key will exit back to the BBS."},
        {21, 0x0D, "", "  "},
        {22, 0x0C, "\x1b[31m", "                                      Press Any Key."},
    },
};

// Page 2's heading ends in colour 11, which its first two blank lines keep.
const Page kPageTwo = {
    "                   INSTRUCTIONS FOR PLAYING ..CONTINUED ",
    {
        {4, 0x0B, "", "  "},
        {5, 0x0B, "", "  "},
        {6, 0x0E, "\x1b[33m", "       THE PIPES:  "},
        {7, 0x0E, "", "  "},
        {8, 0x0E, "", " It should be noted that the CROSS pipe will allow the fluid to cross over"},
        {9, 0x0E, "", " in that if fluid is flowing from right to left, it will continue out the "},
        {10, 0x0E, "", " the other side. If the fluid is flowin up or down, it continues accordingly"},
        {11, 0x0E, "", " There is a 50 point bonus for using both directions in a cross piece."},
        {12, 0x0E, "", " Fluid in a cross pipe will not turn a corner part way through it."},
        {13, 0x0E, "", "  "},
        {14, 0x0B, "\x1b[36m", "  All other pipes are Simple. Fluid flows in the direction of the pipe."},
        {15, 0x0B, "", "  "},
        {16, 0x0F, "\x1b[37m", "  Pressing the X key will go to the checking routine ending your turn! "},
    },
};

std::string pageBytes(const Page& page) {
    // No position is sent before the heading, because the clear leaves the cursor at the top left.
    // Each line then sends position, colour and text in that order.
    std::string bytes = kAnsiClear + ansiRainbow(page.heading, true);
    for (const Line& line : page.lines) bytes += ansiLocate(line.row, 1) + line.colour + line.text;
    return bytes;
}

// The whole window: the heading on the top row, each line at column 1 of
// its row, blanks in light grey elsewhere.
void expectPageCells(const VideoMemory& video, const Page& page) {
    expectRainbowCells(video, page.heading, 1, 1);
    for (int row = 1; row <= 23; ++row) {
        const Line* line = nullptr;
        for (const Line& l : page.lines) {
            if (l.row == row) line = &l;
        }
        // Index of the first blank cell in the row: the end of the heading, the end of the line,
        // or 0 for a row without text. On page 1, row 3 holds two coloured blanks, so light grey
        // is expected from column 3. Heading cells match neither branch below, since they were
        // checked above.
        const std::size_t from = row == 1 ? page.heading.size() : line ? line->text.size() : 0;
        for (std::size_t i = 0; i < 80; ++i) {
            const int column = static_cast<int>(i) + 1;
            if (i >= from) {
                EXPECT_EQ(video.at(row, column), (Cell{' ', 7})) << "row " << row << " column " << column;
            } else if (line) {
                const auto character = static_cast<std::uint8_t>(line->text[i]);
                EXPECT_EQ(video.at(row, column), (Cell{character, static_cast<std::uint8_t>(line->attribute)}))
                    << "row " << row << " column " << column;
            }
        }
    }
}

// An ANSI caller in the instructions; what page 1 looked like when the key
// wait began is kept.
struct InstructionsCall : AnsiCall {
    InstructionsCall() {
        // The callback keeps this object's address and the kit is given that of the supervision,
        // so the object must stay where it was built.
        supervision.onKeyWait = [this] {
            ++keyWaits;
            pageOneBytes = machine.callerReceived();
            pageOneScreen = kit.localVideo();
            keyWaitStart = machine.elapsedMillis();
        };
        kit.setSupervision(&supervision);
    }
    WatchingSupervision supervision;
    int keyWaits = 0;
    std::string pageOneBytes;
    VideoMemory pageOneScreen;
    // Starts at -1 so that a wait which never began cannot pass for one that began at time 0.
    std::int64_t keyWaitStart = -1;
};

// On a recording terminal: the screens need nothing of the kit behind it.
TEST(ScreensInstructions, BothPagesExactlyWithTheKeyWaitBetween) {
    RecordingTerminal term;
    term.keys = {"x"};
    int keyWaits = 0;
    std::string pageOneBytes;
    VideoMemory pageOneScreen;
    term.onKeyWait = [&] {
        ++keyWaits;
        pageOneBytes = term.sent;
        // Copied during the wait, because page 2 clears the screen and would overwrite the only
        // picture of page 1.
        pageOneScreen = term.video;
    };
    showInstructions(term);

    EXPECT_EQ(keyWaits, 1);
    EXPECT_TRUE(term.keys.empty());
    EXPECT_EQ(pageOneBytes, pageBytes(kPageOne));
    expectPageCells(pageOneScreen, kPageOne);
    // The two pages join with nothing between them, so the key that turns the page is not echoed.
    EXPECT_EQ(term.sent, pageBytes(kPageOne) + pageBytes(kPageTwo));
    expectPageCells(term.video, kPageTwo);
}

TEST(ScreensInstructions, AnyKeyTurnsThePageAndNoKeyIsReadAfterIt) {
    struct Case {
        const char* name;
        bool local;
    } cases[] = {{"caller", false}, {"sysop", true}};
    for (const Case& c : cases) {
        InstructionsCall call;
        // The keys are scripted before the call, which does not return until a key comes. Both
        // sources run the same checks, so a local key must turn the page just as a caller's does.
        if (c.local) {
            call.machine.localTextWhenIdle("q", 5000);
            call.machine.localTextWhenIdle("2", 100);
        } else {
            call.machine.callerWhenIdle("q", 5000);
            call.machine.callerWhenIdle("2", 100);
        }
        showInstructions(call.kit);
        // Page 1 was drawn without any simulated time passing.
        EXPECT_EQ(call.keyWaitStart, 0) << c.name;
        // Turned by the first key, one clock tick at most after it came.
        EXPECT_GE(call.machine.elapsedMillis(), 5000) << c.name;
        EXPECT_LT(call.machine.elapsedMillis(), 5000 + 60) << c.name;
        // What page 1 sent is cut off the front, so exactly page 2 must remain.
        EXPECT_EQ(call.machine.callerReceived().substr(call.pageOneBytes.size()), pageBytes(kPageTwo)) << c.name;
        // The first key is used up; the next one is left for the menu.
        EXPECT_EQ(call.kit.keyPending(), 0u) << c.name;
        EXPECT_EQ(call.kit.waitKey(), Key("2")) << c.name;
    }
}

TEST(ScreensInstructions, CallSupervisionCanEndTheWaitForTheKey) {
    InstructionsCall call;
    // No key is scripted, so this exception is the only way out of the wait. It is thrown from
    // inside the kit and must pass through showInstructions uncaught, before anything of page 2 is
    // sent.
    call.supervision.onIdle = [&call] {
        if (call.machine.elapsedMillis() >= 120'000) throw DoorExit{};
    };
    EXPECT_THROW(showInstructions(call.kit), DoorExit);
    EXPECT_GE(call.machine.elapsedMillis(), 120'000);
    EXPECT_EQ(call.machine.callerReceived(), pageBytes(kPageOne));
}

}  // namespace
}  // namespace dw::test
