#pragma once
// Players' passwords as libcrypt's salted yescrypt hashes ("$y$..."): the
// password itself is never kept, logged or compared.
#include <string>
#include <string_view>

namespace dw {

// A new hash with a fresh random salt; empty when libcrypt cannot make one.
std::string hashPassword(std::string_view password);

// True when password gives hash again. The two hashes are compared in
// constant time, so the time taken tells nothing about how much matched.
bool passwordMatches(std::string_view password, std::string_view hash);

}  // namespace dw
