// Why e2e: these hand-overs are made of the built program's signals, terminals, environment and sockets.
// Each BBS's own way of handing its caller to a native door, as measured on
// the real ones.
//   Synchronet, Socket I/O: a socket pair that lives for the whole call, one
//     end inherited (DOOR32.SYS comm type 2), standard input and output on
//     /dev/null, $SBBSNODE the node folder, and a door that may be started
//     again in the same call; the BBS hangs up only on hangup.now.
//   Synchronet, Standard I/O: a pseudo-terminal left in line mode.
//   WWIV, "DOOR32 (Socket)": the caller's socket inherited, comm type 0,
//     standard input on /dev/null, nothing relayed.
//   ENiGMA, socket doors: the door connects to the BBS, on a terminal whose
//     far end the BBS may close at any time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/loopback_listener.h"
#include "support/saved_players.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

constexpr const char* kCaller = "Ada Lovelace";
constexpr const char* kHangUpText = "\r\n**** User inactivity timeout, Hanging Up...\r\n";
constexpr const char* kIdleLog = "inactivity: the caller was hung up after 120 seconds";
// Two minutes of the door's clocks in six seconds.
constexpr int kClockSpeed = 20;
constexpr int kPassthru = 35;

OwnedFd devNull() { return OwnedFd(::open("/dev/null", O_RDWR | O_CLOEXEC)); }

// The visit of the caller's side: one load with the cross the fluid runs
// through first (25 points), no scores, goodbye; the door exits with 0.
void playAVisit(DoorSession& door, VisitSide side, const NodeFolder& node) {
    CallerVisit visit(door, side);
    visit.reachMenu();
    visit.startLoad();
    visit.layCrossAtOutlet();
    visit.finishLoad();
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();
    visit.stopPlaying();
    visit.leaveScores('n');
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, kCaller, saved));
}

// One byte each way between the ends of a socket pair: neither is shut down.
testing::AssertionResult carriesBytes(int from, int to) {
    if (::send(from, "x", 1, MSG_NOSIGNAL) != 1) return testing::AssertionFailure() << "the send failed";
    pollfd ready{to, POLLIN, 0};
    char byte = 0;
    if (::poll(&ready, 1, 1000) != 1 || ::recv(to, &byte, 1, MSG_DONTWAIT) != 1 || byte != 'x') {
        return testing::AssertionFailure() << "no byte arrived";
    }
    return testing::AssertionSuccess();
}

// Synchronet's node with its Socket I/O door: the passthru pair is the
// test's for the whole call, and each start of the door inherits one end.
struct SynchronetSocketCall {
    SynchronetSocketCall() {
        writeSampleConfig(node);
        node.write("DOOR32.SYS", door32Sys(2, kPassthru, kCaller));
        std::tie(callerEnd, doorEnd) = callerLink();
    }

    // The README's recipe: a caller's terminal of any kind.
    Launch launch() {
        Launch launch = doorLaunch(node, {"--terminal=auto", "DOOR32.SYS"});
        launch.console = false;
        launch.standardIo = nowhere.get();
        launch.inherited.push_back({kPassthru, doorEnd.get()});
        launch.environment = {{"SBBSNODE", node.path() + "/"}, {"SBBSNNUM", "1"}, {"TERM", "pc3"}};
        return launch;
    }
    // The caller's side of one start; the call keeps its own end.
    int callerCopy() const { return ::fcntl(callerEnd.get(), F_DUPFD_CLOEXEC, 0); }

    NodeFolder node;
    OwnedFd nowhere = devNull();
    OwnedFd callerEnd;  // what Synchronet relays to the caller
    OwnedFd doorEnd;    // what it hands down, and keeps as well
};

TEST(SynchronetSocketIo, TwoStartsInOneCallAndHangupNowOnlyAfterTheIdleHangUp) {
    SynchronetSocketCall call;
    {
        DoorSession door(call.launch(), call.callerCopy());
        playAVisit(door, VisitSide::Caller, call.node);
    }
    EXPECT_FALSE(call.node.read("hangup.now")) << "a normal quit leaves the caller to Synchronet's menu";
    ASSERT_TRUE(carriesBytes(call.callerEnd.get(), call.doorEnd.get()));

    // The caller starts the door again, and then leaves it alone at its
    // question about a missed day.
    Launch again = call.launch();
    ASSERT_TRUE(runClocksFaster(again, kClockSpeed)) << "libfaketime is missing (Debian: faketime)";
    DoorSession door(again, call.callerCopy());
    door.expectCallerText("Want to play a missed day ?", 0);
    door.expectCallerText(kHangUpText, 0);
    const std::optional<int> status = door.waitForExit(milliseconds(2000));
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(call.node);
    EXPECT_EQ(call.node.read("hangup.now"), "");
    // The passthru is Synchronet's: whole both ways, for it to hang up.
    EXPECT_TRUE(carriesBytes(call.callerEnd.get(), call.doorEnd.get()));
    EXPECT_TRUE(carriesBytes(call.doorEnd.get(), call.callerEnd.get()));
    EXPECT_EQ(unstampedLines(doorErrors(call.node)), std::vector<std::string>{logEntry(call.node, kCaller, kIdleLog)});
}

