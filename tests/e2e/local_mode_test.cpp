// Why e2e: the shell the sysop opens is a real child of the door on its real console.
// The sysop at the console alone, no drop file and no link: Alt-J and the
// shell. The whole visit at the console is in visit_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/marker_shell.h"

namespace dw::e2e {
namespace {

struct ShellCase {
    const char* name;
    std::vector<std::string> arguments;
    bool shellRuns;
};

class LocalShellE2e : public testing::TestWithParam<ShellCase> {};

// Alt-J, typed as a terminal sends it (ESC and the key), at the quit question.
TEST_P(LocalShellE2e, AltJStartsTheShellOnlyWithSysopShell) {
    const ShellCase& shellCase = GetParam();
    NodeFolder node;
    writeSampleConfig(node);
    const MarkerShell shell(node);
    Launch launch = doorLaunch(node, shellCase.arguments);
    launch.environment.push_back({"SHELL", shell.path()});
    DoorSession door(launch);

    door.expectConsoleText("Your Choice ?");
    door.typeAtConsole("3");
    door.expectConsoleText(kRowPrompt);
    door.typeAtConsole("q");
    door.expectConsoleText("WANNA QUIT? (Y/N)");
    door.typeAtConsole("\x1bj");
    // Centred on row 25, up to the minutes left.
    const std::string refusal = "       The shell is off: start the door with --sysop-shell to allow it.";
    if (shellCase.shellRuns) {
        EXPECT_TRUE(door.waitUntil([&] { return shell.ran(); })) << door.dumpScreens();
    } else {
        EXPECT_TRUE(door.waitUntil([&] { return door.console().text(25, 1, 71) == refusal; })) << door.dumpScreens();
        EXPECT_FALSE(shell.ran());
    }

    // Back in the door either way: on with the load, then the visit ends.
    door.typeAtConsole("nxy");
    door.expectConsoleText("Play Another One? ");
    door.typeAtConsole("ny");
    door.expectConsoleText("Press Any Key");
    door.typeAtConsole("  ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(shell.ran(), shellCase.shellRuns);
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

INSTANTIATE_TEST_SUITE_P(Options, LocalShellE2e,
                         testing::Values(ShellCase{"NoOption", {}, false},
                                         ShellCase{"SysopShell", {"--sysop-shell"}, true}),
                         [](const testing::TestParamInfo<ShellCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
