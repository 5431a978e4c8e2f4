// ductwright: the door program a BBS starts for one caller.
#include <exception>

#include "app/door.h"
#include "door/command_tail.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
    try {
        dw::PosixPlatform platform;
        dw::Door door(platform, dw::joinArguments(argc, argv));
        return door.run();
    } catch (const std::exception&) {
        // The BBS only ever sees 0; the console was restored on the way out.
        return 0;
    }
}
