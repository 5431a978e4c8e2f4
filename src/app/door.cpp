#include "app/door.h"

#include "door/door_exit.h"
#include "door/start_up.h"
#include "screens/ansi_warning.h"
#include "screens/visit.h"

namespace dw {

void Door::runCall() {
    kit_.setTerminalProfile(options_.terminal);
    StartUp startUp(kit_, supervisor_, options_);
    std::optional<StartedCall> call;
    try {
        call = startUp.run(commandTail_);
        if (call) warnWithoutAnsi(kit_, supervisor_, *call);
    } catch (const LeaveCall&) {
        // Gone before the visit began: nothing is in play, the call just ends.
        supervisor_.showLeaveNotice();
        supervisor_.returnToBbs();
    }
    if (!call) return;
    Visit visit(kit_, supervisor_, *call);
    visit.run();
}

int Door::run() {
    try {
        runCall();
    } catch (const DoorExit&) {
    }
    kit_.port.close();
    kit_.present();
    return 0;
}

}  // namespace dw
