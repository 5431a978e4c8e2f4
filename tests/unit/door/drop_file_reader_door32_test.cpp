/*
 * Checks how readCallerInfo reads DOOR32.SYS, which also says how the caller is connected. Each
 * test puts one file on a simulated machine, reads it by its path as the command tail, and looks
 * at the caller record or the error line. Comm type and handle together decide the port text and
 * the link request, while the emulation decides the graphics flag.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "door/command_tail.h"
#include "door/drop_file_reader.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

std::string door32(const std::string& commType, const std::string& handle, const std::string& emulation) {
    return commType + "\r\n" + handle + "\r\n38400\r\nBBS 1.0\r\n12\r\nJohn Smith\r\nJohnny\r\n20\r\n45\r\n" +
           emulation + "\r\n3\r\n";
}

// The path goes through splitCommandTail, so it must not contain a blank. The result is used after
// the machine is gone.
DropFileResult read(const std::string& path, const std::string& bytes) {
    SimulatedPlatform machine;
    machine.files[path] = bytes;
    return readCallerInfo(machine, splitCommandTail(path));
}

TEST(DropFileDoor32, FixtureFields) {
    std::ifstream in(std::string(DW_FIXTURE_DIR) + "/dropfiles/DOOR32.SYS", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const DropFileResult result = read("/bbs/node1/door32.sys", bytes);
    ASSERT_TRUE(result.caller) << result.errorLine;
    const CallerInfo& c = *result.caller;
    EXPECT_EQ(c.dropFileKind, DropFileKind::Door32);
    // Pins the enumerator's number too, so that reordering DropFileKind fails here.
    EXPECT_EQ(static_cast<int>(c.dropFileKind), 8);
    EXPECT_EQ(c.userName, "John Smith");
    EXPECT_EQ(c.baudText, "38400 Baud");
    EXPECT_EQ(c.minutesLeft, "45");
    EXPECT_EQ(c.graphicsFlag, "1");
    EXPECT_EQ(c.portText, "7");
    ASSERT_TRUE(c.link);
    EXPECT_EQ(c.link->kind, LinkRequest::Kind::Descriptor);
    EXPECT_EQ(c.link->number, 7);
    EXPECT_TRUE(c.link->telnet);
}

TEST(DropFileDoor32, CommTypesHandlesAndEmulations) {
    // An empty link means a local caller. With comm type 2, handles 0, -1 and 2 ask for standard
    // input and output, give port text "1" and leave socketHandle at -1; handle 3 is a descriptor
    // and its own port text.
    struct Case {
        const char* commType;
        const char* handle;
        const char* emulation;
        const char* portText;
        std::optional<LinkRequest::Kind> link;
        bool telnet;
        const char* graphics;
        int socketHandle;  // kept whatever the comm type, for a relayed caller's hang-up
    } cases[] = {
        {"0", "0", "1", "0", std::nullopt, false, "1", -1},                            // local
        {"0", "5", "1", "0", std::nullopt, false, "1", 5},                             // local, the socket named
        {"1", "5", "0", "5", LinkRequest::Kind::Descriptor, false, "0", 5},           // serial handle: raw
        {"2", "0", "2", "1", LinkRequest::Kind::StandardIo, false, "2", -1},          // handle 0: stdio
        {"2", "-1", "3", "1", LinkRequest::Kind::StandardIo, false, "1", -1},         // -1: stdio; RIP is ANSI
        {"2", "2", "4", "1", LinkRequest::Kind::StandardIo, false, "1", -1},
        {"2", "3", "1", "3", LinkRequest::Kind::Descriptor, true, "1", 3},
    };
    for (const Case& c : cases) {
        const DropFileResult result = read("DOOR32.SYS", door32(c.commType, c.handle, c.emulation));
        ASSERT_TRUE(result.caller);
        EXPECT_EQ(result.caller->portText, c.portText) << c.commType << " " << c.handle;
        EXPECT_EQ(result.caller->graphicsFlag, c.graphics) << c.emulation;
        EXPECT_EQ(result.caller->link.has_value(), c.link.has_value());
        // What a connection the door makes itself speaks (--connect).
        EXPECT_EQ(result.caller->telnetLink, std::string(c.commType) == "2") << c.commType;
        EXPECT_EQ(result.caller->socketHandle, c.socketHandle) << c.commType << " " << c.handle;
        // Both must hold a value before they are dereferenced; a mismatch was already reported
        // above.
        if (c.link && result.caller->link) {
            EXPECT_EQ(result.caller->link->kind, *c.link);
            EXPECT_EQ(result.caller->link->telnet, c.telnet);
        }
    }
}

TEST(DropFileDoor32, TenLinesIsTheErrorPath) {
    std::string text = door32("2", "7", "1");
    // Drops the eleventh line and leaves ten complete ones, one fewer than the reader needs.
    text = text.substr(0, text.rfind("3\r\n"));
    EXPECT_EQ(read("DOOR32.SYS", text).errorLine, "ERROR: DOOR32.SYS not found or BBS type not recognized.");
}

}  // namespace
}  // namespace dw::test
