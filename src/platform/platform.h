#pragma once
// Everything the door needs from the machine: the BIOS clock, the calendar,
// the sysop's keyboard and screen, the caller's link, files (node_files.h)
// and the shell.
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
#include "platform/handover.h"
#include "platform/link_device.h"
#include "platform/link_request.h"
#include "platform/local_key.h"
#include "platform/node_files.h"
#include "platform/rlogin_handshake.h"
#include "platform/steady_ticks.h"
#include "platform/video_memory.h"

namespace dw {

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

// A database's file, and whether it is opened only to be read.
struct DatabasePlace {
    std::string path;
    bool readOnly = false;
};

// A request to end the call that came from outside (SIGHUP, SIGTERM, SIGINT).
enum class StopRequest { None, HangUp, Terminate };

class Platform : public NodeFiles {
public:
    // Clock: ticks since local midnight (wraps to 0 at midnight), and (as
    // the node's files have it) the local date and time. They follow the
    // wall clock, which may step.
    virtual std::uint32_t biosTicks() = 0;
    // Ticks at the same rate from a clock that nothing steps (not NTP, a
    // daylight-saving change nor midnight): what every duration is measured by.
    virtual std::int64_t steadyTicks() = 0;
    // How long until the steady tick count reaches tick (0 when it has):
    // what a wait that sleeps until its next deadline asks for.
    virtual int millisUntilTick(std::int64_t tick) = 0;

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

    // What the process was handed for the call; handle is the drop file's
    // socket (-1: none).
    virtual Handover handover(int /*handle*/) { return {}; }
    // A variable of the environment the BBS started the door in; nullopt
    // when it is not set.
    virtual std::optional<std::string> environmentValue(const std::string& /*name*/) { return std::nullopt; }

    // The caller's network address as text (such as "192.0.2.7"); empty
    // when the connection has none, as a pipe or a terminal.
    virtual std::string callerAddress() { return {}; }
    // The address the connection came from, whole (an IPv6 one too);
    // empty when it has none.
    virtual std::string connectionPeer() { return {}; }
    // What the BBS sent in the rlogin handshake, once the link read it.
    virtual std::optional<RloginHandshake> rloginHandshake() { return std::nullopt; }
    // The account that made a connection from this machine (sshd's, for a
    // tunnel); empty for any other.
    virtual std::string connectionAccount() { return {}; }
    // Makes the folder the node folder for the rest of the call; false when
    // it cannot be entered.
    virtual bool enterFolder(const std::string& /*path*/) { return false; }

    // Sleeps until a local key, a byte on the link (when link is not null),
    // a stop request, or the timeout; at once when one is already there.
    virtual void waitForActivity(LinkDevice* link, int timeoutMillis) = 0;
    // A timed pause that no key or byte ends; only a stop request does.
    virtual void sleep(int millis) = 0;

    // Where a database of the door's own is kept, by its file name in the
    // node folder, and whether the door may change it.
    virtual DatabasePlace databasePlace(const std::string& name) { return {name, false}; }
    // A lock file's lock, taken only when no process holds it. The kernel
    // drops it with the process, however that ends.
    virtual TriedLock tryLockFile(const std::string& /*path*/) { return {}; }

    // The folder the door runs in: the node folder with DUCTW.DAT.
    virtual std::string currentFolder() = 0;
    // Empty when the door can create and replace files in folder; else why
    // it cannot.
    virtual std::string folderWriteProblem(const std::string& folder) = 0;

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
