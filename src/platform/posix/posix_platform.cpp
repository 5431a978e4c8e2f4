// The POSIX platform's clock, its waits, its life from start to end, and
// its files; the console, the link and the log are in posix_console.cpp,
// posix_link_opening.cpp and posix_sysop_log.cpp.
#include "platform/posix/posix_platform.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/posix/monotonic_clock.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_folders.h"
#include "platform/posix/process_signals.h"

namespace dw {

namespace {

PosixPlatform* gLive = nullptr;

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

}  // namespace

std::uint32_t ticksSinceMidnight(int secondsOfDay, int microseconds) {
    std::int64_t micros = static_cast<std::int64_t>(secondsOfDay) * 1000000 + microseconds;
    std::int64_t ticks = micros * kTicksPerDay / kMicrosPerDay;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ticks, 0, kTicksPerDay - 1));
}

// Without a local console the caller is on standard input and output from
// the start, so a refusal before the link opens is kept from the caller too.
// A terminal there is the caller's: raw all the same, so that every key
// comes as it is typed, but never read as the sysop's nor painted on. With
// neither, the terminal is the sysop's shell's and is left as it is.
PosixPlatform::PosixPlatform(bool localConsole, bool callerOnStandardIo, bool callerOnOwnConnection)
    : PosixPlatform(Wiring{localConsole && (!callerOnOwnConnection || isatty(STDOUT_FILENO) == 1), callerOnStandardIo,
                           !callerOnOwnConnection}) {}

PosixPlatform::PosixPlatform(Wiring wiring)
    : steadyOrigin_(monotonicMicros()),
      callerOnStandardIo_(wiring.callerOnStandardIo),
      signals_(SignalCleanUp{TerminalMode::restoreForSignal, leaveScreenAtExit}, wiring.hangUpStops),
      terminal_(wiring.console || wiring.callerOnStandardIo ? STDIN_FILENO : -1, wiring.console ? STDOUT_FILENO : -1) {
    keyboard_ = wiring.console && terminal_.isTerminal();
    screen_ = wiring.console && isatty(STDOUT_FILENO) == 1;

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

std::int64_t PosixPlatform::wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// The picture's end first, then the terminal's own mode.
void PosixPlatform::leaveScreenAtExit() {
    if (gLive != nullptr) gLive->leaveScreen();
    TerminalMode::restoreAtExit();
}

// One poll on the keyboard, the link and the self-pipe, cut short when a
// pending ESC must be settled.
void PosixPlatform::waitForActivity(LinkDevice* link, int timeoutMillis) {
    flushLinks();
    // A write that just failed (EPIPE, ECONNRESET, EIO) shows on no poll:
    // the caller is gone, and the carrier watch must hear of it now.
    if (link != nullptr && link->carrierLost()) return;
    readKeyboard();
    std::int64_t now = monotonicMillis();
    if (paintDueMillis_ >= 0 && now >= paintDueMillis_) paintConsole();
    if (decoder_.peek(now) || stopPending()) return;

    pollfd watched[3];
    nfds_t count = 0;
    int keyboardSlot = -1;
    if (keyboard_) {
        keyboardSlot = static_cast<int>(count);
        watched[count++] = {STDIN_FILENO, POLLIN, 0};
    }
    int linkFd = link != nullptr ? link->waitDescriptor() : -1;
    int linkSlot = -1;
    if (linkFd >= 0) {
        linkSlot = static_cast<int>(count);
        // A TCP peer that closed shows only as a read hang-up.
        watched[count++] = {linkFd, POLLIN | POLLRDHUP, 0};
    }
    const int wakeFd = ProcessSignals::wakeDescriptor();
    if (wakeFd >= 0) watched[count++] = {wakeFd, POLLIN, 0};

    std::int64_t timeout = std::max(timeoutMillis, 0);
    // A pending ESC becomes the Escape key when its window closes.
    if (auto deadline = decoder_.deadline()) timeout = std::clamp<std::int64_t>(*deadline - now, 0, timeout);
    if (paintDueMillis_ >= 0) timeout = std::clamp<std::int64_t>(paintDueMillis_ - now, 0, timeout);
    int ready = poll(watched, count, static_cast<int>(timeout));
    if (ready < 0) keyboardDrained_ = false;  // interrupted: nothing is known
    if (ready >= 0 && linkSlot >= 0) link->polled(watched[linkSlot].revents);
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
    paintConsole();  // a pause shows what came before it
    for (CoalescingLink* link : links_) link->unwatched();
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

int PosixPlatform::countMatches(const std::string& path) { return posixfiles::countMatches(path); }

std::optional<std::string> PosixPlatform::readFile(const std::string& path, std::size_t mostBytes) {
    return posixfiles::readFile(path, mostBytes);
}

bool PosixPlatform::writeFileAtomic(const std::string& path, std::string_view bytes) {
    return posixfiles::writeFileAtomic(path, bytes);
}

void PosixPlatform::removeStaleTemporaries(const std::string& path) { posixfiles::removeStaleTemporaries(path); }

std::vector<std::string> PosixPlatform::listFiles(const std::string& folder) { return posixfolders::listFiles(folder); }

std::vector<FolderEntry> PosixPlatform::listEntries(const std::string& folder) {
    return posixfolders::listEntries(folder);
}

bool PosixPlatform::moveFile(const std::string& from, const std::string& to) {
    return posixfolders::moveFile(from, to);
}

bool PosixPlatform::removeFile(const std::string& path) { return posixfolders::removeFile(path); }

bool PosixPlatform::makeFolder(const std::string& path) { return posixfolders::makeFolder(path); }

bool PosixPlatform::removeFolder(const std::string& path) { return posixfolders::removeFolder(path); }

std::optional<unsigned> PosixPlatform::filePermissions(const std::string& path) {
    return posixfolders::filePermissions(path);
}

bool PosixPlatform::createPrivateFile(const std::string& path, std::string_view bytes) {
    return posixfolders::createPrivateFile(path, bytes);
}

// The pauses between tries sleep on the self-pipe, so SIGHUP or SIGTERM
// ends the wait at once.
std::unique_ptr<FileLock> PosixPlatform::lockFile(const std::string& path) {
    return posixfiles::lockFile(path, [this](int millis) {
        sleep(millis);
        return !stopPending();
    });
}

TriedLock PosixPlatform::tryLockFile(const std::string& path) { return posixfiles::tryLockFile(path); }

StopRequest PosixPlatform::stopRequest() { return ProcessSignals::stopRequest(); }

}  // namespace dw
