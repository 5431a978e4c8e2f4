#include "platform/posix/terminal_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dw {

namespace {

// Read by the signal handlers and the exit hook of ProcessSignals: set
// before the terminal goes raw and cleared only after it is restored.
int gFd = -1;
int gOutFd = -1;
termios gSaved{};
termios gRaw{};

void setMode(const termios& mode) {
    while (tcsetattr(gFd, TCSANOW, &mode) != 0 && errno == EINTR) {
    }
}

}  // namespace

// Saves the terminal's mode, then goes raw.
TerminalMode::TerminalMode(int fd, int outFd) {
    if (gFd >= 0 || isatty(fd) != 1) return;
    // A program in the background would be stopped by the terminal as
    // soon as it changed the mode; it leaves the terminal alone.
    pid_t foreground = tcgetpgrp(fd);
    if (foreground != -1 && foreground != getpgrp()) return;
    if (tcgetattr(fd, &gSaved) != 0) return;
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (copy < 0) return;
    gRaw = gSaved;
    cfmakeraw(&gRaw);
    gRaw.c_cc[VMIN] = 0;  // a read returns at once, with or without a byte
    gRaw.c_cc[VTIME] = 0;

    gFd = copy;
    gOutFd = outFd >= 0 && isatty(outFd) == 1 ? outFd : -1;
    owned_ = true;
    resume();
}

TerminalMode::~TerminalMode() {
    if (!owned_) return;
    setMode(gSaved);
    const int copy = gFd;
    gFd = -1;
    gOutFd = -1;
    close(copy);
}

void TerminalMode::suspend() {
    if (owned_) setMode(gSaved);
}

void TerminalMode::resume() {
    if (owned_) setMode(gRaw);
}

void TerminalMode::restoreAtExit() {
    if (gFd >= 0) setMode(gSaved);
}

void TerminalMode::restoreForSignal() {
    int savedErrno = errno;
    if (gFd >= 0) tcsetattr(gFd, TCSANOW, &gSaved);
    if (gOutFd >= 0) {
        static constexpr char kReset[] = "\x1b[0m\x1b[?25h";
        if (write(gOutFd, kReset, sizeof kReset - 1) < 0) {
        }
    }
    errno = savedErrno;
}

}  // namespace dw
