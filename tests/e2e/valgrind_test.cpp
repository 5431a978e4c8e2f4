// Why e2e: memcheck runs only the real program.
// The door under valgrind's memcheck through a short visit in local mode:
// the menu, "4" to leave, the goodbye. Only for a build without sanitizers,
// which cannot run under valgrind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

constexpr int kErrorExit = 99;

TEST(ValgrindE2e, ShortLocalVisitHasNoMemoryErrors) {
    if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer build cannot run under valgrind";
    const std::optional<std::string> valgrind = findProgram("valgrind");
    if (!valgrind) GTEST_SKIP() << "valgrind is not installed";
    NodeFolder node;
    writeSampleConfig(node);
    Launch launch = doorLaunch(node, {});
    const std::string log = node.besidePath("memcheck.log");
    launch.command.insert(launch.command.begin(),
                          {*valgrind, "--quiet", "--error-exitcode=" + std::to_string(kErrorExit),
                           "--leak-check=full", "--errors-for-leak-kinds=definite,indirect", "--log-file=" + log});
    DoorSession door(launch);

    door.expectConsoleText("Your Choice ?");
    door.typeAtConsole("4");
    door.expectConsoleText(kGoodbyeText);
    door.typeAtConsole(" ");  // only cuts the goodbye's pauses short
    const std::optional<int> status = door.waitForExit();
    std::ifstream report(log);
    const std::string errors((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

}  // namespace
}  // namespace dw::e2e
