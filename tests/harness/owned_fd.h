#pragma once
// Descriptors the tests and benchmarks hand out and take back: each closes itself.
#include <utility>

namespace dw::harness {

class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() { reset(); }
    OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset();

private:
    int fd_ = -1;
};

// The two ends of a stream socket pair: the caller's and the door's.
std::pair<OwnedFd, OwnedFd> callerLink();

}  // namespace dw::harness
