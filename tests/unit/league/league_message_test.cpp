// The league's file format and the check every received file meets.
#include <gtest/gtest.h>

#include "league/ftn_address.h"
#include "league/league_check.h"
#include "support/league_fixture.h"

namespace dw {
namespace {

using test::TestLeague;

// Leading zeros go and a point of 0 is dropped, so "021:01/0101" and "21:1/101.0" both become
// "21:1/101" and one BBS cannot pass as two. Missing parts, swapped separators, a trailing dot or
// space and a zone of 123456 are refused.
TEST(LeagueAddress, CanonicalFormsAndRefusals) {
    const struct {
        const char* text;
        const char* canonical;  // empty: refused
    } cases[] = {
        {"21:1/101", "21:1/101"}, {"2:5020/1042.7", "2:5020/1042.7"}, {"21:1/101.0", "21:1/101"},
        {"021:01/0101", "21:1/101"}, {"21:1", ""}, {"21:1/", ""}, {"21/1:101", ""}, {"21:1/101.", ""},
        {"21:1/101 ", ""}, {"123456:1/1", ""}, {"", ""}, {"a:1/1", ""},
    };
    for (const auto& c : cases) {
        // A refused address has no value, which becomes the empty string the table uses for it.
        EXPECT_EQ(canonicalAddress(c.text).value_or(""), c.canonical) << c.text;
    }
    EXPECT_EQ(addressStem("2:5020/1042.7"), "2-5020-1042-7");
}

TEST(LeagueFormat, StandingAndListRoundTripByteForByte) {
    const TestLeague league;
    // "\x8E" is a single byte above ASCII, as BBS names may hold. It must pass through unchanged,
    // not be refused or turned into UTF-8.
    const LeagueMessage standing = TestLeague::standing("21:1/101", 7, 46011, {{1250, "Ann Smith"}, {300, "Bo \x8E"}});
    const std::string file = league.signedBy("21:1/101", standing);
    EXPECT_EQ(file.substr(0, file.find("sig ")),
              "DUCTWRIGHT LEAGUE 1\nleague Pipe League\nkind standing\nfrom 21:1/101\nsequence 7\nweek 46011\n"
              "bbs BBS 21:1/101\nchampion 0 No One Yet\nbest 1250 Ann Smith\nplayer 1250 Ann Smith\n"
              "player 300 Bo \x8E\n");
    const SignedParts parts = splitSignedFile(file);
    ASSERT_TRUE(parts.wellFormed);
    std::string problem;
    EXPECT_EQ(parseLeagueBody(parts.body, problem), standing) << problem;
    // Encoding what was parsed must give the same bytes back, because the signature covers bytes
    // and not fields.
    EXPECT_EQ(encodeLeagueBody(standing), parts.body);

    const std::string list = league.membersList(3);
    const SignedParts listParts = splitSignedFile(list);
    const auto members = parseLeagueBody(listParts.body, problem);
    ASSERT_TRUE(members) << problem;
    EXPECT_EQ(members->members, league.members());
    EXPECT_EQ(members->sequence, 3U);
}

// Every way a received file is refused, each with the reason the log names.
TEST(LeagueCheck, EveryRefusal) {
    const TestLeague league;
    // It has keys of its own, even for 21:1/101 and for the hub. That gives the cases a member's
    // file and a members' list with the wrong signature, and a sender the league does not know.
    const TestLeague stranger({"21:1/101", "21:1/999"});
    const std::vector<LeagueMember> members = league.members();
    // The last sequence taken from 21:1/101 is 5: the good file has 6, and 5 again is already
    // refused. This check makes no exception for an identical file.
    const std::map<std::string, std::uint64_t> taken{{"21:1/101", 5}};
    // The 2 is the sequence of the list now held, so a list with 2 is replayed as well. The
    // context points to the members and the sequences, which have to live as long as it is used.
    const LeagueCheckContext context{test::kTestLeague, test::kTestHub, league.hub.publicKey, &members, 2, &taken};
    const std::string good = league.signedBy("21:1/101", TestLeague::standing("21:1/101", 6, 46011, {{10, "Ann"}}));
    LeagueMessage foreign = TestLeague::standing("21:1/101", 9, 46011, {{10, "Ann"}});
    foreign.league = "Other League";
    std::string oversized = good;
    // The filler alone reaches the limit of 65536 bytes, and the file behind it goes over. The
    // front is garbage too, so the expected refusal shows that size is looked at first.
    oversized.insert(0, kMostLeagueFileBytes, 'x');

    // Each case pins the order of the checks as well: the non-member's file is signed with a key
    // the league does not hold, yet it is refused for its sender, not for its signature.
    const struct {
        const char* what;
        std::string bytes;
        Refusal refusal;
        const char* text;
    } cases[] = {
        {"good", good, Refusal::None, "taken"},
        {"unsigned", good.substr(0, good.find("sig ")), Refusal::Unsigned, "unsigned: no signature"},
        {"truncated", good.substr(0, good.size() - 10), Refusal::Malformed, "malformed: cut short or not a league file"},
        {"wrong key", stranger.signedBy("21:1/101", TestLeague::standing("21:1/101", 6, 46011, {{10, "Ann"}})),
         Refusal::BadSignature, "bad signature: not signed by the key of 21:1/101"},
        {"non-member", stranger.signedBy("21:1/999", TestLeague::standing("21:1/999", 6, 46011, {{10, "Ann"}})),
         Refusal::NotMember, "not a member: sender 21:1/999 is not a member"},
        {"other league", league.signedBy("21:1/101", foreign), Refusal::OtherLeague,
         "other league: for league 'Other League'"},
        {"old sequence", league.signedBy("21:1/101", TestLeague::standing("21:1/101", 5, 46011, {{10, "Ann"}})),
         Refusal::Replayed, "replayed: sequence 5 is not newer than 5 from 21:1/101"},
        {"over the bound", oversized, Refusal::TooLarge, "too large: larger than 65536 bytes"},
        {"list not by the hub", stranger.membersList(9), Refusal::BadSignature,
         "bad signature: not signed by the key of 21:1/100"},
        {"old list", league.membersList(2), Refusal::Replayed, "replayed: sequence 2 is not newer than 2 from 21:1/100"},
        {"empty", "", Refusal::Malformed, "malformed: cut short or not a league file"},
        {"garbage", "hello\n", Refusal::Unsigned, "unsigned: no signature"},
    };
    for (const auto& c : cases) {
        const LeagueVerdict verdict = checkLeagueFile(c.bytes, c.bytes.size(), context);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.what;
        EXPECT_EQ(refusalText(verdict), c.text) << c.what;
    }
    // The bytes are those of the good file and only the size given is too large, so a caller may
    // refuse a big file without handing over its whole content.
    EXPECT_EQ(checkLeagueFile(good, kMostLeagueFileBytes + 1, context).refusal, Refusal::TooLarge);
}

// No single byte of a signed file can change without the file being refused.
TEST(LeagueCheck, AByteFlippedAnywhereIsRefused) {
    const TestLeague league;
    const std::vector<LeagueMember> members = league.members();
    // With no earlier sequences to compare, a changed digit in the sequence cannot be refused as a
    // replay and has to be caught by the format or the signature.
    const LeagueCheckContext context{test::kTestLeague, test::kTestHub, league.hub.publicKey, &members, 0, nullptr};
    const std::string good = league.signedBy("21:1/102", TestLeague::standing("21:1/102", 1, 46011, {{75, "Cy"}}));
    // Without this the loop would prove nothing: a file refused from the start would pass each of
    // its checks.
    ASSERT_EQ(checkLeagueFile(good, good.size(), context).refusal, Refusal::None);
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The three flips make a neighbouring character ("6" becomes "7"), change a letter's case,
        // and take the byte out of ASCII. The loop covers the signature line too, so a change of
        // case there must not pass either.
        for (const unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string bad = good;
            bad[at] = static_cast<char>(static_cast<unsigned char>(bad[at]) ^ flip);
            EXPECT_NE(checkLeagueFile(bad, bad.size(), context).refusal, Refusal::None) << "byte " << at;
        }
    }
}

// Each body is right up to its last line or two, and the problem names the first line that fails,
// since the lines have a fixed order. "from 1:1/01" is refused though the address can be read: in
// a file it must already be in its canonical form. A control character breaks a player's line.
TEST(LeagueFormat, MalformedBodiesSayWhat) {
    const struct {
        const char* body;
        const char* problem;
    } cases[] = {
        {"DUCTWRIGHT LEAGUE 2\n", "no league header"},
        {"DUCTWRIGHT LEAGUE 1\nleague \nkind standing\n", "no league line"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind other\n", "no kind line"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind members\nfrom 1:1/01\n", "no from line"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind members\nfrom 1:1/1\nsequence -1\n", "no sequence line"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind members\nfrom 1:1/1\nsequence 1\nmember 1:1/2 xyz\n",
         "a member line is broken"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind standing\nfrom 1:1/1\nsequence 1\nweek 5\nbbs B\nchampion 0 A\n"
         "best 0 A\nplayer 1 Name\x01\n",
         "a player line is broken"},
        {"DUCTWRIGHT LEAGUE 1\nleague L\nkind standing\nfrom 1:1/1\nsequence 1\nweek 5\nbbs B\nchampion 0 A\n"
         "best 0 A\nextra\n",
         "a line is out of place"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseLeagueBody(c.body, problem)) << c.body;
        EXPECT_EQ(problem, c.problem) << c.body;
    }
}

}  // namespace
}  // namespace dw
