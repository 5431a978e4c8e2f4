/*
 * Builds one log line from a time, a folder, an optional caller and a message, then hands it to
 * the platform. The three texts pass through the same byte filter.
 */
#include "term/sysop_log.h"

#include <cstdio>

namespace dw {
namespace {

void appendClean(std::string& line, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tested as unsigned: a signed char from 0x80 up would be negative and blanked too.
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
}

}  // namespace

std::string sysopLogLine(const DateTime& when, std::string_view folder, std::string_view caller,
                         std::string_view message) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", when.year, when.month, when.day, when.hour,
                  when.minute, when.second);
    std::string line = stamp;
    appendClean(line, folder);
    if (!caller.empty()) {
        line += ' ';
        appendClean(line, caller);
    }
    line += ": ";
    appendClean(line, message);
    return line;
}

void SysopLog::write(std::string_view message) {
    std::string folder = platform_.currentFolder();
    // Node 0 is shown; a negative number leaves the suffix out.
    if (node_ >= 0) folder += " node " + std::to_string(node_);
    platform_.logLine(sysopLogLine(platform_.now(), folder, caller_, message));
}

}  // namespace dw
