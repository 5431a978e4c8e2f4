#include "platform/telnet_session_link.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "support/scripted_link.h"

namespace dw::test {
namespace {

using namespace std::string_literals;

struct Session {
    std::deque<std::string> reads;
    std::string written;
    TelnetSessionLink link{std::make_unique<ScriptedLink>(reads, written)};

    // Every data byte of the scripted reads; a receive may find none
    // while only negotiation was read.
    std::string receiveAll() {
        std::string data;
        char buffer[100];
        for (;;) {
            const std::size_t count = link.receive(buffer, sizeof buffer);
            data.append(buffer, count);
            if (count == 0 && reads.empty()) return data;
        }
    }
};

const std::string kOpening = "\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x1f\xff\xfd\x18"s;

TEST(TelnetSessionLink, OpensTheSessionAndDoublesIac) {
    Session s;
    EXPECT_EQ(s.written, kOpening);  // WILL ECHO, WILL SGA, WILL BINARY, DO BINARY, DO NAWS, DO TTYPE
    s.written.clear();
    EXPECT_EQ(s.link.send("a\xff" "b"), 3u);
    EXPECT_EQ(s.written, "a\xff\xff" "b");
    EXPECT_EQ(s.link.waitDescriptor(), 3);
}

TEST(TelnetSessionLink, DataOutOfWhatArrives) {
    struct Case {
        std::string wire;
        std::string data;
    };
    const Case cases[] = {
        {"bob\r\n", "bob\r"},
        {"bob\r\0x"s, "bob\rx"},
        {"\r\r\n", "\r\r"},
        {"a\xff\xff" "b", "a\xff" "b"},
        {"a\xff\xf1" "b", "ab"},                                     // NOP
        {"\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0x"s, "x"},            // a window size
        {"\xff\xfa\x1f\xff\xff\x01\xff\xf0" "x", "x"},                // with a doubled 255 in it
        {"\xff\xfa\x18\x00"s + std::string(100'000, 'A') + "\xff\xf0" "ok", "ok"},
        {"\xff\xfa\x18\x00"s + std::string(2'000, 'A') + "\xff\xff" + std::string(10, 'B') + "\xff\xf0" "ok", "ok"},
        {"\xff\xfa\x56\x00\xff\xf0ok"s, "ok"},                       // one the door never asked for
        // A command inside a subnegotiation ends it and stands on its own.
        {"\xff\xfaVW\0\xff\xff\xff\xfaVWW\xff\rW\xff\xfb\x01z"s, "Wz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.wire.substr(0, 40)));
        // Whole, and cut at every point of the short ones.
        for (std::size_t cut = 0; cut <= (c.wire.size() < 40 ? c.wire.size() : 0); ++cut) {
            Session s;
            s.reads = {c.wire.substr(0, cut), c.wire.substr(cut)};
            if (s.reads.front().empty()) s.reads.pop_front();
            EXPECT_EQ(s.receiveAll(), c.data) << "cut at " << cut;
        }
    }
}

TEST(TelnetSessionLink, AsksTheTerminalItsName) {
    Session s;
    s.written.clear();
    s.reads = {"\xff\xfb\x18"};  // WILL TTYPE
    EXPECT_EQ(s.receiveAll(), "");
    EXPECT_EQ(s.written, "\xff\xfa\x18\x01\xff\xf0");  // SB TTYPE SEND SE
    s.reads = {"\xff\xfa\x18\x00" "ANSI\xff\xf0"s};
    EXPECT_EQ(s.receiveAll(), "");
    EXPECT_EQ(s.link.terminalType(), "ANSI");
}

}  // namespace
}  // namespace dw::test
