// LocalScreen's byte machine: text, control codes and ANSI; the AVATAR
// commands and repeats are in local_screen_avatar.cpp.
#include "term/local_screen.h"

#include <algorithm>

namespace dw {

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kAvatarLead = 22;  // ^V
constexpr std::uint8_t kRepeatLead = 25;  // ^Y
constexpr std::uint8_t kMusicEnd = 14;    // ^N
constexpr std::uint8_t kFormFeedAttribute = 3;

// After ESC[, one of "<=>?" opens a private sequence; parameter and
// intermediate bytes (space to "?") go on to a final byte ("@" to "~").
constexpr bool isPrivateMarker(std::uint8_t byte) { return byte >= '<' && byte <= '?'; }
constexpr bool continuesPrivate(std::uint8_t byte) { return byte >= ' ' && byte <= '?'; }
constexpr bool endsPrivate(std::uint8_t byte) { return byte >= '@' && byte <= '~'; }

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
        effects[40 + colour] = {static_cast<std::uint8_t>(~112),
                                static_cast<std::uint8_t>(kAnsiToPcColour[colour] * 16)};
    }
    return effects;
}();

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
        Cell* cell = window_.rowStart(cursorRow_) + (cursorColumn_ - 1);
        const auto room = static_cast<std::size_t>(window_.right() - cursorColumn_ + 1);
        const std::size_t end = std::min(size, at + room);
        const std::size_t from = at;
        while (at < end && bytes[at] >= 32) *cell++ = Cell{bytes[at++], attribute};
        cursorColumn_ += static_cast<int>(at - from);
        if (cursorColumn_ > window_.right()) {
            cursorColumn_ = window_.left();
            newLine();
        }
    }
    return at;
}

// The ESC[ command that a final byte ends, run; false for a byte that ends
// none the screen knows. Inlined into both readers of ESC[: a call per
// sequence costs the ANSI streams a sixth of their speed.
[[gnu::always_inline]] inline bool LocalScreen::runCsiCommand(std::uint8_t finalByte, CsiParameters parameters) {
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

// ESC [ with its parameters and final byte in one loop, in locals, when
// the chunk holds them: every command the screen knows ends here. Anything
// else, or a sequence cut by the chunk's end, is handed to the state machine
// as far as it got, and the byte that stopped the loop goes through it.
std::size_t LocalScreen::csiRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    at += 2;
    if (at < size && isPrivateMarker(bytes[at])) return privateRun(bytes, at + 1, size);
    const std::size_t start = at;
    std::array<int, kCsiStored> params;
    int count = 0;
    int value = 0;
    for (; at < size; ++at) {
        const std::uint8_t byte = bytes[at];
        const auto digit = static_cast<unsigned>(byte - '0');
        if (digit <= 9) {
            if (value >= 199) break;  // the machine ends the sequence on this digit
            value = value * 10 + static_cast<int>(digit);
            continue;
        }
        if (count < kCsiStored) params[static_cast<std::size_t>(count)] = value;
        if (byte == ';') {
            count = std::min(count + 1, kCsiStored);
            value = 0;
            continue;
        }
        if (runCsiCommand(byte, CsiParameters{params.data(), std::min(count + 1, kCsiStored)})) return at + 1;
        break;
    }
    beginCsi();
    std::copy_n(params.begin(), count, csiParams_.begin());
    csiCount_ = count;
    csiValue_ = value;
    csiStarted_ = at > start;
    return at;
}

// The rest of a private sequence, ESC[? and the like: other terminals'
// modes, which mean nothing on this screen and leave no trace.
std::size_t LocalScreen::privateRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    for (; at < size; ++at) {
        if (continuesPrivate(bytes[at])) continue;
        return endsPrivate(bytes[at]) ? at + 1 : at;
    }
    state_ = ParseState::CsiPrivate;
    return at;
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

// ESC[...m: each SGR value in turn keeps some bits of the attribute and sets
// others, from a table; 7 (reverse) swaps the colours; no value at all means 0.
void LocalScreen::selectGraphicRendition(CsiParameters parameters) {
    if (parameters.count == 0) {
        attribute_ = 7;
        return;
    }
    int a = attribute_;
    for (int i = 0; i < parameters.count; ++i) {
        const auto value = static_cast<std::size_t>(parameters.values[i]);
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
