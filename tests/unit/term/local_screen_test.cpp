#include "term/local_screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace dw {
namespace {

constexpr int kWindowRows = 24;  // row 25 is the status area

// Bytes given as numbers, so control codes need no escapes.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) text += static_cast<char>(value);
    return text;
}

// A row of the screen as text, trailing blanks dropped.
std::string rowText(const VideoMemory& video, int row) {
    std::string text;
    for (int column = 1; column <= VideoMemory::kColumns; ++column)
        text += static_cast<char>(video.at(row, column).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string repeated(char character, int count) { return std::string(static_cast<std::size_t>(count), character); }

class LocalScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.reset(kWindowRows, true);
        for (int column = 1; column <= VideoMemory::kColumns; ++column) video.at(25, column) = Cell{'=', 0x70};
    }

    // Rows 1..24 each filled with one letter, A to X.
    void fillWindowWithLetters() {
        for (int row = 1; row <= kWindowRows; ++row)
            for (int column = 1; column <= VideoMemory::kColumns; ++column)
                video.at(row, column) = Cell{static_cast<std::uint8_t>('A' + row - 1), 7};
    }

    void expectStatusRowUntouched() const {
        for (int column = 1; column <= VideoMemory::kColumns; ++column)
            EXPECT_EQ(video.at(25, column), (Cell{'=', 0x70})) << "column " << column;
    }

    void expectCursor(int row, int column) const {
        EXPECT_EQ(screen.cursorRow(), row);
        EXPECT_EQ(screen.cursorColumn(), column);
    }

    VideoMemory video;
    LocalScreen screen{video};
};

struct AttributeCase {
    std::string input;
    int attribute;
};

TEST_F(LocalScreenTest, SelectGraphicRenditionFromAttributeSeven) {
    const AttributeCase cases[] = {
        {"\x1b[1m", 15},
        {"\x1b[1;31m\x1b[0m", 7},
        {"\x1b[1;33;44m", 30},
        {"\x1b[1;33m\x1b[m", 7},
        {"\x1b[5m", 135},
        {"\x1b[7m", 0x70},
        {"\x1b[1;33;44;7m", 0x69},       // bright and blink bits stay put when reversed
        {"\x1b[1;5;31;42;7m", 0xCA},
        {"\x1b[36;45m", 0x53},
        {"\x1b[99;38;48m", 7},           // unknown values are ignored
        {"\x1b[;1m", 15},                // an empty parameter is 0
        {"\x1b[01m", 15},
        {"\x1b[0;0;0;0;0;0;0;0;0;31m", 4},   // the tenth parameter is still stored
        {"\x1b[0;0;0;0;0;0;0;0;0;0;31m", 7}, // the eleventh is not
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        screen.reset(kWindowRows, true);
        screen.show(c.input);
        EXPECT_EQ(screen.currentAttribute(), c.attribute);
        EXPECT_EQ(rowText(video, 1), "");
        expectCursor(1, 1);
    }
}

struct CursorCase {
    std::string input;
    int row;
    int column;
};

TEST_F(LocalScreenTest, AnsiCursorMovesStayInsideTheWindow) {
    const CursorCase cases[] = {
        {"\x1b[5;10H", 5, 10},
        {"\x1b[99;99H", 24, 80},
        {"\x1b[;5H", 1, 5},
        {"\x1b[H", 1, 1},
        {"\x1b[0;0f", 1, 1},
        {"\x1b[7;3f", 7, 3},
        {"\x1b[5;10;3H", 5, 10},
        {"\x1b[10;10H\x1b[3A", 7, 10},
        {"\x1b[10;10H\x1b[A", 9, 10},
        {"\x1b[10;10H\x1b[0A", 9, 10},
        {"\x1b[10;10H\x1b[30A", 1, 10},
        {"\x1b[10;10H\x1b[30B", 24, 10},
        {"\x1b[10;10H\x1b[5C", 10, 15},
        {"\x1b[10;10H\x1b[99C", 10, 80},
        {"\x1b[10;10H\x1b[4D", 10, 6},
        {"\x1b[10;10H\x1b[99D", 10, 1},
        {"\x1b[3;4H\x1b[s\x1b[20;30H\x1b[u", 3, 4},
        {"\x1b[9;9H\x1b[u", 1, 1},
        {"\x1b[6n", 1, 1},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        screen.reset(kWindowRows, true);
        video = VideoMemory{};
        screen.show(c.input);
        expectCursor(c.row, c.column);
        EXPECT_EQ(video.cells, VideoMemory{}.cells);
    }
}

