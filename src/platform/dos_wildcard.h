#pragma once
// DOS file names with wildcards: * and ? are the only special characters.
#include <string>
#include <string_view>

namespace dw {

// The same name as an fnmatch pattern: brackets and backslashes escaped.
std::string dosWildcardPattern(std::string_view dosName);

// Whether fileName (one part of a path) matches dosName; a leading dot is
// matched only by a dot, as a listing of the folder shows it.
bool dosNameMatches(std::string_view dosName, const std::string& fileName);

}  // namespace dw
