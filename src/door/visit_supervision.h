#pragma once
// What the screens ask of the call's supervisor: the leave event that
// decides what a forced end does, the sysop's notice of it, and the end of
// the call. The supervisor implements it; the screens see nothing else of
// the door's supervision, nor the kit behind it.
#include <exception>

#include "door/call_state.h"

namespace dw {

class VisitSupervision {
public:
    virtual ~VisitSupervision() = default;
    virtual void setLeaveEvent(LeaveEvent event) = 0;
    // The sysop's notice that the call was ended from outside, whatever the
    // reason: on the local screen only.
    virtual void showLeaveNotice() = 0;
    // The call was ended from outside and its play is being saved: the
    // one record of that end, which the supervisor keeps.
    virtual bool leavingCall() const = 0;
    // Ends the call: throws LeaveCall while the call runs with the visit's
    // leave event armed, else closes the link and throws DoorExit.
    [[noreturn]] void returnToBbs(EndReason reason) {
        endCall(reason);
        std::terminate();  // endCall always throws
    }

private:
    virtual void endCall(EndReason reason) = 0;
};

}  // namespace dw
