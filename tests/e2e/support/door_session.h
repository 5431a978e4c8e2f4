#pragma once
// One run of a program with the two ends a BBS has of a door: the console's
// pseudo-terminal and the caller's socket. Whatever arrives on either is
// read into a screen as it comes, so the program never blocks on a full
// buffer and a test can wait for what it expects to see.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/bbs_feed.h"
#include "support/harness.h"

namespace dw::e2e {

using std::chrono::milliseconds;

// Long enough for the door's own pauses (about 10 seconds at the end of a
// visit) on a busy machine; a passing test never waits it out.
inline constexpr milliseconds kStepTimeout{30000};

// The kind of terminal the caller's screen is.
enum class CallerTerminal {
    Bbs,    // an ANSI BBS terminal: code page 437, ESC[2J homes (see BbsFeed)
    Vt437,  // a VT in code page 437: ESC[2J leaves the cursor in place
    Utf8,   // a UTF-8 VT such as xterm: the bytes are fed as they come
};

class DoorSession {
public:
    // callerFd is the caller's end of the link (taken over, closed here),
    // or -1 when nobody calls.
    explicit DoorSession(const Launch& launch, int callerFd = -1, CallerTerminal terminal = CallerTerminal::Bbs);
    ~DoorSession();
    DoorSession(const DoorSession&) = delete;
    DoorSession& operator=(const DoorSession&) = delete;

    ChildProcess& process() { return process_; }
    // The sysop's screen as the pseudo-terminal shows it (80 x 25).
    const VtermScreen& console() const { return console_; }
    // The caller's screen as the caller's terminal shows it (80 x 25).
    const VtermScreen& caller() const { return caller_; }
    const std::string& callerBytes() const { return callerBytes_; }
    // Every byte the console's pseudo-terminal gave, as it came.
    const std::string& consoleBytes() const { return consoleBytes_; }
    // Where the caller's stream stands now, to look for what comes after.
    std::size_t callerMark() const { return callerBytes_.size(); }

    // Bytes on the console's screen that the program did not write, as
    // another program writing to the terminal or a reset would leave them.
    void garbleConsole(std::string_view bytes) { console_.feed(bytes); }
    // The caller's end of a connection the program made after it started,
    // as to a BBS that listens for its door; taken over, closed here.
    void takeCaller(int callerFd);
    void typeAtConsole(std::string_view keys);
    void typeAsCaller(std::string_view keys);
    // The caller hangs up: the socket is closed on this side.
    void hangUpCaller();
    // The caller's socket is open: neither side has hung up.
    bool callerOnLine() const { return callerFd_ >= 0; }
    // The caller's side sends no more (a half-close) but still reads what comes.
    void stopCallerKeys();
    // The caller's side reads no more (the door's writes then fail) but may
    // still type.
    void stopCallerReading();

    // Reads both streams until ready() holds (checked after each read) or
    // the time is up; true when it held.
    bool waitUntil(const std::function<bool()>& ready, milliseconds timeout = kStepTimeout);
    // Reads all that has arrived already, without waiting.
    void readWaiting();
    // Throws, with both screens in the message, unless the caller receives
    // text after mark within the time.
    void expectCallerText(std::string_view text, std::size_t mark, milliseconds timeout = kStepTimeout);
    // Throws unless the console shows text somewhere within the time.
    void expectConsoleText(std::string_view text, milliseconds timeout = kStepTimeout);
    // The wait status once the program ended, reading on meanwhile; nullopt
    // when it still runs after timeout.
    std::optional<int> waitForExit(milliseconds timeout = kStepTimeout);
    // Both screens, for failure messages.
    std::string dumpScreens() const;

private:
    // One poll on both streams for at most timeout; reads what came and
    // tells whether anything did.
    bool pumpOnce(milliseconds timeout);
    // Writes all of bytes, reading on while the program does not take them.
    void sendAll(int fd, std::string_view bytes, const char* what);

    ChildProcess process_;
    int callerFd_;
    VtermScreen console_{25, 80};
    VtermScreen caller_{25, 80};
    CallerTerminal terminal_;
    BbsFeed callerFeed_;
    std::string callerBytes_;
    std::string consoleBytes_;
    bool callerReading_ = true;
};

// "exited with 0", "killed by signal 6", ...: a wait status for messages.
std::string describeStatus(std::optional<int> status);
bool exitedWithZero(std::optional<int> status);

}  // namespace dw::e2e
