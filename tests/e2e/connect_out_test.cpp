// Why e2e: the door itself dials a loopback port, which only the real program and kernel sockets do.
// The door connects to a BBS that listens for it, as ENiGMA's socket doors
// do: the test listens on a loopback port, as the BBS would pass it
// ({srvPort}), and is the BBS's side of the connection. A whole visit over
// it, a hang-up from either side, and the errors of an address that does
// not work.
#include <fcntl.h>
#include <gtest/gtest.h>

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

using std::chrono::milliseconds;

constexpr const char* kCaller = "Ada Lovelace";

// A call as ENiGMA sets one up: its DOOR32.SYS (comm type 2 with handle -1
// before its change of 2026-09, comm type 0 after), the listening port on
// the door's command line, and the connection the door makes taken as
// the caller's.
// With console false the door has /dev/null for standard input and output,
// as the README's script for ENiGMA gives it.
struct ListenedCall {
    explicit ListenedCall(int commType, bool console = true) {
        writeSampleConfig(node);
        node.write("DOOR32.SYS", door32Sys(commType, commType == 2 ? -1 : 0, kCaller));
        Launch launch = doorLaunch(node, {"--connect=127.0.0.1:" + std::to_string(listener.port()), "DOOR32.SYS"});
        OwnedFd nowhere(::open("/dev/null", O_RDWR | O_CLOEXEC));
        if (!console) {
            launch.console = false;
            launch.standardIo = nowhere.get();
        }
        door.emplace(launch);
        OwnedFd connection = listener.accept(kStepTimeout);
        if (connection.get() < 0) throw std::runtime_error("the door did not connect\n" + doorErrors(node));
        door->takeCaller(connection.release());
        visit.emplace(*door);
    }

    NodeFolder node;
    LoopbackListener listener;
    std::optional<DoorSession> door;
    std::optional<CallerVisit> visit;
};

// The door exits with 0 within timeout, and the caller's play is saved.
void expectSavedAndGone(ListenedCall& call, milliseconds timeout) {
    const std::optional<int> status = call.door->waitForExit(timeout);
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(call.node);
    SavedPlayer saved;
    EXPECT_TRUE(playedToday(call.node, kCaller, saved));
}

class ConnectOut : public ::testing::TestWithParam<int> {};

TEST_P(ConnectOut, AWholeVisitOverTheConnection) {
    ListenedCall call(GetParam());
    DoorSession& door = *call.door;
    call.visit->playFirstPiece();
    call.visit->place(GridCell{1, 1});
    call.visit->finishLoad();
    ASSERT_TRUE(consoleShowsCallerScreen(door));
    call.visit->stopPlaying();
    call.visit->leaveScores('n');
    door.expectCallerText(kGoodbyeText, 0);

    expectSavedAndGone(call, kStepTimeout);
    // The door closed its end: the BBS reads the end of the connection.
    EXPECT_TRUE(door.waitUntil([&] { return !door.callerOnLine(); }, milliseconds(2000)));
}

TEST_P(ConnectOut, TheBbsHangsUp) {
    ListenedCall call(GetParam());
    call.visit->playFirstPiece();
    call.door->hangUpCaller();

    expectSavedAndGone(call, milliseconds(2000));
    const std::vector<std::string> log = unstampedLines(doorErrors(call.node));
    EXPECT_NE(std::find(log.begin(), log.end(), logEntry(call.node, kCaller, "carrier lost: the caller hung up")),
              log.end())
        << doorErrors(call.node);
}

// The sysop's Alt-H at "Play Another One? ": the BBS reads the end of the
// connection, and the door exits.
TEST_P(ConnectOut, TheDoorHangsUp) {
    ListenedCall call(GetParam());
    DoorSession& door = *call.door;
    call.visit->playFirstPiece();
    call.visit->finishLoad();
    door.typeAtConsole("\x1b" "h");

    EXPECT_TRUE(door.waitUntil([&] { return !door.callerOnLine(); }, milliseconds(5000))) << door.dumpScreens();
    expectSavedAndGone(call, kStepTimeout);
}

// Standard input and output sent away: no console to paint or read.
TEST(ConnectOutWithoutConsole, AVisitAndTheBbsHangsUp) {
    ListenedCall call(0, false);
    call.visit->playFirstPiece();
    call.visit->finishLoad();
    call.door->hangUpCaller();
    expectSavedAndGone(call, milliseconds(2000));
}

INSTANTIATE_TEST_SUITE_P(, ConnectOut, ::testing::Values(2, 0), [](const auto& info) {
    return info.param == 2 ? std::string("Telnet") : std::string("Raw");
});

// A port nobody listens on any more.
int closedPort() {
    LoopbackListener gone;
    return gone.port();
}

struct AddressCase {
    const char* name;
    std::optional<std::string> address;  // none: a loopback port nobody listens on
    std::string reason;                  // what the error line says after its colon
};

class ConnectOutError : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ConnectOutError, OneErrorLineAndExitWithZero) {
    const AddressCase& c = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR32.SYS", door32Sys(2, -1, kCaller));
    const std::string address = c.address.value_or("127.0.0.1:" + std::to_string(closedPort()));
    DoorSession door(doorLaunch(node, {"--connect=" + address, "DOOR32.SYS"}));

    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    const std::string line = "ERROR: the caller's connection cannot be opened: " +
                             (c.address ? c.reason : address + ": Connection refused") + ".";
    // The line wraps at the console's 80 columns.
    EXPECT_EQ(door.console().rowText(2) + door.console().rowText(3), line);
    EXPECT_EQ(unstampedLines(doorErrors(node)), std::vector<std::string>{logEntry(node, kCaller, line)});
}

INSTANTIATE_TEST_SUITE_P(
    , ConnectOutError,
    ::testing::Values(AddressCase{"Refused", std::nullopt, ""}, AddressCase{"Empty", "", "'' is no HOST:PORT"},
                      AddressCase{"NoPort", "127.0.0.1", "'127.0.0.1' is no HOST:PORT"},
                      AddressCase{"PortTooLarge", "127.0.0.1:65536", "'127.0.0.1:65536' is no HOST:PORT"},
                      AddressCase{"PortNotANumber", "127.0.0.1:telnet", "'127.0.0.1:telnet' is no HOST:PORT"},
                      AddressCase{"NoHost", ":2323", "':2323' is no HOST:PORT"},
                      AddressCase{"AName", "bbs.example.invalid:23",
                                  "bbs.example.invalid:23: bbs.example.invalid is no numeric address or localhost"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::e2e
