#include "door/link_choice.h"

#include "text/text_integer.h"

namespace dw {

std::optional<LinkRequest> chooseLink(const CallerInfo& caller, const DoorOptions& options) {
    using Kind = LinkRequest::Kind;
    const int port = integerValue(caller.portText);
    if (!options.connectAddress.empty()) {
        return LinkRequest{Kind::Connection, port, caller.telnetLink, options.connectAddress};
    }
    if (options.callerOnStandardIo) {
        LinkRequest link{Kind::StandardIo, port, false, {}, options.login == LoginMode::Telnet, caller.socketHandle};
        link.webPort = options.login == LoginMode::Web;
        link.trustedProxies = options.trustedProxies;
        link.webPageFolder = options.webPageFolder;
        return link;
    }
    if (caller.link) return caller.link;
    if (port == 0) return std::nullopt;
    if (port >= 1 && port <= 4) {
        if (options.serialDevice.empty()) return LinkRequest{Kind::StandardIo, port, false, {}};
        return LinkRequest{Kind::SerialDevice, port, false, options.serialDevice};
    }
    // Any other number is a descriptor the BBS left open (one that is not,
    // or a negative one, fails to open and ends the call with its error).
    return LinkRequest{Kind::Descriptor, port, false, {}};
}

}  // namespace dw
