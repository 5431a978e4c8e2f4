// Whole calls with a caller who sends what no terminal should: random
// bytes, telnet negotiation without end, NULs, a megabyte without a line
// end in chat, and more than the door can read. The door keeps its own
// buffer to CallerLink's capacity (the rest waits on the line), answers
// the sysop's keys, ends at the time limit, saves and exits 0.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/door.h"
#include "platform/forwarding_link.h"
#include "platform/telnet_link.h"
#include "records/data_file.h"
#include "support/door_files.h"
#include "support/simulated_platform.h"
#include "support/supervised_call.h"
#include "term/caller_link.h"

namespace dw::test {
namespace {

const std::string kJohn = "John Smith               ";
const std::string kTimeLimit = "\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n";
const std::string kChatOpening =
    "\x0c\r\n\r\nSysop Chat Mode Entered...\r\n\r\nHello John Smith, this is the Sysop.\r\n\r\n";
const std::string kChatClosing = "\r\n\r\nSysop Chat Mode Ended.\r\n\r\n";

// The line as the door sees it, counting the data bytes the door took.
class CountingLink : public ForwardingLink {
public:
    CountingLink(std::unique_ptr<LinkDevice> link, std::size_t& taken) : ForwardingLink(std::move(link)), taken_(taken) {}
    std::size_t receive(char* buffer, std::size_t max) override {
        const std::size_t n = ForwardingLink::receive(buffer, max);
        taken_ += n;
        return n;
    }

private:
    std::size_t& taken_;
};

// A node whose caller line may speak telnet, as a BBS's socket does.
class HostileNode : public SimulatedPlatform {
public:
    explicit HostileNode(bool telnet, const std::string& minutes = "2") : telnet_(telnet) {
        files["DUCTW.CFG"] = sampleConfig();
        files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", minutes, "GR");
    }

    std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) override {
        std::unique_ptr<LinkDevice> link = SimulatedPlatform::openLink(request, failure);
        if (telnet_) link = std::make_unique<TelnetLink>(std::move(link));
        return std::make_unique<CountingLink>(std::move(link), taken);
    }

    int call() {
        Door door(*this, "/bbs/DOOR.SYS");
        return door.run();
    }

    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (std::size_t at = callerReceived().find(text); at != std::string::npos;
             at = callerReceived().find(text, at + 1)) {
            ++n;
        }
        return n;
    }

    PlayerRecord callerRow() const {
        const auto table = decodeScoreTable(files.at(kDataFileName));
        return table ? table->row(kFirstPlayerRow) : PlayerRecord{};
    }

    std::size_t taken = 0;  // data bytes the door received from the line

private:
    bool telnet_;
};

// What a hostile caller sends, in pieces.
struct Stream {
    const char* name;
    bool telnet;
    std::function<std::string(std::mt19937&)> piece;
};

void PrintTo(const Stream& s, std::ostream* os) { *os << s.name; }

std::string randomBytes(std::mt19937& random, std::size_t count, const std::string& leftOut) {
    std::string bytes;
    while (bytes.size() < count) {
        const char byte = static_cast<char>(random() & 0xFF);
        if (leftOut.find(byte) == std::string::npos) bytes += byte;
    }
    return bytes;
}

// Negotiations, subnegotiations and commands, with no data in them.
std::string negotiation(std::mt19937& random) {
    std::string bytes;
    while (bytes.size() < 1024) {
        const auto option = static_cast<char>(random() & 0xFF);
        bytes += std::string("\xff") + static_cast<char>(0xfb + random() % 4) + option;  // WILL, WONT, DO, DONT
        bytes += std::string("\xff\xfa") + option + randomBytes(random, 16, "\xff") + "\xff\xf0";
        bytes += "\xff\xf1";  // NOP
    }
    return bytes;
}

// Streams that choose nothing at the menu (its keys are 1 to 4), so
// only the time limit can end the call there.
const Stream kMenuStreams[] = {
    {"RandomBytes", false, [](std::mt19937& r) { return randomBytes(r, 64, "1234"); }},
    {"TelnetNegotiation", true, negotiation},
    {"Nuls", false, [](std::mt19937&) { return std::string(128, '\0'); }},
    {"Letters", false, [](std::mt19937&) { return std::string(128, 'z'); }},
};

class HostileCallerAtTheMenu : public ::testing::TestWithParam<Stream> {};

