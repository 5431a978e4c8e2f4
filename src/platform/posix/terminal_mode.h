#pragma once
// The process's terminal (the sysop's, or the caller's when the caller is
// on it) in raw mode: every key as it is typed, no echo, no signals from
// the keyboard, no output processing, 8 bits clean, reads that never wait.
// It lasts as long as the object. The saved mode comes back with the
// destructor, and through the two restores that the owner of the process's
// signals runs at exit() and before a fatal signal. A copy of the
// descriptor is kept for it, so that the mode comes back even after the
// caller's link has pointed standard input elsewhere.
#include <termios.h>

namespace dw {

class TerminalMode {
public:
    // Takes over fd when it is a terminal; restoreForSignal writes its
    // resets to outFd when that is a terminal too (-1: none, for a
    // terminal that is the caller's). One object at a time.
    explicit TerminalMode(int fd = 0, int outFd = 1);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // True when fd is a terminal in our hands (raw now, or suspended).
    bool isTerminal() const { return owned_; }
    // Back to the saved mode for a while (the sysop's shell), and raw again.
    void suspend();
    void resume();

    // Puts the saved mode back, at exit() with the object still alive.
    static void restoreAtExit();
    // Puts the saved mode back and resets the colours and cursor, from a
    // signal handler about to end the program; async-signal-safe.
    static void restoreForSignal();

private:
    bool owned_ = false;
};

}  // namespace dw
