#pragma once
// What has become of the call, as its supervisor sees it: the one state that
// says whether a forced end is being taken and what the waits may still do.
namespace dw {

enum class CallPhase {
    Running,  // the call goes on
    // Ended from outside while the leave event was armed: the play is being
    // scored and saved, pauses are skipped, and the next key wait ends the
    // program.
    Leaving,
    Exiting,  // going back to the BBS
};

// What ended the call.
enum class EndReason {
    None,         // still running
    TimeLimit,    // the caller's time is used up
    Inactivity,   // no key for too long
    CarrierLost,  // the caller hung up, or the BBS or the system stopped the door
    SysopReturn,  // Alt-R or Alt-X
    SysopHangUp,  // Alt-H
    Goodbye,      // the game's own way out
};

// What a forced end does while the call runs.
enum class LeaveEvent {
    Off,         // the goodbye: the call just ends
    NoticeOnly,  // nothing is in play yet: the sysop's notice, then the end
    SavePlay,    // the visit's handler takes over (LeaveCall) and saves the play
};

struct CallState {
    CallPhase phase = CallPhase::Running;
    EndReason reason = EndReason::None;
};

}  // namespace dw
