/*
 * Checks which terminal profile the kit settles on when a caller's link opens, and what that
 * choice does to the traffic. A table runs wished profile, emulation, link and scripted answer
 * through openOn on a simulated machine, then compares the chosen profile and whether the probe
 * was sent. Two further tests follow the output to caller and local screen, and a key that arrives
 * mixed with the probe's answers. The wish and any scripted answer must be in place before the kit
 * opens, because the choice is made during opening.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/open_kit.h"
#include "term/terminal_probe.h"

namespace dw::test {
namespace {

LinkRequest linkOf(LinkRequest::Kind kind, int number, bool telnet) {
    LinkRequest link;
    link.kind = kind;
    link.number = number;
    link.telnet = telnet;
    return link;
}

// Differs from kRawSocket only in the telnet flag, so AutoAsksOverTelnet and AutoNotOnARawSocket,
// otherwise equal in their inputs, show that this flag decides whether Auto probes.
const LinkRequest kTelnet = linkOf(LinkRequest::Kind::Descriptor, 5, true);
const LinkRequest kRawSocket = linkOf(LinkRequest::Kind::Descriptor, 5, false);
const LinkRequest kStandardIo = linkOf(LinkRequest::Kind::StandardIo, 0, false);

// Opens the kit as start-up does for a caller of that emulation on link.
void openOn(Kit& kit, const std::string& graphics, const std::optional<LinkRequest>& link) {
    DoorTexts texts = buildDoorTexts(remoteCaller("30", graphics));
    LinkKind kind = LinkKind::Fossil;
    kit.openDoorKit(texts, buildDoorSettings(), kind, link);
}

struct ProfileCase {
    const char* name;
    TerminalProfile wanted;
    std::string graphics;  // the drop file's emulation: "0" plain, "1" ANSI, "2" AVATAR
    std::optional<LinkRequest> link;
    bool answers;  // the caller's terminal answers as a UTF-8 one
    TerminalProfile expected;
    // Independent of answers: AutoSilentTerminal expects a probe that gets no reply, while
    // AutoNotOnARawSocket expects none although the terminal would reply.
    bool probed;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class KitTerminalProfileChoice : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(KitTerminalProfileChoice, ChosenAtLinkStart) {
    const ProfileCase& c = GetParam();
    SimulatedPlatform machine;
    // Both cursor reports arrive on one request. Column 2 in the first marks a UTF-8 terminal;
    // KeyTypedDuringTheProbeIsRead sends column 3 there and gets Vt.
    if (c.answers) machine.answerWhenSent("\x1b[6n", "\x1b[1;2R\x1b[3;3R");
    Kit kit(machine);
    kit.setTerminalProfile(c.wanted);
    openOn(kit, c.graphics, c.link);

    EXPECT_EQ(kit.callerTerminalProfile(), c.expected);
    EXPECT_EQ(machine.callerReceived().find(kTerminalProbe) != std::string::npos, c.probed);
}

INSTANTIATE_TEST_SUITE_P(
    , KitTerminalProfileChoice,
    ::testing::Values(
        ProfileCase{"BbsByDefault", TerminalProfile::Bbs, "1", kTelnet, true, TerminalProfile::Bbs, false},
        ProfileCase{"Utf8AsAsked", TerminalProfile::Utf8, "1", kRawSocket, false, TerminalProfile::Utf8, false},
        ProfileCase{"VtAsAsked", TerminalProfile::Vt, "1", kRawSocket, false, TerminalProfile::Vt, false},
        ProfileCase{"PlainCallerInUtf8", TerminalProfile::Utf8, "0", kRawSocket, false, TerminalProfile::Utf8,
                    false},
        ProfileCase{"AvatarNeverChanged", TerminalProfile::Utf8, "2", kRawSocket, false, TerminalProfile::Bbs,
                    false},
        ProfileCase{"AutoAsksOverTelnet", TerminalProfile::Auto, "1", kTelnet, true, TerminalProfile::Utf8, true},
        ProfileCase{"AutoAsksOnStandardIo", TerminalProfile::Auto, "1", kStandardIo, true, TerminalProfile::Utf8,
                    true},
        ProfileCase{"AutoSilentTerminal", TerminalProfile::Auto, "1", kTelnet, false, TerminalProfile::Bbs, true},
        ProfileCase{"AutoNotOnARawSocket", TerminalProfile::Auto, "1", kRawSocket, true, TerminalProfile::Bbs,
                    false},
        ProfileCase{"AutoNotForAPlainCaller", TerminalProfile::Auto, "0", kTelnet, true, TerminalProfile::Bbs,
                    false},
        ProfileCase{"AutoNotForAvatar", TerminalProfile::Auto, "2", kTelnet, true, TerminalProfile::Bbs, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Translation is on the way to the caller only: the sysop's screen keeps
// the code page 437 cells, and the kit's first clear homes the cursor.
TEST(KitTerminalProfile, Utf8CallerGetsUtf8AndTheLocalScreenKeepsCodePage437) {
    SimulatedPlatform machine;
    Kit kit(machine);
    kit.setTerminalProfile(TerminalProfile::Utf8);
    openKit(kit, remoteCaller());
    EXPECT_EQ(machine.callerReceived(), "\x1b[0m\x1b[2J\x1b[H");
    // Drops the opening clear, so the next comparison sees just the bytes of kitLocate and
    // kitPrint.
    machine.clearCallerReceived();

    kit.kitLocate(2, 3);
    // Three code page 437 box-drawing bytes, one cell each. Each becomes three bytes for the
    // caller, 0xC9 turning into E2 95 94, yet still fills one column locally.
    kit.kitPrint("\xC9\xCD\xBB");
    EXPECT_EQ(machine.callerReceived(), "\x1b[2;3H\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(screenRow(kit.localVideo(), 2, 3, 5), "\xC9\xCD\xBB");
}

// A key the caller typed while the probe waited is the door's first key.
TEST(KitTerminalProfile, KeyTypedDuringTheProbeIsRead) {
    SimulatedPlatform machine;
    // The typed 3 comes ahead of the first report, so the probe has to set it aside and still read
    // column 3 from what follows.
    machine.answerWhenSent("\x1b[6n", "3\x1b[1;3R\x1b[3;3R");
    Kit kit(machine);
    kit.setTerminalProfile(TerminalProfile::Auto);
    openOn(kit, "1", kStandardIo);
    EXPECT_EQ(kit.callerTerminalProfile(), TerminalProfile::Vt);
    EXPECT_EQ(kit.readKeyNow(), "3");
}

}  // namespace
}  // namespace dw::test
