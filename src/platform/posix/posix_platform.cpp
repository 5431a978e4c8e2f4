#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>

#include "platform/posix/descriptor_link.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/process_signals.h"
#include "platform/posix/serial_link.h"
#include "platform/telnet_link.h"
#include "platform/telnet_session_link.h"

namespace dw {

namespace {

constexpr std::size_t kKeyboardChunk = 64;

PosixPlatform* gLive = nullptr;

std::int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::int64_t monotonicMillis() { return monotonicMicros() / 1000; }

struct WallClock {
    std::tm local{};
    long nanoseconds = 0;
};

int secondsOfDay(const std::tm& local) { return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec; }

bool stopPending() { return ProcessSignals::stopPending(); }

WallClock readWallClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    WallClock clock;
    localtime_r(&now.tv_sec, &clock.local);
    clock.nanoseconds = now.tv_nsec;
    return clock;
}

// After the shell the door must be the terminal's foreground again, or its
// next change of mode would stop it.
void reclaimForeground() {
    pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (foreground == -1 || foreground == getpgrp()) return;
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &previous);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &previous, nullptr);
}

// Two descriptors on one file: the same terminal, pipe or socket.
bool sameFile(int a, int b) {
    struct stat first {}, second{};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Writes a log line in as few writes as it takes; a log that cannot take it loses it.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::uint32_t ticksSinceMidnight(int secondsOfDay, int microseconds) {
    std::int64_t micros = static_cast<std::int64_t>(secondsOfDay) * 1000000 + microseconds;
    std::int64_t ticks = micros * kTicksPerDay / kMicrosPerDay;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ticks, 0, kTicksPerDay - 1));
}

// Without a local console the caller is on standard input and output from
// the start, so a refusal before the link opens is kept from the caller too.
PosixPlatform::PosixPlatform(bool localConsole)
    : steadyOrigin_(monotonicMicros()),
      callerOnStandardIo_(!localConsole),
      signals_(SignalCleanUp{TerminalMode::restoreForSignal, leaveScreenAtExit}),
      terminal_(localConsole ? STDIN_FILENO : -1, STDOUT_FILENO) {
    keyboard_ = terminal_.isTerminal();
    screen_ = localConsole && isatty(STDOUT_FILENO) == 1;

    gLive = this;
}

PosixPlatform::~PosixPlatform() {
    leaveScreen();
    writeHeldLog();
    gLive = nullptr;
}

std::uint32_t PosixPlatform::biosTicks() {
    WallClock clock = readWallClock();
    return ticksSinceMidnight(secondsOfDay(clock.local), static_cast<int>(clock.nanoseconds / 1000));
}

std::int64_t PosixPlatform::steadyMicros() const { return monotonicMicros() - steadyOrigin_; }

std::int64_t PosixPlatform::steadyTicks() { return steadyTicksAt(steadyMicros()); }

int PosixPlatform::millisUntilTick(std::int64_t tick) { return millisUntilTickAt(steadyMicros(), tick); }

DateTime PosixPlatform::now() {
    WallClock clock = readWallClock();
    return DateTime{clock.local.tm_year + 1900,
                    clock.local.tm_mon + 1,
                    clock.local.tm_mday,
                    clock.local.tm_hour,
                    clock.local.tm_min,
                    std::min(clock.local.tm_sec, 59),
                    static_cast<int>(clock.nanoseconds / 10000000)};
}

std::optional<LocalKey> PosixPlatform::peekKey() {
    readKeyboard();
    return decoder_.peek(monotonicMillis());
}

std::optional<LocalKey> PosixPlatform::readKey() {
    readKeyboard();
    return decoder_.take(monotonicMillis());
}

// Reads one chunk of what was typed, only while no decoded key is waiting,
// so a flood of input stays with the terminal instead of piling up here.
// After a short read the terminal is read again only once a wait's poll
// says it has input or a sleep has let time pass unwatched.
void PosixPlatform::readKeyboard() {
    if (!keyboard_ || keyboardDrained_ || decoder_.peek(monotonicMillis())) return;
    char bytes[kKeyboardChunk];
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    keyboardDrained_ = count >= 0 && static_cast<std::size_t>(count) < sizeof bytes;
    if (count > 0) {
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), monotonicMillis());
    } else if (count < 0 && errno != EINTR && errno != EAGAIN) {
        keyboard_ = false;  // the terminal has gone away
    }
}

