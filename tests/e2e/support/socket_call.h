#pragma once
// An ANSI caller, Grace Hopper with 45 minutes, on a socket that the BBS
// passed to the door as descriptor 5 (DOOR.SYS port COM5:), the door started
// with the given options before the drop file.
#include <optional>
#include <string>
#include <vector>

#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {

struct SocketCall {
    explicit SocketCall(const std::vector<std::string>& options = {},
                        CallerTerminal terminal = CallerTerminal::Bbs) {
        writeSampleConfig(node);
        node.write("DOOR.SYS", test::doorSys("Grace Hopper", "45", "GR", "COM5:"));
        auto [callerEnd, doorEnd] = callerLink();
        std::vector<std::string> arguments = options;
        arguments.push_back("DOOR.SYS");
        Launch launch = doorLaunch(node, arguments);
        launch.inherited.push_back({5, doorEnd.get()});
        door.emplace(launch, callerEnd.release(), terminal);
        doorEnd.reset();
    }

    NodeFolder node;
    std::optional<DoorSession> door;
};

}  // namespace dw::e2e