TEST_F(LocalScreenTest, ClearsFillTheWindowAndHomeTheCursor) {
    const AttributeCase cases[] = {{"\x1b[2J", 30}, {"\x1b[J", 30}, {"\f", 3}};
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.input);
        screen.reset(kWindowRows, true);
        fillWindowWithLetters();
        screen.show("\x1b[10;10H\x1b[1;33;44m" + c.input);
        expectCursor(1, 1);
        EXPECT_EQ(screen.currentAttribute(), c.attribute);
        for (int row = 1; row <= kWindowRows; ++row)
            for (int column = 1; column <= VideoMemory::kColumns; ++column)
                ASSERT_EQ(video.at(row, column), (Cell{' ', static_cast<std::uint8_t>(c.attribute)}));
        expectStatusRowUntouched();
    }
}

TEST_F(LocalScreenTest, ClearToEndOfLineKeepsTheCursor) {
    for (const std::string& clear : {std::string("\x1b[K"), bytes({22, 7})}) {
        screen.reset(kWindowRows, true);
        screen.show("\x1b[2;1HABCDEFGH\x1b[2;5H\x1b[44m" + clear);
        EXPECT_EQ(rowText(video, 2), "ABCD");
        EXPECT_EQ(video.at(2, 4), (Cell{'D', 7}));
        EXPECT_EQ(video.at(2, 5), (Cell{' ', 0x17}));
        EXPECT_EQ(video.at(2, 80), (Cell{' ', 0x17}));
        expectCursor(2, 5);
    }
}

TEST_F(LocalScreenTest, PrintingInTheLastCellWrapsAndScrolls) {
    screen.show("\x1b[1;1Hfirst\x1b[24;1Hlast line\x1b[24;80H\x1b[44mX");
    EXPECT_EQ(rowText(video, 1), "");
    EXPECT_EQ(rowText(video, 23), "last line" + repeated(' ', 70) + "X");
    EXPECT_EQ(video.at(23, 80), (Cell{'X', 0x17}));
    EXPECT_EQ(rowText(video, 24), "");
    EXPECT_EQ(video.at(24, 1), (Cell{' ', 0x17}));
    expectCursor(24, 1);
    expectStatusRowUntouched();
}

TEST_F(LocalScreenTest, PrintingPastTheRightEdgeWraps) {
    screen.show("\x1b[1;79HABC");
    EXPECT_EQ(video.at(1, 79).character, 'A');
    EXPECT_EQ(video.at(1, 80).character, 'B');
    EXPECT_EQ(rowText(video, 2), "C");
    expectCursor(2, 2);
}

struct TextCase {
    std::string input;
    std::string row1;
    int attribute;
};

TEST_F(LocalScreenTest, BrokenSequencesAndMusicShowWhatIsLeft) {
    const TextCase cases[] = {
        {"\x1bX", "X", 7},
        {"\x1b\x1b[1m", "", 15},
        {"\x1b[1z", "z", 7},
        {"\x1b[1999m", "9m", 7},  // a fourth digit abandons the sequence
        {"\x1b[199m", "", 7},
        {"\x1b[1\x1b[33m", "", 6},  // ESC abandons and starts anew
        {"\x1b[3" + bytes({22, 1, 30}) + "B", "B", 30},
        {"\x1b[MX", "X", 7},
        {"\x1b[MFT120L8cdefg\x0eZ", "Z", 7},
        {"\x1b[MFO3C\x1b[1mZ", "Z", 15},
        {"\x1b[2MFab\x0eZ", "Z", 7},
        {"\x01\x07" + bytes({0, 127, 200}), bytes({1, 7, 0, 127, 200}), 7},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        screen.reset(kWindowRows, true);
        video = VideoMemory{};
        screen.show(c.input);
        EXPECT_EQ(rowText(video, 1), c.row1);
        EXPECT_EQ(screen.currentAttribute(), c.attribute);
        expectCursor(1, static_cast<int>(c.row1.size()) + 1);
    }
}

// One glyph X drawn after a sequence: where it lands, in which attribute,
// and that the sequence itself left no trace.
struct GlyphCase {
    std::string input;
    int row;
    int column;
    int attribute;
};

