// The save of DUCTW.DAT when things go wrong: a read-only folder, a full
// disk, a node killed at any moment of its save, a failure at each file
// step of a whole call, and two nodes rolling the week over at the same
// moment. Afterwards the file is always whole and valid and holds every
// save that completed.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/door.h"
#include "platform/posix/posix_files.h"
#include "records/data_file.h"
#include "records/day_save.h"
#include "records/records_start_up.h"
#include "support/door_files.h"
#include "support/records_rows.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// The simulated clock and keyboard with the real files of one folder: a
// name without a folder is looked up there, as the door looks it up in
// its working folder.
class FolderMachine : public SimulatedPlatform {
public:
    FolderMachine(std::string folder, DateTime when) : SimulatedPlatform(when), folder_(std::move(folder)) {}

    int countMatches(const std::string& path) override { return posixfiles::countMatches(at(path)); }
    std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override {
        return posixfiles::readFile(at(path), mostBytes);
    }
    bool writeFileAtomic(const std::string& path, std::string_view bytes) override {
        return posixfiles::writeFileAtomic(at(path), bytes);
    }
    void removeStaleTemporaries(const std::string& path) override { posixfiles::removeStaleTemporaries(at(path)); }
    std::unique_ptr<FileLock> lockFile(const std::string& path) override {
        return posixfiles::lockFile(at(path));
    }

private:
    std::string at(const std::string& path) const { return folder_ + "/" + path; }
    std::string folder_;
};

const DateTime kThursday{2026, 12, 17, 10, 0, 0, 0};
const DateTime kNextMonday{2026, 12, 21, 9, 30, 0, 0};

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dw-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Others may look in: a child that gives up root must still get in.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void put(const ScoreTable& table) const {
        ASSERT_TRUE(posixfiles::writeFileAtomic(path(kDataFileName), encodeScoreTable(table)));
    }
    std::string data() const { return posixfiles::readFile(path(kDataFileName), kDataFileSize + 1).value_or(""); }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    std::string dir_;
};

// The visit of one node: start-up steps, then the save of the day.
DataFileProblem saveVisit(const std::string& folder, const DateTime& when, const std::string& name,
                          std::int32_t points) {
    FolderMachine machine(folder, when);
    VisitRecords records;
    const DataFileProblem opened = loadPlayerRecords(machine, visitCalendar(when), name, records);
    records.values.dayTotal = points;
    const DataFileProblem saved = saveDayResult(machine, records, DayEnd{PlayEndState::LimitReached, 0});
    return opened != DataFileProblem::None ? opened : saved;
}

// Runs step in a child process and gives its exit code, or -1.
template <typename Step>
int inChild(Step step) {
    const pid_t child = fork();
    if (child == 0) _exit(step());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives up root, so that permissions count; false when that fails.
bool asOrdinaryUser() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

struct ReadOnlyCase {
    const char* name;
    bool lockFileThere;
    DateTime when;
    DataFileProblem problem;
};

// A folder the door may not write: with the lock file there it is locked
// read-only and the write fails; without it nothing can be locked. Either
// way the file stands as it was and no temporary is left behind.
TEST_F(SaveFaults, ReadOnlyFolderLeavesTheFileAsItWas) {
    put(tableWith({playerRow("Ann", 500, "02000000")}));
    const std::string before = data();
    for (const ReadOnlyCase& c : {ReadOnlyCase{"save", true, kThursday, DataFileProblem::WriteFailed},
                                  ReadOnlyCase{"roll-over", true, kNextMonday, DataFileProblem::WriteFailed},
                                  ReadOnlyCase{"no lock file", false, kThursday, DataFileProblem::NotLocked}}) {
        SCOPED_TRACE(c.name);
        fs::remove(path(kDataLockName));
        if (c.lockFileThere) {
            ASSERT_NE(posixfiles::lockFile(path(kDataLockName)), nullptr);
        }
        const std::set<std::string> listed = entries();
        const int problem = inChild([&] {
            if (chmod(dir_.c_str(), 0555) != 0 || !asOrdinaryUser()) return 99;
            return static_cast<int>(saveVisit(dir_, c.when, "Bob", 700));
        });
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
        EXPECT_EQ(problem, static_cast<int>(c.problem));
        EXPECT_EQ(data(), before);
        EXPECT_EQ(entries(), listed);
    }
}

// A disk that takes only so many bytes (the file-size limit of a child):
// the new file cannot be written whole, so the old one stays.
TEST_F(SaveFaults, FullDiskLeavesTheFileAsItWas) {
    put(tableWith({playerRow("Ann", 500, "02000000")}));
    const std::string before = data();
    for (const rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{kDataFileSize - 1}}) {
        SCOPED_TRACE(room);
        const int problem = inChild([&] {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{room, room};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
            return static_cast<int>(saveVisit(dir_, kThursday, "Bob", 700));
        });
        EXPECT_EQ(problem, static_cast<int>(DataFileProblem::WriteFailed));
        EXPECT_EQ(data(), before);
        EXPECT_EQ(entries(), (std::set<std::string>{kDataFileName, kDataLockName}));
    }
}

