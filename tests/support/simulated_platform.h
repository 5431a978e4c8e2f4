#pragma once
// A whole machine for tests: a virtual clock that only moves when the door
// waits, scripted local keys and caller bytes, the caller's received bytes
// captured, files in memory. A two-minute timeout costs microseconds.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace dw::test {

class SimulatedPlatform : public Platform {
public:
    explicit SimulatedPlatform(DateTime start = {2026, 12, 17, 10, 0, 0, 0});
    ~SimulatedPlatform() override;
    SimulatedPlatform(const SimulatedPlatform&) = delete;
    SimulatedPlatform& operator=(const SimulatedPlatform&) = delete;

    // --- scripting -------------------------------------------------------
    // Events at an absolute time, in milliseconds since the start.
    void localKeyAt(std::int64_t atMillis, LocalKey key);
    void callerBytesAt(std::int64_t atMillis, std::string bytes);
    void carrierDropAt(std::int64_t atMillis);
    void stopRequestAt(std::int64_t atMillis, StopRequest request);
    // The wall clock (date, time and BIOS ticks) steps by stepMillis at a
    // time, as NTP or a daylight-saving change steps it; time runs on.
    void wallClockStepAt(std::int64_t atMillis, std::int64_t stepMillis);
    // Events in a queue: each becomes due delayMillis after the door first
    // waits (finds nothing to do) once the one before it was delivered.
    void localKeyWhenIdle(LocalKey key, std::int64_t delayMillis = 100);
    void localTextWhenIdle(const std::string& text, std::int64_t delayMillis = 100);
    void callerWhenIdle(std::string bytes, std::int64_t delayMillis = 100);
    void carrierDropWhenIdle(std::int64_t delayMillis = 100);
    void stopRequestWhenIdle(StopRequest request, std::int64_t delayMillis = 100);
    // The caller's terminal answers: once a send holds trigger, reply
    // arrives delayMillis later. Each answer is given once, in order.
    void answerWhenSent(std::string trigger, std::string reply, std::int64_t delayMillis = 20);
    // Called with the caller's bytes as the door takes them from the link.
    std::function<void(std::string_view)> onCallerBytesTaken;

    // The line free for the next caller: what the last call left queued
    // is forgotten and the carrier is up again.
    void readyForAnotherCall() {
        idle_.clear();
        idleDueMicros_.reset();
        inbound_.clear();
        carrier_ = true;
    }
    // Time passes with nothing happening, as between two calls.
    void passTime(std::int64_t millis) { nowMicros_ += millis * 1000; }

    // --- inspection ------------------------------------------------------
    std::int64_t elapsedMillis() const { return nowMicros_ / 1000; }
    const std::string& callerReceived() const { return received_; }
    // Each send of the link on its own, in order.
    const std::vector<std::string>& callerSends() const { return sends_; }
    void clearCallerReceived() {
        received_.clear();
        sends_.clear();
    }
    const VideoMemory& presentedScreen() const { return presented_; }
    int presentCount() const { return presentCount_; }
    // The texts the sysop saw on the top row and on the status row, each
    // change once, in order.
    const std::vector<std::string>& topRowHistory() const { return topRows_; }
    const std::vector<std::string>& statusRowHistory() const { return statusRows_; }
    int waitCount() const { return waitCount_; }
    int shellCount() const { return shellCount_; }
    // How often the file at path was written.
    int writeCount(const std::string& path) const;
    int openedPort() const { return openedPort_; }
    const LinkRequest& openedLink() const { return openedLink_; }
    bool linkOpen() const { return linkOpen_; }
    bool dtrHigh() const { return dtrHigh_; }
    // How often the door dropped the line (DTR low; a socket shut down).
    int lineDrops() const { return lineDrops_; }
    std::map<std::string, std::string> files;
    bool failWrites = false;  // every writeFileAtomic fails, as on a full disk
    std::map<std::string, unsigned> modes;  // permission bits by path; 0600 when not named
    std::string linkFailure;  // when set, openLink fails and says this
    bool readOnlyFolder = false;  // the node folder refuses new files (writes fail too)
    std::vector<std::string> logLines;  // the sysop's log, in order
    std::set<std::string> unreadable;  // files that exist but cannot be read
    std::map<std::string, FolderEntry::Kind> otherEntries;  // folders, links, FIFOs by path, listed as such
    std::map<std::string, std::int64_t> modified;  // a file's wall-clock seconds of its last change; 0 when not named
    // The caller's address, as the connection would give it.
    std::string address;
    // What the BBS handed the door: a console by default, no live socket.
    Handover handed;
    // The environment the door was started in.
    std::map<std::string, std::string> environment;
    // The lock files held, by this machine's calls or (put here by a test)
    // by another process.
    std::set<std::string> heldLocks;
    // The real folder of the players' store, which SQLite keeps on disk: a
    // fresh one of the machine's own unless two machines are to share one.
    std::string storeFolder();
    void shareStoreFolder(const std::string& folder) { storeFolder_ = folder; }
    bool keepCallerBytes = true;  // off: what the caller is sent is not kept
    std::optional<ConsoleSize> console;  // the sysop's terminal, when the test gives it a size
    bool dtrLine = true;          // the link has a modem's DTR line; off: a socket or a pipe

