/*
 * Builds a league state from the score files in a folder's subfolders, one standing per readable
 * table, so that local BBSes can be ranked like the members of a league.
 */
#include "league/door_server_board.h"

#include "league/league_export.h"
#include "records/data_file.h"
#include "records/serial_date.h"

namespace dw {

LeagueState doorServerState(NodeFiles& files, const std::string& folder, std::int64_t week) {
    LeagueState state;
    for (const FolderEntry& entry : files.listEntries(folder)) {
        if (entry.kind != FolderEntry::Kind::Folder) continue;
        const std::optional<std::string> bytes =
            files.readFile(folder + "/" + entry.name + "/" + kDataFileName, kDataFileSize + 1);
        const std::optional<ScoreTable> table = bytes ? decodeScoreTable(*bytes) : std::nullopt;
        if (!table) continue;
        // A BBS none of whose callers came this week keeps last week's table.
        LeagueStanding standing = standingOf(*table, week, entry.name);
        // standingOf stamps the standing with week whatever week the table is from, so without
        // this last week's scores would rank as this week's.
        if (wholeDay(table->row(1).weekStart) != week) standing.players.clear();
        LeagueMessage message{kAllBbsesLeague, LeagueKind::Standing, entry.name, 1, std::move(standing), {}};
        state.standings[entry.name] = TakenStanding{1, {}, std::move(message)};
    }
    return state;
}

}  // namespace dw
