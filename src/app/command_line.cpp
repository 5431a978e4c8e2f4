#include "app/command_line.h"

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

namespace dw {
namespace {

enum OptionCode : int {
    kCaller = 256,
    kSerial,
    kSysopShell,
    kTerminal,
    kLogin,
    kMinutes,
    kNode,
    kAlias,
    kNoAvatar,
    kConnect,
    kLeagueKeygen,
    kLeagueImport,
    kLeagueHub,
    kLeagueAdd,
    kLeagueRemove,
    kNewPlayers,
    kNewPlayersPerAddress,
    kTrustedProxy,
    kWebPage,
    kNewPlayersPerNetwork,
};

// The most minutes a login caller may be given: one day.
constexpr long kMostLoginMinutes = 1440;
// The most new players an hour a sysop may allow.
constexpr long kMostNewPlayers = 100'000;

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"caller", required_argument, nullptr, kCaller},
    {"serial", required_argument, nullptr, kSerial},
    {"sysop-shell", no_argument, nullptr, kSysopShell},
    {"terminal", required_argument, nullptr, kTerminal},
    {"login", optional_argument, nullptr, kLogin},
    {"minutes", required_argument, nullptr, kMinutes},
    {"node", required_argument, nullptr, kNode},
    {"alias", no_argument, nullptr, kAlias},
    {"no-avatar", no_argument, nullptr, kNoAvatar},
    {"connect", required_argument, nullptr, kConnect},
    {"league-keygen", no_argument, nullptr, kLeagueKeygen},
    {"league-import", no_argument, nullptr, kLeagueImport},
    {"league-hub", no_argument, nullptr, kLeagueHub},
    {"league-add", no_argument, nullptr, kLeagueAdd},
    {"league-remove", no_argument, nullptr, kLeagueRemove},
    {"new-players", required_argument, nullptr, kNewPlayers},
    {"new-players-per-address", required_argument, nullptr, kNewPlayersPerAddress},
    {"trusted-proxy", required_argument, nullptr, kTrustedProxy},
    {"web-page", required_argument, nullptr, kWebPage},
    {"new-players-per-network", required_argument, nullptr, kNewPlayersPerNetwork},
    {nullptr, 0, nullptr, 0},
};

struct ProfileName {
    std::string_view name;
    TerminalProfile profile;
};
constexpr ProfileName kProfiles[] = {
    {"bbs", TerminalProfile::Bbs},
    {"utf8", TerminalProfile::Utf8},
    {"vt", TerminalProfile::Vt},
    {"auto", TerminalProfile::Auto},
};

// The decimal number at the start of text (1 to most digits' worth), or -1.
long leadingNumber(std::string_view text, long most) {
    long value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        value = value * 10 + (text[digits] - '0');
        if (value > most) return -1;
    }
    return digits == 0 ? -1 : value;
}

// The league's commands, one option each.
CommandLine::Action leagueAction(int code) {
    switch (code) {
        case kLeagueKeygen: return CommandLine::Action::LeagueKeygen;
        case kLeagueImport: return CommandLine::Action::LeagueImport;
        case kLeagueHub: return CommandLine::Action::LeagueHub;
        case kLeagueRemove: return CommandLine::Action::LeagueRemove;
        default: return CommandLine::Action::LeagueAdd;
    }
}

// A whole decimal number from 0 to most, or -1.
long wholeNumber(std::string_view text, long most) {
    const long value = leadingNumber(text, most);
    return value >= 0 && text.size() == std::to_string(value).size() ? value : -1;
}

CommandLine refused(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Refused;
    line.error = std::move(error);
    return line;
}

