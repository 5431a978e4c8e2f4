#pragma once
// A program started the way a BBS starts a door: in a node folder of its
// own, the caller on a connected socket at descriptor 5, the sysop's
// console a pseudo-terminal that nobody types on. The benchmark holds the
// caller's end of the socket.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/node_folder.h"
#include "harness/owned_fd.h"
#include "harness/process_counters.h"

namespace dw::bench {

class NodeProcess {
public:
    static constexpr int kCallerDescriptor = 5;

    struct Setup {
        std::string program;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> files;  // written into the node folder first
    };

    // Starts the program; throws std::runtime_error when it cannot.
    explicit NodeProcess(const Setup& setup);
    // Kills the program, reaps it and removes its folder.
    ~NodeProcess();
    NodeProcess(const NodeProcess&) = delete;
    NodeProcess& operator=(const NodeProcess&) = delete;

    // The monotonic time just before the program was forked and exec'd.
    std::int64_t startedNanos() const { return process_->startedNanos(); }

    // Sends bytes as the caller; returns the time just before the write.
    std::int64_t send(std::string_view bytes);

    struct Answer {
        std::string bytes;           // everything up to and including the end looked for
        std::int64_t lastByteNanos;  // when the read that brought its last byte returned
    };
    // Reads what the program sends until end appears; bytes after it are
    // kept for the next call. Throws when it does not come within timeoutMillis.
    Answer readUntil(std::string_view end, int timeoutMillis);

    // The program's counters now.
    harness::ProcessCounters counters() const { return harness::processCounters(process_->pid()); }
    pid_t pid() const { return process_->pid(); }

    // Waits for the program to end by itself; the time its exit was seen.
    std::int64_t waitForExit();
    // The node folder the program runs in.
    const std::string& folder() const { return node_.path(); }

private:
    void drainConsole();

    harness::NodeFolder node_;
    harness::OwnedFd caller_;    // our end of the socket
    harness::OwnedFd stopRead_;  // the drainer's stop pipe: its write end closes to wake it for good
    harness::OwnedFd stopWrite_;
    std::optional<harness::ChildProcess> process_;
    std::string pending_;  // received after the last answer's end
    std::thread drainer_;
};

}  // namespace dw::bench
