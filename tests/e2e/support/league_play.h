#pragma once
// The binkd league tests' three systems and what the tests do with them: a
// caller's visit on a member, the boards it sees, the files of a box, a
// lock held elsewhere, and the fixture of a hub and two members.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "league/league_message.h"
#include "support/door_run.h"
#include "support/league_system.h"

namespace dw::e2e {

bool exists(const std::string& path);
std::string readAll(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The regular files in a folder with their sizes; their names, sorted.
std::vector<std::pair<std::string, off_t>> filesIn(const std::string& folder);
std::vector<std::string> namesIn(const std::string& folder);
// A temporary file as a write killed two hours ago left it.
bool writeLeftover(const std::string& path);
// The plain bulletin's lines as a screen shows them, trailing blanks cut.
std::vector<std::string> screenLines(const std::string& bulletin);

// A caller's whole visit on a member: one load with a cross at the outlet
// (25 points), then no scores.
void playOneLoad(LeagueSystem& member, const std::string& name);

struct BoardsSeen {
    std::vector<std::string> scores;  // rows 1 to 19
    std::vector<std::string> league;  // rows 1 to 22
};
// The same caller comes back: today is played, so the scores are offered;
// Y shows the board, L the league board. Their rows, as shown.
BoardsSeen boardsSeenBy(LeagueSystem& member, const std::string& name);
std::vector<std::string> leagueBoardSeenBy(LeagueSystem& member, const std::string& name);

// The newest sequence a system holds from a sender, 0 when none.
std::uint64_t sequenceHeld(const LeagueSystem& system, const std::string& from);
// The week of a member's own standing.
std::int64_t week(const LeagueSystem& member);
// The hub's exec runs after the session, so a poll may end before the hub
// has taken and forwarded what it received: waited for, ten seconds at most.
bool eventually(const std::function<bool()>& done);
bool appears(const std::string& path);
bool exitedWith(std::optional<int> status, int code);
// Waits, ten seconds at most, until part of a file is in the hub's temporary inbound.
bool partlyReceived(const LeagueSystem& hub);

// LEAGUE.LCK held as a long run elsewhere would hold it, until released.
class HeldLock {
public:
    explicit HeldLock(const std::string& path);
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release();

private:
    int fd_;
};

// A hub and two members, each with its binkd config; the hub's daemon
// started by the test, every binkd stopped by PID.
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

    // Alpha sends at bytesPerSecond (binkd's limit-rate): a few hundred
    // bytes take seconds.
    void startHubWithSlowAlpha(int bytesPerSecond) {
        const std::string slow = "limit-rate all " + std::to_string(bytesPerSecond) + " *.dwl\n";
        writeBinkdConfigs(slow);
        startHub(slow);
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

}  // namespace dw::e2e
