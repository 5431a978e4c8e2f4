// The players' store's part of one login, with 10 players and with
// 100,000: open the database, see that DUCTW.USR was taken in, find the
// player by key, read the guard's two rows. libcrypt's check of the
// password comes after it and costs the same whatever the count.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "login/password_hash.h"
#include "login/player_store.h"

namespace dw::bench {

namespace {

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void reportCpu(benchmark::State& state, double cpuSeconds) {
    state.counters["cpu_ms"] = cpuSeconds * 1e3 / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

std::string playerName(std::int64_t n) { return "Player " + std::to_string(n); }

// A store of count players in a folder of its own, made once per count.
class FilledStore {
public:
    explicit FilledStore(std::int64_t count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dw-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        std::string failure;
        const std::unique_ptr<PlayerStore> store = PlayerStore::open(path(), failure);
        if (!store) return;
        std::vector<StoredPlayer> players;
        players.reserve(static_cast<std::size_t>(count));
        // A yescrypt hash's length, so the rows are as large as real ones.
        const std::string hash = "$y$j9T$" + std::string(22, 's') + "$" + std::string(43, 'h');
        for (std::int64_t n = 0; n < count; ++n) {
            const std::string name = playerName(n);
            players.push_back({"PLAYER " + std::to_string(n), name, hash, 1});
        }
        ready_ = store->importPlayers("DUCTW.USR", players, 1) == count;
    }
    ~FilledStore() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    FilledStore(const FilledStore&) = delete;
    FilledStore& operator=(const FilledStore&) = delete;

    bool ready() const { return ready_; }
    std::string path() const { return folder_ + "/" + kPlayerStoreName; }

private:
    std::string folder_;
    bool ready_ = false;
};

FilledStore& storeOf(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<FilledStore>> stores;
    std::unique_ptr<FilledStore>& store = stores[count];
    if (!store) store = std::make_unique<FilledStore>(count);
    return *store;
}

void playerStoreLogin(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    FilledStore& filled = storeOf(count);
    if (!filled.ready()) {
        state.SkipWithError("the store could not be filled");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        std::string failure;
        const std::unique_ptr<PlayerStore> store = PlayerStore::open(filled.path(), failure);
        StoredPlayer player;
        // Players spread over the whole table, as logins come.
        const std::string key = "PLAYER " + std::to_string(n * 7919 % count);
        const bool found = store && store->imported("DUCTW.USR").value_or(false) &&
                           store->find(key, player) == PlayerStore::Lookup::Found &&
                           store->guesses(GuessSubject::Name, key) &&
                           store->guesses(GuessSubject::Address, "192.0.2.7");
        if (!found) {
            state.SkipWithError("a player was not found");
            return;
        }
        benchmark::DoNotOptimize(player);
        ++n;
    }
    state.counters["us_per_login"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["players"] = static_cast<double>(count);
}

// A new player as the login mode registers one: the password's hash with a
// fresh salt, then the store's transaction that checks the name and the
// quota and adds the player. The CPU time per registration is what one
// core spends on it, so its inverse is the registrations a core sustains.
void registration(benchmark::State& state) {
    FilledStore& filled = storeOf(10);
    if (!filled.ready()) {
        state.SkipWithError("the store could not be filled");
        return;
    }
    std::string failure;
    const std::unique_ptr<PlayerStore> store = PlayerStore::open(filled.path(), failure);
    static std::int64_t next = 0;
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        const std::string hash = hashPassword("secret1");
        const std::int64_t n = next++;
        const StoredPlayer player{"NEW " + std::to_string(n), "New " + std::to_string(n), hash, 1};
        const RegistrationQuota quota{0, 1 << 30, 1 << 30};
        if (hash.empty() || !store || store->add(player, "", quota) != PlayerStore::Added::Added) {
            state.SkipWithError("a registration failed");
            return;
        }
    }
    reportCpu(state, threadCpuSeconds() - cpuStart);
}

// The hash alone, which is nearly all of a registration's and a login's CPU.
void passwordHashing(benchmark::State& state) {
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        const std::string hash = hashPassword("secret1");
        if (hash.empty()) {
            state.SkipWithError("libcrypt made no hash");
            return;
        }
        benchmark::DoNotOptimize(hash);
    }
    reportCpu(state, threadCpuSeconds() - cpuStart);
}

}  // namespace

BENCHMARK(passwordHashing)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(registration)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(playerStoreLogin)->Arg(10)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace dw::bench
