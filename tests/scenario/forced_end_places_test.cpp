// Every forced end of a call at every place a caller can be in it: what
// DUCTW.DAT holds afterwards, byte for byte, and what the caller is sent
// once the door has hung up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/player_record.h"
#include "support/sysop_keys.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

const std::string kJohn = "John Smith               ";
const std::string kInactivityEnd =
    "\a\r\n\r\n**** Warning - User inactivity timeout in 30 seconds.\r\n"
    "\r\n**** User inactivity timeout, Hanging Up...\r\n";
const std::string kTimeLimitEnd = "\a\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n";

enum class ForcedEnd { Inactivity, TimeLimit, CarrierLoss, SigTerm, SigHup, AltH };

struct EndCase {
    ForcedEnd end;
    const char* name;
    // What the door's own hang-up sends last; nullptr where the end is not
    // the door's hang-up and the caller may still be sent the save's texts.
    const std::string* hangUpText;
};

const std::string kNothing;
const EndCase kEnds[] = {
    {ForcedEnd::Inactivity, "inactivity", &kInactivityEnd},
    {ForcedEnd::TimeLimit, "time limit", &kTimeLimitEnd},
    {ForcedEnd::CarrierLoss, "carrier loss", nullptr},
    {ForcedEnd::SigTerm, "SIGTERM", nullptr},
    {ForcedEnd::SigHup, "SIGHUP", nullptr},
    {ForcedEnd::AltH, "Alt-H", &kNothing},
};

struct PlaceCase {
    const char* name;
    std::vector<std::string> keys;  // the caller's, to get there
    bool loadBegun;                 // the day's first load has begun there
    bool hotKeys;                   // the wait there reads the sysop's hot keys
    const char* lastText;           // what the caller was sent last on arrival
};

const PlaceCase kPlaces[] = {
    {"main menu", {}, false, false, "    Your Choice ?           \x1b[19;48H"},
    {"instructions", {"1"}, false, true, "Press Any Key."},
    {"score board", {"2"}, false, false, "    Your Choice ?           \x1b[21;28H"},
    {"quit question in a load", {"3", "q"}, true, true, "WANNA QUIT? (Y/N)"},
    {"Play Another One?", {"3", "x", "y"}, true, true, "Play Another One? "},
};

// After the places' keys and the door's pauses there: the door waits at the place.
constexpr std::int64_t kAtThePlace = 20'000;

void scheduleEnd(SimulatedPlatform& machine, ForcedEnd end) {
    switch (end) {
        case ForcedEnd::Inactivity: break;  // the caller just types nothing more
        case ForcedEnd::TimeLimit: break;   // the caller has a minute
        case ForcedEnd::CarrierLoss: machine.carrierDropWhenIdle(kAtThePlace); break;
        case ForcedEnd::SigTerm: machine.stopRequestWhenIdle(StopRequest::Terminate, kAtThePlace); break;
        case ForcedEnd::SigHup: machine.stopRequestWhenIdle(StopRequest::HangUp, kAtThePlace); break;
        case ForcedEnd::AltH: machine.localKeyWhenIdle(kAltHKey, kAtThePlace); break;
    }
}

// One call of John Smith, who types keys and then meets the forced end.
int callUntil(Node& node, const std::vector<std::string>& keys, ForcedEnd end) {
    const std::string minutes = end == ForcedEnd::TimeLimit ? "1" : "60";
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", minutes, "GR");
    node.machine.clearCallerReceived();
    for (const std::string& key : keys) node.machine.callerWhenIdle(key);
    scheduleEnd(node.machine, end);
    Door door(node.machine, "/bbs/DOOR.SYS");
    return door.run();
}

// The records of two data files that differ, by row: short enough to read
// where whole files are not.
std::string rowDifferences(const std::string& expected, const std::string& actual) {
    if (expected.size() != actual.size()) return "the file is " + std::to_string(actual.size()) + " bytes";
    std::string differences;
    for (std::size_t at = 0; at < expected.size(); at += kRecordSize) {
        const std::string_view want(expected.data() + at, kRecordSize);
        const std::string_view got(actual.data() + at, kRecordSize);
        if (want == got) continue;
        differences += "row " + std::to_string(at / kRecordSize + 1) + ": " + testing::PrintToString(got) +
                       " instead of " + testing::PrintToString(want) + "\n";
    }
    return differences;
}

