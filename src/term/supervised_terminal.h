#pragma once
// The caller's terminal as the door's supervision sees it: the screens'
// Terminal, and what the sysop's side of a call needs besides: the clock,
// the status area, the screens' copy, the sysop's keys, the line and its
// DTR, the texts and settings the kit holds. The kit implements it; the
// supervisor, chat and the shell name none of the kit's parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_key.h"
#include "platform/platform.h"
#include "term/call_supervision.h"
#include "term/emulation.h"
#include "term/kit_tables.h"
#include "term/screen_repaint.h"
#include "term/terminal.h"

namespace dw {

class SupervisedTerminal : public Terminal {
public:
    // The texts and settings the kit took at link start, as the call changed them.
    virtual const DoorTexts& texts() const = 0;
    virtual const DoorSettings& settings() const = 0;
    virtual Emulation emulation() const = 0;
    // No link: start-up chose none for this call.
    virtual bool localMode() const = 0;

    // The caller's clock: the steady tick count, the ticks used, the start
    // moved by ticks (later gives time), the ticks allowed from its start.
    virtual std::int64_t steadyTicks() = 0;
    virtual std::int64_t clockElapsed() = 0;
    virtual void moveClockStart(std::int64_t ticks) = 0;
    virtual void setAllowedTicks(std::int32_t ticks) = 0;
    virtual std::int32_t minutesAllowed() const = 0;
    // Paints the time field and records whether the time is used up.
    virtual void clockCheck() = 0;
    // Acts on time used up, as a wait of the kit does.
    virtual void lookAtClock(ClockLook look) = 0;
    // The time field shows the pause while the sysop chats; the hot keys
    // know chat is on.
    virtual bool clockRunning() const = 0;
    virtual void setClockRunning(bool running) = 0;
    virtual bool chatActive() const = 0;
    virtual void setChatActive(bool active) = 0;

    // The sysop's screen: the status area, the local screen alone, and a
    // copy of both screens to paint again after chat or the shell.
    virtual void statusMessage(std::string_view text) = 0;
    virtual void writeStatus(std::string_view text, int row, int column, int attribute) = 0;
    virtual void repaintStatus() = 0;
    virtual void showLocally(std::string_view bytes) = 0;
    virtual void clearLocalScreen() = 0;
    virtual void clearLocalWindow() = 0;
    virtual void present() = 0;
    virtual ScreenCopy copyScreens() const = 0;
    virtual void repaintScreens(const ScreenCopy& copy) = 0;

    // Printers beyond the screens': a print no clock check follows, new
    // lines and rub-outs.
    virtual void kitPrintUnclocked(std::string_view text) = 0;
    virtual void kitNewLines(int count) = 0;
    virtual void kitBackspaces(int count) = 0;

    // Waits and keys, each side's apart.
    virtual void waitTicks(int count) = 0;
    virtual void releaseTimeSlice() = 0;
    virtual void pollSysopKeys() = 0;
    virtual void purgeInput() = 0;
    virtual bool altHeld() = 0;
    virtual std::optional<LocalKey> readLocalKey() = 0;
    virtual bool callerKeyWaiting() = 0;
    virtual std::optional<char> readCallerKey() = 0;

    // The caller's line.
    virtual bool carrierLost() = 0;
    virtual bool hasDtrLine() const = 0;
    virtual void setDtr(bool high) = 0;
    virtual void stopSending() = 0;
    // A web request answered in HTTP: no caller was on the line.
    virtual bool servedWithoutCaller() const = 0;
    virtual void closeLink() = 0;

    // The machine around the call.
    virtual StopRequest stopRequest() = 0;
    virtual std::optional<std::string> environmentValue(const std::string& name) = 0;
    virtual bool runShell() = 0;
};

}  // namespace dw
