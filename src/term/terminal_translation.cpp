#include "term/terminal_translation.h"

#include <array>

#include "platform/cp437.h"

namespace dw {

namespace {

// The controls a terminal must still act on; every other byte is a glyph.
constexpr bool isControl(std::uint8_t byte) {
    return byte == 0 || byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 27;
}

// UTF-8 of each byte's glyph, at most three bytes for code page 437.
struct Utf8Glyph {
    std::array<char, 3> bytes{};
    std::uint8_t size = 0;
};

const std::array<Utf8Glyph, 256>& utf8Glyphs() {
    static const std::array<Utf8Glyph, 256> table = [] {
        std::array<Utf8Glyph, 256> glyphs{};
        for (int byte = 0; byte < 256; ++byte) {
            Utf8Glyph& glyph = glyphs[static_cast<std::size_t>(byte)];
            std::string text;
            if (isControl(static_cast<std::uint8_t>(byte))) {
                text.push_back(static_cast<char>(byte));
            } else {
                appendUtf8(text, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
            }
            glyph.size = static_cast<std::uint8_t>(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) glyph.bytes[i] = text[i];
        }
        return glyphs;
    }();
    return table;
}

constexpr std::string_view kCursorHome = "\x1b[H";

}  // namespace

void TerminalTranslation::setProfile(TerminalProfile profile) {
    profile_ = profile;
    utf8_ = profile == TerminalProfile::Utf8;
    homeAfterClear_ = profile == TerminalProfile::Utf8 || profile == TerminalProfile::Vt;
    state_ = State::Text;
}

void TerminalTranslation::textByte(std::uint8_t byte, std::string& out) const {
    if (!utf8_) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    const Utf8Glyph& glyph = utf8Glyphs()[byte];
    out.append(glyph.bytes.data(), glyph.size);
}

// A byte outside any sequence: ESC starts one, anything else is text.
void TerminalTranslation::textOrEscape(std::uint8_t byte, std::string& out) {
    if (byte == 27) {
        state_ = State::Escape;
        out.push_back(static_cast<char>(byte));
        return;
    }
    state_ = State::Text;
    textByte(byte, out);
}

// A sequence's bytes are ASCII and go out as they are; only ESC[2J is
// noticed, to home the cursor after it.
void TerminalTranslation::csiByte(std::uint8_t byte, std::string& out) {
    if (byte < 0x20 || byte > 0x7E) {
        // No sequence byte: the sequence is over and the byte is text.
        textOrEscape(byte, out);
        return;
    }
    out.push_back(static_cast<char>(byte));
    if (byte >= 0x30 && byte <= 0x3F) {
        parameterIsTwo_ = parameterBytes_ == 0 && byte == '2';
        ++parameterBytes_;
        return;
    }
    state_ = byte == 'M' ? State::MusicStart : State::Text;
    if (byte == 'J' && parameterIsTwo_ && parameterBytes_ == 1 && homeAfterClear_) out += kCursorHome;
}

std::string TerminalTranslation::translate(std::string_view text) {
    std::string out;
    out.reserve(utf8_ ? text.size() * 2 : text.size() + kCursorHome.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (state_) {
            case State::Text: textOrEscape(byte, out); break;
            case State::Escape:
                if (byte != '[') {
                    // Not a sequence: the byte is shown, like the local screen does.
                    textOrEscape(byte, out);
                    break;
                }
                state_ = State::Csi;
                parameterBytes_ = 0;
                parameterIsTwo_ = false;
                out.push_back(c);
                break;
            case State::Csi: csiByte(byte, out); break;
            case State::MusicStart:
                if (byte != 'F') {
                    textOrEscape(byte, out);
                    break;
                }
                state_ = State::Music;
                out.push_back(c);
                break;
            case State::Music:
                // Notes and the ^N that ends them go as they are; a byte that
                // is no note still reaches a UTF-8 terminal as a character.
                if (byte >= 0x80) {
                    textByte(byte, out);
                    break;
                }
                out.push_back(c);
                if (byte == 14) state_ = State::Text;
                if (byte == 27) state_ = State::Escape;
                break;
        }
    }
    return out;
}

}  // namespace dw
