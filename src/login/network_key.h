#pragma once
// The network a caller's address counts in for the limits on new players:
// an IPv4 address's /24, an IPv6 address's /48 (what one site is given), so
// that a few addresses of one network count as one.
#include <string>
#include <string_view>

namespace dw {

// "192.0.2.7" gives "192.0.2.0/24", "2001:db8:1:2::/64" gives
// "2001:db8:1::/48"; text that is no address gives "".
std::string networkOf(std::string_view address);

}  // namespace dw
