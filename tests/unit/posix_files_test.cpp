// The door's files on the real file system, each test in a folder of its own.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace dw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Gives each test an empty folder under the system's temporary path and removes it afterwards, so
// that the tests can count entries and change permissions without disturbing each other.
class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X in place, so it needs a writable string and
        // not a literal.
        std::string pattern = (fs::temp_directory_path() / "dw-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        // A test may have taken the write permission from the folder, and without it the entries
        // inside could not be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string at(const std::string& name) const { return dir_ + "/" + name; }

    // Binary mode keeps \r\n and zero bytes as given. The temporary stream closes at the end of
    // the statement, so the bytes are in the file when this returns.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

    // Lets a test see that a write left no temporary file beside the target.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string dir_;
};

// Runs check in a child process and gives its exit code.
template <typename Check>
int inChild(Check check) {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child cannot
    // print or finish the test run a second time.
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which cannot pass for the 0 or 1 of the lock check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when another process could take the lock on path at once, 1 when not.
int tryLockElsewhere(const std::string& path) {
    return inChild([&path] {
        // The child opens the file anew because flock belongs to the open file: a descriptor
        // inherited from the parent would share its lock and not be stopped by it. A file that is
        // missing counts as 1 too.
        const int fd = ::open(path.c_str(), O_RDWR);
        return (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ? 0 : 1;
    });
}

TEST_F(PosixFilesTest, CountMatchesLikeDosFindFirst) {
    for (const char* name : {"DOOR.SYS", "DORINFO1.DEF", "DORINFO2.DEF", "a[1].txt", ".x.DEF"}) {
        put(name, "x");
    }
    fs::create_directory(at("CHAIN.TXT"));
    fs::create_directory(at("FOLDER.DEF"));
    struct Case {
        const char* pattern;
        int count;
    };
    // Folders are not counted, so *.DEF finds the two DORINFO files but not FOLDER.DEF. A wildcard
    // does not match a leading dot, which leaves four files for "*". Brackets are plain
    // characters, case matters, and the pattern must cover the whole name.
    for (const Case& c : {Case{"DOOR.SYS", 1}, Case{"door.sys", 0}, Case{"MISSING.SYS", 0},
                          Case{"CHAIN.TXT", 0}, Case{"DOOR.SYS/", 0}, Case{"DORINFO?.DEF", 2},
                          Case{"*.DEF", 2}, Case{"*", 4}, Case{"CHAIN.*", 0}, Case{"D*.S?S", 1},
                          Case{"a[1].*", 1}, Case{"a?1?.txt", 1}, Case{".*.DEF", 1},
                          Case{"DORINFO?.DE", 0}, Case{"nowhere/*", 0}}) {
        EXPECT_EQ(posixfiles::countMatches(at(c.pattern)), c.count) << c.pattern;
    }
    // Passed without at(), which would turn the empty pattern into the folder's own path.
    EXPECT_EQ(posixfiles::countMatches(""), 0);
}

TEST_F(PosixFilesTest, CountMatchesAPathWithoutFolderInTheWorkingFolder) {
    put("DOOR.SYS", "x");
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked and before the folder is removed.
    fs::current_path(dir_);
    const int plain = posixfiles::countMatches("DOOR.SYS");
    const int wild = posixfiles::countMatches("DOOR.*");
    fs::current_path(before);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(wild, 1);
}

TEST_F(PosixFilesTest, ReadFileGivesEveryByteOrNothing) {
    // The length is given because a plain literal would end at the zero byte.
    std::string bytes("A\0B\r\n\x1a\xff", 7);
    put("DATA.BIN", bytes);
    put("EMPTY", "");
    fs::create_directory(at("SUB"));
    EXPECT_EQ(posixfiles::readFile(at("DATA.BIN")), bytes);
    // An empty file is a successful read of no bytes, distinct from the nullopt of a failed one.
    EXPECT_EQ(posixfiles::readFile(at("EMPTY")), std::string());
    EXPECT_EQ(posixfiles::readFile(at("MISSING")), std::nullopt);
    EXPECT_EQ(posixfiles::readFile(at("SUB")), std::nullopt);
}

TEST_F(PosixFilesTest, WriteFileAtomicReplacesTheWholeFileAndKeepsItsMode) {
    // The old file is far longer than the ten new bytes, so a tail left behind would show.
    put("DUCTW.DAT", std::string(5000, 'o'));
    fs::permissions(at("DUCTW.DAT"), fs::perms::owner_read | fs::perms::owner_write);
    const std::string bytes("new\0rows\r\n", 10);
    ASSERT_TRUE(posixfiles::writeFileAtomic(at("DUCTW.DAT"), bytes));
    EXPECT_EQ(posixfiles::readFile(at("DUCTW.DAT")), bytes);
    EXPECT_EQ(entries(), std::set<std::string>{"DUCTW.DAT"});
    struct stat info {};
    ASSERT_EQ(::stat(at("DUCTW.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PosixFilesTest, WriteFileAtomicCreatesANewFileUnderTheUmask) {
    const mode_t saved = umask(027);
    const bool written = posixfiles::writeFileAtomic(at("BULLETIN.TXT"), "line\r\n");
    // Restored before the first ASSERT, which could leave the test early with the changed umask.
    // With 027 taken off, the usual 0666 becomes 0640.
    umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(posixfiles::readFile(at("BULLETIN.TXT")), "line\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(at("BULLETIN.TXT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::set<std::string>{"BULLETIN.TXT"});
}

TEST_F(PosixFilesTest, WriteFileAtomicFailsCleanlyWhereItCannotReplace) {
    fs::create_directory(at("TAKEN"));
    put("TAKEN/inside", "kept");
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("missing/DUCTW.DAT"), "new"));
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("TAKEN"), "new"));  // a folder is in the way
    EXPECT_EQ(posixfiles::readFile(at("TAKEN/inside")), "kept");
    EXPECT_EQ(entries(), std::set<std::string>{"TAKEN"});
}

TEST_F(PosixFilesTest, WriteFileAtomicLeavesTheOldFileInAReadOnlyFolder) {
    // Root may write into the folder whatever its mode, so the write would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    put("DUCTW.DAT", "old");
    // The old file itself stays writable. Only creating or renaming entries is barred, so a
    // fallback that overwrote the file in place would be caught here.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("DUCTW.DAT"), "new"));
    EXPECT_EQ(posixfiles::readFile(at("DUCTW.DAT")), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"DUCTW.DAT"});
}

