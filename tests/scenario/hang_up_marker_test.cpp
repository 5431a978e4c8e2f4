// The door's hang-up under a BBS that hangs up on the door's word
// (Synchronet: hangup.now in the node folder of $SBBSNODE): the marker after
// each hang-up of the door's own and after no other end, and the line left
// to the BBS wherever the marker is there.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/sysop_keys.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

constexpr const char* kMarker = "/sbbs/node1/hangup.now";

struct EndCase {
    const char* name;
    std::string minutes;
    void (*script)(SimulatedPlatform& machine);
    bool doorHangsUp;
};

// Every call starts a load and asks to quit; the script says what follows.
const EndCase kEnds[] = {
    {"Inactivity", "60", [](SimulatedPlatform&) {}, true},
    {"TimeLimit", "1", [](SimulatedPlatform&) {}, true},
    {"SysopHangUp", "60", [](SimulatedPlatform& m) { m.localKeyWhenIdle(kAltHKey); }, true},
    {"CarrierLost", "60", [](SimulatedPlatform& m) { m.carrierDropWhenIdle(); }, false},
    {"Sighup", "60", [](SimulatedPlatform& m) { m.stopRequestWhenIdle(StopRequest::HangUp); }, false},
    {"NormalQuit", "60",
     [](SimulatedPlatform& m) {
         for (const char* key : {"n", "x", "y", "n", "n"}) m.callerWhenIdle(key);
     },
     false},
};

int runCall(Node& node, const EndCase& end) {
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", end.minutes, "GR");
    for (const char* key : {"3", "q"}) node.machine.callerWhenIdle(key);
    end.script(node.machine);
    Door door(node.machine, "/bbs/DOOR.SYS");
    return door.run();
}

TEST(HangUpMarker, LeftOnlyWhenTheDoorHangsUpAndThenTheLineIsTheBbss) {
    for (const EndCase& end : kEnds) {
        SCOPED_TRACE(end.name);
        Node node;
        node.machine.environment["SBBSNODE"] = "/sbbs/node1/";
        EXPECT_EQ(runCall(node, end), 0);
        const auto marker = node.machine.files.find(kMarker);
        ASSERT_EQ(marker != node.machine.files.end(), end.doorHangsUp);
        if (end.doorHangsUp) {
            EXPECT_EQ(marker->second, "");
        }
        EXPECT_EQ(node.machine.lineDrops(), 0);
        EXPECT_EQ(node.table().row(3).dayFlags, "00002000");
    }
}

// Without the variable, or where the marker cannot be written, the door
// drops the line itself as it always has.
TEST(HangUpMarker, WithoutOneTheDoorDropsTheLine) {
    for (const EndCase& end : kEnds) {
        SCOPED_TRACE(end.name);
        Node node;
        EXPECT_EQ(runCall(node, end), 0);
        EXPECT_EQ(node.machine.lineDrops(), end.doorHangsUp ? 1 : 0);
        EXPECT_TRUE(std::none_of(node.machine.files.begin(), node.machine.files.end(),
                                 [](const auto& file) { return file.first.ends_with("hangup.now"); }));
    }
    Node node;
    node.machine.environment["SBBSNODE"] = "/sbbs/node1";
    node.machine.failWrites = true;
    EXPECT_EQ(runCall(node, kEnds[0]), 0);
    EXPECT_EQ(node.machine.files.count(kMarker), 0u);
    EXPECT_EQ(node.machine.lineDrops(), 1);
    EXPECT_NE(std::find(node.machine.logLines.begin(), node.machine.logLines.end(),
                        "2026-12-17 10:02:02 /node John Smith: WARNING: /sbbs/node1/hangup.now cannot be written: "
                        "the door drops the line itself"),
              node.machine.logLines.end())
        << testing::PrintToString(node.machine.logLines);
}

}  // namespace
}  // namespace dw::test
