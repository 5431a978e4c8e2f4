// Taking standings: the newest per sender, whatever the order, and the
// same file twice changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "league/league_state.h"
#include "support/league_fixture.h"

namespace dw {
namespace {

using test::TestLeague;

// Draws 1 to 12 signed files with sequences from 1 to 6, so three senders give only 18 pairs of
// sender and sequence, and two files of one pair with different contents can turn up. The league
// needs at least one key, since the sender is picked by a remainder of their number.
std::vector<TakenStanding> randomFiles(const TestLeague& league, std::mt19937& random) {
    std::vector<TakenStanding> files;
    std::uniform_int_distribution<int> count(1, 12), sequence(1, 6), score(0, 5000);
    const int n = count(random);
    for (int k = 0; k < n; ++k) {
        const std::string from = std::next(league.keys.begin(), random() % league.keys.size())->first;
        const auto seq = static_cast<std::uint64_t>(sequence(random));
        // The index k in the player's name makes any two messages of a batch differ, even when
        // sender, sequence and score agree.
        const LeagueMessage m = TestLeague::standing(from, seq, 46011, {{score(random), "P" + std::to_string(k)}});
        files.push_back({seq, league.signedBy(from, m), m});
    }
    return files;
}

// What takeStanding returns is ignored, as a file older than one already taken is expected here.
LeagueState takeAll(const std::vector<TakenStanding>& files) {
    LeagueState state;
    for (const TakenStanding& f : files) takeStanding(state, f);
    return state;
}

TEST(LeagueState, AnyOrderAndRepeatsGiveTheSameState) {
    const TestLeague league({"21:1/101", "21:1/102", "21:1/103"});
    std::mt19937 random(29);
    for (int round = 0; round < 200; ++round) {
        std::vector<TakenStanding> files = randomFiles(league, random);
        // One file per sender and sequence, as a signer makes them.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return std::tie(a.message.from, a.sequence) < std::tie(b.message.from, b.sequence);
        });
        // std::unique drops only neighbours, so the sort by the same two fields must come first.
        // Two files left with one sender and sequence would make the result depend on the order,
        // because the first one taken stays.
        files.erase(std::unique(files.begin(), files.end(),
                                [](const auto& a, const auto& b) {
                                    return a.message.from == b.message.from && a.sequence == b.sequence;
                                }),
                    files.end());
        const LeagueState expected = takeAll(files);
        for (const auto& [from, taken] : expected.standings) {
            // Sequences start at 1, so 0 lies below every file; 2, 5 and 3 from one sender give 5.
            std::uint64_t newest = 0;
            for (const auto& f : files) {
                if (f.message.from == from) newest = std::max(newest, f.sequence);
            }
            EXPECT_EQ(taken.sequence, newest);
        }
        std::vector<TakenStanding> shuffled = files;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(takeAll(shuffled), expected);
        std::vector<TakenStanding> twice = shuffled;
        twice.insert(twice.end(), files.begin(), files.end());
        std::shuffle(twice.begin(), twice.end(), random);
        EXPECT_EQ(takeAll(twice), expected);
        // And through the state's own file, as the next run reads it.
        EXPECT_EQ(decodeLeagueState(encodeLeagueState(expected)), expected);
    }
}

TEST(LeagueState, OlderOrSameSequenceChangesNothing) {
    const TestLeague league;
    const LeagueMessage newer = TestLeague::standing("21:1/101", 8, 46011, {{90, "Ann"}});
    const LeagueMessage older = TestLeague::standing("21:1/101", 7, 46011, {{99, "Ann"}});
    LeagueState state;
    EXPECT_TRUE(takeStanding(state, {8, league.signedBy("21:1/101", newer), newer}));
    EXPECT_FALSE(takeStanding(state, {7, league.signedBy("21:1/101", older), older}));
    // Sequence 8 again, now with the message of 99 points: on a tie the file taken first stays,
    // even against a higher score.
    EXPECT_FALSE(takeStanding(state, {8, league.signedBy("21:1/101", older), older}));
    EXPECT_EQ(state.standings.at("21:1/101").message, newer);
}

TEST(LeagueState, ADamagedStateFileKeepsItsWholeFiles) {
    const TestLeague league;
    const LeagueMessage a = TestLeague::standing("21:1/101", 1, 46011, {{90, "Ann"}});
    const LeagueMessage b = TestLeague::standing("21:1/102", 1, 46011, {{80, "Bo"}});
    const std::string bytes = league.signedBy("21:1/101", a) + league.signedBy("21:1/102", b);
    // The bytes are two signed files back to back, so cutting 20 off the end breaks only the
    // second.
    const LeagueState state = decodeLeagueState(bytes.substr(0, bytes.size() - 20));
    ASSERT_EQ(state.standings.size(), 1U);
    EXPECT_EQ(state.standings.at("21:1/101").message, a);
}

}  // namespace
}  // namespace dw
