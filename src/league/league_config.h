#pragma once
// LEAGUE.CFG: whether this BBS is in a league, and where its files go.
// One "key = value" per line; blank lines and lines starting with # are
// skipped. Relative paths are taken from the league file's own folder,
// which also holds the league's own files (LEAGUE.DAT, LEAGUE.MEM).
#include <optional>
#include <string>

#include "platform/node_files.h"

namespace dw {

inline constexpr const char* kLeagueConfigName = "LEAGUE.CFG";

struct LeagueConfig {
    std::string league;         // league
    std::string bbsName;        // bbs
    std::string address;        // address, canonical
    std::string hubAddress;     // hub, canonical
    std::string hubKey;         // hub-key, 32 bytes; a hub may leave it out (its own key's half)
    std::string outbound;       // outbound: binkd's obox for the hub (a hub: the folder of its members' boxes)
    std::string inbound;        // inbound: binkd's ibox for the hub
    std::string secretKey;      // secret-key: the path of this BBS's key file
    std::string asciiBulletin;  // ascii-bulletin, or empty
    std::string ansiBulletin;   // ansi-bulletin, or empty
    std::string folder;         // the league file's folder, "" for the current one
    // A door server's board of all its BBSes: the folder of their folders;
    // such a league is on this machine alone and sends no standing.
    std::string doorServerFolder;

    bool isHub() const { return address == hubAddress; }
    // A file of the league's own beside the league file.
    std::string ownFile(const std::string& name) const { return folder.empty() ? name : folder + "/" + name; }
};

struct LeagueConfigResult {
    std::optional<LeagueConfig> config;
    bool present = false;  // a league file is there, good or bad
    std::string error;     // why a present file cannot be used
};

LeagueConfigResult readLeagueConfig(NodeFiles& files, const std::string& path);

// The secret key at config.secretKey; empty with error set when it is
// missing, damaged, or may be read by anyone but its owner.
std::string readSecretKey(NodeFiles& files, const LeagueConfig& config, std::string& error);

}  // namespace dw
