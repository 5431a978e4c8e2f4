#include "term/local_screen.h"

#include <algorithm>

namespace dw {

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kAvatarLead = 22;     // ^V
constexpr std::uint8_t kRepeatLead = 25;     // ^Y, and ^V^Y as a command
constexpr std::uint8_t kMusicEnd = 14;       // ^N
constexpr std::uint8_t kInsertCommand = 9;   // ^V^I
constexpr std::uint8_t kFormFeedAttribute = 3;

constexpr std::array<std::uint8_t, 8> kAnsiToPcColour{0, 4, 2, 6, 1, 5, 3, 7};

// What an SGR value does to the attribute: the bits kept, then the bits set.
// Values without an entry, or with the identity, change nothing.
struct SgrEffect {
    std::uint8_t keep = 0xFF;
    std::uint8_t set = 0;
};

constexpr std::array<SgrEffect, 48> kSgrEffects = [] {
    std::array<SgrEffect, 48> effects{};
    effects[0] = {0, 7};
    effects[1] = {0xFF, 8};
    effects[5] = {0xFF, 128};
    for (std::size_t colour = 0; colour < 8; ++colour) {
        effects[30 + colour] = {static_cast<std::uint8_t>(~7), kAnsiToPcColour[colour]};
        effects[40 + colour] = {static_cast<std::uint8_t>(~112), static_cast<std::uint8_t>(kAnsiToPcColour[colour] * 16)};
    }
    return effects;
}();

// A rectangle of screen cells, 1-based and inclusive.
struct Area {
    int top;
    int left;
    int bottom;
    int right;
};

enum class ScrollDirection { Up, Down };

// Moves the lines of an area like the video BIOS scroll services; a count of
// 0, or one of at least the area's height, blanks the whole area.
void scrollArea(VideoMemory& video, Area area, int lines, ScrollDirection direction, std::uint8_t fill) {
    if (area.top > area.bottom || area.left > area.right) return;
    const int height = area.bottom - area.top + 1;
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    if (lines <= 0 || lines >= height) lines = height;
    const Cell blank{' ', fill};
    if (direction == ScrollDirection::Up) {
        for (int row = area.top; row + lines <= area.bottom; ++row)
            std::copy_n(&video.at(row + lines, area.left), width, &video.at(row, area.left));
        for (int row = area.bottom - lines + 1; row <= area.bottom; ++row)
            std::fill_n(&video.at(row, area.left), width, blank);
    } else {
        for (int row = area.bottom; row - lines >= area.top; --row)
            std::copy_n(&video.at(row - lines, area.left), width, &video.at(row, area.left));
        for (int row = area.top; row < area.top + lines; ++row)
            std::fill_n(&video.at(row, area.left), width, blank);
    }
}

// Top, left, bottom and right as given, each moved into the window.
Area cornersWithin(const std::uint8_t* corners, Area window) {
    return Area{std::clamp<int>(corners[0], window.top, window.bottom),
                std::clamp<int>(corners[1], window.left, window.right),
                std::clamp<int>(corners[2], window.top, window.bottom),
                std::clamp<int>(corners[3], window.left, window.right)};
}

// The cells an area covers: what a scroll, clear or fill of it touches.
std::size_t cellCount(Area area) {
    if (area.top > area.bottom || area.left > area.right) return 0;
    return static_cast<std::size_t>(area.bottom - area.top + 1) * static_cast<std::size_t>(area.right - area.left + 1);
}

void fillCells(VideoMemory& video, Area area, Cell cell) {
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column) video.at(row, column) = cell;
}

}  // namespace

LocalScreen::LocalScreen(VideoMemory& video) : video_(video) { reset(VideoMemory::kRows, false); }

void LocalScreen::reset(int screenRows, bool avatarLocal) {
    attribute_ = 7;
    state_ = ParseState::Normal;
    insertMode_ = false;
    repeatDepth_ = 0;
    avatarLocal_ = avatarLocal;
    initWindow(screenRows);
}