// Empty parameters take each command's default (1 for a count or position,
// 0 for SGR); private sequences are swallowed whole up to their final
// byte, and a byte that cannot be in one ends it and counts as itself.
// Each is fed whole, split in two at every byte, and a byte at a time.
TEST(LocalScreenSequences, EmptyParametersAndPrivateSequences) {
    const GlyphCase cases[] = {
        {"\x1b[;7HX", 1, 7, 7},
        {"\x1b[5;HX", 5, 1, 7},
        {"\x1b[3;9H\x1b[;HX", 1, 1, 7},
        {"\x1b[10;10H\x1b[;3CX", 10, 11, 7},
        {"\x1b[1;33m\x1b[;1mX", 1, 1, 15},
        {"\x1b[1;33;44m\x1b[31;mX", 1, 1, 7},
        {"\x1b[?7lX", 1, 1, 7},
        {"\x1b[?25h\x1b[?1049h\x1b[4;4HX", 4, 4, 7},
        {"\x1b[>c\x1b[=5h\x1b[<1;2u\x1b[?1;2 qX", 1, 1, 7},
        {"\x1b[?7\x1b[5;5HX", 5, 5, 7},
        {"\x1b[?7\r\nX", 2, 1, 7},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.input.substr(1));
        const auto check = [&c](const VideoMemory& video, const LocalScreen& screen) {
            VideoMemory want;
            want.at(c.row, c.column) = Cell{'X', static_cast<std::uint8_t>(c.attribute)};
            EXPECT_EQ(video.cells, want.cells);
            EXPECT_EQ(screen.cursorRow(), c.row);
            EXPECT_EQ(screen.cursorColumn(), c.column + 1);
            EXPECT_EQ(screen.currentAttribute(), c.attribute);
        };
        for (std::size_t split = 0; split <= c.input.size(); ++split) {
            SCOPED_TRACE(split);
            VideoMemory video;
            LocalScreen screen(video);
            screen.reset(kWindowRows, false);
            screen.show(std::string_view(c.input).substr(0, split));
            screen.show(std::string_view(c.input).substr(split));
            check(video, screen);
        }
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, false);
        for (const char byte : c.input) screen.interpretByte(static_cast<std::uint8_t>(byte));
        SCOPED_TRACE("interpretByte");
        check(video, screen);
    }
}

TEST_F(LocalScreenTest, MusicSwallowsEverythingUntilItsEnd) {
    screen.show("\x1b[MFMB T200 \r\n" + bytes({22, 1, 30, 25, 'x', 9}));
    EXPECT_EQ(rowText(video, 1), "");
    EXPECT_EQ(screen.currentAttribute(), 7);
    expectCursor(1, 1);
    screen.show("\x0eok");
    EXPECT_EQ(rowText(video, 1), "ok");
}

