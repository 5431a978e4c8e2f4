/*
 * Checks how the caller's bytes become keys, first in CallerKeyFilter alone and then in
 * CallerKeys, which reads a simulated link. The filter knows no time: bytes go in by feed(), and
 * expire() plays the part of the wait running out. The CallerKeys tests schedule bytes on the
 * machine's virtual clock and sleep up to decisionTick(), the moment a held Escape or unfinished
 * sequence is settled. Terminal keys must vanish whole, while a lone Escape must come out once the
 * wait is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_fixture.h"
#include "term/caller_key_filter.h"
#include "term/caller_keys.h"

namespace dw::test {
namespace {

// The keys of a terminal, as they come from the caller: each must be one
// key that the door drops whole.
struct Sequence {
    const char* name;
    std::string bytes;
};

// AltDigit is written as two literals because \x takes every hex digit that follows, so "\x1b5"
// would be read as one character.
const Sequence kSequences[] = {
    {"Up", "\x1b[A"},
    {"Down", "\x1b[B"},
    {"Right", "\x1b[C"},
    {"Left", "\x1b[D"},
    {"UpApplication", "\x1bOA"},
    {"DownApplication", "\x1bOB"},
    {"RightApplication", "\x1bOC"},
    {"LeftApplication", "\x1bOD"},
    {"CtrlUp", "\x1b[1;5A"},
    {"HomeLetter", "\x1b[H"},
    {"EndLetter", "\x1b[F"},
    {"HomeApplication", "\x1bOH"},
    {"EndApplication", "\x1bOF"},
    {"HomeTilde", "\x1b[1~"},
    {"HomeRxvt", "\x1b[7~"},
    {"Insert", "\x1b[2~"},
    {"Delete", "\x1b[3~"},
    {"CtrlDelete", "\x1b[3;5~"},
    {"EndTilde", "\x1b[4~"},
    {"EndRxvt", "\x1b[8~"},
    {"PageUp", "\x1b[5~"},
    {"PageDown", "\x1b[6~"},
    {"CtrlHome", "\x1b[1;5~"},
    {"F1", "\x1bOP"},
    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},
    {"ShiftF1OldXterm", "\x1bO2P"},
    {"F1Tilde", "\x1b[11~"},
    {"F4Tilde", "\x1b[14~"},
    {"F5", "\x1b[15~"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
    {"ShiftF5", "\x1b[15;2~"},
    {"LinuxF1", "\x1b[[A"},
    {"LinuxF5", "\x1b[[E"},
    {"BackTab", "\x1b[Z"},
    {"AltJ", "\x1bj"},
    {"AltShiftJ", "\x1bJ"},
    {"AltDigit", "\x1b" "5"},
    {"AltEnter", "\x1b\r"},
    {"AltBackspace", "\x1b\x7f"},
    {"LateCursorReport", "\x1b[24;80R"},
};

// Uses a new filter for each string, so nothing held carries over. feed() gives at most one key
// per byte, and none while a sequence is held. After expire() nothing may remain held, whatever
// the bytes were.
std::string filterAll(const std::string& bytes, bool expireAtEnd) {
    CallerKeyFilter filter;
    std::string keys;
    for (const char byte : bytes) {
        if (const auto key = filter.feed(byte)) keys += *key;
    }
    if (expireAtEnd) {
        if (const auto key = filter.expire()) keys += *key;
        EXPECT_FALSE(filter.holding());
    }
    return keys;
}

// The letters show both kinds of mistake: a sequence ended too late swallows the "b", and one
// ended too early leaks its last bytes in front of it.
TEST(CallerKeyFilter, EverySequenceIsDroppedWholeBetweenLetters) {
    for (const Sequence& s : kSequences) {
        EXPECT_EQ(filterAll("a" + s.bytes + "b", true), "ab") << s.name;
        // Two at once, as a held key repeats.
        EXPECT_EQ(filterAll(s.bytes + s.bytes + "b", true), "b") << s.name;
    }
}

TEST(CallerKeyFilter, WhatIsNoSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        bool expireAtEnd;
        std::string keys;
    };
    // An Escape followed by nothing comes out as a key when the wait ends, but a sequence already
    // begun, such as "\x1b[1;", is dropped. In "\x1b[1\rA" the carriage return ends the sequence
    // and is itself a key, so "\rA" remains. In "\x1b[1\x1b[BC" the second Escape drops the first
    // sequence and starts another, which ends at B and leaves C.
    const Case cases[] = {
        {"PlainBytesPass", "AbJ0\r\x12\xdb\xff", false, "AbJ0\r\x12\xdb\xff"},
        {"LoneEscapeWaits", "\x1b", false, ""},
        {"LoneEscapeAfterTheWait", "\x1b", true, "\x1b"},
        {"EscapeEscapeIsOneEscapeThenAWait", "\x1b\x1b", false, "\x1b"},
        {"EscapeEscapeAfterTheWait", "\x1b\x1b", true, "\x1b\x1b"},
        {"EscapeThenSequence", "\x1b\x1b[A", false, "\x1b"},
        {"CutShortCsiIsDropped", "\x1b[1;", true, ""},
        {"CutShortSs3IsDropped", "\x1bO", true, ""},
        {"ControlByteEndsASequenceAndCounts", "\x1b[1\rA", false, "\rA"},
        {"HighByteEndsASequenceAndCounts", "\x1b[\xdb" "B", false, "\xdb" "B"},
        {"EscapeInsideASequenceStartsAnother", "\x1b[1\x1b[BC", false, "C"},
        {"LongParametersStayOneKey", "\x1b[" + std::string(300, '1') + "~C", false, "C"},
        {"LinuxFKeyWithoutLetter", "\x1b[[\rA", false, "\rA"},
    };
    for (const Case& c : cases) EXPECT_EQ(filterAll(c.bytes, c.expireAtEnd), c.keys) << c.name;
}

// The caller's bytes as the link gives them: a read at each time.
struct Arrival {
    std::int64_t atMillis;
    std::string bytes;
};

// Every key the caller's link gives until untilMillis, the waits sleeping
// on the machine's virtual clock as the kit's do.
std::string keysUntil(KitFixture& kit, CallerKeys& keys, std::int64_t untilMillis) {
    std::string taken;
    while (kit.machine.elapsedMillis() < untilMillis) {
        while (const auto key = keys.readKey()) taken += *key;
        // Sleeps 40 ticks at most, and less if a decision falls due sooner; sleeping past it would
        // deliver a held Escape late.
        const std::int64_t limit = kit.machine.steadyTicks() + 40;
        const std::int64_t due = keys.decisionTick().value_or(limit);
        kit.machine.waitForActivity(kit.serial.device(), kit.machine.millisUntilTick(std::min(due, limit)));
    }
    while (const auto key = keys.readKey()) taken += *key;
    return taken;
}

// Needs at least one arrival, with the latest last, since the run ends 1000 ms after it. That is
// ample for a held Escape to be settled.
std::string keysOf(const std::vector<Arrival>& arrivals) {
    KitFixture kit(Emulation::Ansi);
    CallerKeys keys(kit.machine, kit.serial);
    for (const Arrival& a : arrivals) kit.machine.callerBytesAt(a.atMillis, a.bytes);
    return keysUntil(kit, keys, arrivals.back().atMillis + 1000);
}

TEST(CallerKeys, SequencesSplitAcrossReadsAtEveryByte) {
    for (const Sequence& s : kSequences) {
        for (std::size_t cut = 1; cut < s.bytes.size(); ++cut) {
            // The 30 ms gap is shorter than the 55 ms for which an Escape is held at the least, so
            // both parts must count as one key.
            EXPECT_EQ(keysOf({{100, "a" + s.bytes.substr(0, cut)}, {130, s.bytes.substr(cut) + "b"}}), "ab")
                << s.name << " cut after " << cut;
        }
        std::vector<Arrival> byteByByte{{100, "a"}};
        // The eight bytes of LateCursorReport arrive from 120 to 260 ms. That is 140 ms, more than
        // the 111 ms a lone Escape may be held, and it still has to be one key.
        for (std::size_t i = 0; i < s.bytes.size(); ++i) byteByByte.push_back({120 + 20 * std::int64_t(i), {s.bytes[i]}});
        byteByByte.push_back({byteByByte.back().atMillis + 20, "b"});
        EXPECT_EQ(keysOf(byteByByte), "ab") << s.name << " byte by byte";
    }
}

TEST(CallerKeys, LoneEscapeIsAKeyOnceTheWaitIsOver) {
    KitFixture kit(Emulation::Ansi);
    CallerKeys keys(kit.machine, kit.serial);
    kit.machine.callerBytesAt(100, "\x1b");
    kit.machine.waitForActivity(kit.serial.device(), 1000);
    // The Escape has arrived but may yet begin a sequence, so no key is reported and a decision is
    // pending.
    EXPECT_FALSE(keys.keyWaiting());
    ASSERT_TRUE(keys.decisionTick().has_value());
    // The wait sleeps until the decision, never past it.
    kit.machine.waitForActivity(kit.serial.device(), kit.machine.millisUntilTick(*keys.decisionTick()));
    EXPECT_EQ(keys.readKey(), std::optional<char>('\x1b'));
    // Counted from the arrival at 100 ms, so the key has to come between 155 and 211 ms on the
    // clock.
    const std::int64_t waited = kit.machine.elapsedMillis() - 100;
    EXPECT_GE(waited, 55);
    EXPECT_LE(waited, 111);
    EXPECT_FALSE(keys.decisionTick().has_value());
}

TEST(CallerKeys, KeysAfterTheWaitAreTheirOwn) {
    // After 300 ms the wait is over: Escape and "j" are two keys here, not AltJ. An unfinished
    // "\x1b[" or "\x1bO" is dropped instead, and the later bytes stand alone.
    EXPECT_EQ(keysOf({{100, "\x1b"}, {400, "j"}}), "\x1bj");
    EXPECT_EQ(keysOf({{100, "\x1b["}, {400, "B"}}), "B");
    EXPECT_EQ(keysOf({{100, "\x1bO"}, {400, "A3"}}), "A3");
}

TEST(CallerKeys, BytesThatCameWhileTheDoorWasBusyBelongToTheSequence) {
    KitFixture kit(Emulation::Ansi);
    CallerKeys keys(kit.machine, kit.serial);
    kit.machine.callerBytesAt(100, "\x1b");
    kit.machine.callerBytesAt(130, "[B");
    kit.machine.waitForActivity(kit.serial.device(), 110);
    EXPECT_FALSE(keys.keyWaiting());
    // Busy drawing past the wait: the rest is in the link already.
    kit.machine.sleep(500);
    // The clock is past the wait, yet the "[B" that came at 130 ms must be read before the Escape
    // is given up; otherwise three keys would appear in place of a dropped Down.
    EXPECT_FALSE(keys.keyWaiting());
    EXPECT_FALSE(keys.decisionTick().has_value());
}

TEST(CallerKeys, PurgeForgetsAHeldSequence) {
    KitFixture kit(Emulation::Ansi);
    CallerKeys keys(kit.machine, kit.serial);
    kit.machine.callerBytesAt(100, "\x1b[");
    kit.machine.callerBytesAt(120, "B");
    kit.machine.waitForActivity(kit.serial.device(), 110);
    EXPECT_FALSE(keys.keyWaiting());
    keys.purge();
    // The "B" arrives at 120 ms, after the purge. Had the held "\x1b[" survived, it would complete
    // Down and vanish.
    EXPECT_EQ(keysUntil(kit, keys, 1000), "B");
}

}  // namespace
}  // namespace dw::test
