#pragma once
// The far end of a link under test: a socket, a pipe or a pty master that
// the test reads and writes while the link works on the other side.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/link_device.h"

namespace dw::test {

inline std::string everyByteValue() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// What fd yields until count bytes came, it reached its end, or a second passed.
inline std::string readPeer(int fd, std::size_t count) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

// What the link receives until count bytes came or a second passed.
inline std::string receiveFrom(LinkDevice& link, std::size_t count) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{link.waitDescriptor(), POLLIN, 0};
        ::poll(&readable, 1, 50);
        char chunk[4096];
        got.append(chunk, link.receive(chunk, sizeof chunk));
    }
    return got;
}

}  // namespace dw::test
