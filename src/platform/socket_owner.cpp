/*
 * Finds a connection in the socket table by comparing two address columns as text; the first
 * matching line decides the answer.
 */
#include "platform/socket_owner.h"

#include "text/text_lines.h"

#include <charconv>
#include <string>
#include <vector>

namespace dw {
namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
        // The last word has no space after it, so the line's length stands in for npos.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace

// The columns: sl, local_address, rem_address, st, tx:rx, tr:when, retrnsmt, uid.
std::optional<unsigned> socketOwner(std::string_view table, std::string_view from, std::string_view to) {
    for (const std::string& line : splitTextLines(table)) {
        const std::vector<std::string_view> w = words(line);
        // The count is tested first, so w[7] exists below.
        if (w.size() < 8 || w[1] != from || w[2] != to) continue;
        unsigned uid = 0;
        const auto [end, error] = std::from_chars(w[7].data(), w[7].data() + w[7].size(), uid);
        // The whole word must be a number that fits: "1000x" gives none, not 1000.
        if (error != std::errc() || end != w[7].data() + w[7].size()) return std::nullopt;
        return uid;
    }
    return std::nullopt;
}

}  // namespace dw
