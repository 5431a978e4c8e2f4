#pragma once
// What the kit asks of call supervision while it prints and waits. The door
// implements it; the kit never calls upward by name.
#include <cstdint>
#include <optional>

namespace dw {

class CallSupervision {
public:
    virtual ~CallSupervision() = default;
    // The sysop's hot keys and the carrier watch.
    virtual void pollSysopKeys() = 0;
    // A key wait begins: the inactivity count starts again.
    virtual void startKeyWait() = 0;
    // The inactivity warning and hang-up of the current key wait.
    virtual void inactivityCheck() = 0;
    // The steady tick at which inactivityCheck next has something to do.
    virtual std::optional<std::int64_t> nextInactivityTick() const { return std::nullopt; }
    // The caller's time is used up.
    virtual void timeLimitExceeded() = 0;
    // The carrier watch alone, for waits that take no hot keys: a caller
    // who hung up must not hold the node until the time limit.
    virtual void watchCarrier() {}
};

}  // namespace dw
