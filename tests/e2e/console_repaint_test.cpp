// Why e2e: the console is a real pty drawn over from outside, and SIGWINCH reaches only a real process.
// The redraw with the built program: a console that something outside the
// door wrote over (another program on the terminal, a reset, a resize) is
// drawn whole again from the local screen's cells by Ctrl-R from either
// side and by SIGWINCH, and the caller's screen is drawn again too.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/caller_visit.h"
#include "support/socket_call.h"

namespace dw::e2e {
namespace {

// Rows 1 to 24: the caller's window and the banner. Row 25's minutes may
// move on while the test runs.
constexpr int kSteadyRows = 24;

std::vector<ScreenCell> cells(const VtermScreen& screen) {
    std::vector<ScreenCell> all;
    for (int row = 1; row <= kSteadyRows; ++row) {
        for (int column = 1; column <= screen.columns(); ++column) all.push_back(screen.cell(row, column));
    }
    return all;
}

// What another program leaves on the sysop's terminal: colours, text over
// the picture, a cleared part and a reset.
const std::string kGarble =
    "\x1b" "c\x1b[41;33m\x1b[5;5HNOT THE DOOR'S\x1b[10;1H\x1b[J\x1b[1;1Hxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

struct Redraw {
    const char* name;
    std::function<void(DoorSession&)> ask;
};

// The terminal is made larger and back; each change is a SIGWINCH.
void resize(DoorSession& door) {
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 100;
    ASSERT_EQ(ioctl(door.process().console(), TIOCSWINSZ, &size), 0);
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(ioctl(door.process().console(), TIOCSWINSZ, &size), 0);
    door.process().signal(SIGWINCH);
}

class ConsoleRepaint : public ::testing::TestWithParam<Redraw> {};

TEST_P(ConsoleRepaint, TheWholeConsoleComesBackFromTheLocalScreen) {
    SocketCall call;
    DoorSession& door = *call.door;
    CallerVisit visit(door);
    visit.playFirstPiece();
    ASSERT_TRUE(consoleShowsCallerScreen(door)) << "before";
    const std::vector<ScreenCell> before = cells(door.console());
    const std::string shown = door.console().dump(1, kSteadyRows);

    door.garbleConsole(kGarble);
    ASSERT_NE(cells(door.console()), before);
    const std::size_t mark = door.callerMark();
    GetParam().ask(door);

    EXPECT_TRUE(door.waitUntil([&] { return cells(door.console()) == before; }))
        << "before:\n" << shown << "after:\n" << door.dumpScreens();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "after";
    // The caller's screen is drawn again as well: it starts with a clear.
    EXPECT_TRUE(door.waitUntil([&] { return door.callerBytes().find("\x1b[2J", mark) != std::string::npos; }));

    // The prompt that was waiting goes on.
    visit.place(GridCell{1, 1});
    visit.finishLoad();
    visit.stopPlaying();
    visit.leaveScores('n');
    door.typeAtConsole(" ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(call.node);
}

INSTANTIATE_TEST_SUITE_P(, ConsoleRepaint,
                         ::testing::Values(Redraw{"CtrlRAtTheConsole", [](DoorSession& d) { d.typeAtConsole("\x12"); }},
                                           Redraw{"CtrlRFromTheCaller", [](DoorSession& d) { d.typeAsCaller("\x12"); }},
                                           Redraw{"Resize", resize}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::e2e