void LocalScreen::initWindow(int screenRows) {
    screenRows_ = std::clamp(screenRows, 1, VideoMemory::kRows);
    windowLeft_ = 1;
    windowTop_ = 1;
    windowRight_ = VideoMemory::kColumns;
    windowBottom_ = screenRows_;
    cursorRow_ = savedRow_ = windowTop_;
    cursorColumn_ = savedColumn_ = windowLeft_;
}

void LocalScreen::show(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        if (state_ != ParseState::Normal) {
            interpretByte(bytes[at++]);
        } else if (bytes[at] >= 32 && !insertMode_) {
            at = paintRun(bytes, at, size);
        } else if (bytes[at] == kEscape && at + 1 < size && bytes[at + 1] == '[') {
            at = csiRun(bytes, at, size);
        } else {
            ordinaryByte(bytes[at++]);
        }
    }
    video_.cursorRow = cursorRow_;
    video_.cursorColumn = cursorColumn_;
}

// Paints a run of bytes that need no decoding (32 and up outside any
// sequence, no insert mode) a row at a time, without the per-byte dispatch.
std::size_t LocalScreen::paintRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    const std::uint8_t attribute = attribute_;
    while (at < size && bytes[at] >= 32) {
        Cell* cell = rowStart(cursorRow_) + (cursorColumn_ - 1);
        const auto room = static_cast<std::size_t>(windowRight_ - cursorColumn_ + 1);
        const std::size_t end = std::min(size, at + room);
        const std::size_t from = at;
        while (at < end && bytes[at] >= 32) *cell++ = Cell{bytes[at++], attribute};
        cursorColumn_ += static_cast<int>(at - from);
        if (cursorColumn_ > windowRight_) {
            cursorColumn_ = windowLeft_;
            newLine();
        }
    }
    return at;
}

// ESC [ with its parameters and final byte in one loop, in locals, when
// the chunk holds them: SGR and cursor positions end here. Anything else,
// or a sequence cut by the chunk's end, is handed to the state machine as
// far as it got, and the byte that stopped the loop goes through it.
std::size_t LocalScreen::csiRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    std::array<int, kCsiStored> params;
    int count = 0;
    int value = 0;
    bool digitSeen = false;
    for (at += 2; at < size; ++at) {
        const std::uint8_t byte = bytes[at];
        const auto digit = static_cast<unsigned>(byte - '0');
        if (digit <= 9) {
            if (value >= 199) break;  // the machine ends the sequence on this digit
            value = value * 10 + static_cast<int>(digit);
            digitSeen = true;
            continue;
        }
        if (digitSeen && count < kCsiStored) params[static_cast<std::size_t>(count++)] = value;
        value = 0;
        digitSeen = false;
        if (byte == ';') continue;
        if (byte == 'm') {
            applySgr(params.data(), count);
            return at + 1;
        }
        if (byte == 'H' || byte == 'f') {
            const auto position = [&](int index) {
                return index < count && params[static_cast<std::size_t>(index)] != 0
                           ? params[static_cast<std::size_t>(index)]
                           : 1;
            };
            cursorRow_ = std::min(position(0) + windowTop_ - 1, windowBottom_);
            cursorColumn_ = std::min(position(1) + windowLeft_ - 1, windowRight_);
            return at + 1;
        }
        break;  // with the parameter stored, as ';' would leave it
    }
    beginCsi();
    std::copy_n(params.begin(), count, csiParams_.begin());
    csiCount_ = count;
    csiValue_ = value;
    csiDigitSeen_ = digitSeen;
    return at;
}

// The state machine: one byte, dispatched on where the parser stands.
void LocalScreen::interpretByte(std::uint8_t byte) {
    switch (state_) {
    case ParseState::Normal:
        ordinaryByte(byte);
        return;
    case ParseState::Escape:
        if (byte == '[') {
            beginCsi();
            return;
        }
        // A lone ESC is dropped and the byte after it counts as text.
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    case ParseState::Csi:
        csiByte(byte);
        return;
    case ParseState::MusicStart:
    case ParseState::Music:
        musicByte(byte);
        return;
    case ParseState::AvatarCommand:
        avatarCommandByte(byte);
        return;
    case ParseState::AvatarArguments:
        avatarArgumentByte(byte);
        return;
    case ParseState::RepeatLength:
    case ParseState::RepeatPattern:
    case ParseState::RepeatCount:
        repeatByte(byte);
        return;
    }
}

