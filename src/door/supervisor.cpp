#include "door/supervisor.h"

#include <string>

#include "door/door_exit.h"
#include "door/hang_up_marker.h"
#include "door/supervision_policy.h"
#include "term/kit_clock.h"
#include "term/kit_control_texts.h"

namespace dw {

namespace {
// What Alt-minus and Alt-equals take from or give to the caller, in ticks.
constexpr std::int32_t kTimeStep = 60;

const char* goneReason(StopRequest stop) {
    switch (stop) {
        case StopRequest::HangUp: return "SIGHUP: the BBS or the line hung up";
        case StopRequest::Terminate: return "SIGTERM or SIGINT: the door was asked to stop";
        case StopRequest::None: break;
    }
    return "carrier lost: the caller hung up";
}
}  // namespace

std::int64_t Supervisor::nowSeconds() const { return kit_.steadyTicks() / kTicksPerSecond; }

void Supervisor::resetInactivity() { inactivityStart_ = nowSeconds(); }

void Supervisor::startKeyWait() {
    resetInactivity();
    inactivityWarned_ = false;
}

int Supervisor::minutesLeftNow() {
    kit_.clockCheck();
    return kit_.minutesAllowed() - static_cast<int>(kit_.clockElapsed() / kTicksPerMinute);
}

bool Supervisor::callGone() {
    // A signal from the BBS or the system ends the call like a lost carrier.
    if (hungUp_ || kit_.stopRequest() != StopRequest::None) return true;
    return kit_.settings().carrierWatch() && kit_.carrierLost();
}

void Supervisor::watchCarrier() {
    if (callGone()) carrierLost();
}

SupervisionState Supervisor::policyState() const {
    const DoorSettings& settings = kit_.settings();
    SupervisionState state;
    state.altRxAllowed = settings.altRxAllowed();
    state.timeChangeAllowed = settings.timeChangeAllowed() && kit_.clockRunning();
    state.chatActive = kit_.chatActive();
    state.shellAllowed = shellAllowed_;
    state.consoleMayBeCallers = consoleMayBeCallers_;
    state.inactivityStart = inactivityStart_;
    state.inactivityWarned = inactivityWarned_;
    state.inactivitySeconds = settings.inactivitySeconds();
    return state;
}

void Supervisor::lookAtCall(int hotKey) {
    const bool lost = callGone();
    const SupervisionDecision decision = decideSupervision(policyState(), nowSeconds(), lost, hotKey);
    if (decision.resetInactivity) resetInactivity();
    sysopKey(decision.hotKey);
    if (decision.carrierLost) carrierLost();
}

void Supervisor::sysopKey(HotKeyAction action) {
    switch (action) {
        case HotKeyAction::None: return;
        case HotKeyAction::ReturnToBbs:
            kit_.logToSysop("the sysop returned the caller to the BBS");
            returnToBbs(EndReason::SysopReturn);
        case HotKeyAction::HangUp:
            kit_.logToSysop("the sysop hung up");
            hangUp();
            returnToBbs(EndReason::SysopHangUp);
        case HotKeyAction::TakeTime: kit_.moveClockStart(-kTimeStep); return;
        case HotKeyAction::GiveTime: kit_.moveClockStart(kTimeStep); return;
        case HotKeyAction::Chat: {
            // Both screens show again what chat scrolled away.
            const ScreenCopy before = kit_.copyScreens();
            chat_.sysopChat();
            kit_.repaintScreens(before);
            return;
        }
        case HotKeyAction::Shell: {
            const ScreenCopy before = kit_.copyScreens();
            shell_.dosShell();
            kit_.repaintScreens(before);
            return;
        }
        case HotKeyAction::ShellRefused:
            kit_.statusMessage("The shell is off: start the door with --sysop-shell to allow it.");
            return;
        case HotKeyAction::ShellRefusedOnCallersConsole:
            kit_.statusMessage("The shell is off: a BBS in local mode may relay this console.");
            return;
    }
}

std::optional<std::int64_t> Supervisor::nextDeadline() const {
    return decideSupervision(policyState(), nowSeconds(), false, 0).inactivityDueSecond * kTicksPerSecond;
}

void Supervisor::inactivityCheck() {
    const SupervisionDecision decision = decideSupervision(policyState(), nowSeconds(), false, 0);
    const int limit = kit_.settings().inactivitySeconds();
    if (decision.warnInactive) {
        kit_.kitBeep();
        kit_.kitPrintLine(kit_.texts().inactivityWarning());
        inactivityWarned_ = true;
    }
    if (decision.hangUpInactive) {
        kit_.logToSysop("inactivity: the caller was hung up after " + std::to_string(limit) + " seconds");
        kit_.kitPrintLine(kit_.texts().inactivityHangUp());
        if (state_.phase == CallPhase::Running) kit_.waitTicks(54);
        hangUp();
        returnToBbs(EndReason::Inactivity);
    }
}

// What the caller was sent goes out before the line drops, and nothing
// after it: the save that follows runs on the local screen alone. Only a
// modem's DTR is held low for the modem to see; a socket is gone at once.
// A BBS that hangs up on the door's marker keeps the line for itself.
void Supervisor::hangUp() {
    hungUp_ = true;
    kit_.statusMessage(kit_.texts().hangingUp());
    if (kit_.localMode()) return;
    if (leaveHangUpMarker(kit_)) {
        kit_.stopSending();
        return;
    }
    kit_.setDtr(false);
    kit_.stopSending();
    if (kit_.hasDtrLine()) kit_.waitTicks(kit_.settings().hangUpTicks());
    kit_.setDtr(true);
}

void Supervisor::carrierLost() {
    // A hang-up of the door's own was logged with its reason; after the save
    // the same loss is seen again and ends the door, but it is one event. A
    // web request answered in HTTP (a file of the page) lost no call.
    const bool logged = hungUp_ || state_.reason == EndReason::CarrierLost || kit_.servedWithoutCaller();
    if (!logged) kit_.logToSysop(goneReason(kit_.stopRequest()));
    kit_.statusMessage(kit_.texts().noCarrier());
    if (state_.phase == CallPhase::Running) kit_.waitTicks(kit_.settings().carrierLossTicks());
    returnToBbs(EndReason::CarrierLost);
}

void Supervisor::timeUsedUp(ClockLook look) {
    // While the play is being scored and saved, the end of time waits for
    // the key wait that follows the save.
    if (state_.phase == CallPhase::Exiting) return;
    if (state_.phase == CallPhase::Leaving && look != ClockLook::KeyWaitPass) return;
    kit_.logToSysop("the time limit was reached");
    kit_.writeStatus(kit_.texts().exceeded(), kit_.settings().screenRows() + 1, 70, kit_.settings().statusAttribute());
    kit_.kitBeep();
    kit_.kitPrintUnclocked(kit_.texts().timeLimit());
    hangUp();
    returnToBbs(EndReason::TimeLimit);
}

void Supervisor::showLeaveNotice() {
    kit_.clearLocalScreen();
    kit_.showLocally("\x1b[1;1HLoss of Carrier has been detected.");
}

void Supervisor::returnToBbs(EndReason reason) {
    if (kit_.emulation() != Emulation::Ascii) kit_.kitPrintUnclocked("\x1b[0m");
    if (kit_.localMode()) {
        kit_.clearLocalScreen();
        kit_.showLocally("\x1b[1;1H");
    } else {
        kit_.statusMessage(kit_.texts().returningToBbs());
    }
    if (state_.phase == CallPhase::Running) {
        state_.reason = reason;
        if (leaveEvent_ != LeaveEvent::Off) state_.phase = CallPhase::Leaving;
        if (leaveEvent_ == LeaveEvent::SavePlay) throw LeaveCall{};
        if (leaveEvent_ == LeaveEvent::NoticeOnly) {
            showLeaveNotice();
            returnToBbs(reason);
        }
    }
    state_.phase = CallPhase::Exiting;
    kit_.closeLink();
    throw DoorExit{};
}

}  // namespace dw
