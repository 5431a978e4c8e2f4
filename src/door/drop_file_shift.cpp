#include "door/drop_file_shift.h"

#include <string_view>

namespace dw {
namespace {

bool isGraphicsWord(std::string_view line) { return line == "GR" || line == "NG" || line == "7E" || line == "RIP"; }
bool isTrueOrFalse(std::string_view line) { return line == "TRUE" || line == "FALSE"; }

// The word belongs on line `expected`; found on the line before it, and not
// on its own line, the file is one line short.
bool movedUp(const std::vector<std::string>& lines, std::size_t expected, bool (*isWord)(std::string_view)) {
    if (lines.size() < expected - 1 || !isWord(lines[expected - 2])) return false;
    return lines.size() < expected || !isWord(lines[expected - 1]);
}

}  // namespace

std::optional<std::size_t> missingLine(DropFileKind kind, const std::vector<std::string>& lines) {
    if (kind == DropFileKind::DoorSys && movedUp(lines, 20, isGraphicsWord)) return 5;
    if (kind == DropFileKind::SfDoors && movedUp(lines, 10, isTrueOrFalse)) return 5;
    return std::nullopt;
}

}  // namespace dw