// Standard I/O: the README's --caller=stdio on the pseudo-terminal that
// Synchronet leaves in line mode. The door cannot drop a terminal's line,
// so hangup.now is the hang-up; a quit leaves none.
TEST(SynchronetStandardIo, OnACookedTerminalTheIdleHangUpLeavesHangupNow) {
    struct Case {
        const char* name;
        bool idle;
    };
    for (const Case& c : {Case{"Quit", false}, Case{"Idle", true}}) {
        SCOPED_TRACE(c.name);
        NodeFolder node;
        writeSampleConfig(node);
        node.write("DOOR32.SYS", door32Sys(0, -1, kCaller));
        Launch launch = doorLaunch(node, {"--caller=stdio", "DOOR32.SYS"});
        launch.environment = {{"SBBSNODE", node.path()}, {"SBBSNNUM", "1"}, {"TERM", "pc3"}};
        ASSERT_TRUE(runClocksFaster(launch, kClockSpeed)) << "libfaketime is missing (Debian: faketime)";
        DoorSession door(launch);
        door.expectConsoleText("Your Choice ?");
        if (c.idle) {
            ASSERT_TRUE(door.waitUntil([&] { return door.consoleBytes().find(kHangUpText) != std::string::npos; }))
                << door.dumpScreens();
        } else {
            door.typeAtConsole("1");  // one key, no Enter: the instructions
            door.expectConsoleText("Press Any Key.");
            door.typeAtConsole(" ");
            door.expectConsoleText("Quit Before Playing");
            door.typeAtConsole("4");
        }
        const std::optional<int> status = door.waitForExit();
        ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
        EXPECT_EQ(node.read("hangup.now"), c.idle ? std::optional<std::string>("") : std::nullopt);
    }
}

// WWIV's default exec mode: the caller's live socket under the number on
// line 2, comm type 0, standard input and output the BBS's /dev/null.
TEST(WwivSocketMode, AWholeVisitOnTheSocketLineTwoNames) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, 5, kCaller));
    auto [callerEnd, doorEnd] = callerLink();
    const OwnedFd nowhere = devNull();
    Launch launch = doorLaunch(node, {"door32.sys"});
    launch.console = false;
    launch.standardIo = nowhere.get();
    launch.inherited.push_back({5, doorEnd.get()});
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    playAVisit(door, VisitSide::Caller, node);
    EXPECT_TRUE(door.waitUntil([&] { return !door.callerOnLine(); }, milliseconds(2000)))
        << "the door left the caller's socket open";
    EXPECT_EQ(doorErrors(node), "");
}

// ENiGMA's socket door with the README's line (standard output to
// /dev/null, standard input left on the BBS's terminal) and with the line
// it used to give (both to /dev/null). The BBS closes the terminal's far end
// as the door connects (the kernel's SIGHUP follows); the caller is on the
// connection and plays on.
struct EnigmaWiring {
    const char* name;
    std::vector<int> toNowhere;  // the door's descriptors that the script points at /dev/null
};

class EnigmaSocketDoor : public testing::TestWithParam<EnigmaWiring> {};

TEST_P(EnigmaSocketDoor, TheTerminalHungUpAtStartThenAWholeVisitOnTheConnection) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR32.SYS", door32Sys(0, 0, kCaller));
    LoopbackListener listener;
    const OwnedFd nowhere = devNull();
    Launch launch = doorLaunch(node, {"--connect=127.0.0.1:" + std::to_string(listener.port()), "DOOR32.SYS"});
    for (const int number : GetParam().toNowhere) launch.inherited.push_back({number, nowhere.get()});
    DoorSession door(launch);
    OwnedFd connection = listener.accept(kStepTimeout);
    ASSERT_GE(connection.get(), 0) << "the door did not connect: it " << describeStatus(door.process().poll()) << "\n"
                                   << doorErrors(node);
    door.process().closeConsole();
    door.takeCaller(connection.release());
    playAVisit(door, VisitSide::Caller, node);
    EXPECT_EQ(doorErrors(node), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, EnigmaSocketDoor,
                         testing::Values(EnigmaWiring{"ReadmeLine", {STDOUT_FILENO}},
                                         EnigmaWiring{"EveryDescriptorElsewhere", {STDIN_FILENO, STDOUT_FILENO}}),
                         [](const testing::TestParamInfo<EnigmaWiring>& info) { return info.param.name; });

// Local mode with nothing attached: one line that names the fix, and the
// door gone within a second, with nothing held.
TEST(NothingAttached, OneLineNamesTheFixAndTheDoorEndsWithinASecond) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, 5, kCaller));
    const OwnedFd nowhere = devNull();
    Launch launch = doorLaunch(node, {"door32.sys"});
    launch.console = false;
    launch.standardIo = nowhere.get();
    const steady_clock::time_point start = steady_clock::now();
    DoorSession door(launch);
    const std::optional<int> status = door.waitForExit(milliseconds(1000));
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
    const std::string line =
        "ERROR: local mode, but neither standard input nor output is a terminal: nobody can play. Start the door "
        "with --caller=stdio where the BBS connects its caller to them.";
    EXPECT_EQ(unstampedLines(doorErrors(node)), std::vector<std::string>{logEntry(node, kCaller, line)});
    EXPECT_FALSE(node.read("DUCTW.DAT"));
}

}  // namespace
}  // namespace dw::e2e
