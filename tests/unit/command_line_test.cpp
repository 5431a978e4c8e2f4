/*
 * Checks how parseCommandLine turns the program's arguments into a CommandLine: an action, the
 * command tail, the wiring options and, for a refused word, the error text. Each case goes through
 * parse, which builds an argument array like the one main receives. Most rules stand in tables of
 * words and expected results, so a new rule is usually one more row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw {
namespace {

using Action = CommandLine::Action;

// The insert must come before the pointers are taken, because it moves the strings. They point
// into words, a copy that lives until the call returns. The closing null pointer is not counted in
// argc, just as for main.
CommandLine parse(std::vector<std::string> words) {
    words.insert(words.begin(), "ductwright");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLine, ActionsAndTheCommandTail) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string tail;
    };
    // The tail joins the plain words with single blanks, so {"a b", "c"} no longer shows where a
    // word ended. Of -h and -V the first one given decides, and a word after -- is plain even with
    // a leading dash.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/bbs/DOOR.SYS"}, Action::Run, "/bbs/DOOR.SYS"},
        {{"/bbs/DOOR.SYS", "/doors/DUCTW.CFG"}, Action::Run, "/bbs/DOOR.SYS /doors/DUCTW.CFG"},
        {{"a b", "c"}, Action::Run, "a b c"},
        {{"-h"}, Action::Help, ""},
        {{"--help"}, Action::Help, ""},
        {{"-V"}, Action::Version, ""},
        {{"--version"}, Action::Version, ""},
        {{"--version", "--help"}, Action::Version, ""},
        {{"-h", "-V"}, Action::Help, ""},
        {{"/bbs/DOOR.SYS", "--help"}, Action::Help, "/bbs/DOOR.SYS"},
        {{"--", "-odd/DOOR.SYS"}, Action::Run, "-odd/DOOR.SYS"},
        {{"--", "--help"}, Action::Run, "--help"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.words);
        EXPECT_EQ(line.commandTail, c.tail) << testing::PrintToString(c.words);
    }
}

TEST(CommandLine, WiringOptionsInAnyPlace) {
    // A value may follow an equals sign or be the next word, as --serial shows; neither option nor
    // value ends up in the tail.
    const CommandLine line =
        parse({"/bbs/door32.sys", "--caller=stdio", "--serial", "/dev/ttyUSB0", "--sysop-shell", "--terminal=utf8"});
    ASSERT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.commandTail, "/bbs/door32.sys");
    EXPECT_TRUE(line.options.callerOnStandardIo);
    EXPECT_EQ(line.options.serialDevice, "/dev/ttyUSB0");
    EXPECT_TRUE(line.options.sysopShell);
    EXPECT_EQ(line.options.terminal, TerminalProfile::Utf8);

    const CommandLine plain = parse({"DOOR.SYS"});
    EXPECT_FALSE(plain.options.callerOnStandardIo);
    EXPECT_EQ(plain.options.serialDevice, "");
    EXPECT_FALSE(plain.options.sysopShell);
    EXPECT_EQ(plain.options.terminal, TerminalProfile::Bbs);
}

TEST(CommandLine, TerminalProfilesByName) {
    EXPECT_EQ(parse({"--terminal=bbs"}).options.terminal, TerminalProfile::Bbs);
    EXPECT_EQ(parse({"--terminal=vt"}).options.terminal, TerminalProfile::Vt);
    EXPECT_EQ(parse({"--terminal=auto"}).options.terminal, TerminalProfile::Auto);
}

TEST(CommandLine, RefusedWordsSayWhichOne) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The message names an option without its value, so --help=yes is reported as '--help'.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"DOOR.SYS", "-x"}, "unknown option '-x'"},
        {{"--caller=local"}, "--caller takes stdio, not 'local'"},
        {{"--caller"}, "option '--caller' needs a value"},
        {{"--serial="}, "--serial needs the path of a serial device"},
        {{"--terminal=ansi"}, "--terminal takes bbs, utf8, vt or auto, not 'ansi'"},
        {{"--help=yes"}, "unknown option '--help'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, Action::Refused) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
}  // namespace dw
