// Why e2e: hang-ups, Alt-H and signals come from outside a real process, and its exit code is read.
// Calls that end from outside in the middle of a load: the caller hangs up,
// the sysop presses Alt-H, the BBS or the system sends a signal. Each time
// the play so far is saved and the door exits with 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

enum class Ending {
    CallerHangsUp,  // the socket is closed at the row prompt
    SysopAltH,      // Alt-H at the console while the quit question waits
    Terminate,      // SIGTERM at the row prompt
    HangUpSignal,   // SIGHUP at the row prompt
};

struct EndCase {
    const char* name;
    Ending ending;
    milliseconds exitWithin;
};

class EndMidLoadE2e : public testing::TestWithParam<EndCase> {};

TEST_P(EndMidLoadE2e, SavesThePlayAndExitsWithZero) {
    const EndCase& end = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR.SYS", test::doorSys("Grace Hopper", "45", "GR", "COM7:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"DOOR.SYS"});
    launch.inherited.push_back({7, doorEnd.get()});
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    CallerVisit visit(door);

    visit.reachMenu();
    visit.startLoad();
    visit.place(GridCell{0, 0});
    visit.place(GridCell{9, 9});
    const std::size_t mark = door.callerMark();

    switch (end.ending) {
        case Ending::CallerHangsUp: door.hangUpCaller(); break;
        case Ending::SysopAltH:
            visit.askToQuit();
            door.typeAtConsole("\x1bh");
            break;
        case Ending::Terminate: door.process().signal(SIGTERM); break;
        case Ending::HangUpSignal: door.process().signal(SIGHUP); break;
    }
    const steady_clock::time_point ended = steady_clock::now();
    const std::optional<int> status = door.waitForExit(end.exitWithin);
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << " "
                                        << end.exitWithin.count() << " ms after the end of the call\n"
                                        << doorErrors(node) << door.dumpScreens();
    EXPECT_LT(steady_clock::now() - ended, end.exitWithin);
    // Ended from outside: no goodbye for the caller.
    EXPECT_EQ(door.callerBytes().find(kGoodbyeText, mark), std::string::npos);

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, "Grace Hopper", saved));
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, EndMidLoadE2e,
                         testing::Values(EndCase{"CallerHangsUp", Ending::CallerHangsUp, milliseconds(2000)},
                                         EndCase{"SysopAltH", Ending::SysopAltH, milliseconds(5000)},
                                         EndCase{"Sigterm", Ending::Terminate, milliseconds(5000)},
                                         EndCase{"Sighup", Ending::HangUpSignal, milliseconds(5000)}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
