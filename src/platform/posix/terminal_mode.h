#pragma once
// The sysop's terminal in raw mode (every key as it is typed, no echo, no
// signals from the keyboard, reads that never wait) for as long as the
// object lives. The saved mode comes back with the destructor, and through
// the two restores that the owner of the process's signals runs at exit()
// and before a fatal signal.
#include <termios.h>

namespace dw {

class TerminalMode {
public:
    // Takes over fd when it is a terminal; restoreForSignal writes its
    // resets to outFd when that is a terminal too. One object at a time.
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