TEST_F(LocalScreenTest, TabGoesToTheNextMultipleOfEight) {
    const std::pair<int, int> cases[] = {{1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {79, 80}, {80, 80}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        screen.show("\x1b[3;" + std::to_string(from) + "H\t");
        expectCursor(3, to);
    }
    EXPECT_EQ(rowText(video, 3), "");
}

TEST_F(LocalScreenTest, BackspaceRubsOutButStopsAtTheLeftEdge) {
    screen.show("AB\x1b[44m\b");
    EXPECT_EQ(rowText(video, 1), "A");
    EXPECT_EQ(video.at(1, 2), (Cell{' ', 0x17}));
    expectCursor(1, 2);
    screen.show("\b\b\b");
    EXPECT_EQ(rowText(video, 1), "");
    expectCursor(1, 1);
}

TEST_F(LocalScreenTest, CarriageReturnAndLineFeed) {
    screen.show("ab\r\ncd\nef");
    EXPECT_EQ(rowText(video, 1), "ab");
    EXPECT_EQ(rowText(video, 2), "cd");
    EXPECT_EQ(rowText(video, 3), "  ef");
    fillWindowWithLetters();
    screen.show("\x1b[24;5H\n");
    EXPECT_EQ(rowText(video, 1), repeated('B', 80));
    EXPECT_EQ(rowText(video, 23), repeated('X', 80));
    EXPECT_EQ(rowText(video, 24), "");
    expectCursor(24, 5);
    expectStatusRowUntouched();
}

TEST_F(LocalScreenTest, AvatarOffLeavesNoTraceOfItsLeadBytes) {
    screen.reset(kWindowRows, false);
    screen.show(bytes({'A', 22, 'B', 25, 'C'}));
    EXPECT_EQ(rowText(video, 1), "ABC");
    EXPECT_EQ(screen.currentAttribute(), 7);
    expectCursor(1, 4);
    screen.setAvatarLocal(true);
    screen.show(bytes({22, 1, 30}));
    EXPECT_EQ(screen.currentAttribute(), 30);
}

TEST_F(LocalScreenTest, AvatarAttributeAndBlink) {
    screen.show(bytes({22, 1, 30}));
    EXPECT_EQ(screen.currentAttribute(), 30);
    screen.show(bytes({22, 2}));
    EXPECT_EQ(screen.currentAttribute(), 158);
    EXPECT_EQ(rowText(video, 1), "");
}

TEST_F(LocalScreenTest, AvatarCursorMovesStayInsideTheWindow) {
    const CursorCase cases[] = {
        {bytes({22, 8, 3, 4}), 3, 4},
        {bytes({22, 8, 0, 0}), 1, 1},
        {bytes({22, 8, 30, 99}), 24, 80},
        {bytes({22, 3}), 1, 1},
        {bytes({22, 5}), 1, 1},
        {bytes({22, 8, 24, 80, 22, 4}), 24, 80},
        {bytes({22, 8, 24, 80, 22, 6}), 24, 80},
        {bytes({22, 8, 5, 5, 22, 3}), 4, 5},
        {bytes({22, 8, 5, 5, 22, 4}), 6, 5},
        {bytes({22, 8, 5, 5, 22, 5}), 5, 4},
        {bytes({22, 8, 5, 5, 22, 6}), 5, 6},
    };
    for (const CursorCase& c : cases) {
        screen.reset(kWindowRows, true);
        video = VideoMemory{};
        SCOPED_TRACE(static_cast<int>(c.input[1]));
        screen.show(c.input);
        expectCursor(c.row, c.column);
        EXPECT_EQ(video.cells, VideoMemory{}.cells);
    }
}

TEST_F(LocalScreenTest, UnknownAvatarCommandShowsItsByte) {
    screen.show(bytes({22, 'Q', 22, 26, 22, 22, 1, 30, 'R'}));
    EXPECT_EQ(rowText(video, 1), bytes({'Q', 26, 'R'}));
    EXPECT_EQ(video.at(1, 3), (Cell{'R', 30}));
}

TEST_F(LocalScreenTest, InsertModePushesTheRowRight) {
    screen.show("ABCDE" + bytes({22, 8, 1, 2, 22, 9}) + "\x1b[44mxy");
    EXPECT_EQ(rowText(video, 1), "AxyBCDE");
    EXPECT_EQ(video.at(1, 3), (Cell{'y', 0x17}));
    EXPECT_EQ(video.at(1, 4), (Cell{'B', 7}));
    expectCursor(1, 4);
    // Any other command ends insert mode, even one that does nothing here.
    screen.show(bytes({22, 3}) + "z");
    EXPECT_EQ(rowText(video, 1), "AxyzCDE");
}

TEST_F(LocalScreenTest, InsertModeLosesTheLastCell) {
    std::string full;
    for (int i = 0; i < 80; ++i) full += static_cast<char>('0' + i % 10);
    screen.show(full + bytes({22, 8, 1, 1, 22, 9}) + "*");
    EXPECT_EQ(rowText(video, 1), "*" + full.substr(0, 79));
}

TEST_F(LocalScreenTest, PatternRepeatKeepsInsertModeButCharacterRepeatOverwrites) {
    screen.show("ABCD" + bytes({22, 8, 1, 2, 22, 9, 22, 25, 1, 'x', 2}));
    EXPECT_EQ(rowText(video, 1), "AxxBCD");
    screen.show(bytes({25, '*', 2}));
    EXPECT_EQ(rowText(video, 1), "Axx**D");
    screen.show("y");
    EXPECT_EQ(rowText(video, 1), "Axx**yD");
}

TEST_F(LocalScreenTest, DeleteCharacterPullsTheRowLeft) {
    screen.show("ABCDE\x1b[44m" + bytes({22, 8, 1, 2, 22, 9, 22, 14}));
    EXPECT_EQ(rowText(video, 1), "ACDE");
    EXPECT_EQ(video.at(1, 2), (Cell{'C', 7}));
    EXPECT_EQ(video.at(1, 80), (Cell{' ', 0x17}));
    expectCursor(1, 2);
    screen.show("z");  // ^V^N ended insert mode
    EXPECT_EQ(rowText(video, 1), "AzDE");
}

TEST_F(LocalScreenTest, CharacterRepeat) {
    const TextCase cases[] = {
        {bytes({25, '*', 5}), "*****", 7},
        {bytes({25, 13, 3}), bytes({13, 13, 13}), 7},  // a glyph, not a carriage return
        {bytes({25, '*', 0}) + "a", "a", 7},
        {bytes({25, 27, 1}) + "[1m", bytes({27}) + "[1m", 7},
    };
    for (const TextCase& c : cases) {
        screen.reset(kWindowRows, true);
        video = VideoMemory{};
        screen.show(c.input);
        EXPECT_EQ(rowText(video, 1), c.row1);
        EXPECT_EQ(screen.currentAttribute(), c.attribute);
        expectCursor(1, static_cast<int>(c.row1.size()) + 1);
    }
}

TEST_F(LocalScreenTest, CharacterRepeatWraps) {
    screen.show("\x1b[1;78H" + bytes({25, '#', 5}));
    EXPECT_EQ(rowText(video, 1), repeated(' ', 77) + "###");
    EXPECT_EQ(rowText(video, 2), "##");
    expectCursor(2, 3);
}

TEST_F(LocalScreenTest, PatternRepeat) {
    const TextCase cases[] = {
        {bytes({22, 25, 2, 'a', 'b', 3}), "ababab", 7},
        {bytes({22, 25, 6, 22, 25, 1, 'x', 2, '-', 3}), "xx-xx-xx-", 7},
        {bytes({22, 25, 0, 5}) + "Z", "Z", 7},  // an empty pattern takes the count next
        {bytes({22, 25, 2, 'a', 'b', 0}) + "Z", "Z", 7},
        {bytes({22, 25, 2, 'a', 22, 2}) + bytes({1, 30, 'b'}), "aab", 30},  // state carries between passes
        {bytes({22, 25, 2, 27, '[', 1}) + "1mQ", "Q", 15},  // a sequence left open goes on
    };
    for (const TextCase& c : cases) {
        screen.reset(kWindowRows, true);
        video = VideoMemory{};
        screen.show(c.input);
        EXPECT_EQ(rowText(video, 1), c.row1);
        EXPECT_EQ(screen.currentAttribute(), c.attribute);
        expectCursor(1, static_cast<int>(c.row1.size()) + 1);
    }
}

// ^V^Y repeats nested levels deep, each once, around the pattern "x".
std::string nestedRepeat(int levels, int count) {
    std::string text = "x";
    for (int i = 0; i < levels; ++i) text = bytes({22, 25, static_cast<int>(text.size())}) + text + bytes({count});
    return text;
}

TEST_F(LocalScreenTest, PatternRepeatNestsEightDeep) {
    screen.show(nestedRepeat(LocalScreen::kMaxRepeatDepth, 1));
    EXPECT_EQ(rowText(video, 1), "x");
    screen.reset(kWindowRows, true);
    video = VideoMemory{};
    screen.show(nestedRepeat(LocalScreen::kMaxRepeatDepth + 1, 1) + "Z");
    EXPECT_EQ(rowText(video, 1), "Z");
}

TEST_F(LocalScreenTest, LargestSingleRepeatIsShownWhole) {
    const std::string pattern = repeated('x', 255);
    screen.show(bytes({22, 25, 255}) + pattern + bytes({255}) + "END");
    // 65025 = 812 rows of 80 + 65.
    EXPECT_EQ(rowText(video, 23), repeated('x', 80));
    EXPECT_EQ(rowText(video, 24), repeated('x', 65) + "END");
    expectCursor(24, 69);
}

TEST_F(LocalScreenTest, NestedRepeatStopsAtTheExpansionBound) {
    // Each pass feeds 10 pattern bytes and two inner repeats of 255 a's;
    // every a costs one of the 131072 bytes, and once the window is full
    // each scroll (after every 80th a from the 1920th on) touches the
    // 1920 cells of the window. The 2097152 cells run out first, with the
    // scroll after the 89280th a: 1116 whole rows, so Z starts the last row.
    const std::string inner = bytes({22, 25, 1, 'a', 255});
    screen.show(bytes({22, 25, 10}) + inner + inner + bytes({255}) + "Z");
    EXPECT_EQ(rowText(video, 24), "Z");
    EXPECT_EQ(rowText(video, 23), repeated('a', 80));
    expectCursor(24, 2);
}

// Clears inside nested repeats are charged by their cells: 2000 for a
// whole 25-row window. 1020 clears fit in the 2097152 cells; of 1530 the
// 1049th uses them up and the repeat ends there, before its X. At a flat
// charge per clear all 1530 would run and the last X would stand before Z.
TEST_F(LocalScreenTest, NestedClearsAreChargedByTheirCells) {
    const std::string inner = bytes({22, 25, 2, 12, 'X', 255});  // ^L then X, 255 times
    for (const auto& [passes, row] : {std::pair<std::uint8_t, const char*>{4, "XZ"}, {6, "Z"}}) {
        SCOPED_TRACE(static_cast<int>(passes));
        screen.reset(25, true);
        screen.show(bytes({22, 25, 6}) + inner + bytes({passes}) + "Z");
        EXPECT_EQ(rowText(video, 1), row);
    }
}

TEST_F(LocalScreenTest, DeepNestingOfFullCountsEndsAtTheBound) {
    screen.show(nestedRepeat(LocalScreen::kMaxRepeatDepth, 255) + "Z");
    for (int row = 1; row < kWindowRows; ++row) ASSERT_EQ(rowText(video, row), repeated('x', 80));
    EXPECT_EQ(rowText(video, 24), repeated('x', screen.cursorColumn() - 2) + "Z");
}

TEST_F(LocalScreenTest, ScrollAreaUpAndDown) {
    struct ScrollCase {
        std::string input;
        std::string row2, row3, row4;
    };
    const ScrollCase cases[] = {
        {bytes({22, 10, 1, 2, 3, 4, 5}), "BBCCC" + repeated('B', 75), "CCDDD" + repeated('C', 75),
         "DD   " + repeated('D', 75)},
        {bytes({22, 11, 1, 2, 3, 4, 5}), "BB   " + repeated('B', 75), "CCBBB" + repeated('C', 75),
         "DDCCC" + repeated('D', 75)},
        {bytes({22, 10, 2, 2, 3, 4, 5}), "BBDDD" + repeated('B', 75), "CC   " + repeated('C', 75),
         "DD   " + repeated('D', 75)},
        {bytes({22, 10, 0, 2, 3, 4, 5}), "BB   " + repeated('B', 75), "CC   " + repeated('C', 75),
         "DD   " + repeated('D', 75)},
        {bytes({22, 11, 3, 2, 3, 4, 5}), "BB   " + repeated('B', 75), "CC   " + repeated('C', 75),
         "DD   " + repeated('D', 75)},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.input[1]));
        screen.reset(kWindowRows, true);
        fillWindowWithLetters();
        screen.show(bytes({22, 1, 0x1F, 22, 8, 9, 9}) + c.input);
        EXPECT_EQ(rowText(video, 1), repeated('A', 80));
        EXPECT_EQ(rowText(video, 2), c.row2);
        EXPECT_EQ(rowText(video, 3), c.row3);
        EXPECT_EQ(rowText(video, 4), c.row4);
        EXPECT_EQ(rowText(video, 5), repeated('E', 80));
        for (int row = 2; row <= 4; ++row)
            for (int column = 3; column <= 5; ++column) {
                const Cell cell = video.at(row, column);
                EXPECT_EQ(cell.attribute, cell.character == ' ' ? 0x1F : 7) << row << "," << column;
            }
        expectCursor(9, 9);
    }
}

