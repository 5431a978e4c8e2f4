/*
 * Tells existence by counting wildcard matches; zero and several both give false.
 */
#include "platform/file_exists.h"

namespace dw {

bool fileExists(NodeFiles& files, const std::string& path) { return files.countMatches(path) == 1; }

}  // namespace dw
