/*
 * Checks writeBulletins, which writes the score board to an ASCII and an ANSI file while the
 * caller sees a progress line for each. The tests build a BulletinCall, pass its kit and records
 * to writeBulletins, then read back the bytes sent to the caller, the simulated files, the clock,
 * the local screen and the returned flags. The expected file text comes from scoreBoardLines over
 * the same records, so these tests prove which board goes to which file and say little about its
 * layout.
 */
#include <gtest/gtest.h>

#include "screens/bulletins.h"
#include "screens/score_board.h"
#include "support/open_kit.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Rows 20 to 22 blanked in yellow, from light grey or from light red.
std::string clearedRows(const std::string& toYellow) {
    return "\x1b[20;2H" + toYellow + sp(24) + "\x1b[21;2H" + sp(24) + "\x1b[22;2H" + sp(24);
}

struct BulletinCall {
    BulletinCall() {
        openKit(kit, remoteCaller());
        const VisitCalendar week = thursdayVisit();
        records = VisitRecords{week, tableWith({playerRow("Ann Smith", 1000, "22200000")}), {}};
        records.values.championName = nameField("Champ");
        records.values.championScore = 77;
        // Light grey is the known starting colour. From it the first yellow costs a bold code and
        // a colour code; without this line the exact byte comparisons would depend on what openKit
        // left behind.
        kit.kitSetColour(7, 0);
        machine.clearCallerReceived();
    }

    std::string board(ScoreBoardMode mode) const {
        return scoreBoardFile(scoreBoardLines(mode, records.values.championName, records.values.championScore,
                                              records.table, records.calendar.thisWeekStart));
    }

    // The machine is declared ahead of the kit because the kit is constructed from it, and members
    // are built in declaration order.
    SimulatedPlatform machine;
    Kit kit{machine};
    VisitRecords records;
};

GameConfig bothBulletins() {
    GameConfig config;
    config.asciiBulletinPath = "DUCTW.ASC";
    config.ansiBulletinPath = "DUCTW.ANS";
    return config;
}

TEST(RecordsBulletins, NoneSwitchesAFileOff) {
    // The second clearing in a run starts from light red, where bold is already on, so it needs
    // just the yellow code. That is why clearedRows takes the change to yellow as an argument.
    const std::string ascii = clearedRows("\x1b[1m\x1b[33m") + "\x1b[22;2H\x1b[31mWriting ASCII Bulletin";
    struct Case {
        const char* asciiPath;
        const char* ansiPath;
        std::string sent;
        bool asciiWritten, ansiWritten, ansiSkipped;
        int waitMillis;
    } cases[] = {
        {"DUCTW.ASC", "bulletins/Ductw.Ans",
         ascii + clearedRows("\x1b[33m") + "\x1b[22;2H\x1b[31mWriting ANSI Bulletin ", true, true, false, 4000},
        {"NONE", "bulletins/Ductw.Ans",
         clearedRows("\x1b[1m\x1b[33m") + "\x1b[22;2H\x1b[31mWriting ANSI Bulletin ", false, true, false, 2000},
        {"DUCTW.ASC", "none", ascii, true, false, true, 2000},
        {"None", "NONE", "", false, false, true, 0},
    };
    for (const Case& c : cases) {
        BulletinCall call;
        GameConfig config;
        config.asciiBulletinPath = c.asciiPath;
        config.ansiBulletinPath = c.ansiPath;
        const BulletinsWritten written = writeBulletins(call.kit, config, call.records);
        EXPECT_EQ(call.machine.callerReceived(), c.sent) << c.asciiPath << " " << c.ansiPath;
        EXPECT_EQ(written.ansiSkipped, c.ansiSkipped) << c.asciiPath << " " << c.ansiPath;
        EXPECT_FALSE(written.failed);
        // The count also proves that a switched-off bulletin does not end up in a file called
        // NONE.
        EXPECT_EQ(call.machine.files.size(), (c.asciiWritten ? 1u : 0u) + (c.ansiWritten ? 1u : 0u));
        if (c.asciiWritten) {
            EXPECT_EQ(call.machine.files.at("DUCTW.ASC"), call.board(ScoreBoardMode::AsciiBulletin));
        }
        // The path keeps its case for opening.
        if (c.ansiWritten) {
            EXPECT_EQ(call.machine.files.at("bulletins/Ductw.Ans"), call.board(ScoreBoardMode::AnsiBulletin));
        }
        // A written bulletin holds the screen for two seconds of simulated time, so two make 4000
        // ms and none makes 0. The 200 ms margin leaves room for small waits but not for another
        // pause.
        EXPECT_GE(call.machine.elapsedMillis(), c.waitMillis);
        EXPECT_LT(call.machine.elapsedMillis(), c.waitMillis + 200);
    }
}

TEST(RecordsBulletins, FilesHoldNineteenLinesEndingInCrLf) {
    BulletinCall call;
    const GameConfig config = bothBulletins();
    call.machine.files["DUCTW.ASC"] = std::string(10000, 'x');  // never appended to
    writeBulletins(call.kit, config, call.records);
    for (const char* path : {"DUCTW.ASC", "DUCTW.ANS"}) {
        const std::string& file = call.machine.files.at(path);
        std::size_t lines = 0;
        for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, 19u) << path;
        // The old 10000 bytes are longer than the whole board, so an overwrite that kept their
        // tail would end in "xx" and fail here.
        EXPECT_EQ(file.substr(file.size() - 2), "\r\n") << path;
    }
    EXPECT_EQ(call.machine.files.at("DUCTW.ASC").find("@X"), std::string::npos);
    EXPECT_EQ(call.machine.files.at("DUCTW.ANS").substr(0, 5), "@X05\xDA");
}

TEST(RecordsBulletins, FailedWriteIsToldToTheSysopAndPlayGoesOn) {
    BulletinCall call;
    call.machine.failWrites = true;
    const GameConfig config = bothBulletins();
    const BulletinsWritten written = writeBulletins(call.kit, config, call.records);
    EXPECT_TRUE(written.failed);
    EXPECT_FALSE(written.ansiSkipped);
    EXPECT_TRUE(call.machine.files.empty());
    // The second bulletin was still offered, and the caller heard nothing of the failure.
    const std::string sent = call.machine.callerReceived();
    // 22 is the length of the message with its closing blank.
    EXPECT_EQ(sent.substr(sent.size() - 22), "Writing ANSI Bulletin ");
    EXPECT_EQ(sent.find("cannot"), std::string::npos);
    const std::string line = "Bulletin DUCTW.ANS cannot be written";
    // Row 25 of the local screen holds the 36-character message from column 22 (21 + 36 + 23 =
    // 80). It names the ANSI file, so the later of the two failures is the one left showing.
    EXPECT_EQ(screenRow(call.kit.localVideo(), 25, 1, 80), sp(21) + line + sp(23));
}

}  // namespace
}  // namespace dw::test
