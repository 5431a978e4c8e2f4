/*
 * Decides whether a received league file may be taken, without reading or writing anything itself.
 * checkLeagueFile splits and parses the bytes, finds the one key allowed for the claimed sender,
 * tests the signature and then compares league and sequence with the context. The first test that
 * fails gives the refusal. The caller has to keep the context's sequences up to date, or a replay
 * goes unnoticed.
 */
#include "league/league_check.h"

#include "league/league_keys.h"

namespace dw {

namespace {

LeagueVerdict refused(Refusal refusal, std::string detail) { return {refusal, std::move(detail), {}}; }

// The key that must have signed a message from this sender, empty when none may.
std::string signerKey(const LeagueMessage& message, const LeagueCheckContext& context) {
    // A members' list cannot vouch for its own sender, so it is tied to the hub's address and key
    // from the context. This also lets the first list in while members is still null.
    if (message.kind == LeagueKind::Members) return message.from == context.hubAddress ? context.hubKey : "";
    if (context.members == nullptr) return {};
    for (const LeagueMember& member : *context.members) {
        if (member.address == message.from) return member.publicKey;
    }
    return {};
}

// Zero stands for nothing taken yet, so a sender's first file needs a sequence of at least 1.
std::uint64_t lastTaken(const LeagueMessage& message, const LeagueCheckContext& context) {
    if (message.kind == LeagueKind::Members) return context.membersSequence;
    if (context.taken == nullptr) return 0;
    const auto found = context.taken->find(message.from);
    return found == context.taken->end() ? 0 : found->second;
}

}  // namespace

LeagueVerdict checkLeagueFile(std::string_view bytes, std::size_t size, const LeagueCheckContext& context) {
    if (size > kMostLeagueFileBytes || bytes.size() > kMostLeagueFileBytes) {
        return refused(Refusal::TooLarge, "larger than " + std::to_string(kMostLeagueFileBytes) + " bytes");
    }
    const SignedParts parts = splitSignedFile(bytes);
    if (!parts.wellFormed) return refused(Refusal::Malformed, kCutShortDetail);
    if (parts.signature.empty()) return refused(Refusal::Unsigned, "no signature");
    std::string problem;
    std::optional<LeagueMessage> message = parseLeagueBody(parts.body, problem);
    if (!message) return refused(Refusal::Malformed, problem);
    // Until the signature holds, the sender is only a claim; here it does no more than choose the
    // key.
    const std::string key = signerKey(*message, context);
    if (key.empty()) {
        const char* what = message->kind == LeagueKind::Members ? "a members' list from " : "sender ";
        return refused(Refusal::NotMember, what + message->from + " is not a member");
    }
    if (!signatureHolds(parts.body, parts.signature, key)) {
        return refused(Refusal::BadSignature, "not signed by the key of " + message->from);
    }
    // Judged after the signature, so this refusal is given only for a body that its sender did
    // sign.
    if (message->league != context.league) return refused(Refusal::OtherLeague, "for league '" + message->league + "'");
    const std::uint64_t last = lastTaken(*message, context);
    // An equal sequence is refused too: after 5, both 3 and 5 are replays and 6 passes.
    if (message->sequence <= last) {
        LeagueVerdict verdict =
            refused(Refusal::Replayed, "sequence " + std::to_string(message->sequence) + " is not newer than " +
                                           std::to_string(last) + " from " + message->from);
        // Kept, so that the very file already taken can be told from an older one.
        verdict.message = std::move(*message);
        return verdict;
    }
    return {Refusal::None, {}, std::move(*message)};
}

std::string refusalText(const LeagueVerdict& verdict) {
    switch (verdict.refusal) {
        case Refusal::None: return "taken";
        case Refusal::TooLarge: return "too large: " + verdict.detail;
        case Refusal::Unsigned: return "unsigned: " + verdict.detail;
        case Refusal::Malformed: return "malformed: " + verdict.detail;
        case Refusal::NotMember: return "not a member: " + verdict.detail;
        case Refusal::BadSignature: return "bad signature: " + verdict.detail;
        case Refusal::OtherLeague: return "other league: " + verdict.detail;
        case Refusal::Replayed: return "replayed: " + verdict.detail;
    }
    return {};
}

}  // namespace dw
