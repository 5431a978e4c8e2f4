#pragma once
// What the sysop says on the command line about the wiring of the call.
#include <string>

#include "term/kit_clock.h"
#include "term/terminal_profile.h"

namespace dw {

// How a caller with no BBS and no drop file is let in.
enum class LoginMode {
    None,    // a BBS started the door with a drop file
    Telnet,  // a raw TCP connection: the door opens the telnet session
    Raw,     // bytes as they are, as a browser's WebSocket bridge passes them
};

// New players of the login mode an hour may bring: from one address, from
// anywhere, and from one network (an IPv4 /24, an IPv6 /48), so that a
// handful of addresses cannot use up the hour for everyone.
struct RegistrationLimits {
    int perAddress = 3;
    int overall = 30;
    int perNetwork = 5;
};

struct DoorOptions {
    // The caller is on standard input and output whatever the drop file
    // says, and the console is not the sysop's: nothing is painted there and
    // no hot key is read from it.
    bool callerOnStandardIo = false;
    // The serial device behind the drop file's COM port 1 to 4; empty when
    // the sysop named none, and then such a port is standard input and output.
    std::string serialDevice;
    // HOST:PORT of a socket the BBS listens on for the door (ENiGMA's socket
    // doors): the door connects there and that connection is the caller.
    // Empty when the BBS hands the caller over itself.
    std::string connectAddress;
    // Alt-J may start a shell on the console.
    bool sysopShell = false;
    TerminalProfile terminal = TerminalProfile::Bbs;
    // The caller logs in by name and password on standard input and output;
    // there is then no drop file, no sysop key and no shell.
    LoginMode login = LoginMode::None;
    // What a caller who logged in may play, in minutes.
    int loginMinutes = 30;
    // The most minutes a drop file may give a call, for BBSes that write a
    // constant there; --minutes sets it with loginMinutes.
    int mostDropFileMinutes = kMostMinutes;
    // The player's name is the drop file's alias line, where its kind has
    // one, rather than the name the kind gives by default.
    bool aliasName = false;
    // A drop file's AVATAR (graphics 2 and up) means ANSI: the RBBS
    // convention of DORINFO1.DEF, which some BBSes write.
    bool noAvatar = false;
    RegistrationLimits newPlayers;
    // The node's number in the sysop's log; -1 when it has none.
    int node = -1;
};

}  // namespace dw
