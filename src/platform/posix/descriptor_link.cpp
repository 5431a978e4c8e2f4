#include "platform/posix/descriptor_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/descriptor_io.h"

namespace dw {

namespace {

// Reads that discardInput makes at most, so a flooding peer cannot hold it.
constexpr int kMaxDiscardReads = 64;

// One end of the link and the file status flags it had when handed over.
struct Endpoint {
    int fd;
    int originalFlags;
    DescriptorKind kind;
};

// The flags belong to the open file, which the BBS shares: they go back
// as they were. Standard descriptors are pointed at /dev/null instead of
// closed, so that no later file is opened under their numbers.
void release(const Endpoint& end) {
    fcntl(end.fd, F_SETFL, end.originalFlags);
    if (end.fd > STDERR_FILENO) {
        ::close(end.fd);
        return;
    }
    const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere < 0) {
        ::close(end.fd);
        return;
    }
    dup2(nowhere, end.fd);
    ::close(nowhere);
}

void setModemLine(const Endpoint& end, unsigned long request) {
    if (end.kind != DescriptorKind::Terminal) return;
    int dtr = TIOCM_DTR;
    ::ioctl(end.fd, request, &dtr);
}

class DescriptorLink final : public LinkDevice {
public:
    DescriptorLink(Endpoint in, Endpoint out, int relayedSocket)
        : in_(in), out_(out), relayedSocket_(relayedSocket), writer_(out.fd, out.kind) {}

    DescriptorLink(const DescriptorLink&) = delete;
    DescriptorLink& operator=(const DescriptorLink&) = delete;

    ~DescriptorLink() override {
        release(in_);
        if (out_.fd != in_.fd) release(out_);
    }

    std::size_t send(std::string_view bytes) override {
        // The write itself finds a peer that is gone; no poll before it.
        if (bytes.empty() || lost_) return 0;
        const WriteResult result = writer_.write(bytes);
        if (result.end == WriteEnd::PeerGone) lost_ = true;
        return result.written;
    }

    std::size_t receive(char* buffer, std::size_t max) override {
        const ReadResult result = readAvailable(in_.fd, in_.kind, buffer, max);
        if (result.status == ReadStatus::PeerGone) lost_ = true;
        return result.count;
    }

    // A link on one descriptor, which every wait polls, learns of a hang-up
    // from the wait; between waits a failed write tells. A second descriptor
    // for the output is looked at each time.
    bool carrierLost() override {
        if (!lost_ && !(watched_ && out_.fd == in_.fd)) {
            lost_ = descriptorHungUp(in_.fd, in_.kind) || (out_.fd != in_.fd && descriptorHungUp(out_.fd, out_.kind));
        }
        return lost_;
    }

    // Lowering DTR on a socket ends the connection; a terminal gets its
    // modem line where it has one.
    void setDtr(bool high) override {
        const unsigned long request = high ? TIOCMBIS : TIOCMBIC;
        setModemLine(in_, request);
        if (out_.fd != in_.fd) setModemLine(out_, request);
        if (high) return;
        for (const Endpoint* end : {&in_, &out_}) {
            if (end->kind == DescriptorKind::Socket && ::shutdown(end->fd, SHUT_RDWR) == 0) {
                lost_ = true;
            }
        }
        if (relayedSocket_ >= 0 && ::shutdown(relayedSocket_, SHUT_RDWR) == 0) lost_ = true;
    }

    bool hasDtrLine() const override { return modemLines_; }

    void discardInput() override {
        if (in_.kind == DescriptorKind::Terminal) tcflush(in_.fd, TCIFLUSH);
        char scratch[4096];
        for (int i = 0; i < kMaxDiscardReads; ++i) {
            const ReadResult result = readAvailable(in_.fd, in_.kind, scratch, sizeof scratch);
            if (result.status == ReadStatus::PeerGone) lost_ = true;
            if (result.status != ReadStatus::Data) break;
        }
    }

    int waitDescriptor() const override { return in_.fd; }

    void polled(short revents) override {
        if ((revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0) lost_ = true;
        watched_ = true;
    }
    void unwatched() override { watched_ = false; }

private:
    Endpoint in_;
    Endpoint out_;
    int relayedSocket_;
    DescriptorWriter writer_;
    bool modemLines_ = (in_.kind == DescriptorKind::Terminal && hasModemLines(in_.fd)) ||
                       (out_.kind == DescriptorKind::Terminal && hasModemLines(out_.fd));
    bool lost_ = false;
    bool watched_ = false;  // a wait's poll looked at in_ since the last sleep
};

// Makes one end non-blocking (and private to this program, for a
// descriptor beyond the standard three); false when it cannot be used.
bool takeOver(int fd, int wrongAccess, Endpoint& end) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == wrongAccess) return false;
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    // The sysop's shell must not inherit the caller's connection.
    if (fd > STDERR_FILENO) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    end = {fd, flags, descriptorKind(fd)};
    return true;
}

// The relayed socket when it is an open socket beyond the standard three,
// which only the BBS can have handed down (the door opens none before its
// link); -1 otherwise.
int inheritedSocket(int fd) {
    if (fd <= STDERR_FILENO || fcntl(fd, F_GETFD) == -1) return -1;
    return descriptorKind(fd) == DescriptorKind::Socket ? fd : -1;
}

}  // namespace

std::unique_ptr<LinkDevice> openDescriptorLink(int inFd, int outFd, int relayedSocket) {
    if (inFd < 0 || outFd < 0) return nullptr;
    Endpoint in{};
    if (!takeOver(inFd, O_WRONLY, in)) return nullptr;
    Endpoint out = in;
    if (outFd != inFd) {
        if (!takeOver(outFd, O_RDONLY, out)) {
            fcntl(inFd, F_SETFL, in.originalFlags);
            return nullptr;
        }
    } else if ((in.originalFlags & O_ACCMODE) != O_RDWR) {
        fcntl(inFd, F_SETFL, in.originalFlags);
        return nullptr;
    }
    const int relayed = relayedSocket != inFd && relayedSocket != outFd ? inheritedSocket(relayedSocket) : -1;
    return std::make_unique<DescriptorLink>(in, out, relayed);
}

}  // namespace dw
