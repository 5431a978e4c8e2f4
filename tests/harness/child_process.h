#pragma once
// A program started the way a BBS starts a door: in its node folder, on a
// pseudo-terminal of its own (80 x 25) or on a given descriptor as standard
// input and output (a terminal given so becomes the controlling one, as
// under forkpty), with more descriptors handed down under chosen numbers.
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dw::harness {

struct InheritedDescriptor {
    int number;  // what the program sees
    int fd;      // ours; it stays open here
};

struct Launch {
    std::vector<std::string> command;  // the program (looked up on PATH without a slash) and its arguments
    std::string folder;                // where it starts
    bool console = true;               // on a new pseudo-terminal as its controlling terminal
    int standardIo = -1;               // without a console: standard input and output
    std::vector<InheritedDescriptor> inherited;
    std::string errorPath;             // standard error goes to this file; empty: it stays with the console
    int errorFd = -1;                  // or to this descriptor of ours (a pipe, the caller's socket)
    int userId = -1;                   // run as this user and group (the test runs as root); -1: as we are
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
};

class ChildProcess {
public:
    // Starts the program; throws std::runtime_error when it cannot.
    explicit ChildProcess(const Launch& launch);
    // A program still running is killed; it never outlives its caller.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The monotonic time (see monotonicNanos) just before the fork.
    std::int64_t startedNanos() const { return started_; }
    // The pseudo-terminal's master side (non-blocking), or -1 without a console.
    int console() const { return master_; }
    // The console's mode before the program ran, and now. The slave side is
    // kept open here, so its mode can still be read after the program ended.
    const termios& consoleModeAtStart() const { return startMode_; }
    std::optional<termios> consoleMode() const;
    void signal(int number) const;
    // Closes the pseudo-terminal's master side, as a BBS that lets go of
    // the terminal does: the kernel hangs the program's terminal up.
    void closeConsole();
    // The wait status once the program has ended; never blocks.
    std::optional<int> poll();
    // Waits for the program to end; its wait status (nullopt only when
    // something else has reaped it).
    std::optional<int> wait();

private:
    // The status kept, or waitpid with options for it.
    std::optional<int> reap(int options);

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    termios startMode_{};
    std::int64_t started_ = 0;
    std::optional<int> status_;
};

// The fields of two terminal modes that differ, by name; empty when none.
std::string modeDifferences(const termios& expected, const termios& actual);

}  // namespace dw::harness
