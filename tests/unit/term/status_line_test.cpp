#include <gtest/gtest.h>

#include "support/open_kit.h"

namespace dw::test {
namespace {

struct RecordingSupervision : CallSupervision {
    int timeUps = 0;
    void lookAtCall(int) override {}
    void startKeyWait() override {}
    void inactivityCheck() override {}
    void timeUsedUp(ClockLook) override { ++timeUps; }
};

// Moves the machine's clock on by a number of ticks (at most a day).
void passTicks(SimulatedPlatform& machine, std::int64_t ticks) {
    machine.sleep(static_cast<int>(ticks * 86'400'000 / kTicksPerDay) + 1);
}

TEST(StatusLine, PaintsNameConnectionTimeAndBanner) {
    SimulatedPlatform machine;
    Kit kit(machine);
    openKit(kit, remoteCaller("30"));
    EXPECT_EQ(screenRow(kit.localVideo(), 25),
              " John Smith                              2400 Baud                      30 min. ");
    EXPECT_EQ(screenRow(kit.localVideo(), 24),
              " Fernbright Doors                      Ductwright v 6.17          (ANSI)  (DOS) ");
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(kit.localVideo().at(25, c).attribute, 0x2F);
        EXPECT_EQ(kit.localVideo().at(24, c).attribute, 0x2F);
    }
    EXPECT_EQ(machine.callerReceived().find("John"), std::string::npos);  // never sent to the caller
}

TEST(StatusLine, TimeFieldFigures) {
    struct Case {
        std::int32_t allowed;  // ticks left when the field is drawn
        const char* field;
    } cases[] = {
        {30 * 1092 - 18, " 30 min. "},  // just started: 1799.x seconds gives 29 + 1
        {1092, " 2 min. "},             // exactly 60 seconds
        {1074, " 1 min. "},             // 59 seconds
        {-18, " 1 min. "},              // -1 second still shows 1
    };
    for (const Case& c : cases) {
        SimulatedPlatform machine;
        Kit kit(machine);
        openKit(kit, remoteCaller("30"));
        kit.setAllowedTicks(static_cast<std::int32_t>(kit.clockElapsed()) + c.allowed);
        kit.clearLocalScreen();
        kit.clockCheck();
        EXPECT_EQ(screenRow(kit.localVideo(), 25, 72, 71 + static_cast<int>(std::string(c.field).size())), c.field)
            << c.allowed;
    }
}

TEST(StatusLine, StatusRowsFollowTheWindowHeight) {
    for (int rows : {23, 24, 30}) {
        SimulatedPlatform machine;
        Kit kit(machine);
        openKit(kit, CallerInfo{"", DropFileKind::Local, "Unknown", "Nowhere", "0 BAUD,N,8,1", "0", "1", "20", {}},
                [rows](DoorTexts&, DoorSettings& s) { s[setting::kScreenRows] = static_cast<std::int16_t>(rows); });
        const std::string row24 = screenRow(kit.localVideo(), 24);
        if (rows == 23) {
            EXPECT_EQ(row24.substr(0, 17), " Fernbright Doors");
        } else {
            EXPECT_EQ(row24, std::string(80, ' '));
        }
        if (rows == 30) {
            EXPECT_EQ(kit.settings().screenRows(), 25);
            EXPECT_EQ(screenRow(kit.localVideo(), 25), std::string(80, ' '));  // no status area at all
        } else {
            EXPECT_EQ(screenRow(kit.localVideo(), 25, 42, 51), "Local Mode");
        }
    }
}

TEST(StatusLine, LongNameIsOverwrittenByTheConnection) {
    SimulatedPlatform machine;
    Kit kit(machine);
    CallerInfo caller = remoteCaller();
    caller.userName = std::string(45, 'N');
    openKit(kit, caller);
    EXPECT_EQ(screenRow(kit.localVideo(), 25, 2, 50), std::string(40, 'N') + "2400 Baud");
}

TEST(StatusLine, MessageIsCentred) {
    SimulatedPlatform machine;
    Kit kit(machine);
    openKit(kit, remoteCaller());
    kit.statusMessage(" Hanging Up...");
    EXPECT_EQ(screenRow(kit.localVideo(), 25), std::string(32, ' ') + " Hanging Up..." + std::string(34, ' '));
}

TEST(StatusLine, LowTimeWarningOnlyWhenAThresholdIsSet) {
    for (std::int16_t threshold : {0, 120}) {
        SimulatedPlatform machine;
        Kit kit(machine);
        openKit(kit, remoteCaller("2"),
                [threshold](DoorTexts&, DoorSettings& s) { s[setting::kLowTimeSeconds] = threshold; });
        kit.clockCheck();
        kit.clockCheck();
        // Given once, by the first check at link start, before its clear screen.
        const std::string warning =
            threshold ? "\a\r\n\r\n**** Warning: Less than 2 minutes remaining this call.\r\n\r\n" : "";
        EXPECT_EQ(machine.callerReceived(), warning + "\x1b[0m\x1b[2J");
    }
}

// The clock check of a print only records that time is up; the next wait
// hands it to the supervision.
TEST(StatusLine, TimeUpIsRecordedForTheNextWait) {
    SimulatedPlatform machine;
    Kit kit(machine);
    RecordingSupervision supervision;
    kit.setSupervision(&supervision);
    openKit(kit, remoteCaller("1"));
    passTicks(machine, 1092 - 18 + 18);  // one second past the allowance: -1 still allowed
    kit.clockCheck();
    EXPECT_FALSE(kit.timeUp());
    passTicks(machine, 19);
    kit.kitPrint("x");
    EXPECT_TRUE(kit.timeUp());
    EXPECT_EQ(supervision.timeUps, 0);
    EXPECT_EQ(kit.readKeyNow(), "");
    EXPECT_EQ(supervision.timeUps, 1);
}

// Steps of the wall clock that a node meets: midnight, daylight-saving
// changes both ways, NTP corrections. The caller's time runs on the steady
// clock, so two minutes cost exactly what they cost without the step.
TEST(StatusLine, WallClockStepsLeaveTheCallersTime) {
    struct Case {
        const char* what;
        DateTime start;
        std::int64_t stepMillis;  // at 30 s
    } cases[] = {
        {"midnight", {2026, 12, 17, 23, 59, 0, 0}, 0},
        {"clocks go back an hour", {2026, 11, 1, 1, 59, 0, 0}, -3'600'000},
        {"clocks go forward an hour", {2026, 3, 8, 1, 59, 0, 0}, 3'600'000},
        {"NTP steps back 2 s", {2026, 12, 17, 10, 0, 0, 0}, -2'000},
        {"NTP steps forward 2 s", {2026, 12, 17, 10, 0, 0, 0}, 2'000},
        {"back across midnight", {2026, 12, 18, 0, 0, 10, 0}, -60'000},
    };
    SimulatedPlatform reference;
    Kit referenceKit(reference);
    openKit(referenceKit, remoteCaller("30"));
    reference.sleep(120'000);
    const long expected = referenceKit.remainingSeconds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedPlatform machine(c.start);
        machine.wallClockStepAt(30'000, c.stepMillis);
        Kit kit(machine);
        RecordingSupervision supervision;
        kit.setSupervision(&supervision);
        openKit(kit, remoteCaller("30"));
        for (int second = 0; second < 120; ++second) {
            machine.sleep(1'000);
            kit.clockCheck();
        }
        EXPECT_EQ(kit.remainingSeconds(), expected);
        EXPECT_EQ(supervision.timeUps, 0);
        EXPECT_EQ(screenRow(kit.localVideo(), 25, 72, 80), " 28 min. ");
    }
}

}  // namespace
}  // namespace dw::test
