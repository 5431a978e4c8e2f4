/*
 * Checks the fixed tables behind the pieces: which numbers belong to which kind, how each kind and
 * start pipe is drawn in two lines of text, and where a cell lies on the screen. The expected
 * values are written out by hand, so a change to a range, a picture or the grid layout has to be
 * made here as well.
 */
#include <gtest/gtest.h>

#include "game/grid_geometry.h"
#include "game/pieces.h"

namespace dw {
namespace {

TEST(GamePieces, NumberRangesGiveTheKinds) {
    struct Case {
        int first;
        int last;
        PieceKind kind;
    } cases[] = {
        {1, 17, PieceKind::Horizontal},      {18, 35, PieceKind::Cross},        {36, 52, PieceKind::Vertical},
        {53, 69, PieceKind::ElbowRightDown}, {70, 86, PieceKind::ElbowUpRight}, {87, 103, PieceKind::ElbowUpLeft},
        {104, 120, PieceKind::ElbowLeftDown},
    };
    for (const Case& c : cases) {
        // Goes through the whole range, both ends included. The ranges join without gaps from 1 to
        // 120, and Cross has 18 numbers where the other kinds have 17.
        for (int number = c.first; number <= c.last; ++number) EXPECT_EQ(pieceKind(number), c.kind) << number;
    }
}

TEST(GamePieces, PicturesAreTheBlockCharacters) {
    // Each line is five characters wide, spaces included, which equals the distance between two
    // neighbouring columns of the grid.
    struct Case {
        PieceKind kind;
        const char* top;
        const char* bottom;
    } cases[] = {
        {PieceKind::Horizontal, "\xDC\xDC\xDC\xDC\xDC", "\xDF\xDF\xDF\xDF\xDF"},
        {PieceKind::Cross, "\xDC\xDB\xDB\xDB\xDC", "\xDF\xDB\xDB\xDB\xDF"},
        {PieceKind::Vertical, " \xDB\xDB\xDB ", " \xDB\xDB\xDB "},
        {PieceKind::ElbowRightDown, " \xDC\xDC\xDC\xDC", " \xDB\xDB\xDB\xDF"},
        {PieceKind::ElbowUpRight, " \xDB\xDB\xDB\xDC", " \xDF\xDF\xDF\xDF"},
        {PieceKind::ElbowUpLeft, "\xDC\xDB\xDB\xDB ", "\xDF\xDF\xDF\xDF "},
        {PieceKind::ElbowLeftDown, "\xDC\xDC\xDC\xDC ", "\xDF\xDB\xDB\xDB "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(piecePicture(c.kind), (Picture{c.top, c.bottom})) << static_cast<int>(c.kind);
    }
}

TEST(GamePieces, StartPipesComeOutOfAWall) {
    struct Case {
        StartKind kind;
        const char* top;
        const char* bottom;
    } cases[] = {
        {StartKind::StartRight, "\xCC\xDC\xDC\xDC\xDC", "\xCC\xDF\xDF\xDF\xDF"},
        {StartKind::StartLeft, "\xDC\xDC\xDC\xDC\xB9", "\xDF\xDF\xDF\xDF\xB9"},
        {StartKind::StartUp, " \xDB\xDB\xDB ", "\xCD\xCF\xCF\xCF\xCD"},
        {StartKind::StartDown, "\xCD\xCB\xCB\xCB\xCD", " \xDB\xDB\xDB "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartGlyph(c.kind), (Picture{c.top, c.bottom})) << static_cast<int>(c.kind);
    }
}

TEST(GamePieces, CellNumbersAndScreenPlaces) {
    struct Case {
        int rowIndex;
        int columnNumber;
        int cell;
        int screenRow;
        int screenColumn;
    } cases[] = {
        {0, 1, 1, 2, 28},     // A0
        {0, 10, 10, 2, 73},   // A9
        {1, 1, 11, 4, 28},    // B0
        {3, 5, 35, 8, 48},    // D4
        {9, 10, 100, 20, 73}, // J9
    };
    for (const Case& c : cases) {
        // The row index counts from 0 but the column number from 1, so row 3, column 5 is cell 3 *
        // 10 + 5 = 35.
        const int cell = cellNumber(c.rowIndex, c.columnNumber);
        EXPECT_EQ(cell, c.cell);
        // Goes back from the cell number to its row and column. Cell 35 is drawn at row 2 + 3 * 2
        // = 8 and column 28 + 4 * 5 = 48. Cells 10 and 100 matter most, since a plain division by
        // ten would put them in the row below.
        EXPECT_EQ(RowTop(gridRow(cell)), c.screenRow) << cell;
        EXPECT_EQ(ColumnLeft(gridColumn(cell)), c.screenColumn) << cell;
    }
}

}  // namespace
}  // namespace dw
