#pragma once
// Which connection a call uses: from the drop file and the sysop's options.
#include <optional>

#include "door/caller_info.h"
#include "door/door_options.h"
#include "platform/handover.h"
#include "platform/link_request.h"

namespace dw {

// With --connect the BBS's listening socket, whatever the drop file says
// (telnet when DOOR32.SYS says comm type 2). None for a local call. A COM port 1 to 4 opens a serial device only when
// the sysop named one: on a Linux BBS it is otherwise the caller on
// standard input and output, even when that is a terminal, since BBSes run
// doors on pseudo-terminals and the machine's own serial ports are seldom
// a caller's. DOOR32.SYS comm type 0 is local, except where it names a
// connected socket and standard input is no terminal: the BBS (WWIV's
// default) handed the caller's telnet connection over on that socket alone.
std::optional<LinkRequest> chooseLink(const CallerInfo& caller, const DoorOptions& options,
                                      const Handover& handed = {});

// Local mode where the door has no terminal at all: nobody could play, and
// the wiring is wrong.
bool nobodyToPlay(const std::optional<LinkRequest>& link, const Handover& handed);

}  // namespace dw
