// The sysop's side of the POSIX platform: the keyboard, the painted
// console and the shell on the process's terminal.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/posix/monotonic_clock.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/process_signals.h"

namespace dw {

namespace {

constexpr std::size_t kKeyboardChunk = 64;

// After the shell the door must be the terminal's foreground again, or its
// next change of mode would stop it.
void reclaimForeground() {
    pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (foreground == -1 || foreground == getpgrp()) return;
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &previous);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &previous, nullptr);
}

}  // namespace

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

// The console follows the caller's screen a moment later, when the door
// waits: the caller's answer goes first and alone, and keys typed close
// together share one paint of the sysop's console.
void PosixPlatform::present(const VideoMemory& screen) {
    flushLinks();
    if (!screen_) return;
    // A key that changed nothing costs no paint, nor the wake-up for it.
    if (paintDueMillis_ < 0 && !consoleStale_ && screen.cells == presented_.cells &&
        screen.cursorRow == presented_.cursorRow && screen.cursorColumn == presented_.cursorColumn) {
        return;
    }
    presented_ = screen;
    consoleStale_ = false;
    if (paintDueMillis_ < 0) paintDueMillis_ = monotonicMillis() + kConsolePaintDelayMillis;
}

void PosixPlatform::paintConsole() {
    if (paintDueMillis_ < 0) return;
    paintDueMillis_ = -1;
    if (!screen_) return;
    std::string bytes;
    painter_.paint(presented_, bytes);
    painted_ = true;
    writeScreen(bytes);
}

std::optional<ConsoleSize> PosixPlatform::consoleSize() {
    winsize size{};
    if (!screen_ || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return ConsoleSize{size.ws_row, size.ws_col};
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
            repaintConsole();
            return;
        }
        screen_ = false;  // the terminal is gone
        return;
    }
}

// Leaves the terminal clean (colours, cursor) once, at the end.
void PosixPlatform::leaveScreen() {
    paintConsole();
    if (!painted_ || !screen_) return;
    painted_ = false;
    writeScreen(painter_.finish());
    painter_ = ConsolePainter{};
    consoleStale_ = true;
}

// The sysop's shell in the terminal's own mode; afterwards raw again, and
// the next present repaints the whole screen the shell wrote over. What
// was painted above the cursor stays up, so the shell starts below its hint.
bool PosixPlatform::runShell() {
    if (!keyboard_) return false;
    paintConsole();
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
    repaintConsole();
    return child > 0;
}

}  // namespace dw
