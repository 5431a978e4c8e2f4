// A door the BBS connects to its caller through standard input and output,
// as Linux BBS software runs native doors: no terminal anywhere, and a
// lower-case door.sys with LF line ends that still says COM1:.
#include <gtest/gtest.h>

#include <string>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST(StandardIoE2e, CallerOnStandardInputAndOutputPlaysAVisit) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("door.sys", withoutCarriageReturns(test::doorSys("Alan Turing", "45", "GR", "COM1:")));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"door.sys"});
    launch.console = false;
    launch.standardIo = doorEnd.get();
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    CallerVisit visit(door);

    visit.reachMenu();
    visit.startLoad();
    visit.layCrossAtOutlet();
    visit.finishLoad();
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();
    visit.stopPlaying();
    visit.leaveScores('n');
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(door.caller().rowText(11), "Returning you to Ductwright Test BBS");

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, "Alan Turing", saved));
    EXPECT_EQ(saved.weekScore, 25);
}

}  // namespace
}  // namespace dw::e2e
