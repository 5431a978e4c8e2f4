#pragma once
// A program started the way a BBS starts a door: in a node folder of its
// own, the caller on a connected socket at descriptor 5, the sysop's
// console a pseudo-terminal that nobody types on. The benchmark holds the
// caller's end of the socket.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dw::bench {

// Monotonic clock in nanoseconds.
std::int64_t monotonicNanos();

// What the kernel counts for a running process.
struct ProcessCounters {
    std::int64_t cpuNanos = 0;           // time on a CPU, user and system (schedstat, exact)
    std::int64_t tickedCpuNanos = 0;     // the same from stat's utime+stime, in clock ticks
    std::int64_t voluntarySwitches = 0;  // each one a sleep that ended: a wake-up
    std::int64_t involuntarySwitches = 0;
};

class ChildProcess {
public:
    static constexpr int kCallerDescriptor = 5;

    struct Setup {
        std::string program;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> files;  // written into the node folder first
    };

    // Starts the program; throws std::runtime_error when it cannot.
    explicit ChildProcess(const Setup& setup);
    // Kills the program, reaps it and removes its folder.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The monotonic time just before the program was forked and exec'd.
    std::int64_t startedNanos() const { return started_; }
    pid_t pid() const { return pid_; }

    // Sends bytes as the caller; returns the time just before the write.
    std::int64_t send(std::string_view bytes);

    struct Answer {
        std::string bytes;           // everything up to and including the end looked for
        std::int64_t lastByteNanos;  // when the read that brought its last byte returned
    };
    // Reads what the program sends until end appears; bytes after it are
    // kept for the next call. Throws when it does not come within timeoutMillis.
    Answer readUntil(std::string_view end, int timeoutMillis);

    // The program's counters now, from /proc.
    ProcessCounters counters() const;

    // Waits for the program to end by itself; the time its exit was seen.
    std::int64_t waitForExit();
    // The node folder the program runs in.
    const std::string& folder() const { return folder_; }

private:
    void drainConsole();

    pid_t pid_ = -1;
    int caller_ = -1;   // our end of the socket
    int console_ = -1;  // the pseudo-terminal's master side
    int stopWrite_ = -1;  // closed to wake the drainer for good
    int stopRead_ = -1;
    bool reaped_ = false;
    std::string folder_;
    std::string pending_;  // received after the last answer's end
    std::int64_t started_ = 0;
    std::thread drainer_;
};

}  // namespace dw::bench
