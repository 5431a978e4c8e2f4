/*
 * Checks that the user id of a socket is found in a table of TCP connections by its local and
 * remote ends, and that no match or a damaged entry gives no owner.
 */
#include "platform/socket_owner.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

constexpr const char* kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:0201 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1 0\n"
    "   1: 0100007F:A1B2 0100007F:0201 01 00000000:00000000 00:00000000 00000000   998        0 2 1 0\n"
    "   2: 0100007F:0201 0100007F:A1B2 01 00000000:00000000 00:00000000 00000000   120        0 3 1 0\n"
    "   3: 0100007F:C3D4 0100007F:0201 01 00000000:00000000 00:00000000 00000000   x12        0 4 1 0\n";

TEST(SocketOwner, TheOwnerOfTheOneSocket) {
    struct Case {
        const char* from;
        const char* to;
        std::optional<unsigned> owner;
    };
    // Both ends of one connection are listed, each with the other's addresses swapped, so the
    // order of from and to decides between 998 and 120. The heading's own words must not match as
    // if they were a socket.
    const Case cases[] = {
        {"0100007F:A1B2", "0100007F:0201", 998u},  // the client's end, not the server's
        {"0100007F:0201", "0100007F:A1B2", 120u},
        {"0100007F:A1B3", "0100007F:0201", std::nullopt},
        {"0100007F:C3D4", "0100007F:0201", std::nullopt},  // a damaged uid names nobody
        {"local_address", "rem_address", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(socketOwner(kTable, c.from, c.to), c.owner);
    }
}

}  // namespace
}  // namespace dw
