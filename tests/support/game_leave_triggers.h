#pragma once
// Stand-ins for the call's supervision that raise the leave event where a
// test wants it: at the first print after a condition holds, or when the
// carrier drops during a polling wait.
#include <functional>
#include <utility>

#include "door/door_exit.h"
#include "term/call_supervision.h"
#include "term/clock_check.h"
#include "term/kit.h"

namespace dw::test {

// Runs the kit's own clock check after every print, as the time limit
// does, and throws LeaveCall once, after the first print at which the
// condition holds.
class LeaveWhen : public ClockCheck {
public:
    LeaveWhen(Kit& kit, std::function<bool()> condition) : kit_(kit), condition_(std::move(condition)) {
        kit_.setClockCheck(this);
    }
    ~LeaveWhen() override { kit_.setClockCheck(nullptr); }
    LeaveWhen(const LeaveWhen&) = delete;
    LeaveWhen& operator=(const LeaveWhen&) = delete;

    bool left() const { return left_; }

    void clockCheck() override {
        kit_.clockCheck();
        leaveWhenDue();
    }
    void repaintStatus() override {
        kit_.repaintStatus();
        leaveWhenDue();
    }

private:
    void leaveWhenDue() {
        if (!left_ && condition_()) {
            left_ = true;
            throw LeaveCall{};
        }
    }

    Kit& kit_;
    std::function<bool()> condition_;
    bool left_ = false;
};

// A supervision whose carrier watch leaves the call once the carrier is
// gone, as the door's does while the leave event is armed.
class LeaveOnCarrierLoss : public CallSupervision {
public:
    explicit LeaveOnCarrierLoss(Kit& kit) : kit_(kit) {}

    void lookAtCall(int) override { watchCarrier(); }
    void startKeyWait() override {}
    void inactivityCheck() override {}
    void timeUsedUp(ClockLook) override {}
    void watchCarrier() override {
        if (!left_ && kit_.carrierLost()) {
            left_ = true;
            throw LeaveCall{};
        }
    }
    bool left() const { return left_; }

private:
    Kit& kit_;
    bool left_ = false;
};

}  // namespace dw::test
