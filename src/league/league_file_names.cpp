/*
 * Builds the names of league files and takes them apart again. sequencedName splits a name into
 * its kind and its sequence, and isStandingFileOf and supersededBy compare those parts. Names are
 * recognised more loosely than they are split: isLeagueFileName accepts any letter case and a
 * numeric suffix, sequencedName only the exact lower-case extension.
 */
#include "league/league_file_names.h"

#include <optional>
#include <string_view>

#include "league/ftn_address.h"

namespace dw {

namespace {

constexpr std::size_t kMostSequenceDigits = 20;

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool endsWithExtension(std::string_view name) {
    const std::string_view extension = kLeagueFileExtension;
    // A bare ".dwl" is no league file, and a shorter name would make the subtraction below wrap.
    if (name.size() <= extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t k = 0; k < tail.size(); ++k) {
        const char c = tail[k] >= 'A' && tail[k] <= 'Z' ? static_cast<char>(tail[k] - 'A' + 'a') : tail[k];
        if (c != extension[k]) return false;
    }
    return true;
}

// A name of this version: what comes before "-SEQUENCE.dwl", and the sequence.
struct SequencedName {
    // A view into the name given to sequencedName, valid only as long as that string lives.
    std::string_view kind;
    std::uint64_t sequence = 0;
};

std::optional<SequencedName> sequencedName(std::string_view name) {
    const std::string_view extension = kLeagueFileExtension;
    if (name.size() <= extension.size() || name.substr(name.size() - extension.size()) != extension) {
        return std::nullopt;
    }
    name.remove_suffix(extension.size());
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(dash + 1);
    if (!allDigits(digits) || digits.size() > kMostSequenceDigits) return std::nullopt;
    SequencedName parts{name.substr(0, dash), 0};
    for (const char c : digits) {
        const std::uint64_t next = parts.sequence * 10 + static_cast<std::uint64_t>(c - '0');
        // A wrapped value no longer divides back: 18446744073709551616 wraps to 0 at its last
        // digit, and 0 / 10 is not 1844674407370955161.
        if (next / 10 != parts.sequence) return std::nullopt;  // more than 64 bits
        parts.sequence = next;
    }
    return parts;
}

}  // namespace

std::string standingFileName(const std::string& address, std::int64_t week, std::uint64_t sequence) {
    return addressStem(address) + "-" + std::to_string(week) + "-" + std::to_string(sequence) + kLeagueFileExtension;
}

std::string membersFileName(const std::string& hubAddress, std::uint64_t sequence) {
    return "members-" + addressStem(hubAddress) + "-" + std::to_string(sequence) + kLeagueFileExtension;
}

bool isRenamedLeagueFileName(const std::string& name) {
    // For "x.dwl.1" the last dot sets off "1", and "x.dwl" is then tested by itself.
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && allDigits(std::string_view(name).substr(dot + 1)) &&
           endsWithExtension(std::string_view(name).substr(0, dot));
}

bool isLeagueFileName(const std::string& name) { return endsWithExtension(name) || isRenamedLeagueFileName(name); }

bool isStandingFileOf(const std::string& name, const std::string& address) {
    const std::optional<SequencedName> parts = sequencedName(name);
    if (!parts) return false;
    // The kind "21-1-101-46376" divides into the stem "21-1-101" and the week. Comparing the whole
    // stem keeps node 10 from matching node 101.
    const std::size_t dash = parts->kind.rfind('-');
    return dash != std::string_view::npos && allDigits(parts->kind.substr(dash + 1)) &&
           parts->kind.substr(0, dash) == addressStem(address);
}

bool supersededBy(const std::string& name, const std::string& newName) {
    const std::optional<SequencedName> fresh = sequencedName(newName);
    if (!fresh) return false;
    // This comes before the name is split, because "21-1-101-46376.dwl" would otherwise have its
    // week read as a sequence and its kind would not match.
    if (name == std::string(fresh->kind) + kLeagueFileExtension) return true;
    const std::optional<SequencedName> old = sequencedName(name);
    // The lower sequence must be strict, or the new file would count as replaced by itself.
    // Another week is another kind, so its file stays.
    return old && old->kind == fresh->kind && old->sequence < fresh->sequence;
}

}  // namespace dw
