#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/steady_ticks.h"
#include "support/open_kit.h"

namespace dw::test {
namespace {

// Counts the carrier watches; the other looks at the call do nothing.
struct CarrierWatchCount final : CallSupervision {
    void lookAtCall(int /*hotKey*/) override {}
    void startKeyWait() override {}
    void inactivityCheck() override {}
    void timeUsedUp(ClockLook /*look*/) override {}
    void watchCarrier() override { ++watches; }
    int watches = 0;
};

struct TimedKit {
    TimedKit() {
        openKit(kit, remoteCaller());
        kit.setSupervision(&watch);
    }

    SimulatedPlatform machine;
    Kit kit{machine};
    CarrierWatchCount watch;
};

// Deadlines in ticks of the steady clock (about 55 ms each).
TEST(KitTimedWaits, AKeyBeforeTheDeadlineOrNoneAtIt) {
    struct Case {
        const char* name;
        std::int64_t keyAt;  // milliseconds after the wait starts
        std::int64_t deadlineTicks;
        std::optional<std::string> key;
        bool watched;  // the wait slept, and looked at the carrier after it
    };
    const Case cases[] = {
        {"KeyFirst", 300, 18, "a", true},
        {"KeyAlreadyThere", 0, 18, "a", false},
        {"DeadlineFirst", 1'500, 18, std::nullopt, true},
        {"DeadlinePassed", 300, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TimedKit t;
        const std::int64_t begun = t.machine.elapsedMillis();
        t.machine.callerBytesAt(begun + c.keyAt, "a");
        const std::int64_t tick = t.kit.steadyTicks() + c.deadlineTicks;
        const std::optional<Key> key = t.kit.waitKeyUntil(tick);
        EXPECT_EQ(key ? std::optional<std::string>(key->text()) : std::nullopt, c.key) << c.name;
        if (c.key) {
            EXPECT_EQ(t.machine.elapsedMillis() - begun, c.keyAt) << c.name;
        } else {
            EXPECT_EQ(t.kit.steadyTicks(), tick) << c.name;  // not a tick early nor late
        }
        EXPECT_EQ(t.watch.watches > 0, c.watched) << c.name;
    }
}

// A key typed during a hold ends nothing and is the next key read; the
// carrier is watched once a second of it.
TEST(KitTimedWaits, AHoldLastsToItsTickAndKeepsTheKeys) {
    TimedKit t;
    t.machine.callerBytesAt(t.machine.elapsedMillis() + 100, "b");
    const std::int64_t tick = t.kit.steadyTicks() + 46;  // 2.53 s
    t.kit.holdUntil(tick);
    EXPECT_EQ(t.kit.steadyTicks(), tick);
    EXPECT_EQ(t.watch.watches, 3);
    const std::optional<Key> key = t.kit.waitKeyUntil(tick);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->text(), "b");
}

}  // namespace
}  // namespace dw::test
