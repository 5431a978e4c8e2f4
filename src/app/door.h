#pragma once
// One whole call of the door around a Platform: start-up, then the visit.
#include <string>

#include "door/door_options.h"
#include "door/supervisor.h"
#include "platform/platform.h"
#include "term/kit.h"

namespace dw {

class Door {
public:
    Door(Platform& platform, std::string commandTail, DoorOptions options = {})
        : platform_(platform), commandTail_(std::move(commandTail)), options_(std::move(options)) {}

    // Runs the call to its end, whichever way it ends. Always 0.
    int run();

private:
    void runCall();

    Platform& platform_;
    std::string commandTail_;
    DoorOptions options_;
    Kit kit_{platform_};
    Supervisor supervisor_{kit_};
};

}  // namespace dw
