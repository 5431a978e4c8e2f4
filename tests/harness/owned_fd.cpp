/*
 * Holds a descriptor and closes it on reset, assignment or destruction, with -1 standing for none.
 */
#include "harness/owned_fd.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dw::harness {

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    // Without this test a self-move would close the descriptor being kept.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

void OwnedFd::reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::pair<OwnedFd, OwnedFd> callerLink() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("socketpair failed");
    return {OwnedFd(ends[0]), OwnedFd(ends[1])};
}

}  // namespace dw::harness
