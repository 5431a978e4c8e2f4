#include <gtest/gtest.h>

#include "support/visit_run.h"

namespace dw::test {
namespace {

// A caller at "WANNA QUIT? (Y/N)" of a 3-minute call, idle (the inactivity
// limit cuts the call) or typing another key every 50 s (the time limit
// does). Returns when the call ended.
struct SteppedCall {
    std::int64_t run(DateTime start, std::int64_t stepMillis, bool typing) {
        Node node(start);
        node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "3", "GR");
        for (const char* key : {"3", "q"}) node.machine.callerWhenIdle(key);
        if (typing) {
            for (std::int64_t at = 50'000; at < 600'000; at += 50'000) node.machine.callerBytesAt(at, "z");
        }
        node.machine.wallClockStepAt(20'000, stepMillis);
        Door door(node.machine, "/bbs/DOOR.SYS");
        EXPECT_EQ(door.run(), 0);
        timeLimit = node.count("**** Time Limit Exceeded. Call Back Tomorrow ****") > 0;
        inactivity = node.count("**** User inactivity timeout, Hanging Up...") > 0;
        return node.machine.elapsedMillis();
    }
    bool timeLimit = false;
    bool inactivity = false;
};

// Midnight, daylight-saving changes and NTP steps of the wall clock move
// neither limit: each call ends when the same call at a plain time of day
// (ticks in the same phase) without the step ends.
TEST(ClockSteps, LimitsRunOnTheSteadyClock) {
    struct Case {
        const char* what;
        DateTime start;
        std::int64_t stepMillis;
        DateTime plain;
    } cases[] = {
        {"midnight", {2026, 12, 17, 23, 59, 30, 0}, 0, {2026, 12, 17, 11, 59, 30, 0}},
        {"clocks go back an hour", {2026, 11, 1, 1, 59, 50, 0}, -3'600'000, {2026, 11, 1, 13, 59, 50, 0}},
        {"clocks go forward an hour", {2026, 3, 8, 1, 59, 50, 0}, 3'600'000, {2026, 3, 8, 13, 59, 50, 0}},
        {"NTP steps back 2 s", {2026, 12, 17, 10, 0, 0, 0}, -2'000, {2026, 12, 17, 10, 0, 0, 0}},
        {"NTP steps forward 2 s", {2026, 12, 17, 10, 0, 0, 0}, 2'000, {2026, 12, 17, 10, 0, 0, 0}},
    };
    for (const bool typing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (typing ? ", typing" : ", idle"));
            SteppedCall reference;
            const std::int64_t expected = reference.run(c.plain, 0, typing);
            // The idle call is hung up at 121 s and ends after its save; the
            // typing one runs to its time limit.
            EXPECT_EQ(reference.timeLimit, typing);
            EXPECT_EQ(reference.inactivity, !typing);
            EXPECT_GT(expected, typing ? 180'000 : 121'000);
            SteppedCall call;
            const std::int64_t ended = call.run(c.start, c.stepMillis, typing);
            if (typing) {
                EXPECT_EQ(ended, expected);
            } else {
                // Inactivity counts whole seconds of the tick count, whose
                // phase the reference's time of day need not share.
                EXPECT_NEAR(static_cast<double>(ended), static_cast<double>(expected), 1'000.0);
            }
            EXPECT_EQ(call.timeLimit, typing);
            EXPECT_EQ(call.inactivity, !typing);
        }
    }
}

}  // namespace
}  // namespace dw::test
