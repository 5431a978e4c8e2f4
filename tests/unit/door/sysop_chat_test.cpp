#include <gtest/gtest.h>

#include "door/chat_clock.h"
#include "door/door_exit.h"
#include "support/supervised_call.h"

namespace dw::test {
namespace {

const std::string kChatOpening =
    "\x0c\r\n\r\nSysop Chat Mode Entered...\r\n"
    "\r\nHello John Smith, this is the Sysop.\r\n\r\n";
// Then the screen from before chat drawn again: here a blank one.
const std::string kChatClosing = "\r\n\r\nSysop Chat Mode Ended.\r\n\r\n\x1b[0m\x1b[2J\x1b[1;1H";
const std::string kSysopColour = "\x1b[1;33m";
const std::string kCallerColour = "\x1b[0;37m";

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

const std::string kRubOut = "\x08 \x08";

// A call whose chat texts mark who is speaking.
SupervisedCall<> colouredCall() {
    return SupervisedCall<>(remoteCaller(), [](DoorTexts& texts, DoorSettings&) {
        texts[text::kChatSysopColour] = kSysopColour;
        texts[text::kChatCallerColour] = kCallerColour;
    });
}

TEST(SysopChat, ConversationReachesTheCallerByteForByte) {
    SupervisedCall<> call = colouredCall();
    call.machine.callerBytesAt(0, "zz");  // typed before chat: purged
    call.machine.localTextWhenIdle("Hi");
    call.machine.callerWhenIdle("yo");
    call.machine.localKeyWhenIdle(kUpArrowKey);  // no character: only the speaker changes
    call.machine.callerWhenIdle("\x1b");         // the caller cannot end chat
    call.machine.callerWhenIdle("\r");
    call.machine.localTextWhenIdle("\x08" "ab\x08");  // nothing to rub out at first
    call.machine.localKeyWhenIdle(kEscKey);

    call.hotKey(kAltCKey);

    EXPECT_EQ(call.machine.callerReceived(), kChatOpening + kSysopColour + "Hi" + kCallerColour + "yo" +
                                                 kSysopColour + kCallerColour + "\r\n" + kSysopColour + "ab" +
                                                 kRubOut + kChatClosing);
    // The way out is shown to the sysop alone.
    EXPECT_EQ(screenRow(call.machine.presentedScreen(), 4), "\xfe ESC to End Chat Mode" + std::string(58, ' '));
    EXPECT_FALSE(call.kit.chatActive());
    EXPECT_TRUE(call.kit.clockRunning());
}

// A key from each side at the same moment: the sysop's goes first and the
// caller's follows, neither is lost.
TEST(SysopChat, KeysFromBothSidesAtOnceAreBothShown) {
    SupervisedCall<> call = colouredCall();
    call.machine.localKeyAt(500, LocalKey{'s', 0, false});
    call.machine.callerBytesAt(500, "c");
    call.machine.localKeyAt(1000, kEscKey);

    call.hotKey(kAltCKey);

    EXPECT_EQ(call.machine.callerReceived(),
              kChatOpening + kSysopColour + "s" + kCallerColour + "c" + kSysopColour + kChatClosing);
}

struct WrapCase {
    const char* name;
    std::string typed;
    std::string echoed;
    std::string row8;  // the chat's first line on the sysop's screen
    std::string row9;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class SysopChatWrap : public ::testing::TestWithParam<WrapCase> {};

// The caller types the line in one burst; the sysop's ESC ends chat.
TEST_P(SysopChatWrap, LineWrapsAtEightyColumns) {
    const WrapCase& c = GetParam();
    SupervisedCall<> call;
    call.machine.callerWhenIdle(c.typed);
    call.machine.localKeyWhenIdle(kEscKey);

    call.hotKey(kAltCKey);

    EXPECT_EQ(call.machine.callerReceived(), kChatOpening + c.echoed + kChatClosing);
    // What the sysop saw during chat.
    EXPECT_EQ(screenRow(call.machine.presentedScreen(), 8), c.row8);
    EXPECT_EQ(screenRow(call.machine.presentedScreen(), 9), c.row9);
}

const std::string kSeventyAs(70, 'a');

INSTANTIATE_TEST_SUITE_P(
    , SysopChatWrap,
    ::testing::Values(
        // The terminal wraps by itself; the line holds only the five past 80.
        WrapCase{"UnbrokenRestartsEmptyAtTheEightieth", std::string(85, 'x') + repeated("\x08", 6),
                 std::string(85, 'x') + repeated(kRubOut, 5), std::string(80, 'x'), std::string(80, ' ')},
        WrapCase{"WordBeingTypedMovesDown", kSeventyAs + " wordy12345",
                 kSeventyAs + " wordy123" + repeated(kRubOut, 8) + "\r\nwordy1234" + "5",
                 kSeventyAs + std::string(10, ' '),
                 "wordy12345" + std::string(70, ' ')},
        WrapCase{"BlankAsTheEightiethStartsAnEmptyLine", std::string(79, 'a') + " b\x08\x08",
                 std::string(79, 'a') + "\r\nb" + kRubOut, std::string(79, 'a') + " ", std::string(80, ' ')},
        WrapCase{"BlankAtSeventyNineCarriesOnlyTheNewKey", std::string(78, 'a') + " bc",
                 std::string(78, 'a') + " \r\nbc", std::string(78, 'a') + "  ", "bc" + std::string(78, ' ')},
        WrapCase{"ReturnStartsTheCountAgain", std::string(60, 'a') + "\r" + std::string(60, 'b'),
                 std::string(60, 'a') + "\r\n" + std::string(60, 'b'), std::string(60, 'a') + std::string(20, ' '),
                 std::string(60, 'b') + std::string(20, ' ')}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Ten minutes left and five minutes of chat: still ten minutes afterwards,
// and the call then runs ten more minutes before the time limit ends it.
TEST(SysopChat, MinutesLeftWhenChatBeganAreGivenBack) {
    SupervisedCall<> call(remoteCaller("10"), [](DoorTexts&, DoorSettings& settings) {
        settings[setting::kInactivitySeconds] = 3000;  // only the time limit may end this call
    });
    call.machine.localKeyAt(5 * 60'000, kEscKey);

    call.hotKey(kAltCKey);

    // The last picture the sysop saw during chat.
    EXPECT_EQ(screenRow(call.machine.presentedScreen(), 25, 72, 80), " Paused  ");
    EXPECT_EQ(call.kit.remainingSeconds(), 599);
    call.kit.clockCheck();
    EXPECT_EQ(screenRow(call.kit.localVideo(), 25, 72, 80), " 10 min. ");

    const std::int64_t chatEnded = call.machine.elapsedMillis();
    EXPECT_THROW(call.kit.waitKey(), DoorExit);
    const std::int64_t lasted = call.machine.elapsedMillis() - chatEnded;
    EXPECT_GE(lasted, 600'000);
    EXPECT_LE(lasted, 604'000);  // the hang-up's DTR drop takes three seconds
}

// An allowance past the 16-bit count is held at its largest, never wrapped
// into a negative one that would end the call when chat ends.
TEST(SysopChatClock, HugeAllowanceSurvivesTheChat) {
    SupervisedCall<> call;
    ChatClock clock(call.kit);
    clock.pauseClock(40'000);
    EXPECT_FALSE(call.kit.clockRunning());
    clock.resumeClock();
    EXPECT_EQ(clock.savedMinutes(), 32'767);
    EXPECT_EQ(call.kit.remainingSeconds(), (32'767L * 1092 - 18) * 10 / 182);
    EXPECT_TRUE(call.kit.clockRunning());
}

// The clock counts on underneath: a chat longer than the caller's time ends
// the call through the time limit, and chat's state does not outlive it.
TEST(SysopChat, ChatPastTheCallersTimeEndsTheCall) {
    SupervisedCall<> call(remoteCaller("2"));
    call.supervisor.enableLeaveEvent(true);

    EXPECT_THROW(call.hotKey(kAltCKey), LeaveCall);

    EXPECT_GE(call.machine.elapsedMillis(), 120'000);
    EXPECT_LE(call.machine.elapsedMillis(), 124'000);
    EXPECT_EQ(call.machine.callerReceived(),
              kChatOpening + "\a\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n");
    EXPECT_FALSE(call.kit.chatActive());
    EXPECT_TRUE(call.kit.clockRunning());
}

// Alt-C again does nothing, and the sysop cannot change the caller's time
// while it stands still; after chat Alt-minus works again.
TEST(SysopChat, HotKeysThatDoNothingDuringChat) {
    SupervisedCall<> call;
    const std::int32_t clockStart = call.kit.callClock().clockStart;
    call.machine.localKeyWhenIdle(kAltCKey);
    call.machine.localKeyWhenIdle(kAltMinusKey);
    call.machine.localKeyWhenIdle(kAltEqualsKey);
    call.machine.callerWhenIdle("ok");
    call.machine.localKeyWhenIdle(kEscKey);

    call.hotKey(kAltCKey);

    EXPECT_EQ(call.machine.callerReceived(), kChatOpening + "ok" + kChatClosing);
    EXPECT_EQ(call.kit.callClock().clockStart, clockStart);
    call.hotKey(kAltMinusKey);
    EXPECT_EQ(call.kit.callClock().clockStart, clockStart - 60);
}

// The sysop's Alt-H still ends the call from inside chat.
TEST(SysopChat, HangUpDuringChatLeavesTheCall) {
    SupervisedCall<> call;
    call.machine.callerWhenIdle("bye");
    call.machine.localKeyWhenIdle(kAltHKey);

    EXPECT_THROW(call.hotKey(kAltCKey), DoorExit);

    // Hung up: not even the colour reset follows.
    EXPECT_EQ(call.machine.callerReceived(), kChatOpening + "bye");
    EXPECT_FALSE(call.kit.chatActive());
}

}  // namespace
}  // namespace dw::test
