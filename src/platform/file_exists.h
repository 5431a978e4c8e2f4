#pragma once
#include <string>

#include "platform/node_files.h"

namespace dw {

// True only when exactly one directory entry matches the path (DOS
// wildcards allowed): a second match makes the name ambiguous.
bool fileExists(NodeFiles& files, const std::string& path);

}  // namespace dw
