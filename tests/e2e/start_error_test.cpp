// Why e2e: the exit code, the console line and the untouched folder are the real program's.
// A drop file the door cannot use: one error line on the console, exit
// code 0, and nothing written in the node folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

struct DropCase {
    const char* name;
    const char* argument;   // the path on the command line
    const char* writeAs;    // the file in the node folder, or nullptr
    int doorSysLines;       // lines of DOOR.SYS written there
    const char* errorLine;  // row 2 of the console
};

class StartErrorE2e : public testing::TestWithParam<DropCase> {};

TEST_P(StartErrorE2e, ShowsOneErrorLineAndExitsWithZero) {
    const DropCase& drop = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    if (drop.writeAs != nullptr) {
        std::vector<std::string> lines(static_cast<std::size_t>(drop.doorSysLines), "");
        lines[0] = "COM5:";
        node.write(drop.writeAs, test::dosLines(lines));
    }
    const std::vector<std::string> before = node.names();
    DoorSession door(doorLaunch(node, {drop.argument}));

    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    std::vector<std::string> shown;
    for (int row = 1; row <= 25; ++row) shown.push_back(door.console().rowText(row));
    std::vector<std::string> expected(25, "");
    expected[1] = drop.errorLine;
    EXPECT_EQ(shown, expected);
    for (int column = 1; column <= static_cast<int>(expected[1].size()); ++column) {
        EXPECT_EQ(door.console().cell(2, column).attribute, 7) << "column " << column;
    }
    EXPECT_EQ(node.names(), before);
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

INSTANTIATE_TEST_SUITE_P(
    DropFiles, StartErrorE2e,
    testing::Values(
        DropCase{"Missing", "gone/door.sys", nullptr, 0,
                 "ERROR: GONE/DOOR.SYS not found or BBS type not recognized."},
        DropCase{"UnknownName", "caller.txt", "caller.txt", 52,
                 "ERROR: CALLER.TXT not found or BBS type not recognized."},
        DropCase{"TooShort", "Door.Sys", "Door.Sys", 12, "ERROR: DOOR.SYS not found or BBS type not recognized."}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
