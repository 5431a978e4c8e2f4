// A league of 1,000 BBSes with 50 players each: every standing taken in
// from the inbound box on the real file system (each signature checked,
// LEAGUE.DAT written once), and the league board drawn from LEAGUE.DAT.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "league/league_board.h"
#include "league/league_config.h"
#include "league/league_inbox.h"
#include "league/league_keys.h"
#include "league/league_store.h"
#include "platform/posix/posix_platform.h"

namespace dw::bench {

namespace {

constexpr int kBbses = 1000;
constexpr int kPlayers = 50;

// A league in a temporary folder: the constructor makes the keys, the configuration and all signed
// files once, and fillInbound puts the files on disk as often as a benchmark needs them. The
// destructor removes the folder.
struct LeagueFolder {
    std::string root;
    // Kept in memory so that the costly signing is done once and each refill only writes bytes.
    std::vector<std::pair<std::string, std::string>> inbound;  // name, bytes
    std::string members;
    // Made before the constructor's body runs, which needs both halves: the public key goes into
    // LEAGUE.CFG and the secret one signs the member list.
    LeagueKeyPair hub = makeLeagueKeyPair();

    LeagueFolder() {
        char pattern[] = "/tmp/dw-league-bench-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/in");
        std::filesystem::create_directories(root + "/out");
        const LeagueKeyPair own = makeLeagueKeyPair();
        std::ofstream(root + "/KEY") << keyText(own.secretKey) << "\n";
        // The temporary stream above is closed at the end of its statement, so the key is already
        // written when its mode changes.
        chmod((root + "/KEY").c_str(), 0600);
        std::ofstream(root + "/LEAGUE.CFG") << "league = Bench League\nbbs = Home\naddress = 1:1/1\nhub = 1:1/0\n"
                                            << "hub-key = " << keyText(hub.publicKey) << "\n"
                                            << "outbound = out\ninbound = in\nsecret-key = KEY\n";
        LeagueMessage list{"Bench League", LeagueKind::Members, "1:1/0", 1, {}, {}};
        PosixPlatform clock(false, false);
        // The week comes from the store's own clock, so the standings are for the same week that
        // the board asks for.
        const std::int64_t week = LeagueStore(clock, LeagueConfig{}).currentWeek();
        for (int b = 0; b < kBbses; ++b) {
            // 500 BBSes to a net: b = 0 gives 1:2/1, b = 499 gives 1:2/500 and b = 500 gives
            // 1:3/1. No two are alike, and none falls in net 1 with the home BBS and the hub.
            const std::string address = "1:" + std::to_string(2 + b / 500) + "/" + std::to_string(b % 500 + 1);
            const LeagueKeyPair keys = makeLeagueKeyPair();
            list.members.push_back({address, keys.publicKey});
            LeagueMessage standing{"Bench League", LeagueKind::Standing, address, 1, {}, {}};
            standing.standing.week = week;
            standing.standing.bbsName = "BBS number " + std::to_string(b);
            standing.standing.champion = {100, "Last Champ"};
            standing.standing.best = {9000, "Record Holder"};
            for (int p = 0; p < kPlayers; ++p) {
                // Scattered but repeatable scores from 0 to 19999: b = 1, p = 1 gives 112648 %
                // 20000 = 12648.
                standing.standing.players.push_back({(b * 7919 + p * 104729) % 20000, "Player " + std::to_string(p)});
            }
            inbound.emplace_back(standingFileName(address, week, 1), signedLeagueFile(standing, keys.secretKey));
        }
        // Signed only after the loop, when the list holds every member.
        members = signedLeagueFile(list, hub.secretKey);
    }
    ~LeagueFolder() { std::filesystem::remove_all(root); }

    // The box as binkd leaves it, and no state yet.
    void fillInbound() const {
        // Without this the next import would start from the state the last one saved. On the first
        // call there is no file, which remove does not treat as an error.
        std::filesystem::remove(root + "/LEAGUE.DAT");
        std::ofstream(root + "/LEAGUE.MEM", std::ios::binary) << members;
        for (const auto& [name, bytes] : inbound) std::ofstream(root + "/in/" + name, std::ios::binary) << bytes;
    }
};

void leagueImport(benchmark::State& state) {
    LeagueFolder folder;
    PosixPlatform machine(false, false);
    const LeagueConfig config = *readLeagueConfig(machine, folder.root + "/LEAGUE.CFG").config;
    int taken = 0;
    for (auto _ : state) {
        // Writing a thousand files back is not part of the import, so the clock stands still for
        // it.
        state.PauseTiming();
        folder.fillInbound();
        state.ResumeTiming();
        taken = runLeagueInbox(machine, config).taken;
    }
    // An import that turned standings away would have done less work, and its time would mean
    // little.
    if (taken != kBbses) state.SkipWithError("not every standing was taken");
    state.counters["files"] = taken;
}

void leagueBoard(benchmark::State& state) {
    LeagueFolder folder;
    PosixPlatform machine(false, false);
    const LeagueConfig config = *readLeagueConfig(machine, folder.root + "/LEAGUE.CFG").config;
    folder.fillInbound();
    // Run once before the loop to produce the LEAGUE.DAT that the board is drawn from.
    runLeagueInbox(machine, config);
    LeagueStore store(machine, config);
    for (auto _ : state) {
        const std::int64_t week = store.currentWeek();
        // The state is loaded anew each time, so the figure covers reading the file, ranking and
        // laying out the lines.
        const std::vector<std::string> lines =
            leagueBoardLines(LeagueBoardForm::Screen, config.league, rankLeague(store.loadState(), week), week);
        benchmark::DoNotOptimize(lines.data());
    }
}

}  // namespace

// A fixed count, because every iteration also needs an untimed refill of the whole box.
BENCHMARK(leagueImport)->Name("league/import 1000 BBSes x 50 players")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(leagueBoard)->Name("league/board from LEAGUE.DAT of 1000 BBSes")->Unit(benchmark::kMillisecond);

}  // namespace dw::bench
