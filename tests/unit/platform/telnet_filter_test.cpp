/*
 * Checks that telnet commands and line-end padding are removed from received bytes and that sent
 * FF bytes are doubled. The filter must remember where it is between calls, so each case runs
 * whole, cut in two and byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/telnet_filter.h"

namespace dw::test {
namespace {

using namespace std::string_literals;

// receive works in place and returns the shorter length; taking bytes by value leaves the case's
// own text intact.
std::string filter(TelnetFilter& f, std::string bytes) {
    bytes.resize(f.receive(bytes.data(), bytes.size()));
    return bytes;
}

// One LF or NUL right after a CR is dropped, but a negotiation between CR and LF breaks the pair
// and the LF stays.
TEST(TelnetFilter, ReceivedSequences) {
    struct Case {
        const char* name;
        std::string wire;
        std::string data;
    } cases[] = {
        {"plain", "abc", "abc"},
        {"iac iac", "a\xff\xff" "b", "a\xff" "b"},
        {"negotiations", "\xff\xfb\x01x\xff\xfd\x03y\xff\xfc\x18\xff\xfe\x1fz", "xyz"},
        {"two-byte commands", "\xff\xf1q\xff\xf9r", "qr"},
        {"subnegotiation", "a\xff\xfa\x18\x00VT100\xff\xf0" "b"s, "ab"},
        {"iac iac inside sub", "\xff\xfa\x18\xff\xff\xff\xf0" "c", "c"},
        {"cr nul", std::string("1\r\0" "2", 4), "1\r2"},
        {"cr lf", "1\r\n2", "1\r2"},
        {"cr cr", "\r\r\n", "\r\r"},
        {"cr then iac", "\r\xff\xfb\x01\n", "\r\n"},
    };
    for (const Case& c : cases) {
        TelnetFilter whole;
        EXPECT_EQ(filter(whole, c.wire), c.data) << c.name;
        // Split at every point, and byte by byte: the same data.
        for (std::size_t cut = 0; cut <= c.wire.size(); ++cut) {
            TelnetFilter split;
            std::string data = filter(split, c.wire.substr(0, cut));
            data += filter(split, c.wire.substr(cut));
            EXPECT_EQ(data, c.data) << c.name << " cut " << cut;
        }
        TelnetFilter single;
        std::string bytewise;
        for (const char b : c.wire) bytewise += filter(single, std::string(1, b));
        EXPECT_EQ(bytewise, c.data) << c.name;
    }
}

TEST(TelnetFilter, SentBytesDoubleIac) {
    // The literals are split because a hex escape would otherwise take the following "b" as
    // another digit.
    EXPECT_EQ(TelnetFilter::escape("a\xff" "b\xff\xff"), "a\xff\xff" "b\xff\xff\xff\xff");
    EXPECT_EQ(TelnetFilter::escape(""), "");
}

}  // namespace
}  // namespace dw::test
