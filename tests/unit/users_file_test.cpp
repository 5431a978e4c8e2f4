/*
 * Exercises the players' file, in which a player's line is a name, a tab and a hash. One test
 * looks names up in a plain string; the others run find and add on a simulated platform, whose
 * stored files they change and compare directly. Lines without a tab match no name, yet must
 * survive an add.
 */
#include "door/users_file.h"

#include <gtest/gtest.h>

#include "support/simulated_platform.h"

namespace dw::test {
namespace {

// The whole name must match, so "Ada" does not find "Ada Lovelace". The last line counts even
// without a newline.
TEST(UsersFile, StoredHashMatchesTheNameInAnyCase) {
    const std::string contents = "Ada Lovelace\t$y$one\nnot a player line\nBob\t$y$two\nO'Brien\t$y$three";
    struct Case {
        std::string name;
        std::optional<std::string> hash;
    };
    const Case cases[] = {
        {"Ada Lovelace", "$y$one"}, {"ADA LOVELACE", "$y$one"}, {"bob", "$y$two"},
        {"o'brien", "$y$three"},    {"Ada", std::nullopt},      {"not a player line", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(storedHash(contents, c.name), c.hash) << c.name;
}

TEST(UsersFile, AddsUnderTheLockWithoutLosingLines) {
    SimulatedPlatform machine;
    UsersFile users(machine);
    EXPECT_EQ(users.find("Ada").lookup, UsersFile::Lookup::New);
    EXPECT_EQ(users.add("Ada", "$y$one"), UsersFile::Added::Added);
    machine.files[kUsersFileName] += "a line of its own";  // no newline at its end
    // The add has to end the unfinished line first, or Bob's record would run on from it and his
    // name would not be found.
    EXPECT_EQ(users.add("Bob", "$y$two"), UsersFile::Added::Added);
    EXPECT_EQ(machine.files.at(kUsersFileName), "Ada\t$y$one\na line of its own\nBob\t$y$two\n");
    EXPECT_EQ(users.add("ADA", "$y$three"), UsersFile::Added::Taken);
    const UsersFile::Found found = users.find("ada");
    EXPECT_EQ(found.lookup, UsersFile::Lookup::Known);
    EXPECT_EQ(found.hash, "$y$one");

    // A failed write must be reported and leave the old contents whole.
    machine.failWrites = true;
    EXPECT_EQ(users.add("Carol", "$y$four"), UsersFile::Added::Failed);
    EXPECT_EQ(machine.files.at(kUsersFileName), "Ada\t$y$one\na line of its own\nBob\t$y$two\n");
}

// A players' file that is there but cannot be read: rewriting it would
// drop every player in it, so nobody is looked up or added.
TEST(UsersFile, UnreadableFileIsLeftAlone) {
    struct UnreadableUsers : SimulatedPlatform {
        std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override {
            if (path == kUsersFileName) return std::nullopt;
            return SimulatedPlatform::readFile(path, mostBytes);
        }
    } machine;
    machine.files[kUsersFileName] = "Ada\t$y$one\n";
    UsersFile users(machine);
    EXPECT_EQ(users.find("Bob").lookup, UsersFile::Lookup::Unreadable);
    EXPECT_EQ(users.add("Bob", "$y$two"), UsersFile::Added::Failed);
    EXPECT_EQ(machine.files.at(kUsersFileName), "Ada\t$y$one\n");
    // Equal contents alone would not reveal a rewrite with the same text, so the writes are
    // counted too.
    EXPECT_EQ(machine.writeCount(kUsersFileName), 0);
}

}  // namespace
}  // namespace dw::test
