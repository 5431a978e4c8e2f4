#pragma once
// The caller's keys: the link's bytes with the terminal's key sequences
// taken out (CallerKeyFilter). An ESC with nothing after it waits
// kEscapeWaitTicks for the rest of a sequence, as terminals do; nothing
// sleeps here: a wait of the kit sleeps until decisionTick().
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "term/caller_key_filter.h"
#include "term/caller_link.h"

namespace dw {

class CallerKeys {
public:
    // Two ticks, 110 ms at most since the last byte: a sequence's bytes
    // come in one write of the terminal, and a relay splits it by less.
    static constexpr std::int64_t kEscapeWaitTicks = 2;

    CallerKeys(Platform& platform, CallerLink& port) : platform_(platform), port_(port) {}

    // True when a key is ready; reads the link as far as the next key.
    bool keyWaiting();
    // The next key; nullopt when none is ready.
    std::optional<char> readKey();
    // The tick at which a held ESC or a sequence cut short is decided;
    // nullopt when nothing waits on the clock.
    std::optional<std::int64_t> decisionTick() const;
    // Forgets what the link and the filter hold.
    void purge();

private:
    void advance();

    Platform& platform_;
    CallerLink& port_;
    CallerKeyFilter filter_;
    std::optional<char> ready_;
    std::int64_t lastByteTick_ = 0;  // when the held sequence last grew
};

}  // namespace dw
