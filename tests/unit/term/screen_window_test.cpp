/*
 * Runs the edits of a screen window on video memory and compares the whole screen afterwards, not
 * just the cells aimed at. A table gives each operation, the cell count it must return and the
 * rows it must change. Each case starts from a freshly lettered screen, so a wrong shift or a
 * write outside the area shows as a wrong letter. Two further tests cover the limits of the window
 * itself: its height and the clipping of areas to it.
 */
#include "term/screen_window.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>

namespace dw {
namespace {

// Must differ from the 7 that the letters are given, or the attribute check could not tell written
// cells from moved ones.
constexpr std::uint8_t kFill = 0x1F;

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Row r holds its letter, small and capital in turn ("aAaA..." on row 1),
// so a shift by one cell shows.
std::string lettered(int row) {
    // Row 1 gives 'a' and row 25 gives 'y', so no two rows share a letter and a scroll by the
    // wrong distance shows.
    const auto small = static_cast<char>('a' + row - 1);
    return repeated(std::string{small, static_cast<char>(std::toupper(small))}, VideoMemory::kColumns / 2);
}

std::string rowOf(const VideoMemory& video, int row) {
    std::string text;
    for (int column = 1; column <= VideoMemory::kColumns; ++column)
        text += static_cast<char>(video.at(row, column).character);
    return text;
}

// Rows absent from changedRows must keep their letters, including those below windowRows.
// cellsTouched counts moved cells as well as filled ones: scrolling rows 2 to 4, columns 3 to 5,
// up by one gives 9, of which 6 are moved and 3 blanked.
struct OperationCase {
    const char* name;
    int windowRows;
    std::function<std::size_t(ScreenWindow&)> operation;
    std::size_t cellsTouched;
    std::map<int, std::string> changedRows;  // every other row keeps its letters
};

// Each operation on a lettered screen: the cells it reports, the exact
// characters of every row, and the fill attribute on exactly the cells it
// wrote (the letters it moves keep theirs).
TEST(ScreenWindow, OperationsChangeTheirCellsAndCountThem) {
    const std::string b = lettered(2);
    const std::string c = lettered(3);
    const std::string d = lettered(4);
    // Areas are top, left, bottom, right, counted from 1 with both ends included: {2, 3, 3, 5} is
    // 2 rows of 3 columns, 6 cells. Strings count from 0, so b.substr(5) starts at column 6. A
    // right shift at column 3 takes no fill: column 3 keeps its letter and also appears in column
    // 4, and the letter of column 80 drops out.
    const OperationCase cases[] = {
        {"fill", 24, [](ScreenWindow& w) { return w.fill({2, 3, 3, 5}, '#', kFill); }, 6,
         {{2, "bB###" + b.substr(5)}, {3, "cC###" + c.substr(5)}}},
        {"fill of an empty area", 24, [](ScreenWindow& w) { return w.fill({3, 1, 2, 80}, '#', kFill); }, 0, {}},
        {"clear", 2, [](ScreenWindow& w) { return w.clear(kFill); }, 160,
         {{1, std::string(80, ' ')}, {2, std::string(80, ' ')}}},
        {"clear to the end of a line", 24, [](ScreenWindow& w) { return w.clearToEndOfLine(2, 78, kFill); }, 3,
         {{2, b.substr(0, 77) + "   "}}},
        {"scroll up one", 24, [](ScreenWindow& w) { return w.scroll({2, 3, 4, 5}, 1, ScrollDirection::Up, kFill); },
         9, {{2, "bBcCc" + b.substr(5)}, {3, "cCdDd" + c.substr(5)}, {4, "dD   " + d.substr(5)}}},
        {"scroll down two", 24,
         [](ScreenWindow& w) { return w.scroll({2, 3, 4, 5}, 2, ScrollDirection::Down, kFill); }, 9,
         {{2, "bB   " + b.substr(5)}, {3, "cC   " + c.substr(5)}, {4, "dDbBb" + d.substr(5)}}},
        {"scroll by 0 blanks", 24, [](ScreenWindow& w) { return w.scroll({2, 3, 3, 5}, 0, ScrollDirection::Up, kFill); },
         6, {{2, "bB   " + b.substr(5)}, {3, "cC   " + c.substr(5)}}},
        {"scroll by the height or more blanks", 24,
         [](ScreenWindow& w) { return w.scroll({2, 3, 3, 5}, 9, ScrollDirection::Down, kFill); }, 6,
         {{2, "bB   " + b.substr(5)}, {3, "cC   " + c.substr(5)}}},
        {"scroll of an empty area", 24,
         [](ScreenWindow& w) { return w.scroll({2, 5, 3, 4}, 1, ScrollDirection::Up, kFill); }, 0, {}},
        {"scroll of the whole window", 3,
         [](ScreenWindow& w) { return w.scroll(w.area(), 1, ScrollDirection::Up, kFill); }, 240,
         {{1, b}, {2, c}, {3, std::string(80, ' ')}}},
        {"scroll of whole rows up two", 24,
         [](ScreenWindow& w) { return w.scroll({2, 1, 5, 80}, 2, ScrollDirection::Up, kFill); }, 320,
         {{2, d}, {3, lettered(5)}, {4, std::string(80, ' ')}, {5, std::string(80, ' ')}}},
        {"scroll of whole rows down one", 24,
         [](ScreenWindow& w) { return w.scroll({2, 1, 4, 80}, 1, ScrollDirection::Down, kFill); }, 240,
         {{2, std::string(80, ' ')}, {3, b}, {4, c}}},
        {"scroll of whole rows by their height blanks", 24,
         [](ScreenWindow& w) { return w.scroll({2, 1, 3, 80}, 2, ScrollDirection::Up, kFill); }, 160,
         {{2, std::string(80, ' ')}, {3, std::string(80, ' ')}}},
        {"shift right", 24, [](ScreenWindow& w) { return w.shiftRight(2, 3); }, 78, {{2, "bBb" + b.substr(2, 77)}}},
        {"shift right at the edge", 24, [](ScreenWindow& w) { return w.shiftRight(2, 80); }, 1, {}},
        {"shift left", 24, [](ScreenWindow& w) { return w.shiftLeft(2, 3, kFill); }, 78,
         {{2, "bB" + b.substr(3) + " "}}},
        {"shift left at the edge", 24, [](ScreenWindow& w) { return w.shiftLeft(2, 80, kFill); }, 1,
         {{2, b.substr(0, 79) + " "}}},
    };
    // Here c is the case and hides the row string c used to build the table.
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        VideoMemory video;
        for (int row = 1; row <= VideoMemory::kRows; ++row)
            for (int column = 1; column <= VideoMemory::kColumns; ++column)
                video.at(row, column) = Cell{static_cast<std::uint8_t>(lettered(row)[column - 1]), 7};
        ScreenWindow window(video);
        window.init(c.windowRows);

        // This call performs the operation, so it has to come before the rows are read.
        EXPECT_EQ(c.operation(window), c.cellsTouched);
        for (int row = 1; row <= VideoMemory::kRows; ++row) {
            const auto changed = c.changedRows.find(row);
            // Stops the test at the first wrong row, since the attribute check below relies on the
            // characters being right.
            ASSERT_EQ(rowOf(video, row), changed == c.changedRows.end() ? lettered(row) : changed->second) << row;
            for (int column = 1; column <= VideoMemory::kColumns; ++column) {
                const Cell cell = video.at(row, column);
                // The operations write only '#' or blanks, so a letter is an original one, moved
                // or not, and must still carry 7.
                EXPECT_EQ(cell.attribute, std::isalpha(cell.character) ? 7 : kFill) << row << "," << column;
            }
        }
    }
}

TEST(ScreenWindow, InitKeepsTheRowsOnTheScreen) {
    VideoMemory video;
    ScreenWindow window(video);
    // Heights outside 1 to 25 go to the nearer limit: 0 gives 1 and 30 gives 25. One window takes
    // them all in turn, so each init must replace the height before it.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {23, 23}, {25, 25}, {30, 25}};
    for (const auto& [rows, bottom] : cases) {
        window.init(rows);
        EXPECT_EQ(window.top(), 1);
        EXPECT_EQ(window.left(), 1);
        EXPECT_EQ(window.bottom(), bottom) << rows;
        EXPECT_EQ(window.right(), VideoMemory::kColumns);
    }
}

TEST(ScreenWindow, ClipMovesEachCornerIntoTheWindow) {
    VideoMemory video;
    ScreenWindow window(video);
    window.init(10);
    struct ClipCase {
        ScreenArea area;
        ScreenArea clipped;
        std::size_t cells;
    };
    // Each corner is limited separately to rows 1 to 10 and columns 1 to 80. In the third case
    // both corners land on row 10, column 80, so an area wholly outside still yields one cell. In
    // the last the bottom lies above the top, and the count must be 0, not a negative product.
    const ClipCase cases[] = {
        {{0, 0, 99, 99}, {1, 1, 10, 80}, 800},
        {{3, 4, 5, 6}, {3, 4, 5, 6}, 9},
        {{12, 90, 11, 85}, {10, 80, 10, 80}, 1},
        {{6, 5, 2, 9}, {6, 5, 2, 9}, 0},  // a corner before the other stays so: nothing in it
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.top << "," << c.area.left << "," << c.area.bottom << ","
                                        << c.area.right);
        EXPECT_TRUE(window.clip(c.area) == c.clipped);
        EXPECT_EQ(window.clip(c.area).cellCount(), c.cells);
    }
}

}  // namespace
}  // namespace dw
