#include "login/login_guard.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(LoginGuard, EachWrongPasswordDoublesTheWaitUpToTheMost) {
    const std::int64_t waits[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 256, 256};
    for (int failures = 0; failures < 12; ++failures) {
        EXPECT_EQ(guessWait(failures), waits[failures]) << failures;
    }
    EXPECT_EQ(guessWait(1'000'000), kMostGuessWait);
}

TEST(LoginGuard, WaitLeftAtATime) {
    struct Case {
        GuessRecord record;
        std::int64_t now;
        std::int64_t left;
    };
    const Case cases[] = {
        {{0, 1000}, 1000, 0},
        {{1, 1000}, 1000, 1},
        {{1, 1000}, 1001, 0},
        {{4, 1000}, 1003, 5},
        {{4, 1000}, 1008, 0},
        {{20, 1000}, 1000, 256},
        // A wall clock stepped back an hour never waits longer than the wait.
        {{3, 1000}, 1000 - 3600, 4},
        // A run left alone for an hour is over.
        {{20, 1000}, 1000 + kForgetGuessesAfter + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record.failures << " at " << c.record.last << ", now " << c.now);
        EXPECT_EQ(guessWaitLeft(c.record, c.now), c.left);
    }
}

}  // namespace
}  // namespace dw
