#include "platform/posix/descriptor_io.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace dw {

namespace {

using Clock = std::chrono::steady_clock;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// A write to a pipe whose reader is gone must fail with EPIPE, not kill
// the door with SIGPIPE: the signal is blocked for this thread during the
// write and taken back if the write raised it.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t oldMask;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &oldMask);
    const ssize_t n = ::write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !wasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    errno = error;
    return n;
}

// One write attempt, never raising SIGPIPE.
ssize_t writeSome(int fd, DescriptorKind kind, const char* data, std::size_t size) {
    if (kind == DescriptorKind::Socket) return ::send(fd, data, size, MSG_NOSIGNAL);
    return writeWithoutSigpipe(fd, data, size);
}

}  // namespace

DescriptorKind descriptorKind(int fd) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode)) return DescriptorKind::Socket;
    if (isatty(fd) == 1) return DescriptorKind::Terminal;
    return DescriptorKind::Other;
}

bool descriptorHungUp(int fd, DescriptorKind kind) {
    // A TCP peer that closed shows only as a read hang-up, not as POLLHUP.
    pollfd probe{fd, static_cast<short>(kind == DescriptorKind::Socket ? POLLRDHUP : 0), 0};
    int ready = 0;
    do {
        ready = ::poll(&probe, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    return (probe.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0;
}

bool hasModemLines(int fd) {
    int lines = 0;
    return ::ioctl(fd, TIOCMGET, &lines) == 0;
}

ReadResult readAvailable(int fd, DescriptorKind kind, char* buffer, std::size_t max) {
    if (max == 0) return {ReadStatus::Nothing, 0};
    for (;;) {
        const ssize_t n = ::read(fd, buffer, max);
        if (n > 0) return {ReadStatus::Data, static_cast<std::size_t>(n)};
        if (n == 0) {
            // A terminal set to return at once (MIN 0) or an end-of-file key
            // also reads nothing; only a hang-up means the caller is gone.
            if (kind == DescriptorKind::Terminal && !descriptorHungUp(fd, kind)) {
                return {ReadStatus::Nothing, 0};
            }
            return {ReadStatus::PeerGone, 0};
        }
        if (errno == EINTR) continue;
        if (wouldBlock(errno)) return {ReadStatus::Nothing, 0};
        return {ReadStatus::PeerGone, 0};
    }
}

WriteResult DescriptorWriter::write(std::string_view bytes) {
    std::size_t done = 0;
    bool mayWait = !choked_;
    auto lastProgress = Clock::now();
    while (done < bytes.size()) {
        const ssize_t n = writeSome(fd_, kind_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = Clock::now();
            mayWait = true;
            choked_ = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || !wouldBlock(errno)) return {done, WriteEnd::PeerGone};

        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
        const auto left = kStallMillis - waited.count();
        if (!mayWait || left <= 0) {
            choked_ = true;
            return {done, WriteEnd::Stalled};
        }
        pollfd writable{fd_, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return {done, WriteEnd::PeerGone};
        if (ready > 0 && (writable.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return {done, WriteEnd::PeerGone};
        }
    }
    return {done, WriteEnd::Complete};
}

}  // namespace dw
