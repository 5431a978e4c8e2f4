/*
 * Removes telnet commands from incoming bytes with a state machine and doubles each 255 going out.
 * The state survives between receive calls, while escape keeps none, so the two directions are
 * independent. Commands are dropped without an answer.
 */
#include "platform/telnet_filter.h"

namespace dw {

namespace {
constexpr std::uint8_t kIac = 255, kSe = 240, kSb = 250, kWill = 251, kDont = 254;
}  // namespace

// Each input byte yields at most one output byte, so out never overtakes i and filtering in place
// is sound.
std::size_t TelnetFilter::receive(char* bytes, std::size_t count) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        switch (state_) {
            case State::AfterCr:
                state_ = State::Data;
                // CR LF A gives CR A; in CR A the A falls through and is handled as data.
                if (byte == 0 || byte == '\n') break;
                [[fallthrough]];
            case State::Data:
                if (byte == kIac) {
                    state_ = State::Command;
                } else {
                    bytes[out++] = static_cast<char>(byte);
                    if (byte == '\r') state_ = State::AfterCr;
                }
                break;
            case State::Command:
                // 255 255 yields one 255, while 255 251 1 yields nothing.
                if (byte == kIac) {
                    bytes[out++] = static_cast<char>(byte);
                    state_ = State::Data;
                } else if (byte >= kWill && byte <= kDont) {
                    state_ = State::Option;
                } else if (byte == kSb) {
                    state_ = State::Sub;
                } else {
                    state_ = State::Data;  // a two-byte command
                }
                break;
            case State::Option: state_ = State::Data; break;
            case State::Sub:
                if (byte == kIac) state_ = State::SubCommand;
                break;
            // Only SE ends it; a doubled 255 returns to the subnegotiation.
            case State::SubCommand: state_ = byte == kSe ? State::Data : State::Sub; break;
        }
    }
    return out;
}

std::string TelnetFilter::escape(std::string_view data) {
    std::string wire;
    wire.reserve(data.size());
    for (const char c : data) {
        wire += c;
        if (static_cast<std::uint8_t>(c) == kIac) wire += c;
    }
    return wire;
}

}  // namespace dw
