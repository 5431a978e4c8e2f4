/*
 * Parses the text as IPv4, then as IPv6, clears the bits behind the network part and prints the
 * rest with its prefix length.
 */
#include "login/network_key.h"

#include <arpa/inet.h>

#include <cstring>

namespace dw {

std::string networkOf(std::string_view address) {
    const std::string text(address.substr(0, address.find('/')));
    char shown[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        v4.s_addr &= htonl(0xFFFFFF00U);
        return inet_ntop(AF_INET, &v4, shown, sizeof shown) != nullptr ? std::string(shown) + "/24" : "";
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        // The first 6 bytes are the 48 bits kept; the other 10 go.
        std::memset(&v6.s6_addr[6], 0, 10);
        return inet_ntop(AF_INET6, &v6, shown, sizeof shown) != nullptr ? std::string(shown) + "/48" : "";
    }
    return {};
}

}  // namespace dw
