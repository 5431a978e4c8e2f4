#pragma once
// The sysop's status area below the text window, written straight into the
// local screen and never sent to the caller, and the kit's clock check.
#include <string_view>

#include "platform/platform.h"
#include "term/clock_check.h"
#include "term/kit_clock.h"
#include "term/kit_output.h"
#include "term/kit_state.h"

namespace dw {

class StatusLine : public ClockCheck {
public:
    StatusLine(Platform& platform, VideoMemory& video, KitState& state, KitClock& clock, KitOutput& out)
        : platform_(platform), video_(video), state_(state), clock_(clock), out_(out) {}

    void clockCheck() override;
    void repaintStatus() override;
    bool timeUp() const override { return clock_.timeUp; }
    std::int64_t nextChangeTick(std::int64_t now) override;
    void statusMessage(std::string_view text);
    void clearStatusArea();
    void fastWrite(std::string_view text, int row, int column, int attribute);

    // Seconds the caller has left, to the nearest second.
    long remainingSeconds();
    long remainingSecondsAt(std::int64_t steadyTicks) const;

private:
    void timeField(long remaining);
    void paintStatusArea();

    Platform& platform_;
    VideoMemory& video_;
    KitState& state_;
    KitClock& clock_;
    KitOutput& out_;
};

}  // namespace dw
