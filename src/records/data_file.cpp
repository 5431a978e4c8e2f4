#include "records/data_file.h"

#include "platform/file_exists.h"

namespace dw {

std::string problemLine(DataFileProblem problem) {
    switch (problem) {
        case DataFileProblem::None: return {};
        case DataFileProblem::Unreadable: return "DUCTW.DAT cannot be read: scores not saved";
        case DataFileProblem::WrongSize: return "DUCTW.DAT is not 4275 bytes: left untouched, scores not saved";
        case DataFileProblem::NotLocked: return "DUCTW.LCK cannot be locked: scores not saved";
        case DataFileProblem::WriteFailed: return "DUCTW.DAT cannot be written: nothing was changed";
    }
    return {};
}

std::string encodeScoreTable(const ScoreTable& table) {
    std::string bytes;
    bytes.reserve(kDataFileSize);
    for (const PlayerRecord& record : table.rows) bytes += encodeRecord(record);
    return bytes;
}

std::optional<ScoreTable> decodeScoreTable(std::string_view bytes) {
    if (bytes.size() != kDataFileSize) return std::nullopt;
    ScoreTable table;
    for (std::size_t k = 0; k < table.rows.size(); ++k) table.rows[k] = decodeRecord(bytes.substr(k * kRecordSize));
    return table;
}

// A file that can be read is there, whatever the directory search said:
// creating would write blank records over the players.
bool DataFile::exists() { return fileExists(files_, kDataFileName) || files_.readFile(kDataFileName, 0).has_value(); }

std::unique_ptr<FileLock> DataFile::lock() {
    std::unique_ptr<FileLock> held = files_.lockFile(kDataLockName);
    // Saves killed part-way leave temporaries; only a lock holder may tell
    // that an old one is no other node's save in progress.
    if (held) files_.removeStaleTemporaries(kDataFileName);
    return held;
}

DataFileProblem DataFile::loadScoreTable(ScoreTable& table) {
    // One byte past the size tells a longer file from the right one.
    const std::optional<std::string> bytes = files_.readFile(kDataFileName, kDataFileSize + 1);
    if (!bytes) return DataFileProblem::Unreadable;
    std::optional<ScoreTable> loaded = decodeScoreTable(*bytes);
    if (!loaded) return DataFileProblem::WrongSize;
    table = std::move(*loaded);
    return DataFileProblem::None;
}

DataFileProblem DataFile::writeScoreTable(const ScoreTable& table) {
    return files_.writeFileAtomic(kDataFileName, encodeScoreTable(table)) ? DataFileProblem::None
                                                                          : DataFileProblem::WriteFailed;
}

DataFileProblem DataFile::saveScoreTable(ScoreTable& table) {
    sortPlayerRows(table);
    return writeScoreTable(table);
}

DataFileProblem DataFile::createDataFile(const VisitCalendar& calendar, ScoreTable& table) {
    table = blankTable(calendar.thisWeekStart, calendar.thisWeekStart);
    return writeScoreTable(table);
}

DataFileProblem DataFile::startNewWeek(const VisitCalendar& calendar, ScoreTable& table) {
    table = newWeekTable(table, calendar.thisWeekStart, calendar.visitNow);
    return writeScoreTable(table);
}

}  // namespace dw
