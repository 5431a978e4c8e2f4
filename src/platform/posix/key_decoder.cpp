#include "platform/posix/key_decoder.h"

#include <array>

#include "platform/cp437.h"

namespace dw {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// PC scan codes of the keys without a character.
namespace scan {
constexpr std::uint8_t kEscape = 1, kCtrlAt = 3, kBackspace = 14, kBackTab = 15, kEnter = 28;
constexpr std::uint8_t kF1 = 59, kF6 = 64, kF11 = 133, kF12 = 134;
constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77;
constexpr std::uint8_t kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr std::uint8_t kAltO = 24, kAltLeftBracket = 26, kAltTab = 165;
}  // namespace scan

// The scan code the PC gives for Alt + this character (charCode 0), or 0
// when Alt leaves the character as it is. Shifted letters give the same.
constexpr auto kAltScan = [] {
    std::array<std::uint8_t, 128> table{};
    auto row = [&table](const char* keys, std::uint8_t first) {
        for (std::uint8_t code = first; *keys != '\0'; ++keys, ++code) {
            table[static_cast<unsigned char>(*keys)] = code;
            if (*keys >= 'a' && *keys <= 'z') table[static_cast<unsigned char>(*keys - 'a' + 'A')] = code;
        }
    };
    row("qwertyuiop[]", 16);
    row("asdfghjkl;'`", 30);
    row("\\zxcvbnm,./", 43);
    row("1234567890-=", 120);
    table[8] = scan::kBackspace;
    table[static_cast<std::size_t>('\t')] = scan::kAltTab;
    table[static_cast<std::size_t>('\r')] = scan::kEnter;
    return table;
}();

// The scan code of a cursor or F key by its final byte in ESC [ or ESC O.
std::uint8_t letterKey(std::uint8_t final) {
    switch (final) {
        case 'A': return scan::kUp;
        case 'B': return scan::kDown;
        case 'C': return scan::kRight;
        case 'D': return scan::kLeft;
        case 'H': return scan::kHome;
        case 'F': return scan::kEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return static_cast<std::uint8_t>(scan::kF1 + (final - 'P'));
        default: return 0;
    }
}

// The scan code of ESC [ n ~ by n.
std::uint8_t tildeKey(int number) {
    switch (number) {
        case 1:
        case 7: return scan::kHome;
        case 2: return scan::kInsert;
        case 3: return scan::kDelete;
        case 4:
        case 8: return scan::kEnd;
        case 5: return scan::kPageUp;
        case 6: return scan::kPageDown;
        case 23: return scan::kF11;
        case 24: return scan::kF12;
        default: break;
    }
    if (number >= 11 && number <= 15) return static_cast<std::uint8_t>(scan::kF1 + (number - 11));
    if (number >= 17 && number <= 21) return static_cast<std::uint8_t>(scan::kF6 + (number - 17));
    return 0;
}

// The numbers of a sequence's parameter bytes: none, one or two of them,
// empty ones as 0. Nullopt for anything else (private markers, three).
struct Parameters {
    int count = 0;
    std::array<int, 2> values{};
};

std::optional<Parameters> parseParameters(std::string_view bytes) {
    Parameters result;
    if (bytes.empty()) return result;
    result.count = 1;
    for (char c : bytes) {
        if (c == ';') {
            if (result.count == 2) return std::nullopt;
            ++result.count;
        } else if (c >= '0' && c <= '9') {
            int& value = result.values[static_cast<std::size_t>(result.count - 1)];
            if (value < 10000) value = value * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// True when an xterm modifier parameter (1 + shift 1, alt 2, ctrl 4) holds Alt.
bool modifierHasAlt(int modifier) { return modifier >= 2 && ((modifier - 1) & 2) != 0; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMillis) {
    settle(nowMillis);
    if (bytes.empty()) return;
    for (char c : bytes) byte(static_cast<std::uint8_t>(c));
    if (deadline()) lastByteMillis_ = nowMillis;
}

std::optional<LocalKey> KeyDecoder::peek(std::int64_t nowMillis) {
    settle(nowMillis);
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

std::optional<LocalKey> KeyDecoder::take(std::int64_t nowMillis) {
    auto key = peek(nowMillis);
    if (key) keys_.pop_front();
    return key;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    switch (state_) {
        case State::Escape:
        case State::Csi:
        case State::LinuxFKey:
        case State::Ss3: return lastByteMillis_ + kEscapeWindowMillis;
        case State::Ground:
        case State::Utf8: return std::nullopt;
    }
    return std::nullopt;
}

void KeyDecoder::reset() { *this = KeyDecoder{}; }

// Ends a pending ESC or sequence whose window has closed: what the sysop
// could have typed alone becomes its key, a cut-off sequence is dropped.
void KeyDecoder::settle(std::int64_t nowMillis) {
    auto due = deadline();
    if (!due || nowMillis < *due) return;
    bool bare = parameterCount_ == 0 && !unknown_;
    State state = state_;
    state_ = State::Ground;
    if (state == State::Escape) {
        if (alt_) {
            emitScan(scan::kEscape, true);
        } else {
            keys_.push_back({kEsc, 0, false});
        }
    } else if (state == State::Csi && bare) {
        emitScan(scan::kAltLeftBracket, true);
    } else if (state == State::Ss3 && bare) {
        emitScan(scan::kAltO, true);
    }
    alt_ = false;
}

// Hands one byte to the handler of the state it arrives in.
void KeyDecoder::byte(std::uint8_t b) {
    switch (state_) {
        case State::Ground: ground(b); break;
        case State::Escape: escape(b); break;
        case State::Csi:
        case State::Ss3: sequence(b); break;
        case State::LinuxFKey: linuxFKey(b); break;
        case State::Utf8: utf8(b); break;
    }
}

// A byte that starts a key: a character, ESC, or a UTF-8 lead byte.
void KeyDecoder::ground(std::uint8_t b) {
    if (b == kEsc) {
        state_ = State::Escape;
        alt_ = false;
    } else if (b == 0x7F) {
        emitPlain(8);
    } else if (b == '\n') {
        emitPlain('\r');
    } else if (b == 0) {
        emitScan(scan::kCtrlAt, alt_);
    } else if (b < 0x80) {
        emitPlain(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
        state_ = State::Utf8;
        continuationBytesLeft_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        codePoint_ = b & (0x7F >> (continuationBytesLeft_ + 1));
        minimumCodePoint_ = continuationBytesLeft_ == 1 ? 0x80 : continuationBytesLeft_ == 2 ? 0x800 : 0x10000;
    } else {
        alt_ = false;  // a stray continuation byte or one never used in UTF-8
    }
}

// The byte after an ESC: a sequence's introducer or the key Alt goes with.
void KeyDecoder::escape(std::uint8_t b) {
    if (b == kEsc) {
        // ESC ESC is how some terminals send Alt with a key; a third ESC
        // makes it Alt+Escape and starts over.
        if (alt_) {
            emitScan(scan::kEscape, true);
            state_ = State::Escape;
        } else {
            alt_ = true;
        }
        return;
    }
    if (b == '[') return startSequence(State::Csi);
    if (b == 'O') return startSequence(State::Ss3);
    state_ = State::Ground;
    alt_ = true;
    ground(b);
}

void KeyDecoder::startSequence(State state) {
    state_ = state;
    parameterCount_ = 0;
    unknown_ = false;
}

// A byte inside ESC [ or ESC O: a parameter, or the final byte that names the key.
void KeyDecoder::sequence(std::uint8_t b) {
    if (b == kEsc || b < 0x20 || b >= 0x7F) {
        // Not part of a sequence: the one so far is dropped and this byte
        // counts on its own.
        state_ = State::Ground;
        alt_ = false;
        ground(b);
        return;
    }
    if (state_ == State::Csi && b == '[' && parameterCount_ == 0 && !unknown_) {
        state_ = State::LinuxFKey;
        return;
    }
    if (b >= 0x30 && b <= 0x3F) {
        if (parameterCount_ < kMaxParameterBytes) {
            parameters_[parameterCount_++] = static_cast<char>(b);
        } else {
            unknown_ = true;
        }
        return;
    }
    if (b < 0x30) {
        unknown_ = true;  // intermediate bytes: no key uses them
        return;
    }
    State state = state_;
    state_ = State::Ground;
    if (!unknown_) {
        if (state == State::Csi) {
            finishCsi(b);
        } else {
            finishSs3(b);
        }
    }
    alt_ = false;
}

// The letter after ESC [ [ (F1 to F5 on the Linux console).
void KeyDecoder::linuxFKey(std::uint8_t b) {
    if (b == kEsc || b < 0x20 || b >= 0x7F) {
        state_ = State::Ground;
        alt_ = false;
        ground(b);
        return;
    }
    state_ = State::Ground;
    if (b >= 'A' && b <= 'E') emitScan(static_cast<std::uint8_t>(scan::kF1 + (b - 'A')), alt_);
    alt_ = false;
}

// A continuation byte of a UTF-8 character; the whole character becomes
// its CP437 byte or nothing.
void KeyDecoder::utf8(std::uint8_t b) {
    if ((b & 0xC0) != 0x80) {
        state_ = State::Ground;  // cut short: the partial character is dropped
        alt_ = false;
        ground(b);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (b & 0x3F);
    if (--continuationBytesLeft_ > 0) return;
    state_ = State::Ground;
    bool valid =
        codePoint_ >= minimumCodePoint_ && codePoint_ <= 0x10FFFF && !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
    auto pc = valid ? unicodeToCp437(codePoint_) : std::nullopt;
    if (pc) {
        emitPlain(*pc);
    } else {
        alt_ = false;
    }
}

// The key an ESC [ sequence stands for, if any.
void KeyDecoder::finishCsi(std::uint8_t final) {
    auto parameters = parseParameters(std::string_view(parameters_, parameterCount_));
    if (!parameters) return;
    int first = parameters->count >= 1 ? parameters->values[0] : 0;
    bool alt = alt_ || (parameters->count == 2 && modifierHasAlt(parameters->values[1]));
    if (final == '~') {
        if (std::uint8_t code = tildeKey(first)) emitScan(code, alt);
        return;
    }
    if (final == 'Z' && parameters->count == 0) return emitScan(scan::kBackTab, alt);
    // Cursor and F1-F4 keys take no number but 1 (ESC [ 1 ; m A).
    if (first > 1) return;
    if (std::uint8_t code = letterKey(final)) emitScan(code, alt);
}

// The key an ESC O sequence stands for, if any.
void KeyDecoder::finishSs3(std::uint8_t final) {
    auto parameters = parseParameters(std::string_view(parameters_, parameterCount_));
    if (!parameters) return;
    // Some terminals put the modifier alone after ESC O.
    int modifier = parameters->count == 0 ? 1 : parameters->values[static_cast<std::size_t>(parameters->count - 1)];
    bool alt = alt_ || modifierHasAlt(modifier);
    if (final == 'M') return emitPlain('\r');  // keypad Enter
    if (std::uint8_t code = letterKey(final)) emitScan(code, alt);
}

// Queues a key with a character; after an ESC prefix it is Alt + that key,
// which has a scan code of its own on the PC for letters, digits and a few more.
void KeyDecoder::emitPlain(std::uint8_t charCode) {
    if (alt_) {
        std::uint8_t code = charCode < kAltScan.size() ? kAltScan[charCode] : 0;
        if (code != 0) {
            keys_.push_back({0, code, true});
        } else {
            keys_.push_back({charCode, 0, true});
        }
    } else {
        keys_.push_back({charCode, 0, false});
    }
    state_ = State::Ground;
    alt_ = false;
}

void KeyDecoder::emitScan(std::uint8_t scanCode, bool alt) {
    keys_.push_back({0, scanCode, alt});
    state_ = State::Ground;
    alt_ = false;
}

}  // namespace dw
