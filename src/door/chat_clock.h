#pragma once
// The caller's clock around a sysop chat: the minutes left when chat begins
// are given back when it ends, while the ticks keep counting underneath so
// the time limit still holds during chat.
#include <cstdint>

#include "term/supervised_terminal.h"

namespace dw {

class ChatClock {
public:
    explicit ChatClock(SupervisedTerminal& kit) : kit_(kit) {}

    // Chat begins: remembers the whole minutes left and shows the clock as paused.
    void pauseClock(int minutesLeftNow);
    // Chat ends: the caller again has the whole minutes saved by pauseClock.
    void resumeClock();

    std::int16_t savedMinutes() const { return savedMinutes_; }

private:
    SupervisedTerminal& kit_;
    std::int16_t savedMinutes_ = 0;
};

}  // namespace dw
