#include "app/door.h"

#include "door/door_exit.h"
#include "door/start_up.h"
#include "screens/ansi_warning.h"
#include "screens/visit.h"

namespace dw {

void Door::runCall() {
    kit_.setTerminalProfile(options_.terminal);
    StartUp startUp(platform_, kit_, supervisor_, options_);
    const std::optional<StartedCall> call = startUp.run(commandTail_);
    if (!call) return;
    // A forced end before the visit has nothing in play: the supervisor
    // shows its notice and ends the call.
    warnWithoutAnsi(kit_, supervisor_, *call);
    Visit visit(kit_, supervisor_, *call);
    visit.run();
}

int Door::run() {
    try {
        runCall();
    } catch (const DoorExit&) {
    }
    kit_.closeLink();
    kit_.present();
    return 0;
}

}  // namespace dw