// The menu waits for a key or the time limit only; a stream of junk every
// 100 ms for the whole call changes nothing. The limit hangs up before any
// load was played, so the caller is told once and nothing is saved: the
// file holds no row of the caller's and the day stays open.
TEST_P(HostileCallerAtTheMenu, EndsAtTheTimeLimitWithTheDayOpen) {
    HostileNode node(GetParam().telnet);
    std::mt19937 random(1996);
    for (std::int64_t at = 3'000; at < 140'000; at += 100) node.callerBytesAt(at, GetParam().piece(random));

    EXPECT_EQ(node.call(), 0);
    EXPECT_EQ(node.count(kTimeLimit), 1u);
    EXPECT_GE(node.elapsedMillis(), 120'000);
    EXPECT_LT(node.elapsedMillis(), 135'000);
    EXPECT_FALSE(node.linkOpen());
    const PlayerRecord row = node.callerRow();
    EXPECT_NE(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00000000");
}

INSTANTIATE_TEST_SUITE_P(Streams, HostileCallerAtTheMenu, ::testing::ValuesIn(kMenuStreams),
                         [](const auto& info) { return std::string(info.param.name); });

// A megabyte at once while the door waits at the quit question, which
// takes its keys with the hot keys watched.
const Stream kFloods[] = {
    {"RandomBytes", false, [](std::mt19937& r) { return randomBytes(r, 1 << 20, "yYnN"); }},
    {"TelnetNegotiation", true,
     [](std::mt19937& r) {
         std::string all;
         while (all.size() < (1u << 20)) all += negotiation(r);
         return all;
     }},
    {"Nuls", false, [](std::mt19937&) { return std::string(1 << 20, '\0'); }},
    {"FasterThanRead", false, [](std::mt19937&) { return std::string(1 << 20, 'z'); }},
};

class HostileCallerFlood : public ::testing::TestWithParam<Stream> {};

// The sysop's Alt-H acts at the first poll after it is pressed: of the
// flood that arrived at the same moment the door has taken no more than
// its buffer holds, and the rest is still on the line when the call ends.
TEST_P(HostileCallerFlood, SysopHangsUpAtOnceAndTheRestStaysOnTheLine) {
    HostileNode node(GetParam().telnet);
    node.callerBytesAt(3'000, "3");
    node.callerBytesAt(6'000, "q");  // "WANNA QUIT? (Y/N)"
    std::mt19937 random(1996);
    node.callerBytesAt(10'000, GetParam().piece(random));
    node.localKeyAt(10'000, kAltHKey);
    node.carrierDropAt(10'500);  // the modem drops the line after DTR

    EXPECT_EQ(node.call(), 0);
    // Asked once: not one byte of the flood was taken as an answer first.
    EXPECT_EQ(node.count("WANNA QUIT? (Y/N)"), 1u);
    EXPECT_LE(node.taken, 2 + CallerLink::kReceiveCapacity);
    EXPECT_LT(node.elapsedMillis(), 20'000);
    EXPECT_TRUE(node.dtrHigh());
    EXPECT_FALSE(node.linkOpen());
    const PlayerRecord row = node.callerRow();
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");
}

INSTANTIATE_TEST_SUITE_P(Streams, HostileCallerFlood, ::testing::ValuesIn(kFloods),
                         [](const auto& info) { return std::string(info.param.name); });

// A megabyte without a blank or a line end, typed into chat faster than
// it can be shown: every byte is echoed once, in order, none lost and none
// doubled; and the sysop's ESC ends chat the moment it is pressed.
TEST(HostileCallerChat, MegabyteWithoutALineEnd) {
    HostileNode node(false, "3");
    node.callerBytesAt(3'000, "3");
    node.callerBytesAt(4'000, "q");
    node.localKeyAt(5'000, kAltCKey);
    const std::string word(4096, 'x');
    for (int piece = 0; piece < 256; ++piece) node.callerBytesAt(6'000 + piece * 5, word);
    node.localKeyAt(9'000, kEscKey);
    node.carrierDropAt(9'100);

    EXPECT_EQ(node.call(), 0);
    const std::string& sent = node.callerReceived();
    const std::size_t opening = sent.find(kChatOpening);
    ASSERT_NE(opening, std::string::npos);
    const std::string expected = kChatOpening + std::string(1 << 20, 'x') + kChatClosing;
    EXPECT_TRUE(sent.compare(opening, expected.size(), expected) == 0);
    EXPECT_EQ(node.count(kChatClosing), 1u);
    EXPECT_EQ(node.taken, (1u << 20) + 2);
    EXPECT_LT(node.elapsedMillis(), 25'000);
    EXPECT_EQ(node.callerRow().dayFlags, "00002000");
}

// Fully random bytes at random moments: whatever the caller chooses, the
// call ends by the time limit, exits 0 and leaves DUCTW.DAT whole.
TEST(HostileCallerRandom, AnyBytesEndTheCallCleanly) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        HostileNode node(seed % 2 == 0);
        std::mt19937 random(seed);
        for (std::int64_t at = 2'000; at < 200'000; at += 50 + static_cast<std::int64_t>(random() % 400)) {
            node.callerBytesAt(at, randomBytes(random, 1 + random() % 16, ""));
        }
        EXPECT_EQ(node.call(), 0);
        EXPECT_LT(node.elapsedMillis(), 150'000);
        EXPECT_FALSE(node.linkOpen());
        ASSERT_TRUE(node.files.count(kDataFileName));
        EXPECT_EQ(node.files.at(kDataFileName).size(), kDataFileSize);
        EXPECT_TRUE(decodeScoreTable(node.files.at(kDataFileName)).has_value());
    }
}

// AVATAR's ^V^Y repeats nested in chat. The local screen caps the pattern
// bytes one outermost repeat feeds, but not what those bytes paint: an
// ^Y (255 glyphs, each row a scroll of the window) or an ESC[2J (2000
// cells) inside the pattern multiplies it, so these 11 bytes cost about
// 30 ms of CPU without the sanitizers, and 64 of them two seconds (half a
// minute under the sanitizers), while the door hears nothing from the
// sysop. Kept disabled until the local
// screen counts the cells it paints against the repeat's budget.
TEST(HostileCallerChat, NestedRepeatsCostBoundedWork) {
    HostileNode node(false, "3");
    node.callerBytesAt(3'000, "3");
    node.callerBytesAt(4'000, "q");
    node.localKeyAt(5'000, kAltCKey);
    const std::string nested("\x16\x19\x07\x16\x19\x03\x19" "A\xff\xff\xff", 11);
    std::string typed;
    for (int i = 0; i < 64; ++i) typed += nested;
    node.callerBytesAt(6'000, typed);
    node.localKeyAt(7'000, kEscKey);
    node.carrierDropAt(7'100);

    // Unbounded, these bytes cost seconds in an optimised build; the
    // sanitizers make every step several times dearer.
#if defined(__SANITIZE_ADDRESS__)
    constexpr auto kLimit = std::chrono::seconds(5);
#else
    constexpr auto kLimit = std::chrono::seconds(1);
#endif
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(node.call(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLimit);
}

}  // namespace
}  // namespace dw::test
