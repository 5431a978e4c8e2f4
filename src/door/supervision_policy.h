#pragma once
// What call supervision does at one look at the call: the sysop's hot key,
// the carrier, the inactivity count. A pure decision; the Supervisor acts on it.
#include <cstdint>

namespace dw {

// Codes of readBiosKey for the sysop's hot keys (minus the scan code).
namespace hotkey {
inline constexpr int kAltR = -19, kAltX = -45, kAltH = -35, kAltJ = -36, kAltMinus = -130, kAltEquals = -131,
                     kAltC = -46;
}  // namespace hotkey

enum class HotKeyAction {
    None,                          // no key, or one that is read and ignored
    ReturnToBbs,                   // Alt-R, Alt-X where allowed
    HangUp,                        // Alt-H
    TakeTime,                      // Alt-minus
    GiveTime,                      // Alt-equals
    Chat,                          // Alt-C
    Shell,                         // Alt-J when the sysop allowed it
    ShellRefused,                  // Alt-J otherwise
    ShellRefusedOnCallersConsole,  // Alt-J, allowed or not, on a console that may be the caller's
};

// What the decision reads, apart from the moment and the key.
struct SupervisionState {
    bool altRxAllowed = false;
    bool timeChangeAllowed = false;  // the table allows it and the clock runs
    bool chatActive = false;
    bool shellAllowed = false;
    // A BBS started the door in local mode; many relay their caller to the
    // door's console and say local, so its keyboard gets no sysop power.
    bool consoleMayBeCallers = false;
    std::int64_t inactivityStart = 0;  // whole seconds of the steady clock
    bool inactivityWarned = false;
    int inactivitySeconds = 120;
};

struct SupervisionDecision {
    HotKeyAction hotKey = HotKeyAction::None;
    // Alt-minus, Alt-equals and Alt-C count as activity.
    bool resetInactivity = false;
    // The caller waited too long: the warning once, then the hang-up; a
    // look that comes late does both.
    bool warnInactive = false;
    bool hangUpInactive = false;
    // The whole second in which the next of those two is due: the warning
    // in the first whole second past the limit less 30, the hang-up in the
    // first past the limit.
    std::int64_t inactivityDueSecond = 0;
    // After the key's action: the call is gone.
    bool carrierLost = false;
};

// hotKey is 0 when no key was read; nowSeconds in whole steady seconds.
SupervisionDecision decideSupervision(const SupervisionState& state, std::int64_t nowSeconds, bool callGone,
                                      int hotKey);

}  // namespace dw
