/*
 * Turns an rlogin call into a login without a password. The way leads from the link's handshake
 * through the list of BBSes, read afresh on each run, to a vouched name, then to the player's lock
 * and the BBS's folder. The first step that fails ends the run through refuse, which gives the
 * caller a short message and the log the reason.
 */
#include "login/rlogin_login.h"

#include <optional>

#include "login/player_lock.h"
#include "login/player_names.h"
#include "login/trusted_bbses.h"
#include "term/kit_control_texts.h"

namespace dw {
namespace {

// More than any sysop's list of BBSes.
constexpr std::size_t kMostTrustedFile = 1 << 20;
constexpr std::string_view kNotTrusted = "This door server does not know your BBS. Goodbye.";
constexpr std::string_view kClosed = "This door server takes no callers just now. Goodbye.";

}  // namespace

// The NUL keeps tag and name apart: without it tag AB with name C and tag A with name BC could
// give the same key.
std::string bbsPlayerKey(std::string_view tag, std::string_view name) {
    return std::string(tag) + '\0' + nameKey(name);
}

LoginResult RloginLogin::run() {
    const std::optional<RloginHandshake> handshake = machine_.rloginHandshake();
    if (!handshake) return refuse(kClosed, "rlogin refused: no rlogin handshake on the link");
    const std::optional<std::string> file = machine_.readFile(kTrustedBbsesName, kMostTrustedFile);
    if (!file) return refuse(kClosed, std::string("rlogin refused: ") + kTrustedBbsesName + " cannot be read");
    const TrustedBbsList list = parseTrustedBbses(*file);
    for (const std::string& problem : list.problems) term_.logToSysop(problem);
    const Vouching vouched =
        vouchFor(list, machine_.connectionPeer(), machine_.connectionAccount(), handshake->serverUser);
    if (!vouched.vouched) return refuse(kNotTrusted, vouched.logLine);

    const CheckedName checked = checkName(vouched.name);
    // Both checks must pass: registrable looks at the name as it was sent, while the lock, the
    // messages and the result use the spelling checkName gives back.
    if (!registrable(vouched.name) || checked.verdict != CheckedName::Verdict::Usable) {
        return refuse("Your BBS sent a name this door server cannot show. Goodbye.",
                      "rlogin refused: BBS " + vouched.tag + " sent an unusable name");
    }
    const std::string& name = checked.name;
    TriedLock held = lockPlayer(machine_, bbsPlayerKey(vouched.tag, name));
    if (held.outcome == TriedLock::Outcome::Held) {
        return refuse(playingElsewhere(name),
                      "rlogin refused: " + name + " of BBS " + vouched.tag + " is in play on another node");
    }
    if (held.outcome == TriedLock::Outcome::Unavailable) {
        return refuse(kClosed, std::string("rlogin refused: ") + kPlayingFolder + " cannot hold the lock of " + name +
                                   " of BBS " + vouched.tag);
    }
    const std::string folder = std::string(kBbsFolders) + "/" + vouched.tag;
    // The parent comes first, as the second folder lies in it. Neither result is looked at: a
    // folder that could not be made shows when entering it fails.
    machine_.makeFolder(kBbsFolders);
    machine_.makeFolder(folder);
    if (!machine_.enterFolder(folder)) {
        return refuse(kClosed, "rlogin refused: the folder " + folder + " cannot be entered");
    }
    // The lock moves into the result, so it outlives this call.
    LoginResult result{name, "rlogin from BBS " + vouched.tag + " (" + vouched.bbsName + ")", std::move(held.lock),
                       vouched.tag};
    return result;
}

LoginResult RloginLogin::refuse(std::string_view message, std::string logLine) {
    term_.kitPrint(kCrLf);
    term_.kitPrintLine(message);
    return {std::nullopt, std::move(logLine), nullptr, {}};
}

}  // namespace dw
