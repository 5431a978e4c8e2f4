#pragma once
// A call under supervision on a simulated machine: the kit opened as the
// game opens it, with the supervisor's hot keys hooked in, and the sysop's
// keys that start and steer chat and the shell.
#include <functional>
#include <string>

#include "door/supervisor.h"
#include "support/open_kit.h"

namespace dw::test {

inline constexpr LocalKey kAltCKey{0, 46, true};
inline constexpr LocalKey kAltJKey{0, 36, true};
inline constexpr LocalKey kAltHKey{0, 35, true};
inline constexpr LocalKey kAltMinusKey{0, 130, true};
inline constexpr LocalKey kAltEqualsKey{0, 131, true};
inline constexpr LocalKey kEscKey{27, 1, false};
inline constexpr LocalKey kUpArrowKey{0, 72, false};

template <class Machine = SimulatedPlatform>
struct SupervisedCall {
    explicit SupervisedCall(const CallerInfo& caller = remoteCaller(),
                            const std::function<void(DoorTexts&, DoorSettings&)>& adjust = {}) {
        kit.setSupervision(&supervisor);
        supervisor.allowShell(true);  // as the sysop's --sysop-shell does
        openKit(kit, caller, adjust);
        machine.clearCallerReceived();
    }

    // Presses a hot key now and runs the poll that acts on it.
    void hotKey(LocalKey key) {
        machine.localKeyAt(machine.elapsedMillis(), key);
        supervisor.pollSysopKeys();
    }

    Machine machine;
    Kit kit{machine};
    Supervisor supervisor{kit};
};

}  // namespace dw::test
