/*
 * Checks that networkOf cuts an IPv4 address to its first three numbers and an IPv6 address to its
 * first 48 bits, whether or not it comes with a /64, and gives an empty string for other text.
 */
#include "login/network_key.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(NetworkKey, AddressesCountInTheirSlash24OrSlash48) {
    struct Case {
        std::string address;
        std::string network;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.0/24"},
        {"192.0.2.255", "192.0.2.0/24"},
        {"10.1.2.3", "10.1.2.0/24"},
        {"2001:db8:1:2::/64", "2001:db8:1::/48"},
        {"2001:db8:1:ffff:1:2:3:4", "2001:db8:1::/48"},
        {"2001:db8::/64", "2001:db8::/48"},
        {"", ""},
        {"not an address", ""},
        {"192.0.2", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(networkOf(c.address), c.network) << c.address;
}

}  // namespace
}  // namespace dw
