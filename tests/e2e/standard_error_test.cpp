// Why e2e: standard error shared with the caller's link is a real descriptor.
// A BBS that gives a stdio door one socket or one terminal for standard
// input, output and error: the sysop's log must never reach the caller
// through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/pty_bbs.h"
#include "support/sysop_log_lines.h"

namespace dw::e2e {
namespace {

enum class Moment {
    MidLoad,  // the caller stops sending at the row prompt: a lost carrier, logged
    AtStart,  // the drop file is missing: the refusal, logged
};

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    Moment moment;
};

class StandardErrorE2e : public testing::TestWithParam<ErrorCase> {};

TEST_P(StandardErrorE2e, NoLogLineReachesTheCaller) {
    const ErrorCase& errorCase = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR.SYS", test::doorSys("Alan Turing", "45", "GR", "COM1:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, errorCase.arguments);
    launch.console = false;
    launch.standardIo = doorEnd.get();
    launch.errorFd = doorEnd.get();
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();

    if (errorCase.moment == Moment::MidLoad) {
        CallerVisit visit(door);
        visit.reachMenu();
        visit.startLoad();
        visit.place(GridCell{0, 0});
        // Half closed: the door sees the caller gone, and the caller still
        // reads whatever the door sends after that.
        door.stopCallerKeys();
    }
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status);
    const std::string& bytes = door.callerBytes();
    EXPECT_FALSE(holdsStamp(bytes)) << door.dumpScreens();
    const std::vector<std::string> logTexts = {"carrier lost", "ERROR:", folderAsLogged(node)};
    for (const std::string& text : logTexts) {
        EXPECT_EQ(bytes.find(text), std::string::npos) << text;
    }
    if (errorCase.moment == Moment::AtStart) {
        EXPECT_EQ(bytes, "");
    }
    const bool saved = node.read("DUCTW.DAT").has_value();
    EXPECT_EQ(saved, errorCase.moment == Moment::MidLoad);
}

INSTANTIATE_TEST_SUITE_P(Moments, StandardErrorE2e,
                         testing::Values(ErrorCase{"CallerGoneMidLoad", {"DOOR.SYS"}, Moment::MidLoad},
                                         ErrorCase{"RefusedAtStart", {"--caller=stdio", "MISSING.SYS"},
                                                   Moment::AtStart}),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(StandardErrorE2e, RefusalOnTheBbsTerminalReachesNoCaller) {
    NodeFolder node;
    writeSampleConfig(node);
    PtyBbs bbs(doorLaunch(node, {"--caller=stdio", "door32.sys"}), ErrorOutput::Terminal);
    const std::optional<int> status = bbs.waitForEnd();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status);
    EXPECT_EQ(bbs.door().callerBytes(), "");
}

}  // namespace
}  // namespace dw::e2e