    // --- Platform --------------------------------------------------------
    std::uint32_t biosTicks() override;
    DateTime now() override;
    std::int64_t steadyTicks() override;
    int millisUntilTick(std::int64_t tick) override;
    std::optional<LocalKey> peekKey() override;
    std::optional<LocalKey> readKey() override;
    void present(const VideoMemory& screen) override;
    std::optional<ConsoleSize> consoleSize() override { return console; }
    std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) override;
    void waitForActivity(LinkDevice* link, int timeoutMillis) override;
    void sleep(int millis) override;
    int countMatches(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override;
    bool writeFileAtomic(const std::string& path, std::string_view bytes) override;
    std::unique_ptr<FileLock> lockFile(const std::string& path) override;
    TriedLock tryLockFile(const std::string& path) override;
    // Folders are the paths' prefixes; every file is private unless modes says otherwise.
    std::vector<std::string> listFiles(const std::string& folder) override;
    std::vector<FolderEntry> listEntries(const std::string& folder) override;
    bool moveFile(const std::string& from, const std::string& to) override;
    bool removeFile(const std::string& path) override { return files.erase(path) == 1; }
    bool makeFolder(const std::string& /*path*/) override { return !readOnlyFolder; }
    bool removeFolder(const std::string& path) override;
    std::optional<unsigned> filePermissions(const std::string& path) override;
    bool createPrivateFile(const std::string& path, std::string_view bytes) override;
    std::string callerAddress() override { return address; }
    Handover handover(int /*handle*/) override { return handed; }
    std::optional<std::string> environmentValue(const std::string& name) override;
    DatabasePlace databasePlace(const std::string& name) override;
    std::string currentFolder() override { return "/node"; }
    std::string folderWriteProblem(const std::string& folder) override;
    void logLine(std::string_view line) override { logLines.emplace_back(line); }
    bool runShell() override;
    StopRequest stopRequest() override;

private:
    enum class EventKind { LocalKey, CallerBytes, CarrierDrop, Stop };
    struct Event {
        EventKind kind;
        LocalKey key{};
        std::string bytes;
        StopRequest stop = StopRequest::None;
    };
    struct TimedEvent {
        std::int64_t atMicros;
        Event event;
    };
    struct Answer {
        std::string trigger;
        std::string reply;
        std::int64_t delayMicros;
    };
    struct IdleEvent {
        std::int64_t delayMicros;
        Event event;
    };
    class Link;

    // Adds a timed event, keeping them in time order.
    void schedule(std::int64_t atMicros, Event event);
    void deliverDue();
    void deliver(Event& event);
    std::optional<std::int64_t> nextEventMicros() const;
    bool somethingPending(bool withLink) const;
    void noteImmediateReturn();
    // Microseconds of the wall clock since the start day's midnight.
    std::int64_t wallMicros() const;

    static constexpr int kMostImmediateReturns = 100000;
    int immediateReturns_ = 0;

    std::string storeFolder_;
    bool ownsStoreFolder_ = false;
    DateTime start_;
    std::int64_t startMicrosOfDay_;
    std::int64_t nowMicros_ = 0;
    std::vector<TimedEvent> timed_;   // kept sorted by time
    std::vector<std::pair<std::int64_t, std::int64_t>> wallSteps_;  // at, step (microseconds)
    std::deque<IdleEvent> idle_;
    std::deque<Answer> answers_;
    std::optional<std::int64_t> idleDueMicros_;  // when the head of idle_ is due
    std::deque<LocalKey> keys_;
    std::string inbound_;             // caller bytes arrived, not yet received
    std::string received_;            // what the caller was sent
    std::vector<std::string> sends_;
    bool carrier_ = true;
    bool linkOpen_ = false;
    bool dtrHigh_ = true;
    int lineDrops_ = 0;
    int openedPort_ = -1;
    LinkRequest openedLink_{};
    StopRequest stop_ = StopRequest::None;
    VideoMemory presented_{};
    std::vector<std::string> topRows_;
    std::vector<std::string> statusRows_;
    int presentCount_ = 0;
    int waitCount_ = 0;
    int shellCount_ = 0;
    std::map<std::string, int> writeCounts_;
};

}  // namespace dw::test
