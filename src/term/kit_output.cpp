/*
 * Sends text to the caller and the local screen, and encodes colour, position and clearing for the
 * caller's emulation. The moving and colouring methods hand their bytes to kitPrint, so the local
 * screen interprets the same bytes, and its cursor and attribute become the starting point of the
 * next change. kitSendRemote bypasses the local screen, so bytes that move the cursor or change
 * colours would leave the two sides apart there.
 */
#include "term/kit_output.h"

#include <array>

#include "term/kit_control_texts.h"

namespace dw {

namespace {

// SGR foreground and background per PC colour (index = colour AND 7).
constexpr std::array<std::string_view, 8> kAnsiForeground = {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m",
                                                             "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[37m"};
// PC colours hold blue in bit 0 and red in bit 2, SGR the reverse: colour 1 is 44 and colour 4 is
// 41.
constexpr std::array<std::string_view, 8> kAnsiBackground = {"\x1b[40m", "\x1b[44m", "\x1b[42m", "\x1b[46m",
                                                             "\x1b[41m", "\x1b[45m", "\x1b[43m", "\x1b[47m"};
constexpr std::string_view kBrightOn = "\x1b[1m";
constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

std::string numberText(long value) { return std::to_string(value); }

void KitOutput::runClockCheck() {
    if (clock_) clock_->clockCheck();
}

void KitOutput::runStatusRepaint() {
    if (clock_) clock_->repaintStatus();
}

// With no clock check, a print made from inside one does not start another through here.
void KitOutput::kitPrintUnclocked(std::string_view text) {
    port_.sendText(text);
    screen_.show(text);
}

void KitOutput::kitPrint(std::string_view text) {
    kitPrintUnclocked(text);
    runClockCheck();
}

void KitOutput::kitPrintLine(std::string_view text) {
    // Text and line end go out as one print, so no clock check falls between them.
    std::string line(text);
    line += kCrLf;
    kitPrint(line);
}

void KitOutput::kitSendRemote(std::string_view text) { port_.sendText(text); }

void KitOutput::kitNewLines(int count) {
    // A zero or negative count prints nothing, which kitLocate relies on when the wanted row is
    // above the cursor.
    for (int i = 0; i < count; ++i) kitPrint(kCrLf);
}

void KitOutput::kitBackspaces(int count) {
    for (int i = 0; i < count; ++i) kitPrint(kDestructiveBackspace);
}

// Positions the cursor; a plain-text caller can only be moved down and right.
void KitOutput::kitLocate(int row, int column) {
    switch (emulation_) {
        case Emulation::Avatar: {
            const char bytes[4] = {22, 8, static_cast<char>(row), static_cast<char>(column)};
            kitPrint(std::string_view(bytes, 4));
            return;
        }
        case Emulation::Ansi: kitPrint("\x1b[" + numberText(row) + ";" + numberText(column) + "H"); return;
        case Emulation::Ascii:
            // The new lines must come first, because they return the cursor to the left edge and
            // the spaces are counted from there. From row 3, column 40 to row 5, column 10: two
            // line ends, then 9 spaces if the edge is column 1.
            kitNewLines(row - screen_.cursorRow());
            if (const int spaces = column - screen_.cursorColumn(); spaces > 0) {
                kitPrint(std::string(static_cast<std::size_t>(spaces), ' '));
            }
            return;
    }
}

std::string KitOutput::colourChangeText(int foreground, int background) const {
    return colourChangeBytes(emulation_, screen_.currentAttribute(), foreground, background);
}

std::string colourChangeBytes(Emulation emulation, int current, int foreground, int background) {
    std::string text;
    switch (emulation) {
        case Emulation::Avatar: {
            // Same layout as the screen attribute, background in the high four bits: 7 on 1 is 23.
            const int wanted = background * 16 + foreground;
            if (wanted == current) return text;
            text += '\x16';
            text += '\x01';
            text += static_cast<char>(wanted & 255);
            return text;
        }
        case Emulation::Ansi: {
            const int currentForeground = current % 16;
            int currentBackground = current / 16;
            if (foreground != currentForeground) {
                if (currentForeground <= 7 && foreground >= 8) {
                    text += kBrightOn;
                } else if (currentForeground >= 8 && foreground <= 7) {
                    // SGR has no plain "bright off" here, so the reset does it and both colours
                    // may need sending again. From 15 on 1 to 7 on 1: reset, foreground 37, then
                    // background 44, though the background never changed.
                    text += kReset;
                    // The reset also returned the background to black.
                    currentBackground = 0;
                }
                text += kAnsiForeground[static_cast<std::size_t>(foreground & 7)];
            }
            if (background != currentBackground) {
                text += kAnsiBackground[static_cast<std::size_t>(background & 7)];
            }
            return text;
        }
        case Emulation::Ascii: return text;
    }
    return text;
}

void KitOutput::kitSetColour(int foreground, int background) { kitPrint(colourChangeText(foreground, background)); }

void KitOutput::kitClearScreen() {
    // kitPrint runs the time-only check; then the whole status area.
    kitPrint(emulation_ == Emulation::Ansi ? std::string_view("\x1b[0m\x1b[2J") : kFormFeed);
    runStatusRepaint();
}

// Remote only: the local interpreter has no case for the bell and would draw it as a glyph.
void KitOutput::kitBeep() { kitSendRemote(kBell); }

}  // namespace dw
