// The kit's waits with a deadline of their own, for a caller who is not yet
// on the call's clock: no inactivity count, and the carrier watched.
#include <algorithm>

#include "term/kit.h"

namespace dw {

// The wait sleeps in the platform until a byte, a local key, a stop
// request or the deadline comes; a held ESC is decided sooner.
std::optional<Key> Kit::waitKeyUntil(std::int64_t tick) {
    for (;;) {
        if (input.keyPending() > 0) {
            std::string key = input.readKeyNow();
            if (!key.empty()) return Key(std::move(key));
        }
        const std::int64_t left = tick - platform.steadyTicks();
        if (left <= 0) return std::nullopt;
        present();
        // Whole milliseconds that cover the ticks left.
        int millis = static_cast<int>((left * 86'400'000 + kTicksPerDay - 1) / kTicksPerDay);
        if (const auto escape = keys.decisionTick()) millis = std::min(millis, platform.millisUntilTick(*escape));
        platform.waitForActivity(port.device(), millis);
        if (supervision_) supervision_->watchCarrier();
    }
}

void Kit::holdUntil(std::int64_t tick) {
    present();
    for (int millis = platform.millisUntilTick(tick); millis > 0; millis = platform.millisUntilTick(tick)) {
        platform.sleep(std::min(millis, 1'000));
        if (supervision_) supervision_->watchCarrier();
    }
}

}  // namespace dw
