#include "door/chat_clock.h"

#include <algorithm>
#include <limits>

#include "term/kit_clock.h"

namespace dw {

void ChatClock::pauseClock(int minutesLeftNow) {
    // The count is 16-bit; an allowance beyond it is held at the limit, not
    // wrapped into a negative one that would end the call after chat.
    using Limits = std::numeric_limits<std::int16_t>;
    savedMinutes_ = static_cast<std::int16_t>(std::clamp<int>(minutesLeftNow, Limits::min(), Limits::max()));
    kit_.setClockRunning(false);
}

void ChatClock::resumeClock() {
    kit_.setAllowedTicks(static_cast<std::int32_t>(kit_.clockElapsed() + std::int64_t{savedMinutes_} * kTicksPerMinute -
                                                   kTicksPerSecond));
    kit_.clockCheck();
    kit_.setClockRunning(true);
}

}  // namespace dw
