/*
 * Turns a league message into signed text and back. encodeLeagueBody writes the lines and
 * signedLeagueFile appends a signature over exactly those bytes. On the way in, splitSignedFile
 * cuts body and signature apart without checking one against the other, and parseLeagueBody reads
 * the body through one BodyReader, whose position the parse helpers share. Writer and reader must
 * agree on tags and line order, since the reader accepts no other order and no unknown line.
 */
#include "league/league_message.h"

#include "league/ftn_address.h"
#include "league/league_keys.h"

namespace dw {

namespace {

constexpr std::string_view kHeader = "DUCTWRIGHT LEAGUE 1";
// The blank is part of this tag, unlike the tags given to BodyReader::take, which tests for the
// blank itself.
constexpr std::string_view kSignatureTag = "sig ";
constexpr std::size_t kMostMembers = 2000;

// The score goes before the name because a name may hold blanks and player() splits at the first
// one.
std::string playerLine(std::string_view tag, const LeaguePlayer& player) {
    return std::string(tag) + " " + std::to_string(player.score) + " " + player.name + "\n";
}

// Reads the body one line at a time; every line must end in LF.
class BodyReader {
public:
    explicit BodyReader(std::string_view body) : rest_(body) {}
    bool done() const { return rest_.empty(); }
    // The next line's value after "tag "; nullopt when the line is another.
    std::optional<std::string_view> take(std::string_view tag) {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = rest_.substr(0, end);
        // A line that does not match stays unread, so the player and member loops can end on it.
        // The size test keeps line[tag.size()] in range. A bare "week " still yields an empty
        // value, which decimal and fairLeagueText refuse.
        if (line.size() <= tag.size() || line.substr(0, tag.size()) != tag || line[tag.size()] != ' ') {
            return std::nullopt;
        }
        rest_.remove_prefix(end + 1);
        return line.substr(tag.size() + 1);
    }
    bool takeExactly(std::string_view line) {
        // A rest shorter than line fails the first comparison, so the second substr never starts
        // past the end, where it would throw.
        if (rest_.substr(0, line.size()) != line || rest_.substr(line.size(), 1) != "\n") return false;
        rest_.remove_prefix(line.size() + 1);
        return true;
    }

private:
    std::string_view rest_;
};

// Accepts one spelling per number: digits without sign, blank or leading zero, so "0" passes and
// "07" does not.
std::optional<std::uint64_t> decimal(std::string_view text, std::uint64_t most) {
    // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so value cannot wrap
    // before it is compared with most.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > most || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    return value;
}

// Splits at the first blank: "120 Red Fox" gives the score 120 and the name "Red Fox".
std::optional<LeaguePlayer> player(std::string_view value) {
    const std::size_t blank = value.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    // The bound is the largest std::int32_t, so the cast below loses nothing.
    const auto score = decimal(value.substr(0, blank), 0x7FFFFFFF);
    const std::string_view name = value.substr(blank + 1);
    if (!score || !fairLeagueText(name, kMostPlayerNameLength)) return std::nullopt;
    return LeaguePlayer{static_cast<std::int32_t>(*score), std::string(name)};
}

// Fills standing while it reads, so a false result can leave it half filled; parseLeagueBody then
// drops the whole message.
bool parseStanding(BodyReader& reader, LeagueStanding& standing, std::string& problem) {
    const auto week = reader.take("week");
    const auto weekNumber = week ? decimal(*week, 10'000'000) : std::nullopt;
    if (!weekNumber) return (problem = "no week line"), false;
    standing.week = static_cast<std::int64_t>(*weekNumber);
    const auto bbs = reader.take("bbs");
    if (!bbs || !fairLeagueText(*bbs, kMostLeagueNameLength)) return (problem = "no bbs line"), false;
    standing.bbsName = std::string(*bbs);
    const auto champion = reader.take("champion");
    const auto championPlayer = champion ? player(*champion) : std::nullopt;
    if (!championPlayer) return (problem = "no champion line"), false;
    standing.champion = *championPlayer;
    const auto best = reader.take("best");
    const auto bestPlayer = best ? player(*best) : std::nullopt;
    if (!bestPlayer) return (problem = "no best line"), false;
    standing.best = *bestPlayer;
    while (const auto line = reader.take("player")) {
        const auto one = player(*line);
        if (!one) return (problem = "a player line is broken"), false;
        // Tested before the push: the 73rd player is kept, and a 74th fails the message instead of
        // being cut off.
        if (standing.players.size() == kMostStandingPlayers) return (problem = "too many players"), false;
        standing.players.push_back(*one);
    }
    return true;
}

bool parseMembers(BodyReader& reader, std::vector<LeagueMember>& members, std::string& problem) {
    while (const auto line = reader.take("member")) {
        const std::size_t blank = line->find(' ');
        const auto address = canonicalAddress(line->substr(0, blank));
        // Without a blank, substr(0, blank) is the whole line and key stays null, so the line is
        // refused below and blank + 1 is never computed.
        const auto key =
            blank == std::string_view::npos ? std::nullopt : keyBytes(line->substr(blank + 1), kPublicKeyBytes);
        if (!address || *address != line->substr(0, blank) || !key) return (problem = "a member line is broken"), false;
        if (members.size() == kMostMembers) return (problem = "too many members"), false;
        members.push_back({*address, *key});
    }
    return true;
}

}  // namespace

// Refusing control bytes keeps LF out of a name, which could otherwise end its line and start
// another.
bool fairLeagueText(std::string_view text, std::size_t most) {
    if (text.empty() || text.size() > most || text.front() == ' ' || text.back() == ' ') return false;
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and fall under the 0x20 test,
        // losing the upper half of code page 437.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// Scores and week must not be negative: the minus sign would be written, but decimal refuses it on
// reading.
std::string encodeLeagueBody(const LeagueMessage& message) {
    std::string body(kHeader);
    body += "\nleague " + message.league + "\n";
    body += message.kind == LeagueKind::Standing ? "kind standing\n" : "kind members\n";
    body += "from " + message.from + "\nsequence " + std::to_string(message.sequence) + "\n";
    if (message.kind == LeagueKind::Members) {
        for (const LeagueMember& member : message.members) {
            body += "member " + member.address + " " + keyText(member.publicKey) + "\n";
        }
        return body;
    }
    const LeagueStanding& standing = message.standing;
    body += "week " + std::to_string(standing.week) + "\nbbs " + standing.bbsName + "\n";
    body += playerLine("champion", standing.champion) + playerLine("best", standing.best);
    for (const LeaguePlayer& one : standing.players) body += playerLine("player", one);
    return body;
}

std::string signedLeagueFile(const LeagueMessage& message, std::string_view secretKey) {
    std::string file = encodeLeagueBody(message);
    // The signature is computed while file still holds the body alone, including the LF of its
    // last line; the append comes after.
    file += std::string(kSignatureTag) + keyText(signMessage(file, secretKey)) + "\n";
    return file;
}

// The returned body is a view into bytes, which must outlive it; the signature is a string of its
// own.
SignedParts splitSignedFile(std::string_view bytes) {
    SignedParts parts;
    // The signature is the last line; a file whose last byte is not its LF is cut short.
    const std::size_t start = bytes.empty() ? std::string_view::npos : bytes.rfind('\n', bytes.size() - 2);
    // The search began at the last byte but one to step over the final LF. In "a\nsig x\n" it
    // finds the LF at 1, so the last line starts at 2 and the body is "a\n".
    const std::size_t lineStart = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view last = bytes.substr(lineStart);
    if (last.substr(0, kSignatureTag.size()) != kSignatureTag) {
        parts.body = bytes;
        // A file without a signature line is all body and can be well formed, so wellFormed alone
        // does not mean signed.
        parts.wellFormed = !bytes.empty() && bytes.back() == '\n';
        return parts;
    }
    parts.body = bytes.substr(0, lineStart);
    const bool ended = last.back() == '\n';
    const auto signature =
        keyBytes(last.substr(kSignatureTag.size(), last.size() - kSignatureTag.size() - 1), kSignatureBytes);
    parts.wellFormed = ended && signature.has_value();
    // An unreadable signature still gets its full length, which keeps it apart from the empty
    // string that stands for no signature line.
    parts.signature = signature.value_or(std::string(kSignatureBytes, '\0'));
    return parts;
}

std::optional<LeagueMessage> parseLeagueBody(std::string_view body, std::string& problem) {
    BodyReader reader(body);
    LeagueMessage message;
    if (!reader.takeExactly(kHeader)) return (problem = "no league header"), std::nullopt;
    const auto league = reader.take("league");
    if (!league || !fairLeagueText(*league, kMostLeagueNameLength)) return (problem = "no league line"), std::nullopt;
    message.league = std::string(*league);
    const auto kind = reader.take("kind");
    if (!kind || (*kind != "standing" && *kind != "members")) return (problem = "no kind line"), std::nullopt;
    message.kind = *kind == "standing" ? LeagueKind::Standing : LeagueKind::Members;
    const auto from = reader.take("from");
    const auto address = from ? canonicalAddress(*from) : std::nullopt;
    // Only the canonical spelling passes, because the league state keys standings by this string
    // and two spellings would make two senders.
    if (!address || *address != *from) return (problem = "no from line"), std::nullopt;
    message.from = *address;
    const auto sequence = reader.take("sequence");
    const auto number = sequence ? decimal(*sequence, ~std::uint64_t{0}) : std::nullopt;
    if (!number) return (problem = "no sequence line"), std::nullopt;
    message.sequence = *number;
    const bool ok = message.kind == LeagueKind::Standing ? parseStanding(reader, message.standing, problem)
                                                         : parseMembers(reader, message.members, problem);
    if (!ok) return std::nullopt;
    // The player and member loops stop quietly at the first line they cannot take; what they
    // leave, such as an unknown tag or a last line without LF, is caught here.
    if (!reader.done()) return (problem = "a line is out of place"), std::nullopt;
    return message;
}

}  // namespace dw
