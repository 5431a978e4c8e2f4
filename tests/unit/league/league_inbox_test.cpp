// The inbound box taken in on the simulated machine: what is merged, what
// is put aside with which log line, the hub's forwarding and a new member.
#include <gtest/gtest.h>

#include "league/league_config.h"
#include "league/league_export.h"
#include "league/league_hub.h"
#include "league/league_inbox.h"
#include "league/league_keys.h"
#include "league/league_store.h"
#include "records/score_table.h"
#include "records/serial_date.h"
#include "support/league_fixture.h"
#include "support/simulated_platform.h"

namespace dw {
namespace {

using test::TestLeague;

// The Sunday of the simulated machine's week.
const std::int64_t kWeek = wholeDay(visitCalendar(test::SimulatedPlatform().now()).thisWeekStart);

// The folders, key and bulletin are given as relative names, which are taken from the folder of
// the league file: for "/a/LEAGUE.CFG" the inbound box is "/a/in". The hub's public key has to
// come from the same TestLeague that signs the files, or the members' list would be refused.
std::string memberLeagueFile(const TestLeague& league, const std::string& address) {
    return "league = Pipe League\nbbs = BBS " + address + "\naddress = " + address +
           "\nhub = 21:1/100\nhub-key = " + keyText(league.hub.publicKey) +
           "\noutbound = out\ninbound = in\nsecret-key = key\nascii-bulletin = LEAGUE.ASC\n";
}

// The hub's league file and key on the machine, read back.
LeagueConfig hubOn(test::SimulatedPlatform& machine, const TestLeague& league) {
    // The hub is the BBS whose own address is also the hub's, and it gets by without a hub-key
    // line.
    machine.files["/h/LEAGUE.CFG"] =
        "league = Pipe League\nbbs = Hub\naddress = 21:1/100\nhub = 21:1/100\noutbound = out\ninbound = in\n"
        "secret-key = hub.key\n";
    // Written here without a line end, while the member's key in SetUp has one: both forms have to
    // be readable.
    machine.files["/h/hub.key"] = keyText(league.hub.secretKey);
    return *readLeagueConfig(machine, "/h/LEAGUE.CFG").config;
}

// Sets up one member, 21:1/101 in "/a", whose inbound box already holds the members' list with
// sequence 5. The list is not yet taken, so several tests run the inbox once before their real
// work, to have the members known and the list's log line out of the way.
class LeagueInbox : public testing::Test {
protected:
    void SetUp() override {
        machine.files["/a/LEAGUE.CFG"] = memberLeagueFile(league, "21:1/101");
        machine.files["/a/key"] = keyText(league.keys.at("21:1/101").secretKey) + "\n";
        machine.files["/a/in/members-21-1-100.dwl"] = league.membersList(5);
        config = *readLeagueConfig(machine, "/a/LEAGUE.CFG").config;
    }

    // The player is named after the sender, "P21:1/102" for instance, so that a search of the
    // bulletin shows whose standing is on it.
    std::string standingFrom(const std::string& from, std::uint64_t sequence, std::int32_t score) const {
        return league.signedBy(from, TestLeague::standing(from, sequence, kWeek, {{score, "P" + from}}));
    }