TEST_F(LocalScreenTest, ScrollAreaCornersAreLimitedToTheWindow) {
    fillWindowWithLetters();
    screen.show(bytes({22, 10, 1, 20, 0, 99, 99}));
    EXPECT_EQ(rowText(video, 19), repeated('S', 80));
    EXPECT_EQ(rowText(video, 20), repeated('U', 80));
    EXPECT_EQ(rowText(video, 23), repeated('X', 80));
    EXPECT_EQ(rowText(video, 24), "");
    expectStatusRowUntouched();
}

TEST_F(LocalScreenTest, ClearAndFillAreaIncludeTheCornerRowAndColumn) {
    fillWindowWithLetters();
    screen.show(bytes({22, 8, 2, 3, 22, 12, 0x4F, 1, 2}));
    EXPECT_EQ(rowText(video, 2), "BB   " + repeated('B', 75));
    EXPECT_EQ(rowText(video, 3), "CC   " + repeated('C', 75));
    EXPECT_EQ(rowText(video, 4), repeated('D', 80));
    EXPECT_EQ(video.at(3, 5), (Cell{' ', 0x4F}));
    EXPECT_EQ(screen.currentAttribute(), 7);
    expectCursor(2, 3);

    screen.show(bytes({22, 8, 6, 3, 22, 13, 0x2E, '#', 1, 2}));
    EXPECT_EQ(rowText(video, 6), "FF###" + repeated('F', 75));
    EXPECT_EQ(rowText(video, 7), "GG###" + repeated('G', 75));
    EXPECT_EQ(rowText(video, 8), repeated('H', 80));
    EXPECT_EQ(video.at(7, 5), (Cell{'#', 0x2E}));
    EXPECT_EQ(screen.currentAttribute(), 7);
    expectCursor(6, 3);

    screen.show(bytes({22, 8, 24, 79, 22, 12, 0x4F, 5, 5, 22, 13, 0x2E, '#', 0, 0}));
    EXPECT_EQ(rowText(video, 24), repeated('X', 78) + "#");
    EXPECT_EQ(video.at(24, 80), (Cell{' ', 0x4F}));
    expectStatusRowUntouched();
}