// The table the call began with and the caller's row in it, as the save of
// a load that scored nothing writes it: today (a Thursday) played, no
// points. The row's dates carry the visit's own moment, so they are taken
// from the file once they are shown to be this week's Sunday and today.
std::string savedFile(const std::string& before, const std::string& after) {
    ScoreTable expected = decodeScoreTable(before).value();
    const PlayerRecord saved = decodeScoreTable(after).value_or(ScoreTable{}).row(kFirstPlayerRow);
    EXPECT_EQ(wholeDay(saved.weekStart), wholeDay(expected.row(kFirstPlayerRow).weekStart));
    EXPECT_NEAR(saved.lastOn - saved.weekStart, 4.0, 1e-9);
    expected.row(kFirstPlayerRow) = PlayerRecord{kJohn, saved.weekStart, 0, 0, saved.lastOn, "00002000"};
    return encodeScoreTable(expected);
}

TEST(ForcedEndPlaces, TheDayIsSavedOnlyOnceItsFirstLoadHasBegun) {
    for (const PlaceCase& place : kPlaces) {
        for (const EndCase& end : kEnds) {
            // The menu's poll reads no hot key: Alt-H cannot end the call there.
            if (end.end == ForcedEnd::AltH && !place.hotKeys) continue;
            SCOPED_TRACE(std::string(end.name) + " at the " + place.name);
            Node node;
            ASSERT_EQ(node.call({"4"}), 0);  // the file exists, with nobody in it
            const std::string before = node.machine.files.at(kDataFileName);
            const int writesBefore = node.machine.writeCount(kDataFileName);

            ASSERT_EQ(callUntil(node, place.keys, end.end), 0);

            const std::string& after = node.machine.files.at(kDataFileName);
            const bool bulletins = node.machine.files.count("DUCTW.ASC") + node.machine.files.count("DUCTW.ANS") > 0;
            if (place.loadBegun) {
                EXPECT_EQ(rowDifferences(savedFile(before, after), after), "");
                EXPECT_TRUE(bulletins);
            } else {
                // The day stays open: the file is as the call found it.
                EXPECT_EQ(rowDifferences(before, after), "");
                EXPECT_EQ(node.machine.writeCount(kDataFileName), writesBefore);
                EXPECT_FALSE(bulletins);
            }
            EXPECT_FALSE(node.machine.linkOpen());
            if (end.hangUpText != nullptr) {
                // Hung up: the save and the bulletins run on the local screen alone.
                const std::string& received = node.machine.callerReceived();
                EXPECT_TRUE(received.ends_with(place.lastText + *end.hangUpText))
                    << testing::PrintToString(received.substr(received.size() - std::min<std::size_t>(received.size(), 300)));
            }
        }
    }
}

// A made-up day left at its menu by a forced end: the day played before it
// in the call is saved, with the bulletins, and the made-up day stays open.
TEST(ForcedEndPlaces, AtTheMenuOfAMadeUpDayTheDayBeforeIsSaved) {
    Node node;
    // Three loads reach the limit; "y" to another day gives Wednesday's menu.
    const auto keys = join({{"3"}, loadKeys({"B0"}), {"y"}, loadKeys({"B1"}), {"y"}, loadKeys({"B2"}), {"y"}});
    ASSERT_EQ(callUntil(node, keys, ForcedEnd::CarrierLoss), 0);
    EXPECT_EQ(node.count("Play Another Day  ? "), 1u);
    const PlayerRecord row = node.table().row(kFirstPlayerRow);
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");
    EXPECT_NE(node.machine.files.find("DUCTW.ASC"), node.machine.files.end());
    EXPECT_EQ(node.machine.writeCount(kDataFileName), 2);  // created, then the one save
}

// A modem's DTR is held low for a while at a hang-up; a link without that
// line (a socket, a pipe, a pseudo-terminal) is let go at once.
TEST(ForcedEndPlaces, AHangUpHoldsOnlyAModemsLineLow) {
    for (const bool dtrLine : {true, false}) {
        SCOPED_TRACE(dtrLine ? "a modem" : "no DTR line");
        Node node;
        node.machine.dtrLine = dtrLine;
        node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
        for (const char* key : {"3", "q"}) node.machine.callerWhenIdle(key);
        node.machine.localKeyAt(10'000, kAltHKey);
        Door door(node.machine, "/bbs/DOOR.SYS");
        EXPECT_EQ(door.run(), 0);
        const std::int64_t afterHangUp = node.machine.elapsedMillis() - 10'000;
        if (dtrLine) {
            EXPECT_GE(afterHangUp, 3'000);  // 55 ticks
        } else {
            EXPECT_LT(afterHangUp, 500);
        }
        EXPECT_LT(afterHangUp, 4'000);
        EXPECT_TRUE(node.machine.dtrHigh());
        EXPECT_EQ(node.table().row(kFirstPlayerRow).dayFlags, "00002000");
    }
}

}  // namespace
}  // namespace dw::test
