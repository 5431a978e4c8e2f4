// Why e2e: a lock held by another process and a FIFO block only real files.
// The real program in a node whose shared files are stuck: DUCTW.LCK held
// by a hung node, DUCTW.DAT or DUCTW.LCK made a FIFO. The door must reach
// its menu in bounded time and must end at once when it is told to stop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/door_run.h"
#include "support/door_session.h"
#include "support/harness.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;
using namespace std::chrono_literals;

// A hung node: it holds the lock and never lets go.
OwnedFd holdLock(const NodeFolder& node) {
    OwnedFd fd(::open(node.pathOf("DUCTW.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    EXPECT_GE(fd.get(), 0);
    EXPECT_EQ(flock(fd.get(), LOCK_EX | LOCK_NB), 0);
    return fd;
}

// Whether the process has a descriptor open on path.
bool holdsOpen(pid_t pid, const std::string& path) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == wanted) return true;
    }
    return false;
}

TEST(StuckFilesE2e, AStuckLockIsGivenUpAfterABoundedWait) {
    NodeFolder node;
    writeSampleConfig(node);
    const OwnedFd held = holdLock(node);
    const steady_clock::time_point started = steady_clock::now();
    DoorSession door(doorLaunch(node, {}));
    door.expectConsoleText("Your Choice ?", 20s);
    const auto waited = steady_clock::now() - started;
    EXPECT_GE(waited, 9s);
    EXPECT_LT(waited, 16s);
    door.process().signal(SIGTERM);
    EXPECT_TRUE(exitedWithZero(door.waitForExit()));
    EXPECT_FALSE(node.read("DUCTW.DAT").has_value());  // nothing written without the lock
}

TEST(StuckFilesE2e, AStopSignalEndsTheLockWaitAtOnce) {
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        NodeFolder node;
        writeSampleConfig(node);
        const OwnedFd held = holdLock(node);
        DoorSession door(doorLaunch(node, {}));
        // In the wait: the door has the lock file open and no menu yet.
        ASSERT_TRUE(door.waitUntil([&] { return holdsOpen(door.process().pid(), node.pathOf("DUCTW.LCK")); }))
            << door.dumpScreens();
        EXPECT_FALSE(door.console().find("Your Choice ?").has_value()) << door.dumpScreens();
        door.process().signal(signalNumber);
        const steady_clock::time_point signalled = steady_clock::now();
        const std::optional<int> status = door.waitForExit(5s);
        EXPECT_TRUE(exitedWithZero(status)) << describeStatus(status) << "\n" << doorErrors(node);
        EXPECT_LT(steady_clock::now() - signalled, 2s);
        EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
    }
}

TEST(StuckFilesE2e, AFifoForTheDataFileOrTheLockHoldsNothing) {
    for (const char* name : {"DUCTW.DAT", "DUCTW.LCK"}) {
        SCOPED_TRACE(name);
        NodeFolder node;
        writeSampleConfig(node);
        ASSERT_EQ(mkfifo(node.pathOf(name).c_str(), 0644), 0);
        const steady_clock::time_point started = steady_clock::now();
        DoorSession door(doorLaunch(node, {}));
        door.expectConsoleText("Your Choice ?", 20s);
        EXPECT_LT(steady_clock::now() - started, 5s);
        door.typeAtConsole("4");
        const std::optional<int> status = door.waitForExit();
        EXPECT_TRUE(exitedWithZero(status)) << describeStatus(status) << "\n" << doorErrors(node);
        struct stat info {};
        ASSERT_EQ(::lstat(node.pathOf(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));  // refused, not replaced
    }
}

}  // namespace
}  // namespace dw::e2e
