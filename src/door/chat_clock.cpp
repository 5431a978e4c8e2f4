#include "door/chat_clock.h"

#include <algorithm>
#include <limits>

namespace dw {

void ChatClock::pauseClock(int minutesLeftNow) {
    // The count is 16-bit; an allowance beyond it is held at the limit, not
    // wrapped into a negative one that would end the call after chat.
    using Limits = std::numeric_limits<std::int16_t>;
    savedMinutes_ = static_cast<std::int16_t>(std::clamp<int>(minutesLeftNow, Limits::min(), Limits::max()));
    kit_.state.clockRunning = false;
}

void ChatClock::resumeClock() {
    kit_.clock.allowedTicks =
        static_cast<std::int32_t>(kit_.clock.elapsed(kit_.platform.steadyTicks()) +
                                  std::int64_t{savedMinutes_} * kTicksPerMinute - kTicksPerSecond);
    kit_.status.clockCheck();
    kit_.state.clockRunning = true;
}

}  // namespace dw
