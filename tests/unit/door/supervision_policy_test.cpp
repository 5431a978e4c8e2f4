/*
 * Runs decideSupervision on hand-built states and checks the decision it returns. One table tries
 * its keys with the carrier present and gone; the other steps the idle time past the warning and
 * the hang-up. State, current second, carrier flag and key all go in as arguments, so no row
 * depends on the one before.
 */
#include <gtest/gtest.h>

#include "door/supervision_policy.h"

namespace dw {
namespace {

using namespace hotkey;

SupervisionState allAllowed() {
    SupervisionState state;
    state.altRxAllowed = state.timeChangeAllowed = state.shellAllowed = true;
    return state;
}

// Everything allowed, but a BBS started the door in local mode.
SupervisionState callersConsole() {
    // Starting from everything allowed means that a refusal in these rows can only come from
    // consoleMayBeCallers.
    SupervisionState state = allAllowed();
    state.consoleMayBeCallers = true;
    return state;
}

// The permissions keep their defaults. Chat is switched on as well, so the Alt-C row sees a key
// that does nothing yet still resets the inactivity count.
SupervisionState noneAllowed() {
    SupervisionState state;
    state.chatActive = true;
    return state;
}

struct KeyCase {
    const char* name;
    SupervisionState state;
    int key;
    HotKeyAction action;
    bool resetInactivity;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// failures then show the row's name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SupervisionHotKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SupervisionHotKey, DecidesTheAction) {
    const KeyCase& c = GetParam();
    // Each row runs twice, because a lost carrier must change neither the key's action nor the
    // reset.
    for (const bool gone : {false, true}) {
        const SupervisionDecision decision = decideSupervision(c.state, 0, gone, c.key);
        EXPECT_EQ(decision.hotKey, c.action);
        EXPECT_EQ(decision.resetInactivity, c.resetInactivity);
        // The key's action comes first; a gone call is lost after it.
        EXPECT_EQ(decision.carrierLost, gone);
        EXPECT_FALSE(decision.warnInactive || decision.hangUpInactive);
    }
}

const KeyCase kKeys[] = {
    {"NoKey", allAllowed(), 0, HotKeyAction::None, false},
    {"OtherKey", allAllowed(), -30, HotKeyAction::None, false},
    {"AltR", allAllowed(), kAltR, HotKeyAction::ReturnToBbs, false},
    {"AltX", allAllowed(), kAltX, HotKeyAction::ReturnToBbs, false},
    {"AltRNotAllowed", noneAllowed(), kAltR, HotKeyAction::None, false},
    {"AltXNotAllowed", noneAllowed(), kAltX, HotKeyAction::None, false},
    {"AltH", allAllowed(), kAltH, HotKeyAction::HangUp, false},
    {"AltHAlways", noneAllowed(), kAltH, HotKeyAction::HangUp, false},
    {"AltMinus", allAllowed(), kAltMinus, HotKeyAction::TakeTime, true},
    {"AltEquals", allAllowed(), kAltEquals, HotKeyAction::GiveTime, true},
    {"AltMinusNotAllowed", noneAllowed(), kAltMinus, HotKeyAction::None, false},
    {"AltEqualsNotAllowed", noneAllowed(), kAltEquals, HotKeyAction::None, false},
    {"AltC", allAllowed(), kAltC, HotKeyAction::Chat, true},
    {"AltCInChat", noneAllowed(), kAltC, HotKeyAction::None, true},
    {"AltJ", allAllowed(), kAltJ, HotKeyAction::Shell, false},
    {"AltJRefused", noneAllowed(), kAltJ, HotKeyAction::ShellRefused, false},
    {"AltJOnACallersConsole", callersConsole(), kAltJ, HotKeyAction::ShellRefusedOnCallersConsole, false},
    {"AltMinusOnACallersConsole", callersConsole(), kAltMinus, HotKeyAction::None, false},
    {"AltEqualsOnACallersConsole", callersConsole(), kAltEquals, HotKeyAction::None, false},
    {"AltHOnACallersConsole", callersConsole(), kAltH, HotKeyAction::HangUp, false},
};
// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, SupervisionHotKey, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Idle seconds against a 120-second limit: the warning past 90, the hang-up
// past 120, and the second in which the next of them is due, which is when
// a waiting door next wakes for them.
TEST(SupervisionInactivity, WarnsThenHangsUp) {
    struct Case {
        std::int64_t idle;
        bool warned;
        bool warn;
        bool hangUp;
        std::int64_t dueIdle;  // idle seconds at the due second
    };
    // The due second follows the warned flag, not the idle time: counting from 1000 it is 1091
    // before the warning and 1121 after. In the last row no warning was given by 121 idle seconds,
    // so both results come at once and the due second is still 1091.
    for (const Case& c : {Case{0, false, false, false, 91}, Case{90, false, false, false, 91},
                          Case{91, false, true, false, 91}, Case{91, true, false, false, 121},
                          Case{120, true, false, false, 121}, Case{121, true, false, true, 121},
                          Case{121, false, true, true, 91}}) {
        // The 120-second limit is not set here, so the expected numbers rest on the default.
        SupervisionState state;
        state.inactivityStart = 1000;
        state.inactivityWarned = c.warned;
        const SupervisionDecision decision = decideSupervision(state, 1000 + c.idle, false, 0);
        EXPECT_EQ(decision.warnInactive, c.warn) << c.idle << " " << c.warned;
        EXPECT_EQ(decision.hangUpInactive, c.hangUp) << c.idle << " " << c.warned;
        EXPECT_EQ(decision.inactivityDueSecond, 1000 + c.dueIdle) << c.idle << " " << c.warned;
        EXPECT_EQ(decision.hotKey, HotKeyAction::None);
    }
}

}  // namespace
}  // namespace dw