// A byte outside any sequence: control codes act, everything else is a glyph.
void LocalScreen::ordinaryByte(std::uint8_t byte) {
    static constexpr AvatarCommand kRepeatCharacter{kRepeatLead, 2, &LocalScreen::repeatCharacter};
    switch (byte) {
    case kAvatarLead:
        if (avatarLocal_) state_ = ParseState::AvatarCommand;
        return;
    case kRepeatLead:
        if (!avatarLocal_) return;
        command_ = &kRepeatCharacter;
        argumentsHeld_ = 0;
        state_ = ParseState::AvatarArguments;
        return;
    case 12:
        attribute_ = kFormFeedAttribute;
        clearWindow();
        return;
    case kEscape:
        state_ = ParseState::Escape;
        return;
    case 13:
        cursorColumn_ = windowLeft_;
        return;
    case 10:
        newLine();
        return;
    case 8:
        if (cursorColumn_ > windowLeft_) {
            --cursorColumn_;
            video_.at(cursorRow_, cursorColumn_) = Cell{' ', attribute_};
        }
        return;
    case 9:
        cursorColumn_ = std::min(cursorColumn_ / 8 * 8 + 8, windowRight_);
        return;
    default:
        if (insertMode_) {
            chargeRepeatCells(cellCount(Area{cursorRow_, cursorColumn_, cursorRow_, windowRight_}));
            Cell* row = rowStart(cursorRow_);
            std::copy_backward(row + cursorColumn_ - 1, row + windowRight_ - 1, row + windowRight_);
        }
        printGlyph(byte);
        return;
    }
}

void LocalScreen::beginCsi() {
    state_ = ParseState::Csi;
    csiParams_.fill(1);
    csiCount_ = 0;
    csiValue_ = 0;
    csiDigitSeen_ = false;
}

// A byte after ESC[: a digit, a separator or the final byte of an ANSI command.
void LocalScreen::csiByte(std::uint8_t byte) {
    if (byte == 'M') {
        state_ = ParseState::MusicStart;
        return;
    }
    if (byte >= '0' && byte <= '9') {
        if (csiValue_ < 199) {
            csiValue_ = csiValue_ * 10 + (byte - '0');
            csiDigitSeen_ = true;
            return;
        }
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    }
    switch (byte) {
    case ';':
        storeCsiParameter();
        return;
    case 'H':
    case 'f':
        storeCsiParameter();
        cursorRow_ = std::min(csiParameter(0) + windowTop_ - 1, windowBottom_);
        cursorColumn_ = std::min(csiParameter(1) + windowLeft_ - 1, windowRight_);
        break;
    case 'A':
        storeCsiParameter();
        cursorRow_ = std::max(cursorRow_ - csiParameter(0), windowTop_);
        break;
    case 'B':
        storeCsiParameter();
        cursorRow_ = std::min(cursorRow_ + csiParameter(0), windowBottom_);
        break;
    case 'C':
        storeCsiParameter();
        cursorColumn_ = std::min(cursorColumn_ + csiParameter(0), windowRight_);
        break;
    case 'D':
        storeCsiParameter();
        cursorColumn_ = std::max(cursorColumn_ - csiParameter(0), windowLeft_);
        break;
    case 's':
        savedRow_ = cursorRow_;
        savedColumn_ = cursorColumn_;
        break;
    case 'u':
        cursorRow_ = savedRow_;
        cursorColumn_ = savedColumn_;
        break;
    case 'J':
        clearWindow();
        break;
    case 'K':
        clearToEndOfLine();
        break;
    case 'm':
        storeCsiParameter();
        selectGraphicRendition();
        break;
    case 'n':
        break;
    default:
        // Not understood: the sequence ends and the byte shows as text.
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    }
    state_ = ParseState::Normal;
}

