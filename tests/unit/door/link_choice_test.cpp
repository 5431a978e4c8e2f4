#include "door/link_choice.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

using Kind = LinkRequest::Kind;

CallerInfo callerOnPort(const std::string& port) {
    CallerInfo caller;
    caller.portText = port;
    return caller;
}

TEST(LinkChoice, FromThePortAndTheSysopsOptions) {
    DoorOptions serial;
    serial.serialDevice = "/dev/ttyUSB0";
    DoorOptions stdio;
    stdio.callerOnStandardIo = true;
    struct Case {
        std::string port;
        DoorOptions options;
        std::optional<Kind> kind;
        int number;
        std::string device;
    };
    const Case cases[] = {
        {"0", {}, std::nullopt, 0, ""},                // local
        {"1", {}, Kind::StandardIo, 1, ""},            // COM1 and no device named: never /dev/ttyS0
        {"4", {}, Kind::StandardIo, 4, ""},
        {"2", serial, Kind::SerialDevice, 2, "/dev/ttyUSB0"},
        {"5", {}, Kind::Descriptor, 5, ""},            // an inherited socket
        {"5", serial, Kind::Descriptor, 5, ""},
        {"-3", {}, Kind::Descriptor, -3, ""},          // refused by the platform, with its reason
        {"0", stdio, Kind::StandardIo, 0, ""},         // "local" in the drop file, the caller on stdio
        {"5", stdio, Kind::StandardIo, 5, ""},
        {"1", stdio, Kind::StandardIo, 1, ""},
    };
    for (const Case& c : cases) {
        const std::optional<LinkRequest> link = chooseLink(callerOnPort(c.port), c.options);
        SCOPED_TRACE("port " + c.port);
        ASSERT_EQ(link.has_value(), c.kind.has_value());
        if (!link) continue;
        EXPECT_EQ(link->kind, *c.kind);
        EXPECT_EQ(link->number, c.number);
        EXPECT_EQ(link->device, c.device);
        EXPECT_FALSE(link->telnet);
    }
}

TEST(LinkChoice, ADropFilesOwnConnectionUnlessTheSysopSaysStdio) {
    CallerInfo door32 = callerOnPort("7");
    door32.link = LinkRequest{Kind::Descriptor, 7, true, {}};
    const std::optional<LinkRequest> link = chooseLink(door32, {});
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Kind::Descriptor);
    EXPECT_TRUE(link->telnet);

    DoorOptions stdio;
    stdio.callerOnStandardIo = true;
    const std::optional<LinkRequest> relayed = chooseLink(door32, stdio);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->kind, Kind::StandardIo);
    EXPECT_FALSE(relayed->telnet);  // the BBS relays and strips telnet itself
}

// --connect wins over whatever the drop file says; telnet only where
// DOOR32.SYS says comm type 2.
TEST(LinkChoice, TheBbsAddressWhateverTheDropFileSays) {
    DoorOptions connect;
    connect.connectAddress = "127.0.0.1:40123";
    CallerInfo telnet = callerOnPort("1");
    telnet.telnetLink = true;
    telnet.link = LinkRequest{Kind::StandardIo, 0, false, {}};
    CallerInfo descriptor = callerOnPort("7");
    descriptor.link = LinkRequest{Kind::Descriptor, 7, false, {}};
    struct Case {
        const char* name;
        CallerInfo caller;
        bool telnet;
    };
    const Case cases[] = {
        {"Door32CommType2", telnet, true},
        {"Door32Handle", descriptor, false},
        {"Local", callerOnPort("0"), false},
        {"Com1", callerOnPort("1"), false},
    };
    for (const Case& c : cases) {
        const std::optional<LinkRequest> link = chooseLink(c.caller, connect);
        ASSERT_TRUE(link) << c.name;
        EXPECT_EQ(link->kind, Kind::Connection) << c.name;
        EXPECT_EQ(link->device, "127.0.0.1:40123") << c.name;
        EXPECT_EQ(link->telnet, c.telnet) << c.name;
        EXPECT_FALSE(link->telnetSession) << c.name;
    }
}

// The socket DOOR32.SYS names goes with a caller on standard input and
// output, so that a hang-up reaches it; a link of its own needs none.
TEST(LinkChoice, TheNamedSocketGoesWithACallerOnStandardIo) {
    CallerInfo local = callerOnPort("0");
    local.socketHandle = 5;
    DoorOptions stdio;
    stdio.callerOnStandardIo = true;
    const std::optional<LinkRequest> relayed = chooseLink(local, stdio);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->relayedSocket, 5);
    EXPECT_FALSE(chooseLink(local, {}));  // local mode: no link at all

    CallerInfo telnet = callerOnPort("5");
    telnet.socketHandle = 5;
    telnet.link = LinkRequest{Kind::Descriptor, 5, true, {}};
    const std::optional<LinkRequest> own = chooseLink(telnet, {});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->relayedSocket, -1);
    EXPECT_EQ(chooseLink(callerOnPort("0"), stdio)->relayedSocket, -1);
}

// DOOR32.SYS comm type 0 with a socket on line 2: the caller is on that
// socket (telnet) only where it is live and no terminal is standard input;
// a BBS that runs the door on its terminal (Envy) keeps local mode today.
TEST(LinkChoice, CommTypeZeroWithTheSocketAloneIsTheCallerOnIt) {
    CallerInfo socketNamed = callerOnPort("0");
    socketNamed.socketHandle = 9;
    const CallerInfo none = callerOnPort("0");
    const Handover wwiv{false, false, true};
    const Handover wwivOnAConsole{false, true, true};
    const Handover envy{true, true, true};
    const Handover notConnected{false, false, false};
    DoorOptions connect;
    connect.connectAddress = "127.0.0.1:40123";
    struct Case {
        const char* name;
        CallerInfo caller;
        DoorOptions options;
        Handover handed;
        std::optional<Kind> kind;
        bool nobodyToPlay;
    };
    const Case cases[] = {
        {"WwivSocketMode", socketNamed, {}, wwiv, Kind::Descriptor, false},
        {"OutputAConsole", socketNamed, {}, wwivOnAConsole, Kind::Descriptor, false},
        {"EnvysTerminal", socketNamed, {}, envy, std::nullopt, false},
        {"SocketNotConnected", socketNamed, {}, notConnected, std::nullopt, true},
        {"NoSocketNoTerminal", none, {}, notConnected, std::nullopt, true},
        {"NoSocketAConsole", none, {}, envy, std::nullopt, false},
        {"ConnectWins", socketNamed, connect, wwiv, Kind::Connection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LinkRequest> link = chooseLink(c.caller, c.options, c.handed);
        EXPECT_EQ(nobodyToPlay(link, c.handed), c.nobodyToPlay);
        ASSERT_EQ(link.has_value(), c.kind.has_value());
        if (!link) continue;
        EXPECT_EQ(link->kind, *c.kind);
        if (link->kind != Kind::Descriptor) continue;
        EXPECT_EQ(link->number, 9);
        EXPECT_TRUE(link->telnet);  // the BBS relays nothing: the bytes are the caller's telnet
        EXPECT_EQ(link->relayedSocket, -1);
    }
    // A link of any kind is somebody to play with, whatever the terminals.
    EXPECT_FALSE(nobodyToPlay(LinkRequest{Kind::StandardIo, 0, false, {}}, notConnected));
}

}  // namespace
}  // namespace dw
