// A whole visit of an ANSI caller on a socket the BBS passed as descriptor
// 5, with the caller's screen and the sysop's console compared cell by cell
// along the way.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/cp437.h"
#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"

namespace dw::e2e {
namespace {

constexpr int kScoreBoardLines = 19;

// The bulletin's lines, CR LF each, as the caller's screen shows them.
std::vector<std::string> bulletinLines(const std::string& bulletin) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bulletin.size()) {
        const std::size_t end = bulletin.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(cp437ToUtf8(std::string_view(bulletin).substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

// Cells away from the start pipe, its outlet and the cell after that, so
// that what is laid there cannot change the fluid's path.
std::vector<GridCell> cellsOffThePath(const StartPipe& start, std::size_t count) {
    const GridCell beyond{2 * start.outlet.row - start.cell.row, 2 * start.outlet.column - start.cell.column};
    std::vector<GridCell> cells;
    for (const GridCell cell : {GridCell{0, 0}, GridCell{9, 9}, GridCell{0, 9}, GridCell{9, 0}, GridCell{0, 4},
                                GridCell{9, 5}}) {
        if (cell == start.cell || cell == start.outlet || cell == beyond) continue;
        if (cells.size() < count) cells.push_back(cell);
    }
    return cells;
}

TEST(VisitE2e, AnsiCallerPlaysAWholeVisitOverTheSocket) {
    NodeFolder node;
    writeSampleConfig(node);
    node.write("DOOR.SYS", test::doorSys("Ada Lovelace", "45", "GR", "COM5:"));
    auto [callerEnd, doorEnd] = callerLink();
    Launch launch = doorLaunch(node, {"DOOR.SYS"});
    launch.inherited.push_back({5, doorEnd.get()});
    DoorSession door(launch, callerEnd.release());
    doorEnd.reset();
    CallerVisit visit(door);

    visit.reachMenu();
    EXPECT_EQ(door.caller().text(19, 30, 17), "    Your Choice ?");
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "at the main menu";

    visit.startLoad();
    const StartPipe start = visit.layCrossAtOutlet();
    for (const GridCell& cell : cellsOffThePath(start, 3)) visit.place(cell);
    EXPECT_EQ(door.caller().text(20, 2, 19), kRowPrompt);
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "on the game screen after placements";

    visit.finishLoad();
    EXPECT_EQ(door.caller().text(22, 2, 18), "Play Another One? ");
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "after the leak test";
    // The cross beside the start pipe is the one piece the fluid reaches.
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();

    visit.stopPlaying();
    visit.showScores();
    EXPECT_TRUE(consoleShowsCallerScreen(door)) << "on the score board";
    const std::optional<std::string> plain = node.read("DUCTW.ASC");
    ASSERT_TRUE(plain.has_value());
    const std::vector<std::string> board = bulletinLines(*plain);
    ASSERT_EQ(board.size(), static_cast<std::size_t>(kScoreBoardLines));
    for (int row = 1; row <= kScoreBoardLines; ++row) {
        std::string line = board[static_cast<std::size_t>(row - 1)];
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(door.caller().rowText(row), line) << "score board row " << row;
    }

    visit.leaveScores(' ');
    door.typeAtConsole(" ");  // only cuts the goodbye's pauses short
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);
    EXPECT_EQ(door.caller().rowText(9), "Local Sysop and Ned Vantrel thanks you for playing Ductwright.");
    EXPECT_EQ(door.caller().rowText(11), "Returning you to Ductwright Test BBS");

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, "Ada Lovelace", saved));
    EXPECT_EQ(saved.weekScore, 25);
    EXPECT_EQ(saved.bestScore, 25);

    const std::optional<std::string> coloured = node.read("DUCTW.ANS");
    ASSERT_TRUE(coloured.has_value());
    EXPECT_EQ(std::regex_replace(*coloured, std::regex("@X[0-9A-F]{2}"), ""), *plain);
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

}  // namespace
}  // namespace dw::e2e
