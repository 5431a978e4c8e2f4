#pragma once
// What the BBS handed the process at its start, as far as the choice of the
// caller's link needs it: whether standard input and output are terminals,
// and whether the socket the drop file names is a live connection.
namespace dw {

struct Handover {
    bool inputTerminal = true;     // standard input is a terminal
    bool outputTerminal = true;    // standard output is a terminal
    bool connectedSocket = false;  // the drop file's handle is an open socket with a peer
};

}  // namespace dw
