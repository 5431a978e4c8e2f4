#pragma once
// What the sysop says on the command line about the wiring of the call.
#include <string>

#include "term/terminal_profile.h"

namespace dw {

struct DoorOptions {
    // The caller is on standard input and output whatever the drop file
    // says, and the console is not the sysop's: nothing is painted there and
    // no hot key is read from it.
    bool callerOnStandardIo = false;
    // The serial device behind the drop file's COM port 1 to 4; empty when
    // the sysop named none, and then such a port is standard input and output.
    std::string serialDevice;
    // Alt-J may start a shell on the console.
    bool sysopShell = false;
    TerminalProfile terminal = TerminalProfile::Bbs;
};

}  // namespace dw
