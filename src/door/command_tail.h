#pragma once
// The door's command tail: the drop-file path, then optionally a blank and
// the configuration path.
#include <string>
#include <string_view>

namespace dw {

struct CommandTail {
    std::string dropFilePath;  // as given, not upper-cased
    std::string configPath;
};

// Splits the tail at its first blank; leading blanks are dropped first, as
// DOS drops them before a program sees its tail.
CommandTail splitCommandTail(std::string_view tail);

}  // namespace dw
