// Three systems play one league through real binkd on loopback ports: a
// hub and two member BBSes, each a node folder with the door, wired as the
// README tells a sysop to.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "league/league_keys.h"
#include "league/league_message.h"
#include "league/league_state.h"
#include "platform/cp437.h"
#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/league_system.h"

namespace dw::e2e {
namespace {

using namespace std::chrono_literals;

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The plain bulletin's lines as a screen shows them, trailing blanks cut.
std::vector<std::string> screenLines(const std::string& bulletin) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bulletin.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string line = cp437ToUtf8(std::string_view(bulletin).substr(at, end - at));
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// A caller's whole visit on a member: one load with a cross at the outlet
// (25 points), then no scores.
// The door started on a member for a caller on a socket at descriptor 5.
std::unique_ptr<DoorSession> callOn(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    node.write("DOOR.SYS", test::doorSys(name, "45", "GR", "COM5:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"DOOR.SYS"});
    launch.inherited.push_back({5, doorEnd.get()});
    return std::make_unique<DoorSession>(launch, callerEnd.release());
}

void playOneLoad(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    const std::unique_ptr<DoorSession> session = callOn(member, name);
    DoorSession& door = *session;
    CallerVisit visit(door);
    visit.reachMenu();
    visit.startLoad();
    visit.layCrossAtOutlet();
    visit.finishLoad();
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();
    // The end of the visit, its pauses cut short by the sysop's keys.
    const std::size_t mark = door.callerMark();
    door.typeAsCaller("n");
    const bool asked = door.waitUntil([&] {
        door.typeAtConsole(" ");
        return door.callerBytes().find("WANT TO SEE THE SCORES?", mark) != std::string::npos;
    });
    ASSERT_TRUE(asked) << door.dumpScreens();
    visit.leaveScores('n');
    door.typeAtConsole(" ");
    ASSERT_TRUE(exitedWithZero(door.waitForExit())) << doorErrors(node);
}

// The same caller comes back: today is played, so the scores are offered;
// Y shows the board, L the league board. Its rows 1 to 22, as shown.
std::vector<std::string> leagueBoardSeenBy(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    const std::unique_ptr<DoorSession> session = callOn(member, name);
    DoorSession& door = *session;
    door.waitUntil([&] {
        return door.caller().find("WANT TO SEE THE SCORES?").has_value() ||
               door.caller().find("Want to play a missed day ?").has_value();
    });
    if (door.caller().find("Want to play a missed day ?")) door.typeAsCaller("n");
    door.waitUntil([&] { return door.caller().find("WANT TO SEE THE SCORES?").has_value(); });
    door.typeAsCaller("y");
    door.waitUntil([&] { return door.caller().find("L for the League Board").has_value(); });
    door.typeAsCaller("l");
    door.waitUntil([&] { return door.caller().rowText(2).find("Pipe League") != std::string::npos; });
    door.waitUntil([&] { return door.caller().find("Press Any Key").has_value(); });
    std::vector<std::string> rows;
    for (int row = 1; row <= 22; ++row) rows.push_back(door.caller().rowText(row));
    door.typeAsCaller(" ");
    door.typeAtConsole(" ");
    EXPECT_TRUE(exitedWithZero(door.waitForExit())) << doorErrors(node);
    return rows;
}

// The regular files in a folder with their sizes.
std::vector<std::pair<std::string, off_t>> filesIn(const std::string& folder) {
    std::vector<std::pair<std::string, off_t>> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        const std::string path = folder + "/" + entry->d_name;
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.emplace_back(entry->d_name, info.st_size);
    }
    closedir(dir);
    return files;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class LeagueBinkd : public testing::Test {
protected:
    void SetUp() override {
        if (!exists(kBinkd)) GTEST_SKIP() << "binkd is not installed (Debian: binkd)";
        hub = std::make_unique<LeagueSystem>(kHubAddress, "League Hub", true, freeLoopbackPort());
        alpha = std::make_unique<LeagueSystem>("21:1/101", "Alpha BBS", false, freeLoopbackPort());
        beta = std::make_unique<LeagueSystem>("21:1/102", "Beta BBS", false, freeLoopbackPort());
        hub->writeLeagueFile("");
        alpha->writeLeagueFile(hub->publicKey());
        beta->writeLeagueFile(hub->publicKey());
        writeBinkdConfigs("");
    }

    void writeBinkdConfigs(const std::string& alphaExtra) {
        hub->writeBinkdConfig({alpha.get(), beta.get()});
        alpha->writeBinkdConfig({hub.get()}, alphaExtra);
        beta->writeBinkdConfig({hub.get()});
    }

    // The hub's daemon on a port of its own: one that another program took
    // after it was picked is given up for the next.
    void startHub(const std::string& alphaExtra = "") {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (hub->startDaemon()) return;
            hub->setPort(freeLoopbackPort());
            writeBinkdConfigs(alphaExtra);
        }
        FAIL() << "binkd did not listen on 127.0.0.1 on any of five ports:\n" << hub->daemonErrors();
    }
    void TearDown() override {
        // Every binkd by its PID, on every path.
        if (hub) hub->stopDaemon();
    }

    // The hub's sysop admits a member with one command.
    void admit(const LeagueSystem& member) {
        const ProgramRun run = runToEnd({kDoorProgram, "--league-add", member.address(), member.publicKey()},
                                        hub->node().path());
        ASSERT_EQ(run.out, "member " + member.address() + " added; the list is in every member's box\n") << run.errors;
    }

    // The sequence of the hub's members' list now.
    std::uint64_t membersSequence() const {
        std::string problem;
        const auto list = parseLeagueBody(splitSignedFile(readAll(hub->path("LEAGUE.MEM"))).body, problem);
        return list ? list->sequence : 0;
    }

    std::unique_ptr<LeagueSystem> hub, alpha, beta;
};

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
    // Alpha sends slowly: a few hundred bytes take seconds.
    const std::string slow = "limit-rate all 64 *.dwl\n";
    writeBinkdConfigs(slow);
    ASSERT_NO_FATAL_FAILURE(startHub(slow));
    ASSERT_TRUE(exitedWithZero(alpha->pollHub().status));
    playOneLoad(*alpha, "Ada Lovelace");
    const std::string hubStateBefore = readAll(hub->path("LEAGUE.DAT"));

    Launch launch;
    launch.command = {kBinkd, "-p", "-P", kHubAddress, alpha->path("binkd.conf")};
    launch.folder = alpha->node().path();
    launch.console = false;
    launch.errorPath = alpha->node().besidePath("slow-poll.err");
    ChildProcess sender(launch);
    // Killed once part of the file is at the hub.
    const std::string temp = hub->path("bink/temp");
    bool partial = false;
    for (int k = 0; k < 1000 && !partial; ++k) {
        std::this_thread::sleep_for(10ms);
        for (const auto& [name, size] : filesIn(temp)) partial = partial || size > 0;
    }
    ASSERT_TRUE(partial) << "no part of the file reached the hub's temporary inbound";
    hub->killDaemon();
    ::kill(-sender.pid(), SIGKILL);

    EXPECT_TRUE(filesIn(hub->path("in")).empty());
    const ProgramRun run = runToEnd({kDoorProgram, "--league-hub"}, hub->node().path());
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(readAll(hub->path("LEAGUE.DAT")), hubStateBefore);
    for (const auto& [name, size] : filesIn(hub->path("out/21-1-102"))) {
        EXPECT_EQ(name.rfind("members-", 0), 0U) << "forwarded a file half received: " << name;
    }
}

}  // namespace
}  // namespace dw::e2e
