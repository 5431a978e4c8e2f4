#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "door/door_exit.h"
#include "support/supervised_call.h"

namespace dw::test {
namespace {

// A machine whose shell can do something while it runs, and can be missing.
class ShellMachine : public SimulatedPlatform {
public:
    bool runShell() override {
        SimulatedPlatform::runShell();
        if (duringShell) duringShell();
        return shellAvailable;
    }

    std::function<void()> duringShell;
    bool shellAvailable = true;
};

const std::string kShelled = "\r\n\r\nThe Sysop has shelled to DOS...\r\n";
const std::string kBack = "\r\n\r\nThe Sysop has Returned from DOS, Thanks for Waiting!\r\n\r\n";
// The screen from before the shell drawn again: here a blank one.
const std::string kBlankRepaint = "\x1b[0m\x1b[2J\x1b[1;1H";

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

class DosShellRun : public ::testing::TestWithParam<bool> {};

// The caller is told before and after; the sysop sees the hint while the
// shell runs; the status area the shell wrote over is drawn again.
TEST_P(DosShellRun, MessagesHintAndStatusArea) {
    SupervisedCall<ShellMachine> call;
    call.machine.shellAvailable = GetParam();
    const std::string row24 = screenRow(call.kit.localVideo(), 24);
    const std::string row25 = screenRow(call.kit.localVideo(), 25);
    VideoMemory shown;
    call.machine.duringShell = [&] {
        shown = call.machine.presentedScreen();
        call.kit.writeStatus(std::string(80, '#'), 24, 1, 7);
        call.kit.writeStatus(std::string(80, '#'), 25, 1, 7);
    };

    const VideoMemory before = call.kit.localVideo();
    call.hotKey(kAltJKey);

    EXPECT_EQ(call.machine.shellCount(), 1);
    EXPECT_EQ(call.machine.callerReceived(), kShelled + kBack + kBlankRepaint);
    EXPECT_EQ(screenRow(shown, 1), padded(""));
    EXPECT_EQ(screenRow(shown, 2), padded("Sysop DOS Shell Function:"));
    EXPECT_EQ(screenRow(shown, 4), padded("Type EXIT to return to door"));
    EXPECT_EQ(screenRow(shown, 24), row24);
    EXPECT_EQ(shown.cursorRow, 23);
    EXPECT_EQ(shown.cursorColumn, 1);

    EXPECT_EQ(screenRow(call.kit.localVideo(), 24), row24);
    EXPECT_EQ(screenRow(call.kit.localVideo(), 25), row25);
    // Back from the shell, the screen is the one from before it.
    EXPECT_EQ(call.kit.localVideo().cells, before.cells);
    EXPECT_EQ(call.kit.localVideo().cursorRow, before.cursorRow);
    EXPECT_EQ(call.kit.localVideo().cursorColumn, before.cursorColumn);
}

INSTANTIATE_TEST_SUITE_P(, DosShellRun, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithShell" : "NoLocalTerminal");
                         });

// No hot key acts while the shell runs; the key waits for the door's next poll.
TEST(SysopShell, HotKeysWaitUntilTheShellEnds) {
    SupervisedCall<ShellMachine> call;
    bool inShellMeanwhile = false;
    call.machine.duringShell = [&] {
        inShellMeanwhile = call.supervisor.inShell();
        call.hotKey(kAltHKey);
    };

    call.hotKey(kAltJKey);

    EXPECT_TRUE(inShellMeanwhile);
    EXPECT_FALSE(call.supervisor.inShell());
    EXPECT_EQ(call.machine.callerReceived(), kShelled + kBack + kBlankRepaint);
    EXPECT_THROW(call.kit.pollSysopKeys(), DoorExit);  // Alt-H, once the shell is over
    EXPECT_EQ(call.machine.callerReceived(), kShelled + kBack + kBlankRepaint);
}

// The caller's clock runs on during the shell: five minutes in it leave a
// thirty-minute caller 25.
TEST(SysopShell, ClockKeepsRunning) {
    SupervisedCall<ShellMachine> call;
    call.machine.duringShell = [&] { call.machine.sleep(5 * 60'000); };

    call.hotKey(kAltJKey);

    EXPECT_EQ(screenRow(call.kit.localVideo(), 25, 72, 80), " 25 min. ");
}

// Time that runs out during the shell ends the call when the door comes
// back, and the hot keys are not left blocked.
TEST(SysopShell, TimeUsedUpInTheShellEndsTheCall) {
    SupervisedCall<ShellMachine> call(remoteCaller("2"));
    call.supervisor.enableLeaveEvent(true);
    call.machine.duringShell = [&] { call.machine.sleep(3 * 60'000); };

    EXPECT_THROW(call.hotKey(kAltJKey), LeaveCall);

    EXPECT_FALSE(call.supervisor.inShell());
    EXPECT_EQ(call.machine.callerReceived(),
              kShelled + "\a\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n");
}

// Alt-J in chat: the shell's messages come in the middle of the chat, which
// goes on afterwards.
TEST(SysopShell, ShellFromInsideChat) {
    SupervisedCall<ShellMachine> call;
    call.machine.callerWhenIdle("a");
    call.machine.localKeyWhenIdle(kAltJKey);
    call.machine.callerWhenIdle("b");
    call.machine.localKeyWhenIdle(kEscKey);

    call.hotKey(kAltCKey);

    // After the shell, the chat's screen is drawn again. Chat began with a
    // form feed, so every cell of it is cyan on black and is drawn; the
    // bottom-right cell by a clear to the end of its row.
    const std::map<int, std::string> chatRows{{3, "Sysop Chat Mode Entered..."},
                                              {4, "\xfe ESC to End Chat Mode"},
                                              {6, "Hello John Smith, this is the Sysop."},
                                              {8, "a"}};
    std::string chatRepaint = "\x1b[0m\x1b[2J\x1b[1;1H\x1b[36m";
    for (int row = 1; row <= 22; ++row) {
        if (row > 1) chatRepaint += "\x1b[" + std::to_string(row) + ";1H";
        chatRepaint += padded(chatRows.count(row) ? chatRows.at(row) : "");
    }
    chatRepaint += "\x1b[23;80H\x1b[K\x1b[23;1H" + std::string(79, ' ') + "\x1b[8;2H";
    EXPECT_EQ(call.machine.shellCount(), 1);
    EXPECT_EQ(call.machine.callerReceived(),
              "\x0c\r\n\r\nSysop Chat Mode Entered...\r\n\r\nHello John Smith, this is the Sysop.\r\n\r\n" "a" +
                  kShelled + kBack + chatRepaint + "b" + "\r\n\r\nSysop Chat Mode Ended.\r\n\r\n" + kBlankRepaint);
}

}  // namespace
}  // namespace dw::test
