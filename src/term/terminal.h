#pragma once
// The caller's terminal as the screens see it: the printers, the keys, the
// pauses, the time of day, and the lines only the sysop reads. The kit
// implements it; a test may stand in a terminal that records what it is
// asked to do.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/node_files.h"
#include "term/key.h"
#include "term/printer.h"

namespace dw {

class Terminal : public Printer {
public:
    // The next key; there always is one.
    virtual Key waitKey() = 0;
    // A polling prompt's read: the next key, or none (NUL, an empty text)
    // after one idle pass.
    virtual Key pollPromptKey() = 0;
    // A key from either side waits to be read.
    virtual bool keyWaiting() = 0;
    // A pause that a local key ends early (the key stays).
    virtual void pauseSeconds(int seconds) = 0;
    // A key wait with a deadline: the next key, or none once the steady
    // tick count reaches tick. Each look for a key is a key read's (the
    // call and the clock looked at), no inactivity is counted, and the
    // carrier is watched after every sleep.
    virtual std::optional<Key> waitKeyUntil(std::int64_t tick) = 0;
    // A hold that no key ends, until the steady tick count reaches tick;
    // keys typed meanwhile stay, and the carrier is watched every second.
    virtual void holdUntil(std::int64_t tick) = 0;
    virtual DateTime now() = 0;
    // The timer: ticks since local midnight, as the shuffle reads them.
    virtual std::uint32_t biosTicks() = 0;
    // A line for the sysop alone: the status area and the sysop's log.
    // An empty line says nothing.
    virtual void reportToSysop(std::string_view line) = 0;
    // A line for the sysop's log alone, as it happens.
    virtual void logToSysop(std::string_view line) = 0;
    // The node's files behind the terminal, which the records and the
    // league read and write: all the screens reach of the machine.
    virtual NodeFiles& files() = 0;
};

}  // namespace dw
