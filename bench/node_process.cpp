#include "node_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "harness/monotonic_nanos.h"

namespace dw::bench {

using harness::monotonicNanos;

NodeProcess::NodeProcess(const Setup& setup) {
    for (const auto& [name, bytes] : setup.files) node_.write(name, bytes);
    auto [caller, peer] = harness::callerLink();
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the drainer's stop pipe");
    stopRead_ = harness::OwnedFd(stop[0]);
    stopWrite_ = harness::OwnedFd(stop[1]);

    harness::Launch launch;
    launch.command.push_back(setup.program);
    launch.command.insert(launch.command.end(), setup.arguments.begin(), setup.arguments.end());
    launch.folder = node_.path();
    launch.inherited.push_back({kCallerDescriptor, peer.get()});
    process_.emplace(launch);
    caller_ = std::move(caller);
    drainer_ = std::thread(&NodeProcess::drainConsole, this);
}

// The program is killed and its folder removed as the members go.
NodeProcess::~NodeProcess() {
    stopWrite_.reset();
    drainer_.join();
}

// Reads and drops what the program paints on its console, so that a full
// pseudo-terminal never holds it up. Sleeps until there is output or the
// stop pipe closes: a thousand idle nodes add no wake-ups of their own.
void NodeProcess::drainConsole() {
    const int console = process_->console();
    char bytes[4096];
    for (;;) {
        pollfd ready[2] = {{console, POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready[1].revents != 0) return;
        if (ready[0].revents == 0) continue;
        const ssize_t count = read(console, bytes, sizeof bytes);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return;
    }
}

std::int64_t NodeProcess::send(std::string_view bytes) {
    const std::int64_t at = monotonicNanos();
    while (!bytes.empty()) {
        const ssize_t written = ::send(caller_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error("the program's end of the link is gone");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return at;
}

// Sleeps in poll like any caller's program. (Spinning instead would hold the
// CPU the scheduler likes to wake the program on, and delay it.)
NodeProcess::Answer NodeProcess::readUntil(std::string_view end, int timeoutMillis) {
    const std::int64_t deadline = monotonicNanos() + std::int64_t{timeoutMillis} * 1'000'000;
    std::int64_t lastRead = monotonicNanos();
    char bytes[8192];
    for (;;) {
        if (const std::size_t at = pending_.find(end); at != std::string::npos) {
            Answer answer{pending_.substr(0, at + end.size()), lastRead};
            pending_.erase(0, at + end.size());
            return answer;
        }
        const std::int64_t left = deadline - monotonicNanos();
        if (left <= 0) {
            throw std::runtime_error("the program did not send what was expected within " +
                                     std::to_string(timeoutMillis) + " ms");
        }
        pollfd ready{caller_.get(), POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left / 1'000'000) + 1) <= 0) continue;
        const ssize_t count = recv(caller_.get(), bytes, sizeof bytes, MSG_DONTWAIT);
        lastRead = monotonicNanos();
        if (count > 0) {
            pending_.append(bytes, static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            throw std::runtime_error("the program closed the link before it sent what was expected");
        }
    }
}

std::int64_t NodeProcess::waitForExit() {
    process_->wait();
    return monotonicNanos();
}

}  // namespace dw::bench
