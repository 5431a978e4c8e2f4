/*
 * Cuts the incoming bytes into NUL-ended fields, one byte at a time. The partial field, its number
 * and the state outlast each call, so a field split between two reads is joined. Done and Refused
 * are both final: take() then consumes nothing more.
 */
#include "platform/rlogin_handshake.h"

namespace dw {
namespace {

constexpr const char* kFieldNames[] = {"first field", "client user name", "server user name", "terminal type"};

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Unsigned, so that bytes from 0x80 up do not turn negative and count as control bytes.
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::size_t RloginHandshakeReader::take(std::string_view bytes) {
    std::size_t used = 0;
    while (state_ == State::Reading && used < bytes.size()) {
        const char c = bytes[used++];
        if (c == '\0') {
            // The fourth NUL is already counted in used, so the caller's own bytes begin right
            // after it.
            if (!endField()) break;
            continue;
        }
        if (field_ == 0) {
            refuse("the rlogin handshake does not begin with an empty field");
        } else if (isControl(c)) {
            refuse(std::string("the ") + kFieldNames[field_] + " has a control byte");
        } else if (current_.size() == kMostField) {
            // A field of exactly 64 bytes passes; the 65th is refused before it is stored.
            refuse(std::string("the ") + kFieldNames[field_] + " is longer than " + std::to_string(kMostField) +
                   " bytes");
        } else {
            current_ += c;
        }
    }
    return used;
}

// The field just ended goes to its place; the fourth ends the handshake.
bool RloginHandshakeReader::endField() {
    switch (field_) {
        case 0: break;
        case 1: handshake_.clientUser = std::move(current_); break;
        case 2: handshake_.serverUser = std::move(current_); break;
        default: {
            // Only the first slash splits; without one the whole field is the type and the speed
            // stays empty.
            const std::size_t slash = current_.find('/');
            handshake_.terminalType = current_.substr(0, slash);
            if (slash != std::string::npos) handshake_.speed = current_.substr(slash + 1);
            state_ = State::Done;
            return false;
        }
    }
    // A moved-from string has no promised content, so it is emptied before the next field.
    current_.clear();
    ++field_;
    return true;
}

void RloginHandshakeReader::refuse(std::string reason) {
    state_ = State::Refused;
    refusal_ = std::move(reason);
}

}  // namespace dw
