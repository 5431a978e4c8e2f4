/*
 * Totals what the door sends and paints: openLink wraps the socket's link in a decorator that adds
 * to the platform's own counters, and present adds the length of each painted frame.
 */
#include "socket_platform.h"

#include "platform/forwarding_link.h"
#include "platform/posix/descriptor_link.h"

namespace dw::bench {

// The descriptor link, counting what it sends.
class SocketPlatform::CountingLink final : public ForwardingLink {
public:
    CountingLink(std::unique_ptr<LinkDevice> inner, std::size_t& bytes, std::size_t& sends)
        : ForwardingLink(std::move(inner)), bytes_(bytes), sends_(sends) {}

    std::size_t send(std::string_view bytes) override {
        const std::size_t n = ForwardingLink::send(bytes);
        bytes_ += n;
        ++sends_;
        return n;
    }

private:
    // Refer to the platform's members, so the platform must outlive the link.
    std::size_t& bytes_;
    std::size_t& sends_;
};

std::unique_ptr<LinkDevice> SocketPlatform::openLink(const LinkRequest& /*request*/, std::string& /*failure*/) {
    std::unique_ptr<LinkDevice> link = openDescriptorLink(socketFd_, socketFd_);
    if (!link) return nullptr;
    return std::make_unique<CountingLink>(std::move(link), bytesSent_, sends_);
}

void SocketPlatform::present(const VideoMemory& screen) {
    // Emptied first, so the size added below is this frame's alone.
    painted_.clear();
    painter_.paint(screen, painted_);
    bytesPainted_ += painted_.size();
}

}  // namespace dw::bench
