#include "door/supervision_policy.h"

namespace dw {

namespace {

HotKeyAction hotKeyAction(const SupervisionState& state, int code) {
    using namespace hotkey;
    switch (code) {
        case kAltR:
        case kAltX: return state.altRxAllowed ? HotKeyAction::ReturnToBbs : HotKeyAction::None;
        case kAltH: return HotKeyAction::HangUp;
        case kAltMinus: return state.timeChangeAllowed ? HotKeyAction::TakeTime : HotKeyAction::None;
        case kAltEquals: return state.timeChangeAllowed ? HotKeyAction::GiveTime : HotKeyAction::None;
        case kAltC: return state.chatActive ? HotKeyAction::None : HotKeyAction::Chat;
        case kAltJ: return state.shellAllowed ? HotKeyAction::Shell : HotKeyAction::ShellRefused;
        default: return HotKeyAction::None;
    }
}

}  // namespace

SupervisionDecision decideSupervision(const SupervisionState& state, std::int64_t nowSeconds, bool callGone,
                                      int hotKey) {
    SupervisionDecision decision;
    decision.hotKey = hotKeyAction(state, hotKey);
    using namespace hotkey;
    decision.resetInactivity =
        (hotKey == kAltMinus || hotKey == kAltEquals) ? state.timeChangeAllowed : hotKey == kAltC;
    // The warning in the first whole second past the limit less 30, the
    // hang-up in the first past the limit.
    const std::int64_t idle = nowSeconds - state.inactivityStart;
    decision.warnInactive = idle > state.inactivitySeconds - 30 && !state.inactivityWarned;
    decision.hangUpInactive = idle > state.inactivitySeconds;
    decision.carrierLost = callGone;
    return decision;
}

}  // namespace dw
