#pragma once
// Everything the door needs from the machine: the BIOS clock, the calendar,
// the sysop's keyboard and screen, the caller's link, files and the shell.
// The POSIX implementation serves a real machine; tests use a simulated one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/date_time.h"
#include "platform/link_device.h"
#include "platform/link_request.h"
#include "platform/local_key.h"
#include "platform/player_store.h"
#include "platform/steady_ticks.h"
#include "platform/video_memory.h"

namespace dw {

// An advisory lock held for as long as the object lives.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// A lock tried once, with no wait.
struct TriedLock {
    enum class Outcome {
        Taken,        // lock holds it until destroyed
        Held,         // another process holds it
        Unavailable,  // the lock file cannot be opened or created
    };
    Outcome outcome = Outcome::Unavailable;
    std::unique_ptr<FileLock> lock;
};

// The PC environment the kit reports: the multitasker, the display adapter
// and the FOSSIL driver. A POSIX machine is plain DOS on a colour adapter,
// with no DESQview and no FOSSIL driver.
struct PcEnvironment {
    int multitasker = 0;  // 0 DOS, 1 Windows, 2 DESQview, 3 DoubleDOS, 4 PC-MOS, 5 OS/2
    int adapterCode = 7;  // VGA with a colour display
    bool desqViewWindow = false;
    bool fossilDriver = false;
};

// The size of the terminal the sysop's console is painted on.
struct ConsoleSize {
    int rows = 25;
    int columns = 80;
};

// A request to end the call that came from outside (SIGHUP, SIGTERM, SIGINT).
enum class StopRequest { None, HangUp, Terminate };

class Platform {
public:
    virtual ~Platform() = default;

    // Clock: ticks since local midnight (wraps to 0 at midnight), and the
    // local date and time. They follow the wall clock, which may step.
    virtual std::uint32_t biosTicks() = 0;
    virtual DateTime now() = 0;
    // Ticks at the same rate from a clock that nothing steps (not NTP, a
    // daylight-saving change nor midnight): what every duration is measured by.
    virtual std::int64_t steadyTicks() = 0;
    // How long until the steady tick count reaches tick (0 when it has):
    // what a wait that sleeps until its next deadline asks for.
    virtual int millisUntilTick(std::int64_t tick) = 0;
    // Seconds since 1970 on the wall clock: what times kept from one call
    // to the next are counted in. Like the wall clock it may step.
    virtual std::int64_t wallSeconds() {
        const DateTime t = now();
        return daysFromCivil(t.year, t.month, t.day) * 86'400 + t.hour * 3'600 + t.minute * 60 + t.second;
    }

    // Sysop's keyboard. peekKey looks at the next key without taking it.
    virtual std::optional<LocalKey> peekKey() = 0;
    virtual std::optional<LocalKey> readKey() = 0;

    // Sysop's screen: shows the cells and cursor (only what changed).
    virtual void present(const VideoMemory& screen) = 0;
    // The next present sends every cell, for a screen that something
    // outside the door may have drawn on.
    virtual void repaintConsole() {}
    // True once after each change of the terminal's size (SIGWINCH).
    virtual bool consoleResized() { return false; }

    // Caller's link, as start-up chose it. Null when it cannot be opened,
    // and then failure says why, naming the device or descriptor.
    virtual std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) = 0;

    // The caller's network address as text (such as "192.0.2.7"); empty
    // when the connection has none, as a pipe or a terminal.
    virtual std::string callerAddress() { return {}; }

    // Sleeps until a local key, a byte on the link (when link is not null),
    // a stop request, or the timeout; at once when one is already there.
    virtual void waitForActivity(LinkDevice* link, int timeoutMillis) = 0;
    // A timed pause that no key or byte ends; only a stop request does.
    virtual void sleep(int millis) = 0;

    // Files, by the path as given.
    virtual int countMatches(const std::string& path) = 0;  // DOS wildcards * and ?
    // The file's bytes, at most mostBytes of them: a caller that must know a
    // file is longer asks for one byte more than it takes. Nullopt when it
    // cannot be read or is not a regular file (a FIFO, a device, a folder).
    virtual std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) = 0;
    // Replaces a whole file safely: a temporary file in the same folder,
    // flushed and renamed over the old one. False on any failure, and then
    // the old file is untouched.
    // A symbolic link is written through to its target and kept.
    virtual bool writeFileAtomic(const std::string& path, std::string_view bytes) = 0;
    // Removes what writes of path left behind when a killed process could
    // not finish them, once those are old enough to be no live write's.
    virtual void removeStaleTemporaries(const std::string& /*path*/) {}
    // Holds an advisory lock shared by every node on the lock file at
    // path until the returned object is destroyed; null when it fails. A
    // lock held elsewhere is waited for a few seconds at most, and a stop
    // request ends the wait at once.
    virtual std::unique_ptr<FileLock> lockFile(const std::string& path) = 0;
    // The same lock, taken only when no process holds it. The kernel drops
    // it with the process, however that ends.
    virtual TriedLock tryLockFile(const std::string& /*path*/) { return {}; }

    // The names of the regular files in folder, sorted, dot names left
    // out (they are temporaries); empty when it cannot be read.
    virtual std::vector<std::string> listFiles(const std::string& /*folder*/) { return {}; }
    // Renames a file, never over one that exists; false when it cannot.
    virtual bool moveFile(const std::string& /*from*/, const std::string& /*to*/) { return false; }
    virtual bool removeFile(const std::string& /*path*/) { return false; }
    // Creates a folder; true when it is there afterwards.
    virtual bool makeFolder(const std::string& /*path*/) { return false; }
    // The permission bits of a regular file; nullopt when there is none.
    virtual std::optional<unsigned> filePermissions(const std::string& /*path*/) { return std::nullopt; }
    // Creates a new file that only its owner may read or write (0600);
    // false when it exists already or cannot be written whole.
    virtual bool createPrivateFile(const std::string& /*path*/, std::string_view /*bytes*/) { return false; }
    // The players' store of the login mode, by its file name in the node
    // folder; null when it cannot be opened, and then failure says why.
    virtual std::unique_ptr<PlayerStore> openPlayerStore(const std::string& name, std::string& failure) {
        return PlayerStore::open(name, failure);
    }

    // The folder the door runs in: the node folder with DUCTW.DAT.
    virtual std::string currentFolder() = 0;
    // Empty when the door can create and replace files in folder; else why
    // it cannot.
    virtual std::string folderWriteProblem(const std::string& folder) = 0;
    // One line of the sysop's log (standard error), without its newline.
    // It never reaches the caller, even where standard error is the
    // caller's terminal.
    virtual void logLine(std::string_view line) = 0;

    // The sysop's shell on the local terminal; false when there is none.
    virtual bool runShell() = 0;

    // The answers of the multitasker, adapter, DESQview and FOSSIL probes.
    virtual PcEnvironment probeEnvironment() { return {}; }
    // The terminal the console is painted on; nothing when it is painted
    // nowhere or its size is unknown.
    virtual std::optional<ConsoleSize> consoleSize() { return std::nullopt; }

    // A stop asked for from outside (a signal); once asked it stays, since
    // the call is ending.
    virtual StopRequest stopRequest() = 0;
};

}  // namespace dw
