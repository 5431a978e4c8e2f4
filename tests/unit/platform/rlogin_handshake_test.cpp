/*
 * Checks that the reader splits the opening bytes of an rlogin connection into client user, server
 * user, terminal type and speed, and refuses malformed ones with a reason. Each case in one table
 * is fed whole, byte by byte and in two pieces, and must give the same result each time. A reader
 * is fed further only while its state is Reading.
 */
#include "platform/rlogin_handshake.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

using namespace std::string_literals;
using State = RloginHandshakeReader::State;

struct Case {
    std::string bytes;
    State state;
    RloginHandshake handshake;  // when done
    std::size_t used;           // bytes taken when done
    std::string refusal;
};

// In the first case used is 1 for the empty field, 4 for "ann", 8 for "[DW]Ann" and 15 for the
// terminal and speed, NULs included: 28. A name of 64 bytes passes, and the 65th is refused
// without waiting for a NUL.
const Case kCases[] = {
    {"\0ann\0[DW]Ann\0ansi-bbs/38400\0"s, State::Done, {"ann", "[DW]Ann", "ansi-bbs", "38400"}, 28, ""},
    // Keys and a window message after the fourth NUL are the caller's.
    {"\0\0DWAnn\0xterm\0\xFF\xFFss"s, State::Done, {"", "DWAnn", "xterm", ""}, 14, ""},
    {"\0a\0b\0/\0"s, State::Done, {"a", "b", "", ""}, 7, ""},
    {"\0ann\0[DW]Ann\0ansi"s, State::Reading, {}, 0, ""},
    {""s, State::Reading, {}, 0, ""},
    {"ann\0"s, State::Refused, {}, 0, "the rlogin handshake does not begin with an empty field"},
    {"\0an\x1bn\0"s, State::Refused, {}, 0, "the client user name has a control byte"},
    {"\0ann\0[DW]A\x7Fnn\0"s, State::Refused, {}, 0, "the server user name has a control byte"},
    {"\0ann\0[DW]Ann\0ansi\r\0"s, State::Refused, {}, 0, "the terminal type has a control byte"},
    {"\0"s + std::string(64, 'a') + "\0b\0t\0"s, State::Done, {std::string(64, 'a'), "b", "t", ""}, 70, ""},
    {"\0ann\0"s + std::string(65, 'a'), State::Refused, {}, 0, "the server user name is longer than 64 bytes"},
    {"\0ann\0"s + std::string(65536, 'a') + "\0"s,
     State::Refused,
     {},
     0,
     "the server user name is longer than 64 bytes"},
};

void expectCase(const Case& c, const RloginHandshakeReader& reader, std::size_t used) {
    EXPECT_EQ(reader.state(), c.state);
    // An unfinished or refused reader has no meaningful handshake or count, so those are compared
    // only when done.
    if (c.state == State::Done) {
        EXPECT_EQ(reader.handshake(), c.handshake);
        EXPECT_EQ(used, c.used);
    }
    EXPECT_EQ(reader.refusal(), c.refusal);
}

// The same whole, byte by byte, and split in two at every point.
TEST(RloginHandshake, InAnyPieces) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        RloginHandshakeReader whole;
        expectCase(c, whole, whole.take(c.bytes));

        RloginHandshakeReader bytewise;
        std::size_t used = 0;
        // Stopping at the end of Reading keeps later bytes, such as the caller's first keys, out
        // of the count.
        for (std::size_t i = 0; i < c.bytes.size() && bytewise.state() == State::Reading; ++i) {
            used += bytewise.take(std::string_view(c.bytes).substr(i, 1));
        }
        expectCase(c, bytewise, used);

        // The limit of 200 keeps the 65536-byte case quick; its name is already too long by byte
        // 70, so later cuts would add nothing.
        for (std::size_t split = 0; split <= c.bytes.size() && split < 200; ++split) {
            RloginHandshakeReader reader;
            std::size_t taken = reader.take(std::string_view(c.bytes).substr(0, split));
            if (reader.state() == State::Reading) taken += reader.take(std::string_view(c.bytes).substr(split));
            expectCase(c, reader, taken);
        }
    }
}

}  // namespace
}  // namespace dw
