// LocalScreen's byte machine: text, control codes and ANSI; the fast path
// for text runs and whole ESC[ sequences is in local_screen_runs.cpp, the
// AVATAR commands and repeats in local_screen_avatar.cpp.
#include "term/local_screen.h"

#include <algorithm>

#include "term/local_screen_codes.h"

namespace dw {

namespace {

using local_screen::continuesPrivate;
using local_screen::endsPrivate;
using local_screen::isPrivateMarker;
using local_screen::kEscape;

constexpr std::uint8_t kAvatarLead = 22;  // ^V
constexpr std::uint8_t kRepeatLead = 25;  // ^Y
constexpr std::uint8_t kMusicEnd = 14;    // ^N
constexpr std::uint8_t kFormFeedAttribute = 3;

}  // namespace

LocalScreen::LocalScreen(VideoMemory& video) : video_(video), window_(video) { reset(VideoMemory::kRows, false); }

void LocalScreen::reset(int screenRows, bool avatarLocal) {
    attribute_ = 7;
    state_ = ParseState::Normal;
    insertMode_ = false;
    repeatDepth_ = 0;
    avatarLocal_ = avatarLocal;
    initWindow(screenRows);
}

void LocalScreen::initWindow(int screenRows) {
    window_.init(screenRows);
    cursorRow_ = savedRow_ = window_.top();
    cursorColumn_ = savedColumn_ = window_.left();
}

// The ESC[ command that a final byte ends, run; false for a byte that ends
// none the screen knows.
bool LocalScreen::runCsiCommand(std::uint8_t finalByte, CsiParameters parameters) {
    switch (finalByte) {
        case 'H':
        case 'f': cursorPosition(parameters); return true;
        case 'A': cursorUpBy(parameters); return true;
        case 'B': cursorDownBy(parameters); return true;
        case 'C': cursorForwardBy(parameters); return true;
        case 'D': cursorBackBy(parameters); return true;
        case 's': saveCursor(); return true;
        case 'u': restoreCursor(); return true;
        case 'J': clearWindow(); return true;
        case 'K': clearToEndOfLine(); return true;
        case 'm': selectGraphicRendition(parameters); return true;
        case 'n': return true;  // a status request: the caller's terminal answers it, nothing shows here
        default: return false;
    }
}

// The state machine: one byte, dispatched on where the parser stands.
void LocalScreen::interpretByte(std::uint8_t byte) {
    switch (state_) {
        case ParseState::Normal: ordinaryByte(byte); return;
        case ParseState::Escape:
            if (byte == '[') {
                beginCsi();
                return;
            }
            // A lone ESC is dropped and the byte after it counts as text.
            state_ = ParseState::Normal;
            ordinaryByte(byte);
            return;
        case ParseState::Csi: csiByte(byte); return;
        case ParseState::CsiPrivate: csiPrivateByte(byte); return;
        case ParseState::MusicStart:
        case ParseState::Music: musicByte(byte); return;
        case ParseState::AvatarCommand: avatarCommandByte(byte); return;
        case ParseState::AvatarArguments: avatarArgumentByte(byte); return;
        case ParseState::RepeatLength:
        case ParseState::RepeatPattern:
        case ParseState::RepeatCount: repeatByte(byte); return;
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
        case kEscape: state_ = ParseState::Escape; return;
        case 13: cursorColumn_ = window_.left(); return;
        case 10: newLine(); return;
        case 8:
            if (cursorColumn_ > window_.left()) {
                --cursorColumn_;
                window_.put(cursorRow_, cursorColumn_, Cell{' ', attribute_});
            }
            return;
        case 9: cursorColumn_ = window_.clampColumn(cursorColumn_ / 8 * 8 + 8); return;
        default:
            if (insertMode_) chargeRepeatCells(window_.shiftRight(cursorRow_, cursorColumn_));
            printGlyph(byte);
            return;
    }
}

void LocalScreen::beginCsi() {
    state_ = ParseState::Csi;
    csiCount_ = 0;
    csiValue_ = 0;
    csiStarted_ = false;
}

// A byte after ESC[: a private marker, a digit, a separator or the final
// byte of an ANSI command.
void LocalScreen::csiByte(std::uint8_t byte) {
    if (!csiStarted_ && isPrivateMarker(byte)) {
        state_ = ParseState::CsiPrivate;
        return;
    }
    if (byte == 'M') {
        state_ = ParseState::MusicStart;
        return;
    }
    if (byte >= '0' && byte <= '9') {
        if (csiValue_ < 199) {
            csiValue_ = csiValue_ * 10 + (byte - '0');
            csiStarted_ = true;
            return;
        }
        state_ = ParseState::Normal;
        ordinaryByte(byte);
        return;
    }
    storeCsiParameter();
    if (byte == ';') return;
    state_ = ParseState::Normal;
    // Not understood: the sequence ends and the byte shows as text.
    if (!runCsiCommand(byte, CsiParameters{csiParams_.data(), csiCount_})) ordinaryByte(byte);
}

// An empty parameter is stored as 0, which each command takes as its
// default: ESC[;7H is row 1, column 7.
void LocalScreen::storeCsiParameter() {
    if (csiCount_ < kCsiStored) csiParams_[static_cast<std::size_t>(csiCount_++)] = csiValue_;
    csiValue_ = 0;
    csiStarted_ = true;
}

// Inside a private sequence: parameter and intermediate bytes go on, a
// final byte ends it unseen; any other byte ends it and counts as itself.
void LocalScreen::csiPrivateByte(std::uint8_t byte) {
    if (continuesPrivate(byte)) return;
    state_ = ParseState::Normal;
    if (!endsPrivate(byte)) ordinaryByte(byte);
}

// ESC[row;columnH and ESC[row;columnf: window-relative.
void LocalScreen::cursorPosition(CsiParameters parameters) {
    moveCursorTo(parameters.countAt(0) + window_.top() - 1, parameters.countAt(1) + window_.left() - 1);
}

void LocalScreen::cursorUpBy(CsiParameters parameters) {
    moveCursorTo(cursorRow_ - parameters.countAt(0), cursorColumn_);
}

void LocalScreen::cursorDownBy(CsiParameters parameters) {
    moveCursorTo(cursorRow_ + parameters.countAt(0), cursorColumn_);
}

void LocalScreen::cursorForwardBy(CsiParameters parameters) {
    moveCursorTo(cursorRow_, cursorColumn_ + parameters.countAt(0));
}

void LocalScreen::cursorBackBy(CsiParameters parameters) {
    moveCursorTo(cursorRow_, cursorColumn_ - parameters.countAt(0));
}

void LocalScreen::saveCursor() {
    savedRow_ = cursorRow_;
    savedColumn_ = cursorColumn_;
}

void LocalScreen::restoreCursor() {
    cursorRow_ = savedRow_;
    cursorColumn_ = savedColumn_;
}

// ESC[...m: each SGR value in turn keeps some bits of the attribute and
// sets others; ESC[m is one empty value, 0.
void LocalScreen::selectGraphicRendition(CsiParameters parameters) {
    std::uint8_t attribute = attribute_;
    for (int i = 0; i < parameters.count; ++i) attribute = local_screen::applySgr(attribute, parameters.values[i]);
    attribute_ = attribute;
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
    if (byte == kMusicEnd)
        state_ = ParseState::Normal;
    else if (byte == kEscape)
        state_ = ParseState::Escape;
}

void LocalScreen::printGlyph(std::uint8_t character) {
    window_.put(cursorRow_, cursorColumn_, Cell{character, attribute_});
    advance();
}

// One cell on; past the window's right edge the cursor wraps to a new line.
void LocalScreen::advance() {
    if (++cursorColumn_ > window_.right()) {
        cursorColumn_ = window_.left();
        newLine();
    }
}

// Down one row; below the window the window scrolls up instead.
void LocalScreen::newLine() {
    if (++cursorRow_ > window_.bottom()) {
        cursorRow_ = window_.bottom();
        chargeRepeatCells(window_.scroll(window_.area(), 1, ScrollDirection::Up, attribute_));
    }
}

void LocalScreen::moveCursorTo(int row, int column) {
    cursorRow_ = window_.clampRow(row);
    cursorColumn_ = window_.clampColumn(column);
}

void LocalScreen::placeCursor(int row, int column, std::uint8_t attribute) {
    state_ = ParseState::Normal;
    moveCursorTo(row, column);
    attribute_ = attribute;
    video_.cursorRow = cursorRow_;
    video_.cursorColumn = cursorColumn_;
}

void LocalScreen::clearWindow() {
    chargeRepeatCells(window_.clear(attribute_));
    cursorRow_ = window_.top();
    cursorColumn_ = window_.left();
}

void LocalScreen::clearToEndOfLine() {
    chargeRepeatCells(window_.clearToEndOfLine(cursorRow_, cursorColumn_, attribute_));
}

}  // namespace dw
