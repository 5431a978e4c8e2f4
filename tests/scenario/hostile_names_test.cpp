#include <gtest/gtest.h>

#include "support/visit_run.h"

namespace dw::test {
namespace {

// A drop-file name carrying terminal commands (a window-title change, a
// clear screen) is stored, shown and written into the bulletins with
// those bytes as blanks, so it reaches no other caller's terminal.
TEST(HostileNames, ControlBytesInADropFileNameBecomeBlanks) {
    Node node;
    const auto keys = join({{"3"}, loadKeys({"B0"}), {"n", "y", " "}});
    EXPECT_EQ(node.call(keys, "JOHN\x1b]0;OWNED\x07 SMITH\x1b[2J"), 0);

    EXPECT_EQ(node.table().row(3).name, "John ]0;owned  Smith [2j ");
    EXPECT_EQ(node.count("\x1b]"), 0u);
    EXPECT_EQ(node.count("John ]0;owned  Smith [2j"), 1u);  // on the score board
    for (const char* bulletin : {"DUCTW.ASC", "DUCTW.ANS"}) {
        const std::string& text = node.machine.files.at(bulletin);
        EXPECT_NE(text.find("John ]0;owned  Smith [2j"), std::string::npos) << bulletin;
        std::size_t controls = 0;
        for (const char c : text) controls += (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') ? 1 : 0;
        EXPECT_EQ(controls, 0u) << bulletin;
    }
}

}  // namespace
}  // namespace dw::test
