#pragma once
// The kit's clock, run after every print and key poll. Implemented by the
// status line; the printers only know this interface.
#include <cstdint>

namespace dw {

class ClockCheck {
public:
    virtual ~ClockCheck() = default;
    // The time check and the time field. It only paints and records: the
    // end of the caller's time is acted on by the next wait.
    virtual void clockCheck() = 0;
    // The whole status area painted again.
    virtual void repaintStatus() = 0;
    // What the last clock check found: the caller's time is used up.
    virtual bool timeUp() const { return false; }
    // The steady tick at which the next clock check would show or do
    // something the one at now does not: a waiting kit sleeps until then.
    // A clock that cannot tell is checked every tick.
    virtual std::int64_t nextChangeTick(std::int64_t now) { return now + 1; }
};

}  // namespace dw
