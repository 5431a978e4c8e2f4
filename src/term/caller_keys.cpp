#include "term/caller_keys.h"

namespace dw {

// Feeds the filter until it gives a key or the link has no more. A held
// sequence is decided only when its wait is over and nothing more came:
// bytes that arrived while the door was busy still belong to it.
void CallerKeys::advance() {
    if (ready_) return;
    const std::int64_t now = platform_.steadyTicks();
    while (port_.bytesWaiting() > 0) {
        ready_ = filter_.feed(static_cast<char>(port_.readByte()));
        if (filter_.holding()) lastByteTick_ = now;
        if (ready_) return;
    }
    if (filter_.holding() && now >= lastByteTick_ + kEscapeWaitTicks) ready_ = filter_.expire();
}

bool CallerKeys::keyWaiting() {
    advance();
    return ready_.has_value();
}

std::optional<char> CallerKeys::readKey() {
    advance();
    const std::optional<char> key = ready_;
    ready_.reset();
    return key;
}

std::optional<std::int64_t> CallerKeys::decisionTick() const {
    if (ready_ || !filter_.holding()) return std::nullopt;
    return lastByteTick_ + kEscapeWaitTicks;
}

void CallerKeys::purge() {
    port_.purgeInput();
    filter_.reset();
    ready_.reset();
}

}  // namespace dw
