#include "app/door.h"

#include "door/door_exit.h"
#include "door/goodbye.h"
#include "door/start_up.h"

namespace dw {

void Door::runCall() {
    StartUp startUp(kit_, supervisor_);
    const auto call = startUp.run(commandTail_);
    if (!call) return;
    try {
        // The visit begins here; until it exists, a key says goodbye.
        kit_.input.waitKey();
        sayGoodbye(kit_, supervisor_, call->config);
    } catch (const LeaveCall&) {
        kit_.video.cells.fill(Cell{' ', 7});
        kit_.screen.show("\x1b[1;1HLoss of Carrier has been detected.");
        // Nothing is in play yet; the next key wait ends the call.
        for (;;) kit_.input.waitKey();
    }
}

int Door::run() {
    try {
        runCall();
    } catch (const DoorExit&) {
    } catch (const LeaveCall&) {
        // Raised before the visit could take it: the call is over all the same.
    }
    kit_.port.close();
    kit_.present();
    return 0;
}

}  // namespace dw
