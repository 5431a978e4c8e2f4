// Whole visits in which the caller's terminal sends its key sequences
// (arrows, Home, End, Delete, F keys, Alt keys) before every key: at the
// main menu, the row, column and Sure prompts, the quit question and the
// questions at the end. None of their letters reaches a prompt, so the
// visit is byte for byte the one without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_key_sequences.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

// The keys of the visit: play, two pieces, a quit declined, done, no
// other load, no scores.
const std::vector<std::string> kVisit = {"3", "b", "0", "y", "c", "1", "y", "q", "n", "x", "y", "n", "n"};

struct Visit {
    std::string received;
    std::string dataFile;
};

// One call; each key is typed 100 ms after the door waits for it, and the
// before bytes ahead of it 20 ms apart, well inside the wait for the rest
// of a sequence. The shuffle of the truck reads the clock, so the menu
// gets as many bytes it ignores when before is empty.
Visit visit(const std::vector<std::string>& before, std::size_t menuFiller = 0) {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (std::size_t i = 0; i < menuFiller; ++i) node.machine.callerWhenIdle("%", 20);
    for (const std::string& key : kVisit) {
        for (const std::string& bytes : before) node.machine.callerWhenIdle(bytes, 20);
        node.machine.callerWhenIdle(key);
    }
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    return Visit{node.machine.callerReceived(), node.machine.files[kDataFileName]};
}

// Where two streams first differ, with a little of each, for a message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    if (at == expected.size() && at == actual.size()) return "";
    return "at byte " + std::to_string(at) + ": expected " + testing::PrintToString(expected.substr(at, 40)) +
           ", got " + testing::PrintToString(actual.substr(at, 40));
}

void expectSameVisit(const Visit& expected, const Visit& actual, const std::string& what) {
    EXPECT_EQ(firstDifference(expected.received, actual.received), "") << what;
    EXPECT_TRUE(expected.dataFile == actual.dataFile) << what;
}

TEST(CallerKeySequences, NoneReachesAPromptWholeOrSplitAtEveryByte) {
    const Visit plain = visit({}, 1);
    ASSERT_NE(plain.received.find("WANNA QUIT? (Y/N)"), std::string::npos);
    ASSERT_NE(plain.received.find("Play Another One? "), std::string::npos);
    ASSERT_EQ(plain.dataFile.size(), 75u * 57u);
    for (const TerminalKeySequence& s : kTerminalKeySequences) {
        expectSameVisit(plain, visit({s.bytes}), s.name);
        std::vector<std::string> bytes;
        for (const char b : s.bytes) bytes.emplace_back(1, b);
        expectSameVisit(visit({}, bytes.size()), visit(bytes), std::string(s.name) + " byte by byte");
    }
}

// The instructions, then a quit at the menu, each key typed 100 ms after
// the door waits: what the caller received.
std::string instructionsThenQuit(const std::vector<std::string>& keys) {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (const std::string& key : keys) node.machine.callerWhenIdle(key);
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    return node.machine.callerReceived();
}

// A lone ESC is a key of its own once the wait is over, as the key the
// instructions wait for; an arrow or an F key is no key there.
TEST(CallerKeySequences, LoneEscapeIsOneKey) {
    const std::string pageTwo = " It should be noted that the CROSS pipe will allow";
    const std::string goodbye = "Ned Vantrel thanks you for playing Ductwright.";
    const std::string escape = instructionsThenQuit({"1", "\x1b", "4"});
    EXPECT_EQ(firstDifference(instructionsThenQuit({"1", " ", "4"}), escape), "");
    EXPECT_NE(escape.find(pageTwo), std::string::npos);
    EXPECT_NE(escape.find(goodbye), std::string::npos);
    EXPECT_EQ(firstDifference(escape, instructionsThenQuit({"1", "\x1b[B", "\x1bOP", " ", "4"})), "");
}

}  // namespace
}  // namespace dw::test
