/*
 * Works out from a snapshot of the call, the time and one key what supervision should do, changing
 * nothing itself. The key's action, the inactivity flags and the carrier flag are set
 * independently, so several can hold at once and the code acting on them picks the order.
 */
#include "door/supervision_policy.h"

namespace dw {

namespace {

bool timeChangeAllowed(const SupervisionState& state) { return state.timeChangeAllowed && !state.consoleMayBeCallers; }

HotKeyAction hotKeyAction(const SupervisionState& state, int code) {
    using namespace hotkey;
    switch (code) {
        case kAltR:
        case kAltX: return state.altRxAllowed ? HotKeyAction::ReturnToBbs : HotKeyAction::None;
        case kAltH: return HotKeyAction::HangUp;
        case kAltMinus: return timeChangeAllowed(state) ? HotKeyAction::TakeTime : HotKeyAction::None;
        case kAltEquals: return timeChangeAllowed(state) ? HotKeyAction::GiveTime : HotKeyAction::None;
        case kAltC: return state.chatActive ? HotKeyAction::None : HotKeyAction::Chat;
        case kAltJ:
            // Tested before shellAllowed, so the sysop's permission cannot open a shell on such a
            // console.
            if (state.consoleMayBeCallers) return HotKeyAction::ShellRefusedOnCallersConsole;
            return state.shellAllowed ? HotKeyAction::Shell : HotKeyAction::ShellRefused;
        default: return HotKeyAction::None;
    }
}

}  // namespace

SupervisionDecision decideSupervision(const SupervisionState& state, std::int64_t nowSeconds, bool callGone,
                                      int hotKey) {
    SupervisionDecision decision;
    decision.hotKey = hotKeyAction(state, hotKey);
    using namespace hotkey;
    // A refused time change does not count as activity, but Alt-C does even while chat is already
    // active.
    decision.resetInactivity =
        (hotKey == kAltMinus || hotKey == kAltEquals) ? timeChangeAllowed(state) : hotKey == kAltC;
    const std::int64_t warnAfter = state.inactivitySeconds - 30;
    const std::int64_t idle = nowSeconds - state.inactivityStart;
    decision.warnInactive = idle > warnAfter && !state.inactivityWarned;
    decision.hangUpInactive = idle > state.inactivitySeconds;
    // The tests above use >, hence the 1 added: with a start of 1000 and a limit of 120, the
    // warning is due at 1091 and, once given, the hang-up at 1121.
    decision.inactivityDueSecond =
        state.inactivityStart + (state.inactivityWarned ? state.inactivitySeconds : warnAfter) + 1;
    decision.carrierLost = callGone;
    return decision;
}

}  // namespace dw
