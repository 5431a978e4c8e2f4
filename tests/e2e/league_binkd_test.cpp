// Why e2e: three node folders talk through real binkd processes on loopback ports.
// Three systems play one league through real binkd on loopback ports: a
// hub and two member BBSes, each a node folder with the door, wired as the
// README tells a sysop to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "league/league_file_names.h"
#include "league/league_keys.h"
#include "league/league_message.h"
#include "league/league_state.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/league_play.h"

namespace dw::e2e {
namespace {

using namespace std::chrono_literals;

TEST_F(LeagueBinkd, TwoBbsesPlayOneLeagueAndForgeriesAreRefused) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    const std::string firstList = readAll(hub->path("LEAGUE.MEM"));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));
    ASSERT_NO_FATAL_FAILURE(startHub());
    for (LeagueSystem* member : {alpha.get(), beta.get()}) {
        const ProgramRun poll = member->pollHub();
        ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
        EXPECT_NE(poll.errors.find("League file " + member->path("in/members-21-1-100-") +
                                   std::to_string(membersSequence()) + ".dwl taken from 21:1/100"),
                  std::string::npos)
            << poll.errors;
    }

    playOneLoad(*alpha, "Ada Lovelace");
    playOneLoad(*beta, "Bob Babbage");
    // Alpha sends, Beta sends and takes Alpha's, Alpha takes Beta's.
    for (LeagueSystem* member : {alpha.get(), beta.get(), alpha.get()}) {
        const ProgramRun poll = member->pollHub();
        ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    }

    const std::vector<std::string> expected = screenLines(readAll(alpha->path("LEAGUE.ASC")));
    ASSERT_EQ(expected.size(), 22U);
    EXPECT_EQ(expected[5], "│  1 │ Ada Lovelace              │ Alpha BBS                       │      25 │");
    EXPECT_EQ(expected[6], "│  2 │ Bob Babbage               │ Beta BBS                        │      25 │");
    EXPECT_EQ(expected[17], "│  1 │ Alpha BBS                 │ Ada Lovelace                    │      25 │");
    EXPECT_EQ(expected[18], "│  2 │ Beta BBS                  │ Bob Babbage                     │      25 │");
    EXPECT_EQ(readAll(beta->path("LEAGUE.ASC")), readAll(alpha->path("LEAGUE.ASC")));
    EXPECT_EQ(leagueBoardSeenBy(*alpha, "Ada Lovelace"), expected);
    EXPECT_EQ(leagueBoardSeenBy(*beta, "Bob Babbage"), expected);

    // Three forgeries reach Beta through the hub's box for it.
    const LeagueState held = decodeLeagueState(readAll(beta->path("LEAGUE.DAT")));
    ASSERT_EQ(held.standings.count("21:1/101"), 1U);
    std::string tampered = held.standings.at("21:1/101").bytes;
    tampered.replace(tampered.find("player 25 Ada"), 13, "player 95 Ada");
    LeagueMessage forged = held.standings.at("21:1/101").message;
    forged.sequence += 1000;
    forged.standing.players.front().score = 5000;
    const std::string foreign = signedLeagueFile(forged, makeLeagueKeyPair().secretKey);
    const std::string box = hub->path("out/21-1-102/");
    writeFile(box + "tampered.dwl", tampered);
    writeFile(box + "replayed.dwl", firstList);
    writeFile(box + "foreign.dwl", foreign);
    const std::string stateBefore = readAll(beta->path("LEAGUE.DAT"));
    const std::string bulletinBefore = readAll(beta->path("LEAGUE.ASC"));
    const ProgramRun poll = beta->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    const std::string in = beta->path("in/");
    for (const std::string& line : {
             "League file " + in + "tampered.dwl refused, bad signature: not signed by the key of 21:1/101; moved to " +
                 in + "refused/tampered.dwl\n",
             "League file " + in + "foreign.dwl refused, bad signature: not signed by the key of 21:1/101; moved to " +
                 in + "refused/foreign.dwl\n",
         }) {
        EXPECT_NE(poll.errors.find(line), std::string::npos) << line << "in\n" << poll.errors;
    }
    EXPECT_NE(poll.errors.find("League file " + in + "replayed.dwl refused, replayed: sequence "), std::string::npos)
        << poll.errors;
    EXPECT_NE(poll.errors.find(" from 21:1/100; moved to " + in + "refused/replayed.dwl\n"), std::string::npos)
        << poll.errors;
    EXPECT_EQ(poll.errors.find("taken"), std::string::npos) << poll.errors;
    EXPECT_EQ(readAll(beta->path("LEAGUE.DAT")), stateBefore);
    EXPECT_EQ(readAll(beta->path("LEAGUE.ASC")), bulletinBefore);
    for (const char* name : {"tampered.dwl", "replayed.dwl", "foreign.dwl"}) {
        EXPECT_TRUE(exists(in + "refused/" + name)) << name;
    }
}