void PosixPlatform::present(const VideoMemory& screen) {
    flushLinks();
    if (!screen_) return;
    std::string bytes;
    painter_.paint(screen, bytes);
    painted_ = true;
    writeScreen(bytes);
}

// Writes all of bytes to the terminal; when it cannot, the picture there is
// unknown and the next present starts over.
void PosixPlatform::writeScreen(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&out, 1, 1000) > 0) continue;
            painter_.invalidate();
            return;
        }
        screen_ = false;  // the terminal is gone
        return;
    }
}

// Leaves the terminal clean (colours, cursor) once, at the end.
void PosixPlatform::leaveScreen() {
    if (!painted_ || !screen_) return;
    painted_ = false;
    writeScreen(painter_.finish());
    painter_ = ConsolePainter{};
}

// The picture's end first, then the terminal's own mode.
void PosixPlatform::leaveScreenAtExit() {
    if (gLive != nullptr) gLive->leaveScreen();
    TerminalMode::restoreAtExit();
}

std::unique_ptr<LinkDevice> PosixPlatform::openLink(const LinkRequest& request, std::string& failure) {
    std::unique_ptr<LinkDevice> link;
    switch (request.kind) {
        case LinkRequest::Kind::StandardIo:
            // The terminal is the caller's now: no local keys, no painting on it.
            leaveScreen();
            writeHeldLog();
            keyboard_ = false;
            screen_ = false;
            callerOnStandardIo_ = true;
            link = openDescriptorLink(STDIN_FILENO, STDOUT_FILENO);
            if (!link) failure = "standard input and output cannot be read and written";
            break;
        case LinkRequest::Kind::SerialDevice:
            link = openSerialLink(request.device);
            if (!link) {
                failure = request.device + ": " + (errno == ENOTTY ? "not a serial device" : std::strerror(errno));
            }
            break;
        case LinkRequest::Kind::Descriptor: {
            const int n = request.number;
            // The standard three are no handle of their own: the BBS means
            // standard input and output by them.
            const bool open = n > STDERR_FILENO && fcntl(n, F_GETFD) != -1;
            if (open) link = openDescriptorLink(n, n);
            if (!link) {
                failure = "descriptor " + std::to_string(n) + (open ? " cannot be read and written" : " is not open");
            }
            break;
        }
    }
    if (!link) return nullptr;
    if (request.telnetSession) {
        link = std::make_unique<TelnetSessionLink>(std::move(link));
    } else if (request.telnet) {
        link = std::make_unique<TelnetLink>(std::move(link));
    }
    return std::make_unique<CoalescingLink>(std::move(link), links_);
}

void PosixPlatform::flushLinks() {
    for (CoalescingLink* link : links_) link->flush();
}

