#pragma once
// The door's word to a BBS that hangs its caller up after the door: the
// file hangup.now in the node folder that $SBBSNODE names (Synchronet). A
// BBS that takes this word keeps the caller's line for the whole call (its
// socket pair serves every door started in it), so a door that has left the
// marker leaves the line alone; where no marker can be left, the door drops
// the line itself.
#include <optional>
#include <string>

#include "term/supervised_terminal.h"

namespace dw {

// The marker's path in the folder the environment names; nullopt when it
// names none.
std::optional<std::string> hangUpMarkerPath(const std::optional<std::string>& nodeFolder);

// Leaves the marker where the environment asks for one. True when it is
// there; a marker that cannot be written is logged and gives false.
bool leaveHangUpMarker(SupervisedTerminal& terminal);

}  // namespace dw