TEST_F(LeagueBinkd, AKilledTransferLeavesNothingHalfMerged) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));
    ASSERT_NO_FATAL_FAILURE(startHubWithSlowAlpha(64));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    playOneLoad(*alpha, "Ada Lovelace");
    const std::string hubStateBefore = readAll(hub->path("LEAGUE.DAT"));

    const std::unique_ptr<ChildProcess> sender = alpha->startPoll();
    // Killed once part of the file is at the hub.
    ASSERT_TRUE(partlyReceived(*hub)) << "no part of the file reached the hub's temporary inbound";
    hub->killDaemon();
    ::kill(-sender->pid(), SIGKILL);

    EXPECT_TRUE(filesIn(hub->path("in")).empty());
    const ProgramRun run = runToEnd({kDoorProgram, "--league-hub"}, hub->node().path());
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(readAll(hub->path("LEAGUE.DAT")), hubStateBefore);
    for (const auto& [name, size] : filesIn(hub->path("out/21-1-102"))) {
        EXPECT_EQ(name.rfind("members-", 0), 0U) << "forwarded a file half received: " << name;
    }
    // The killed hub's busy flag for Alpha is left behind: binkd answers
    // every call from Alpha "busy" until the daemon's kill-old-bsy (ten
    // minutes in the README's file) clears it; then the standing goes through.
    ASSERT_NO_FATAL_FAILURE(startHubWithSlowAlpha(64000));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    EXPECT_NE(readAll(alpha->path("bink/binkd.log")).find("got M_BSY"), std::string::npos)
        << readAll(alpha->path("bink/binkd.log"));
    const std::string flag = hub->path("bink/outbound/00010065.bsy");
    ASSERT_EQ(namesIn(hub->path("bink/outbound")), std::vector<std::string>{"00010065.bsy"})
        << readAll(hub->path("bink/binkd.log"));
    const timespec old[2] = {{::time(nullptr) - 660, 0}, {::time(nullptr) - 660, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, flag.c_str(), old, 0), 0);
    EXPECT_TRUE(eventually([&] { return !exists(flag); })) << readAll(hub->path("bink/binkd.log"));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    EXPECT_TRUE(eventually([&] { return sequenceHeld(*hub, alpha->address()) == sequenceHeld(*alpha, alpha->address()); }))
        << readAll(hub->path("bink/binkd.log"));
}