// Only a number that had digits is stored, so an empty parameter is skipped.
void LocalScreen::storeCsiParameter() {
    if (csiDigitSeen_ && csiCount_ < kCsiStored) csiParams_[static_cast<std::size_t>(csiCount_++)] = csiValue_;
    csiValue_ = 0;
    csiDigitSeen_ = false;
}

// A parameter as a count or position: 0 means 1.
int LocalScreen::csiParameter(int index) const {
    const int value = csiParams_[static_cast<std::size_t>(index)];
    return value == 0 ? 1 : value;
}

// ESC[...m: applies each stored parameter in turn to the attribute.
void LocalScreen::selectGraphicRendition() { applySgr(csiParams_.data(), csiCount_); }

// Each SGR value keeps some bits and sets others, from a table; 7 (reverse)
// swaps the colours; no value at all means 0.
void LocalScreen::applySgr(const int* values, int count) {
    if (count == 0) {
        attribute_ = 7;
        return;
    }
    int a = attribute_;
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<std::size_t>(values[i]);
        if (value == 7) {
            a = (a & 136) | ((a & 7) * 16) | ((a & 112) / 16);
        } else if (value < kSgrEffects.size()) {
            a = (a & kSgrEffects[value].keep) | kSgrEffects[value].set;
        }
    }
    attribute_ = static_cast<std::uint8_t>(a);
}

// ANSI music (ESC[MF ... ^N) makes no sound here and leaves no trace.
void LocalScreen::musicByte(std::uint8_t byte) {
    if (state_ == ParseState::MusicStart) {
        if (byte == 'F') {
            state_ = ParseState::Music;
            return;
        }
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    }
    if (byte == kMusicEnd) state_ = ParseState::Normal;
    else if (byte == kEscape) state_ = ParseState::Escape;
}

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
        {25, 0, &LocalScreen::startPatternRepeat},
    }};
    for (const AvatarCommand& command : kCommands)
        if (command.code == code) return &command;
    return nullptr;
}

