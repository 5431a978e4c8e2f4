// A visit on a BBS in a league: the day's save sends the standing, and the
// score board leads to the league board by L. Without LEAGUE.CFG neither.
#include <gtest/gtest.h>

#include <algorithm>

#include "league/league_keys.h"
#include "league/league_state.h"
#include "screens/open_player_records.h"
#include "screens/end_of_visit.h"
#include "screens/league_screen.h"
#include "support/open_kit.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

// Runs the end of one caller's day on a simulated machine, then reads the outcome from what the
// caller saw, the machine's files and its log. A test puts league files on the machine before
// annPlays, or leaves them out, because annPlays joins the league itself and hands endOfPlay a
// null pointer when that gives none.
GameConfig nodeConfig() {
    GameConfig config;
    config.asciiBulletinPath = "NONE";
    config.ansiBulletinPath = "NONE";
    return config;
}

// Two key pairs are made: LEAGUE.KEY, named by the secret-key line, holds the secret half of the
// first, and hub-key gets the public half of the second. The second secret is dropped, as no test
// here acts as the hub.
void joinTestLeague(SimulatedPlatform& machine) {
    const LeagueKeyPair keys = makeLeagueKeyPair();
    machine.files["LEAGUE.CFG"] = "league = Pipe League\nbbs = Alpha BBS\naddress = 21:1/101\nhub = 21:1/100\n"
                                  "hub-key = " +
                                  keyText(makeLeagueKeyPair().publicKey) +
                                  "\noutbound = out\ninbound = in\nsecret-key = LEAGUE.KEY\n";
    machine.files["LEAGUE.KEY"] = keyText(keys.secretKey) + "\n";
}

// Ann's day of 400 points, the scores shown, then the keys after the board.
void annPlays(SimulatedPlatform& machine, const std::vector<std::string>& keysAfterBoard) {
    Kit kit(machine);
    openKit(kit, remoteCaller());
    VisitRecords records;
    openPlayerRecords(kit, thursdayVisit(), "Ann", records);
    const std::optional<LeagueConfig> league = joinLeague(kit);
    // Set by hand in place of a played game; the sent file must carry it as "player 400 Ann".
    records.values.dayTotal = 400;
    records.values.callerBestScore = 400;
    // Keys are queued before endOfPlay, which runs to its end without returning here for more.
    machine.callerWhenIdle("y");
    for (const std::string& key : keysAfterBoard) machine.callerWhenIdle(key);
    endOfPlay(kit, nodeConfig(), records, DayEnd{PlayEndState::Stopped, 0}, [] {}, league ? &*league : nullptr);
}

TEST(LeagueVisit, TheSaveSendsTheStandingAndLShowsTheLeagueBoard) {
    SimulatedPlatform machine;
    joinTestLeague(machine);
    annPlays(machine, {"l", " "});
    const std::string week = std::to_string(wholeDay(thursdayVisit().thisWeekStart));
    // The one file in the box, named after the sender, the week and its sequence.
    const std::vector<std::string> box = machine.listFiles("out");
    ASSERT_EQ(box.size(), 1U);
    // Taken from the saved state, so the file name and LEAGUE.DAT must agree on it.
    const std::uint64_t sequence = decodeLeagueState(machine.files.at("LEAGUE.DAT")).standings.at("21:1/101").sequence;
    // The colon and slash of 21:1/101 become hyphens in the file name.
    EXPECT_EQ(box.front(), "21-1-101-" + week + "-" + std::to_string(sequence) + ".dwl");
    const auto sent = machine.files.find("out/" + box.front());
    ASSERT_NE(sent, machine.files.end());
    EXPECT_NE(sent->second.find("\nbbs Alpha BBS\n"), std::string::npos);
    EXPECT_NE(sent->second.find("\nplayer 400 Ann\n"), std::string::npos);
    EXPECT_EQ(decodeLeagueState(machine.files.at("LEAGUE.DAT")).standings.at("21:1/101").bytes, sent->second);
    const std::string& shown = machine.callerReceived();
    EXPECT_NE(shown.find("for the League Board"), std::string::npos);
    // Ann may also stand on the score board shown earlier, so her name is looked for only from the
    // league's title onwards.
    const std::size_t board = shown.find("Pipe League");
    ASSERT_NE(board, std::string::npos);
    EXPECT_NE(shown.find("Ann", board), std::string::npos);
    EXPECT_NE(shown.find("Alpha BBS", board), std::string::npos);
}

TEST(LeagueVisit, WithoutALeagueFileNothingOfItIsShownOrWritten) {
    SimulatedPlatform machine;
    // L is pressed here too, and must lead nowhere.
    annPlays(machine, {"l"});
    EXPECT_EQ(machine.callerReceived().find("League"), std::string::npos);
    for (const auto& [path, bytes] : machine.files) {
        EXPECT_EQ(path.find("LEAGUE"), std::string::npos) << path;
        // rfind from position 0 matches only a path that begins with out/.
        EXPECT_EQ(path.rfind("out/", 0), std::string::npos) << path;
    }
}

TEST(LeagueVisit, ABadLeagueFileIsOneLogLineAndNoLeague) {
    SimulatedPlatform machine;
    machine.files["LEAGUE.CFG"] = "league = Pipe League\n";
    annPlays(machine, {"l"});
    EXPECT_EQ(machine.callerReceived().find("League"), std::string::npos);
    // find compares whole strings, so the log line must match to the letter.
    EXPECT_NE(std::find(machine.logLines.begin(), machine.logLines.end(),
                        "League file LEAGUE.CFG: address is not set: no league this call"),
              machine.logLines.end());
}

}  // namespace
}  // namespace dw::test