TEST_F(LocalScreenTest, WindowFollowsScreenRows) {
    screen.reset(23, true);
    EXPECT_EQ(screen.windowLeft(), 1);
    EXPECT_EQ(screen.windowTop(), 1);
    EXPECT_EQ(screen.windowRight(), 80);
    EXPECT_EQ(screen.windowBottom(), 23);
    screen.show("\x1b[99;1H\n");
    expectCursor(23, 1);
    screen.reset(30, false);
    EXPECT_EQ(screen.windowBottom(), 25);
    EXPECT_FALSE(screen.avatarLocal());
}

TEST_F(LocalScreenTest, InitWindowHomesTheSavedPosition) {
    screen.show("\x1b[5;5H\x1b[s");
    screen.initWindow(kWindowRows);
    expectCursor(1, 1);
    screen.show("\x1b[9;9H\x1b[u");
    expectCursor(1, 1);
}

TEST_F(LocalScreenTest, ResetDropsAPendingSequence) {
    screen.show("\x1b[1;44m\x1b[1");
    screen.reset(kWindowRows, true);
    EXPECT_EQ(screen.currentAttribute(), 7);
    screen.show("m");
    EXPECT_EQ(rowText(video, 1), "m");
}

TEST_F(LocalScreenTest, ShowPlacesTheHardwareCursorInterpretByteDoesNot) {
    screen.show("\x1b[4;7H");
    EXPECT_EQ(video.cursorRow, 4);
    EXPECT_EQ(video.cursorColumn, 7);
    for (const char byte : std::string("\x1b[9;2Hab")) screen.interpretByte(static_cast<std::uint8_t>(byte));
    expectCursor(9, 4);
    EXPECT_EQ(video.cursorRow, 4);
    EXPECT_EQ(video.cursorColumn, 7);
}

