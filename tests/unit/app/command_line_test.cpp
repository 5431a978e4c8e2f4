/*
 * Runs made-up command lines through parseCommandLine() and compares the CommandLine that comes
 * back: the action chosen, the words left over, the options with their defaults, and the error
 * text of a refused line. parse() turns a list of words into the argv a program is started with,
 * and tables of cases go through it in loops. The accepted and the refused edge of one range can
 * sit in different tests: 1440 minutes passes among the login cases, while 1441 is refused among
 * the errors. A change to a limit, a default or a message therefore has to be followed through
 * several tables.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw {
namespace {

using Action = CommandLine::Action;

// Takes the words by value because argv holds pointers to writable characters. The strings die on
// return, so whatever CommandLine keeps has to be its own copy. The tests call this many times in
// one process, so a parser built on getopt, which keeps its place in static variables, has to
// start afresh at every call.
CommandLine parse(std::vector<std::string> words) {
    // The program's name goes in before any pointer is taken: inserting moves the strings, and
    // pointers taken earlier would dangle.
    words.insert(words.begin(), "ductwright");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // argv ends in a null pointer that argc does not count, so the size passed on is that of words
    // and not of argv.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

// The tail is the operands joined by one space, so it loses where a word ended: "a b" and "c" give
// the same tail as three single words would.
TEST(CommandLine, ActionsAndTheCommandTail) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string tail;
    };
    // The first of several action options wins, whichever it is: --version before --help gives
    // Version, -h before -V gives Help. Operands ahead of such an option stay in the tail. After a
    // bare "--" everything is an operand, so "--help" there runs the door with "--help" as its
    // tail.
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

// These commands are checked by their operands and not by the joined tail, because a path such as
// "my key" has a space in it and must stay one word.
TEST(CommandLine, TheLeaguesCommandsKeepTheirOperandsApart) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::vector<std::string> operands;
    };
    // An operand may stand before its command, as in the first --league-hub case. Once
    // --league-add has had an operand, later words are taken as they are even with a leading '-',
    // while a "--" straight after the command is itself dropped. A "--" in front of the command
    // makes the command an operand too, and the action stays Run. Here as well the first action
    // named wins, so --league-hub followed by --league-import is LeagueHub.
    const Case cases[] = {
        {{"--league-keygen"}, Action::LeagueKeygen, {}},
        {{"--league-keygen", "my key"}, Action::LeagueKeygen, {"my key"}},
        {{"--league-import", "/bbs/LEAGUE.CFG", "/in/x.dwl"}, Action::LeagueImport, {"/bbs/LEAGUE.CFG", "/in/x.dwl"}},
        {{"/h/LEAGUE.CFG", "--league-hub"}, Action::LeagueHub, {"/h/LEAGUE.CFG"}},
        {{"--league-add", "21:1/101", "KEY"}, Action::LeagueAdd, {"21:1/101", "KEY"}},
        // A key may begin with '-'; so may a path after it.
        {{"--league-add", "21:1/101", "-Rk9", "-odd/LEAGUE.CFG"}, Action::LeagueAdd,
         {"21:1/101", "-Rk9", "-odd/LEAGUE.CFG"}},
        {{"--league-add", "--", "21:1/101", "-Rk9"}, Action::LeagueAdd, {"21:1/101", "-Rk9"}},
        {{"--league-remove", "21:1/101", "/h/LEAGUE.CFG"}, Action::LeagueRemove, {"21:1/101", "/h/LEAGUE.CFG"}},
        {{"--", "--league-add", "-x"}, Action::Run, {"--league-add", "-x"}},
        {{"--help", "--league-import"}, Action::Help, {}},
        {{"--league-hub", "--league-import"}, Action::LeagueHub, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.words);
        EXPECT_EQ(line.operands, c.operands) << testing::PrintToString(c.words);
    }
}

TEST(CommandLine, WiringOptionsInAnyPlace) {
    // The drop file comes first and the options follow it, so parsing must not stop at the first
    // operand. A value may be joined by '=' or be the next word: /dev/ttyUSB0 belongs to --serial
    // and must not turn up in the command tail.
    const CommandLine line =
        parse({"/bbs/door32.sys", "--caller=stdio", "--serial", "/dev/ttyUSB0", "--sysop-shell", "--terminal=utf8"});
    ASSERT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.commandTail, "/bbs/door32.sys");
    EXPECT_TRUE(line.options.callerOnStandardIo);
    EXPECT_EQ(line.options.serialDevice, "/dev/ttyUSB0");
    EXPECT_TRUE(line.options.sysopShell);
    EXPECT_EQ(line.options.terminal, TerminalProfile::Utf8);

    // The defaults, parsed after a line that set all four options, so a value carried over from
    // one call to the next would show here.
    const CommandLine plain = parse({"DOOR.SYS"});
    EXPECT_FALSE(plain.options.callerOnStandardIo);
    EXPECT_EQ(plain.options.serialDevice, "");
    EXPECT_FALSE(plain.options.sysopShell);
    EXPECT_EQ(plain.options.terminal, TerminalProfile::Bbs);
}

// The address is taken as written; the door checks it when it connects.
TEST(CommandLine, ConnectTakesTheBbsAddress) {
    const CommandLine line = parse({"--connect=127.0.0.1:40123", "DOOR32.SYS"});
    ASSERT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.options.connectAddress, "127.0.0.1:40123");
    EXPECT_FALSE(line.options.callerOnStandardIo);
    EXPECT_EQ(line.commandTail, "DOOR32.SYS");
    EXPECT_EQ(parse({"--connect", "nonsense", "DOOR32.SYS"}).options.connectAddress, "nonsense");
    // An empty address still counts as given, unlike the line below without the option. The
    // difference matters: "--connect=" beside --caller is refused just as a full address is.
    EXPECT_EQ(parse({"--connect=", "DOOR32.SYS"}).options.connectAddress, "");
    EXPECT_FALSE(parse({"DOOR32.SYS"}).options.connectAddress);
}

TEST(CommandLine, TerminalProfilesByName) {
    EXPECT_EQ(parse({"--terminal=bbs"}).options.terminal, TerminalProfile::Bbs);
    EXPECT_EQ(parse({"--terminal=vt"}).options.terminal, TerminalProfile::Vt);
    EXPECT_EQ(parse({"--terminal=auto"}).options.terminal, TerminalProfile::Auto);
}

// A login caller is the connection itself: standard input and output, and
// no shell whatever else the line says.
TEST(CommandLine, LoginModes) {
    struct Case {
        std::vector<std::string> words;
        LoginMode login;
        int minutes;
        int node;
    };
    const Case cases[] = {
        {{"--login"}, LoginMode::Telnet, 30, -1},
        {{"--login=telnet", "--minutes=45"}, LoginMode::Telnet, 45, -1},
        {{"--login=raw", "--node=7"}, LoginMode::Raw, 30, 7},
        {{"--login=web", "--node=3"}, LoginMode::Web, 30, 3},
        {{"--sysop-shell", "--login", "--node=12-127.0.0.1:2323-127.0.0.1:40412"}, LoginMode::Telnet, 30, 12},
        {{"--minutes=1440", "--login"}, LoginMode::Telnet, 1440, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const CommandLine line = parse(c.words);
        // A failed ASSERT leaves the whole test, so the rows after it are not run; the trace above
        // tells which row it was.
        ASSERT_EQ(line.action, Action::Run);
        EXPECT_EQ(line.options.login, c.login);
        EXPECT_EQ(line.options.loginMinutes, c.minutes);
        EXPECT_EQ(line.options.node, c.node);
        EXPECT_TRUE(line.options.callerOnStandardIo);
        EXPECT_FALSE(line.options.sysopShell);
    }
    EXPECT_EQ(parse({"DOOR.SYS"}).options.login, LoginMode::None);
}

// The web port's proxies, by commas and in more options, and the page's folder.
TEST(CommandLine, WebPortOptions) {
    // The ::1 of the second --trusted-proxy has to join the addresses of the first option, not
    // replace them.
    const CommandLine line = parse({"--login=web", "--trusted-proxy=127.0.0.1,10.0.0.0/8", "--trusted-proxy=::1",
                                    "--web-page=/usr/share/ductwright/web", "DUCTW.CFG"});
    ASSERT_EQ(line.action, Action::Run) << line.error;
    EXPECT_EQ(line.options.webPageFolder, "/usr/share/ductwright/web");
    for (const char* trusted : {"127.0.0.1", "10.200.3.4", "::1"}) EXPECT_TRUE(line.options.trustedProxies.trusts(trusted));
    for (const char* other : {"127.0.0.2", "11.0.0.1", "::2"}) EXPECT_FALSE(line.options.trustedProxies.trusts(other));
    EXPECT_TRUE(parse({"--login=web"}).options.trustedProxies.empty());
}

// A refused line still tells whether it asked for the login mode: the
// caller is then on the line and is told it closes.
TEST(CommandLine, ARefusedLineKnowsItAskedForTheLogin) {
    struct Case {
        std::vector<std::string> words;
        bool loginAsked;
    };
    // The request counts wherever it stands: after the word that caused the refusal, in a
    // shortened form, or with a bad value of its own, as in --login=ssh. Parsing therefore cannot
    // simply give up at the first error without looking at the remaining options.
    const Case cases[] = {
        {{"--login", "--terminal=utf-8"}, true},
        {{"--terminal=utf-8", "--login=raw"}, true},
        {{"--log=raw", "--bogus"}, true},  // getopt takes a prefix that is no other option's
        {{"--login=ssh"}, true},
        {{"--bogus", "DUCTW.CFG", "--", "--login"}, false},  // an operand
        {{"--terminal=utf-8", "DOOR.SYS"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, Action::Refused);
        EXPECT_EQ(line.loginAsked, c.loginAsked);
    }
}

TEST(CommandLine, NewPlayerLimits) {
    struct Case {
        std::vector<std::string> words;
        int overall;
        int perAddress;
        int perNetwork;
    };
    // The defaults are 30 overall, 3 per address and 5 per network. Setting one limit leaves the
    // others at their defaults, and both ends of the range, 0 and 100000, are accepted.
    const Case cases[] = {
        {{"--login"}, 30, 3, 5},
        {{"--login", "--new-players=0"}, 0, 3, 5},
        {{"--login", "--new-players=100000", "--new-players-per-address=1"}, 100000, 1, 5},
        {{"--login", "--new-players-per-network=0"}, 30, 3, 0},
        {{"--new-players-per-network=100000", "--login"}, 30, 3, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const CommandLine line = parse(c.words);
        ASSERT_EQ(line.action, Action::Run);
        EXPECT_EQ(line.options.newPlayers.overall, c.overall);
        EXPECT_EQ(line.options.newPlayers.perAddress, c.perAddress);
        EXPECT_EQ(line.options.newPlayers.perNetwork, c.perNetwork);
    }
    // The "-1" after '=' is the option's value and not an option, so the error is about the range.
    EXPECT_EQ(parse({"--login", "--new-players-per-network=-1"}).error,
              "--new-players-per-network takes 0 to 100000, not '-1'");
}

// The drop file's options: the alias for the name, AVATAR taken as ANSI,
// and --minutes capping the minutes a drop file gives.
TEST(CommandLine, DropFileOptions) {
    const CommandLine plain = parse({"DOOR32.SYS"});
    EXPECT_FALSE(plain.options.aliasName);
    EXPECT_FALSE(plain.options.noAvatar);
    // Without --minutes the cap on a drop file is 1440, while a login gets 30. One --minutes sets
    // both fields, as the 25 below shows, even though no login was asked for.
    EXPECT_EQ(plain.options.mostDropFileMinutes, 1440);
    const CommandLine line = parse({"--alias", "DOOR32.SYS", "--minutes=25", "--no-avatar"});
    ASSERT_EQ(line.action, Action::Run);
    EXPECT_TRUE(line.options.aliasName);
    EXPECT_TRUE(line.options.noAvatar);
    EXPECT_EQ(line.options.mostDropFileMinutes, 25);
    EXPECT_EQ(line.options.loginMinutes, 25);
    EXPECT_EQ(line.options.login, LoginMode::None);
    EXPECT_EQ(line.commandTail, "DOOR32.SYS");
    // A flag that takes no value is refused when given one, and the message names the option
    // without the "=yes".
    EXPECT_EQ(parse({"--alias=yes"}).error, "unknown option '--alias'");
}

TEST(CommandLine, RefusedWordsSayWhichOne) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The texts are compared whole, so rewording a message means changing it here. Numbers must be
    // digits to the end for --minutes, which refuses "30x", though --node accepts trailing text
    // after its digits. Pairs that do not go together are refused in either order, and the options
    // for the web port are refused with plain --login as well as without any login.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"DOOR.SYS", "-x"}, "unknown option '-x'"},
        {{"--caller=local"}, "--caller takes stdio, not 'local'"},
        {{"--caller"}, "option '--caller' needs a value"},
        {{"--serial="}, "--serial needs the path of a serial device"},
        {{"--terminal=ansi"}, "--terminal takes bbs, utf8, vt or auto, not 'ansi'"},
        {{"--help=yes"}, "unknown option '--help'"},
        {{"--login=ssh"}, "--login takes telnet, raw, web or rlogin, not 'ssh'"},
        {{"--login=web", "--trusted-proxy=127.0.0.1,proxy.example"},
         "--trusted-proxy takes addresses or ADDRESS/BITS networks, not 'proxy.example'"},
        {{"--login=web", "--trusted-proxy=10.0.0.0/33"},
         "--trusted-proxy takes addresses or ADDRESS/BITS networks, not '10.0.0.0/33'"},
        {{"--login=web", "--trusted-proxy="}, "--trusted-proxy takes addresses or ADDRESS/BITS networks, not ''"},
        {{"--login=web", "--web-page="}, "--web-page needs the folder of the page's files"},
        {{"--login", "--trusted-proxy=127.0.0.1"},
         "--trusted-proxy and --web-page are for the web port: they go with --login=web"},
        {{"DOOR.SYS", "--web-page=/srv/web"},
         "--trusted-proxy and --web-page are for the web port: they go with --login=web"},
        {{"--minutes=0"}, "--minutes takes 1 to 1440, not '0'"},
        {{"--minutes=1441"}, "--minutes takes 1 to 1440, not '1441'"},
        {{"--minutes=30x"}, "--minutes takes 1 to 1440, not '30x'"},
        {{"--minutes=-5"}, "--minutes takes 1 to 1440, not '-5'"},
        {{"--node=first"}, "--node takes a number, not 'first'"},
        {{"--node"}, "option '--node' needs a value"},
        {{"--connect=127.0.0.1:2323", "--caller=stdio"},
         "--connect names the caller's connection: it does not go with --caller or --login"},
        {{"--connect=", "--caller=stdio"},
         "--connect names the caller's connection: it does not go with --caller or --login"},
        {{"--login", "--connect=127.0.0.1:2323"},
         "--connect names the caller's connection: it does not go with --caller or --login"},
        {{"--new-players=100001"}, "--new-players takes 0 to 100000, not '100001'"},
        {{"--new-players-per-address=-1"}, "--new-players-per-address takes 0 to 100000, not '-1'"},
        {{"--new-players-per-address=2x"}, "--new-players-per-address takes 0 to 100000, not '2x'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        // The expected text is printed on failure because the action alone would not tell which
        // row failed.
        EXPECT_EQ(line.action, Action::Refused) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
}  // namespace dw
