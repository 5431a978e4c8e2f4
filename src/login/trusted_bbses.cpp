/*
 * Reads the list of BBSes and decides which of them a call comes from and which player name it
 * brings. parseTrustedBbses turns each usable line into an entry and each bad one into a problem
 * text, so one mistake does not cost the other lines. vouchFor first narrows the entries to those
 * that match the connection, and only among these does it look for the tag the caller sends. Tags
 * are kept in upper case, and what the caller sends is folded the same way before comparing.
 */
#include "login/trusted_bbses.h"

#include <algorithm>

#include "text/text_lines.h"
#include "text/upper_case.h"

namespace dw {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kSshAccount = "SSH account ";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Only ASCII letters and digits pass, so a tag can serve as a folder name and cannot hold the bar
// or bracket that delimit it.
bool isTag(std::string_view tag) {
    if (tag.empty() || tag.size() > kMostTagLength) return false;
    for (const char c : tag) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

bool fromBbs(const TrustedBbs& bbs, std::string_view address, std::string_view sshAccount) {
    // An entry with an SSH account goes by that account alone, compared exactly, whatever the
    // address. A caller without an account cannot match it, as the entry's is not empty here.
    if (!bbs.sshAccount.empty()) return bbs.sshAccount == sshAccount;
    return bbs.addresses.trusts(address);
}

// True when a line of the file makes a BBS of it.
bool readLine(std::string_view line, TrustedBbs& bbs) {
    const std::size_t bar = line.find('|');
    // Without a first bar there is no second either, so one test covers both. A third bar would
    // stay in the last field.
    const std::size_t bar2 = bar == std::string_view::npos ? bar : line.find('|', bar + 1);
    if (bar2 == std::string_view::npos) return false;
    const std::string_view tag = trimmed(line.substr(0, bar));
    bbs.name = std::string(trimmed(line.substr(bar + 1, bar2 - bar - 1)));
    const std::string_view from = trimmed(line.substr(bar2 + 1));
    if (!isTag(tag) || bbs.name.empty() || from.empty()) return false;
    bbs.tag = upperCase(tag);
    if (from.substr(0, kSshAccount.size()) == kSshAccount) {
        bbs.sshAccount = std::string(trimmed(from.substr(kSshAccount.size())));
        // The rest of the line must be one account name; a blank inside it rejects the line.
        return !bbs.sshAccount.empty() && bbs.sshAccount.find_first_of(kBlanks) == std::string::npos;
    }
    std::size_t at = 0;
    while (at < from.size()) {
        const std::size_t end = std::min(from.find_first_of(kBlanks, at), from.size());
        // Two blanks in a row give end == at and are skipped: in "a  b" the pieces start at 0, 2
        // and 3, and the one at 2 is empty. One address that add refuses rejects the whole line.
        if (end > at && !bbs.addresses.add(from.substr(at, end - at))) return false;
        at = end + 1;
    }
    return true;
}

Vouching refused(std::string logLine) { return {false, {}, {}, {}, std::move(logLine)}; }

}  // namespace

TrustedBbsList parseTrustedBbses(std::string_view text) {
    TrustedBbsList list;
    int number = 0;
    for (const std::string& raw : splitTextLines(text)) {
        // Blank lines and # lines count too, so the number in a problem text is the line's place
        // in the file.
        ++number;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        TrustedBbs bbs;
        if (!readLine(line, bbs)) {
            list.problems.push_back(std::string(kTrustedBbsesName) + " line " + std::to_string(number) +
                                    " is not TAG | NAME | ADDRESSES or SSH account NAME: left out");
            continue;
        }
        list.bbses.push_back(std::move(bbs));
    }
    return list;
}

Vouching vouchFor(const TrustedBbsList& list, std::string_view address, std::string_view sshAccount,
                  std::string_view serverUser) {
    const std::string from =
        std::string(address) + (sshAccount.empty() ? "" : " (SSH account " + std::string(sshAccount) + ")");
    // These point into list, which stays unchanged during the call; the result gets copies.
    std::vector<const TrustedBbs*> callers;
    for (const TrustedBbs& bbs : list.bbses) {
        if (fromBbs(bbs, address, sshAccount)) callers.push_back(&bbs);
    }
    if (callers.empty()) return refused("rlogin refused: " + from + " is no trusted BBS");
    std::string_view name = serverUser;
    const TrustedBbs* bbs = nullptr;
    if (name.substr(0, 1) == "[") {
        const std::size_t close = name.find(']');
        // From "[xyz]Ann" close is 4, the tag is XYZ and the name left is Ann. With no closing
        // bracket the tag is empty, which isTag refuses.
        const std::string tag = close == std::string_view::npos ? "" : upperCase(name.substr(1, close - 1));
        if (!isTag(tag)) return refused("rlogin refused: no tag in the server user name from " + from);
        // Only entries that match the connection are searched, so a BBS cannot speak for another
        // by sending its tag.
        for (const TrustedBbs* listed : callers) {
            if (listed->tag == tag) bbs = listed;
        }
        if (bbs == nullptr) return refused("rlogin refused: tag " + tag + " is not the tag of " + from);
        name.remove_prefix(close + 1);
    } else {
        // The tag before the name, or none: the one BBS of the address.
        for (const TrustedBbs* listed : callers) {
            // The name must be longer than the tag, so that cutting the tag off leaves something:
            // a player called just like the tag keeps his name.
            if (name.size() > listed->tag.size() && upperCase(name.substr(0, listed->tag.size())) == listed->tag) {
                bbs = listed;
            }
        }
        if (bbs != nullptr) {
            name.remove_prefix(bbs->tag.size());
        } else if (callers.size() == 1) {
            bbs = callers.front();
        } else {
            return refused("rlogin refused: no tag in the server user name from " + from +
                           ", which more than one BBS calls from");
        }
    }
    return {true, bbs->tag, bbs->name, std::string(name), {}};
}

}  // namespace dw
