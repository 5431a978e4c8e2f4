#pragma once
// The rlogin handshake a BBS opens with (RFC 1282): four fields, each ended
// by a NUL: an empty one, the client user, the server user (which carries
// the BBS's tag) and the terminal type with its speed ("ansi-bbs/38400").
// The reader takes the bytes as they arrive, in any pieces, and stops at the
// fourth NUL; whatever follows it is the caller's and is left to the link.
#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

struct RloginHandshake {
    std::string clientUser;
    std::string serverUser;
    std::string terminalType;
    std::string speed;
    friend bool operator==(const RloginHandshake&, const RloginHandshake&) = default;
};

class RloginHandshakeReader {
public:
    // Longest field: user names of BBSes are short, and a terminal type with
    // its speed is shorter still; a longer one is refused, not cut.
    static constexpr std::size_t kMostField = 64;

    enum class State { Reading, Done, Refused };

    // Takes bytes until the handshake is done or refused; answers how many
    // of them it took.
    std::size_t take(std::string_view bytes);

    State state() const { return state_; }
    const RloginHandshake& handshake() const { return handshake_; }
    // Why a handshake was refused, for the caller's line and the log.
    const std::string& refusal() const { return refusal_; }
    // The line for a connection that ended before the handshake did.
    static constexpr std::string_view kCutShort = "the rlogin handshake was cut short";

private:
    bool endField();
    void refuse(std::string reason);

    State state_ = State::Reading;
    int field_ = 0;
    std::string current_;
    RloginHandshake handshake_;
    std::string refusal_;
};

}  // namespace dw
