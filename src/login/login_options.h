#pragma once
// What the sysop says on the command line of the login of a caller with no BBS.

namespace dw {

// How a caller with no BBS and no drop file is let in.
enum class LoginMode {
    None,    // a BBS started the door with a drop file
    Telnet,  // a raw TCP connection: the door opens the telnet session
    Raw,     // bytes as they are, as a browser's WebSocket bridge passes them
    Web,     // the web port: the door serves the page and speaks its WebSocket
    Rlogin,  // a door server's rlogin port: a trusted BBS names its caller
};

// New players of the login mode an hour may bring: from one address, from
// anywhere, and from one network (an IPv4 /24, an IPv6 /48), so that a
// handful of addresses cannot use up the hour for everyone.
struct RegistrationLimits {
    int perAddress = 3;
    int overall = 30;
    int perNetwork = 5;
};

}  // namespace dw
