#include "platform/posix/terminal_mode.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace dw {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
static_assert(sizeof(kSignals) / sizeof(kSignals[0]) == 8);

// Read by the signal handlers and the exit hook: set before the handlers
// are installed and cleared only after they are gone.
int gFd = -1;
int gOutFd = -1;
termios gSaved{};
termios gRaw{};

void setMode(const termios& mode) {
    while (tcsetattr(gFd, TCSANOW, &mode) != 0 && errno == EINTR) {
    }
}

void restoreAtExit() {
    if (gFd >= 0) setMode(gSaved);
}

// Cleans up, then lets the signal do what it would have done.
void onFatalSignal(int signalNumber) {
    TerminalMode::restoreForSignal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

// Saves the terminal's mode, installs the restoring hooks, then goes raw.
TerminalMode::TerminalMode(int fd, int outFd) {
    if (gFd >= 0 || isatty(fd) != 1) return;
    // A program in the background would be stopped by the terminal as
    // soon as it changed the mode; it leaves the terminal alone.
    pid_t foreground = tcgetpgrp(fd);
    if (foreground != -1 && foreground != getpgrp()) return;
    if (tcgetattr(fd, &gSaved) != 0) return;
    gRaw = gSaved;
    cfmakeraw(&gRaw);
    gRaw.c_cc[VMIN] = 0;  // a read returns at once, with or without a byte
    gRaw.c_cc[VTIME] = 0;

    static bool exitHookRegistered = false;
    if (!exitHookRegistered) exitHookRegistered = std::atexit(restoreAtExit) == 0;

    gFd = fd;
    gOutFd = isatty(outFd) == 1 ? outFd : -1;
    owned_ = true;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < 8; ++i) sigaction(kSignals[i], &action, &previous_[i]);
    resume();
}

TerminalMode::~TerminalMode() {
    if (!owned_) return;
    setMode(gSaved);
    for (std::size_t i = 0; i < 8; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    gFd = -1;
    gOutFd = -1;
}

void TerminalMode::suspend() {
    if (owned_) setMode(gSaved);
}

void TerminalMode::resume() {
    if (owned_) setMode(gRaw);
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
