/*
 * Turns one league command into an exit code, text in out and lines in the sysop's log. Operands
 * are checked here, while the key, inbox and member work is done by the league functions it calls.
 * Every command except key making first loads a league file through leagueConfigAt, which logs its
 * own problems, so an empty config simply ends the command. out is assigned only when a key was
 * made or a member change succeeded; the inbox commands leave it alone.
 */
#include "app/league_command.h"

#include "league/league_config.h"
#include "league/league_hub.h"
#include "league/league_inbox.h"
#include "league/league_keyfile.h"

namespace dw {

namespace {

// The league file named by the operand at index, or LEAGUE.CFG.
std::optional<LeagueConfig> leagueConfigAt(Platform& platform, const std::vector<std::string>& operands,
                                           std::size_t index) {
    const std::string path = index < operands.size() ? operands[index] : kLeagueConfigName;
    LeagueConfigResult result = readLeagueConfig(platform, path);
    // The two tests are independent, so an unreadable file and an error text are each logged; the
    // caller learns of failure only from an empty result.
    if (!result.present) platform.logLine("League file " + path + " cannot be read");
    if (!result.error.empty()) platform.logLine("League file " + result.error);
    // config is a member of a local, so without std::move it would be copied.
    return std::move(result.config);
}

const char* changeText(MemberChange change) {
    switch (change) {
        case MemberChange::Added: return "added";
        case MemberChange::KeyReplaced: return "given its new key (the old one replaced)";
        case MemberChange::KeyKept: return "already has this key";
    }
    return "";
}

}  // namespace

int runLeagueCommand(Platform& platform, LeagueCommand command, const std::vector<std::string>& operands,
                     std::string& out) {
    switch (command) {
        case LeagueCommand::Keygen: {
            std::string error;
            const std::string path = operands.empty() ? "LEAGUE.KEY" : operands[0];
            const std::string publicKey = writeLeagueKeyFile(platform, path, error);
            // An empty public key is the failure signal; error then holds the reason.
            if (publicKey.empty()) {
                platform.logLine("League key not made: " + error);
                return 1;
            }
            out = "secret key: " + path + "\npublic key: " + publicKey + "\n";
            return 0;
        }
        case LeagueCommand::Import:
        case LeagueCommand::Hub: {
            // binkd's exec appends the received file; the whole box is read either way.
            const std::optional<LeagueConfig> config = leagueConfigAt(platform, operands, 0);
            if (!config) return 0;
            // True when command and file disagree: Import gives false, so a hub's file (true) is
            // turned away, as is Hub with a member's file.
            if ((command == LeagueCommand::Hub) != config->isHub()) {
                platform.logLine(command == LeagueCommand::Hub
                                     ? "League inbox not read: --league-hub needs the hub's league file"
                                     : "League inbox not read: the hub takes its box in with --league-hub");
                return 0;
            }
            runLeagueInbox(platform, *config);
            return 0;
        }
        case LeagueCommand::AddMember: {
            // Must come before operands[0] and operands[1] are read; the league file is an
            // optional third operand, hence index 2 below.
            if (operands.size() < 2) {
                platform.logLine("League member not added: --league-add needs ADDRESS and PUBLIC-KEY");
                return 1;
            }
            const std::optional<LeagueConfig> config = leagueConfigAt(platform, operands, 2);
            if (!config) return 1;
            std::string error;
            const std::optional<MemberChange> change =
                addLeagueMember(platform, *config, operands[0], operands[1], error);
            // Only an empty result is a failure: KeyKept, where the member already had this key,
            // still reports through out and returns 0.
            if (!change) {
                platform.logLine("League member not added: " + error);
                return 1;
            }
            out = "member " + operands[0] + " " + changeText(*change) + "; the list is in every member's box\n";
            if (*change == MemberChange::KeyReplaced) {
                platform.logLine("League member " + operands[0] +
                                 ": key replaced; files signed with the old key are refused from now on");
            }
            return 0;
        }
        case LeagueCommand::RemoveMember: {
            if (operands.empty()) {
                platform.logLine("League member not removed: --league-remove needs ADDRESS");
                return 1;
            }
            // The address takes index 0, so the optional league file is at 1.
            const std::optional<LeagueConfig> config = leagueConfigAt(platform, operands, 1);
            if (!config) return 1;
            std::string error;
            if (!removeLeagueMember(platform, *config, operands[0], error)) {
                platform.logLine("League member not removed: " + error);
                return 1;
            }
            out = "member " + operands[0] + " removed; the list is in every member's box\n";
            return 0;
        }
    }
    return 0;
}

}  // namespace dw
