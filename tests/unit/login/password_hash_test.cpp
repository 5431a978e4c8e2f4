/*
 * Checks that hashPassword gives a salted hash without the password in it, and that
 * passwordMatches refuses near misses and damaged hashes.
 */
#include "login/password_hash.h"

#include <gtest/gtest.h>

namespace dw::test {
namespace {

TEST(PasswordHash, SaltedYescryptThatOnlyItsPasswordMatches) {
    const std::string hash = hashPassword("secret1");
    ASSERT_EQ(hash.substr(0, 3), "$y$");
    EXPECT_EQ(hash.find("secret1"), std::string::npos);
    EXPECT_NE(hashPassword("secret1"), hash);  // a new salt every time
    EXPECT_TRUE(passwordMatches("secret1", hash));
    // The last entry is the right password plus a null, 8 characters in all; a comparison that
    // stopped at the null would accept it.
    const std::string wrongs[] = {"secret", "secret12", "Secret1", "", std::string("secret1\0", 8)};
    for (const std::string& wrong : wrongs) {
        EXPECT_FALSE(passwordMatches(wrong, hash)) << testing::PrintToString(wrong);
    }
    EXPECT_FALSE(passwordMatches("secret1", ""));
    EXPECT_FALSE(passwordMatches("secret1", hash.substr(0, hash.size() - 1)));
    EXPECT_FALSE(passwordMatches("secret1", "*0"));  // what a failed crypt gives
}

}  // namespace
}  // namespace dw::test
