/*
 * Checks that rotating rows changes what each screen position shows, whatever the order in
 * storage. Screens are filled with one letter per row, so the order of rows can be read back as a
 * string of 25 letters. Rows count from 1, columns and cell indexes from 0.
 */
#include "platform/screen_rows.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

// Row r's cells all hold letter r, so where a row went shows.
ScreenRows lettered() {
    ScreenRows rows;
    for (int row = 1; row <= ScreenRows::kRows; ++row)
        for (int column = 0; column < ScreenRows::kColumns; ++column)
            rows.row(row)[column] = Cell{static_cast<std::uint8_t>('a' + row - 1), 7};
    return rows;
}

std::string letters(const ScreenRows& rows) {
    std::string text;
    for (int row = 1; row <= ScreenRows::kRows; ++row) text += static_cast<char>(rows.row(row)[0].character);
    return text;
}

TEST(ScreenRows, RotationsMoveRowsInsideTheirRangeOnly) {
    // Rows that leave one end of the range come back at the other. Up three in rows 2 to 6 turns b
    // c d e f into e f b c d, and rows 1 and 7 onward stay put.
    struct Case {
        const char* name;
        void (*turn)(ScreenRows&);
        const char* order;
    } cases[] = {
        {"up one", [](ScreenRows& r) { r.rotateUp(1, 23, 1); }, "bcdefghijklmnopqrstuvwaxy"},
        {"up three in the middle", [](ScreenRows& r) { r.rotateUp(2, 6, 3); }, "aefbcdghijklmnopqrstuvwxy"},
        {"down two", [](ScreenRows& r) { r.rotateDown(1, 25, 2); }, "xyabcdefghijklmnopqrstuvw"},
        {"up then down again",
         [](ScreenRows& r) {
             r.rotateUp(3, 9, 4);
             r.rotateDown(3, 9, 4);
         },
         "abcdefghijklmnopqrstuvwxy"},
        {"by the whole range", [](ScreenRows& r) { r.rotateUp(4, 8, 5); }, "abcdefghijklmnopqrstuvwxy"},
    };
    for (const Case& c : cases) {
        ScreenRows rows = lettered();
        c.turn(rows);
        EXPECT_EQ(letters(rows), c.order) << c.name;
    }
}

// Equality and indexing go by screen position, not by where rows are kept.
TEST(ScreenRows, EqualAndIndexedByPositionWhateverTheStorageOrder) {
    ScreenRows turned = lettered();
    // Up 24 of 25 rows is the same as down one, so y comes to the top.
    turned.rotateUp(1, 25, 24);  // y a b ... x
    ScreenRows written = lettered();
    for (int row = 1; row <= ScreenRows::kRows; ++row) {
        const auto letter = static_cast<std::uint8_t>(row == 1 ? 'y' : 'a' + row - 2);
        for (int column = 0; column < ScreenRows::kColumns; ++column) written.row(row)[column] = Cell{letter, 7};
    }
    // The two screens must differ in storage, or the equality below would not show that comparison
    // goes by position.
    EXPECT_NE(turned.data()[0], written.data()[0]);
    EXPECT_TRUE(turned == written);
    EXPECT_EQ(turned[0].character, 'y');
    EXPECT_EQ(turned[80].character, 'a');
    EXPECT_EQ(turned[ScreenRows::kCells - 1].character, 'x');
    // Index 81 is one full row of 80 and one more, so the write must land in row 2, column 1.
    turned[81] = Cell{'#', 0x1F};
    EXPECT_EQ(turned.row(2)[1], (Cell{'#', 0x1F}));
    EXPECT_FALSE(turned == written);
}

}  // namespace
}  // namespace dw