// One poll on the keyboard, the link and the self-pipe, cut short when a
// pending ESC must be settled.
void PosixPlatform::waitForActivity(LinkDevice* link, int timeoutMillis) {
    flushLinks();
    readKeyboard();
    std::int64_t now = monotonicMillis();
    if (decoder_.peek(now) || stopPending()) return;

    pollfd watched[3];
    nfds_t count = 0;
    int keyboardSlot = -1;
    if (keyboard_) {
        keyboardSlot = static_cast<int>(count);
        watched[count++] = {STDIN_FILENO, POLLIN, 0};
    }
    int linkFd = link != nullptr ? link->waitDescriptor() : -1;
    if (linkFd >= 0) watched[count++] = {linkFd, POLLIN, 0};
    const int wakeFd = ProcessSignals::wakeDescriptor();
    if (wakeFd >= 0) watched[count++] = {wakeFd, POLLIN, 0};

    std::int64_t timeout = std::max(timeoutMillis, 0);
    // A pending ESC becomes the Escape key when its window closes.
    if (auto deadline = decoder_.deadline()) timeout = std::clamp<std::int64_t>(*deadline - now, 0, timeout);
    int ready = poll(watched, count, static_cast<int>(timeout));
    if (ready < 0) keyboardDrained_ = false;  // interrupted: nothing is known
    if (ready <= 0) return;
    if (keyboardSlot >= 0 && watched[keyboardSlot].revents != 0) keyboardDrained_ = false;
    if (keyboardSlot >= 0 && (watched[keyboardSlot].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        readKeyboard();
        keyboard_ = false;  // hung up: polling it again would return at once forever
    }
    // The self-pipe is read only when it woke the wait.
    if (wakeFd >= 0 && watched[count - 1].revents != 0) ProcessSignals::drainWake();
}

// Sleeps on the self-pipe alone, so that only a stop signal ends it early.
void PosixPlatform::sleep(int millis) {
    flushLinks();
    // In microseconds: whole milliseconds would end the sleep up to one early.
    const std::int64_t until = monotonicMicros() + std::int64_t{std::max(millis, 0)} * 1000;
    for (;;) {
        const std::int64_t left = until - monotonicMicros();
        if (left <= 0 || stopPending()) return;
        const int wakeFd = ProcessSignals::wakeDescriptor();
        pollfd wake{wakeFd, POLLIN, 0};
        keyboardDrained_ = false;  // keys may come while nobody watches the terminal
        if (poll(&wake, wakeFd >= 0 ? 1 : 0, static_cast<int>((left + 999) / 1000)) > 0) ProcessSignals::drainWake();
    }
}

std::string PosixPlatform::currentFolder() {
    char path[4096];
    return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

std::string PosixPlatform::folderWriteProblem(const std::string& folder) {
    return access(folder.c_str(), W_OK | X_OK) == 0 ? std::string() : std::string(std::strerror(errno));
}

void PosixPlatform::logLine(std::string_view line) {
    // Standard error may be the caller's own terminal (a BBS that hands the
    // door one pty for all three): nothing of the log goes there.
    if (callerOnStandardIo_ && (sameFile(STDERR_FILENO, STDIN_FILENO) || sameFile(STDERR_FILENO, STDOUT_FILENO))) {
        return;
    }
    std::string text(line);
    text += '\n';
    if (screen_ && sameFile(STDERR_FILENO, STDOUT_FILENO)) {
        heldLog_.push_back(std::move(text));
        return;
    }
    writeAll(STDERR_FILENO, text);
}

void PosixPlatform::writeHeldLog() {
    for (const std::string& text : heldLog_) writeAll(STDERR_FILENO, text);
    heldLog_.clear();
}

int PosixPlatform::countMatches(const std::string& path) { return posixfiles::countMatches(path); }

std::optional<std::string> PosixPlatform::readFile(const std::string& path, std::size_t mostBytes) {
    return posixfiles::readFile(path, mostBytes);
}

bool PosixPlatform::writeFileAtomic(const std::string& path, std::string_view bytes) {
    return posixfiles::writeFileAtomic(path, bytes);
}

void PosixPlatform::removeStaleTemporaries(const std::string& path) { posixfiles::removeStaleTemporaries(path); }

// The pauses between tries sleep on the self-pipe, so SIGHUP or SIGTERM
// ends the wait at once.
std::unique_ptr<FileLock> PosixPlatform::lockFile(const std::string& path) {
    return posixfiles::lockFile(path, [this](int millis) {
        sleep(millis);
        return !stopPending();
    });
}

// The sysop's shell in the terminal's own mode; afterwards raw again, and
// the next present repaints the whole screen the shell wrote over. What
// was painted above the cursor stays up, so the shell starts below its hint.
bool PosixPlatform::runShell() {
    if (!keyboard_) return false;
    if (screen_) writeScreen("\x1b[0m\x1b[?25h\x1b[J");
    terminal_.suspend();

    // Like system(): Ctrl-C and Ctrl-\ in the shell are the shell's, not ours.
    signals_.ignoreKeyboardSignals();

    const char* shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    pid_t child = fork();
    if (child == 0) {
        ProcessSignals::defaultsInChild();
        execl(shell, shell, static_cast<char*>(nullptr));
        execl("/bin/sh", "sh", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    signals_.restoreKeyboardSignals();

    reclaimForeground();
    terminal_.resume();
    decoder_.reset();
    keyboardDrained_ = false;
    painter_.invalidate();
    return child > 0;
}

StopRequest PosixPlatform::stopRequest() { return ProcessSignals::stopRequest(); }

}  // namespace dw