TEST_F(PosixFilesTest, LockFileExcludesOtherProcessesUntilReleased) {
    auto lock = posixfiles::lockFile(at("DUCTW.LCK"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(tryLockElsewhere(at("DUCTW.LCK")), 1);
    lock.reset();
    EXPECT_EQ(tryLockElsewhere(at("DUCTW.LCK")), 0);
    EXPECT_EQ(posixfiles::lockFile(at("missing/DUCTW.LCK")), nullptr);
}

TEST_F(PosixFilesTest, LockFileWaitsForTheHolder) {
    const std::string path = at("DUCTW.LCK");
    // The pipe tells the parent when the child has the lock. Without it the parent might lock
    // first and never wait.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
        const char byte = locked ? 'L' : 'F';
        if (::write(ready[1], &byte, 1) != 1) _exit(1);
        usleep(300000);
        // Ending the process closes its descriptor, and that releases the lock.
        _exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early gives end of file here
    // and not an endless wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 'L');
    const auto start = Clock::now();
    auto lock = posixfiles::lockFile(path);
    const auto waited = Clock::now() - start;
    waitpid(holder, nullptr, 0);
    EXPECT_NE(lock, nullptr);
    // The child holds the lock for 300 ms after its signal. The lower bound allows for the time
    // that passes before the parent starts its clock.
    EXPECT_GE(waited, 200ms);
}

}  // namespace
}  // namespace dw
