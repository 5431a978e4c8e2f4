#include "term/screen_repaint.h"

#include <string>

namespace dw {

namespace {

void setColour(KitOutput& out, std::uint8_t attribute) { out.kitSetColour(attribute & 15, attribute >> 4); }

// A byte the screens act on instead of showing it. A cell holds one only
// when a repeat or a fill put it there; it is drawn as a blank.
bool actsAsControl(std::uint8_t byte, bool avatarLocal) {
    if (byte == 22 || byte == 25) return avatarLocal;  // the AVATAR codes
    return byte == 8 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 27;
}

}  // namespace

ScreenCopy ScreenRepaint::copy() const {
    return ScreenCopy{video_, screen_.cursorRow(), screen_.cursorColumn(), screen_.currentAttribute()};
}

void ScreenRepaint::repaint(const ScreenCopy& copy) {
    if (out_.emulation() == Emulation::Ascii) {
        restoreLocally(copy);
        return;
    }
    // The clear leaves both screens blank in one attribute; cells that are
    // such blanks at the end of a row need not be drawn.
    out_.kitClearScreen();
    const Cell blank{' ', screen_.currentAttribute()};
    for (int row = screen_.windowTop(); row <= screen_.windowBottom(); ++row) drawRow(copy, row, blank);
    out_.kitLocate(copy.cursorRow, copy.cursorColumn);
    setColour(out_, copy.attribute);
}

// One row of the window, from its left edge to its last cell that is not
// blank, in runs of one attribute.
void ScreenRepaint::drawRow(const ScreenCopy& copy, int row, Cell blank) {
    int last = screen_.windowRight();
    // A glyph in the window's last cell would scroll the window: that
    // cell is drawn without moving the cursor past it.
    if (row == screen_.windowBottom()) {
        if (copy.video.at(row, last) != blank) drawLastCell(copy.video.at(row, last), copy.video.at(row, last - 1));
        --last;
    }
    while (last >= screen_.windowLeft() && copy.video.at(row, last) == blank) --last;
    if (last < screen_.windowLeft()) return;

    out_.kitLocate(row, screen_.windowLeft());
    std::string run;
    for (int column = screen_.windowLeft(); column <= last; ++column) {
        const Cell cell = copy.video.at(row, column);
        if (cell.attribute != screen_.currentAttribute()) {
            if (!run.empty()) out_.kitPrint(run);
            run.clear();
            setColour(out_, cell.attribute);
        }
        run += actsAsControl(cell.character, screen_.avatarLocal()) ? ' ' : static_cast<char>(cell.character);
    }
    if (!run.empty()) out_.kitPrint(run);
}

// The window's bottom-right cell. A blank is a clear to the end of the
// line; an AVATAR caller gets a glyph by inserting the cell before it in
// front of it; an ANSI one has no way to show it without scrolling and
// gets it as a blank in its colours.
void ScreenRepaint::drawLastCell(Cell last, Cell beforeLast) {
    const int row = screen_.windowBottom();
    const int column = screen_.windowRight();
    const bool avatar = out_.emulation() == Emulation::Avatar;
    if (avatar && last.character != ' ' && !actsAsControl(last.character, screen_.avatarLocal())) {
        out_.kitLocate(row, column - 1);
        setColour(out_, last.attribute);
        out_.kitPrint(std::string(1, static_cast<char>(last.character)));
        // Insert mode lasts until the next command, so the colour comes first.
        out_.kitLocate(row, column - 1);
        setColour(out_, beforeLast.attribute);
        out_.kitPrint("\x16\x09");
        out_.kitPrint(actsAsControl(beforeLast.character, screen_.avatarLocal())
                          ? std::string(1, ' ')
                          : std::string(1, static_cast<char>(beforeLast.character)));
        return;
    }
    out_.kitLocate(row, column);
    setColour(out_, last.attribute);
    out_.kitPrint(avatar ? std::string_view("\x16\x07") : std::string_view("\x1b[K"));
}

void ScreenRepaint::restoreLocally(const ScreenCopy& copy) {
    for (int row = screen_.windowTop(); row <= screen_.windowBottom(); ++row) {
        for (int column = screen_.windowLeft(); column <= screen_.windowRight(); ++column) {
            video_.at(row, column) = copy.video.at(row, column);
        }
    }
    screen_.placeCursor(copy.cursorRow, copy.cursorColumn, copy.attribute);
    status_.repaintStatus();
}

}  // namespace dw
