#pragma once
// Which connection to the caller to open.
namespace dw {

struct LinkRequest {
    enum class Kind {
        ByPort,      // a drop file's port: 1 to 4 serial ports, larger an inherited descriptor
        Descriptor,  // an inherited descriptor by number (a DOOR32.SYS socket handle)
        StandardIo,  // the BBS connected the caller to standard input and output
    };
    Kind kind = Kind::ByPort;
    int number = 0;       // the port or the descriptor
    bool telnet = false;  // the socket speaks telnet's data layer
};

}  // namespace dw