// The word getopt just refused. A long option's val is set in optopt too
// when it takes no value or lacks one, so optopt alone cannot tell.
std::string offendingWord(int argc, char* argv[]) {
    const int index = optind - 1;
    const std::string_view word = index > 0 && index < argc ? argv[index] : "";
    bool longOption = optopt == 0;
    for (const option& o : kLongOptions) longOption = longOption || (o.name != nullptr && o.val == optopt);
    if (word.starts_with("--") && longOption) return std::string(word.substr(0, word.find('=')));
    if (optopt > 0 && optopt < 256) return std::string("-") + static_cast<char>(optopt);
    return std::string(word);
}

// The words after --league-add are its operands, whatever they begin with:
// a public key is URL-safe base64, and one in 64 begins with '-'. An end of
// the options is put after it, as "--" would be, unless one is already there.
std::vector<char*> wordsToScan(int argc, char* argv[]) {
    static char endOfOptions[] = "--";
    std::vector<char*> words(argv, argv + argc);
    for (auto word = words.begin() + (argc > 0 ? 1 : 0); word != words.end(); ++word) {
        const std::string_view text = *word;
        if (text == "--") break;
        if (text != "--league-add") continue;
        if (word + 1 == words.end() || std::string_view(word[1]) != "--") words.insert(word + 1, endOfOptions);
        break;
    }
    words.push_back(nullptr);
    return words;
}

// A word getopt_long would take for --login: the option or a prefix of it
// that no other option shares, with or without a value.
bool asksForLogin(std::string_view word) {
    if (!word.starts_with("--lo")) return false;
    const std::string_view name = word.substr(2, word.find('=') - 2);
    return std::string_view("login").starts_with(name);
}

