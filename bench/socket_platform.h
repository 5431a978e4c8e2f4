#pragma once
// The simulated machine with two real parts: the caller's link is a socket
// and every present runs the console painter (into memory, as if to a
// terminal), so the output path costs what it costs on a node.
#include <cstddef>
#include <string>

#include "platform/posix/console_painter.h"
#include "support/simulated_platform.h"

namespace dw::bench {

class SocketPlatform : public test::SimulatedPlatform {
public:
    // The link will be this end of a connected socket, whatever port is asked for.
    explicit SocketPlatform(int socketFd) : socketFd_(socketFd) {}

    std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) override;
    void present(const VideoMemory& screen) override;

    // Bytes and writes the link has sent, bytes the painter has written, so far.
    std::size_t bytesSent() const { return bytesSent_; }
    std::size_t sends() const { return sends_; }
    std::size_t bytesPainted() const { return bytesPainted_; }

private:
    class CountingLink;

    int socketFd_;
    std::size_t bytesSent_ = 0;
    std::size_t sends_ = 0;
    std::size_t bytesPainted_ = 0;
    ConsolePainter painter_;
    std::string painted_;
};

}  // namespace dw::bench
