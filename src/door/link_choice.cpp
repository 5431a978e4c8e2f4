#include "door/link_choice.h"

#include "text/text_integer.h"

namespace dw {

std::optional<LinkRequest> chooseLink(const CallerInfo& caller, const DoorOptions& options, const Handover& handed) {
    using Kind = LinkRequest::Kind;
    const int port = integerValue(caller.portText);
    if (options.connectAddress) {
        return LinkRequest{Kind::Connection, port, caller.telnetLink, *options.connectAddress};
    }
    if (options.callerOnStandardIo) {
        LinkRequest link{Kind::StandardIo, port, false, {}, options.login == LoginMode::Telnet, caller.socketHandle};
        link.webPort = options.login == LoginMode::Web;
        link.rlogin = options.login == LoginMode::Rlogin;
        link.trustedProxies = options.trustedProxies;
        link.webPageFolder = options.webPageFolder;
        return link;
    }
    if (caller.link) return caller.link;
    if (port == 0) {
        // The live socket alone is the caller's own telnet connection
        // (WWIV); beside a terminal on standard input it is the socket of a
        // BBS that relays its caller to that terminal (Envy), and local
        // mode stays.
        const bool socketAlone = caller.socketHandle > 2 && handed.connectedSocket && !handed.inputTerminal;
        if (socketAlone) return LinkRequest{Kind::Descriptor, caller.socketHandle, true, {}};
        return std::nullopt;
    }
    if (port >= 1 && port <= 4) {
        if (options.serialDevice.empty()) return LinkRequest{Kind::StandardIo, port, false, {}};
        return LinkRequest{Kind::SerialDevice, port, false, options.serialDevice};
    }
    // Any other number is a descriptor the BBS left open (one that is not,
    // or a negative one, fails to open and ends the call with its error).
    return LinkRequest{Kind::Descriptor, port, false, {}};
}

bool nobodyToPlay(const std::optional<LinkRequest>& link, const Handover& handed) {
    return !link && !handed.inputTerminal && !handed.outputTerminal;
}

}  // namespace dw