// binkd deletes a file by its name once sent. A caller's save while binkd
// sends the last standing (limit-rate holds the send open for seconds)
// writes a file of another name, so both reach the hub, and every system
// keeps the newer.
TEST_F(LeagueBinkd, ASaveDuringASlowedSendLosesNeitherStanding) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));
    ASSERT_NO_FATAL_FAILURE(startHubWithSlowAlpha(48));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    ASSERT_TRUE(exitedWithZero(beta->pollHub().status));
    // What a save killed in mid-write left in the box, hours ago, under a name no save uses again.
    const std::string leftover = alpha->path("out/.21-1-101-46369-4008000000.dwl.q1w2e3");
    ASSERT_TRUE(writeLeftover(leftover));
    playOneLoad(*alpha, "Ada Lovelace");
    EXPECT_FALSE(exists(leftover));
    const std::uint64_t first = sequenceHeld(*alpha, alpha->address());

    const std::unique_ptr<ChildProcess> sender = alpha->startPoll();
    ASSERT_TRUE(partlyReceived(*hub)) << "no part of the file reached the hub's temporary inbound";
    playOneLoad(*alpha, "Cy Newer");
    const std::uint64_t second = sequenceHeld(*alpha, alpha->address());
    ASSERT_GT(second, first);
    ASSERT_FALSE(sender->poll()) << "the first file was sent before the second save";
    for (int k = 0; k < 6000 && !sender->poll(); ++k) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(sender->poll()) << "the slowed poll did not end";
    // What that session did not send goes with the next.
    const ProgramRun again = alpha->pollHub();
    ASSERT_TRUE(exitedWithZero(again.status)) << again.errors;
    EXPECT_EQ(namesIn(alpha->path("out")), std::vector<std::string>{});

    EXPECT_TRUE(eventually([&] { return sequenceHeld(*hub, "21:1/101") == second; }));
    const std::string hubLog = hub->daemonErrors();
    for (const std::uint64_t sequence : {first, second}) {
        EXPECT_NE(hubLog.find(" taken from 21:1/101, sequence " + std::to_string(sequence) + "\n"), std::string::npos)
            << sequence << " in\n"
            << hubLog;
    }
    EXPECT_TRUE(appears(hub->path("out/21-1-102/" + standingFileName("21:1/101", week(*alpha), second))));
    const ProgramRun poll = beta->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    EXPECT_EQ(sequenceHeld(*beta, "21:1/101"), second) << poll.errors;
    const std::vector<std::string> board = screenLines(readAll(beta->path("LEAGUE.ASC")));
    ASSERT_EQ(board.size(), 22U);
    EXPECT_EQ(board[5], "│  1 │ Ada Lovelace              │ Alpha BBS                       │      25 │");
    EXPECT_EQ(board[6], "│  2 │ Cy Newer                  │ Alpha BBS                       │      25 │");
}

// The member's import cannot have the lock while binkd delivers: it says
// so and leaves the files. binkd keeps a second copy under a name of its
// own. Once the lock is free, the next run takes every one, the newest too.
TEST_F(LeagueBinkd, ABusyLockDuringDeliveryLeavesNothingUnread) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    playOneLoad(*beta, "Bob Babbage");
    const std::uint64_t first = sequenceHeld(*beta, beta->address());
    ASSERT_TRUE(exitedWithZero(beta->pollHub().status));
    const std::string firstName = standingFileName(beta->address(), week(*beta), first);
    ASSERT_TRUE(appears(hub->path("out/21-1-101/" + firstName)));
    const std::string firstBytes = readAll(hub->path("out/21-1-101/" + firstName));
    ASSERT_FALSE(firstBytes.empty());

    HeldLock held(alpha->path("LEAGUE.LCK"));
    const std::string notRead = "League inbox not read: " + alpha->path("LEAGUE.LCK") + " cannot be locked\n";
    ProgramRun poll = alpha->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    EXPECT_NE(poll.errors.find(notRead), std::string::npos) << poll.errors;
    playOneLoad(*beta, "Cy Second");
    const std::uint64_t second = sequenceHeld(*beta, beta->address());
    ASSERT_TRUE(exitedWithZero(beta->pollHub().status));
    const std::string secondName = standingFileName(beta->address(), week(*beta), second);
    // The hub's run is over once its LEAGUE.DAT holds the file: it has
    // forwarded it and removed the earlier one from the box.
    ASSERT_TRUE(eventually([&] { return sequenceHeld(*hub, beta->address()) == second; }));
    // The first file once more, as binkd sends it again after a session
    // that ended before it could delete it.
    writeFile(hub->path("out/21-1-101/" + firstName), firstBytes);
    poll = alpha->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    EXPECT_NE(poll.errors.find(notRead), std::string::npos) << poll.errors;
    // binkd's own rename of a name that is taken in its inbound box.
    const std::string renamed = firstName + ".1";
    EXPECT_EQ(namesIn(alpha->path("in")), (std::vector<std::string>{firstName, renamed, secondName}))
        << readAll(alpha->path("bink/binkd.log"));

    held.release();
    const ProgramRun run = runToEnd({kDoorProgram, "--league-import"}, alpha->node().path());
    const std::string in = "in/";  // as LEAGUE.CFG names it
    EXPECT_NE(run.errors.find("League file " + in + firstName + " taken from 21:1/102, sequence " +
                              std::to_string(first) + "\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("League file " + in + renamed + " already taken from 21:1/102, sequence " +
                              std::to_string(first) + ": removed\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("League file " + in + secondName + " taken from 21:1/102, sequence " +
                              std::to_string(second) + "\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(sequenceHeld(*alpha, beta->address()), second);
    EXPECT_EQ(namesIn(alpha->path("in")), std::vector<std::string>{}) << run.errors;
}

// A caller's "@" is a letter like any other on every board and bulletin.
TEST_F(LeagueBinkd, AtSignsInACallersNameShowOnEveryBoard) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));  // binkd starts only with every node's box there
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    const std::string name = "Ann @home X@y";  // as the door writes the name in proper case
    playOneLoad(*alpha, name);
    const BoardsSeen seen = boardsSeenBy(*alpha, name);

    const std::vector<std::string> league = screenLines(readAll(alpha->path("LEAGUE.ASC")));
    ASSERT_EQ(league.size(), 22U);
    EXPECT_EQ(league[5], "│  1 │ Ann @home X@y             │ Alpha BBS                       │      25 │");
    EXPECT_EQ(seen.league, league);
    const std::string coded = readAll(alpha->path("LEAGUE.ANS"));
    const std::string row = "@X05\xB3@X0E  1 @X05\xB3@X0C Ann @home X@y" + std::string(13, ' ') +
                            "@X05\xB3@X0B Alpha BBS" + std::string(23, ' ') + "@X05\xB3@X0D      25 @X05\xB3\r\n";
    EXPECT_NE(coded.find(row), std::string::npos) << coded;

    const std::vector<std::string> scores = screenLines(readAll(alpha->path("DUCTW.ASC")));
    ASSERT_EQ(scores.size(), 19U);
    EXPECT_EQ(scores[8].substr(0, 33), "│ Ann @home X@y" + std::string(13, ' ') + "│");
    EXPECT_EQ(seen.scores, scores);
    EXPECT_NE(readAll(alpha->path("DUCTW.ANS")).find("@X05\xB3 @X0CAnn @home X@y" + std::string(12, ' ') + " @X05\xB3"),
              std::string::npos);
}

