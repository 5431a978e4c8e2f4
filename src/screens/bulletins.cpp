#include "screens/bulletins.h"

#include "screens/message_rows.h"
#include "screens/score_board.h"
#include "term/local_report.h"

namespace dw {

namespace {

// One bulletin: the message, the pause, then the file; false on a failed write.
bool writeOne(Kit& kit, const GameConfig& config, const VisitRecords& records, ScoreBoardMode mode,
              std::string_view message, const std::string& path) {
    clearMessageRows(kit);
    printWithCodes(kit.out, message, kLastMessageRow, kMessageColumn);
    kit.input.pauseSeconds(2);
    if (buildScoreBoard(kit, config, mode, records)) return true;
    reportToSysop(kit, "Bulletin " + path + " cannot be written");
    return false;
}

}  // namespace

BulletinsWritten writeBulletins(Kit& kit, const GameConfig& config, const VisitRecords& records) {
    BulletinsWritten result;
    if (!bulletinOff(config.asciiBulletinPath)) {
        result.failed |= !writeOne(kit, config, records, ScoreBoardMode::AsciiBulletin, "@X0CWriting ASCII Bulletin",
                                   config.asciiBulletinPath);
    }
    if (bulletinOff(config.ansiBulletinPath)) {
        result.ansiSkipped = true;
        return result;
    }
    result.failed |= !writeOne(kit, config, records, ScoreBoardMode::AnsiBulletin, "@X0CWriting ANSI Bulletin ",
                               config.ansiBulletinPath);
    return result;
}

}  // namespace dw
