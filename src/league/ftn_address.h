#pragma once
// FidoNet-style addresses, zone:net/node with an optional .point, as the
// league names its systems and their files.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The address in its plain form ("21:1/101", "21:1/101.2"); nullopt unless
// every part is a decimal number of at most five digits.
std::optional<std::string> canonicalAddress(std::string_view text);

// The address as a file or folder name: "21-1-101", "21-1-101-2".
std::string addressStem(std::string_view canonical);

}  // namespace dw
