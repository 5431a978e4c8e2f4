#pragma once
// Turns the bytes a terminal sends for the sysop's keys into PC keys:
// ESC sequences into scan codes, ESC + key into Alt + key, UTF-8 into
// code page 437. Pure: the caller reads the terminal and tells the time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/local_key.h"

namespace dw {

class KeyDecoder {
public:
    // An ESC followed by more within this time starts a sequence or an
    // Alt key; alone for this long it is the Escape key.
    static constexpr std::int64_t kEscapeWindowMillis = 50;

    // Takes bytes that were read at nowMillis (a monotonic clock).
    void feed(std::string_view bytes, std::int64_t nowMillis);
    // The next whole key, left in place; settles a pending ESC first.
    std::optional<LocalKey> peek(std::int64_t nowMillis);
    // The next whole key, taken.
    std::optional<LocalKey> take(std::int64_t nowMillis);
    // When peek or take must next be called to settle a pending ESC;
    // nullopt when nothing waits on the clock.
    std::optional<std::int64_t> deadline() const;
    // Forgets queued keys and any half-read sequence.
    void reset();

private:
    // Where the decoder is in the bytes of one key.
    enum class State {
        Ground,     // between keys
        Escape,     // an ESC came; its window is open
        Csi,        // ESC [ and parameters so far
        LinuxFKey,  // ESC [ [, the Linux console's F1..F5
        Ss3,        // ESC O and parameters so far
        Utf8,       // a UTF-8 lead byte and some of its continuation bytes
    };
    static constexpr std::size_t kMaxParameterBytes = 16;

    void settle(std::int64_t nowMillis);
    void byte(std::uint8_t b);
    void ground(std::uint8_t b);
    void escape(std::uint8_t b);
    void sequence(std::uint8_t b);
    void linuxFKey(std::uint8_t b);
    void utf8(std::uint8_t b);
    void finishCsi(std::uint8_t final);
    void finishSs3(std::uint8_t final);
    void emitPlain(std::uint8_t charCode);
    void emitScan(std::uint8_t scanCode, bool alt);
    void startSequence(State state);

    State state_ = State::Ground;
    bool alt_ = false;                 // an ESC prefix (or a second ESC) applies to this key
    std::int64_t lastByteMillis_ = 0;  // when the pending sequence last grew
    char parameters_[kMaxParameterBytes] = {};
    std::size_t parameterCount_ = 0;
    bool unknown_ = false;  // the sequence cannot be a key; drop it at its end
    char32_t codePoint_ = 0;
    int continuationBytesLeft_ = 0;
    char32_t minimumCodePoint_ = 0;
    std::deque<LocalKey> keys_;
};

}  // namespace dw
