// Any bytes as a received league file and as LEAGUE.DAT: the check never
// takes what no member signed, a body that parses is the one its message
// encodes back to, and a state file gives a state that encodes to a file
// it reads back the same.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "league/league_check.h"
#include "league/league_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::string bytes = input.rest();

    // Keys no input can sign for: every file must be refused.
    static const std::vector<LeagueMember> members{{"21:1/101", std::string(32, '\x11')},
                                                   {"21:1/102", std::string(32, '\x22')}};
    const std::map<std::string, std::uint64_t> taken{{"21:1/101", 3}};
    const LeagueCheckContext context{"Pipe League", "21:1/100", std::string(32, '\x33'), &members, 2, &taken};
    const LeagueVerdict verdict = checkLeagueFile(bytes, bytes.size(), context);
    fuzz::require(verdict.refusal != Refusal::None);
    fuzz::require(!refusalText(verdict).empty());

    const SignedParts parts = splitSignedFile(bytes);
    std::string problem;
    if (const auto message = parseLeagueBody(parts.body, problem)) {
        fuzz::require(encodeLeagueBody(*message) == parts.body);
    } else {
        fuzz::require(!problem.empty());
    }

    const LeagueState state = decodeLeagueState(bytes);
    fuzz::require(decodeLeagueState(encodeLeagueState(state)) == state);
    return 0;
}
