// The door's files on the real file system, each test in a folder of its own.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace dw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kMost = 1 << 20;

class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dw-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string at(const std::string& name) const { return dir_ + "/" + name; }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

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
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when another process could take the lock on path at once, 1 when not.
int tryLockElsewhere(const std::string& path) {
    return inChild([&path] {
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
    for (const Case& c : {Case{"DOOR.SYS", 1}, Case{"door.sys", 0}, Case{"MISSING.SYS", 0},
                          Case{"CHAIN.TXT", 0}, Case{"DOOR.SYS/", 0}, Case{"DORINFO?.DEF", 2},
                          Case{"*.DEF", 2}, Case{"*", 4}, Case{"CHAIN.*", 0}, Case{"D*.S?S", 1},
                          Case{"a[1].*", 1}, Case{"a?1?.txt", 1}, Case{".*.DEF", 1},
                          Case{"DORINFO?.DE", 0}, Case{"nowhere/*", 0}}) {
        EXPECT_EQ(posixfiles::countMatches(at(c.pattern)), c.count) << c.pattern;
    }
    EXPECT_EQ(posixfiles::countMatches(""), 0);
}

TEST_F(PosixFilesTest, CountMatchesAPathWithoutFolderInTheWorkingFolder) {
    put("DOOR.SYS", "x");
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const int plain = posixfiles::countMatches("DOOR.SYS");
    const int wild = posixfiles::countMatches("DOOR.*");
    fs::current_path(before);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(wild, 1);
}

TEST_F(PosixFilesTest, ReadFileGivesEveryByteOrNothing) {
    std::string bytes("A\0B\r\n\x1a\xff", 7);
    put("DATA.BIN", bytes);
    put("EMPTY", "");
    fs::create_directory(at("SUB"));
    EXPECT_EQ(posixfiles::readFile(at("DATA.BIN"), kMost), bytes);
    EXPECT_EQ(posixfiles::readFile(at("EMPTY"), kMost), std::string());
    EXPECT_EQ(posixfiles::readFile(at("MISSING"), kMost), std::nullopt);
    EXPECT_EQ(posixfiles::readFile(at("SUB"), kMost), std::nullopt);
}

TEST_F(PosixFilesTest, WriteFileAtomicReplacesTheWholeFileAndKeepsItsMode) {
    put("DUCTW.DAT", std::string(5000, 'o'));
    fs::permissions(at("DUCTW.DAT"), fs::perms::owner_read | fs::perms::owner_write);
    const std::string bytes("new\0rows\r\n", 10);
    ASSERT_TRUE(posixfiles::writeFileAtomic(at("DUCTW.DAT"), bytes));
    EXPECT_EQ(posixfiles::readFile(at("DUCTW.DAT"), kMost), bytes);
    EXPECT_EQ(entries(), std::set<std::string>{"DUCTW.DAT"});
    struct stat info {};
    ASSERT_EQ(::stat(at("DUCTW.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PosixFilesTest, WriteFileAtomicCreatesANewFileUnderTheUmask) {
    const mode_t saved = umask(027);
    const bool written = posixfiles::writeFileAtomic(at("BULLETIN.TXT"), "line\r\n");
    umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(posixfiles::readFile(at("BULLETIN.TXT"), kMost), "line\r\n");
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
    EXPECT_EQ(posixfiles::readFile(at("TAKEN/inside"), kMost), "kept");
    EXPECT_EQ(entries(), std::set<std::string>{"TAKEN"});
}

// Root passes by a folder's mode, so as root the write is tried by a child
// that has become nobody; the folder's mode then holds for it as the
// others' bits.
constexpr uid_t kNobody = 65534;

TEST_F(PosixFilesTest, WriteFileAtomicLeavesTheOldFileInAReadOnlyFolder) {
    put("DUCTW.DAT", "old");
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                          fs::perms::others_exec;
    fs::permissions(dir_, readOnly);
    fs::permissions(at("DUCTW.DAT"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::string path = at("DUCTW.DAT");
    const auto tryToReplace = [&path] {
        if (posixfiles::writeFileAtomic(path, "new")) return 1;
        return posixfiles::readFile(path, kMost) == std::optional<std::string>("old") ? 0 : 2;
    };
    int outcome = -1;
    if (geteuid() != 0) {
        outcome = tryToReplace();
    } else {
        const pid_t child = fork();
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
            _exit(tryToReplace());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        outcome = WEXITSTATUS(status);
    }
    EXPECT_EQ(outcome, 0) << "1: the file was replaced; 2: the old file was not read back; 3: setuid failed";
    EXPECT_EQ(posixfiles::readFile(at("DUCTW.DAT"), kMost), "old");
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

// Another process that holds the lock on path for holdMicros; returns once
// it holds it.
pid_t holdLockElsewhere(const std::string& path, useconds_t holdMicros) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
        const char byte = locked ? 'L' : 'F';
        if (::write(ready[1], &byte, 1) != 1) _exit(1);
        usleep(holdMicros);
        _exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool held = ::read(ready[0], &byte, 1) == 1 && byte == 'L';
    ::close(ready[0]);
    return held ? holder : -1;
}

// The holder lets go when the third pause begins, so the lock is taken
// after the holder's end, and only then, however slow the machine.
TEST_F(PosixFilesTest, LockFileWaitsForTheHolder) {
    const std::string path = at("DUCTW.LCK");
    const pid_t holder = holdLockElsewhere(path, 60'000'000);
    ASSERT_GT(holder, 0);
    int pauses = 0;
    bool released = false;
    const auto releaseAtTheThird = [&](int millis) {
        if (++pauses == 3) {
            kill(holder, SIGKILL);
            released = waitpid(holder, nullptr, 0) == holder;
        }
        return posixfiles::plainPause(millis);
    };
    auto lock = posixfiles::lockFile(path, releaseAtTheThird, 60'000);
    if (!released) {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
    EXPECT_NE(lock, nullptr);
    EXPECT_TRUE(released);
    EXPECT_EQ(pauses, 3);
}

// A lock that is never released (a hung node) costs a bounded wait with
// growing pauses, and a stop request ends the wait at its first pause.
TEST_F(PosixFilesTest, LockFileGivesUpOnAStuckHolderOrAStop) {
    const std::string path = at("DUCTW.LCK");
    const pid_t holder = holdLockElsewhere(path, 5'000'000);
    ASSERT_GT(holder, 0);
    std::vector<int> pauses;
    const auto counted = [&pauses](int millis) {
        pauses.push_back(millis);
        return posixfiles::plainPause(millis);
    };
    const auto start = Clock::now();
    EXPECT_EQ(posixfiles::lockFile(path, counted, 400), nullptr);
    EXPECT_GE(Clock::now() - start, 400ms);
    ASSERT_GE(pauses.size(), 5u);
    EXPECT_EQ(std::vector<int>(pauses.begin(), pauses.begin() + 5), (std::vector<int>{2, 4, 8, 16, 32}));
    EXPECT_LE(*std::max_element(pauses.begin(), pauses.end()), 100);
    // Asleep for the budget and at most one pause more: a slow machine only
    // gets fewer pauses in.
    int slept = 0;
    for (const int millis : pauses) slept += millis;
    EXPECT_LE(slept, 400 + 100);

    int stopPauses = 0;
    const auto stopped = [&stopPauses](int) {
        ++stopPauses;
        return false;
    };
    EXPECT_EQ(posixfiles::lockFile(path, stopped), nullptr);
    EXPECT_EQ(stopPauses, 1);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

// A player's lock tried once: held by another process it is refused at
// once, and the kernel gives it back when that process is killed.
TEST_F(PosixFilesTest, TryLockFileNeverWaitsAndOutlivesNoKilledHolder) {
    const std::string path = at("414441.LCK");
    const pid_t holder = holdLockElsewhere(path, 60'000'000);
    ASSERT_GT(holder, 0);
    const auto start = Clock::now();
    TriedLock tried = posixfiles::tryLockFile(path);
    EXPECT_LT(Clock::now() - start, 50ms);
    EXPECT_EQ(tried.outcome, TriedLock::Outcome::Held);
    EXPECT_EQ(tried.lock, nullptr);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    tried = posixfiles::tryLockFile(path);
    EXPECT_EQ(tried.outcome, TriedLock::Outcome::Taken);
    EXPECT_NE(tried.lock, nullptr);
    EXPECT_EQ(tryLockElsewhere(path), 1);
    EXPECT_EQ(posixfiles::tryLockFile(path).outcome, TriedLock::Outcome::Held);  // one holder, even in one process
    tried.lock.reset();
    EXPECT_EQ(tryLockElsewhere(path), 0);
    fs::create_symlink(at("elsewhere"), at("LINK.LCK"));
    for (const char* name : {"missing/X.LCK", "LINK.LCK"}) {
        EXPECT_EQ(posixfiles::tryLockFile(at(name)).outcome, TriedLock::Outcome::Unavailable) << name;
    }
    EXPECT_FALSE(fs::exists(at("elsewhere")));
}

// A lock file that is a link, a FIFO or a folder is refused at once: the
// link's target is not created, nothing blocks on the FIFO.
TEST_F(PosixFilesTest, LockFileTakesOnlyARegularFileOfItsOwn) {
    fs::create_directory(at("elsewhere"));
    fs::create_directory_symlink(at("elsewhere"), at("FOLDER.LCK"));
    fs::create_symlink(at("elsewhere/TARGET"), at("LINK.LCK"));
    ASSERT_EQ(mkfifo(at("FIFO.LCK").c_str(), 0644), 0);
    fs::create_directory(at("DIR.LCK"));
    for (const char* name : {"LINK.LCK", "FOLDER.LCK", "FIFO.LCK", "DIR.LCK"}) {
        const auto start = Clock::now();
        EXPECT_EQ(posixfiles::lockFile(at(name)), nullptr) << name;
        EXPECT_LT(Clock::now() - start, 50ms) << name;
    }
    EXPECT_FALSE(fs::exists(at("elsewhere/TARGET")));
    EXPECT_TRUE(fs::is_symlink(at("LINK.LCK")));
}

// Reads never block on a FIFO or a device and stop at their bound, so a
// file linked to /dev/zero or a huge sparse file cost nothing.
TEST_F(PosixFilesTest, ReadFileRefusesSpecialFilesAndStopsAtItsBound) {
    ASSERT_EQ(mkfifo(at("FIFO").c_str(), 0644), 0);  // no writer: a blocking open would never return
    fs::create_symlink("/dev/zero", at("ZERO"));
    fs::create_symlink(at("FIFO"), at("TO.FIFO"));
    for (const char* name : {"FIFO", "ZERO", "TO.FIFO"}) {
        const auto start = Clock::now();
        EXPECT_EQ(posixfiles::readFile(at(name), kMost), std::nullopt) << name;
        EXPECT_LT(Clock::now() - start, 50ms) << name;
    }
    put("HUGE", "");
    fs::resize_file(at("HUGE"), std::uintmax_t{1} << 32);  // 4 GB, sparse
    EXPECT_EQ(posixfiles::readFile(at("HUGE"), 4276), std::string(4276, '\0'));
    put("SHORT", "abc");
    EXPECT_EQ(posixfiles::readFile(at("SHORT"), 2), "ab");
    EXPECT_EQ(posixfiles::readFile(at("SHORT"), 0), "");
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A DUCTW.DAT or bulletin that is a link to shared storage stays a link:
// the write lands on the target, which keeps its mode.
TEST_F(PosixFilesTest, WriteFileAtomicWritesThroughLinks) {
    fs::create_directory(at("shared"));
    put("shared/REAL.DAT", "old");
    fs::permissions(at("shared/REAL.DAT"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(at("shared/REAL.DAT"), at("DUCTW.DAT"));  // absolute
    fs::create_symlink("shared/REAL.DAT", at("RELATIVE.DAT"));
    fs::create_symlink("RELATIVE.DAT", at("CHAIN.DAT"));
    for (const char* name : {"DUCTW.DAT", "RELATIVE.DAT", "CHAIN.DAT"}) {
        const std::string bytes = std::string("new through ") + name;
        ASSERT_TRUE(posixfiles::writeFileAtomic(at(name), bytes)) << name;
        EXPECT_TRUE(fs::is_symlink(at(name))) << name;
        EXPECT_EQ(posixfiles::readFile(at("shared/REAL.DAT"), kMost), bytes) << name;
        EXPECT_EQ(modeOf(at("shared/REAL.DAT")), 0640u) << name;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"CHAIN.DAT", "DUCTW.DAT", "RELATIVE.DAT", "shared"}));
    std::set<std::string> shared;
    for (const auto& entry : fs::directory_iterator(at("shared"))) shared.insert(entry.path().filename().string());
    EXPECT_EQ(shared, std::set<std::string>{"REAL.DAT"});
}

// A link whose target is missing creates it like a new file; one to a
// folder (a sticky 1777 one gave its mode before) or a loop is refused.
TEST_F(PosixFilesTest, WriteFileAtomicGivesNewFilesTheirOwnMode) {
    fs::create_directory(at("open"));
    fs::permissions(at("open"), static_cast<fs::perms>(01777));
    fs::create_symlink(at("open"), at("FOLDER.DAT"));
    fs::create_symlink(at("open/NEW.DAT"), at("DANGLING.DAT"));
    fs::create_symlink(at("LOOP.B"), at("LOOP.A"));
    fs::create_symlink(at("LOOP.A"), at("LOOP.B"));
    ASSERT_EQ(mkfifo(at("FIFO.DAT").c_str(), 0600), 0);
    const mode_t saved = umask(022);
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("FOLDER.DAT"), "x"));
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("LOOP.A"), "x"));
    EXPECT_FALSE(posixfiles::writeFileAtomic(at("FIFO.DAT"), "x"));
    const bool dangling = posixfiles::writeFileAtomic(at("DANGLING.DAT"), "made");
    umask(saved);
    EXPECT_TRUE(fs::is_symlink(at("FOLDER.DAT")));
    EXPECT_TRUE(fs::is_fifo(at("FIFO.DAT")));
    ASSERT_TRUE(dangling);
    EXPECT_TRUE(fs::is_symlink(at("DANGLING.DAT")));
    EXPECT_EQ(posixfiles::readFile(at("open/NEW.DAT"), kMost), "made");
    EXPECT_EQ(modeOf(at("open/NEW.DAT")), 0644u);
    EXPECT_EQ(modeOf(at("open")), 01777u);
}

void age(const std::string& path, std::chrono::seconds by) {
    const timespec now{std::time(nullptr) - static_cast<std::time_t>(by.count()), 0};
    const timespec times[2] = {now, now};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Killed saves leave temporaries; those over an hour old go, younger ones
// (a live save of another node) and other files stay.
TEST_F(PosixFilesTest, StaleTemporariesOfKilledSavesAreRemoved) {
    struct Entry {
        const char* name;
        std::chrono::seconds age;
        bool stays;
    } made[] = {
        {".DUCTW.DAT.a1B2c3", 3601s, false},
        {".DUCTW.DAT.zzzzzz", 30 * 86400s, false},
        {".DUCTW.DAT.young1", 600s, true},
        {".DUCTW.DAT.toolong1", 7200s, true},
        {".DUCTW.ASC.a1B2c3", 7200s, true},
        {"DUCTW.DAT.a1B2c3", 7200s, true},
        {"DUCTW.DAT", 7200s, true},
    };
    for (const Entry& e : made) {
        put(e.name, "x");
        age(at(e.name), e.age);
    }
    fs::create_directory(at(".DUCTW.DAT.folder"));
    age(at(".DUCTW.DAT.folder"), 7200s);
    posixfiles::removeStaleTemporaries(at("DUCTW.DAT"));
    std::set<std::string> expected{".DUCTW.DAT.folder"};
    for (const Entry& e : made) {
        if (e.stays) expected.insert(e.name);
    }
    EXPECT_EQ(entries(), expected);
}

}  // namespace
}  // namespace dw
