/*
 * Draws the parts of the play screen at fixed rows and columns, each function repainting its own
 * area without keeping any state. Plain text goes through writeAt in whatever colour is current,
 * coloured text through printWithCodes, so the order of calls decides the colour of uncoded text.
 * Values that shrink are followed by spaces, because nothing is cleared before a repaint.
 */
#include "screens/game_screen.h"

#include "game/grid_geometry.h"
#include "term/colour_code_printer.h"
#include "text/printable_name.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

constexpr char kShade = '\xB1';
constexpr std::size_t kNameWidth = 20;

std::string shades(std::size_t count) { return std::string(count, kShade); }

std::string cutName(const std::string& name) { return name.substr(0, kNameWidth); }

}  // namespace

void writeAt(Printer& out, int row, int column, std::string_view text) {
    out.kitLocate(row, column);
    out.kitPrint(text);
}

void drawFrame(Printer& out) {
    // Sets the colour for the writeAt calls below, which carry no code of their own; the later
    // pieces name the same colour as @X02.
    out.kitSetColour(2, 0);
    const std::string across = shades(79);
    writeAt(out, 1, 1, across);
    writeAt(out, 22, 1, across);
    writeAt(out, 23, 1, across);
    writeAt(out, 3, 1, shades(26));
    const std::string one = "@X02" + shades(1);
    const std::string two = "@X02" + shades(2);
    const std::string seven = "@X02" + shades(7);
    printWithCodes(out, one, 2, 1);
    printWithCodes(out, one, 2, 78);
    printWithCodes(out, seven, 11, 20);
    printWithCodes(out, seven, 7, 20);
    for (int row = 2; row <= 23; ++row) {
        printWithCodes(out, one, row, 1);
        // This inner wall stands only in rows 4 to 10, closing off the counters from the queue
        // boxes.
        if (row > 3 && row < 11) printWithCodes(out, one, row, 20);
        printWithCodes(out, two, row, 26);
        printWithCodes(out, two, row, 78);
    }
    out.kitLocate(2, 8);
    printRainbow(out, "DUCTWRIGHT");
}

// Builds each grid row as one string of five-character cells, so the cells must lie side by side
// at that width. Row 1 gives '@' + 1 = 'A'; column 1 gives '/' + 1 = '0' and column 10 gives '9',
// which keeps every label to one digit.
void drawGridLabels(Printer& out) {
    for (int row = 1; row <= kGridSize; ++row) {
        std::string top;
        std::string bottom;
        for (int column = 1; column <= kGridSize; ++column) {
            top += "  ";
            top += static_cast<char>('@' + row);
            top += " :";
            bottom += "...";
            bottom += static_cast<char>('/' + column);
            bottom += '.';
        }
        writeAt(out, RowTop(row), ColumnLeft(1), top);
        writeAt(out, RowTop(row) + 1, ColumnLeft(1), bottom);
    }
}

// Prints the labels for rows 6 to 8 without their numbers; those come from showCounter.
void drawSidePanel(Printer& out, const SidePanelValues& values) {
    writeAt(out, 11, 2, "Top Scorer:");
    writeAt(out, 13, 2, "Top Score :");
    writeAt(out, 6, 2, "Pipes Used:");
    writeAt(out, 7, 2, "Pipes Left:");
    writeAt(out, 8, 2, "Grids Used:");
    writeAt(out, 14, 2, "Player Now:");
    writeAt(out, 4, 3, "Game " + spacedNumber(values.LoadsToday) + " of" + spacedNumber(values.gamesPerTurn) + " ");
    // Names are cut to 20 characters, so from column 2 they end at column 21, before the frame at
    // column 26.
    writeAt(out, 12, 2, cutName(printableName(values.topScorerName)));
    writeAt(out, 15, 2, cutName(values.callerName));
    writeAt(out, 13, 13, spacedNumber(values.topScoreShown) + "  ");
}

// Slots count down as pieces are used. With slot 3 the current box shows piece 3 and the next box
// piece 2; with slot 1 the next box is blanked, and with 0 the current one is too.
void showQueueBoxes(Printer& out, const Truck& truck, int slot) {
    if (slot >= 1) {
        const Picture& now = truck.PieceGlyph(slot);
        // The closing @X0E takes the colour back from the box's background, so that text printed
        // afterwards does not inherit it.
        printWithCodes(out, "@X3F" + now.top + "@X0E", 8, kQueueColumn);
        printWithCodes(out, "@X3F" + now.bottom + "@X0E", 9, kQueueColumn);
        if (slot == 1) {
            printWithCodes(out, "@X00     @X0E", 5, kQueueColumn);
            printWithCodes(out, "@X00     @X0E", 6, kQueueColumn);
        } else {
            const Picture& next = truck.PieceGlyph(slot - 1);
            printWithCodes(out, "@X79" + next.top + "@X0E", 5, kQueueColumn);
            printWithCodes(out, "@X79" + next.bottom + "@X0E", 6, kQueueColumn);
        }
        return;
    }
    // The next box was blanked when the last piece became the current one.
    printWithCodes(out, "@X00     @X0E", 8, kQueueColumn);
    printWithCodes(out, "@X00     @X0E", 9, kQueueColumn);
}

void clearQueueBoxes(Printer& out) {
    for (const int row : {5, 6, 8, 9}) printWithCodes(out, "@X00     @X0E", row, kQueueColumn);
}

// A cell covers two screen rows. The colour code stays in force afterwards, so later uncoded text
// appears in it.
void drawCell(Printer& out, int cell, const Picture& picture, std::string_view colourCode) {
    const int row = RowTop(gridRow(cell));
    const int column = ColumnLeft(gridColumn(cell));
    printWithCodes(out, std::string(colourCode) + picture.top, row, column);
    printWithCodes(out, std::string(colourCode) + picture.bottom, row + 1, column);
}

void clearPromptRows(Printer& out, int column) {
    // From column 2 the 24 spaces end at column 25, just short of the frame; a larger column would
    // wipe part of it.
    const std::string blank = "@X0E" + std::string(24, ' ');
    for (const int row : {20, 21, 22}) printWithCodes(out, blank, row, column);
}

void showCounter(Printer& out, int row, long value, std::string_view colourCode) {
    // The two trailing spaces erase old digits when the value gets shorter, as from 10 to 9.
    printWithCodes(out, std::string(colourCode) + spacedNumber(value) + "  ", row, kCounterColumn);
}

}  // namespace dw
