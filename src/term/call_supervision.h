#pragma once
// What the kit asks of call supervision while it waits. The door implements
// it; the kit never calls upward by name. Only the kit's waits (a key wait,
// a polling prompt's read, a pause) and the link start's first look call
// these hooks, so a print never ends the call: it paints, and its clock
// check records that time is up for the next wait.
#include <cstdint>
#include <optional>

namespace dw {

// Where a wait found the caller's time used up.
enum class ClockLook {
    KeyWaitPass,  // an idle pass of a key wait: the end of time always acts here
    Elsewhere,    // a key read, the start of a key wait, a pause, chat, the shell's return
};

class CallSupervision {
public:
    virtual ~CallSupervision() = default;
    // One look at the call: the sysop's hot key as readBiosKey gives it (0
    // for none), and the carrier watch.
    virtual void lookAtCall(int hotKey) = 0;
    // Whether a key typed with Alt held is a hot key now: not while the
    // sysop's shell runs.
    virtual bool takesHotKeys() const { return true; }
    // A key wait begins: the inactivity count starts again.
    virtual void startKeyWait() = 0;
    // The inactivity warning and hang-up of the current key wait.
    virtual void inactivityCheck() = 0;
    // The steady tick at which inactivityCheck next has something to do.
    virtual std::optional<std::int64_t> nextDeadline() const { return std::nullopt; }
    // The clock check found the caller's time used up.
    virtual void timeUsedUp(ClockLook look) = 0;
    // The carrier watch alone, for waits that take no hot keys: a caller
    // who hung up must not hold the node until the time limit.
    virtual void watchCarrier() {}
    // The call was ended from outside and its play is being saved: pauses
    // meant for the caller's eyes are skipped.
    virtual bool leavingCall() const { return false; }
};

}  // namespace dw
