#include "door/text_file.h"

namespace dw {

std::optional<std::string> readTextFile(NodeFiles& files, const std::string& path) {
    std::optional<std::string> bytes = files.readFile(path, kMostTextFileBytes + 1);
    if (bytes && bytes->size() > kMostTextFileBytes) return std::nullopt;
    return bytes;
}

}  // namespace dw