// One text that passes through every kind of sequence, with wraps and scrolls.
std::string mixedInput() {
    return "\x1b[2J\x1b[1;33;44mHello\x1b[0m, world\r\n\tTab\b!" + repeated('w', 100) + "\x1b[12;70Hnear the end" +
           "\x1b[MFT120 L4 CDE\x0e" + "after music\x1b[?7h\x1b[;5H\x1b[s" + bytes({22, 1, 0x2A, 22, 8, 3, 4}) +
           "avatar" + bytes({22, 8, 3, 5, 22, 9}) + "ins" + bytes({22, 14, 22, 2}) +
           bytes({25, '=', 12, 22, 25, 6, 22, 25, 1, 'x', 2, '-', 3}) +
           bytes({22, 10, 2, 1, 1, 6, 40, 22, 11, 1, 3, 10, 8, 60, 22, 12, 0x31, 2, 3}) +
           bytes({22, 13, 0x47, '%', 1, 4}) + "\x1b[u\x1b[5Cmoved\x1b[K\x1b[24;80HZ" + "\x1b[1999m" +
           bytes({22, 7, 22, 3, 22, 4, 22, 5, 22, 6}) + "\fform feed\x1b[31mred" + bytes({22, 'q'});
}

struct Snapshot {
    VideoMemory video;
    int row;
    int column;
    int attribute;
};

Snapshot snapshotOf(const VideoMemory& video, const LocalScreen& screen) {
    return Snapshot{video, screen.cursorRow(), screen.cursorColumn(), screen.currentAttribute()};
}

void expectSame(const Snapshot& got, const Snapshot& want) {
    EXPECT_EQ(got.video.cells, want.video.cells);
    EXPECT_EQ(got.row, want.row);
    EXPECT_EQ(got.column, want.column);
    EXPECT_EQ(got.attribute, want.attribute);
}

TEST(LocalScreenFeeding, WholeByteByByteAndSplitGiveTheSameScreen) {
    const std::string input = mixedInput();

    VideoMemory wholeVideo;
    LocalScreen whole(wholeVideo);
    whole.reset(kWindowRows, true);
    whole.show(input);
    const Snapshot want = snapshotOf(wholeVideo, whole);
    ASSERT_NE(want.video.cells, VideoMemory{}.cells);

    {
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, true);
        for (const char byte : input) screen.interpretByte(static_cast<std::uint8_t>(byte));
        SCOPED_TRACE("interpretByte");
        expectSame(snapshotOf(video, screen), want);
    }
    {
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, true);
        for (const char byte : input) screen.show(std::string_view(&byte, 1));
        SCOPED_TRACE("show per byte");
        expectSame(snapshotOf(video, screen), want);
    }
    for (std::size_t split = 0; split <= input.size(); ++split) {
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, true);
        screen.show(std::string_view(input).substr(0, split));
        screen.show(std::string_view(input).substr(split));
        SCOPED_TRACE(split);
        expectSame(snapshotOf(video, screen), want);
        EXPECT_EQ(video.cursorRow, want.row);
        EXPECT_EQ(video.cursorColumn, want.column);
    }
}

// show() reads whole ESC[ sequences in a loop of its own; each of these
// ends on the same screen as the state machine fed byte by byte, whether
// the sequence is whole in one chunk or cut by the chunk's end.
TEST(LocalScreenFeeding, AnsiSequencesReadWholeMatchTheStateMachine) {
    const std::string cases[] = {
        "\x1b[12;34HX",     "\x1b[;5HX",           "\x1b[5;HX",      "\x1b[0;0fX",    "\x1b[99;999HX",
        "\x1b[2000HX",      "\x1b[1999mX",         "\x1b[19999mX",   "\x1b[mX",       "\x1b[;mX",
        "\x1b[1;31;44mX\x1b[7mY\x1b[0;5mZ",     "\x1b[37;40;1;2;3;4;6;8;9;32;47mX",
        "\x1b[3;4H\x1b[2AX\x1b[9BY\x1b[;3CZ\x1b[2DW", "\x1b[5;7ZX", "\x1b[MFA\x0eX", "\x1b[12", "\x1b[1;3",
        "\x1b[1;",          "\x1b[s\x1b[9;9H\x1b[uX", "\x1b[2JX\x1b[KY", "\x1b[6nX", "\x1b\x1b[31mX",
        "\x1b[?7lX",        "\x1b[?7",            "\x1b[?",         "\x1b[?7\rX",    "\x1b[>1;2 qX",
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(input);
        VideoMemory byteVideo;
        LocalScreen bytes(byteVideo);
        bytes.reset(kWindowRows, false);
        for (const char byte : "\x1b[33mfirst" + input) bytes.interpretByte(static_cast<std::uint8_t>(byte));
        const Snapshot want = snapshotOf(byteVideo, bytes);

        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, false);
        screen.show("\x1b[33mfirst" + input);
        expectSame(snapshotOf(video, screen), want);
    }
}

