#include <gtest/gtest.h>

#include <string>

#include "support/kit_fixture.h"
#include "term/terminal_probe.h"

namespace dw::test {
namespace {

TEST(TerminalProbe, ProfileFromTheTwoReports) {
    struct Case {
        CursorReport afterCharacter;
        CursorReport afterClear;
        TerminalProfile expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, TerminalProfile::Bbs},    // no answer: the BBS profile
        {{5, 2}, {1, 1}, TerminalProfile::Utf8},   // one column: UTF-8
        {{5, 2}, {3, 3}, TerminalProfile::Utf8},   // a UTF-8 terminal is homed anyway
        {{5, 3}, {1, 1}, TerminalProfile::Bbs},    // two glyphs, and the clear homes
        {{5, 3}, {3, 3}, TerminalProfile::Vt},     // two glyphs, the clear stays
        {{5, 3}, {0, 0}, TerminalProfile::Bbs},    // the second answer missing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profileFromReports(c.afterCharacter, c.afterClear), c.expected)
            << c.afterCharacter.column << " " << c.afterClear.row << ";" << c.afterClear.column;
    }
}

struct ProbeCase {
    const char* name;
    std::string answer;  // empty: the terminal does not answer
    TerminalProfile expected;
    std::string handedOn;  // what the door reads afterwards
};

class TerminalProbeRun : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(TerminalProbeRun, AsksOnceAndHandsTypedKeysOn) {
    const ProbeCase& c = GetParam();
    KitFixture kit(Emulation::Ansi);
    SimulatedPlatform& machine = kit.machine;
    CallerLink& port = kit.serial;
    if (!c.answer.empty()) machine.answerWhenSent("\x1b[6n", c.answer);

    EXPECT_EQ(probeTerminal(machine, port), c.expected);

    EXPECT_EQ(machine.callerReceived(), kTerminalProbe);
    EXPECT_LE(machine.elapsedMillis(), 500);
    std::string read;
    while (port.bytesWaiting() > 0) read += static_cast<char>(port.readByte());
    EXPECT_EQ(read, c.handedOn);
}

INSTANTIATE_TEST_SUITE_P(
    , TerminalProbeRun,
    ::testing::Values(ProbeCase{"Utf8Terminal", "\x1b[1;2R\x1b[3;3R", TerminalProfile::Utf8, ""},
                      ProbeCase{"BbsTerminal", "\x1b[1;3R\x1b[1;1R", TerminalProfile::Bbs, ""},
                      ProbeCase{"VtTerminal", "\x1b[24;3R\x1b[3;3R", TerminalProfile::Vt, ""},
                      ProbeCase{"NoAnswer", "", TerminalProfile::Bbs, ""},
                      ProbeCase{"KeysAroundTheAnswers", "3\x1b[1;2Rx\x1b[3;3Ry", TerminalProfile::Utf8, "3xy"},
                      ProbeCase{"AnArrowKeyIsNoAnswer", "\x1b[A\x1b[1;3R\x1b[1;1R", TerminalProfile::Bbs,
                                "\x1b[A"},
                      ProbeCase{"HalfAnAnswerIsHandedOn", "\x1b[1;2", TerminalProfile::Bbs, "\x1b[1;2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal that never answers costs the caller under half a second, spent
// asleep in the platform.
TEST(TerminalProbe, SilentTerminalIsWaitedForAtMostHalfASecond) {
    KitFixture kit(Emulation::Ansi);
    SimulatedPlatform& machine = kit.machine;
    EXPECT_EQ(probeTerminal(machine, kit.serial), TerminalProfile::Bbs);
    EXPECT_GE(machine.elapsedMillis(), 400);
    EXPECT_LE(machine.elapsedMillis(), 500);
    EXPECT_LE(machine.waitCount(), 12);
}

// An answer slower than the wait is no answer; it reaches the door as keys.
TEST(TerminalProbe, LateAnswerIsHandedOn) {
    KitFixture kit(Emulation::Ansi);
    kit.machine.answerWhenSent("\x1b[6n", "\x1b[1;2R\x1b[3;3R", 800);
    EXPECT_EQ(probeTerminal(kit.machine, kit.serial), TerminalProfile::Bbs);
    kit.machine.sleep(1000);
    EXPECT_EQ(kit.serial.bytesWaiting(), 12u);
}

}  // namespace
}  // namespace dw::test

namespace dw {
namespace {

// The type an rlogin client names, with its speed or variant after it.
TEST(TerminalProbe, ProfileNamedByTheTerminalType) {
    struct Case {
        const char* type;
        std::optional<TerminalProfile> profile;
    };
    const Case cases[] = {
        {"ansi-bbs", TerminalProfile::Bbs},
        {"ANSI", TerminalProfile::Bbs},
        {"pcansi", TerminalProfile::Bbs},
        {"syncterm", TerminalProfile::Bbs},
        {"ansi/38400", TerminalProfile::Bbs},
        {"xterm", std::nullopt},
        {"xterm-256color", std::nullopt},
        {"vt100", std::nullopt},
        {"", std::nullopt},
        {"ansiterm", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(profileForTerminalType(c.type), c.profile);
    }
}

}  // namespace
}  // namespace dw