// The byte after ^V: runs the command or starts collecting its arguments.
void LocalScreen::avatarCommandByte(std::uint8_t byte) {
    if (byte != kInsertCommand && byte != kRepeatLead) insertMode_ = false;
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

void LocalScreen::printGlyph(std::uint8_t character) {
    video_.at(cursorRow_, cursorColumn_) = Cell{character, attribute_};
    advance();
}

// One cell on; past the window's right edge the cursor wraps to a new line.
void LocalScreen::advance() {
    if (++cursorColumn_ > windowRight_) {
        cursorColumn_ = windowLeft_;
        newLine();
    }
}

// Down one row; below the window the window scrolls up instead.
void LocalScreen::newLine() {
    if (++cursorRow_ > windowBottom_) {
        cursorRow_ = windowBottom_;
        const Area window{windowTop_, windowLeft_, windowBottom_, windowRight_};
        chargeRepeatCells(cellCount(window));
        scrollArea(video_, window, 1, ScrollDirection::Up, attribute_);
    }
}

void LocalScreen::clampCursor() {
    cursorRow_ = std::clamp(cursorRow_, windowTop_, windowBottom_);
    cursorColumn_ = std::clamp(cursorColumn_, windowLeft_, windowRight_);
}

void LocalScreen::placeCursor(int row, int column, std::uint8_t attribute) {
    state_ = ParseState::Normal;
    cursorRow_ = row;
    cursorColumn_ = column;
    clampCursor();
    attribute_ = attribute;
    video_.cursorRow = cursorRow_;
    video_.cursorColumn = cursorColumn_;
}

Cell* LocalScreen::rowStart(int row) { return &video_.at(row, 1); }

void LocalScreen::clearWindow() {
    const Area window{windowTop_, windowLeft_, windowBottom_, windowRight_};
    chargeRepeatCells(cellCount(window));
    scrollArea(video_, window, 0, ScrollDirection::Up, attribute_);
    cursorRow_ = windowTop_;
    cursorColumn_ = windowLeft_;
}

void LocalScreen::setAttribute() { attribute_ = arguments_[0]; }

void LocalScreen::blinkOn() { attribute_ = static_cast<std::uint8_t>(attribute_ | 128); }

void LocalScreen::cursorUp() { cursorRow_ = std::max(cursorRow_ - 1, windowTop_); }

void LocalScreen::cursorDown() { cursorRow_ = std::min(cursorRow_ + 1, windowBottom_); }

void LocalScreen::cursorLeft() { cursorColumn_ = std::max(cursorColumn_ - 1, windowLeft_); }

void LocalScreen::cursorRight() { cursorColumn_ = std::min(cursorColumn_ + 1, windowRight_); }

void LocalScreen::clearToEndOfLine() {
    const Area rest{cursorRow_, cursorColumn_, cursorRow_, windowRight_};
    chargeRepeatCells(cellCount(rest));
    fillCells(video_, rest, Cell{' ', attribute_});
}

// Screen coordinates, not window-relative.
void LocalScreen::moveCursor() {
    cursorRow_ = arguments_[0];
    cursorColumn_ = arguments_[1];
    clampCursor();
}

void LocalScreen::insertModeOn() { insertMode_ = true; }

// ^V^J and ^V^K: lines, then the corners, limited to the window.
void LocalScreen::scrollAreaUp() {
    const Area area = cornersWithin(&arguments_[1], Area{windowTop_, windowLeft_, windowBottom_, windowRight_});
    chargeRepeatCells(cellCount(area));
    scrollArea(video_, area, arguments_[0] == 0 ? screenRows_ : arguments_[0], ScrollDirection::Up, attribute_);
}

void LocalScreen::scrollAreaDown() {
    const Area area = cornersWithin(&arguments_[1], Area{windowTop_, windowLeft_, windowBottom_, windowRight_});
    chargeRepeatCells(cellCount(area));
    scrollArea(video_, area, arguments_[0] == 0 ? screenRows_ : arguments_[0], ScrollDirection::Down, attribute_);
}

// Rows cursor..cursor+lines and columns cursor..cursor+columns, both ends
// included, cut at the window.
void LocalScreen::clearArea() {
    const Area area{cursorRow_, cursorColumn_, std::min(cursorRow_ + arguments_[1], windowBottom_),
                    std::min(cursorColumn_ + arguments_[2], windowRight_)};
    chargeRepeatCells(cellCount(area));
    fillCells(video_, area, Cell{' ', arguments_[0]});
}

// The same rectangle as ^V^L's clear, corner row and column included, so
// the two commands agree on what lines and columns mean.
void LocalScreen::fillArea() {
    const Area area{cursorRow_, cursorColumn_, std::min(cursorRow_ + arguments_[2], windowBottom_),
                    std::min(cursorColumn_ + arguments_[3], windowRight_)};
    chargeRepeatCells(cellCount(area));
    fillCells(video_, area, Cell{arguments_[1], arguments_[0]});
}

// ^V^N: the rest of the row moves one left over the cursor cell.
void LocalScreen::deleteCharacter() {
    chargeRepeatCells(cellCount(Area{cursorRow_, cursorColumn_, cursorRow_, windowRight_}));
    Cell* row = rowStart(cursorRow_);
    std::copy(row + cursorColumn_, row + windowRight_, row + cursorColumn_ - 1);
    row[windowRight_ - 1] = Cell{' ', attribute_};
}

void LocalScreen::startPatternRepeat() { state_ = ParseState::RepeatLength; }

// ^Y: the character count times, each like a printable byte but never inserted.
void LocalScreen::repeatCharacter() {
    chargeRepeatBytes(arguments_[1]);
    for (int i = 0; i < arguments_[1]; ++i) printGlyph(arguments_[0]);
}

// Inside a ^V^Y repeat, a ^Y's glyphs count like bytes fed, and the cells
// a scroll, clear or fill touches count against the cell budget: inside
// nested repeats they multiply the work far beyond the bytes themselves.
void LocalScreen::chargeRepeatBytes(std::size_t count) {
    if (repeatDepth_ > 0) repeatBudget_ -= std::min(count, repeatBudget_);
}

void LocalScreen::chargeRepeatCells(std::size_t cells) {
    if (repeatDepth_ > 0) repeatCells_ -= std::min(cells, repeatCells_);
}

}  // namespace dw