constexpr int kSavesInARow = 70;

std::string playerName(int number) { return "Player " + std::to_string(number); }

// Each save adds one player; after a save has completed its number goes
// down the pipe.
[[noreturn]] void saveOneAfterAnother(const std::string& folder, int reportFd) {
    for (int number = 1; number <= kSavesInARow; ++number) {
        if (saveVisit(folder, kThursday, playerName(number), number * 10) != DataFileProblem::None) _exit(1);
        const auto byte = static_cast<unsigned char>(number);
        if (::write(reportFd, &byte, 1) != 1) _exit(2);
    }
    // Done early (a slow first save made the delays long): wait for the kill.
    for (;;) pause();
}

// A node killed at any moment of its saves (SIGKILL after a delay that
// grows by a fraction of one save each time, so that every step of the
// save is hit): the file is always a whole table holding every player
// whose save completed, the lock is free again, and what a kill leaves
// at most is one hidden temporary. A save's time follows the machine's
// load, so a kill that came after the last save halves the step.
TEST_F(SaveFaults, KilledAtAnyMomentTheFileIsWholeWithEverySave) {
    // The quickest of a few saves, so that cold caches do not stretch it.
    auto oneSave = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(saveVisit(dir_, kThursday, "First", 1), DataFileProblem::None);
        oneSave = std::min(oneSave, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start));
    }
    const std::string folder = dir_;
    int killedMidSaves = 0;
    auto step = oneSave / 10;
    for (int trial = 0; trial < 400 && killedMidSaves < 150; ++trial) {
        SCOPED_TRACE(trial);
        put(tableWith({}));
        for (const std::string& name : entries()) {
            if (name.front() == '.') fs::remove(path(name));
        }
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            ::close(report[0]);
            saveOneAfterAnother(folder, report[1]);
        }
        ::close(report[1]);
        usleep(static_cast<useconds_t>(step.count() * killedMidSaves));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child never ends by itself but on a failed save.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended: " << status;
        int completed = 0;
        unsigned char byte = 0;
        while (::read(report[0], &byte, 1) == 1) completed = byte;
        ::close(report[0]);
        if (completed < kSavesInARow) {
            ++killedMidSaves;
        } else {
            step /= 2;
        }

        const auto table = decodeScoreTable(data());
        ASSERT_TRUE(table) << "torn file after " << completed << " saves";
        std::set<std::string> names;
        for (const PlayerRecord& row : table->rows) {
            if (!isFreeRow(row)) names.insert(row.name);
        }
        for (int number = 1; number <= completed; ++number) {
            EXPECT_EQ(names.count(nameField(playerName(number))), 1u) << playerName(number);
        }
        // The save under way may have landed just before the kill.
        EXPECT_LE(names.size(), static_cast<std::size_t>(completed) + 1);
        std::size_t temporaries = 0;
        for (const std::string& name : entries()) temporaries += name.front() == '.';
        EXPECT_LE(temporaries, 1u);
        const auto lockStart = std::chrono::steady_clock::now();
        EXPECT_NE(posixfiles::lockFile(path(kDataLockName)), nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - lockStart, std::chrono::seconds(1));
    }
    EXPECT_GT(killedMidSaves, 100);  // most kills land in the saves, not after the last
}

