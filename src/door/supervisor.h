#pragma once
// Supervision of the call for the sysop: the time limit, inactivity, the
// carrier and the sysop's hot keys, acted on from the kit's waits. Every
// forced end goes through returnToBbs, which raises the leave event first;
// the call's state says how far the end has gone.
#include <cstdint>

#include "door/call_state.h"
#include "door/supervision_policy.h"
#include "door/sysop_chat.h"
#include "door/sysop_shell.h"
#include "door/visit_supervision.h"
#include "term/call_supervision.h"
#include "term/supervised_terminal.h"

namespace dw {

class Supervisor : public CallSupervision, public VisitSupervision {
public:
    explicit Supervisor(SupervisedTerminal& kit) : kit_(kit) {}

    void lookAtCall(int hotKey) override;
    bool takesHotKeys() const override { return !shell_.inShell(); }
    void startKeyWait() override;
    void inactivityCheck() override;
    std::optional<std::int64_t> nextDeadline() const override;
    void timeUsedUp(ClockLook look) override;
    void watchCarrier() override;
    bool leavingCall() const override { return state_.phase != CallPhase::Running; }

    void resetInactivity();
    int minutesLeftNow();
    void hangUp();
    [[noreturn]] void carrierLost();
    // Ends the call: throws LeaveCall while the call runs with the visit's
    // leave event armed, else closes the link and throws DoorExit.
    [[noreturn]] void returnToBbs(EndReason reason = EndReason::Goodbye);

    void setLeaveEvent(LeaveEvent event) override { leaveEvent_ = event; }
    void enableLeaveEvent(bool on) { setLeaveEvent(on ? LeaveEvent::SavePlay : LeaveEvent::Off); }
    void showLeaveNotice() override;
    // Alt-J runs a shell only when the sysop asked for it when starting
    // the door: the console may be the caller's.
    void allowShell(bool allowed) { shellAllowed_ = allowed; }
    // Local mode that a BBS asked for: the console may be the caller's, and
    // neither the shell nor a change of the caller's time is offered there.
    void consoleMayBeCallers(bool may) { consoleMayBeCallers_ = may; }
    const CallState& callState() const { return state_; }
    bool inShell() const { return shell_.inShell(); }

private:
    void endCall(EndReason reason) override { returnToBbs(reason); }
    // The carrier is gone, or the BBS or the system asked the door to stop.
    bool callGone();
    // Whole seconds of the steady tick count.
    std::int64_t nowSeconds() const;
    SupervisionState policyState() const;
    void sysopKey(HotKeyAction action);

    SupervisedTerminal& kit_;
    std::int64_t inactivityStart_ = 0;
    bool inactivityWarned_ = false;
    LeaveEvent leaveEvent_ = LeaveEvent::Off;
    CallState state_;
    bool shellAllowed_ = false;
    bool consoleMayBeCallers_ = false;
    // The door hung up: the caller counts as gone from then on, also on a
    // link that has no line to drop (a pipe, a pseudo-terminal).
    bool hungUp_ = false;
    SysopChat chat_{kit_, *this};
    SysopShell shell_{kit_};
};

}  // namespace dw
