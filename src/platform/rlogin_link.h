#pragma once
// The caller's stream after the rlogin handshake. The client may send its
// window size at any time as 12 bytes (FF FF 's' 's', then rows, columns and
// the two pixel sizes, each 16 bits, high byte first); those are taken out
// of the key stream. Every other byte, a lone FF too, is the caller's:
// rlogin doubles nothing in either direction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forwarding_link.h"

namespace dw {

// The pure part: bytes in, the caller's bytes out.
class RloginWindowFilter {
public:
    static constexpr std::size_t kMessageSize = 12;

    struct WindowSize {
        std::uint16_t rows = 0;
        std::uint16_t columns = 0;
    };

    // Appends to out the bytes of input that are the caller's.
    void filter(std::string_view input, std::string& out);
    // The last window size the client sent; rows 0 until it sent one.
    WindowSize windowSize() const { return size_; }

private:
    void take(char c, std::string& out);

    std::string held_;  // a message begun and not yet whole
    WindowSize size_;
};

class RloginLink : public ForwardingLink {
public:
    // early: what the client sent after the handshake in the same reads.
    RloginLink(std::unique_ptr<LinkDevice> link, std::string_view early);

    std::size_t receive(char* buffer, std::size_t max) override;
    void discardInput() override;

private:
    RloginWindowFilter filter_;
    std::string ready_;  // the caller's bytes not yet handed on
    std::size_t readyRead_ = 0;
};

}  // namespace dw
