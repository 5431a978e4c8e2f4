#pragma once
#include <string>

#include "platform/platform.h"

namespace dw {

// True only when exactly one directory entry matches the path (DOS
// wildcards allowed): a second match makes the name ambiguous.
bool fileExists(Platform& platform, const std::string& path);

}  // namespace dw
