// Why e2e: libfaketime steps a real process's wall clock; the simulated one cannot be stepped so.
// The real program under libfaketime: its wall clock crosses a
// daylight-saving change or is stepped back as NTP may step it, while the
// monotonic clock runs on. The caller's minutes must not move.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

using std::chrono::steady_clock;

struct StepCase {
    const char* name;
    const char* zone;
    std::time_t change;  // UTC seconds of the change the call crosses
    long stepSeconds;    // a step of the faked clock itself, 4 s in (0: none)
};

// FAKETIME offsets, in seconds from the real clock, that put the door's
// wall clock at the given UTC second now.
std::string offsetTo(std::time_t utc) { return std::to_string(static_cast<long long>(utc - std::time(nullptr))); }

// Reads on until the given time since the start, or until the door ends.
void runUntil(DoorSession& door, steady_clock::time_point started, std::chrono::milliseconds since) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(started + since - steady_clock::now());
    if (left.count() > 0) door.waitUntil([&door] { return door.process().poll().has_value(); }, left);
}

class ClockStepE2e : public testing::TestWithParam<StepCase> {};

TEST_P(ClockStepE2e, TheTimeFieldHoldsAndTheCallGoesOn) {
    const StepCase& step = GetParam();
    ASSERT_STRNE(DW_LIBFAKETIME, "") << "libfaketime is missing (Debian: faketime)";
    NodeFolder node;
    writeSampleConfig(node);
    const std::string stamp = node.besidePath("faketime");
    std::ofstream(stamp) << offsetTo(step.change - 8) << '\n';

    Launch launch = doorLaunch(node, {});
    const char* asan = std::getenv("ASAN_OPTIONS");
    launch.environment = {{"LD_PRELOAD", DW_LIBFAKETIME},
                          {"FAKETIME_TIMESTAMP_FILE", stamp},
                          {"FAKETIME_NO_CACHE", "1"},
                          {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                          {"TZ", step.zone},
                          {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
    const steady_clock::time_point started = steady_clock::now();
    DoorSession door(launch);
    // Local mode gives the sysop 20 minutes.
    const std::string minutes = " 20 min. ";
    door.expectConsoleText("Your Choice ?");
    ASSERT_TRUE(door.waitUntil([&] { return door.console().text(25, 72, 9) == minutes; })) << door.dumpScreens();
    if (step.stepSeconds != 0) {
        runUntil(door, started, std::chrono::milliseconds(4000));
        std::ofstream(stamp) << offsetTo(step.change - 4 + step.stepSeconds) << '\n';
    }
    // Past the change by four seconds.
    runUntil(door, started, std::chrono::milliseconds(12000));
    ASSERT_FALSE(door.process().poll().has_value()) << "the call ended at the step\n" << door.dumpScreens();
    EXPECT_FALSE(door.console().find("Time Limit Exceeded").has_value()) << door.dumpScreens();
    EXPECT_EQ(door.console().text(25, 72, 9), minutes) << door.dumpScreens();

    door.process().signal(SIGTERM);
    const std::optional<int> status = door.waitForExit();
    EXPECT_TRUE(exitedWithZero(status)) << describeStatus(status) << "\n" << doorErrors(node);
}

// 2026-11-01 06:00 UTC: New York's clocks go back from 2:00 to 1:00;
// 2026-03-08 07:00 UTC: forward from 2:00 to 3:00.
INSTANTIATE_TEST_SUITE_P(Steps, ClockStepE2e,
                         testing::Values(StepCase{"DaylightSavingEnds", "America/New_York", 1793512800, 0},
                                         StepCase{"DaylightSavingStarts", "America/New_York", 1772953200, 0},
                                         StepCase{"NtpStepsBackTwoSeconds", "UTC", 1797240000, -2}),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
