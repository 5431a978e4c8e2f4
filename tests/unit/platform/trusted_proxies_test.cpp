/*
 * Checks which addresses a proxy list trusts, and which caller address comes out of a peer and its
 * forwarded header. The first test gives each entry a fresh list, so that one entry cannot answer
 * for another. The second fills a single list and then only queries it.
 */
#include "platform/trusted_proxies.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

TEST(TrustedProxies, AddressesAndNetworks) {
    struct Case {
        const char* entry;
        bool added;
        const char* inside;
        const char* outside;
    };
    const Case cases[] = {
        {"127.0.0.1", true, "127.0.0.1", "127.0.0.2"},
        {" 10.1.0.0/16 ", true, "10.1.255.7", "10.2.0.1"},
        {"192.0.2.128/25", true, "192.0.2.200", "192.0.2.127"},
        {"0.0.0.0/0", true, "203.0.113.9", "::1"},
        {"::1", true, "::1", "::2"},
        {"2001:db8::/32", true, "2001:db8:ffff::1", "2001:db9::1"},
        // An IPv4 proxy is the same proxy when the socket names it mapped into IPv6.
        {"198.51.100.7", true, "::ffff:198.51.100.7", "::ffff:198.51.100.8"},
        {"10.0.0.0/33", false, "", "10.0.0.1"},
        {"::/129", false, "", "::1"},
        {"10.0.0.0/", false, "", "10.0.0.1"},
        {"10.0.0.0/8x", false, "", "10.0.0.1"},
        {"proxy.example", false, "", "127.0.0.1"},
        {"", false, "", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TrustedProxies proxies;
        EXPECT_EQ(proxies.add(c.entry), c.added);
        if (c.added) {
            EXPECT_TRUE(proxies.trusts(c.inside));
        }
        EXPECT_FALSE(proxies.trusts(c.outside));
    }
}

// The caller is the last address a trusted proxy heard from: what the
// caller wrote into the header himself, to the left, never counts.
TEST(TrustedProxies, TheCallerBehindTheProxies) {
    TrustedProxies proxies;
    ASSERT_TRUE(proxies.add("127.0.0.1"));
    ASSERT_TRUE(proxies.add("10.0.0.0/8"));
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* caller;
    };
    const Case cases[] = {
        {"127.0.0.1", "198.51.100.7", "198.51.100.7"},
        {"127.0.0.1", " 198.51.100.7 ", "198.51.100.7"},
        {"127.0.0.1", "192.0.2.66, 198.51.100.7", "198.51.100.7"},
        {"127.0.0.1", "192.0.2.66,198.51.100.7,10.4.4.4", "198.51.100.7"},
        {"127.0.0.1", "2001:db8::7", "2001:db8::7"},
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "10.1.1.1", "10.1.1.1"},
        {"127.0.0.1", "unknown", "127.0.0.1"},
        {"127.0.0.1", "198.51.100.7, unknown", "127.0.0.1"},
        {"127.0.0.1", "unknown, 198.51.100.7", "198.51.100.7"},
        {"127.0.0.1", "198.51.100.7:4711", "127.0.0.1"},
        {"::ffff:127.0.0.1", "198.51.100.7", "198.51.100.7"},
        // From anyone else the header is the caller's own word.
        {"192.0.2.5", "198.51.100.7", "192.0.2.5"},
        {"127.0.0.2", "198.51.100.7", "127.0.0.2"},
        {"", "198.51.100.7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.peer) + " | " + c.forwardedFor);
        EXPECT_EQ(proxies.callerBehind(c.peer, c.forwardedFor), c.caller);
    }
    // With no entries even a loopback peer is not believed.
    EXPECT_EQ(TrustedProxies().callerBehind("127.0.0.1", "198.51.100.7"), "127.0.0.1");
}

}  // namespace
}  // namespace dw
