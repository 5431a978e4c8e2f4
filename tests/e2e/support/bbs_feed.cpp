/*
 * Rewrites a caller's byte stream so that a UTF-8 VT terminal paints it as a BBS terminal would.
 * Each byte goes through a three-state machine (text, after ESC, inside ESC[): sequences are
 * copied through, and printable bytes are counted as glyphs. The state, the parameters and the
 * cursor column stay in the object between calls, so one BbsFeed must see one stream, in order and
 * without gaps.
 */
#include "support/bbs_feed.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/cp437.h"

namespace dw::e2e {

namespace {

constexpr char kEscape = '\x1b';

// The controls a BBS terminal acts on; every other byte is a glyph.
bool isControl(std::uint8_t byte) {
    return byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13 || byte == 27;
}

}  // namespace

std::string BbsFeed::translate(std::string_view received) {
    std::string fed;
    for (const char c : received) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (state_) {
            case State::Text:
                if (byte == kEscape) {
                    state_ = State::Escape;
                    fed += c;
                } else if (isControl(byte)) {
                    fed += c;
                    if (c == '\r') column_ = 1;
                    if (c == '\b') column_ = std::max(1, column_ - 1);
                    // Tab stops lie at 9, 17, 25 and so on: column 10 gives 9 / 8 * 8 + 9 = 17,
                    // while column 75 gives 81 and is held at 80.
                    if (c == '\t') column_ = std::min(kColumns, (column_ - 1) / 8 * 8 + 9);
                } else if (byte >= 0x20 && byte < 0x7F) {
                    fed += c;
                    glyph(fed);
                } else {
                    appendUtf8(fed, cp437ToUnicode(byte));
                    glyph(fed);
                }
                break;
            case State::Escape:
                fed += c;
                if (c == '[') {
                    state_ = State::Csi;
                    parameters_.clear();
                } else {
                    state_ = State::Text;
                }
                break;
            case State::Csi:
                fed += c;
                if (byte >= 0x40 && byte <= 0x7E) {
                    finishCsi(c, fed);
                    state_ = State::Text;
                } else {
                    parameters_ += c;
                }
                break;
        }
    }
    return fed;
}

void BbsFeed::glyph(std::string& fed) {
    // A glyph in column 79 leaves the cursor in 80; the next one makes it 81, so the line break
    // follows that glyph at once.
    if (++column_ <= kColumns) return;
    fed += "\r\n";
    column_ = 1;
}

// The n-th number of the sequence; 0 when it is missing.
int BbsFeed::parameter(std::size_t index) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i) {
        at = parameters_.find(';', at);
        if (at == std::string::npos) return 0;
        ++at;
    }
    // atoi stops at the next ';': for "12;40", index 1 starts at offset 3 and gives 40. An empty
    // number gives 0, which finishCsi raises to 1.
    return std::atoi(parameters_.c_str() + at);
}

// Follows the column through the sequences that move the cursor.
void BbsFeed::finishCsi(char final, std::string& fed) {
    const int count = std::max(1, parameter(0));
    switch (final) {
        case 'H':
        case 'f': column_ = std::clamp(parameter(1), 1, kColumns); break;
        case 'C': column_ = std::min(kColumns, column_ + count); break;
        case 'D': column_ = std::max(1, column_ - count); break;
        case 's': savedColumn_ = column_; break;
        case 'u': column_ = savedColumn_; break;
        case 'J':
            if (parameters_ == "2" && clearHomes_) {
                // The final J is already in fed, so the homing comes after the clear.
                fed += "\x1b[H";
                column_ = 1;
            }
            break;
        default: break;
    }
}

}  // namespace dw::e2e
