#pragma once
// The sysop's log as the door writes it on standard error, one line per
// event: "YYYY-MM-DD HH:MM:SS <folder>[ <caller>]: <message>".
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"

namespace dw::e2e {

// The lines without their date and time stamps; a line that has none is
// kept whole, so that a comparison shows it.
std::vector<std::string> unstampedLines(std::string_view log);
// The node folder as the door names it: as the system resolves it.
std::string folderAsLogged(const NodeFolder& node);
// A line as it stands after the stamp, for the door run in node.
std::string logEntry(const NodeFolder& node, std::string_view caller, std::string_view message);
// Whether bytes hold anything with the shape of a stamp.
bool holdsStamp(std::string_view bytes);

}  // namespace dw::e2e
