#include "term/caller_key_filter.h"

namespace dw {

namespace {

// ECMA-48's byte classes inside a sequence: parameters and intermediates
// go on, a final byte ends it.
bool continuesSequence(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool endsSequence(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

std::optional<char> CallerKeyFilter::feed(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    switch (state_) {
        case State::Ground:
            if (byte != kEscape) return byte;
            state_ = State::Escape;
            return std::nullopt;
        case State::Escape:
            // A second ESC: the first was the Escape key, the second may
            // begin a sequence.
            if (byte == kEscape) return kEscape;
            state_ = byte == '[' ? State::CsiStart : byte == 'O' ? State::Ss3 : State::Ground;
            return std::nullopt;  // ESC and one key: Alt with that key
        case State::CsiStart:
            if (byte == '[') {
                state_ = State::LinuxFKey;
                return std::nullopt;
            }
            [[fallthrough]];
        case State::Csi:
        case State::Ss3:
            if (continuesSequence(b)) {
                if (state_ == State::CsiStart) state_ = State::Csi;
                return std::nullopt;
            }
            break;
        case State::LinuxFKey: break;
    }
    // A final byte ends the sequence; any other byte is no part of one, so
    // the sequence so far is dropped and the byte counts on its own.
    state_ = State::Ground;
    if (endsSequence(b)) return std::nullopt;
    return feed(byte);
}

std::optional<char> CallerKeyFilter::expire() {
    const State state = state_;
    state_ = State::Ground;
    if (state == State::Escape) return kEscape;
    return std::nullopt;
}

}  // namespace dw
