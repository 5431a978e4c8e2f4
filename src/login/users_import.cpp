#include "login/users_import.h"

#include <algorithm>

#include "login/player_names.h"

namespace dw {
namespace {

// Far beyond any list of players the door ever wrote.
constexpr std::size_t kMostUsersFileBytes = std::size_t{256} << 20;

}  // namespace

std::vector<StoredPlayer> usersFilePlayers(std::string_view contents, std::int64_t now) {
    std::vector<StoredPlayer> players;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);  // a file that went through DOS
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 == line.size()) continue;
        const std::string_view name = line.substr(0, tab);
        const std::string_view hash = line.substr(tab + 1);
        if (!registrable(name) || std::any_of(hash.begin(), hash.end(), isControlByte)) continue;
        players.push_back(StoredPlayer{nameKey(name), std::string(name), std::string(hash), now});
    }
    return players;
}

std::unique_ptr<PlayerStore> openPlayerStore(Platform& platform, std::string& failure) {
    const DatabasePlace place = platform.databasePlace(kPlayerStoreName);
    return PlayerStore::open(place.path, failure,
                             place.readOnly ? PlayerStore::Access::ReadOnly : PlayerStore::Access::ReadWrite);
}

OpenedPlayers openPlayers(Platform& platform) {
    OpenedPlayers opened;
    std::string failure;
    std::unique_ptr<PlayerStore> store = openPlayerStore(platform, failure);
    if (!store) return {nullptr, "login refused: the players' store cannot be opened: " + failure};
    // Players log in from a store that cannot be written; nobody registers,
    // so no name of an older file can be handed to another meanwhile.
    if (!store->writeProblem().empty()) {
        const std::string problem = store->writeProblem();
        return {std::move(store), std::string("WARNING: ") + kPlayerStoreName + " cannot be written (" + problem +
                                      "): players log in, new players cannot register"};
    }
    const std::optional<bool> imported = store->imported(kUsersFileName);
    if (!imported) return {nullptr, std::string("login refused: ") + kPlayerStoreName + " cannot be read"};
    if (*imported || platform.countMatches(kUsersFileName) == 0) return {std::move(store), {}};
    const std::optional<std::string> contents = platform.readFile(kUsersFileName, kMostUsersFileBytes);
    // Registering now could hand one of its players' names to another.
    if (!contents) return {nullptr, std::string("login refused: ") + kUsersFileName + " cannot be read"};
    const std::vector<StoredPlayer> players = usersFilePlayers(*contents, platform.wallSeconds());
    const std::optional<int> written = store->importPlayers(kUsersFileName, players, platform.wallSeconds());
    if (!written) {
        return {nullptr, std::string("login refused: ") + kUsersFileName + " cannot be taken into " + kPlayerStoreName};
    }
    // Registrations that were killed while they rewrote the file left these.
    platform.removeStaleTemporaries(kUsersFileName);
    return {std::move(store), std::to_string(*written) + " players taken from " + kUsersFileName + " into " +
                                  kPlayerStoreName + "; " + kUsersFileName + " is no longer read"};
}

}  // namespace dw
