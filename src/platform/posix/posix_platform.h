#pragma once
// The door's machine on Linux and other POSIX systems: the wall clock, the
// sysop's keyboard and screen on the process's terminal, the caller's link,
// files, the shell, and SIGHUP / SIGTERM / SIGINT as requests to stop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/coalescing_link.h"
#include "platform/platform.h"
#include "platform/posix/console_painter.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/process_signals.h"
#include "platform/posix/terminal_mode.h"

namespace dw {

// BIOS ticks at a time of day given as seconds since local midnight plus
// microseconds, truncated; a leap second counts as the day's last tick.
std::uint32_t ticksSinceMidnight(int secondsOfDay, int microseconds);
// Ticks of a steady clock that has run for micros microseconds, and the
// milliseconds, rounded up, from then to its next tick.

// One at a time: it owns the process's signals and terminal.
class PosixPlatform : public Platform {
public:
    // With localConsole false the process's terminal is the caller's, who is
    // on standard input and output: it goes raw, but no key is read from it
    // and nothing is painted there.
    explicit PosixPlatform(bool localConsole = true) : PosixPlatform(localConsole, !localConsole) {}
    // With neither, the terminal is left alone and the log still goes to
    // standard error: a command the sysop runs without a call. With
    // callerOnOwnConnection (the door connects to the BBS) the caller is on
    // that connection alone: the terminal is the sysop's console only where
    // standard output is a terminal too, and its hang-up ends nothing.
    PosixPlatform(bool localConsole, bool callerOnStandardIo, bool callerOnOwnConnection = false);
    ~PosixPlatform() override;
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    std::uint32_t biosTicks() override;
    DateTime now() override;
    std::int64_t steadyTicks() override;
    int millisUntilTick(std::int64_t tick) override;
    std::int64_t wallSeconds() override;
    std::string callerAddress() override;
    std::string connectionPeer() override;
    std::string connectionAccount() override;
    std::optional<RloginHandshake> rloginHandshake() override { return rlogin_; }
    bool enterFolder(const std::string& path) override;
    Handover handover(int handle) override;
    std::optional<std::string> environmentValue(const std::string& name) override;
    std::optional<LocalKey> peekKey() override;
    std::optional<LocalKey> readKey() override;
    void present(const VideoMemory& screen) override;
    void repaintConsole() override {
        painter_.invalidate();
        consoleStale_ = true;
    }
    bool consoleResized() override { return ProcessSignals::takeResize(); }
    std::optional<ConsoleSize> consoleSize() override;
    std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) override;
    void waitForActivity(LinkDevice* link, int timeoutMillis) override;
    void sleep(int millis) override;
    int countMatches(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override;
    bool writeFileAtomic(const std::string& path, std::string_view bytes) override;
    void removeStaleTemporaries(const std::string& path) override;
    std::unique_ptr<FileLock> lockFile(const std::string& path) override;
    TriedLock tryLockFile(const std::string& path) override;
    std::vector<std::string> listFiles(const std::string& folder) override;
    std::vector<FolderEntry> listEntries(const std::string& folder) override;
    bool moveFile(const std::string& from, const std::string& to) override;
    bool removeFile(const std::string& path) override;
    bool makeFolder(const std::string& path) override;
    bool removeFolder(const std::string& path) override;
    std::optional<unsigned> filePermissions(const std::string& path) override;
    bool createPrivateFile(const std::string& path, std::string_view bytes) override;
    std::string currentFolder() override;
    std::string folderWriteProblem(const std::string& folder) override;
    void logLine(std::string_view line) override;
    bool runShell() override;
    StopRequest stopRequest() override;

private:
    struct Wiring {
        bool console;  // the terminal is the sysop's: keys read, screen painted
        bool callerOnStandardIo;
        bool hangUpStops;  // SIGHUP ends the call
    };
    explicit PosixPlatform(Wiring wiring);
    // How long after a present the console is painted, if the door has not
    // slept or left the screen before.
    static constexpr std::int64_t kConsolePaintDelayMillis = 1;

    // Writes what the open links gathered; called before every sleep.
    void flushLinks();
    // The rlogin handshake on the fresh link, within the login's minute;
    // the client's bytes after it, or none when it was refused.
    std::optional<std::string> readRloginHandshake(LinkDevice& link, std::string& failure);
    void readKeyboard();
    void writeScreen(std::string_view bytes);
    // The screen the last present gave, painted when it is due.
    void paintConsole();
    void leaveScreen();
    static void leaveScreenAtExit();
    std::int64_t steadyMicros() const;

    // Log lines held while standard error is the terminal being painted;
    // they follow the restored screen at the end.
    void writeHeldLog();

    std::int64_t steadyOrigin_;  // microseconds of the monotonic clock at start
    std::vector<CoalescingLink*> links_;
    std::vector<std::string> heldLog_;
    bool callerOnStandardIo_ = false;
    // The web port's caller, once its WebSocket is open: the peer, or whom
    // a trusted proxy named. Null on every other link.
    std::shared_ptr<std::string> webCaller_;
    std::optional<RloginHandshake> rlogin_;  // what the rlogin link's BBS sent
    ProcessSignals signals_;                 // before the terminal goes raw, gone after it is restored
    TerminalMode terminal_;
    KeyDecoder decoder_;
    ConsolePainter painter_;
    VideoMemory presented_;             // the screen of the last present, not painted yet
    std::int64_t paintDueMillis_ = -1;  // when the console shows it; -1: nothing to paint
    bool consoleStale_ = true;          // the console may differ from presented_ (start, repaint, shell)
    bool keyboard_ = false;             // stdin is our terminal and has not gone away
    bool keyboardDrained_ = false;      // its last read came back short, and no poll has seen input since
    bool screen_ = false;               // stdout is a terminal that still takes bytes
    bool painted_ = false;              // the terminal shows our picture and needs finish()
};

}  // namespace dw
