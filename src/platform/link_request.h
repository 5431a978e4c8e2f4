#pragma once
// Which connection to the caller to open.
#include <string>

#include "platform/trusted_proxies.h"

namespace dw {

struct LinkRequest {
    enum class Kind {
        SerialDevice,  // a serial device the sysop named, by its path
        Descriptor,    // an inherited descriptor by number (a socket or a terminal the BBS left open)
        StandardIo,    // the BBS connected the caller to standard input and output
        Connection,    // the door connects to the BBS, which takes that connection as the caller's
    };
    Kind kind = Kind::StandardIo;
    int number = 0;       // the descriptor; for the other kinds the drop file's port, if any
    bool telnet = false;  // the socket speaks telnet's data layer
    std::string device;   // the serial device's path; for a Connection the BBS's HOST:PORT
    // A raw TCP connection whose telnet session the door opens itself.
    bool telnetSession = false;
    // With StandardIo: the caller's socket that the BBS relays to the
    // terminal or pipe and hands down as well (DOOR32.SYS's handle); a
    // hang-up shuts it down. -1: none.
    int relayedSocket = -1;
    // With StandardIo: the connection came to the web port, where the door
    // is the web server of the page and its WebSocket (web_socket_link.h).
    bool webPort = false;
    // With StandardIo: an rlogin connection, whose handshake the link reads
    // first (rlogin_handshake.h).
    bool rlogin = false;
    TrustedProxies trustedProxies{};
    std::string webPageFolder{};  // where the page's files are; empty: none are served
};

}  // namespace dw
