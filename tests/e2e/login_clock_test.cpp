// Why e2e: libfaketime steps the real login mode's wall clock; the simulated one cannot be stepped so.
// The login mode under libfaketime: a daylight-saving fall-back 2 s in and
// an NTP step back of 10 s at 5 s must not end the login's minute early;
// the monotonic clock runs on. (That the minute ends on time, on the
// steady clock, the scenario tests show on the simulated one.)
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
using namespace std::chrono_literals;

std::string offsetTo(std::time_t utc) { return std::to_string(static_cast<long long>(utc - std::time(nullptr))); }

TEST(LoginClockE2e, TheMinuteHoldsAcrossAFallBackAndAStepBack) {
    ASSERT_STRNE(DW_LIBFAKETIME, "") << "libfaketime is missing (Debian: faketime)";
    // 2026-11-01 06:00 UTC: New York's clocks go back from 2:00 to 1:00.
    const std::time_t fallBack = 1793512800;
    NodeFolder node;
    writeSampleConfig(node);
    const std::string stamp = node.besidePath("faketime");
    std::ofstream(stamp) << offsetTo(fallBack - 2) << '\n';
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"--login=raw", "--node=4"});
    launch.console = false;
    launch.standardIo = doorEnd.get();
    const char* asan = std::getenv("ASAN_OPTIONS");
    launch.environment = {{"LD_PRELOAD", DW_LIBFAKETIME},
                          {"FAKETIME_TIMESTAMP_FILE", stamp},
                          {"FAKETIME_NO_CACHE", "1"},
                          {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                          {"TZ", "America/New_York"},
                          {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
    const steady_clock::time_point started = steady_clock::now();
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    door.expectCallerText("Your name (1 to 25 characters): ", 0);
    const auto ended = [&door] { return door.process().poll().has_value(); };
    // Reads on until the given time since the start, or until the door ends.
    const auto runUntil = [&](std::chrono::milliseconds since) {
        door.waitUntil(ended, std::chrono::duration_cast<std::chrono::milliseconds>(started + since - steady_clock::now()));
    };
    runUntil(5s);
    // At 5 s, well past the fall-back, the faked clock steps back 10 s more.
    std::ofstream(stamp) << offsetTo(fallBack + 3 - 10) << '\n';
    runUntil(40s);
    ASSERT_FALSE(ended()) << "the login ended at a step of the clock\n" << door.dumpScreens();
    EXPECT_EQ(door.callerBytes().find("Time is up."), std::string::npos) << door.dumpScreens();
    // A name still gets in, and the clock says nothing of the steps.
    door.typeAsCaller("ada\r");
    door.expectCallerText("Choose a password (4 or more characters): ", 0);
    door.process().signal(SIGTERM);
    const std::optional<int> status = door.waitForExit();
    EXPECT_TRUE(exitedWithZero(status)) << describeStatus(status) << "\n" << doorErrors(node);
}

}  // namespace
}  // namespace dw::e2e