    // googletest makes a new fixture for each test, so files, log lines and keys never carry over
    // from one test to the next.
    test::SimulatedPlatform machine;
    TestLeague league;
    LeagueConfig config;
};

TEST_F(LeagueInbox, TakesTheListThenStandingsAndRemovesWhatItTook) {
    // By name "b0" and "b1" come before "members-...", yet the list has to be taken first: until
    // then 21:1/102 is no member, and its standings would be refused.
    machine.files["/a/in/b1.dwl"] = standingFrom("21:1/102", 3, 700);
    // The older file must be taken before b1.dwl. The other way round, sequence 2 would come after
    // 3, be refused as replayed, and only two files would count as taken.
    machine.files["/a/in/b0.dwl"] = standingFrom("21:1/102", 2, 600);
    machine.files["/a/in/note.txt"] = "not ours";
    // Neither of these is the inbox's to touch: one has another ending, the other starts with a
    // dot although it ends in ".dwl". Both must still be there after the run.
    machine.files["/a/in/.part.dwl"] = "binkd's";
    const InboxReport report = runLeagueInbox(machine, config);
    EXPECT_EQ(report.taken, 3);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(machine.files.at("/a/LEAGUE.MEM"), league.membersList(5));
    const LeagueState state = decodeLeagueState(machine.files.at("/a/LEAGUE.DAT"));
    EXPECT_EQ(state.standings.at("21:1/102").sequence, 3U);
    for (const char* gone : {"/a/in/b0.dwl", "/a/in/b1.dwl", "/a/in/members-21-1-100.dwl"}) {
        EXPECT_FALSE(machine.files.contains(gone)) << gone;
    }
    EXPECT_TRUE(machine.files.contains("/a/in/note.txt"));
    EXPECT_TRUE(machine.files.contains("/a/in/.part.dwl"));
    EXPECT_EQ(machine.logLines.back(), "League file /a/in/b1.dwl taken from 21:1/102, sequence 3");
    EXPECT_NE(machine.files.at("/a/LEAGUE.ASC").find("P21:1/102"), std::string::npos);

    // The same file again is no news and no refusal, but it is told of; an older one is refused.
    const std::string before = machine.files.at("/a/LEAGUE.DAT");
    machine.logLines.clear();
    machine.files["/a/in/again.dwl"] = standingFrom("21:1/102", 3, 700);
    machine.files["/a/in/old.dwl"] = standingFrom("21:1/102", 1, 900);
    runLeagueInbox(machine, config);
    EXPECT_EQ(machine.files.at("/a/LEAGUE.DAT"), before);
    EXPECT_FALSE(machine.files.contains("/a/in/again.dwl"));
    // The older sequence is told of first, although "again" sorts before "old" by name.
    EXPECT_EQ(machine.logLines,
              (std::vector<std::string>{"League file /a/in/old.dwl refused, replayed: sequence 1 is not newer than 3 "
                                        "from 21:1/102; moved to /a/in/refused/old.dwl",
                                        "League file /a/in/again.dwl already taken from 21:1/102, sequence 3: removed"}));
    // The comparison signs the message anew, and so relies on the same message and key giving the
    // same bytes each time.
    EXPECT_EQ(machine.files.at("/a/in/refused/old.dwl"), standingFrom("21:1/102", 1, 900));
}

TEST_F(LeagueInbox, ARefusedFileNeverReplacesAnEarlierOne) {
    // Takes the list first, so that the runs below meet x.dwl alone.
    runLeagueInbox(machine, config);
    machine.files["/a/in/x.dwl"] = "junk one";
    runLeagueInbox(machine, config);
    machine.files["/a/in/x.dwl"] = "junk two";
    runLeagueInbox(machine, config);
    // The first refused file keeps its name and the second gets ".1" added, so what a sysop may
    // still want to look at is not overwritten.
    EXPECT_EQ(machine.files.at("/a/in/refused/x.dwl"), "junk one");
    EXPECT_EQ(machine.files.at("/a/in/refused/x.dwl.1"), "junk two");
    EXPECT_EQ(machine.logLines.back(),
              "League file /a/in/x.dwl refused, malformed: cut short or not a league file; moved to /a/in/refused/x.dwl.1");
}

TEST_F(LeagueInbox, AFailedWriteRemovesNothing) {
    machine.files["/a/in/b.dwl"] = standingFrom("21:1/102", 3, 700);
    // With the state unsaved, a file removed from the box would be lost for good. Both files stay,
    // the list too, and a later run can take them.
    machine.failWrites = true;
    EXPECT_TRUE(runLeagueInbox(machine, config).failed);
    EXPECT_TRUE(machine.files.contains("/a/in/b.dwl"));
    EXPECT_TRUE(machine.files.contains("/a/in/members-21-1-100.dwl"));
    EXPECT_EQ(machine.logLines.back(), "League file /a/LEAGUE.DAT cannot be written: nothing taken");
}

TEST_F(LeagueInbox, ExportSignsTheWeekIntoTheOutboundBoxAndKeepsItToo) {
    runLeagueInbox(machine, config);
    ScoreTable table = blankTable(kWeek, kWeek);
    // The name is padded with spaces as a table row holds it, and goes out trimmed: "player 1250
    // Ann Smith". The best entry is not worked out from the rows, so it stays "0 No One Yet"
    // beside Ann's 1250.
    table.row(3).name = "Ann Smith                ";
    table.row(3).weekScore = 1250;
    ASSERT_TRUE(exportStanding(machine, config, table));
    // The export picks the sequence itself, so the test reads it back from the state, where the
    // BBS's own standing is kept under its own address.
    const std::uint64_t first = decodeLeagueState(machine.files.at("/a/LEAGUE.DAT")).standings.at("21:1/101").sequence;
    const std::string name = "/a/out/" + standingFileName("21:1/101", kWeek, first);
    // The box is listed by bare names, and 7 is the length of "/a/out/".
    ASSERT_EQ(machine.listFiles("/a/out"), std::vector<std::string>{name.substr(7)});
    const std::string sent = machine.files.at(name);
    // The one player, and none of the 72 free rows.
    EXPECT_NE(sent.find("\nbest 0 No One Yet\nplayer 1250 Ann Smith\nsig "), std::string::npos) << sent;
    const LeagueState state = decodeLeagueState(machine.files.at("/a/LEAGUE.DAT"));
    // The very bytes that were sent are stored, so the BBS's own board and the other members'
    // boards rest on the same file.
    EXPECT_EQ(state.standings.at("21:1/101").bytes, sent);
    // Each export's sequence is above the last, under a name of its own; the
    // earlier file of the week leaves the box, last week's stays.
    const std::string lastWeek = "/a/out/" + standingFileName("21:1/101", kWeek - 7, 2);
    // Its content is never a league file: whether it stays is settled by its name alone, here by
    // the week in it.
    machine.files[lastWeek] = "last week's";
    ASSERT_TRUE(exportStanding(machine, config, table));
    const std::uint64_t second = decodeLeagueState(machine.files.at("/a/LEAGUE.DAT")).standings.at("21:1/101").sequence;
    // Strictly above, even for the same table in the same week: a receiver refuses a new file
    // whose sequence is not newer than the last it took.
    EXPECT_GT(second, first);
    EXPECT_EQ(machine.listFiles("/a/out"),
              (std::vector<std::string>{lastWeek.substr(7), standingFileName("21:1/101", kWeek, second)}));
}

TEST_F(LeagueInbox, AKeyOthersMayReadIsRefused) {
    // The key itself is good and only the file's mode is wrong, so the refusal has to come from
    // the mode.
    machine.modes["/a/key"] = 0644;
    ScoreTable table = blankTable(kWeek, kWeek);
    EXPECT_FALSE(exportStanding(machine, config, table));
    EXPECT_EQ(machine.logLines.back(),
              "League standing not sent: secret key /a/key may be read by others: it must be mode 0600");
}

// Nothing in the box ends without a line in the log: what is not a file is
// left, binkd's renamed copies are read, a file cut short that is still
// changing waits for the next run, and a write's leftovers are removed.
TEST_F(LeagueInbox, EveryFileOfTheBoxIsToldOf) {
    runLeagueInbox(machine, config);
    machine.logLines.clear();
    // These three carry a league file's ending but are not regular files, so each gets a log line
    // and none is opened, moved or counted as refused.
    machine.otherEntries["/a/in/fifo.dwl"] = FolderEntry::Kind::Other;
    machine.otherEntries["/a/in/dir.dwl"] = FolderEntry::Kind::Folder;
    machine.otherEntries["/a/in/link.dwl"] = FolderEntry::Kind::Link;
    // The inbox's own folder for refused files is expected there, and is the one entry that gets
    // no log line.
    machine.otherEntries["/a/in/refused"] = FolderEntry::Kind::Folder;
    // Two renamed copies of one file: the first is taken, the second has the same sequence and is
    // removed as already taken, so the report counts one.
    machine.files["/a/in/b.dwl.1"] = standingFrom("21:1/102", 4, 800);
    machine.files["/a/in/b.dwl.2"] = standingFrom("21:1/102", 4, 800);
    const std::string whole = standingFrom("21:1/102", 5, 900);
    machine.files["/a/in/half.dwl"] = whole.substr(0, whole.size() / 2);
    // 59 seconds is one short of the minute after which a file cut short is no longer thought to
    // be still arriving. Waiting is no refusal, hence the zero below.
    machine.modified["/a/in/half.dwl"] = machine.wallSeconds() - 59;
    const InboxReport report = runLeagueInbox(machine, config);
    EXPECT_EQ(report.taken, 1);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(machine.logLines,
              (std::vector<std::string>{
                  "League file /a/in/dir.dwl is not a regular file but a folder: left where it is",
                  "League file /a/in/fifo.dwl is not a regular file but a FIFO, socket or device: left where it is",
                  "League file /a/in/link.dwl is not a regular file but a symbolic link: left where it is",
                  "League file /a/in/half.dwl is cut short and changed 59 s ago: left for the next run",
                  "League file /a/in/b.dwl.1 taken from 21:1/102, sequence 4",
                  "League file /a/in/b.dwl.2 already taken from 21:1/102, sequence 4: removed",
              }));
    EXPECT_EQ(machine.listFiles("/a/in"), std::vector<std::string>{"half.dwl"});

    // A minute on, it is refused as any file cut short is.
    machine.modified["/a/in/half.dwl"] = machine.wallSeconds() - 60;
    machine.logLines.clear();
    // Now exactly 60 seconds old, the unchanged file is refused, so the limit itself already
    // counts as old.
    EXPECT_EQ(runLeagueInbox(machine, config).refused, 1);
    EXPECT_EQ(machine.logLines.size(), 4U);  // the three that are no files, again
    EXPECT_EQ(machine.logLines.back(), "League file /a/in/half.dwl refused, malformed: cut short or not a league file; "
                                       "moved to /a/in/refused/half.dwl");
}

// A new members' list without a BBS takes its standing off the board.
TEST_F(LeagueInbox, AMemberTakenOutLeavesTheBoard) {
    machine.files["/a/in/b.dwl"] = standingFrom("21:1/102", 3, 700);
    runLeagueInbox(machine, config);
    ASSERT_EQ(decodeLeagueState(machine.files.at("/a/LEAGUE.DAT")).standings.count("21:1/102"), 1U);
    // A copy, because each TestLeague has keys of its own: a newly made one would sign the list
    // with another hub key, and the list would be refused before it could take anybody out.
    const TestLeague smaller = [&] {
        TestLeague l = league;
        l.keys.erase("21:1/102");
        return l;
    }();
    machine.files["/a/in/members.dwl"] = smaller.membersList(6);
    // Only the list arrives in this run. That alone must drop the stored standing and write the
    // bulletin again.
    EXPECT_EQ(runLeagueInbox(machine, config).taken, 1);
    EXPECT_EQ(decodeLeagueState(machine.files.at("/a/LEAGUE.DAT")).standings.count("21:1/102"), 0U);
    EXPECT_EQ(machine.files.at("/a/LEAGUE.ASC").find("P21:1/102"), std::string::npos);
    // The sequence is newer and the signature right, so membership is the only thing that can
    // refuse it.
    machine.files["/a/in/b2.dwl"] = standingFrom("21:1/102", 4, 800);
    EXPECT_EQ(runLeagueInbox(machine, config).refused, 1);
    EXPECT_EQ(machine.logLines.back(), "League file /a/in/b2.dwl refused, not a member: sender 21:1/102 is not a member; "
                                       "moved to /a/in/refused/b2.dwl");
}

TEST(LeagueHub, AddsMembersForwardsStandingsAndGivesANewcomerWhatItHolds) {
    test::SimulatedPlatform machine;
    const TestLeague league;
    const LeagueConfig hub = hubOn(machine, league);
    std::string error;
    // There is no members' list on the machine yet: adding the first member creates it.
    ASSERT_TRUE(addLeagueMember(machine, hub, "21:1/101", keyText(league.keys.at("21:1/101").publicKey), error))
        << error;
    const std::string fromA = league.signedBy(
        "21:1/101", TestLeague::standing("21:1/101", 4, kWeek, {{10, "Ann"}}));
    // Spelt out by hand, this is the name standingFileName gives. The hub passes the file on under
    // the name it came with, so the same name is looked for in the members' boxes.
    const std::string nameA = "21-1-101-" + std::to_string(kWeek) + "-4.dwl";
    machine.files["/h/in/" + nameA] = fromA;
    EXPECT_EQ(runLeagueInbox(machine, hub).taken, 1);
    ASSERT_TRUE(addLeagueMember(machine, hub, "21:1/102", keyText(league.keys.at("21:1/102").publicKey), error))
        << error;
    // The newcomer gets the list and what the others sent; both get the new list.
    EXPECT_EQ(machine.files.at("/h/out/21-1-102/" + nameA), fromA);
    std::string problem;
    // The list's sequence is the hub's choice, so it is read from the stored list to find the name
    // the copies went out under.
    const auto list = parseLeagueBody(splitSignedFile(machine.files.at("/h/LEAGUE.MEM")).body, problem);
    EXPECT_EQ(list->members, league.members());
    const std::string listName = membersFileName("21:1/100", list->sequence);
    // Each member has a box of its own under the outbound folder, named after its address with
    // dashes, and the signed list goes into each one unchanged.
    EXPECT_EQ(machine.files.at("/h/out/21-1-102/" + listName), machine.files.at("/h/LEAGUE.MEM"));
    EXPECT_EQ(machine.files.at("/h/out/21-1-101/" + listName), machine.files.at("/h/LEAGUE.MEM"));

    const std::string fromB = league.signedBy(
        "21:1/102", TestLeague::standing("21:1/102", 9, kWeek, {{20, "Bo"}}));
    const std::string nameB = "21-1-102-" + std::to_string(kWeek) + "-9.dwl";
    machine.files["/h/in/" + nameB] = fromB;
    const InboxReport report = runLeagueInbox(machine, hub);
    // One forward, as there are two members and one of them is the sender.
    EXPECT_EQ(report.forwarded, 1);
    EXPECT_EQ(machine.files.at("/h/out/21-1-101/" + nameB), fromB);
    EXPECT_FALSE(machine.files.contains("/h/out/21-1-102/" + nameB)) << "sent back to its sender";

    // A refusal comes back through the error text. Each call here has one bad argument, so the
    // text shows which of the two was checked.
    EXPECT_FALSE(addLeagueMember(machine, hub, "21:1", keyText(league.hub.publicKey), error));
    EXPECT_EQ(error, "'21:1' is not zone:net/node");
    EXPECT_FALSE(addLeagueMember(machine, hub, "21:1/103", "short", error));
    EXPECT_EQ(error, "'short' is not a public key of --league-keygen");
}

// The hub gives a member a new key, or takes it out: the list is signed
// again each time, and the one taken out loses its box and its standing.
TEST(LeagueHub, ReplacesAKeyAndRemovesAMember) {
    test::SimulatedPlatform machine;
    const TestLeague league;
    const LeagueConfig hub = hubOn(machine, league);
    std::string error;
    for (const auto& [address, pair] : league.keys) {
        ASSERT_EQ(addLeagueMember(machine, hub, address, keyText(pair.publicKey), error), MemberChange::Added) << error;
    }
    // The same key again is not an error but has a result of its own, apart from a replaced key.
    EXPECT_EQ(addLeagueMember(machine, hub, "21:1/101", keyText(league.keys.at("21:1/101").publicKey), error),
              MemberChange::KeyKept);
    const LeagueKeyPair fresh = makeLeagueKeyPair();
    EXPECT_EQ(addLeagueMember(machine, hub, "21:1/101", keyText(fresh.publicKey), error), MemberChange::KeyReplaced);
    std::string problem;
    auto list = parseLeagueBody(splitSignedFile(machine.files.at("/h/LEAGUE.MEM")).body, problem);
    // The new key takes the place of the old in the same entry; the member is neither listed twice
    // nor moved to the end.
    EXPECT_EQ(list->members, (std::vector<LeagueMember>{{"21:1/101", fresh.publicKey},
                                                         {"21:1/102", league.keys.at("21:1/102").publicKey}}));
    // Each box holds the newest list alone.
    const std::string listName = membersFileName("21:1/100", list->sequence);
    EXPECT_EQ(machine.listFiles("/h/out/21-1-101"), std::vector<std::string>{listName});

    // A file signed with the old key is refused now.
    const std::string old = league.signedBy("21:1/101", TestLeague::standing("21:1/101", 7, kWeek, {{10, "Ann"}}));
    machine.files["/h/in/old.dwl"] = old;
    EXPECT_EQ(runLeagueInbox(machine, hub).refused, 1);
    EXPECT_EQ(machine.logLines.back(), "League file /h/in/old.dwl refused, bad signature: not signed by the key of "
                                       "21:1/101; moved to /h/in/refused/old.dwl");
    LeagueMessage fromNewKey = TestLeague::standing("21:1/101", 8, kWeek, {{10, "Ann"}});
    // Signed directly with the fresh secret key, since the TestLeague does not know it. The
    // refused file before it must not stand in the way of this one.
    machine.files["/h/in/new.dwl"] = signedLeagueFile(fromNewKey, fresh.secretKey);
    EXPECT_EQ(runLeagueInbox(machine, hub).taken, 1);

    // Removal has to undo all that was built up: the entry in the list, the box with what waited
    // in it, and the standing just taken from new.dwl.
    ASSERT_TRUE(removeLeagueMember(machine, hub, "21:1/101", error)) << error;
    list = parseLeagueBody(splitSignedFile(machine.files.at("/h/LEAGUE.MEM")).body, problem);
    EXPECT_EQ(list->members, (std::vector<LeagueMember>{{"21:1/102", league.keys.at("21:1/102").publicKey}}));
    EXPECT_TRUE(machine.listFiles("/h/out/21-1-101").empty());
    // The remaining member's box holds the newest list alone: neither an earlier list nor anything
    // of the removed member's standing is left in it.
    EXPECT_EQ(machine.listFiles("/h/out/21-1-102"),
              std::vector<std::string>{membersFileName("21:1/100", list->sequence)});
    EXPECT_EQ(decodeLeagueState(machine.files.at("/h/LEAGUE.DAT")).standings.count("21:1/101"), 0U);
    // Removing twice is told apart from an address that cannot be read: the first names somebody
    // who is not a member, the second has no node.
    EXPECT_FALSE(removeLeagueMember(machine, hub, "21:1/101", error));
    EXPECT_EQ(error, "21:1/101 is not a member");
    EXPECT_FALSE(removeLeagueMember(machine, hub, "21:1", error));
    EXPECT_EQ(error, "'21:1' is not zone:net/node");
}

TEST(LeagueConfig, RefusesWhatItCannotUse) {
    const std::string good =
        "league = L\nbbs = B\naddress = 1:2/3\nhub = 1:2/1\nhub-key = " + keyText(makeLeagueKeyPair().publicKey) +
        "\noutbound = /o\ninbound = i\nsecret-key = k\n";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {good, ""},
        {good + "colour = red\n", "/n/LEAGUE.CFG: line 9 is not one of the league file's settings"},
        {good + "bbs = C\n", "/n/LEAGUE.CFG: line 9 sets bbs again"},
        {"league = L\n", "/n/LEAGUE.CFG: address is not set"},
        {good + "# a comment\n\n", ""},
    };
    // An empty error text marks a case that must be accepted, and only those go on to the paths.
    for (const auto& c : cases) {
        test::SimulatedPlatform machine;
        machine.files["/n/LEAGUE.CFG"] = c.text;
        const LeagueConfigResult result = readLeagueConfig(machine, "/n/LEAGUE.CFG");
        EXPECT_TRUE(result.present);
        EXPECT_EQ(result.error, c.error) << c.text;
        if (c.error[0] != '\0') continue;
        // A relative name is joined to the league file's folder, an absolute one is kept. There is
        // no "/n/k" on this machine, so reading the settings does not need the key file to exist.
        EXPECT_EQ(result.config->inbound, "/n/i");
        EXPECT_EQ(result.config->outbound, "/o");
        EXPECT_EQ(result.config->secretKey, "/n/k");
    }
    // A league file that is not there is reported as not present, which a caller can tell from one
    // that is there but has an error.
    test::SimulatedPlatform empty;
    EXPECT_FALSE(readLeagueConfig(empty, "LEAGUE.CFG").present);
}

}  // namespace
}  // namespace dw
