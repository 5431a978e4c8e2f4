#pragma once
// Supervision of the call for the sysop: the time limit, inactivity, the
// carrier and the sysop's hot keys. Every forced end goes through
// returnToBbs, which raises the leave event first.
#include <cstdint>

#include "door/supervision_policy.h"
#include "door/sysop_chat.h"
#include "door/sysop_shell.h"
#include "term/call_supervision.h"
#include "term/kit.h"

namespace dw {

class Supervisor : public CallSupervision {
public:
    explicit Supervisor(Kit& kit) : kit_(kit) {}

    void pollSysopKeys() override;
    void startKeyWait() override;
    void inactivityCheck() override;
    std::optional<std::int64_t> nextInactivityTick() const override;
    void timeLimitExceeded() override;
    void watchCarrier() override;

    void resetInactivity();
    int minutesLeftNow();
    void hangUp();
    [[noreturn]] void carrierLost();
    // Ends the call: throws LeaveCall while the leave event is armed and its
    // handler has not run, else closes the link and throws DoorExit.
    [[noreturn]] void returnToBbs();

    void enableLeaveEvent(bool on) { leaveEnabled_ = on; }
    // Alt-J runs a shell only when the sysop asked for it when starting
    // the door: the console may be the caller's.
    void allowShell(bool allowed) { shellAllowed_ = allowed; }
    // Local mode that a BBS asked for: the console may be the caller's, and
    // neither the shell nor a change of the caller's time is offered there.
    void consoleMayBeCallers(bool may) { consoleMayBeCallers_ = may; }
    bool leaveHandlerRan() const { return leaveHandlerRan_; }
    bool inShell() const { return shell_.inShell(); }

private:
    // The carrier is gone, or the BBS or the system asked the door to stop.
    bool callGone();
    // Whole seconds of the steady tick count.
    std::int64_t nowSeconds() const;
    SupervisionState policyState() const;
    void sysopKey(HotKeyAction action);

    Kit& kit_;
    std::int64_t inactivityStart_ = 0;
    bool inactivityWarned_ = false;
    bool leaveEnabled_ = false;
    bool leaveHandlerRan_ = false;
    bool shellAllowed_ = false;
    bool consoleMayBeCallers_ = false;
    // The door hung up: the caller counts as gone from then on, also on a
    // link that has no line to drop (a pipe, a pseudo-terminal).
    bool hungUp_ = false;
    bool lossLogged_ = false;  // the lost carrier or stop signal is in the log
    SysopChat chat_{kit_, *this};
    SysopShell shell_{kit_};
};

}  // namespace dw
