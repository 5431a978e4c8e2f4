#pragma once
// A byte stream to the caller: a serial device, an inherited socket or
// terminal, or standard input and output. Never blocks for long.
#include <cstddef>
#include <string_view>

namespace dw {

class LinkDevice {
public:
    virtual ~LinkDevice() = default;

    // Sends every byte it can; bytes that cannot go because the peer is
    // gone (or never drains) are dropped. Returns how many were sent.
    virtual std::size_t send(std::string_view bytes) = 0;
    // Reads what has arrived, up to max bytes, without waiting.
    virtual std::size_t receive(char* buffer, std::size_t max) = 0;
    // True once the carrier (DCD, the peer, the descriptor) is gone.
    virtual bool carrierLost() = 0;
    // True when the connection ended without ever carrying a caller: the web
    // port's answer to a request for one of the page's files, or a refusal.
    virtual bool servedWithoutCaller() const { return false; }
    // Lowers (false) or raises (true) DTR; lowering hangs the caller up.
    virtual void setDtr(bool high) = 0;
    // True when DTR is a modem's line, which a hang-up holds low a while
    // for the modem to see; a socket hangs up at once, and a pipe or a
    // pseudo-terminal has no such line.
    virtual bool hasDtrLine() const { return false; }
    // Discards input the operating system holds and not yet received.
    virtual void discardInput() = 0;
    // The descriptor an idle wait can sleep on, or -1.
    virtual int waitDescriptor() const = 0;
    // What a wait's poll of waitDescriptor() saw (its revents): a link whose
    // carrier is that descriptor's hang-up knows it from there, and need not
    // look again before the next wait. unwatched: time passed with no such
    // poll (a sleep), so the next carrierLost looks for itself.
    virtual void polled(short /*revents*/) {}
    virtual void unwatched() {}
};

}  // namespace dw
