#pragma once
// Reading a text file the sysop or the BBS gave (a drop file, DUCTW.CFG)
// with a bound, so that one linked to an endless source cannot grow the door.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/node_files.h"

namespace dw {

// Far more than any real drop file or configuration, room for fields of a
// megabyte still.
inline constexpr std::size_t kMostTextFileBytes = std::size_t{4} << 20;

// The file's bytes; nullopt, as for a file that cannot be read, when it
// holds more than kMostTextFileBytes.
std::optional<std::string> readTextFile(NodeFiles& files, const std::string& path);

}  // namespace dw
