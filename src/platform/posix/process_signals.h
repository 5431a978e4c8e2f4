#pragma once
// The process's signals, owned by one object: SIGHUP, SIGTERM and SIGINT
// are requests to stop, kept and signalled on a self-pipe so that a wait
// already asleep wakes; SIGWINCH is noted and wakes a wait the same way;
// SIGPIPE and SIGXFSZ are ignored, so a lost caller or
// a file-size limit fails a write instead of killing the door; the fatal
// signals and exit() run the owner's clean-up first.
#include <signal.h>

#include "platform/platform.h"

namespace dw {

struct SignalCleanUp {
    void (*beforeFatalSignal)() = nullptr;  // async-signal-safe
    void (*atExit)() = nullptr;             // run by exit() while the owner lives
};

// One at a time.
class ProcessSignals {
public:
    // With hangUpStops false, SIGHUP asks nothing: the terminal that hung up
    // is no caller's line (the caller is on a connection of the door's own).
    explicit ProcessSignals(SignalCleanUp cleanUp = {}, bool hangUpStops = true);
    ~ProcessSignals();
    ProcessSignals(const ProcessSignals&) = delete;
    ProcessSignals& operator=(const ProcessSignals&) = delete;

    // The first stop signal's request, kept for the rest of the run.
    static StopRequest stopRequest();
    static bool stopPending() { return stopRequest() != StopRequest::None; }
    // True once after each SIGWINCH: the terminal changed its size.
    static bool takeResize();
    // Readable once a stop signal or SIGWINCH came; -1 without the pipe.
    static int wakeDescriptor();
    // Empties the self-pipe so the next wait sleeps again.
    static void drainWake();

    // Around a child that owns the keyboard (the sysop's shell): Ctrl-C and
    // Ctrl-\ are the child's. The child itself starts with every default.
    void ignoreKeyboardSignals();
    void restoreKeyboardSignals();
    static void defaultsInChild();

private:
    struct sigaction previous_[10] = {};
    struct sigaction previousWinch_ = {};
    struct sigaction previousInt_ = {};
    struct sigaction previousQuit_ = {};
};

}  // namespace dw
