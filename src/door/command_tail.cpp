/*
 * Cuts the tail into two owned strings, both empty when it holds nothing but blanks.
 */
#include "door/command_tail.h"

namespace dw {

CommandTail splitCommandTail(std::string_view tail) {
    const std::size_t start = tail.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    tail.remove_prefix(start);
    const std::size_t blank = tail.find(' ');
    if (blank == std::string_view::npos) return {std::string(tail), {}};
    // Further blanks stay: "A  B" gives " B".
    return {std::string(tail.substr(0, blank)), std::string(tail.substr(blank + 1))};
}

}  // namespace dw
