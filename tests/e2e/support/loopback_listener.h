#pragma once
// The test's stand-in for a BBS's telnet server: a TCP socket listening on
// 127.0.0.1 (never any other address) that accepts one connection.
#include <chrono>

#include "support/harness.h"

namespace dw::e2e {

class LoopbackListener {
public:
    LoopbackListener();
    int port() const { return port_; }
    // The next connection, or an empty descriptor when none came in time.
    OwnedFd accept(std::chrono::milliseconds timeout);

private:
    OwnedFd socket_;
    int port_ = 0;
};

// The telnet client the tests drive, when it is installed.
inline constexpr const char* kTelnetClient = "/usr/bin/telnet";

}  // namespace dw::e2e
