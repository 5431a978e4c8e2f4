// DUCTW.DAT as any bytes: the decoder, the start-up steps that create,
// load and roll the file over, the save of a day, and the score board
// drawn from whatever was loaded (NaN dates, extreme scores, odd names),
// its bulletin file always the board's lines.
// The file is always left whole: unchanged, or 75 records.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "line_ends.h"
#include "records/data_file.h"
#include "records/day_save.h"
#include "records/records_start_up.h"
#include "screens/score_board.h"
#include "support/simulated_platform.h"

namespace {

// Never shorter than it was, never torn: either as before or a whole file.
bool fileWhole(const dw::test::SimulatedPlatform& machine, const std::string& before) {
    const auto found = machine.files.find(dw::kDataFileName);
    if (found == machine.files.end()) return false;
    return found->second == before || dw::decodeScoreTable(found->second).has_value();
}

void drawBoards(const dw::VisitRecords& records) {
    using dw::ScoreBoardMode;
    for (const ScoreBoardMode mode :
         {ScoreBoardMode::AsciiBulletin, ScoreBoardMode::AnsiBulletin, ScoreBoardMode::Screen}) {
        const auto lines = dw::scoreBoardLines(mode, records.values.championName, records.values.championScore,
                                               records.table, records.calendar.thisWeekStart);
        dw::fuzz::require(lines.size() == static_cast<std::size_t>(dw::kScoreBoardLines));
        dw::fuzz::require(dw::fuzz::crLfLines(dw::scoreBoardFile(lines)) == dw::kScoreBoardLines);
    }
}

}  // namespace

// Byte 1: the day of the visit (up to two weeks either side); byte 2: the
// caller (a name in the file or not) and how the day ended; byte 3: the
// day's points; the rest: the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const int dayShift = input.byte() % 29 - 14;
    const std::uint8_t caller = input.byte();
    const std::int32_t points = static_cast<std::int32_t>(input.byte()) * 1000 - 100'000;
    const std::string file = input.rest();

    const std::optional<ScoreTable> decoded = decodeScoreTable(file);
    fuzz::require(decoded.has_value() == (file.size() == kDataFileSize));
    if (decoded) fuzz::require(encodeScoreTable(*decoded) == file);

    test::SimulatedPlatform machine(DateTime{2026, 12, 17 + dayShift, 10, 0, 0, 0});
    machine.files[kDataFileName] = file;
    // A name from the file itself when the bytes reach that far.
    const std::size_t row = caller % kTableRows;
    const std::string name =
        (caller & 0x80) && file.size() >= (row + 1) * kRecordSize ? file.substr(row * kRecordSize, kNameWidth)
                                                                     : "JOHN SMITH";
    VisitRecords records;
    const DataFileProblem problem = loadPlayerRecords(machine, visitCalendar(machine.now()), name, records);
    fuzz::require(fileWhole(machine, file));
    fuzz::require((problem == DataFileProblem::WrongSize) == !decoded);
    drawBoards(records);

    const std::string loaded = machine.files[kDataFileName];
    records.values.dayTotal = points;
    const DayEnd dayEnd{static_cast<PlayEndState>(caller % 3), (caller >> 2) % 9};
    saveDayResult(machine, records, dayEnd);
    fuzz::require(fileWhole(machine, loaded));
    drawBoards(records);
    return 0;
}
