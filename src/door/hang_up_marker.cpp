/*
 * Turns the node folder from the environment into a file path and writes an empty file there,
 * reporting success as a bool.
 */
#include "door/hang_up_marker.h"

namespace dw {

namespace {
constexpr const char* kNodeFolderVariable = "SBBSNODE";
constexpr const char* kMarkerName = "hangup.now";
}  // namespace

std::optional<std::string> hangUpMarkerPath(const std::optional<std::string>& nodeFolder) {
    if (!nodeFolder || nodeFolder->empty()) return std::nullopt;
    // The empty test above must come first, since back() on an empty string is undefined; "/n1"
    // and "/n1/" both give "/n1/hangup.now".
    const bool slash = nodeFolder->back() == '/';
    return *nodeFolder + (slash ? "" : "/") + kMarkerName;
}

bool leaveHangUpMarker(SupervisedTerminal& terminal) {
    const std::optional<std::string> path = hangUpMarkerPath(terminal.environmentValue(kNodeFolderVariable));
    if (!path) return false;
    if (terminal.files().writeFileAtomic(*path, "")) return true;
    terminal.logToSysop("WARNING: " + *path + " cannot be written: the door drops the line itself");
    return false;
}

}  // namespace dw