CommandLine parseWords(int wordCount, char* givenWords[]) {
    std::vector<char*> scanned = wordsToScan(wordCount, givenWords);
    const int argc = static_cast<int>(scanned.size()) - 1;
    char** argv = scanned.data();
    CommandLine line;
    optind = 0;  // a full restart of getopt's scan, so tests may call this again
    opterr = 0;  // the error line is ours, written by the caller
    for (;;) {
        const int code = getopt_long(argc, argv, ":hV", kLongOptions, nullptr);
        if (code == -1) break;
        switch (code) {
            // The first of the two answers; the rest of the line is then not used.
            case 'h':
                if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Help;
                break;
            case 'V':
                if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
                break;
            case kCaller:
                if (std::string_view(optarg) != "stdio") {
                    return refused("--caller takes stdio, not '" + std::string(optarg) + "'");
                }
                line.options.callerOnStandardIo = true;
                break;
            case kSerial:
                if (*optarg == '\0') return refused("--serial needs the path of a serial device");
                line.options.serialDevice = optarg;
                break;
            case kSysopShell: line.options.sysopShell = true; break;
            case kAlias: line.options.aliasName = true; break;
            case kNoAvatar: line.options.noAvatar = true; break;
            case kTerminal: {
                bool known = false;
                for (const ProfileName& p : kProfiles) {
                    if (p.name != optarg) continue;
                    line.options.terminal = p.profile;
                    known = true;
                }
                if (!known) return refused("--terminal takes bbs, utf8, vt or auto, not '" + std::string(optarg) + "'");
                break;
            }
            case kLogin: {
                const std::string_view mode = optarg != nullptr ? optarg : "telnet";
                if (mode == "telnet") {
                    line.options.login = LoginMode::Telnet;
                } else if (mode == "raw") {
                    line.options.login = LoginMode::Raw;
                } else if (mode == "web") {
                    line.options.login = LoginMode::Web;
                } else if (mode == "rlogin") {
                    line.options.login = LoginMode::Rlogin;
                } else {
                    return refused("--login takes telnet, raw, web or rlogin, not '" + std::string(mode) + "'");
                }
                break;
            }
            case kMinutes: {
                const long minutes = leadingNumber(optarg, kMostLoginMinutes);
                if (minutes < 1 || std::string_view(optarg).size() != std::to_string(minutes).size()) {
                    return refused("--minutes takes 1 to 1440, not '" + std::string(optarg) + "'");
                }
                line.options.loginMinutes = static_cast<int>(minutes);
                line.options.mostDropFileMinutes = static_cast<int>(minutes);
                break;
            }
            case kNode: {
                // Any text that starts with the number, such as a systemd
                // instance name "3-127.0.0.1:23-127.0.0.1:50000".
                const long node = leadingNumber(optarg, 99'999'999);
                if (node < 0) return refused("--node takes a number, not '" + std::string(optarg) + "'");
                line.options.node = static_cast<int>(node);
                break;
            }
            case kConnect:
                // The address is checked where the door connects, so that a
                // bad one, an empty one too, ends the call with the
                // connection's error line in the sysop's log.
                line.options.connectAddress = optarg;
                break;
            case kLeagueKeygen:
            case kLeagueImport:
            case kLeagueHub:
            case kLeagueAdd:
            case kLeagueRemove:
                if (line.action == CommandLine::Action::Run) line.action = leagueAction(code);
                break;
            case kNewPlayers:
            case kNewPlayersPerAddress:
            case kNewPlayersPerNetwork: {
                const long most = wholeNumber(optarg, kMostNewPlayers);
                const char* name = code == kNewPlayers             ? "--new-players"
                                   : code == kNewPlayersPerAddress ? "--new-players-per-address"
                                                                   : "--new-players-per-network";
                if (most < 0) return refused(std::string(name) + " takes 0 to 100000, not '" + optarg + "'");
                RegistrationLimits& limits = line.options.newPlayers;
                int& limit = code == kNewPlayers             ? limits.overall
                             : code == kNewPlayersPerAddress ? limits.perAddress
                                                             : limits.perNetwork;
                limit = static_cast<int>(most);
                break;
            }
            case kTrustedProxy:
                // ADDRESS[/BITS] entries, by commas or in more options.
                for (std::string_view rest = optarg;;) {
                    const std::size_t comma = rest.find(',');
                    const std::string_view entry = rest.substr(0, comma);
                    if (!line.options.trustedProxies.add(entry)) {
                        return refused("--trusted-proxy takes addresses or ADDRESS/BITS networks, not '" +
                                       std::string(entry) + "'");
                    }
                    if (comma == std::string_view::npos) break;
                    rest.remove_prefix(comma + 1);
                }
                break;
            case kWebPage:
                if (*optarg == '\0') return refused("--web-page needs the folder of the page's files");
                line.options.webPageFolder = optarg;
                break;
            case ':': return refused("option '" + offendingWord(argc, argv) + "' needs a value");
            default: return refused("unknown option '" + offendingWord(argc, argv) + "'");
        }
    }
    if (line.options.connectAddress && (line.options.callerOnStandardIo || line.options.login != LoginMode::None)) {
        return refused("--connect names the caller's connection: it does not go with --caller or --login");
    }
    if (line.options.login != LoginMode::Web &&
        (!line.options.trustedProxies.empty() || !line.options.webPageFolder.empty())) {
        return refused("--trusted-proxy and --web-page are for the web port: they go with --login=web");
    }
    if (line.options.login != LoginMode::None) {
        // The caller is the connection itself; the console is nobody's.
        line.options.callerOnStandardIo = true;
        line.options.sysopShell = false;
    }
    for (int i = optind; i < argc; ++i) {
        if (i > optind) line.commandTail += ' ';
        line.commandTail += argv[i];
        line.operands.emplace_back(argv[i]);
    }
    return line;
}

}  // namespace

CommandLine parseCommandLine(int wordCount, char* givenWords[]) {
    CommandLine line = parseWords(wordCount, givenWords);
    // Up to the end of the options, as getopt scans them.
    for (int i = 1; i < wordCount; ++i) {
        const std::string_view word = givenWords[i];
        if (word == "--" || word == "--league-add") break;
        line.loginAsked = line.loginAsked || asksForLogin(word);
    }
    return line;
}

}  // namespace dw
