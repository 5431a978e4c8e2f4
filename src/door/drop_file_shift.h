#pragma once
// Drop files one line short: some writers leave a line out, and every field
// after it moves up by one. Found only where a later field shows it beyond
// doubt.
#include <optional>
#include <string>
#include <vector>

#include "door/caller_info.h"

namespace dw {

// The number of the line the file left out, when its lines show one:
// a DOOR.SYS with its graphics word (GR, NG, 7E, RIP) on line 19 instead of
// 20 lacks line 5; an SFDOORS.DAT with its TRUE or FALSE on line 9 instead
// of 10 lacks its speed, line 5.
std::optional<std::size_t> missingLine(DropFileKind kind, const std::vector<std::string>& lines);

}  // namespace dw
