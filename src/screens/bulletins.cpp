/*
 * Announces and writes the score board files one after the other from the same records. The two
 * are independent: a failure is noted in the result and reported to the sysop, and the next file
 * is still tried.
 */
#include "screens/bulletins.h"

#include "screens/message_rows.h"
#include "screens/score_board.h"

namespace dw {

namespace {

// One bulletin: the message, the pause, then the file; false on a failed write.
bool writeOne(Terminal& term, const GameConfig& config, const VisitRecords& records, ScoreBoardMode mode,
              std::string_view message, const std::string& path) {
    // The message comes first, so the caller can read it during the pause and while the file is
    // built. The path serves only the sysop's line; buildScoreBoard works from config and mode.
    clearMessageRows(term);
    printWithCodes(term, message, kLastMessageRow, kMessageColumn);
    term.pauseSeconds(2);
    if (buildScoreBoard(term, config, mode, records)) return true;
    term.reportToSysop("Bulletin " + path + " cannot be written");
    return false;
}

}  // namespace

BulletinsWritten writeBulletins(Terminal& term, const GameConfig& config, const VisitRecords& records) {
    BulletinsWritten result;
    if (!bulletinOff(config.asciiBulletinPath)) {
        result.failed |= !writeOne(term, config, records, ScoreBoardMode::AsciiBulletin, "@X0CWriting ASCII Bulletin",
                                   config.asciiBulletinPath);
    }
    if (bulletinOff(config.ansiBulletinPath)) {
        // Leaves before the rows are cleared again, so the caller of this function must place its
        // next prompt with the earlier message in mind.
        result.ansiSkipped = true;
        return result;
    }
    result.failed |= !writeOne(term, config, records, ScoreBoardMode::AnsiBulletin, "@X0CWriting ANSI Bulletin ",
                               config.ansiBulletinPath);
    return result;
}

}  // namespace dw