// No file of the box ends without a line in the log.
TEST_F(LeagueBinkd, EveryEndOfAReceivedFileIsLogged) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    const std::string in = "in/";  // as LEAGUE.CFG names it, and the log with it
    const std::string inbox = alpha->path("in/");
    const std::vector<std::string> box = namesIn(hub->path("out/21-1-101"));
    ASSERT_EQ(box.size(), 1U);
    const std::string list = readAll(hub->path("out/21-1-101/" + box[0]));
    writeFile(inbox + box[0], list);
    ProgramRun run = runToEnd({kDoorProgram, "--league-import"}, alpha->node().path());
    ASSERT_NE(run.errors.find(" taken from 21:1/100"), std::string::npos) << run.errors;

    ASSERT_EQ(::mkfifo((inbox + "fifo.dwl").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((inbox + "folder.dwl").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../LEAGUE.CFG", (inbox + "link.dwl").c_str()), 0);
    writeFile(inbox + "again.dwl", list);
    writeFile(inbox + "half.dwl", list.substr(0, list.size() / 2));
    // What a killed run left, an hour and more ago.
    for (const char* name : {".LEAGUE.DAT.a1b2c3", ".LEAGUE.MEM.d4e5f6", ".LEAGUE.ASC.g7h8i9"}) {
        ASSERT_TRUE(writeLeftover(alpha->path(name)));
    }
    const std::string sequence = std::to_string(membersSequence());
    run = runToEnd({kDoorProgram, "--league-import"}, alpha->node().path());
    EXPECT_EQ(run.errors,
              "League file " + in + "fifo.dwl is not a regular file but a FIFO, socket or device: left where it is\n"
              "League file " + in + "folder.dwl is not a regular file but a folder: left where it is\n"
              "League file " + in + "link.dwl is not a regular file but a symbolic link: left where it is\n"
              "League file " + in + "again.dwl already taken from 21:1/100, sequence " + sequence + ": removed\n"
              "League file " + in + "half.dwl is cut short and changed 0 s ago: left for the next run\n");
    for (const char* name : {".LEAGUE.DAT.a1b2c3", ".LEAGUE.MEM.d4e5f6", ".LEAGUE.ASC.g7h8i9"}) {
        EXPECT_FALSE(exists(alpha->path(name))) << name;
    }
    for (const char* name : {"fifo.dwl", "folder.dwl", "link.dwl", "half.dwl"}) EXPECT_TRUE(exists(inbox + name)) << name;
    EXPECT_FALSE(exists(inbox + "again.dwl"));
}

// The hub takes a member out and gives another a new key: the one taken
// out leaves every board, and the old key's files are refused.
TEST_F(LeagueBinkd, AMemberRemovedAndAKeyReplaced) {
    ASSERT_NO_FATAL_FAILURE(admit(*alpha));
    ASSERT_NO_FATAL_FAILURE(admit(*beta));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    ASSERT_TRUE(exitedWithZero(beta->pollHub().status));
    playOneLoad(*beta, "Bob Babbage");
    ASSERT_TRUE(exitedWithZero(beta->pollHub().status));
    const std::uint64_t fromBeta = sequenceHeld(*beta, beta->address());
    ASSERT_TRUE(appears(hub->path("out/21-1-101/" + standingFileName(beta->address(), week(*beta), fromBeta))));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    ASSERT_EQ(sequenceHeld(*alpha, beta->address()), fromBeta);

    ProgramRun run = runToEnd({kDoorProgram, "--league-remove", beta->address()}, hub->node().path());
    ASSERT_TRUE(exitedWithZero(run.status)) << run.errors;
    EXPECT_EQ(run.out, "member 21:1/102 removed; the list is in every member's box\n");
    EXPECT_FALSE(exists(hub->path("out/21-1-102")));
    EXPECT_EQ(sequenceHeld(*hub, beta->address()), 0U);
    ProgramRun poll = alpha->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    EXPECT_NE(poll.errors.find(" taken from 21:1/100, sequence " + std::to_string(membersSequence()) + "\n"),
              std::string::npos)
        << poll.errors;
    EXPECT_EQ(sequenceHeld(*alpha, beta->address()), 0U);
    EXPECT_EQ(readAll(alpha->path("LEAGUE.ASC")).find("Beta BBS"), std::string::npos);

    run = runToEnd({kDoorProgram, "--league-keygen", "NEW.KEY"}, alpha->node().path());
    ASSERT_TRUE(exitedWithZero(run.status)) << run.errors;
    const std::string newKey = run.out.substr(run.out.find("public key: ") + 12, 43);
    run = runToEnd({kDoorProgram, "--league-add", alpha->address(), newKey}, hub->node().path());
    ASSERT_TRUE(exitedWithZero(run.status)) << run.errors;
    EXPECT_EQ(run.out, "member 21:1/101 given its new key (the old one replaced); the list is in every member's box\n");
    EXPECT_EQ(run.errors, "League member 21:1/101: key replaced; files signed with the old key are refused from now on\n");
    // Alpha still signs with the old key.
    playOneLoad(*alpha, "Ada Lovelace");
    const std::uint64_t signedWithOld = sequenceHeld(*alpha, alpha->address());
    poll = alpha->pollHub();
    ASSERT_TRUE(exitedWithZero(poll.status)) << poll.errors;
    const std::string hubIn = hub->path("in/");
    const std::string name = standingFileName(alpha->address(), week(*alpha), signedWithOld);
    const std::string refusal = "League file " + hubIn + name +
                                " refused, bad signature: not signed by the key of 21:1/101; moved to " + hubIn +
                                "refused/" + name + "\n";
    EXPECT_TRUE(eventually([&] { return hub->daemonErrors().find(refusal) != std::string::npos; }))
        << hub->daemonErrors();
    EXPECT_EQ(sequenceHeld(*hub, alpha->address()), 0U);

    // The commands that fail say so in their exit code too.
    run = runToEnd({kDoorProgram, "--league-keygen", "NEW.KEY"}, alpha->node().path());
    EXPECT_TRUE(exitedWith(run.status, 1)) << run.errors;
    run = runToEnd({kDoorProgram, "--league-add", alpha->address(), "not-a-key"}, hub->node().path());
    EXPECT_TRUE(exitedWith(run.status, 1)) << run.errors;
    run = runToEnd({kDoorProgram, "--league-remove", beta->address()}, hub->node().path());
    EXPECT_TRUE(exitedWith(run.status, 1)) << run.errors;
    EXPECT_EQ(run.errors, "League member not removed: 21:1/102 is not a member\n");
}

}  // namespace
}  // namespace dw::e2e
