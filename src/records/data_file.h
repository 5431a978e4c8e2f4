#pragma once
// DUCTW.DAT on disk: 75 records of 57 bytes, read whole and replaced whole.
// Every read-modify-write holds a lock on DUCTW.LCK shared by all nodes
// (the data file itself is replaced by a rename, so it cannot carry the
// lock), and every write goes through a temporary file renamed over the
// old one, so a crash or a full disk leaves the old file whole.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/node_files.h"
#include "records/score_table.h"
#include "records/serial_date.h"

namespace dw {

inline constexpr const char* kDataFileName = "DUCTW.DAT";
inline constexpr const char* kDataLockName = "DUCTW.LCK";
inline constexpr std::size_t kDataFileSize = kRecordSize * kTableRows;

// What kept a step from reading or writing the file as it should.
enum class DataFileProblem {
    None,
    Unreadable,   // the file is there but cannot be read, or has gone; nothing was written
    WrongSize,    // the file is not 75 records of 57 bytes; it is left as it is
    NotLocked,    // the lock shared by the nodes cannot be taken; nothing was written
    WriteFailed,  // the new contents could not be written; the old file stands
};

// The line that tells the sysop, on the local screen only.
std::string problemLine(DataFileProblem problem);

std::string encodeScoreTable(const ScoreTable& table);
// nullopt unless bytes are exactly 75 records.
std::optional<ScoreTable> decodeScoreTable(std::string_view bytes);

class DataFile {
public:
    explicit DataFile(NodeFiles& files) : files_(files) {}

    bool exists();
    // Held for the whole of a read-modify-write; null when it cannot be taken.
    std::unique_ptr<FileLock> lock();

    // Reads records 1..75 into rows 1..75; the table is unchanged on a problem.
    DataFileProblem loadScoreTable(ScoreTable& table);
    // Writes rows 1..75 as they stand.
    DataFileProblem writeScoreTable(const ScoreTable& table);
    // Sorts the player rows, then writes the table.
    DataFileProblem saveScoreTable(ScoreTable& table);

    // A new file of 75 blank records stamped with this week; the table
    // holds them whether or not the write succeeds.
    DataFileProblem createDataFile(const VisitCalendar& calendar, ScoreTable& table);
    // The week roll-over of the loaded table: the old leader becomes the
    // champion, the high score stays, the player rows are blanked.
    DataFileProblem startNewWeek(const VisitCalendar& calendar, ScoreTable& table);

private:
    NodeFiles& files_;
};

}  // namespace dw
