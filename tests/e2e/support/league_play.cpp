/*
 * Plays callers' visits on league members and reads back what the systems hold. A visit writes
 * DOOR.SYS, starts the door on one end of a socket pair, answers its questions in the order they
 * are shown and ends by checking the exit status. Results come from the caller's screen or from
 * the files in a system's folder, where LEAGUE.DAT is decoded afresh on each question. Work done
 * by other processes is awaited by polling a condition, not by one fixed sleep.
 */
#include "support/league_play.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "league/league_state.h"
#include "platform/cp437.h"
#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {

using namespace std::chrono_literals;

// True for a folder as well as a file, and false whenever stat fails, not only when nothing is
// there.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Only lines ended by CR LF count: "ab  \r\n\r\nx" gives "ab" and an empty line, and the
// unfinished "x" is left out.
std::vector<std::string> screenLines(const std::string& bulletin) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bulletin.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string line = cp437ToUtf8(std::string_view(bulletin).substr(at, end - at));
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

namespace {

// The door started on a member for a caller on a socket at descriptor 5.
std::unique_ptr<DoorSession> callOn(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    node.write("DOOR.SYS", test::doorSys(name, "45", "GR", "COM5:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"DOOR.SYS"});
    // The launch holds only the raw descriptor number, so doorEnd has to stay open until the
    // session below has been made.
    launch.inherited.push_back({5, doorEnd.get()});
    return std::make_unique<DoorSession>(launch, callerEnd.release());
}

}  // namespace

// The ASSERTs leave only this function. A test that must not go on after a failed visit has to
// check for the fatal failure itself.
void playOneLoad(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    const std::unique_ptr<DoorSession> session = callOn(member, name);
    DoorSession& door = *session;
    CallerVisit visit(door);
    visit.reachMenu();
    visit.startLoad();
    visit.layCrossAtOutlet();
    visit.finishLoad();
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();
    // The end of the visit, its pauses cut short by the sysop's keys.
    const std::size_t mark = door.callerMark();
    door.typeAsCaller("n");
    // The condition has a side effect: each check types another space at the console, so every
    // pause is cut however many there are. Only bytes after the mark are searched, so the question
    // counts only if it came after the caller's "n".
    const bool asked = door.waitUntil([&] {
        door.typeAtConsole(" ");
        return door.callerBytes().find("WANT TO SEE THE SCORES?", mark) != std::string::npos;
    });
    ASSERT_TRUE(asked) << door.dumpScreens();
    visit.leaveScores('n');
    door.typeAtConsole(" ");
    ASSERT_TRUE(exitedWithZero(door.waitForExit())) << doorErrors(node);
}


// Follows the returning caller from screen to screen, copying each board's rows before the key
// that leaves it is typed.
BoardsSeen boardsSeenBy(LeagueSystem& member, const std::string& name) {
    NodeFolder& node = member.node();
    const std::unique_ptr<DoorSession> session = callOn(member, name);
    DoorSession& door = *session;
    // Either question may come first, so both are awaited; a missed day is then declined to reach
    // the scores.
    door.waitUntil([&] {
        return door.caller().find("WANT TO SEE THE SCORES?").has_value() ||
               door.caller().find("Want to play a missed day ?").has_value();
    });
    if (door.caller().find("Want to play a missed day ?")) door.typeAsCaller("n");
    door.waitUntil([&] { return door.caller().find("WANT TO SEE THE SCORES?").has_value(); });
    door.typeAsCaller("y");
    door.waitUntil([&] { return door.caller().find("L for the League Board").has_value(); });
    BoardsSeen seen;
    for (int row = 1; row <= 19; ++row) seen.scores.push_back(door.caller().rowText(row));
    door.typeAsCaller("l");
    door.waitUntil([&] { return door.caller().rowText(2).find("Pipe League") != std::string::npos; });
    // The title alone may show while the rest is still being drawn, so the prompt is awaited too
    // before the rows are copied.
    door.waitUntil([&] { return door.caller().find("Press Any Key").has_value(); });
    for (int row = 1; row <= 22; ++row) seen.league.push_back(door.caller().rowText(row));
    door.typeAsCaller(" ");
    door.typeAtConsole(" ");
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(exitedWithZero(door.waitForExit())) << doorErrors(node);
    return seen;
}

std::vector<std::string> leagueBoardSeenBy(LeagueSystem& member, const std::string& name) {
    return boardsSeenBy(member, name).league;
}

// The order is whatever readdir gives. A folder that cannot be opened gives the same empty list as
// one without files.
std::vector<std::pair<std::string, off_t>> filesIn(const std::string& folder) {
    std::vector<std::pair<std::string, off_t>> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        const std::string path = folder + "/" + entry->d_name;
        // A file moved or removed since readdir named it fails stat and is skipped; the
        // regular-file test also drops "." and "..".
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.emplace_back(entry->d_name, info.st_size);
    }
    closedir(dir);
    return files;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// function returns.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [name, size] : filesIn(folder)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool writeLeftover(const std::string& path) {
    writeFile(path, "part");
    // Access and modification time both go back 7200 seconds, two hours. This follows the write,
    // which would set the modification time to now.
    const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), old, 0) == 0;
}

std::uint64_t sequenceHeld(const LeagueSystem& system, const std::string& from) {
    const LeagueState state = decodeLeagueState(readAll(system.path("LEAGUE.DAT")));
    const auto found = state.standings.find(from);
    return found == state.standings.end() ? 0 : found->second.sequence;
}

// At most 1000 sleeps of 10 ms, plus the time done() takes. The condition is asked once more after
// the loop and that answer is returned, so it must bear repeating and stay true once met.
bool eventually(const std::function<bool()>& done) {
    for (int k = 0; k < 1000 && !done(); ++k) std::this_thread::sleep_for(10ms);
    return done();
}

bool appears(const std::string& path) {
    return eventually([&] { return exists(path); });
}

// Throws std::out_of_range when the member has no standing of its own yet, unlike sequenceHeld,
// which gives 0.
std::int64_t week(const LeagueSystem& member) {
    return decodeLeagueState(readAll(member.path("LEAGUE.DAT"))).standings.at(member.address()).message.standing.week;
}

bool partlyReceived(const LeagueSystem& hub) {
    return eventually([&] {
        for (const auto& [name, size] : filesIn(hub.path("bink/temp"))) {
            // A file just created and still empty does not count as partly received.
            if (size > 0) return true;
        }
        return false;
    });
}

// Takes a wait status, not an exit code. No status (still running at the time limit) and death by
// a signal are both false for every code.
bool exitedWith(std::optional<int> status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}


// The lock belongs to this open of the file, so it also shuts out another open in the same
// process. O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor, which would
// hold the lock past release().
HeldLock::HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

// Closing the only descriptor drops the lock. Setting -1 lets the destructor call this again after
// an explicit release.
void HeldLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace dw::e2e
