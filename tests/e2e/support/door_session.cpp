/*
 * Drives a running program from both its ends, typing into the console's pseudo-terminal and the
 * caller's socket and reading both into byte logs and screens. All reading goes through pumpOnce,
 * which polls the two descriptors once. readWaiting and waitUntil loop over it, and the expect
 * calls and waitForExit are waits on a particular condition. Output is taken in only while one of
 * these runs, or while a send has to wait. A callerFd_ of -1 means that nobody is on the line.
 */
#include "support/door_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dw::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep of one poll. It bounds how late waitUntil notices a condition that no arriving
// byte announces, such as the program's exit.
constexpr milliseconds kPollSlice{20};
constexpr std::size_t kReadChunk = 65536;

}  // namespace

// The feed's flag is false for Vt437 alone. Utf8 gets true as well, but pumpOnce never passes its
// bytes through the feed.
DoorSession::DoorSession(const Launch& launch, int callerFd, CallerTerminal terminal)
    : process_(launch), callerFd_(callerFd), terminal_(terminal), callerFeed_(terminal != CallerTerminal::Vt437) {}

DoorSession::~DoorSession() {
    if (callerFd_ >= 0) close(callerFd_);
}

// The deadline covers the whole text, not each write, and is looked at only when a write took
// nothing. The console is a terminal and needs write(); the caller's socket gets send() with
// MSG_NOSIGNAL, so a closed link comes back as an error to throw instead of a SIGPIPE that ends
// the test.
void DoorSession::sendAll(int fd, std::string_view bytes, const char* what) {
    const Clock::time_point deadline = Clock::now() + kStepTimeout;
    while (!bytes.empty()) {
        const ssize_t sent = fd == process_.console() ? write(fd, bytes.data(), bytes.size())
                                                      : send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error(std::string("cannot type ") + what + ": " + std::strerror(errno));
        }
        if (Clock::now() > deadline) throw std::runtime_error(std::string("the door takes no more ") + what);
        // Reading on is what lets the program take the rest.
        pumpOnce(kPollSlice);
    }
}

void DoorSession::takeCaller(int callerFd) {
    if (callerFd_ >= 0) close(callerFd_);
    callerFd_ = callerFd;
}

void DoorSession::typeAtConsole(std::string_view keys) {
    if (process_.console() < 0) throw std::logic_error("no console to type at");
    sendAll(process_.console(), keys, "console keys");
}

void DoorSession::typeAsCaller(std::string_view keys) {
    if (callerFd_ < 0) throw std::logic_error("no caller to type as");
    sendAll(callerFd_, keys, "caller keys");
}

void DoorSession::hangUpCaller() {
    if (callerFd_ >= 0) close(callerFd_);
    callerFd_ = -1;
}

// The door reads an end of file after this, but the descriptor stays open, so callerOnLine() still
// holds.
void DoorSession::stopCallerKeys() {
    if (callerFd_ >= 0) shutdown(callerFd_, SHUT_WR);
}

// Clearing callerReading_ takes the socket out of pumpOnce. A socket shut down for reading reports
// end of file at once, which pumpOnce would take for a hang-up and close, and the caller could
// then no longer type.
void DoorSession::stopCallerReading() {
    if (callerFd_ >= 0) shutdown(callerFd_, SHUT_RD);
    callerReading_ = false;
}

bool DoorSession::pumpOnce(milliseconds timeout) {
    pollfd watched[2];
    nfds_t count = 0;
    if (process_.console() >= 0) watched[count++] = {process_.console(), POLLIN, 0};
    // The caller's slot is 1 when there is a console and 0 when there is none.
    const nfds_t callerSlot = count;
    if (callerFd_ >= 0 && callerReading_) watched[count++] = {callerFd_, POLLIN, 0};
    // With nothing to watch it still sleeps for the timeout, so waitUntil does not spin.
    if (count == 0) {
        usleep(static_cast<useconds_t>(std::chrono::microseconds(timeout).count()));
        return false;
    }
    // A poll that is interrupted counts as nothing arrived; waitUntil and sendAll simply come
    // round again.
    if (::poll(watched, count, static_cast<int>(timeout.count())) <= 0) return false;

    bool arrived = false;
    std::string chunk(kReadChunk, '\0');
    if (process_.console() >= 0 && watched[0].revents != 0) {
        const ssize_t got = read(process_.console(), chunk.data(), chunk.size());
        if (got > 0) {
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            consoleBytes_ += bytes;
            console_.feed(bytes);
            arrived = true;
        }
    }
    if (callerFd_ >= 0 && callerReading_ && callerSlot < count && watched[callerSlot].revents != 0) {
        // Any event leads here, a hang-up or error included, so the read must not block if there
        // turns out to be no data.
        const ssize_t got = recv(callerFd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0) {
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
            callerBytes_ += bytes;
            // Only the screen gets translated bytes. callerBytes_ keeps them as received, and
            // marks and text searches refer to those.
            caller_.feed(terminal_ == CallerTerminal::Utf8 ? std::string(bytes) : callerFeed_.translate(bytes));
            arrived = true;
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            hangUpCaller();  // the door closed the link
        }
    }
    return arrived;
}

void DoorSession::readWaiting() {
    while (pumpOnce(milliseconds(0))) {
    }
}

// The condition is tested before the clock, so it is checked at least once even with a zero
// timeout, and what the last read brought in still counts.
bool DoorSession::waitUntil(const std::function<bool()>& ready, milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (ready()) return true;
        if (Clock::now() >= deadline) return false;
        pumpOnce(kPollSlice);
    }
}

// Take mark from callerMark() before the action under test, or an earlier copy of the text
// satisfies the wait. The search is in the raw stream, so text broken up by escape sequences does
// not match.
void DoorSession::expectCallerText(std::string_view text, std::size_t mark, milliseconds timeout) {
    const bool seen = waitUntil([&] { return callerBytes_.find(text, mark) != std::string::npos; }, timeout);
    if (!seen) {
        throw std::runtime_error("the caller never received \"" + std::string(text) + "\"; the door " +
                                 describeStatus(process_.poll()) + "\n" + dumpScreens());
    }
}

// This looks at the screen as it stands at each check, so text overwritten in between is missed.
void DoorSession::expectConsoleText(std::string_view text, milliseconds timeout) {
    if (!waitUntil([&] { return console_.find(text).has_value(); }, timeout)) {
        throw std::runtime_error("the console never showed \"" + std::string(text) + "\"; the door " +
                                 describeStatus(process_.poll()) + "\n" + dumpScreens());
    }
}

std::optional<int> DoorSession::waitForExit(milliseconds timeout) {
    waitUntil([&] { return process_.poll().has_value(); }, timeout);
    // What it wrote last is still in the buffers.
    readWaiting();
    return process_.poll();
}

std::string DoorSession::dumpScreens() const {
    return "console:\n" + console_.dump(1, 25) + "caller:\n" + caller_.dump(1, 25);
}

// Expects the raw status from waitpid, not an exit code: on Linux 256 reads as "exited with 1" and
// 6 as "was killed by signal 6".
std::string describeStatus(std::optional<int> status) {
    if (!status) return "still runs";
    if (WIFEXITED(*status)) return "exited with " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status)) return "was killed by signal " + std::to_string(WTERMSIG(*status));
    return "ended with status " + std::to_string(*status);
}

bool exitedWithZero(std::optional<int> status) { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0; }

}  // namespace dw::e2e
