/*
 * Turns stop and resize signals into atomic flags that ordinary code reads later, and wakes a
 * sleeping poll through a self-pipe. A handler sets its flag before it writes the byte, so whoever
 * wakes finds the flag set. Fatal signals and normal exit run the clean-ups given to the
 * constructor. Handlers receive no object, so this state belongs to the process and one instance
 * at a time may own it; its destructor puts back the dispositions it found.
 */
#include "platform/posix/process_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

namespace dw {

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
constexpr std::size_t kStopCount = std::size(kStopSignals);
constexpr std::size_t kFatalCount = std::size(kFatalSignals);
// previous_ is indexed in this order: stop signals 0 to 2, fatal 3 to 7, ignored 8 and 9.
// Constructor and destructor must agree on it.
static_assert(kStopCount + kFatalCount + std::size(kIgnoredSignals) == 10);

// Read by the handlers and the exit hook: set before the handlers are
// installed and cleared only after they are gone.
std::atomic<int> gStop{static_cast<int>(StopRequest::None)};
// A handler must not wait for a lock that the code it interrupted may hold.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<bool> gHangUpStops{true};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> gResized{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int gWakeRead = -1;
int gWakeWrite = -1;
SignalCleanUp gCleanUp;

// Wakes a wait that is asleep; async-signal-safe.
void wakeWaits() {
    if (gWakeWrite >= 0) {
        char wake = 0;
        // A full pipe refuses the byte, but the unread ones already wake the poll.
        if (write(gWakeWrite, &wake, 1) < 0) {
        }
    }
}

void onStopSignal(int signalNumber) {
    if (signalNumber == SIGHUP && !gHangUpStops.load()) return;
    // The interrupted code may be about to read errno, which write can change.
    int savedErrno = errno;
    int expected = static_cast<int>(StopRequest::None);
    StopRequest request = signalNumber == SIGHUP ? StopRequest::HangUp : StopRequest::Terminate;
    // The first stop request wins: SIGTERM after SIGHUP still reads as HangUp.
    gStop.compare_exchange_strong(expected, static_cast<int>(request));
    wakeWaits();
    errno = savedErrno;
}

void onResize(int) {
    int savedErrno = errno;
    gResized.store(true);
    wakeWaits();
    errno = savedErrno;
}

// Cleans up, then lets the signal do what it would have done.
void onFatalSignal(int signalNumber) {
    if (gCleanUp.beforeFatalSignal != nullptr) gCleanUp.beforeFatalSignal();
    std::signal(signalNumber, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one takes its default effect once
    // the handler returns.
    std::raise(signalNumber);
}

void runAtExit() {
    if (gCleanUp.atExit != nullptr) gCleanUp.atExit();
}

void install(int signalNumber, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, &previous);
}

}  // namespace

ProcessSignals::ProcessSignals(SignalCleanUp cleanUp, bool hangUpStops) {
    gCleanUp = cleanUp;
    gHangUpStops.store(hangUpStops);
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
        gWakeRead = wake[0];
        gWakeWrite = wake[1];
    }
    // Reset before the handlers go in, or a signal arriving early would be erased.
    gStop.store(static_cast<int>(StopRequest::None));
    gResized.store(false);

    // No SA_RESTART: a blocking call returns EINTR, so no read or wait
    // sleeps on past a stop request.
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    // Stop signals hold each other off, so their handler never nests.
    for (int signalNumber : kStopSignals) sigaddset(&stop.sa_mask, signalNumber);
    for (std::size_t i = 0; i < kStopCount; ++i) sigaction(kStopSignals[i], &stop, &previous_[i]);
    for (std::size_t i = 0; i < kFatalCount; ++i) install(kFatalSignals[i], onFatalSignal, previous_[kStopCount + i]);
    for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
        install(kIgnoredSignals[i], SIG_IGN, previous_[kStopCount + kFatalCount + i]);
    }
    // A resize is no reason to cut a write or a read short.
    struct sigaction resize {};
    resize.sa_handler = onResize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, &previousWinch_);

    static bool exitHookRegistered = false;
    // Registered once per process; with no instance alive gCleanUp is empty and the hook does
    // nothing.
    if (!exitHookRegistered) exitHookRegistered = std::atexit(runAtExit) == 0;
}

ProcessSignals::~ProcessSignals() {
    sigaction(SIGWINCH, &previousWinch_, nullptr);
    for (std::size_t i = 0; i < std::size(kIgnoredSignals); ++i) {
        sigaction(kIgnoredSignals[i], &previous_[kStopCount + kFatalCount + i], nullptr);
    }
    for (std::size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &previous_[kStopCount + i], nullptr);
    for (std::size_t i = 0; i < kStopCount; ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
    gCleanUp = {};
    gHangUpStops.store(true);
    int wakeRead = gWakeRead, wakeWrite = gWakeWrite;
    // Forgotten before closing, so that no later use reaches a reused descriptor number.
    gWakeRead = gWakeWrite = -1;
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
}

StopRequest ProcessSignals::stopRequest() { return static_cast<StopRequest>(gStop.load()); }

// Reads and clears in one step, so a resize arriving in between is not lost; several count as one.
bool ProcessSignals::takeResize() { return gResized.exchange(false); }

int ProcessSignals::wakeDescriptor() { return gWakeRead; }

void ProcessSignals::drainWake() {
    char sink[64];
    // Ends when the empty pipe gives EAGAIN, which needs O_NONBLOCK.
    while (gWakeRead >= 0 && read(gWakeRead, sink, sizeof sink) > 0) {
    }
}

// Pair each call with restoreKeyboardSignals: a second call in a row would save SIG_IGN as the
// previous disposition.
void ProcessSignals::ignoreKeyboardSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &previousInt_);
    sigaction(SIGQUIT, &ignore, &previousQuit_);
}

void ProcessSignals::restoreKeyboardSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGQUIT, &previousQuit_, nullptr);
}

void ProcessSignals::defaultsInChild() {
    // Ignored signals stay ignored across exec, unlike caught ones.
    for (int signalNumber : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) std::signal(signalNumber, SIG_DFL);
}

}  // namespace dw
