#pragma once
// The sysop's terminal in raw mode (every key as it is typed, no echo, no
// signals from the keyboard, reads that never wait) for as long as the
// object lives. The saved mode comes back on every way out: the
// destructor, exit(), and the fatal signals, which then still end the
// program as they would have.
#include <signal.h>
#include <termios.h>

namespace dw {

class TerminalMode {
public:
    // Takes over fd when it is a terminal; resets written to outFd on a
    // fatal signal when that is a terminal too. One object at a time.
    explicit TerminalMode(int fd = 0, int outFd = 1);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // True when fd is a terminal in our hands (raw now, or suspended).
    bool isTerminal() const { return owned_; }
    // Back to the saved mode for a while (the sysop's shell), and raw again.
    void suspend();
    void resume();

    // Puts the saved mode back and resets the colours and cursor, from a
    // signal handler about to end the program; async-signal-safe.
    static void restoreForSignal();

private:
    bool owned_ = false;
    struct sigaction previous_[8] = {};
};

}  // namespace dw
