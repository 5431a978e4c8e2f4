#pragma once
// The test's stand-in for a Linux BBS that runs a door the way such BBSes
// do: on a pseudo-terminal of its own (24 x 80, raw) as standard input and
// output, standard error on a pipe that is the BBS's log, and a relay
// between the terminal and the caller's socket. Towards the door the relay
// takes telnet commands out and drops LF and NUL; towards the caller it
// doubles byte 255. The caller's socket is handed to the door as well,
// under kCallerSocket, the number DOOR32.SYS names. When the caller hangs
// up, the BBS closes the terminal: the door's line is hung up. When the
// door ends, the BBS passes on what it sent and ends the call.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/door_session.h"
#include "support/harness.h"

namespace dw::e2e {

// Where the door's standard error goes.
enum class ErrorOutput {
    LogPipe,   // a pipe of its own: the BBS's log
    Terminal,  // the terminal, like standard input and output
};

// The recipe of the README: door32.sys with comm type 0 and the socket's
// number, the door told that its caller is on standard input and output,
// and shellPath as the sysop's shell.
Launch readmeLaunch(const NodeFolder& node, const std::string& shellPath, const std::string& caller);

class PtyBbs {
public:
    static constexpr int kCallerSocket = 5;
    static constexpr int kRows = 24;

    // The door started by launch (see doorLaunch), on the BBS's terminal.
    explicit PtyBbs(Launch launch, ErrorOutput errors = ErrorOutput::LogPipe);
    ~PtyBbs();
    PtyBbs(const PtyBbs&) = delete;
    PtyBbs& operator=(const PtyBbs&) = delete;

    // The caller's end: what the caller receives and types.
    DoorSession& door() { return *session_; }
    // All that the door wrote to standard error, once it has closed it
    // (it ended) or the time is up.
    std::string log(milliseconds timeout = kStepTimeout);
    // The door's wait status once it has ended and the caller has received
    // all it sent; nullopt when it still runs after timeout.
    std::optional<int> waitForEnd(milliseconds timeout = kStepTimeout);
    // Every byte the BBS has read from the door's terminal so far, before
    // its relay to the caller (which stops once the caller is gone).
    std::string doorBytes();
    // The BBS has read the end of the caller's socket: the caller hung up,
    // or the door's hang-up shut the socket down. (When the door just ends,
    // it is the BBS that ends the call.)
    bool sawCallerGone() const { return callerGone_; }

private:
    void relay();

    OwnedFd master_;
    OwnedFd bbsEnd_;   // the BBS's side of the caller's socket
    OwnedFd errors_;   // the read end of the door's standard error
    OwnedFd wake_[2];  // the relay's stop signal
    std::unique_ptr<DoorSession> session_;
    std::mutex mutex_;
    std::condition_variable logClosed_;
    std::string log_;
    std::string doorBytes_;
    bool logOpen_ = true;
    std::atomic<bool> callerGone_{false};
    std::thread relay_;
};

}  // namespace dw::e2e
