/*
 * Counts directory matches, so none and several both give false.
 */
#include "platform/file_exists.h"

namespace dw {

bool fileExists(Platform& platform, const std::string& path) { return platform.countMatches(path) == 1; }

}  // namespace dw
