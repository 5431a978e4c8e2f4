#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "support/supervised_call.h"

namespace dw::test {
namespace {

const std::string kTimeLimitBytes = "\a\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n";

// Time that runs out in the middle of printing lets the printing finish;
// the next wait ends the call. While the play is then saved, prints and
// pauses go on untouched, and the key wait after the save ends the program.
TEST(Supervisor, TimeUsedUpInAPrintEndsTheCallAtTheNextWait) {
    SupervisedCall<> call(remoteCaller("1"));
    call.supervisor.enableLeaveEvent(true);
    call.machine.sleep(62'000);

    call.kit.kitPrint("one");
    call.kit.kitPrintLine("two");
    EXPECT_TRUE(call.kit.timeUp());
    EXPECT_EQ(call.supervisor.callState().phase, CallPhase::Running);
    EXPECT_THROW(call.kit.waitKey(), LeaveCall);
    EXPECT_EQ(call.machine.callerReceived(), "onetwo\r\n" + kTimeLimitBytes);
    EXPECT_EQ(call.supervisor.callState().phase, CallPhase::Leaving);
    EXPECT_EQ(call.supervisor.callState().reason, EndReason::TimeLimit);
    EXPECT_EQ(screenRow(call.kit.localVideo(), 25, 1, 80), std::string(28, ' ') + "  Returning to BBS..." + std::string(31, ' '));

    const std::int64_t saveBegan = call.machine.elapsedMillis();
    call.kit.kitPrint("saved");
    call.kit.pauseSeconds(5);
    EXPECT_EQ(call.machine.elapsedMillis(), saveBegan);
    EXPECT_THROW(call.kit.waitKey(), DoorExit);
    EXPECT_EQ(call.supervisor.callState().phase, CallPhase::Exiting);
    EXPECT_EQ(call.supervisor.callState().reason, EndReason::TimeLimit);
    EXPECT_EQ(call.machine.callerReceived(), "onetwo\r\n" + kTimeLimitBytes);  // hung up: nothing more
}

// A pause is a wait: time used up before it ends the call there.
TEST(Supervisor, APauseEndsTheCallWhenTimeIsUp) {
    SupervisedCall<> call(remoteCaller("1"));
    call.machine.sleep(62'000);
    call.kit.kitPrint("one");
    EXPECT_THROW(call.kit.pauseSeconds(2), DoorExit);
    EXPECT_EQ(call.machine.callerReceived(), "one" + kTimeLimitBytes);
    EXPECT_EQ(call.supervisor.callState().reason, EndReason::TimeLimit);
}

}  // namespace
}  // namespace dw::test
