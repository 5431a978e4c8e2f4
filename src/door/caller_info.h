#pragma once
// The caller and the call as the drop file describes them. Filled once at
// start-up and fixed for the rest of the run; every field except the kind is
// text, because that is how the kit takes them over.
#include <optional>
#include <string>

#include "platform/link_request.h"

namespace dw {

// Which drop file start-up was given; the codes are fixed.
enum class DropFileKind {
    Unrecognised = -1,  // a path was named but matches no known drop file
    Local = 0,          // no drop file: the sysop at the console
    Dorinfo,            // DORINFO1.DEF and its numbered variants
    DoorSys,            // DOOR.SYS
    InfoBbs,            // INFO.BBS
    CallInfo,           // CALLINFO.BBS
    SfDoors,            // SFDOORS.DAT
    ChainTxt,           // CHAIN.TXT
    PcBoard,            // PCBOARD.SYS
    Door32,             // DOOR32.SYS, which names the link's handle
};

struct CallerInfo {
    std::string dropFilePath;  // upper-cased; only shown in the error line
    DropFileKind dropFileKind = DropFileKind::Unrecognised;
    std::string userName;
    std::string location;
    std::string baudText;      // exactly as the status line shows it
    std::string portText;      // "0" = local, no serial link
    std::string graphicsFlag;  // "1" ANSI, "" none, or the BBS's own digit
    std::string minutesLeft;   // decimal text
    // The connection, when the drop file names more than a port number.
    std::optional<LinkRequest> link;
    // DOOR32.SYS comm type 2: the BBS speaks telnet on the caller's link.
    bool telnetLink = false;
    // DOOR32.SYS's handle when it is 3 and up, whatever the comm type: the
    // caller's socket, which a BBS that relays its caller to a terminal
    // hands down beside it. -1: none.
    int socketHandle = -1;
};

}  // namespace dw