// The simulated machine whose n-th file step fails: a read finds nothing,
// a write fails, a lock cannot be taken.
class FailingMachine : public SimulatedPlatform {
public:
    explicit FailingMachine(int failAt) : failAt_(failAt) {}

    std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override {
        if (failsNow()) return std::nullopt;
        return SimulatedPlatform::readFile(path, mostBytes);
    }
    bool writeFileAtomic(const std::string& path, std::string_view bytes) override {
        if (failsNow()) return false;
        return SimulatedPlatform::writeFileAtomic(path, bytes);
    }
    std::unique_ptr<FileLock> lockFile(const std::string& path) override {
        if (failsNow()) return nullptr;
        return SimulatedPlatform::lockFile(path);
    }
    int steps() const { return steps_; }

private:
    bool failsNow() { return ++steps_ == failAt_; }
    int failAt_;
    int steps_ = 0;
};

// A whole call in which one file step fails, for each step in turn: the
// call still ends with exit 0, and DUCTW.DAT is either as before or a
// whole table that still holds Ann and, when the save got through, John.
TEST(SaveFaultSteps, EachFileStepFailingLeavesAWholeFile) {
    const std::string before = encodeScoreTable(tableWith({playerRow("Ann", 500, "02000000")}));
    auto call = [&](int failAt) {
        auto machine = std::make_unique<FailingMachine>(failAt);
        machine->files["DUCTW.CFG"] = sampleConfig();
        machine->files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
        machine->files[kDataFileName] = before;
        machine->localTextWhenIdle("3xynn");
        Door door(*machine, "/bbs/DOOR.SYS");
        EXPECT_EQ(door.run(), 0);
        return machine;
    };
    const int steps = call(0)->steps();
    ASSERT_GE(steps, 6);  // drop file, configuration, lock, load, lock, reload, save, bulletins
    int saved = 0;
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        const auto machine = call(failAt);
        const std::string& after = machine->files.at(kDataFileName);
        if (after == before) continue;
        const auto table = decodeScoreTable(after);
        ASSERT_TRUE(table);
        EXPECT_TRUE(findPlayerRow(*table, "Ann").found);
        EXPECT_TRUE(findPlayerRow(*table, "John Smith").found);
        ++saved;
    }
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, steps);
}

// Two nodes whose callers arrive in a new week at the same moment: one
// rolls the week over under the lock, the other finds it done; both days
// are saved. Run again and again to meet the race.
TEST_F(SaveFaults, TwoNodesRollTheWeekOverAtTheSameMoment) {
    ScoreTable lastWeek = tableWith({playerRow("Old Leader", 5000, "22222000", 2000),
                                     playerRow("Runner Up", 3000, "22200000", 1500)});
    lastWeek.row(kHighScoreRow) = playerRow("Top Ever", 90000, "22222220", 20000);
    const std::string folder = dir_;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        put(lastWeek);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> nodes;
        for (int node = 0; node < 2; ++node) {
            const pid_t child = fork();
            if (child == 0) {
                ::close(go[1]);
                char byte = 0;
                if (::read(go[0], &byte, 1) != 1) _exit(98);
                _exit(static_cast<int>(saveVisit(folder, kNextMonday, node == 0 ? "Ann" : "Bob", 100 * (node + 1))));
            }
            nodes.push_back(child);
        }
        ::close(go[0]);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        ::close(go[1]);
        for (const pid_t child : nodes) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        const auto table = decodeScoreTable(data());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->row(kChampionRow).name, nameField("Old Leader"));
        EXPECT_EQ(table->row(kChampionRow).weekScore, 5000);
        EXPECT_EQ(table->row(kHighScoreRow).name, nameField("Top Ever"));
        EXPECT_EQ(table->row(3).name, nameField("Bob"));
        EXPECT_EQ(table->row(3).weekScore, 200);
        EXPECT_EQ(table->row(4).name, nameField("Ann"));
        EXPECT_EQ(table->row(4).weekScore, 100);
        EXPECT_TRUE(isFreeRow(table->row(5)));
    }
}

}  // namespace
}  // namespace dw::test
