#include "platform/posix/last_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace dw {
namespace {

// Long enough for a line on any link, short enough that a caller who keeps
// sending cannot hold the door.
constexpr std::chrono::milliseconds kDrainTime{1'000};

}  // namespace

void sendLastLine(std::string_view line) {
    while (!line.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        line.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::shutdown(STDOUT_FILENO, SHUT_WR) != 0) return;  // not a socket: nothing to drain
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + kDrainTime;
    char bytes[4096];
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (::poll(&input, 1, static_cast<int>(left) + 1) <= 0) return;
        if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) return;
    }
}

}  // namespace dw
