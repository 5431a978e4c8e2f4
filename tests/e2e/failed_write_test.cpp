// Why e2e: EPIPE on a write no poll announced happens only on a real socket or pty.
// A caller whose end stops reading at "Play Another One? " and then sends
// one more key: the door's repeat of the question fails (EPIPE), which no
// poll shows. The door must take that as the carrier lost at once: the
// play saved and the door gone within two seconds, with the caller on
// standard input and output or on a socket the BBS handed down.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

constexpr const char* kCaller = "Ada Lovelace";

struct Wiring {
    const char* name;
    bool standardIo;  // else the socket under descriptor 5, DOOR32.SYS comm type 2
};

class FailedWriteE2e : public testing::TestWithParam<Wiring> {};

TEST_P(FailedWriteE2e, IsACarrierLossAtOnce) {
    NodeFolder node;
    writeSampleConfig(node);
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch;
    if (GetParam().standardIo) {
        node.write("door32.sys", door32Sys(0, 0, kCaller));
        launch = doorLaunch(node, {"--caller=stdio", "door32.sys"});
        launch.console = false;
        launch.standardIo = doorEnd.get();
    } else {
        node.write("door32.sys", door32Sys(2, 5, kCaller));
        launch = doorLaunch(node, {"door32.sys"});
        launch.inherited.push_back({5, doorEnd.get()});
    }
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    CallerVisit visit(door);
    visit.reachMenu();
    visit.startLoad();
    visit.finishLoad();

    door.stopCallerReading();
    door.typeAsCaller("x");  // no answer to the question: it is asked again
    const steady_clock::time_point sent = steady_clock::now();
    const std::optional<int> status = door.waitForExit(milliseconds(2000));
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << " 2 s after the key\n"
                                        << doorErrors(node);
    EXPECT_LT(steady_clock::now() - sent, milliseconds(2000));
    EXPECT_EQ(unstampedLines(doorErrors(node)),
              std::vector<std::string>{logEntry(node, kCaller, "carrier lost: the caller hung up")});

    // A finished load, saved as a call cut short: today played, no points
    // for the week.
    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, kCaller, saved));
    EXPECT_EQ(saved.weekScore, 0);
}

INSTANTIATE_TEST_SUITE_P(Wirings, FailedWriteE2e,
                         testing::Values(Wiring{"StandardIo", true}, Wiring{"InheritedSocket", false}),
                         [](const testing::TestParamInfo<Wiring>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
