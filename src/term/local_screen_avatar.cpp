// LocalScreen's AVATAR part: the ^V commands, the ^Y and ^V^Y repeats, and
// the budgets that bound what one outermost ^V^Y may do.
#include <algorithm>

#include "term/local_screen.h"

namespace dw {

namespace {

constexpr std::uint8_t kInsertCommand = 9;          // ^V^I
constexpr std::uint8_t kPatternRepeatCommand = 25;  // ^V^Y

}  // namespace

// The ^V commands with their argument counts; null for any other byte.
const LocalScreen::AvatarCommand* LocalScreen::findAvatarCommand(std::uint8_t code) {
    static constexpr std::array<AvatarCommand, 15> kCommands{{
        {1, 1, &LocalScreen::setAttribute},
        {2, 0, &LocalScreen::blinkOn},
        {3, 0, &LocalScreen::cursorUp},
        {4, 0, &LocalScreen::cursorDown},
        {5, 0, &LocalScreen::cursorLeft},
        {6, 0, &LocalScreen::cursorRight},
        {7, 0, &LocalScreen::clearToEndOfLine},
        {8, 2, &LocalScreen::moveCursor},
        {9, 0, &LocalScreen::insertModeOn},
        {10, 5, &LocalScreen::scrollAreaUp},
        {11, 5, &LocalScreen::scrollAreaDown},
        {12, 3, &LocalScreen::clearArea},
        {13, 4, &LocalScreen::fillArea},
        {14, 0, &LocalScreen::deleteCharacter},
        // The length, pattern and count are collected by their own states.
        {kPatternRepeatCommand, 0, &LocalScreen::startPatternRepeat},
    }};
    for (const AvatarCommand& command : kCommands)
        if (command.code == code) return &command;
    return nullptr;
}

// The byte after ^V: runs the command or starts collecting its arguments.
void LocalScreen::avatarCommandByte(std::uint8_t byte) {
    if (byte != kInsertCommand && byte != kPatternRepeatCommand) insertMode_ = false;
    const AvatarCommand* command = findAvatarCommand(byte);
    if (command == nullptr) {
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    }
    if (command->argumentCount == 0) {
        state_ = ParseState::Normal;
        (this->*command->run)();
        return;
    }
    command_ = command;
    argumentsHeld_ = 0;
    state_ = ParseState::AvatarArguments;
}

// Any byte value is an argument; the last one runs the command.
void LocalScreen::avatarArgumentByte(std::uint8_t byte) {
    arguments_[argumentsHeld_++] = byte;
    if (argumentsHeld_ < command_->argumentCount) return;
    state_ = ParseState::Normal;
    (this->*command_->run)();
}

// ^V^Y's three collections: length, pattern, count; the count runs it.
void LocalScreen::repeatByte(std::uint8_t byte) {
    switch (state_) {
        case ParseState::RepeatLength:
            patternLength_ = 0;
            arguments_[0] = byte;
            // An empty pattern has nothing to collect: the count comes next.
            state_ = byte == 0 ? ParseState::RepeatCount : ParseState::RepeatPattern;
            return;
        case ParseState::RepeatPattern:
            pattern_[patternLength_++] = byte;
            if (patternLength_ == arguments_[0]) state_ = ParseState::RepeatCount;
            return;
        default:
            state_ = ParseState::Normal;
            runPatternRepeat(byte);
            return;
    }
}

// Feeds the pattern through the interpreter count times. A ^V^Y inside it
// runs here one level deeper; depth and total bytes fed are bounded so a
// few nested repeats cannot demand exponential work.
void LocalScreen::runPatternRepeat(std::uint8_t count) {
    if (repeatDepth_ >= kMaxRepeatDepth) return;
    if (repeatDepth_ == 0) {
        repeatBudget_ = repeatLimits_.bytes;
        repeatCells_ = repeatLimits_.cells;
    }
    // A nested repeat reuses pattern_, so each level keeps its own copy.
    std::array<std::uint8_t, kMaxPattern> pattern;
    const std::size_t length = patternLength_;
    std::copy_n(pattern_.begin(), length, pattern.begin());
    ++repeatDepth_;
    for (int pass = 0; pass < count; ++pass) {
        for (std::size_t i = 0; i < length; ++i) {
            if (repeatBudget_ == 0 || repeatCells_ == 0) {
                --repeatDepth_;
                return;
            }
            --repeatBudget_;
            interpretByte(pattern[i]);
        }
    }
    --repeatDepth_;
}

void LocalScreen::setAttribute() { attribute_ = arguments_[0]; }

void LocalScreen::blinkOn() { attribute_ = static_cast<std::uint8_t>(attribute_ | 128); }

void LocalScreen::cursorUp() { moveCursorTo(cursorRow_ - 1, cursorColumn_); }

void LocalScreen::cursorDown() { moveCursorTo(cursorRow_ + 1, cursorColumn_); }

void LocalScreen::cursorLeft() { moveCursorTo(cursorRow_, cursorColumn_ - 1); }

void LocalScreen::cursorRight() { moveCursorTo(cursorRow_, cursorColumn_ + 1); }

// Screen coordinates, not window-relative.
void LocalScreen::moveCursor() { moveCursorTo(arguments_[0], arguments_[1]); }

void LocalScreen::insertModeOn() { insertMode_ = true; }

void LocalScreen::scrollAreaUp() { scrollAreaBy(ScrollDirection::Up); }

void LocalScreen::scrollAreaDown() { scrollAreaBy(ScrollDirection::Down); }

// ^V^J and ^V^K: lines (0 blanks the area), then the corners, limited to the window.
void LocalScreen::scrollAreaBy(ScrollDirection direction) {
    const ScreenArea area = window_.clip(ScreenArea{arguments_[1], arguments_[2], arguments_[3], arguments_[4]});
    chargeRepeatCells(window_.scroll(area, arguments_[0], direction, attribute_));
}

// ^V^L: attribute, lines, columns.
void LocalScreen::clearArea() {
    chargeRepeatCells(window_.fill(areaFromCursor(arguments_[1], arguments_[2]), ' ', arguments_[0]));
}

// ^V^M: attribute, character, lines, columns; the same rectangle as ^V^L's
// clear, so the two commands agree on what lines and columns mean.
void LocalScreen::fillArea() {
    chargeRepeatCells(window_.fill(areaFromCursor(arguments_[2], arguments_[3]), arguments_[1], arguments_[0]));
}

ScreenArea LocalScreen::areaFromCursor(int lines, int columns) const {
    return window_.clip(ScreenArea{cursorRow_, cursorColumn_, cursorRow_ + lines, cursorColumn_ + columns});
}

// ^V^N: the rest of the row moves one left over the cursor cell.
void LocalScreen::deleteCharacter() { chargeRepeatCells(window_.shiftLeft(cursorRow_, cursorColumn_, attribute_)); }

void LocalScreen::startPatternRepeat() { state_ = ParseState::RepeatLength; }

// ^Y: the character count times, each like a printable byte but never inserted.
void LocalScreen::repeatCharacter() {
    chargeRepeatBytes(arguments_[1]);
    for (int i = 0; i < arguments_[1]; ++i) printGlyph(arguments_[0]);
}

}  // namespace dw
