#pragma once
// A name as it may be shown to callers or written into a bulletin: control
// bytes (0 to 31 and 127) are blanks, so a name cannot carry terminal
// commands (a title change, a clear screen) to everyone who reads it.
#include <string>
#include <string_view>

namespace dw {

std::string printableName(std::string_view name);

}  // namespace dw
