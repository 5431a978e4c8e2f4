/*
 * Reads the league's settings file into a LeagueConfig and, in a separate call, the secret key it
 * points to. keyValues turns the text into a map and refuses unknown, repeated and missing
 * settings; readLeagueConfig then checks the values, makes the addresses canonical and resolves
 * the paths. In the result, present tells a bad file from one that could not be read, and config
 * is set only after the last check has passed.
 */
#include "league/league_config.h"

#include <map>

#include "league/ftn_address.h"
#include "league/league_keys.h"
#include "league/league_message.h"
#include "text/text_lines.h"

namespace dw {

namespace {

constexpr std::size_t kMostConfigBytes = 16384;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone ends here; substr would throw if it were given npos as its start.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // For "/LEAGUE.CFG" the part before the slash is empty, which would mean the current folder,
    // so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolved(const std::string& folder, const std::string& path) {
    // An empty path stays empty, so that a bulletin left out is not mistaken for the folder
    // itself. With folder "/bbs", "keys/own" becomes "/bbs/keys/own".
    if (path.empty() || path[0] == '/' || folder.empty()) return path;
    return folder + "/" + path;
}

// The keys the file may hold, and whether each is required.
const std::map<std::string, bool>& knownKeys() {
    static const std::map<std::string, bool> keys{
        {"league", true},          {"bbs", true},
        {"address", true},         {"hub", true},
        {"hub-key", false},        {"outbound", true},
        {"inbound", true},         {"secret-key", true},
        {"ascii-bulletin", false}, {"ansi-bulletin", false},
    };
    return keys;
}

std::optional<std::map<std::string, std::string>> keyValues(std::string_view text, std::string& error) {
    std::map<std::string, std::string> values;
    int number = 0;
    for (const std::string& raw : splitTextLines(text)) {
        // Counted before blank lines and remarks are skipped, so the number in an error is the
        // line's place in the file.
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only the first equals sign divides the line: "league = A=B" gives the value "A=B".
        const std::size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : trimmed(line.substr(0, equals));
        if (equals == std::string::npos || !knownKeys().contains(key)) {
            error = "line " + std::to_string(number) + " is not one of the league file's settings";
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and reports it, so a second setting is caught
        // even when the first was blank.
        if (!values.emplace(key, trimmed(line.substr(equals + 1))).second) {
            error = "line " + std::to_string(number) + " sets " + key + " again";
            return std::nullopt;
        }
    }
    for (const auto& [key, required] : knownKeys()) {
        // Indexing adds an empty value for an absent key, so absent and blank settings get the
        // same error.
        if (required && values[key].empty()) {
            error = key + " is not set";
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace

LeagueConfigResult readLeagueConfig(NodeFiles& files, const std::string& path) {
    LeagueConfigResult result;
    // The extra byte tells a file of exactly 16384 bytes, which is accepted, from a longer one.
    const std::optional<std::string> text = files.readFile(path, kMostConfigBytes + 1);
    if (!text) return result;
    result.present = true;
    auto fail = [&](const std::string& why) {
        result.error = path + ": " + why;
        return result;
    };
    if (text->size() > kMostConfigBytes) return fail("larger than " + std::to_string(kMostConfigBytes) + " bytes");
    std::string error;
    std::optional<std::map<std::string, std::string>> values = keyValues(*text, error);
    if (!values) return fail(error);
    auto& v = *values;
    LeagueConfig config;
    config.folder = folderOf(path);
    config.league = v["league"];
    config.bbsName = v["bbs"];
    if (!fairLeagueText(config.league, kMostLeagueNameLength)) return fail("league takes 1 to 40 printable characters");
    if (!fairLeagueText(config.bbsName, kMostLeagueNameLength)) return fail("bbs takes 1 to 40 printable characters");
    const auto address = canonicalAddress(v["address"]);
    const auto hub = canonicalAddress(v["hub"]);
    if (!address) return fail("address is not zone:net/node");
    if (!hub) return fail("hub is not zone:net/node");
    config.address = *address;
    config.hubAddress = *hub;
    if (!v["hub-key"].empty()) {
        const auto key = keyBytes(v["hub-key"], kPublicKeyBytes);
        if (!key) return fail("hub-key is not a public key");
        config.hubKey = *key;
    } else if (!config.isHub()) {
        return fail("hub-key is not set");
    }
    config.outbound = resolved(config.folder, v["outbound"]);
    config.inbound = resolved(config.folder, v["inbound"]);
    config.secretKey = resolved(config.folder, v["secret-key"]);
    config.asciiBulletin = resolved(config.folder, v["ascii-bulletin"]);
    config.ansiBulletin = resolved(config.folder, v["ansi-bulletin"]);
    result.config = std::move(config);
    return result;
}

std::string readSecretKey(NodeFiles& files, const LeagueConfig& config, std::string& error) {
    const std::optional<unsigned> mode = files.filePermissions(config.secretKey);
    if (!mode) {
        error = "secret key " + config.secretKey + " cannot be read";
        return {};
    }
    // The mask keeps the group and other bits: 0640 leaves 040 and is refused, while 0600 leaves
    // 0. It is tested before the key is read.
    if ((*mode & 077U) != 0) {
        error = "secret key " + config.secretKey + " may be read by others: it must be mode 0600";
        return {};
    }
    const std::optional<std::string> text = files.readFile(config.secretKey, 256);
    // Trimming lets the key file end in a newline.
    const auto key = text ? keyBytes(trimmed(*text), kSecretKeyBytes) : std::nullopt;
    if (!key) {
        error = "secret key " + config.secretKey + " is not a league key";
        return {};
    }
    return *key;
}

}  // namespace dw
