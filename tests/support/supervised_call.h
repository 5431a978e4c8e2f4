#pragma once
// A call under supervision on a simulated machine: the kit opened as the
// game opens it, with the supervisor's hot keys hooked in, and the sysop's
// keys that start and steer chat and the shell.
#include <functional>
#include <string>

#include "door/supervisor.h"
#include "support/open_kit.h"
#include "support/sysop_keys.h"

namespace dw::test {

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
        kit.pollSysopKeys();
    }

    Machine machine;
    Kit kit{machine};
    Supervisor supervisor{kit};
};

}  // namespace dw::test
