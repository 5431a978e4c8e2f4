/*
 * Checks that the escape sequences a terminal sends for special keys are dropped whole, while a
 * lone ESC still counts as a key. The filter is tested first without a clock, fed byte by byte and
 * told by hand when the wait is over. The key reader is then tested on a simulated link, where the
 * arrival times decide whether an ESC stands alone. Both join the resulting keys into one string,
 * so lost, extra and misplaced keys all show up in a single comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_fixture.h"
#include "support/terminal_key_sequences.h"
#include "term/caller_key_filter.h"
#include "term/caller_keys.h"

namespace dw::test {
namespace {

// A byte yields at most one key, and none while a sequence is being held. With expireAtEnd false,
// a trailing ESC is still undecided and missing from the result: "\x1b" gives "", but gives "\x1b"
// once expired.
std::string filterAll(const std::string& bytes, bool expireAtEnd) {
    CallerKeyFilter filter;
    std::string keys;
    for (const char byte : bytes) {
        if (const auto key = filter.feed(byte)) keys += *key;
    }
    if (expireAtEnd) {
        if (const auto key = filter.expire()) keys += *key;
        // Expiring must leave nothing held, whether it yielded a key (a lone ESC) or dropped an
        // unfinished sequence.
        EXPECT_FALSE(filter.holding());
    }
    return keys;
}

TEST(CallerKeyFilter, EverySequenceIsDroppedWholeBetweenLetters) {
    for (const TerminalKeySequence& s : kTerminalKeySequences) {
        // The "a" shows that a key before the sequence survives, the "b" that plain reading
        // resumes right after its last byte.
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
    // In "\x1b[1\x1b[BC" the second ESC abandons "\x1b[1" and opens a new sequence, which "B"
    // completes, leaving "C". The literal "\xdb" "B" is split because B is a hex digit and would
    // otherwise be read as part of the escape.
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

// The caller's keys on the simulated machine, the link's bytes arriving
// as scripted.
struct KeysOnALink {
    explicit KeysOnALink(const std::vector<Arrival>& arrivals) {
        for (const Arrival& a : arrivals) kit.machine.callerBytesAt(a.atMillis, a.bytes);
    }
    // Sleeps as a key wait does, until something arrives or atMillis.
    void waitUntil(std::int64_t atMillis) {
        // The platform takes a duration, so the present time is subtracted. An arriving byte ends
        // the sleep early, so callers may be back well before atMillis.
        kit.machine.waitForActivity(kit.serial.device(), static_cast<int>(atMillis - kit.machine.elapsedMillis()));
    }
    // Every key until untilMillis, the waits sleeping until the decision of
    // a held ESC as the kit's do.
    std::string keysUntil(std::int64_t untilMillis) {
        std::string taken;
        while (kit.machine.elapsedMillis() < untilMillis) {
            while (const auto key = keys.readKey()) taken += *key;
            const std::int64_t limit = kit.machine.steadyTicks() + 40;
            // A held ESC sets the moment to wake; otherwise the sleep is capped at 40 ticks. Keys
            // are read again after each sleep, which is when an expired ESC comes out. The last
            // sleep is not cut at untilMillis, so that is the earliest end, not an exact one.
            const std::int64_t due = keys.decisionTick().value_or(limit);
            kit.machine.waitForActivity(kit.serial.device(), kit.machine.millisUntilTick(std::min(due, limit)));
        }
        while (const auto key = keys.readKey()) taken += *key;
        return taken;
    }

    KitFixture kit{Emulation::Ansi};
    // Declared after the kit because it is built from the kit's machine and serial link.
    CallerKeys keys{kit.machine, kit.serial};
};

std::string keysOf(const std::vector<Arrival>& arrivals) {
    // The extra second lets a sequence or ESC held at the end be decided. There must be at least
    // one arrival, since back() on an empty vector is undefined.
    return KeysOnALink(arrivals).keysUntil(arrivals.back().atMillis + 1000);
}

TEST(CallerKeys, SequencesSplitAcrossReadsAtEveryByte) {
    for (const TerminalKeySequence& s : kTerminalKeySequences) {
        // Starts at 1 so that both parts hold something. The 30 ms gap is shorter than the
        // shortest wait for a lone ESC.
        for (std::size_t cut = 1; cut < s.bytes.size(); ++cut) {
            EXPECT_EQ(keysOf({{100, "a" + s.bytes.substr(0, cut)}, {130, s.bytes.substr(cut) + "b"}}), "ab")
                << s.name << " cut after " << cut;
        }
        std::vector<Arrival> byteByByte{{100, "a"}};
        // Bytes arrive at 120, 140, 160 and so on, with the closing "b" 20 ms after the last. The
        // inner braces turn one char into a string.
        for (std::size_t i = 0; i < s.bytes.size(); ++i) byteByByte.push_back({120 + 20 * std::int64_t(i), {s.bytes[i]}});
        byteByByte.push_back({byteByByte.back().atMillis + 20, "b"});
        EXPECT_EQ(keysOf(byteByByte), "ab") << s.name << " byte by byte";
    }
}

TEST(CallerKeys, LoneEscapeIsAKeyOnceTheWaitIsOver) {
    KeysOnALink link({{100, "\x1b"}});
    link.waitUntil(1000);
    EXPECT_FALSE(link.keys.keyWaiting());
    // Asserted because the value is dereferenced below.
    ASSERT_TRUE(link.keys.decisionTick().has_value());
    // The wait sleeps until the decision, never past it.
    SimulatedPlatform& machine = link.kit.machine;
    machine.waitForActivity(link.kit.serial.device(), machine.millisUntilTick(*link.keys.decisionTick()));
    EXPECT_EQ(link.keys.readKey(), std::optional<char>('\x1b'));
    // Counted from 100, when the ESC arrived and ended the first sleep long before 1000.
    const std::int64_t waited = machine.elapsedMillis() - 100;
    EXPECT_GE(waited, 55);
    EXPECT_LE(waited, 111);
    EXPECT_FALSE(link.keys.decisionTick().has_value());
}

TEST(CallerKeys, KeysAfterTheWaitAreTheirOwn) {
    // The 300 ms gap outlasts the wait. A lone ESC then becomes a key, while an opened sequence is
    // dropped and its would-be ending counts as ordinary keys.
    EXPECT_EQ(keysOf({{100, "\x1b"}, {400, "j"}}), "\x1bj");
    EXPECT_EQ(keysOf({{100, "\x1b["}, {400, "B"}}), "B");
    EXPECT_EQ(keysOf({{100, "\x1bO"}, {400, "A3"}}), "A3");
}

TEST(CallerKeys, BytesThatCameWhileTheDoorWasBusyBelongToTheSequence) {
    KeysOnALink link({{100, "\x1b"}, {130, "[B"}});
    link.waitUntil(110);
    EXPECT_FALSE(link.keys.keyWaiting());
    // Busy drawing past the wait: the rest is in the link already.
    link.kit.machine.sleep(500);
    // Bytes already on the link must be looked at before the overdue ESC is decided; otherwise the
    // caller's one key would come out as ESC, "[" and "B".
    EXPECT_FALSE(link.keys.keyWaiting());
    EXPECT_FALSE(link.keys.decisionTick().has_value());
}

TEST(CallerKeys, PurgeForgetsAHeldSequence) {
    KeysOnALink link({{100, "\x1b["}, {120, "B"}});
    link.waitUntil(110);
    EXPECT_FALSE(link.keys.keyWaiting());
    // Without the purge, the "B" at 120 would complete the held sequence and vanish; after it, the
    // same byte is a plain key.
    link.keys.purge();
    EXPECT_EQ(link.keysUntil(1000), "B");
}

}  // namespace
}  // namespace dw::test
