/*
 * Splits the log into lines and builds the expected ones, so that tests can compare them without
 * the changing time.
 */
#include "support/sysop_log_lines.h"

#include <filesystem>
#include <regex>

namespace dw::e2e {

namespace {

const std::regex kStamp("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ");
// 10 for the date, 8 for the time and the blank after each.
constexpr std::size_t kStampSize = 20;

}  // namespace

std::vector<std::string> unstampedLines(std::string_view log) {
    std::vector<std::string> lines;
    while (!log.empty()) {
        const std::size_t end = log.find('\n');
        std::string line(log.substr(0, end));
        // A last line without LF takes all that is left, which ends the loop; an LF at the very
        // end adds no empty line, but blank lines between others are kept.
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
        if (line.size() >= kStampSize && std::regex_match(line.substr(0, kStampSize), kStamp)) {
            line.erase(0, kStampSize);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Throws when the folder does not exist.
std::string folderAsLogged(const NodeFolder& node) { return std::filesystem::canonical(node.path()).string(); }

std::string logEntry(const NodeFolder& node, std::string_view caller, std::string_view message) {
    std::string entry = folderAsLogged(node);
    if (!caller.empty()) entry += " " + std::string(caller);
    return entry + ": " + std::string(message);
}

// Searches anywhere, even in the middle of a line.
bool holdsStamp(std::string_view bytes) {
    return std::regex_search(bytes.begin(), bytes.end(), kStamp);
}

}  // namespace dw::e2e
