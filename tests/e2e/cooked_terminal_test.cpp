// Why e2e: the line mode to be set raw and put back is a real pty's termios.
// The door with --caller=stdio (or a DOOR.SYS that says COM1:) on a
// pseudo-terminal left in its default line mode (canonical, echo, signals
// from the keyboard), as a BBS that runs doors on node-pty, or one started
// under `script`, gives it: the door sets it raw itself, and puts the mode
// back exactly however it ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

constexpr milliseconds kKeyAnswer{5000};

enum class Ending { Quit, Sigterm, Sighup };

struct EndingCase {
    const char* name;
    Ending ending;
    bool doorSys;  // DOOR.SYS with COM1:, which means standard I/O too, instead of --caller=stdio
};

// What the door needs of the caller's terminal while it runs.
std::string rawProblems(const termios& mode) {
    std::string problems;
    if ((mode.c_lflag & ICANON) != 0) problems += "canonical; ";
    if ((mode.c_lflag & ECHO) != 0) problems += "echo; ";
    if ((mode.c_lflag & ISIG) != 0) problems += "keyboard signals; ";
    if ((mode.c_oflag & OPOST) != 0) problems += "output processing; ";
    if ((mode.c_iflag & (ISTRIP | ICRNL | IXON)) != 0) problems += "input processing; ";
    if ((mode.c_cflag & CSIZE) != CS8) problems += "not 8 bits; ";
    return problems;
}

class CookedTerminalE2e : public testing::TestWithParam<EndingCase> {};

TEST_P(CookedTerminalE2e, KeysComeOneByOneUnechoedAndTheModeComesBack) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, 0, "Ada Lovelace"));
    node.write("door.sys", test::doorSys("Ada Lovelace", "45", "GR", "COM1:"));
    const std::vector<std::string> arguments = GetParam().doorSys ? std::vector<std::string>{"door.sys"}
                                                                  : std::vector<std::string>{"--caller=stdio", "door32.sys"};
    DoorSession door(doorLaunch(node, arguments));
    const termios cooked = door.process().consoleModeAtStart();
    ASSERT_EQ(cooked.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));

    door.expectConsoleText("Your Choice ?");
    const std::optional<termios> held = door.process().consoleMode();
    ASSERT_TRUE(held);
    EXPECT_EQ(rawProblems(*held), "");

    // Ctrl-C is a key like any other (the menu ignores it, as it does ~),
    // and "1" acts without Enter; nothing the caller typed comes back.
    const std::size_t mark = door.consoleBytes().size();
    door.typeAtConsole("\x03~1");
    door.expectConsoleText("Press Any Key.", kKeyAnswer);
    ASSERT_FALSE(door.process().poll()) << "Ctrl-C stopped the door";
    const std::string answer = door.consoleBytes().substr(mark);
    EXPECT_EQ(answer.find("^C"), std::string::npos);
    EXPECT_EQ(answer.find('~'), std::string::npos);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.front(), '\x1b');  // the door's answer, not an echo before it

    switch (GetParam().ending) {
        case Ending::Quit:
            door.typeAtConsole(" ");  // to the second page, above the menu
            door.expectConsoleText("Quit Before Playing", kKeyAnswer);
            door.typeAtConsole("4");
            break;
        case Ending::Sigterm: door.process().signal(SIGTERM); break;
        case Ending::Sighup: door.process().signal(SIGHUP); break;
    }
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    if (GetParam().ending == Ending::Quit) {
        EXPECT_TRUE(door.console().find("Ned Vantrel thanks you").has_value()) << door.dumpScreens();
    }
    const std::optional<termios> after = door.process().consoleMode();
    ASSERT_TRUE(after);
    EXPECT_EQ(modeDifferences(cooked, *after), "");
}

// A caller who logs in on a terminal (the login mode behind ssh): the same
// raw mode, with the password typed unseen and a SIGHUP that puts the mode back.
TEST(CookedTerminalLoginE2e, ThePasswordIsNotEchoedAndTheModeComesBack) {
    NodeFolder node;
    writeSampleConfig(node);
    DoorSession door(doorLaunch(node, {"--login=raw"}));
    const termios cooked = door.process().consoleModeAtStart();
    door.expectConsoleText("Your name (1 to 25 characters): ");
    door.typeAtConsole("Ada\r");
    door.expectConsoleText("Choose a password (4 or more characters): ", kKeyAnswer);
    const std::optional<termios> held = door.process().consoleMode();
    ASSERT_TRUE(held);
    EXPECT_EQ(rawProblems(*held), "");
    const std::size_t mark = door.consoleBytes().size();
    door.typeAtConsole("secret\r");
    door.expectConsoleText("The same once more: ", kKeyAnswer);
    EXPECT_EQ(door.consoleBytes().find("secret", mark), std::string::npos);

    door.process().signal(SIGHUP);
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    const std::optional<termios> after = door.process().consoleMode();
    ASSERT_TRUE(after);
    EXPECT_EQ(modeDifferences(cooked, *after), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, CookedTerminalE2e,
                         testing::Values(EndingCase{"Quit", Ending::Quit, false},
                                         EndingCase{"Sigterm", Ending::Sigterm, false},
                                         EndingCase{"Sighup", Ending::Sighup, false},
                                         EndingCase{"QuitOnDoorSysCom1", Ending::Quit, true},
                                         EndingCase{"SighupOnDoorSysCom1", Ending::Sighup, true}),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
