#pragma once
// Start-up's first step: from the command tail to the caller's details, read
// from whichever of the eight drop files the BBS left, or the local-mode
// defaults when none is named.
#include <optional>
#include <string>

#include "door/caller_info.h"
#include "door/command_tail.h"
#include "door/door_options.h"
#include "platform/platform.h"

namespace dw {

struct DropFileResult {
    std::optional<CallerInfo> caller;  // set in local mode and when a drop file was read
    std::string errorLine;             // set when the drop file cannot be used
};

// Reads the drop file the tail names. A file that is missing, matched more
// than once, of no known kind, unreadable or too short gives the error line.
// userName comes as the drop file has it; it is proper-cased later. The
// options pick the alias line for the name and cap the minutes.
DropFileResult readCallerInfo(Platform& platform, const CommandTail& tail, const DoorOptions& options = {});

}  // namespace dw