// Door-style bytes from a fixed seed: text runs of 0 to 12 glyphs (code
// page 437 above 127 among them) near and across the right edge, SGR of one
// to three values of one to three digits, cursor moves, private sequences,
// CR LF and a clear now and then. show() reads most of it on its fast path;
// interpretByte never does.
std::string doorLikeInput(unsigned seed, int pieces) {
    std::string text;
    const auto next = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int piece = 0; piece < pieces; ++piece) {
        for (unsigned glyph = next(13); glyph > 0; --glyph) text += static_cast<char>(next(3) == 0 ? 0xB0 + next(48) : ' ' + next(95));
        switch (next(10)) {
            case 0: text += "\x1b[" + std::to_string(1 + next(24)) + ";" + std::to_string(70 + next(11)) + "H"; break;
            case 1: text += next(2) == 0 ? "\r\n" : "\x1b[?25l"; break;
            case 2: text += next(20) == 0 ? "\x1b[0m\x1b[2J" : "\x1b[" + std::to_string(next(3)) + "C"; break;
            default: {
                text += "\x1b[";
                for (unsigned value = 0, values = 1 + next(3); value < values; ++value) {
                    if (value > 0) text += ';';
                    text += std::to_string(next(4) == 0 ? next(200) : next(48));
                }
                text += 'm';
            }
        }
    }
    return text;
}

// The input read by show() in pieces of each size ends on the screen of
// the state machine fed byte by byte.
void expectPiecesMatchTheStateMachine(const std::string& input, std::initializer_list<std::size_t> pieces) {
    VideoMemory byteVideo;
    LocalScreen bytes(byteVideo);
    bytes.reset(kWindowRows, false);
    for (const char byte : input) bytes.interpretByte(static_cast<std::uint8_t>(byte));
    const Snapshot want = snapshotOf(byteVideo, bytes);
    for (const std::size_t piece : pieces) {
        SCOPED_TRACE(piece);
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kWindowRows, false);
        for (std::size_t at = 0; at < input.size(); at += piece) screen.show(std::string_view(input).substr(at, piece));
        expectSame(snapshotOf(video, screen), want);
    }
}

TEST(LocalScreenFeeding, FastPathMatchesTheStateMachineOnDoorLikeBytes) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        const std::string input = doorLikeInput(seed, 3000);
        expectPiecesMatchTheStateMachine(input, {4096, 7, input.size()});
    }
}

// A glyph in the window's last column wraps at once: on the bottom row the
// window scrolls in the attribute of that glyph, before the sequences after
// it. Rows of SGR and glyph runs end there, the last run of one to eight.
TEST(LocalScreenFeeding, RunsThatEndInTheLastColumnWrapAtOnce) {
    for (int lastRun = 1; lastRun <= 8; ++lastRun) {
        SCOPED_TRACE(lastRun);
        std::string input = "\x1b[31m\x1b[32m\x1b[44m\x1b[24;1H";
        for (int column = 1; column <= VideoMemory::kColumns - lastRun; column += 4)
            input += "\x1b[3" + std::to_string(column % 8) + "m" + repeated('a', std::min(4, 81 - lastRun - column));
        input += "\x1b[32m" + repeated('z', lastRun) + "\x1b[41m\x1b[12;1H\x1b[31m" + repeated('q', 64);
        expectPiecesMatchTheStateMachine(input, {input.size()});
    }
}

// The fast path learns what an SGR sequence does the first time it reads
// it whole and applies it in one step from then on, and reads plain cursor
// positions among them; each of these, met again after every other, with
// text after it, ends where the state machine does. Reverse, three digits,
// ':' and keys of more than eight bytes are never learnt; cursor positions
// of more than two digits or two values go the long way.
TEST(LocalScreenFeeding, LearntSgrAndCursorPositionsMatchTheStateMachine) {
    const std::string sequences[] = {
        "0m",    "1m",     "5m",       "7m",      "1;31m",  "0;1;33;44m", "m",           ";m",     "1;m",
        "01m",   "001m",   "31;7m",    "45;1;5m", "99m",    "48m",        "38;5m",       "1:2m",   "0;0;0;31m",
        "255m",  "32;40;1m", "0;0;0;0;31m", "1;2;3;4;5;6m", "H", "5H",    ";5H",         "5;H",    "0;0f",
        "24;80H", "23;73H", "99;99H",  "99;999H", "1;2;3H", "12;34f",     "1:2H",
    };
    std::string input;
    for (int round = 0; round < 2; ++round)
        for (const std::string& sequence : sequences)
            for (const std::string& before : sequences) input += "\x1b[" + before + "A\x1b[" + sequence + "xy";
    expectPiecesMatchTheStateMachine(input, {input.size(), 4096, 61});
}

}  // namespace
}  // namespace dw
