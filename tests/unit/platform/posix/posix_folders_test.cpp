// A mailer's box on the real file system: every entry with its kind and
// time, and an empty folder removed.
#include "platform/posix/posix_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace dw {
namespace {

namespace fs = std::filesystem;

// Each test builds its entries in a new temporary folder, calls posixfolders on it and checks the
// answer against what is really there. SetUp creates that folder before the test body and TearDown
// deletes it with whatever is left inside, so the tests share no files and need not tidy up.
class PosixFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dw-folders-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so dir_ can only be copied from
        // pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

TEST_F(PosixFolders, EveryEntryWithItsKindLinksNotFollowed) {
    std::ofstream(path("b.dwl")) << "x";
    std::ofstream(path(".b.dwl.abcdef")) << "x";
    ASSERT_EQ(::mkfifo(path("f.dwl").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(path("d.dwl").c_str(), 0755), 0);
    // The link points at a regular file, so a listing that followed it would report Regular
    // instead of Link.
    ASSERT_EQ(::symlink("b.dwl", path("l.dwl").c_str()), 0);
    const std::vector<FolderEntry> entries = posixfolders::listEntries(dir_);
    // Compared index by index, so the order counts too: sorted by name, with '.' before the
    // letters, not in order of creation.
    const struct {
        const char* name;
        FolderEntry::Kind kind;
    } expected[] = {
        {".b.dwl.abcdef", FolderEntry::Kind::Regular}, {"b.dwl", FolderEntry::Kind::Regular},
        {"d.dwl", FolderEntry::Kind::Folder},          {"f.dwl", FolderEntry::Kind::Other},
        {"l.dwl", FolderEntry::Kind::Link},
    };
    // Stops the test on a mismatch, since the loop below indexes expected by the size of entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].name, expected[k].name);
        EXPECT_EQ(entries[k].kind, expected[k].kind) << expected[k].name;
        EXPECT_LE(std::abs(entries[k].modifiedSeconds - std::time(nullptr)), 5) << expected[k].name;
    }
    EXPECT_TRUE(posixfolders::listEntries(path("none")).empty());
}

TEST_F(PosixFolders, AnEmptyFolderIsRemovedAndOneThatIsNotStays) {
    ASSERT_EQ(::mkdir(path("box").c_str(), 0755), 0);
    std::ofstream(path("box/x.dwl")) << "x";
    // A refused removal must also leave the contents alone, hence the check on x.dwl next.
    EXPECT_FALSE(posixfolders::removeFolder(path("box")));
    EXPECT_TRUE(fs::exists(path("box/x.dwl")));
    fs::remove(path("box/x.dwl"));
    EXPECT_TRUE(posixfolders::removeFolder(path("box")));
    EXPECT_FALSE(fs::exists(path("box")));
    EXPECT_TRUE(posixfolders::removeFolder(path("box")));  // not there: gone all the same
}

}  // namespace
}  // namespace dw
